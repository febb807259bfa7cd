#pragma once
#include "AcGeContext.h"
#include "AcGePoint2d.h"
#include "AcGeVector3d.h"
#include "HostApi.h"

class AcGeMatrix3d;
class AcGePlanarEnt;
class AcGePlane;

class HOST_API AcGePoint3d {
 public:
  constexpr AcGePoint3d() = default;
  constexpr AcGePoint3d(double xx, double yy, double zz) : x(xx), y(yy), z(zz) {}

  static const AcGePoint3d kOrigin;

  constexpr AcGePoint3d& set(double xx, double yy, double zz) {
    x = xx; y = yy; z = zz;
    return *this;
  }

  constexpr AcGePoint3d operator+(const AcGeVector3d& v) const { return {x + v.x, y + v.y, z + v.z}; }
  constexpr AcGePoint3d operator-(const AcGeVector3d& v) const { return {x - v.x, y - v.y, z - v.z}; }
  constexpr AcGeVector3d operator-(const AcGePoint3d& p) const { return {x - p.x, y - p.y, z - p.z}; }
  constexpr AcGePoint3d& operator+=(const AcGeVector3d& v) { x += v.x; y += v.y; z += v.z; return *this; }
  constexpr AcGePoint3d& operator-=(const AcGeVector3d& v) { x -= v.x; y -= v.y; z -= v.z; return *this; }
  // Scaling about the origin.
  constexpr AcGePoint3d operator*(double s) const { return {x * s, y * s, z * s}; }
  friend constexpr AcGePoint3d operator*(double s, const AcGePoint3d& p) { return p * s; }

  bool operator==(const AcGePoint3d& p) const { return isEqualTo(p); }
  bool isEqualTo(const AcGePoint3d& p, const AcGeTol& tol = AcGeContext::gTol) const;

  double distanceTo(const AcGePoint3d& p) const;
  constexpr AcGeVector3d asVector() const { return {x, y, z}; }
  AcGePoint3d& transformBy(const AcGeMatrix3d& m);
  // Reflection in the plane.
  AcGePoint3d& mirror(const AcGePlane& plane);
  // The foot of the perpendicular from this point on the plane.
  AcGePoint3d orthoProject(const AcGePlane& plane) const;
  // The coordinates in the plane's own system (getCoordSystem): the point is projected along
  // the normal and measured from the plane's origin along its two axes.
  AcGePoint2d convert2d(const AcGePlanarEnt& plane) const;

  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
};
