/*
 * Implements the space vector's lengths, angles, projections and direction tests on its x, y and z
 * members. The parallel and perpendicular tests first reduce both vectors to unit length through
 * unitPair, so their outcome depends on the angle alone, and a zero vector fails them. The
 * codirectional test builds on the parallel one.
 */
#include "AcGeVector3d.h"

#include <cmath>
#include <numbers>

#include "AcGeMatrix3d.h"
#include "GeometryTolerance.h"

constinit const AcGeVector3d AcGeVector3d::kIdentity{0.0, 0.0, 0.0};
constinit const AcGeVector3d AcGeVector3d::kXAxis{1.0, 0.0, 0.0};
constinit const AcGeVector3d AcGeVector3d::kYAxis{0.0, 1.0, 0.0};
constinit const AcGeVector3d AcGeVector3d::kZAxis{0.0, 0.0, 1.0};

bool AcGeVector3d::isEqualTo(const AcGeVector3d& v, const AcGeTol& tol) const {
  return (*this - v).length() <= tol.equalVector();
}

double AcGeVector3d::length() const { return std::hypot(x, y, z); }

bool AcGeVector3d::isZeroLength(const AcGeTol& tol) const { return length() <= tol.equalVector(); }

AcGeVector3d AcGeVector3d::normal(const AcGeTol& tol) const {
  AcGeVector3d v(*this);
  return v.normalize(tol);
}

AcGeVector3d& AcGeVector3d::normalize(const AcGeTol& tol) {
  const double len = length();
  if (len > tol.equalVector()) *this /= len;
  return *this;
}

double AcGeVector3d::angleTo(const AcGeVector3d& v) const {
  // atan2 of |cross| and dot stays accurate near 0 and pi, where acos does not.
  return std::atan2(crossProduct(v).length(), dotProduct(v));
}

// The angle counted counter-clockwise about reference, from 0 up to but not including 2*pi. From x
// to y with reference (0,0,-1), the cross product is (0,0,1), its dot with reference is -1, and
// pi/2 becomes 3*pi/2.
double AcGeVector3d::angleTo(const AcGeVector3d& v, const AcGeVector3d& reference) const {
  const double a = angleTo(v);
  if (crossProduct(v).dotProduct(reference) >= 0.0) return a;
  const double turned = 2.0 * std::numbers::pi - a;
  // For a tiny angle the subtraction can round to a full turn, which is returned as 0 to stay
  // inside the half-open range.
  return turned < 2.0 * std::numbers::pi ? turned : 0.0;
}

AcGeVector3d& AcGeVector3d::transformBy(const AcGeMatrix3d& m) { return *this = m * *this; }

AcGeVector3d& AcGeVector3d::rotateBy(double angle, const AcGeVector3d& axis) {
  return *this = AcGeMatrix3d::rotation(angle, axis) * *this;
}

AcGeVector3d AcGeVector3d::perpVector() const {
  AcGeVector3d perp;
  AcGeContext::gOrthoVector(*this, perp);
  return perp;
}

// Dividing by the squared length lets planeNormal have a length other than 1: (1,2,3) with normal
// (0,0,2) loses (0,0,2) * 6/4 and gives (1,2,0).
AcGeVector3d AcGeVector3d::orthoProject(const AcGeVector3d& planeNormal) const {
  const double nn = planeNormal.lengthSqrd();
  if (!(nn > 0.0)) return *this;
  return *this - planeNormal * (dotProduct(planeNormal) / nn);
}

namespace {

// The unit directions of both vectors; false when either has none.
bool unitPair(const AcGeVector3d& a, const AcGeVector3d& b, AcGeVector3d& ua, AcGeVector3d& ub) {
  const double la = a.length();
  const double lb = b.length();
  // The global tolerance decides what is zero, since the caller's may be a cosine near 1, which is
  // no usable length limit.
  const double zero = AcGeContext::gTol.equalVector();
  if (!(la > zero) || !(lb > zero)) return false;
  ua = a / la;
  ub = b / lb;
  return true;
}

}  // namespace

bool AcGeVector3d::isParallelTo(const AcGeVector3d& v, const AcGeTol& tol) const {
  AcGeVector3d a, b;
  if (!unitPair(*this, v, a, b)) return false;
  // The cross product of unit vectors has the sine of their angle as its length, so opposite
  // directions pass as well.
  return a.crossProduct(b).length() <= host::geometry::parallelSineLimit(tol);
}

bool AcGeVector3d::isCodirectionalTo(const AcGeVector3d& v, const AcGeTol& tol) const {
  return isParallelTo(v, tol) && dotProduct(v) > 0.0;
}

bool AcGeVector3d::isPerpendicularTo(const AcGeVector3d& v, const AcGeTol& tol) const {
  AcGeVector3d a, b;
  if (!unitPair(*this, v, a, b)) return false;
  // The cosine between the units equals the sine of their deviation from a right angle, so the
  // same limit applies.
  return std::fabs(a.dotProduct(b)) <= host::geometry::parallelSineLimit(tol);
}
