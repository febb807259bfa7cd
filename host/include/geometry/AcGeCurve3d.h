#pragma once
#include "AcGeArrays.h"
#include "AcGeEntity3d.h"
#include "AcGeInterval.h"
#include "HostApi.h"

// Base of the curves in space: a point for each parameter of the curve's interval.
class HOST_API AcGeCurve3d : public AcGeEntity3d {
 public:
  AcGeCurve3d* copy() const override = 0;
  AcGeCurve3d& transformBy(const AcGeMatrix3d& m) override = 0;

  virtual void getInterval(AcGeInterval& interval) const = 0;
  virtual AcGePoint3d evalPoint(double param) const = 0;
  // The point and its first numDeriv derivatives by the parameter; the array is replaced.
  virtual AcGePoint3d evalPoint(double param, int numDeriv, AcGeVector3dArray& derivatives) const = 0;
  // The parameter of the curve point closest to the point (the point's own parameter when
  // it lies on the curve).
  virtual double paramOf(const AcGePoint3d& point, const AcGeTol& tol = AcGeContext::gTol) const = 0;
  virtual AcGePoint3d closestPointTo(const AcGePoint3d& point, const AcGeTol& tol = AcGeContext::gTol) const = 0;
  double distanceTo(const AcGePoint3d& point, const AcGeTol& tol = AcGeContext::gTol) const;

  bool isOn(const AcGePoint3d& point, const AcGeTol& tol = AcGeContext::gTol) const override;
  // As isOn, and the point's parameter when it is on the curve.
  bool isOn(const AcGePoint3d& point, double& param, const AcGeTol& tol = AcGeContext::gTol) const;

  // The point at the lower (upper) bound of the interval; false when that side is unbounded.
  virtual bool hasStartPoint(AcGePoint3d& point) const;
  virtual bool hasEndPoint(AcGePoint3d& point) const;
  // Start and end exist and coincide.
  virtual bool isClosed(const AcGeTol& tol = AcGeContext::gTol) const;

  // The arc length between two parameters, whichever comes first.
  virtual double length(double fromParam, double toParam,
                        double tol = AcGeContext::gTol.equalPoint()) const = 0;
  // The parameter reached from the datum after the given arc length, walking with growing
  // parameters (or against them); a negative length walks the other way. Past the ends of
  // the interval the curve is continued as its evaluation continues it.
  virtual double paramAtLength(double datumParam, double length, bool posParamDir = true,
                               double tol = AcGeContext::gTol.equalPoint()) const = 0;

  // Appends the curve's pieces as new curves (the caller deletes those flagged 1 in
  // newCurves). A curve of one piece cannot be exploded: false and nothing appended.
  virtual bool explode(AcGeVoidPointerArray& curves, AcGeIntArray& newCurves) const;
  // The parts before and after the parameter as new curves that the caller deletes. A part
  // that would be empty (the parameter at or beyond an end) is null; the other is the whole.
  virtual void getSplitCurves(double param, AcGeCurve3d*& piece1, AcGeCurve3d*& piece2) const = 0;

 protected:
  AcGeCurve3d() = default;
  AcGeCurve3d(const AcGeCurve3d&) = default;
  AcGeCurve3d& operator=(const AcGeCurve3d&) = default;
};
