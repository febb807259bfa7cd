// Area positioning: its record, the symbol on its line, leaders and load arrows, and edits.
#include "TRV_CPosArea.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "HostDwgItemFiler.h"
#include "HostDxfItemFiler.h"
#include "HostRecordingDraw.h"
#include "PositioningFixture.h"
#include "gl_tolerances.h"

namespace {

// Fixture for the area tests. They share one geometry, a line from (0, 0, 0) to (100, 0, 0), so
// the expected positions can be worked out by hand: middle 50, length 100.
class PosArea : public PositioningFixture {
 protected:
  // With both flags 0 the symbol sits in the middle of the line. moveSymbol 1 places it at
  // SymbolDist from the start, and moveFree 1 detaches it from the line. The new area is handed to
  // addSymbol, and the tests work with the returned id.
  AcDbObjectId addArea(int moveSymbol = 0, int moveFree = 0) {
    auto* area = new TRV_CPosArea();
    area->put_StartPoint(AcGePoint3d(0, 0, 0));
    area->put_EndPoint(AcGePoint3d(100, 0, 0));
    area->put_moveSymbol(moveSymbol);
    area->put_moveSymbolFree(moveFree);
    return addSymbol(area, "A1");
  }
};

// The flags go through the Boolean writer in DXF: values other than 0 and 1 survive.
TEST_F(PosArea, RoundTripsThroughBothFormats) {
  const AcDbObjectId id = addArea();
  {
    // The inner block ends the write opening before the same area is opened for read below.
    Opened<TRV_CPosArea> area(id, AcDb::kForWrite);
    area->put_SymbolDist(12.5);
    area->put_moveSymbolFree(1);
    area->put_LoadXdir(AcGeVector3d(0, 1, 0));
    area->put_LoadYdir(AcGeVector3d(-1, 0, 0));
    area->put_Load_N(0);
    area->put_Load_S(2);
  }
  Opened<TRV_CPosArea> area(id, AcDb::kForRead);
  // Load_W is not set above, so its 1 shows that the constructor's value is stored as well. Exact
  // comparison is right here, since a round trip must not change a single bit.
  auto expectSame = [&](const TRV_CPosArea& read) {
    EXPECT_EQ(read.get_EndPoint(), AcGePoint3d(100, 0, 0));
    EXPECT_EQ(read.get_SymbolDist(), 12.5);
    EXPECT_EQ(read.get_moveSymbolFree(), 1);
    EXPECT_EQ(read.get_LoadXdir(), AcGeVector3d(0, 1, 0));
    EXPECT_EQ(read.get_LoadYdir(), AcGeVector3d(-1, 0, 0));
    EXPECT_EQ(read.get_Load_N(), 0);
    EXPECT_EQ(read.get_Load_W(), 1);
    EXPECT_EQ(read.get_Load_S(), 2);
    EXPECT_EQ(read.get_Position(), AcGePoint3d(50, 0, 0));
  };
  HostDwgItemFiler dwg;
  ASSERT_EQ(area->dwgOutFields(&dwg), Acad::eOk);
  // One filer is both written and read, so it has to go back to its first item before reading.
  dwg.rewind();
  TRV_CPosArea fromDwg;
  ASSERT_EQ(fromDwg.dwgInFields(&dwg), Acad::eOk);
  expectSame(fromDwg);
  HostDxfItemFiler dxf;
  ASSERT_EQ(area->dxfOutFields(&dxf), Acad::eOk);
  dxf.rewind();
  TRV_CPosArea fromDxf;
  ASSERT_EQ(fromDxf.dxfInFields(&dxf), Acad::eOk);
  expectSame(fromDxf);
}

// In the middle along the line, two leaders to the ends and four arrows of three strokes.
TEST_F(PosArea, SitsInTheMiddleWithLeadersAndFourArrows) {
  Opened<TRV_CPosArea> area(addArea(), AcDb::kForRead);
  EXPECT_EQ(area->get_Position(), AcGePoint3d(50, 0, 0));
  EXPECT_EQ(area->get_Xdir(), AcGeVector3d(1, 0, 0));
  HostRecordingViewportDraw draw;
  area->viewportDraw(&draw);
  double rad = 0, width = 0, height = 0, angle = 0;
  area->getRadWidthHeight(rad, width, height, angle);
  // Strokes are told apart by length alone. A leader runs from the outline to one end of the line,
  // so it measures 50 - rad. An arrow is one shaft of 3 and two barbs of 2, which makes 4 shafts
  // and 8 barbs for four arrows.
  int leaders = 0, shafts = 0, barbs = 0;
  for (const HostDrawRecord& r : draw.records()) {
    if (r.kind != HostDrawPrimitive::kPolyline || r.points.size() != 2) continue;
    const double length = r.points[0].distanceTo(r.points[1]);
    if (std::abs(length - (50 - rad)) < 1e-6) ++leaders;
    if (std::abs(length - 3.0) < 1e-9) ++shafts;
    if (std::abs(length - 2.0) < 1e-9) ++barbs;
  }
  EXPECT_EQ(leaders, 2);
  EXPECT_EQ(shafts, 4);
  EXPECT_EQ(barbs, 8);
}

TEST_F(PosArea, AtDistanceZeroTheSymbolSitsOnTheStart) {
  Opened<TRV_CPosArea> area(addArea(1), AcDb::kForRead);
  // SymbolDist is still 0, so the position is the start plus 0 along the line, not the middle.
  EXPECT_EQ(area->get_Position(), AcGePoint3d(0, 0, 0));
}

// The symbol's grip slides a placed symbol along its segment and moves a free one.
TEST_F(PosArea, TheSymbolGripSlidesOrMovesAndAStretchOfAllFourMovesEverything) {
  {
    Opened<TRV_CPosArea> area(addArea(1), AcDb::kForWrite);
    // The drag takes the symbol from (0, 0, 0) to (150, 40, 0). Projected onto the line that is
    // 150, which is cut to the segment's length of 100.
    area->moveGripStretchPointsAt(5, AcGeVector3d(150, 40, 0));
    EXPECT_NEAR(area->get_SymbolDist(), 100.0, 1e-9);
    EXPECT_EQ(area->get_Position(), AcGePoint3d(100, 0, 0));
    EXPECT_EQ(area->get_StartPoint(), AcGePoint3d(0, 0, 0));
  }
  {
    Opened<TRV_CPosArea> area(addArea(0, 1), AcDb::kForWrite);
    const AcGePoint3d before = area->get_Position();
    area->moveGripStretchPointsAt(5, AcGeVector3d(0, 40, 0));
    // A free symbol takes the whole offset, and SymbolDist stays out of it.
    EXPECT_EQ(area->get_Position(), before + AcGeVector3d(0, 40, 0));
    EXPECT_EQ(area->get_SymbolDist(), 0.0);
  }
  Opened<TRV_CPosArea> area(addArea(), AcDb::kForWrite);
  AcDbIntArray all;
  for (int i = 1; i <= 4; ++i) all.append(i);
  // The offset must reach the symbol once: moving the ends puts the middle at y = 5, and adding
  // the offset to it again would give 10.
  area->moveStretchPointsAt(all, AcGeVector3d(0, 5, 0));
  EXPECT_EQ(area->get_StartPoint(), AcGePoint3d(0, 5, 0));
  EXPECT_EQ(area->get_EndPoint(), AcGePoint3d(100, 5, 0));
  EXPECT_EQ(area->get_Position(), AcGePoint3d(50, 5, 0));
}

TEST_F(PosArea, RotatingAFreeSymbolMovesItsPositionButKeepsItsDirections) {
  Opened<TRV_CPosArea> area(addArea(0, 1), AcDb::kForWrite);
  area->put_Position(AcGePoint3d(50, 0, 0));
  // A quarter turn about the origin takes (50, 0) to (0, 50) and (100, 0) to (0, 100). The points
  // are compared with a tolerance because the rotation matrix carries rounding; the directions
  // must be untouched and are compared exactly.
  area->transformBy(AcGeMatrix3d::rotation(GL_PI / 2, AcGeVector3d::kZAxis, AcGePoint3d::kOrigin));
  EXPECT_TRUE(area->get_Position().isEqualTo(AcGePoint3d(0, 50, 0)));
  EXPECT_TRUE(area->get_EndPoint().isEqualTo(AcGePoint3d(0, 100, 0)));
  EXPECT_EQ(area->get_Xdir(), AcGeVector3d(1, 0, 0));
  EXPECT_EQ(area->get_LoadXdir(), AcGeVector3d(1, 0, 0));
}

TEST_F(PosArea, WithoutTheCompanionNoGripsAndExplodeAnswersOne) {
  Opened<TRV_CPosArea> area(addArea(), AcDb::kForRead);
  AcDbGripDataPtrArray grips;
  area->getGripPoints(grips, 1.0, 1, AcGeVector3d::kZAxis, 0);
  EXPECT_EQ(grips.length(), 0);
  AcGePoint3dArray stretch;
  area->getStretchPoints(stretch);
  EXPECT_EQ(stretch.length(), 0);
  AcDbVoidPtrArray exploded;
  EXPECT_EQ(area->explode(exploded), Acad::eNotImplementedYet);
  // The same area answers differently from here on, so the companion is consulted at the time of
  // the call and not when the area is made.
  PosCompanion companion;
  area->getStretchPoints(stretch);
  EXPECT_EQ(stretch.length(), 3);  // the companion's point, start, end
}

}  // namespace
