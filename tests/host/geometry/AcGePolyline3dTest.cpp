/*
 * Checks a 3D polyline as a parametric curve: the integer part of a parameter picks the leg and
 * the fraction is the share of that leg. The tests share one bar with legs of unequal length, so
 * that parameter and distance along the curve cannot be confused. Beyond either end the curve
 * continues along its outermost leg. Exploding, splitting and copying give the caller new objects
 * to own.
 */
#include <gtest/gtest.h>

#include <memory>

#include "AcGeLineSeg3d.h"
#include "AcGeMatrix3d.h"
#include "AcGePlane.h"
#include "AcGePolyline3d.h"

namespace {

::testing::AssertionResult near(const AcGePoint3d& a, const AcGePoint3d& b, double eps = 1e-9) {
  if (a.distanceTo(b) <= eps) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") != (" << b.x << ", "
                                       << b.y << ", " << b.z << ")";
}

// Lets the tests write vertices as brace lists, which are copied into the array the constructor
// takes.
AcGePolyline3d polyline(std::initializer_list<AcGePoint3d> points) {
  AcGePoint3dArray array;
  for (const AcGePoint3d& p : points) array.append(p);
  return AcGePolyline3d(array);
}

// Segments of lengths 3, 4 and 12 along X, Y and Z.
class AcGePolyline3dLegs : public ::testing::Test {
 protected:
  // Vertex i sits at parameter i, and the distances from the start to the vertices are 0, 3, 7 and
  // 19.
  const AcGePolyline3d bar = polyline({{0, 0, 0}, {3, 0, 0}, {3, 4, 0}, {3, 4, 12}});
};

TEST_F(AcGePolyline3dLegs, PointsKnotsAndEvaluation) {
  // Fit points, control points and knots all number one for each vertex, and a knot's value is its
  // index.
  EXPECT_EQ(bar.numFitPoints(), 4);
  EXPECT_EQ(bar.numControlPoints(), 4);
  EXPECT_EQ(bar.numKnots(), 4);
  EXPECT_EQ(bar.knotAt(2), 2.0);
  EXPECT_TRUE(near(bar.controlPointAt(2), AcGePoint3d(3, 4, 0)));
  EXPECT_THROW(bar.fitPointAt(4), std::out_of_range);
  EXPECT_TRUE(near(bar.startPoint(), AcGePoint3d(0, 0, 0)));
  EXPECT_TRUE(near(bar.endPoint(), AcGePoint3d(3, 4, 12)));
  AcGeInterval interval;
  bar.getInterval(interval);
  EXPECT_EQ(interval.lowerBound(), 0.0);
  EXPECT_EQ(interval.upperBound(), 3.0);

  struct Case {
    double param;
    AcGePoint3d point;
    // The full step along the current leg, so its length is the length of that leg.
    AcGeVector3d derivative;
  };
  // At an inner vertex the derivative comes from the following leg, at the end from the last one.
  // Parameter 3.5 runs half a leg past the end, to z = 12 + 6 = 18, and -1 runs one full first leg
  // back, to x = -3.
  const Case cases[] = {
      {0.0, {0, 0, 0}, {3, 0, 0}},   {1.5, {3, 2, 0}, {0, 4, 0}},    {1.0, {3, 0, 0}, {0, 4, 0}},
      {2.25, {3, 4, 3}, {0, 0, 12}}, {3.0, {3, 4, 12}, {0, 0, 12}},  {3.5, {3, 4, 18}, {0, 0, 12}},
      {-1.0, {-3, 0, 0}, {3, 0, 0}},
  };
  for (const Case& c : cases) {
    AcGeVector3dArray d;
    EXPECT_TRUE(near(bar.evalPoint(c.param, 1, d), c.point)) << c.param;
    ASSERT_EQ(d.length(), 1);
    EXPECT_TRUE(d[0].isEqualTo(c.derivative)) << c.param;
    EXPECT_TRUE(near(bar.evalPoint(c.param), c.point)) << c.param;
  }
}

TEST_F(AcGePolyline3dLegs, LengthsAndParametersAtLengths) {
  EXPECT_NEAR(bar.length(0.0, 3.0), 19.0, 1e-12);
  // Half of the first leg, the whole second and a quarter of the third: 1.5 + 4 + 3 = 8.5.
  // Swapping the limits keeps the result positive.
  EXPECT_NEAR(bar.length(0.5, 2.25), 8.5, 1e-12);
  EXPECT_NEAR(bar.length(2.25, 0.5), 8.5, 1e-12);

  struct Case {
    double datum, length;
    bool forward;
    double param;
  };
  // Going back 6 from 2.25 uses 3 on the Z leg and 3 of the 4 on the Y leg, which ends at 1.25; a
  // negative length walked forward gives the same. Length 22 exceeds the total by 3, a quarter of
  // the last leg, so the result is 3.25.
  const Case cases[] = {
      {0.0, 3.0, true, 1.0},   {0.0, 5.0, true, 1.5},    {0.0, 10.0, true, 2.25}, {1.5, 2.0, true, 2.0},
      {2.25, 6.0, false, 1.25}, {2.25, -6.0, true, 1.25}, {0.0, 19.0, true, 3.0},  {0.0, 22.0, true, 3.25},
      {0.0, 1.5, false, -0.5}, {3.0, 19.0, false, 0.0},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(bar.paramAtLength(c.datum, c.length, c.forward), c.param, 1e-12)
        << c.datum << " " << c.length << " " << c.forward;
}

TEST_F(AcGePolyline3dLegs, ParametersOfPointsAndPlanarity) {
  EXPECT_NEAR(bar.paramOf(AcGePoint3d(3, 1, 0)), 1.25, 1e-12);
  EXPECT_NEAR(bar.paramOf(AcGePoint3d(3, 0, 0)), 1.0, 1e-12);  // a shared vertex
  double param = -1;
  EXPECT_TRUE(bar.isOn(AcGePoint3d(3, 4, 6), param));
  EXPECT_NEAR(param, 2.5, 1e-12);
  // A point off the curve must leave the parameter from the previous hit unchanged.
  EXPECT_FALSE(bar.isOn(AcGePoint3d(4, 1, 0), param));
  EXPECT_NEAR(param, 2.5, 1e-12);
  // The nearest leg is the second, at distance sqrt(5); the point nearest on the third is sqrt(8)
  // away.
  EXPECT_TRUE(near(bar.closestPointTo(AcGePoint3d(5, 2, 1)), AcGePoint3d(3, 2, 0)));

  AcGePlane plane;
  EXPECT_FALSE(bar.isPlanar(plane));
  const AcGePolyline3d flat = polyline({{1, 1, 5}, {3, 1, 5}, {3, 4, 5}, {0, 0, 5}});
  ASSERT_TRUE(flat.isPlanar(plane));
  // The normal may point either way, so parallelism is tested instead of equality.
  EXPECT_TRUE(plane.normal().isParallelTo(AcGeVector3d::kZAxis));
  EXPECT_TRUE(plane.isOn(AcGePoint3d(7, -2, 5)));
  // Points on one line lie in a plane too.
  ASSERT_TRUE(polyline({{0, 0, 0}, {1, 1, 1}, {2, 2, 2}}).isPlanar(plane));
  // Many planes contain the three collinear points, so the check uses a further point on their
  // line, which has to lie in whichever plane is chosen.
  EXPECT_TRUE(plane.isOn(AcGePoint3d(5, 5, 5)));

  EXPECT_FALSE(bar.isClosed());
  EXPECT_TRUE(polyline({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 0, 0}}).isClosed());
  // A single point has equal ends but no leg, and does not count as closed.
  EXPECT_FALSE(polyline({{0, 0, 0}}).isClosed());
}

TEST_F(AcGePolyline3dLegs, ExplodeSplitCopyAndTransform) {
  AcGeVoidPointerArray curves;
  AcGeIntArray isNew;
  curves.append(nullptr);  // callers append without clearing first
  isNew.append(0);
  ASSERT_TRUE(bar.explode(curves, isNew));
  ASSERT_EQ(curves.length(), 4);
  ASSERT_EQ(isNew.length(), 4);
  // Starts at 1 to skip the entry that was there before the call.
  for (int i = 1; i < 4; ++i) {
    // The array holds untyped pointers to new segments; the matching flag of 1 marks them as the
    // caller's to delete.
    std::unique_ptr<AcGeLineSeg3d> segment(static_cast<AcGeLineSeg3d*>(curves[i]));
    EXPECT_EQ(isNew[i], 1);
    EXPECT_TRUE(near(segment->startPoint(), bar.fitPointAt(i - 1)));
    EXPECT_TRUE(near(segment->endPoint(), bar.fitPointAt(i)));
  }
  AcGeVoidPointerArray none;
  // One point has no legs, so nothing is appended and the call returns false.
  EXPECT_FALSE(polyline({{1, 2, 3}}).explode(none, isNew));
  EXPECT_EQ(none.length(), 0);

  struct Case {
    double param;
    AcGePolyline3d first, second;
  };
  // A split inside a leg adds the split point to both pieces. A split at a vertex uses that vertex
  // as end and start, with no repeated point.
  const Case cases[] = {
      {1.5, polyline({{0, 0, 0}, {3, 0, 0}, {3, 2, 0}}), polyline({{3, 2, 0}, {3, 4, 0}, {3, 4, 12}})},
      {2.0, polyline({{0, 0, 0}, {3, 0, 0}, {3, 4, 0}}), polyline({{3, 4, 0}, {3, 4, 12}})},
  };
  for (const Case& c : cases) {
    AcGeCurve3d *a = nullptr, *b = nullptr;
    bar.getSplitCurves(c.param, a, b);
    std::unique_ptr<AcGeCurve3d> p1(a), p2(b);
    ASSERT_TRUE(a && b) << c.param;
    EXPECT_TRUE(a->isEqualTo(c.first)) << c.param;
    EXPECT_TRUE(b->isEqualTo(c.second)) << c.param;
  }

  // The copy is independent: moving it must leave bar as it was, and a translation keeps the total
  // length of 19.
  std::unique_ptr<AcGePolyline3d> moved(bar.copy());
  EXPECT_TRUE(moved->isEqualTo(bar));
  moved->transformBy(AcGeMatrix3d::translation(AcGeVector3d(1, 0, 0)));
  EXPECT_TRUE(near(moved->startPoint(), AcGePoint3d(1, 0, 0)));
  EXPECT_FALSE(moved->isEqualTo(bar));
  EXPECT_NEAR(moved->length(0.0, 3.0), 19.0, 1e-12);
}

}  // namespace
