// The bar-mark grid's drawing and what the host asks of it. Editing belongs to the
// companion application: without it the grid keeps still, refuses to be erased or exploded
// and offers no grips.
#include <cfloat>

#include "AcDbExtents.h"
#include "AcDbHostApplicationServices.h"
#include "AcGeMatrix3d.h"
#include "AcGiCommonDraw.h"
#include "AcGiGeometry.h"
#include "AcGiSubEntityTraits.h"
#include "CString.h"
#include "TRV_CModuleState.h"
#include "TRV_CBMGrid.h"
#include "TRV_CBMGrid2ARX.h"
#include "TRV_CDrawScaler.h"
#include "TRV_CGripAppData.h"
#include "TRV_COStream.h"
#include "TRV_CRcParam.h"
#include "TRV_CSimpleDocLockDBX.h"
#include "TRV_CViewObject2ARX.h"
#include "TRV_DAVTransactionManager.h"
#include "trv_barfunctions.h"
#include "trv_capturequeries.h"
#include "trv_companionclone.h"
#include "trv_drawhelpers.h"
#include "trv_entityframe.h"
#include "trv_moduleglue.h"
#include "trv_objectopen.h"
#include "trv_recordframe.h"

namespace {

// Draws the grid's cell lines and answers the host's requests about them. viewportDraw and saveAs
// both lead to commonDraw, which first settles which grid of the kind may draw, then sets the line
// traits, takes in the drawing's positions, counts the cells and draws the full rows before the
// last one. Editing requests go to the companion's grid interface and get a fixed answer while
// none is installed. Geometric queries are mostly handed to helpers that work from the captured
// drawing, with exceptions for a few running commands.
bool isWorkingDatabase(const AcDbDatabase* db) {
  return db != nullptr && db == acdbHostApplicationServices()->workingDatabase();
}

// Erases a grid when the companion is there to allow it. The grid being drawn is open for
// read by whoever draws it: the write open goes through that open.
void eraseWithCompanion(TRV_CBMGrid* grid, TRV_DAVTransactionManager& scope) {
  // A grid without an object id is not in a database yet, so there is nothing to erase.
  if (grid->objectId().isNull()) return;
  if (!grid->isWriteEnabled() && grid->isReadEnabled() && grid->upgradeOpen() == Acad::eOk) {
    // Without the companion subErase answers eCannotBeErasedByCaller, so erase() is not even tried
    // and no assertion is raised for an expected refusal.
    if (TRV_CBMGrid::getProtExt() != nullptr && grid->erase() != Acad::eOk)
      trvAssertFailed("pGrid->erase() == Acad::eOk", TRV_CBMGrid::kSource, __LINE__);
    // Back to the read open in which the grid came, since whoever draws it still counts on that
    // open.
    grid->downgradeOpen();
    return;
  }
  // Reached when the grid is already open for write, is not open at all, or refused the upgrade;
  // it is then opened by its id through the caller's scope.
  TRV_CBMGrid* opened = trvGetObject<TRV_CBMGrid>(scope, grid->objectId(), AcDb::kForWrite);
  if (opened == nullptr || TRV_CBMGrid::getProtExt() == nullptr) return;
  if (opened->erase() != Acad::eOk) trvAssertFailed("pGrid->erase() == Acad::eOk", TRV_CBMGrid::kSource, __LINE__);
}

}  // namespace

// ---- drawing ----

void TRV_CBMGrid::setLineValues(AcGiCommonDraw* draw) const {
  if (draw == nullptr) return;
  AcGiSubEntityTraits& traits = draw->subEntityTraits();
  traits.setColor(colorIndex());
  traits.setLineType(linetypeId());
  traits.setLineTypeScale(1.0);
  traits.setLineWeight(lineWeight());
}

void TRV_CBMGrid::drawLine(AcGiCommonDraw* draw, const AcGePoint3d& from, const AcGePoint3d& to) {
  const AcGePoint3d points[2] = {from, to};
  trv_CommonDrawPolyline(draw, 2, points, nullptr, -1);
}

void TRV_CBMGrid::notifyPoint(AcGiCommonDraw* draw, const AcGePoint3d& point) {
  if (!draw->isDragging() && getProtExt() != nullptr) getProtExt()->pointNotice(this, point);
}

void TRV_CBMGrid::cDrawCompleteRow(AcGiCommonDraw* draw, int fullRows, const AcGeVector3d& dx,
                                   const AcGeVector3d& dy) const {
  // Without a full row there is no line to draw here; cDrawLastRow then draws the top line itself.
  if (fullRows == 0) return;
  // Runs one step past the last row to close it at the bottom. Two full rows of 4 cells give 3
  // horizontal lines and 5 vertical ones in each row, 13 in all; dy points downwards.
  for (int i = 0; i <= fullRows; ++i) {
    const AcGePoint3d start = m_InsertPt + i * dy;
    drawLine(draw, start, start + m_NrInOneRow * dx);
    if (i == fullRows) continue;
    for (int j = 0; j <= m_NrInOneRow; ++j) drawLine(draw, start + j * dx, start + j * dx + dy);
  }
}

void TRV_CBMGrid::cDrawLastRow(AcGiCommonDraw* draw, int fullRows, int rest, const AcGeVector3d& dx,
                               const AcGeVector3d& dy) const {
  // The companion hears of the corners; it may change the grid, not its drawing here.
  auto* self = const_cast<TRV_CBMGrid*>(this);
  const AcGePoint3d base = m_InsertPt + fullRows * dy;
  // Below full rows the top line is already there as the bottom line of the last of them, so it is
  // drawn only when this row is the first.
  if (fullRows == 0) drawLine(draw, base, base + rest * dx);
  drawLine(draw, base + dy, base + dy + rest * dx);
  // The lower right corner of the last cell; the loop below reports that cell's upper left corner
  // as well.
  self->notifyPoint(draw, base + dy + rest * dx);
  if (rest == 0) return;
  // A rest of 3 gives four vertical lines, i = 0 to 3; at i = 2 the upper left corner of the third
  // cell is reported.
  for (int i = 0; i <= rest; ++i) {
    drawLine(draw, base + dy + i * dx, base + i * dx);
    if (i == rest - 1) self->notifyPoint(draw, base + i * dx);
  }
}

bool TRV_CBMGrid::settleHolder() {
  // An erased grid is dropped by this call, so this one can take the free place just below.
  TRV_CBMGrid* held = liveGridOf(m_GridType);
  if (held == nullptr) {
    holderOf(m_GridType).get() = this;
    return true;
  }
  if (held == this) return true;
  // Two grids of one kind: the one in a block goes, else this one.
  const int heldInABlock = held->calcIsInABlock();
  TRV_DAVTransactionManager scope(database());
  eraseWithCompanion(heldInABlock != 0 ? held : this, scope);
  // The holder is not changed here. Once the held grid is erased, the next draw finds it gone
  // through liveGridOf and registers this one. The answer depends only on where the held grid
  // lies, not on whether the erasing succeeded.
  return heldInABlock != 0;
}

void TRV_CBMGrid::commonDraw(AcGiCommonDraw* draw) {
  TRV_CViewObject2ARX* viewInterface = TRV_CModuleState::getViewProtExt();
  if (viewInterface != nullptr && viewInterface->drawVeto() != 0) return;
  // An insertion point this far out gives no drawing, and the return comes before any holder is
  // touched.
  if (m_InsertPt.x <= -static_cast<double>(FLT_MAX)) return;
  // settleHolder stands last because it registers or erases grids. It must run only for a grid of
  // the working drawing that is not being dragged, not in a block and not new; when one of these
  // tests fails, the grid is drawn without it.
  if (!draw->isDragging() && isWorkingDatabase(database()) && isInABlock() == 0 && !isNewObject() &&
      !settleHolder())
    return;
  // Traits apply to what is drawn after them, so they come before the first line.
  setLineValues(draw);
  // Must come before the count: it lets marks with views take their place among the positions, and
  // getNrOfExtents would otherwise find too few cells on a first draw.
  settleDrawing(database());
  int fullRows = 0;
  int rest = 0;
  getNrOfExtents(fullRows, rest);
  const AcGePoint2d& cell = TRV_CRcParam::instance(database())->getBMGridCell();
  const AcGeVector3d dx(cell.x, 0.0, 0.0);
  const AcGeVector3d dy(0.0, -cell.y, 0.0);
  cDrawCompleteRow(draw, fullRows, dx, dy);
  // An empty drawing arrives here with 0 full rows and a rest of 1, so its single cell comes from
  // cDrawLastRow alone.
  if (rest != 0) cDrawLastRow(draw, fullRows, rest, dx, dy);
  notifyPoint(draw, m_InsertPt);
}

// Answering false makes the host call viewportDraw for each viewport, where the lines are drawn.
Adesk::Boolean TRV_CBMGrid::worldDraw(AcGiWorldDraw*) { return Adesk::kFalse; }

void TRV_CBMGrid::viewportDraw(AcGiViewportDraw* vd) {
  trvGuarded(this, kTrvNoOpenCheck, [&] {
    const AcDbDatabase* working = acdbHostApplicationServices()->workingDatabase();
    // Only a layout waits; with tilemode on, model space is drawn even while loading.
    if (TRV_CModuleState::getLoadComplete() == 0 && working != nullptr && !working->tilemode()) {
      // A layout draws before the drawing has loaded: the module redraws the queue then.
      TRV_CModuleState::addObject2Redraw(this);
      return;
    }
    TRV_CDrawScaler scaler(vd);
    commonDraw(vd);
  });
}

void TRV_CBMGrid::saveAs(AcGiWorldDraw* wd, AcDb::SaveType saveType) {
  trvGuarded(this, kTrvNoOpenCheck, [&] {
    TRV_CViewObject2ARX* viewInterface = TRV_CModuleState::getViewProtExt();
    const int saveCode = viewInterface != nullptr ? viewInterface->saveCode() : 24;
    // The saved graphics come from the same commonDraw as the screen, passed in as a callback, so
    // both show the same cells.
    trvSaveScaledProxyGraphics(this, wd, saveType, saveCode, [&] { commonDraw(wd); });
  });
}

// ---- editing: the companion's ----

Acad::ErrorStatus TRV_CBMGrid::getGripPoints(AcDbGripDataPtrArray& grips, const double curViewUnitSize,
                                             const int gripSize, const AcGeVector3d& curViewDir,
                                             const int bitflags) const {
  return trvGuarded(this, kTrvNoOpenCheck, Acad::eNotApplicable, [&] {
    // Success with the array untouched means no grips, not an error.
    if (getProtExt() == nullptr) return Acad::eOk;
    return getProtExt()->getGripPoints(const_cast<TRV_CBMGrid*>(this), grips, curViewUnitSize, gripSize, curViewDir,
                                       bitflags);
  });
}

// The older form adds no points; grips come only from the form with grip data above.
Acad::ErrorStatus TRV_CBMGrid::getGripPoints(AcGePoint3dArray&, AcDbIntArray&, AcDbIntArray&) const {
  return Acad::eOk;
}

Acad::ErrorStatus TRV_CBMGrid::moveGripPointsAt(const AcDbVoidPtrArray& appData, const AcGeVector3d& offset,
                                                const int bitflags) {
  return trvGuarded(this, kTrvNoOpenCheck, Acad::eNotApplicable, [&] {
    // A zero offset moves nothing and is not passed on to the companion.
    if (offset.isZeroLength() || getProtExt() == nullptr) return Acad::eOk;
    AcDbIntArray indices;
    // The host hands back the grips' application data, while the companion's interface takes
    // indices.
    trvCopyAppData2IntArray(appData, indices);
    return getProtExt()->moveGripPointsAt(this, indices, offset, bitflags);
  });
}

Acad::ErrorStatus TRV_CBMGrid::getStretchPoints(AcGePoint3dArray& stretchPoints) const {
  return trvGuarded(this, kTrvNoOpenCheck, Acad::eNotApplicable, [&] {
    AcDbGripDataPtrArray grips;
    const Acad::ErrorStatus es = getGripPoints(grips, 0.0, 0, AcGeVector3d(), 0);
    trvCopyGripData2PtArray(grips, stretchPoints);
    // The grip data objects were made for this call alone and are freed here, after their points
    // have been copied; freeing them earlier would leave the copy reading dead objects.
    for (int i = 0; i < grips.length(); ++i) delete grips[i];
    return es;
  });
}

Acad::ErrorStatus TRV_CBMGrid::moveStretchPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) {
  return trvGuarded(this, kTrvNoOpenCheck, Acad::eNotApplicable, [&] {
    // Takes the way back from indices to application data, which moveGripPointsAt turns into
    // indices again. The hull must stay in scope until that call returns.
    TRV_CGripAppDataHull hull;
    trvCopyIntArray2AppData(indices, hull);
    return moveGripPointsAt(hull.getGripAddData(), offset, 0);
  });
}

Acad::ErrorStatus TRV_CBMGrid::transformBy(const AcGeMatrix3d& xform) {
  return trvGuarded(this, kTrvNoOpenCheck, Acad::eNotApplicable, [&] {
    // Without the companion the host is told of success while the grid stays where it is, so a
    // command over a mixed selection is not stopped by it.
    return getProtExt() != nullptr ? getProtExt()->transformBy(this, xform) : Acad::eOk;
  });
}

Acad::ErrorStatus TRV_CBMGrid::explode(AcDbVoidPtrArray& entitySet) const {
  return trvGuarded(this, kTrvNoOpenCheck, Acad::eNotApplicable, [&] {
    // Status 159: the object cannot be exploded.
    return getProtExt() != nullptr ? getProtExt()->explode(this, entitySet) : static_cast<Acad::ErrorStatus>(159);
  });
}

Acad::ErrorStatus TRV_CBMGrid::subErase(Adesk::Boolean erasing) {
  return trvGuarded(this, kTrvNoOpenCheck, Acad::eNotApplicable, [&] {
    // Undoing an erase also comes through here, with erasing false, and is refused in the same way
    // without the companion.
    return getProtExt() != nullptr ? getProtExt()->subErase(this, erasing) : Acad::eCannotBeErasedByCaller;
  });
}

Acad::ErrorStatus TRV_CBMGrid::decomposeForSave(AcDb::AcDbDwgVersion version, AcDbObject*& replaceObj,
                                                AcDbObjectId& replaceId, Adesk::Boolean& exchangeXData) {
  return trvGuarded(this, kTrvNoOpenCheck, Acad::eNotApplicable, [&] {
    if (getProtExt() == nullptr) return Acad::eOk;
    // The interface takes the flag as an int, so it is copied in and back out; the copy back
    // happens on failure too.
    int exchange = exchangeXData ? 1 : 0;
    const Acad::ErrorStatus es = getProtExt()->decomposeForSave(this, version, replaceObj, replaceId, exchange);
    exchangeXData = exchange != 0 ? Adesk::kTrue : Adesk::kFalse;
    return es;
  });
}

Acad::ErrorStatus TRV_CBMGrid::deepClone(AcDbObject* owner, AcDbObject*& clone, AcDbIdMapping& idMap,
                                         Adesk::Boolean isPrimary) const {
  return trvGuarded(this, kTrvNoOpenCheck, Acad::eNotApplicable, [&] {
    // This depends on the view interface, not on getProtExt as the editing calls above do. The
    // base class call is qualified, since a plain deepClone would come back to this override.
    return trvCloneWithCompanionOnly(TRV_CModuleState::getViewProtExt() != nullptr, this, clone,
                                     [&] { return AcDbObject::deepClone(owner, clone, idMap, isPrimary); });
  });
}

Acad::ErrorStatus TRV_CBMGrid::wblockClone(AcRxObject* owner, AcDbObject*& clone, AcDbIdMapping& idMap,
                                           Adesk::Boolean isPrimary) const {
  return trvGuarded(this, kTrvNoOpenCheck, Acad::eNotApplicable, [&] {
    // Follows the same rule as deepClone, including the qualified base call.
    return trvCloneWithCompanionOnly(TRV_CModuleState::getViewProtExt() != nullptr, this, clone,
                                     [&] { return AcDbObject::wblockClone(owner, clone, idMap, isPrimary); });
  });
}

// ---- geometric queries, answered from the grid's own drawing ----

Acad::ErrorStatus TRV_CBMGrid::getGeomExtents(AcDbExtents& extents) const {
  return trvGuarded(this, kTrvNoOpenCheck, Acad::eNotApplicable, [&] {
    // Success without touching extents: during 3DORBIT the caller keeps the box it passed in.
    if (getCurrentCmd() == "3DORBIT") return Acad::eOk;
    // Held until the query has its answer, as answering works from a drawing of the grid.
    TRV_CSimpleDocLockDBX lock;
    return trv_getGeomExtents(this, extents);
  });
}

Acad::ErrorStatus TRV_CBMGrid::getOsnapPoints(AcDb::OsnapMode mode, int gsSelectionMark, const AcGePoint3d& pickPoint,
                                              const AcGePoint3d& lastPoint, const AcGeMatrix3d& viewXform,
                                              AcGePoint3dArray& snapPoints, AcDbIntArray& geomIds) const {
  return trvGuarded(this, kTrvNoOpenCheck, Acad::eNotApplicable, [&] {
    TRV_CSimpleDocLockDBX lock;
    return trv_getOsnapPoints(this, mode, gsSelectionMark, pickPoint, lastPoint, viewXform, snapPoints, geomIds);
  });
}

Acad::ErrorStatus TRV_CBMGrid::intersectWith(const AcDbEntity* other, AcDb::Intersect type, AcGePoint3dArray& points,
                                             int thisGsMarker, int otherGsMarker) const {
  return trvGuarded(this, kTrvNoOpenCheck, Acad::eNotApplicable, [&] {
    TRV_CSimpleDocLockDBX lock;
    return trv_intersectWith(this, other, type, points, thisGsMarker, otherGsMarker);
  });
}

Acad::ErrorStatus TRV_CBMGrid::intersectWith(const AcDbEntity* other, AcDb::Intersect type,
                                             const AcGePlane& projPlane, AcGePoint3dArray& points, int thisGsMarker,
                                             int otherGsMarker) const {
  return trvGuarded(this, kTrvNoOpenCheck, Acad::eNotApplicable, [&] {
    // Only this form with a projection plane refuses TRIM; the form above does not ask for the
    // command.
    if (getCurrentCmd() == "TRIM") return Acad::eNotApplicable;
    TRV_CSimpleDocLockDBX lock;
    // Goes to the base class, unlike the form without a plane, which uses the module's own helper.
    return AcDbEntity::intersectWith(other, type, projPlane, points, thisGsMarker, otherGsMarker);
  });
}

Acad::ErrorStatus TRV_CBMGrid::getClosestPointTo(const AcGePoint3d& givenPoint, AcGePoint3d& pointOnCurve,
                                                 Adesk::Boolean extend) const {
  return trvGuarded(this, kTrvNoOpenCheck, Acad::eNotApplicable, [&] {
    if (getCurrentCmd() == "BREAK") {
      // Warned on every other question only, not on each one.
      static bool toggle = false;
      // One toggle serves all grids: the first question warns, the second is silent, the third
      // warns again.
      toggle = !toggle;
      if (toggle)
        trvBeep << trvLoadString(40075, "Mit dem BRUCH Kommando k\xF6nnen keine Bewehrungsobjekte bearbeitet werden")
                << kTrvWarning;
      // The output point gets a defined value even though the request is refused.
      pointOnCurve = m_InsertPt;
      return Acad::eNotApplicable;
    }
    return trv_getClosestPointTo(this, givenPoint, pointOnCurve, extend ? 1 : 0);
  });
}
