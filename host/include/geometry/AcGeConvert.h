#pragma once
#include <type_traits>

#include "AcGePoint3d.h"
#include "AcGeVector3d.h"

// Views of points and vectors as the three doubles of an ads_point, and back. They alias:
// writing through the result changes the original. As in the host, asDblArray hands out a
// writable pointer even for a const value, because C-style helpers take double* for inputs.
static_assert(std::is_standard_layout_v<AcGePoint3d> && sizeof(AcGePoint3d) == 3 * sizeof(double));
static_assert(std::is_standard_layout_v<AcGeVector3d> && sizeof(AcGeVector3d) == 3 * sizeof(double));

inline double* asDblArray(const AcGePoint3d& point) { return const_cast<double*>(&point.x); }
inline double* asDblArray(const AcGeVector3d& vector) { return const_cast<double*>(&vector.x); }
inline AcGePoint3d& asPnt3d(const double* values) {
  return *reinterpret_cast<AcGePoint3d*>(const_cast<double*>(values));
}
inline AcGeVector3d& asVec3d(const double* values) {
  return *reinterpret_cast<AcGeVector3d*>(const_cast<double*>(values));
}
