// The shape corrections of a bar-mark view before it is dimensioned or outlined (scaling,
// the B2 lock, the E3 upbending, the offset legs of "33"), hooks added to and removed from
// the view's polyline, and the directions end markers, dimension texts and the polyline angle
// follow.
#include <cmath>

#include "AcGeCircArc3d.h"
#include "AcGeLine3d.h"
#include "AcGeLineSeg3d.h"
#include "AcGeMatrix3d.h"
#include "AcGiTextStyle.h"
#include "TRV_CBarMark.h"
#include "TRV_CMeshStyle.h"
#include "TRV_CRcBMView.h"
#include "TRV_CRcParam.h"
#include "TRV_CRcStyle.h"
#include "gl_tolerances.h"
#include "trv_hookcorrection.h"
#include "trv_leglengths.h"
#include "trv_moduleglue.h"
#include "trv_polyline.h"
#include "trv_stirrupdims.h"
#include "trv_utilities.h"

namespace {

// The lines the assertion boxes of these routines have always named.
constexpr int kLineSpiralMid = 2602;
constexpr int kLineAddHookBulge = 3363;
constexpr int kLineRemoveHookSeg = 2437;
constexpr int kLineRemoveHookVertex = 2446;
constexpr int kLine1stVec = 3117;

// Reports a bad status in the assertion box and returns true, but stops nothing. Callers that
// ignore the result carry on with whatever their output variable held before the call.
bool failed(Acad::ErrorStatus es, int line) {
  if (es == Acad::eOk) return false;
  trvAssertFailed(acadErrorStatusText(es), TRV_CRcBMView::kSource, line);
  return true;
}

// A vertex that can't be read gives the box and then the default point, the origin, so callers get
// usable coordinates but not a failure signal.
AcGePoint3d pointAt(const AcDbPolyline& pl, int index, int line) {
  AcGePoint3d point;
  failed(pl.getPointAt(static_cast<unsigned>(index), point), line);
  return point;
}

void setPoint(AcDbPolyline& pl, int index, const AcGePoint3d& point) {
  failed(trvSetPointAt(pl, static_cast<unsigned>(index), point), __LINE__);
}

// A degenerate leg has no direction: zero rather than NaN.
AcGeVector3d unit(const AcGeVector3d& v) {
  const double length = v.length();
  return length > GL_EPS && std::isfinite(length) ? v / length : AcGeVector3d();
}

// The viewport text-block correction divides only where it can (G5).
double textBlockCorrection(const TRV_CViewObject& view) {
  const TRV_CRcParam* params = TRV_CRcParam::instance(view.database());
  const double c = view.getViewportTBCorrection();
  // The result is used as a divisor by the hook routines, so 0, nearly 0 and non-finite
  // corrections become 1.0, as does a database without parameters or with the 152 display off.
  if (params == nullptr || params->get152Display() == 0 || !std::isfinite(c) || std::fabs(c) <= GL_EPS) return 1.0;
  return c;
}

double segmentLength(const AcDbPolyline& pl, int index) {
  // A polyline with fewer than two vertices makes the caller's n - 2 negative. That counts as
  // length 0 and avoids the cast to a huge unsigned index.
  if (index < 0) return 0.0;
  if (pl.segType(static_cast<unsigned>(index)) == AcDbPolyline::kArc) {
    AcGeCircArc3d arc;
    if (failed(pl.getArcSegAt(static_cast<unsigned>(index), arc), __LINE__)) return 0.0;
    return arc.length(arc.startAng(), arc.endAng());
  }
  AcGeLineSeg3d seg;
  if (failed(pl.getLineSegAt(static_cast<unsigned>(index), seg), __LINE__)) return 0.0;
  return seg.length();
}

bool hasHook(const TRV_CHookValues& hooks, int end) { return hooks.m_HookType[end] != TRV_CNBEnums::kNoHook; }

// ---- what the routines read of the view ----

double barDiameter(const TRV_CRcBMView& view) {
  const TRV_CBarMark* mark = view.getBarMark();
  // Real diameter divided by 1000, so 12 gives 0.012. Without a bar mark the result is 0, and the
  // offsets built on it vanish.
  return mark != nullptr ? mark->getRealDiameter() / 1000.0 : 0.0;
}

// 1 past a start hook.
int startHookShift(const TRV_CRcBMView& view) {
  const TRV_CBarMark* mark = view.getBarMark();
  return mark != nullptr && hasHook(mark->getHookValues(), 0) ? 1 : 0;
}

int shapeForm(const TRV_CRcBMView& view) {
  const TRV_CBarMark* mark = view.getBarMark();
  // No bar mark gives -1, which matches no case, so the form switches fall to their default.
  return mark != nullptr ? static_cast<int>(mark->getShape()) : -1;
}

}  // namespace

// ---- scaling ----

void TRV_CRcBMView::correct4ScaleFactor(AcDbPolyline& shape, AcGePolyline3d& bar) const {
  // Both corrections come before the scaling so that their new vertices are scaled with the rest.
  // They edit the work polyline, while the scaling centre is read from the view's own vertices and
  // therefore doesn't move with them.
  if (isToDrawSchematic()) makeSchematic(shape);
  if (isToDrawB2LockVisible()) makeB2LockVisible(shape, 0);
  const double f = getScaleFactor();
  // A factor of 0 or not finite from a file would collapse the shape: it counts as 1 (G5).
  if (!std::isfinite(f) || std::fabs(f) <= GL_EPS || gl_equal(f, 1.0, GL_EPS)) return;
  const AcGeMatrix3d scaling = AcGeMatrix3d::scaling(f, getPt4Scaling());
  // One of the two geometries is scaled: a 3D bar leaves the flat shape at its unscaled size.
  if (isA3DBar())
    bar.transformBy(scaling);
  else
    failed(shape.transformBy(scaling), __LINE__);
}

// The fixed point of the scaling, chosen by form from the view's stored polyline. Where h is used,
// a start hook moves the index on by one: form 20 takes vertex 2 without a hook and vertex 3 with
// one. An unlisted form, or a view without a bar mark, takes the first vertex after the hook.
AcGePoint3d TRV_CRcBMView::getPt4Scaling() const {
  const int h = startHookShift(*this);
  switch (shapeForm(*this)) {
    case 0:
    case 1:
    case 36:
      return pointAt(*this, 3, __LINE__);
    case 2:
    case 20:
    case 31:
    case 33:
      return pointAt(*this, h + 2, __LINE__);
    case 12:
    case 13:
    case 38:
      return getSpiralPtMid();
    case 14:
      return pointAt(*this, 2, __LINE__);
    case 18:
    case 19:
    case 23:
    case 24:
    case 25:
    case 28:
      return pointAt(*this, h + 1, __LINE__);
    default:
      return pointAt(*this, h, __LINE__);
  }
}

AcGePoint3d TRV_CRcBMView::getStartPointScaled(const AcDbPolyline* shape) const {
  AcGePoint3d q;
  failed((shape != nullptr ? shape : this)->getStartPoint(q), __LINE__);
  // The centre comes from the view even when another polyline is passed in. With the centre at x =
  // 1, a start at x = 3 and factor 1.5, the result is x = 1 + 2 * 1.5 = 4.
  const AcGePoint3d c = getPt4Scaling();
  return c + (q - c) * getScaleFactor();
}

AcGePoint3d TRV_CRcBMView::getEndPointScaled(const AcDbPolyline* shape) const {
  AcGePoint3d q;
  failed((shape != nullptr ? shape : this)->getEndPoint(q), __LINE__);
  const AcGePoint3d c = getPt4Scaling();
  return c + (q - c) * getScaleFactor();
}

AcGePoint3d TRV_CRcBMView::getSpiralPtMid() const {
  AcGeCircArc3d arc;
  // The arc is segment 0, or segment 1 when a start hook comes before it.
  failed(getArcSegAt(static_cast<unsigned>(startHookShift(*this)), arc), kLineSpiralMid);
  return arc.center();
}

// ---- corrections of single forms ----

void TRV_CRcBMView::makeB2LockVisible(AcDbPolyline& shape, int reverse) const {
  // The fixed indices 0, 1, 5 and 6 are the first and last legs of a seven-vertex polyline, so a
  // shape with another vertex count is left alone.
  if (shape.numVerts() != 7) return;
  const AcGePoint3d p0 = pointAt(shape, 0, __LINE__);
  const AcGePoint3d p1 = pointAt(shape, 1, __LINE__);
  const AcGePoint3d p5 = pointAt(shape, 5, __LINE__);
  const AcGePoint3d p6 = pointAt(shape, 6, __LINE__);
  // Two bar diameters in view scale: a diameter of 0.012 and a correction of 1 give 0.024.
  const double gap = barDiameter(*this) * 2.0 * m_nmCorrection;
  // Each of the two end legs is shifted along the direction of the other, which pulls them apart
  // where they meet. All four points were read beforehand, so neither shift affects the other.
  AcGeVector3d u = unit(p6 - p5) * gap;
  const AcGeVector3d w = unit(p0 - p1) * gap;
  // Reversed, the first leg moves the opposite way and twice as far, four bar diameters. The shift
  // of the last leg stays the same.
  if (reverse != 0) u = u * -2.0;
  setPoint(shape, 0, p0 + u);
  setPoint(shape, 1, p1 + u);
  setPoint(shape, 5, p5 + w);
  setPoint(shape, 6, p6 + w);
}

AcDbPolyline* TRV_CRcBMView::calcE3Upbending(AcDbPolyline& shape) const {
  const TRV_CBarMark* mark = getBarMark();
  if (mark == nullptr) return &shape;
  const TRV_CHookValues& hooks = mark->getHookValues();
  const TRV_HookStripView strip{isA3DBar() != 0, m_ExInFwReestablish, numVerts()};
  // Fills the work polyline from the view without its hooks, because the vertex and bulge indices
  // below assume that the first arc starts at vertex 0.
  getPolyWithoutHooks(hooks, mark->getNumVerts(), *this, shape, &strip);
  double b0 = 0.0;
  double b2 = 0.0;
  // Both bulges are read before the steps below overwrite them: the sign of the first and the
  // whole value of the second are needed again.
  failed(shape.getBulgeAt(0, b0), __LINE__);
  failed(shape.getBulgeAt(2, b2), __LINE__);
  AcGePoint3d s;
  AcGePoint3d e;
  failed(shape.getStartPoint(s), __LINE__);
  failed(shape.getEndPoint(e), __LINE__);
  const AcGePoint3d m = getSpiralPtMid();
  // The turn of the start is this stored constant, a little off pi/12.
  constexpr double kStartTurn = 0.2617926535897932;
  // The start is turned about the arc centre by about 15 degrees, the other way round for a
  // mirrored view.
  const AcGePoint3d q = m + (s - m).rotateBy(m_IsMirrored != 0 ? kStartTurn : -kStartTurn, normal());
  constexpr double kStartBulge = 0.8769794413489175;  // tan(0.71995)
  // A bulge is the tangent of a quarter of the arc's angle, so this one spans 4 * 0.71995 = 2.8798
  // rad, about 165 degrees: a half circle less the turn of the start. Keeping the old sign keeps
  // the arc's direction.
  failed(shape.setBulgeAt(0, b0 < 0.0 ? -kStartBulge : kStartBulge), __LINE__);
  setPoint(shape, 0, q);
  // The upbending: the last leg moved by the offset of Q square to the line M-S.
  const AcGeVector3d along = unit(s - m);
  const AcGePoint3d foot = m + along * along.dotProduct(q - m);
  // The part of the turned radius square to M-S. Its length is the radius times sin(0.26179), so a
  // radius of 0.1 gives an offset of about 0.0259.
  const AcGeVector3d w = q - foot;
  // The insertion pushes the old vertex 3 to index 4, so the end point is set there afterwards.
  // Segment 2 becomes the straight upbending, and segment 3 takes over the bulge that segment 2
  // had.
  failed(trvAddVertexAt(shape, 3, s + w, 0.0, -1.0, -1.0), __LINE__);
  setPoint(shape, 4, e + w);
  failed(shape.setBulgeAt(2, 0.0), __LINE__);
  failed(shape.setBulgeAt(3, b2), __LINE__);
  if (!hasHook(hooks, 0) && !hasHook(hooks, 1)) return &shape;
  // Both hooks take the length of the stored first hook when there is one.
  const int n = static_cast<int>(numVerts());
  const double nm = std::fabs(m_nmCorrection) > GL_EPS ? m_nmCorrection : 1.0;
  // The length is measured on the view's own polyline and divided by the correction because
  // trvAddHook multiplies by the view's correction again. A hook measuring 0.15 at a correction of
  // 1.5 is passed as 0.1.
  const double length = segmentLength(*this, hasHook(hooks, 0) ? 0 : n - 2) / nm;
  // The hooks go onto the work polyline only; the view itself is not changed.
  auto* self = const_cast<TRV_CRcBMView*>(this);
  if (hasHook(hooks, 0))
    trvAddHook(self, 0, hooks.m_HookType[0], hooks.m_HookOtherSide[0], length, 0, m_IsMirrored, &shape);
  // The vertex count is taken after the start hook has gone on, so the index still means one past
  // the last vertex.
  if (hasHook(hooks, 1))
    trvAddHook(self, static_cast<int>(shape.numVerts()), hooks.m_HookType[1], hooks.m_HookOtherSide[1], length, 0,
               m_IsMirrored, &shape);
  return &shape;
}

AcDbPolyline* TRV_CRcBMView::calcISO_33Correction(AcDbPolyline& shape) const {
  // The indices 0, 1, 6 and 7 below need eight vertices. A shape with another count is first
  // replaced by a copy of the view's polyline.
  if (shape.numVerts() != 8) failed(trv_copyPoly(*this, shape), __LINE__);
  AcGeLineSeg3d first;
  AcGeLineSeg3d last;
  failed(shape.getLineSegAt(0, first), __LINE__);
  failed(shape.getLineSegAt(6, last), __LINE__);
  // One bar diameter square to the first leg. With that leg along +x, the normal along +z and a
  // diameter of 0.012, v is (0, -0.012), and subtracting it moves the first and last legs by
  // +0.012 in y. Vertices 2 to 5 stay.
  const AcGeVector3d v = (unit(first.endPoint() - first.startPoint()) * barDiameter(*this)).rotateBy(-GL_PI / 2, normal());
  setPoint(shape, 0, first.startPoint() - v);
  setPoint(shape, 1, first.endPoint() - v);
  setPoint(shape, 6, last.startPoint() - v);
  setPoint(shape, 7, last.endPoint() - v);
  return &shape;
}

// ---- hooks ----

void trvAddHook(TRV_CRcBMView* view, int index, TRV_CNBEnums::HookType type, int otherSide, double length,
                int keepDims, int mirrored, AcDbPolyline* shape) {
  // Adds a straight hook leg in front when index is 0, otherwise at the end, where index must
  // equal the vertex count. A view whose re-establish value is 0 is not changed; a null view skips
  // this test and uses scale 1.
  if (view != nullptr && view->getExInFwReestablish() == 0) return;
  AcDbPolyline* target = shape != nullptr ? shape : view;
  if (target == nullptr) return;
  const double scale = view != nullptr ? view->getNmCorrect() : 1.0;
  target->assertWriteEnabled();
  AcGePoint3d pt;
  failed(index == 0 ? target->getStartPoint(pt) : target->getEndPoint(pt), __LINE__);
  // The leg offsets run parallel to the legs, so a new leg needs its own entry, with no offset and
  // shown. Form 2 keeps its list as it is, here and in removeHook.
  if (view != nullptr && keepDims != 0 && !view->getVecDimValues().empty() && shapeForm(*view) != 2) {
    std::vector<TRV_CDimValues>& dims = view->getVecDimValuesNc();
    dims.insert(index == 0 ? dims.begin() : dims.end(), TRV_CDimValues{AcGeVector3d(), Adesk::kTrue});
  }
  const TRV_CRcParam* params = TRV_CRcParam::instance(target->database());
  double q = type == TRV_CNBEnums::kStdHook && params != nullptr ? params->getHookAngle() : GL_PI / 2;
  AcGeVector3d dir;
  // For an end hook, index - 2 is the parameter at which the last segment starts, since index is
  // the vertex count before the insertion.
  trvGetFirstDeriv(target, pt, index == 0 ? 0 : index - 2, dir);
  dir = unit(dir) * (length * scale);
  // At the end, the direction is reversed to point back into the bar and the angle changes sign,
  // so both hooks bend to the same side. For a bar along +x and 90 degrees, the start turns +x by
  // 90 and the end turns -x by -90, and both give +y.
  if (index != 0) {
    dir = -dir;
    q = -q;
  }
  // Taking the angle from a full turn mirrors the hook across the leg: 90 degrees becomes 270.
  // With both flags set the two steps cancel out.
  if (otherSide != 0) q = GL_2PI - q;
  if (mirrored != 0) q = GL_2PI - q;
  dir.rotateBy(q, target->normal());
  const AcGePoint3d hookEnd = pt + dir;
  if (index == 0 && view != nullptr && target == view) {
    // The text block keeps its place while the insert point moves to the new first vertex.
    view->initGeoVO(&hookEnd, nullptr, nullptr, nullptr);
    TRV_CBMViewData& data = view->getBMViewDataNc(nullptr);
    // The vector counts from the insert point, so it loses what that point gains. At correction 1,
    // a vector (3, 1) and a hook (0, 1) give (3, 0) from an insert point one higher, which is the
    // same place.
    data.setVecToBlock(data.getVecToBlock() - dir / textBlockCorrection(*view));
  }
  failed(trvAddVertexAt(*target, static_cast<unsigned>(index), hookEnd, 0.0, -1.0, -1.0), __LINE__);
  // A bulge belongs to the segment that starts at its vertex. For an end hook that is the former
  // last vertex, index - 1, whose leftover bulge would otherwise bend the hook.
  failed(target->setBulgeAt(static_cast<unsigned>(index == 0 ? 0 : index - 1), 0.0), kLineAddHookBulge);
}

// Undoes trvAddHook on the view itself: index is 0 for the start hook, otherwise the last vertex.
void TRV_CRcBMView::removeHook(int index, int keepDims) {
  assertWriteEnabled();
  if (m_ExInFwReestablish == 0) return;
  if (keepDims != 0 && !m_VecDimValues.empty() && shapeForm(*this) != 2)
    m_VecDimValues.erase(index == 0 ? m_VecDimValues.begin() : m_VecDimValues.end() - 1);
  if (index == 0) {
    AcGeLineSeg3d seg;
    failed(getLineSegAt(0, seg), kLineRemoveHookSeg);
    // The vector from the hook's tip to the vertex that becomes the new start. It must be read
    // before the vertex is removed, as segment 0 is the hook itself until then.
    const AcGeVector3d w = seg.endPoint() - seg.startPoint();
    TRV_CBMViewData& data = getBMViewDataNc(nullptr);
    data.setVecToBlock(data.getVecToBlock() - w / textBlockCorrection(*this));
    const AcGePoint3d insert = m_InsertPt + w;
    initGeoVO(&insert, nullptr, nullptr, nullptr);
  }
  failed(removeVertexAt(static_cast<unsigned>(index)), kLineRemoveHookVertex);
}

// ---- directions ----

int TRV_CRcBMView::getEndMarker(int end, int index, AcGeVector3d& vec) const {
  // The mask keeps the array index at 0 or 1, while the calls below receive the end number
  // unmasked.
  const int exists = m_bEndMarkerExist[end & 1];
  if (exists == 0) {
    vec = AcGeVector3d();
    return exists;
  }
  AcDbPolyline bare;
  if (const TRV_CBarMark* mark = getBarMark()) {
    const TRV_HookStripView strip{isA3DBar() != 0, m_ExInFwReestablish, numVerts()};
    getPolyWithoutHooks(mark->getHookValues(), mark->getNumVerts(), *this, bare, &strip);
  }
  // The marker vector is stored relative to the bar's direction, so it is turned by the angle of
  // the hookless polyline and then brought to view scale.
  vec = getEndMarkerVec(end, index);
  vec.rotateBy(getAngle4EndMarker(end, bare), normal());
  vec *= m_nmCorrection;
  return exists;
}

double TRV_CRcBMView::getAngle4EndMarker(int param, const AcDbPolyline& shape) const {
  double t = param;
  AcGePoint3d s;
  AcGePoint3d e;
  // For a closed polyline without a re-establish value, the end direction is taken from a middle
  // segment. Seven vertices give 6 / 2 - 1.0000000002 = 1.9999999998, just short of vertex 2, so
  // the tangent belongs to segment 1 and not to segment 2.
  if (param > 0 && m_ExInFwReestablish == 0 && shape.getStartPoint(s) == Acad::eOk &&
      shape.getEndPoint(e) == Acad::eOk && s == e)
    t = static_cast<double>((static_cast<int>(shape.numVerts()) - 1) / 2) - 1.0000000002220446;
  AcGeVector3d deriv;
  if (shape.getFirstDeriv(t, deriv) != Acad::eOk) return 0.0;
  return trv_GetArbitraryXAxis(normal()).angleTo(deriv);
}

AcGeVector3d TRV_CRcBMView::get1stVec() const {
  int i = startHookShift(*this);
  const int form = shapeForm(*this);
  // Without a re-establish value the first vertex is used whatever the hook or form. Otherwise
  // forms 1, 36 and 14 start two vertices later: form 14 with a start hook begins at vertex 3.
  if (m_ExInFwReestablish == 0)
    i = 0;
  else if (form == 1 || form == 36 || form == 14)
    i += 2;
  const AcGePoint3d p = pointAt(*this, i, kLine1stVec);
  AcGePoint3d q = p;
  // Steps over vertices that coincide with the first. If no different one follows, the loop ends
  // at the first failed read and the result has zero length, which setAnglePoly turns into angle
  // 0.
  for (unsigned k = static_cast<unsigned>(i) + 1; q == p && getPointAt(k, q) == Acad::eOk; ++k) {
  }
  return q - p;
}

void TRV_CRcBMView::setAnglePoly(AcGeVector3d* out) {
  assertWriteEnabled();
  const AcGeVector3d v = get1stVec();
  const double a = v.isZeroLength() ? 0.0 : trv_wmod(trv_GetArbitraryXAxis(normal()).angleTo(v, normal()));
  // An angle outside 0 to a full turn leaves the stored angle and the caller's vector untouched.
  if (a < -GL_EPS || a > GL_2PI + GL_EPS) return;
  initGeoVO(nullptr, nullptr, nullptr, &a);
  if (out != nullptr) *out = v;
}

// ---- dimensions ----

const AcGiTextStyle& TRV_CRcBMView::calcDimPoints(AcGiCommonDraw* draw, TRV_CExDimAdds& adds) const {
  const AcGiTextStyle* style = nullptr;
  if (const TRV_CRcStyle* rcStyle = getInitialRcStyleObj())
    style = &rcStyle->set_RcText(draw, m_ViewType == kOrig_BM ? TRV_CRcEnums::kTxDimType0 : TRV_CRcEnums::kTxDimOther,
                                 m_nmCorrection);
  else if (const TRV_CMeshStyle* meshStyle = getInitialMeshStyleObj())
    style = &meshStyle->set_Textstyle(draw, TRV_CMSEnums::kTxBarMarkDim, m_nmCorrection);
  std::vector<TRV_CDimValues> dims;
  if (const TRV_CBarMark* mark = getBarMark()) dims = mark->getDimData().getVecDimValues();
  // The bar mark supplies the base positions; the view adds its offsets and replaces the show
  // flags. With five entries in the mark and three in the view, the last two keep the mark's
  // values.
  for (std::size_t i = 0; i < dims.size() && i < m_VecDimValues.size(); ++i) {
    dims[i].m_PosLegDim += m_VecDimValues[i].m_PosLegDim;
    dims[i].m_ShowDim = m_VecDimValues[i].m_ShowDim;
  }
  adds.setVecDimValues(dims);
  // Without any style the texts take the host's default style rather than none.
  static const AcGiTextStyle none;
  return style != nullptr ? *style : none;
}

void trvMgpDimTurnOffset(int leg, int isLast, AcGeVector3d& offset, const TRV_CExGeoAdds& geo, const AcDbPolyline& P,
                         const AcGePolyline3d& B, double angle, double realDiameter, double diameter, double nm,
                         int mirror, double Rh, const TRV_CRcBMView* view) {
  const TRV_CNBEnums::ShapeForm shape = geo.getShape();
  const TRV_CHookValues& hooks = geo.getHookValues();
  int first = leg;
  int k = leg;
  int turned = 0;
  if (static_cast<int>(shape) != 10) setIndexRotate(shape, leg, first, k, turned, hooks);
  // Shape E3 is measured on its upbent polyline; only a view knows how to upbend itself.
  AcDbPolyline upbent;
  if (static_cast<int>(shape) == 13)
    if (const TRV_CRcBMView* own = TRV_CRcBMView::cast(&P)) own->calcE3Upbending(upbent);
  const AcDbPolyline& bar = static_cast<int>(shape) == 13 ? upbent : P;
  AcGePoint3d points[2];
  AcGePoint3d references[2];
  AcGeVector3d arcOffset;
  // Without a pair of points to measure between, the offset goes back to the caller unturned.
  if (getPts4Dim(leg, k, isLast, shape, points, bar, B, hooks, references, P, realDiameter, diameter, nm, mirror, Rh,
                 1.0, arcOffset, view) == 0)
    return;
  const AcGeVector3d normal = P.normal();
  AcGeVector3d v = points[1] - points[0];
  // A leg flagged as turned is measured square to the line between its points.
  if (turned != 0) v.rotateBy(GL_PI / 2, normal);
  const double alpha = trv_GetArbitraryXAxis(normal).angleTo(v, normal) - angle;
  // Turns the offset into the leg's own frame. For a leg at 90 degrees and a polyline angle of 30,
  // alpha is 60 and the offset turns by -60.
  offset.rotateBy(-alpha, normal);
}
