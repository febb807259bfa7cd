// Lines, arcs, circles, rays and construction lines: their parameters, the queries the
// capture and clip code ask of them, extents and transformation.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "AcDbArc.h"
#include "AcDbCircle.h"
#include "AcDbExtents.h"
#include "AcDbLine.h"
#include "AcDbRay.h"
#include "AcDbXline.h"
#include "AcGePlane.h"
#include "TestGeometry.h"

namespace {

// These tests check curve queries against coordinates worked out by hand: each builds a small
// curve, asks for points, parameters, extents, snaps or intersections, and compares the answers.
// Status codes come back separately from results, so most calls that must succeed are asserted
// first and the output argument is examined afterwards. Result arrays are appended to, which
// several tests use by counting over more than one call. Coordinates that pass through square
// roots or trigonometry are compared within this tolerance, not exactly.
constexpr double kTol = 1e-9;

TEST(AcDbLine, ParameterIsTheDistanceFromTheStart) {
  // The direction is (3, 4) / 5 = (0.6, 0.8), so parameter 2.5 lands at (1 + 1.5, 1 + 2) = (2.5,
  // 3).
  const AcDbLine line(AcGePoint3d(1, 1, 0), AcGePoint3d(4, 5, 0));  // length 5
  double start = -1.0, end = -1.0, param = -1.0;
  ASSERT_EQ(line.getStartParam(start), Acad::eOk);
  ASSERT_EQ(line.getEndParam(end), Acad::eOk);
  EXPECT_EQ(start, 0.0);
  EXPECT_NEAR(end, 5.0, kTol);
  AcGePoint3d point;
  ASSERT_EQ(line.getPointAtParam(2.5, point), Acad::eOk);
  EXPECT_POINT(point, 2.5, 3.0, 0.0);
  ASSERT_EQ(line.getParamAtPoint(AcGePoint3d(4, 5, 0), param), Acad::eOk);
  EXPECT_NEAR(param, 5.0, kTol);
  AcGeVector3d deriv;
  // Because the parameter is a length, the first derivative is the unit direction and not the
  // whole vector (3, 4).
  ASSERT_EQ(line.getFirstDeriv(1.0, deriv), Acad::eOk);
  EXPECT_POINT(deriv, 0.6, 0.8, 0.0);
  // The range ends at 5, so 6 is refused rather than clamped or extrapolated.
  EXPECT_EQ(line.getPointAtParam(6.0, point), Acad::eInvalidInput);

  // Closest points: clamped to the segment unless extended.
  ASSERT_EQ(line.getClosestPointTo(AcGePoint3d(-2, -3, 0), point), Acad::eOk);
  EXPECT_POINT(point, 1.0, 1.0, 0.0);
  // The given point is the start minus 5 * (0.6, 0.8), so it lies on the line continued backwards
  // and is its own closest point.
  ASSERT_EQ(line.getClosestPointTo(AcGePoint3d(-2, -3, 0), point, Adesk::kTrue), Acad::eOk);
  EXPECT_POINT(point, -2.0, -3.0, 0.0);

  AcGePlane plane;
  // Starts at a value other than the expected kLinear, so the check below passes only if getPlane
  // writes its answer.
  AcDb::Planarity planarity = AcDb::kPlanar;
  ASSERT_EQ(line.getPlane(plane, planarity), Acad::eOk);
  EXPECT_EQ(planarity, AcDb::kLinear);
}

TEST(AcDbLine, OffsetSnapsAndExtents) {
  AcDbLine line(AcGePoint3d(0, 0, 0), AcGePoint3d(4, 0, 0));
  // The thickness serves two checks: the offset copy must carry it over, and the extents must rise
  // by it in Z.
  line.setThickness(2.0);
  AcDbVoidPtrArray curves;
  ASSERT_EQ(line.getOffsetCurves(1.0, curves), Acad::eOk);  // right of travel: -Y
  // The array holds untyped pointers, so each goes back through AcRxObject before the class cast.
  // The unique_ptr takes over the new curve and deletes it.
  std::unique_ptr<AcDbLine> offset(AcDbLine::cast(static_cast<AcRxObject*>(curves[0])));
  EXPECT_POINT(offset->startPoint(), 0.0, -1.0, 0.0);
  EXPECT_POINT(offset->endPoint(), 4.0, -1.0, 0.0);
  EXPECT_EQ(offset->thickness(), 2.0);

  AcGePoint3dArray snaps;
  AcDbIntArray ids;
  // All three calls append to the same array, so the order of the calls fixes the order of the
  // snaps checked below: the midpoint first, then the perpendicular foot.
  line.getOsnapPoints(AcDb::kOsModeMid, 0, AcGePoint3d(), AcGePoint3d(), AcGeMatrix3d::kIdentity, snaps, ids);
  line.getOsnapPoints(AcDb::kOsModePerp, 0, AcGePoint3d(), AcGePoint3d(3, 7, 0), AcGeMatrix3d::kIdentity, snaps, ids);
  // The foot of (9, 7) would be at x = 9, past the end at x = 4, so this call must add nothing.
  line.getOsnapPoints(AcDb::kOsModePerp, 0, AcGePoint3d(), AcGePoint3d(9, 7, 0), AcGeMatrix3d::kIdentity, snaps, ids);
  ASSERT_EQ(snaps.length(), 2);  // no foot beyond the end
  EXPECT_POINT(snaps[0], 2.0, 0.0, 0.0);
  EXPECT_POINT(snaps[1], 3.0, 0.0, 0.0);

  AcDbExtents extents;
  ASSERT_EQ(line.getGeomExtents(extents), Acad::eOk);
  EXPECT_POINT(extents.maxPoint(), 4.0, 0.0, 2.0);
}

TEST(AcDbArc, AnglesAboutTheArbitraryAxisOfItsNormal) {
  // Normal -Z: its arbitrary X axis is -X, so angle 0 lies left of the centre.
  const AcDbArc down(AcGePoint3d(5, 5, 0), AcGeVector3d(0, 0, -1), 2.0, 0.0, kPi / 2);
  AcGePoint3d start, end, middle;
  ASSERT_EQ(down.getStartPoint(start), Acad::eOk);
  // The Y axis of the arc's plane is the normal crossed with its X axis: (0, 0, -1) x (-1, 0, 0) =
  // (0, 1, 0). A quarter turn therefore ends at (5, 5 + 2).
  ASSERT_EQ(down.getEndPoint(end), Acad::eOk);
  EXPECT_POINT(start, 3.0, 5.0, 0.0);
  // Counter-clockwise about -Z is clockwise seen from above: from the left to the top.
  EXPECT_POINT(end, 5.0, 7.0, 0.0);

  // An end angle below the start angle is reached through 2 pi; parameters are the angles.
  const AcDbArc wrap(AcGePoint3d(0, 0, 0), 1.0, 1.5 * kPi, 0.5 * kPi);
  double startParam = 0.0, endParam = 0.0, dist = 0.0, area = 0.0;
  wrap.getStartParam(startParam);
  wrap.getEndParam(endParam);
  EXPECT_NEAR(startParam, 1.5 * kPi, kTol);
  EXPECT_NEAR(endParam, 2.5 * kPi, kTol);
  // 2 pi is inside the range only because the end parameter has been raised to 2.5 pi; it is the
  // point at angle 0.
  ASSERT_EQ(wrap.getPointAtParam(2.0 * kPi, middle), Acad::eOk);
  EXPECT_POINT(middle, 1.0, 0.0, 0.0);
  // Radius 1 times a sweep of 2.5 pi - 1.5 pi gives pi.
  ASSERT_EQ(wrap.getDistAtParam(endParam, dist), Acad::eOk);
  EXPECT_NEAR(dist, kPi, kTol);
  // The chord of a half circle passes through the centre, so the enclosed area is half the disc,
  // pi / 2.
  ASSERT_EQ(wrap.getArea(area), Acad::eOk);
  EXPECT_NEAR(area, kPi / 2, kTol);

  // Closest points: an arc continued round its circle when extended.
  AcGePoint3d closest;
  ASSERT_EQ(wrap.getClosestPointTo(AcGePoint3d(-3, 0, 0), closest), Acad::eOk);
  // The arc is the right half of the circle, and (-3, 0) is equally far from its ends (0, -1) and
  // (0, 1). Either end is a correct answer, so only x is checked.
  EXPECT_NEAR(closest.x, 0.0, kTol);
  ASSERT_EQ(wrap.getClosestPointTo(AcGePoint3d(-3, 0, 0), closest, Adesk::kTrue), Acad::eOk);
  EXPECT_POINT(closest, -1.0, 0.0, 0.0);
}

// An arc's box depends on its ends and on those axis extremes of the circle that the sweep passes
// through, so the end points alone are not enough.
TEST(AcDbArc, ExtentsFollowTheSweep) {
  struct Case {
    double start;
    double end;
    AcGePoint3d min;
    AcGePoint3d max;
  };
  // The sine and cosine of 45 degrees. The second case runs from (h, h) to (-h, h) over the top,
  // so its box reaches y = 1 although both ends stay at h.
  const double h = std::sqrt(0.5);
  const Case cases[] = {
      {0.0, kPi / 2, {0, 0, 0}, {1, 1, 0}},
      {kPi / 4, 3 * kPi / 4, {-h, h, 0}, {h, 1, 0}},
      {3 * kPi / 2, kPi / 2, {0, -1, 0}, {1, 1, 0}},
  };
  for (const Case& c : cases) {
    const AcDbArc arc(AcGePoint3d(0, 0, 0), 1.0, c.start, c.end);
    AcDbExtents extents;
    ASSERT_EQ(arc.getGeomExtents(extents), Acad::eOk);
    EXPECT_POINT(extents.minPoint(), c.min.x, c.min.y, c.min.z);
    EXPECT_POINT(extents.maxPoint(), c.max.x, c.max.y, c.max.z);
  }
  // A circle standing in the XZ plane.
  const AcDbCircle upright(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 1, 0), 2.0);
  AcDbExtents extents;
  // With the normal along Y the circle is flat in that direction, so both Y bounds are 0 while X
  // and Z reach the radius.
  ASSERT_EQ(upright.getGeomExtents(extents), Acad::eOk);
  EXPECT_POINT(extents.minPoint(), -2.0, 0.0, -2.0);
  EXPECT_POINT(extents.maxPoint(), 2.0, 0.0, 2.0);
}

TEST(AcDbArc, SnapsAndTransformation) {
  AcDbArc arc(AcGePoint3d(0, 0, 0), 1.0, 0.0, kPi);
  struct Case {
    AcDb::OsnapMode mode;
    std::vector<AcGePoint3d> expected;
  };
  const Case cases[] = {
      {AcDb::kOsModeEnd, {{1, 0, 0}, {-1, 0, 0}}},
      {AcDb::kOsModeMid, {{0, 1, 0}}},
      {AcDb::kOsModeCen, {{0, 0, 0}}},
      {AcDb::kOsModeNear, {{0, 1, 0}}},
      {AcDb::kOsModePerp, {{0, 1, 0}}},
  };
  for (const Case& c : cases) {
    // A fresh array for each case keeps the count to that mode's snaps, since getOsnapPoints
    // appends.
    AcGePoint3dArray snaps;
    AcDbIntArray ids;
    // Both given points lie on the Y axis above the arc, so the nearest point and the
    // perpendicular foot are both (0, 1). The opposite foot, (0, -1), is not on this half circle.
    arc.getOsnapPoints(c.mode, 0, AcGePoint3d(0, 3, 0), AcGePoint3d(0, 5, 0), AcGeMatrix3d::kIdentity, snaps, ids);
    ASSERT_EQ(snaps.length(), static_cast<int>(c.expected.size()));
    for (int i = 0; i < snaps.length(); ++i) EXPECT_POINT(snaps[i], c.expected[i].x, c.expected[i].y, c.expected[i].z);
  }
  // A mirror in Y keeps the normal up and runs the upper half circle to the lower one.
  AcGeMatrix3d mirror;
  // Only this entry is set; the matrix starts out as the identity, so x and z are kept and y
  // changes sign.
  mirror.entry[1][1] = -1.0;
  ASSERT_EQ(arc.transformBy(mirror), Acad::eOk);
  EXPECT_POINT(arc.normal(), 0.0, 0.0, 1.0);
  AcGePoint3d middle;
  // The mirrored arc runs from pi to a full turn, whose end may be stored as 0 or as 2 pi. Adding
  // 2 pi when the end is below the start gives the middle 1.5 pi either way; without it, 0 would
  // give 0.5 pi, on the wrong side.
  arc.getPointAtParam(0.5 * (arc.startAngle() + arc.endAngle() + (arc.endAngle() < arc.startAngle() ? 2 * kPi : 0)), middle);
  EXPECT_POINT(middle, 0.0, -1.0, 0.0);
  AcGeMatrix3d stretch;
  stretch.entry[0][0] = 3.0;
  // Stretching x alone would turn the arc into part of an ellipse, which an arc with a single
  // radius cannot hold.
  EXPECT_EQ(arc.transformBy(stretch), Acad::eNotApplicable);
}

TEST(AcDbCircle, ClosedCurveQueries) {
  AcDbCircle circle(AcGePoint3d(1, 2, 0), AcGeVector3d::kZAxis, 2.0);
  EXPECT_EQ(circle.isClosed(), Adesk::kTrue);
  double area = 0.0, end = 0.0, param = 0.0;
  ASSERT_EQ(circle.getArea(area), Acad::eOk);
  EXPECT_NEAR(area, 4 * kPi, kTol);
  ASSERT_EQ(circle.getEndParam(end), Acad::eOk);
  EXPECT_NEAR(end, 2 * kPi, kTol);
  // (1, 4) is straight above the centre (1, 2) at the radius, hence a quarter turn.
  ASSERT_EQ(circle.getParamAtPoint(AcGePoint3d(1, 4, 0), param), Acad::eOk);
  EXPECT_NEAR(param, kPi / 2, kTol);
  AcGeVector3d second;
  // The parameter is an angle, so the second derivative points from the curve to the centre with
  // the radius as its length.
  ASSERT_EQ(circle.getSecondDeriv(0.0, second), Acad::eOk);
  EXPECT_POINT(second, -2.0, 0.0, 0.0);
  AcDbVoidPtrArray curves;
  // This offset would shrink the radius to 0. The refused call must also leave the array empty,
  // since curves[0] is read after the next one.
  EXPECT_EQ(circle.getOffsetCurves(-2.0, curves), Acad::eInvalidInput);
  ASSERT_EQ(circle.getOffsetCurves(-0.5, curves), Acad::eOk);
  std::unique_ptr<AcDbCircle> smaller(AcDbCircle::cast(static_cast<AcRxObject*>(curves[0])));
  EXPECT_NEAR(smaller->radius(), 1.5, kTol);
  // The scaling is about the origin, so it moves the centre from (1, 2) to (2, 4) as well as
  // doubling the radius.
  ASSERT_EQ(circle.transformBy(AcGeMatrix3d::scaling(2.0)), Acad::eOk);
  EXPECT_POINT(circle.center(), 2.0, 4.0, 0.0);
  EXPECT_NEAR(circle.radius(), 4.0, kTol);
}

TEST(AcDbLine, IntersectionsOfLinesArcsAndCircles) {
  // The curve a is the one asked and b its argument, so kExtendThis refers to a and kExtendArg to
  // b. The unique_ptr members make a Case movable but not copyable, which is why the vector is
  // filled by push_back and not from an initializer list.
  struct Case {
    const char* name;
    std::unique_ptr<AcDbCurve> a;
    std::unique_ptr<AcDbCurve> b;
    AcDb::Intersect type;
    int count;
  };
  std::vector<Case> cases;
  cases.push_back({"crossing lines", std::make_unique<AcDbLine>(AcGePoint3d(0, 0, 0), AcGePoint3d(2, 2, 0)),
                   std::make_unique<AcDbLine>(AcGePoint3d(0, 2, 0), AcGePoint3d(2, 0, 0)), AcDb::kOnBothOperands, 1});
  // The lines y = x and y = 4 - x meet at (2, 2), beyond the end of both segments.
  cases.push_back({"lines meeting only when extended",
                   std::make_unique<AcDbLine>(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0)),
                   std::make_unique<AcDbLine>(AcGePoint3d(0, 4, 0), AcGePoint3d(1, 3, 0)), AcDb::kExtendBoth, 1});
  cases.push_back({"parallel lines", std::make_unique<AcDbLine>(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)),
                   std::make_unique<AcDbLine>(AcGePoint3d(0, 1, 0), AcGePoint3d(1, 1, 0)), AcDb::kExtendBoth, 0});
  // Seen from above these cross at (1, 0), but one lies at z = 0 and the other at z = 1.
  cases.push_back({"skew lines", std::make_unique<AcDbLine>(AcGePoint3d(0, 0, 0), AcGePoint3d(2, 0, 0)),
                   std::make_unique<AcDbLine>(AcGePoint3d(1, -1, 1), AcGePoint3d(1, 1, 1)), AcDb::kOnBothOperands, 0});
  cases.push_back({"line through a circle", std::make_unique<AcDbLine>(AcGePoint3d(-5, 0, 0), AcGePoint3d(5, 0, 0)),
                   std::make_unique<AcDbCircle>(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 1.0),
                   AcDb::kOnBothOperands, 2});
  // A tangent point is a double root and must be reported once, not twice.
  cases.push_back({"line touching a circle", std::make_unique<AcDbLine>(AcGePoint3d(-5, 1, 0), AcGePoint3d(5, 1, 0)),
                   std::make_unique<AcDbCircle>(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 1.0),
                   AcDb::kOnBothOperands, 1});
  cases.push_back({"line piercing an upright circle",
                   std::make_unique<AcDbLine>(AcGePoint3d(1, -5, 0), AcGePoint3d(1, 5, 0)),
                   std::make_unique<AcDbCircle>(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 1, 0), 1.0),
                   AcDb::kOnBothOperands, 1});
  cases.push_back({"line missing the arc", std::make_unique<AcDbLine>(AcGePoint3d(-5, -0.5, 0), AcGePoint3d(5, -0.5, 0)),
                   std::make_unique<AcDbArc>(AcGePoint3d(0, 0, 0), 1.0, 0.0, kPi), AcDb::kOnBothOperands, 0});
  // The line y = -0.5 passes below the upper half circle; only the full circle has the points at x
  // = -0.866 and 0.866.
  cases.push_back({"the arc extended", std::make_unique<AcDbLine>(AcGePoint3d(-5, -0.5, 0), AcGePoint3d(5, -0.5, 0)),
                   std::make_unique<AcDbArc>(AcGePoint3d(0, 0, 0), 1.0, 0.0, kPi), AcDb::kExtendArg, 2});
  cases.push_back({"two circles", std::make_unique<AcDbCircle>(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 1.0),
                   std::make_unique<AcDbCircle>(AcGePoint3d(1, 0, 0), AcGeVector3d::kZAxis, 1.0),
                   AcDb::kOnBothOperands, 2});
  // The centres are 3 apart, the sum of the radii 1 and 2, so the circles share the single point
  // (1, 0).
  cases.push_back({"circles touching", std::make_unique<AcDbCircle>(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 1.0),
                   std::make_unique<AcDbCircle>(AcGePoint3d(3, 0, 0), AcGeVector3d::kZAxis, 2.0),
                   AcDb::kOnBothOperands, 1});
  // The planes XY and YZ share the Y axis, and both circles cross it at (0, 1) and (0, -1).
  cases.push_back({"crossed circles in two planes",
                   std::make_unique<AcDbCircle>(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 1.0),
                   std::make_unique<AcDbCircle>(AcGePoint3d(0, 0, 0), AcGeVector3d::kXAxis, 1.0),
                   AcDb::kOnBothOperands, 2});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AcGePoint3dArray points;
    // Finding no intersection is still a success; only the count tells the cases apart.
    ASSERT_EQ(c.a->intersectWith(c.b.get(), c.type, points), Acad::eOk);
    ASSERT_EQ(points.length(), c.count);
    for (const AcGePoint3d& p : points) {
      AcGePoint3d onA, onB;
      // Each point must lie on both curves, and the extend flag has to match the intersection
      // type. For the lines meeting at (2, 2), the unextended closest point would be the end (1,
      // 1), and the distance check would fail.
      c.a->getClosestPointTo(p, onA, c.type == AcDb::kExtendThis || c.type == AcDb::kExtendBoth);
      c.b->getClosestPointTo(p, onB, c.type == AcDb::kExtendArg || c.type == AcDb::kExtendBoth);
      EXPECT_NEAR(onA.distanceTo(p), 0.0, kTol);
      EXPECT_NEAR(onB.distanceTo(p), 0.0, kTol);
    }
  }
}

TEST(AcDbRay, HalfLineFromItsBasePoint) {
  AcDbRay ray;
  ASSERT_EQ(ray.setBasePoint(AcGePoint3d(1, 1, 0)), Acad::eOk);
  // The given vector has length 3 and is normalized, which makes the ray's parameter a true
  // distance: parameter 4 lies 4 above the base point.
  ASSERT_EQ(ray.setUnitDir(AcGeVector3d(0, 3, 0)), Acad::eOk);
  EXPECT_POINT(ray.unitDir(), 0.0, 1.0, 0.0);
  EXPECT_EQ(ray.setUnitDir(AcGeVector3d(0, 0, 0)), Acad::eInvalidInput);
  double param = 0.0;
  AcGePoint3d point;
  EXPECT_EQ(ray.getEndParam(param), Acad::eNotApplicable);
  EXPECT_EQ(ray.getEndPoint(point), Acad::eNotApplicable);
  ASSERT_EQ(ray.getPointAtParam(4.0, point), Acad::eOk);
  EXPECT_POINT(point, 1.0, 5.0, 0.0);
  AcDbExtents extents;
  // A ray has no far end, so no finite box can hold it.
  EXPECT_EQ(ray.getGeomExtents(extents), Acad::eInvalidExtents);

  // Only the part ahead of the base point meets things, unless extended.
  const AcDbCircle circle(AcGePoint3d(1, 1, 0), AcGeVector3d::kZAxis, 2.0);
  AcGePoint3dArray points;
  ASSERT_EQ(ray.intersectWith(&circle, AcDb::kOnBothOperands, points), Acad::eOk);
  ASSERT_EQ(points.length(), 1);
  EXPECT_POINT(points[0], 1.0, 3.0, 0.0);
  // The array still holds the earlier point. The extended ray crosses the circle on both sides of
  // its centre, adding two: 1 + 2 = 3.
  ASSERT_EQ(ray.intersectWith(&circle, AcDb::kExtendThis, points), Acad::eOk);
  EXPECT_EQ(points.length(), 3);

  AcDbXline xline;
  xline.setBasePoint(AcGePoint3d(0, 0, 0));
  xline.setUnitDir(AcGeVector3d(1, 1, 0));
  // The direction is normalized to (1, 1) / sqrt(2), so going back sqrt(2) reaches (-1, -1).
  // Negative parameters are valid because the line has no start.
  ASSERT_EQ(xline.getPointAtParam(-std::sqrt(2.0), point), Acad::eOk);
  EXPECT_POINT(point, -1.0, -1.0, 0.0);
  EXPECT_EQ(xline.getStartParam(param), Acad::eNotApplicable);
  // Emptied so that the count below belongs to this one call. The line passes through the circle's
  // centre (1, 1) and so crosses it twice.
  points.setLogicalLength(0);
  ASSERT_EQ(xline.intersectWith(&circle, AcDb::kOnBothOperands, points), Acad::eOk);
  EXPECT_EQ(points.length(), 2);
}

}  // namespace
