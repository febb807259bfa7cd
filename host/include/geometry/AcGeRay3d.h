#pragma once
#include "AcGeLinearEnt3d.h"
#include "HostApi.h"

// A half line from its start point (parameter 0) along its vector.
class HOST_API AcGeRay3d : public AcGeLinearEnt3d {
 public:
  AcGeRay3d();  // the positive X axis
  AcGeRay3d(const AcGePoint3d& start, const AcGeVector3d& vector);
  AcGeRay3d(const AcGePoint3d& start, const AcGePoint3d& through);

  AcGeRay3d& set(const AcGePoint3d& start, const AcGeVector3d& vector);
  AcGeRay3d& set(const AcGePoint3d& start, const AcGePoint3d& through);

  void getInterval(AcGeInterval& interval) const override;
  AcGeRay3d* copy() const override;
  // A ray from the same start in the same direction.
  bool isEqualTo(const AcGeEntity3d& other, const AcGeTol& tol = AcGeContext::gTol) const override;
};
