/*
 * Represents a bounded segment as a start point plus the full, unnormalised vector to its end, so
 * parameter 0 is the start and 1 the end. Evaluation, projection and intersection come from
 * AcGeLinearEnt3d, which learns the bounds through getInterval.
 */
#include "AcGeLineSeg3d.h"

AcGeLineSeg3d::AcGeLineSeg3d() : AcGeLinearEnt3d(AcGePoint3d::kOrigin, AcGeVector3d::kXAxis) {}
AcGeLineSeg3d::AcGeLineSeg3d(const AcGePoint3d& start, const AcGePoint3d& end)
    : AcGeLinearEnt3d(start, end - start) {}
AcGeLineSeg3d::AcGeLineSeg3d(const AcGePoint3d& start, const AcGeVector3d& vector)
    : AcGeLinearEnt3d(start, vector) {}

AcGeLineSeg3d& AcGeLineSeg3d::set(const AcGePoint3d& start, const AcGePoint3d& end) { return set(start, end - start); }

AcGeLineSeg3d& AcGeLineSeg3d::set(const AcGePoint3d& start, const AcGeVector3d& vector) {
  m_point = start;
  m_vector = vector;
  return *this;
}

double AcGeLineSeg3d::length() const { return m_vector.length(); }

void AcGeLineSeg3d::getInterval(AcGeInterval& interval) const { interval.set(0.0, 1.0); }

AcGeLineSeg3d* AcGeLineSeg3d::copy() const { return new AcGeLineSeg3d(*this); }

// Direction is ignored: the segment from A to B equals the one from B to A. An entity of another
// type compares unequal.
bool AcGeLineSeg3d::isEqualTo(const AcGeEntity3d& other, const AcGeTol& tol) const {
  const auto* seg = dynamic_cast<const AcGeLineSeg3d*>(&other);
  if (!seg) return false;
  const AcGePoint3d s = startPoint(), e = endPoint();
  return (s.isEqualTo(seg->startPoint(), tol) && e.isEqualTo(seg->endPoint(), tol)) ||
         (s.isEqualTo(seg->endPoint(), tol) && e.isEqualTo(seg->startPoint(), tol));
}
