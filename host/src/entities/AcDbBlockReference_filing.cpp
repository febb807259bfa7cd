// Records of the block reference.
//   DWG: block (hard pointer), Point3d position, Vector3d scale factors, Double rotation,
//        Vector3d normal.
//   DXF: INSERT (HostDxfCommon.h); the block by name, the position in the object
//        coordinates of the normal. A multiple insert files the same groups under the marker
//        AcDbMInsertBlock, with its columns (70), rows (71) and their spacings (44, 45).
#include <cmath>

#include "AcDbBlockReference.h"
#include "AcDbDatabase.h"
#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "HostDxfCommon.h"
#include "HostText.h"

using namespace host::filing;

namespace {
// The DXF group of the first scale factor that cannot stand (not finite, or an X or Y of 0);
// 0 when all can. A Z scale of 0 flattens the block into its plane, which a plan drawing does
// not mind: some writers file it so, and it is kept as read.
int unusableScaleGroup(const AcGeVector3d& scale) {
  if (!std::isfinite(scale.x) || scale.x == 0.0) return 41;
  if (!std::isfinite(scale.y) || scale.y == 0.0) return 42;
  if (!std::isfinite(scale.z)) return 43;
  return 0;
}

// A row or column count: at least one.
bool takeCount(const resbuf& item, Adesk::UInt16& count) {
  Adesk::Int32 value = 0;
  if (!takeInt(item, value) || value < 1 || value > 32767) return false;
  count = static_cast<Adesk::UInt16>(value);
  return true;
}
}  // namespace

Acad::ErrorStatus AcDbBlockReference::dwgOutFields(AcDbDwgFiler* filer) const {
  if (Acad::ErrorStatus es = AcDbEntity::dwgOutFields(filer); es != Acad::eOk) return es;
  filer->writeHardPointerId(m_block);
  filer->writePoint3d(m_position);
  filer->writeVector3d(m_scale);
  filer->writeDouble(m_rotation);
  filer->writeVector3d(m_normal);
  return filer->filerStatus();
}

Acad::ErrorStatus AcDbBlockReference::dwgInFields(AcDbDwgFiler* filer) {
  if (Acad::ErrorStatus es = AcDbEntity::dwgInFields(filer); es != Acad::eOk) return es;
  AcDbHardPointerId block;
  AcGePoint3d position;
  AcGeVector3d scale, normal;
  double rotation = 0.0;
  filer->readHardPointerId(&block);
  filer->readPoint3d(&position);
  filer->readVector3d(&scale);
  filer->readDouble(&rotation);
  filer->readVector3d(&normal);
  if (filer->filerStatus() != Acad::eOk) return filer->filerStatus();
  if (unusableScaleGroup(scale) != 0 || !usableNormal(normal)) return badDwgRecord(filer);
  m_block = block;
  m_position = position;
  m_scale = scale;
  m_rotation = rotation;
  m_normal = normal;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockReference::dxfOutFields(AcDbDxfFiler* filer) const {
  return dxfOutInsert(filer, "AcDbBlockReference", nullptr);
}

Acad::ErrorStatus AcDbBlockReference::dxfInFields(AcDbDxfFiler* filer) {
  return dxfInInsert(filer, "AcDbBlockReference", nullptr);
}

Acad::ErrorStatus AcDbBlockReference::dxfOutInsert(AcDbDxfFiler* filer, const char* subclass, const Grid* grid) const {
  if (Acad::ErrorStatus es = AcDbEntity::dxfOutFields(filer); es != Acad::eOk) return es;
  filer->writeString(AcDb::kDxfSubclass, subclass);
  filer->writeString(static_cast<AcDb::DxfCode>(2), recordName(m_block).c_str());
  filer->writePoint3d(static_cast<AcDb::DxfCode>(10), worldToObject(m_position, m_normal));
  filer->writeDouble(static_cast<AcDb::DxfCode>(41), m_scale.x);
  filer->writeDouble(static_cast<AcDb::DxfCode>(42), m_scale.y);
  filer->writeDouble(static_cast<AcDb::DxfCode>(43), m_scale.z);
  filer->writeDouble(static_cast<AcDb::DxfCode>(50), toDegrees(m_rotation));
  if (grid != nullptr) {
    filer->writeInt16(static_cast<AcDb::DxfCode>(70), static_cast<Adesk::Int16>(grid->columns));
    filer->writeInt16(static_cast<AcDb::DxfCode>(71), static_cast<Adesk::Int16>(grid->rows));
    filer->writeDouble(static_cast<AcDb::DxfCode>(44), grid->columnSpacing);
    filer->writeDouble(static_cast<AcDb::DxfCode>(45), grid->rowSpacing);
  }
  writeNormal(filer, m_normal);
  return filer->filerStatus();
}

Acad::ErrorStatus AcDbBlockReference::dxfInInsert(AcDbDxfFiler* filer, const char* subclass, Grid* grid) {
  if (Acad::ErrorStatus es = AcDbEntity::dxfInFields(filer); es != Acad::eOk) return es;
  if (Acad::ErrorStatus es = expectSubclass(filer, subclass); es != Acad::eOk) return es;
  std::string blockName;
  AcGePoint3d position;
  AcGeVector3d scale(1.0, 1.0, 1.0), normal = AcGeVector3d::kZAxis;
  double rotation = 0.0;
  Grid cells;
  resbuf item;
  Acad::ErrorStatus es = Acad::eOk;
  while (nextItem(filer, item, es)) {
    bool ok = true;
    switch (item.restype) {
      case 2: ok = takeText(item, blockName); break;
      case 10: ok = takePoint(item, position); break;
      case 41: ok = takeReal(item, scale.x); break;
      case 42: ok = takeReal(item, scale.y); break;
      case 43: ok = takeReal(item, scale.z); break;
      case 50: ok = takeReal(item, rotation); break;
      case 70: ok = takeCount(item, cells.columns); break;
      case 71: ok = takeCount(item, cells.rows); break;
      case 44: ok = takeReal(item, cells.columnSpacing); break;
      case 45: ok = takeReal(item, cells.rowSpacing); break;
      case 210: ok = takeVector(item, normal) && usableNormal(normal); break;
      default: break;  // 66: the attributes that follow are kept with the record
    }
    if (!ok) return badDxfRecord(filer, item.restype);
  }
  if (es != Acad::eOk) return es;
  if (const int group = unusableScaleGroup(scale)) return badDxfRecord(filer, group);
  const AcDbDatabase* db = namesDatabase(this);
  const AcDbObjectId block = db != nullptr ? findRecord(db->blockTableId(), blockName) : AcDbObjectId::kNull;
  if (block.isNull()) {
    filer->setError(Acad::eKeyNotFound, "Error: block %s is not defined", host::quotedText(blockName).c_str());
    return Acad::eKeyNotFound;
  }
  m_block = block;
  m_position = objectToWorld(position, normal);
  m_scale = scale;
  m_rotation = toRadians(rotation);
  m_normal = normal;
  if (grid != nullptr) *grid = cells;
  return Acad::eOk;
}
