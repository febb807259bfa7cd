/*
 * Point operations in 2D: tolerant comparison by distance, mapping through a matrix, and
 * mirroring.
 */
#include "AcGePoint2d.h"

#include <cmath>

#include "AcGeLine2d.h"
#include "AcGeMatrix2d.h"

constinit const AcGePoint2d AcGePoint2d::kOrigin{0.0, 0.0};

bool AcGePoint2d::isEqualTo(const AcGePoint2d& p, const AcGeTol& tol) const {
  return distanceTo(p) <= tol.equalPoint();
}

double AcGePoint2d::distanceTo(const AcGePoint2d& p) const { return std::hypot(x - p.x, y - p.y); }

AcGePoint2d& AcGePoint2d::transformBy(const AcGeMatrix2d& m) { return *this = m * *this; }

AcGePoint2d& AcGePoint2d::mirror(const AcGeLine2d& line) {
  // The foot of the perpendicular is halfway between the point and its image.
  const AcGePoint2d foot = line.closestPointTo(*this);
  return *this = foot + (foot - *this);
}
