// Splines kept as NURBS data or as fit points: validation, evaluation and the box of their
// control points.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "AcDbExtents.h"
#include "AcDbLine.h"
#include "AcDbSpline.h"

namespace {

constexpr double kTol = 1e-9;

template <typename T>
AcArray<T> array(std::initializer_list<T> values) {
  AcArray<T> out;
  for (const T& v : values) out.append(v);
  return out;
}

TEST(AcDbSpline, RationalQuarterCircle) {
  const double w = std::sqrt(0.5);
  const AcDbSpline spline(2, Adesk::kTrue, Adesk::kFalse, Adesk::kFalse,
                          array<AcGePoint3d>({{1, 0, 0}, {1, 1, 0}, {0, 1, 0}}), array<double>({0, 0, 0, 1, 1, 1}),
                          array<double>({1, w, 1}));
  ASSERT_EQ(spline.isNull(), Adesk::kFalse);
  EXPECT_EQ(spline.isRational(), Adesk::kTrue);
  EXPECT_EQ(spline.hasFitData(), Adesk::kFalse);
  for (double t : {0.0, 0.3, 0.5, 1.0}) {
    AcGePoint3d p;
    ASSERT_EQ(spline.getPointAtParam(t, p), Acad::eOk);
    EXPECT_NEAR(p.asVector().length(), 1.0, kTol);  // on the unit circle
  }
  AcGePoint3d end;
  ASSERT_EQ(spline.getEndPoint(end), Acad::eOk);
  EXPECT_NEAR(end.y, 1.0, kTol);
  AcGePoint3d outside;
  EXPECT_EQ(spline.getPointAtParam(1.5, outside), Acad::eInvalidInput);

  AcDbExtents extents;
  ASSERT_EQ(spline.getGeomExtents(extents), Acad::eOk);
  EXPECT_NEAR(extents.maxPoint().x, 1.0, kTol);
  EXPECT_NEAR(extents.maxPoint().y, 1.0, kTol);

  // Crossed by a line from the origin at 45 degrees, on the circle.
  const AcDbLine line(AcGePoint3d(0, 0, 0), AcGePoint3d(2, 2, 0));
  AcGePoint3dArray points;
  ASSERT_EQ(spline.intersectWith(&line, AcDb::kOnBothOperands, points), Acad::eOk);
  ASSERT_EQ(points.length(), 1);
  EXPECT_NEAR(points[0].x, w, 1e-4);  // against the chords of the sampled spline
}

TEST(AcDbSpline, InvalidNurbsDataIsRefused) {
  AcDbSpline spline;
  EXPECT_EQ(spline.isNull(), Adesk::kTrue);
  const auto points = array<AcGePoint3d>({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}});
  struct Case {
    int degree;
    AcGeDoubleArray knots;
    bool rational;
    AcGeDoubleArray weights;
  };
  const Case cases[] = {
      {0, array<double>({0, 1, 2}), false, AcGeDoubleArray()},                       // degree below 1
      {3, array<double>({0, 0, 0, 0, 1, 1, 1}), false, AcGeDoubleArray()},           // too few points
      {2, array<double>({0, 0, 1, 1, 1}), false, AcGeDoubleArray()},                 // too few knots
      {2, array<double>({0, 0, 1, 0, 1, 1}), false, AcGeDoubleArray()},              // decreasing knots
      {2, array<double>({0, 0, 0, 1, 1, 1}), true, array<double>({1, 0, 1})},  // zero weight
  };
  for (const Case& c : cases) {
    EXPECT_EQ(spline.setNurbsData(c.degree, c.rational ? Adesk::kTrue : Adesk::kFalse, Adesk::kFalse, Adesk::kFalse,
                                  points, c.knots, c.weights),
              Acad::eInvalidInput);
    EXPECT_EQ(spline.isNull(), Adesk::kTrue);
  }
  const AcDbSpline fitted(points, 4, 0.01);
  EXPECT_EQ(fitted.hasFitData(), Adesk::kTrue);
  EXPECT_EQ(fitted.degree(), 3);
}

// Fit data alone: the smooth cubic through every fit point, at parameters along the polygon
// of fit points, leaving its ends along the tangents (given or estimated).
TEST(AcDbSpline, FitDataIsTheCubicThroughItsPoints) {
  const double r = std::sqrt(0.5), s = 1 / std::sqrt(5.0);
  struct Case {
    const char* name;
    std::vector<AcGePoint3d> fit;
    AcGeVector3d startTangent, endTangent;  // zero: estimated
    AcGeVector3d startDirection, endDirection;
    double offPolygon;  // how far the middle of the first span leaves the chord, at least
  };
  const Case cases[] = {
      {"collinear", {{0, 0, 0}, {1, 0, 0}, {3, 0, 0}}, {}, {}, {1, 0, 0}, {1, 0, 0}, 0.0},
      {"two points", {{0, 0, 0}, {2, 2, 0}}, {}, {}, {r, r, 0}, {r, r, 0}, 0.0},
      {"two points and tangents", {{0, 0, 0}, {2, 0, 0}}, {0, 3, 0}, {0, -1, 0}, {0, 1, 0}, {0, -1, 0}, 0.2},
      {"half circle", {{1, 0, 0}, {r, r, 0}, {0, 1, 0}, {-r, r, 0}, {-1, 0, 0}}, {0, 1, 0}, {0, -1, 0},
       {0, 1, 0}, {0, -1, 0}, 0.03},
      // The parabola through the three points leaves at (1, 2).
      {"repeated point", {{0, 0, 0}, {1, 1, 0}, {1, 1, 0}, {2, 0, 0}}, {}, {}, {s, 2 * s, 0}, {s, -2 * s, 0}, 0.05},
      // Closed: the joint is smooth, its direction across the neighbours of the joint.
      {"closed", {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {0, 0, 0}}, {}, {}, {r, -r, 0}, {r, -r, 0}, 0.1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AcGePoint3dArray fit;
    for (const AcGePoint3d& p : c.fit) fit.append(p);
    AcDbSpline spline;
    ASSERT_EQ(spline.setFitData(fit, 3, 0.0, c.startTangent, c.endTangent), Acad::eOk);
    double param = 0.0, start = 0.0, end = 0.0;
    ASSERT_EQ(spline.getStartParam(start), Acad::eOk);
    ASSERT_EQ(spline.getEndParam(end), Acad::eOk);
    EXPECT_NEAR(start, 0.0, kTol);
    for (std::size_t i = 0; i < c.fit.size(); ++i) {
      if (i > 0) param += c.fit[i].distanceTo(c.fit[i - 1]);
      AcGePoint3d p;
      ASSERT_EQ(spline.getPointAtParam(param, p), Acad::eOk);
      EXPECT_NEAR(p.distanceTo(c.fit[i]), 0.0, 1e-9) << "fit point " << i;
    }
    EXPECT_NEAR(end, param, kTol);
    AcGeVector3d d0, d1;
    ASSERT_EQ(spline.getFirstDeriv(start, d0), Acad::eOk);
    ASSERT_EQ(spline.getFirstDeriv(end, d1), Acad::eOk);
    EXPECT_NEAR(d0.normal().dotProduct(c.startDirection), 1.0, 1e-6);
    EXPECT_NEAR(d1.normal().dotProduct(c.endDirection), 1.0, 1e-6);
    // Off the straight chord in the middle of the first span, as a smooth curve is.
    AcGePoint3d middle;
    const double firstChord = c.fit[1].distanceTo(c.fit[0]);
    ASSERT_EQ(spline.getPointAtParam(firstChord / 2, middle), Acad::eOk);
    const AcGeVector3d chord = (c.fit[1] - c.fit[0]).normal();
    const AcGeVector3d fromStart = middle - c.fit[0];
    EXPECT_GE((fromStart - chord * fromStart.dotProduct(chord)).length(), c.offPolygon);
    if (c.offPolygon == 0.0) {
      EXPECT_NEAR((fromStart - chord * fromStart.dotProduct(chord)).length(), 0.0, 1e-9);
    }
  }
}

TEST(AcDbSpline, HalfCircleThroughFitPointsStaysNearTheCircle) {
  AcGePoint3dArray fit;
  for (int i = 0; i <= 8; ++i) fit.append(AcGePoint3d(std::cos(i * M_PI / 8), std::sin(i * M_PI / 8), 0));
  AcDbSpline spline;
  ASSERT_EQ(spline.setFitData(fit, 3, 0.0, AcGeVector3d(0, 1, 0), AcGeVector3d(0, -1, 0)), Acad::eOk);
  double end = 0.0;
  ASSERT_EQ(spline.getEndParam(end), Acad::eOk);
  for (int k = 0; k <= 100; ++k) {
    AcGePoint3d p;
    ASSERT_EQ(spline.getPointAtParam(end * k / 100, p), Acad::eOk);
    EXPECT_NEAR(p.asVector().length(), 1.0, 2e-4) << k;
  }
  AcDbExtents extents;
  ASSERT_EQ(spline.getGeomExtents(extents), Acad::eOk);
  EXPECT_GE(extents.maxPoint().y, 1.0);  // the control points' box holds the curve
}

}  // namespace
