// The symbol table's records: the ids of its records.
//   DWG  Int32 count, a HardOwnershipId per record
//   DXF  100 AcDbSymbolTable, 70 number of live records; the records themselves follow the
//        table in the file, and the file reader hands them to the table (hostSetRecordIds)
// Records that leave the drawing (file, deep clone, wblock clone) carry the live records
// only; undo and copies keep erased ones too.
#include "AcDbSymbolTable.h"

#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "HostDxfCommon.h"

namespace {

using namespace host::filing;

bool liveRecordsOnly(AcDb::FilerType type) {
  return type == AcDb::kFileFiler || type == AcDb::kDeepCloneFiler || type == AcDb::kWblockCloneFiler;
}

bool isLive(AcDbObjectId id) {
  const AcDbObject* object = id.hostObject();
  return object != nullptr && !object->isErased();
}

}  // namespace

Acad::ErrorStatus AcDbSymbolTable::dwgOutFields(AcDbDwgFiler* filer) const {
  if (Acad::ErrorStatus es = AcDbObject::dwgOutFields(filer); es != Acad::eOk) return es;
  const bool liveOnly = liveRecordsOnly(filer->filerType());
  std::vector<AcDbObjectId> records;
  for (AcDbObjectId id : m_records)
    if (!liveOnly || isLive(id)) records.push_back(id);
  filer->writeInt32(static_cast<Adesk::Int32>(records.size()));
  for (AcDbObjectId id : records) filer->writeHardOwnershipId(id);
  return filer->filerStatus();
}

Acad::ErrorStatus AcDbSymbolTable::dwgInFields(AcDbDwgFiler* filer) {
  if (Acad::ErrorStatus es = AcDbObject::dwgInFields(filer); es != Acad::eOk) return es;
  Adesk::Int32 count = 0;
  if (!readDwgCount(filer, count, 1)) return filer->filerStatus();
  std::vector<AcDbObjectId> records;
  for (Adesk::Int32 i = 0; i < count && filer->filerStatus() == Acad::eOk; ++i) {
    AcDbHardOwnershipId id;
    if (filer->readHardOwnershipId(&id) == Acad::eOk && !id.isNull()) records.push_back(id);
  }
  if (filer->filerStatus() != Acad::eOk) return filer->filerStatus();
  m_records = std::move(records);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSymbolTable::dxfOutFields(AcDbDxfFiler* filer) const {
  if (Acad::ErrorStatus es = AcDbObject::dxfOutFields(filer); es != Acad::eOk) return es;
  Adesk::Int16 live = 0;
  for (AcDbObjectId id : m_records)
    if (isLive(id)) ++live;
  filer->writeString(AcDb::kDxfSubclass, "AcDbSymbolTable");
  filer->writeInt16(static_cast<AcDb::DxfCode>(70), live);
  return filer->filerStatus();
}

// The count is a hint for readers that size their tables; the records are those that follow.
Acad::ErrorStatus AcDbSymbolTable::dxfInFields(AcDbDxfFiler* filer) {
  if (Acad::ErrorStatus es = AcDbObject::dxfInFields(filer); es != Acad::eOk) return es;
  if (Acad::ErrorStatus es = expectSubclass(filer, "AcDbSymbolTable"); es != Acad::eOk) return es;
  resbuf item;
  Acad::ErrorStatus es = Acad::eOk;
  while (nextItem(filer, item, es)) {
    Adesk::Int32 count = 0;
    if (item.restype == 70 && (!takeInt(item, count) || count < 0)) return badDxfRecord(filer, 70);
  }
  return es;
}
