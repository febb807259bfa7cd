/*
 * Answers distance, containment, end point and closure queries for 2D curves from the closest
 * point, parameter, interval and evaluation calls of the concrete curve.
 */
#include "AcGeCurve2d.h"

double AcGeCurve2d::distanceTo(const AcGePoint2d& point, const AcGeTol& tol) const {
  return point.distanceTo(closestPointTo(point, tol));
}

bool AcGeCurve2d::isOn(const AcGePoint2d& point, const AcGeTol& tol) const {
  return distanceTo(point, tol) <= tol.equalPoint();
}

bool AcGeCurve2d::isOn(const AcGePoint2d& point, double& param, const AcGeTol& tol) const {
  // When the point is off the curve, param keeps the caller's value.
  if (!isOn(point, tol)) return false;
  param = paramOf(point, tol);
  return true;
}

bool AcGeCurve2d::hasStartPoint(AcGePoint2d& point) const {
  AcGeInterval interval;
  getInterval(interval);
  if (!interval.isBoundedBelow()) return false;
  point = evalPoint(interval.lowerBound());
  return true;
}

bool AcGeCurve2d::hasEndPoint(AcGePoint2d& point) const {
  AcGeInterval interval;
  getInterval(interval);
  if (!interval.isBoundedAbove()) return false;
  point = evalPoint(interval.upperBound());
  return true;
}

// A curve open on either side is not closed, because a missing end point stops the test.
bool AcGeCurve2d::isClosed(const AcGeTol& tol) const {
  AcGePoint2d start, end;
  return hasStartPoint(start) && hasEndPoint(end) && start.isEqualTo(end, tol);
}
