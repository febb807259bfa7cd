// The macro dictionary object's DWG and DXF records and the records of its parameters. The
// DWG record holds version 1, the kind and the block of that kind, no end marker; the DXF
// record only the version.
#include <cmath>
#include <cstdint>

#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "AcUt.h"
#include "TRV_CMacroDictObj.h"

using namespace TRV_Dorvik;

namespace {

// dxfOutFields writes this marker and dxfInFields insists on it, so a changed text would make
// stored DXF records unreadable.
constexpr const char* kSubclass = "TRV_CMacroDictObj";

// Reads items in order until the first failing one; the fields not yet read keep their
// values. The filer keeps the first failure as its status, which every read asks first, so a
// record read after a failure reads nothing and no later item lands in the wrong field.
class ItemReader {
 public:
  // Holds nothing but the filer, so the separate readers that the record methods create for one
  // object all see the same failure.
  explicit ItemReader(AcDbDwgFiler* filer) : m_pFiler(filer) {}

  bool ok() const { return m_pFiler->filerStatus() == Acad::eOk; }
  Acad::ErrorStatus status() const { return m_pFiler->filerStatus(); }

  // Widened with its sign.
  void int16(Adesk::Int32& field) {
    // The local keeps field untouched when the read fails. Stored bits 0xFFFF come out as -1 here
    // and as 65535 through uint16.
    Adesk::Int16 value = 0;
    if (ok() && m_pFiler->readInt16(&value) == Acad::eOk) field = value;
  }
  // Widened with zeros.
  void uint16(Adesk::Int32& field) {
    // A field filed this way keeps its value only from 0 to 65535: -1 is cast to 65535 by the
    // writer and stays 65535 after reading.
    Adesk::UInt16 value = 0;
    if (ok() && m_pFiler->readUInt16(&value) == Acad::eOk) field = value;
  }
  void uint32(Adesk::UInt32& field) {
    Adesk::UInt32 value = 0;
    if (ok() && m_pFiler->readUInt32(&value) == Acad::eOk) field = value;
  }
  // A value that is not finite was written by no writer: the record is improperly read.
  void real(double& field) {
    double value = 0.0;
    if (!ok() || m_pFiler->readDouble(&value) != Acad::eOk) return;
    // Setting the filer's status, not just skipping the value, is what stops the reads that
    // follow, since ok() asks the filer.
    if (std::isfinite(value))
      field = value;
    else
      m_pFiler->setFilerStatus(Acad::eDwgObjectImproperlyRead);
  }
  void flag(bool& field) {
    bool value = false;
    if (ok() && m_pFiler->readBool(&value) == Acad::eOk) field = value;
  }
  // The record keeps a copy; the filer's is freed.
  void text(CString& field) {
    // Stays null when the read is skipped, so nothing is freed then; a string handed over together
    // with a failure is still freed.
    char* value = nullptr;
    if (ok() && m_pFiler->readString(&value) == Acad::eOk) field = CString(value);
    if (value != nullptr) acad_free(value);
  }

 private:
  AcDbDwgFiler* m_pFiler;
};

// The value set: both flags and all six values, or (column macros) the first flag and value.
void writeValueSet(AcDbDwgFiler* filer, const ciValueSet& set, bool whole) {
  // The record does not tell which form it holds, so writer and reader must be given the same
  // whole: true for kinds 0 to 2, false for kind 3.
  filer->writeBool(set.flag1);
  if (whole) filer->writeBool(set.flag2);
  // The count is the size of the array itself: another value in ciValueSet would lengthen the
  // record and shift the items behind it under an unchanged version number.
  for (std::size_t i = 0; i < (whole ? set.values.size() : 1); ++i) filer->writeDouble(set.values[i]);
}

// Without whole, flag2 and the values from index 1 on are not read and keep what the object held
// before.
void readValueSet(ItemReader& in, ciValueSet& set, bool whole) {
  in.flag(set.flag1);
  if (whole) in.flag(set.flag2);
  for (std::size_t i = 0; i < (whole ? set.values.size() : 1); ++i) in.real(set.values[i]);
}

// A list is its count (UInt32) and that many records. A list too long to read back is not
// written: the write fails instead of leaving a record that loses the object.
template <typename Record, typename WriteOne>
void writeList(AcDbDwgFiler* filer, const std::vector<Record>& list, WriteOne writeOne) {
  // 65535 entries are written; with 65536 the status is set before even the count goes out, and
  // dwgOutFields returns it at its end.
  if (list.size() > TRV_CMacroDictObj::kMaxListEntries) {
    filer->setFilerStatus(Acad::eInvalidInput);
    return;
  }
  filer->writeUInt32(static_cast<Adesk::UInt32>(list.size()));
  for (const Record& record : list) writeOne(record);
}

// Reading replaces the list. A count above the bound is damage: the record fails as
// improperly read before any of the list is read or allocated.
template <typename Record, typename ReadOne>
void readList(AcDbDwgFiler* filer, std::vector<Record>& list, ReadOne readOne) {
  ItemReader in(filer);
  // Cleared before the count is read, so after a failure the list is empty or holds the records
  // read completely, and no entries from before.
  list.clear();
  // Stays 0 when the count cannot be read, which keeps the loop from running.
  Adesk::UInt32 count = 0;
  in.uint32(count);
  if (in.ok() && count > TRV_CMacroDictObj::kMaxListEntries) {
    filer->setFilerStatus(Acad::eDwgObjectImproperlyRead);
    return;
  }
  // Nothing is reserved for count: with a damaged count of 60000, which is within the bound, the
  // list grows only by records that were really read and the loop ends at the first failure.
  for (Adesk::UInt32 i = 0; i < count && in.ok(); ++i) {
    // New for each pass, so no field carries over from the entry before.
    Record scratch;
    readOne(scratch);
    // A record cut short by a failing item is not taken.
    if (in.ok()) list.push_back(scratch);
  }
}

}  // namespace

// ---- DWG ----

Acad::ErrorStatus TRV_CMacroDictObj::dwgOutFields(AcDbDwgFiler* filer) const {
  // The base class's data comes first in the record, and dwgInFields takes it in the same place.
  const Acad::ErrorStatus es = AcDbObject::dwgOutFields(filer);
  if (es != Acad::eOk) return es;
  // Precedes everything else of this class, so that a reader can turn a newer record down before
  // interpreting its contents.
  filer->writeUInt16(kCurrentVersion);
  // The block follows the kind as filed, so that the record always reads back.
  const Adesk::UInt16 kind = static_cast<Adesk::UInt16>(m_MacroKind);
  filer->writeUInt16(kind);
  // Examples: an m_MacroKind of 65537 is cut to 1 and files the block of kind 1; 7 files the
  // version and the kind alone.
  switch (kind) {
    case 0:
      // The items carry no tags, so their order is the format. The lists go out as wab, waus, wdi,
      // whoe, which is not the order of their declaration; case 0 of dwgInFields repeats it and
      // has to change along with it.
      dwgOutFieldsGeo(filer, m_Kind0.geo);
      writeList(filer, m_Kind0.wab, [&](const ciWAB& r) { dwgOutFieldsWab(filer, r); });
      writeList(filer, m_Kind0.waus, [&](const ciWAUS& r) { dwgOutFieldsWaus(filer, r); });
      writeList(filer, m_Kind0.wdi, [&](const ciWDI& r) { dwgOutFieldsWdi(filer, r); });
      writeList(filer, m_Kind0.whoe, [&](const ciWHOE& r) { dwgOutFieldsWhoe(filer, r); });
      // The reader stops at three as well, so reinf[3] keeps its earlier contents through a load.
      for (int i = 0; i < 3; ++i) dwgOutFieldsReinf(filer, m_Kind0.reinf[i]);
      dwgOutFieldsGeneral(filer, m_Kind0.general);
      writeValueSet(filer, m_Kind0.valueSet, true);
      dwgOutFieldsHook(filer, m_Kind0.hook);
      break;
    case 1:
      dwgOutFieldsGeneral(filer, m_Kind1.general);
      writeValueSet(filer, m_Kind1.valueSet, true);
      dwgOutFieldsGeoStair(filer, m_Kind1.stairGeo);
      dwgOutFieldsConnecStair(filer, m_Kind1.stairConnec);
      for (const ciReinf& reinf : m_Kind1.reinf) dwgOutFieldsReinf(filer, reinf);
      break;
    case 2:
      dwgOutFieldsGeneral(filer, m_Kind2.general);
      writeValueSet(filer, m_Kind2.valueSet, true);
      dwgOutFieldsGeoShaft(filer, m_Kind2.shaftGeo);
      dwgOutFieldsGeoPumpShaft(filer, m_Kind2.shaftGeoPump);
      // Four of the seven entries, matched by the same bound in the reader; a different bound on
      // one side would shift what comes after or leave items unread.
      for (int i = 0; i < 4; ++i) dwgOutFieldsReinf(filer, m_Kind2.reinf[i]);
      break;
    case 3:
      dwgOutFieldsGeneral(filer, m_Kind3.general);
      writeValueSet(filer, m_Kind3.valueSet, false);
      dwgOutFieldsGeoColumn(filer, m_Kind3.columnGeo);
      dwgOutFieldsReinf(filer, m_Kind3.reinf);
      // The two reals end the record of kind 3 and belong to the block itself, not to one of its
      // parameter records.
      filer->writeDouble(m_Kind3.real1);
      filer->writeDouble(m_Kind3.real2);
      break;
    default:
      break;
  }
  // The results of the record writers are dropped above; a failure in one of them reaches the
  // caller through the filer's status.
  return filer->filerStatus();
}

// No warning for older versions; there are none yet.
Acad::ErrorStatus TRV_CMacroDictObj::dwgInFields(AcDbDwgFiler* filer) {
  const Acad::ErrorStatus es = AcDbObject::dwgInFields(filer);
  if (es != Acad::eOk) return es;
  ItemReader in(filer);
  Adesk::Int32 version = 0;
  in.uint16(version);
  if (!in.ok()) return in.status();
  // Set for every kind although it lives in the block of kind 0, and set before the check below,
  // so also for a record that becomes a proxy.
  m_Kind0.version = version;
  // Stored versions 0 and 1 are read on. Version 2 leaves here before the kind is read, so
  // m_MacroKind and the parameters stay as they were.
  if (version > kCurrentVersion) return Acad::eMakeMeProxy;
  in.uint16(m_MacroKind);
  // Without this return a failed read would select a block by the kind the object had before.
  if (!in.ok()) return in.status();
  // Fills the block of the stored kind; the other three keep their contents, which may stem from
  // an earlier use of the object.
  switch (m_MacroKind) {
    case 0:
      dwgInFieldsGeo(filer, m_Kind0.geo, version);
      // Safe to mix with direct use of in: the failure status sits in the filer, so a list that
      // fails also stops the reads through in further down.
      readList(filer, m_Kind0.wab, [&](ciWAB& r) { dwgInFieldsWab(filer, r, version); });
      readList(filer, m_Kind0.waus, [&](ciWAUS& r) { dwgInFieldsWaus(filer, r, version); });
      readList(filer, m_Kind0.wdi, [&](ciWDI& r) { dwgInFieldsWdi(filer, r, version); });
      readList(filer, m_Kind0.whoe, [&](ciWHOE& r) { dwgInFieldsWhoe(filer, r, version); });
      for (int i = 0; i < 3; ++i) dwgInFieldsReinf(filer, m_Kind0.reinf[i], version);
      dwgInFieldsGeneral(filer, m_Kind0.general, version);
      readValueSet(in, m_Kind0.valueSet, true);
      dwgInFieldsHook(filer, m_Kind0.hook, version);
      break;
    case 1:
      dwgInFieldsGeneral(filer, m_Kind1.general, version);
      readValueSet(in, m_Kind1.valueSet, true);
      dwgInFieldsGeoStair(filer, m_Kind1.stairGeo, version);
      dwgInFieldsConnecStair(filer, m_Kind1.stairConnec, version);
      for (ciReinf& reinf : m_Kind1.reinf) dwgInFieldsReinf(filer, reinf, version);
      break;
    case 2:
      dwgInFieldsGeneral(filer, m_Kind2.general, version);
      readValueSet(in, m_Kind2.valueSet, true);
      dwgInFieldsGeoShaft(filer, m_Kind2.shaftGeo, version);
      dwgInFieldsGeoPumpShaft(filer, m_Kind2.shaftGeoPump, version);
      for (int i = 0; i < 4; ++i) dwgInFieldsReinf(filer, m_Kind2.reinf[i], version);
      break;
    case 3:
      dwgInFieldsGeneral(filer, m_Kind3.general, version);
      readValueSet(in, m_Kind3.valueSet, false);
      dwgInFieldsGeoColumn(filer, m_Kind3.columnGeo, version);
      dwgInFieldsReinf(filer, m_Kind3.reinf, version);
      in.real(m_Kind3.real1);
      in.real(m_Kind3.real2);
      break;
    // A kind such as 7 stays in m_MacroKind and the read succeeds, matching the writer, which
    // files no block for it.
    default:
      break;
  }
  return in.status();
}

// ---- the parameter records, items in filing order ----

Acad::ErrorStatus TRV_CMacroDictObj::dwgOutFieldsGeneral(AcDbDwgFiler* filer, const ciGeneral& r) const {
  filer->writeString(r.text1);
  // Keeps -32768 to 32767; 40000 would be stored as -25536.
  filer->writeInt16(static_cast<Adesk::Int16>(r.number1));
  filer->writeBool(r.flag1);
  filer->writeString(r.text2);
  filer->writeString(r.text3);
  return filer->filerStatus();
}

// Nothing is rolled back on failure: if number1 cannot be read, text1 is already replaced while
// flag1, text2 and text3 keep their values.
Acad::ErrorStatus TRV_CMacroDictObj::dwgInFieldsGeneral(AcDbDwgFiler* filer, ciGeneral& r, int) {
  ItemReader in(filer);
  in.text(r.text1);
  in.int16(r.number1);
  in.flag(r.flag1);
  in.text(r.text2);
  in.text(r.text3);
  return in.status();
}

// number1, real7 and real8 are not filed.
Acad::ErrorStatus TRV_CMacroDictObj::dwgOutFieldsReinf(AcDbDwgFiler* filer, const ciReinf& r) const {
  // The reals go out in the pairs 3 and 6, 1 and 4, 2 and 5, and flag2 precedes flag1. Sorting
  // them by name on one side would swap values without an error, since all have the same type.
  for (double value : {r.real3, r.real6, r.real1, r.real4, r.real2, r.real5}) filer->writeDouble(value);
  filer->writeBool(r.flag2);
  filer->writeBool(r.flag1);
  filer->writeString(r.text1);
  return filer->filerStatus();
}

Acad::ErrorStatus TRV_CMacroDictObj::dwgInFieldsReinf(AcDbDwgFiler* filer, ciReinf& r, int) {
  ItemReader in(filer);
  // Pointers, so that each read lands in the record itself; the sequence must equal the writer's
  // list.
  for (double* value : {&r.real3, &r.real6, &r.real1, &r.real4, &r.real2, &r.real5}) in.real(*value);
  in.flag(r.flag2);
  in.flag(r.flag1);
  in.text(r.text1);
  return in.status();
}

Acad::ErrorStatus TRV_CMacroDictObj::dwgOutFieldsGeo(AcDbDwgFiler* filer, const ciGEO& r) const {
  // The list in braces is evaluated from left to right and so fixes the filing order.
  for (double value : {r.real1, r.real2, r.real3}) filer->writeDouble(value);
  return filer->filerStatus();
}

Acad::ErrorStatus TRV_CMacroDictObj::dwgInFieldsGeo(AcDbDwgFiler* filer, ciGEO& r, int) {
  ItemReader in(filer);
  for (double* value : {&r.real1, &r.real2, &r.real3}) in.real(*value);
  return in.status();
}

Acad::ErrorStatus TRV_CMacroDictObj::dwgOutFieldsWdi(AcDbDwgFiler* filer, const ciWDI& r) const {
  filer->writeDouble(r.real1);
  filer->writeDouble(r.real2);
  // Signed, unlike the numbers of the other three list records: -1 comes back as -1 here, but as
  // 65535 from ciWAB, ciWHOE or ciWAUS.
  filer->writeInt16(static_cast<Adesk::Int16>(r.number1));
  return filer->filerStatus();
}

// Called by readList on a scratch record, so a partly filled one is thrown away and does not reach
// m_Kind0.wdi.
Acad::ErrorStatus TRV_CMacroDictObj::dwgInFieldsWdi(AcDbDwgFiler* filer, ciWDI& r, int) {
  ItemReader in(filer);
  in.real(r.real1);
  in.real(r.real2);
  in.int16(r.number1);
  return in.status();
}

Acad::ErrorStatus TRV_CMacroDictObj::dwgOutFieldsWab(AcDbDwgFiler* filer, const ciWAB& r) const {
  // One number opens the record and the other closes it, with the reals between them.
  filer->writeUInt16(static_cast<Adesk::UInt16>(r.number1));
  for (double value : {r.real1, r.real2, r.real3}) filer->writeDouble(value);
  filer->writeUInt16(static_cast<Adesk::UInt16>(r.number2));
  return filer->filerStatus();
}

// A list entry has no length of its own: reading one item too many or too few would misplace every
// entry after it.
Acad::ErrorStatus TRV_CMacroDictObj::dwgInFieldsWab(AcDbDwgFiler* filer, ciWAB& r, int) {
  ItemReader in(filer);
  in.uint16(r.number1);
  for (double* value : {&r.real1, &r.real2, &r.real3}) in.real(*value);
  in.uint16(r.number2);
  return in.status();
}

Acad::ErrorStatus TRV_CMacroDictObj::dwgOutFieldsWhoe(AcDbDwgFiler* filer, const ciWHOE& r) const {
  filer->writeUInt16(static_cast<Adesk::UInt16>(r.number1));
  for (double value : {r.real1, r.real2, r.real3}) filer->writeDouble(value);
  // A flag closes this record where ciWAB, otherwise filed alike, has its second number.
  filer->writeBool(r.flag1);
  return filer->filerStatus();
}

Acad::ErrorStatus TRV_CMacroDictObj::dwgInFieldsWhoe(AcDbDwgFiler* filer, ciWHOE& r, int) {
  ItemReader in(filer);
  in.uint16(r.number1);
  for (double* value : {&r.real1, &r.real2, &r.real3}) in.real(*value);
  in.flag(r.flag1);
  return in.status();
}

Acad::ErrorStatus TRV_CMacroDictObj::dwgOutFieldsWaus(AcDbDwgFiler* filer, const ciWAUS& r) const {
  filer->writeUInt16(static_cast<Adesk::UInt16>(r.number1));
  for (double value : {r.real1, r.real2, r.real3, r.real4, r.real5}) filer->writeDouble(value);
  // flag1 goes first here, the reverse of ciReinf.
  filer->writeBool(r.flag1);
  filer->writeBool(r.flag2);
  return filer->filerStatus();
}

Acad::ErrorStatus TRV_CMacroDictObj::dwgInFieldsWaus(AcDbDwgFiler* filer, ciWAUS& r, int) {
  ItemReader in(filer);
  in.uint16(r.number1);
  // Five reals must be taken before the flags; a failure among them leaves both flags at the
  // scratch record's defaults, and readList drops the entry.
  for (double* value : {&r.real1, &r.real2, &r.real3, &r.real4, &r.real5}) in.real(*value);
  in.flag(r.flag1);
  in.flag(r.flag2);
  return in.status();
}

Acad::ErrorStatus TRV_CMacroDictObj::dwgOutFieldsHook(AcDbDwgFiler* filer, const ciHook& r) const {
  filer->writeDouble(r.real1);
  // The last item of a kind 0 object; no end marker follows it.
  filer->writeUInt16(static_cast<Adesk::UInt16>(r.number1));
  return filer->filerStatus();
}

// By the time this runs, the rest of the kind 0 block has been replaced, and it stays replaced if
// the hook cannot be read.
Acad::ErrorStatus TRV_CMacroDictObj::dwgInFieldsHook(AcDbDwgFiler* filer, ciHook& r, int) {
  ItemReader in(filer);
  in.real(r.real1);
  in.uint16(r.number1);
  return in.status();
}

Acad::ErrorStatus TRV_CMacroDictObj::dwgOutFieldsGeoColumn(AcDbDwgFiler* filer, const ciColumnGeo& r) const {
  for (double value : {r.real1, r.real2, r.real3, r.real4, r.real5}) filer->writeDouble(value);
  // Both numbers are filed signed, so the reader has to use int16 to bring negative values back.
  filer->writeInt16(static_cast<Adesk::Int16>(r.number1));
  filer->writeInt16(static_cast<Adesk::Int16>(r.number2));
  return filer->filerStatus();
}

Acad::ErrorStatus TRV_CMacroDictObj::dwgInFieldsGeoColumn(AcDbDwgFiler* filer, ciColumnGeo& r, int) {
  ItemReader in(filer);
  for (double* value : {&r.real1, &r.real2, &r.real3, &r.real4, &r.real5}) in.real(*value);
  in.int16(r.number1);
  in.int16(r.number2);
  return in.status();
}

Acad::ErrorStatus TRV_CMacroDictObj::dwgOutFieldsGeoShaft(AcDbDwgFiler* filer, const ciShaftGeo& r) const {
  for (double value : {r.real1, r.real2, r.real3, r.real4, r.real5, r.real6}) filer->writeDouble(value);
  // The flag follows the six reals directly; ciShaftGeoPump begins right behind it.
  filer->writeBool(r.flag1);
  return filer->filerStatus();
}

Acad::ErrorStatus TRV_CMacroDictObj::dwgInFieldsGeoShaft(AcDbDwgFiler* filer, ciShaftGeo& r, int) {
  ItemReader in(filer);
  for (double* value : {&r.real1, &r.real2, &r.real3, &r.real4, &r.real5, &r.real6}) in.real(*value);
  in.flag(r.flag1);
  return in.status();
}

// Filed for every macro of kind 2: no item tells whether the record is present, so the reader
// counts on its seven reals and the flag.
Acad::ErrorStatus TRV_CMacroDictObj::dwgOutFieldsGeoPumpShaft(AcDbDwgFiler* filer,
                                                               const ciShaftGeoPump& r) const {
  for (double value : {r.real1, r.real2, r.real3, r.real4, r.real5, r.real6, r.real7}) filer->writeDouble(value);
  filer->writeBool(r.flag1);
  return filer->filerStatus();
}

Acad::ErrorStatus TRV_CMacroDictObj::dwgInFieldsGeoPumpShaft(AcDbDwgFiler* filer, ciShaftGeoPump& r, int) {
  ItemReader in(filer);
  // One real more than ciShaftGeo has, so the two readers cannot stand in for each other.
  for (double* value : {&r.real1, &r.real2, &r.real3, &r.real4, &r.real5, &r.real6, &r.real7}) in.real(*value);
  in.flag(r.flag1);
  return in.status();
}

Acad::ErrorStatus TRV_CMacroDictObj::dwgOutFieldsConnecStair(AcDbDwgFiler* filer, const ciStairConnec& r) const {
  // The numbers lead, number1 before number2; both are unsigned 16-bit items, so exchanging them
  // on one side would go unnoticed.
  filer->writeUInt16(static_cast<Adesk::UInt16>(r.number1));
  filer->writeUInt16(static_cast<Adesk::UInt16>(r.number2));
  for (double value : {r.real1, r.real2, r.real3, r.real4}) filer->writeDouble(value);
  filer->writeBool(r.flag1);
  return filer->filerStatus();
}

Acad::ErrorStatus TRV_CMacroDictObj::dwgInFieldsConnecStair(AcDbDwgFiler* filer, ciStairConnec& r, int) {
  ItemReader in(filer);
  in.uint16(r.number1);
  in.uint16(r.number2);
  for (double* value : {&r.real1, &r.real2, &r.real3, &r.real4}) in.real(*value);
  in.flag(r.flag1);
  return in.status();
}

Acad::ErrorStatus TRV_CMacroDictObj::dwgOutFieldsGeoStair(AcDbDwgFiler* filer, const ciStairGeo& r) const {
  filer->writeUInt16(static_cast<Adesk::UInt16>(r.number1));
  // The order is not that of the names: the second real filed is real8 and the fourth is real1.
  // dwgInFieldsGeoStair lists the same sequence, and both lists must be changed together.
  for (double value : {r.real4, r.real8, r.real2, r.real1, r.real7, r.real3, r.real5, r.real6, r.real9})
    filer->writeDouble(value);
  return filer->filerStatus();
}

Acad::ErrorStatus TRV_CMacroDictObj::dwgInFieldsGeoStair(AcDbDwgFiler* filer, ciStairGeo& r, int) {
  ItemReader in(filer);
  in.uint16(r.number1);
  // Fills the fields in the writer's sequence, so the first stored real goes to real4 and the last
  // to real9.
  for (double* value : {&r.real4, &r.real8, &r.real2, &r.real1, &r.real7, &r.real3, &r.real5, &r.real6, &r.real9})
    in.real(*value);
  return in.status();
}

// ---- DXF ----

Acad::ErrorStatus TRV_CMacroDictObj::dxfOutFields(AcDbDxfFiler* filer) const {
  const Acad::ErrorStatus es = AcDbObject::dxfOutFields(filer);
  if (es != Acad::eOk) return es;
  // Opens this class's part of the record, behind what the base class wrote; the version has to be
  // the next item, as dxfInFields reads just one.
  filer->writeString(AcDb::kDxfSubclass, kSubclass);
  filer->writeUInt16(AcDb::kDxfInt16, kCurrentVersion);
  return filer->filerStatus();
}

// The parameters are not part of DXF: reading keeps the ones the object holds.
Acad::ErrorStatus TRV_CMacroDictObj::dxfInFields(AcDbDxfFiler* filer) {
  if (AcDbObject::dxfInFields(filer) != Acad::eOk) return filer->filerStatus();
  // Another class's record under this DXF name: failing leaves it to the host, which keeps it.
  if (!filer->atSubclassData(kSubclass)) {
    filer->setError(Acad::eBadDxfSequence, "Error: expected subclass marker %s", kSubclass);
    return filer->filerStatus();
  }
  resbuf item{};
  const Acad::ErrorStatus read = filer->readItem(&item);
  // The group code counts only after a successful read, hence the order of the two tests.
  if (read != Acad::eOk || item.restype != AcDb::kDxfInt16) {
    // An item with another group code is put back for whoever reads next; after a failed read
    // there is none to put back.
    if (read == Acad::eOk) filer->pushBackItem();
    filer->setError(Acad::eInvalidDxfCode, "Error: expected object version group code %d", int{AcDb::kDxfInt16});
    return filer->filerStatus();
  }
  // Any version but this layout's, a wider value included, is a newer record: a proxy.
  const std::int64_t version = hostItemInteger(item);
  // 0 and 1 are accepted, 2 and -1 give a proxy. The comparison is made in 64 bits, so a value of
  // 65537 is not cut to 1 and taken for the current version.
  if (version < 0 || version > kCurrentVersion) return Acad::eMakeMeProxy;
  // The version was only checked: unlike dwgInFields, this leaves m_Kind0.version alone.
  return filer->filerStatus();
}
