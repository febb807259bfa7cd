/*
 * Keeps positions apart from displacements: subtracting two points gives an AcGeVector2d, while
 * adding or subtracting a vector moves a point and gives another point. The arithmetic is
 * constexpr and works on the public coordinates directly.
 */
#pragma once
#include "AcGeContext.h"
#include "AcGeVector2d.h"
#include "HostApi.h"

class AcGeLine2d;
class AcGeMatrix2d;

class HOST_API AcGePoint2d {
 public:
  constexpr AcGePoint2d() = default;
  constexpr AcGePoint2d(double xx, double yy) : x(xx), y(yy) {}

  static const AcGePoint2d kOrigin;

  constexpr AcGePoint2d& set(double xx, double yy) { x = xx; y = yy; return *this; }

  constexpr AcGePoint2d operator+(const AcGeVector2d& v) const { return {x + v.x, y + v.y}; }
  constexpr AcGePoint2d operator-(const AcGeVector2d& v) const { return {x - v.x, y - v.y}; }
  constexpr AcGeVector2d operator-(const AcGePoint2d& p) const { return {x - p.x, y - p.y}; }
  constexpr AcGePoint2d& operator+=(const AcGeVector2d& v) { x += v.x; y += v.y; return *this; }
  constexpr AcGePoint2d& operator-=(const AcGeVector2d& v) { x -= v.x; y -= v.y; return *this; }
  // Scaling about the origin.
  constexpr AcGePoint2d operator*(double s) const { return {x * s, y * s}; }
  friend constexpr AcGePoint2d operator*(double s, const AcGePoint2d& p) { return p * s; }

  // Matches within the default tolerance, so equality does not chain: with equalPoint at 1e-10, x
  // = 0 matches 0.8e-10 and that matches 1.6e-10, but 0 does not match 1.6e-10.
  bool operator==(const AcGePoint2d& p) const { return isEqualTo(p); }
  bool isEqualTo(const AcGePoint2d& p, const AcGeTol& tol = AcGeContext::gTol) const;

  double distanceTo(const AcGePoint2d& p) const;
  constexpr AcGeVector2d asVector() const { return {x, y}; }
  AcGePoint2d& transformBy(const AcGeMatrix2d& m);
  // Reflection in the line.
  AcGePoint2d& mirror(const AcGeLine2d& line);

  double x = 0.0;
  double y = 0.0;
};
