// The DWG and DXF records of TRV_CRegistry.
//
// DWG                                   DXF
//   Int32   version (1)                   100  "TRV_CREGISTRY"
//   Int32   number of entries             90   version (1)
//   per entry, in map order:              90   number of entries
//     String  value name                  per entry: 1 value name, 70 kind,
//     Int16   kind                                   90 / 40 / 1 the value of kind 0 / 1 / 2
//     Int32 / Double / String (0 / 1 / 2) 90   end marker
//   UInt32  end marker 0xFE4198AB
//
// An entry of another kind is its name and kind only. A newer record stays a proxy.
#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "AcUt.h"
#include "TRV_COStream.h"
#include "TRV_CRegistry.h"
#include "trv_moduleglue.h"
#include "trv_recordframe.h"
#include "trv_utilities.h"

namespace {

const char* const kSubclass = "TRV_CREGISTRY";
const char* const kCompanion = "TRViBASE.ARX";

// The first failing filer call of a record raises the box once; the record stops there.
Acad::ErrorStatus failed(Acad::ErrorStatus es, int line) {
  trvAssertFailed(acadErrorStatusText(es), __FILE__, line);
  return es;
}

Acad::ErrorStatus readString(AcDbDwgFiler* filer, CString& value) {
  char* text = nullptr;
  const Acad::ErrorStatus es = filer->readString(&text);
  if (es == Acad::eOk) value = text;
  acad_free(text);
  return es;
}

// The next item, when it has the group code the record puts there. Items are never taken
// by position alone: an item out of place is a bad sequence (52), as is a missing one.
Acad::ErrorStatus readGroup(AcDbDxfFiler* filer, short code, resbuf& item) {
  if (filer->readItem(&item) == Acad::eOk && item.restype == code) return Acad::eOk;
  if (filer->filerStatus() == Acad::eOk)
    filer->setError(Acad::eBadDxfSequence, "Error: expected group code %d", int{code});
  return filer->filerStatus();
}

}  // namespace

Acad::ErrorStatus TRV_CRegistry::dwgOutFields(AcDbDwgFiler* filer) const {
  return trvGuardedRecord(this, kTrvReadOpen, [&] {
    Acad::ErrorStatus es = AcDbObject::dwgOutFields(filer);
    if (es != Acad::eOk) return es;
    if ((es = filer->writeInt32(kRecordVersion)) != Acad::eOk) return failed(es, __LINE__);
    if ((es = filer->writeInt32(static_cast<Adesk::Int32>(m_Entries.size()))) != Acad::eOk)
      return failed(es, __LINE__);
    for (const auto& [name, entry] : m_Entries) {
      if ((es = filer->writeString(name)) != Acad::eOk) return failed(es, __LINE__);
      if ((es = filer->writeInt16(static_cast<Adesk::Int16>(entry.kind))) != Acad::eOk)
        return failed(es, __LINE__);
      if (entry.kind == kInt) es = filer->writeInt32(entry.intValue);
      else if (entry.kind == kDouble) es = filer->writeDouble(entry.doubleValue);
      else if (entry.kind == kText) es = filer->writeString(entry.textValue);
      if (es != Acad::eOk) return failed(es, __LINE__);
    }
    if ((es = filer->writeUInt32(kEndMarker)) != Acad::eOk) return failed(es, __LINE__);
    return filer->filerStatus();
  });
}

Acad::ErrorStatus TRV_CRegistry::dwgInFields(AcDbDwgFiler* filer) {
  return trvGuardedRecord(this, kTrvWriteOpen, [&] {
    Acad::ErrorStatus es = AcDbObject::dwgInFields(filer);
    if (es != Acad::eOk) return es;
    Adesk::Int32 version = 0;
    if ((es = filer->readInt32(&version)) != Acad::eOk) return failed(es, __LINE__);
    if (version > kRecordVersion) return Acad::eMakeMeProxy;
    trv_warnOnNewVersion(version, kRecordVersion, kCompanion);

    Adesk::Int32 count = 0;
    if ((es = filer->readInt32(&count)) != Acad::eOk) return failed(es, __LINE__);
    if (count < 0) {
      filer->setFilerStatus(Acad::eDwgObjectImproperlyRead);
      return failed(Acad::eDwgObjectImproperlyRead, __LINE__);
    }
    // Read aside and taken over whole, so that a damaged record leaves the map as it was.
    std::map<CString, Entry> entries;
    for (Adesk::Int32 i = 0; i < count; ++i) {
      CString name;
      Adesk::Int16 kind = 0;
      if ((es = readString(filer, name)) != Acad::eOk) return failed(es, __LINE__);
      if ((es = filer->readInt16(&kind)) != Acad::eOk) return failed(es, __LINE__);
      Entry entry;
      entry.kind = kind;
      if (kind == kInt) es = filer->readInt32(&entry.intValue);
      else if (kind == kDouble) es = filer->readDouble(&entry.doubleValue);
      else if (kind == kText) es = readString(filer, entry.textValue);
      if (es != Acad::eOk) return failed(es, __LINE__);
      entries[name] = entry;
    }
    Adesk::UInt32 endMarker = 0;  // read, not compared
    if ((es = filer->readUInt32(&endMarker)) != Acad::eOk) return failed(es, __LINE__);
    m_Entries.swap(entries);
    return filer->filerStatus();
  });
}

Acad::ErrorStatus TRV_CRegistry::dxfOutFields(AcDbDxfFiler* filer) const {
  return trvGuardedRecord(this, kTrvReadOpen, [&] {
    Acad::ErrorStatus es = AcDbObject::dxfOutFields(filer);
    if (es != Acad::eOk) return es;
    if ((es = filer->writeString(AcDb::kDxfSubclass, kSubclass)) != Acad::eOk)
      return failed(es, __LINE__);
    if ((es = filer->writeInt32(AcDb::kDxfInt32, kRecordVersion)) != Acad::eOk)
      return failed(es, __LINE__);
    if ((es = filer->writeInt32(AcDb::kDxfInt32, static_cast<Adesk::Int32>(m_Entries.size()))) !=
        Acad::eOk)
      return failed(es, __LINE__);
    for (const auto& [name, entry] : m_Entries) {
      if ((es = filer->writeString(AcDb::kDxfText, name)) != Acad::eOk) return failed(es, __LINE__);
      if ((es = filer->writeInt16(AcDb::kDxfInt16, static_cast<Adesk::Int16>(entry.kind))) !=
          Acad::eOk)
        return failed(es, __LINE__);
      if (entry.kind == kInt) es = filer->writeInt32(AcDb::kDxfInt32, entry.intValue);
      else if (entry.kind == kDouble) es = filer->writeDouble(AcDb::kDxfReal, entry.doubleValue);
      else if (entry.kind == kText) es = filer->writeString(AcDb::kDxfText, entry.textValue);
      if (es != Acad::eOk) return failed(es, __LINE__);
    }
    if ((es = filer->writeUInt32(AcDb::kDxfInt32, kEndMarker)) != Acad::eOk)
      return failed(es, __LINE__);
    return filer->filerStatus();
  });
}

Acad::ErrorStatus TRV_CRegistry::dxfInFields(AcDbDxfFiler* filer) {
  return trvGuardedRecord(this, kTrvWriteOpen, [&] {
    Acad::ErrorStatus es = AcDbObject::dxfInFields(filer);
    if (es != Acad::eOk) return es;
    if (!filer->atSubclassData(kSubclass)) return Acad::eBadDxfSequence;
    resbuf item{};
    if ((es = readGroup(filer, AcDb::kDxfInt32, item)) != Acad::eOk) return failed(es, __LINE__);
    const Adesk::Int32 version = item.resval.rlong;
    if (version > kRecordVersion) return Acad::eMakeMeProxy;
    trv_warnOnNewVersion(version, kRecordVersion, kCompanion);

    if ((es = readGroup(filer, AcDb::kDxfInt32, item)) != Acad::eOk) return failed(es, __LINE__);
    const Adesk::Int32 count = item.resval.rlong;
    if (count < 0) {
      filer->setError(Acad::eBadDxfSequence, "Error: negative number of entries %d", count);
      return failed(Acad::eBadDxfSequence, __LINE__);
    }
    std::map<CString, Entry> entries;
    for (Adesk::Int32 i = 0; i < count; ++i) {
      if ((es = readGroup(filer, AcDb::kDxfText, item)) != Acad::eOk) return failed(es, __LINE__);
      const CString name = item.resval.rstring;
      if ((es = readGroup(filer, AcDb::kDxfInt16, item)) != Acad::eOk) return failed(es, __LINE__);
      Entry entry;
      entry.kind = item.resval.rint;
      if (entry.kind == kInt) {
        if ((es = readGroup(filer, AcDb::kDxfInt32, item)) != Acad::eOk) return failed(es, __LINE__);
        entry.intValue = item.resval.rlong;
      } else if (entry.kind == kDouble) {
        if ((es = readGroup(filer, AcDb::kDxfReal, item)) != Acad::eOk) return failed(es, __LINE__);
        entry.doubleValue = item.resval.rreal;
      } else if (entry.kind == kText) {
        if ((es = readGroup(filer, AcDb::kDxfText, item)) != Acad::eOk) return failed(es, __LINE__);
        entry.textValue = item.resval.rstring;
      }
      entries[name] = entry;
    }
    // The end marker: read, not compared.
    if ((es = readGroup(filer, AcDb::kDxfInt32, item)) != Acad::eOk) return failed(es, __LINE__);
    m_Entries.swap(entries);
    return filer->filerStatus();
  });
}
