/*
 * Checks 2D curve geometry against hand-worked results: arcs built from bulges, arc crossings with
 * lines and arcs, ellipses under transforms, splines through fit points, and the general
 * curve-to-curve intersector. Tables of cases drive the larger tests, and each row's label is
 * streamed into its failures. Points are compared by distance through near. Where an intersection
 * returns several points, their order is tested too, since it follows the parameter of one of the
 * two curves.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <stdexcept>
#include <vector>

#include "AcGeCircArc2d.h"
#include "AcGeCurveCurveInt2d.h"
#include "AcGeEllipArc2d.h"
#include "AcGeLine2d.h"
#include "AcGeLineSeg2d.h"
#include "AcGeMatrix2d.h"
#include "AcGeNurbCurve2d.h"
#include "TestGeometry.h"

namespace {


::testing::AssertionResult near(const AcGePoint2d& a, const AcGePoint2d& b, double eps = 1e-9) {
  // The bound is inclusive, and a NaN distance fails the comparison, so it ends in the failure
  // message.
  if (a.distanceTo(b) <= eps) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ") != (" << b.x << ", " << b.y << ")";
}

// A bulge is the tangent of a quarter of the swept angle: a quarter circle sweeps pi/2 and has
// bulge tan(pi/8), a half circle has bulge 1. A positive bulge runs counter-clockwise from start
// to end, a negative one clockwise.
TEST(AcGeCircArc2dTest, BulgeArcs) {
  const double s = std::sqrt(0.5);
  struct Case {
    const char* what;
    AcGePoint2d start, end;
    double bulge;
    // When set, bulge is the height of the arc over its chord instead of the tangent; its sign
    // still gives the direction.
    bool bulgeIsHeight;
    AcGePoint2d center;
    double radius;
    AcGePoint2d middle;  // the point halfway along the arc
  };
  // The first two rows share their end points, and the sign of the bulge alone moves the centre
  // from (0, 0) to (1, 1). The last row has half chord 2 and height 1, so its radius is (4 + 1) /
  // 2 = 2.5 and its centre lies 1.5 below the chord.
  const Case cases[] = {
      {"quarter, counter-clockwise", {1, 0}, {0, 1}, std::tan(kPi / 8), false, {0, 0}, 1.0, {s, s}},
      {"quarter, clockwise", {1, 0}, {0, 1}, -std::tan(kPi / 8), false, {1, 1}, 1.0, {1 - s, 1 - s}},
      {"half", {-1, 0}, {1, 0}, 1.0, false, {0, 0}, 1.0, {0, -1}},
      {"half by its height", {-1, 0}, {1, 0}, 1.0, true, {0, 0}, 1.0, {0, -1}},
      {"three quarters", {1, 0}, {0, -1}, std::tan(3 * kPi / 8), false, {0, 0}, 1.0, {-s, s}},
      {"flat by its height", {0, 0}, {4, 0}, -1.0, true, {2, -1.5}, 2.5, {2, 1}},
  };
  for (const Case& c : cases) {
    const AcGeCircArc2d arc(c.start, c.end, c.bulge, c.bulgeIsHeight);
    EXPECT_TRUE(near(arc.center(), c.center)) << c.what;
    EXPECT_NEAR(arc.radius(), c.radius, 1e-12) << c.what;
    EXPECT_TRUE(near(arc.startPoint(), c.start)) << c.what;
    EXPECT_TRUE(near(arc.endPoint(), c.end)) << c.what;
    // Centre, radius and end points are the same for the short and the long way round the circle;
    // the halfway point tells them apart.
    EXPECT_TRUE(near(arc.evalPoint(0.5 * (arc.startAng() + arc.endAng())), c.middle)) << c.what;
    EXPECT_EQ(arc.isClockWise(), c.bulge < 0) << c.what;
  }
  // Zero bulge describes a straight chord, so there is no arc; the constructor reports this by a
  // radius of exactly zero.
  const AcGeCircArc2d none(AcGePoint2d(1, 2), AcGePoint2d(3, 4), 0.0);
  EXPECT_EQ(none.radius(), 0.0);
}

// The points come back in the direction of the line, not of the arc: reversing the horizontal
// secant swaps (-1, 1) and (3, 1).
TEST(AcGeCircArc2dTest, IntersectionWithLinesComesInLineOrder) {
  const AcGeCircArc2d circle(AcGePoint2d(1, 1), 2.0);
  const AcGeCircArc2d upperHalf(AcGePoint2d(1, 1), 2.0, 0.0, kPi);
  // With the clockwise flag the angles run clockwise from the reference axis, so this quarter goes
  // from (3, 1) down to (1, -1) and never reaches the top point (1, 3).
  const AcGeCircArc2d clockwiseQuarter(AcGePoint2d(1, 1), 2.0, 0.0, kPi / 2, AcGeVector2d::kXAxis, true);
  struct Case {
    const char* what;
    const AcGeCircArc2d* arc;
    std::shared_ptr<AcGeLinearEnt2d> line;
    // Expected number of points; p1 and p2 beyond this number are left empty in the table and are
    // not compared.
    int n;
    AcGePoint2d p1, p2;
  };
  // The circle's top is at y = 3, so a line at 3 touches once and one at 3.001 misses. Bounded
  // entities drop points of their carriers: the segment from the centre keeps (3, 1) but not (-1,
  // 1), which lies behind its start. The ends of an arc count as part of it.
  const Case cases[] = {
      {"secant", &circle, std::make_shared<AcGeLine2d>(AcGePoint2d(0, 1), AcGeVector2d(1, 0)), 2, {-1, 1}, {3, 1}},
      {"secant reversed", &circle, std::make_shared<AcGeLine2d>(AcGePoint2d(0, 1), AcGeVector2d(-1, 0)), 2, {3, 1}, {-1, 1}},
      {"tangent", &circle, std::make_shared<AcGeLine2d>(AcGePoint2d(0, 3), AcGeVector2d(1, 0)), 1, {1, 3}, {}},
      {"passing", &circle, std::make_shared<AcGeLine2d>(AcGePoint2d(0, 3.001), AcGeVector2d(1, 0)), 0, {}, {}},
      {"segment from the centre", &circle, std::make_shared<AcGeLineSeg2d>(AcGePoint2d(1, 1), AcGePoint2d(5, 1)), 1, {3, 1}, {}},
      {"segment inside", &circle, std::make_shared<AcGeLineSeg2d>(AcGePoint2d(0, 0), AcGePoint2d(2, 2)), 0, {}, {}},
      {"half circle, both ends", &upperHalf, std::make_shared<AcGeLine2d>(AcGePoint2d(0, 1), AcGeVector2d(1, 0)), 2, {-1, 1}, {3, 1}},
      {"half circle, one side", &upperHalf, std::make_shared<AcGeLine2d>(AcGePoint2d(1, 0), AcGeVector2d(0, 1)), 1, {1, 3}, {}},
      {"clockwise quarter", &clockwiseQuarter, std::make_shared<AcGeLine2d>(AcGePoint2d(1, 0), AcGeVector2d(0, 1)), 1, {1, -1}, {}},
  };
  for (const Case& c : cases) {
    // Starting from -1 shows that the count is written on a miss as well, where it must become 0.
    int n = -1;
    AcGePoint2d p1, p2;
    EXPECT_EQ(c.arc->intersectWith(*c.line, n, p1, p2), c.n > 0) << c.what;
    // Fatal, because the count decides which of the points below hold results.
    ASSERT_EQ(n, c.n) << c.what;
    if (n > 0) {
      EXPECT_TRUE(near(p1, c.p1)) << c.what;
    }
    if (n > 1) {
      EXPECT_TRUE(near(p2, c.p2)) << c.what;
    }
  }
}

TEST(AcGeCircArc2dTest, IntersectionOfArcs) {
  const AcGeCircArc2d unit(AcGePoint2d(0, 0), 1.0);
  // Unit circles with centres one apart meet at x = 0.5, where y is plus or minus sqrt(1 - 0.25).
  const double h = std::sqrt(3.0) / 2;
  int n = -1;
  AcGePoint2d p1, p2;
  ASSERT_TRUE(unit.intersectWith(AcGeCircArc2d(AcGePoint2d(1, 0), 1.0), n, p1, p2));
  ASSERT_EQ(n, 2);
  EXPECT_TRUE(near(p1, AcGePoint2d(0.5, h)));  // angle pi/3 comes before 5 pi/3
  EXPECT_TRUE(near(p2, AcGePoint2d(0.5, -h)));
  // Seen from the other circle the order follows its own angles.
  ASSERT_TRUE(AcGeCircArc2d(AcGePoint2d(1, 0), 1.0).intersectWith(unit, n, p1, p2));
  EXPECT_TRUE(near(p1, AcGePoint2d(0.5, h)));  // 2 pi/3 before 4 pi/3
  // The lower half of the unit circle loses the upper point, so the remaining one moves up to p1.
  ASSERT_TRUE(AcGeCircArc2d(AcGePoint2d(0, 0), 1.0, kPi, 2 * kPi).intersectWith(AcGeCircArc2d(AcGePoint2d(1, 0), 1.0), n, p1, p2));
  ASSERT_EQ(n, 1);
  EXPECT_TRUE(near(p1, AcGePoint2d(0.5, -h)));
  // Touching from outside: the centre distance 3 equals the sum of the radii 1 + 2, and the double
  // root is reported once.
  ASSERT_TRUE(unit.intersectWith(AcGeCircArc2d(AcGePoint2d(3, 0), 2.0), n, p1, p2));
  ASSERT_EQ(n, 1);
  EXPECT_TRUE(near(p1, AcGePoint2d(1, 0)));
  ASSERT_TRUE(unit.intersectWith(AcGeCircArc2d(AcGePoint2d(0, 0.5), 0.5), n, p1, p2));  // touching inside
  ASSERT_EQ(n, 1);
  EXPECT_TRUE(near(p1, AcGePoint2d(0, 1)));
  // An arc of the same circle shares infinitely many points with it; the call reports none and
  // sets the count to 0.
  EXPECT_FALSE(unit.intersectWith(AcGeCircArc2d(AcGePoint2d(0, 0), 1.0, 0.0, 1.0), n, p1, p2));
  EXPECT_EQ(n, 0);
  // The smaller circle lies wholly inside: its centre distance 0.1 is less than 1 - 0.5.
  EXPECT_FALSE(unit.intersectWith(AcGeCircArc2d(AcGePoint2d(0.1, 0), 0.5), n, p1, p2));
}

// The axis vectors passed in give directions only. Their lengths 2 and 5 are replaced by the radii
// 3 and 1, so the axes read back as (3, 0) and (0, 1).
TEST(AcGeEllipArc2dTest, AxesCarryTheRadii) {
  const AcGeEllipArc2d ellipse(AcGePoint2d(1, 1), AcGeVector2d(2, 0), AcGeVector2d(0, 5), 3.0, 1.0);
  EXPECT_TRUE(ellipse.majorAxis().isEqualTo(AcGeVector2d(3, 0)));
  EXPECT_TRUE(ellipse.minorAxis().isEqualTo(AcGeVector2d(0, 1)));
  // The box of the whole ellipse: centre +- (major + minor).
  EXPECT_TRUE(near(ellipse.center() + ellipse.majorAxis() + ellipse.minorAxis(), AcGePoint2d(4, 2)));
  // The parameter is the angle in centre + cos(t) * major + sin(t) * minor, so pi/2 lands on the
  // tip of the minor axis.
  EXPECT_TRUE(near(ellipse.evalPoint(kPi / 2), AcGePoint2d(1, 2)));
  EXPECT_NEAR(ellipse.paramOf(ellipse.evalPoint(1.0)), 1.0, 1e-9);
  EXPECT_TRUE(near(ellipse.closestPointTo(AcGePoint2d(1, 5)), AcGePoint2d(1, 2)));
  EXPECT_TRUE(near(ellipse.closestPointTo(AcGePoint2d(10, 1)), AcGePoint2d(4, 1)));

  // Points keep their places under rotations, reflections and stretches.
  const AcGeMatrix2d moves[] = {AcGeMatrix2d::rotation(kPi / 2, AcGePoint2d(1, 1)),
                                AcGeMatrix2d::rotation(0.3) * AcGeMatrix2d::scaling(2.0)};
  // The shear adds 0.7 y to x. It takes the axes (3, 0) and (0, 1) to (3, 0) and (0.7, 1), whose
  // dot product is 2.1, so the transform has to find new perpendicular axes and shift the angles
  // to keep the arc's ends in place.
  AcGeMatrix2d shear;
  shear.entry[0][1] = 0.7;
  for (const AcGeMatrix2d& m : {moves[0], moves[1], shear}) {
    const AcGeEllipArc2d arc(AcGePoint2d(1, 1), AcGeVector2d(2, 0), AcGeVector2d(0, 5), 3.0, 1.0, 0.2, 2.5);
    AcGeEllipArc2d moved(arc);
    moved.transformBy(m);
    EXPECT_TRUE(near(moved.startPoint(), m * arc.startPoint()));
    EXPECT_TRUE(near(moved.endPoint(), m * arc.endPoint()));
    // Parameter 1.3 lies inside the arc's range 0.2 to 2.5, but the moved arc may hold the same
    // point at another parameter, hence isOn and not evalPoint.
    EXPECT_TRUE(moved.isOn(m * arc.evalPoint(1.3)));
    EXPECT_NEAR(moved.majorAxis().dotProduct(moved.minorAxis()), 0.0, 1e-9);
    EXPECT_GE(moved.majorRadius(), moved.minorRadius());
  }
  AcGeEllipArc2d turned(ellipse);
  turned.transformBy(moves[0]);
  // Either sign of the major axis describes the same ellipse, so both are accepted.
  EXPECT_TRUE(turned.majorAxis().isEqualTo(AcGeVector2d(0, 3)) || turned.majorAxis().isEqualTo(AcGeVector2d(0, -3)));
}

// The curve is evaluated as the polyline through its fit points, with one unit of parameter for
// each leg: 1.5 is halfway from (2, 2) to (4, 0), which is (3, 1).
TEST(AcGeNurbCurve2dTest, FitPointsAndTheirPolyline) {
  AcGePoint2dArray fit;
  fit.append(AcGePoint2d(0, 0));
  fit.append(AcGePoint2d(2, 2));
  fit.append(AcGePoint2d(4, 0));
  const AcGeNurbCurve2d spline(fit);
  EXPECT_EQ(spline.numFitPoints(), 3);
  AcGePoint2d p(9, 9);
  EXPECT_TRUE(spline.getFitPointAt(1, p));
  EXPECT_TRUE(near(p, AcGePoint2d(2, 2)));
  // An index outside 0 to 2 returns false and must leave p as the last successful call set it.
  EXPECT_FALSE(spline.getFitPointAt(3, p));
  EXPECT_FALSE(spline.getFitPointAt(-1, p));
  EXPECT_TRUE(near(p, AcGePoint2d(2, 2)));
  EXPECT_TRUE(near(spline.evalPoint(1.5), AcGePoint2d(3, 1)));
  EXPECT_NEAR(spline.paramOf(AcGePoint2d(1, 1)), 0.5, 1e-12);
}

TEST(AcGeCurveCurveInt2dTest, PointsOfLinesArcsEllipsesAndSplines) {
  const AcGeEllipArc2d ellipse(AcGePoint2d(0, 0), AcGeVector2d(1, 0), AcGeVector2d(0, 1), 2.0, 1.0);
  // The same ellipse turned by a quarter, with its major axis along Y.
  const AcGeEllipArc2d upright(AcGePoint2d(0, 0), AcGeVector2d(0, 1), AcGeVector2d(-1, 0), 2.0, 1.0);
  const AcGeLine2d line(AcGePoint2d(0, 0.5), AcGeVector2d(1, 0));
  AcGePoint2dArray fit;
  fit.append(AcGePoint2d(0, 0));
  fit.append(AcGePoint2d(2, 2));
  fit.append(AcGePoint2d(4, 0));
  const AcGeNurbCurve2d spline(fit);
  // At y = 0.5 the ellipse has x squared = 4 * (1 - 0.25) = 3. The two crossed ellipses meet where
  // |x| = |y|, so x squared * 5/4 = 1 gives 0.8.
  const double r3 = std::sqrt(3.0), q = std::sqrt(0.8);

  struct Case {
    const char* what;
    std::shared_ptr<AcGeCurve2d> a, b;
    std::vector<AcGePoint2d> points;  // in the order of the first curve's parameter
  };
  // Swapping line and ellipse reverses the expected order, because the ellipse starts at its major
  // axis and runs counter-clockwise. The touching circle begins at an odd angle so that its own
  // start does not fall on a contact point. A line through the spline's vertex meets two legs
  // there but must yield one point.
  const Case cases[] = {
      {"line, ellipse", std::make_shared<AcGeLine2d>(line), std::make_shared<AcGeEllipArc2d>(ellipse), {{-r3, 0.5}, {r3, 0.5}}},
      {"ellipse, line", std::make_shared<AcGeEllipArc2d>(ellipse), std::make_shared<AcGeLine2d>(line), {{r3, 0.5}, {-r3, 0.5}}},
      {"ellipse touching a circle inside", std::make_shared<AcGeEllipArc2d>(ellipse),
       std::make_shared<AcGeCircArc2d>(AcGePoint2d(0, 0), 1.0, 0.0, 2 * kPi, AcGeVector2d(std::cos(0.1234), std::sin(0.1234))),
       {{0, 1}, {0, -1}}},
      {"two ellipses", std::make_shared<AcGeEllipArc2d>(ellipse), std::make_shared<AcGeEllipArc2d>(upright), {{q, q}, {-q, q}, {-q, -q}, {q, -q}}},
      {"spline, line", std::make_shared<AcGeNurbCurve2d>(spline), std::make_shared<AcGeLine2d>(AcGePoint2d(5, 1), AcGeVector2d(-1, 0)), {{1, 1}, {3, 1}}},
      {"spline through its vertex", std::make_shared<AcGeNurbCurve2d>(spline), std::make_shared<AcGeLine2d>(AcGePoint2d(0, 2), AcGeVector2d(1, 0)), {{2, 2}}},
      {"line, arc", std::make_shared<AcGeLine2d>(line), std::make_shared<AcGeCircArc2d>(AcGePoint2d(0, 0), 1.0, 0.0, kPi), {{-r3 / 2, 0.5}, {r3 / 2, 0.5}}},
      {"segment, spline", std::make_shared<AcGeLineSeg2d>(AcGePoint2d(0, 1), AcGePoint2d(2, 1)),
       std::make_shared<AcGeNurbCurve2d>(spline), {{1, 1}}},
  };
  for (const Case& c : cases) {
    const AcGeCurveCurveInt2d found(*c.a, *c.b);
    // Fatal, since the loop below indexes the expected points by the found count.
    ASSERT_EQ(found.numIntPoints(), static_cast<int>(c.points.size())) << c.what;
    for (int i = 0; i < found.numIntPoints(); ++i) {
      EXPECT_TRUE(near(found.intPoint(i), c.points[i], 1e-7)) << c.what << " point " << i;
      double t1 = 0, t2 = 0;
      found.getIntParams(i, t1, t2);
      // Evaluating both curves at the returned parameters proves that t1 belongs to the first
      // curve and t2 to the second.
      EXPECT_TRUE(near(c.a->evalPoint(t1), found.intPoint(i), 1e-7)) << c.what;
      EXPECT_TRUE(near(c.b->evalPoint(t2), found.intPoint(i), 1e-7)) << c.what;
    }
  }
  // Radius 1.5 lies between the ellipse's radii 1 and 2, which gives four crossings. They are
  // checked by substitution into both curve equations, with 1.5 squared = 2.25, so no order is
  // assumed.
  const AcGeCurveCurveInt2d wide(ellipse, AcGeCircArc2d(AcGePoint2d(0, 0), 1.5));
  ASSERT_EQ(wide.numIntPoints(), 4);
  for (int i = 0; i < 4; ++i) {
    const AcGePoint2d p = wide.intPoint(i);
    EXPECT_NEAR(p.x * p.x / 4 + p.y * p.y, 1.0, 1e-9);
    EXPECT_NEAR(p.x * p.x + p.y * p.y, 2.25, 1e-9);
  }
  EXPECT_THROW(wide.intPoint(4), std::out_of_range);
}

}  // namespace
