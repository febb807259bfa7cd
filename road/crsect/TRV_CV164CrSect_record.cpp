// The cross section's records, after the entity part.
//
//  #   item                                 DWG                 DXF            DWG read when
//  -   subclass marker                      -                   100
//  1   version 105                          Int32               70 (Int32)     always; > 105: proxy
//  2   insertion point                      Point3d             10             always
//  3   section normal                       Vector3d            -              version > 0
//  4   cross fall left                      Double              40             always
//  5   cross fall right                     Double              40             always
//  6   angle to the axis                    Double              -              version > 1; 0 below 102
//  7   region                               soft pointer        330            always
//  8   road axis                            soft pointer        330            always
//  9   number of polylines                  Int32               90             always
// 10   per polyline: vertices, then each    Int32, Point2d      90, 10 (2D)    always
// 11   view ratio                           Double              -              version > 0
// 12   second view flag                     Boolean             -              version > 0
// 13   second view point                    Point3d             -              version > 0
// 14   end marker 123456789                 Int32               -              always, not compared
// 15   ground level marks: count, ids       Int32, soft ptrs    90, 330        version > 2
// 16   side level marks: count, ids         Int32, soft ptrs    90, 330        version > 2
//
// DXF carries neither normal, angle, view ratio nor second view: a section read from DXF keeps
// what it had of them. Counts are read whole (they are written as 32-bit), bounded, and a
// damaged record stops at its first bad item with one box.
#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "TRV_CV164CrSect.h"
#include "trv_recordframe.h"
#include "trv_roadrecords.h"

namespace {

// Records below this version filed an angle to the axis that is not one.
constexpr Adesk::Int32 kFirstWithAngle = 102;
// Records up to this version hold no level marks.
constexpr Adesk::Int32 kLastWithoutLevelMarks = 2;
constexpr Adesk::Int32 kMarker = 123456789;
constexpr TRV_FilingCheck kFiled(TRV_CV164CrSect::kSource);
constexpr const char* kSubclass = "TRV_CV164CrSect";

void writeDwgIds(AcDbDwgFiler* filer, const std::vector<AcDbObjectId>& ids) {
  kFiled(filer->writeInt32(static_cast<Adesk::Int32>(ids.size())));
  for (const AcDbObjectId& id : ids) kFiled(filer->writeSoftPointerId(AcDbSoftPointerId(id)));
}

void writeDxfIds(AcDbDxfFiler* filer, const std::vector<AcDbObjectId>& ids) {
  kFiled(filer->writeInt32(trvDxfCode(90), static_cast<Adesk::Int32>(ids.size())));
  for (const AcDbObjectId& id : ids) kFiled(filer->writeObjectId(trvDxfCode(330), id));
}

}  // namespace

// ---- DWG ----

Acad::ErrorStatus TRV_CV164CrSect::dwgOutFields(AcDbDwgFiler* filer) const {
  return trvGuardedRecord(this, kTrvReadOpen, [&] {
    kFiled(AcDbEntity::dwgOutFields(filer));
    kFiled(filer->writeInt32(kTrvRoadVersion));
    kFiled(filer->writePoint3d(m_PointInsert));
    kFiled(filer->writeVector3d(m_CsecNormal));
    kFiled(filer->writeDouble(m_CrossFallLeft));
    kFiled(filer->writeDouble(m_CrossFallRight));
    kFiled(filer->writeDouble(m_Angle2Axis));
    kFiled(filer->writeSoftPointerId(AcDbSoftPointerId(m_RegionId)));
    kFiled(filer->writeSoftPointerId(AcDbSoftPointerId(m_AxisId)));
    kFiled(filer->writeInt32(static_cast<Adesk::Int32>(m_Polylines.size())));
    for (const Polyline& polyline : m_Polylines) {
      kFiled(filer->writeInt32(static_cast<Adesk::Int32>(polyline.size())));
      for (const AcGePoint2d& vertex : polyline) kFiled(filer->writePoint2d(vertex));
    }
    kFiled(filer->writeDouble(m_NmRelationView));
    kFiled(filer->writeBoolean(static_cast<Adesk::Boolean>(m_BoolCopy)));
    kFiled(filer->writePoint3d(m_PointCopy));
    kFiled(filer->writeInt32(kMarker));
    writeDwgIds(filer, m_LevelMarksGround);
    writeDwgIds(filer, m_LevelMarksSide);
    return filer->filerStatus();
  });
}

Acad::ErrorStatus TRV_CV164CrSect::dwgInFields(AcDbDwgFiler* filer) {
  return trvGuardedRecord(this, kTrvWriteOpen, [&] { return readDwg(filer); });
}

Acad::ErrorStatus TRV_CV164CrSect::readDwg(AcDbDwgFiler* filer) {
  const Acad::ErrorStatus base = AcDbEntity::dwgInFields(filer);
  if (!kFiled(base)) return base;
  TRV_DwgItemReader in(filer, kSource);
  Adesk::Int32 version = 0;
  const bool read = in.readInt32(version);
  const Acad::ErrorStatus versionRead =
      trvRoadVersionRead(read, version, filer->filerStatus(), Acad::eDwgObjectImproperlyRead);
  if (versionRead != Acad::eOk) return versionRead;

  in.readPoint3d(m_PointInsert);
  if (version > 0) in.readVector3d(m_CsecNormal);
  in.readDouble(m_CrossFallLeft);
  in.readDouble(m_CrossFallRight);
  if (version > 1) in.readDouble(m_Angle2Axis);
  if (version < kFirstWithAngle) m_Angle2Axis = 0.0;
  in.readSoftPointer(m_RegionId);
  in.readSoftPointer(m_AxisId);
  // Reading replaces: undo and restore read into live sections.
  m_Polylines.clear();
  m_LevelMarksGround.clear();
  m_LevelMarksSide.clear();
  if (in.ok() && readDwgPolylines(in) && version > 0) {
    in.readDouble(m_NmRelationView);
    in.readBoolean(m_BoolCopy);
    in.readPoint3d(m_PointCopy);
  }
  Adesk::Int32 marker = 0;
  in.readInt32(marker);
  if (in.ok() && version > kLastWithoutLevelMarks && trvReadRoadIds(in, m_LevelMarksGround))
    trvReadRoadIds(in, m_LevelMarksSide);
  if (!in.ok()) return trvRoadDamaged(filer->filerStatus(), Acad::eDwgObjectImproperlyRead);
  return filer->filerStatus();
}

bool TRV_CV164CrSect::readDwgPolylines(TRV_DwgItemReader& in) {
  return trvReadCounted(in, [&] {
    m_Polylines.emplace_back();
    trvReadCounted(in, [&] {
      AcGePoint2d vertex;
      if (in.check(in.filer()->readPoint2d(&vertex))) m_Polylines.back().push_back(vertex);
    });
  });
}

// ---- DXF ----

Acad::ErrorStatus TRV_CV164CrSect::dxfOutFields(AcDbDxfFiler* filer) const {
  return trvGuardedRecord(this, kTrvReadOpen, [&] {
    kFiled(AcDbEntity::dxfOutFields(filer));
    kFiled(filer->writeString(AcDb::kDxfSubclass, kSubclass));
    kFiled(filer->writeInt32(trvDxfCode(70), kTrvRoadVersion));
    kFiled(filer->writePoint3d(trvDxfCode(10), m_PointInsert));
    kFiled(filer->writeDouble(trvDxfCode(40), m_CrossFallLeft));
    kFiled(filer->writeDouble(trvDxfCode(40), m_CrossFallRight));
    kFiled(filer->writeObjectId(trvDxfCode(330), m_RegionId));
    kFiled(filer->writeObjectId(trvDxfCode(330), m_AxisId));
    kFiled(filer->writeInt32(trvDxfCode(90), static_cast<Adesk::Int32>(m_Polylines.size())));
    for (const Polyline& polyline : m_Polylines) {
      kFiled(filer->writeInt32(trvDxfCode(90), static_cast<Adesk::Int32>(polyline.size())));
      for (const AcGePoint2d& vertex : polyline) kFiled(filer->writePoint2d(trvDxfCode(10), vertex));
    }
    writeDxfIds(filer, m_LevelMarksGround);
    writeDxfIds(filer, m_LevelMarksSide);
    return filer->filerStatus();
  });
}

Acad::ErrorStatus TRV_CV164CrSect::dxfInFields(AcDbDxfFiler* filer) {
  return trvGuardedRecord(this, kTrvWriteOpen, [&] { return readDxf(filer); });
}

Acad::ErrorStatus TRV_CV164CrSect::readDxf(AcDbDxfFiler* filer) {
  const Acad::ErrorStatus base = AcDbEntity::dxfInFields(filer);
  if (!kFiled(base)) return base;
  if (!filer->atSubclassData(kSubclass)) return Acad::eBadDxfSequence;
  TRV_DxfItemReader in(filer, kSource);
  Adesk::Int32 version = 0;
  const bool read = in.readInt16(version);
  const Acad::ErrorStatus versionRead = trvRoadVersionRead(read, version, filer->filerStatus(), Acad::eBadDxfSequence);
  if (versionRead != Acad::eOk) return versionRead;

  AcGeVector3d insert(m_PointInsert.x, m_PointInsert.y, m_PointInsert.z);
  if (in.readVector3d(insert)) m_PointInsert.set(insert.x, insert.y, insert.z);
  in.readDouble(m_CrossFallLeft);
  in.readDouble(m_CrossFallRight);
  in.readObjectId(m_RegionId);
  in.readObjectId(m_AxisId);
  m_Polylines.clear();
  m_LevelMarksGround.clear();
  m_LevelMarksSide.clear();
  if (in.ok() && readDxfPolylines(in) && version > kLastWithoutLevelMarks && trvReadRoadIds(in, m_LevelMarksGround))
    trvReadRoadIds(in, m_LevelMarksSide);
  if (!in.ok()) return trvRoadDamaged(filer->filerStatus(), Acad::eBadDxfSequence);
  return filer->filerStatus();
}

bool TRV_CV164CrSect::readDxfPolylines(TRV_DxfItemReader& in) {
  return trvReadCounted(in, [&] {
    m_Polylines.emplace_back();
    trvReadCounted(in, [&] {
      AcGeVector3d vertex;
      if (in.readVector3d(vertex)) m_Polylines.back().emplace_back(vertex.x, vertex.y);
    });
  });
}
