// Splines kept as NURBS data: validation, evaluation and the box of their control points.
#include <gtest/gtest.h>

#include <cmath>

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
  // The fit form keeps its points and measures along them.
  const AcDbSpline fitted(points, 4, 0.01);
  EXPECT_EQ(fitted.hasFitData(), Adesk::kTrue);
  EXPECT_EQ(fitted.degree(), 3);
  AcGePoint3d p;
  ASSERT_EQ(fitted.getPointAtParam(1.5, p), Acad::eOk);
  EXPECT_NEAR(p.x, 1.5, kTol);
}

}  // namespace
