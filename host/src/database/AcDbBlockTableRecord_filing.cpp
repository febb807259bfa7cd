// The block table record's records.
//   DWG  the symbol table record's part, Point3d origin, String external reference path,
//        SoftPointerId layout, Int32 count and a HardOwnershipId per entity (the live
//        entities only for records that leave the drawing: file, deep clone, wblock clone)
//   DXF  100 AcDbSymbolTableRecord, 100 AcDbBlockTableRecord, 2 name, 340 layout. The
//        origin and path travel in the file's BLOCK record and the entities in the block's
//        part of the file: the file layer writes and reads both (hostSetEntityIds).
#include <string>

#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "AcDbSymbolTableRecord.h"
#include "AcUt.h"
#include "HostDwgItemFiler.h"
#include "HostDxfCommon.h"

namespace {

using namespace host::filing;

bool liveEntitiesOnly(AcDb::FilerType type) {
  return type == AcDb::kFileFiler || type == AcDb::kDeepCloneFiler || type == AcDb::kWblockCloneFiler;
}

bool isLive(AcDbObjectId id) {
  const AcDbObject* object = id.hostObject();
  return object != nullptr && !object->isErased();
}

}  // namespace

Acad::ErrorStatus AcDbBlockTableRecord::dwgOutFields(AcDbDwgFiler* filer) const {
  if (Acad::ErrorStatus es = AcDbSymbolTableRecord::dwgOutFields(filer); es != Acad::eOk) return es;
  filer->writePoint3d(m_origin);
  filer->writeString(m_pathName.c_str());
  filer->writeSoftPointerId(m_layoutId);
  const bool liveOnly = liveEntitiesOnly(filer->filerType());
  std::vector<AcDbObjectId> entities;
  entities.reserve(m_entities.size());
  for (AcDbObjectId id : m_entities)
    if (!liveOnly || isLive(id)) entities.push_back(id);
  if (auto* host = dynamic_cast<HostDwgItemFiler*>(filer)) host->reserveItems(entities.size() + 1);
  filer->writeInt32(static_cast<Adesk::Int32>(entities.size()));
  for (AcDbObjectId id : entities) filer->writeHardOwnershipId(id);
  return filer->filerStatus();
}

Acad::ErrorStatus AcDbBlockTableRecord::dwgInFields(AcDbDwgFiler* filer) {
  if (Acad::ErrorStatus es = AcDbSymbolTableRecord::dwgInFields(filer); es != Acad::eOk) return es;
  AcGePoint3d origin;
  char* path = nullptr;
  AcDbSoftPointerId layout;
  filer->readPoint3d(&origin);
  filer->readString(&path);
  const std::string pathName = path != nullptr ? path : "";
  acad_free(path);
  filer->readSoftPointerId(&layout);
  Adesk::Int32 count = 0;
  if (filer->filerStatus() != Acad::eOk || !readDwgCount(filer, count, 1)) return filer->filerStatus();
  std::vector<AcDbObjectId> entities;
  // The host's filer holds at least that many items (readDwgCount checks): room made once.
  if (dynamic_cast<const HostDwgItemFiler*>(filer) != nullptr) entities.reserve(static_cast<std::size_t>(count));
  for (Adesk::Int32 i = 0; i < count && filer->filerStatus() == Acad::eOk; ++i) {
    AcDbHardOwnershipId id;
    if (filer->readHardOwnershipId(&id) == Acad::eOk && !id.isNull()) entities.push_back(id);
  }
  if (filer->filerStatus() != Acad::eOk) return filer->filerStatus();
  m_origin = origin;
  m_pathName = pathName;
  m_layoutId = layout;
  m_entities = std::move(entities);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockTableRecord::dxfOutFields(AcDbDxfFiler* filer) const {
  if (Acad::ErrorStatus es = AcDbSymbolTableRecord::dxfOutFields(filer); es != Acad::eOk) return es;
  filer->writeString(AcDb::kDxfSubclass, "AcDbBlockTableRecord");
  filer->writeString(static_cast<AcDb::DxfCode>(2), hostName().c_str());
  filer->writeObjectId(static_cast<AcDb::DxfCode>(340), m_layoutId);
  return filer->filerStatus();
}

Acad::ErrorStatus AcDbBlockTableRecord::dxfInFields(AcDbDxfFiler* filer) {
  if (Acad::ErrorStatus es = AcDbSymbolTableRecord::dxfInFields(filer); es != Acad::eOk) return es;
  if (Acad::ErrorStatus es = expectSubclass(filer, "AcDbBlockTableRecord"); es != Acad::eOk) return es;
  std::string name;
  AcDbObjectId layout;
  resbuf item;
  Acad::ErrorStatus es = Acad::eOk;
  while (nextItem(filer, item, es)) {
    bool ok = true;
    switch (item.restype) {
      case 2: ok = takeText(item, name); break;
      case 340: ok = takeId(item, layout); break;
      default: break;  // 70 units, 280 explodability, 281 scalability, 310 preview
    }
    if (!ok) return badDxfRecord(filer, item.restype);
  }
  if (es != Acad::eOk) return es;
  if (name.empty()) return badDxfRecord(filer, 2);
  hostSetName(name);
  m_layoutId = layout;
  return Acad::eOk;
}
