// Single positioning: its records, the leaders to the arrow points, and its edits.
//
//  #   item              DWG              DXF
//  -   base symbol       its record
//  -   subclass          -                100 "TRV_CPosSingle"
//  1   version 1         UInt32           90
//  2   arrow count n     Int32            90 (Boolean writer)
//  3   n arrow points    Point3d          10
//  4   reserved byte     chunk            310
#include "TRV_CPosSingle.h"

#include <memory>

#include "AcDbLine.h"
#include "AcGeLineSeg3d.h"
#include "AcGiCommonDraw.h"
#include "AcGiGeometry.h"
#include "AcGiSubEntityTraits.h"
#include "TRV_CGripAppData.h"
#include "TRV_CPosSymbol2ARX.h"
#include "TRV_CSaveProxyDbx.h"
#include "trv_capturequeries.h"
#include "trv_recorditems.h"
#include "trv_recordframe.h"
#include "trv_setupaccess.h"

HOST_RX_DEFINE_MEMBERS(TRV_CPosSingle);
HOST_RX_DEFINE_RXINIT(TRV_CPosSingle, TRV_CPosSymbol, 25, 76, 0, "TRV_EINZELPOSITIONIERUNG", "TARPLAN_DBX");

TRV_CPosSingle::TRV_CPosSingle() : TRV_CPosSymbol(false) { m_Arrows.setGrowLength(8); }
TRV_CPosSingle::~TRV_CPosSingle() = default;

TRV_CDocData<int>& TRV_CPosSingle::dragFlag() {
  static TRV_CDocData<int> flag(0);
  return flag;
}

Acad::ErrorStatus TRV_CPosSingle::getClassID(CLSID* classId) const {
  if (classId == nullptr) return AcDbEntity::getClassID(classId);
  // {92FF6D55-7CA4-4BA6-830B-486DC72BBDD5}
  *classId = CLSID{0x92FF6D55, 0x7CA4, 0x4BA6, {0x83, 0x0B, 0x48, 0x6D, 0xC7, 0x2B, 0xBD, 0xD5}};
  return Acad::eOk;
}

// ---- arrow points ----

bool TRV_CPosSingle::addArrow(const AcGePoint3d& point) {
  assertWriteEnabled();
  for (const AcGePoint3d& arrow : m_Arrows)
    if (arrow == point) return false;
  m_Arrows.append(point);
  return true;
}

void TRV_CPosSingle::put_ArrowPos(int index, const AcGePoint3d& point) {
  assertWriteEnabled();
  if (index >= 0 && index < m_Arrows.length()) m_Arrows[index] = point;
}

void TRV_CPosSingle::removeArrow(int index) {
  assertWriteEnabled();
  if (index >= 0 && index < m_Arrows.length()) m_Arrows.removeAt(index);
}

int TRV_CPosSingle::numbArrow() const { return m_Arrows.length(); }
int TRV_CPosSingle::getNumberOfArrows() const { return m_Arrows.isEmpty() ? 1 : m_Arrows.length(); }

int TRV_CPosSingle::getArrowNumb(const AcGePoint3d& p) const {
  double best = 1e10;
  int result = -1;
  const double limit = trv_scaleFacFromMeter(0.05, trvPosDatabase(this));
  for (int i = 0; i < m_Arrows.length(); ++i) {
    const AcGePoint3d c = AcGeLineSeg3d(Position, m_Arrows[i]).closestPointTo(p);
    if (c == Position || c == m_Arrows[i]) continue;
    const double d = c.distanceTo(p);
    if (d < best && d < limit) {
      result = i;
      best = d;
    }
  }
  return result;
}

// ---- records ----

Acad::ErrorStatus TRV_CPosSingle::dwgOutFields(AcDbDwgFiler* filer) const {
  assertReadEnabled();
  Acad::ErrorStatus es = TRV_CPosSymbol::dwgOutFields(filer);
  if (es != Acad::eOk) return es;
  if ((es = filer->writeUInt32(kCurrentVersionNumber)) != Acad::eOk) return es;
  filer->writeInt32(m_Arrows.length());
  for (const AcGePoint3d& arrow : m_Arrows) filer->writePoint3d(arrow);
  m_ReservedBlock.dwgOutFields(filer);
  return filer->filerStatus();
}

Acad::ErrorStatus TRV_CPosSingle::dwgInFields(AcDbDwgFiler* filer) {
  assertWriteEnabled();
  const Acad::ErrorStatus base = TRV_CPosSymbol::dwgInFields(filer);
  if (base != Acad::eOk) return base;
  TRV_DwgItemReader in(filer, kSource);
  Adesk::UInt32 version = 0;
  if (!in.readUInt32(version)) return filer->filerStatus();
  if (version > kCurrentVersionNumber) return Acad::eMakeMeProxy;
  Adesk::Int32 n = 0;
  if (!in.readInt32(n)) return Acad::eDwgObjectImproperlyRead;
  if (!trvCountFits(n)) {
    in.fail();
    return Acad::eDwgObjectImproperlyRead;
  }
  m_Arrows.setLogicalLength(0);
  for (Adesk::Int32 i = 0; i < n && in.ok(); ++i) {
    AcGePoint3d point;
    if (in.readPoint3d(point)) m_Arrows.append(point);
  }
  if (in.ok()) in.check(m_ReservedBlock.dwgInFields(filer));
  return in.ok() ? filer->filerStatus() : Acad::eDwgObjectImproperlyRead;
}

Acad::ErrorStatus TRV_CPosSingle::dxfOutFields(AcDbDxfFiler* filer) const {
  assertReadEnabled();
  Acad::ErrorStatus es = TRV_CPosSymbol::dxfOutFields(filer);
  if (es != Acad::eOk) return es;
  if ((es = filer->writeString(AcDb::kDxfSubclass, "TRV_CPosSingle")) != Acad::eOk ||
      (es = filer->writeUInt32(trvDxfCode(90), kCurrentVersionNumber)) != Acad::eOk ||
      (es = filer->writeBool(trvDxfCode(90), m_Arrows.length())) != Acad::eOk)
    return es;
  for (const AcGePoint3d& arrow : m_Arrows)
    if ((es = filer->writePoint3d(trvDxfCode(10), arrow)) != Acad::eOk) return es;
  m_ReservedBlock.dxfOutFields(filer);
  return filer->filerStatus();
}

// The list is emptied first: a live object read again through DXF keeps no former points.
Acad::ErrorStatus TRV_CPosSingle::dxfInFields(AcDbDxfFiler* filer) {
  assertWriteEnabled();
  const Acad::ErrorStatus base = TRV_CPosSymbol::dxfInFields(filer);
  if (base != Acad::eOk) return base;
  if (const Acad::ErrorStatus es = readSubclassStart(filer, "TRV_CPosSingle"); es != Acad::eOk) return es;
  TRV_DxfItemReader in(filer, kSource);
  Adesk::Int32 n = 0;
  if (!in.readInt16(n)) return in.status();
  if (!trvCountFits(n)) {
    in.fail();
    return in.status();
  }
  m_Arrows.setLogicalLength(0);
  for (Adesk::Int32 i = 0; i < n && in.ok(); ++i) {
    AcGeVector3d point;
    if (in.readVector3d(point)) m_Arrows.append(AcGePoint3d(point.x, point.y, point.z));
  }
  if (const resbuf* chunk = in.readBinary()) m_ReservedBlock.dxfInFields(*chunk);
  return in.ok() ? filer->filerStatus() : in.status();
}

// ---- drawing ----

Adesk::Boolean TRV_CPosSingle::worldDraw(AcGiWorldDraw*) {
  return Adesk::kFalse;
}

void TRV_CPosSingle::viewportDraw(AcGiViewportDraw* vd) {
  try {
    TRV_CPosSymbol::viewportDraw(vd);
    commonDraw(vd, vd->viewportObjectId());
  } catch (...) {
  }
}

void TRV_CPosSingle::saveAs(AcGiWorldDraw* wd, AcDb::SaveType saveType) {
  trvGuarded(this, kTrvNoOpenCheck, [&] {
    TRV_CPosSymbol::saveAs(wd, saveType);
    if (trv_getSaveProxy() != 0) commonDraw(wd, AcDbObjectId::kNull);
  });
}

void TRV_CPosSingle::commonDraw(AcGiCommonDraw* draw, const AcDbObjectId&) {
  try {
    if (!m_Arrows.isEmpty()) {
      ++m_nMarker;
      draw->subEntityTraits().setColor(static_cast<Adesk::UInt16>(ColSymbol));
      draw->subEntityTraits().setSelectionMarker(m_nMarker);
    }
    // Without a crossing a leader starts where the one before started.
    AcGePoint3d s = Position;
    for (const AcGePoint3d& a : m_Arrows) {
      firstCrossing(Position, a, m_pSymbEnt, s);
      const AcGePoint3d leader[2] = {s, a};
      draw->geometry().polyline(2, leader);
    }
  } catch (...) {
  }
  delete m_pSymbEnt;
  m_pSymbEnt = nullptr;
}

// ---- edits ----

Acad::ErrorStatus TRV_CPosSingle::getGripPoints(AcDbGripDataPtrArray& grips, const double curViewUnitSize,
                                                const int gripSize, const AcGeVector3d& curViewDir,
                                                const int bitflags) const {
  const Acad::ErrorStatus es = TRV_CPosSymbol::getGripPoints(grips, curViewUnitSize, gripSize, curViewDir, bitflags);
  TRV_CPosSymbol2ARX* companion = getProtExt();
  if (companion == nullptr) return es;
  companion->addGripPoints(this, grips, curViewUnitSize, gripSize, curViewDir, bitflags);
  for (const AcGePoint3d& arrow : m_Arrows) trvAddGripPoint(grips, arrow, 0);
  return es;
}

Acad::ErrorStatus TRV_CPosSingle::getStretchPoints(AcGePoint3dArray& stretchPoints) const {
  const Acad::ErrorStatus es = TRV_CPosSymbol::getStretchPoints(stretchPoints);
  stretchPoints.append(Position);
  stretchPoints.append(m_Arrows);
  return es;
}

Acad::ErrorStatus TRV_CPosSingle::moveGripStretchPointsAt(int i, const AcGeVector3d& offset) {
  const int b = strTxtTop.IsEmpty() ? 2 : 3;
  dragFlag().get(trvPosDatabase(this)) = isNewObject() ? 1 : 0;
  if (i >= b) {
    if (i - b < m_Arrows.length()) m_Arrows[i - b] += offset;
  } else if (i == 0) {
    Position += offset;
    for (AcGePoint3d& arrow : m_Arrows) arrow += offset;
  } else if (i == 1 && b == 3) {
    vecTxtTop += offset;
    vecTxtDown += offset;
  } else {
    Position += offset;
  }
  return Acad::eOk;
}

Acad::ErrorStatus TRV_CPosSingle::moveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) {
  assertWriteEnabled();
  return AcDbEntity::moveGripPointsAt(indices, offset);
}

Acad::ErrorStatus TRV_CPosSingle::moveGripPointsAt(const AcDbVoidPtrArray& appData, const AcGeVector3d& offset,
                                                   const int bitflags) {
  return moveGripsByAppData(appData, offset, bitflags);
}

Acad::ErrorStatus TRV_CPosSingle::moveStretchPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) {
  assertWriteEnabled();
  AcDbIntArray copy = indices;
  if (!copy.isEmpty() && copy.contains(0)) return moveGripStretchPointsAt(0, offset);
  if (copy.contains(2) && copy.contains(1)) copy.remove(1);
  Acad::ErrorStatus es = Acad::eOk;
  for (int k = copy.length() - 1; k >= 0; --k) es = moveGripStretchPointsAt(copy[k], offset);
  return es;
}

Acad::ErrorStatus TRV_CPosSingle::transformBy(const AcGeMatrix3d& xform) {
  assertWriteEnabled();
  Position.transformBy(xform);
  int& drag = dragFlag().get(trvPosDatabase(this));
  if (drag == 0) {
    for (AcGePoint3d& arrow : m_Arrows) arrow.transformBy(xform);
  } else if (drag == 1) {
    drag = isNewObject() ? 1 : 0;
  }
  put_Xdir(AcGeVector3d(Xdir).transformBy(xform));
  return Acad::eOk;
}

Acad::ErrorStatus TRV_CPosSingle::intersectWith(const AcDbEntity* other, AcDb::Intersect type,
                                                AcGePoint3dArray& points, int thisGsMarker, int otherGsMarker) const {
  Acad::ErrorStatus es = TRV_CPosSymbol::intersectWith(other, type, points, thisGsMarker, otherGsMarker);
  if (m_Arrows.isEmpty()) return es;
  std::unique_ptr<AcDbEntity> outline(outlineAtPosition());
  AcGePoint3d s = Position;
  for (const AcGePoint3d& a : m_Arrows) {
    firstCrossing(Position, a, outline.get(), s);
    es = AcDbLine(s, a).intersectWith(other, type, points, thisGsMarker, otherGsMarker);
  }
  return es;
}

Acad::ErrorStatus TRV_CPosSingle::getOsnapPoints(AcDb::OsnapMode mode, int gsSelectionMark,
                                                 const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                                 const AcGeMatrix3d& viewXform, AcGePoint3dArray& snapPoints,
                                                 AcDbIntArray& geomIds) const {
  assertReadEnabled();
  return trv_getOsnapPoints(this, mode, gsSelectionMark, pickPoint, lastPoint, viewXform, snapPoints, geomIds);
}

Acad::ErrorStatus TRV_CPosSingle::explode(AcDbVoidPtrArray& entitySet) const {
  if (TRV_CPosSymbol2ARX* companion = getProtExt()) return companion->explode(this, entitySet);
  return Acad::eOk;
}

void TRV_CPosSingle::listPoints() const { listPoint(kStrPosInsertion, Position); }
