/*
 * Implements the 2D segment as a start point and the full vector to its end, so the vector carries
 * both direction and length and parameters run from 0 to 1.
 */
#include "AcGeLineSeg2d.h"

AcGeLineSeg2d::AcGeLineSeg2d() : AcGeLinearEnt2d(AcGePoint2d::kOrigin, AcGeVector2d::kXAxis) {}
AcGeLineSeg2d::AcGeLineSeg2d(const AcGePoint2d& start, const AcGePoint2d& end) : AcGeLinearEnt2d(start, end - start) {}
AcGeLineSeg2d::AcGeLineSeg2d(const AcGePoint2d& start, const AcGeVector2d& vector) : AcGeLinearEnt2d(start, vector) {}

AcGeLineSeg2d& AcGeLineSeg2d::set(const AcGePoint2d& start, const AcGePoint2d& end) { return set(start, end - start); }

AcGeLineSeg2d& AcGeLineSeg2d::set(const AcGePoint2d& start, const AcGeVector2d& vector) {
  m_point = start;
  // Must not be normalised, since length() and the end point depend on its size.
  m_vector = vector;
  return *this;
}

double AcGeLineSeg2d::length() const { return m_vector.length(); }

void AcGeLineSeg2d::getInterval(AcGeInterval& interval) const { interval.set(0.0, 1.0); }

AcGeLineSeg2d* AcGeLineSeg2d::copy() const { return new AcGeLineSeg2d(*this); }

bool AcGeLineSeg2d::isEqualTo(const AcGeEntity2d& other, const AcGeTol& tol) const {
  const auto* seg = dynamic_cast<const AcGeLineSeg2d*>(&other);
  if (!seg) return false;
  const AcGePoint2d s = startPoint(), e = endPoint();
  // Direction is ignored: a segment from A to B equals one from B to A.
  return (s.isEqualTo(seg->startPoint(), tol) && e.isEqualTo(seg->endPoint(), tol)) ||
         (s.isEqualTo(seg->endPoint(), tol) && e.isEqualTo(seg->startPoint(), tol));
}
