/*
 * Gives 3D curves their general queries: distance and containment rest on the closest point, end
 * points and closure on the parameter interval.
 */
#include "AcGeCurve3d.h"

double AcGeCurve3d::distanceTo(const AcGePoint3d& point, const AcGeTol& tol) const {
  return point.distanceTo(closestPointTo(point, tol));
}

bool AcGeCurve3d::isOn(const AcGePoint3d& point, const AcGeTol& tol) const {
  return distanceTo(point, tol) <= tol.equalPoint();
}

bool AcGeCurve3d::isOn(const AcGePoint3d& point, double& param, const AcGeTol& tol) const {
  // param is written only once the point has passed the tolerance test.
  if (!isOn(point, tol)) return false;
  param = paramOf(point, tol);
  return true;
}

bool AcGeCurve3d::hasStartPoint(AcGePoint3d& point) const {
  AcGeInterval interval;
  getInterval(interval);
  // An infinite lower bound has no point to evaluate, so point stays unchanged.
  if (!interval.isBoundedBelow()) return false;
  point = evalPoint(interval.lowerBound());
  return true;
}

bool AcGeCurve3d::hasEndPoint(AcGePoint3d& point) const {
  AcGeInterval interval;
  getInterval(interval);
  if (!interval.isBoundedAbove()) return false;
  point = evalPoint(interval.upperBound());
  return true;
}

bool AcGeCurve3d::isClosed(const AcGeTol& tol) const {
  AcGePoint3d start, end;
  return hasStartPoint(start) && hasEndPoint(end) && start.isEqualTo(end, tol);
}

// The base answer is that nothing was split, and both arrays stay as they were.
bool AcGeCurve3d::explode(AcGeVoidPointerArray&, AcGeIntArray&) const { return false; }
