/*
 * Shared behaviour of straight 3D entities, stored as a point and a vector that need not be of
 * unit length. The parameter counts multiples of that vector, so lengths and tolerances are
 * converted through its length. getInterval supplies the bounds that tell a segment from an
 * unbounded carrier; paramOf, projection, intersection and splitting respect them, while
 * evalPoint, length and paramAtLength do not clamp.
 */
#include "AcGeLinearEnt3d.h"

#include <cmath>

#include "AcGeLineSeg3d.h"
#include "AcGeMatrix3d.h"
#include "AcGeRay3d.h"
#include "GeometryTolerance.h"

AcGeVector3d AcGeLinearEnt3d::direction() const {
  const double len = m_vector.length();
  return len > 0.0 ? m_vector / len : AcGeVector3d::kIdentity;
}

bool AcGeLinearEnt3d::intersectWith(const AcGeLinearEnt3d& other, AcGePoint3d& point, const AcGeTol& tol) const {
  // Parallel entities report no intersection, even when they overlap, since no single point could
  // be named.
  if (isParallelTo(other, tol)) return false;
  // Closest points of the two carriers: p1 + t v1 and p2 + s v2.
  const AcGeVector3d& v1 = m_vector;
  const AcGeVector3d& v2 = other.m_vector;
  const AcGeVector3d w = m_point - other.m_point;
  const double a = v1.dotProduct(v1), b = v1.dotProduct(v2), c = v2.dotProduct(v2);
  const double d = v1.dotProduct(w), e = v2.dotProduct(w);
  const double den = a * c - b * b;
  if (!(den > 0.0)) return false;
  // Zeroing the derivatives of the squared distance gives this 2x2 system. With v1 = (2,0,0) from
  // the origin and v2 = (0,1,0) from (1,-1,0): a = 4, b = 0, c = 1, d = -2, e = 1, den = 4, so t =
  // 0.5 and s = 1, both at (1,0,0).
  const double t = (b * e - c * d) / den;
  const double s = (a * e - b * d) / den;
  const AcGePoint3d p1 = evalPoint(t);
  // Skew lines have closest points too, so the two must coincide before they count as an
  // intersection.
  if (!p1.isEqualTo(other.evalPoint(s), tol)) return false;
  AcGeInterval range1, range2;
  getInterval(range1);
  other.getInterval(range2);
  // The vector's length goes in because a distance tolerance covers a smaller parameter step on a
  // longer vector.
  range1.setTolerance(host::geometry::paramTolerance(tol, std::sqrt(a)));
  range2.setTolerance(host::geometry::paramTolerance(tol, std::sqrt(c)));
  if (!range1.contains(t) || !range2.contains(s)) return false;
  point = p1;
  return true;
}

bool AcGeLinearEnt3d::isParallelTo(const AcGeLinearEnt3d& other, const AcGeTol& tol) const {
  return m_vector.isParallelTo(other.m_vector, tol);
}

// Finds the point that looks nearest when viewed along projectDirection. Both the vector and the
// offset to the point are flattened onto the plane across that direction, and the parameter found
// there is used on the real line. If the line would shrink to a dot in that view, the ordinary
// closest point is returned.
AcGePoint3d AcGeLinearEnt3d::projClosestPointTo(const AcGePoint3d& point, const AcGeVector3d& projectDirection,
                                                const AcGeTol& tol) const {
  const AcGeVector3d along = m_vector.orthoProject(projectDirection);
  const double vv = along.lengthSqrd();
  if (projectDirection.isZeroLength() || m_vector.isParallelTo(projectDirection, tol) || !(vv > 0.0))
    return closestPointTo(point, tol);
  const AcGeVector3d w = (point - m_point).orthoProject(projectDirection);
  double t = w.dotProduct(along) / vv;
  AcGeInterval range;
  getInterval(range);
  if (t < range.lowerBound()) t = range.lowerBound();
  if (t > range.upperBound()) t = range.upperBound();
  return evalPoint(t);
}

AcGePoint3d AcGeLinearEnt3d::evalPoint(double param) const { return m_point + m_vector * param; }

AcGePoint3d AcGeLinearEnt3d::evalPoint(double param, int numDeriv, AcGeVector3dArray& derivatives) const {
  derivatives.setLogicalLength(0);
  // The first derivative is the constant vector and the higher ones are zero.
  for (int k = 1; k <= numDeriv; ++k) derivatives.append(k == 1 ? m_vector : AcGeVector3d::kIdentity);
  return evalPoint(param);
}

double AcGeLinearEnt3d::paramOf(const AcGePoint3d& point, const AcGeTol& tol) const {
  const double vv = m_vector.lengthSqrd();
  AcGeInterval range;
  getInterval(range);
  if (!(vv > 0.0)) return range.isBoundedBelow() ? range.lowerBound() : 0.0;
  double t = (point - m_point).dotProduct(m_vector) / vv;
  if (t < range.lowerBound()) t = range.lowerBound();
  if (t > range.upperBound()) t = range.upperBound();
  return t;
}

AcGePoint3d AcGeLinearEnt3d::closestPointTo(const AcGePoint3d& point, const AcGeTol& tol) const {
  return evalPoint(paramOf(point, tol));
}

double AcGeLinearEnt3d::length(double fromParam, double toParam, double) const {
  return std::fabs(toParam - fromParam) * m_vector.length();
}

// Inverse of length: with a vector of length 5, going 2 forward from 0.2 gives 0.2 + 2 / 5 = 0.6.
// A zero vector leaves the parameter where it was.
double AcGeLinearEnt3d::paramAtLength(double datumParam, double length, bool posParamDir, double) const {
  const double speed = m_vector.length();
  if (!(speed > 0.0)) return datumParam;
  return datumParam + (posParamDir ? length : -length) / speed;
}

// Hands new objects to the caller. A parameter at or beyond an end yields a single full copy, with
// the other pointer left null: piece2 at the lower end, piece1 at the upper.
void AcGeLinearEnt3d::getSplitCurves(double param, AcGeCurve3d*& piece1, AcGeCurve3d*& piece2) const {
  piece1 = piece2 = nullptr;
  AcGeInterval range;
  getInterval(range);
  const double eps = AcGeInterval::kDefaultTolerance;
  // The split parameter is finite, so at least one end of each piece is. A piece open at its lower
  // end becomes a ray from the split point with the vector reversed.
  const auto piece = [&](double from, double to) -> AcGeCurve3d* {
    const bool fromBounded = std::isfinite(from), toBounded = std::isfinite(to);
    if (fromBounded && toBounded) return new AcGeLineSeg3d(evalPoint(from), evalPoint(to));
    if (fromBounded) return new AcGeRay3d(evalPoint(from), m_vector);
    return new AcGeRay3d(evalPoint(to), -m_vector);
  };
  if (!(param > range.lowerBound() + eps)) {
    piece2 = copy();
  } else if (!(param < range.upperBound() - eps)) {
    piece1 = copy();
  } else {
    piece1 = piece(range.lowerBound(), param);
    piece2 = piece(param, range.upperBound());
  }
}

AcGeLinearEnt3d& AcGeLinearEnt3d::transformBy(const AcGeMatrix3d& m) {
  // Through two points, so that the translation and any perspective reach both.
  const AcGePoint3d p = m * m_point;
  const AcGePoint3d q = m * (m_point + m_vector);
  m_point = p;
  m_vector = q - p;
  return *this;
}
