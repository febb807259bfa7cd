/*
 * Models an elliptical arc as a centre plus two axis vectors whose lengths are the radii,
 * evaluated as centre + major cos t + minor sin t between two stored angles. Closest point search
 * drives the parameter lookup and, through the curve queries, the equality test. Transforming
 * rebuilds the axes and shifts the angles together, so they must change as one.
 */
#include "AcGeEllipArc2d.h"

#include <cmath>
#include <numbers>

#include "AcGeMatrix2d.h"
#include "GeometryTolerance.h"

using host::geometry::kTwoPi;

AcGeEllipArc2d::AcGeEllipArc2d() = default;

AcGeEllipArc2d::AcGeEllipArc2d(const AcGePoint2d& center, const AcGeVector2d& majorAxis,
                               const AcGeVector2d& minorAxis, double majorRadius, double minorRadius,
                               double startAngle, double endAngle) {
  set(center, majorAxis, minorAxis, majorRadius, minorRadius, startAngle, endAngle);
}

AcGeEllipArc2d& AcGeEllipArc2d::set(const AcGePoint2d& center, const AcGeVector2d& majorAxis,
                                    const AcGeVector2d& minorAxis, double majorRadius, double minorRadius,
                                    double startAngle, double endAngle) {
  m_center = center;
  // Input axes count for direction only; the radius becomes the length, so no separate radii are
  // stored.
  m_major = majorAxis.normal() * majorRadius;
  m_minor = minorAxis.normal() * minorRadius;
  return setAngles(startAngle, endAngle);
}

// A negative cross product means the minor axis lies clockwise of the major, so growing parameters
// run clockwise.
bool AcGeEllipArc2d::isClockWise() const { return m_major.x * m_minor.y - m_major.y * m_minor.x < 0.0; }

AcGeEllipArc2d& AcGeEllipArc2d::setAngles(double startAngle, double endAngle) {
  double sweep = endAngle - startAngle;
  // In degrees, 350 to 10 gives -340, which wraps to 20 and stores an end of 370. Equal angles
  // give a zero sweep, not a full ellipse.
  if (sweep < 0.0) sweep = host::geometry::wrapAngle(sweep);
  if (sweep > kTwoPi) sweep = kTwoPi;
  m_startAng = startAngle;
  m_endAng = startAngle + sweep;
  return *this;
}

void AcGeEllipArc2d::getInterval(AcGeInterval& interval) const { interval.set(m_startAng, m_endAng); }

AcGePoint2d AcGeEllipArc2d::evalPoint(double param) const {
  return m_center + m_major * std::cos(param) + m_minor * std::sin(param);
}

double AcGeEllipArc2d::paramOf(const AcGePoint2d& point, const AcGeTol& tol) const {
  // Projecting first gives a point off the arc the parameter of its nearest arc point.
  const AcGePoint2d nearest = closestPointTo(point, tol);
  // The point's coordinates in the axes give cos t and sin t.
  const AcGeVector2d w = nearest - m_center;
  const double det = m_major.x * m_minor.y - m_major.y * m_minor.x;
  // Zero or parallel axes cannot be solved for, so the start angle stands in.
  if (!(std::fabs(det) > 0.0)) return m_startAng;
  const double c = (w.x * m_minor.y - w.y * m_minor.x) / det;
  const double s = (m_major.x * w.y - m_major.y * w.x) / det;
  // atan2 answers within half a turn of zero, while the stored range may lie beyond that, as with
  // 350 to 370 degrees.
  return host::geometry::angleParamNear(std::atan2(s, c), m_startAng, m_endAng);
}

AcGePoint2d AcGeEllipArc2d::closestPointTo(const AcGePoint2d& point, const AcGeTol&) const {
  // Coarse search over the arc, then Newton on (E(t) - p) . E'(t) = 0 kept inside the range.
  const auto squaredDistance = [&](double t) { return (evalPoint(t) - point).lengthSqrd(); };
  // Distance to an ellipse can have several local minima; sampling both ends and the steps between
  // starts Newton near the best one.
  constexpr int kSamples = 256;
  double best = m_startAng, bestValue = squaredDistance(best);
  for (int i = 1; i <= kSamples; ++i) {
    const double t = m_startAng + (m_endAng - m_startAng) * i / kSamples;
    const double value = squaredDistance(t);
    if (value < bestValue) {
      best = t;
      bestValue = value;
    }
  }
  double t = best;
  for (int k = 0; k < 50; ++k) {
    const AcGeVector2d d = evalPoint(t) - point;
    const AcGeVector2d d1 = m_minor * std::cos(t) - m_major * std::sin(t);
    const AcGeVector2d d2 = -(m_major * std::cos(t) + m_minor * std::sin(t));
    const double f = d.dotProduct(d1);
    const double df = d1.dotProduct(d1) + d.dotProduct(d2);
    // A flat derivative ends the search instead of dividing by zero.
    if (!(std::fabs(df) > 0.0)) break;
    double next = t - f / df;
    // Once a step is clamped to the end where t already stands, the difference is zero and the
    // loop stops.
    if (next < m_startAng) next = m_startAng;
    if (next > m_endAng) next = m_endAng;
    if (std::fabs(next - t) < 1e-15) break;
    t = next;
  }
  // Newton can also run to a farther stationary point, so the best sample wins if it is closer.
  return squaredDistance(t) <= bestValue ? evalPoint(t) : evalPoint(best);
}

AcGeEllipArc2d* AcGeEllipArc2d::copy() const { return new AcGeEllipArc2d(*this); }

bool AcGeEllipArc2d::isFullEllipse() const {
  // The slack absorbs rounding from adding the sweep to the start angle and subtracting it again.
  return m_endAng - m_startAng >= kTwoPi - AcGeInterval::kDefaultTolerance;
}

bool AcGeEllipArc2d::isEqualTo(const AcGeEntity2d& other, const AcGeTol& tol) const {
  const auto* ellipse = dynamic_cast<const AcGeEllipArc2d*>(&other);
  if (!ellipse || !m_center.isEqualTo(ellipse->m_center, tol)) return false;
  // The same ellipse: every point of the other lies on this full ellipse. Four points fix it.
  AcGeEllipArc2d fullThis(*this), fullOther(*ellipse);
  // Widened copies compare the underlying ellipses without the arc limits getting in the way.
  fullThis.setAngles(0.0, kTwoPi);
  fullOther.setAngles(0.0, kTwoPi);
  for (int i = 0; i < 4; ++i)
    if (!fullThis.isOn(fullOther.evalPoint(0.3 + i * kTwoPi / 4.0), tol)) return false;
  // Two full ellipses match wherever they start, but a full one never equals a partial one.
  if (isFullEllipse() || ellipse->isFullEllipse()) return isFullEllipse() && ellipse->isFullEllipse();
  const AcGePoint2d s1 = startPoint(), e1 = endPoint(), s2 = ellipse->startPoint(), e2 = ellipse->endPoint();
  const bool sameEnds =
      (s1.isEqualTo(s2, tol) && e1.isEqualTo(e2, tol)) || (s1.isEqualTo(e2, tol) && e1.isEqualTo(s2, tol));
  // Equal ends are not enough: the upper and lower halves of an ellipse share both, and only the
  // middle point tells them apart.
  const AcGePoint2d mid = evalPoint(0.5 * (m_startAng + m_endAng));
  return sameEnds && ellipse->isOn(mid, tol);
}

AcGeEllipArc2d& AcGeEllipArc2d::transformBy(const AcGeMatrix2d& m) {
  const AcGePoint2d c = m * m_center;
  // Subtracting the moved centre cancels the translation and leaves the transformed axis.
  const AcGeVector2d a = (m * (m_center + m_major)) - c;
  const AcGeVector2d b = (m * (m_center + m_minor)) - c;
  // a and b are conjugate semi-diameters; turning the parameter by t0 gives the principal
  // axes, where tan 2 t0 = 2 a.b / (a.a - b.b).
  const double t0 = 0.5 * std::atan2(2.0 * a.dotProduct(b), a.lengthSqrd() - b.lengthSqrd());
  // With a = (1, 0) and b = (0, 2), t0 is 90 degrees, so major becomes (0, 2) and minor (-1, 0).
  AcGeVector2d major = a * std::cos(t0) + b * std::sin(t0);
  AcGeVector2d minor = b * std::cos(t0) - a * std::sin(t0);
  double shift = t0;
  if (minor.length() > major.length()) {
    // A quarter turn more makes the longer axis the first.
    const AcGeVector2d turned = -major;
    major = minor;
    // Negating the old major keeps the sign of the cross product, and with it the direction of
    // travel.
    minor = turned;
    shift += std::numbers::pi / 2.0;
  }
  m_center = c;
  m_major = major;
  m_minor = minor;
  // Old parameters equal new ones plus the shift, so subtracting it keeps both ends on the same
  // points; the angles may turn negative.
  m_startAng -= shift;
  m_endAng -= shift;
  return *this;
}
