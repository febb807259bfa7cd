// Records of rays and construction lines.
//   DWG: Point3d base point, Vector3d unit direction.
//   DXF: RAY and XLINE (HostDxfCommon.h), under the subclass's marker.
#include "HostUnboundedLine.h"
#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "HostDxfCommon.h"

using namespace host::filing;

Acad::ErrorStatus HostUnboundedLine::dwgOutFields(AcDbDwgFiler* filer) const {
  // The base class's fields come first, and dwgInFields must read in this same order.
  if (Acad::ErrorStatus es = AcDbCurve::dwgOutFields(filer); es != Acad::eOk) return es;
  filer->writePoint3d(m_basePoint);
  filer->writeVector3d(m_unitDir);
  return filer->filerStatus();
}

Acad::ErrorStatus HostUnboundedLine::dwgInFields(AcDbDwgFiler* filer) {
  if (Acad::ErrorStatus es = AcDbCurve::dwgInFields(filer); es != Acad::eOk) return es;
  // Both values are read into locals, so a record that fails here leaves the two members as they
  // were.
  AcGePoint3d basePoint;
  AcGeVector3d direction;
  filer->readPoint3d(&basePoint);
  filer->readVector3d(&direction);
  // One check after both reads is enough with a filer that holds on to a failure, as
  // HostDwgItemFiler does.
  if (filer->filerStatus() != Acad::eOk) return filer->filerStatus();
  // The direction is stored as read, without normalizing, so it has to pass this test first.
  if (!usableNormal(direction)) return badDwgRecord(filer);
  m_basePoint = basePoint;
  m_unitDir = direction;
  return Acad::eOk;
}

Acad::ErrorStatus HostUnboundedLine::dxfOutFields(AcDbDxfFiler* filer) const {
  if (Acad::ErrorStatus es = AcDbCurve::dxfOutFields(filer); es != Acad::eOk) return es;
  filer->writeString(AcDb::kDxfSubclass, hostDxfSubclass());
  filer->writePoint3d(static_cast<AcDb::DxfCode>(10), m_basePoint);
  filer->writeVector3d(static_cast<AcDb::DxfCode>(11), m_unitDir);
  return filer->filerStatus();
}

Acad::ErrorStatus HostUnboundedLine::dxfInFields(AcDbDxfFiler* filer) {
  if (Acad::ErrorStatus es = AcDbCurve::dxfInFields(filer); es != Acad::eOk) return es;
  if (Acad::ErrorStatus es = expectSubclass(filer, hostDxfSubclass()); es != Acad::eOk) return es;
  AcGePoint3d basePoint;
  // A record without group 11 keeps this direction, the X axis.
  AcGeVector3d direction = AcGeVector3d::kXAxis;
  resbuf item;
  Acad::ErrorStatus es = Acad::eOk;
  while (nextItem(filer, item, es)) {
    bool ok = true;
    switch (item.restype) {
      case 10: ok = takePoint(item, basePoint); break;
      case 11: ok = takeVector(item, direction) && usableNormal(direction); break;
      // Groups not known here are skipped and do not fail the record.
      default: break;
    }
    if (!ok) return badDxfRecord(filer, item.restype);
  }
  // The loop ends on a failure as well as at the last item; es tells the two apart.
  if (es != Acad::eOk) return es;
  m_basePoint = basePoint;
  m_unitDir = direction;
  return Acad::eOk;
}
