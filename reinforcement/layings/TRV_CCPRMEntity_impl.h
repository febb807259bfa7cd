/*
 * Carries each host call on the entity to one of three places: the companion's interface from
 * Derived::getProtExt(), the helpers that work from the drawn entity, or the polyline base. Each
 * host operation runs as a lambda inside trvGuarded, so a return within it ends only the lambda
 * and becomes the operation's result. Viewport drawing and saving both end in Derived's
 * commonDraw, and the stretch calls are turned into grip calls, so the companion sees a single
 * path for each. A source that includes these bodies must also instantiate the template for its
 * class.
 */
#pragma once
// The operations of TRV_CCPRMEntity, included by the sources of the frame and
// the laying.
#include "AcDbDatabase.h"
#include "AcDbExtents.h"
#include "AcDbHostApplicationServices.h"
#include "AcGiCommonDraw.h"
#include "CString.h"
#include "TRV_CCPRMEntity.h"
#include "TRV_CDrawScaler.h"
#include "TRV_CGripAppData.h"
#include "TRV_CModuleState.h"
#include "TRV_COStream.h"
#include "TRV_CSimpleDocLockDBX.h"
#include "TRV_CViewObject2ARX.h"
#include "trv_barfunctions.h"
#include "trv_capturequeries.h"
#include "trv_companionclone.h"
#include "trv_entityframe.h"
#include "trv_moduleglue.h"
#include "trv_recordframe.h"
#include "trv_utilities.h"

template <class Derived>
void TRV_CCPRMEntity<Derived>::assertInvariant(bool holds, const char* text, int line) {
  // The caller passes its own __LINE__, because one taken here would be the same for every check.
  if (!holds) trvAssertFailed(text, Derived::kSource, line);
}

template <class Derived>
int TRV_CCPRMEntity<Derived>::calcIsInABlock() {
  if (const char* block = trv_BlockTable(this)) {
    const CString name(block);
    // The whole name is compared: "*MODEL_SPACE" gives 0, a block called "Door" gives 1. A null
    // name skips the assignment, so a value set through setIsInABlock survives while there is no
    // owner to ask.
    m_IsInABlock = name.CompareNoCase("*Model_Space") != 0 && name.CompareNoCase("*Paper_Space") != 0 ? 1 : 0;
  }
  return m_IsInABlock;
}

template <class Derived>
void TRV_CCPRMEntity<Derived>::viewportDraw(AcGiViewportDraw* vd) {
  trvGuarded(this, kTrvNoOpenCheck, [&] {
    const AcDbDatabase* working = acdbHostApplicationServices()->workingDatabase();
    // All three conditions must hold to postpone the drawing. With the model tab active (tilemode
    // on), or without a working database, the entity is drawn at once even during loading.
    if (TRV_CModuleState::getLoadComplete() == 0 && working != nullptr && !working->tilemode()) {
      // A layout draws before the drawing has loaded: the module redraws the
      // queue then.
      TRV_CModuleState::addObject2Redraw(this);
      return;
    }
    // The scaler is built from the viewport draw before commonDraw and lives until the lambda
    // ends, so it spans the whole drawing.
    TRV_CDrawScaler scaler(vd);
    self().commonDraw(vd);
  });
}

template <class Derived>
void TRV_CCPRMEntity<Derived>::saveAs(AcGiWorldDraw* wd, AcDb::SaveType saveType) {
  trvGuarded(this, kTrvNoOpenCheck, [&] {
    // The companion supplies the save code; 24 stands in when its view interface is absent. The
    // drawing is handed over as a callback, so the helper determines when commonDraw runs on wd.
    TRV_CViewObject2ARX* viewInterface = TRV_CModuleState::getViewProtExt();
    const int saveCode = viewInterface != nullptr ? viewInterface->saveCode() : 24;
    trvSaveScaledProxyGraphics(this, wd, saveType, saveCode, [&] { self().commonDraw(wd); });
  });
}

template <class Derived>
Acad::ErrorStatus TRV_CCPRMEntity<Derived>::getGripPoints(AcDbGripDataPtrArray& grips, const double curViewUnitSize,
                                                          const int gripSize, const AcGeVector3d& curViewDir,
                                                          const int bitflags) const {
  return trvGuarded(this, kTrvNoOpenCheck, Acad::eNotApplicable, [&] {
    // Answering eOk with the array untouched shows the host an entity without grips instead of a
    // failed call. The interface works on a non-const entity, hence nc() in this const method.
    if (Derived::getProtExt() == nullptr) return Acad::eOk;
    return Derived::getProtExt()->getGripPoints(nc(), grips, curViewUnitSize, gripSize, curViewDir, bitflags);
  });
}

template <class Derived>
Acad::ErrorStatus TRV_CCPRMEntity<Derived>::moveGripPointsAt(const AcDbVoidPtrArray& appData,
                                                             const AcGeVector3d& offset, const int bitflags) {
  return trvGuarded(this, kTrvNoOpenCheck, Acad::eNotApplicable, [&] {
    // A zero offset is answered before the indices are unpacked, so the companion is not called
    // for a move that changes nothing.
    if (offset.isZeroLength() || Derived::getProtExt() == nullptr) return Acad::eOk;
    AcDbIntArray indices;
    trvCopyAppData2IntArray(appData, indices);
    return Derived::getProtExt()->moveGripPointsAt(&self(), indices, offset, bitflags);
  });
}

// Builds the stretch points from the grips, so both kinds of editing offer the same positions. The
// view arguments are zero, as no view is involved.
template <class Derived>
Acad::ErrorStatus TRV_CCPRMEntity<Derived>::getStretchPoints(AcGePoint3dArray& stretchPoints) const {
  return trvGuarded(this, kTrvNoOpenCheck, Acad::eNotApplicable, [&] {
    AcDbGripDataPtrArray grips;
    const Acad::ErrorStatus es = getGripPoints(grips, 0.0, 0, AcGeVector3d(), 0);
    trvCopyGripData2PtArray(grips, stretchPoints);
    // The array holds plain pointers and does not free them, so the grip data is deleted here.
    // This must follow the copying of the points, and it also happens when es reports a failure.
    for (int i = 0; i < grips.length(); ++i) delete grips[i];
    return es;
  });
}

template <class Derived>
Acad::ErrorStatus TRV_CCPRMEntity<Derived>::moveStretchPointsAt(const AcDbIntArray& indices,
                                                                const AcGeVector3d& offset) {
  return trvGuarded(this, kTrvNoOpenCheck, Acad::eNotApplicable, [&] {
    // The indices are wrapped as grip application data to reach the three-argument
    // moveGripPointsAt, which unwraps them for the companion. The two-argument overload would take
    // them directly but moves the polyline itself, past the companion. The hull must outlive the
    // call that uses its data.
    TRV_CGripAppDataHull hull;
    trvCopyIntArray2AppData(indices, hull);
    return moveGripPointsAt(hull.getGripAddData(), offset, 0);
  });
}

template <class Derived>
Acad::ErrorStatus TRV_CCPRMEntity<Derived>::transformBy(const AcGeMatrix3d& xform) {
  return trvGuarded(this, kTrvNoOpenCheck, Acad::eNotApplicable, [&] {
    // Without the companion a transformation reports success and leaves the geometry as it was, so
    // a command over a mixed selection is not stopped by this entity.
    return Derived::getProtExt() != nullptr ? Derived::getProtExt()->transformBy(&self(), xform) : Acad::eOk;
  });
}

template <class Derived>
Acad::ErrorStatus TRV_CCPRMEntity<Derived>::explode(AcDbVoidPtrArray& entitySet) const {
  return trvGuarded(this, kTrvNoOpenCheck, Acad::eNotApplicable, [&] {
    // Status 159: the object cannot be exploded.
    return Derived::getProtExt() != nullptr ? Derived::getProtExt()->explode(nc(), entitySet)
                                            : static_cast<Acad::ErrorStatus>(159);
  });
}

template <class Derived>
Acad::ErrorStatus TRV_CCPRMEntity<Derived>::subErase(Adesk::Boolean erasing) {
  return trvGuarded(this, kTrvNoOpenCheck, Acad::eNotApplicable, [&] {
    // The flag goes through unchanged, so this path serves both erasing and unerasing; without the
    // companion both are refused.
    return Derived::getProtExt() != nullptr ? Derived::getProtExt()->subErase(&self(), erasing)
                                            : Acad::eCannotBeErasedByCaller;
  });
}

template <class Derived>
Acad::ErrorStatus TRV_CCPRMEntity<Derived>::decomposeForSave(AcDb::AcDbDwgVersion version, AcDbObject*& replaceObj,
                                                             AcDbObjectId& replaceId, Adesk::Boolean& exchangeXData) {
  return trvGuarded(this, kTrvNoOpenCheck, Acad::eNotApplicable, [&] {
    if (Derived::getProtExt() == nullptr) return Acad::eOk;
    // The interface takes the flag as an int it can change, so it is copied in and written back
    // whatever the status. Without the companion none of the output arguments is touched.
    int exchange = exchangeXData ? 1 : 0;
    const Acad::ErrorStatus es =
        Derived::getProtExt()->decomposeForSave(&self(), version, replaceObj, replaceId, exchange);
    exchangeXData = exchange != 0 ? Adesk::kTrue : Adesk::kFalse;
    return es;
  });
}

template <class Derived>
Acad::ErrorStatus TRV_CCPRMEntity<Derived>::deepClone(AcDbObject* owner, AcDbObject*& clone, AcDbIdMapping& idMap,
                                                      Adesk::Boolean isPrimary) const {
  return trvGuarded(this, kTrvNoOpenCheck, Acad::eNotApplicable, [&] {
    // Copying depends on the module's view interface, not on Derived::getProtExt() as the editing
    // calls do. The lambda names AcDbObject's version explicitly, so the polyline's own cloning is
    // bypassed.
    return trvCloneWithCompanionOnly(TRV_CModuleState::getViewProtExt() != nullptr, this, clone,
                                     [&] { return AcDbObject::deepClone(owner, clone, idMap, isPrimary); });
  });
}

template <class Derived>
Acad::ErrorStatus TRV_CCPRMEntity<Derived>::wblockClone(AcRxObject* owner, AcDbObject*& clone, AcDbIdMapping& idMap,
                                                        Adesk::Boolean isPrimary) const {
  return trvGuarded(this, kTrvNoOpenCheck, Acad::eNotApplicable, [&] {
    // The same condition as in deepClone; the owner is an AcRxObject here because the target of a
    // wblock can be a database, which is not an AcDbObject.
    return trvCloneWithCompanionOnly(TRV_CModuleState::getViewProtExt() != nullptr, this, clone,
                                     [&] { return AcDbObject::wblockClone(owner, clone, idMap, isPrimary); });
  });
}

template <class Derived>
Acad::ErrorStatus TRV_CCPRMEntity<Derived>::getClassID(CLSID* classId) const {
  return trvGuarded(this, kTrvNoOpenCheck, Acad::eNotApplicable, [&] {
    // The entity shows its own class id only while the companion is there; otherwise it passes for
    // a plain polyline.
    if (Derived::getProtExt() == nullptr)
      AcDbPolyline::getClassID(classId);
    else if (classId != nullptr)
      *classId = Derived::kClassId;
    return Acad::eOk;
  });
}

template <class Derived>
Acad::ErrorStatus TRV_CCPRMEntity<Derived>::getGeomExtents(AcDbExtents& extents) const {
  return trvGuarded(this, kTrvNoOpenCheck, Acad::eNotApplicable, [&] {
    // During 3DORBIT the caller gets eOk with its extents unchanged, so a caller that passed fresh
    // extents must not take them for a measured box.
    if (getCurrentCmd() == "3DORBIT") return Acad::eOk;
    TRV_CSimpleDocLockDBX lock;
    return trv_getGeomExtents(this, extents);
  });
}

template <class Derived>
Acad::ErrorStatus TRV_CCPRMEntity<Derived>::getOsnapPoints(AcDb::OsnapMode mode, int gsSelectionMark,
                                                           const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                                           const AcGeMatrix3d& viewXform, AcGePoint3dArray& snapPoints,
                                                           AcDbIntArray& geomIds) const {
  return trvGuarded(this, kTrvNoOpenCheck, Acad::eNotApplicable, [&] {
    TRV_CSimpleDocLockDBX lock;
    return trv_getOsnapPoints(this, mode, gsSelectionMark, pickPoint, lastPoint, viewXform, snapPoints, geomIds);
  });
}

template <class Derived>
Acad::ErrorStatus TRV_CCPRMEntity<Derived>::intersectWith(const AcDbEntity* other, AcDb::Intersect type,
                                                          AcGePoint3dArray& points, int thisGsMarker,
                                                          int otherGsMarker) const {
  return trvGuarded(this, kTrvNoOpenCheck, Acad::eNotApplicable, [&] {
    TRV_CSimpleDocLockDBX lock;
    return trv_intersectWith(this, other, type, points, thisGsMarker, otherGsMarker);
  });
}

template <class Derived>
Acad::ErrorStatus TRV_CCPRMEntity<Derived>::intersectWith(const AcDbEntity* other, AcDb::Intersect type,
                                                          const AcGePlane& projPlane, AcGePoint3dArray& points,
                                                          int thisGsMarker, int otherGsMarker) const {
  return trvGuarded(this, kTrvNoOpenCheck, Acad::eNotApplicable, [&] {
    // TRIM is turned away before any intersection is computed. Other commands get the
    // intersections of the bare polyline here, whereas the overload without a plane asks
    // trv_intersectWith.
    if (getCurrentCmd() == "TRIM") return Acad::eNotApplicable;
    TRV_CSimpleDocLockDBX lock;
    return AcDbPolyline::intersectWith(other, type, projPlane, points, thisGsMarker, otherGsMarker);
  });
}

template <class Derived>
Acad::ErrorStatus TRV_CCPRMEntity<Derived>::getClosestPointTo(const AcGePoint3d& givenPoint, AcGePoint3d& pointOnCurve,
                                                              Adesk::Boolean extend) const {
  return trvGuarded(this, kTrvNoOpenCheck, Acad::eNotApplicable, [&] {
    // Each class keeps its own toggle for the warning during BREAK.
    static bool toggle = false;
    return trvFrameClosestPointTo(static_cast<const AcDbPolyline*>(this), givenPoint, pointOnCurve, extend,
                                  getCurrentCmd() == "BREAK", toggle);
  });
}
