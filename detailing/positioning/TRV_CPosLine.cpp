// Line positioning: its records, the symbol's place beside the line, the line with its
// arrowheads, and its edits.
//
//  #   item            DWG        DXF
//  -   base symbol     its record
//  -   subclass        -          100 "TRV_CPosLine"
//  1   version 1       UInt32     90
//  2   start point     Point3d    10
//  3   end point       Point3d    10
//  4   at a distance   Boolean    290
//  5   distance        Double     40
//  6   reserved byte   chunk      310
#include "TRV_CPosLine.h"

#include <cmath>
#include <memory>

#include "AcDbLine.h"
#include "AcGiCommonDraw.h"
#include "AcGiGeometry.h"
#include "AcGiSubEntityTraits.h"
#include "TRV_CGripAppData.h"
#include "TRV_CPosSymbol2ARX.h"
#include "TRV_CSaveProxyDbx.h"
#include "gl_tolerances.h"
#include "trv_capturequeries.h"
#include "trv_recorditems.h"
#include "trv_recordframe.h"
#include "trv_setupaccess.h"
#include "trv_viewportscale.h"

HOST_RX_DEFINE_MEMBERS(TRV_CPosLine);
HOST_RX_DEFINE_RXINIT(TRV_CPosLine, TRV_CPosSymbol, 25, 76, 0, "TRV_LINIENPOSITIONIERUNG", "TARPLAN_DBX");

TRV_CPosLine::TRV_CPosLine() : TRV_CPosSymbol(false) {}
TRV_CPosLine::~TRV_CPosLine() = default;

const AcGePoint3d& TRV_CPosLine::get_StartPoint() const { assertReadEnabled(); return StartPoint; }
void TRV_CPosLine::put_StartPoint(const AcGePoint3d& value) { assertWriteEnabled(); StartPoint = value; }
const AcGePoint3d& TRV_CPosLine::get_EndPoint() const { assertReadEnabled(); return EndPoint; }
void TRV_CPosLine::put_EndPoint(const AcGePoint3d& value) { assertWriteEnabled(); EndPoint = value; }
const double& TRV_CPosLine::get_SymbolDist() const { assertReadEnabled(); return SymbolDist; }
void TRV_CPosLine::put_SymbolDist(const double& value) { assertWriteEnabled(); SymbolDist = value; }
const int& TRV_CPosLine::get_moveSymbol() const { assertReadEnabled(); return moveSymbol; }
void TRV_CPosLine::put_moveSymbol(const int& value) { assertWriteEnabled(); moveSymbol = value; }

bool TRV_CPosLine::lineOf(AcGePoint3d& start, AcGePoint3d& end) const {
  start = StartPoint;
  end = EndPoint;
  return true;
}

Acad::ErrorStatus TRV_CPosLine::getClassID(CLSID* classId) const {
  if (classId == nullptr) return AcDbEntity::getClassID(classId);
  // {CE711355-680F-47FA-8552-1F18C0D14AA8}
  *classId = CLSID{0xCE711355, 0x680F, 0x47FA, {0x85, 0x52, 0x1F, 0x18, 0xC0, 0xD1, 0x4A, 0xA8}};
  return Acad::eOk;
}

// ---- records ----

Acad::ErrorStatus TRV_CPosLine::dwgOutFields(AcDbDwgFiler* filer) const {
  assertReadEnabled();
  Acad::ErrorStatus es = TRV_CPosSymbol::dwgOutFields(filer);
  if (es != Acad::eOk) return es;
  if ((es = filer->writeUInt32(kCurrentVersionNumber)) != Acad::eOk) return es;
  filer->writePoint3d(StartPoint);
  filer->writePoint3d(EndPoint);
  filer->writeBoolean(moveSymbol);
  filer->writeDouble(SymbolDist);
  m_ReservedBlock.dwgOutFields(filer);
  return filer->filerStatus();
}

Acad::ErrorStatus TRV_CPosLine::dwgInFields(AcDbDwgFiler* filer) {
  assertWriteEnabled();
  const Acad::ErrorStatus base = TRV_CPosSymbol::dwgInFields(filer);
  if (base != Acad::eOk) return base;
  TRV_DwgItemReader in(filer, kSource);
  Adesk::UInt32 version = 0;
  if (!in.readUInt32(version)) return filer->filerStatus();
  if (version > kCurrentVersionNumber) return Acad::eMakeMeProxy;
  in.readPoint3d(StartPoint);
  in.readPoint3d(EndPoint);
  in.readBoolean(moveSymbol);
  in.readDouble(SymbolDist);
  if (in.ok()) in.check(m_ReservedBlock.dwgInFields(filer));
  return in.ok() ? filer->filerStatus() : Acad::eDwgObjectImproperlyRead;
}

Acad::ErrorStatus TRV_CPosLine::dxfOutFields(AcDbDxfFiler* filer) const {
  assertReadEnabled();
  Acad::ErrorStatus es = TRV_CPosSymbol::dxfOutFields(filer);
  if (es != Acad::eOk) return es;
  if ((es = filer->writeString(AcDb::kDxfSubclass, "TRV_CPosLine")) != Acad::eOk ||
      (es = filer->writeUInt32(trvDxfCode(90), kCurrentVersionNumber)) != Acad::eOk ||
      (es = filer->writePoint3d(trvDxfCode(10), StartPoint)) != Acad::eOk ||
      (es = filer->writePoint3d(trvDxfCode(10), EndPoint)) != Acad::eOk ||
      (es = filer->writeBool(trvDxfCode(290), moveSymbol)) != Acad::eOk ||
      (es = filer->writeDouble(trvDxfCode(40), SymbolDist)) != Acad::eOk)
    return es;
  m_ReservedBlock.dxfOutFields(filer);
  return filer->filerStatus();
}

Acad::ErrorStatus TRV_CPosLine::dxfInFields(AcDbDxfFiler* filer) {
  assertWriteEnabled();
  const Acad::ErrorStatus base = TRV_CPosSymbol::dxfInFields(filer);
  if (base != Acad::eOk) return base;
  if (const Acad::ErrorStatus es = readSubclassStart(filer, "TRV_CPosLine"); es != Acad::eOk) return es;
  TRV_DxfItemReader in(filer, kSource);
  AcGeVector3d start, end;
  if (in.readVector3d(start)) StartPoint.set(start.x, start.y, start.z);
  if (in.readVector3d(end)) EndPoint.set(end.x, end.y, end.z);
  in.readInt16(moveSymbol);
  in.readDouble(SymbolDist);
  if (const resbuf* chunk = in.readBinary()) m_ReservedBlock.dxfInFields(*chunk);
  return in.ok() ? filer->filerStatus() : in.status();
}

// ---- placement ----

void TRV_CPosLine::setSymbolPosition() {
  assertWriteEnabled();
  const AcGeVector3d d = (EndPoint - StartPoint).normal();
  Xdir = d;
  const AcGePoint3d p = moveSymbol ? StartPoint + d * SymbolDist : StartPoint + (EndPoint - StartPoint) / 2;
  const AcGeVector3d n = Normal.crossProduct(d);
  double rad = 0, width = 0, height = 0, angle = 0;
  getRadWidthHeight(rad, width, height, angle);
  AcDbEntity* built = nullptr;
  getSymbEnt(p, angle, rad, width, height, built);
  std::unique_ptr<AcDbEntity> outline(built);
  AcGePoint3d q;
  const AcGePoint3d far = p - n * (height * trv_scaleFacFromMeter(100.0, trvPosDatabase(this)));
  if (firstCrossing(p, far, outline.get(), q)) Position = p + n * p.distanceTo(q);
}

// ---- drawing ----

Adesk::Boolean TRV_CPosLine::worldDraw(AcGiWorldDraw*) {
  return Adesk::kFalse;
}

void TRV_CPosLine::viewportDraw(AcGiViewportDraw* vd) {
  TRV_CPosSymbol::viewportDraw(vd);
  commonDraw(vd, vd->viewportObjectId());
}

void TRV_CPosLine::saveAs(AcGiWorldDraw* wd, AcDb::SaveType saveType) {
  trvGuarded(this, kTrvNoOpenCheck, [&] {
    TRV_CPosSymbol::saveAs(wd, saveType);
    if (trv_getSaveProxy() != 0) commonDraw(wd, AcDbObjectId::kNull);
  });
}

void TRV_CPosLine::commonDraw(AcGiCommonDraw* draw, const AcDbObjectId& viewportId) {
  ++m_nMarker;
  AcGiSubEntityTraits& traits = draw->subEntityTraits();
  traits.setColor(static_cast<Adesk::UInt16>(ColSymbol));
  traits.setSelectionMarker(m_nMarker);
  AcGiGeometry& geometry = draw->geometry();
  const AcGePoint3d line[2] = {StartPoint, EndPoint};
  geometry.polyline(2, line);
  double l = trv_scaleFacFromMeter(0.1, trvPosDatabase(this));
  if (database() != nullptr) l = 2.0 * getmmScale(database(), viewportId);
  for (const double turn : {GL_PI / 10, -GL_PI / 10}) {
    const AcGeVector3d v = AcGeVector3d(Xdir).rotateBy(turn, Normal).normal();
    const AcGePoint3d atStart[2] = {StartPoint, StartPoint + v * l};
    const AcGePoint3d atEnd[2] = {EndPoint, EndPoint - v * l};
    geometry.polyline(2, atStart);
    geometry.polyline(2, atEnd);
  }
}

// ---- edits ----

Acad::ErrorStatus TRV_CPosLine::getGripPoints(AcDbGripDataPtrArray& grips, const double curViewUnitSize,
                                              const int gripSize, const AcGeVector3d& curViewDir,
                                              const int bitflags) const {
  const Acad::ErrorStatus es = TRV_CPosSymbol::getGripPoints(grips, curViewUnitSize, gripSize, curViewDir, bitflags);
  TRV_CPosSymbol2ARX* companion = getProtExt();
  if (companion == nullptr) return es;
  trvAddGripPoint(grips, StartPoint, 0);
  trvAddGripPoint(grips, EndPoint, 0);
  if (moveSymbol) companion->addGripPoints(this, grips, curViewUnitSize, gripSize, curViewDir, bitflags);
  return es;
}

Acad::ErrorStatus TRV_CPosLine::getStretchPoints(AcGePoint3dArray& stretchPoints) const {
  const Acad::ErrorStatus es = TRV_CPosSymbol::getStretchPoints(stretchPoints);
  if (getProtExt() == nullptr) return es;
  stretchPoints.append(StartPoint);
  stretchPoints.append(EndPoint);
  if (moveSymbol) stretchPoints.append(Position);
  return es;
}

Acad::ErrorStatus TRV_CPosLine::moveGripStretchPointsAt(int i, const AcGeVector3d& offset) {
  const int b = strTxtTop.IsEmpty() ? 1 : 2;
  if (i == 0) {
    StartPoint += offset;
    EndPoint += offset;
  } else if (i == 1 && b == 2) {
    vecTxtTop += offset;
    vecTxtDown += offset;
    return Acad::eOk;
  } else if (i < b) {
    return Acad::eOk;
  } else if (i == b) {
    StartPoint += offset;
  } else if (i == b + 1) {
    EndPoint += offset;
  } else {
    SymbolDist = distanceAlong(StartPoint, EndPoint, Position + offset);
  }
  setSymbolPosition();
  return Acad::eOk;
}

Acad::ErrorStatus TRV_CPosLine::moveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) {
  assertWriteEnabled();
  return AcDbEntity::moveGripPointsAt(indices, offset);
}

Acad::ErrorStatus TRV_CPosLine::moveGripPointsAt(const AcDbVoidPtrArray& appData, const AcGeVector3d& offset,
                                                 const int bitflags) {
  return moveGripsByAppData(appData, offset, bitflags);
}

Acad::ErrorStatus TRV_CPosLine::moveStretchPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) {
  return moveStretchedLinePoints(indices, offset);
}

Acad::ErrorStatus TRV_CPosLine::transformBy(const AcGeMatrix3d& xform) {
  assertWriteEnabled();
  StartPoint.transformBy(xform);
  EndPoint.transformBy(xform);
  setSymbolPosition();
  return Acad::eOk;
}

Acad::ErrorStatus TRV_CPosLine::intersectWith(const AcDbEntity* other, AcDb::Intersect type,
                                              AcGePoint3dArray& points, int thisGsMarker, int otherGsMarker) const {
  TRV_CPosSymbol::intersectWith(other, type, points, thisGsMarker, otherGsMarker);
  AcDbLine line(StartPoint, EndPoint);
  return line.intersectWith(other, type, points, thisGsMarker, otherGsMarker);
}

Acad::ErrorStatus TRV_CPosLine::getOsnapPoints(AcDb::OsnapMode mode, int gsSelectionMark,
                                               const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                               const AcGeMatrix3d& viewXform, AcGePoint3dArray& snapPoints,
                                               AcDbIntArray& geomIds) const {
  assertReadEnabled();
  return trv_getOsnapPoints(this, mode, gsSelectionMark, pickPoint, lastPoint, viewXform, snapPoints, geomIds);
}
