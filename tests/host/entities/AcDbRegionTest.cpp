// Regions built from an outline: area properties as the message stream prints them.
#include <gtest/gtest.h>

#include <cmath>

#include "AcDbExtents.h"
#include "AcDbRegion.h"
#include "AcGePlane.h"

namespace {

constexpr double kTol = 1e-9;

AcGePoint3dArray outline(std::initializer_list<AcGePoint3d> points) {
  AcGePoint3dArray array;
  for (const AcGePoint3d& p : points) array.append(p);
  return array;
}

TEST(AcDbRegion, AreaPropertiesOfTheUnitSquare) {
  // Run clockwise and closed with a repeated first point: neither matters.
  const AcDbRegion square(outline({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}, {0, 0, 0}}));
  ASSERT_EQ(square.isNull(), Adesk::kFalse);
  double perimeter = 0.0, area = 0.0, product = 0.0;
  double moments[2], principal[2], radii[2];
  AcGeVector2d axes[2];
  AcGePoint2d centroid, low, high;
  ASSERT_EQ(square.getAreaProp(AcGePoint3d::kOrigin, AcGeVector3d::kXAxis, AcGeVector3d::kYAxis, perimeter, area,
                               centroid, moments, product, principal, axes, radii, low, high),
            Acad::eOk);
  EXPECT_NEAR(perimeter, 4.0, kTol);
  EXPECT_NEAR(area, 1.0, kTol);
  EXPECT_NEAR(centroid.x, 0.5, kTol);
  EXPECT_NEAR(centroid.y, 0.5, kTol);
  EXPECT_NEAR(moments[0], 1.0 / 3.0, kTol);  // about the x axis
  EXPECT_NEAR(moments[1], 1.0 / 3.0, kTol);
  EXPECT_NEAR(product, 0.25, kTol);
  EXPECT_NEAR(principal[0], 1.0 / 12.0, kTol);  // about the centroid
  EXPECT_NEAR(principal[1], 1.0 / 12.0, kTol);
  EXPECT_NEAR(axes[0].x, 1.0, kTol);
  EXPECT_NEAR(axes[1].y, 1.0, kTol);
  EXPECT_NEAR(radii[0], std::sqrt(1.0 / 3.0), kTol);
  EXPECT_NEAR(low.x, 0.0, kTol);
  EXPECT_NEAR(high.y, 1.0, kTol);

  AcGeVector3d normal;
  ASSERT_EQ(square.getNormal(normal), Acad::eOk);
  EXPECT_NEAR(normal.z, 1.0, kTol);
  AcGePlane plane;
  AcDb::Planarity planarity = AcDb::kNonPlanar;
  ASSERT_EQ(square.getPlane(plane, planarity), Acad::eOk);
  EXPECT_EQ(planarity, AcDb::kPlanar);
  // Axes out of the region's plane are refused.
  EXPECT_EQ(square.getAreaProp(AcGePoint3d::kOrigin, AcGeVector3d::kXAxis, AcGeVector3d::kZAxis, perimeter, area,
                               centroid, moments, product, principal, axes, radii, low, high),
            Acad::eInvalidInput);
}

TEST(AcDbRegion, MomentsInAnotherSystemAndPrincipalAxesOfARectangle) {
  // A 2 x 1 rectangle standing in the XZ plane, measured from (1,0,0) along +Z and +X.
  const AcDbRegion rectangle(outline({{0, 0, 0}, {2, 0, 0}, {2, 0, 1}, {0, 0, 1}}));
  double perimeter = 0.0, area = 0.0, product = 0.0;
  double moments[2], principal[2], radii[2];
  AcGeVector2d axes[2];
  AcGePoint2d centroid, low, high;
  ASSERT_EQ(rectangle.getAreaProp(AcGePoint3d(1, 0, 0), AcGeVector3d::kZAxis, AcGeVector3d::kXAxis * 5.0, perimeter,
                                  area, centroid, moments, product, principal, axes, radii, low, high),
            Acad::eOk);
  EXPECT_NEAR(area, 2.0, kTol);
  EXPECT_NEAR(centroid.x, 0.5, kTol);
  EXPECT_NEAR(centroid.y, 0.0, kTol);
  // About the centroid: 1 x 2 in (u, v): larger moment about the u axis (v extent 2).
  EXPECT_NEAR(principal[0], 1.0 * 8.0 / 12.0, kTol);
  EXPECT_NEAR(principal[1], 2.0 * 1.0 / 12.0, kTol);
  EXPECT_NEAR(std::fabs(axes[0].x), 1.0, kTol);
  EXPECT_NEAR(low.y, -1.0, kTol);
  EXPECT_NEAR(high.x, 1.0, kTol);
}

TEST(AcDbRegion, DegenerateOutlinesGiveNullRegions) {
  const AcDbRegion cases[] = {
      AcDbRegion(),
      AcDbRegion(outline({{0, 0, 0}, {1, 0, 0}})),
      AcDbRegion(outline({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}})),
      AcDbRegion(outline({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 5}})),
  };
  for (const AcDbRegion& region : cases) {
    EXPECT_EQ(region.isNull(), Adesk::kTrue);
    double area = 0.0;
    AcDbExtents extents;
    EXPECT_EQ(region.getArea(area), Acad::eNotApplicable);
    EXPECT_EQ(region.getGeomExtents(extents), Acad::eInvalidExtents);
  }
}

}  // namespace
