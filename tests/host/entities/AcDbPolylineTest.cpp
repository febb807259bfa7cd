// The lightweight polyline's curve queries over line and bulged arc segments, open and
// closed, and the entity operations the modules rely on.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "AcDbArc.h"
#include "AcDbCircle.h"
#include "AcDbExtents.h"
#include "AcDbLine.h"
#include "AcDbPolyline.h"
#include "AcDbRay.h"
#include "AcGeCircArc3d.h"
#include "AcGeLineSeg3d.h"
#include "AcGePlane.h"
#include "TestGeometry.h"

namespace {

constexpr double kTol = 1e-9;

std::unique_ptr<AcDbPolyline> make(std::initializer_list<std::pair<AcGePoint2d, double>> vertices, bool closed) {
  auto polyline = std::make_unique<AcDbPolyline>();
  for (const auto& [point, bulge] : vertices) polyline->addVertexAt(polyline->numVerts(), point, bulge);
  polyline->setClosed(closed ? Adesk::kTrue : Adesk::kFalse);
  return polyline;
}

// A line (0,0)-(2,0), then a counter-clockwise half circle to (2,2) through (3,1).
std::unique_ptr<AcDbPolyline> openLineAndHalfCircle() {
  return make({{{0, 0}, 0.0}, {{2, 0}, 1.0}, {{2, 2}, 0.0}}, false);
}

std::unique_ptr<AcDbPolyline> closedUnitSquare() {
  return make({{{0, 0}, 0.0}, {{1, 0}, 0.0}, {{1, 1}, 0.0}, {{0, 1}, 0.0}}, true);
}

// A 2 x 2 square run clockwise; its closing bottom edge, (2,0) to (0,0), is a clockwise
// half circle bulging outwards through (1,-1).
std::unique_ptr<AcDbPolyline> closedWithNegativeBulge() {
  return make({{{0, 0}, 0.0}, {{0, 2}, 0.0}, {{2, 2}, 0.0}, {{2, 0}, -1.0}}, true);
}

std::unique_ptr<AcDbPolyline> fixture(int which) {
  switch (which) {
    case 0:
      return openLineAndHalfCircle();
    case 1:
      return closedUnitSquare();
    default:
      return closedWithNegativeBulge();
  }
}

TEST(AcDbPolyline, CurveQueriesAtParametersOverLinesAndArcs) {
  struct Case {
    int fixture;
    double param;
    AcGePoint3d point;
    double dist;
    AcGeVector3d firstDeriv;
    AcGeVector3d secondDeriv;
  };
  const Case cases[] = {
      // open: a line, then the half circle about (2,1) of radius 1 (sweep pi per parameter unit)
      {0, 0.0, {0, 0, 0}, 0.0, {2, 0, 0}, {0, 0, 0}},
      {0, 0.5, {1, 0, 0}, 1.0, {2, 0, 0}, {0, 0, 0}},
      {0, 1.0, {2, 0, 0}, 2.0, {kPi, 0, 0}, {0, kPi * kPi, 0}},  // a vertex belongs to the segment it starts
      {0, 1.5, {3, 1, 0}, 2.0 + kPi / 2, {0, kPi, 0}, {-kPi * kPi, 0, 0}},
      {0, 2.0, {2, 2, 0}, 2.0 + kPi, {-kPi, 0, 0}, {0, -kPi * kPi, 0}},
      // closed square: parameter 4 is back at the start; the closing segment runs down
      {1, 2.5, {0.5, 1, 0}, 2.5, {-1, 0, 0}, {0, 0, 0}},
      {1, 3.5, {0, 0.5, 0}, 3.5, {0, -1, 0}, {0, 0, 0}},
      {1, 4.0, {0, 0, 0}, 4.0, {0, -1, 0}, {0, 0, 0}},
      // negative bulge: the sides, then the clockwise arc about (1,0) back to the start
      {2, 1.5, {1, 2, 0}, 3.0, {2, 0, 0}, {0, 0, 0}},
      {2, 3.5, {1, -1, 0}, 6.0 + kPi / 2, {-kPi, 0, 0}, {0, kPi * kPi, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "fixture " << c.fixture << " param " << c.param);
    const auto polyline = fixture(c.fixture);
    AcGePoint3d point;
    ASSERT_EQ(polyline->getPointAtParam(c.param, point), Acad::eOk);
    EXPECT_POINT(point, c.point.x, c.point.y, c.point.z);
    double dist = -1.0, param = -1.0;
    ASSERT_EQ(polyline->getDistAtParam(c.param, dist), Acad::eOk);
    EXPECT_NEAR(dist, c.dist, kTol);
    ASSERT_EQ(polyline->getParamAtDist(c.dist, param), Acad::eOk);
    EXPECT_NEAR(param, c.param, kTol);
    AcGePoint3d atDist;
    ASSERT_EQ(polyline->getPointAtDist(c.dist, atDist), Acad::eOk);
    EXPECT_POINT(atDist, c.point.x, c.point.y, c.point.z);
    AcGeVector3d d1, d2;
    ASSERT_EQ(polyline->getFirstDeriv(c.param, d1), Acad::eOk);
    ASSERT_EQ(polyline->getSecondDeriv(c.param, d2), Acad::eOk);
    EXPECT_POINT(d1, c.firstDeriv.x, c.firstDeriv.y, c.firstDeriv.z);
    EXPECT_POINT(d2, c.secondDeriv.x, c.secondDeriv.y, c.secondDeriv.z);
    // The point form answers the same; a closed polyline gives its start as parameter 0.
    double back = -1.0, backDist = -1.0;
    ASSERT_EQ(polyline->getParamAtPoint(c.point, back), Acad::eOk);
    EXPECT_NEAR(back, c.fixture != 0 && c.param == 4.0 ? 0.0 : c.param, kTol);
    ASSERT_EQ(polyline->getDistAtPoint(c.point, backDist), Acad::eOk);
    EXPECT_NEAR(backDist, c.fixture != 0 && c.param == 4.0 ? 0.0 : c.dist, kTol);
    AcGeVector3d byPoint;
    ASSERT_EQ(polyline->getFirstDeriv(c.point, byPoint), Acad::eOk);
  }
}

TEST(AcDbPolyline, EndsParametersAndRangeErrors) {
  struct Case {
    int fixture;
    double endParam;
    AcGePoint3d end;
    bool closed;
  };
  const Case cases[] = {{0, 2.0, {2, 2, 0}, false}, {1, 4.0, {0, 0, 0}, true}, {2, 4.0, {0, 0, 0}, true}};
  for (const Case& c : cases) {
    const auto polyline = fixture(c.fixture);
    double start = -1.0, end = -1.0;
    AcGePoint3d startPoint, endPoint;
    EXPECT_EQ(polyline->getStartParam(start), Acad::eOk);
    EXPECT_EQ(polyline->getEndParam(end), Acad::eOk);
    EXPECT_EQ(polyline->getStartPoint(startPoint), Acad::eOk);
    EXPECT_EQ(polyline->getEndPoint(endPoint), Acad::eOk);
    EXPECT_EQ(start, 0.0);
    EXPECT_EQ(end, c.endParam);
    EXPECT_POINT(startPoint, 0.0, 0.0, 0.0);
    EXPECT_POINT(endPoint, c.end.x, c.end.y, c.end.z);
    EXPECT_EQ(polyline->isClosed(), c.closed ? Adesk::kTrue : Adesk::kFalse);
  }
  // Open: parameters and distances beyond the ends are refused; points off the curve too.
  const auto open = openLineAndHalfCircle();
  AcGePoint3d point;
  double value = 0.0;
  EXPECT_EQ(open->getPointAtParam(2.5, point), Acad::eInvalidInput);
  EXPECT_EQ(open->getPointAtParam(-0.1, point), Acad::eInvalidInput);
  EXPECT_EQ(open->getParamAtDist(10.0, value), Acad::eInvalidInput);
  EXPECT_EQ(open->getParamAtPoint(AcGePoint3d(1, 0.01, 0), value), Acad::eInvalidInput);
  // Closed: parameters go round the loop (the curve-containment test steps across 0).
  const auto square = closedUnitSquare();
  ASSERT_EQ(square->getPointAtParam(-0.5, point), Acad::eOk);
  EXPECT_POINT(point, 0.0, 0.5, 0.0);
  ASSERT_EQ(square->getPointAtParam(4.5, point), Acad::eOk);
  EXPECT_POINT(point, 0.5, 0.0, 0.0);
}

TEST(AcDbPolyline, WithoutVerticesAnswers153AndResetKeepsThePlane) {
  AcDbPolyline polyline;
  polyline.setNormal(AcGeVector3d(0, 1, 0));
  polyline.setElevation(5.0);
  polyline.addVertexAt(0, AcGePoint2d(1, 1));
  ASSERT_EQ(polyline.reset(Adesk::kFalse, 0), Acad::eOk);
  EXPECT_EQ(polyline.numVerts(), 0u);
  EXPECT_POINT(polyline.normal(), 0.0, 1.0, 0.0);
  EXPECT_EQ(polyline.elevation(), 5.0);
  AcGePoint3d point;
  double param = 0.0, area = 0.0;
  AcDbExtents extents;
  EXPECT_EQ(polyline.getStartPoint(point), 153);
  EXPECT_EQ(polyline.getEndParam(param), 153);
  EXPECT_EQ(polyline.getArea(area), 153);
  EXPECT_EQ(polyline.getGeomExtents(extents), Acad::eInvalidExtents);
  EXPECT_EQ(polyline.segType(0), AcDbPolyline::kEmpty);
  EXPECT_EQ(polyline.addVertexAt(1, AcGePoint2d(0, 0)), Acad::eInvalidInput);

  const auto open = openLineAndHalfCircle();
  ASSERT_EQ(open->reset(Adesk::kTrue, 2), Acad::eOk);
  EXPECT_EQ(open->numVerts(), 2u);
}

TEST(AcDbPolyline, SegmentsOfEachKind) {
  const auto open = openLineAndHalfCircle();
  EXPECT_EQ(open->segType(0), AcDbPolyline::kLine);
  EXPECT_EQ(open->segType(1), AcDbPolyline::kArc);
  EXPECT_EQ(open->segType(2), AcDbPolyline::kEmpty);  // the last vertex of an open polyline
  EXPECT_TRUE(open->hasBulges());
  EXPECT_EQ(open->isOnlyLines(), Adesk::kFalse);

  AcGeLineSeg3d line;
  ASSERT_EQ(open->getLineSegAt(0, line), Acad::eOk);
  EXPECT_POINT(line.endPoint(), 2.0, 0.0, 0.0);
  EXPECT_EQ(open->getLineSegAt(1, line), Acad::eInvalidInput);
  AcGeCircArc3d arc;
  EXPECT_EQ(open->getArcSegAt(0, arc), Acad::eInvalidInput);
  ASSERT_EQ(open->getArcSegAt(1, arc), Acad::eOk);
  EXPECT_POINT(arc.center(), 2.0, 1.0, 0.0);
  EXPECT_NEAR(arc.radius(), 1.0, kTol);
  EXPECT_POINT(arc.normal(), 0.0, 0.0, 1.0);
  EXPECT_NEAR(arc.startAng(), 1.5 * kPi, kTol);  // from the plane's X axis
  EXPECT_NEAR(arc.endAng(), 2.5 * kPi, kTol);

  // A clockwise segment answers the reversed normal; the arc still runs start to end.
  const auto bulged = closedWithNegativeBulge();
  EXPECT_EQ(bulged->segType(3), AcDbPolyline::kArc);  // the closing segment
  ASSERT_EQ(bulged->getArcSegAt(3, arc), Acad::eOk);
  EXPECT_POINT(arc.normal(), 0.0, 0.0, -1.0);
  EXPECT_POINT(arc.startPoint(), 2.0, 0.0, 0.0);
  EXPECT_POINT(arc.endPoint(), 0.0, 0.0, 0.0);
  EXPECT_POINT(arc.evalPoint(0.5 * (arc.startAng() + arc.endAng())), 1.0, -1.0, 0.0);

  const auto coincident = make({{{1, 1}, 0.5}, {{1, 1}, 0.0}, {{3, 1}, 0.0}}, false);
  EXPECT_EQ(coincident->segType(0), AcDbPolyline::kCoincident);
  ASSERT_EQ(coincident->getLineSegAt(0, line), Acad::eOk);  // drawn as a zero-length line
  const auto single = make({{{4, 5}, 0.0}}, false);
  EXPECT_EQ(single->segType(0), AcDbPolyline::kPoint);
  ASSERT_EQ(single->getLineSegAt(0, line), Acad::eOk);
  EXPECT_POINT(line.startPoint(), 4.0, 5.0, 0.0);
}

TEST(AcDbPolyline, ClosestPointsWithAndWithoutExtension) {
  struct Case {
    int fixture;
    AcGePoint3d given;
    bool extend;
    AcGePoint3d expected;
  };
  const Case cases[] = {
      {0, {4, 1, 7}, false, {3, 1, 0}},     // onto the arc, the height dropped
      {0, {-1, 1, 0}, false, {0, 0, 0}},    // before the start: the start
      {0, {-1, 1, 0}, true, {-1, 0, 0}},    // the first line continued backwards
      {0, {0.5, 1, 0}, false, {0.5, 0, 0}},
      {0, {0.5, 1, 0}, true, {1, 1, 0}},     // the last arc continued round its circle
      {1, {0.5, -1, 0}, true, {0.5, 0, 0}},  // closed: nothing to extend
      {1, {2, 2, 0}, false, {1, 1, 0}},
      {2, {1, -3, 0}, false, {1, -1, 0}},   // the outer side of the clockwise arc
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(i);
    const auto polyline = fixture(c.fixture);
    AcGePoint3d closest;
    ASSERT_EQ(polyline->getClosestPointTo(c.given, closest, c.extend ? Adesk::kTrue : Adesk::kFalse), Acad::eOk);
    EXPECT_POINT(closest, c.expected.x, c.expected.y, c.expected.z);
  }
  // Projected along a direction: the point whose shadow comes closest.
  const auto open = openLineAndHalfCircle();
  AcGePoint3d closest;
  ASSERT_EQ(open->getClosestPointTo(AcGePoint3d(1, 5, 5), AcGeVector3d(0, 1, 1), closest), Acad::eOk);
  EXPECT_POINT(closest, 1.0, 0.0, 0.0);
}

// Curve queries keep the chains of polylines asked lately: a polyline changed in any way
// that shapes its curve answers from its new shape, and so does another at the same address.
TEST(AcDbPolyline, CurveQueriesFollowEveryChangeOfTheShape) {
  auto square = fixture(1);
  const AcGePoint3d given(5, 0.5, 0);
  const auto closestTo = [&](const AcDbPolyline& polyline) {
    AcGePoint3d closest;
    EXPECT_EQ(polyline.getClosestPointTo(given, closest, Adesk::kFalse), Acad::eOk);
    return closest;
  };
  EXPECT_POINT(closestTo(*square), 1.0, 0.5, 0.0);
  square->setPointAt(1, AcGePoint2d(3, 0));
  square->setPointAt(2, AcGePoint2d(3, 1));
  EXPECT_POINT(closestTo(*square), 3.0, 0.5, 0.0);
  square->setBulgeAt(1, 1.0);  // the right edge bows out to x = 3.5
  EXPECT_POINT(closestTo(*square), 3.5, 0.5, 0.0);
  square->setElevation(2.0);
  EXPECT_POINT(closestTo(*square), 3.5, 0.5, 2.0);
  square->setElevation(0.0);
  square->setClosed(Adesk::kFalse);
  AcGePoint3dArray crossings;
  AcDbLine across(AcGePoint3d(0.5, -1, 0), AcGePoint3d(0.5, 2, 0));
  ASSERT_EQ(square->intersectWith(&across, AcDb::kOnBothOperands, crossings), Acad::eOk);
  EXPECT_EQ(crossings.length(), 2);  // the closing edge (0,1) to (0,0) is gone, the top and bottom stay
  square.reset();
  const auto other = fixture(2);
  EXPECT_POINT(closestTo(*other), 2.0, 0.5, 0.0);
}

TEST(AcDbPolyline, AreaAndExtentsIncludeBulges) {
  struct Case {
    int fixture;
    double area;
    AcGePoint3d min;
    AcGePoint3d max;
  };
  const Case cases[] = {
      {0, 2.0 + kPi / 2, {0, 0, 0}, {3, 2, 0}},  // measured as if closed by a straight line
      {1, 1.0, {0, 0, 0}, {1, 1, 0}},
      {2, 4.0 + kPi / 2, {0, -1, 0}, {2, 2, 0}},
  };
  for (const Case& c : cases) {
    const auto polyline = fixture(c.fixture);
    double area = 0.0;
    AcDbExtents extents;
    ASSERT_EQ(polyline->getArea(area), Acad::eOk);
    EXPECT_NEAR(area, c.area, kTol);
    ASSERT_EQ(polyline->getGeomExtents(extents), Acad::eOk);
    EXPECT_POINT(extents.minPoint(), c.min.x, c.min.y, c.min.z);
    EXPECT_POINT(extents.maxPoint(), c.max.x, c.max.y, c.max.z);
  }
  // Thickness extrudes the box along the normal.
  const auto square = closedUnitSquare();
  square->setThickness(3.0);
  AcDbExtents extents;
  ASSERT_EQ(square->getGeomExtents(extents), Acad::eOk);
  EXPECT_NEAR(extents.maxPoint().z, 3.0, kTol);
}

TEST(AcDbPolyline, IntersectionsWithLinesRaysCirclesAndPolylines) {
  struct Case {
    const char* name;
    std::unique_ptr<AcDbPolyline> polyline;
    std::unique_ptr<AcDbEntity> other;
    AcDb::Intersect type;
    std::vector<AcGePoint3d> expected;
  };
  auto ray = [](AcGePoint3d base, AcGeVector3d dir) {
    auto r = std::make_unique<AcDbRay>();
    r->setBasePoint(base);
    r->setUnitDir(dir);
    return r;
  };
  std::vector<Case> cases;
  cases.push_back({"line across the arc", openLineAndHalfCircle(),
                   std::make_unique<AcDbLine>(AcGePoint3d(0, 1, 0), AcGePoint3d(4, 1, 0)), AcDb::kOnBothOperands,
                   {{3, 1, 0}}});
  cases.push_back({"short line apart", openLineAndHalfCircle(),
                   std::make_unique<AcDbLine>(AcGePoint3d(-1, -1, 0), AcGePoint3d(-0.5, -0.5, 0)),
                   AcDb::kOnBothOperands, {}});
  cases.push_back({"the line extended", openLineAndHalfCircle(),
                   std::make_unique<AcDbLine>(AcGePoint3d(-1, -1, 0), AcGePoint3d(-0.5, -0.5, 0)), AcDb::kExtendArg,
                   {{0, 0, 0}, {2, 2, 0}}});
  cases.push_back({"the polyline extended", openLineAndHalfCircle(),
                   std::make_unique<AcDbLine>(AcGePoint3d(-3, -1, 0), AcGePoint3d(-1, 1, 0)), AcDb::kExtendThis,
                   {{-2, 0, 0}}});
  cases.push_back({"ray through a side", closedUnitSquare(), ray({0.5, 0.5, 0}, {1, 0, 0}), AcDb::kOnBothOperands,
                   {{1, 0.5, 0}}});
  cases.push_back({"ray through a vertex, once", closedUnitSquare(), ray({0.5, 0.5, 0}, {1, 1, 0}),
                   AcDb::kOnBothOperands, {{1, 1, 0}}});
  cases.push_back({"ray through the clockwise arc", closedWithNegativeBulge(), ray({1, 1, 0}, {0, -1, 0}),
                   AcDb::kOnBothOperands, {{1, -1, 0}}});
  cases.push_back({"circle", closedUnitSquare(),
                   std::make_unique<AcDbCircle>(AcGePoint3d(1, 0, 0), AcGeVector3d::kZAxis, 0.5),
                   AcDb::kOnBothOperands, {{0.5, 0, 0}, {1, 0.5, 0}}});
  // Overlapping edges meet nowhere; the shared corner counts once.
  cases.push_back({"another polyline", closedUnitSquare(), closedWithNegativeBulge(), AcDb::kOnBothOperands,
                   {{0, 0, 0}, {0, 1, 0}}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AcGePoint3dArray points;
    points.append(AcGePoint3d(99, 99, 99));  // points are appended
    ASSERT_EQ(c.polyline->intersectWith(c.other.get(), c.type, points), Acad::eOk);
    ASSERT_EQ(points.length(), static_cast<int>(c.expected.size()) + 1);
    for (const AcGePoint3d& expected : c.expected) {
      bool found = false;
      for (int i = 1; i < points.length(); ++i) found = found || points[i].isEqualTo(expected, AcGeTol());
      EXPECT_TRUE(found) << expected.x << " " << expected.y;
    }
  }
  AcGePoint3dArray points;
  EXPECT_EQ(closedUnitSquare()->intersectWith(nullptr, AcDb::kOnBothOperands, points), Acad::eInvalidInput);
}

TEST(AcDbPolyline, TransformByMovesEveryPointOfTheCurve) {
  AcGeMatrix3d mirror;
  mirror.entry[0][0] = -1.0;  // x -> -x
  const AcGeMatrix3d matrices[] = {
      AcGeMatrix3d::translation(AcGeVector3d(1, 2, 3)) * AcGeMatrix3d::rotation(kPi / 2, AcGeVector3d::kZAxis),
      AcGeMatrix3d::rotation(kPi / 3, AcGeVector3d(1, 0, 0), AcGePoint3d(1, 1, 1)),
      AcGeMatrix3d::scaling(2.5, AcGePoint3d(1, 0, 0)),
      mirror,
      AcGeMatrix3d::rotation(kPi, AcGeVector3d::kXAxis),
  };
  for (int which = 0; which < 3; ++which) {
    for (std::size_t m = 0; m < std::size(matrices); ++m) {
      SCOPED_TRACE(testing::Message() << "fixture " << which << " matrix " << m);
      const auto before = fixture(which);
      auto after = fixture(which);
      ASSERT_EQ(after->transformBy(matrices[m]), Acad::eOk);
      double end = 0.0;
      before->getEndParam(end);
      for (double t = 0.0; t <= end; t += 0.25) {
        AcGePoint3d p, q;
        before->getPointAtParam(t, p);
        after->getPointAtParam(t, q);
        const AcGePoint3d moved = matrices[m] * p;
        EXPECT_POINT(q, moved.x, moved.y, moved.z);
      }
    }
  }
  // The mirror keeps the normal and turns the bulges round.
  const auto open = openLineAndHalfCircle();
  ASSERT_EQ(open->transformBy(mirror), Acad::eOk);
  EXPECT_POINT(open->normal(), 0.0, 0.0, 1.0);
  double bulge = 0.0;
  open->getBulgeAt(1, bulge);
  EXPECT_EQ(bulge, -1.0);
  // A half turn about X turns the plane over: normal -Z, elevation follows a lifted polyline.
  const auto lifted = closedUnitSquare();
  lifted->setElevation(2.0);
  ASSERT_EQ(lifted->transformBy(AcGeMatrix3d::rotation(kPi, AcGeVector3d::kXAxis)), Acad::eOk);
  EXPECT_POINT(lifted->normal(), 0.0, 0.0, -1.0);
  EXPECT_NEAR(lifted->elevation(), 2.0, kTol);
  AcGePoint3d corner;
  lifted->getPointAt(2u, corner);
  EXPECT_POINT(corner, 1.0, -1.0, -2.0);

  // Non-uniform scaling keeps lines but cannot keep arcs.
  AcGeMatrix3d stretch;
  stretch.entry[0][0] = 2.0;
  const auto arcs = openLineAndHalfCircle();
  EXPECT_EQ(arcs->transformBy(stretch), Acad::eNotApplicable);
  AcGePoint3d unchanged;
  arcs->getPointAt(1u, unchanged);
  EXPECT_POINT(unchanged, 2.0, 0.0, 0.0);
  const auto lines = closedUnitSquare();
  ASSERT_EQ(lines->transformBy(stretch), Acad::eOk);
  double area = 0.0;
  lines->getArea(area);
  EXPECT_NEAR(area, 2.0, kTol);
}

TEST(AcDbPolyline, VerticesInTheirPlane) {
  // A polyline in the plane facing +X at elevation 4: vertices are in its own coordinates.
  AcDbPolyline polyline;
  polyline.setNormal(AcGeVector3d(2, 0, 0));
  polyline.setElevation(4.0);
  polyline.addVertexAt(0, AcGePoint2d(1, 2));
  AcGePoint3d world;
  ASSERT_EQ(polyline.getPointAt(0u, world), Acad::eOk);
  // The arbitrary X axis of +X is +Y, its Y axis +Z.
  EXPECT_POINT(world, 4.0, 1.0, 2.0);
  AcGePlane plane;
  AcDb::Planarity planarity = AcDb::kNonPlanar;
  ASSERT_EQ(polyline.getPlane(plane, planarity), Acad::eOk);
  EXPECT_EQ(planarity, AcDb::kPlanar);
  EXPECT_POINT(plane.normal(), 1.0, 0.0, 0.0);
  EXPECT_NEAR(plane.pointOnPlane().x, 4.0, kTol);

  double startWidth = 0.0, endWidth = 0.0;
  polyline.setConstantWidth(0.5);
  polyline.getWidthsAt(0, startWidth, endWidth);
  EXPECT_EQ(startWidth, 0.5);
  EXPECT_EQ(polyline.setConstantWidth(-1.0), Acad::eInvalidInput);
}

TEST(AcDbPolyline, OwnWidthsFollowTheirVertices) {
  // Widths of their own are kept apart from the vertices: inserting, removing, shrinking,
  // splitting and a constant width must keep each with its vertex.
  // Widths in hundredths, so that interpolated ones compare exactly.
  const auto widthsAt = [](const AcDbPolyline& p, unsigned int i) {
    double start = 0.0, end = 0.0;
    EXPECT_EQ(p.getWidthsAt(i, start, end), Acad::eOk);
    return std::make_pair(std::lround(start * 100), std::lround(end * 100));
  };
  using W = std::pair<long, long>;
  auto polyline = make({{{0, 0}, 0.0}, {{1, 0}, 0.0}, {{2, 0}, 0.0}}, false);
  ASSERT_EQ(polyline->setConstantWidth(0.1), Acad::eOk);
  ASSERT_EQ(polyline->addVertexAt(1, AcGePoint2d(0.5, 0), 0.0, 0.3, 0.4), Acad::eOk);
  EXPECT_EQ(widthsAt(*polyline, 0), W(10, 10));
  EXPECT_EQ(widthsAt(*polyline, 1), W(30, 40));
  EXPECT_EQ(widthsAt(*polyline, 2), W(10, 10));
  // Only the start is its own: the end takes the constant width.
  ASSERT_EQ(polyline->setWidthsAt(3, 0.6, -1.0), Acad::eOk);
  EXPECT_EQ(widthsAt(*polyline, 3), W(60, 10));
  ASSERT_EQ(polyline->removeVertexAt(0), Acad::eOk);
  EXPECT_EQ(widthsAt(*polyline, 0), W(30, 40));
  EXPECT_EQ(widthsAt(*polyline, 2), W(60, 10));
  ASSERT_EQ(polyline->addVertexAt(3, AcGePoint2d(3, 0)), Acad::eOk);
  EXPECT_EQ(widthsAt(*polyline, 3), W(10, 10));

  // A piece of the first segment takes the widths in between.
  AcGeDoubleArray params;
  params.append(0.5);
  AcDbVoidPtrArray pieces;
  ASSERT_EQ(polyline->getSplitCurves(params, pieces), Acad::eOk);
  ASSERT_EQ(pieces.length(), 2);
  std::unique_ptr<AcDbPolyline> first(static_cast<AcDbPolyline*>(pieces[0]));
  std::unique_ptr<AcDbPolyline> second(static_cast<AcDbPolyline*>(pieces[1]));
  EXPECT_EQ(widthsAt(*first, 0), W(30, 35));
  EXPECT_EQ(widthsAt(*second, 0), W(35, 40));

  ASSERT_EQ(polyline->reset(Adesk::kTrue, 2), Acad::eOk);
  ASSERT_EQ(polyline->addVertexAt(2, AcGePoint2d(5, 0)), Acad::eOk);
  EXPECT_EQ(widthsAt(*polyline, 0), W(30, 40));
  EXPECT_EQ(widthsAt(*polyline, 2), W(10, 10));
  ASSERT_EQ(polyline->setConstantWidth(0.2), Acad::eOk);
  for (unsigned int i = 0; i < polyline->numVerts(); ++i) EXPECT_EQ(widthsAt(*polyline, i), W(20, 20));
}

TEST(AcDbPolyline, StretchGripsAndSnaps) {
  const auto open = openLineAndHalfCircle();
  AcGePoint3dArray grips;
  AcDbIntArray modes, ids;
  ASSERT_EQ(open->getGripPoints(grips, modes, ids), Acad::eOk);
  ASSERT_EQ(grips.length(), 3);
  AcDbIntArray indices;
  indices.append(1);
  // The part of the offset along the normal does not move a vertex.
  ASSERT_EQ(open->moveStretchPointsAt(indices, AcGeVector3d(0, 1, 5)), Acad::eOk);
  AcGePoint3d moved;
  open->getPointAt(1u, moved);
  EXPECT_POINT(moved, 2.0, 1.0, 0.0);
  indices.append(3);
  EXPECT_EQ(open->moveStretchPointsAt(indices, AcGeVector3d(1, 0, 0)), Acad::eInvalidInput);
  open->getPointAt(1u, moved);
  EXPECT_POINT(moved, 2.0, 1.0, 0.0);

  struct Case {
    AcDb::OsnapMode mode;
    std::vector<AcGePoint3d> expected;
  };
  const auto fresh = openLineAndHalfCircle();
  const Case cases[] = {
      {AcDb::kOsModeEnd, {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}}},
      {AcDb::kOsModeMid, {{1, 0, 0}, {3, 1, 0}}},
      {AcDb::kOsModeCen, {{2, 1, 0}}},
      {AcDb::kOsModeQuad, {{3, 1, 0}, {2, 2, 0}, {2, 0, 0}}},
      {AcDb::kOsModeNear, {{1, 0, 0}}},
      {AcDb::kOsModePerp, {{1.5, 0, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    AcGePoint3dArray snaps;
    ASSERT_EQ(fresh->getOsnapPoints(c.mode, 0, AcGePoint3d(1, -0.5, 0), AcGePoint3d(1.5, 1, 0),
                                    AcGeMatrix3d::kIdentity, snaps, ids),
              Acad::eOk);
    ASSERT_EQ(snaps.length(), static_cast<int>(c.expected.size()));
    for (int i = 0; i < snaps.length(); ++i)
      EXPECT_POINT(snaps[i], c.expected[i].x, c.expected[i].y, c.expected[i].z);
  }
}

TEST(AcDbPolyline, ExplodeIntoLinesAndArcsWithTheProperties) {
  const auto bulged = closedWithNegativeBulge();
  bulged->setColorIndex(3);
  bulged->setThickness(0.5);
  AcDbVoidPtrArray parts;
  ASSERT_EQ(bulged->explode(parts), Acad::eOk);
  ASSERT_EQ(parts.length(), 4);
  for (int i = 0; i < 3; ++i) {
    std::unique_ptr<AcDbLine> line(AcDbLine::cast(static_cast<AcRxObject*>(parts[i])));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->colorIndex(), 3);
  }
  std::unique_ptr<AcDbArc> arc(AcDbArc::cast(static_cast<AcRxObject*>(parts[3])));
  ASSERT_NE(arc, nullptr);
  EXPECT_EQ(arc->objectId(), AcDbObjectId::kNull);
  EXPECT_EQ(arc->colorIndex(), 3);
  EXPECT_EQ(arc->thickness(), 0.5);
  // The clockwise segment becomes the counter-clockwise arc from its end to its start.
  AcGePoint3d start, end;
  arc->getStartPoint(start);
  arc->getEndPoint(end);
  EXPECT_POINT(start, 0.0, 0.0, 0.0);
  EXPECT_POINT(end, 2.0, 0.0, 0.0);
  AcGePoint3d middle;
  arc->getPointAtParam(1.5 * kPi, middle);
  EXPECT_POINT(middle, 1.0, -1.0, 0.0);
}

TEST(AcDbPolyline, SplitCurvesAtParameters) {
  AcDbVoidPtrArray pieces;
  AcGeDoubleArray params;
  params.append(1.5);
  params.append(0.5);
  ASSERT_EQ(openLineAndHalfCircle()->getSplitCurves(params, pieces), Acad::eOk);
  ASSERT_EQ(pieces.length(), 3);
  std::vector<std::unique_ptr<AcDbPolyline>> owned;
  for (void* p : pieces) owned.emplace_back(AcDbPolyline::cast(static_cast<AcRxObject*>(p)));
  const double lengths[] = {1.0, 1.0 + kPi / 2, kPi / 2};
  for (int i = 0; i < 3; ++i) {
    double end = 0.0, length = 0.0;
    ASSERT_NE(owned[i], nullptr);
    owned[i]->getEndParam(end);
    owned[i]->getDistAtParam(end, length);
    EXPECT_NEAR(length, lengths[i], kTol);
  }
  // The middle piece ends on a quarter of the half circle.
  double bulge = 0.0;
  owned[1]->getBulgeAt(1, bulge);
  EXPECT_NEAR(bulge, std::tan(kPi / 8), kTol);
  AcGePoint3d end;
  owned[1]->getEndPoint(end);
  EXPECT_POINT(end, 3.0, 1.0, 0.0);

  // A closed polyline is cut into a loop of pieces.
  AcDbVoidPtrArray loop;
  AcGeDoubleArray cuts;
  cuts.append(0.5);
  cuts.append(2.5);
  ASSERT_EQ(closedUnitSquare()->getSplitCurves(cuts, loop), Acad::eOk);
  ASSERT_EQ(loop.length(), 2);
  for (void* p : loop) {
    std::unique_ptr<AcDbPolyline> piece(AcDbPolyline::cast(static_cast<AcRxObject*>(p)));
    double endParam = 0.0, length = 0.0;
    piece->getEndParam(endParam);
    piece->getDistAtParam(endParam, length);
    EXPECT_NEAR(length, 2.0, kTol);
    EXPECT_EQ(piece->isClosed(), Adesk::kFalse);
  }
  AcGeDoubleArray outside;
  outside.append(5.0);
  AcDbVoidPtrArray none;
  EXPECT_EQ(openLineAndHalfCircle()->getSplitCurves(outside, none), Acad::eInvalidInput);
  EXPECT_EQ(none.length(), 0);
}

TEST(AcDbPolyline, OffsetCurvesToTheRightOfTravel) {
  struct Case {
    double distance;
    double area;
  };
  // The square runs counter-clockwise: its right is outside.
  const Case cases[] = {{0.5, 4.0}, {-0.25, 0.25}};
  for (const Case& c : cases) {
    AcDbVoidPtrArray curves;
    ASSERT_EQ(closedUnitSquare()->getOffsetCurves(c.distance, curves), Acad::eOk);
    ASSERT_EQ(curves.length(), 1);
    std::unique_ptr<AcDbPolyline> offset(AcDbPolyline::cast(static_cast<AcRxObject*>(curves[0])));
    ASSERT_EQ(offset->numVerts(), 4u);
    double area = 0.0;
    offset->getArea(area);
    EXPECT_NEAR(area, c.area, kTol);
  }
  // An open polyline with an arc: the half circle grows by the distance.
  AcDbVoidPtrArray curves;
  ASSERT_EQ(openLineAndHalfCircle()->getOffsetCurves(0.5, curves), Acad::eOk);
  std::unique_ptr<AcDbPolyline> offset(AcDbPolyline::cast(static_cast<AcRxObject*>(curves[0])));
  AcGePoint3d start, end, middle;
  offset->getStartPoint(start);
  offset->getEndPoint(end);
  offset->getPointAtParam(1.5, middle);
  EXPECT_POINT(start, 0.0, -0.5, 0.0);
  EXPECT_POINT(middle, 3.5, 1.0, 0.0);
  EXPECT_POINT(end, 2.0, 2.5, 0.0);
}

}  // namespace

TEST(AcDbPolyline, ExtendLengthensOnlyAnOpenPolylinesEndLines) {
  // (0,0)-(2,0) and on by a half circle to (2,2): the start is a line, the end an arc.
  auto polyline = openLineAndHalfCircle();
  AcGePoint3d point;
  EXPECT_EQ(polyline->extend(-0.5), Acad::eOk);
  polyline->getStartPoint(point);
  EXPECT_TRUE(point.isEqualTo(AcGePoint3d(-1, 0, 0)));
  EXPECT_EQ(polyline->extend(Adesk::kTrue, AcGePoint3d(-4, 0, 0)), Acad::eOk);
  polyline->getStartPoint(point);
  EXPECT_TRUE(point.isEqualTo(AcGePoint3d(-4, 0, 0)));
  // Off the line, back along it, or inside the range: refused and nothing moves.
  EXPECT_EQ(polyline->extend(Adesk::kTrue, AcGePoint3d(-5, 1, 0)), Acad::eInvalidInput);
  EXPECT_EQ(polyline->extend(Adesk::kTrue, AcGePoint3d(-3, 0, 0)), Acad::eInvalidInput);
  EXPECT_EQ(polyline->extend(1.5), Acad::eInvalidInput);
  polyline->getStartPoint(point);
  EXPECT_TRUE(point.isEqualTo(AcGePoint3d(-4, 0, 0)));
  // The arc at the end and a closed polyline do not extend.
  EXPECT_EQ(polyline->extend(2.5), Acad::eNotApplicable);
  EXPECT_EQ(polyline->extend(Adesk::kFalse, AcGePoint3d(2, 3, 0)), Acad::eNotApplicable);
  EXPECT_EQ(closedUnitSquare()->extend(-1.0), Acad::eNotApplicable);

  auto line = make({{{0, 0}, 0.0}, {{1, 1}, 0.0}}, false);
  EXPECT_EQ(line->extend(2.0), Acad::eOk);
  line->getEndPoint(point);
  EXPECT_TRUE(point.isEqualTo(AcGePoint3d(2, 2, 0)));
}
