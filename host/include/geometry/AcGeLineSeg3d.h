#pragma once
#include "AcGeLinearEnt3d.h"
#include "HostApi.h"

// A bounded line segment; parameter 0 at its start point, 1 at its end point.
class HOST_API AcGeLineSeg3d : public AcGeLinearEnt3d {
 public:
  AcGeLineSeg3d();  // from the origin to (1, 0, 0)
  AcGeLineSeg3d(const AcGePoint3d& start, const AcGePoint3d& end);
  AcGeLineSeg3d(const AcGePoint3d& start, const AcGeVector3d& vector);

  AcGeLineSeg3d& set(const AcGePoint3d& start, const AcGePoint3d& end);
  AcGeLineSeg3d& set(const AcGePoint3d& start, const AcGeVector3d& vector);

  AcGePoint3d startPoint() const { return m_point; }
  AcGePoint3d endPoint() const { return m_point + m_vector; }
  AcGePoint3d midPoint() const { return m_point + m_vector * 0.5; }
  using AcGeCurve3d::length;
  double length() const;

  void getInterval(AcGeInterval& interval) const override;
  AcGeLineSeg3d* copy() const override;
  // A segment with the same two end points, in either order.
  bool isEqualTo(const AcGeEntity3d& other, const AcGeTol& tol = AcGeContext::gTol) const override;
};
