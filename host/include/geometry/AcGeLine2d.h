#pragma once
#include "AcGeLinearEnt2d.h"
#include "HostApi.h"

// An unbounded line in the plane.
class HOST_API AcGeLine2d : public AcGeLinearEnt2d {
 public:
  AcGeLine2d();  // the X axis
  AcGeLine2d(const AcGePoint2d& point, const AcGeVector2d& vector);
  AcGeLine2d(const AcGePoint2d& p1, const AcGePoint2d& p2);

  AcGeLine2d& set(const AcGePoint2d& point, const AcGeVector2d& vector);
  AcGeLine2d& set(const AcGePoint2d& p1, const AcGePoint2d& p2);

  void getInterval(AcGeInterval& interval) const override;
  AcGeLine2d* copy() const override;
  // Another line through the same points.
  bool isEqualTo(const AcGeEntity2d& other, const AcGeTol& tol = AcGeContext::gTol) const override;
};
