/*
 * Holds a spline in one of two forms, control points with knots and optional weights, or fit
 * points with optional end tangents. setNurbsData and setFitData each install one form and clear
 * the other, and the presence of control points decides which form is in force. curve() turns
 * either form into a host::curve::BSpline, built anew on each call, and evaluation, extents and
 * drawing work from that result. Parameters run from the start to the end value that getStartParam
 * and getEndParam report.
 */
#include "AcDbSpline.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "AcDbExtents.h"
#include "AcRxClass.h"
#include "CurveChain.h"
#include "EntitySupport.h"
#include "HostCurveMath.h"

HOST_RX_DEFINE_MEMBERS(AcDbSpline)

namespace {

// Checks the sizes and values that evaluation indexes by. A cubic with 4 control points needs 4 +
// 3 + 1 = 8 knots.
bool validNurbs(int degree, bool rational, const AcGePoint3dArray& points, const AcGeDoubleArray& knots,
                const AcGeDoubleArray& weights) {
  if (degree < 1 || points.length() < degree + 1 || knots.length() != points.length() + degree + 1) return false;
  for (int i = 1; i < knots.length(); ++i)
    if (knots[i] < knots[i - 1]) return false;
  // The curve runs from knots[degree] to knots[point count], so these two must differ. For the
  // cubic knots 0 0 0 0 1 1 1 1 they are knots[3] = 0 and knots[4] = 1. Equal neighbours elsewhere
  // are allowed.
  if (!(knots[points.length()] > knots[degree])) return false;
  // Weights passed with a non-rational spline are not checked, since setNurbsData drops them.
  if (!rational) return true;
  if (weights.length() != points.length()) return false;
  return std::all_of(weights.begin(), weights.end(), [](double w) { return w > 0.0; });
}

}  // namespace

AcDbSpline::AcDbSpline() = default;

AcDbSpline::AcDbSpline(int degree, Adesk::Boolean rational, Adesk::Boolean closed, Adesk::Boolean periodic,
                       const AcGePoint3dArray& controlPoints, const AcGeDoubleArray& knots,
                       const AcGeDoubleArray& weights, double controlPtTol, double knotTol) {
  // The status is not kept, so a caller learns of refused data through isNull(), which is then
  // true.
  setNurbsData(degree, rational, closed, periodic, controlPoints, knots, weights, controlPtTol, knotTol);
}

AcDbSpline::AcDbSpline(const AcGePoint3dArray& fitPoints, int order, double fitTolerance) {
  // Order is degree plus one: order 4 asks for a cubic.
  setFitData(fitPoints, order - 1, fitTolerance);
}

AcDbSpline::~AcDbSpline() = default;

Adesk::Boolean AcDbSpline::isNull() const {
  return m_controlPoints.isEmpty() && m_fitPoints.isEmpty() ? Adesk::kTrue : Adesk::kFalse;
}

Acad::ErrorStatus AcDbSpline::getControlPointAt(int index, AcGePoint3d& point) const {
  // A spline held as fit points has no control points, so every index is refused until
  // setNurbsData supplies some.
  if (index < 0 || index >= numControlPoints()) return Acad::eInvalidInput;
  point = m_controlPoints[index];
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSpline::setControlPointAt(int index, const AcGePoint3d& point) {
  if (index < 0 || index >= numControlPoints()) return Acad::eInvalidInput;
  host::entities::beginChange(this);
  m_controlPoints[index] = point;
  return Acad::eOk;
}

double AcDbSpline::weightAt(int index) const {
  // A non-rational spline, or an index out of range, yields the neutral weight 1.0 instead of an
  // error.
  return m_rational && index >= 0 && index < m_weights.length() ? m_weights[index] : 1.0;
}

Acad::ErrorStatus AcDbSpline::getFitPointAt(int index, AcGePoint3d& point) const {
  if (index < 0 || index >= numFitPoints()) return Acad::eInvalidInput;
  point = m_fitPoints[index];
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSpline::setFitTol(double tolerance) {
  if (tolerance < 0.0) return Acad::eInvalidInput;
  host::entities::beginChange(this);
  m_fitTolerance = tolerance;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSpline::getNurbsData(int& degree, Adesk::Boolean& rational, Adesk::Boolean& closed,
                                           Adesk::Boolean& periodic, AcGePoint3dArray& controlPoints,
                                           AcGeDoubleArray& knots, AcGeDoubleArray& weights, double& controlPtTol,
                                           double& knotTol) const {
  degree = m_degree;
  rational = isRational();
  closed = isClosed();
  periodic = isPeriodic();
  controlPoints = m_controlPoints;
  knots = m_knots;
  weights = m_weights;
  controlPtTol = m_controlPtTol;
  knotTol = m_knotTol;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSpline::setNurbsData(int degree, Adesk::Boolean rational, Adesk::Boolean closed,
                                           Adesk::Boolean periodic, const AcGePoint3dArray& controlPoints,
                                           const AcGeDoubleArray& knots, const AcGeDoubleArray& weights,
                                           double controlPtTol, double knotTol) {
  if (!validNurbs(degree, rational != Adesk::kFalse, controlPoints, knots, weights)) return Acad::eInvalidInput;
  host::entities::beginChange(this);
  m_degree = degree;
  m_rational = rational != Adesk::kFalse;
  m_closed = closed != Adesk::kFalse;
  m_periodic = periodic != Adesk::kFalse;
  m_controlPoints = controlPoints;
  m_knots = knots;
  // Keeps the rule that a non-rational spline stores no weights, which consistent() demands when a
  // record is read back.
  m_weights = m_rational ? weights : AcGeDoubleArray();
  m_controlPtTol = controlPtTol;
  m_knotTol = knotTol;
  // The control points now define the shape, so the fit points, their tolerance and the tangents
  // would describe a different curve and are cleared.
  m_fitPoints.setLogicalLength(0);
  m_fitTolerance = 0.0;
  m_startTangent = m_endTangent = AcGeVector3d::kIdentity;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSpline::getFitData(AcGePoint3dArray& fitPoints, int& degree, double& fitTolerance,
                                         Adesk::Boolean& tangentsExist, AcGeVector3d& startTangent,
                                         AcGeVector3d& endTangent) const {
  // Only the fit form has this data; on refusal the output arguments are left unwritten.
  if (m_fitPoints.isEmpty()) return Acad::eInvalidInput;
  fitPoints = m_fitPoints;
  degree = m_degree;
  fitTolerance = m_fitTolerance;
  // A zero vector stands for a tangent that was not given, so one nonzero tangent is enough to
  // report that they exist.
  tangentsExist = m_startTangent.isZeroLength() && m_endTangent.isZeroLength() ? Adesk::kFalse : Adesk::kTrue;
  startTangent = m_startTangent;
  endTangent = m_endTangent;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSpline::setFitData(const AcGePoint3dArray& fitPoints, int degree, double fitTolerance,
                                         const AcGeVector3d& startTangent, const AcGeVector3d& endTangent) {
  if (fitPoints.length() < 2 || degree < 1 || fitTolerance < 0.0) return Acad::eInvalidInput;
  host::entities::beginChange(this);
  m_fitPoints = fitPoints;
  m_degree = degree;
  m_fitTolerance = fitTolerance;
  m_startTangent = startTangent;
  m_endTangent = endTangent;
  // Emptying the control points is what puts the fit form in force: curve() interpolates only when
  // there are none, and old ones would hide the new fit points.
  m_controlPoints.setLogicalLength(0);
  m_knots.setLogicalLength(0);
  m_weights.setLogicalLength(0);
  m_rational = false;
  // Closed is derived from the points, not passed in: a first and last fit point that coincide
  // within tolerance make the spline closed.
  m_closed = fitPoints[0].isEqualTo(fitPoints[fitPoints.length() - 1]);
  m_periodic = false;
  return Acad::eOk;
}

// ---- evaluation ----

host::curve::BSpline AcDbSpline::curve() const {
  // The fit form is interpolated from points and tangents alone; the stored degree and fit
  // tolerance are not handed on, so the result's own degree is the one to use with its knots.
  if (m_controlPoints.isEmpty()) {
    const std::vector<AcGePoint3d> fit(m_fitPoints.begin(), m_fitPoints.end());
    return host::curve::interpolateFitPoints(fit, m_startTangent, m_endTangent);
  }
  host::curve::BSpline nurbs;
  nurbs.degree = m_degree;
  nurbs.points.assign(m_controlPoints.begin(), m_controlPoints.end());
  nurbs.knots.assign(m_knots.begin(), m_knots.end());
  if (m_rational) nurbs.weights.assign(m_weights.begin(), m_weights.end());
  return nurbs;
}

// Returns false, leaving the point unwritten, when there is no curve or the parameter lies outside
// its range.
bool AcDbSpline::evaluate(double param, AcGePoint3d& point) const {
  const host::curve::BSpline nurbs = curve();
  // With no curve to walk along, only parameter 0 is accepted, matching the 0 to 0 range that
  // getStartParam and getEndParam report for this case.
  if (nurbs.isEmpty()) {
    // Fit points that all coincide.
    if (m_fitPoints.isEmpty() || std::fabs(param) > 1e-10) return false;
    point = m_fitPoints[0];
    return true;
  }
  const double low = nurbs.startParam(), high = nurbs.endParam();
  // The slack grows with the range so that rounding at the ends is forgiven: a range of 1000
  // allows 1e-7, a range of 1 or less 1e-10.
  const double tol = 1e-10 * std::max(1.0, high - low);
  if (param < low - tol || param > high + tol) return false;
  point = nurbs.pointAt(param);
  return true;
}

Acad::ErrorStatus AcDbSpline::getStartParam(double& param) const {
  if (isNull()) return Acad::eNotApplicable;
  // The first knots only lead into the curve; with degree 3 the range opens at knots[3]. The fit
  // form counts its parameter from 0.
  param = m_controlPoints.isEmpty() ? 0.0 : m_knots[m_degree];
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSpline::getEndParam(double& param) const {
  if (isNull()) return Acad::eNotApplicable;
  if (!m_controlPoints.isEmpty()) {
    param = m_knots[m_controlPoints.length()];
    return Acad::eOk;
  }
  // The end of the fit form is known only after interpolation, so this call costs a full build of
  // the curve.
  const host::curve::BSpline nurbs = curve();
  param = nurbs.isEmpty() ? 0.0 : nurbs.endParam();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSpline::getStartPoint(AcGePoint3d& point) const {
  double param = 0.0;
  if (Acad::ErrorStatus es = getStartParam(param); es != Acad::eOk) return es;
  return getPointAtParam(param, point);
}

Acad::ErrorStatus AcDbSpline::getEndPoint(AcGePoint3d& point) const {
  double param = 0.0;
  if (Acad::ErrorStatus es = getEndParam(param); es != Acad::eOk) return es;
  return getPointAtParam(param, point);
}

Acad::ErrorStatus AcDbSpline::getPointAtParam(double param, AcGePoint3d& point) const {
  if (isNull()) return Acad::eNotApplicable;
  return evaluate(param, point) ? Acad::eOk : Acad::eInvalidInput;
}

// Approximates the derivative by a difference quotient over a small step to each side. On the
// range 0 to 1, parameter 0.5 uses 0.499999 and 0.500001; at 0 the lower side is clamped, leaving
// a one-sided step from 0 to 0.000001.
Acad::ErrorStatus AcDbSpline::getFirstDeriv(double param, AcGeVector3d& firstDeriv) const {
  double low = 0.0, high = 0.0;
  if (Acad::ErrorStatus es = getStartParam(low); es != Acad::eOk) return es;
  // Its status needs no check: it fails only for a null spline, which getStartParam has just ruled
  // out.
  getEndParam(high);
  if (param < low - 1e-10 || param > high + 1e-10) return Acad::eInvalidInput;
  const double h = 1e-6 * std::max(1.0, high - low);
  const double a = std::max(low, param - h), b = std::min(high, param + h);
  AcGePoint3d pa, pb;
  // A range of zero length, as with coinciding fit points, leaves b equal to a and is refused here
  // before the division.
  if (!(b > a) || !evaluate(a, pa) || !evaluate(b, pb)) return Acad::eInvalidInput;
  firstDeriv = (pb - pa) / (b - a);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSpline::intersectWith(const AcDbEntity* other, AcDb::Intersect type, AcGePoint3dArray& points,
                                            int, int) const {
  return host::entities::intersectEntities(this, other, type, points);
}

Acad::ErrorStatus AcDbSpline::intersectWith(const AcDbEntity* other, AcDb::Intersect type, const AcGePlane& projPlane,
                                            AcGePoint3dArray& points, int, int) const {
  return host::entities::intersectEntities(this, other, type, points, &projPlane);
}

// ---- entity operations ----

Acad::ErrorStatus AcDbSpline::getGeomExtents(AcDbExtents& extents) const {
  if (isNull()) return Acad::eInvalidExtents;
  const host::curve::BSpline nurbs = curve();
  AcDbExtents box;
  // With positive weights the curve stays inside the hull of its control points, so their box
  // encloses it but may be larger. A quadratic over (0,0), (1,2), (2,0) rises only to y = 1, while
  // the box reaches 2.
  for (const AcGePoint3d& p : nurbs.points) box.addPoint(p);
  if (nurbs.isEmpty()) box.addPoint(m_fitPoints[0]);
  extents = box;
  return Acad::eOk;
}

// Moving the points is enough, because an affine map of the control points maps the curve itself;
// knots and weights stay as they are. Tangents are vectors, so translation does not affect them.
Acad::ErrorStatus AcDbSpline::transformBy(const AcGeMatrix3d& xform) {
  host::entities::beginChange(this);
  for (AcGePoint3d& p : m_controlPoints) p = xform * p;
  for (AcGePoint3d& p : m_fitPoints) p = xform * p;
  m_startTangent = xform * m_startTangent;
  m_endTangent = xform * m_endTangent;
  return Acad::eOk;
}

void AcDbSpline::list() const {
  AcDbCurve::list();
  using namespace host::entities;
  acutPrintf("%18s %d\n", "Degree", m_degree);
  listText("Rational", m_rational ? "yes" : "no");
  listText("Closed", m_closed ? "yes" : "no");
  listText("Periodic", m_periodic ? "yes" : "no");
  acutPrintf("%18s %d\n", "Control Points", numControlPoints());
  for (int i = 0; i < numControlPoints(); ++i) listPoint("", m_controlPoints[i]);
  acutPrintf("%18s %d\n", "Fit Points", numFitPoints());
  for (int i = 0; i < numFitPoints(); ++i) listPoint("", m_fitPoints[i]);
  if (hasFitData()) listValue("Fit Tolerance", m_fitTolerance);
}
