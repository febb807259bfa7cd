// The grid axis as a curve: queries, grips and stretch, snaps, intersections, transformation,
// offset, split, explode and listing.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "AcDbCircle.h"
#include "AcDbLine.h"
#include "AcDbSymbolTable.h"
#include "AcDbSymbolTableRecord.h"
#include "AcDbText.h"
#include "AcGePlane.h"
#include "AxisFixture.h"
#include "HostCommandLine.h"
#include "HostRecordingDraw.h"
#include "SheetViewports.h"
#include "TRV_CAxis.h"

namespace {

using AxisEdit = AxisFixture;

AcGePoint3d pt(double x, double y, double z = 0.0) { return AcGePoint3d(x, y, z); }

// The axes of an offset or split, owned by the test.
std::vector<TRV_CAxis*> axesOf(const AcDbVoidPtrArray& curves) {
  // The array holds bare void pointers, so the cast is unchecked: pass only what an axis's
  // getOffsetCurves or getSplitCurves has filled in.
  std::vector<TRV_CAxis*> axes;
  for (int i = 0; i < curves.length(); ++i) axes.push_back(static_cast<TRV_CAxis*>(curves[i]));
  return axes;
}

// Deletes through AcDbEntity, whose virtual destructor serves lines, circles, texts and axes
// alike. The length goes back to zero because the dangling pointers must not be met again when the
// same array is handed to the next call, as the split test does.
void deleteAll(AcDbVoidPtrArray& entities) {
  for (int i = 0; i < entities.length(); ++i) delete static_cast<AcDbEntity*>(entities[i]);
  entities.setLogicalLength(0);
}

TEST_F(AxisEdit, ItAnswersAsTheSegmentFromStartToEnd) {
  const TRV_CAxis axis(pt(2, 1), pt(12, 1));
  double param = -1.0;
  AcGePoint3d point;
  AcGeVector3d vector;
  EXPECT_TRUE(axis.isPlanar());
  EXPECT_FALSE(axis.isClosed());
  EXPECT_FALSE(axis.isPeriodic());
  AcGePlane plane;
  // Starts at the opposite of the expected answer, so the check below shows that getPlane wrote
  // it.
  AcDb::Planarity planarity = AcDb::kNonPlanar;
  EXPECT_EQ(axis.getPlane(plane, planarity), Acad::eOk);
  EXPECT_EQ(planarity, AcDb::kPlanar);
  EXPECT_TRUE(plane.normal().isEqualTo(AcGeVector3d(0, 0, 1)));
  EXPECT_EQ(axis.getStartParam(param), Acad::eOk);
  EXPECT_EQ(param, 0.0);
  EXPECT_EQ(axis.getEndParam(param), Acad::eOk);
  EXPECT_EQ(param, 1.0);
  // The parameter runs from 0 to 1 over the whole length: a quarter of the way from x = 2 to x =
  // 12 is 2 + 0.25 * 10 = 4.5.
  EXPECT_EQ(axis.getPointAtParam(0.25, point), Acad::eOk);
  EXPECT_TRUE(point.isEqualTo(pt(4.5, 1)));
  // The inverse of the call above: (9.5 - 2) / 10 = 0.75.
  EXPECT_EQ(axis.getParamAtPoint(pt(9.5, 1), param), Acad::eOk);
  EXPECT_NEAR(param, 0.75, 1e-12);
  // The derivative is the end minus the start, not a unit vector, and it is the same everywhere.
  // The point passed in lies far off the axis and makes no difference.
  EXPECT_EQ(axis.getFirstDeriv(pt(100, 100), vector), Acad::eOk);
  EXPECT_TRUE(vector.isEqualTo(AcGeVector3d(10, 0, 0)));
  // The extend argument is ignored: the segment's own closest point.
  EXPECT_EQ(axis.getClosestPointTo(pt(20, 5), point, Adesk::kTrue), Acad::eOk);
  EXPECT_TRUE(point.isEqualTo(pt(12, 1)));
  // Here the point is projected along the given direction instead of squarely: from (5, 4, 3),
  // three steps back along (0, 1, 1) give (5, 1, 0), which is on the axis. A square projection
  // would reach the same x and y here, so the direction matters only for the path taken.
  EXPECT_EQ(axis.getClosestPointTo(pt(5, 4, 3), AcGeVector3d(0, 1, 1), point), Acad::eOk);
  EXPECT_TRUE(point.isEqualTo(pt(5, 1))) << point.x << " " << point.y << " " << point.z;
  // No distances, no extending: the outputs stay as they were.
  double dist = 7.0;
  point = pt(3, 3);
  EXPECT_EQ(axis.getDistAtParam(0.5, dist), Acad::eNotImplementedYet);
  EXPECT_EQ(axis.getParamAtDist(1.0, dist), Acad::eNotImplementedYet);
  EXPECT_EQ(axis.getDistAtPoint(pt(3, 1), dist), Acad::eNotImplementedYet);
  EXPECT_EQ(axis.getPointAtDist(1.0, point), Acad::eNotImplementedYet);
  EXPECT_EQ(dist, 7.0);
  EXPECT_TRUE(point.isEqualTo(pt(3, 3)));
  // A second axis that is not const, since extend is a modifying call. Its two overloads refuse
  // with different statuses, and the start point must not move in either case.
  TRV_CAxis editable(pt(2, 1), pt(12, 1));
  EXPECT_EQ(editable.extend(2.0), Acad::eInvalidInput);
  EXPECT_EQ(editable.extend(Adesk::kTrue, pt(0, 1)), Acad::eNotImplementedYet);
  EXPECT_TRUE(editable.startPoint().isEqualTo(pt(2, 1)));
}

TEST_F(AxisEdit, GripsMoveTheEndsOrTheWholeAxisWithinItsPlane) {
  TRV_CAxis axis(pt(0, 0), pt(10, 0));
  AcGePoint3dArray grips;
  AcDbIntArray modes, ids;
  ASSERT_EQ(axis.getGripPoints(grips, modes, ids), Acad::eOk);
  ASSERT_EQ(grips.length(), 3);
  // The order is start, end, midpoint. The indices in the cases below refer to these positions.
  EXPECT_TRUE(grips[2].isEqualTo(pt(5, 0)));
  AcGePoint3dArray stretch;
  axis.getStretchPoints(stretch, modes, ids);
  EXPECT_EQ(stretch.length(), 3);

  // One move of a fresh axis from (0, 0) to (10, 0): the grip indices, the offset, which of the
  // two move calls is used, and where both ends must be afterwards.
  struct Case {
    const char* what;
    std::vector<int> indices;
    AcGeVector3d offset;
    bool stretching;
    AcGePoint3d start, end;
  };
  // The midpoint grip counts only when it is moved by itself with moveGripPointsAt. With {0, 2}
  // the start goes to (1, 1) and the end stays at (10, 0). In the lifted case the offset (0, 2, 5)
  // loses its z, so the end comes to (10, 2, 0) and the axis stays in its plane.
  const Case cases[] = {
      {"start onto the end is refused", {0}, {10, 0, 0}, false, {0, 0, 0}, {10, 0, 0}},
      {"the end, its lift dropped", {1}, {0, 2, 5}, false, {0, 0, 0}, {10, 2, 0}},
      {"the midpoint alone moves the axis", {2}, {1, 1, 0}, false, {1, 1, 0}, {11, 1, 0}},
      {"the midpoint with the start moves the start only", {0, 2}, {1, 1, 0}, false, {1, 1, 0}, {10, 0, 0}},
      {"other grips are ignored", {5}, {1, 1, 0}, false, {0, 0, 0}, {10, 0, 0}},
      {"stretching both ends", {0, 1, 2}, {0, 3, 0}, true, {0, 3, 0}, {10, 3, 0}},
      {"stretching the midpoint does nothing", {2}, {0, 3, 0}, true, {0, 0, 0}, {10, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new axis for each case, so that the moves do not add up.
    TRV_CAxis moved(pt(0, 0), pt(10, 0));
    AcDbIntArray indices;
    for (int index : c.indices) indices.append(index);
    const Acad::ErrorStatus es =
        c.stretching ? moved.moveStretchPointsAt(indices, c.offset) : moved.moveGripPointsAt(indices, c.offset);
    // A refused or ignored move also returns eOk. Callers cannot tell it from the status, so the
    // end points are what is compared.
    EXPECT_EQ(es, Acad::eOk);
    EXPECT_TRUE(moved.startPoint().isEqualTo(c.start));
    EXPECT_TRUE(moved.endPoint().isEqualTo(c.end));
  }
}

TEST_F(AxisEdit, SnapsToItsEndsMidpointPerpendicularAndNearestPoint) {
  const TRV_CAxis axis(pt(0, 0), pt(10, 0));
  struct Case {
    AcDb::OsnapMode mode;
    std::vector<AcGePoint3d> points;
  };
  // The expected points follow from the pick point (3, 2) and the last point (14, -6) passed
  // below. Near drops the pick point onto the axis at (3, 0). Perpendicular drops the last point
  // onto y = 0 at (14, 0), although the axis stops at x = 10. A mode that has no points here still
  // returns eOk with an empty array.
  const Case cases[] = {
      {AcDb::kOsModeEnd, {pt(0, 0), pt(10, 0)}},
      {AcDb::kOsModeMid, {pt(5, 0)}},
      {AcDb::kOsModePerp, {pt(14, 0)}},  // on the line beyond the end, from the last point
      {AcDb::kOsModeNear, {pt(3, 0)}},   // from the pick point
      {AcDb::kOsModeCen, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    AcGePoint3dArray points;
    AcDbIntArray ids;
    EXPECT_EQ(axis.getOsnapPoints(c.mode, 0, pt(3, 2), pt(14, -6), AcGeMatrix3d(), points, ids), Acad::eOk);
    // The lengths must agree before the loop, which indexes both lists with the same i.
    ASSERT_EQ(points.length(), static_cast<int>(c.points.size()));
    for (int i = 0; i < points.length(); ++i) EXPECT_TRUE(points[i].isEqualTo(c.points[i]));
  }
}

TEST_F(AxisEdit, IntersectionsAreTheLinesAndTransformKeepsTheNormal) {
  TRV_CAxis axis(pt(0, 0), pt(10, 0));
  AcGePoint3dArray points;
  // A null entity is answered with a status instead of being dereferenced. The status is compared
  // by its number.
  EXPECT_EQ(axis.intersectWith(nullptr, AcDb::kOnBothOperands, points), static_cast<Acad::ErrorStatus>(20));
  const AcDbLine crossing(pt(4, -2), pt(4, 2));
  EXPECT_EQ(axis.intersectWith(&crossing, AcDb::kOnBothOperands, points), Acad::eOk);
  ASSERT_EQ(points.length(), 1);
  EXPECT_TRUE(points[0].isEqualTo(pt(4, 0)));
  // Not reaching: still eOk, and no point.
  const AcDbLine apart(pt(20, -2), pt(20, 2));
  // Emptied first, so that the check below sees only what this call adds and not the crossing at
  // (4, 0).
  points.setLogicalLength(0);
  EXPECT_EQ(axis.intersectWith(&apart, AcDb::kOnBothOperands, points), Acad::eOk);
  EXPECT_TRUE(points.isEmpty());

  // The right-hand matrix acts first: a quarter turn about the x axis, then the shift by (1, 2,
  // 0). The end (10, 0, 0) lies on the turning axis, so only the shift moves it, to (11, 2, 0).
  // The turn would take the normal (0, 0, 1) to (0, -1, 0), which makes it visible that
  // transformBy leaves the normal alone.
  const AcGeMatrix3d turn = AcGeMatrix3d::rotation(std::numbers::pi / 2, AcGeVector3d(1, 0, 0), pt(0, 0));
  EXPECT_EQ(axis.transformBy(AcGeMatrix3d::translation(AcGeVector3d(1, 2, 0)) * turn), Acad::eOk);
  EXPECT_TRUE(axis.endPoint().isEqualTo(pt(11, 2)));
  EXPECT_TRUE(axis.normal().isEqualTo(AcGeVector3d(0, 0, 1)));
}

TEST_F(AxisEdit, OffsetGoesToTheOtherSideThanALinesAndSplitCutsTheWholeAxisEachTime) {
  TRV_CAxis axis(pt(0, 0), pt(10, 0));
  axis.setPosNumber("7");
  axis.setCaptionEnd(1);
  axis.setColorIndex(4);
  // A real line is offset by the same distance to find its side. The axis is then expected at the
  // negated y, so the test does not depend on which side the line chooses.
  AcDbVoidPtrArray lineOffsets;
  AcDbLine(pt(0, 0), pt(10, 0)).getOffsetCurves(1.0, lineOffsets);
  ASSERT_EQ(lineOffsets.length(), 1);
  // Read before deleteAll, which frees the line.
  const double lineSide = static_cast<AcDbLine*>(lineOffsets[0])->startPoint().y;
  deleteAll(lineOffsets);
  AcDbVoidPtrArray offsets;
  ASSERT_EQ(axis.getOffsetCurves(1.0, offsets), Acad::eOk);
  ASSERT_EQ(offsets.length(), 1);
  const TRV_CAxis* offset = axesOf(offsets)[0];
  EXPECT_DOUBLE_EQ(offset->startPoint().y, -lineSide);
  // Label, end caption and colour were set away from their defaults above, so finding them here
  // shows that they were carried over to the new axis.
  EXPECT_STREQ(offset->posNumber(), "7");
  EXPECT_EQ(offset->captionEnd(), 1);
  EXPECT_EQ(offset->colorIndex(), 4);
  deleteAll(offsets);

  struct Piece {
    double from, to;
  };
  AcGeDoubleArray params;
  params.append(0.3);
  params.append(0.7);
  AcDbVoidPtrArray pieces;
  ASSERT_EQ(axis.getSplitCurves(params, pieces), Acad::eOk);
  const std::vector<TRV_CAxis*> split = axesOf(pieces);
  // Each parameter cuts the full axis in two, giving two pieces per parameter: 0.3 gives 0 to 3
  // and 3 to 10, then 0.7 gives 0 to 7 and 7 to 10. The pieces therefore overlap, unlike a split
  // in sequence, which would give three that join end to end.
  const Piece expected[] = {{0, 3}, {3, 10}, {0, 7}, {7, 10}};
  ASSERT_EQ(split.size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_NEAR(split[i]->startPoint().x, expected[i].from, 1e-9) << i;
    EXPECT_NEAR(split[i]->endPoint().x, expected[i].to, 1e-9) << i;
    EXPECT_STREQ(split[i]->posNumber(), "7");
  }
  deleteAll(pieces);
  AcGePoint3dArray at;
  at.append(pt(4, 0));
  // The overload for points cuts the same way: one point gives two pieces, the second starting at
  // that point.
  ASSERT_EQ(axis.getSplitCurves(at, pieces), Acad::eOk);
  ASSERT_EQ(pieces.length(), 2);
  EXPECT_NEAR(axesOf(pieces)[1]->startPoint().x, 4.0, 1e-9);
  deleteAll(pieces);
}

TEST_F(AxisEdit, ExplodeGivesTheLineAndForCircledLabelsTheirCirclesAndTexts) {
  struct Case {
    const char* what;
    int symbol, captionEnd;
    std::vector<const char*> kinds;
  };
  // The line comes first, then a circle and its text for each label shown, the start before the
  // end. Without a symbol no label entities appear, even though the end caption is switched on.
  for (const Case& c : {Case{"circled, both ends", 1, 1, {"AcDbLine", "AcDbCircle", "AcDbText", "AcDbCircle", "AcDbText"}},
                        Case{"circled, start only", 1, 0, {"AcDbLine", "AcDbCircle", "AcDbText"}},
                        Case{"without symbols: its line alone", 0, 1, {"AcDbLine"}}}) {
    SCOPED_TRACE(c.what);
    TRV_CAxis axis(pt(0, 0), pt(0, 10));
    axis.setPosNumber("A");
    axis.setSymbolType(c.symbol);
    axis.setCaptionEnd(c.captionEnd);
    axis.setTextColorIndex(5);
    axis.setLayer("0");
    // The display leaves whether the labels had to be turned to read upright.
    HostRecordingViewportDraw draw;
    axis.viewportDraw(&draw);
    EXPECT_EQ(axis.ExplTurnText(), 1);
    AcDbVoidPtrArray entities;
    ASSERT_EQ(axis.explode(entities), Acad::eOk);
    // Checked before the loop, since c.kinds is indexed by the position of the entity.
    ASSERT_EQ(entities.length(), static_cast<int>(c.kinds.size()));
    for (int i = 0; i < entities.length(); ++i)
      EXPECT_STREQ(static_cast<AcDbEntity*>(entities[i])->isA()->name(), c.kinds[i]);
    // Positions 1 and 2 are the start label's circle and text. They exist only in the circled
    // cases, so the casts depend on this condition.
    if (c.symbol == 1) {
      const auto* circle = static_cast<AcDbCircle*>(entities[1]);
      const auto* text = static_cast<AcDbText*>(entities[2]);
      EXPECT_EQ(circle->linetypeId(), m_db->continuousLinetype());
      // The axis starts at the origin and runs upwards, so the circle lies below it, with its
      // centre one radius from the start: it touches the start point without covering the line.
      EXPECT_NEAR(circle->center().y, -circle->radius(), 1e-12);
      EXPECT_NEAR(text->height(), 0.5, 1e-12);
      EXPECT_EQ(text->colorIndex(), 5);
      EXPECT_STREQ(text->textStringConst(), "A");
      // A vertical axis: its labels read across it, turned to read from left to right.
      EXPECT_NEAR(std::cos(text->rotation()), 1.0, 1e-9);
    }
    deleteAll(entities);
  }
}

TEST_F(AxisEdit, InALayoutWithoutTheCompanionZeroDirectionLabelsExplodeInTheSetupDirection) {
  testsupport::addScaledSheetViewport(m_db, 10.0);
  // The setup direction is 30 degrees, while the axis from (0, 0) to (7, 3) runs at about 23
  // degrees. The text rotation checked below can therefore not come from the axis itself.
  trv_setSetupAngToSetup(std::numbers::pi / 6, m_db);
  TRV_CAxis axis(pt(0, 0), pt(7, 3));
  axis.setAngleZero(1);
  AcDbVoidPtrArray entities;
  ASSERT_EQ(axis.explode(entities), Acad::eOk);
  // A default axis is circled and has its caption at the start only, which gives line, circle and
  // text. The text is thus at position 2.
  ASSERT_EQ(entities.length(), 3);
  EXPECT_NEAR(static_cast<AcDbText*>(entities[2])->rotation(), std::numbers::pi / 6, 1e-9);
  deleteAll(entities);
}

TEST_F(AxisEdit, TheListingNamesPointsStyleAndSettingsAndStopsWithoutItsStyle) {
  TRV_CAxis* axis = addAxis(pt(1, 2), pt(3, 4), "B");
  acdbOpenObject(axis, axis->objectId(), AcDb::kForRead);
  host::CommandLineCapture capture;
  axis->list();
  axis->close();
  const std::string& text = capture.text();
  // Each line is searched for by itself, so its spacing and number format are fixed but the order
  // of the lines is not.
  for (const char* line : {"Startpoint    : X = 1.000000, Y = 2.000000, Z = 0.000000\n",
                           "Endpoint      : X = 3.000000, Y = 4.000000, Z = 0.000000\n", "Textstyle      : Standard\n",
                           "Textheight [mm] : 5.000000\n", "Label   : B\n", "Symbol        : Circle\n",
                           "Caption start        : Yes\n", "Caption end        : No\n",
                           "Direction 0\xB0        : None\n", "Minimum size of symbol        : None\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line << "\nin:\n" << text;

  // A style that no longer opens: nothing after the end point.
  capture.clear();
  // Write access is needed for the setter. The axis is then downgraded so that list() runs on an
  // object open for reading, as it did the first time.
  acdbOpenObject(axis, axis->objectId(), AcDb::kForWrite);
  axis->setTextStyleId(AcDbObjectId::kNull);
  axis->downgradeOpen();
  axis->list();
  axis->close();
  EXPECT_NE(capture.text().find("Endpoint"), std::string::npos);
  EXPECT_EQ(capture.text().find("Textstyle"), std::string::npos);
}

}  // namespace
