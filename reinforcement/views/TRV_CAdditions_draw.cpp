// The view additions' drawing on the views of their bar mark, and the host's questions and
// editing requests, which go to the companion's additions interface.
#include <cmath>

#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbUcs.h"
#include "AcGeConvert.h"
#include "AcGiCommonDraw.h"
#include "AcGiGeometry.h"
#include "AcGiSubEntityTraits.h"
#include "AcGiTextStyle.h"
#include "TRV_CAddition2ARX.h"
#include "TRV_CAdditions.h"
#include "TRV_CBMGrid.h"
#include "TRV_CBarMark.h"
#include "TRV_CDrawScaler.h"
#include "TRV_CGripAppData.h"
#include "TRV_CRcBMView.h"
#include "TRV_CRcStyle.h"
#include "TRV_CSimpleDocLockDBX.h"
#include "TRV_CViewObject2ARX.h"
#include "TRV_DAVTransactionManager.h"
#include "gl_tolerances.h"
#include "trv_additiondraw.h"
#include "trv_capturequeries.h"
#include "trv_companionclone.h"
#include "trv_drawhelpers.h"
#include "trv_entityframe.h"
#include "trv_moduleglue.h"
#include "trv_objectopen.h"
#include "trv_polyline.h"
#include "trv_recordframe.h"
#include "trv_textdirection.h"
#include "trv_utilities.h"

namespace {

// Draws an addition, that is its symbol, text and leader, on the views of a bar mark, and answers
// the host's queries and edit requests for it. worldDraw, viewportDraw and saveAs meet in
// commonDraw, which picks the views; commonDrawPerView then finds the anchor point and directions
// on one view and passes them to cDrawSymbol and cDrawTextAndLine. Drawing can also change the
// object: it lowers m_Vertex when the shape has fewer points, moves the leader's first vertex to
// the symbol and erases an addition whose view is gone. Edit requests run through forwarded() to
// the companion.
constexpr const char* kSource = TRV_CAdditions::kSource;

}  // namespace

// ---- shared by the kinds of addition ----

CString trvAdditionCurrentCmd() {
  // Without the companion the name is empty, so the comparisons with "3DORBIT", "TRIM" and "BREAK"
  // fail and the callers take their ordinary path.
  TRV_CViewObject2ARX* protExt = TRV_CViewObject::getProtExt();
  return protExt != nullptr ? protExt->currentCommand() : CString();
}

// Returns 1 when the text must be turned round, 0 when the angle and the one trv_ang3 gives for
// this draw agree. The two small offsets differ by about 2.2e-10, which stays inside the 4.4e-10
// tolerance, so equal angles still compare as equal.
int trvAdditionTurnTextDir(double angle, const AcGiCommonDraw* draw) {
  const double a = trv_wmod(angle + 4.440892098500626e-10);
  const double b = trv_wmod(trv_ang3(a, draw) + 2.220446049250313e-10);
  return gl_equal(a, b, 4.440892098500626e-10) ? 0 : 1;
}

AcGeVector3d trvAdditionTextDirection(double angle, const AcGeVector3d& normal) {
  const AcDbDatabase* working = acdbHostApplicationServices()->workingDatabase();
  // The text runs along the X axis of the current UCS, or the world X axis when there is no
  // working database. With a UCS equal to the world, an angle of pi/2 about +Z gives (0,1,0).
  AcGeVector3d direction = working != nullptr ? working->ucsxdir() : AcGeVector3d::kXAxis;
  direction.rotateBy(angle, normal);
  // kTrue converts the value as a displacement, so the UCS origin does not shift it. Source and
  // target are the same array, so the direction is replaced in place and callers receive UCS
  // components.
  if (acdbWcs2Ucs(asDblArray(direction), asDblArray(direction), Adesk::kTrue) == 0)
    trvAssertFailed("acdbWcs2Ucs ( asDblArray(direction), asDblArray(direction), Adesk::kTrue)", kSource, __LINE__);
  return direction;
}

// A null view, or one that is not a bar-mark view, fails the cast and counts as unscaled.
double trvAdditionViewScale(const TRV_CViewObject* view) {
  const auto* bmView = dynamic_cast<const TRV_CRcBMView*>(view);
  return bmView != nullptr ? bmView->getScaleFactor() : 1.0;
}

// ---- drawing ----

Adesk::Boolean TRV_CAdditions::worldDraw(AcGiWorldDraw* wd) {
  // kFalse asks the host to call viewportDraw for each viewport; kTrue says that nothing more is
  // to be drawn. Hence the kTrue both after queuing and after drawing here, and the kFalse for the
  // ordinary case.
  return trvGuarded(this, kTrvNoOpenCheck, Adesk::Boolean(Adesk::kTrue), [&]() -> Adesk::Boolean {
    const TRV_CViewObject::FrameServices& services = TRV_CViewObject::getFrameServices();
    AcDbDatabase* working = acdbHostApplicationServices()->workingDatabase();
    // A missing getLoadComplete service counts as loaded, so without it nothing is postponed.
    const bool loaded = services.getLoadComplete == nullptr || services.getLoadComplete() != 0;
    // In a layout (tilemode off) the addition is not drawn while loading is still going on. It is
    // queued for a later redraw instead, and m_RedrawPending remembers that.
    if (!loaded && working != nullptr && !working->tilemode()) {
      if (services.addObject2Redraw != nullptr) services.addObject2Redraw(this);
      m_RedrawPending = 1;
      return Adesk::kTrue;
    }
    const bool fastLoad = services.getFastLoad != nullptr && services.getFastLoad() != 0;
    // A postponed addition is drawn once right here during a fast load. The flag is cleared only
    // after drawing, so the next call goes back to viewportDraw.
    if (m_RedrawPending == 1 && fastLoad) {
      TRV_CDrawScaler scaler(wd);
      trvWhileDrawing(m_WorldDrawActive, [&] { commonDraw(wd); });
      m_RedrawPending = 0;
      return Adesk::kTrue;
    }
    return Adesk::kFalse;
  });
}

void TRV_CAdditions::viewportDraw(AcGiViewportDraw* vd) {
  trvGuarded(this, kTrvNoOpenCheck, [&] {
    // The scaler must exist before commonDraw starts and lives until the lambda ends, so it spans
    // the whole drawing.
    TRV_CDrawScaler scaler(vd);
    commonDraw(vd);
  });
}

void TRV_CAdditions::commonDraw(AcGiCommonDraw* draw) {
  TRV_CViewObject2ARX* viewProt = TRV_CViewObject::getProtExt();
  // The companion's veto comes before anything is opened or stored, so a vetoed draw leaves the
  // addition untouched.
  if (viewProt != nullptr && viewProt->drawVeto() != 0) return;
  TRV_DAVTransactionManager scope(database());
  draw->subEntityTraits().setSelectionMarker(0);
  const TRV_CViewObject::FrameServices& services = TRV_CViewObject::getFrameServices();
  // Asked anew on each draw, because the value depends on the draw context; 1.0 stands in when the
  // service is missing.
  m_ViewportTBCorrection = services.getViewportTBCorrection != nullptr ? services.getViewportTBCorrection(draw) : 1.0;
  const TRV_CViewObject* view = getViewObj();
  if (view == nullptr) {
    // An addition whose view is gone goes too, but only the companion may erase it.
    if (viewProt == nullptr || objectId().isNull()) return;
    // erase() comes back through subErase, which needs the companion; that is why the test above
    // leaves early without one. An addition not yet in a database has no id to open and is left
    // alone.
    TRV_CAdditions* self = trvGetObject<TRV_CAdditions>(scope, objectId(), AcDb::kForWrite, false, 1);
    if (self == nullptr || self->erase() != Acad::eOk) trvAssertFailed("es == Acad::eOk", kSource, __LINE__);
    return;
  }
  const auto* bmView = dynamic_cast<const TRV_CRcBMView*>(view);
  const TRV_CBarMark* mark = bmView != nullptr ? bmView->getBarMark() : nullptr;
  // Without a bar mark only the addition's own view is drawn. A view that is not a bar-mark view
  // has no show flag and is drawn unconditionally.
  if (mark == nullptr) {
    if (bmView == nullptr || bmView->getShowAddition() != 0) commonDrawPerView(draw, view);
    return;
  }
  // With a bar mark the addition appears on each of its views that shows additions, not just on
  // the one it is attached to. With three views, one of them switched off, commonDrawPerView runs
  // twice.
  for (int i = 0; i < mark->getNrOfViews(); ++i) {
    const TRV_CRcBMView* shown = mark->getViewNr(i);
    if (shown != nullptr && shown->getShowAddition() != 0) commonDrawPerView(draw, shown);
  }
}

// Works on copies of the view's geometry: `shape` and `bar` give the anchor vertex and its
// direction, `drawn` is the line or outline edge as it appears. The order matters, since the
// directions must be final before getVectors adapts them and before the symbol and text use them.
void TRV_CAdditions::commonDrawPerView(AcGiCommonDraw* draw, const TRV_CViewObject* view) {
  setAdditionLine(draw);
  draw->subEntityTraits().setFillType(kAcGiFillAlways);
  const auto* bmView = dynamic_cast<const TRV_CRcBMView*>(view);
  const double s = trvAdditionViewScale(view);
  double f1 = 1.0, f2 = 1.0;
  getFactors(f1, f2, s);
  // A view scaled to practically nothing has no room for a symbol, and nothing is drawn.
  if (s < GL_EPS) return;
  AcDbPolyline shape;
  trv_copyPoly(*view, shape);
  AcGePolyline3d bar;
  if (bmView != nullptr) {
    if (bmView->isA3DBar()) bar = bmView->get3DBarData();
    bmView->correct4ScaleFactor(shape, bar);
  }
  const bool outline = view->isToDrawOutline(draw, 0);
  AcDbPolyline drawn;
  // In outline display the symbol sits on an edge of the bar, so `drawn` is filled with the
  // outline and the factors are handed to getFactorsOutl. getOutLinePoly gets a fresh copy because
  // `shape` has already been through the scale correction.
  if (outline && bmView != nullptr) {
    AcDbPolyline secondEdge, shapeCopy;
    trv_copyPoly(*view, shapeCopy);
    bmView->getOutLinePoly(drawn, draw, secondEdge, 0, shapeCopy);
    getFactorsOutl(f1, f2);
  } else {
    trv_copyPoly(*view, drawn);
  }
  if (bmView != nullptr) {
    // `bar` was corrected above; a throwaway copy is passed so that it is not corrected a second
    // time.
    AcGePolyline3d drawnBar = bar;
    bmView->correct4ScaleFactor(drawn, drawnBar);
  }
  AcGePoint3d point;
  AcGeVector3d dir;
  if (bmView != nullptr && bmView->isA3DBar()) {
    const int knots = bar.numFitPoints();
    // A direction needs two points. m_Vertex is then lowered to the last existing one, for example
    // from 5 to 3 when the bar has four points, and the new value stays in the member.
    if (knots < 2) return;
    while (m_Vertex > 0 && m_Vertex >= knots) --m_Vertex;
    point = bar.fitPointAt(m_Vertex);
    // LEAD: the 3D bar's curve queries (getFirstDeriv at a point) come with the view's host
    // operations; until then the direction of the bar's segment at the vertex.
    dir = m_Vertex + 1 < knots ? bar.fitPointAt(m_Vertex + 1) - point : point - bar.fitPointAt(m_Vertex - 1);
  } else {
    if (shape.numVerts() < 2) return;
    while (m_Vertex > 0 && static_cast<unsigned>(m_Vertex) >= shape.numVerts()) --m_Vertex;
    // The polyline calls below take unsigned indices, so a negative vertex has to become 0 first.
    if (m_Vertex < 0) m_Vertex = 0;
    shape.getPointAt(static_cast<unsigned>(m_Vertex), point);
    // Whole-number parameters of a polyline fall on its vertices, so the vertex index serves as
    // the parameter. The derivative is not a unit vector; it is normalized further down.
    if (shape.getFirstDeriv(static_cast<double>(m_Vertex), dir) != Acad::eOk)
      trvAssertFailed("getFirstDeriv", kSource, __LINE__);
  }
  // Coinciding points give no direction, and normalizing a zero vector would be meaningless.
  if (dir.length() <= GL_EPS) return;
  // The reversal comes before `perp` is derived, so on an outline both vectors turn together.
  if (outline && m_Vertex > 0) dir = -dir;
  dir.normalize();
  AcGeVector3d perp = dir;
  // A quarter turn about the shape's normal: with the normal along +Z, a direction of (1,0,0)
  // gives (0,1,0).
  perp.rotateBy(M_PI / 2.0, shape.normal());
  // The addition's own size factors go on top of the view's: x applies to f1, which sizes the
  // symbol, and y to f2, which sets where the leader starts.
  f1 *= getScaleXY(0);
  f2 *= getScaleXY(1);
  getVectors(f1, f2, dir, perp);
  const int count = static_cast<int>(drawn.numVerts());
  if (outline && count >= 2) {
    // The anchor moves to the middle of one outline edge. With eight vertices, an addition at
    // vertex 0 uses points 6 and 0, and one at a later vertex uses points 3 and 4, where the
    // outline turns back.
    const int m = m_Vertex > 0 ? count / 2 : 0;
    AcGePoint3d a, b;
    drawn.getPointAt(static_cast<unsigned>(m_Vertex > 0 ? m - 1 : count - 2), a);
    drawn.getPointAt(static_cast<unsigned>(m), b);
    trv_pzzpRX(a, b, 0.5, point);
  }
  // At the last vertex the direction is turned the other way. Only `dir` changes here; `perp`
  // keeps the side it got from getVectors.
  if (m_Vertex == count - 1) dir = -dir;
  cDrawSymbol(draw, point, dir, perp, f1);
  cDrawTextAndLine(draw, point, f2, dir);
}

// The text, the update of the leader's start and the leader itself are separate steps. Without a
// style the text is left out, but the other two still run.
int TRV_CAdditions::cDrawTextAndLine(AcGiCommonDraw* draw, const AcGePoint3d& point, double f2,
                                     const AcGeVector3d& dir) {
  TRV_DAVTransactionManager scope(database());
  const TRV_CViewObject* view = getViewObj();
  const TRV_CRcStyle* style = view != nullptr ? view->getRcStyle() : nullptr;
  if (style != nullptr) {
    // The style has to be set before the extents are measured, because its size decides the width
    // used for turning the text.
    const AcGiTextStyle& textStyle = style->set_RcText(draw, TRV_CRcEnums::kTxAddition, view->getNmCorrect());
    AcGeVector3d direction = trvAdditionTextDirection(m_Angle, normal());
    const AcGePoint2d size = textStyle.extents(m_Text, Adesk::kFalse, -1, Adesk::kFalse);
    AcGePoint3d position = m_InsertPt;
    // Turned text starts at its other end so that it covers the same stretch. A width of 10 from
    // (0,0) along +X becomes a start at (10,0) running along -X.
    if (trvAdditionTurnTextDir(m_Angle, draw)) {
      direction = -direction;
      position -= direction * size.x;
    }
    if (textStyle.textSize() > 0.0001) {
      // Moving down by half the height puts the insertion point at mid-height of the text instead
      // of on its lower edge.
      AcGeVector3d up = direction;
      up.rotateBy(M_PI / 2.0, normal());
      up.normalize();
      trv_CommonDrawText(draw, position - up * (size.y / 2.0), normal(), direction, m_Text, -1, 0, textStyle);
    }
  }
  // Writing to the object is left out for an addition outside a database, during undo or redo,
  // where it would interfere with the state being restored, and while orbiting.
  if (!objectId().isNull() && !TRV_DAVTransactionManager::getUndoRedoActive() &&
      trvAdditionCurrentCmd() != "3DORBIT") {
    // The leader starts at the symbol, wherever the view has moved it.
    const TRV_CSimpleDocLockDBX lock(database());
    // The leader begins f2 back from the anchor: the point (10,0,0) with direction (1,0,0) and f2
    // = 2 gives (8,0,0).
    const AcGePoint3d symbolEnd = point - dir * f2;
    AcGePoint3d first;
    // The comparison is needed because this runs on each draw; without it each draw would modify
    // the object and mark its graphics as changed again.
    if (numVerts() > 0 && getPointAt(0, first) == Acad::eOk && !first.isEqualTo(symbolEnd)) {
      if (TRV_CAdditions* self = trvGetObject<TRV_CAdditions>(scope, objectId(), AcDb::kForWrite, false, 1)) {
        trvSetPointAt(*self, 0, symbolEnd);
        self->recordGraphicsModified();
      }
    }
  }
  // Replaces the traits left by the text; the leader is then drawn with the line style. A single
  // vertex makes no line, hence the count test below.
  if (style != nullptr) style->set_RcLine(draw, this, TRV_CRcEnums::kLnAdditionTextLine);
  // Inside a bar-mark grid the cells are tight: the text stands without a leader.
  const auto* bmView = view != nullptr && view->isKindOf(TRV_CRcBMView::desc())
                           ? static_cast<const TRV_CRcBMView*>(view)
                           : nullptr;
  const bool inGrid = bmView != nullptr && TRV_CBMGrid::getBMGrid(bmView) != nullptr;
  if (m_ShowLine != 0 && numVerts() > 1 && !inGrid) trv_CommonDrawPline(draw, *this, 1);
  return 0;
}

void TRV_CAdditions::saveAs(AcGiWorldDraw* wd, AcDb::SaveType saveType) {
  trvGuarded(this, kTrvNoOpenCheck, [&] {
    TRV_CViewObject2ARX* protExt = TRV_CViewObject::getProtExt();
    // commonDraw is passed as a callback, so the saved graphics come from the same code as the
    // display.
    trvSaveScaledProxyGraphics(this, wd, saveType, protExt != nullptr ? protExt->saveCode() : 24,
                               [&] { commonDraw(wd); });
  });
}

// ---- cloning and the companion's operations ----

Acad::ErrorStatus TRV_CAdditions::deepClone(AcDbObject* owner, AcDbObject*& clone, AcDbIdMapping& idMap,
                                            Adesk::Boolean isPrimary) const {
  return trvGuarded(this, kTrvNoOpenCheck, Acad::eNotApplicable, [&] {
    // The actual clone is a callback, and the helper is told whether the companion is present.
    // AcDbObject is named explicitly, which bypasses the polyline's own deepClone.
    return trvCloneWithCompanionOnly(TRV_CViewObject::getProtExt() != nullptr, this, clone,
                                     [&] { return AcDbObject::deepClone(owner, clone, idMap, isPrimary); });
  });
}

Acad::ErrorStatus TRV_CAdditions::wblockClone(AcRxObject* owner, AcDbObject*& clone, AcDbIdMapping& idMap,
                                              Adesk::Boolean isPrimary) const {
  return trvGuarded(this, kTrvNoOpenCheck, Acad::eNotApplicable, [&] {
    // The same arrangement as in deepClone, for copies that go into another database.
    return trvCloneWithCompanionOnly(TRV_CViewObject::getProtExt() != nullptr, this, clone,
                                     [&] { return AcDbObject::wblockClone(owner, clone, idMap, isPrimary); });
  });
}

// Each request goes to the companion; without it the answer is `fallback` and nothing changes.
template <class Entity, class Call>
static Acad::ErrorStatus forwarded(Entity* entity, Acad::ErrorStatus fallback, Call&& call) {
  // The guard's own answer, eNotApplicable, differs from `fallback`, so the two cases can be told
  // apart by the caller.
  return trvGuarded(entity, kTrvNoOpenCheck, Acad::eNotApplicable, [&] {
    TRV_CAddition2ARX* protExt = TRV_CAdditions::getProtExt();
    return protExt != nullptr ? call(protExt) : fallback;
  });
}

Acad::ErrorStatus TRV_CAdditions::subErase(Adesk::Boolean erasing) {
  // Unlike the other requests this one is refused without the companion, so the host does not take
  // the addition for erased. The same path serves unerasing, with 0 passed.
  return forwarded(this, Acad::eCannotBeErasedByCaller,
                   [&](TRV_CAddition2ARX* protExt) { return protExt->subErase(this, erasing ? 1 : 0); });
}

Acad::ErrorStatus TRV_CAdditions::audit(AcDbAuditInfo* info) {
  return forwarded(this, Acad::eOk, [&](TRV_CAddition2ARX* protExt) { return protExt->audit(this, info); });
}

Acad::ErrorStatus TRV_CAdditions::decomposeForSave(AcDb::AcDbDwgVersion version, AcDbObject*& replaceObj,
                                                   AcDbObjectId& replaceId, Adesk::Boolean& exchangeXData) {
  return forwarded(this, Acad::eOk, [&](TRV_CAddition2ARX* protExt) {
    // The companion takes the flag as an int by reference, so it is converted on the way in and
    // copied back after the call, whatever status comes back.
    int exchange = exchangeXData ? 1 : 0;
    const Acad::ErrorStatus es = protExt->decomposeForSave(this, version, replaceObj, replaceId, exchange);
    exchangeXData = exchange != 0 ? Adesk::kTrue : Adesk::kFalse;
    return es;
  });
}

// The older form reports no grips; they are supplied through the grip-data form below.
Acad::ErrorStatus TRV_CAdditions::getGripPoints(AcGePoint3dArray&, AcDbIntArray&, AcDbIntArray&) const {
  return Acad::eOk;
}

Acad::ErrorStatus TRV_CAdditions::getGripPoints(AcDbGripDataPtrArray& grips, const double curViewUnitSize,
                                                const int gripSize, const AcGeVector3d& curViewDir,
                                                const int bitflags) const {
  // The interface edits the addition through its grips; asking does not change it.
  auto* self = const_cast<TRV_CAdditions*>(this);
  return forwarded(this, Acad::eOk, [&](TRV_CAddition2ARX* protExt) {
    return protExt->getGripPoints(self, grips, curViewUnitSize, gripSize, curViewDir, bitflags);
  });
}

Acad::ErrorStatus TRV_CAdditions::moveGripPointsAt(const AcDbVoidPtrArray& appData, const AcGeVector3d& offset,
                                                   const int bitflags) {
  // A zero offset ends here, so the companion is not troubled with a move that changes nothing.
  if (offset.isZeroLength()) return Acad::eOk;
  return forwarded(this, Acad::eOk, [&](TRV_CAddition2ARX* protExt) {
    AcDbIntArray indices;
    trvCopyAppData2IntArray(appData, indices);
    return protExt->moveGripPointsAt(this, indices, offset, bitflags);
  });
}

Acad::ErrorStatus TRV_CAdditions::getStretchPoints(AcGePoint3dArray& stretchPoints) const {
  return forwarded(this, Acad::eOk,
                   [&](TRV_CAddition2ARX* protExt) { return protExt->getStretchPoints(this, stretchPoints); });
}

// The indices refer to the points in the order in which getStretchPoints supplied them.
Acad::ErrorStatus TRV_CAdditions::moveStretchPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) {
  return forwarded(this, Acad::eOk,
                   [&](TRV_CAddition2ARX* protExt) { return protExt->moveStretchPointsAt(this, indices, offset); });
}

Acad::ErrorStatus TRV_CAdditions::transformBy(const AcGeMatrix3d& xform) {
  // Without the companion a move or rotation reports eOk and leaves the addition where it is.
  return forwarded(this, Acad::eOk, [&](TRV_CAddition2ARX* protExt) { return protExt->transformBy(this, xform); });
}

// ---- geometric queries ----

Acad::ErrorStatus TRV_CAdditions::getGeomExtents(AcDbExtents& extents) const {
  return trvGuarded(this, kTrvNoOpenCheck, Acad::eNotApplicable, [&] {
    // While orbiting, eOk comes back with `extents` unchanged, so the caller keeps the values it
    // passed in.
    if (trvAdditionCurrentCmd() == "3DORBIT") return Acad::eOk;
    TRV_DAVTransactionManager scope(database());
    assertReadEnabled();
    TRV_CSimpleDocLockDBX lock;
    // An addition of another drawing cannot draw through the working drawing's state.
    if (database() != acdbHostApplicationServices()->workingDatabase()) return Acad::eOk;
    return trv_getGeomExtents(this, extents);
  });
}

Acad::ErrorStatus TRV_CAdditions::getOsnapPoints(AcDb::OsnapMode mode, int gsSelectionMark,
                                                 const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                                 const AcGeMatrix3d& viewXform, AcGePoint3dArray& snapPoints,
                                                 AcDbIntArray& geomIds) const {
  return trvGuarded(this, kTrvNoOpenCheck, Acad::eNotApplicable, [&] {
    return trvFrameOsnapPoints(this, mode, gsSelectionMark, pickPoint, lastPoint, viewXform, snapPoints, geomIds);
  });
}

Acad::ErrorStatus TRV_CAdditions::intersectWith(const AcDbEntity* other, AcDb::Intersect type,
                                                AcGePoint3dArray& points, int thisGsMarker,
                                                int otherGsMarker) const {
  return trvGuarded(this, kTrvNoOpenCheck, Acad::eNotApplicable, [&] {
    return trvFrameIntersectWith(this, other, type, points, thisGsMarker, otherGsMarker);
  });
}

Acad::ErrorStatus TRV_CAdditions::intersectWith(const AcDbEntity* other, AcDb::Intersect type,
                                                const AcGePlane& projPlane, AcGePoint3dArray& points,
                                                int thisGsMarker, int otherGsMarker) const {
  return trvGuarded(this, kTrvNoOpenCheck, Acad::eNotApplicable, [&] {
    TRV_CSimpleDocLockDBX lock;
    // During TRIM no points are reported, so the addition does not act as a cutting edge.
    // Otherwise the call goes straight to AcDbEntity, past the polyline's own version.
    if (trvAdditionCurrentCmd() == "TRIM") return Acad::eOk;
    return AcDbEntity::intersectWith(other, type, projPlane, points, thisGsMarker, otherGsMarker);
  });
}

Acad::ErrorStatus TRV_CAdditions::getClosestPointTo(const AcGePoint3d& givenPoint, AcGePoint3d& pointOnCurve,
                                                    Adesk::Boolean extend) const {
  return trvGuarded(this, kTrvNoOpenCheck, Acad::eNotApplicable, [&] {
    // Being static, the toggle keeps its state between calls and is shared by all additions.
    static bool toggle = false;
    return trvFrameClosestPointTo(this, givenPoint, pointOnCurve, extend, trvAdditionCurrentCmd() == "BREAK", toggle);
  });
}
