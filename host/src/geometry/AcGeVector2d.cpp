/*
 * Implements the plane vector's lengths, angles and tolerance tests directly on its x and y
 * members. A vector no longer than the equal-vector tolerance counts as zero, and normalising
 * leaves it as it is.
 */
#include "AcGeVector2d.h"

#include <cmath>
#include <numbers>

#include "AcGeMatrix2d.h"

constinit const AcGeVector2d AcGeVector2d::kIdentity{0.0, 0.0};
constinit const AcGeVector2d AcGeVector2d::kXAxis{1.0, 0.0};
constinit const AcGeVector2d AcGeVector2d::kYAxis{0.0, 1.0};

bool AcGeVector2d::isEqualTo(const AcGeVector2d& v, const AcGeTol& tol) const {
  return (*this - v).length() <= tol.equalVector();
}

double AcGeVector2d::length() const { return std::hypot(x, y); }

bool AcGeVector2d::isZeroLength(const AcGeTol& tol) const { return length() <= tol.equalVector(); }

AcGeVector2d AcGeVector2d::normal(const AcGeTol& tol) const {
  AcGeVector2d v(*this);
  return v.normalize(tol);
}

// The result is not of unit length when the input is within the tolerance, so callers that divide
// by or rely on unit length must test for that first.
AcGeVector2d& AcGeVector2d::normalize(const AcGeTol& tol) {
  const double len = length();
  if (len > tol.equalVector()) *this /= len;
  return *this;
}

// atan2 yields -pi to pi; negative values move up one turn, so (0,-1) gives 3*pi/2.
double AcGeVector2d::angle() const {
  const double a = std::atan2(y, x);
  return a < 0.0 ? a + 2.0 * std::numbers::pi : a;
}

double AcGeVector2d::angleTo(const AcGeVector2d& v) const {
  // atan2 of cross and dot stays accurate near 0 and pi, where acos does not.
  return std::fabs(std::atan2(x * v.y - y * v.x, dotProduct(v)));
}

AcGeVector2d& AcGeVector2d::transformBy(const AcGeMatrix2d& m) { return *this = m * *this; }
