#pragma once
#include "AcGeEntity3d.h"
#include "HostApi.h"

class AcGeLinearEnt3d;

// Base of the flat surfaces: an origin and two axes spanning the plane; the normal is the
// unit vector along uAxis x vAxis.
class HOST_API AcGePlanarEnt : public AcGeEntity3d {
 public:
  AcGePoint3d pointOnPlane() const { return m_origin; }
  AcGeVector3d normal() const { return m_normal; }
  // The plane's own coordinate system: its origin and its two axes, as set.
  void getCoordSystem(AcGePoint3d& origin, AcGeVector3d& axis1, AcGeVector3d& axis2) const;

  // The point where the linear entity (with its bounds) passes through the plane. False
  // when it runs parallel to the plane (within tol.equalVector, read as in
  // AcGeVector3d::isParallelTo) or passes it outside its bounds.
  bool intersectWith(const AcGeLinearEnt3d& line, AcGePoint3d& point, const AcGeTol& tol = AcGeContext::gTol) const;
  // Within tol.equalPoint() of the plane.
  bool isOn(const AcGePoint3d& point, const AcGeTol& tol = AcGeContext::gTol) const override;
  // The foot of the perpendicular.
  AcGePoint3d closestPointTo(const AcGePoint3d& point, const AcGeTol& tol = AcGeContext::gTol) const;
  double distanceTo(const AcGePoint3d& point) const;

  AcGePlanarEnt* copy() const override = 0;
  AcGePlanarEnt& transformBy(const AcGeMatrix3d& m) override;

 protected:
  AcGePlanarEnt(const AcGePoint3d& origin, const AcGeVector3d& uAxis, const AcGeVector3d& vAxis);
  AcGePlanarEnt(const AcGePlanarEnt&) = default;
  AcGePlanarEnt& operator=(const AcGePlanarEnt&) = default;
  void setFrame(const AcGePoint3d& origin, const AcGeVector3d& uAxis, const AcGeVector3d& vAxis);
  double signedDistance(const AcGePoint3d& point) const { return (point - m_origin).dotProduct(m_normal); }

  AcGePoint3d m_origin;
  AcGeVector3d m_uAxis;
  AcGeVector3d m_vAxis;
  AcGeVector3d m_normal;
};
