#pragma once
#include "AcGeContext.h"
#include "HostApi.h"

class AcGeMatrix2d;

class HOST_API AcGeVector2d {
 public:
  constexpr AcGeVector2d() = default;
  constexpr AcGeVector2d(double xx, double yy) : x(xx), y(yy) {}

  static const AcGeVector2d kIdentity;  // the zero vector
  static const AcGeVector2d kXAxis;
  static const AcGeVector2d kYAxis;

  constexpr AcGeVector2d& set(double xx, double yy) { x = xx; y = yy; return *this; }

  constexpr AcGeVector2d operator+(const AcGeVector2d& v) const { return {x + v.x, y + v.y}; }
  constexpr AcGeVector2d operator-(const AcGeVector2d& v) const { return {x - v.x, y - v.y}; }
  constexpr AcGeVector2d operator-() const { return {-x, -y}; }
  constexpr AcGeVector2d operator*(double s) const { return {x * s, y * s}; }
  constexpr AcGeVector2d operator/(double s) const { return {x / s, y / s}; }
  constexpr AcGeVector2d& operator+=(const AcGeVector2d& v) { x += v.x; y += v.y; return *this; }
  constexpr AcGeVector2d& operator-=(const AcGeVector2d& v) { x -= v.x; y -= v.y; return *this; }
  constexpr AcGeVector2d& operator*=(double s) { x *= s; y *= s; return *this; }
  constexpr AcGeVector2d& operator/=(double s) { x /= s; y /= s; return *this; }
  friend constexpr AcGeVector2d operator*(double s, const AcGeVector2d& v) { return v * s; }

  // Equality within the default tolerance; != follows from it.
  bool operator==(const AcGeVector2d& v) const { return isEqualTo(v); }
  bool isEqualTo(const AcGeVector2d& v, const AcGeTol& tol = AcGeContext::gTol) const;

  constexpr double dotProduct(const AcGeVector2d& v) const { return x * v.x + y * v.y; }
  constexpr double lengthSqrd() const { return x * x + y * y; }
  double length() const;
  bool isZeroLength(const AcGeTol& tol = AcGeContext::gTol) const;
  // A zero-length vector has no direction: normal answers it unchanged, normalize keeps it.
  AcGeVector2d normal(const AcGeTol& tol = AcGeContext::gTol) const;
  AcGeVector2d& normalize(const AcGeTol& tol = AcGeContext::gTol);
  constexpr AcGeVector2d& negate() { x = -x; y = -y; return *this; }
  // The vector turned by +90 degrees.
  constexpr AcGeVector2d perpVector() const { return {-y, x}; }
  // Direction angle from the X axis, in [0, 2*pi).
  double angle() const;
  // Unsigned angle between the two vectors, in [0, pi].
  double angleTo(const AcGeVector2d& v) const;
  // As a direction: the translation part of the matrix does not apply.
  AcGeVector2d& transformBy(const AcGeMatrix2d& m);

  double x = 0.0;
  double y = 0.0;
};
