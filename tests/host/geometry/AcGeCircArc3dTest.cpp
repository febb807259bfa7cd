#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "AcGeCircArc3d.h"
#include "AcGeLine3d.h"
#include "AcGeLineSeg3d.h"
#include "AcGeMatrix3d.h"
#include "AcGePlane.h"
#include "TestGeometry.h"

namespace {


::testing::AssertionResult near(const AcGePoint3d& a, const AcGePoint3d& b, double eps = 1e-9) {
  if (a.distanceTo(b) <= eps) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") != (" << b.x << ", "
                                       << b.y << ", " << b.z << ")";
}

// A quarter arc of radius 2 about (1, 2, 3) in the plane with normal (1, 1, 1): from
// C + 2 x to C + 2 y, with x the reference vector and y = normal x x.
class AcGeCircArc3dQuarter : public ::testing::Test {
 protected:
  const AcGePoint3d c{1, 2, 3};
  const AcGeVector3d n = AcGeVector3d(1, 1, 1).normal();
  const AcGeVector3d x = AcGeVector3d(1, -1, 0).normal();
  const AcGeVector3d y = n.crossProduct(x);
  const AcGeCircArc3d arc{c, AcGeVector3d(2, 2, 2), AcGeVector3d(1, -1, 0) + n * 5.0, 2.0, 0.0, kPi / 2};

  AcGePoint3d at(double angle, double r = 2.0) const { return c + (x * std::cos(angle) + y * std::sin(angle)) * r; }
};

TEST_F(AcGeCircArc3dQuarter, EvaluationAndParametersFollowTheReferenceVector) {
  EXPECT_TRUE(arc.normal().isEqualTo(n));
  EXPECT_TRUE(arc.refVec().isEqualTo(x));  // made perpendicular to the normal
  EXPECT_TRUE(near(arc.startPoint(), c + x * 2.0));
  EXPECT_TRUE(near(arc.endPoint(), c + y * 2.0));
  for (double t : {0.0, 0.3, kPi / 4, kPi / 2}) {
    const AcGePoint3d p = arc.evalPoint(t);
    EXPECT_NEAR(p.distanceTo(c), 2.0, 1e-12);
    EXPECT_NEAR((p - c).dotProduct(n), 0.0, 1e-12);
    EXPECT_NEAR(x.angleTo(p - c, n), t, 1e-12);
    EXPECT_NEAR(arc.paramOf(p), t, 1e-12);
  }
  // Off the plane and off the circle: the angle of the projection.
  EXPECT_NEAR(arc.paramOf(at(0.7, 3.5) + n * 5.0), 0.7, 1e-12);
  EXPECT_TRUE(near(arc.closestPointTo(at(0.7, 3.5) + n * 5.0), at(0.7)));
  // Outside the arc: the nearer end; the parameter stays next to that end.
  EXPECT_TRUE(near(arc.closestPointTo(at(2.0, 1.0)), arc.endPoint()));
  EXPECT_TRUE(near(arc.closestPointTo(at(-0.3, 5.0)), arc.startPoint()));
  EXPECT_NEAR(arc.paramOf(at(2.0)), 2.0, 1e-12);
  EXPECT_NEAR(arc.paramOf(at(-0.3)), -0.3, 1e-12);
  EXPECT_TRUE(arc.isOn(at(1.0)));
  EXPECT_FALSE(arc.isOn(at(2.0)));

  AcGeInterval interval;
  arc.getInterval(interval);
  EXPECT_DOUBLE_EQ(interval.upperBound(), kPi / 2);
  EXPECT_NEAR(arc.length(0.0, kPi / 2), kPi, 1e-12);
  EXPECT_NEAR(arc.paramAtLength(0.2, 1.0), 0.7, 1e-12);

  AcGeVector3dArray d;
  arc.evalPoint(0.5, 2, d);
  ASSERT_EQ(d.length(), 2);
  EXPECT_TRUE(d[0].isEqualTo((-x * std::sin(0.5) + y * std::cos(0.5)) * 2.0));
  EXPECT_TRUE(d[1].isEqualTo(-(at(0.5) - c)));

  AcGeLine3d tangent;
  ASSERT_TRUE(arc.tangent(at(0.5), tangent));
  EXPECT_TRUE(tangent.direction().isEqualTo(d[0].normal()));
  EXPECT_FALSE(arc.tangent(at(0.5, 2.1), tangent));
}

TEST_F(AcGeCircArc3dQuarter, ReverseSplitAndTransform) {
  AcGeCircArc3d reversed(arc);
  reversed.reverseParam();
  EXPECT_TRUE(reversed.normal().isEqualTo(-n));
  EXPECT_TRUE(near(reversed.startPoint(), arc.endPoint()));
  EXPECT_TRUE(near(reversed.endPoint(), arc.startPoint()));
  EXPECT_TRUE(near(reversed.evalPoint(reversed.paramOf(at(0.4))), at(0.4)));
  EXPECT_TRUE(reversed.isEqualTo(arc));
  EXPECT_FALSE(reversed.isEqualTo(AcGeCircArc3d(c, n, x, 2.0, 0.0, kPi)));

  AcGeCurve3d *a = nullptr, *b = nullptr;
  arc.getSplitCurves(0.5, a, b);
  std::unique_ptr<AcGeCurve3d> first(a), second(b);
  ASSERT_TRUE(a && b);
  EXPECT_TRUE(a->isEqualTo(AcGeCircArc3d(c, n, x, 2.0, 0.0, 0.5)));
  EXPECT_TRUE(b->isEqualTo(AcGeCircArc3d(c, n, x, 2.0, 0.5, kPi / 2)));

  // A reflection keeps each point at its parameter by turning the normal over.
  const AcGePlane mirror(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 0, 1));
  const AcGeMatrix3d m = AcGeMatrix3d::mirroring(mirror) * AcGeMatrix3d::scaling(3.0, AcGePoint3d(1, 1, 1));
  AcGeCircArc3d moved(arc);
  moved.transformBy(m);
  EXPECT_NEAR(moved.radius(), 6.0, 1e-12);
  for (double t : {0.0, 0.4, kPi / 2}) EXPECT_TRUE(near(moved.evalPoint(t), m * arc.evalPoint(t)));
}

TEST(AcGeCircArc3dTest, ThroughThreePoints) {
  const AcGeCircArc3d arc(AcGePoint3d(1, 0, 0), AcGePoint3d(0, 1, 0), AcGePoint3d(-1, 0, 0));
  EXPECT_TRUE(near(arc.center(), AcGePoint3d(0, 0, 0)));
  EXPECT_NEAR(arc.radius(), 1.0, 1e-15);
  EXPECT_TRUE(arc.normal().isEqualTo(AcGeVector3d::kZAxis));
  EXPECT_NEAR(arc.endAng() - arc.startAng(), kPi, 1e-12);
  EXPECT_TRUE(near(arc.evalPoint(arc.startAng() + kPi / 2), AcGePoint3d(0, 1, 0)));

  // The long way round when the middle point demands it.
  const AcGePoint3d p1(5, 1, 2), p2(5, -1, 0), p3(5, 1, 0);
  const AcGeCircArc3d longArc(p1, p2, p3);
  EXPECT_TRUE(near(longArc.startPoint(), p1));
  EXPECT_TRUE(near(longArc.endPoint(), p3));
  EXPECT_TRUE(longArc.isOn(p2));
  EXPECT_NEAR(longArc.endAng() - longArc.startAng(), 1.5 * kPi, 1e-12);

  const AcGeCircArc3d straight(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 1), AcGePoint3d(3, 3, 3));
  EXPECT_EQ(straight.radius(), 0.0);
}

TEST_F(AcGeCircArc3dQuarter, IntersectionWithLinearEntities) {
  const AcGeCircArc3d circle(c, n, x, 2.0, 0.0, 2 * kPi);
  struct Case {
    const char* what;
    const AcGeCircArc3d* arc;
    AcGeLinearEnt3d* line;
    int n;
    AcGePoint3d p1, p2;
  };
  AcGeLine3d alongX(c, x), againstX(c, -x * 3.0), tangentLine(c + y * 2.0, x), missing(c + y * 2.5, x);
  AcGeLine3d crossing(c + x * 2.0 + n, n), crossingInside(c + x + n, n);
  AcGeLineSeg3d shortSeg(c, c + x), throughSeg(c, c + x * 3.0);
  const Case cases[] = {
      {"secant, in line order", &circle, &alongX, 2, c - x * 2.0, c + x * 2.0},
      {"secant reversed", &circle, &againstX, 2, c + x * 2.0, c - x * 2.0},
      {"tangent", &circle, &tangentLine, 1, c + y * 2.0, {}},
      {"passing by", &circle, &missing, 0, {}, {}},
      {"through the plane on the circle", &circle, &crossing, 1, c + x * 2.0, {}},
      {"through the plane inside", &circle, &crossingInside, 0, {}, {}},
      {"segment ending inside", &circle, &shortSeg, 0, {}, {}},
      {"segment leaving", &circle, &throughSeg, 1, c + x * 2.0, {}},
      {"arc keeps its own points", &arc, &alongX, 1, c + x * 2.0, {}},
  };
  for (const Case& k : cases) {
    int count = -1;
    AcGePoint3d p1, p2;
    EXPECT_EQ(k.arc->intersectWith(*k.line, count, p1, p2), k.n > 0) << k.what;
    ASSERT_EQ(count, k.n) << k.what;
    if (count > 0) {
      EXPECT_TRUE(near(p1, k.p1)) << k.what;
    }
    if (count > 1) {
      EXPECT_TRUE(near(p2, k.p2)) << k.what;
    }
  }
}

TEST_F(AcGeCircArc3dQuarter, IntersectionOfArcs) {
  const AcGeCircArc3d circle(c, n, x, 2.0, 0.0, 2 * kPi);
  const double r3 = std::sqrt(3.0);
  int count = -1;
  AcGePoint3d p1, p2;
  // Equal circles two apart meet at angles pi/3 and 5 pi/3 of the first.
  ASSERT_TRUE(circle.intersectWith(AcGeCircArc3d(c + x * 2.0, -n * 4.0, 2.0), count, p1, p2));
  ASSERT_EQ(count, 2);
  EXPECT_TRUE(near(p1, c + x + y * r3));
  EXPECT_TRUE(near(p2, c + x - y * r3));
  // The quarter arc holds only the first of them.
  ASSERT_TRUE(arc.intersectWith(AcGeCircArc3d(c + x * 2.0, n, 2.0), count, p1, p2));
  ASSERT_EQ(count, 1);
  EXPECT_TRUE(near(p1, c + x + y * r3));
  // Touching from outside.
  ASSERT_TRUE(circle.intersectWith(AcGeCircArc3d(c + y * 5.0, n, 3.0), count, p1, p2));
  ASSERT_EQ(count, 1);
  EXPECT_TRUE(near(p1, c + y * 2.0));
  // Concentric, and apart.
  EXPECT_FALSE(circle.intersectWith(AcGeCircArc3d(c, n, 1.0), count, p1, p2));
  EXPECT_EQ(count, 0);
  EXPECT_FALSE(circle.intersectWith(AcGeCircArc3d(c + x * 5.0, n, 1.0), count, p1, p2));

  // Circles in crossing planes meet on the planes' common line.
  const AcGeCircArc3d flat(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 1.0);
  ASSERT_TRUE(flat.intersectWith(AcGeCircArc3d(AcGePoint3d(0, 0, 0), AcGeVector3d::kYAxis, 1.0), count, p1, p2));
  ASSERT_EQ(count, 2);
  EXPECT_TRUE(near(p1, AcGePoint3d(1, 0, 0)));
  EXPECT_TRUE(near(p2, AcGePoint3d(-1, 0, 0)));
  EXPECT_FALSE(flat.intersectWith(AcGeCircArc3d(AcGePoint3d(1, 0, 0), AcGeVector3d::kYAxis, 1.0), count, p1, p2));
}

TEST(AcGeCircArc3dTest, FilletBetweenTwoSegments) {
  // The corner at (10, 0, 0) of a path along X then turning to +Y (left) or -Y (right),
  // also in a tilted placement: the fillet is the same figure moved along.
  const AcGeMatrix3d placements[] = {
      AcGeMatrix3d::kIdentity,
      AcGeMatrix3d::translation(AcGeVector3d(3, -2, 7)) * AcGeMatrix3d::rotation(0.8, AcGeVector3d(1, 2, 3))};
  for (const AcGeMatrix3d& m : placements) {
    for (double side : {1.0, -1.0}) {
      AcGeLineSeg3d first(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0));
      AcGeLineSeg3d second(AcGePoint3d(10, 0, 0), AcGePoint3d(10, 10 * side, 0));
      first.transformBy(m);
      second.transformBy(m);
      AcGeCircArc3d fillet;
      double param1 = -1, param2 = -1;
      Adesk::Boolean success = Adesk::kFalse;
      fillet.set(first, second, 2.0, param1, param2, success);
      ASSERT_TRUE(success) << side;
      EXPECT_NEAR(param1, 0.8, 1e-12);
      EXPECT_NEAR(param2, 0.2, 1e-12);
      EXPECT_NEAR(fillet.radius(), 2.0, 1e-12);
      EXPECT_TRUE(near(fillet.center(), m * AcGePoint3d(8, 2 * side, 0)));
      EXPECT_TRUE(near(fillet.startPoint(), m * AcGePoint3d(8, 0, 0)));
      EXPECT_TRUE(near(fillet.endPoint(), m * AcGePoint3d(10, 2 * side, 0)));
      EXPECT_TRUE(fillet.normal().isEqualTo(m * AcGeVector3d(0, 0, side)));
      EXPECT_NEAR(fillet.endAng() - fillet.startAng(), kPi / 2, 1e-12);
    }
  }

  // Unbounded lines allow a fillet on either side; the one turning from the first line's
  // direction into the second's is the smaller turn.
  {
    AcGeCircArc3d fillet;
    double param1 = 0, param2 = 0;
    Adesk::Boolean success = Adesk::kFalse;
    fillet.set(AcGeLine3d(AcGePoint3d(0, 0, 0), AcGeVector3d(1, 0, 0)),
               AcGeLine3d(AcGePoint3d(10, 0, 0), AcGeVector3d(0, 1, 0)), 2.0, param1, param2, success);
    ASSERT_TRUE(success);
    EXPECT_TRUE(near(fillet.center(), AcGePoint3d(8, 2, 0)));
    EXPECT_NEAR(param1, 8.0, 1e-12);
    EXPECT_NEAR(param2, 2.0, 1e-12);
  }

  // No room for the radius, and parallel segments: no fillet, the arc untouched.
  AcGeCircArc3d fillet;
  double param1 = -1, param2 = -1;
  Adesk::Boolean success = Adesk::kTrue;
  fillet.set(AcGeLineSeg3d(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0)),
             AcGeLineSeg3d(AcGePoint3d(10, 0, 0), AcGePoint3d(10, 10, 0)), 20.0, param1, param2, success);
  EXPECT_FALSE(success);
  EXPECT_EQ(param1, 0.0);
  EXPECT_EQ(param2, 0.0);
  EXPECT_TRUE(fillet.isEqualTo(AcGeCircArc3d()));
  fillet.set(AcGeLineSeg3d(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0)),
             AcGeLineSeg3d(AcGePoint3d(10, 1, 0), AcGePoint3d(20, 1, 0)), 0.5, param1, param2, success);
  EXPECT_FALSE(success);
}

TEST(AcGeCircArc3dTest, FilletBetweenSegmentAndArc) {
  // A segment along X into (10, 0, 0), where an arc about (15, 0, 0) of radius 5 starts
  // heading +Y (clockwise seen from +Z). The fillet of radius 1 lies above the segment and
  // outside the arc: centre (15 - sqrt 35, 1, 0).
  const AcGeLineSeg3d segment(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0));
  const AcGeCircArc3d arc(AcGePoint3d(15, 0, 0), -AcGeVector3d::kZAxis, -AcGeVector3d::kXAxis, 5.0, 0.0, kPi / 2);
  ASSERT_TRUE(near(arc.startPoint(), AcGePoint3d(10, 0, 0)));
  AcGeCircArc3d fillet;
  double param1 = 0, param2 = 0;
  Adesk::Boolean success = Adesk::kFalse;
  fillet.set(segment, arc, 1.0, param1, param2, success);
  ASSERT_TRUE(success);
  const double cx = 15.0 - std::sqrt(35.0);
  EXPECT_TRUE(near(fillet.center(), AcGePoint3d(cx, 1, 0)));
  EXPECT_TRUE(near(fillet.startPoint(), AcGePoint3d(cx, 0, 0)));
  EXPECT_NEAR(param1, cx / 10.0, 1e-12);
  const AcGePoint3d touch = AcGePoint3d(15, 0, 0) + (AcGePoint3d(cx, 1, 0) - AcGePoint3d(15, 0, 0)) * (5.0 / 6.0);
  EXPECT_TRUE(near(fillet.endPoint(), touch));
  EXPECT_NEAR(param2, std::atan(1.0 / std::sqrt(35.0)), 1e-12);
  EXPECT_NEAR(fillet.endAng() - fillet.startAng(), kPi / 2 - param2, 1e-12);

  // Curves that already join smoothly need none, also where rounding blurs the touch.
  const AcGeMatrix3d tilt = AcGeMatrix3d::rotation(0.8, AcGeVector3d(1, 2, 3), AcGePoint3d(4, 5, 6));
  for (const AcGeMatrix3d& m : {AcGeMatrix3d::kIdentity, tilt}) {
    AcGeLineSeg3d in(segment);
    AcGeCircArc3d smooth(AcGePoint3d(10, 5, 0), AcGeVector3d::kZAxis, -AcGeVector3d::kYAxis, 5.0, 0.0, kPi / 2);
    in.transformBy(m);
    smooth.transformBy(m);
    fillet.set(in, smooth, 1.0, param1, param2, success);
    EXPECT_FALSE(success);
  }
}

}  // namespace
