/*
 * Evaluates, searches, extends, bounds and intersects curve pieces, each a straight run or a
 * circular arc with its own parameter range, and computes bulge arcs and polygon areas, moments
 * and normals. An arc's parameter is its angle in radians from xAxis; a linear piece's is a
 * multiple of its vector. The queries first work on the unbounded carrier, the whole line or
 * circle, and then apply lower and upper. Intersections follow the same path: intersect() derives
 * one distance tolerance from the operands, a solver for the pair of kinds finds carrier points,
 * and addIfOn keeps those within both ranges.
 */
#include "HostCurveMath.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "AcDbExtents.h"
#include "AcGeMatrix3d.h"

namespace host::curve {

namespace {

// An infinite lower or upper marks a linear piece without an end on that side.
constexpr double kInf = std::numeric_limits<double>::infinity();

// Sines of angles below this count as parallel: the directions agree to about 1e-12 rad.
constexpr double kParallelSine = 1e-12;

// The test is on the length, so a zero vector yields the fallback instead of a division by zero.
AcGeVector3d unitOr(const AcGeVector3d& v, const AcGeVector3d& fallback) {
  const double len = v.length();
  return len > 0.0 ? v / len : fallback;
}

double magnitudeOf(const AcGePoint3d& p) { return std::max({std::fabs(p.x), std::fabs(p.y), std::fabs(p.z)}); }

// The angle taken into [lower, lower + 2 pi).
double wrapFrom(double angle, double lower) {
  // fmod keeps the sign of its first argument, so a negative remainder needs one more turn: -pi/2
  // with lower 0 becomes 3pi/2.
  double a = std::fmod(angle - lower, kTwoPi);
  if (a < 0.0) a += kTwoPi;
  return lower + a;
}

// Records the point with its parameters in the order of a and b. Nothing is merged here: a point
// found on two neighbouring pieces is recorded once for each call.
void addIfOn(const CurvePiece& a, double ta, const CurvePiece& b, double tb, const AcGePoint3d& point,
             double tol, std::vector<Intersection>& out) {
  if (a.containsParam(ta, tol) && b.containsParam(tb, tol)) out.push_back({point, ta, tb});
}

// Line parameters where a linear piece meets an arc's circle (bounds not applied).
void lineCircleParams(const CurvePiece& line, const CurvePiece& arc, double tol, std::vector<double>& params) {
  const AcGeVector3d& v = line.vector;
  const double vv = v.lengthSqrd();
  if (!(vv > 0.0)) return;
  const AcGeVector3d& n = arc.normal;
  const double vn = v.dotProduct(n);
  // With a unit normal, vn is the length of v times the sine of its angle to the plane, hence the
  // scaling by the length of v.
  if (std::fabs(vn) <= kParallelSine * std::sqrt(vv)) {
    // The line runs parallel to the arc's plane: it must lie in it.
    const double offset = n.dotProduct(line.origin - arc.origin);
    if (std::fabs(offset) > tol) return;
    // Dropping the line into the arc's plane keeps the offset tolerated above out of the distance
    // h to the centre.
    const AcGePoint3d o = line.origin - n * offset;
    // t0 is the foot of the perpendicular from the centre, and the crossings lie half a chord
    // either side of it. With radius 5, h = 3 and a vector of length 2, the half chord is 4 and dt
    // is 2.
    const double t0 = (arc.origin - o).dotProduct(v) / vv;
    const double h = (o + v * t0).distanceTo(arc.origin);
    // A line within tolerance of tangency gives one parameter rather than two nearly equal ones.
    // This test must come before the crossing case, which would also accept an h slightly under
    // the radius.
    if (std::fabs(h - arc.radius) <= tol) {
      params.push_back(t0);
    } else if (h < arc.radius) {
      const double dt = std::sqrt(arc.radius * arc.radius - h * h) / std::sqrt(vv);
      params.push_back(t0 - dt);
      params.push_back(t0 + dt);
    }
    return;
  }
  // A line that pierces the plane meets it in one point, which counts only if it lies at the
  // radius from the centre.
  const double t = n.dotProduct(arc.origin - line.origin) / vn;
  const AcGePoint3d q = line.pointAt(t);
  if (std::fabs(q.distanceTo(arc.origin) - arc.radius) <= tol) params.push_back(t);
}

// Finds the closest points of the two carrier lines and accepts them as a meeting when they
// coincide within tolerance. Zero-length pieces and parallel ones, overlapping ones included, add
// nothing.
void intersectLinear(const CurvePiece& a, const CurvePiece& b, double tol, std::vector<Intersection>& out) {
  const AcGeVector3d &v1 = a.vector, &v2 = b.vector;
  const double aa = v1.dotProduct(v1), bb = v1.dotProduct(v2), cc = v2.dotProduct(v2);
  if (!(aa > 0.0) || !(cc > 0.0)) return;
  const double den = aa * cc - bb * bb;
  // den equals aa * cc times the squared sine of the angle between the lines, so the limit is
  // squared as well.
  if (den <= kParallelSine * kParallelSine * aa * cc) return;
  const AcGeVector3d w = a.origin - b.origin;
  const double d = v1.dotProduct(w), e = v2.dotProduct(w);
  // For a through the origin along (1,0,0) and b from (2,-1,0) along (0,1,0): d = -2, e = 1 and
  // den = 1, giving s = 2 and t = 1, both at (2,0,0).
  const double s = (bb * e - cc * d) / den;
  const double t = (aa * e - bb * d) / den;
  const AcGePoint3d p = a.pointAt(s);
  // In space the lines may pass each other; a larger gap means they are skew.
  if (p.distanceTo(b.pointAt(t)) > tol) return;
  addIfOn(a, s, b, t, p, tol, out);
}

// swapped says that the caller's first operand was the arc, so the parameters are recorded arc
// first and ta still belongs to that operand.
void intersectLinearArc(const CurvePiece& line, const CurvePiece& arc, double tol, bool swapped,
                        std::vector<Intersection>& out) {
  std::vector<double> params;
  lineCircleParams(line, arc, tol, params);
  for (double t : params) {
    const AcGePoint3d q = line.pointAt(t);
    const double angle = arc.carrierParamOf(q);
    if (swapped)
      addIfOn(arc, angle, line, t, q, tol, out);
    else
      addIfOn(line, t, arc, angle, q, tol, out);
  }
}

void intersectArcs(const CurvePiece& a, const CurvePiece& b, double tol, std::vector<Intersection>& out) {
  const AcGeVector3d axis = a.normal.crossProduct(b.normal);
  // Both normals are unit vectors, so the cross product's length is the sine between the planes.
  // Opposite normals also take this coplanar branch.
  if (axis.length() <= kParallelSine) {
    if (std::fabs(a.normal.dotProduct(b.origin - a.origin)) > tol) return;
    const AcGePoint3d c2 = b.origin - a.normal * a.normal.dotProduct(b.origin - a.origin);
    const double d = a.origin.distanceTo(c2);
    const double r1 = a.radius, r2 = b.radius;
    if (d <= tol) return;  // concentric: no crossing, or the same circle
    if (d > r1 + r2 + tol || d < std::fabs(r1 - r2) - tol) return;
    const AcGeVector3d u = (c2 - a.origin) / d;
    // Signed distance from a's centre, towards b's, to the chord shared by the circles. Radii 5
    // and 5 with d = 6 give along = 3 and hh = 16, so the points lie 4 either side of the centre
    // line.
    const double along = (r1 * r1 - r2 * r2 + d * d) / (2.0 * d);
    const AcGePoint3d base = a.origin + u * along;
    // Circles touch from outside at d = r1 + r2 and from inside at the difference of the radii.
    // Both cases give the single point base; for r1 = 2, r2 = 5, d = 3, along is -2, on the side
    // away from b's centre.
    const bool touching = std::fabs(d - (r1 + r2)) <= tol || std::fabs(d - std::fabs(r1 - r2)) <= tol;
    const double hh = r1 * r1 - along * along;
    std::vector<AcGePoint3d> points;
    if (touching || hh <= 0.0) {
      points.push_back(base);
    } else {
      const AcGeVector3d side = a.normal.crossProduct(u) * std::sqrt(hh);
      points.push_back(base + side);
      points.push_back(base - side);
    }
    for (const AcGePoint3d& q : points) addIfOn(a, a.carrierParamOf(q), b, b.carrierParamOf(q), q, tol, out);
    return;
  }
  // Different planes: the common points lie on the planes' line of intersection.
  const double k = a.normal.dotProduct(b.normal);
  const double d1 = a.normal.dotProduct(a.origin.asVector());
  const double d2 = b.normal.dotProduct(b.origin.asVector());
  // alpha and beta solve the two plane equations for a point written as a combination of the
  // normals.
  const double alpha = (d1 - k * d2) / (1.0 - k * k);
  const double beta = (d2 - k * d1) / (1.0 - k * k);
  const AcGePoint3d onBoth = AcGePoint3d::kOrigin + a.normal * alpha + b.normal * beta;
  const CurvePiece carrier = CurvePiece::linear(onBoth, axis.normal(), -kInf, kInf);
  std::vector<double> params;
  // The line is cut with a's circle only; the check against b's radius below then keeps the points
  // common to both circles.
  lineCircleParams(carrier, a, tol, params);
  for (double t : params) {
    const AcGePoint3d q = carrier.pointAt(t);
    if (std::fabs(q.distanceTo(b.origin) - b.radius) > tol) continue;
    addIfOn(a, a.carrierParamOf(q), b, b.carrierParamOf(q), q, tol, out);
  }
}

}  // namespace

// The absolute tolerance holds near the origin. The relative term takes over for large
// coordinates, where rounding grows: at 1e6 it is 1e-6.
double pointTolerance(double magnitude) {
  return std::max(AcGeContext::gTol.equalPoint(), 1e-12 * std::fabs(magnitude));
}

// The vector is left unnormalized, so the parameter runs from 0 at start to 1 at end whatever the
// length.
CurvePiece CurvePiece::segment(const AcGePoint3d& start, const AcGePoint3d& end) {
  CurvePiece piece;
  piece.kind = kLinear;
  piece.origin = start;
  piece.vector = end - start;
  piece.lower = 0.0;
  piece.upper = 1.0;
  return piece;
}

// The parameter counts multiples of direction, and equals distance only for a unit direction.
// Either bound may be infinite.
CurvePiece CurvePiece::linear(const AcGePoint3d& origin, const AcGeVector3d& direction, double lower,
                              double upper) {
  CurvePiece piece;
  piece.kind = kLinear;
  piece.origin = origin;
  piece.vector = direction;
  piece.lower = lower;
  piece.upper = upper;
  return piece;
}

// xAxis need not be unit or perpendicular: its part along the normal is removed, and an arbitrary
// perpendicular stands in when nothing is left. An end below the start is raised by whole turns,
// so 3pi/2 to pi/2 becomes 3pi/2 to 5pi/2; equal angles stay a zero sweep.
CurvePiece CurvePiece::arc(const AcGePoint3d& center, const AcGeVector3d& normal, const AcGeVector3d& xAxis,
                           double radius, double startAngle, double endAngle) {
  CurvePiece piece;
  piece.kind = kArc;
  piece.origin = center;
  piece.normal = unitOr(normal, AcGeVector3d::kZAxis);
  AcGeVector3d x = xAxis - piece.normal * xAxis.dotProduct(piece.normal);
  if (x.length() <= kParallelSine) AcGeContext::gOrthoVector(piece.normal, x);
  piece.xAxis = x.normal();
  piece.radius = radius;
  while (endAngle < startAngle) endAngle += kTwoPi;
  // A sweep is capped at one turn: 0 to 5pi becomes 0 to 2pi.
  if (endAngle - startAngle > kTwoPi) endAngle = startAngle + kTwoPi;
  piece.lower = startAngle;
  piece.upper = endAngle;
  return piece;
}

bool CurvePiece::isBounded() const { return std::isfinite(lower) && std::isfinite(upper); }

AcGePoint3d CurvePiece::pointAt(double t) const {
  if (kind == kLinear) return origin + vector * t;
  return origin + (xAxis * std::cos(t) + yAxis() * std::sin(t)) * radius;
}

AcGeVector3d CurvePiece::firstDeriv(double t) const {
  if (kind == kLinear) return vector;
  return (xAxis * -std::sin(t) + yAxis() * std::cos(t)) * radius;
}

AcGeVector3d CurvePiece::secondDeriv(double t) const {
  if (kind == kLinear) return AcGeVector3d::kIdentity;
  return (xAxis * std::cos(t) + yAxis() * std::sin(t)) * -radius;
}

// Projects the point onto the line or into the arc's plane, ignoring the upper bound. An arc's
// answer starts from lower, so callers detect a point off the arc by comparing with upper alone. A
// zero-length line and a point on the arc's axis have no defined parameter and answer lower, or 0
// for such a line with an infinite lower.
double CurvePiece::carrierParamOf(const AcGePoint3d& point) const {
  if (kind == kLinear) {
    const double vv = vector.lengthSqrd();
    if (!(vv > 0.0)) return std::isfinite(lower) ? lower : 0.0;
    return (point - origin).dotProduct(vector) / vv;
  }
  const AcGeVector3d d = point - origin;
  const double x = d.dotProduct(xAxis), y = d.dotProduct(yAxis());
  if (x == 0.0 && y == 0.0) return lower;
  return wrapFrom(std::atan2(y, x), lower);
}

bool CurvePiece::containsParam(double t, double tol) const {
  const double s = speed();
  // tol is a distance; dividing by the speed turns it into a parameter allowance.
  const double dt = s > 0.0 ? tol / s : 0.0;
  if (kind == kLinear) return t >= lower - dt && t <= upper + dt;
  if (isFullCircle()) return true;
  const double wrapped = wrapFrom(t, lower);
  // A point just before the start wraps to almost a full turn above lower, so the second test is
  // what gives the start its tolerance.
  return wrapped <= upper + dt || wrapped >= lower + kTwoPi - dt;
}

double CurvePiece::closestParam(const AcGePoint3d& point) const {
  const double t = carrierParamOf(point);
  if (kind == kLinear) return std::clamp(t, lower, upper);
  // Past upper the point faces the arc's gap, and the nearer end is the answer, the start on a
  // tie.
  if (t <= upper) return t;
  return point.distanceTo(startPoint()) <= point.distanceTo(endPoint()) ? lower : upper;
}

// Compares distances after removing the component along direction, which need not be unit length
// but falls back to the plain closest point when zero.
double CurvePiece::projectedClosestParam(const AcGePoint3d& point, const AcGeVector3d& direction) const {
  const double dd = direction.lengthSqrd();
  if (!(dd > 0.0)) return closestParam(point);
  const auto flat = [&](const AcGeVector3d& v) { return v - direction * (v.dotProduct(direction) / dd); };
  if (kind == kLinear) {
    const AcGeVector3d along = flat(vector);
    const double aa = along.lengthSqrd();
    // A line seen end on projects to a single point, so the projection cannot choose a parameter
    // and the spatial distance decides.
    if (aa <= kParallelSine * kParallelSine * vector.lengthSqrd()) return closestParam(point);
    return std::clamp(flat(point - origin).dotProduct(along) / aa, lower, upper);
  }
  // Seen along its own normal the arc keeps its true shape, so the plain answer holds.
  if (normal.crossProduct(direction).length() <= kParallelSine * std::sqrt(dd)) return closestParam(point);
  // A tilted arc projects to an ellipse: search the samples, then narrow the best bracket.
  const auto gap = [&](double t) { return flat(pointAt(t) - point).lengthSqrd(); };
  // Samples are at most 5 degrees apart on longer arcs, with at least 8 in all: a quarter turn
  // gets 18. The distance to an ellipse can have several minima, so narrowing without sampling
  // could settle in the wrong one.
  const int samples = std::max(8, static_cast<int>(std::ceil(72.0 * (upper - lower) / kTwoPi)));
  const double step = (upper - lower) / samples;
  int best = 0;
  for (int i = 1; i <= samples; ++i)
    if (gap(lower + i * step) < gap(lower + best * step)) best = i;
  double lo = lower + std::max(best - 1, 0) * step, hi = lower + std::min(best + 1, samples) * step;
  // Each pass drops a third of the bracket. The pass limit ends the loop if rounding stops it
  // shrinking to 1e-15.
  for (int k = 0; k < 100 && hi - lo > 1e-15; ++k) {
    const double m1 = lo + (hi - lo) / 3.0, m2 = hi - (hi - lo) / 3.0;
    if (gap(m1) <= gap(m2))
      hi = m2;
    else
      lo = m1;
  }
  return 0.5 * (lo + hi);
}

// Keeps the carrier and its parameters and widens only the bounds. An arc grows to one full turn,
// placed by the end that stays fixed: 0 to pi/2 becomes -3pi/2 to pi/2 at the start, 0 to 2pi at
// the end, and -3pi/4 to 5pi/4 for both.
CurvePiece CurvePiece::extended(bool atStart, bool atEnd) const {
  CurvePiece piece = *this;
  if (kind == kLinear) {
    if (atStart) piece.lower = -kInf;
    if (atEnd) piece.upper = kInf;
  } else if (atStart && atEnd) {
    const double mid = 0.5 * (lower + upper);
    piece.lower = mid - kPi;
    piece.upper = mid + kPi;
  } else if (atStart) {
    piece.lower = upper - kTwoPi;
  } else if (atEnd) {
    piece.upper = lower + kTwoPi;
  }
  return piece;
}

void CurvePiece::addToExtents(AcDbExtents& extents) const {
  // An unbounded piece has no finite box and adds nothing.
  if (!isBounded()) return;
  if (kind == kLinear) {
    extents.addPoint(startPoint());
    extents.addPoint(endPoint());
    return;
  }
  addTrigArcToExtents(origin, xAxis * radius, yAxis() * radius, lower, upper, extents);
}

// Bounds center + a cos t + b sin t exactly from its ends and the turning points of each
// coordinate. a and b may differ in length or be oblique, so ellipses work too; to must not be
// below from.
void addTrigArcToExtents(const AcGePoint3d& center, const AcGeVector3d& a, const AcGeVector3d& b, double from,
                         double to, AcDbExtents& extents) {
  const auto at = [&](double t) { return center + a * std::cos(t) + b * std::sin(t); };
  extents.addPoint(at(from));
  extents.addPoint(at(to));
  const double as[3] = {a.x, a.y, a.z}, bs[3] = {b.x, b.y, b.z};
  for (int k = 0; k < 3; ++k) {
    if (as[k] == 0.0 && bs[k] == 0.0) continue;
    // d/dt (a cos t + b sin t) = 0 at t = atan2(b, a) and half a turn later.
    const double extreme = std::atan2(bs[k], as[k]);
    for (double t : {extreme, extreme + kPi}) {
      // Only turning points inside the sweep count. For a quarter circle from 0 to pi/2 in the XY
      // plane, x turns at 0 and pi and y at pi/2 and 3pi/2; 0 and pi/2 are kept.
      const double wrapped = wrapFrom(t, from);
      if (wrapped <= to) extents.addPoint(at(wrapped));
    }
  }
}

// Two perpendicular directions in the plane must map to perpendicular vectors of equal length, so
// doubling x alone fails for a Z normal. The normal must be unit length, or the two lengths differ
// from the start. scale is written even when the answer is false.
bool keepsCircles(const AcGeMatrix3d& m, const AcGeVector3d& normal, double& scale) {
  AcGeVector3d xAxis;
  AcGeContext::gOrthoVector(normal, xAxis);
  const AcGeVector3d x = m * xAxis, y = m * normal.crossProduct(xAxis);
  const double lx = x.length(), ly = y.length();
  scale = lx;
  if (!(lx > 0.0) || !(ly > 0.0)) return false;
  return std::fabs(lx - ly) <= 1e-9 * std::max(lx, ly) && std::fabs(x.dotProduct(y)) <= 1e-9 * lx * ly;
}

void intersect(const CurvePiece& a, const CurvePiece& b, std::vector<Intersection>& out) {
  // The tolerance must cover the largest numbers involved, so a big radius counts as well as the
  // origins.
  double magnitude = std::max(magnitudeOf(a.origin), magnitudeOf(b.origin));
  if (a.kind == CurvePiece::kArc) magnitude = std::max(magnitude, a.radius);
  if (b.kind == CurvePiece::kArc) magnitude = std::max(magnitude, b.radius);
  const double tol = pointTolerance(magnitude);
  if (a.kind == CurvePiece::kLinear && b.kind == CurvePiece::kLinear) {
    intersectLinear(a, b, tol, out);
  } else if (a.kind == CurvePiece::kLinear) {
    intersectLinearArc(a, b, tol, false, out);
  } else if (b.kind == CurvePiece::kLinear) {
    intersectLinearArc(b, a, tol, true, out);
  } else {
    intersectArcs(a, b, tol, out);
  }
}

// The bulge is the tangent of a quarter of the sweep, with its sign: 1 is a half circle
// counterclockwise, -1 one clockwise.
double sweepFromBulge(double bulge) { return 4.0 * std::atan(bulge); }
double bulgeFromSweep(double sweep) { return std::tan(sweep / 4.0); }

bool drawnAsChord(double bulge) {
  constexpr double kRise = 1e-7;  // of the chord
  // An arc rises above its chord by half the bulge times the chord length. Zero bulge qualifies
  // too.
  return std::fabs(bulge) / 2.0 < kRise;
}

// Needs distinct ends and a nonzero bulge, since both are divisors. The signed offset puts the
// centre left of the chord for bulges between 0 and 1, and on the right beyond 1. From (0,0) to
// (2,0) with bulge 1 it gives centre (1,0) and radius 1.
void bulgeArc(const AcGePoint2d& start, const AcGePoint2d& end, double bulge, AcGePoint2d& center,
              double& radius) {
  const AcGeVector2d chord = end - start;
  const double length = chord.length();
  const AcGeVector2d left = AcGeVector2d(-chord.y, chord.x) / length;
  const AcGePoint2d mid = start + chord * 0.5;
  center = mid + left * (length * (1.0 - bulge * bulge) / (4.0 * bulge));
  radius = length * (1.0 + bulge * bulge) / (4.0 * std::fabs(bulge));
}

double bulgeSegmentArea(const AcGePoint2d& start, const AcGePoint2d& end, double bulge) {
  if (bulge == 0.0) return 0.0;
  const double length = start.distanceTo(end);
  if (!(length > 0.0)) return 0.0;
  const double sweep = sweepFromBulge(bulge);
  const double radius = length * (1.0 + bulge * bulge) / (4.0 * std::fabs(bulge));
  // Sector minus triangle, signed like the bulge because sweep - sin(sweep) is odd. Chord 2 with
  // bulge 1 gives pi/2.
  return 0.5 * radius * radius * (sweep - std::sin(sweep));
}

// Adds the signed polygon area and the area between each chord and its arc; counterclockwise is
// positive. Two vertices (0,0) and (2,0), both with bulge 1, enclose no polygon but sum to pi, the
// full circle.
double loopSignedArea(const std::vector<AcGePoint2d>& vertices, const std::vector<double>& bulges) {
  const std::size_t n = vertices.size();
  double area = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    const AcGePoint2d& p = vertices[i];
    const AcGePoint2d& q = vertices[(i + 1) % n];
    area += 0.5 * (p.x * q.y - q.x * p.y);
    // Edges beyond the end of bulges are straight.
    if (i < bulges.size()) area += bulgeSegmentArea(p, q, bulges[i]);
  }
  return area;
}

PolygonProperties polygonProperties(const std::vector<AcGePoint2d>& vertices) {
  PolygonProperties props;
  const std::size_t n = vertices.size();
  if (n == 0) return props;
  props.low = props.high = vertices[0];
  double a = 0.0, cx = 0.0, cy = 0.0, ixx = 0.0, iyy = 0.0, ixy = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    const AcGePoint2d& p = vertices[i];
    const AcGePoint2d& q = vertices[(i + 1) % n];
    props.perimeter += p.distanceTo(q);
    props.low.set(std::min(props.low.x, p.x), std::min(props.low.y, p.y));
    props.high.set(std::max(props.high.x, p.x), std::max(props.high.y, p.y));
    // Twice the signed area of the triangle formed by the origin and this edge; it weights each
    // sum below.
    const double c = p.x * q.y - q.x * p.y;
    a += c;
    cx += (p.x + q.x) * c;
    cy += (p.y + q.y) * c;
    ixx += (p.y * p.y + p.y * q.y + q.y * q.y) * c;
    iyy += (p.x * p.x + p.x * q.x + q.x * q.x) * c;
    ixy += (p.x * q.y + 2.0 * p.x * p.y + 2.0 * q.x * q.y + q.x * p.y) * c;
  }
  a *= 0.5;
  // Without area the centroid and moments would divide by zero; only the perimeter and box are
  // filled in.
  if (a == 0.0) return props;
  // cx, cy and a change sign together with the winding, so the centroid needs no correction.
  props.centroid.set(cx / (6.0 * a), cy / (6.0 * a));
  // Green's theorem gives signed integrals; a clockwise polygon flips them all.
  const double sign = a < 0.0 ? -1.0 : 1.0;
  props.area = a * sign;
  props.momentXX = ixx / 12.0 * sign;
  props.momentYY = iyy / 12.0 * sign;
  props.product = ixy / 24.0 * sign;
  props.radiiOfGyration[0] = std::sqrt(props.momentXX / props.area);
  props.radiiOfGyration[1] = std::sqrt(props.momentYY / props.area);

  // The parallel axis theorem moves the moments from the origin to the centroid, which the
  // principal values refer to.
  const double cxx = props.momentXX - props.area * props.centroid.y * props.centroid.y;
  const double cyy = props.momentYY - props.area * props.centroid.x * props.centroid.x;
  const double cxy = props.product - props.area * props.centroid.x * props.centroid.y;
  const double mean = 0.5 * (cxx + cyy);
  const double radius = std::sqrt(0.25 * (cxx - cyy) * (cxx - cyy) + cxy * cxy);
  props.principalMoments[0] = mean + radius;
  props.principalMoments[1] = mean - radius;
  // Axis u with moment u^T [[cxx, -cxy], [-cxy, cyy]] u equal to the larger eigenvalue.
  AcGeVector2d first;
  // With no notable product the coordinate axes are already principal. The general formula could
  // then shrink to a zero vector, as both its components vanish when cxx is the larger moment.
  if (std::fabs(cxy) <= 1e-12 * std::max(std::fabs(cxx), std::fabs(cyy)))
    first = cxx >= cyy ? AcGeVector2d(1.0, 0.0) : AcGeVector2d(0.0, 1.0);
  else
    first = AcGeVector2d(cxy, cxx - props.principalMoments[0]).normal();
  props.principalAxes[0] = first;
  props.principalAxes[1] = first.perpVector();
  return props;
}

// Sums the areas projected on the three coordinate planes, so collinear leading vertices or a
// concave outline do not upset it. The result points to the side from which the vertices run
// counterclockwise; an outline without area gives the zero vector.
AcGeVector3d polygonNormal(const std::vector<AcGePoint3d>& vertices) {
  AcGeVector3d n;
  const std::size_t count = vertices.size();
  for (std::size_t i = 0; i < count; ++i) {
    const AcGePoint3d& p = vertices[i];
    const AcGePoint3d& q = vertices[(i + 1) % count];
    n.x += (p.y - q.y) * (p.z + q.z);
    n.y += (p.z - q.z) * (p.x + q.x);
    n.z += (p.x - q.x) * (p.y + q.y);
  }
  return unitOr(n, AcGeVector3d::kIdentity);
}

}  // namespace host::curve
