// Records of the arc.
//   DWG: Point3d centre, Double radius, Double start angle, Double end angle, Double
//        thickness, Vector3d normal.
//   DXF: ARC (HostDxfCommon.h): an AcDbCircle part (centre in the object coordinates of
//        the normal) and an AcDbArc part with the angles in degrees.
#include "AcDbArc.h"
#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "HostDxfCommon.h"

using namespace host::filing;

// Angles are filed in radians, just as they are stored. The order of the writes is the record
// format and has to match dwgInFields.
Acad::ErrorStatus AcDbArc::dwgOutFields(AcDbDwgFiler* filer) const {
  if (Acad::ErrorStatus es = AcDbCurve::dwgOutFields(filer); es != Acad::eOk) return es;
  filer->writePoint3d(m_center);
  filer->writeDouble(m_radius);
  filer->writeDouble(m_startAngle);
  filer->writeDouble(m_endAngle);
  filer->writeDouble(m_thickness);
  filer->writeVector3d(m_normal);
  return filer->filerStatus();
}

// Fills locals first and assigns the members last, so a failed or rejected record leaves the arc's
// own data as it was. The base class part has been read by then.
Acad::ErrorStatus AcDbArc::dwgInFields(AcDbDwgFiler* filer) {
  if (Acad::ErrorStatus es = AcDbCurve::dwgInFields(filer); es != Acad::eOk) return es;
  AcGePoint3d center;
  double radius = 0.0, startAngle = 0.0, endAngle = 0.0, thickness = 0.0;
  AcGeVector3d normal;
  filer->readPoint3d(&center);
  filer->readDouble(&radius);
  filer->readDouble(&startAngle);
  filer->readDouble(&endAngle);
  filer->readDouble(&thickness);
  filer->readVector3d(&normal);
  // The status comes first: after a failed read the locals may still hold their starting values,
  // and testing those would say nothing about the record.
  if (filer->filerStatus() != Acad::eOk) return filer->filerStatus();
  if (!usableNormal(normal) || radius < 0.0) return badDwgRecord(filer);
  m_center = center;
  m_radius = radius;
  m_startAngle = startAngle;
  m_endAngle = endAngle;
  m_thickness = thickness;
  m_normal = normal;
  return Acad::eOk;
}

// The circle part goes out before the arc part, and dxfInFields asks for them in that order.
// Thickness and normal travel with the circle part, so only the angles remain for the second one.
Acad::ErrorStatus AcDbArc::dxfOutFields(AcDbDxfFiler* filer) const {
  if (Acad::ErrorStatus es = AcDbCurve::dxfOutFields(filer); es != Acad::eOk) return es;
  if (Acad::ErrorStatus es = writeCirclePart(filer, {m_center, m_radius, m_thickness, m_normal});
      es != Acad::eOk)
    return es;
  filer->writeString(AcDb::kDxfSubclass, "AcDbArc");
  // DXF angles are in degrees: a stored pi / 2 is written as 90.
  filer->writeDouble(static_cast<AcDb::DxfCode>(50), toDegrees(m_startAngle));
  filer->writeDouble(static_cast<AcDb::DxfCode>(51), toDegrees(m_endAngle));
  return filer->filerStatus();
}

Acad::ErrorStatus AcDbArc::dxfInFields(AcDbDxfFiler* filer) {
  if (Acad::ErrorStatus es = AcDbCurve::dxfInFields(filer); es != Acad::eOk) return es;
  DxfCirclePart part;
  // Has to consume the whole circle part before the arc's subclass marker can be expected.
  if (Acad::ErrorStatus es = readCirclePart(filer, part); es != Acad::eOk) return es;
  if (Acad::ErrorStatus es = expectSubclass(filer, "AcDbArc"); es != Acad::eOk) return es;
  double startAngle = 0.0, endAngle = 0.0;
  resbuf item;
  Acad::ErrorStatus es = Acad::eOk;
  // Groups 50 and 51 may come in either order, and unknown groups are skipped. A missing angle
  // stays 0.
  while (nextItem(filer, item, es)) {
    bool ok = true;
    switch (item.restype) {
      case 50: ok = takeReal(item, startAngle); break;
      case 51: ok = takeReal(item, endAngle); break;
      default: break;
    }
    if (!ok) return badDxfRecord(filer, item.restype);
  }
  if (es != Acad::eOk) return es;
  // Reached only when both parts were read without error, so the arc never mixes a new circle with
  // old angles.
  m_center = part.center;
  m_radius = part.radius;
  m_thickness = part.thickness;
  m_normal = part.normal;
  m_startAngle = toRadians(startAngle);
  m_endAngle = toRadians(endAngle);
  return Acad::eOk;
}
