// What the host asks of a bar-mark view: the edit operations it leaves to the companion,
// the listing, the curve queries (from the 3D bar when the view shows one), the view's place
// among its bar mark's views, and the coordinate system and turns of a 3D bar.
#include <cmath>

#include "AcGeInterval.h"
#include "AcUt.h"
#include "AcGePlane.h"
#include "TRV_CBarMark.h"
#include "TRV_CBarMark2ARX.h"
#include "TRV_CGripAppData.h"
#include "TRV_CMeshStyle.h"
#include "TRV_COStream.h"
#include "TRV_CRcBMView.h"
#include "TRV_CRcStyle.h"
#include "TRV_CViewObject2ARX.h"
#include "TRV_DAVTransactionManager.h"
#include "gl_tolerances.h"
#include "trv_modulefunctions.h"
#include "trv_moduleglue.h"
#include "trv_objectopen.h"
#include "trv_polyline.h"
#include "trv_recordframe.h"
#include "trv_utilities.h"

namespace {

// offsetParallel2Vertex reports under this source name, together with the fixed numbers 157 and
// 158, when a vertex cannot be read.
constexpr const char* kMgSource = "viewbmmgdbx";
constexpr CLSID kClassId = {0x01351EF3, 0x5EA5, 0x11D3, {0xAD, 0x79, 0x00, 0x00, 0xC0, 0x86, 0x37, 0x2C}};

// Of a view that is no 3D bar every curve query is the polyline's. The query's own line is
// the report site, so each query reports its first exception.
template <class Bar, class Polyline>
Acad::ErrorStatus curveQuery(const TRV_CRcBMView* view, Bar&& bar, Polyline&& polyline,
                             TRV_SourceSite site = TRV_SourceSite::current()) {
  // The guard gets eNotApplicable as its fallback status. Both callables run inside it, so an
  // exception from the polyline call or from the bar's geometry ends up at the same report site.
  return trvGuarded(
      view, kTrvNoOpenCheck, Acad::eNotApplicable,
      [&] {
        // A 3D bar answers eOk whatever its callable computes. Queries that can miss the bar, such
        // as getParamAtPoint and getDistAtPoint, therefore have a body of their own instead of
        // coming through here.
        if (view->isA3DBar() == 0) return polyline();
        bar(view->get3DBarData());
        return Acad::eOk;
      },
      site);
}

// The first or the last parameter of the bar.
double boundOf(const AcGePolyline3d& bar, bool upper) {
  // The range is asked of the bar itself, so the start and end parameters follow its own
  // parametrization and need not match the vertex numbers of the polyline.
  AcGeInterval interval;
  bar.getInterval(interval);
  return upper ? interval.upperBound() : interval.lowerBound();
}

}  // namespace

// ---- left to the companion ----

void TRV_CRcBMView::infoEdit() {
  // Without a companion the request is dropped silently.
  if (TRV_CViewObject2ARX* protExt = getProtExt()) protExt->infoEdit(this);
}

// With no companion the answer is 0, so the host sees the edit as not available for the selection.
int TRV_CRcBMView::infoEditMultiEnabled(const AcDbObjectIdArray& ids) const {
  TRV_CViewObject2ARX* protExt = getProtExt();
  return protExt != nullptr ? protExt->infoEditMultiEnabled(this, ids) : 0;
}

// Answers 0 without a companion, in line with explode, which then returns an error status instead
// of entities.
int TRV_CRcBMView::trviExplodeEnabled() const {
  TRV_CViewObject2ARX* protExt = getProtExt();
  return protExt != nullptr ? protExt->trviExplodeEnabled(this) : 0;
}

// The older form of the grips: none, with or without the companion.
Acad::ErrorStatus TRV_CRcBMView::getGripPoints(AcGePoint3dArray&, AcDbIntArray&, AcDbIntArray&) const {
  // The three arrays are left as the caller passed them, and eOk tells the host that this is not
  // an error.
  return Acad::eOk;
}

// The companion appends the grips. With no companion the array stays untouched and the status is
// still eOk, so a view without grips is not taken for a failure.
Acad::ErrorStatus TRV_CRcBMView::getGripPoints(AcDbGripDataPtrArray& grips, const double curViewUnitSize,
                                               const int gripSize, const AcGeVector3d& curViewDir,
                                               const int bitflags) const {
  return trvGuarded(this, kTrvNoOpenCheck, Acad::eNotApplicable, [&] {
    TRV_CViewObject2ARX* protExt = getProtExt();
    if (protExt == nullptr) return Acad::eOk;
    // The companion's method takes a non-const view while the host asks through a const one, hence
    // the cast.
    return protExt->getGripPoints(const_cast<TRV_CRcBMView*>(this), grips, curViewUnitSize, gripSize, curViewDir,
                                  bitflags);
  });
}

// Works in three steps: drop an empty move, turn the host's opaque grip data into plain indices,
// and let the companion move those grips.
Acad::ErrorStatus TRV_CRcBMView::moveGripPointsAt(const AcDbVoidPtrArray& appData, const AcGeVector3d& offset,
                                                  const int bitflags) {
  return trvGuarded(this, kTrvNoOpenCheck, Acad::eNotApplicable, [&] {
    // A grip picked and let go again: nothing to move.
    if (!isNewObject() && offset.isZeroLength()) return Acad::eOk;
    // A new object gets this far even with a zero offset, so the companion still hears of it.
    // Without a companion the move counts as done and nothing changes.
    TRV_CViewObject2ARX* protExt = getProtExt();
    if (protExt == nullptr) return Acad::eOk;
    AcDbIntArray indices;
    // The companion knows grips by number, so the numbers are taken out of the application data
    // before the call.
    trvCopyAppData2IntArray(appData, indices);
    return protExt->moveGripPointsAt(this, indices, offset, bitflags);
  });
}

// Without a companion the array stays as it came in and the host gets eOk: the view then offers no
// stretch points of its own.
Acad::ErrorStatus TRV_CRcBMView::getStretchPoints(AcGePoint3dArray& stretchPoints) const {
  return trvGuarded(this, kTrvNoOpenCheck, Acad::eNotApplicable, [&] {
    TRV_CViewObject2ARX* protExt = getProtExt();
    return protExt != nullptr ? protExt->getStretchPoints(this, stretchPoints) : Acad::eOk;
  });
}

// The indices are passed on unchanged, so they have to refer to the points that getStretchPoints
// delivered.
Acad::ErrorStatus TRV_CRcBMView::moveStretchPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) {
  return trvGuarded(this, kTrvNoOpenCheck, Acad::eNotApplicable, [&] {
    TRV_CViewObject2ARX* protExt = getProtExt();
    return protExt != nullptr ? protExt->moveStretchPointsAt(this, indices, offset) : Acad::eOk;
  });
}

// The base class is not called here, so how the polyline moves is up to the companion. Without
// one, eOk is returned and the view stays where it is. The 3D bar has its own path in
// transformBy3DBar.
Acad::ErrorStatus TRV_CRcBMView::transformBy(const AcGeMatrix3d& xform) {
  return trvGuarded(this, kTrvNoOpenCheck, Acad::eNotApplicable, [&] {
    TRV_CViewObject2ARX* protExt = getProtExt();
    return protExt != nullptr ? protExt->transformBy(this, xform) : Acad::eOk;
  });
}

// Unlike the move operations, this one does not answer eOk without a companion: the caller would
// take an empty entity set for a finished explode.
Acad::ErrorStatus TRV_CRcBMView::explode(AcDbVoidPtrArray& entitySet) const {
  return trvGuarded(this, kTrvNoOpenCheck, Acad::eNotApplicable, [&] {
    TRV_CViewObject2ARX* protExt = getProtExt();
    return protExt != nullptr ? protExt->explode(this, entitySet) : static_cast<Acad::ErrorStatus>(159);
  });
}

// Erasing needs the companion. Without it the view refuses with eCannotBeErasedByCaller, and the
// same answer is given when an erase is to be undone, since erasing is not looked at here.
Acad::ErrorStatus TRV_CRcBMView::subErase(Adesk::Boolean erasing) {
  return trvGuarded(this, kTrvNoOpenCheck, Acad::eNotApplicable, [&] {
    TRV_CViewObject2ARX* protExt = getProtExt();
    return protExt != nullptr ? protExt->subErase(this, erasing) : Acad::eCannotBeErasedByCaller;
  });
}

// With no companion there is nothing to check, and the audit goes on with eOk.
Acad::ErrorStatus TRV_CRcBMView::audit(AcDbAuditInfo* info) {
  return trvGuarded(this, kTrvNoOpenCheck, Acad::eNotApplicable, [&] {
    TRV_CViewObject2ARX* protExt = getProtExt();
    return protExt != nullptr ? protExt->audit(this, info) : Acad::eOk;
  });
}

// The id comes from trvCompanionClassId, which gets AcDbPolyline as the base class and kClassId as
// this class's own id. The result is eOk in any case that does not throw.
Acad::ErrorStatus TRV_CRcBMView::getClassID(CLSID* classId) const {
  return trvGuarded(this, kTrvNoOpenCheck, Acad::eNotApplicable, [&] {
    trvCompanionClassId<AcDbPolyline>(this, classId, kClassId);
    return Acad::eOk;
  });
}

// Calls the companion's getOffsetCurvesBM. Without a companion the caller receives eOk and an
// array to which nothing was added, so it should look at the array as well as the status.
Acad::ErrorStatus TRV_CRcBMView::getOffsetCurves(double offsetDist, AcDbVoidPtrArray& offsetCurves) const {
  return trvGuarded(this, kTrvNoOpenCheck, Acad::eNotApplicable, [&] {
    TRV_CViewObject2ARX* protExt = getProtExt();
    return protExt != nullptr ? protExt->getOffsetCurvesBM(this, offsetDist, offsetCurves) : Acad::eOk;
  });
}

// ---- listing ----

void TRV_CRcBMView::list() const {
  // Everything is read under a read-open check, and a missing bar mark, style, companion or layer
  // name just shortens the listing or leaves a blank.
  trvGuarded(this, kTrvReadOpen, [&] {
    const CString extract = trvLoadString(10682, "Stabstahlauszug");
    CString title;
    // The title depends on the view type. A type not named here keeps an empty title, and the line
    // then begins with the comma.
    switch (m_ViewType) {
      case kOrig_BM:
        title = extract;
        break;
      case kFormwork_BM:
        // Format takes variable arguments, so the CString has to be cast to a character pointer.
        // The loaded text must keep exactly one %s for it.
        title.Format(trvLoadString(10744, "%s in der Schalung"), static_cast<const char*>(extract));
        break;
      case kCopy_BM:
        title = trvLoadString(10732, "Auszugskopie");
        break;
      case kVE_BM:
        title = trvLoadString(10646, "VE") + "-" + trvLoadString(10643, "Verlegung");
        break;
      default:
        break;
    }
    // The mark may be null. The calls below that need it test for that, and the bar count falls
    // back to 0.0.
    const TRV_CBarMark* mark = getBarMark();
    trvBeep << title << ", " << trvLoadString(1224, "Position") << " " << getLabel() << " \n"
            << trvLoadString(10659, "Biegeform") << " :";
    // The bending form is printed by the bar mark's companion, a different object from the view's
    // companion used further down.
    if (TRV_CBarMark2ARX* marks = TRV_CBarMark::getProtExt(); marks != nullptr && mark != nullptr)
      marks->listBendingForm(mark, 1, 0);
    // A view of type kVE_BM gets no count of placed bars.
    if (m_ViewType != kVE_BM)
      trvBeep << "\t" << (mark != nullptr ? mark->getRealNumberOfBars(1, 1, CString()) : 0.0) << " "
              << trvLoadString(40179, "verlegte Eisen");
    trvBeep << endl;
    if (TRV_CViewObject2ARX* protExt = getProtExt()) {
      // A view has either a bar style or, failing that, a mesh style, and the label changes with
      // it. The names come from the companion, so without it neither line appears.
      if (const TRV_CRcStyle* style = getRcStyle())
        trvBeep << trvLoadString(10728, "Stabstahlstil") << " : " << protExt->rcStyleName(style) << endl;
      else
        trvBeep << trvLoadString(40195, "Mattenstil") << " : " << protExt->meshStyleName(getMeshStyle()) << endl;
    }
    // The escape \xFC is the u umlaut in Latin-1. It ends by itself because the g after it is no
    // hexadecimal digit; a letter from a to f there would have to be split off into its own
    // literal.
    trvBeep << trvLoadString(515, "Einf\xFCgepunkt") << " : " << m_InsertPt << endl;
    // The host hands out a copy of the layer name that the caller owns, so it is released after
    // printing.
    char* layerName = layer();
    trvBeep << trvLoadString(1041, "Layer") << " : " << (layerName != nullptr ? layerName : "") << endl;
    acad_free(layerName);
  });
}

// ---- curve queries ----

Acad::ErrorStatus TRV_CRcBMView::getStartPoint(AcGePoint3d& point) const {
  // For a 3D bar this is a point in space from m_3DBar, while the polyline can only give a point
  // in its own plane.
  return curveQuery(
      this, [&](const AcGePolyline3d& bar) { point = bar.startPoint(); },
      [&] { return AcDbPolyline::getStartPoint(point); });
}

Acad::ErrorStatus TRV_CRcBMView::getEndPoint(AcGePoint3d& point) const {
  return curveQuery(
      this, [&](const AcGePolyline3d& bar) { point = bar.endPoint(); },
      [&] { return AcDbPolyline::getEndPoint(point); });
}

// Goes through boundOf, so it gives the lower end of the bar's interval and not a fixed 0.0.
Acad::ErrorStatus TRV_CRcBMView::getStartParam(double& param) const {
  return curveQuery(
      this, [&](const AcGePolyline3d& bar) { param = boundOf(bar, false); },
      [&] { return AcDbPolyline::getStartParam(param); });
}

// The upper end of the interval that getStartParam opens. Callers stepping along the view should
// take both from here, since a 3D bar and the polyline may count differently.
Acad::ErrorStatus TRV_CRcBMView::getEndParam(double& param) const {
  return curveQuery(
      this, [&](const AcGePolyline3d& bar) { param = boundOf(bar, true); },
      [&] { return AcDbPolyline::getEndParam(param); });
}

// The parameter has to be one of the active curve: a value taken from the polyline of a 3D view
// need not mean the same place on the bar.
Acad::ErrorStatus TRV_CRcBMView::getPointAtParam(double param, AcGePoint3d& point) const {
  return curveQuery(
      this, [&](const AcGePolyline3d& bar) { point = bar.evalPoint(param); },
      [&] { return AcDbPolyline::getPointAtParam(param, point); });
}

// Has its own guarded body because curveQuery would answer eOk even for a point that is not on the
// bar.
Acad::ErrorStatus TRV_CRcBMView::getParamAtPoint(const AcGePoint3d& point, double& param) const {
  return trvGuarded(this, kTrvNoOpenCheck, Acad::eNotApplicable, [&] {
    if (isA3DBar() == 0) return AcDbPolyline::getParamAtPoint(point, param);
    // A point off the bar has no parameter: saying eOk with 0.0 would place it at the start.
    if (m_3DBar.isOn(point, param)) return Acad::eOk;
    param = 0.0;
    return Acad::eInvalidInput;
  });
}

// The length is measured from parameter 0.0 and not from the value of getStartParam.
// getParamAtDist and getPointAtDist measure from the same place, so the three agree with each
// other.
Acad::ErrorStatus TRV_CRcBMView::getDistAtParam(double param, double& dist) const {
  return curveQuery(
      this, [&](const AcGePolyline3d& bar) { dist = bar.length(0.0, param); },
      [&] { return AcDbPolyline::getDistAtParam(param, dist); });
}

// The inverse of getDistAtParam: it looks for the parameter at which the length from 0.0 reaches
// dist.
Acad::ErrorStatus TRV_CRcBMView::getParamAtDist(double dist, double& param) const {
  return curveQuery(
      this, [&](const AcGePolyline3d& bar) { param = bar.paramAtLength(0.0, dist); },
      [&] { return AcDbPolyline::getParamAtDist(dist, param); });
}

Acad::ErrorStatus TRV_CRcBMView::getPointAtDist(double dist, AcGePoint3d& point) const {
  // Two steps in one: the distance becomes a parameter, as in getParamAtDist, and the parameter
  // becomes a point.
  return curveQuery(
      this, [&](const AcGePolyline3d& bar) { point = bar.evalPoint(bar.paramAtLength(0.0, dist)); },
      [&] { return AcDbPolyline::getPointAtDist(dist, point); });
}

// Finds the parameter of the point first and then measures up to it, so a point off the bar has no
// distance either.
Acad::ErrorStatus TRV_CRcBMView::getDistAtPoint(const AcGePoint3d& point, double& dist) const {
  return trvGuarded(this, kTrvNoOpenCheck, Acad::eNotApplicable, [&] {
    if (isA3DBar() == 0) return AcDbPolyline::getDistAtPoint(point, dist);
    double param = 0.0;
    // Here dist keeps the caller's value on failure, whereas getParamAtPoint resets its result to
    // 0.0.
    if (!m_3DBar.isOn(point, param)) return Acad::eInvalidInput;
    dist = m_3DBar.length(0.0, param);
    return Acad::eOk;
  });
}

Acad::ErrorStatus TRV_CRcBMView::getFirstDeriv(double param, AcGeVector3d& firstDeriv) const {
  return curveQuery(
      this, [&](const AcGePolyline3d&) { firstDeriv = AcGeVector3d::kXAxis; },
      [&] { return AcDbPolyline::getFirstDeriv(param, firstDeriv); });
}

Acad::ErrorStatus TRV_CRcBMView::getFirstDeriv(const AcGePoint3d& point, AcGeVector3d& firstDeriv) const {
  return curveQuery(
      this,
      [&](const AcGePolyline3d& bar) {
        double param = 0.0;
        const Acad::ErrorStatus es = getParamAtPoint(point, param);
        if (es != Acad::eOk) trvAssertFailed(acadErrorStatusText(es), kSource, __LINE__);
        AcGeVector3dArray derivatives;
        // Order 1 asks for the first derivative, which comes back at index 0. An empty array gives
        // the zero vector, so index 0 is not read unchecked.
        bar.evalPoint(param, 1, derivatives);
        firstDeriv = derivatives.isEmpty() ? AcGeVector3d() : derivatives[0];
      },
      [&] { return AcDbPolyline::getFirstDeriv(point, firstDeriv); });
}

Acad::ErrorStatus TRV_CRcBMView::getSecondDeriv(double param, AcGeVector3d& secondDeriv) const {
  return curveQuery(
      this, [&](const AcGePolyline3d&) { secondDeriv = AcGeVector3d::kXAxis; },
      [&] { return AcDbPolyline::getSecondDeriv(param, secondDeriv); });
}

Acad::ErrorStatus TRV_CRcBMView::getSecondDeriv(const AcGePoint3d& point, AcGeVector3d& secondDeriv) const {
  return curveQuery(
      this, [&](const AcGePolyline3d&) { secondDeriv = AcGeVector3d::kXAxis; },
      [&] { return AcDbPolyline::getSecondDeriv(point, secondDeriv); });
}

// A flat polyline is planar by nature, so only a 3D bar has to be tested. The plane found on the
// way is thrown away; getPlane is the call that returns it.
Adesk::Boolean TRV_CRcBMView::isPlanar() const {
  return trvGuarded(this, kTrvNoOpenCheck, Adesk::Boolean(Adesk::kTrue), [&] {
    if (isA3DBar() == 0) return Adesk::Boolean(Adesk::kTrue);
    AcGePlane plane;
    return m_3DBar.isPlanar(plane) ? Adesk::Boolean(Adesk::kTrue) : Adesk::Boolean(Adesk::kFalse);
  });
}

Acad::ErrorStatus TRV_CRcBMView::getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const {
  return trvGuarded(this, kTrvNoOpenCheck, Acad::eNotApplicable, [&] {
    if (isA3DBar() == 0) return AcDbPolyline::getPlane(plane, planarity);
    // The plane is found in a local first, so a bar that does not lie in one plane leaves the
    // caller's plane and planarity as they were.
    AcGePlane found;
    if (!m_3DBar.isPlanar(found)) return static_cast<Acad::ErrorStatus>(158);
    plane = found;
    planarity = AcDb::kPlanar;
    return Acad::eOk;
  });
}

// While m_ExInFwReestablish is set the view keeps its length, and the caller is told eOk. The
// write-open check still applies in that case.
Acad::ErrorStatus TRV_CRcBMView::extend(double newParam) {
  return trvGuarded(this, kTrvWriteOpen, Acad::eNotApplicable, [&] {
    return m_ExInFwReestablish != 0 ? Acad::eOk : AcDbPolyline::extend(newParam);
  });
}

// Follows the same rule as the extension by parameter: no change while m_ExInFwReestablish is set.
Acad::ErrorStatus TRV_CRcBMView::extend(Adesk::Boolean extendStart, const AcGePoint3d& toPoint) {
  return trvGuarded(this, kTrvWriteOpen, Acad::eNotApplicable, [&] {
    return m_ExInFwReestablish != 0 ? Acad::eOk : AcDbPolyline::extend(extendStart, toPoint);
  });
}

// ---- the view among its bar mark's views ----

namespace {

// A linear search that gives the first match, or -1. A null id is turned away first, so it cannot
// match a null entry in the list.
int indexIn(const AcDbObjectIdArray& ids, const AcDbObjectId& id) {
  if (id.isNull()) return -1;
  for (int i = 0; i < ids.length(); ++i)
    if (ids[i] == id) return i;
  return -1;
}

}  // namespace

// A view without an object id of its own, such as a copy outside the database, is looked up under
// the id of its source. The index counts from 0, and -1 means no bar mark or not in the list.
int TRV_CRcBMView::getViewIndex() const {
  const TRV_CBarMark* mark = getBarMark();
  if (mark == nullptr) return -1;
  return indexIn(mark->getViewIds(), objectId().isNull() ? getSourceId() : objectId());
}

// The same search as getViewIndex, but among the children of the set of bars. The result is -1 if
// there is no set, if it cannot be opened or if it has no child list.
int TRV_CRcBMView::getViewIndexSoB() const {
  if (m_SetOfBarId.isNull()) return -1;
  TRV_DAVTransactionManager scope(database());
  const TRV_CViewObject* setOfBars = trvGetObject<TRV_CViewObject>(scope, m_SetOfBarId, AcDb::kForRead, true, 1);
  const AcDbObjectIdArray* children = setOfBars != nullptr ? setOfBars->getChildIdList() : nullptr;
  return children != nullptr ? indexIn(*children, objectId().isNull() ? getSourceId() : objectId()) : -1;
}

// The children belong to the bar mark, so the number is one of the mark's and not of this view.
// Without a mark the result is null.
const TRV_CRcSLView* TRV_CRcBMView::getChildNrView(int n) const {
  TRV_DAVTransactionManager scope(database());
  const TRV_CBarMark* mark = getBarMark();
  return mark != nullptr ? mark->getChildNr(n) : nullptr;
}

// The writable twin of getChildNrView: it needs the mark through getBarMarkNc and can equally give
// null.
TRV_CRcSLView* TRV_CRcBMView::getChildNrViewNc(int n) {
  TRV_DAVTransactionManager scope(database());
  TRV_CBarMark* mark = getBarMarkNc();
  return mark != nullptr ? mark->getChildNrNc(n) : nullptr;
}

int TRV_CRcBMView::isObliqueSide(int side) const {
  const TRV_CBarMark* mark = getBarMark();
  if (mark == nullptr) return 0;
  // A start hook is side 0 and pushes the sides of the shape up by one. For shape 3 the oblique
  // sides are 1 and 3 without a start hook, and 2 and 4 with one.
  const int h = mark->getHookValues().m_HookType[0] != 0 ? 1 : 0;
  switch (static_cast<int>(mark->getShape())) {
    case 3:
    case 27:
    case 4:
    case 30:
    case 5:
    case 35:
      return side == h + 1 || side == h + 3 ? 1 : 0;
    // These two shapes use fixed side numbers; h plays no part in them.
    case 11:
    case 15:
      return side == 2 || side == 4 ? 1 : 0;
    case 2:
      // Without a start hook these are sides 0 and 2, with one they are 1 and 3.
      return side == h || side == h + 2 ? 1 : 0;
    case 1:
    case 36:
      return side == 1 ? 1 : 0;
    case 14:
      return side == 0 ? 1 : 0;
    default:
      return 0;
  }
}

// Tells whether dir runs along the segment from vertex to vertex + 1, either way. The caller has
// to pass a vertex that has a successor, since both are read by index.
int TRV_CRcBMView::offsetParallel2Vertex(unsigned int vertex, const AcGeVector3d& dir) const {
  const AcGeVector3d n = normal();
  const AcGeVector3d xAxis = trv_GetArbitraryXAxis(n);
  AcGePoint3d from, to;
  Acad::ErrorStatus es = getPointAt(vertex, from);
  if (es != Acad::eOk) trvAssertFailed(acadErrorStatusText(es), kMgSource, 157);
  es = getPointAt(vertex + 1, to);
  if (es != Acad::eOk) trvAssertFailed(acadErrorStatusText(es), kMgSource, 158);
  // Both angles are taken from the same axis about the same normal, so the choice of axis cancels
  // out. With dir at 30 and the segment at 210 degrees they differ by half a turn, which counts as
  // parallel.
  const double d = trv_wmod(xAxis.angleTo(dir, n) - xAxis.angleTo(to - from, n));
  // Three values are compared because rounding can leave equal directions just above 0 or just
  // below a full turn.
  return gl_equal(d, 0.0) || gl_equal(d, GL_PI) || gl_equal(d, GL_2PI) ? 1 : 0;
}

// ---- the 3D bar ----

int TRV_CRcBMView::get3DBarCoord(AcGePoint3d& origin, AcGeVector3d& xAxis, AcGeVector3d& yAxis,
                                 AcGeVector3d& zAxis, const AcGePoint3dArray* points) const {
  // Returns before touching the arguments. get3DBarViewMatrices relies on this: the world axes it
  // put in beforehand remain.
  if (isA3DBar() == 0) return 0;
  AcGePoint3dArray own;
  if (points == nullptr) {
    get3DBarPts(own);
    points = &own;
  }
  // The caller's points or the view's own serve alike from here on. With points passed in, the bar
  // still has to exist but its own points are not read.
  const AcGePoint3dArray& p = *points;
  const int n = p.length();
  int i = 0;
  // The first leg of some length gives the X axis ...
  for (; i < n - 1; ++i) {
    origin = p[i];
    xAxis = p[i + 1] - p[i];
    if (xAxis.length() > GL_EPS) break;
  }
  if (xAxis.length() > GL_EPS) xAxis.normalize();
  // ... and the next one off its line the plane.
  AcGeVector3d w;
  // The search goes on from the leg that gave the X axis. That leg is parallel to itself and is
  // passed over, as are legs of no length and those in line with it.
  for (; i < n - 1; ++i) {
    w = p[i + 1] - p[i];
    if (w.length() > GL_EPS && !w.isParallelTo(xAxis)) break;
  }
  int result = 0;
  if (i < n - 1) {
    zAxis = xAxis.crossProduct(w.normal());
    result = 1;
  } else {
    // All legs lie on one line, so the plane comes from the view's normal. The X axis is then
    // replaced too and no longer follows the bar; the result 0 tells the caller.
    zAxis = normal().normal();
    xAxis = trv_GetArbitraryXAxis(zAxis);
  }
  // Makes a right-handed system square to the X axis, with Z against the first cross product. With
  // legs along (1,0,0) and (0,1,0), zAxis is first (0,0,1), yAxis becomes (0,-1,0) and zAxis ends
  // as (0,0,-1).
  yAxis = xAxis.crossProduct(zAxis).normal();
  zAxis = xAxis.crossProduct(yAxis).normal();
  return result;
}

void TRV_CRcBMView::get3DBarViewMatrices(AcGeMatrix3d& toWorld, AcGeMatrix3d& turnX, AcGeMatrix3d& turnY,
                                         double rotX, double rotY) const {
  AcGePoint3d origin;
  AcGeVector3d xAxis = AcGeVector3d::kXAxis, yAxis = AcGeVector3d::kYAxis, zAxis = AcGeVector3d::kZAxis;
  // A view without a 3D bar has no system of its own: it stays where it is.
  get3DBarCoord(origin, xAxis, yAxis, zAxis);
  // Carries the bar's origin and axes onto those of the world. With the starting values above, as
  // for a view without a 3D bar, it is the identity.
  toWorld = AcGeMatrix3d::alignCoordSys(origin, xAxis, yAxis, zAxis, AcGePoint3d::kOrigin, AcGeVector3d::kXAxis,
                                        AcGeVector3d::kYAxis, AcGeVector3d::kZAxis);
  // The turns are about world axes through the origin, so they fit only a bar that toWorld has
  // already moved there. Angles within GL_EPS give an exact identity, which rotate3DBarToZero can
  // skip.
  turnX = std::fabs(rotX) <= GL_EPS ? AcGeMatrix3d() : AcGeMatrix3d::rotation(rotX, AcGeVector3d::kXAxis);
  turnY = std::fabs(rotY) <= GL_EPS ? AcGeMatrix3d() : AcGeMatrix3d::rotation(rotY, AcGeVector3d::kYAxis);
}

// Moves just m_3DBar. The polyline of the view stays, so anyone who needs both in step has to
// transform both.
Acad::ErrorStatus TRV_CRcBMView::transformBy3DBar(const AcGeMatrix3d& xform) {
  m_3DBar.transformBy(xform);
  return Acad::eOk;
}

void TRV_CRcBMView::rotate3DBarToZero(int apply, AcGeMatrix3d* matrices) {
  // The class's own matrices, kept for the module's lifetime.
  static AcGeMatrix3d own[3];
  // Without matrices from the caller the shared static ones are filled, and the next such call
  // overwrites them, whichever view makes it.
  if (matrices == nullptr) matrices = own;
  double rotX = 0.0, rotY = 0.0;
  // The turns are stored with the bar mark and used for the original view alone; other view types
  // are aligned but not turned.
  if (m_ViewType == kOrig_BM) {
    if (const TRV_CBarMark* mark = getBarMark()) {
      rotX = mark->get3DBarRotationX();
      rotY = mark->get3DBarRotationY();
    }
  }
  get3DBarViewMatrices(matrices[0], matrices[1], matrices[2], rotX, rotY);
  // With apply at 0 the call just fills the matrices and leaves the bar as it is.
  if (apply == 0) return;
  // The order matters: align first, then turn about X, then about Y. Identities are skipped so
  // that the bar is not recalculated for nothing.
  for (int i = 0; i < 3; ++i)
    if (!matrices[i].isEqualTo(AcGeMatrix3d::kIdentity)) transformBy3DBar(matrices[i]);
}
