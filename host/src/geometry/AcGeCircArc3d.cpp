/*
 * Holds a circular arc in space by centre, radius, unit normal, unit reference direction in its
 * plane and an angle range counted about the normal. It can be built from axes, from three points
 * or as a fillet between two curves. Coplanar problems are projected into a plane frame, solved by
 * the shared planar intersection code and lifted back; curves that cross the plane are reduced to
 * a point or a line first. Queries pass through paramOf and evalPoint, which both count on the
 * axes being orthonormal and on the end angle lying between the start and one turn past it.
 */
#include "AcGeCircArc3d.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "AcGeLine3d.h"
#include "AcGeLinearEnt3d.h"
#include "AcGeMatrix3d.h"
#include "AcGePlane.h"
#include "GeometryTolerance.h"
#include "PlanarIntersections.h"

using host::geometry::kTwoPi;
using host::geometry::PlanarHit;
using host::geometry::PlanarPiece;

namespace {

// Leaves the offset lines of a fillet unbounded: a centre may lie beside any part of the line, and
// touchPoint applies the curve's real bounds afterwards.
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// A plane frame for working in 2D: origin, two orthonormal axes and the normal.
struct PlaneFrame {
  // x must be a unit vector perpendicular to the unit normal n, as nothing is normalized here; e2
  // then completes a right-handed frame.
  PlaneFrame(const AcGePoint3d& o, const AcGeVector3d& x, const AcGeVector3d& n)
      : origin(o), e1(x), e2(n.crossProduct(x)), normal(n) {}
  // The part along the normal is dropped, so to3d restores a point only if it lay in the plane.
  // Callers check that first.
  AcGePoint2d to2d(const AcGePoint3d& p) const { return {(p - origin).dotProduct(e1), (p - origin).dotProduct(e2)}; }
  AcGeVector2d to2d(const AcGeVector3d& v) const { return {v.dotProduct(e1), v.dotProduct(e2)}; }
  AcGePoint3d to3d(const AcGePoint2d& q) const { return origin + e1 * q.x + e2 * q.y; }
  AcGePoint3d origin;
  AcGeVector3d e1, e2, normal;
};

// Keeps the line's own parameter, so its interval can bound the projected piece directly.
PlanarPiece linearPiece(const AcGeLinearEnt3d& line, const PlaneFrame& frame) {
  AcGeInterval range;
  line.getInterval(range);
  const AcGePoint3d p0 = line.evalPoint(0.0);
  return PlanarPiece::line(frame.to2d(p0), frame.to2d(line.evalPoint(1.0) - p0), range.lowerBound(),
                           range.upperBound());
}

PlanarPiece arcPiece(const AcGeCircArc3d& arc, const PlaneFrame& frame) {
  // An arc whose normal points against the frame's runs clockwise in it.
  const bool clockwise = arc.normal().dotProduct(frame.normal) < 0.0;
  // The angles pass unchanged: seen from the other side the same parameters simply run the other
  // way, which the clockwise flag expresses.
  return PlanarPiece::circle(frame.to2d(arc.center()), arc.radius(), frame.to2d(arc.refVec()), clockwise,
                             arc.startAng(), arc.endAng());
}

// Points beyond n are left untouched.
void giveHits(const std::vector<PlanarHit>& hits, const PlaneFrame& frame, int& n, AcGePoint3d& p1,
              AcGePoint3d& p2) {
  n = static_cast<int>(std::min<std::size_t>(hits.size(), 2));
  if (n > 0) p1 = frame.to3d(hits[0].point);
  if (n > 1) p2 = frame.to3d(hits[1].point);
}

// One curve of a fillet: a straight carrier or a circle, seen in the fillet's plane.
struct FilletCurve {
  // After takeCurve succeeds exactly one of line and arc is set. Both point into the caller's
  // curves and own nothing.
  const AcGeLinearEnt3d* line = nullptr;
  const AcGeCircArc3d* arc = nullptr;
  AcGePoint3d point;  // line: parameter 0; arc: centre
  AcGeVector3d vector;  // line: per unit of parameter
  AcGeInterval range;
};

// Only straight curves and circular arcs can be filleted; any other kind gives false.
bool takeCurve(const AcGeCurve3d& curve, FilletCurve& out) {
  out.line = dynamic_cast<const AcGeLinearEnt3d*>(&curve);
  out.arc = dynamic_cast<const AcGeCircArc3d*>(&curve);
  if (out.line) {
    out.point = out.line->evalPoint(0.0);
    out.vector = out.line->evalPoint(1.0) - out.point;
  } else if (out.arc) {
    out.point = out.arc->center();
  } else {
    return false;
  }
  curve.getInterval(out.range);
  return true;
}

// The curve lies in the plane through origin with unit normal n.
bool liesIn(const FilletCurve& c, const AcGePoint3d& origin, const AcGeVector3d& n, const AcGeTol& tol) {
  // A line needs its direction in the plane as well as one point on it. An arc's normal may also
  // point against n, a case centreLocus accounts for by sigma.
  const AcGePlane plane(origin, n);
  if (c.line) return c.vector.isPerpendicularTo(n, tol) && plane.isOn(c.point, tol);
  return c.arc->normal().isParallelTo(n, tol) && plane.isOn(c.point, tol);
}

// The locus of fillet centres along a curve for the turn sense s (+1 counter-clockwise about
// the frame normal): the line moved by s r to its left, or the concentric circle of radius
// R - s sigma r (sigma = -1 when the arc runs clockwise in the frame). radiusOut carries that
// signed radius; false when the locus shrinks to the centre.
bool centreLocus(const FilletCurve& c, const PlaneFrame& frame, double s, double r, PlanarPiece& locus,
                 double& radiusOut) {
  // perpVector() has the length of v, so dividing by len makes the shift exactly r. Moving left
  // for s = +1 makes the fillet run in the line's own direction where they touch.
  if (c.line) {
    const AcGeVector2d v = frame.to2d(c.vector);
    const double len = v.length();
    if (!(len > 0.0)) return false;
    locus = PlanarPiece::line(frame.to2d(c.point) + v.perpVector() * (s * r / len), v, -kInfinity, kInfinity);
    return true;
  }
  const double sigma = c.arc->normal().dotProduct(frame.normal) < 0.0 ? -1.0 : 1.0;
  // For a counter-clockwise arc with R = 5 and r = 2, s = +1 gives 3, a fillet inside the circle,
  // and s = -1 gives 7, one outside. With R = 2 and r = 5, s = +1 gives -3: the fillet encloses
  // the arc's circle.
  radiusOut = c.arc->radius() - s * sigma * r;
  // At radius zero the fillet would coincide with the arc, leaving no single touch point, and
  // touchPoint would divide by zero.
  if (!(std::fabs(radiusOut) > AcGeContext::gTol.equalPoint())) return false;
  // Only the positions of the crossings are used, so the reference axis and sense of this whole
  // circle don't matter.
  locus = PlanarPiece::circle(frame.to2d(c.point), std::fabs(radiusOut), AcGeVector2d::kXAxis, false, 0.0, kTwoPi);
  return true;
}

// Where the fillet of centre C touches the curve, and that point's parameter on it; false
// when the touch point lies outside the curve's bounds.
bool touchPoint(const FilletCurve& c, const PlaneFrame& frame, double s, double r, double locusRadius,
                const AcGePoint2d& centre, const AcGeTol& tol, AcGePoint2d& touch, double& param) {
  if (c.line) {
    const AcGeVector2d v = frame.to2d(c.vector);
    // Undoes the shift of centreLocus to reach the foot on the line, then projects it for the
    // parameter: with v = (2,0) from the origin, a touch at (3,0) has parameter 6 / 4 = 1.5.
    touch = centre - v.perpVector() * (s * r / v.length());
    param = (touch - frame.to2d(c.point)).dotProduct(v) / v.lengthSqrd();
    AcGeInterval range = c.range;
    // The tolerance is a distance, while the range is in parameters, so it is converted by the
    // length of one parameter unit.
    range.setTolerance(host::geometry::paramTolerance(tol, v.length()));
    return range.contains(param);
  }
  const AcGePoint2d o = frame.to2d(c.point);
  // The sign of locusRadius picks the side. For R = 2, r = 5 and a locus radius of -3 the factor
  // is -2/3, which puts the touch across the arc's centre, 3 + 2 = 5 from the fillet's.
  touch = o + (centre - o) * (c.arc->radius() / locusRadius);
  param = c.arc->paramOf(frame.to3d(touch), tol);
  const double eps = host::geometry::paramTolerance(tol, c.arc->radius());
  return param >= c.arc->startAng() - eps && param <= c.arc->endAng() + eps;
}

}  // namespace

AcGeCircArc3d::AcGeCircArc3d() = default;

AcGeCircArc3d::AcGeCircArc3d(const AcGePoint3d& center, const AcGeVector3d& normal, double radius) {
  set(center, normal, radius);
}

AcGeCircArc3d::AcGeCircArc3d(const AcGePoint3d& center, const AcGeVector3d& normal, const AcGeVector3d& refVec,
                             double radius, double startAngle, double endAngle) {
  set(center, normal, refVec, radius, startAngle, endAngle);
}

AcGeCircArc3d::AcGeCircArc3d(const AcGePoint3d& p1, const AcGePoint3d& p2, const AcGePoint3d& p3) { set(p1, p2, p3); }

AcGeCircArc3d& AcGeCircArc3d::set(const AcGePoint3d& center, const AcGeVector3d& normal, double radius) {
  const AcGeVector3d n = normal.normal();
  return set(center, n, n.perpVector(), radius, 0.0, kTwoPi);
}

AcGeCircArc3d& AcGeCircArc3d::set(const AcGePoint3d& center, const AcGeVector3d& normal, const AcGeVector3d& refVec,
                                  double radius, double startAngle, double endAngle) {
  m_center = center;
  m_radius = radius;
  setAxes(normal, refVec);
  return setAngles(startAngle, endAngle);
}

// Builds the arc that starts at p1, passes p2 and ends at p3.
AcGeCircArc3d& AcGeCircArc3d::set(const AcGePoint3d& p1, const AcGePoint3d& p2, const AcGePoint3d& p3) {
  const AcGeVector3d u = p2 - p1;
  const AcGeVector3d w = p3 - p1;
  const AcGeVector3d n = u.crossProduct(w);
  const double nn = n.lengthSqrd();
  // The cross product is compared with the product of the side lengths, so the test for collinear
  // points doesn't depend on scale. Coincident or collinear points give radius 0 at p1, and the
  // axes stay as they were.
  if (!(std::sqrt(nn) > 1e-12 * u.length() * w.length()) || !(nn > 0.0)) {
    m_center = p1;
    m_radius = 0.0;
    return setAngles(0.0, 0.0);
  }
  // Circumcentre relative to p1.
  const AcGeVector3d toCenter = (n.crossProduct(u) * w.lengthSqrd() + w.crossProduct(n) * u.lengthSqrd()) / (2.0 * nn);
  // For (1,0,0), (0,1,0), (-1,0,0) n is (0,0,2) and toCenter is (-8,0,0) / 8 = (-1,0,0), which
  // puts the centre at the origin.
  m_center = p1 + toCenter;
  m_radius = toCenter.length();
  m_normal = n / std::sqrt(nn);
  // Points from the centre to p1, so parameter 0 is p1.
  m_refVec = (-toCenter) / m_radius;
  // The normal u x w makes p1, p2, p3 run counter-clockwise, so p3 is the end.
  return setAngles(0.0, m_refVec.angleTo(p3 - m_center, m_normal));
}

// Finds the fillet by intersecting the loci of centres at distance radius from both curves, for
// each turn sense, and keeps the smallest sweep. param1 and param2 receive the touch parameters on
// the curves. On failure the arc is unchanged, both parameters are 0 and success is false.
AcGeCircArc3d& AcGeCircArc3d::set(const AcGeCurve3d& curve1, const AcGeCurve3d& curve2, double radius,
                                  double& param1, double& param2, Adesk::Boolean& success) {
  const AcGeTol& tol = AcGeContext::gTol;
  param1 = param2 = 0.0;
  success = Adesk::kFalse;
  FilletCurve c1, c2;
  if (!(radius > 0.0) || !takeCurve(curve1, c1) || !takeCurve(curve2, c2)) return *this;

  // The fillet's plane: that of an arc, or the one spanned by two lines.
  AcGeVector3d n;
  AcGePoint3d origin = c1.point;
  if (c1.arc) {
    n = c1.arc->normal();
  } else if (c2.arc) {
    n = c2.arc->normal();
    origin = c2.point;
  } else {
    // Parallel lines span no single plane through their cross product.
    if (c1.vector.isParallelTo(c2.vector, tol)) return *this;
    n = c1.vector.crossProduct(c2.vector).normal();
  }
  // Two skew lines also end here: both directions suit n, but the second line's point lies off the
  // plane through the first.
  if (!liesIn(c1, origin, n, tol) || !liesIn(c2, origin, n, tol)) return *this;
  const PlaneFrame frame(origin, n.perpVector(), n);

  bool found = false;
  double bestSweep = 0.0;
  // Both loci use the same s, so the fillet follows each curve's own direction at its touch. With
  // segments (0,0) to (10,0) and (10,0) to (10,10) and radius 2, s = +1 gives centre (8,2) and
  // touches at parameters 0.8 and 0.2; s = -1 gives (12,-2), which touches the first segment's
  // line at 1.2, past its end.
  for (double s : {1.0, -1.0}) {
    PlanarPiece locus1, locus2;
    double radius1 = 0.0, radius2 = 0.0;
    if (!centreLocus(c1, frame, s, radius, locus1, radius1) || !centreLocus(c2, frame, s, radius, locus2, radius2))
      continue;
    std::vector<PlanarHit> centres;
    host::geometry::intersectPieces(locus1, locus2, tol, centres);
    for (const PlanarHit& hit : centres) {
      AcGePoint2d t1, t2;
      double q1 = 0.0, q2 = 0.0;
      if (!touchPoint(c1, frame, s, radius, radius1, hit.point, tol, t1, q1) ||
          !touchPoint(c2, frame, s, radius, radius2, hit.point, tol, t2, q2))
        continue;
      const AcGeVector2d a = t1 - hit.point, b = t2 - hit.point;
      // Signed angle from the first touch to the second about the centre. In the example above a =
      // (0,-2) and b = (2,0) give atan2(4, 0), a quarter turn. For a clockwise fillet the angle is
      // negated before wrapping, so the sweep follows its own sense.
      const double ccw = std::atan2(a.x * b.y - a.y * b.x, a.dotProduct(b));
      const double sweep = host::geometry::wrapAngle(s > 0.0 ? ccw : -ccw);
      // Curves already touching each other need no fillet (rounding may put the touch a hair
      // past a whole turn).
      if (!(sweep * radius > tol.equalPoint()) || !((kTwoPi - sweep) * radius > tol.equalPoint())) continue;
      // Of equal sweeps the one found first stays.
      if (found && !(sweep < bestSweep)) continue;
      found = true;
      bestSweep = sweep;
      param1 = q1;
      param2 = q2;
      const AcGePoint3d centre = frame.to3d(hit.point);
      const AcGeVector3d ref = frame.to3d(t1) - centre;
      m_center = centre;
      m_radius = radius;
      // A clockwise fillet gets the opposite normal, about which it runs counter-clockwise. Its
      // angles can then go from 0 at the first curve to the sweep at the second.
      m_normal = n * s;
      m_refVec = ref / ref.length();
      m_startAng = 0.0;
      m_endAng = sweep;
    }
  }
  success = found ? Adesk::kTrue : Adesk::kFalse;
  return *this;
}

AcGeCircArc3d& AcGeCircArc3d::setCenter(const AcGePoint3d& center) {
  m_center = center;
  return *this;
}

AcGeCircArc3d& AcGeCircArc3d::setRadius(double radius) {
  m_radius = radius;
  return *this;
}

// Keeps the axes orthonormal whatever comes in. Normal (0,0,2) with reference (3,0,4) becomes
// (0,0,1) and (1,0,0). A normal without length becomes the Z axis, and a reference along the
// normal is replaced by a perpendicular one.
AcGeCircArc3d& AcGeCircArc3d::setAxes(const AcGeVector3d& normal, const AcGeVector3d& refVec) {
  const double len = normal.length();
  m_normal = len > 0.0 ? normal / len : AcGeVector3d::kZAxis;
  AcGeVector3d ref = refVec.orthoProject(m_normal);
  if (ref.isZeroLength()) ref = m_normal.perpVector();
  m_refVec = ref / ref.length();
  return *this;
}

// Equal angles mean an empty arc, while a difference above a turn is cut to a whole circle. A
// negative difference is wrapped: 350° to 10° is stored as 350° to 370°.
AcGeCircArc3d& AcGeCircArc3d::setAngles(double startAngle, double endAngle) {
  double sweep = endAngle - startAngle;
  if (sweep < 0.0) sweep = host::geometry::wrapAngle(sweep);
  if (sweep > kTwoPi) sweep = kTwoPi;
  m_startAng = startAngle;
  m_endAng = startAngle + sweep;
  return *this;
}

AcGeCircArc3d& AcGeCircArc3d::reverseParam() {
  // The angle t about n is -t about -n.
  const double sweep = m_endAng - m_startAng;
  // The reference direction stays, so the same points are covered backwards: 0° to 90° becomes
  // 270° to 360°, where 270° about the new normal is the old 90°.
  m_normal = -m_normal;
  m_startAng = host::geometry::wrapAngle(-m_endAng);
  m_endAng = m_startAng + sweep;
  return *this;
}

// The point must lie in the arc's plane and at its radius within tolerance; otherwise the line
// isn't set.
bool AcGeCircArc3d::tangent(const AcGePoint3d& point, AcGeLine3d& line, const AcGeTol& tol) const {
  const AcGeVector3d radial = point - m_center;
  const AcGePlane plane(m_center, m_normal);
  if (!plane.isOn(point, tol) || !(std::fabs(radial.length() - m_radius) <= tol.equalPoint())) return false;
  if (!(m_radius > 0.0)) return false;
  // Normal cross radial is the direction in which the parameter grows.
  line.set(point, m_normal.crossProduct(radial).normal());
  return true;
}

bool AcGeCircArc3d::intersectWith(const AcGeLinearEnt3d& line, int& n, AcGePoint3d& p1, AcGePoint3d& p2,
                                  const AcGeTol& tol) const {
  n = 0;
  const AcGeVector3d v = line.evalPoint(1.0) - line.evalPoint(0.0);
  const AcGePlane plane(m_center, m_normal);
  // A line parallel to the plane either lies in it or misses the arc. One without length has no
  // direction to pierce the plane with, so it is handled here too.
  if (v.isPerpendicularTo(m_normal, tol) || v.isZeroLength()) {
    if (!plane.isOn(line.evalPoint(0.0), tol)) return false;
    // In the arc's plane: a line against a circle.
    const PlaneFrame frame(m_center, m_refVec, m_normal);
    std::vector<PlanarHit> hits;
    host::geometry::intersectPieces(linearPiece(line, frame), arcPiece(*this, frame), tol, hits);
    host::geometry::sortHits(hits, tol);
    giveHits(hits, frame, n, p1, p2);
    return n > 0;
  }
  AcGePoint3d through;
  // A line crossing the plane meets it at one point, which counts only if it is on the arc.
  if (!plane.intersectWith(line, through, tol) || !isOn(through, tol)) return false;
  n = 1;
  p1 = through;
  return true;
}

// Coplanar circles are intersected in 2D. Otherwise a common point must lie in both planes, so
// this arc is cut with their common line and the results are tested against the other arc.
bool AcGeCircArc3d::intersectWith(const AcGeCircArc3d& arc, int& n, AcGePoint3d& p1, AcGePoint3d& p2,
                                  const AcGeTol& tol) const {
  n = 0;
  const AcGePlane plane(m_center, m_normal);
  if (m_normal.isParallelTo(arc.m_normal, tol)) {
    if (!plane.isOn(arc.m_center, tol)) return false;
    const PlaneFrame frame(m_center, m_refVec, m_normal);
    std::vector<PlanarHit> hits;
    host::geometry::intersectPieces(arcPiece(*this, frame), arcPiece(arc, frame), tol, hits);
    host::geometry::sortHits(hits, tol);
    giveHits(hits, frame, n, p1, p2);
    return n > 0;
  }
  // Planes crossing: the points lie on their common line.
  const AcGeVector3d along = m_normal.crossProduct(arc.m_normal);
  const AcGePlane otherPlane(arc.m_center, arc.m_normal);
  // The point of the common line nearest to this centre, within this plane.
  const AcGeVector3d inPlane = m_normal.crossProduct(along);
  AcGePoint3d base;
  // The line runs from this centre in this plane, square to the common line. With this arc about Z
  // at the origin and the other about X at (1,0,0), it gives base (1,0,0) and a common line along
  // Y.
  if (!otherPlane.intersectWith(AcGeLine3d(m_center, inPlane), base, tol)) return false;
  int count = 0;
  AcGePoint3d q[2];
  intersectWith(AcGeLine3d(base, along), count, q[0], q[1], tol);
  AcGePoint3d found[2];
  for (int i = 0; i < count; ++i)
    if (arc.isOn(q[i], tol)) found[n++] = q[i];
  // Dropping points doesn't disturb the order, but two survivors are put in order of this arc's
  // parameter.
  if (n == 2 && paramOf(found[1], tol) < paramOf(found[0], tol)) std::swap(found[0], found[1]);
  if (n > 0) p1 = found[0];
  if (n > 1) p2 = found[1];
  return n > 0;
}

void AcGeCircArc3d::getInterval(AcGeInterval& interval) const { interval.set(m_startAng, m_endAng); }

AcGePoint3d AcGeCircArc3d::evalPoint(double param) const {
  return m_center + (m_refVec * std::cos(param) + perpVec() * std::sin(param)) * m_radius;
}

// The derivatives are by the angle in radians; for radius 2 at parameter 0 the first is 2
// perpVec() and the second -2 times the reference. The array is emptied first, so numDeriv 0
// leaves it empty.
AcGePoint3d AcGeCircArc3d::evalPoint(double param, int numDeriv, AcGeVector3dArray& derivatives) const {
  derivatives.setLogicalLength(0);
  // Each derivative turns the radius vector a quarter turn further.
  for (int k = 1; k <= numDeriv; ++k) {
    const double a = param + k * (kTwoPi / 4.0);
    derivatives.append((m_refVec * std::cos(a) + perpVec() * std::sin(a)) * m_radius);
  }
  return evalPoint(param);
}

// Only the direction from the centre counts; distance and height off the plane have no effect. The
// angle may lie outside the range, and the centre gives the start.
double AcGeCircArc3d::paramOf(const AcGePoint3d& point, const AcGeTol&) const {
  const AcGeVector3d w = point - m_center;
  const double x = w.dotProduct(m_refVec), y = w.dotProduct(perpVec());
  if (x == 0.0 && y == 0.0) return m_startAng;
  return host::geometry::angleParamNear(std::atan2(y, x), m_startAng, m_endAng);
}

AcGePoint3d AcGeCircArc3d::closestPointTo(const AcGePoint3d& point, const AcGeTol& tol) const {
  const double t = paramOf(point, tol);
  if (t >= m_startAng && t <= m_endAng) return evalPoint(t);
  // Off the arc: the nearer end point.
  const AcGePoint3d s = startPoint(), e = endPoint();
  return point.distanceTo(s) <= point.distanceTo(e) ? s : e;
}

double AcGeCircArc3d::length(double fromParam, double toParam, double) const {
  return std::fabs(toParam - fromParam) * m_radius;
}

// Converts length to angle: 3 along a radius of 2 moves the parameter by 1.5. The result isn't
// limited to the arc's range, and radius 0 returns the datum, as no length can be covered.
double AcGeCircArc3d::paramAtLength(double datumParam, double length, bool posParamDir, double) const {
  if (!(m_radius > 0.0)) return datumParam;
  return datumParam + (posParamDir ? length : -length) / m_radius;
}

// A parameter at or beyond an end gives a single copy of the arc: piece2 at the start, piece1 at
// the end, the other null. The caller owns what it gets.
void AcGeCircArc3d::getSplitCurves(double param, AcGeCurve3d*& piece1, AcGeCurve3d*& piece2) const {
  piece1 = piece2 = nullptr;
  const double eps = AcGeInterval::kDefaultTolerance;
  if (!(param > m_startAng + eps)) {
    piece2 = copy();
  } else if (!(param < m_endAng - eps)) {
    piece1 = copy();
  } else {
    piece1 = new AcGeCircArc3d(m_center, m_normal, m_refVec, m_radius, m_startAng, param);
    piece2 = new AcGeCircArc3d(m_center, m_normal, m_refVec, m_radius, param, m_endAng);
  }
}

AcGeCircArc3d* AcGeCircArc3d::copy() const { return new AcGeCircArc3d(*this); }

bool AcGeCircArc3d::isFullCircle() const {
  return m_endAng - m_startAng >= kTwoPi - AcGeInterval::kDefaultTolerance;
}

// Compares the points covered, not the parameterization: normals may be opposed, ends may match
// crosswise and whole circles may start anywhere. The middle point separates two arcs that share
// both ends.
bool AcGeCircArc3d::isEqualTo(const AcGeEntity3d& other, const AcGeTol& tol) const {
  const auto* arc = dynamic_cast<const AcGeCircArc3d*>(&other);
  if (!arc || !m_center.isEqualTo(arc->m_center, tol) || !(std::fabs(m_radius - arc->m_radius) <= tol.equalPoint()) ||
      !m_normal.isParallelTo(arc->m_normal, tol))
    return false;
  if (isFullCircle() || arc->isFullCircle()) return isFullCircle() && arc->isFullCircle();
  const AcGePoint3d s1 = startPoint(), e1 = endPoint(), s2 = arc->startPoint(), e2 = arc->endPoint();
  const bool sameEnds = (s1.isEqualTo(s2, tol) && e1.isEqualTo(e2, tol)) || (s1.isEqualTo(e2, tol) && e1.isEqualTo(s2, tol));
  const AcGePoint3d mid = evalPoint(0.5 * (m_startAng + m_endAng));
  return sameEnds && mid.isEqualTo(arc->evalPoint(0.5 * (arc->m_startAng + arc->m_endAng)), tol);
}

AcGeCircArc3d& AcGeCircArc3d::transformBy(const AcGeMatrix3d& m) {
  const AcGePoint3d c = m * m_center;
  const AcGeVector3d x = (m * (m_center + m_refVec)) - c;
  // Must be computed before the centre is replaced, and the angles stay valid because both images
  // are taken from the old axes.
  const AcGeVector3d y = (m * (m_center + perpVec())) - c;
  m_center = c;
  m_radius *= x.length();
  // A reflection turns the normal over, so the points keep their parameters.
  const AcGeVector3d n = x.crossProduct(y);
  // A transform that flattens the plane leaves no normal to compute, so the old axes are kept. For
  // a mirror taking Y to -Y, x = (1,0,0) and y = (0,-1,0) give the normal (0,0,-1).
  if (!n.isZeroLength() && !x.isZeroLength()) {
    m_normal = n.normal();
    m_refVec = x.orthoProject(m_normal).normal();
  }
  return *this;
}
