#pragma once
// Geometry checks shared by the tests.
#include <gtest/gtest.h>

#include <numbers>

inline constexpr double kPi = std::numbers::pi;

namespace testsupport {
// Coordinates computed through a few transformations agree to this much.
inline constexpr double kPointTolerance = 1e-9;
}  // namespace testsupport

// Compares the x, y and z of a point (or vector) with the expected values.
#define EXPECT_POINT_NEAR(actual, x_, y_, z_, tolerance) \
  do {                                                   \
    const auto p_ = (actual);                            \
    EXPECT_NEAR(p_.x, (x_), (tolerance));                \
    EXPECT_NEAR(p_.y, (y_), (tolerance));                \
    EXPECT_NEAR(p_.z, (z_), (tolerance));                \
  } while (0)
#define EXPECT_POINT(actual, x_, y_, z_) \
  EXPECT_POINT_NEAR(actual, x_, y_, z_, testsupport::kPointTolerance)
