#pragma once
#include "AcGeEntity2d.h"
#include "AcGeInterval.h"
#include "HostApi.h"

// Base of the curves in the plane: a point for each parameter of the curve's interval.
class HOST_API AcGeCurve2d : public AcGeEntity2d {
 public:
  AcGeCurve2d* copy() const override = 0;
  AcGeCurve2d& transformBy(const AcGeMatrix2d& m) override = 0;

  virtual void getInterval(AcGeInterval& interval) const = 0;
  virtual AcGePoint2d evalPoint(double param) const = 0;
  // The parameter of the curve point closest to the point.
  virtual double paramOf(const AcGePoint2d& point, const AcGeTol& tol = AcGeContext::gTol) const = 0;
  virtual AcGePoint2d closestPointTo(const AcGePoint2d& point, const AcGeTol& tol = AcGeContext::gTol) const = 0;
  double distanceTo(const AcGePoint2d& point, const AcGeTol& tol = AcGeContext::gTol) const;

  bool isOn(const AcGePoint2d& point, const AcGeTol& tol = AcGeContext::gTol) const override;
  bool isOn(const AcGePoint2d& point, double& param, const AcGeTol& tol = AcGeContext::gTol) const;

  // The point at the lower (upper) bound of the interval; false when that side is unbounded.
  bool hasStartPoint(AcGePoint2d& point) const;
  bool hasEndPoint(AcGePoint2d& point) const;
  // Start and end exist and coincide.
  virtual bool isClosed(const AcGeTol& tol = AcGeContext::gTol) const;

 protected:
  AcGeCurve2d() = default;
  AcGeCurve2d(const AcGeCurve2d&) = default;
  AcGeCurve2d& operator=(const AcGeCurve2d&) = default;
};
