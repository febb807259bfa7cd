#pragma once
#include "AcGeCurve2d.h"
#include "HostApi.h"

// Base of the straight curves in the plane: the points p + t v for t in the interval, with p
// the point on the line and v the vector the entity was built with (p2 - p1 for two points).
class HOST_API AcGeLinearEnt2d : public AcGeCurve2d {
 public:
  AcGePoint2d pointOnLine() const { return m_point; }
  // The unit direction of growing parameters (zero for a degenerate entity).
  AcGeVector2d direction() const;

  // The common point of the two entities, both taken with their bounds. False for parallel
  // entities (the sine of their angle within the limit AcGeVector3d::isParallelTo reads from
  // tol.equalVector) and for a crossing outside either entity.
  bool intersectWith(const AcGeLinearEnt2d& other, AcGePoint2d& point,
                     const AcGeTol& tol = AcGeContext::gTol) const;
  bool isParallelTo(const AcGeLinearEnt2d& other, const AcGeTol& tol = AcGeContext::gTol) const;

  AcGePoint2d evalPoint(double param) const override;
  double paramOf(const AcGePoint2d& point, const AcGeTol& tol = AcGeContext::gTol) const override;
  AcGePoint2d closestPointTo(const AcGePoint2d& point, const AcGeTol& tol = AcGeContext::gTol) const override;
  AcGeLinearEnt2d& transformBy(const AcGeMatrix2d& m) override;

 protected:
  AcGeLinearEnt2d(const AcGePoint2d& point, const AcGeVector2d& vector) : m_point(point), m_vector(vector) {}
  AcGeLinearEnt2d(const AcGeLinearEnt2d&) = default;
  AcGeLinearEnt2d& operator=(const AcGeLinearEnt2d&) = default;

  AcGePoint2d m_point;
  AcGeVector2d m_vector;
};
