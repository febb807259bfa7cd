#pragma once
#include "AcGeLinearEnt2d.h"
#include "HostApi.h"

// A line segment in the plane; parameter 0 at its start point, 1 at its end point.
class HOST_API AcGeLineSeg2d : public AcGeLinearEnt2d {
 public:
  AcGeLineSeg2d();  // from the origin to (1, 0)
  AcGeLineSeg2d(const AcGePoint2d& start, const AcGePoint2d& end);
  AcGeLineSeg2d(const AcGePoint2d& start, const AcGeVector2d& vector);

  AcGeLineSeg2d& set(const AcGePoint2d& start, const AcGePoint2d& end);
  AcGeLineSeg2d& set(const AcGePoint2d& start, const AcGeVector2d& vector);

  AcGePoint2d startPoint() const { return m_point; }
  AcGePoint2d endPoint() const { return m_point + m_vector; }
  AcGePoint2d midPoint() const { return m_point + m_vector * 0.5; }
  double length() const;

  void getInterval(AcGeInterval& interval) const override;
  AcGeLineSeg2d* copy() const override;
  // A segment with the same two end points, in either order.
  bool isEqualTo(const AcGeEntity2d& other, const AcGeTol& tol = AcGeContext::gTol) const override;
};
