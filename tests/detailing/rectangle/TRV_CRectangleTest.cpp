// The rectangle: its constructions, grips and stretch that keep four right angles, offsets of
// either orientation, split, explode, display, snaps, the companion's grips and its records.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "AcDbGripData.h"
#include "AcGeMatrix3d.h"
#include "DrawingEntities.h"
#include "HostDwgItemFiler.h"
#include "HostDxfItemFiler.h"
#include "HostRecordingDraw.h"
#include "TRV_CGripAppData.h"
#include "TRV_CObjSetup.h"
#include "TRV_CRectangle.h"
#include "TRV_CRectangle2ARX.h"
#include "TRV_CSaveProxyDbx.h"
#include "WorkingDrawingTest.h"
#include "trv_recordframe.h"

namespace {

using Corners = std::vector<AcGePoint2d>;

// Reads the vertices in index order, in the polyline's own plane. Elevation and normal are not
// part of the result, so tests that care about them check them separately.
Corners cornersOf(const AcDbPolyline& polyline) {
  Corners corners;
  for (unsigned int i = 0; i < polyline.numVerts(); ++i) {
    AcGePoint2d point;
    polyline.getPointAt(i, point);
    corners.push_back(point);
  }
  return corners;
}

// The ASSERT on the size ends only this helper, before the loop can index past a shorter list; the
// calling test runs on with the failure noted. Order counts as well as position: the same four
// corners started at another vertex fail.
void expectCorners(const AcDbPolyline& polyline, const Corners& expected) {
  const Corners actual = cornersOf(polyline);
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_NEAR(actual[i].x, expected[i].x, 1e-9) << "vertex " << i;
    EXPECT_NEAR(actual[i].y, expected[i].y, 1e-9) << "vertex " << i;
  }
}

// Four vertices, closed, straight, sides of some length meeting at right angles.
void expectRectangle(const AcDbPolyline& polyline) {
  // Ends the helper for any other count, because the loop below reads the corners modulo 4.
  ASSERT_EQ(polyline.numVerts(), 4u);
  EXPECT_TRUE(polyline.isClosed());
  const Corners c = cornersOf(polyline);
  for (unsigned int k = 0; k < 4; ++k) {
    // For k = 3 the indices wrap: the side runs from vertex 3 to vertex 0, the next one from 0 to
    // 1, and the message calls vertex 0 "corner 4".
    const AcGeVector2d side = c[(k + 1) % 4] - c[k];
    const AcGeVector2d next = c[(k + 2) % 4] - c[(k + 1) % 4];
    // A side of zero length has a zero dot product with any other, so without this check a
    // collapsed rectangle would pass the right angle test.
    EXPECT_GT(side.length(), 1e-9) << "side " << k;
    EXPECT_NEAR(side.dotProduct(next), 0.0, 1e-9) << "corner " << k + 1;
    // Starts at a value that must fail, so a call that leaves the bulge unset is noticed.
    double bulge = 1.0;
    polyline.getBulgeAt(k, bulge);
    EXPECT_EQ(bulge, 0.0);
  }
}

// Fixture of the rectangle tests. It registers the class before each case and clears the
// class-wide companion after it; the static helpers build the usual shape and hide the grip
// plumbing.
class Rectangle : public testsupport::WorkingDrawingTest {
 protected:
  void SetUp() override {
    WorkingDrawingTest::SetUp();
    // Registers the class before the hierarchy is built: isKindOf and desc, which the tests use,
    // depend on both, in this order.
    TRV_CRectangle::rxInit();
    acrxBuildClassHierarchy();
    trvRearmReports();
  }
  void TearDown() override {
    // The companion is set for the class, not for one rectangle, so a case that installs one would
    // otherwise pass it on to the next case.
    TRV_CRectangle::setProtExt(nullptr);
    WorkingDrawingTest::TearDown();
  }

  // The clockwise 4 x 2 rectangle of most cases.
  static void makeFourByTwo(TRV_CRectangle& rect) { rect.set2p(AcGePoint2d(0, 0), AcGePoint2d(4, 2), 0); }

  // Takes plain grip numbers: 0 to 3 are the corners, 4 to 7 the sides, 8 the centre. The numbers
  // go through an index array into the application data that this overload of moveGripPointsAt
  // takes, and the hull stays alive until the call has returned.
  static Acad::ErrorStatus moveGrips(TRV_CRectangle& rect, const std::vector<int>& grips, const AcGeVector3d& offset) {
    AcDbIntArray indices;
    for (int g : grips) indices.append(g);
    TRV_CGripAppDataHull hull;
    trvCopyIntArray2AppData(indices, hull);
    return rect.moveGripPointsAt(hull.getGripAddData(), offset, 0);
  }

  // Counts the grips and frees them, since the array holds bare pointers that the caller has to
  // delete. EXPECT is used because ASSERT cannot stand in a function that returns a value.
  static int gripCount(const TRV_CRectangle& rect) {
    AcDbGripDataPtrArray grips;
    EXPECT_EQ(rect.getGripPoints(grips, 1.0, 5, AcGeVector3d::kZAxis, 0), Acad::eOk);
    const int count = grips.length();
    for (int i = 0; i < count; ++i) delete grips[i];
    return count;
  }
};

// ---- construction ----

TEST_F(Rectangle, EachConstructionGivesItsCornersInOrder) {
  // With set3p the side runs from (0,0) to (0,2) and the third point only gives the distance:
  // (4,1) lies 4 away from that side, so the opposite side is at x = 4 and the 1 has no effect.
  const AcGePoint2d p1(0, 0), p2(0, 2), p3(4, 1);
  const struct {
    const char* what;
    std::function<int(TRV_CRectangle&)> make;
    Corners corners;
  } cases[] = {
      {"two corners", [](TRV_CRectangle& r) { return r.set2p(AcGePoint2d(0, 0), AcGePoint2d(4, 2), 0); },
       {{0, 0}, {0, 2}, {4, 2}, {4, 0}}},
      {"a side and the opposite one", [&](TRV_CRectangle& r) { return r.set3p(p1, p2, p3, 0); },
       {{0, 0}, {0, 2}, {4, 2}, {4, 0}}},
      {"a direction, sel 0", [](TRV_CRectangle& r) { return r.set3pDir({0, 0}, {0, 1}, {4, 2}, 0, 0); },
       {{4, 2}, {4, 0}, {0, 0}, {0, 2}}},
      {"sel 4 as sel 0", [](TRV_CRectangle& r) { return r.set3pDir({0, 0}, {0, 1}, {4, 2}, 0, 4); },
       {{4, 2}, {4, 0}, {0, 0}, {0, 2}}},
      {"sel 8 as sel 0", [](TRV_CRectangle& r) { return r.set3pDir({0, 0}, {0, 1}, {4, 2}, 0, 8); },
       {{4, 2}, {4, 0}, {0, 0}, {0, 2}}},
      {"sel 1", [](TRV_CRectangle& r) { return r.set3pDir({0, 0}, {0, 1}, {4, 2}, 0, 1); },
       {{0, 2}, {4, 2}, {4, 0}, {0, 0}}},
      {"sel 2", [](TRV_CRectangle& r) { return r.set3pDir({0, 0}, {0, 1}, {4, 2}, 0, 2); },
       {{0, 0}, {0, 2}, {4, 2}, {4, 0}}},
      {"sel 9 as sel 2", [](TRV_CRectangle& r) { return r.set3pDir({0, 0}, {0, 1}, {4, 2}, 0, 9); },
       {{0, 0}, {0, 2}, {4, 2}, {4, 0}}},
      {"sel -1 as sel 2", [](TRV_CRectangle& r) { return r.set3pDir({0, 0}, {0, 1}, {4, 2}, 0, -1); },
       {{0, 0}, {0, 2}, {4, 2}, {4, 0}}},
      {"sel 3", [](TRV_CRectangle& r) { return r.set3pDir({0, 0}, {0, 1}, {4, 2}, 0, 3); },
       {{4, 0}, {0, 0}, {0, 2}, {4, 2}}},
      {"centre, end side, long side", [](TRV_CRectangle& r) { return r.setCenter({0, 0}, {-2, 0}, {5, 1}, 0); },
       {{2, -1}, {2, 1}, {-2, 1}, {-2, -1}}},
      {"centre and a corner", [](TRV_CRectangle& r) { return r.setCenterDir({0, 0}, {-1, 0}, {2, 1}, 0); },
       {{-2, -1}, {-2, 1}, {2, 1}, {2, -1}}},
      {"base side", [](TRV_CRectangle& r) { return r.setBase({0, 0}, {-2, 0}, {5, 3}, 0); },
       {{2, 0}, {-2, 0}, {-2, 3}, {2, 3}}},
      {"base direction", [](TRV_CRectangle& r) { return r.setBaseDir({0, 0}, {-1, 0}, {2, 3}, 0); },
       {{-2, 0}, {2, 0}, {2, 3}, {-2, 3}}},
  };
  // Vertex order is part of each expectation. In the set3pDir cases sel picks only which corner
  // becomes vertex 0: (4,2) for 0, (0,2) for 1, (0,0) for 2 and (4,0) for 3, clockwise each time.
  // Other constructions run counter-clockwise, such as setCenter and setBaseDir, and that
  // orientation later decides to which side a positive offset goes.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TRV_CRectangle rect;
    // The constructions return 1 when they built the rectangle and 0 when they refused, as the
    // next test shows.
    EXPECT_EQ(c.make(rect), 1);
    expectRectangle(rect);
    expectCorners(rect, c.corners);
  }
}

TEST_F(Rectangle, ConstructionLinesThatDoNotMeetLeaveItUnchanged) {
  // Starts from a known rectangle, so that a refused construction can be told from one that
  // cleared or half replaced the vertices.
  TRV_CRectangle rect;
  makeFourByTwo(rect);
  // Coincident points give no direction to build on.
  EXPECT_EQ(rect.set3p(AcGePoint2d(1, 1), AcGePoint2d(1, 1), AcGePoint2d(5, 5), 0), 0);
  EXPECT_EQ(rect.setCenterDir(AcGePoint2d(1, 1), AcGePoint2d(1, 1), AcGePoint2d(5, 5), 0), 0);
  expectCorners(rect, {{0, 0}, {0, 2}, {4, 2}, {4, 0}});
}

// ---- grips and stretch ----

TEST_F(Rectangle, KeepsFourRightAnglesAfterEveryGripMove) {
  // The offsets mix parts along and across the sides but leave some width and height. Corner 2
  // moved by (-3, -0.5) goes from (4,2) to (1,1.5), which leaves 1 x 1.5. Several entries move
  // more than one grip in a single call, where each step has to hand a valid rectangle to the
  // next.
  const struct {
    std::vector<int> grips;
    AcGeVector3d offset;
  } moves[] = {
      {{0}, {-1, -1, 0}}, {{1}, {0.5, 3, 0}},  {{2}, {-3, -0.5, 0}}, {{3}, {2, 1, 0}},
      {{4}, {-1, 0.5, 0}}, {{5}, {0.3, 1, 0}}, {{6}, {-2, 4, 0}},    {{7}, {0.1, -0.7, 0}},
      {{8}, {3, -2, 0}},  {{0, 2}, {1, 1, 0}}, {{4, 5, 6, 7}, {0.5, 0.25, 0}}, {{0, 5, 8}, {-0.5, 0.5, 0}},
  };
  // An axis-parallel rectangle and one turned by 30 degrees.
  for (const double turn : {0.0, 0.5235987755982988}) {
    for (const auto& move : moves) {
      SCOPED_TRACE(testing::Message() << "turn " << turn << ", first grip " << move.grips[0]);
      TRV_CRectangle rect;
      makeFourByTwo(rect);
      // The offsets stay in world axes while the rectangle turns about its corner at the origin.
      // On the turned one even an offset along x has parts along and across each side, so code
      // that assumed axis-parallel sides would lose the right angles.
      rect.transformBy(AcGeMatrix3d::rotation(turn, AcGeVector3d::kZAxis));
      ASSERT_EQ(moveGrips(rect, move.grips, move.offset), Acad::eOk);
      expectRectangle(rect);
    }
  }
}

TEST_F(Rectangle, AGripMoveKeepsWhatItsGripDoesNotOwn) {
  // Corner 0 moved by (-1,-1) takes its neighbours along, (0,2) to (-1,2) and (4,0) to (4,-1),
  // while (4,2) stays. Side 0 runs along y, so of (-1, 0.5) only the -1 counts, and a move of
  // (0,1) changes nothing. In the last case side 2 takes the -1 in x, from 4 to 3.
  const struct {
    const char* what;
    std::vector<int> grips;
    AcGeVector3d offset;
    Corners corners;
  } cases[] = {
      {"a corner: the opposite corner stays", {0}, {-1, -1, 0}, {{-1, -1}, {-1, 2}, {4, 2}, {4, -1}}},
      {"a side: only its perpendicular part counts", {4}, {-1, 0.5, 0}, {{-1, 0}, {-1, 2}, {4, 2}, {4, 0}}},
      {"a side moved along itself", {4}, {0, 1, 0}, {{0, 0}, {0, 2}, {4, 2}, {4, 0}}},
      {"the centre moves the whole", {8}, {1, 2, 0}, {{1, 2}, {1, 4}, {5, 4}, {5, 2}}},
      // Corner 0 first, then side 2 on the rectangle it left.
      {"in index order", {6, 0}, {-1, -1, 0}, {{-1, -1}, {-1, 2}, {3, 2}, {3, -1}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TRV_CRectangle rect;
    makeFourByTwo(rect);
    ASSERT_EQ(moveGrips(rect, c.grips, c.offset), Acad::eOk);
    expectCorners(rect, c.corners);
  }
}

TEST_F(Rectangle, StretchingASideMovesItAsItsGripDoes) {
  TRV_CRectangle rect;
  makeFourByTwo(rect);
  AcGePoint3dArray points;
  ASSERT_EQ(rect.getStretchPoints(points), Acad::eOk);
  ASSERT_EQ(points.length(), 4);
  // A rectangle offers the midpoints of its sides for stretching, not its vertices: side 0 from
  // (0,0) to (0,2) gives (0,1). Stretch index i therefore stands for the same side as grip 4 + i.
  EXPECT_EQ(points[0], AcGePoint3d(0, 1, 0));
  AcDbIntArray first;
  first.append(0);
  // The same offset and the same result as the grip 4 case above. Moving vertex 0 alone, as a
  // plain polyline does, would break the right angles.
  ASSERT_EQ(rect.moveStretchPointsAt(first, AcGeVector3d(-1, 0.5, 0)), Acad::eOk);
  expectCorners(rect, {{-1, 0}, {-1, 2}, {4, 2}, {4, 0}});
}

TEST_F(Rectangle, GripsAreCornersSidesAndCentreAndAPolylineOfAnotherCountKeepsItsOwn) {
  TRV_CRectangle rect;
  makeFourByTwo(rect);
  AcDbGripDataPtrArray grips;
  ASSERT_EQ(rect.getGripPoints(grips, 1.0, 5, AcGeVector3d::kZAxis, 0), Acad::eOk);
  ASSERT_EQ(grips.length(), 9);
  // Grip 5 belongs to side 1, from (0,2) to (4,2), hence its midpoint (2,2); grip 8 is the centre
  // of the whole.
  EXPECT_EQ(grips[5]->gripPoint(), AcGePoint3d(2, 2, 0));
  EXPECT_EQ(grips[8]->gripPoint(), AcGePoint3d(2, 1, 0));
  for (int i = 0; i < grips.length(); ++i) delete grips[i];

  // Five and three vertices (host editing can leave them): the polyline's own stretch points,
  // stretch moves and offsets.
  for (const unsigned int vertices : {5u, 3u}) {
    SCOPED_TRACE(vertices);
    TRV_CRectangle polyline;
    // The points (0,0), (1,1), (2,4), (3,9), (4,16) lie on a parabola, so no three of them are in
    // line and no side has zero length.
    for (unsigned int i = 0; i < vertices; ++i) polyline.addVertexAt(i, AcGePoint2d(i, i * i));
    polyline.setClosed(Adesk::kTrue);
    AcGePoint3dArray points;
    ASSERT_EQ(polyline.getStretchPoints(points), Acad::eOk);
    EXPECT_EQ(points.length(), static_cast<int>(vertices));
    AcDbIntArray first;
    first.append(0);
    // Here index 0 means vertex 0 itself, not the middle of a side: it goes from (0,0) to (-1,-1)
    // and the others stay.
    ASSERT_EQ(polyline.moveStretchPointsAt(first, AcGeVector3d(-1, -1, 0)), Acad::eOk);
    Corners expected;
    for (unsigned int i = 0; i < vertices; ++i) expected.push_back(AcGePoint2d(i, i * i));
    expected[0].set(-1, -1);
    expectCorners(polyline, expected);
    AcDbVoidPtrArray offsets;
    EXPECT_EQ(polyline.getOffsetCurves(0.1, offsets), Acad::eOk);
    for (int i = 0; i < offsets.length(); ++i) {
      // With a vertex count other than four the offsets must be ordinary curves, since a rectangle
      // object could not hold their shape. They belong to the caller and are deleted here.
      EXPECT_FALSE(static_cast<AcDbEntity*>(offsets[i])->isKindOf(TRV_CRectangle::desc()));
      delete static_cast<AcDbEntity*>(offsets[i]);
    }
    AcGePoint2d centre;
    if (vertices == 3) {
      // Three vertices have no rectangle centre, which is reported with a return value of 0.
      EXPECT_EQ(polyline.getCenterPoint2d(centre), 0);
    }
  }
}

// The companion's grips: records what it is asked.
class RecordingRectangleGrips : public TRV_CRectangle2ARX {
 public:
  using TRV_CRectangle2ARX::getGripPoints;
  using TRV_CRectangle2ARX::moveGripPointsAt;
  // Overriding one overload hides the base's others of the same name, which the using declarations
  // above bring back. The status returned here does not reach the caller of the rectangle:
  // gripCount expects eOk all the same, and no grips, so the rectangle does not fall back on its
  // own nine.
  Acad::ErrorStatus getGripPoints(const AcDbEntity*, AcDbGripDataPtrArray&, double, int, const AcGeVector3d&,
                                  int) override {
    ++asked;
    return Acad::eNotApplicable;
  }
  Acad::ErrorStatus moveGripPointsAt(AcDbEntity*, const AcDbIntArray& indices, const AcGeVector3d&, int,
                                     const AcDbVoidPtrArray&) override {
    moved = indices;
    // A failure the rectangle would not give for a valid move, so the test can see that the
    // companion's status is passed on. Nothing is moved here either, so unchanged corners prove
    // that the rectangle made no move of its own.
    return Acad::eInvalidInput;
  }
  int asked = 0;
  AcDbIntArray moved;
};

TEST_F(Rectangle, TheCompanionTakesOverGripsAndGripMoves) {
  // Declared before the rectangle so that it outlives it; TearDown takes the registration back.
  RecordingRectangleGrips companion;
  TRV_CRectangle::setProtExt(&companion);
  TRV_CRectangle rect;
  makeFourByTwo(rect);
  EXPECT_EQ(gripCount(rect), 0);
  EXPECT_EQ(companion.asked, 1);
  EXPECT_EQ(moveGrips(rect, {2, 8}, AcGeVector3d(1, 1, 0)), Acad::eInvalidInput);
  ASSERT_EQ(companion.moved.length(), 2);
  // The indices 2 and 8 went in as application data and must arrive at the companion as the same
  // integers in the same order.
  EXPECT_EQ(companion.moved[1], 8);
  expectCorners(rect, {{0, 0}, {0, 2}, {4, 2}, {4, 0}});
}

// ---- offset, split, explode ----

TEST_F(Rectangle, OffsetsOfClockwiseAndCounterClockwiseRectangles) {
  // The same 4 x 2 outline in both directions. A positive distance offsets to the right of the
  // direction of travel, which is inwards for the clockwise list and outwards for the other.
  const Corners clockwise = {{0, 0}, {0, 2}, {4, 2}, {4, 0}};
  const Corners counterClockwise = {{0, 0}, {4, 0}, {4, 2}, {0, 2}};
  const struct {
    const char* what;
    Corners corners;
    double distance;
    Acad::ErrorStatus status;
    Corners result;
  } cases[] = {
      {"clockwise, inwards", clockwise, 0.5, Acad::eOk, {{0.5, 0.5}, {0.5, 1.5}, {3.5, 1.5}, {3.5, 0.5}}},
      {"clockwise, collapsing", clockwise, 1.0, Acad::eInvalidInput, {}},
      {"clockwise, outwards", clockwise, -1.0, Acad::eOk, {{-1, -1}, {-1, 3}, {5, 3}, {5, -1}}},
      {"counter-clockwise, outwards", counterClockwise, 1.0, Acad::eOk, {{-1, -1}, {5, -1}, {5, 3}, {-1, 3}}},
      {"counter-clockwise, inwards", counterClockwise, -0.5, Acad::eOk,
       {{0.5, 0.5}, {3.5, 0.5}, {3.5, 1.5}, {0.5, 1.5}}},
      {"counter-clockwise, collapsing", counterClockwise, -1.0, Acad::eInvalidInput, {}},
      {"counter-clockwise, turned inside out", counterClockwise, -3.0, Acad::eInvalidInput, {}},
  };
  // Inwards by 1 the height becomes 2 - 2 * 1 = 0, so the offset is refused. Inwards by 3 both
  // sides turn negative, 4 - 6 = -2 and 2 - 6 = -4; the four corners would again form a proper
  // rectangle with right angles, so only a look at the direction of the sides can refuse it.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TRV_CRectangle rect(c.corners[0], c.corners[1], c.corners[2], c.corners[3], 0);
    // Elevation and colour differ from the defaults, so the checks below show that the offset
    // takes them from its source.
    rect.setElevation(5.0);
    rect.setColorIndex(3);
    AcDbVoidPtrArray curves;
    EXPECT_EQ(rect.getOffsetCurves(c.distance, curves), c.status);
    if (c.status != Acad::eOk) {
      // A refused offset must add nothing to the array, which leaves nothing to compare or delete.
      EXPECT_EQ(curves.length(), 0);
      continue;
    }
    ASSERT_EQ(curves.length(), 1);
    auto* offset = static_cast<TRV_CRectangle*>(curves[0]);
    ASSERT_TRUE(offset->isKindOf(TRV_CRectangle::desc()));
    expectRectangle(*offset);
    expectCorners(*offset, c.result);
    EXPECT_EQ(offset->elevation(), 5.0);
    EXPECT_EQ(offset->colorIndex(), 3);
    delete offset;
  }
}

TEST_F(Rectangle, SplittingGivesOpenPiecesThatWrapRoundVertexZero) {
  TRV_CRectangle rect;
  makeFourByTwo(rect);
  rect.setElevation(5.0);
  AcDbVoidPtrArray none;
  // Splitting at no parameter at all is no error, but it gives no piece, not even a copy.
  EXPECT_EQ(rect.getSplitCurves(AcGeDoubleArray(), none), Acad::eOk);
  EXPECT_EQ(none.length(), 0);

  AcGePoint3dArray at;
  // The z of 5 matches the elevation, which puts the point on the curve.
  at.append(AcGePoint3d(0, 1, 5));
  AcDbVoidPtrArray one;
  // One cut opens the closed outline without dividing it: the piece starts at (0,1), runs through
  // all four corners and ends at (0,1) again, which makes six vertices.
  ASSERT_EQ(rect.getSplitCurves(at, one), Acad::eOk);
  ASSERT_EQ(one.length(), 1);
  auto* piece = static_cast<AcDbPolyline*>(one[0]);
  EXPECT_FALSE(piece->isClosed());
  EXPECT_EQ(piece->elevation(), 5.0);
  expectCorners(*piece, {{0, 1}, {0, 2}, {4, 2}, {4, 0}, {0, 0}, {0, 1}});
  delete piece;

  // The whole part of a parameter names the side and the fraction the place on it: 0.5 is (0,1) on
  // side 0, and 2.5 is (4,1) on side 2 from (4,2) to (4,0). The second piece runs on past vertex 0
  // to the first cut, so there are two pieces and not three.
  AcGeDoubleArray params;
  params.append(0.5);
  params.append(2.5);
  AcDbVoidPtrArray two;
  ASSERT_EQ(rect.getSplitCurves(params, two), Acad::eOk);
  ASSERT_EQ(two.length(), 2);
  expectCorners(*static_cast<AcDbPolyline*>(two[0]), {{0, 1}, {0, 2}, {4, 2}, {4, 1}});
  expectCorners(*static_cast<AcDbPolyline*>(two[1]), {{4, 1}, {4, 0}, {0, 0}, {0, 1}});
  for (int i = 0; i < two.length(); ++i) delete static_cast<AcDbPolyline*>(two[i]);
}

TEST_F(Rectangle, ExplodesIntoAPlainClosedPolylineInItsPlace) {
  TRV_CRectangle rect;
  makeFourByTwo(rect);
  rect.setElevation(2.0);
  rect.setColorIndex(5);
  AcDbVoidPtrArray parts;
  ASSERT_EQ(rect.explode(parts), Acad::eOk);
  ASSERT_EQ(parts.length(), 1);
  auto* outline = static_cast<AcDbPolyline*>(parts[0]);
  // Compares the exact class, because isKindOf would also accept a rectangle, which is itself a
  // polyline.
  EXPECT_EQ(outline->isA(), AcDbPolyline::desc());
  expectRectangle(*outline);
  EXPECT_EQ(outline->elevation(), 2.0);
  EXPECT_EQ(outline->colorIndex(), 5);
  delete outline;
}

// ---- display and snaps ----

TEST_F(Rectangle, DrawsPerViewportForDisplayAndCaptureTypesOnly) {
  TRV_CRectangle rect;
  makeFourByTwo(rect);
  // 2, 5, 6, 11 and 15 lie within the two ranges that draw, with both ends of each among them; 1,
  // 7 and 16 lie just outside.
  for (const int regen : {2, 5, 6, 11, 15, 7, 1, 16}) {
    SCOPED_TRACE(regen);
    HostRecordingWorldDraw world;
    world.setRegenType(regen);
    // worldDraw returning kTrue tells the host that no viewport pass is needed. It does so for
    // type 6 alone, yet draws nothing itself for any type listed. viewportDraw is called directly
    // below, so it is tested for type 6 as well.
    EXPECT_EQ(rect.worldDraw(&world) == Adesk::kTrue, regen == 6);
    EXPECT_TRUE(world.records().empty());
    HostRecordingViewportDraw viewport;
    viewport.setRegenType(regen);
    rect.viewportDraw(&viewport);
    const bool draws = (regen >= 2 && regen <= 6) || (regen >= 11 && regen <= 15);
    EXPECT_EQ(viewport.records().empty(), !draws);
  }
}

TEST_F(Rectangle, ProxyGraphicsOnlyWhileTheSaveProxyFlagIsSetAndOnlyForTheFileSaveType) {
  TRV_CObjSetup::rxInit();
  TRV_CRectangle rect;
  makeFourByTwo(rect);
  // Both conditions have to hold: with the flag set and k2000Save each side gives one segment,
  // four in all, while clearing the flag or saving as kR13Save gives none.
  const struct {
    int flag;
    AcDb::SaveType type;
    std::size_t segments;
  } cases[] = {{1, AcDb::k2000Save, 4}, {0, AcDb::k2000Save, 0}, {1, AcDb::kR13Save, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flag);
    TRV_CSaveProxyDbx::instance()->setSaveProxy(c.flag, 0);
    HostRecordingWorldDraw world;
    world.setRegenType(kAcGiSaveWorldDrawForProxy);
    rect.saveAs(&world, c.type);
    EXPECT_EQ(world.records().size(), c.segments);
  }
  // The flag sits in a shared instance, so it is left at 1 whichever case ran last.
  TRV_CSaveProxyDbx::instance()->setSaveProxy(1, 0);
}

TEST_F(Rectangle, SnapsToItsCentreWhenAskedAndNotForMarkerZero) {
  TRV_CRectangle rect;
  makeFourByTwo(rect);
  AcGePoint3dArray points;
  AcDbIntArray ids;
  const AcGeMatrix3d identity;
  ASSERT_EQ(rect.getOsnapPoints(AcDb::kOsModeCen, 1, AcGePoint3d(), AcGePoint3d(), identity, points, ids), Acad::eOk);
  ASSERT_EQ(points.length(), 1);
  EXPECT_EQ(points[0], AcGePoint3d(2, 1, 0));
  // Empties the array, so that the next count shows only what the marker 0 call adds.
  points.setLogicalLength(0);
  EXPECT_EQ(rect.getOsnapPoints(AcDb::kOsModeEnd, 0, AcGePoint3d(), AcGePoint3d(), identity, points, ids), Acad::eOk);
  EXPECT_EQ(points.length(), 0);
  // The overload with an extra matrix at the end answers that it is not implemented and must leave
  // the points alone.
  EXPECT_EQ(rect.getOsnapPoints(AcDb::kOsModeEnd, 1, AcGePoint3d(), AcGePoint3d(), identity, points, ids, identity),
            Acad::eNotImplementedYet);
  EXPECT_EQ(points.length(), 0);
}

// ---- records: the polyline's ----

TEST_F(Rectangle, RoundTripsThroughBothFormatsAndRefusesADamagedRecord) {
  TRV_CRectangle rect;
  rect.set2p(AcGePoint2d(1, 1), AcGePoint2d(7, 4), 0);
  rect.setElevation(3.0);
  // A normal that points down is not the default, so a format that dropped it would be noticed.
  // The corners are compared with the rectangle's own after this call, not with the points given
  // to set2p.
  rect.setNormal(AcGeVector3d(0, 0, -1));
  HostDwgItemFiler dwg;
  ASSERT_EQ(rect.dwgOutFields(&dwg), Acad::eOk);
  // The filer is written and read through one position, so it has to go back to the first item
  // before reading.
  dwg.rewind();
  TRV_CRectangle fromDwg;
  ASSERT_EQ(fromDwg.dwgInFields(&dwg), Acad::eOk);
  HostDxfItemFiler dxf;
  ASSERT_EQ(rect.dxfOutFields(&dxf), Acad::eOk);
  dxf.rewind();
  TRV_CRectangle fromDxf;
  ASSERT_EQ(fromDxf.dxfInFields(&dxf), Acad::eOk);
  for (const TRV_CRectangle* read : {&fromDwg, &fromDxf}) {
    expectRectangle(*read);
    expectCorners(*read, cornersOf(rect));
    EXPECT_EQ(read->elevation(), 3.0);
    EXPECT_EQ(read->normal(), AcGeVector3d(0, 0, -1));
  }

  // A record whose polyline part holds an item of another kind.
  HostDwgItemFiler cut;
  // The qualified call writes only the entity's part. Reading therefore gets through that part and
  // meets the string where the polyline's data should begin.
  rect.AcDbEntity::dwgOutFields(&cut);
  cut.writeString("no polyline");
  cut.rewind();
  TRV_CRectangle damaged;
  EXPECT_NE(damaged.dwgInFields(&cut), Acad::eOk);
}

}  // namespace
