// Records of the line.
//   DWG: Point3d start, Point3d end, Double thickness, Vector3d normal.
//   DXF: LINE (HostDxfCommon.h).
#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "AcDbLine.h"
#include "HostDxfCommon.h"

using namespace host::filing;

// The values carry no tags, so dwgInFields must read them in this same order, after the base
// class's part.
Acad::ErrorStatus AcDbLine::dwgOutFields(AcDbDwgFiler* filer) const {
  if (Acad::ErrorStatus es = AcDbCurve::dwgOutFields(filer); es != Acad::eOk) return es;
  filer->writePoint3d(m_start);
  filer->writePoint3d(m_end);
  filer->writeDouble(m_thickness);
  filer->writeVector3d(m_normal);
  return filer->filerStatus();
}

Acad::ErrorStatus AcDbLine::dwgInFields(AcDbDwgFiler* filer) {
  if (Acad::ErrorStatus es = AcDbCurve::dwgInFields(filer); es != Acad::eOk) return es;
  AcGePoint3d start, end;
  double thickness = 0.0;
  AcGeVector3d normal;
  // Reads go into locals and the status is tested once after the last of them, so a short or
  // failed record leaves the line's own fields untouched.
  filer->readPoint3d(&start);
  filer->readPoint3d(&end);
  filer->readDouble(&thickness);
  filer->readVector3d(&normal);
  if (filer->filerStatus() != Acad::eOk) return filer->filerStatus();
  if (!usableNormal(normal)) return badDwgRecord(filer);
  m_start = start;
  m_end = end;
  m_thickness = thickness;
  m_normal = normal;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::dxfOutFields(AcDbDxfFiler* filer) const {
  if (Acad::ErrorStatus es = AcDbCurve::dxfOutFields(filer); es != Acad::eOk) return es;
  filer->writeString(AcDb::kDxfSubclass, "AcDbLine");
  // Zero is left out of the record; dxfInFields starts from 0.0, so the value survives the round
  // trip.
  if (m_thickness != 0.0) filer->writeDouble(static_cast<AcDb::DxfCode>(39), m_thickness);
  filer->writePoint3d(static_cast<AcDb::DxfCode>(10), m_start);
  filer->writePoint3d(static_cast<AcDb::DxfCode>(11), m_end);
  writeNormal(filer, m_normal);
  return filer->filerStatus();
}

Acad::ErrorStatus AcDbLine::dxfInFields(AcDbDxfFiler* filer) {
  if (Acad::ErrorStatus es = AcDbCurve::dxfInFields(filer); es != Acad::eOk) return es;
  if (Acad::ErrorStatus es = expectSubclass(filer, "AcDbLine"); es != Acad::eOk) return es;
  AcGePoint3d start, end;
  double thickness = 0.0;
  // Stands when the record has no group 210.
  AcGeVector3d normal = AcGeVector3d::kZAxis;
  resbuf item;
  Acad::ErrorStatus es = Acad::eOk;
  // The groups may come in any order. The loop ends both at the end of the data and on a read
  // error; es tells the two apart below.
  while (nextItem(filer, item, es)) {
    bool ok = true;
    switch (item.restype) {
      case 39: ok = takeReal(item, thickness); break;
      case 10: ok = takePoint(item, start); break;
      case 11: ok = takePoint(item, end); break;
      case 210: ok = takeVector(item, normal) && usableNormal(normal); break;
      // Unknown groups are skipped, not treated as errors.
      default: break;
    }
    if (!ok) return badDxfRecord(filer, item.restype);
  }
  if (es != Acad::eOk) return es;
  // Reached only when the whole record was read and accepted, so a bad group cannot leave a
  // half-updated line.
  m_start = start;
  m_end = end;
  m_thickness = thickness;
  m_normal = normal;
  return Acad::eOk;
}
