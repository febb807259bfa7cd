#include "AcGePoint3d.h"

#include <cmath>

#include "AcGeMatrix3d.h"

constinit const AcGePoint3d AcGePoint3d::kOrigin{0.0, 0.0, 0.0};

bool AcGePoint3d::isEqualTo(const AcGePoint3d& p, const AcGeTol& tol) const {
  return distanceTo(p) <= tol.equalPoint();
}

double AcGePoint3d::distanceTo(const AcGePoint3d& p) const {
  return std::hypot(x - p.x, y - p.y, z - p.z);
}

AcGePoint3d& AcGePoint3d::transformBy(const AcGeMatrix3d& m) { return *this = m * *this; }
