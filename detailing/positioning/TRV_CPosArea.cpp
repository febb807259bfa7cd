// Area positioning: its records, the symbol's place on the line, the leaders and load
// arrows, and its edits.
//
//  #    item                  DWG        DXF
//  -    base symbol           its record
//  -    subclass              -          100 "TRV_CPosArea"
//  1    version 1             UInt32     90
//  2    start point           Point3d    10
//  3    end point             Point3d    10
//  4    at a distance         Boolean    290
//  5    distance              Double     40
//  6    placed freely         Boolean    290
//  7    load direction X      Vector3d   210
//  8    load direction Y      Vector3d   210
//  9-12 arrows N, W, S, E     Boolean    290
// 13    reserved byte         chunk      310
#include "TRV_CPosArea.h"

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

HOST_RX_DEFINE_MEMBERS(TRV_CPosArea);
HOST_RX_DEFINE_RXINIT(TRV_CPosArea, TRV_CPosSymbol, 25, 76, 0, "TRV_FLAECHENPOSITIONIERUNG", "TARPLAN_DBX");

TRV_CPosArea::TRV_CPosArea() : TRV_CPosSymbol(true) {}
TRV_CPosArea::~TRV_CPosArea() = default;

#define TRV_AREA_ACCESSORS(TYPE, NAME)               \
  const TYPE& TRV_CPosArea::get_##NAME() const {     \
    assertReadEnabled();                             \
    return NAME;                                     \
  }                                                  \
  void TRV_CPosArea::put_##NAME(const TYPE& value) { \
    assertWriteEnabled();                            \
    NAME = value;                                    \
  }

TRV_AREA_ACCESSORS(AcGePoint3d, StartPoint)
TRV_AREA_ACCESSORS(AcGePoint3d, EndPoint)
TRV_AREA_ACCESSORS(double, SymbolDist)
TRV_AREA_ACCESSORS(int, moveSymbol)
TRV_AREA_ACCESSORS(int, moveSymbolFree)
TRV_AREA_ACCESSORS(AcGeVector3d, LoadXdir)
TRV_AREA_ACCESSORS(AcGeVector3d, LoadYdir)
TRV_AREA_ACCESSORS(int, Load_N)
TRV_AREA_ACCESSORS(int, Load_W)
TRV_AREA_ACCESSORS(int, Load_S)
TRV_AREA_ACCESSORS(int, Load_E)

#undef TRV_AREA_ACCESSORS

bool TRV_CPosArea::lineOf(AcGePoint3d& start, AcGePoint3d& end) const {
  start = StartPoint;
  end = EndPoint;
  return true;
}

Acad::ErrorStatus TRV_CPosArea::getClassID(CLSID* classId) const {
  if (classId == nullptr) return AcDbEntity::getClassID(classId);
  // {DEF0FCEA-C20C-4C07-A109-7B105E8E426B}
  *classId = CLSID{0xDEF0FCEA, 0xC20C, 0x4C07, {0xA1, 0x09, 0x7B, 0x10, 0x5E, 0x8E, 0x42, 0x6B}};
  return Acad::eOk;
}

// ---- records ----

Acad::ErrorStatus TRV_CPosArea::dwgOutFields(AcDbDwgFiler* filer) const {
  assertReadEnabled();
  Acad::ErrorStatus es = TRV_CPosSymbol::dwgOutFields(filer);
  if (es != Acad::eOk) return es;
  if ((es = filer->writeUInt32(kCurrentVersionNumber)) != Acad::eOk) return es;
  filer->writePoint3d(StartPoint);
  filer->writePoint3d(EndPoint);
  filer->writeBoolean(moveSymbol);
  filer->writeDouble(SymbolDist);
  filer->writeBoolean(moveSymbolFree);
  filer->writeVector3d(LoadXdir);
  filer->writeVector3d(LoadYdir);
  for (const int flag : {Load_N, Load_W, Load_S, Load_E}) filer->writeBoolean(flag);
  m_ReservedBlock.dwgOutFields(filer);
  return filer->filerStatus();
}

Acad::ErrorStatus TRV_CPosArea::dwgInFields(AcDbDwgFiler* filer) {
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
  in.readBoolean(moveSymbolFree);
  in.readVector3d(LoadXdir);
  in.readVector3d(LoadYdir);
  for (int* flag : {&Load_N, &Load_W, &Load_S, &Load_E}) in.readBoolean(*flag);
  if (in.ok()) in.check(m_ReservedBlock.dwgInFields(filer));
  return in.ok() ? filer->filerStatus() : Acad::eDwgObjectImproperlyRead;
}

Acad::ErrorStatus TRV_CPosArea::dxfOutFields(AcDbDxfFiler* filer) const {
  assertReadEnabled();
  Acad::ErrorStatus es = TRV_CPosSymbol::dxfOutFields(filer);
  if (es != Acad::eOk) return es;
  if ((es = filer->writeString(AcDb::kDxfSubclass, "TRV_CPosArea")) != Acad::eOk ||
      (es = filer->writeUInt32(trvDxfCode(90), kCurrentVersionNumber)) != Acad::eOk ||
      (es = filer->writePoint3d(trvDxfCode(10), StartPoint)) != Acad::eOk ||
      (es = filer->writePoint3d(trvDxfCode(10), EndPoint)) != Acad::eOk ||
      (es = filer->writeBool(trvDxfCode(290), moveSymbol)) != Acad::eOk ||
      (es = filer->writeDouble(trvDxfCode(40), SymbolDist)) != Acad::eOk ||
      (es = filer->writeBool(trvDxfCode(290), moveSymbolFree)) != Acad::eOk ||
      (es = filer->writeVector3d(trvDxfCode(210), LoadXdir)) != Acad::eOk ||
      (es = filer->writeVector3d(trvDxfCode(210), LoadYdir)) != Acad::eOk)
    return es;
  for (const int flag : {Load_N, Load_W, Load_S, Load_E})
    if ((es = filer->writeBool(trvDxfCode(290), flag)) != Acad::eOk) return es;
  m_ReservedBlock.dxfOutFields(filer);
  return filer->filerStatus();
}

Acad::ErrorStatus TRV_CPosArea::dxfInFields(AcDbDxfFiler* filer) {
  assertWriteEnabled();
  const Acad::ErrorStatus base = TRV_CPosSymbol::dxfInFields(filer);
  if (base != Acad::eOk) return base;
  if (const Acad::ErrorStatus es = readSubclassStart(filer, "TRV_CPosArea"); es != Acad::eOk) return es;
  TRV_DxfItemReader in(filer, kSource);
  AcGeVector3d start, end;
  if (in.readVector3d(start)) StartPoint.set(start.x, start.y, start.z);
  if (in.readVector3d(end)) EndPoint.set(end.x, end.y, end.z);
  in.readInt16(moveSymbol);
  in.readDouble(SymbolDist);
  in.readInt16(moveSymbolFree);
  in.readVector3d(LoadXdir);
  in.readVector3d(LoadYdir);
  for (int* flag : {&Load_N, &Load_W, &Load_S, &Load_E}) in.readInt16(*flag);
  if (const resbuf* chunk = in.readBinary()) m_ReservedBlock.dxfInFields(*chunk);
  return in.ok() ? filer->filerStatus() : in.status();
}

// ---- placement and drawing ----

void TRV_CPosArea::setSymbolPosition() {
  assertWriteEnabled();
  if (moveSymbolFree) return;
  const AcGeVector3d d = (EndPoint - StartPoint).normal();
  Xdir = d;
  Position = moveSymbol ? StartPoint + d * SymbolDist : StartPoint + (EndPoint - StartPoint) / 2;
}

void TRV_CPosArea::leaders(const AcDbEntity* outline, AcGePoint3d p[2], AcGePoint3d q[2]) const {
  p[0] = StartPoint;
  p[1] = EndPoint;
  if (outline != nullptr) firstCrossing(Position, StartPoint, outline, p[1]);
  q[0] = p[0];
  q[1] = p[1];
  if (outline != nullptr) {
    q[0] = EndPoint;
    firstCrossing(Position, EndPoint, outline, q[1]);
  }
}

Adesk::Boolean TRV_CPosArea::worldDraw(AcGiWorldDraw*) {
  return Adesk::kFalse;
}

void TRV_CPosArea::viewportDraw(AcGiViewportDraw* vd) {
  TRV_CPosSymbol::viewportDraw(vd);
  commonDraw(vd, vd->viewportObjectId());
}

void TRV_CPosArea::saveAs(AcGiWorldDraw* wd, AcDb::SaveType saveType) {
  trvGuarded(this, kTrvNoOpenCheck, [&] {
    TRV_CPosSymbol::saveAs(wd, saveType);
    if (trv_getSaveProxy() != 0) commonDraw(wd, AcDbObjectId::kNull);
  });
}

void TRV_CPosArea::commonDraw(AcGiCommonDraw* draw, const AcDbObjectId&) {
  try {
    AcGiSubEntityTraits& traits = draw->subEntityTraits();
    ++m_nMarker;
    traits.setColor(static_cast<Adesk::UInt16>(ColSymbol));
    traits.setSelectionMarker(m_nMarker);
    AcGePoint3d p[2], q[2];
    leaders(m_pSymbEnt, p, q);
    draw->geometry().polyline(2, p);
    draw->geometry().polyline(2, q);
    if (!(Load_N || Load_W || Load_S || Load_E)) return;
    ++m_nMarker;
    traits.setColor(static_cast<Adesk::UInt16>(ColSymbol));
    traits.setSelectionMarker(m_nMarker);
    if (Load_N) drawLoadArrow(LoadYdir, draw);
    if (Load_W) drawLoadArrow(-LoadXdir, draw);
    if (Load_S) drawLoadArrow(-LoadYdir, draw);
    if (Load_E) drawLoadArrow(LoadXdir, draw);
  } catch (...) {
  }
}

void TRV_CPosArea::drawLoadArrow(const AcGeVector3d& v, AcGiCommonDraw* draw) {
  AcGePoint3d q;
  const AcGePoint3d far = Position + v * trv_scaleFacFromMeter(100.0, trvPosDatabase(this));
  if (!firstCrossing(Position, far, m_pSymbEnt, q)) return;
  const AcGePoint3d t = q + v * (m_mmScale * 3);
  const AcGePoint3d shaft[2] = {q, t};
  draw->geometry().polyline(2, shaft);
  for (const double turn : {GL_PI / 10, -GL_PI / 10}) {
    const AcGePoint3d barb[2] = {t, t - AcGeVector3d(v).rotateBy(turn, Normal) * (2 * m_mmScale)};
    draw->geometry().polyline(2, barb);
  }
}

// ---- edits ----

Acad::ErrorStatus TRV_CPosArea::getGripPoints(AcDbGripDataPtrArray& grips, const double curViewUnitSize,
                                              const int gripSize, const AcGeVector3d& curViewDir,
                                              const int bitflags) const {
  const Acad::ErrorStatus es = TRV_CPosSymbol::getGripPoints(grips, curViewUnitSize, gripSize, curViewDir, bitflags);
  TRV_CPosSymbol2ARX* companion = getProtExt();
  if (companion == nullptr) return es;
  trvAddGripPoint(grips, StartPoint, 0);
  trvAddGripPoint(grips, EndPoint, 0);
  if (moveSymbol || moveSymbolFree)
    companion->addGripPoints(this, grips, curViewUnitSize, gripSize, curViewDir, bitflags);
  return es;
}

Acad::ErrorStatus TRV_CPosArea::getStretchPoints(AcGePoint3dArray& stretchPoints) const {
  const Acad::ErrorStatus es = TRV_CPosSymbol::getStretchPoints(stretchPoints);
  if (getProtExt() == nullptr) return es;
  stretchPoints.append(StartPoint);
  stretchPoints.append(EndPoint);
  if (moveSymbol || moveSymbolFree) stretchPoints.append(Position);
  return es;
}

Acad::ErrorStatus TRV_CPosArea::moveGripStretchPointsAt(int i, const AcGeVector3d& offset) {
  const int b = strTxtTop.IsEmpty() ? 1 : 2;
  if (i == 0) {
    StartPoint += offset;
    EndPoint += offset;
    if (moveSymbolFree) {
      Position += offset;
      return Acad::eOk;
    }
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
  } else if (moveSymbolFree) {
    Position += offset;
  } else {
    SymbolDist = distanceAlong(StartPoint, EndPoint, Position + offset);
  }
  setSymbolPosition();
  return Acad::eOk;
}

Acad::ErrorStatus TRV_CPosArea::moveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) {
  assertWriteEnabled();
  return AcDbEntity::moveGripPointsAt(indices, offset);
}

Acad::ErrorStatus TRV_CPosArea::moveGripPointsAt(const AcDbVoidPtrArray& appData, const AcGeVector3d& offset,
                                                 const int bitflags) {
  return moveGripsByAppData(appData, offset, bitflags);
}

Acad::ErrorStatus TRV_CPosArea::moveStretchPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) {
  return moveStretchedLinePoints(indices, offset);
}

Acad::ErrorStatus TRV_CPosArea::transformBy(const AcGeMatrix3d& xform) {
  assertWriteEnabled();
  StartPoint.transformBy(xform);
  EndPoint.transformBy(xform);
  if (moveSymbolFree) Position.transformBy(xform);
  else setSymbolPosition();
  return Acad::eOk;
}

Acad::ErrorStatus TRV_CPosArea::intersectWith(const AcDbEntity* other, AcDb::Intersect type,
                                              AcGePoint3dArray& points, int thisGsMarker, int otherGsMarker) const {
  TRV_CPosSymbol::intersectWith(other, type, points, thisGsMarker, otherGsMarker);
  std::unique_ptr<AcDbEntity> outline(outlineAtPosition());
  AcGePoint3d p[2], q[2];
  leaders(outline.get(), p, q);
  outline.reset();
  AcDbLine(p[0], p[1]).intersectWith(other, type, points, thisGsMarker, otherGsMarker);
  return AcDbLine(q[0], q[1]).intersectWith(other, type, points, thisGsMarker, otherGsMarker);
}

Acad::ErrorStatus TRV_CPosArea::getOsnapPoints(AcDb::OsnapMode mode, int gsSelectionMark,
                                               const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                               const AcGeMatrix3d& viewXform, AcGePoint3dArray& snapPoints,
                                               AcDbIntArray& geomIds) const {
  assertReadEnabled();
  return trv_getOsnapPoints(this, mode, gsSelectionMark, pickPoint, lastPoint, viewXform, snapPoints, geomIds);
}
