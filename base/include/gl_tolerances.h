#pragma once
// Tolerances of the geometry library, shared by the whole base library and the modules.
#include <cmath>

// The double machine epsilon times 10^6: zero tests on lengths and coordinates.
inline constexpr double GL_EPS = 2.220446049250313e-10;
// A squared length up to this is taken as 0.
inline constexpr double GL_SQLEN_ZERO = 1e-15;
// Smallest length that is normalised; smallest determinant of two lines; relative
// discriminant of quadratics.
inline constexpr double GL_LEN_MIN = 1e-13;
// Relative squared difference below which two vectors are equal.
inline constexpr double GL_VEC_EQV = 1e-26;
// Threshold of the arbitrary-axis algorithm of the DXF format.
inline constexpr double GL_ARBAXIS_LIMIT = 1.0 / 64.0;
// Stands in for a zero pivot of the LU decomposition.
inline constexpr double GL_LU_TINY = 1e-20;

inline constexpr double GL_PI = 3.14159265358979323846;
inline constexpr double GL_2PI = 2.0 * GL_PI;

// a and b are equal when they differ by at most tol, or, both non-zero, by at most a
// hundredth of tol relative to a (the relative part scales with the first operand).
inline bool gl_equal(double a, double b, double tol = GL_EPS) {
  const double diff = std::fabs(a - b);
  return diff <= tol || (a != 0.0 && b != 0.0 && diff <= std::fabs(a) * tol * 0.01);
}
