#pragma once
#include "AcGeContext.h"
#include "HostApi.h"

class AcGeMatrix3d;

class HOST_API AcGeVector3d {
 public:
  constexpr AcGeVector3d() = default;
  constexpr AcGeVector3d(double xx, double yy, double zz) : x(xx), y(yy), z(zz) {}

  static const AcGeVector3d kIdentity;  // the zero vector
  static const AcGeVector3d kXAxis;
  static const AcGeVector3d kYAxis;
  static const AcGeVector3d kZAxis;

  constexpr AcGeVector3d& set(double xx, double yy, double zz) {
    x = xx; y = yy; z = zz;
    return *this;
  }

  constexpr AcGeVector3d operator+(const AcGeVector3d& v) const { return {x + v.x, y + v.y, z + v.z}; }
  constexpr AcGeVector3d operator-(const AcGeVector3d& v) const { return {x - v.x, y - v.y, z - v.z}; }
  constexpr AcGeVector3d operator-() const { return {-x, -y, -z}; }
  constexpr AcGeVector3d operator*(double s) const { return {x * s, y * s, z * s}; }
  constexpr AcGeVector3d operator/(double s) const { return {x / s, y / s, z / s}; }
  constexpr AcGeVector3d& operator+=(const AcGeVector3d& v) { x += v.x; y += v.y; z += v.z; return *this; }
  constexpr AcGeVector3d& operator-=(const AcGeVector3d& v) { x -= v.x; y -= v.y; z -= v.z; return *this; }
  constexpr AcGeVector3d& operator*=(double s) { x *= s; y *= s; z *= s; return *this; }
  constexpr AcGeVector3d& operator/=(double s) { x /= s; y /= s; z /= s; return *this; }
  friend constexpr AcGeVector3d operator*(double s, const AcGeVector3d& v) { return v * s; }

  // Equality within the default tolerance; != follows from it.
  bool operator==(const AcGeVector3d& v) const { return isEqualTo(v); }
  bool isEqualTo(const AcGeVector3d& v, const AcGeTol& tol = AcGeContext::gTol) const;

  constexpr double dotProduct(const AcGeVector3d& v) const { return x * v.x + y * v.y + z * v.z; }
  constexpr AcGeVector3d crossProduct(const AcGeVector3d& v) const {
    return {y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x};
  }
  constexpr double lengthSqrd() const { return x * x + y * y + z * z; }
  double length() const;
  bool isZeroLength(const AcGeTol& tol = AcGeContext::gTol) const;
  // A zero-length vector has no direction: normal answers it unchanged, normalize keeps it.
  AcGeVector3d normal(const AcGeTol& tol = AcGeContext::gTol) const;
  AcGeVector3d& normalize(const AcGeTol& tol = AcGeContext::gTol);
  constexpr AcGeVector3d& negate() { x = -x; y = -y; z = -z; return *this; }
  // Unsigned angle between the two vectors, in [0, pi].
  double angleTo(const AcGeVector3d& v) const;
  // Angle from this vector to v counter-clockwise about the reference, in [0, 2*pi).
  double angleTo(const AcGeVector3d& v, const AcGeVector3d& reference) const;
  // As a direction: the translation part of the matrix does not apply.
  AcGeVector3d& transformBy(const AcGeMatrix3d& m);
  // Counter-clockwise by angle (radians) about the axis, looking against the axis.
  AcGeVector3d& rotateBy(double angle, const AcGeVector3d& axis);

  // A unit vector perpendicular to this one: the arbitrary X axis of this vector taken as a
  // normal (AcGeContext::gOrthoVector); the zero vector for a zero-length vector.
  AcGeVector3d perpVector() const;
  // The component of this vector in the plane with the given normal.
  AcGeVector3d orthoProject(const AcGeVector3d& planeNormal) const;

  // Direction tests. The angle limit comes from tol.equalVector(): a tolerance up to sqrt(1/2)
  // is the sine of the largest angle between the directions (1e-10, 1e-7: nearly parallel), a
  // larger one is its cosine (cos 10 degrees = 0.984807753012208: within 10 degrees). Opposite
  // directions are parallel. A vector no longer than the default tolerance's equalVector has no
  // direction and is neither parallel nor perpendicular to anything.
  bool isParallelTo(const AcGeVector3d& v, const AcGeTol& tol = AcGeContext::gTol) const;
  // Parallel and pointing the same way.
  bool isCodirectionalTo(const AcGeVector3d& v, const AcGeTol& tol = AcGeContext::gTol) const;
  // The angle differs from 90 degrees by at most the same limit.
  bool isPerpendicularTo(const AcGeVector3d& v, const AcGeTol& tol = AcGeContext::gTol) const;

  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
};
