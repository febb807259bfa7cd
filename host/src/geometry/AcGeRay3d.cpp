/*
 * Implements a half-line in space on top of the linear entity base, which keeps the start in
 * m_point and the direction in m_vector without normalising it here. The parameter runs from 0 at
 * the start to infinity.
 */
#include "AcGeRay3d.h"

#include <limits>

AcGeRay3d::AcGeRay3d() : AcGeLinearEnt3d(AcGePoint3d::kOrigin, AcGeVector3d::kXAxis) {}
AcGeRay3d::AcGeRay3d(const AcGePoint3d& start, const AcGeVector3d& vector) : AcGeLinearEnt3d(start, vector) {}
AcGeRay3d::AcGeRay3d(const AcGePoint3d& start, const AcGePoint3d& through)
    : AcGeLinearEnt3d(start, through - start) {}

AcGeRay3d& AcGeRay3d::set(const AcGePoint3d& start, const AcGeVector3d& vector) {
  m_point = start;
  m_vector = vector;
  return *this;
}

AcGeRay3d& AcGeRay3d::set(const AcGePoint3d& start, const AcGePoint3d& through) { return set(start, through - start); }

void AcGeRay3d::getInterval(AcGeInterval& interval) const {
  interval.set(0.0, std::numeric_limits<double>::infinity());
}

AcGeRay3d* AcGeRay3d::copy() const { return new AcGeRay3d(*this); }

// Vector length does not matter: from one start, (1,0,0) and (5,0,0) give equal rays, while
// (-1,0,0) differs. An entity that is no ray fails the cast and compares unequal.
bool AcGeRay3d::isEqualTo(const AcGeEntity3d& other, const AcGeTol& tol) const {
  const auto* ray = dynamic_cast<const AcGeRay3d*>(&other);
  return ray && pointOnLine().isEqualTo(ray->pointOnLine(), tol) &&
         direction().isCodirectionalTo(ray->direction(), tol);
}
