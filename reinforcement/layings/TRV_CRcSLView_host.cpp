// The set-list view's entity operations: the companion application decides each; without it
// the laying stays as it is and answers eOk (erase: refused). A failure inside the companion
// is reported once and answered with the operation's fixed status.
#include "TRV_CRcSLView.h"
#include "TRV_CViewObject2ARX.h"
#include "trv_layingcompanion.h"
#include "trv_layinglinks.h"
#include "trv_modulefunctions.h"
#include "trv_recordframe.h"

namespace {

constexpr CLSID kClassId = {0x5710D775, 0x44EC, 0x11D3, {0xAD, 0x6A, 0x00, 0x00, 0xC0, 0x86, 0x37, 0x2C}};

}  // namespace

Acad::ErrorStatus TRV_CRcSLView::getClassID(CLSID* classId) const {
  return trvGuarded(this, kTrvNoOpenCheck, Acad::eNotApplicable, [&] {
    trvCompanionClassId<AcDbEntity>(this, classId, kClassId);
    return Acad::eOk;
  });
}

// Unlike the other laying views, a failing companion still leaves the laying in place.
Acad::ErrorStatus TRV_CRcSLView::subErase(Adesk::Boolean erasing) {
  return trvGuarded(this, kTrvNoOpenCheck, Acad::eCannotBeErasedByCaller, [&] {
    TRV_CViewObject2ARX* protExt = getProtExt();
    return protExt != nullptr ? protExt->subErase(this, erasing) : Acad::eCannotBeErasedByCaller;
  });
}

Acad::ErrorStatus TRV_CRcSLView::audit(AcDbAuditInfo* info) {
  trvAuditLinks(*this, info);
  return trvAskCompanion(this, [&](TRV_CViewObject2ARX* protExt) { return protExt->audit(this, info); });
}

Acad::ErrorStatus TRV_CRcSLView::transformBy(const AcGeMatrix3d& xform) {
  return trvAskCompanion(this, [&](TRV_CViewObject2ARX* protExt) { return protExt->transformBy(this, xform); });
}

// The older form of the grips: none, with or without the companion.
Acad::ErrorStatus TRV_CRcSLView::getGripPoints(AcGePoint3dArray&, AcDbIntArray&, AcDbIntArray&) const {
  return Acad::eOk;
}

// The companion's interface has no grip-data entry for laying views yet: no grips.
Acad::ErrorStatus TRV_CRcSLView::getGripPoints(AcDbGripDataPtrArray&, const double, const int, const AcGeVector3d&,
                                               const int) const {
  return Acad::eOk;
}

Acad::ErrorStatus TRV_CRcSLView::moveGripPointsAt(const AcDbVoidPtrArray& appData, const AcGeVector3d& offset,
                                                  const int /*bitflags*/) {
  return companionMoveGrips(appData, offset);
}

Acad::ErrorStatus TRV_CRcSLView::getStretchPoints(AcGePoint3dArray& stretchPoints) const {
  return trvAskCompanion(this, [&](TRV_CViewObject2ARX* protExt) { return protExt->getStretchPoints(this, stretchPoints); });
}

Acad::ErrorStatus TRV_CRcSLView::moveStretchPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) {
  return trvAskCompanion(this,
                      [&](TRV_CViewObject2ARX* protExt) { return protExt->moveStretchPointsAt(this, indices, offset); });
}

void TRV_CRcSLView::infoEdit() {
  if (TRV_CViewObject2ARX* protExt = getProtExt()) protExt->infoEdit(this);
}
