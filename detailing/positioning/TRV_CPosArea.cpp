// Area positioning: its records, the symbol's place on the line, the leaders and load
// arrows, and its edits.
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
#include "trv_recordframe.h"
#include "trv_setupaccess.h"

HOST_RX_DEFINE_MEMBERS(TRV_CPosArea);
HOST_RX_DEFINE_RXINIT(TRV_CPosArea, TRV_CPosSymbol, 25, 76, 0, "TRV_FLAECHENPOSITIONIERUNG", "TARPLAN_DBX");

TRV_CPosArea::TRV_CPosArea() : TRV_CPosOnLine(true) {}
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

// The setters only store: after put_moveSymbolFree(0) the symbol stays where it is until
// setSymbolPosition runs.
TRV_AREA_ACCESSORS(int, moveSymbolFree)
TRV_AREA_ACCESSORS(AcGeVector3d, LoadXdir)
TRV_AREA_ACCESSORS(AcGeVector3d, LoadYdir)
TRV_AREA_ACCESSORS(int, Load_N)
TRV_AREA_ACCESSORS(int, Load_W)
TRV_AREA_ACCESSORS(int, Load_S)
TRV_AREA_ACCESSORS(int, Load_E)

#undef TRV_AREA_ACCESSORS

// {DEF0FCEA-C20C-4C07-A109-7B105E8E426B}
CLSID TRV_CPosArea::kindClassId() const {
  return CLSID{0xDEF0FCEA, 0xC20C, 0x4C07, {0xA1, 0x09, 0x7B, 0x10, 0x5E, 0x8E, 0x42, 0x6B}};
}

// ---- records ----

// The area's part of the record, after the symbol's.
//
//  #    item                  DWG        DXF
//  -    base symbol           its record
//  -    subclass              -          100 "TRV_CPosArea"
//  1-5  the line's items     (TRV_CPosOnLine.h)
//  6    placed freely         Boolean    290
//  7    load direction X      Vector3d   210
//  8    load direction Y      Vector3d   210
//  9-12 arrows N, W, S, E     Boolean    290
// 13    reserved byte         chunk      310
struct TRV_CPosArea::Record {
  using Parent = TRV_CPosSymbol;
  static constexpr const char* kSource = TRV_CPosArea::kSource;
  static constexpr const char* kSubclass = "TRV_CPosArea";

  // One list serves reading and writing in both formats, so the order of the calls is the file
  // layout. Swapping two items or inserting one shifts everything read after it in existing
  // drawings.
  template <class Io, class Area>
  static void fields(Io& io, Area& area) {
    lineItems(io, area);
    io.item(trv_kind::Bool{}, trv_kind::BoolInt16{}, 290, area.moveSymbolFree);
    io.vector(210, area.LoadXdir);
    io.vector(210, area.LoadYdir);
    // The stored order is N, W, S, E. The pointers take their constness from Area, so the same
    // loop works for a const and a writable object.
    for (auto* arrow : {&area.Load_N, &area.Load_W, &area.Load_S, &area.Load_E})
      io.item(trv_kind::Bool{}, trv_kind::BoolInt16{}, 290, *arrow);
    io.block(area.m_ReservedBlock);
  }
};

Acad::ErrorStatus TRV_CPosArea::dwgOutFields(AcDbDwgFiler* filer) const { return trvDwgOutRecord<Record>(this, filer); }
Acad::ErrorStatus TRV_CPosArea::dwgInFields(AcDbDwgFiler* filer) { return trvDwgInRecord<Record>(this, filer); }
Acad::ErrorStatus TRV_CPosArea::dxfOutFields(AcDbDxfFiler* filer) const { return trvDxfOutRecord<Record>(this, filer); }
Acad::ErrorStatus TRV_CPosArea::dxfInFields(AcDbDxfFiler* filer) { return trvDxfInRecord<Record>(this, filer); }

// ---- placement and drawing ----

void TRV_CPosArea::setSymbolPosition() {
  assertWriteEnabled();
  // A freely placed symbol keeps both its Position and its Xdir, even when the line's points have
  // changed.
  if (moveSymbolFree) return;
  const AcGeVector3d d = (EndPoint - StartPoint).normal();
  Xdir = d;
  // SymbolDist counts from the start point along the unit direction. For a line from (0,0,0) to
  // (10,0,0) and a distance of 3 the symbol sits at (3,0,0); without moveSymbol it sits at the
  // midpoint (5,0,0).
  Position = moveSymbol ? StartPoint + d * SymbolDist : StartPoint + (EndPoint - StartPoint) / 2;
}

// Both leaders run from a line point inwards to the outline. With the line from (0,0,0) to
// (10,0,0) and a circle of radius 1 at its middle, p runs from 0 to 4 and q from 10 to 6. Without
// an outline both are the whole line from start to end.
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

void TRV_CPosArea::commonDraw(AcGiCommonDraw* draw, const AcDbObjectId&) {
  // An exception ends the drawing at that point and does not reach the caller; what was already
  // drawn stays.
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
    // The arrows share a selection marker of their own, one above that of the two leaders. With no
    // arrow switched on this number is not used up.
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
  // The search segment must end outside the outline to cross it, hence the long reach compared
  // with a symbol.
  const AcGePoint3d far = Position + v * trv_scaleFacFromMeter(100.0, trvPosDatabase(this));
  // Without a crossing there is no starting point on the outline, so the arrow is left out.
  if (!firstCrossing(Position, far, m_pSymbEnt, q)) return;
  const AcGePoint3d t = q + v * (m_mmScale * 3);
  const AcGePoint3d shaft[2] = {q, t};
  draw->geometry().polyline(2, shaft);
  // The barbs go back from the tip at 18 degrees to either side of the shaft. With v (1,0,0),
  // Normal (0,0,1), a scale of 1 and the tip at (4,0,0), they end near (2.10,-0.62,0) and
  // (2.10,0.62,0). v is copied because rotateBy changes the vector it is called on.
  for (const double turn : {GL_PI / 10, -GL_PI / 10}) {
    const AcGePoint3d barb[2] = {t, t - AcGeVector3d(v).rotateBy(turn, Normal) * (2 * m_mmScale)};
    draw->geometry().polyline(2, barb);
  }
}

// ---- edits ----

int TRV_CPosArea::ownSegments(AcGePoint3d ends[2][2]) const {
  // Builds an outline for the current Position instead of using m_pSymbEnt as the drawing does;
  // the pointer deletes it on return.
  std::unique_ptr<AcDbEntity> outline(outlineAtPosition());
  leaders(outline.get(), ends[0], ends[1]);
  return 2;
}
