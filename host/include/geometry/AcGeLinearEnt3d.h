#pragma once
#include "AcGeCurve3d.h"
#include "HostApi.h"

// Base of the straight curves in space: the points p + t v for t in the interval, with p the
// point on the line and v the vector the entity was built with (p2 - p1 for two points), so
// parameter 0 is p and parameter 1 is p + v.
class HOST_API AcGeLinearEnt3d : public AcGeCurve3d {
 public:
  AcGePoint3d pointOnLine() const { return m_point; }
  // The unit direction of growing parameters (zero for a degenerate entity).
  AcGeVector3d direction() const;

  // The one common point of the two entities, both taken with their bounds. False when they
  // are parallel (isParallelTo with tol), skew by more than tol.equalPoint(), or meet outside
  // either entity.
  bool intersectWith(const AcGeLinearEnt3d& other, AcGePoint3d& point,
                     const AcGeTol& tol = AcGeContext::gTol) const;
  bool isParallelTo(const AcGeLinearEnt3d& other, const AcGeTol& tol = AcGeContext::gTol) const;
  // The entity point whose projection along projectDirection comes closest to the
  // projection of the point (both projected onto a plane normal to that direction). An
  // entity running along the direction answers its closest point to the point.
  AcGePoint3d projClosestPointTo(const AcGePoint3d& point, const AcGeVector3d& projectDirection,
                                 const AcGeTol& tol = AcGeContext::gTol) const;

  AcGePoint3d evalPoint(double param) const override;
  AcGePoint3d evalPoint(double param, int numDeriv, AcGeVector3dArray& derivatives) const override;
  double paramOf(const AcGePoint3d& point, const AcGeTol& tol = AcGeContext::gTol) const override;
  AcGePoint3d closestPointTo(const AcGePoint3d& point, const AcGeTol& tol = AcGeContext::gTol) const override;
  double length(double fromParam, double toParam, double tol = AcGeContext::gTol.equalPoint()) const override;
  double paramAtLength(double datumParam, double length, bool posParamDir = true,
                       double tol = AcGeContext::gTol.equalPoint()) const override;
  // A split piece with both ends bounded is a line segment, a piece with one end a ray (a
  // ray runs from its start, so the part of a line before the parameter turns round).
  void getSplitCurves(double param, AcGeCurve3d*& piece1, AcGeCurve3d*& piece2) const override;
  AcGeLinearEnt3d& transformBy(const AcGeMatrix3d& m) override;

 protected:
  AcGeLinearEnt3d(const AcGePoint3d& point, const AcGeVector3d& vector) : m_point(point), m_vector(vector) {}
  AcGeLinearEnt3d(const AcGeLinearEnt3d&) = default;
  AcGeLinearEnt3d& operator=(const AcGeLinearEnt3d&) = default;

  AcGePoint3d m_point;
  AcGeVector3d m_vector;
};
