// Records of the circle.
//   DWG: Point3d centre, Double radius, Double thickness, Vector3d normal.
//   DXF: CIRCLE (HostDxfCommon.h); the centre in the object coordinates of the normal.
#include "AcDbCircle.h"
#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "HostDxfCommon.h"

using namespace host::filing;

Acad::ErrorStatus AcDbCircle::dwgOutFields(AcDbDwgFiler* filer) const {
  // The entity's own fields come first in the record, and dwgInFields must read in exactly this
  // order, as the values carry no tags.
  if (Acad::ErrorStatus es = AcDbCurve::dwgOutFields(filer); es != Acad::eOk) return es;
  filer->writePoint3d(m_center);
  filer->writeDouble(m_radius);
  filer->writeDouble(m_thickness);
  filer->writeVector3d(m_normal);
  return filer->filerStatus();
}

Acad::ErrorStatus AcDbCircle::dwgInFields(AcDbDwgFiler* filer) {
  if (Acad::ErrorStatus es = AcDbCurve::dwgInFields(filer); es != Acad::eOk) return es;
  AcGePoint3d center;
  double radius = 0.0, thickness = 0.0;
  AcGeVector3d normal;
  filer->readPoint3d(&center);
  filer->readDouble(&radius);
  filer->readDouble(&thickness);
  filer->readVector3d(&normal);
  // One status test covers the four reads, and it stands before the assignments, so a record that
  // ends early leaves the circle's geometry unchanged.
  if (filer->filerStatus() != Acad::eOk) return filer->filerStatus();
  // A radius of 0 is accepted from a record, although setRadius refuses it.
  if (!usableNormal(normal) || radius < 0.0) return badDwgRecord(filer);
  m_center = center;
  m_radius = radius;
  m_thickness = thickness;
  m_normal = normal;
  return Acad::eOk;
}

namespace host::filing {

Acad::ErrorStatus writeCirclePart(AcDbDxfFiler* filer, const DxfCirclePart& part) {
  filer->writeString(AcDb::kDxfSubclass, "AcDbCircle");
  // A thickness of 0 is left out; the reader then keeps the default of its part.
  if (part.thickness != 0.0) filer->writeDouble(static_cast<AcDb::DxfCode>(39), part.thickness);
  filer->writePoint3d(static_cast<AcDb::DxfCode>(10), worldToObject(part.center, part.normal));
  filer->writeDouble(static_cast<AcDb::DxfCode>(40), part.radius);
  writeNormal(filer, part.normal);
  return filer->filerStatus();
}

Acad::ErrorStatus readCirclePart(AcDbDxfFiler* filer, DxfCirclePart& part) {
  if (Acad::ErrorStatus es = expectSubclass(filer, "AcDbCircle"); es != Acad::eOk) return es;
  // Groups are gathered in a local part and handed over at the end, so a bad record leaves the
  // caller's part untouched.
  DxfCirclePart read;
  AcGePoint3d center;
  resbuf item;
  Acad::ErrorStatus es = Acad::eOk;
  while (nextItem(filer, item, es)) {
    bool ok = true;
    switch (item.restype) {
      case 39: ok = takeReal(item, read.thickness); break;
      case 10: ok = takePoint(item, center); break;
      case 40: ok = takeReal(item, read.radius) && read.radius >= 0.0; break;
      case 210: ok = takeVector(item, read.normal) && usableNormal(read.normal); break;
      // Groups not known here are passed over without error.
      default: break;
    }
    if (!ok) return badDxfRecord(filer, item.restype);
  }
  if (es != Acad::eOk) return es;
  // The conversion has to wait for the whole record, because group 210 with the normal is written
  // after the centre. With normal (0,0,-1) the object X axis is world -X, so a filed centre of
  // (-5,2,0) becomes (5,2,0).
  read.center = objectToWorld(center, read.normal);
  part = read;
  return Acad::eOk;
}

}  // namespace host::filing

Acad::ErrorStatus AcDbCircle::dxfOutFields(AcDbDxfFiler* filer) const {
  if (Acad::ErrorStatus es = AcDbCurve::dxfOutFields(filer); es != Acad::eOk) return es;
  // The part is filled by position, so its members must stay in the order centre, radius,
  // thickness, normal.
  return writeCirclePart(filer, {m_center, m_radius, m_thickness, m_normal});
}

Acad::ErrorStatus AcDbCircle::dxfInFields(AcDbDxfFiler* filer) {
  if (Acad::ErrorStatus es = AcDbCurve::dxfInFields(filer); es != Acad::eOk) return es;
  DxfCirclePart part;
  if (Acad::ErrorStatus es = readCirclePart(filer, part); es != Acad::eOk) return es;
  m_center = part.center;
  m_radius = part.radius;
  m_thickness = part.thickness;
  m_normal = part.normal;
  return Acad::eOk;
}
