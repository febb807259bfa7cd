/*
 * Implements the endless 2D line as a base point and a direction, kept at the length given, over
 * an unbounded parameter range.
 */
#include "AcGeLine2d.h"

AcGeLine2d::AcGeLine2d() : AcGeLinearEnt2d(AcGePoint2d::kOrigin, AcGeVector2d::kXAxis) {}
AcGeLine2d::AcGeLine2d(const AcGePoint2d& point, const AcGeVector2d& vector) : AcGeLinearEnt2d(point, vector) {}
AcGeLine2d::AcGeLine2d(const AcGePoint2d& p1, const AcGePoint2d& p2) : AcGeLinearEnt2d(p1, p2 - p1) {}

AcGeLine2d& AcGeLine2d::set(const AcGePoint2d& point, const AcGeVector2d& vector) {
  m_point = point;
  m_vector = vector;
  return *this;
}

AcGeLine2d& AcGeLine2d::set(const AcGePoint2d& p1, const AcGePoint2d& p2) { return set(p1, p2 - p1); }

// Infinite on both sides, so the curve queries find no start or end point.
void AcGeLine2d::getInterval(AcGeInterval& interval) const { interval.set(); }

AcGeLine2d* AcGeLine2d::copy() const { return new AcGeLine2d(*this); }

bool AcGeLine2d::isEqualTo(const AcGeEntity2d& other, const AcGeTol& tol) const {
  const auto* line = dynamic_cast<const AcGeLine2d*>(&other);
  // Base points may differ: parallel plus one shared point makes the same line.
  return line && isParallelTo(*line, tol) && isOn(line->pointOnLine(), tol);
}
