#pragma once
#include "AcGeCurve3d.h"
#include "HostApi.h"

class AcGePlane;

// A polyline in space through its points. Points, fit points and control points are the
// same thing here, and so are the knots: k points give k knots and k - 1 straight segments;
// parameter i is point i, segment i runs over [i, i + 1]. Before the first and after the last
// point the end segments continue straight.
class HOST_API AcGePolyline3d : public AcGeCurve3d {
 public:
  AcGePolyline3d() = default;
  explicit AcGePolyline3d(const AcGePoint3dArray& points);

  int numFitPoints() const { return m_points.length(); }
  int numControlPoints() const { return m_points.length(); }
  int numKnots() const { return m_points.length(); }
  // Index outside [0, count): std::out_of_range, as for host arrays.
  AcGePoint3d fitPointAt(int index) const { return m_points[index]; }
  AcGePoint3d controlPointAt(int index) const { return m_points[index]; }
  double knotAt(int index) const;
  AcGePolyline3d& setFitPointAt(int index, const AcGePoint3d& point);
  AcGePolyline3d& setControlPointAt(int index, const AcGePoint3d& point);

  // The first and the last point (the origin for an empty polyline).
  AcGePoint3d startPoint() const;
  AcGePoint3d endPoint() const;

  // True, with a plane holding every point, when there is one: a plane through the first
  // point. Points on one line lie in many planes; the one whose normal is the line
  // direction's arbitrary X axis is given. A single point gives the XY plane through it.
  bool isPlanar(AcGePlane& plane, const AcGeTol& tol = AcGeContext::gTol) const;

  void getInterval(AcGeInterval& interval) const override;  // [0, count - 1]
  AcGePoint3d evalPoint(double param) const override;
  // The first derivative is the segment's vector (at an inner point, that of the segment
  // starting there); higher derivatives are zero.
  AcGePoint3d evalPoint(double param, int numDeriv, AcGeVector3dArray& derivatives) const override;
  double paramOf(const AcGePoint3d& point, const AcGeTol& tol = AcGeContext::gTol) const override;
  AcGePoint3d closestPointTo(const AcGePoint3d& point, const AcGeTol& tol = AcGeContext::gTol) const override;
  double length(double fromParam, double toParam, double tol = AcGeContext::gTol.equalPoint()) const override;
  double paramAtLength(double datumParam, double length, bool posParamDir = true,
                       double tol = AcGeContext::gTol.equalPoint()) const override;
  // Every segment as a new AcGeLineSeg3d (flag 1); false for fewer than two points.
  // At least two points, the first equal to the last.
  bool isClosed(const AcGeTol& tol = AcGeContext::gTol) const override;
  bool explode(AcGeVoidPointerArray& curves, AcGeIntArray& newCurves) const override;
  void getSplitCurves(double param, AcGeCurve3d*& piece1, AcGeCurve3d*& piece2) const override;
  AcGePolyline3d* copy() const override;
  // Another polyline with the same points in the same order.
  bool isEqualTo(const AcGeEntity3d& other, const AcGeTol& tol = AcGeContext::gTol) const override;
  AcGePolyline3d& transformBy(const AcGeMatrix3d& m) override;

 private:
  // The segment that evaluates the parameter: clamped to the existing ones.
  int segmentOf(double param) const;
  double segmentLength(int i) const { return m_points[i].distanceTo(m_points[i + 1]); }
  // Arc length from parameter 0 to param, negative before it.
  double lengthTo(double param) const;

  AcGePoint3dArray m_points;
};
