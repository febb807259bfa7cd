// The geometry library's circle records, projected circles and intersections in XY.
#include <gtest/gtest.h>

#include <cmath>

#include "TestGeometry.h"
#include "gl_geometry.h"

namespace {

constexpr double kTol = 1e-12;

// A line a·x + b·y + c = 0 as a line record.
struct Line {
  double record[12] = {};
  Line(double a, double b, double c) {
    record[9] = a;
    record[10] = b;
    record[11] = c;
  }
};

struct Circle {
  double record[11] = {};
  Circle(double x, double y, double r) {
    record[0] = x;
    record[1] = y;
    record[3] = r;
  }
};

// Output points with a marker, to see that they are cleared or left alone.
struct Points {
  double p[2][3] = {{7, 7, 7}, {7, 7, 7}};
};

TEST(glCircles, BulgeGivesCentreRadiusAndSideAboutTheNormal) {
  struct Case {
    double p1[3], p2[3], bulge, n[3];
    double centre[3], radius;
  };
  const Case cases[] = {
      {{0, 0, 0}, {2, 0, 0}, 1.0, {0, 0, 1}, {1, 0, 0}, 1.0},
      {{0, 0, 0}, {2, 0, 0}, -1.0, {0, 0, 1}, {1, 0, 0}, -1.0},
      {{0, 0, 0}, {2, 0, 0}, 0.5, {0, 0, 1}, {1, 0.75, 0}, 1.25},
      {{0, 0, 0}, {2, 0, 0}, -0.5, {0, 0, 1}, {1, -0.75, 0}, -1.25},
      // Counter-clockwise about −Z is clockwise seen from above.
      {{0, 0, 0}, {2, 0, 0}, 0.5, {0, 0, -1}, {1, -0.75, 0}, 1.25},
      // In the YZ plane: the object X axis is world Y, its Y axis world Z.
      {{0, 0, 0}, {0, 2, 0}, 0.5, {1, 0, 0}, {0, 1, 0.75}, 1.25},
      {{0, 0, 5}, {2, 0, 5}, 1.0, {0, 0, 3}, {1, 0, 5}, 1.0},  // elevation kept
      {{4, 4, 4}, {4, 4, 4 + 1e-11}, 1.0, {0, 0, 1}, {4, 4, 4}, 0.0},  // one point
  };
  for (const Case& k : cases) {
    double circle[11];
    ASSERT_EQ(gl_bul2cir(circle, k.p1, k.p2, k.bulge, k.n), 1);
    EXPECT_POINT_NEAR(circle, k.centre[0], k.centre[1], k.centre[2], kTol) << "centre";
    EXPECT_NEAR(circle[3], k.radius, kTol);
    EXPECT_POINT_NEAR(circle + 4, k.p1[0], k.p1[1], k.p1[2], kTol) << "start";
    EXPECT_POINT_NEAR(circle + 7, k.p2[0], k.p2[1], k.p2[2], kTol) << "end";
    EXPECT_NEAR(circle[10], std::fabs(4 * std::atan(k.bulge)), kTol);
  }
}

TEST(glCircles, AZeroBulgeHasNoCircle) {
  const double p1[3] = {0, 0, 0}, p2[3] = {2, 0, 0}, n[3] = {0, 0, 1};
  double circle[11];
  for (double& v : circle) v = 7.0;
  EXPECT_EQ(gl_bul2cir(circle, p1, p2, 0.0, n), 0);
  for (double v : circle) EXPECT_EQ(v, 7.0);
}

TEST(glCircles, PointOnCircleUsesTheRadiusAsStored) {
  Circle ccw(1, 2, 2), cw(1, 2, -2);
  double out[3];
  gl_pt_oncirc(out, ccw.record, GL_PI / 2);
  EXPECT_POINT_NEAR(out, 1, 4, 0, kTol);
  gl_pt_oncirc(out, cw.record, GL_PI / 2);
  EXPECT_POINT_NEAR(out, 1, 0, 0, kTol);
}

TEST(glConics, ProjectedCircleSatisfiesItsConic) {
  double M[4][4];
  const Circle c(0, 0, 2);
  double conic[6];
  gl_mat_ident(M);
  ASSERT_EQ(gl_cir2eli(conic, M, c.record), 1);
  const double plain[6] = {1, 0, 1, 0, 0, -4};
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(conic[i], plain[i], kTol) << i;

  // Tilted by 60° about X: seen from above, the Y semi-axis shrinks to R cos 60°.
  gl_mat_rotx(M, GL_PI / 3);
  ASSERT_EQ(gl_cir2eli(conic, M, c.record), 1);
  const double tilted[6] = {1, 0, 4, 0, 0, -4};
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(conic[i], tilted[i], 1e-12) << i;

  // Any placement: the world points of the circle lie on the conic.
  double R[4][4], Z[4][4], T[4][4], RZ[4][4], inverse[4][4];
  gl_mat_rotx(R, 0.7);
  gl_mat_rotz(Z, 0.3);
  gl_mat_trans(T, -1, -2, -3);
  gl_matXmat(RZ, R, Z);
  gl_matXmat(M, RZ, T);
  ASSERT_EQ(gl_cir2eli(conic, M, c.record), 1);
  ASSERT_EQ(gl_mat_inv(inverse, M), 1);
  for (double t = 0.0; t < GL_2PI; t += 0.5) {
    const double local[3] = {2 * std::cos(t), 2 * std::sin(t), 0};
    double w[3];
    gl_mat_multi(w, local, inverse, 0);
    const double x = w[0], y = w[1];
    const double value = conic[0] * x * x + conic[1] * x * y + conic[2] * y * y +
                         conic[3] * x + conic[4] * y + conic[5];
    EXPECT_NEAR(value, 0.0, 1e-10) << t;
  }
}

TEST(glConics, AnEdgeOnCircleHasNoConic) {
  double M[4][4], conic[6] = {7, 7, 7, 7, 7, 7};
  gl_mat_rotx(M, GL_PI / 2);
  M[2][2] = 0.0;  // exact, not cos(π/2)
  const Circle c(0, 0, 1);
  EXPECT_EQ(gl_cir2eli(conic, M, c.record), 0);
  for (double v : conic) EXPECT_EQ(v, 7.0);
}

TEST(glIntersections, TwoLines) {
  double out[3] = {7, 7, 7};
  EXPECT_EQ(gl_intll_coef(out, Line(1, 2, 3).record, Line(2, 4, -1).record), 0);  // parallel
  EXPECT_POINT_NEAR(out, 7, 7, 7, kTol) << "untouched";
  ASSERT_EQ(gl_intll_coef(out, Line(1, 0, -1).record, Line(0, 1, -2).record), 1);
  EXPECT_POINT_NEAR(out, 1, 2, 0, kTol);
  ASSERT_EQ(gl_intll_coef(out, Line(1, -1, 0).record, Line(1, 1, -4).record), 1);
  EXPECT_POINT_NEAR(out, 2, 2, 0, kTol);
}

TEST(glIntersections, LineAndCircle) {
  const double r3 = std::sqrt(0.75);
  struct Case {
    Line line;
    Circle circle;
    int count;
    double p0[3], p1[3];
  };
  const Case cases[] = {
      {Line(0, 1, 0), Circle(0, 0, 1), 2, {-1, 0, 0}, {1, 0, 0}},
      {Line(0, 1, -2), Circle(0, 0, 1), 0, {0, 0, 0}, {0, 0, 0}},
      // Touching with disc and H both exactly 0: the one-root test does not apply.
      {Line(0, 1, -1), Circle(0, 0, 1), 2, {0, 1, 0}, {0, 1, 0}},
      // Touching away from the origin: disc 0 against H = 36 is one root.
      {Line(0, 1, -1), Circle(3, 0, 1), 1, {3, 1, 0}, {0, 0, 0}},
      {Line(0, 1, -(1 - 1e-14)), Circle(3, 0, 1), 1, {3, 1 - 1e-14, 0}, {0, 0, 0}},
      {Line(1, 0, -0.5), Circle(0, 0, 1), 2, {0.5, -r3, 0}, {0.5, r3, 0}},  // solves for y
  };
  for (const Case& k : cases) {
    Points out;
    EXPECT_EQ(gl_intlc_pln(out.p, k.line.record, k.circle.record), k.count);
    EXPECT_POINT_NEAR(out.p[0], k.p0[0], k.p0[1], k.p0[2], kTol) << "first";
    EXPECT_POINT_NEAR(out.p[1], k.p1[0], k.p1[1], k.p1[2], kTol) << "second";
  }
}

TEST(glIntersections, ALineWithoutDirectionAbortsAgainstACircle) {
  Points out;
  EXPECT_ANY_THROW(gl_intlc_pln(out.p, Line(1e-6, 1e-6, 1).record, Circle(0, 0, 1).record));
  // Against a conic it simply has no intersection.
  const double circle[6] = {1, 0, 1, 0, 0, -1};
  EXPECT_EQ(gl_int_lco(out.p, Line(0, 0, 1).record, circle), 0);
}

TEST(glIntersections, LineAndConic) {
  struct Case {
    Line line;
    double conic[6];
    int count;
    double p0[3], p1[3];
  };
  const Case cases[] = {
      {Line(0, 1, 0), {0.25, 0, 1, 0, 0, -1}, 2, {-2, 0, 0}, {2, 0, 0}},  // ellipse
      {Line(1, 0, -3), {0.25, 0, 1, 0, 0, -1}, 0, {0, 0, 0}, {0, 0, 0}},
      // Parallel to the parabola's axis, or to an asymptote: one crossing, no 0 / 0.
      {Line(1, 0, -2), {1, 0, 0, 0, -1, 0}, 1, {2, 4, 0}, {0, 0, 0}},
      {Line(0, 1, -2), {0, 1, 0, 0, 0, -1}, 1, {0.5, 2, 0}, {0, 0, 0}},
      {Line(0, 1, 0), {0, 1, 0, 0, 0, -1}, 0, {0, 0, 0}, {0, 0, 0}},  // the asymptote
  };
  for (const Case& k : cases) {
    Points out;
    EXPECT_EQ(gl_int_lco(out.p, k.line.record, k.conic), k.count);
    EXPECT_POINT_NEAR(out.p[0], k.p0[0], k.p0[1], k.p0[2], kTol) << "first";
    EXPECT_POINT_NEAR(out.p[1], k.p1[0], k.p1[1], k.p1[2], kTol) << "second";
  }
}

TEST(glIntersections, TwoCircles) {
  const double r3 = std::sqrt(3.0);
  struct Case {
    Circle c1, c2;
    int count;
    double p0[3], p1[3];
  };
  const Case cases[] = {
      {Circle(0, 0, 1), Circle(2, 0, 1), 2, {1, 0, 0}, {1, 0, 0}},  // touching
      {Circle(0, 0, 2), Circle(2, 0, 2), 2, {1, -r3, 0}, {1, r3, 0}},
      {Circle(0, 0, 2), Circle(0, 2, 2), 2, {-r3, 1, 0}, {r3, 1, 0}},
      {Circle(0, 0, 1), Circle(5, 0, 1), 0, {0, 0, 0}, {0, 0, 0}},
      {Circle(0, 0, 1), Circle(0, 0, 3), -1, {7, 7, 7}, {7, 7, 7}},  // concentric: untouched
  };
  for (const Case& k : cases) {
    Points out;
    EXPECT_EQ(gl_intcc_pln(out.p, k.c1.record, k.c2.record), k.count);
    EXPECT_POINT_NEAR(out.p[0], k.p0[0], k.p0[1], k.p0[2], kTol) << "first";
    EXPECT_POINT_NEAR(out.p[1], k.p1[0], k.p1[1], k.p1[2], kTol) << "second";
  }
  // Centres this close make a radical line without direction.
  Points out;
  EXPECT_ANY_THROW(gl_intcc_pln(out.p, Circle(0, 0, 1).record, Circle(1e-6, 1e-6, 1).record));
}

}  // namespace
