// The DWG and DXF records of TRV_CRegistry, after the object part.
//
//  #   item                                    DWG                  DXF
//  -   subclass marker                         -                    100 "TRV_CREGISTRY"
//  1   version 1                               Int32                90
//  2   number of entries                       Int32                90
//  3   per entry, in map order: value name     String               1
//      kind                                    Int16                70
//      the value of kind 0 / 1 / 2             Int32/Double/String  90 / 40 / 1
//  4   end marker 0xFE4198AB                   UInt32               90, read, not compared
//
// An entry of another kind is its name and kind only; of two entries of one name the last
// counts. A newer record stays a proxy; an older one is warned of. Each DXF item must carry
// its group code. A record is read aside and taken over whole, so that a damaged one leaves
// the map as it was.
#include "TRV_CRegistry.h"
#include "trv_recordfields.h"

namespace {

constexpr const char* kRegistrySource = __FILE__;
constexpr const char* kRegistrySubclass = "TRV_CREGISTRY";
constexpr const char* kRegistryCompanion = "TRViBASE.ARX";

// In DXF reads the next item must carry `code`: a missing item or one under another code is
// a bad sequence (52) that names the code expected. False where the record has failed.
template <class Io>
bool expectCode(Io& io, int code, const TRV_SourceSite& where) {
  if constexpr (Io::kDxf && Io::kReading) {
    if (!io.ok()) return false;
    resbuf next{};
    if (io.filer()->readItem(&next) == Acad::eOk && next.restype == code) {
      io.filer()->pushBackItem();
      return true;
    }
    if (io.filer()->filerStatus() == Acad::eOk)
      io.filer()->setError(Acad::eBadDxfSequence, "Error: expected group code %d", code);
    io.fail(where);
    return false;
  }
  return true;
}

template <class Io, class Kind, class T>
void item(Io& io, Kind kind, int code, T& field, TRV_SourceSite where = TRV_SourceSite::current()) {
  if (expectCode(io, code, where)) io.item(kind, kind, code, field, where);
}

template <class Io, class Name, class Entry>
void entryFields(Io& io, Name& name, Entry& entry) {
  item(io, trv_kind::Text{}, 1, name);
  Adesk::Int16 kind = static_cast<Adesk::Int16>(entry.kind);
  item(io, trv_kind::Int16{}, 70, kind);
  if constexpr (Io::kReading) entry.kind = kind;
  if (kind == TRV_CRegistry::kInt)
    item(io, trv_kind::Int32{}, 90, entry.intValue);
  else if (kind == TRV_CRegistry::kDouble)
    item(io, trv_kind::Real{}, 40, entry.doubleValue);
  else if (kind == TRV_CRegistry::kText)
    item(io, trv_kind::Text{}, 1, entry.textValue);
}

template <class Io, class Entries>
void registryFields(Io& io, Entries& entries) {
  if (!expectCode(io, 90, TRV_SourceSite::current())) return;
  io.version(TRV_CRegistry::kRecordVersion, kRegistryCompanion);
  Adesk::Int32 count = static_cast<Adesk::Int32>(entries.size());
  item(io, trv_kind::Int32{}, 90, count);
  if constexpr (Io::kReading) {
    if constexpr (Io::kDxf)
      if (io.ok() && count < 0)
        io.filer()->setError(Acad::eBadDxfSequence, "Error: negative number of entries %d",
                             int{count});
    if (io.ok() && !io.countFits(count)) io.fail();
    for (Adesk::Int32 i = 0; i < count && io.ok(); ++i) {
      CString name;
      TRV_CRegistry::Entry entry;
      entryFields(io, name, entry);
      if (io.ok()) entries[name] = entry;
    }
  } else {
    for (const auto& [name, entry] : entries) entryFields(io, name, entry);
  }
  Adesk::UInt32 marker = TRV_CRegistry::kEndMarker;
  item(io, trv_kind::UInt32{}, 90, marker);
}

// The object part first, its status answered when not eOk; then the items through the port.
template <class Port, class Filer, class Items>
Acad::ErrorStatus afterParent(Acad::ErrorStatus parent, Filer* filer, Items&& items) {
  if (parent != Acad::eOk) return parent;
  Port io(filer, kRegistrySource);
  io.subclass(kRegistrySubclass);
  items(io);
  return io.status();
}

}  // namespace

Acad::ErrorStatus TRV_CRegistry::dwgOutFields(AcDbDwgFiler* filer) const {
  return trvGuardedRecord(this, kTrvReadOpen, [&] {
    return afterParent<TRV_DwgOut>(AcDbObject::dwgOutFields(filer), filer,
                                   [&](auto& io) { registryFields(io, m_Entries); });
  });
}

Acad::ErrorStatus TRV_CRegistry::dwgInFields(AcDbDwgFiler* filer) {
  return trvGuardedRecord(this, kTrvWriteOpen, [&] {
    return afterParent<TRV_DwgIn>(AcDbObject::dwgInFields(filer), filer, [&](auto& io) {
      std::map<CString, Entry> entries;
      registryFields(io, entries);
      if (io.ok()) m_Entries.swap(entries);
    });
  });
}

Acad::ErrorStatus TRV_CRegistry::dxfOutFields(AcDbDxfFiler* filer) const {
  return trvGuardedRecord(this, kTrvReadOpen, [&] {
    return afterParent<TRV_DxfOut>(AcDbObject::dxfOutFields(filer), filer,
                                   [&](auto& io) { registryFields(io, m_Entries); });
  });
}

Acad::ErrorStatus TRV_CRegistry::dxfInFields(AcDbDxfFiler* filer) {
  return trvGuardedRecord(this, kTrvWriteOpen, [&] {
    return afterParent<TRV_DxfIn>(AcDbObject::dxfInFields(filer), filer, [&](auto& io) {
      std::map<CString, Entry> entries;
      registryFields(io, entries);
      if (io.ok()) m_Entries.swap(entries);
    });
  });
}
