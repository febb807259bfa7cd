// Extents, intersections, object snaps and closest points of a custom entity answered from
// its own graphics, asked through the host's entry points.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "AcDbArc.h"
#include "AcDbCircle.h"
#include "AcDbDatabase.h"
#include "AcDbExtents.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbLine.h"
#include "AcDbSymbolTableRecord.h"
#include "AcGiTextStyle.h"
#include "AcRxClass.h"
#include "CaptureFixtureEntity.h"
#include "DrawingEntities.h"
#include "HostMessageBoxes.h"
#include "RecordingViewportDraw.h"
#include "TRV_CGiViewportDraw.h"
#include "TRV_CGiWorldDraw.h"
#include "TestGeometry.h"
#include "gl_tolerances.h"
#include "trv_capturequeries.h"

namespace {

// Asks custom entities for extents, intersections, object snaps and closest points through the
// host's entry points and compares the results with points worked out by hand. The entity draws
// either the fixture's standard picture or a function given by the test, and the answer is formed
// from the captured pieces. Point sets are sorted before comparing, except where the order is
// itself under test. The fixture registers the runtime classes before any entity is made, works in
// its own database, and ends each test by requiring that no message box was shown.
constexpr double kTol = 1e-9;

// The points in a fixed order (by x, then y), for comparing sets of points.
std::vector<AcGePoint3d> sorted(const AcGePoint3dArray& points) {
  std::vector<AcGePoint3d> list;
  for (int i = 0; i < points.length(); ++i) list.push_back(points[i]);
  std::sort(list.begin(), list.end(), [](const AcGePoint3d& a, const AcGePoint3d& b) {
    // Two x values within 1e-9 count as equal and leave the decision to y, so rounding in x cannot
    // swap points such as (10, 0) and (10, 5).
    return a.x < b.x - kTol || (std::abs(a.x - b.x) <= kTol && a.y < b.y - kTol);
  });
  return list;
}

// Only the found points are sorted, so the expected list must already be written in order of x and
// then y. Duplicates count, and each z must be 0. The size check leaves only this helper when it
// fails; the calling test goes on.
void expectPoints(const AcGePoint3dArray& points, const std::vector<AcGePoint3d>& expected) {
  const std::vector<AcGePoint3d> got = sorted(points);
  ASSERT_EQ(got.size(), expected.size());
  for (std::size_t i = 0; i < got.size(); ++i) EXPECT_POINT(got[i], expected[i].x, expected[i].y, 0);
}

class CaptureQueries : public testing::Test {
 protected:
  void SetUp() override {
    host::MessageBoxes::reset();
    CaptureFixtureEntity::rxInit();
    TRV_CGiWorldDraw::rxInit();
    TRV_CGiViewportDraw::rxInit();
    // Has to follow the three registrations, because it links the newly registered classes into
    // the class tree.
    acrxBuildClassHierarchy();
    m_previous = acdbHostApplicationServices()->workingDatabase();
    acdbHostApplicationServices()->setWorkingDatabase(&m_db);
  }
  void TearDown() override {
    // Done while m_db is still alive, so the host is not left with a pointer to a destroyed
    // database.
    acdbHostApplicationServices()->setWorkingDatabase(m_previous);
    // The queries report no failure of the host's entities as boxes.
    EXPECT_TRUE(host::MessageBoxes::log().empty());
    host::MessageBoxes::reset();
  }

  // An entity appended to a block belongs to the database, so the tests go on using the returned
  // pointer but do not delete it.
  template <class T>
  T* add(T* entity) {
    return testsupport::appendEntity(m_db.modelSpaceId(), entity);
  }
  // With deferred set, the entity leaves its picture to the viewport draw, so the capture has to
  // take the second path to get the same pieces.
  CaptureFixtureEntity* addFixture(bool deferred = false) {
    auto* entity = new CaptureFixtureEntity();
    entity->deferred = deferred;
    return add(entity);
  }
  // The function is stored in the entity and run whenever a query draws it, so whatever it
  // captures by reference must still exist at that time.
  CaptureFixtureEntity* addDrawing(std::function<void(AcGiCommonDraw&, AcGiGeometry&)> draw) {
    auto* entity = new CaptureFixtureEntity();
    entity->customDraw = std::move(draw);
    return add(entity);
  }

  AcDbDatabase m_db;
  AcDbDatabase* m_previous = nullptr;
};

void line(AcGiGeometry& geometry, double x1, double y1, double x2, double y2) {
  const AcGePoint3d points[2] = {AcGePoint3d(x1, y1, 0), AcGePoint3d(x2, y2, 0)};
  geometry.polyline(2, points);
}

// The upper half circle of radius 1 about the origin turned a quarter clockwise: captured
// with the reference vector (0, -1, 0) and the angles 0 to pi, it is the half right of the
// Y axis.
void turnedHalfCircle(AcGiCommonDraw&, AcGiGeometry& geometry) {
  AcGeMatrix3d turn;
  // A turn by -90 degrees takes the X axis (1, 0) to (0, -1). The arc drawn next therefore starts
  // at (0, -1), passes (1, 0) and ends at (0, 1).
  turn.setToRotation(-GL_PI / 2, AcGeVector3d::kZAxis);
  geometry.pushModelTransform(turn);
  geometry.circularArc(AcGePoint3d(0, 0, 0), 1.0, AcGeVector3d::kZAxis, AcGeVector3d::kXAxis, GL_PI);
  // Matches the push above, so that nothing drawn afterwards is turned as well.
  geometry.popModelTransform();
}

TEST_F(CaptureQueries, ExtentsCoverEveryDrawnPieceAndTextCornerInEitherDraw) {
  // Both paths must give the same box: a deferring entity is drawn a second time through a
  // viewport draw, and nothing of its picture may be lost.
  for (bool deferred : {false, true}) {
    CaptureFixtureEntity* entity = addFixture(deferred);
    AcDbExtents extents;
    ASSERT_EQ(entity->getGeomExtents(extents), Acad::eOk);
    EXPECT_POINT(extents.minPoint(), 0, -1, 0);
    // The 21 and the -1 above come from the circle of radius 1 about (20, 0), so the whole circle
    // counts and not just its centre.
    EXPECT_POINT(extents.maxPoint(), 21, 9, 0);
    // A world draw that answers true is not asked for a viewport draw.
    EXPECT_EQ(entity->viewportDraws, deferred ? 1 : 0);
  }
}

TEST_F(CaptureQueries, ExtentsAreOnlyExtendedAndUntouchedByAnEntityThatDrawsNothing) {
  AcDbExtents extents;
  extents.addPoint(AcGePoint3d(-5, 2, 0));
  ASSERT_EQ(addFixture()->getGeomExtents(extents), Acad::eOk);
  // The x of -5 is the starting point's and the y of -1 the entity's, so the old box was kept and
  // widened.
  EXPECT_POINT(extents.minPoint(), -5, -1, 0);

  AcDbExtents untouched;
  untouched.addPoint(AcGePoint3d(1, 1, 0));
  addDrawing([](AcGiCommonDraw&, AcGiGeometry&) {})->getGeomExtents(untouched);
  EXPECT_POINT(untouched.minPoint(), 1, 1, 0);
  EXPECT_POINT(untouched.maxPoint(), 1, 1, 0);
}

// An arc takes part in the extents in its own plane, but in the other queries as the host
// arc of its stored angles in the XY plane.
TEST_F(CaptureQueries, AnArcWithAnotherReferenceVectorKeepsItsPlaceOnlyInTheExtents) {
  CaptureFixtureEntity* entity = addDrawing(turnedHalfCircle);
  AcDbExtents extents;
  entity->getGeomExtents(extents);
  EXPECT_POINT(extents.minPoint(), 0, -1, 0);
  EXPECT_POINT(extents.maxPoint(), 1, 1, 0);

  AcGePoint3dArray ends;
  AcDbIntArray ids;
  entity->getOsnapPoints(AcDb::kOsModeEnd, 0, AcGePoint3d(), AcGePoint3d(), AcGeMatrix3d(), ends, ids);
  // These are the ends of the arc before the turn, at angles 0 and pi. The turned arc would end at
  // (0, -1) and (0, 1).
  expectPoints(ends, {AcGePoint3d(-1, 0, 0), AcGePoint3d(1, 0, 0)});

  AcDbLine across(AcGePoint3d(-2, 0.5, 0), AcGePoint3d(2, 0.5, 0));
  AcGePoint3dArray crossings;
  entity->intersectWith(&across, AcDb::kOnBothOperands, crossings);
  // On the unit circle at y = 0.5, x is the root of 1 - 0.25, about 0.866. The turned half would
  // be met only on the positive side, so two crossings show that the unturned arc was used.
  const double x = std::sqrt(0.75);
  expectPoints(crossings, {AcGePoint3d(-x, 0.5, 0), AcGePoint3d(x, 0.5, 0)});
}

TEST_F(CaptureQueries, ATextAddsToTheExtentsOnly) {
  CaptureFixtureEntity* entity = addDrawing([](AcGiCommonDraw&, AcGiGeometry& geometry) {
    AcGiTextStyle style;
    style.setTextSize(1.0);
    geometry.text(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, AcGeVector3d::kXAxis, "TEXT", -1, Adesk::kFalse, style);
  });
  AcDbExtents extents;
  entity->getGeomExtents(extents);
  // The four letters at height 1 make a box 2.4 wide, that is 0.6 for each letter.
  EXPECT_POINT(extents.maxPoint(), 2.4, 1, 0);

  AcDbLine across(AcGePoint3d(-1, 0.5, 0), AcGePoint3d(5, 0.5, 0));
  AcGePoint3dArray points;
  AcDbIntArray ids;
  entity->intersectWith(&across, AcDb::kOnBothOperands, points);
  entity->getOsnapPoints(AcDb::kOsModeEnd, 0, AcGePoint3d(), AcGePoint3d(), AcGeMatrix3d(), points, ids);
  // Both queries append to the same array, so its being empty covers the two of them.
  EXPECT_EQ(points.length(), 0);
  AcGePoint3d closest(7, 7, 7);
  entity->getClosestPointTo(AcGePoint3d(1, 1, 0), closest);
  // With no segment or arc to measure against, the query leaves the caller's point as it was.
  EXPECT_EQ(closest, AcGePoint3d(7, 7, 7));
}

TEST_F(CaptureQueries, IntersectionsWithAHostEntityUseThePiecesOfTheMarker) {
  CaptureFixtureEntity* entity = addFixture();
  // At y = 0.5 this line meets the upright segment at x = 10 and the circle about (20, 0). The
  // arc, which starts at y = 5, is out of its reach.
  AcDbLine* across = add(new AcDbLine(AcGePoint3d(-5, 0.5, 0), AcGePoint3d(25, 0.5, 0)));
  // Half the chord of a circle of radius 1, cut 0.5 above its centre.
  const double dx = std::sqrt(0.75);
  struct Case {
    int marker;
    std::vector<AcGePoint3d> points;
  };
  const Case cases[] = {
      {static_cast<int>(0x80000000u),
       {AcGePoint3d(10, 0.5, 0), AcGePoint3d(20 - dx, 0.5, 0), AcGePoint3d(20 + dx, 0.5, 0)}},
      {1, {AcGePoint3d(10, 0.5, 0)}},
      {3, {AcGePoint3d(20 - dx, 0.5, 0), AcGePoint3d(20 + dx, 0.5, 0)}},
      {4, {}},
      {0, {}},  // everything is drawn under a marker
  };
  for (const Case& c : cases) {
    AcGePoint3dArray points;
    points.append(AcGePoint3d(-100, -100, 0));  // kept: points are only appended
    ASSERT_EQ(entity->intersectWith(across, AcDb::kOnBothOperands, points, c.marker, 0), Acad::eOk);
    ASSERT_GE(points.length(), 1);
    EXPECT_POINT(points[0], -100, -100, 0);
    // The starting point has done its duty and must go before the comparison, which would
    // otherwise count it as a crossing.
    points.removeAt(0);
    SCOPED_TRACE(c.marker);
    expectPoints(points, c.points);
  }
}

TEST_F(CaptureQueries, MarkerZeroIntersectsWhatIsDrawnBeforeAnyMarker) {
  CaptureFixtureEntity* entity = addDrawing([](AcGiCommonDraw& draw, AcGiGeometry& geometry) {
    line(geometry, 1, -1, 1, 1);
    draw.subEntityTraits().setSelectionMarker(1);
    line(geometry, 2, -1, 2, 1);
  });
  // The line reaches x = 5 and so crosses both drawn segments. Only the one at x = 1 was drawn
  // before a marker was set, and the one at x = 2 must be left out.
  AcDbLine across(AcGePoint3d(0, 0, 0), AcGePoint3d(5, 0, 0));
  AcGePoint3dArray points;
  entity->intersectWith(&across, AcDb::kOnBothOperands, points, 0, 0);
  expectPoints(points, {AcGePoint3d(1, 0, 0)});
}

TEST_F(CaptureQueries, AHostLineAskedForItsCrossingsWithACustomEntityAsksTheEntity) {
  CaptureFixtureEntity* entity = addDrawing([](AcGiCommonDraw&, AcGiGeometry& geometry) {
    line(geometry, 1, -1, 1, 1);
  });
  AcDbLine across(AcGePoint3d(0, 0, 0), AcGePoint3d(5, 0, 0));
  AcGePoint3dArray points;
  // Here the host's line is the one asked and the custom entity is the argument, the reverse of
  // the calls above.
  ASSERT_EQ(across.intersectWith(entity, AcDb::kOnBothOperands, points), Acad::eOk);
  expectPoints(points, {AcGePoint3d(1, 0, 0)});
}

// Two custom entities: both are captured and their pieces meet pair by pair, segments with
// segments first, then arcs with arcs, then each one's segments with the other's arcs.
TEST_F(CaptureQueries, TwoCustomEntitiesIntersectPieceByPiece) {
  CaptureFixtureEntity* a = addFixture();
  CaptureFixtureEntity* b = addDrawing([](AcGiCommonDraw&, AcGiGeometry& geometry) {
    line(geometry, 5, -2, 5, 10);
    geometry.circle(AcGePoint3d(10, 0, 0), 1.0, AcGeVector3d::kZAxis);
  });
  AcGePoint3dArray points;
  ASSERT_EQ(a->intersectWith(b, AcDb::kOnBothOperands, points, static_cast<int>(0x80000000u), 0), Acad::eOk);
  // Compared by index and not through expectPoints, which sorts and would hide a change in the
  // order of the pairs.
  ASSERT_EQ(points.length(), 4);
  EXPECT_POINT(points[0], 5, 0, 0);  // A's line with B's line
  // B's circle has radius 1 about (10, 0), where A's two segments meet. It cuts the level one at
  // (9, 0) and the upright one at (10, 1); its other axis points lie beyond the segments.
  EXPECT_POINT(points[1], 9, 0, 0);  // A's lines with B's circle
  EXPECT_POINT(points[2], 10, 1, 0);
  // A's arc is the upper half of radius 2 about (5, 5), so B's line at x = 5 meets it at the top
  // only. The point (5, 3) belongs to the missing lower half.
  EXPECT_POINT(points[3], 5, 7, 0);  // B's line with A's arc

  // Each entity is captured under its own marker: A's pieces are all numbered, B's not.
  AcGePoint3dArray none;
  a->intersectWith(b, AcDb::kOnBothOperands, none, 0, 0);
  // B has pieces under marker 0 but A has none, and one empty side is enough for an empty result.
  EXPECT_EQ(none.length(), 0);
}

TEST_F(CaptureQueries, EachSnapModeComesFromTheHostsLineAndArcSnapsOfTheMarkedPieces) {
  CaptureFixtureEntity* entity = addFixture();
  const int all = static_cast<int>(0x80000000u);
  struct Case {
    AcDb::OsnapMode mode;
    int marker;
    std::vector<AcGePoint3d> points;
  };
  // The corner (10, 0) is expected twice for the end snap, since each segment gives its own ends
  // and duplicates are not removed. The quadrant case has three points because the half circle
  // lacks its lowest one, (5, 3).
  const Case cases[] = {
      {AcDb::kOsModeEnd,
       1,
       {AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0), AcGePoint3d(10, 0, 0), AcGePoint3d(10, 5, 0)}},
      {AcDb::kOsModeMid, 1, {AcGePoint3d(5, 0, 0), AcGePoint3d(10, 2.5, 0)}},
      {AcDb::kOsModeEnd, 2, {AcGePoint3d(3, 5, 0), AcGePoint3d(7, 5, 0)}},
      {AcDb::kOsModeMid, 2, {AcGePoint3d(5, 7, 0)}},
      {AcDb::kOsModeCen, 2, {AcGePoint3d(5, 5, 0)}},
      {AcDb::kOsModeCen, 3, {AcGePoint3d(20, 0, 0)}},
      {AcDb::kOsModeQuad, 2, {AcGePoint3d(3, 5, 0), AcGePoint3d(5, 7, 0), AcGePoint3d(7, 5, 0)}},
      {AcDb::kOsModeNear, 1, {AcGePoint3d(4, 0, 0), AcGePoint3d(10, 1, 0)}},
      {AcDb::kOsModePerp, 1, {AcGePoint3d(6, 0, 0), AcGePoint3d(10, 3, 0)}},
      {AcDb::kOsModeEnd, 4, {}},  // a text has no snaps
      {AcDb::kOsModeMid,
       5,
       {AcGePoint3d(12, 3, 0), AcGePoint3d(14, 2, 0), AcGePoint3d(14, 4, 0), AcGePoint3d(16, 3, 0)}},
      {AcDb::kOsModeCen, all, {AcGePoint3d(5, 5, 0), AcGePoint3d(20, 0, 0)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " marker " << c.marker);
    AcGePoint3dArray points;
    AcDbIntArray ids;
    // The two points differ so that each mode shows which one it uses. Near drops (4, 1) onto the
    // segments, giving (4, 0) and (10, 1), while perpendicular drops (6, 3), giving (6, 0) and
    // (10, 3).
    ASSERT_EQ(entity->getOsnapPoints(c.mode, c.marker, AcGePoint3d(4, 1, 0), AcGePoint3d(6, 3, 0), AcGeMatrix3d(),
                                     points, ids),
              Acad::eOk);
    expectPoints(points, c.points);
  }
}

TEST_F(CaptureQueries, TheClosestPointIsOnTheNearestPieceSegmentsFirst) {
  CaptureFixtureEntity* entity = addFixture();
  AcGePoint3d closest;
  ASSERT_EQ(entity->getClosestPointTo(AcGePoint3d(5, -3, 0), closest), Acad::eOk);
  EXPECT_POINT(closest, 5, 0, 0);
  entity->getClosestPointTo(AcGePoint3d(5, 9, 0), closest);
  // From (5, 9) the top of the arc is 2 away, nearer than the segment on the X axis at 9.
  EXPECT_POINT(closest, 5, 7, 0);
  entity->getClosestPointTo(AcGePoint3d(23, 0, 0), closest);
  EXPECT_POINT(closest, 21, 0, 0);

  // At the same distance the segment wins over the circle, being met first.
  CaptureFixtureEntity* tie = addDrawing([](AcGiCommonDraw&, AcGiGeometry& geometry) {
    // The circle is drawn first on purpose: the segment still wins, so the order is that of the
    // kinds of piece and not of drawing.
    geometry.circle(AcGePoint3d(0, 0, 0), 1.0, AcGeVector3d::kZAxis);
    line(geometry, -5, -1, 5, -1);
  });
  // Seen from the centre, every point of the circle is 1 away, and so is the segment's nearest
  // point (0, -1).
  tie->getClosestPointTo(AcGePoint3d(0, 0, 0), closest);
  EXPECT_POINT(closest, 0, -1, 0);

  // Extended, the segment reaches beyond its end.
  CaptureFixtureEntity* shortLine =
      addDrawing([](AcGiCommonDraw&, AcGiGeometry& geometry) { line(geometry, 0, 0, 1, 0); });
  // Without extending, the foot (5, 0) lies past the end of the segment, so the answer is held at
  // the end point (1, 0).
  shortLine->getClosestPointTo(AcGePoint3d(5, 1, 0), closest, Adesk::kFalse);
  EXPECT_POINT(closest, 1, 0, 0);
  shortLine->getClosestPointTo(AcGePoint3d(5, 1, 0), closest, Adesk::kTrue);
  EXPECT_POINT(closest, 5, 0, 0);

  AcGePoint3d kept(3, 3, 3);
  addDrawing([](AcGiCommonDraw&, AcGiGeometry&) {})->getClosestPointTo(AcGePoint3d(0, 0, 0), kept);
  EXPECT_EQ(kept, AcGePoint3d(3, 3, 3));
}

TEST_F(CaptureQueries, ADeferringEntityIsDrawnInTheViewportTheCompanionReports) {
  CaptureFixtureEntity* entity = addFixture(true);
  companion::InstalledViewportDraw installed;
  AcGePoint3dArray points;
  AcDbIntArray ids;
  entity->getOsnapPoints(AcDb::kOsModeCen, static_cast<int>(0x80000000u), AcGePoint3d(), AcGePoint3d(), AcGeMatrix3d(),
                         points, ids);
  expectPoints(points, {AcGePoint3d(5, 5, 0), AcGePoint3d(20, 0, 0)});
  // One query asks the companion for its viewport once and draws the entity in it once.
  EXPECT_EQ(installed.calls(), 1);
  EXPECT_EQ(entity->viewportDraws, 1);
}

// The drawn entity sees what the capture is for.
TEST_F(CaptureQueries, TheEntityIsDrawnWithTheRegenTypeOfTheQuery) {
  // The entity keeps a reference to this vector and lives on in m_db after the test body ends, so
  // it must not be drawn again during teardown.
  std::vector<int> seen;
  CaptureFixtureEntity* entity =
      addDrawing([&seen](AcGiCommonDraw& draw, AcGiGeometry&) { seen.push_back(static_cast<int>(draw.regenType())); });
  AcDbExtents extents;
  AcGePoint3dArray points;
  AcDbIntArray ids;
  AcGePoint3d closest;
  AcDbLine other(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
  entity->intersectWith(&other, AcDb::kOnBothOperands, points);
  entity->getOsnapPoints(AcDb::kOsModeEnd, 0, AcGePoint3d(), AcGePoint3d(), AcGeMatrix3d(), points, ids);
  entity->getGeomExtents(extents);
  entity->getClosestPointTo(AcGePoint3d(), closest);
  // The numbers follow the order of the calls: intersection 11, snap 12, extents 13, closest point
  // 15. One entry for each query also shows that an entity finished by its world draw is drawn
  // only once.
  EXPECT_EQ(seen, (std::vector<int>{11, 12, 13, 15}));
}

}  // namespace
