#pragma once
#include "AcGeLinearEnt3d.h"
#include "HostApi.h"

// An unbounded line.
class HOST_API AcGeLine3d : public AcGeLinearEnt3d {
 public:
  AcGeLine3d();  // the X axis
  AcGeLine3d(const AcGePoint3d& point, const AcGeVector3d& vector);
  AcGeLine3d(const AcGePoint3d& p1, const AcGePoint3d& p2);

  AcGeLine3d& set(const AcGePoint3d& point, const AcGeVector3d& vector);
  AcGeLine3d& set(const AcGePoint3d& p1, const AcGePoint3d& p2);

  void getInterval(AcGeInterval& interval) const override;
  AcGeLine3d* copy() const override;
  // Another line through the same points, whatever its parameterisation.
  bool isEqualTo(const AcGeEntity3d& other, const AcGeTol& tol = AcGeContext::gTol) const override;
};
