#pragma once
#include "AcGePlanarEnt.h"
#include "HostApi.h"

// An unbounded plane.
class HOST_API AcGePlane : public AcGePlanarEnt {
 public:
  AcGePlane();  // the XY plane
  // Through the origin point with the normal. Its axes are those of an object coordinate
  // system: the arbitrary X axis of the normal (AcGeContext::gOrthoVector) and normal x X,
  // so convert2d gives object coordinates relative to the plane's origin.
  AcGePlane(const AcGePoint3d& origin, const AcGeVector3d& normal);
  // Spanned by the two axes from the origin.
  AcGePlane(const AcGePoint3d& origin, const AcGeVector3d& uAxis, const AcGeVector3d& vAxis);

  AcGePlane& set(const AcGePoint3d& origin, const AcGeVector3d& normal);
  AcGePlane& set(const AcGePoint3d& origin, const AcGeVector3d& uAxis, const AcGeVector3d& vAxis);

  // Positive on the side the normal points to.
  double signedDistanceTo(const AcGePoint3d& point) const { return signedDistance(point); }

  AcGePlane* copy() const override;
  // A plane through the same points, whichever way its normal points.
  bool isEqualTo(const AcGeEntity3d& other, const AcGeTol& tol = AcGeContext::gTol) const override;
  AcGePlane& transformBy(const AcGeMatrix3d& m) override;
};
