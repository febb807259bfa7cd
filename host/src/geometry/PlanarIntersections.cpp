/*
 * Finds the points where two plane pieces, straight or conic, meet within their parameter ranges.
 * intersectPieces picks a solver by the kinds of the pieces: closed formulas for line-line,
 * line-conic and circle-circle, and sampling with refinement for other conic pairs. The solvers
 * work on the unbounded carriers and hand each candidate to addHit, which applies the ranges and
 * the parameter offsets. Hits are appended to the caller's vector unsorted and may repeat, so
 * sortHits belongs after the last pair.
 */
#include "PlanarIntersections.h"

#include <algorithm>
#include <cmath>

#include "GeometryTolerance.h"

namespace host::geometry {

namespace {

constexpr double cross(const AcGeVector2d& a, const AcGeVector2d& b) { return a.x * b.y - a.y * b.x; }

// The conic's axes as a 2x2 matrix [u w] and its inverse.
struct ConicFrame {
  // Holds a reference, so the piece must outlive the frame. det is negative when w lies clockwise
  // from u.
  explicit ConicFrame(const PlanarPiece& c) : piece(c), det(cross(c.u, c.w)) {}
  // Must hold before toUnit is called, which divides by det. It fails when u and w are parallel or
  // one of them is zero.
  bool valid() const { return std::fabs(det) > 0.0; }
  // Coordinates (cos, sin) of a vector in the frame.
  AcGeVector2d toUnit(const AcGeVector2d& v) const {
    // Cramer's rule for v = x*u + y*w. With u = (2,0), w = (0,1) and v = (2,1), det is 2 and the
    // result is (1,1), so points of the conic land on the unit circle.
    return {cross(v, piece.w) / det, cross(piece.u, v) / det};
  }
  const PlanarPiece& piece;
  double det;
};

// Used to turn a length tolerance into one on the unit circle or on the angle; the smaller radius
// gives the more generous value.
double smallerRadius(const PlanarPiece& p) { return std::min(p.u.length(), p.w.length()); }

void addHit(const PlanarPiece& a, double ta, const PlanarPiece& b, double tb, const AcGePoint2d& point,
            const AcGeTol& tol, std::vector<PlanarHit>& hits) {
  // The range test needs the piece's own parameters, so the offsets are added only afterwards.
  if (!a.inRange(ta, tol) || !b.inRange(tb, tol)) return;
  hits.push_back({point, ta + a.paramOffset, tb + b.paramOffset});
}

void lineLine(const PlanarPiece& a, const PlanarPiece& b, const AcGeTol& tol, std::vector<PlanarHit>& hits) {
  const double den = cross(a.u, b.u);
  const double la = a.u.length(), lb = b.u.length();
  if (!(la > 0.0) || !(lb > 0.0)) return;
  // The quotient is the sine of the angle between the lines, independent of vector lengths.
  // Overlapping lines leave here too.
  if (std::fabs(den) / (la * lb) <= parallelSineLimit(tol)) return;
  const AcGeVector2d d = b.origin - a.origin;
  // Crossing a.origin + ta*a.u = b.origin + tb*b.u with b.u removes tb. For a from (0,0) along
  // (2,0) and b from (3,-1) along (0,1), den is 2, ta is 1.5 and tb is 1, both giving (3,0).
  const double ta = cross(d, b.u) / den;
  const double tb = cross(d, a.u) / den;
  addHit(a, ta, b, tb, a.eval(ta), tol, hits);
}

// Line a against conic b; the points come in the order of the line's parameter.
void lineConic(const PlanarPiece& a, const PlanarPiece& b, bool swap, const AcGeTol& tol,
               std::vector<PlanarHit>& hits) {
  const ConicFrame frame(b);
  if (!frame.valid() || !(a.u.lengthSqrd() > 0.0)) return;
  const AcGeVector2d q0 = frame.toUnit(a.origin - b.origin);
  const AcGeVector2d q1 = frame.toUnit(a.u);
  // |q0 + t q1| = 1 in the conic's unit-circle coordinates.
  const double qa = q1.dotProduct(q1);
  // The parameter where the line comes closest to the centre in unit-circle coordinates; the
  // crossings lie symmetrically around it.
  const double t0 = -q0.dotProduct(q1) / qa;
  const double nearest = (q0 + q1 * t0).length();
  const double unitTol = tol.equalPoint() / smallerRadius(b);
  double params[2];
  int count = 0;
  if (nearest > 1.0 + unitTol) return;
  // A line that touches within the tolerance gives one point instead of two nearly equal ones.
  // This also takes lines that just miss, for which the root below would have a negative argument.
  if (std::fabs(nearest - 1.0) <= unitTol) {
    params[count++] = t0;
  } else {
    // Follows from nearest^2 + qa*(t - t0)^2 = 1: nearest 0.6 and qa 4 give a half chord of 0.4.
    const double half = std::sqrt((1.0 - nearest * nearest) / qa);
    params[count++] = t0 - half;
    params[count++] = t0 + half;
  }
  for (int i = 0; i < count; ++i) {
    const AcGePoint2d p = a.eval(params[i]);
    const double tb = b.paramOnCarrier(p);
    // The line was passed first although it is the caller's second piece; swapping back keeps
    // param1 with the caller's first.
    if (swap) {
      addHit(b, tb, a, params[i], p, tol, hits);
    } else {
      addHit(a, params[i], b, tb, p, tol, hits);
    }
  }
}

void circleCircle(const PlanarPiece& a, const PlanarPiece& b, const AcGeTol& tol, std::vector<PlanarHit>& hits) {
  const double r1 = a.u.length(), r2 = b.u.length();
  const AcGeVector2d between = b.origin - a.origin;
  const double d = between.length();
  const double eps = tol.equalPoint();
  // Concentric circles meet nowhere or everywhere (an overlap): no points.
  if (d <= eps) return;
  // Either the circles are too far apart or one lies wholly inside the other.
  if (d > r1 + r2 + eps || d < std::fabs(r1 - r2) - eps) return;
  const AcGeVector2d dir = between / d;
  // The distance from a's centre to the common chord, negative when the chord lies behind it. With
  // d = 5, r1 = 4 and r2 = 3 it is 3.2, and the half chord h is 2.4.
  const double along = (d * d + r1 * r1 - r2 * r2) / (2.0 * d);
  const AcGePoint2d foot = a.origin + dir * along;
  std::vector<AcGePoint2d> points;
  // Touching from outside or from inside gives the single point on the line of centres.
  if (std::fabs(d - (r1 + r2)) <= eps || std::fabs(d - std::fabs(r1 - r2)) <= eps) {
    points.push_back(foot);
  } else {
    const double h = std::sqrt(std::max(0.0, r1 * r1 - along * along));
    points.push_back(foot + dir.perpVector() * h);
    points.push_back(foot - dir.perpVector() * h);
  }
  for (const AcGePoint2d& p : points) addHit(a, a.paramOnCarrier(p), b, b.paramOnCarrier(p), p, tol, hits);
}

// Two conics of which at least one is no circle: conic a becomes the unit circle, and the
// roots of |q(s)|^2 - 1 along conic b are found by sampling and refinement.
void conicConic(const PlanarPiece& a, const PlanarPiece& b, const AcGeTol& tol, std::vector<PlanarHit>& hits) {
  const ConicFrame frame(a);
  if (!frame.valid()) return;
  const AcGeVector2d c = frame.toUnit(b.origin - a.origin);
  const AcGeVector2d bu = frame.toUnit(b.u);
  const AcGeVector2d bw = frame.toUnit(b.w);
  // Negative inside conic a, zero on it and positive outside, so a crossing shows as a change of
  // sign.
  const auto f = [&](double s) { return (c + bu * std::cos(s) + bw * std::sin(s)).lengthSqrd() - 1.0; };
  // |q|^2 - 1 is about 2 (|q| - 1) near the curve.
  const double limit = 2.0 * tol.equalPoint() / smallerRadius(a);

  // At most one turn is scanned, which keeps a longer range from yielding the same crossing a turn
  // later.
  const double from = b.lower, to = std::min(b.upper, b.lower + kTwoPi);
  constexpr int kSamples = 512;
  std::vector<double> roots;
  double sPrev = from, fPrev = f(from);
  double fBefore = fPrev;
  for (int i = 1; i <= kSamples; ++i) {
    const double s = from + (to - from) * i / kSamples;
    const double fs = f(s);
    // A sample exactly on a root is recorded one step later, as sPrev. The fs != 0.0 test below
    // keeps bisection from reporting it too, and the check after the loop covers the last sample.
    if (fPrev == 0.0) {
      roots.push_back(sPrev);
    } else if ((fPrev < 0.0) != (fs < 0.0) && fs != 0.0) {
      double lo = sPrev, hi = s, flo = fPrev;
      // Bisection: lo stays on the side with the sign of flo, so the change of sign remains
      // between lo and hi.
      for (int k = 0; k < 80; ++k) {
        const double mid = 0.5 * (lo + hi);
        const double fm = f(mid);
        if ((fm < 0.0) == (flo < 0.0)) {
          lo = mid;
          flo = fm;
        } else {
          hi = mid;
        }
      }
      roots.push_back(0.5 * (lo + hi));
    } else if (i > 1 && std::fabs(fPrev) <= std::fabs(fBefore) && std::fabs(fPrev) <= std::fabs(fs) &&
               (fBefore < 0.0) == (fPrev < 0.0) && (fs < 0.0) == (fPrev < 0.0)) {
      // A touching point shows as a minimum of |f| without a change of sign.
      double lo = sPrev - (s - sPrev), hi = s;
      // Each pass cuts off the end beyond the probe with the larger |f|, closing in on the minimum
      // between the two neighbouring samples.
      for (int k = 0; k < 100; ++k) {
        const double m1 = lo + (hi - lo) * 0.381966011250105;
        const double m2 = hi - (hi - lo) * 0.381966011250105;
        if (std::fabs(f(m1)) < std::fabs(f(m2))) {
          hi = m2;
        } else {
          lo = m1;
        }
      }
      const double sMin = 0.5 * (lo + hi);
      // A minimum farther from the curve than the tolerance is a near miss, not a contact.
      if (std::fabs(f(sMin)) <= limit) roots.push_back(sMin);
    }
    fBefore = fPrev;
    sPrev = s;
    fPrev = fs;
  }
  if (fPrev == 0.0) roots.push_back(sPrev);
  for (double s : roots) {
    const AcGePoint2d p = b.eval(s);
    addHit(a, a.paramOnCarrier(p), b, s, p, tol, hits);
  }
}

}  // namespace

PlanarPiece PlanarPiece::line(const AcGePoint2d& origin, const AcGeVector2d& vector, double lower, double upper) {
  PlanarPiece p;
  p.kind = Kind::kLine;
  p.origin = origin;
  p.u = vector;
  p.lower = lower;
  p.upper = upper;
  return p;
}

PlanarPiece PlanarPiece::circle(const AcGePoint2d& center, double radius, const AcGeVector2d& refVec, bool clockwise,
                                double lower, double upper) {
  // w is the point a quarter turn on, so its sign sets the direction: refVec (1,0), radius 2 and
  // clockwise give w = (0,-2).
  const AcGeVector2d perp = refVec.perpVector();
  PlanarPiece p = conic(center, refVec * radius, (clockwise ? -perp : perp) * radius, lower, upper);
  // Among the builders only this one sets the flag; a round conic made by conic() takes the
  // sampling route.
  p.isCircle = true;
  return p;
}

PlanarPiece PlanarPiece::conic(const AcGePoint2d& center, const AcGeVector2d& u, const AcGeVector2d& w, double lower,
                               double upper) {
  PlanarPiece p;
  p.kind = Kind::kConic;
  p.origin = center;
  p.u = u;
  p.w = w;
  p.lower = lower;
  p.upper = upper;
  return p;
}

AcGePoint2d PlanarPiece::eval(double t) const {
  if (kind == Kind::kLine) return origin + u * t;
  return origin + u * std::cos(t) + w * std::sin(t);
}

double PlanarPiece::paramOnCarrier(const AcGePoint2d& point) const {
  if (kind == Kind::kLine) {
    const double uu = u.lengthSqrd();
    return uu > 0.0 ? (point - origin).dotProduct(u) / uu : 0.0;
  }
  const ConicFrame frame(*this);
  // A flat conic has no usable angle, so the start of the range stands in.
  if (!frame.valid()) return lower;
  const AcGeVector2d q = frame.toUnit(point - origin);
  // atan2 knows nothing of the range: on [3*pi/2, 5*pi/2] an angle of 0.5 has to become 2*pi + 0.5
  // to count as inside.
  return angleParamNear(std::atan2(q.y, q.x), lower, upper);
}

// The point tolerance is a length and becomes a parameter tolerance here: 1e-6 on a circle of
// radius 2 allows 5e-7 radians beyond either end.
bool PlanarPiece::inRange(double t, const AcGeTol& tol) const {
  const double speed = kind == Kind::kLine ? u.length() : smallerRadius(*this);
  const double eps = paramTolerance(tol, speed);
  return t >= lower - eps && t <= upper + eps;
}

void intersectPieces(const PlanarPiece& a, const PlanarPiece& b, const AcGeTol& tol, std::vector<PlanarHit>& hits) {
  using Kind = PlanarPiece::Kind;
  if (a.kind == Kind::kLine && b.kind == Kind::kLine) {
    lineLine(a, b, tol, hits);
  } else if (a.kind == Kind::kLine) {
    lineConic(a, b, false, tol, hits);
  } else if (b.kind == Kind::kLine) {
    lineConic(b, a, true, tol, hits);
  } else if (a.isCircle && b.isCircle) {
    circleCircle(a, b, tol, hits);
  } else {
    conicConic(a, b, tol, hits);
  }
}

void sortHits(std::vector<PlanarHit>& hits, const AcGeTol& tol) {
  std::stable_sort(hits.begin(), hits.end(),
                   [](const PlanarHit& x, const PlanarHit& y) { return x.param1 < y.param1; });
  std::vector<PlanarHit> kept;
  for (const PlanarHit& h : hits) {
    // Compared with each kept hit, not just the last, because a closed curve can reach one point
    // at both ends of its range. The hit with the smallest param1 survives.
    const bool repeated = std::any_of(kept.begin(), kept.end(),
                                      [&](const PlanarHit& k) { return k.point.isEqualTo(h.point, tol); });
    if (!repeated) kept.push_back(h);
  }
  hits.swap(kept);
}

}  // namespace host::geometry
