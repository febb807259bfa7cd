// The draw frame of the bar views: worldDraw with its deferral while a drawing loads,
// proxy graphics, cloning, and the geometric answers taken from the view's own drawing.
#include <cmath>

#include "AcDbDatabase.h"
#include "AcDbExtents.h"
#include "AcDbHostApplicationServices.h"
#include "AcGeLineSeg3d.h"
#include "AcGiCommonDraw.h"
#include "AcGiGeometry.h"
#include "AcGiSubEntityTraits.h"
#include "AcRxClass.h"
#include "AcRxDictionary.h"
#include "CString.h"
#include "TRV_CDocData.h"
#include "TRV_CDrawScaler.h"
#include "TRV_CGiViewportDraw.h"
#include "TRV_CGiWorldDraw.h"
#include "TRV_COStream.h"
#include "TRV_CRcBMView.h"
#include "TRV_CSimpleDocLockDBX.h"
#include "TRV_CViewObject.h"
#include "TRV_CViewObject2ARX.h"
#include "TRV_DAVTransactionManager.h"
#include "TRV_CSaveProxyDbx.h"
#include "gl_tolerances.h"
#include "trv_capturequeries.h"
#include "trv_companionclone.h"
#include "trv_entityframe.h"
#include "trv_moduleglue.h"
#include "trv_recordframe.h"

// Answers AutoCAD's draw, save, clone and geometry calls for a bar view. worldDraw hands the
// drawing on to viewportDraw, except while a layout is still loading or when it catches up a
// deferred draw through commonDraw. Extents at an angle are measured by running these same draw
// calls into capture objects and reading the points back, so whatever changes the drawing changes
// the extents too. ms_FrameServices holds optional hooks shared by all views, and each hook is
// tested for null before use. Commands and save conversion come from the companion returned by
// getProtExt, with a fallback when it is null.
TRV_CViewObject::FrameServices TRV_CViewObject::ms_FrameServices;

namespace {

// The host's current command as the companion reports it; empty without it.
CString currentCmd() {
  TRV_CViewObject2ARX* protExt = TRV_CViewObject::getProtExt();
  return protExt != nullptr ? protExt->currentCommand() : CString();
}

// The comparison is exact. Without the companion the command is empty, so the special cases for
// 3DORBIT, TRIM and BREAK do not apply.
bool isCurrentCmd(const char* name) { return currentCmd() == name; }

// The laying views come after the bar views, so they are known here by their registered
// class only; a class that is not registered matches nothing.
bool isOfClass(const AcRxObject* object, const char* className) {
  // An unregistered name makes at() return null, and the cast keeps it null. isKindOf also accepts
  // classes derived from the named one.
  const auto* cls = dynamic_cast<const AcRxClass*>(acrxClassDictionary->at(className));
  return cls != nullptr && object->isA() != nullptr && object->isKindOf(cls);
}

// A view that is not yet in a database has a null database and counts as foreign, so
// getGeomExtents leaves its extents alone.
bool isWorkingDatabase(const AcDbDatabase* db) {
  return db != nullptr && db == acdbHostApplicationServices()->workingDatabase();
}

// The view's graphics as the extents capture sees them: its world draw, and its viewport
// draw in the current viewport when the world draw defers to it.
void captureForExtents(const TRV_CViewObject* view, TRV_CGiWorldDraw& world) {
  // Drawing does not change the view; worldDraw is not const only by its signature.
  auto* drawn = const_cast<TRV_CViewObject*>(view);
  // True means that worldDraw needs no viewport pass, so the capture is already complete, even if
  // a deferred draw left it empty.
  if (drawn->worldDraw(&world)) return;
  const AcDbObjectId viewportId =
      TRV_CGiViewportDraw::getCurrentViewportId(acdbHostApplicationServices()->workingDatabase());
  TRV_CGiViewportDraw viewport(viewportId, static_cast<AcGiRegenType>(kTrvRegenForExtents), 1, kTrvAllMarkers);
  drawn->viewportDraw(&viewport);
  // Brings the viewport graphics into the world capture, so the caller reads its points from one
  // place whichever pass drew them.
  trv_CopyLinesAndArcs(world, viewport);
}

// The corners of a box in the plane of its minimum z, counter-clockwise from (min x, min y).
void boxCorners(const AcDbExtents& box, AcGePoint3d corners[4]) {
  const AcGePoint3d& lo = box.minPoint();
  const AcGePoint3d& hi = box.maxPoint();
  // isInExtents joins corner i to corner (i + 1) % 4. Another order would turn box edges into
  // diagonals.
  corners[0] = AcGePoint3d(lo.x, lo.y, lo.z);
  corners[1] = AcGePoint3d(hi.x, lo.y, lo.z);
  corners[2] = AcGePoint3d(hi.x, hi.y, lo.z);
  corners[3] = AcGePoint3d(lo.x, hi.y, lo.z);
}

}  // namespace

// ---- display ----

Adesk::Boolean TRV_CViewObject::worldDraw(AcGiWorldDraw* wd) {
  return trvGuarded(this, kTrvNoOpenCheck, Adesk::Boolean(Adesk::kTrue), [&]() -> Adesk::Boolean {
    const FrameServices& services = ms_FrameServices;
    const CString command = currentCmd();
    // Comes before the load test below, so a WBLOCK draw asks for the load state after this call.
    if (command == "WBLOCK" && services.setLoadComplete != nullptr) services.setLoadComplete();
    AcDbDatabase* working = acdbHostApplicationServices()->workingDatabase();
    // Without the hook the drawing counts as loaded and nothing is deferred. Model space, where
    // tilemode is on, is not deferred either.
    const bool loaded = services.getLoadComplete == nullptr || services.getLoadComplete() != 0;
    if (!loaded && working != nullptr && !working->tilemode()) {
      // A layout draws before the drawing has loaded: the module redraws the queue then.
      if (services.addObject2Redraw != nullptr) services.addObject2Redraw(this);
      // Remembers the skipped draw for a later call. Returning true also keeps AutoCAD from
      // calling viewportDraw for this pass.
      m_RedrawPending = 1;
      return Adesk::kTrue;
    }
    const bool fastLoad = services.getFastLoad != nullptr && services.getFastLoad() != 0;
    if (m_RedrawPending == 1 && fastLoad) {
      TRV_CDrawScaler scaler(wd);
      trvWhileDrawing(m_WorldDrawActive, [&] { commonDraw(wd); });
      // Cleared only after the draw: if commonDraw throws, the view stays pending and can be drawn
      // on a later call.
      m_RedrawPending = 0;
      return Adesk::kTrue;
    }
    // Only a resident view in a standard display pass asks for the extra redraw. Drag images and
    // other regeneration types are left out, so they do not queue one.
    if (database() != nullptr && !isNewObject() && !wd->isDragging() && wd->regenType() == kAcGiStandardDisplay &&
        isOfClass(this, "TRV_CRcSoBView") &&
        (command == "MOVE" || command == "ROTATE" || command == "COPY" || command == "DROPGEOM"))
      addRedrawAfterCommand(this);
    // False makes AutoCAD call viewportDraw for each viewport, which is the normal way these views
    // appear.
    return Adesk::kFalse;
  });
}

// The base has no graphics of its own. The catch-up draw in worldDraw and the proxy graphics in
// saveAs both come through this call.
void TRV_CViewObject::commonDraw(AcGiCommonDraw*) {}

// Prepares the state that a draw relies on. A result of 0 means the view is erased and nothing was
// set; 1 means the marker and the correction factors are ready.
int TRV_CViewObject::commonDrawBase(AcGiCommonDraw* draw) {
  TRV_DAVTransactionManager scope(database());
  if (isErased()) return 0;
  m_SelMarker = 1;
  draw->subEntityTraits().setSelectionMarker(m_SelMarker);
  const FrameServices& services = ms_FrameServices;
  // Only a view without an object id, so not yet in a database, has its correction worked out
  // here. A resident view keeps the stored value.
  if (objectId().isNull() && services.getNM != nullptr)
    m_nmCorrection = services.getNM(m_InsertPt, m_nmCorrection, this, draw);
  // cDrawBendingSymbols multiplies the style size by this factor, so it must be set before the
  // symbols are drawn. A size of 3 with a factor of 2 gives a circle of diameter 6.
  m_ViewportTBCorrection =
      services.getViewportTBCorrection != nullptr ? services.getViewportTBCorrection(draw) : 1.0;
  return 1;
}

void TRV_CViewObject::saveAs(AcGiWorldDraw* wd, AcDb::SaveType saveType) {
  trvGuarded(this, kTrvNoOpenCheck, [&] {
    TRV_CViewObject2ARX* protExt = getProtExt();
    // The companion supplies the save code, and 24 is used without it. The graphics come from the
    // same commonDraw that worldDraw uses.
    trvSaveScaledProxyGraphics(this, wd, saveType, protExt != nullptr ? protExt->saveCode() : 24,
                               [&] { commonDraw(wd); });
  });
}

// ---- saving to older formats, cloning, offsets ----

Acad::ErrorStatus TRV_CViewObject::decomposeForSave(AcDb::AcDbDwgVersion version, AcDbObject*& replaceObj,
                                                    AcDbObjectId& replaceId, Adesk::Boolean& exchangeXData) {
  return trvGuarded(this, kTrvNoOpenCheck, Acad::eNotApplicable, [&] {
    TRV_CViewObject2ARX* protExt = getProtExt();
    // Without the companion the call succeeds and leaves the replacement object, its id and the
    // flag as the caller passed them.
    if (protExt == nullptr) return Acad::eOk;
    // The companion takes the flag as an int, so it is converted here and back after the call. Any
    // nonzero answer becomes kTrue.
    int exchange = exchangeXData ? 1 : 0;
    const Acad::ErrorStatus es = protExt->decomposeForSave(this, version, replaceObj, replaceId, exchange);
    exchangeXData = exchange != 0 ? Adesk::kTrue : Adesk::kFalse;
    return es;
  });
}

Acad::ErrorStatus TRV_CViewObject::deepClone(AcDbObject* owner, AcDbObject*& clone, AcDbIdMapping& idMap,
                                             Adesk::Boolean isPrimary) const {
  return trvGuarded(this, kTrvNoOpenCheck, Acad::eNotApplicable, [&] {
    const bool companion = TRV_CViewObject::getProtExt() != nullptr;
    // The clone step is passed as a function, so the helper decides about it from the companion's
    // presence. The AcDbObject qualifier is needed: an unqualified deepClone would call this
    // override again without end.
    return trvCloneWithCompanionOnly(companion, this, clone,
                                     [&] { return AcDbObject::deepClone(owner, clone, idMap, isPrimary); });
  });
}

Acad::ErrorStatus TRV_CViewObject::wblockClone(AcRxObject* owner, AcDbObject*& clone, AcDbIdMapping& idMap,
                                               Adesk::Boolean isPrimary) const {
  return trvGuarded(this, kTrvNoOpenCheck, Acad::eNotApplicable, [&] {
    const bool companion = TRV_CViewObject::getProtExt() != nullptr;
    // Follows the same path as deepClone, with the qualifier again preventing a call back into
    // this override.
    return trvCloneWithCompanionOnly(companion, this, clone,
                                     [&] { return AcDbObject::wblockClone(owner, clone, idMap, isPrimary); });
  });
}

Acad::ErrorStatus TRV_CViewObject::getOffsetCurves(double offsetDist, AcDbVoidPtrArray& offsetCurves) const {
  return trvGuarded(this, kTrvNoOpenCheck, Acad::eNotApplicable, [&] {
    TRV_CViewObject2ARX* protExt = getProtExt();
    // Without the companion the result is eOk and no curves are added, so callers must check the
    // array as well as the status.
    return protExt != nullptr ? protExt->getOffsetCurves(this, offsetDist, offsetCurves) : Acad::eOk;
  });
}

// ---- geometric queries ----

Acad::ErrorStatus TRV_CViewObject::getGeomExtents(AcDbExtents& extents) const {
  AcGePoint3d basePoint;
  // An angle of zero takes the unrotated branch below, which does not set basePoint, so the local
  // point is simply dropped.
  return getGeomExtents(extents, 0.0, basePoint);
}

Acad::ErrorStatus TRV_CViewObject::getGeomExtents(AcDbExtents& extents, double angle,
                                                  AcGePoint3d& basePoint) const {
  return trvGuarded(this, kTrvNoOpenCheck, Acad::eNotApplicable, [&] {
    // eOk does not prove that a box was found. Here, for a foreign database and for an empty
    // capture, extents stays as it was passed in.
    if (isCurrentCmd("3DORBIT")) return Acad::eOk;
    TRV_DAVTransactionManager scope(database());
    assertReadEnabled();
    TRV_CSimpleDocLockDBX lock;
    // A view of another drawing cannot draw through the working drawing's state.
    if (!isWorkingDatabase(database())) return Acad::eOk;
    if (std::fabs(angle) <= GL_EPS) return trv_getGeomExtents(this, extents);
    TRV_CGiWorldDraw world(kTrvRegenForExtents, 1, kTrvAllMarkers);
    captureForExtents(this, world);
    const std::vector<AcGePoint3d>& points = world.myGeometry().getPoints3d();
    if (points.empty()) return Acad::eOk;
    basePoint = points.front();
    // Texts leave their four corners in turn; the first and the third of each span it.
    for (std::size_t i = 0; i < points.size(); i += 2) {
      // Offsets are turned back by the angle around the first point, so the box is relative to
      // basePoint and aligned with the view. With normal z, an angle of 90 degrees and base (5,5),
      // the point (5,8) has offset (0,3) and enters the box as (3,0).
      AcGeVector3d offset = points[i] - basePoint;
      offset.rotateBy(-angle, normal());
      extents.addPoint(AcGePoint3d::kOrigin + offset);
    }
    return Acad::eOk;
  });
}

Acad::ErrorStatus TRV_CViewObject::getOsnapPoints(AcDb::OsnapMode mode, int gsSelectionMark,
                                                  const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                                  const AcGeMatrix3d& viewXform, AcGePoint3dArray& snapPoints,
                                                  AcDbIntArray& geomIds) const {
  return trvGuarded(this, kTrvNoOpenCheck, Acad::eNotApplicable, [&] {
    return trvFrameOsnapPoints(this, mode, gsSelectionMark, pickPoint, lastPoint, viewXform, snapPoints, geomIds);
  });
}

Acad::ErrorStatus TRV_CViewObject::intersectWith(const AcDbEntity* other, AcDb::Intersect type,
                                                 AcGePoint3dArray& points, int thisGsMarker,
                                                 int otherGsMarker) const {
  return trvGuarded(this, kTrvNoOpenCheck, Acad::eNotApplicable, [&] {
    return trvFrameIntersectWith(this, other, type, points, thisGsMarker, otherGsMarker);
  });
}

Acad::ErrorStatus TRV_CViewObject::intersectWith(const AcDbEntity* other, AcDb::Intersect type,
                                                 const AcGePlane& projPlane, AcGePoint3dArray& points,
                                                 int thisGsMarker, int otherGsMarker) const {
  return trvGuarded(this, kTrvNoOpenCheck, Acad::eNotApplicable, [&] {
    assertReadEnabled();
    TRV_CSimpleDocLockDBX lock;
    // TRIM may cut only a bar-mark view (and the single bars); the flag of re-established
    // formwork extracts comes with the bar-mark view's record, until then it counts as off.
    if (!isOfClass(this, "TRV_CRcSBView") && isCurrentCmd("TRIM") &&
        dynamic_cast<const TRV_CRcBMView*>(this) == nullptr)
      return Acad::eNotApplicable;
    return AcDbEntity::intersectWith(other, type, projPlane, points, thisGsMarker, otherGsMarker);
  });
}

Acad::ErrorStatus TRV_CViewObject::getClosestPointTo(const AcGePoint3d& givenPoint, AcGePoint3d& pointOnCurve,
                                                     Adesk::Boolean extend) const {
  return trvGuarded(this, kTrvNoOpenCheck, Acad::eNotApplicable, [&] {
    // Warned on every other question only, not on each one.
    static bool toggle = false;
    return trvFrameClosestPointTo(this, givenPoint, pointOnCurve, extend, isCurrentCmd("BREAK"), toggle);
  });
}

// Returns 1 when an edge of the view's box meets an edge of the window, or when a corner of the
// view lies in the window.
int TRV_CViewObject::isInExtents(const AcDbExtents& window) const {
  AcDbExtents view;
  TRV_ASSERT(getGeomExtents(view) == Acad::eOk);
  // Undoes the draw scale first, so the window must be given in unscaled coordinates.
  view.transformBy(TRV_CDrawScaler::getScaleMatrixInverse());
  const AcGePoint3d& lo = view.minPoint();
  const AcGePoint3d& hi = view.maxPoint();
  const bool zOverlap = !(lo.z > window.maxPoint().z) && !(hi.z < window.minPoint().z);
  // The edges are compared at each box's minimum z and would miss each other at different heights.
  // A view from z 0 to 4 and a window at z 1 overlap, so the view is flattened to z 1. A flat view
  // keeps its height.
  if (hi.z - lo.z > GL_EPS && zOverlap) {
    const double z = window.minPoint().z;
    view = AcDbExtents(AcGePoint3d(lo.x, lo.y, z), AcGePoint3d(hi.x, hi.y, z));
  }
  AcGePoint3d viewCorners[4];
  AcGePoint3d windowCorners[4];
  boxCorners(view, viewCorners);
  boxCorners(window, windowCorners);
  for (int i = 0; i < 4; ++i) {
    const AcGeLineSeg3d viewEdge(viewCorners[i], viewCorners[(i + 1) % 4]);
    for (int j = 0; j < 4; ++j) {
      AcGePoint3d crossing;
      if (viewEdge.intersectWith(AcGeLineSeg3d(windowCorners[j], windowCorners[(j + 1) % 4]), crossing)) return 1;
    }
  }
  // Catches a view wholly inside the window, where no edges cross. Adding a contained corner does
  // not grow the box: for a window from (0,0) to (10,10), corner (3,4) changes nothing, while
  // (12,4) moves the maximum x to 12.
  for (const AcGePoint3d& corner : viewCorners) {
    AcDbExtents grown = window;
    grown.addPoint(corner);
    if (grown.minPoint() == window.minPoint() && grown.maxPoint() == window.maxPoint()) return 1;
  }
  return 0;
}
