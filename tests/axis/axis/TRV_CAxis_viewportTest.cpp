// Where a grid axis leaves a viewport: the edge crossings in eye coordinates, the first-point
// helper, and the clip boundary's inside test with its contact rule.
#include <gtest/gtest.h>

#include "AcDbPolyline.h"
#include "AcDbViewport.h"
#include "AxisFixture.h"
#include "HostRecordingDraw.h"
#include "HostViewportDisplay.h"
#include "SheetViewports.h"
#include "TRV_CAxis.h"

namespace {

using AxisViewport = AxisFixture;

TEST_F(AxisViewport, EachEdgeCrossingIsTakenOnceAndACornerCountsOnce) {
  TRV_CAxis axis;
  const AcGeMatrix3d eyeToModel = AcGeMatrix3d::translation(AcGeVector3d(10, 5, 0));
  // The rectangle (-5, -3) to (5, 3), its edges walked from the lower left corner.
  const AcGePoint2d corners[5] = {{-5, -3}, {-5, 3}, {5, 3}, {5, -3}, {-5, -3}};
  struct Case {
    const char* what;
    AcGePoint3d start, end;
    int crossings;
  };
  for (const Case& c : {Case{"once through the left edge", {-8, 0, 0}, {0, 0, 0}, 1},
                        Case{"through both sides", {-8, 1, 0}, {8, 1, 0}, 2},
                        Case{"through the corner", {-7, -5, 0}, {0, 2, 0}, 1},
                        Case{"inside", {-1, 0, 0}, {1, 0, 0}, 0}}) {
    SCOPED_TRACE(c.what);
    AcGePoint3dArray points;
    int appended = 0;
    for (int i = 0; i < 4; ++i) {
      AcGePoint3d edgeEnd(9, 9, 0), result;
      appended += axis.trv_interceptPoints(corners[i + 1], AcGePoint3d(corners[i].x, corners[i].y, 0), edgeEnd,
                                           c.start, c.end, result, eyeToModel, points);
      EXPECT_EQ(edgeEnd.x, corners[i + 1].x);
      EXPECT_EQ(edgeEnd.y, corners[i + 1].y);
    }
    EXPECT_EQ(appended, c.crossings);
    ASSERT_EQ(points.length(), c.crossings);
  }
  // Crossings come back in model space, in the axis plane.
  AcGePoint3dArray points;
  AcGePoint3d edgeEnd, result;
  axis.trv_interceptPoints(corners[1], AcGePoint3d(-5, -3, 0), edgeEnd, AcGePoint3d(-8, 0, 0), AcGePoint3d(0, 0, 0),
                           result, eyeToModel, points);
  EXPECT_TRUE(result.isEqualTo(AcGePoint3d(5, 5, 0)));
}

TEST_F(AxisViewport, TheFirstPointIsTakenOnlyFromAListThatHasOne) {
  TRV_CAxis axis;
  AcGePoint3d point(1, 2, 3);
  int flag = 0;
  axis.trv_newStartPoint(AcGePoint3dArray(), point, flag);
  EXPECT_TRUE(point.isEqualTo(AcGePoint3d(1, 2, 3)));
  EXPECT_EQ(flag, 0);
  AcGePoint3dArray points;
  points.append(AcGePoint3d(4, 5, 6));
  points.append(AcGePoint3d(7, 8, 9));
  axis.trv_newStartPoint(points, point, flag);
  EXPECT_TRUE(point.isEqualTo(AcGePoint3d(4, 5, 6)));
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(boxes(), 0u);
  flag = 2;
  axis.trv_newStartPoint(points, point, flag);
  EXPECT_EQ(boxes(), 1u);
}

// The clip boundary is asked only when the start symbol's centre lies outside it; a centre on
// it counts as inside, and so does one whose test ray only touches a corner of it.
TEST_F(AxisViewport, TheClipBoundaryIsAskedOnlyForASymbolOutsideIt) {
  // A square on the sheet whose top edge has a notch down to (100, 60): a ray to the right
  // from (70, 60) touches the notch's tip without crossing there.
  const AcDbViewport* viewport =
      addSheetViewport(0.0, {{60, 30}, {140, 30}, {140, 70}, {110, 70}, {100, 60}, {90, 70}, {60, 70}});

  auto draw = [&](TRV_CAxis& axis, bool& clipped, AcGePoint3dArray& points) {
    HostRecordingViewportDraw viewportDraw;
    hostSetViewportFrom(viewportDraw, *viewport);
    axis.viewportDraw(&viewportDraw);  // places the symbol centres
    axis.calcVportIntPoints(&viewportDraw, clipped, points);
  };
  // The symbol's radius, to put its centre where each case wants it.
  TRV_CAxis probe(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
  bool unused = false;
  AcGePoint3dArray none;
  draw(probe, unused, none);
  const double r = -probe.startSymbolCentre().x;
  ASSERT_GT(r, 0.0);

  // Sheet (x, y) shows model ((x - 100) / 10 + 10, (y - 50) / 10 + 5).
  struct Case {
    const char* what;
    AcGePoint3d centre;
    bool clipped;
    int points;
  };
  for (const Case& c : {Case{"inside", {8, 4, 0}, false, 0},
                        Case{"on the boundary", {6, 5, 0}, false, 0},
                        Case{"its ray touching the notch", {7, 6, 0}, false, 0},
                        Case{"beside the square", {3, 5, 0}, true, 2},
                        Case{"in the notch", {10, 6.5, 0}, true, 4}}) {
    SCOPED_TRACE(c.what);
    TRV_CAxis axis(c.centre + AcGeVector3d(r, 0, 0), c.centre + AcGeVector3d(4, 0, 0));
    bool clipped = false;
    AcGePoint3dArray points;
    draw(axis, clipped, points);
    ASSERT_TRUE(axis.startSymbolCentre().isEqualTo(c.centre));
    EXPECT_EQ(clipped, c.clipped);
    EXPECT_EQ(points.length(), c.points);
    for (int i = 0; i < points.length(); ++i) EXPECT_NEAR(points[i].y, c.centre.y, 1e-9);
  }
}

}  // namespace
