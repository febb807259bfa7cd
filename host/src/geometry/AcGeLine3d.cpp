/*
 * Implements the endless 3D line from a base point and a direction vector, which two points supply
 * as their difference.
 */
#include "AcGeLine3d.h"

AcGeLine3d::AcGeLine3d() : AcGeLinearEnt3d(AcGePoint3d::kOrigin, AcGeVector3d::kXAxis) {}
AcGeLine3d::AcGeLine3d(const AcGePoint3d& point, const AcGeVector3d& vector) : AcGeLinearEnt3d(point, vector) {}
AcGeLine3d::AcGeLine3d(const AcGePoint3d& p1, const AcGePoint3d& p2) : AcGeLinearEnt3d(p1, p2 - p1) {}

AcGeLine3d& AcGeLine3d::set(const AcGePoint3d& point, const AcGeVector3d& vector) {
  m_point = point;
  m_vector = vector;
  return *this;
}

AcGeLine3d& AcGeLine3d::set(const AcGePoint3d& p1, const AcGePoint3d& p2) { return set(p1, p2 - p1); }

// With no finite bound, the line reports neither end point and never counts as closed.
void AcGeLine3d::getInterval(AcGeInterval& interval) const { interval.set(); }

AcGeLine3d* AcGeLine3d::copy() const { return new AcGeLine3d(*this); }

bool AcGeLine3d::isEqualTo(const AcGeEntity3d& other, const AcGeTol& tol) const {
  const auto* line = dynamic_cast<const AcGeLine3d*>(&other);
  // The other line's base point need only lie on this one, not match its base point.
  return line && isParallelTo(*line, tol) && isOn(line->pointOnLine(), tol);
}
