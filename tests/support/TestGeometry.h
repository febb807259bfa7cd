#pragma once
// Geometry checks shared by the tests.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <sstream>
#include <type_traits>

inline constexpr double kPi = std::numbers::pi;

namespace testsupport {
// Coordinates computed through a few transformations agree to this much.
inline constexpr double kPointTolerance = 1e-9;

// Coordinate i (0 x, 1 y, 2 z) of a point, a vector or a coordinate array.
template <class P>
double coordinate(const P& p, int i) {
  if constexpr (std::is_pointer_v<P> || std::is_array_v<P>)
    return p[i];
  else
    return i == 0 ? p.x : i == 1 ? p.y : p.z;
}

// The check behind EXPECT_POINT_NEAR: every coordinate within the tolerance.
template <class P>
testing::AssertionResult pointNear(const char* actualText, const char*, const char*, const char*, const char*,
                                   const P& actual, double x, double y, double z, double tolerance) {
  const double expected[3] = {x, y, z};
  bool near = true;
  for (int i = 0; i < 3; ++i) near = near && std::abs(coordinate(actual, i) - expected[i]) <= tolerance;
  if (near) return testing::AssertionSuccess();
  std::ostringstream text;
  text.precision(15);
  text << actualText << " is (" << coordinate(actual, 0) << ", " << coordinate(actual, 1) << ", "
       << coordinate(actual, 2) << "), expected (" << x << ", " << y << ", " << z << ") within " << tolerance;
  return testing::AssertionFailure() << text.str();
}
}  // namespace testsupport

// Compares the x, y and z of a point, a vector or a coordinate array with the expected values.
// Like any assertion it takes a label: EXPECT_POINT(p, 1, 2, 0) << "start".
#define EXPECT_POINT_NEAR(actual, x_, y_, z_, tolerance) \
  EXPECT_PRED_FORMAT5(testsupport::pointNear, actual, x_, y_, z_, tolerance)
#define EXPECT_POINT(actual, x_, y_, z_) \
  EXPECT_POINT_NEAR(actual, x_, y_, z_, testsupport::kPointTolerance)
