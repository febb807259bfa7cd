#pragma once
#include "AcGeArrays.h"
#include "AcGeCurve2d.h"
#include "AdeskTypes.h"
#include "HostApi.h"

// A spline in the plane known by its fit points. It is evaluated as the polyline through
// them: parameter i is fit point i, and the parameter runs from 0 to numFitPoints() - 1.
class HOST_API AcGeNurbCurve2d : public AcGeCurve2d {
 public:
  AcGeNurbCurve2d() = default;
  explicit AcGeNurbCurve2d(const AcGePoint2dArray& fitPoints);

  int numFitPoints() const { return m_fitPoints.length(); }
  // False, and the point untouched, for an index outside [0, numFitPoints()).
  Adesk::Boolean getFitPointAt(int index, AcGePoint2d& point) const;

  AcGePoint2d startPoint() const;
  AcGePoint2d endPoint() const;

  void getInterval(AcGeInterval& interval) const override;
  AcGePoint2d evalPoint(double param) const override;
  double paramOf(const AcGePoint2d& point, const AcGeTol& tol = AcGeContext::gTol) const override;
  AcGePoint2d closestPointTo(const AcGePoint2d& point, const AcGeTol& tol = AcGeContext::gTol) const override;
  AcGeNurbCurve2d* copy() const override;
  // Another spline with the same fit points in the same order.
  bool isEqualTo(const AcGeEntity2d& other, const AcGeTol& tol = AcGeContext::gTol) const override;
  AcGeNurbCurve2d& transformBy(const AcGeMatrix2d& m) override;

 private:
  AcGePoint2dArray m_fitPoints;
};
