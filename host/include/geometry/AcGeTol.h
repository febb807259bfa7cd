#pragma once
#include "HostApi.h"

// Tolerances of geometric comparisons: two points are equal when their distance is at most
// equalPoint; two vectors when the length of their difference is at most equalVector. A
// vector counts as zero length when its length is at most equalVector.
class HOST_API AcGeTol {
 public:
  constexpr AcGeTol() = default;

  constexpr double equalPoint() const { return m_equalPoint; }
  constexpr double equalVector() const { return m_equalVector; }
  constexpr void setEqualPoint(double value) { m_equalPoint = value; }
  constexpr void setEqualVector(double value) { m_equalVector = value; }

 private:
  double m_equalPoint = 1e-10;
  double m_equalVector = 1e-10;
};
