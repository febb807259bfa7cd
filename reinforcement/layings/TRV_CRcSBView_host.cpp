// The single-bar view's entity operations and listing. The companion application decides
// each edit; without it the bar stays as it is and answers eOk (erase: refused, as every
// laying view). The companion's interface offers its general grip and stretch entries,
// which the bar's grip-and-stretch operations use with their flag choosing between them.
#include "TRV_COStream.h"
#include "TRV_CRcSBView.h"
#include "TRV_CRcSoBView.h"
#include "TRV_CSimpleDocLockDBX.h"
#include "TRV_CViewObject2ARX.h"
#include "TRV_DAVTransactionManager.h"
#include "gl_tolerances.h"
#include "trv_barfunctions.h"
#include "trv_capturequeries.h"
#include "trv_layingcompanion.h"
#include "trv_layinglinks.h"
#include "trv_modulefunctions.h"
#include "trv_moduleglue.h"
#include "trv_recordframe.h"
#include "trv_utilities.h"

namespace {

// The id getClassID() hands to the class-id helper as this view's own value. It is part of what
// COM clients know the view by, so it has to stay unchanged.
constexpr CLSID kClassId = {0x5710D775, 0x44EC, 0x11D3, {0xAD, 0x6A, 0x00, 0x00, 0xC0, 0x86, 0x37, 0x2C}};

}  // namespace

// The links are checked first and even without a companion. What that check finds does not enter
// the status returned here, which is the companion's alone.
Acad::ErrorStatus TRV_CRcSBView::audit(AcDbAuditInfo* info) {
  trvAuditLinks(*this, info);
  return trvAskCompanion(this, [&](TRV_CViewObject2ARX* protExt) { return protExt->audit(this, info); });
}

Acad::ErrorStatus TRV_CRcSBView::transformBy(const AcGeMatrix3d& xform) {
  return trvAskCompanion(this, [&](TRV_CViewObject2ARX* protExt) { return protExt->transformBy(this, xform); });
}

Acad::ErrorStatus TRV_CRcSBView::getOffsetCurves(double offsetDist, AcDbVoidPtrArray& offsetCurves) const {
  return trvAskCompanion(this, [&](TRV_CViewObject2ARX* protExt) {
    return protExt->getOffsetCurves(this, offsetDist, offsetCurves);
  });
}

void TRV_CRcSBView::infoEdit() {
  // There is no status to return, so without a companion the call simply ends and the view keeps
  // its data.
  if (TRV_CViewObject2ARX* protExt = getProtExt()) protExt->infoEdit(this);
}

Acad::ErrorStatus TRV_CRcSBView::getClassID(CLSID* classId) const {
  return trvGuarded(this, kTrvNoOpenCheck, Acad::eNotApplicable, [&] {
    trvCompanionClassId<AcDbEntity>(this, classId, kClassId);
    return Acad::eOk;
  });
}

// ---- snaps ----

Acad::ErrorStatus TRV_CRcSBView::getOsnapPoints(AcDb::OsnapMode mode, int gsSelectionMark,
                                                const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                                const AcGeMatrix3d& viewXform, AcGePoint3dArray& snapPoints,
                                                AcDbIntArray& geomIds) const {
  return trvGuarded(this, kTrvNoOpenCheck, Acad::eNotApplicable, [&] {
    // The scope and the lock are declared before the parent is opened and live to the end of the
    // body, so they also cover the general snap call at the bottom.
    TRV_DAVTransactionManager scope(database());
    TRV_CSimpleDocLockDBX lock;
    const TRV_CRcSoBView* parent = getSoBView();
    // Lap points exist only for a bar of a single straight segment. The vertex count is tested
    // before segType(0), and the parent for null before it is asked for its cut display, so the
    // order of these conditions matters.
    if (mode == AcDb::kOsModeNode && numVerts() == 2 && segType(0) == AcDbPolyline::kLine && parent != nullptr &&
        parent->getDrawCutDisplay() == 0) {
      // The lap is in centimetres, the bar in metres once free of the secondary scale. An
      // unset lap (-FLT_MAX) or a bar without length has no lap points.
      const double lap = parent->getLapLength();
      const double length = getLengthInM();
      if (lap > 0.0 && length > GL_EPS) {
        // A lap of 50 on a bar of length 4 gives t = 50 / 100 / 4 = 0.125, an eighth of the bar,
        // measured once from each end.
        const double t = lap / 100.0 / length;
        AcGePoint3d start, end;
        // A lap as long as the bar gives t = 1 and would put each point on the opposite end, so t
        // has to lie strictly between 0 and 1.
        if (t > 0.0 && t < 1.0 && getStartPoint(start) == Acad::eOk && getEndPoint(end) == Acad::eOk) {
          AcGePoint3d point;
          trv_pzzpRX(start, end, t, point);
          snapPoints.append(point);
          trv_pzzpRX(end, start, t, point);
          snapPoints.append(point);
        }
      }
    }
    // The general snaps run in every case, for the node mode too. Lap points found above are
    // already in the array and come first.
    return trv_getOsnapPoints(this, mode, gsSelectionMark, pickPoint, lastPoint, viewXform, snapPoints, geomIds);
  });
}

// ---- grips and stretch ----

Acad::ErrorStatus TRV_CRcSBView::getGripPoints(AcGePoint3dArray&, AcDbIntArray&, AcDbIntArray&) const {
  // Answers eOk without adding a point, so this older form yields no grips. They come from the
  // overload with grip data.
  return Acad::eOk;
}

Acad::ErrorStatus TRV_CRcSBView::getGripPoints(AcDbGripDataPtrArray& grips, const double, const int,
                                               const AcGeVector3d&, const int) const {
  // View size, grip size and view direction are not passed on, so the grips do not depend on the
  // current zoom or view.
  return companionGrips(grips);
}

Acad::ErrorStatus TRV_CRcSBView::getStretchPoints(AcGePoint3dArray& stretchPoints) const {
  return companionStretchPoints(stretchPoints);
}

Acad::ErrorStatus TRV_CRcSBView::moveGripPointsAt(const AcDbVoidPtrArray& appData, const AcGeVector3d& offset,
                                                  const int /*bitflags*/) {
  return companionMoveGrips(appData, offset);
}

Acad::ErrorStatus TRV_CRcSBView::moveStretchPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) {
  // The last argument picks the companion's stretch entry rather than its grip entry, as both go
  // through the same operation.
  return trvGuarded(this, kTrvNoOpenCheck, Acad::eNotApplicable,
                    [&] { return moveGripStretchPointsAt(indices, offset, 1); });
}

// ---- listing ----

void TRV_CRcSBView::list() const {
  trvGuarded(this, kTrvReadOpen, [&] {
    trvBeep << "\n" << trvLoadString(10759, "Stabstahlverlegung") << ", " << trvLoadString(40190, "") << endl;
    if (getBarMark() == nullptr) trvBeep << trvLoadString(40188, "") << endl;
    trvBeep << trvLoadString(1224, "Position") << " : " << getLabel() << endl;
    trvBeep << trvLoadString(10035, "Verlegeart") << " : " << layingTypeAsStr(getLayingType()) << endl;
    // The style's name is known only through the companion, so without it the whole line is left
    // out.
    if (TRV_CViewObject2ARX* protExt = getProtExt())
      trvBeep << trvLoadString(10728, "Stabstahlstil") << " : " << protExt->rcStyleName(getRcStyle()) << endl;
    trvBeep << trvLoadString(1060, "Anfangspunkt") << " : " << getPtInsert() << endl;
    AcGePoint3d end;
    // A bar whose end coincides with its insertion point, within the host's point tolerance, lists
    // the start only.
    if (getEndPoint(end) == Acad::eOk && end != getPtInsert())
      trvBeep << trvLoadString(2009, "Endpunkt") << " : " << end << endl;
    // layer() returns a string the caller has to free. It is copied into layerText first, because
    // the text is printed after the release, and a null result becomes an empty name.
    char* layerName = layer();
    const CString layerText(layerName != nullptr ? layerName : "");
    if (layerName != nullptr) acad_free(layerName);
    trvBeep << trvLoadString(1041, "Layer") << " : " << layerText << endl;
  });
}
