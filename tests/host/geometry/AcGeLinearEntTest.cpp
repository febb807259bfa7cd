/*
 * Checks lines, rays and segments in 3D and 2D: where they meet, how points map to parameters, and
 * how they are split. The entities share the infinite-line calculation but differ in their allowed
 * parameter range, so many cases use a carrier that would give a result which the bounds then
 * reject or clamp. Intersections are run from both sides in 3D, and split pieces are owned by the
 * caller.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "AcGeLine2d.h"
#include "AcGeLine3d.h"
#include "AcGeLineSeg2d.h"
#include "AcGeLineSeg3d.h"
#include "AcGeMatrix3d.h"
#include "AcGeRay3d.h"

namespace {

::testing::AssertionResult near(const AcGePoint3d& a, const AcGePoint3d& b, double eps = 1e-9) {
  if (a.distanceTo(b) <= eps) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") != (" << b.x << ", "
                                       << b.y << ", " << b.z << ")";
}

::testing::AssertionResult near(const AcGePoint2d& a, const AcGePoint2d& b, double eps = 1e-9) {
  // Lifting the points to z = 0 keeps one comparison and one message format for both dimensions.
  return near(AcGePoint3d(a.x, a.y, 0), AcGePoint3d(b.x, b.y, 0), eps);
}

// Two entities meet when their carriers cross within tolerance and the crossing lies within the
// bounds of both.
TEST(AcGeLinearEnt3dTest, IntersectionRespectsParallelsSkewAndBounds) {
  const AcGePoint3d o(0, 0, 0);
  struct Case {
    const char* what;
    // Held by base class so that lines, rays and segments can be mixed in one table.
    std::shared_ptr<AcGeLinearEnt3d> a, b;
    bool meets;
    // Read when meets is true; rows without a crossing leave it empty.
    AcGePoint3d at;
  };
  // A point as second argument of a line means a second point on it, a vector means its direction.
  // The skew pair differs from the crossing pair by a gap of 1e-6 in z, which already counts as a
  // miss. Touching end points count as meeting. The rays facing away have carriers that cross at
  // (2, 2, 0), but that is behind the first ray's start.
  const Case cases[] = {
      {"crossing lines", std::make_shared<AcGeLine3d>(o, AcGePoint3d(2, 2, 0)),
       std::make_shared<AcGeLine3d>(AcGePoint3d(0, 2, 0), AcGeVector3d(1, -1, 0)), true, {1, 1, 0}},
      {"skew lines", std::make_shared<AcGeLine3d>(o, AcGePoint3d(2, 2, 0)),
       std::make_shared<AcGeLine3d>(AcGePoint3d(0, 2, 1e-6), AcGeVector3d(1, -1, 0)), false, {}},
      {"parallel lines", std::make_shared<AcGeLine3d>(o, AcGeVector3d(1, 1, 0)),
       std::make_shared<AcGeLine3d>(AcGePoint3d(0, 1, 0), AcGeVector3d(-2, -2, 0)), false, {}},
      {"segments crossing", std::make_shared<AcGeLineSeg3d>(o, AcGePoint3d(4, 0, 0)),
       std::make_shared<AcGeLineSeg3d>(AcGePoint3d(3, -1, 0), AcGePoint3d(3, 1, 0)), true, {3, 0, 0}},
      {"segments meeting at an end", std::make_shared<AcGeLineSeg3d>(o, AcGePoint3d(4, 0, 0)),
       std::make_shared<AcGeLineSeg3d>(AcGePoint3d(4, 0, 0), AcGePoint3d(4, 5, 5)), true, {4, 0, 0}},
      {"carriers cross beyond a segment", std::make_shared<AcGeLineSeg3d>(o, AcGePoint3d(2, 0, 0)),
       std::make_shared<AcGeLineSeg3d>(AcGePoint3d(3, -1, 0), AcGePoint3d(3, 1, 0)), false, {}},
      {"rays facing each other", std::make_shared<AcGeRay3d>(o, AcGeVector3d(1, 1, 0)),
       std::make_shared<AcGeRay3d>(AcGePoint3d(4, 0, 0), AcGeVector3d(-1, 1, 0)), true, {2, 2, 0}},
      {"rays facing away", std::make_shared<AcGeRay3d>(o, AcGeVector3d(-1, -1, 0)),
       std::make_shared<AcGeRay3d>(AcGePoint3d(4, 0, 0), AcGeVector3d(-1, 1, 0)), false, {}},
  };
  for (const Case& c : cases) {
    AcGePoint3d p(9, 9, 9);
    EXPECT_EQ(c.a->intersectWith(*c.b, p), c.meets) << c.what;
    // Intersection must not depend on the order of the operands. This call writes p last, so the
    // position checked below is the one found from the second entity.
    EXPECT_EQ(c.b->intersectWith(*c.a, p), c.meets) << c.what;
    if (c.meets) {
      EXPECT_TRUE(near(p, c.at)) << c.what;
    }
  }
}

TEST(AcGeLinearEnt3dTest, ClosestPointsParametersAndProjection) {
  // Parameters run from 0 at the start to 1 at the end, and the length is sqrt(100 + 25).
  const AcGeLineSeg3d seg(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 5));
  EXPECT_TRUE(near(seg.midPoint(), AcGePoint3d(5, 0, 2.5)));
  EXPECT_NEAR(seg.length(), std::sqrt(125.0), 1e-12);
  EXPECT_NEAR(seg.paramOf(AcGePoint3d(2, 0, 1)), 0.2, 1e-15);
  // The foot on the carrier is at parameter 200 / 125 = 1.6, beyond the end, so the answer is
  // clamped to the end point.
  EXPECT_TRUE(near(seg.closestPointTo(AcGePoint3d(20, 3, 0)), seg.endPoint()));
  // Distance from the Z axis ignores z, which leaves the 3-4-5 triangle.
  EXPECT_NEAR(AcGeLine3d(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 0, 2)).distanceTo(AcGePoint3d(3, 4, 9)), 5.0, 1e-12);
  EXPECT_TRUE(seg.isOn(AcGePoint3d(4, 0, 2)));
  EXPECT_FALSE(seg.isOn(AcGePoint3d(12, 0, 6)));  // on the carrier, beyond the end
  // Seen along Z the segment lies on the X axis: the point above (3, 4) projects to x = 3.
  EXPECT_TRUE(near(seg.projClosestPointTo(AcGePoint3d(3, 4, 100), AcGeVector3d::kZAxis), AcGePoint3d(3, 0, 1.5)));
  EXPECT_TRUE(near(seg.projClosestPointTo(AcGePoint3d(30, 4, 100), AcGeVector3d::kZAxis), seg.endPoint()));
  // The direction is a unit vector, unlike the first derivative below, which is the whole step
  // (10, 0, 5) from start to end.
  EXPECT_NEAR(seg.direction().length(), 1.0, 1e-15);
  EXPECT_NEAR(seg.length(0.2, 0.6), 0.4 * seg.length(), 1e-12);
  // False means walking backwards: a quarter of the length back from the middle is parameter 0.25.
  EXPECT_NEAR(seg.paramAtLength(0.5, seg.length() / 4, false), 0.25, 1e-12);

  AcGeVector3dArray d;
  // An old entry shows that evalPoint sets the array to the requested number of derivatives
  // instead of appending to it.
  d.append(AcGeVector3d(7, 7, 7));
  seg.evalPoint(0.3, 2, d);
  ASSERT_EQ(d.length(), 2);
  EXPECT_TRUE(d[0].isEqualTo(AcGeVector3d(10, 0, 5)));
  EXPECT_TRUE(d[1].isZeroLength());

  // Equality ignores the sense of a segment, but a line through the same two points is a different
  // entity.
  EXPECT_TRUE(seg.isEqualTo(AcGeLineSeg3d(AcGePoint3d(10, 0, 5), AcGePoint3d(0, 0, 0))));
  EXPECT_FALSE(seg.isEqualTo(AcGeLine3d(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 5))));
  AcGePoint3d p;
  // A ray is bounded at its start alone, a line at neither end.
  EXPECT_TRUE(AcGeRay3d().hasStartPoint(p));
  EXPECT_FALSE(AcGeRay3d().hasEndPoint(p));
  EXPECT_FALSE(AcGeLine3d().hasStartPoint(p));
}

// Splitting hands out newly made curves through raw pointers. The caller owns them, so they go
// into unique_ptr before a fatal check can leave the test.
TEST(AcGeLinearEnt3dTest, SplitPieces) {
  const AcGeLineSeg3d seg(AcGePoint3d(0, 0, 0), AcGePoint3d(4, 0, 0));
  AcGeCurve3d *a = nullptr, *b = nullptr;
  seg.getSplitCurves(0.25, a, b);
  std::unique_ptr<AcGeCurve3d> first(a), second(b);
  ASSERT_TRUE(a && b);
  EXPECT_TRUE(a->isEqualTo(AcGeLineSeg3d(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0))));
  EXPECT_TRUE(b->isEqualTo(AcGeLineSeg3d(AcGePoint3d(1, 0, 0), AcGePoint3d(4, 0, 0))));

  // At or beyond an end one piece is missing and the other is the whole.
  for (double param : {0.0, -0.5, 1.0, 2.0}) {
    seg.getSplitCurves(param, a, b);
    std::unique_ptr<AcGeCurve3d> p1(a), p2(b);
    // The piece before the split is null at or below 0, the piece after it at or above 1, so one
    // curve always remains to compare.
    EXPECT_EQ(a == nullptr, param <= 0.0) << param;
    EXPECT_EQ(b == nullptr, param >= 1.0) << param;
    EXPECT_TRUE((a ? a : b)->isEqualTo(seg)) << param;
  }

  // A line splits into two rays leaving the split point.
  AcGeLine3d(AcGePoint3d(1, 1, 0), AcGeVector3d(0, 2, 0)).getSplitCurves(1.0, a, b);
  // Parameter 1 moves by the full given vector (0, 2, 0), not by a unit step, so the split point
  // is (1, 3, 0). The first ray points against the line's direction, the second along it.
  std::unique_ptr<AcGeCurve3d> r1(a), r2(b);
  ASSERT_TRUE(a && b);
  EXPECT_TRUE(a->isEqualTo(AcGeRay3d(AcGePoint3d(1, 3, 0), AcGeVector3d(0, -1, 0))));
  EXPECT_TRUE(b->isEqualTo(AcGeRay3d(AcGePoint3d(1, 3, 0), AcGeVector3d(0, 1, 0))));
}

TEST(AcGeLinearEnt2dTest, IntersectionAndMirror) {
  AcGePoint2d p(9, 9);
  EXPECT_FALSE(AcGeLine2d(AcGePoint2d(0, 0), AcGeVector2d(1, 2))
                   .intersectWith(AcGeLine2d(AcGePoint2d(5, 0), AcGeVector2d(-2, -4)), p));
  EXPECT_TRUE(near(p, AcGePoint2d(9, 9)));  // untouched
  // Points (t, 2t) and (5 - s, s) agree when 3t = 5, so t = 5/3.
  EXPECT_TRUE(AcGeLine2d(AcGePoint2d(0, 0), AcGeVector2d(1, 2))
                  .intersectWith(AcGeLine2d(AcGePoint2d(5, 0), AcGeVector2d(-1, 1)), p));
  EXPECT_TRUE(near(p, AcGePoint2d(5.0 / 3, 10.0 / 3)));
  // The same crossing at t = 5/3 lies beyond the segment, which ends at t = 1.
  EXPECT_FALSE(AcGeLineSeg2d(AcGePoint2d(0, 0), AcGePoint2d(1, 2))
                   .intersectWith(AcGeLine2d(AcGePoint2d(5, 0), AcGeVector2d(-1, 1)), p));

  // Reflection in y = x + 1 swaps the coordinates about it.
  AcGePoint2d q(3, 0);
  // The image of (x, y) is (y - 1, x + 1), so (3, 0) goes to (-1, 4).
  EXPECT_TRUE(near(q.mirror(AcGeLine2d(AcGePoint2d(0, 1), AcGePoint2d(2, 3))), AcGePoint2d(-1, 4)));
  EXPECT_TRUE(near(AcGeLineSeg2d(AcGePoint2d(0, 0), AcGePoint2d(4, 2)).midPoint(), AcGePoint2d(2, 1)));
  // Lines are equal when they cover the same points: (3, 4) lies on y = x + 1, and the reversed,
  // longer direction makes no difference.
  EXPECT_TRUE(AcGeLine2d(AcGePoint2d(0, 1), AcGeVector2d(1, 1)).isEqualTo(AcGeLine2d(AcGePoint2d(3, 4), AcGeVector2d(-2, -2))));
}

}  // namespace
