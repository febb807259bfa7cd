/*
 * Point operations in 3D, which lean on the matrix and plane classes, including the conversion of
 * a world point to a plane's own 2D coordinates.
 */
#include "AcGePoint3d.h"

#include <cmath>

#include "AcGeMatrix3d.h"
#include "AcGePlane.h"

constinit const AcGePoint3d AcGePoint3d::kOrigin{0.0, 0.0, 0.0};

bool AcGePoint3d::isEqualTo(const AcGePoint3d& p, const AcGeTol& tol) const {
  return distanceTo(p) <= tol.equalPoint();
}

double AcGePoint3d::distanceTo(const AcGePoint3d& p) const {
  return std::hypot(x - p.x, y - p.y, z - p.z);
}

AcGePoint3d& AcGePoint3d::transformBy(const AcGeMatrix3d& m) { return *this = m * *this; }

AcGePoint3d& AcGePoint3d::mirror(const AcGePlane& plane) {
  // Going back by the signed distance once reaches the plane, and twice the mirror image on the
  // far side.
  return *this -= plane.normal() * (2.0 * plane.signedDistanceTo(*this));
}

AcGePoint3d AcGePoint3d::orthoProject(const AcGePlane& plane) const { return plane.closestPointTo(*this); }

AcGePoint2d AcGePoint3d::convert2d(const AcGePlanarEnt& plane) const {
  AcGePoint3d origin;
  AcGeVector3d u, v;
  plane.getCoordSystem(origin, u, v);
  // Least squares in the plane's axes, which need not be orthogonal or of unit length.
  const AcGeVector3d w = *this - origin;
  const double uu = u.dotProduct(u), uv = u.dotProduct(v), vv = v.dotProduct(v);
  const double det = uu * vv - uv * uv;
  if (!(std::fabs(det) > 0.0)) return AcGePoint2d::kOrigin;
  const double uw = u.dotProduct(w), vw = v.dotProduct(w);
  // With u = (2,0,0), v = (0,1,0) and w = (4,3,5): det = 4, uw = 8 and vw = 3, giving (2,3). The
  // height 5 above the plane drops out.
  return {(uw * vv - vw * uv) / det, (vw * uu - uw * uv) / det};
}
