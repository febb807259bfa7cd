// Records of the point.
//   DWG: Point3d position, Vector3d normal, Double thickness, Double ECS rotation.
//   DXF: POINT (HostDxfCommon.h).
#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "AcDbPoint.h"
#include "HostDxfCommon.h"

using namespace host::filing;

// The order of the writes is the record's layout and must stay in step with dwgInFields. The
// rotation is stored here in radians, unlike in DXF.
Acad::ErrorStatus AcDbPoint::dwgOutFields(AcDbDwgFiler* filer) const {
  if (Acad::ErrorStatus es = AcDbEntity::dwgOutFields(filer); es != Acad::eOk) return es;
  filer->writePoint3d(m_position);
  filer->writeVector3d(m_normal);
  filer->writeDouble(m_thickness);
  filer->writeDouble(m_ecsRotation);
  return filer->filerStatus();
}

// The members are assigned after both checks, so a failed read or an unusable normal leaves the
// point's own fields untouched.
Acad::ErrorStatus AcDbPoint::dwgInFields(AcDbDwgFiler* filer) {
  if (Acad::ErrorStatus es = AcDbEntity::dwgInFields(filer); es != Acad::eOk) return es;
  AcGePoint3d position;
  AcGeVector3d normal;
  double thickness = 0.0, rotation = 0.0;
  filer->readPoint3d(&position);
  filer->readVector3d(&normal);
  filer->readDouble(&thickness);
  filer->readDouble(&rotation);
  if (filer->filerStatus() != Acad::eOk) return filer->filerStatus();
  if (!usableNormal(normal)) return badDwgRecord(filer);
  m_position = position;
  m_normal = normal;
  m_thickness = thickness;
  m_ecsRotation = rotation;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPoint::dxfOutFields(AcDbDxfFiler* filer) const {
  if (Acad::ErrorStatus es = AcDbEntity::dxfOutFields(filer); es != Acad::eOk) return es;
  filer->writeString(AcDb::kDxfSubclass, "AcDbPoint");
  filer->writePoint3d(static_cast<AcDb::DxfCode>(10), m_position);
  // Thickness is left out when zero, which the reader restores from its own starting value of 0.
  if (m_thickness != 0.0) filer->writeDouble(static_cast<AcDb::DxfCode>(39), m_thickness);
  writeNormal(filer, m_normal);
  // DXF angles are in degrees, so this conversion and the one in dxfInFields must stay a pair.
  filer->writeDouble(static_cast<AcDb::DxfCode>(50), toDegrees(m_ecsRotation));
  return filer->filerStatus();
}

Acad::ErrorStatus AcDbPoint::dxfInFields(AcDbDxfFiler* filer) {
  if (Acad::ErrorStatus es = AcDbEntity::dxfInFields(filer); es != Acad::eOk) return es;
  if (Acad::ErrorStatus es = expectSubclass(filer, "AcDbPoint"); es != Acad::eOk) return es;
  AcGePoint3d position;
  // A record without group 210 gets the Z axis. The position likewise keeps its default when group
  // 10 is absent.
  AcGeVector3d normal = AcGeVector3d::kZAxis;
  double thickness = 0.0, rotation = 0.0;
  resbuf item;
  Acad::ErrorStatus es = Acad::eOk;
  while (nextItem(filer, item, es)) {
    bool ok = true;
    switch (item.restype) {
      case 10: ok = takePoint(item, position); break;
      case 39: ok = takeReal(item, thickness); break;
      // The normal is checked as soon as it is read, so the error names group 210.
      case 210: ok = takeVector(item, normal) && usableNormal(normal); break;
      case 50: ok = takeReal(item, rotation); break;
      // Unknown groups are skipped and do not fail the record.
      default: break;
    }
    if (!ok) return badDxfRecord(filer, item.restype);
  }
  // Reading stops at the end of the entity or on an error, and es must be tested before the values
  // are used.
  if (es != Acad::eOk) return es;
  m_position = position;
  m_normal = normal;
  m_thickness = thickness;
  m_ecsRotation = toRadians(rotation);
  return Acad::eOk;
}
