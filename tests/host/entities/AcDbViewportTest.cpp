// Paper-space viewports: scale, outline box and the outline as a clip curve.
#include <gtest/gtest.h>

#include "AcDbExtents.h"
#include "AcDbLine.h"
#include "AcDbViewport.h"

namespace {

// Sets up one viewport by centre, size and scale, then checks what follows from them: the view
// height, the outline box, and the points where a line crosses that outline; the UCS and clip flag
// are checked last.
constexpr double kTol = 1e-9;

TEST(AcDbViewport, ScaleOutlineAndIntersections) {
  AcDbViewport viewport;
  viewport.setCenterPoint(AcGePoint3d(100, 50, 0));
  viewport.setWidth(40.0);
  viewport.setHeight(20.0);
  ASSERT_EQ(viewport.setCustomScale(0.04), Acad::eOk);  // 1:25
  // The view height is the paper height divided by the scale: 20 / 0.04 = 500.
  EXPECT_NEAR(viewport.viewHeight(), 500.0, kTol);
  EXPECT_NEAR(viewport.customScale(), 0.04, kTol);
  EXPECT_EQ(viewport.setCustomScale(0.0), Acad::eInvalidInput);
  EXPECT_EQ(viewport.number(), -1);

  AcDbExtents extents;
  ASSERT_EQ(viewport.getGeomExtents(extents), Acad::eOk);
  EXPECT_NEAR(extents.minPoint().x, 80.0, kTol);
  EXPECT_NEAR(extents.maxPoint().y, 60.0, kTol);

  // A line that ends inside meets the outline once, extended twice.
  const AcDbLine line(AcGePoint3d(0, 50, 0), AcGePoint3d(100, 50, 0));
  AcGePoint3dArray points;
  ASSERT_EQ(viewport.intersectWith(&line, AcDb::kOnBothOperands, points), Acad::eOk);
  ASSERT_EQ(points.length(), 1);
  EXPECT_NEAR(points[0].x, 80.0, kTol);
  // Emptied so that the count below covers the second call alone.
  points.setLogicalLength(0);
  // The box spans x from 80 to 120; the line stops at x = 100, so only its extension reaches the
  // right edge.
  ASSERT_EQ(viewport.intersectWith(&line, AcDb::kExtendArg, points), Acad::eOk);
  EXPECT_EQ(points.length(), 2);

  AcGePoint3d origin;
  AcGeVector3d xAxis, yAxis;
  ASSERT_EQ(viewport.getUcs(origin, xAxis, yAxis), Acad::eOk);
  EXPECT_NEAR(xAxis.x, 1.0, kTol);
  // Parallel axes span no plane, whatever their lengths.
  EXPECT_EQ(viewport.setUcs(origin, xAxis, xAxis * 2.0), Acad::eInvalidInput);
  EXPECT_EQ(viewport.setNonRectClipOn(), Acad::eOk);
  EXPECT_TRUE(viewport.isNonRectClipOn());
}

}  // namespace
