// Single positioning: its records, the leaders to the arrow points, and its edits.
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
#include "trv_recordframe.h"
#include "trv_setupaccess.h"

HOST_RX_DEFINE_MEMBERS(TRV_CPosSingle);
// The runtime parent is TRV_CPosSymbol, not the C++ base TRV_CPosKindBase.
HOST_RX_DEFINE_RXINIT(TRV_CPosSingle, TRV_CPosSymbol, 25, 76, 0, "TRV_EINZELPOSITIONIERUNG", "TARPLAN_DBX");

TRV_CPosSingle::TRV_CPosSingle() : TRV_CPosKindBase(false) { m_Arrows.setGrowLength(8); }
TRV_CPosSingle::~TRV_CPosSingle() = default;

TRV_CDocData<int>& TRV_CPosSingle::dragFlag() {
  // Created on first use and shared by all single positionings; a drawing's value starts at 0,
  // which lets transformBy take the arrow points along.
  static TRV_CDocData<int> flag(0);
  return flag;
}

// {92FF6D55-7CA4-4BA6-830B-486DC72BBDD5}
CLSID TRV_CPosSingle::kindClassId() const {
  return CLSID{0x92FF6D55, 0x7CA4, 0x4BA6, {0x83, 0x0B, 0x48, 0x6D, 0xC7, 0x2B, 0xBD, 0xD5}};
}

// ---- arrow points ----

bool TRV_CPosSingle::addArrow(const AcGePoint3d& point) {
  assertWriteEnabled();
  // Points compare equal within the global geometry tolerance, so a nearly identical arrow point
  // counts as a duplicate too.
  for (const AcGePoint3d& arrow : m_Arrows)
    if (arrow == point) return false;
  m_Arrows.append(point);
  return true;
}

void TRV_CPosSingle::put_ArrowPos(int index, const AcGePoint3d& point) {
  assertWriteEnabled();
  // An index outside the list is ignored without a report.
  if (index >= 0 && index < m_Arrows.length()) m_Arrows[index] = point;
}

void TRV_CPosSingle::removeArrow(int index) {
  assertWriteEnabled();
  // Later arrow points move down by one, so indices and grip numbers obtained before the removal
  // no longer fit.
  if (index >= 0 && index < m_Arrows.length()) m_Arrows.removeAt(index);
}

int TRV_CPosSingle::numbArrow() const { return m_Arrows.length(); }
int TRV_CPosSingle::getNumberOfArrows() const { return m_Arrows.isEmpty() ? 1 : m_Arrows.length(); }

int TRV_CPosSingle::getArrowNumb(const AcGePoint3d& p) const {
  double best = 1e10;
  int result = -1;
  const double limit = trv_scaleFacFromMeter(0.05, trvPosDatabase(this));
  for (int i = 0; i < m_Arrows.length(); ++i) {
    // The distance is measured to the leader as a segment from the symbol's position, not from its
    // outline.
    const AcGePoint3d c = AcGeLineSeg3d(Position, m_Arrows[i]).closestPointTo(p);
    // Points whose nearest spot is an end of the leader are no hit, so a pick beyond the arrow
    // point or behind the symbol finds nothing here.
    if (c == Position || c == m_Arrows[i]) continue;
    const double d = c.distanceTo(p);
    // With a limit of 50 drawing units, a pick 30 from leader 0 and 20 from leader 1 returns 1. Of
    // two equally near leaders the lower index stays.
    if (d < best && d < limit) {
      result = i;
      best = d;
    }
  }
  return result;
}

// ---- records ----

// The single positioning's part of the record, after the symbol's. A DXF count beyond 16
// bits, or any count beyond the list bound, is damage.
//
//  #   item              DWG              DXF
//  -   base symbol       its record
//  -   subclass          -                100 "TRV_CPosSingle"
//  1   version 1         UInt32           90
//  2   arrow count n     Int32            90 (Boolean writer)
//  3   n arrow points    Point3d          10
//  4   reserved byte     chunk            310
struct TRV_CPosSingle::Record {
  using Parent = TRV_CPosSymbol;
  static constexpr const char* kSource = TRV_CPosSingle::kSource;
  static constexpr const char* kSubclass = "TRV_CPosSingle";

  template <class Io, class Single>
  static void fields(Io& io, Single& single) {
    recordVersion(io);
    Adesk::Int32 count = single.m_Arrows.length();
    // The count goes ahead of the points because reading needs it to know how many follow. When
    // reading, the length set above is replaced by the stored number.
    trvCountItem(io, trv_kind::Int32{}, trv_kind::BoolInt16{}, 90, count);
    // Decided at compile time, because writing works on a const object whose list could not be
    // changed.
    if constexpr (Io::kReading) {
      // Reading replaces the list.
      if (!io.ok()) return;
      // Reached only after a good count, so a record that fails earlier leaves the old list as it
      // was.
      single.m_Arrows.setLogicalLength(0);
      for (Adesk::Int32 i = 0; i < count && io.ok(); ++i) {
        AcGePoint3d arrow;
        io.point(10, arrow);
        // A point that failed to read is not added; those read before it stay.
        if (io.ok()) single.m_Arrows.append(arrow);
      }
    } else {
      for (const AcGePoint3d& arrow : single.m_Arrows) io.point(10, arrow);
    }
    io.block(single.m_ReservedBlock);
  }
};

Acad::ErrorStatus TRV_CPosSingle::dwgOutFields(AcDbDwgFiler* filer) const { return trvDwgOutRecord<Record>(this, filer); }
Acad::ErrorStatus TRV_CPosSingle::dwgInFields(AcDbDwgFiler* filer) { return trvDwgInRecord<Record>(this, filer); }
Acad::ErrorStatus TRV_CPosSingle::dxfOutFields(AcDbDxfFiler* filer) const { return trvDxfOutRecord<Record>(this, filer); }
Acad::ErrorStatus TRV_CPosSingle::dxfInFields(AcDbDxfFiler* filer) { return trvDxfInRecord<Record>(this, filer); }

// ---- drawing ----

void TRV_CPosSingle::commonDraw(AcGiCommonDraw* draw, const AcDbObjectId&) {
  try {
    if (!m_Arrows.isEmpty()) {
      // All leaders share one selection marker; getArrowNumb tells them apart by a point.
      ++m_nMarker;
      draw->subEntityTraits().setColor(static_cast<Adesk::UInt16>(ColSymbol));
      draw->subEntityTraits().setSelectionMarker(m_nMarker);
    }
    // Without a crossing a leader starts where the one before started.
    AcGePoint3d s = Position;
    for (const AcGePoint3d& a : m_Arrows) {
      // Cuts the leader at the outline. With a circle of radius 2 around (0,0) and an arrow point
      // at (10,0) it starts at (2,0).
      firstCrossing(Position, a, m_pSymbEnt, s);
      const AcGePoint3d leader[2] = {s, a};
      draw->geometry().polyline(2, leader);
    }
  } catch (...) {
  }
  // The outline is needed for one drawing pass only. It is released here even after an exception,
  // and the pointer is cleared because the destructor deletes it as well.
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
  // Arrow grips come last, after the symbol's, so their index minus a fixed start gives the place
  // in m_Arrows.
  for (const AcGePoint3d& arrow : m_Arrows) trvAddGripPoint(grips, arrow, 0);
  return es;
}

Acad::ErrorStatus TRV_CPosSingle::getStretchPoints(AcGePoint3dArray& stretchPoints) const {
  const Acad::ErrorStatus es = TRV_CPosSymbol::getStretchPoints(stretchPoints);
  // Keeps the same order as the grips: the symbol, then the arrow points.
  stretchPoints.append(Position);
  stretchPoints.append(m_Arrows);
  return es;
}

Acad::ErrorStatus TRV_CPosSingle::moveGripStretchPointsAt(int i, const AcGeVector3d& offset) {
  // b is the index of the first arrow point. Without a top text 0 is the whole and 1 the symbol;
  // with one, 1 is the text and 2 the symbol. Index 4 then means m_Arrows[1].
  const int b = strTxtTop.IsEmpty() ? 2 : 3;
  // Leaves word for transformBy, which reads this flag to decide whether the arrow points move.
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
    // The symbol moves alone; its leaders find their new starts when they are next drawn.
    Position += offset;
  }
  return Acad::eOk;
}

Acad::ErrorStatus TRV_CPosSingle::moveStretchPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) {
  assertWriteEnabled();
  AcDbIntArray copy = indices;
  // Index 0 already moves the symbol and every arrow point, so the other indices must not be
  // applied on top.
  if (!copy.isEmpty() && copy.contains(0)) return moveGripStretchPointsAt(0, offset);
  if (copy.contains(2) && copy.contains(1)) copy.remove(1);
  Acad::ErrorStatus es = Acad::eOk;
  for (int k = copy.length() - 1; k >= 0; --k) es = moveGripStretchPointsAt(copy[k], offset);
  return es;
}

Acad::ErrorStatus TRV_CPosSingle::transformBy(const AcGeMatrix3d& xform) {
  assertWriteEnabled();
  Position.transformBy(xform);
  // A reference into the per-drawing data, so the assignment below changes the stored flag.
  int& drag = dragFlag().get(trvPosDatabase(this));
  if (drag == 0) {
    for (AcGePoint3d& arrow : m_Arrows) arrow.transformBy(xform);
  } else if (drag == 1) {
    // While the object is new the flag stays 1 and the arrow points stay put. The first call after
    // that still leaves them but resets the flag to 0, so the next transformation includes them.
    // Any other value leaves both points and flag alone.
    drag = isNewObject() ? 1 : 0;
  }
  // put_Xdir normalizes, so a scaling matrix does not change the length of the direction.
  put_Xdir(AcGeVector3d(Xdir).transformBy(xform));
  return Acad::eOk;
}

Acad::ErrorStatus TRV_CPosSingle::intersectWith(const AcDbEntity* other, AcDb::Intersect type,
                                                AcGePoint3dArray& points, int thisGsMarker, int otherGsMarker) const {
  Acad::ErrorStatus es = TRV_CPosSymbol::intersectWith(other, type, points, thisGsMarker, otherGsMarker);
  if (m_Arrows.isEmpty()) return es;
  // The outline is built for this call and freed with it, so that the leaders tested start where
  // the drawn ones do.
  std::unique_ptr<AcDbEntity> outline(outlineAtPosition());
  AcGePoint3d s = Position;
  for (const AcGePoint3d& a : m_Arrows) {
    firstCrossing(Position, a, outline.get(), s);
    es = AcDbLine(s, a).intersectWith(other, type, points, thisGsMarker, otherGsMarker);
  }
  return es;
}

Acad::ErrorStatus TRV_CPosSingle::explode(AcDbVoidPtrArray& entitySet) const {
  if (TRV_CPosSymbol2ARX* companion = getProtExt()) return companion->explode(this, entitySet);
  return Acad::eOk;
}

// There is no start or end point to list here, only the place of the symbol.
void TRV_CPosSingle::listPoints() const { listPoint(kStrPosInsertion, Position); }
