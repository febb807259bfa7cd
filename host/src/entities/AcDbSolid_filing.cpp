// Records of the 2D solid.
//   DWG: four Point3d corners, Vector3d normal, Double thickness.
//   DXF: SOLID (HostDxfCommon.h); the corners in the object coordinates of the normal.
#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "AcDbSolid.h"
#include "HostDxfCommon.h"

using namespace host::filing;

Acad::ErrorStatus AcDbSolid::dwgOutFields(AcDbDwgFiler* filer) const {
  if (Acad::ErrorStatus es = AcDbEntity::dwgOutFields(filer); es != Acad::eOk) return es;
  for (const AcGePoint3d& point : m_points) filer->writePoint3d(point);
  filer->writeVector3d(m_normal);
  filer->writeDouble(m_thickness);
  return filer->filerStatus();
}

// Fills locals in the order dwgOutFields writes and copies them to the members only after the
// filer status and the normal have passed, so a bad record leaves the corners, normal and
// thickness as they were.
Acad::ErrorStatus AcDbSolid::dwgInFields(AcDbDwgFiler* filer) {
  if (Acad::ErrorStatus es = AcDbEntity::dwgInFields(filer); es != Acad::eOk) return es;
  AcGePoint3d points[4];
  AcGeVector3d normal;
  double thickness = 0.0;
  for (AcGePoint3d& point : points) filer->readPoint3d(&point);
  filer->readVector3d(&normal);
  filer->readDouble(&thickness);
  if (filer->filerStatus() != Acad::eOk) return filer->filerStatus();
  if (!usableNormal(normal)) return badDwgRecord(filer);
  for (int i = 0; i < 4; ++i) m_points[i] = points[i];
  m_normal = normal;
  m_thickness = thickness;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSolid::dxfOutFields(AcDbDxfFiler* filer) const {
  if (Acad::ErrorStatus es = AcDbEntity::dxfOutFields(filer); es != Acad::eOk) return es;
  filer->writeString(AcDb::kDxfSubclass, "AcDbTrace");
  // Corner i goes out under group 10 + i, so the four take groups 10 to 13. A triangle writes its
  // repeated corner too.
  for (int i = 0; i < 4; ++i)
    filer->writePoint3d(static_cast<AcDb::DxfCode>(10 + i), worldToObject(m_points[i], m_normal));
  // Zero can be left out because dxfInFields starts its thickness at 0.0.
  if (m_thickness != 0.0) filer->writeDouble(static_cast<AcDb::DxfCode>(39), m_thickness);
  writeNormal(filer, m_normal);
  return filer->filerStatus();
}

Acad::ErrorStatus AcDbSolid::dxfInFields(AcDbDxfFiler* filer) {
  if (Acad::ErrorStatus es = AcDbEntity::dxfInFields(filer); es != Acad::eOk) return es;
  if (Acad::ErrorStatus es = expectSubclass(filer, "AcDbTrace"); es != Acad::eOk) return es;
  AcGePoint3d points[4];
  bool hasFourth = false;
  // Stays in force when the record carries no group 210.
  AcGeVector3d normal = AcGeVector3d::kZAxis;
  double thickness = 0.0;
  resbuf item;
  Acad::ErrorStatus es = Acad::eOk;
  while (nextItem(filer, item, es)) {
    bool ok = true;
    switch (item.restype) {
      case 10: case 11: case 12: case 13:
        ok = takePoint(item, points[item.restype - 10]);
        hasFourth = hasFourth || item.restype == 13;
        break;
      case 39: ok = takeReal(item, thickness); break;
      // An unusable normal fails the record here, before objectToWorld has to rely on it.
      case 210: ok = takeVector(item, normal) && usableNormal(normal); break;
      default: break;
    }
    if (!ok) return badDxfRecord(filer, item.restype);
  }
  if (es != Acad::eOk) return es;
  // A triangle may leave out its fourth corner, which repeats the third.
  if (!hasFourth) points[3] = points[2];
  // Converted only after the loop because the normal may follow the corners, as it does in
  // dxfOutFields. Converting inside the loop would apply the default Z axis to the corners of a
  // tilted solid.
  for (int i = 0; i < 4; ++i) m_points[i] = objectToWorld(points[i], normal);
  m_normal = normal;
  m_thickness = thickness;
  return Acad::eOk;
}
