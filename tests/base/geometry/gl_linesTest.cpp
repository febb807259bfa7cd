// The geometry library's line records, distances, projections and segment tests.
#include <gtest/gtest.h>

#include <cmath>

#include "HostMessageBoxes.h"
#include "TestGeometry.h"
#include "gl_geometry.h"

namespace {

// Checks a line record and the calls that measure against it. gl_line fills twelve doubles from
// two points, with the start at 0, the end at 3 and the unit direction at 6, while gl_line_coef
// writes the XY coefficients a, b and c from 9. Segment builds the records that the distance, foot
// and nearest-point calls take; the plane functions work from three bare points. Coinciding or
// collinear points are tried beside regular ones, because some functions refuse them with 0 and
// others fall back to the start point.
constexpr double kTol = 1e-12;

// Zeroes the record before gl_line fills it, so no element is left indeterminate. Taking plain
// coordinates lets a Segment stand inside a case table.
struct Segment {
  double line[12] = {};
  Segment(double x1, double y1, double z1, double x2, double y2, double z2) {
    const double p1[3] = {x1, y1, z1}, p2[3] = {x2, y2, z2};
    gl_line(line, p1, p2);
  }
};

TEST(glLines, RecordHoldsTheUnitDirectionOrZero) {
  Segment s(1, 2, 3, 1, 2, 7);
  EXPECT_POINT_NEAR(s.line, 1, 2, 3, kTol) << "start";
  EXPECT_POINT_NEAR(s.line + 3, 1, 2, 7, kTol) << "end";
  EXPECT_POINT_NEAR(s.line + 6, 0, 0, 1, kTol) << "direction";

  Segment point(0, 0, 0, 0, 0, 0);
  EXPECT_POINT_NEAR(point.line + 6, 0, 0, 0, kTol) << "no direction";
  const double origin[3] = {0, 0, 0};
  EXPECT_EQ(gl_line_coef(point.line, origin, origin), 0);
}

TEST(glLines, CoefficientsDropNearZeroTermsAndRefusePoints) {
  struct Case {
    double p1[2], p2[2];
    int result;
    double a, b, c;
  };
  // The coefficients are a = y2 − y1, b = x1 − x2 and c = −(a·x1 + b·y1). From (0, 1) to (1, 0)
  // that gives −1, −1 and 1.
  const Case cases[] = {
      {{0, 0}, {2, 0}, 1, 0, -2, 0},
      {{1, 1}, {1, 5}, 1, 4, 0, -4},
      {{0, 1}, {1, 0}, 1, -1, -1, 1},
      {{3, 3}, {3 + 1e-10, 3 + 1e-10}, 0, 0, 0, 99},  // both within GL_EPS: c untouched
  };
  for (const Case& k : cases) {
    // The heights lie 10 apart, yet the last case must still be refused: only the XY distance
    // counts.
    const double p1[3] = {k.p1[0], k.p1[1], 5}, p2[3] = {k.p2[0], k.p2[1], -5};
    double line[12];
    // Only c needs a marker, since a and b are expected to be written as 0 even when the points
    // are refused.
    line[11] = 99;
    EXPECT_EQ(gl_line_coef(line, p1, p2), k.result) << k.p2[0];
    EXPECT_EQ(line[9], k.a) << k.p2[0];
    EXPECT_EQ(line[10], k.b) << k.p2[0];
    EXPECT_EQ(line[11], k.c) << k.p2[0];
  }
}

TEST(glLines, DistanceFromALineIsZeroAlongItWithoutRaisingTheBox) {
  host::MessageBoxes::reset();
  // Long and skew, where |d|² − t² would cancel to noise of either sign.
  Segment s(0.1, 0.2, 0.3, 1000.7, 2000.3, 3000.9);
  for (int k = 0; k <= 40; ++k) {
    // t runs up to 1.48, past the end point at 1, so the distance is to the unbounded line and not
    // to the segment.
    const double t = k * 0.037;
    double p[3];
    for (int i = 0; i < 3; ++i) p[i] = s.line[i] + t * (s.line[3 + i] - s.line[i]);
    const double d = gl_dpl(p, s.line);
    EXPECT_TRUE(d >= 0.0 && d <= 1e-15) << t << ": " << d;
  }
  EXPECT_TRUE(host::MessageBoxes::log().empty());

  const double p[3] = {4, 3, 9};
  Segment z(0, 0, 0, 0, 0, 1);
  EXPECT_DOUBLE_EQ(gl_dpl(p, z.line), 5.0);
  Segment point(1, 3, 9, 1, 3, 9);  // no direction: the distance from the start
  EXPECT_DOUBLE_EQ(gl_dpl(p, point.line), 3.0);
}

TEST(glPlanes, ProjectionOntoAPlaneThroughThreePoints) {
  struct Case {
    double a[3], b[3], c[3], p[3], foot[3];
  };
  const double third = 1.0 / 3.0;
  // In the third case the plane is x + y + z = 1. The point (1, 1, 1) has the sum 3, so each
  // coordinate gives up 2/3 and the foot is at 1/3.
  const Case cases[] = {
      {{0, 0, 1}, {1, 0, 1}, {0, 1, 1}, {3, 4, 7}, {3, 4, 1}},
      {{0, 0, 1}, {0, 1, 1}, {1, 0, 1}, {3, 4, 7}, {3, 4, 1}},  // normal along −Z
      {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 1}, {third, third, third}},
      {{5, 0, 0}, {5, 2, 0}, {5, 0, 3}, {-1, 7, 8}, {5, 7, 8}},
  };
  for (const Case& k : cases) {
    double out[3], dist = 0.0;
    ASSERT_EQ(gl_pt_pq2pln(out, k.p, k.a, k.b, k.c), 1);
    EXPECT_POINT_NEAR(out, k.foot[0], k.foot[1], k.foot[2], kTol);
    ASSERT_EQ(gl_dist_ptpln(&dist, k.p, k.a, k.b, k.c), 1);
    // The distance carries no sign: the first two cases have opposite normals and both expect 6.
    EXPECT_NEAR(dist, gl_dpp(k.p, k.foot), kTol);
  }
  const double a[3] = {0, 0, 0}, b[3] = {1, 1, 1}, c[3] = {3, 3, 3}, p[3] = {1, 0, 0};
  double out[3], dist;
  EXPECT_EQ(gl_pt_pq2pln(out, p, a, b, c), 0);  // collinear: no plane
  EXPECT_EQ(gl_dist_ptpln(&dist, p, a, b, c), 0);
  double n[3];
  EXPECT_EQ(gl_pln_pts(n, a, b, c), 0);
  const double onX[3] = {2, 0, 0}, onY[3] = {0, 3, 0};
  // The normal is the plain cross product of the two edges from a, (2, 0, 0) × (0, 3, 0), so its
  // length 6 is twice the triangle's area.
  ASSERT_EQ(gl_pts_cross(n, a, onX, onY), 1);
  EXPECT_POINT_NEAR(n, 0, 0, 6, kTol) << "not normalised";
}

TEST(glLines, PerpendicularFootInThePlaneAndInSpace) {
  Segment vertical(1, 0, 0, 1, 5, 0);
  const double p[3] = {4, 2, 9};
  double out[3];
  ASSERT_EQ(gl_pt_pq2l2d(out, p, vertical.line), 1);
  EXPECT_POINT_NEAR(out, 1, 2, 0, kTol) << "2d";
  Segment upright(1, 1, 0, 1, 1, 5);  // one point in XY
  out[0] = 7;
  // Unlike the 3D version below, which returns 1 with the start point for a line of no length, the
  // XY version refuses and leaves out alone.
  EXPECT_EQ(gl_pt_pq2l2d(out, p, upright.line), 0);
  EXPECT_EQ(out[0], 7.0);

  struct Case {
    Segment line;
    double p[3], foot[3];
  };
  const double third = 1.0 / 3.0;
  const Case cases[] = {
      {Segment(0, 0, 0, 3, 3, 3), {1, 0, 0}, {third, third, third}},
      {Segment(1, 1, 0, 1, 1, 5), {4, 2, 9}, {1, 1, 9}},      // parallel to Z
      {Segment(0, 0, 0, 3, 3, 3), {2, 2, 2}, {2, 2, 2}},      // on the line
      {Segment(2, 3, 4, 2, 3, 4), {9, 9, 9}, {2, 3, 4}},      // a single point
  };
  for (const Case& k : cases) {
    ASSERT_EQ(gl_pt_pq2l3d(out, k.p, k.line.line), 1);
    EXPECT_POINT_NEAR(out, k.foot[0], k.foot[1], k.foot[2], kTol) << "3d";
  }
}

TEST(glLines, PointOnTheClosedSegment) {
  struct Case {
    Segment seg;
    double p[3];
    int on;
  };
  // The offset of 1e-6 must be rejected. Comparing the summed distances to both ends with the
  // length could not do that, because the sum grows by only about 2e-13.
  const Case cases[] = {
      {Segment(0, 0, 0, 10, 0, 0), {5, 0, 0}, 1},
      {Segment(0, 0, 0, 10, 0, 0), {11, 0, 0}, 0},
      {Segment(0, 0, 0, 10, 0, 0), {5, 1e-12, 0}, 1},
      {Segment(0, 0, 0, 10, 0, 0), {5, 1e-6, 0}, 0},
      {Segment(0, 0, 0, 10, 0, 0), {10, 0, 0}, 1},  // closed: the ends belong to it
      {Segment(0, 0, 0, 10, 0, 0), {-1e-12, 0, 0}, 1},
      {Segment(1, 2, 3, 4, 6, 15), {2.5, 4, 9}, 1},
      {Segment(1, 2, 3, 1, 2, 3), {1, 2, 3}, 1},      // a single point
      {Segment(1, 2, 3, 1, 2, 3), {1, 2, 3.1}, 0},
  };
  for (const Case& k : cases) EXPECT_EQ(gl_ptseg(k.seg.line, k.p), k.on) << k.p[0] << " " << k.p[1];
}

TEST(glLines, NearestPointOfASegmentForAnyDirection) {
  struct Case {
    Segment seg;
    double p[3], nearest[3];
  };
  // The foot is clamped to the ends: for (13, 4, 0) it would fall at x = 13 and is pulled back to
  // 10. Swapping the ends of a segment must not change the result.
  const Case cases[] = {
      {Segment(0, 0, 0, 10, 0, 0), {-3, 4, 0}, {0, 0, 0}},
      {Segment(0, 0, 0, 10, 0, 0), {13, 4, 0}, {10, 0, 0}},
      {Segment(0, 0, 0, 10, 0, 0), {4, 4, 0}, {4, 0, 0}},
      // Ends with the same x, where a parameter from x alone would divide by 0.
      {Segment(2, 0, 0, 2, 10, 0), {5, -3, 0}, {2, 0, 0}},
      {Segment(2, 0, 0, 2, 10, 0), {5, 14, 0}, {2, 10, 0}},
      {Segment(2, 10, 0, 2, 0, 0), {5, 14, 0}, {2, 10, 0}},
      {Segment(0, 0, 0, 0, 0, 5), {1, 0, 9}, {0, 0, 5}},
      {Segment(0, 0, 0, 0, 0, 5), {1, 0, -9}, {0, 0, 0}},
      {Segment(0, 0, 0, 0, 0, 5), {1, 1, 2}, {0, 0, 2}},
      {Segment(3, 3, 3, 3, 3, 3), {7, 0, 1}, {3, 3, 3}},  // a single point
  };
  for (const Case& k : cases) {
    double out[3];
    // The result is 1 even when the foot was clamped or the segment is a single point, so it does
    // not tell whether the foot lay inside.
    ASSERT_EQ(gl_pt_nstpl(out, k.p, k.seg.line), 1);
    EXPECT_POINT_NEAR(out, k.nearest[0], k.nearest[1], k.nearest[2], kTol);
  }
}

}  // namespace
