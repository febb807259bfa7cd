/*
 * Holds a planar arc as a centre, a radius, a unit reference direction, a start and end angle from
 * it, and a turn sense. The constructors with arguments hand over to the set overloads, which end
 * in setAngles, so the end angle is at or past the start by at most a whole turn. Point lookups go
 * through paramOf and back through evalPoint, while intersections turn both curves into planar
 * pieces, let the shared geometry code find the hits and give back the first two.
 */
#include "AcGeCircArc2d.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "AcGeLinearEnt2d.h"
#include "AcGeMatrix2d.h"
#include "GeometryTolerance.h"
#include "PlanarIntersections.h"

using host::geometry::kTwoPi;
using host::geometry::PlanarHit;
using host::geometry::PlanarPiece;

namespace {

PlanarPiece arcPiece(const AcGeCircArc2d& arc) {
  return PlanarPiece::circle(arc.center(), arc.radius(), arc.refVec(), arc.isClockWise(), arc.startAng(),
                             arc.endAng());
}

// The output points past n stay as the caller had them: p2 is written only for a second hit, and
// neither without one.
bool giveHits(const std::vector<PlanarHit>& hits, int& n, AcGePoint2d& p1, AcGePoint2d& p2) {
  n = static_cast<int>(std::min<std::size_t>(hits.size(), 2));
  if (n > 0) p1 = hits[0].point;
  if (n > 1) p2 = hits[1].point;
  return n > 0;
}

}  // namespace

AcGeCircArc2d::AcGeCircArc2d() = default;

AcGeCircArc2d::AcGeCircArc2d(const AcGePoint2d& center, double radius) { set(center, radius); }

AcGeCircArc2d::AcGeCircArc2d(const AcGePoint2d& center, double radius, double startAngle, double endAngle,
                             const AcGeVector2d& refVec, bool isClockWise) {
  set(center, radius, startAngle, endAngle, refVec, isClockWise);
}

AcGeCircArc2d::AcGeCircArc2d(const AcGePoint2d& start, const AcGePoint2d& end, double bulge, bool bulgeFlag) {
  set(start, end, bulge, bulgeFlag);
}

AcGeCircArc2d& AcGeCircArc2d::set(const AcGePoint2d& center, double radius) {
  return set(center, radius, 0.0, kTwoPi);
}

AcGeCircArc2d& AcGeCircArc2d::set(const AcGePoint2d& center, double radius, double startAngle, double endAngle,
                                  const AcGeVector2d& refVec, bool isClockWise) {
  m_center = center;
  m_radius = radius;
  m_clockwise = isClockWise;
  setRefVec(refVec);
  return setAngles(startAngle, endAngle);
}

// Works from the sweep, four times the arctangent of the bulge. Chord (0,0) to (2,0) with bulge
// 0.4142 gives a quarter turn, radius 2 / (2 sin 45°) = 1.4142 and centre (1,1). The reference
// vector then points at the start, so the angles run from 0 to the sweep in either sense.
AcGeCircArc2d& AcGeCircArc2d::set(const AcGePoint2d& start, const AcGePoint2d& end, double bulge, bool bulgeFlag) {
  const AcGeVector2d chord = end - start;
  const double c = chord.length();
  // No bulge or no chord gives no finite circle to compute, and the divisions below need c above
  // zero. The result is an arc of radius 0 at the start point.
  if (bulge == 0.0 || !(c > 0.0)) return set(start, 0.0, 0.0, 0.0);
  // A height h over the chord is the bulge 2h / c.
  const double b = bulgeFlag ? 2.0 * bulge / c : bulge;
  const double sweep = 4.0 * std::atan(std::fabs(b));
  const double radius = c / (2.0 * std::sin(sweep / 2.0));
  // The centre lies left of the chord for a counter-clockwise arc under half a turn; the
  // cosine changes sign for longer arcs and the side for clockwise ones.
  const double side = b > 0.0 ? 1.0 : -1.0;
  const AcGePoint2d centre = start + chord * 0.5 + (chord / c).perpVector() * (side * radius * std::cos(sweep / 2.0));
  return set(centre, radius, 0.0, sweep, start - centre, b < 0.0);
}

AcGeCircArc2d& AcGeCircArc2d::setCenter(const AcGePoint2d& center) {
  m_center = center;
  return *this;
}

AcGeCircArc2d& AcGeCircArc2d::setRadius(double radius) {
  m_radius = radius;
  return *this;
}

// Equal angles give an empty sweep, not a circle. An end below the start is taken a turn on: 270°
// to 90° is a sweep of -180°, wrapped to 180°, so the end is stored as 450°. The start is kept as
// given.
AcGeCircArc2d& AcGeCircArc2d::setAngles(double startAngle, double endAngle) {
  double sweep = endAngle - startAngle;
  if (sweep < 0.0) sweep = host::geometry::wrapAngle(sweep);
  if (sweep > kTwoPi) sweep = kTwoPi;
  m_startAng = startAngle;
  m_endAng = startAngle + sweep;
  return *this;
}

AcGeCircArc2d& AcGeCircArc2d::setRefVec(const AcGeVector2d& refVec) {
  const double len = refVec.length();
  // evalPoint and paramOf need a unit vector; one without length has no direction, so the X axis
  // stands in.
  m_refVec = len > 0.0 ? refVec / len : AcGeVector2d::kXAxis;
  return *this;
}

bool AcGeCircArc2d::intersectWith(const AcGeLinearEnt2d& line, int& n, AcGePoint2d& p1, AcGePoint2d& p2,
                                  const AcGeTol& tol) const {
  AcGeInterval range;
  line.getInterval(range);
  // Points at parameters 0 and 1 give the line's origin and its step per unit of parameter, so its
  // own interval bounds the piece unchanged.
  const AcGePoint2d p0 = line.evalPoint(0.0);
  std::vector<PlanarHit> hits;
  host::geometry::intersectPieces(
      PlanarPiece::line(p0, line.evalPoint(1.0) - p0, range.lowerBound(), range.upperBound()), arcPiece(*this), tol,
      hits);
  host::geometry::sortHits(hits, tol);
  return giveHits(hits, n, p1, p2);
}

bool AcGeCircArc2d::intersectWith(const AcGeCircArc2d& arc, int& n, AcGePoint2d& p1, AcGePoint2d& p2,
                                  const AcGeTol& tol) const {
  std::vector<PlanarHit> hits;
  host::geometry::intersectPieces(arcPiece(*this), arcPiece(arc), tol, hits);
  host::geometry::sortHits(hits, tol);
  return giveHits(hits, n, p1, p2);
}

void AcGeCircArc2d::getInterval(AcGeInterval& interval) const { interval.set(m_startAng, m_endAng); }

AcGePoint2d AcGeCircArc2d::evalPoint(double param) const {
  return m_center + (m_refVec * std::cos(param) + perpVec() * std::sin(param)) * m_radius;
}

double AcGeCircArc2d::paramOf(const AcGePoint2d& point, const AcGeTol&) const {
  const AcGeVector2d w = point - m_center;
  const double x = w.dotProduct(m_refVec), y = w.dotProduct(perpVec());
  // At the centre every angle fits equally, so the start is given.
  if (x == 0.0 && y == 0.0) return m_startAng;
  // atan2 knows one turn only, while the arc may run from 270° to 450°; the angle is therefore
  // placed by the arc's range. It can still fall outside, which closestPointTo relies on.
  return host::geometry::angleParamNear(std::atan2(y, x), m_startAng, m_endAng);
}

AcGePoint2d AcGeCircArc2d::closestPointTo(const AcGePoint2d& point, const AcGeTol& tol) const {
  const double t = paramOf(point, tol);
  if (t >= m_startAng && t <= m_endAng) return evalPoint(t);
  const AcGePoint2d s = startPoint(), e = endPoint();
  return point.distanceTo(s) <= point.distanceTo(e) ? s : e;
}

AcGeCircArc2d* AcGeCircArc2d::copy() const { return new AcGeCircArc2d(*this); }

bool AcGeCircArc2d::isFullCircle() const {
  return m_endAng - m_startAng >= kTwoPi - AcGeInterval::kDefaultTolerance;
}

bool AcGeCircArc2d::isEqualTo(const AcGeEntity2d& other, const AcGeTol& tol) const {
  const auto* arc = dynamic_cast<const AcGeCircArc2d*>(&other);
  if (!arc || !m_center.isEqualTo(arc->m_center, tol) || !(std::fabs(m_radius - arc->m_radius) <= tol.equalPoint()))
    return false;
  // Whole circles are equal wherever they start, so their end points aren't compared.
  if (isFullCircle() || arc->isFullCircle()) return isFullCircle() && arc->isFullCircle();
  const AcGePoint2d s1 = startPoint(), e1 = endPoint(), s2 = arc->startPoint(), e2 = arc->endPoint();
  const bool sameEnds =
      (s1.isEqualTo(s2, tol) && e1.isEqualTo(e2, tol)) || (s1.isEqualTo(e2, tol) && e1.isEqualTo(s2, tol));
  // Two half circles over one diameter share both ends; the middle point tells them apart. Ends
  // may match crosswise, so direction doesn't count.
  const AcGePoint2d mid = evalPoint(0.5 * (m_startAng + m_endAng));
  return sameEnds && mid.isEqualTo(arc->evalPoint(0.5 * (arc->m_startAng + arc->m_endAng)), tol);
}

AcGeCircArc2d& AcGeCircArc2d::transformBy(const AcGeMatrix2d& m) {
  const AcGePoint2d c = m * m_center;
  // Both axes must be mapped before any member changes, since perpVec() depends on them.
  // Subtracting the mapped centre removes the translation.
  const AcGeVector2d x = (m * (m_center + m_refVec)) - c;
  const AcGeVector2d y = (m * (m_center + perpVec())) - c;
  m_center = c;
  m_radius *= x.length();
  // When the reference direction collapses, the old axis and sense stay. Under a mirror, x = (1,0)
  // and y = (0,-1) give a cross product of -1, hence clockwise, and the angles need no change.
  if (!x.isZeroLength()) {
    m_refVec = x.normal();
    // The image of the parameter's quarter turn decides the new sense.
    m_clockwise = x.x * y.y - x.y * y.x < 0.0;
  }
  return *this;
}
