// The set-of-bars view's entity operations. The companion application decides each edit;
// without it the group offers no grips, answers eOk and stays as it is (erase: refused, as
// every laying view). A failure inside the companion is reported once and answered with
// eNotApplicable.
#include "TRV_CRcSoBView.h"
#include "TRV_CViewObject2ARX.h"
#include "trv_layingcompanion.h"
#include "trv_layinglinks.h"

Acad::ErrorStatus TRV_CRcSoBView::audit(AcDbAuditInfo* info) {
  trvAuditLinks(*this, info);
  return trvAskCompanion(this, [&](TRV_CViewObject2ARX* protExt) { return protExt->audit(this, info); });
}

Acad::ErrorStatus TRV_CRcSoBView::getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const {
  TRV_CViewObject2ARX* protExt = getProtExt();
  return protExt != nullptr ? protExt->getPlane(this, plane, planarity) : AcDbPolyline::getPlane(plane, planarity);
}

Acad::ErrorStatus TRV_CRcSoBView::getGripPoints(AcGePoint3dArray&, AcDbIntArray&, AcDbIntArray&) const {
  return Acad::eOk;
}

Acad::ErrorStatus TRV_CRcSoBView::getGripPoints(AcDbGripDataPtrArray& grips, const double, const int,
                                                const AcGeVector3d&, const int) const {
  return companionGrips(grips);
}

Acad::ErrorStatus TRV_CRcSoBView::moveGripPointsAt(const AcDbVoidPtrArray& appData, const AcGeVector3d& offset,
                                                   const int /*bitflags*/) {
  return companionMoveGrips(appData, offset);
}

Acad::ErrorStatus TRV_CRcSoBView::getStretchPoints(AcGePoint3dArray& stretchPoints) const {
  return companionStretchPoints(stretchPoints);
}

// Unlike a single bar, a group passes even a zero stretch on: the companion decides.
Acad::ErrorStatus TRV_CRcSoBView::moveStretchPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) {
  return trvAskCompanion(this,
                         [&](TRV_CViewObject2ARX* protExt) { return protExt->moveStretchPointsAt(this, indices, offset); });
}

Acad::ErrorStatus TRV_CRcSoBView::transformBy(const AcGeMatrix3d& xform) {
  return trvAskCompanion(this, [&](TRV_CViewObject2ARX* protExt) { return protExt->transformBy(this, xform); });
}

void TRV_CRcSoBView::infoEdit() {
  if (TRV_CViewObject2ARX* protExt = getProtExt()) protExt->infoEdit(this);
}
