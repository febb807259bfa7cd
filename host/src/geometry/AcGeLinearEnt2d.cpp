/*
 * Shared behaviour of straight 2D entities, held as a point and a vector whose length sets the
 * parameter speed: a point is m_point + t * m_vector. The bounds on t come from getInterval, and
 * paramOf clamps to them, while evalPoint does not.
 */
#include "AcGeLinearEnt2d.h"

#include <cmath>
#include <vector>

#include "AcGeMatrix2d.h"
#include "GeometryTolerance.h"
#include "PlanarIntersections.h"

AcGeVector2d AcGeLinearEnt2d::direction() const {
  const double len = m_vector.length();
  // A zero vector has no direction, and dividing by its length would give NaN.
  return len > 0.0 ? m_vector / len : AcGeVector2d::kIdentity;
}

// Returns one point even if the pieces meet in several: the first hit reported. On false, point
// keeps its old value.
bool AcGeLinearEnt2d::intersectWith(const AcGeLinearEnt2d& other, AcGePoint2d& point, const AcGeTol& tol) const {
  AcGeInterval range1, range2;
  getInterval(range1);
  other.getInterval(range2);
  using host::geometry::PlanarPiece;
  std::vector<host::geometry::PlanarHit> hits;
  host::geometry::intersectPieces(
      PlanarPiece::line(m_point, m_vector, range1.lowerBound(), range1.upperBound()),
      PlanarPiece::line(other.m_point, other.m_vector, range2.lowerBound(), range2.upperBound()), tol, hits);
  if (hits.empty()) return false;
  point = hits.front().point;
  return true;
}

bool AcGeLinearEnt2d::isParallelTo(const AcGeLinearEnt2d& other, const AcGeTol& tol) const {
  const double la = m_vector.length(), lb = other.m_vector.length();
  const double zero = AcGeContext::gTol.equalVector();
  // A vector too short to have a direction is parallel to nothing. The negated comparison rejects
  // NaN lengths too.
  if (!(la > zero) || !(lb > zero)) return false;
  // Cross product over both lengths is the sine of the angle: (1,0) against (1,1) gives 1 / 1.414
  // = 0.707.
  const double sine = std::fabs(m_vector.x * other.m_vector.y - m_vector.y * other.m_vector.x) / (la * lb);
  return sine <= host::geometry::parallelSineLimit(tol);
}

AcGePoint2d AcGeLinearEnt2d::evalPoint(double param) const { return m_point + m_vector * param; }

double AcGeLinearEnt2d::paramOf(const AcGePoint2d& point, const AcGeTol&) const {
  const double vv = m_vector.lengthSqrd();
  AcGeInterval range;
  getInterval(range);
  // Without a direction there is nothing to project on, so the lower bound stands in, or 0 if
  // there is none.
  if (!(vv > 0.0)) return range.isBoundedBelow() ? range.lowerBound() : 0.0;
  double t = (point - m_point).dotProduct(m_vector) / vv;
  if (t < range.lowerBound()) t = range.lowerBound();
  if (t > range.upperBound()) t = range.upperBound();
  return t;
}

AcGePoint2d AcGeLinearEnt2d::closestPointTo(const AcGePoint2d& point, const AcGeTol& tol) const {
  return evalPoint(paramOf(point, tol));
}

AcGeLinearEnt2d& AcGeLinearEnt2d::transformBy(const AcGeMatrix2d& m) {
  const AcGePoint2d p = m * m_point;
  // The tip is mapped as a point, so the difference of the two images carries any perspective;
  // translation cancels out.
  const AcGePoint2d q = m * (m_point + m_vector);
  m_point = p;
  m_vector = q - p;
  return *this;
}
