// The geometry library's tolerances, vectors, angles and coordinate systems.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "HostMessageBoxes.h"
#include "TestGeometry.h"
#include "gl_geometry.h"

namespace {

constexpr double kTol = 1e-12;

TEST(glTolerances, EqualityIsAbsoluteOrRelativeToTheFirstOperand) {
  struct Case {
    double a, b, tol;
    bool equal;
  };
  const Case cases[] = {
      {1.0, 1.0 + 2e-10, GL_EPS, true},    // absolute
      {1.0, 1.0 + 3e-10, GL_EPS, false},   // relative part is only GL_EPS / 100 of 1
      {1e6, 1e6 + 2e-6, GL_EPS, true},     // relative: 1e6 × GL_EPS × 0.01 = 2.2e-6
      {1e6, 1e6 + 3e-6, GL_EPS, false},
      {-1e6, -1e6 - 2e-6, GL_EPS, true},   // signs do not matter
      {0.0, 2e-10, GL_EPS, true},
      {0.0, 3e-10, GL_EPS, false},         // no relative part against 0
      {1.0, 1.0 + 1e-9, 5 * GL_EPS, true},  // the point-on-segment tolerance
      {1.0, 1.0 + 1.2e-9, 5 * GL_EPS, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(gl_equal(c.a, c.b, c.tol), c.equal) << c.a << " " << c.b << " " << c.tol;
}

TEST(glVectors, LengthsBelowTheZeroLimitAreZeroAndDoNotNormalise) {
  const double tiny[3] = {1e-8, 0.0, 0.0};
  EXPECT_EQ(gl_vec_abs(tiny), 0.0);
  double out[3] = {7.0, 7.0, 7.0};
  EXPECT_EQ(gl_vec_unit(out, tiny), 0);
  EXPECT_POINT_NEAR(out, 7.0, 7.0, 7.0, kTol) << "unchanged";

  double v[3] = {3.0, 0.0, 4.0};
  EXPECT_DOUBLE_EQ(gl_vec_abs(v), 5.0);
  ASSERT_EQ(gl_vec_unit(v, v), 1);  // in place
  EXPECT_POINT_NEAR(v, 0.6, 0.0, 0.8, kTol);
  const double small[3] = {0.0, 2e-7, 0.0};  // square above 1e-15
  EXPECT_DOUBLE_EQ(gl_vec_abs(small), 2e-7);
}

TEST(glVectors, NotANumberRaisesTheAssertionBox) {
  host::MessageBoxes::reset();
  const double v[3] = {std::numeric_limits<double>::quiet_NaN(), 0.0, 0.0};
  EXPECT_EQ(gl_vec_abs(v), 0.0);
  ASSERT_EQ(host::MessageBoxes::log().size(), 1u);
  EXPECT_NE(host::MessageBoxes::log()[0].text.find("d >= 0.0\nFile: GLNADS"), std::string::npos);
  host::MessageBoxes::reset();
}

TEST(glVectors, CrossRefusesToOverwriteAnOperand) {
  double a[3] = {1.0, 0.0, 0.0};
  double b[3] = {0.0, 1.0, 0.0};
  EXPECT_EQ(gl_vec_cross(a, a, b), 0);
  EXPECT_POINT_NEAR(a, 1.0, 0.0, 0.0, kTol) << "a kept";
  EXPECT_EQ(gl_vec_cross(b, a, b), 0);
  EXPECT_POINT_NEAR(b, 0.0, 1.0, 0.0, kTol) << "b kept";
  double out[3];
  ASSERT_EQ(gl_vec_cross(out, a, b), 1);
  EXPECT_POINT_NEAR(out, 0.0, 0.0, 1.0, kTol);
}

TEST(glVectors, EquivalenceIsRelativeToTheLongerVector) {
  struct Case {
    double a[3], b[3];
    int equal;
  };
  const Case cases[] = {
      {{1, 0, 0}, {1 + 1e-14, 0, 0}, 1},
      {{1, 0, 0}, {1.001, 0, 0}, 0},
      {{0, 0, 0}, {0, 0, 0}, 1},
      {{1e8, 2e8, 0}, {1e8 + 1e-6, 2e8, 0}, 1},  // 1e-6 is nothing against 1e8
      {{0, 0, 0}, {1e-12, 0, 0}, 0},           // m = 1e-24: relative, and far apart
      {{0, 0, 0}, {1e-14, 0, 0}, 1},           // m below 1e-26: absolute
  };
  for (const Case& c : cases) EXPECT_EQ(gl_vec_eqv(c.a, c.b), c.equal) << c.b[0];
}

TEST(glVectors, AngleIsSignedByTheReferenceSide) {
  struct Case {
    double a[3], b[3], ref[3];
    int result;
    double angle;
  };
  const double pi = GL_PI;
  const Case cases[] = {
      {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, 1, pi / 2},
      {{1, 0, 0}, {0, 1, 0}, {0, 0, -1}, 1, -pi / 2},
      {{1, 0, 0}, {0, 1, 0}, {1, 0, 0}, 0, pi / 2},  // ref in the plane: unsigned
      {{2, 0, 0}, {-1, -1, 0}, {0, 0, 1}, 1, -3 * pi / 4},
      {{1, 0, 0}, {5, 0, 0}, {0, 0, 1}, 1, 0.0},
      {{1, 0, 0}, {-5, 0, 0}, {0, 0, 1}, 1, pi},      // π, never −π
      {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, 0, 0.0},      // a zero vector has no angle
  };
  for (const Case& c : cases) {
    double angle = 99.0;
    EXPECT_EQ(gl_vec_ang(&angle, c.a, c.b, c.ref), c.result) << c.b[0] << " " << c.ref[0];
    EXPECT_NEAR(angle, c.angle, kTol) << c.b[0] << " " << c.ref[0];
  }
}

TEST(glAngles, FixangReducesIntoOneTurn) {
  const double pi = GL_PI;
  const double cases[][2] = {
      {-2 * pi, 0.0}, {-pi / 2, 3 * pi / 2}, {2 * pi, 0.0}, {7.0, 7.0 - 2 * pi},
      {0.0, 0.0},     {-1e-20, 0.0},  // rounds to a full turn, which is 0
  };
  for (const auto& c : cases) {
    const double r = gl_fixang(c[0]);
    EXPECT_NEAR(r, c[1], kTol) << c[0];
    EXPECT_TRUE(r >= 0.0 && r < GL_2PI) << c[0];
  }
}

TEST(glAngles, RotationAngleOfAMatrixCoversTheFullTurn) {
  for (double a : {0.0, 1.0, 3.0, 4.0, 6.0}) {
    double M[4][4];
    gl_mat_rotz(M, a);
    EXPECT_NEAR(gl_ang_txf2d(M), a, 1e-9) << a;
  }
  // A cosine a little above 1 from rounding is still the angle 0.
  double M[4][4];
  gl_mat_ident(M);
  M[0][0] = 1.0 + 4e-16;
  EXPECT_EQ(gl_ang_txf2d(M), 0.0);
}

TEST(glCoordinateSystems, ArbitraryAxisSwitchesAtOneSixtyFourth) {
  struct Case {
    double n[3];
    double x[3];
  };
  const double k1 = 1.0 / std::sqrt(1.0 + 0.0156 * 0.0156);
  const Case cases[] = {
      {{0, 0, 1}, {1, 0, 0}},
      {{0, 0, -1}, {-1, 0, 0}},
      {{1, 0, 0}, {0, 1, 0}},
      {{0.0156, 0, 1}, {k1, 0, -0.0156 * k1}},  // near Z: world Y × n
      {{0.0157, 0, 1}, {0, 1, 0}},              // past the limit: world Z × n
      {{0, -0.0157, 1}, {1, 0, 0}},
  };
  for (const Case& c : cases) {
    double x[3];
    ASSERT_EQ(gl_arbaxis(x, c.n), 1) << c.n[0];
    EXPECT_POINT_NEAR(x, c.x[0], c.x[1], c.x[2], kTol) << "x axis";
  }
  const double zero[3] = {0, 0, 0};
  double x[3];
  EXPECT_EQ(gl_arbaxis(x, zero), 0);
}

TEST(glCoordinateSystems, ObjectToWorldAndBackAreTransposes) {
  double M[4][4], I[4][4];
  const double down[3] = {0, 0, -1};
  ASSERT_EQ(gl_ac2wc(M, down), 1);
  gl_mat_ident(I);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) EXPECT_EQ(M[i][j], I[i][j]) << i << j;

  const double r = 1.0 / std::sqrt(3.0);
  const double n[3] = {r, r, r};
  double W[4][4], P[4][4];
  ASSERT_EQ(gl_ac2wc(M, n), 1);
  ASSERT_EQ(gl_wc2ac(W, n), 1);
  gl_matXmat(P, W, M);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) EXPECT_NEAR(P[i][j], I[i][j], kTol) << i << j;
  // The object Z axis is the normal; X is the arbitrary axis.
  double x[3], z[3];
  const double ex[3] = {1, 0, 0}, ez[3] = {0, 0, 1};
  gl_mat_multi(x, ex, M, 1);
  gl_mat_multi(z, ez, M, 1);
  double arb[3];
  gl_arbaxis(arb, n);
  EXPECT_POINT_NEAR(x, arb[0], arb[1], arb[2], kTol) << "x";
  EXPECT_POINT_NEAR(z, r, r, r, kTol) << "z";

  const double zero[3] = {0, 0, 0};
  EXPECT_EQ(gl_ac2wc(M, zero), 1);  // along Z by the exact test, whatever its length
  const double flat[3] = {1e-14, 0, 0};
  EXPECT_EQ(gl_ac2wc(M, flat), 0);
}

}  // namespace
