// Geometric helpers of the meshes: inside or outside an outline, the UCS direction test, text
// block anchors, meshes along a length, cut-marker kinds and the cut marks kept between drawings.
#include "trv_meshgeometry.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <vector>

#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbLine.h"
#include "AcDbPolyline.h"
#include "AcRxClass.h"
#include "HostMessageBoxes.h"
#include "TRV_CGiWorldDraw.h"
#include "TRV_CObjSetup.h"
#include "TRV_CRcSoBView.h"

namespace {

// Runs the geometric helpers of the meshes on small shapes whose answers can be worked out by
// hand. Most tests walk a table of inputs and expected results; the outline test instead compares
// two ways of reaching the same answer over a grid of points. The fixture supplies a working
// database and clears the shared message box log before and after each test, so a count of boxes
// belongs to the test that reads it. Outlines are built by the fixture's helper from plain point
// lists.
class MeshGeometry : public testing::Test {
 protected:
  void SetUp() override {
    host::MessageBoxes::reset();
    TRV_CGiWorldDraw::rxInit();
    TRV_CObjSetup::rxInit();  // drawing reads the scale from the drawing's setup object
    acrxBuildClassHierarchy();
    m_previous = acdbHostApplicationServices()->workingDatabase();
    acdbHostApplicationServices()->setWorkingDatabase(&m_db);
  }
  void TearDown() override {
    // m_db is a member and dies with the fixture, so the host must have its previous database back
    // by then.
    acdbHostApplicationServices()->setWorkingDatabase(m_previous);
    host::MessageBoxes::reset();
  }

  // A polyline in the xy plane through the points.
  static void outline(AcDbPolyline& polyline, const std::vector<AcGePoint2d>& points, bool closed) {
    for (unsigned i = 0; i < points.size(); ++i) polyline.addVertexAt(i, points[i]);
    polyline.setClosed(closed ? Adesk::kTrue : Adesk::kFalse);
  }

  AcDbDatabase m_db;
  AcDbDatabase* m_previous = nullptr;
};

TEST_F(MeshGeometry, PointsAreInsideOutsideOrOnTheOutline) {
  AcDbPolyline square;
  outline(square, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true);
  // An L: the notch at the top right is outside.
  AcDbPolyline ell;
  outline(ell, {{0, 0}, {10, 0}, {10, 5}, {5, 5}, {5, 10}, {0, 10}}, true);
  AcDbPolyline open;
  outline(open, {{0, 0}, {10, 0}}, false);
  struct Case {
    const AcDbPolyline* outline;
    AcGePoint3d point;
    int onBoundary, inside;
  };
  // The flag is the answer for points on the outline itself: the corner (0, 0) gives 0 or 1 with
  // it, and 7 still gives 1. It has no effect elsewhere, as the outside points with flag 1 show.
  // The point (-3, 10) lies on the extension of the top edge, where a ray along that edge could
  // miscount. The open two-point line encloses nothing.
  for (const Case& c : std::vector<Case>{{&square, {5, 5, 0}, 0, 1},
                                         {&square, {15, 5, 0}, 1, 0},
                                         {&square, {-3, 10, 0}, 1, 0},
                                         {&square, {0, 0, 0}, 0, 0},
                                         {&square, {0, 0, 0}, 1, 1},
                                         {&square, {5, 0, 0}, 7, 1},
                                         {&square, {9.999, 0.001, 0}, 0, 1},
                                         {&ell, {7, 7, 0}, 1, 0},
                                         {&ell, {2, 8, 0}, 0, 1},
                                         {&ell, {5, 5, 0}, 0, 0},
                                         {&open, {5, 1, 0}, 0, 0}}) {
    SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y << " boundary " << c.onBoundary);
    EXPECT_EQ(trvTestPtInside(c.point, *c.outline, c.onBoundary), c.inside);
  }
  // The log must still be empty here, or the count of one below would not belong to the outline
  // without vertices.
  EXPECT_TRUE(host::MessageBoxes::log().empty());
  // An outline without vertices has no closest point: one box, and nothing is inside it.
  EXPECT_EQ(trvTestPtInside(AcGePoint3d(1, 1, 0), AcDbPolyline(), 1), 0);
  EXPECT_EQ(host::MessageBoxes::log().size(), 1u);
}

// Outlines of straight edges in the world's plane are counted directly; turned upside down the
// same outline goes through the rays. Both must answer alike for points inside, outside, on
// edges and corners, and on the lines through corners.
TEST_F(MeshGeometry, StraightOutlinesAnswerAsTheTurningRaysDo) {
  AcDbPolyline ell;
  outline(ell, {{0, 0}, {10, 0}, {10, 5}, {5, 5}, {5, 10}, {2, 10}, {2, 7}, {0, 7}}, true);
  AcDbPolyline turned;
  outline(turned, {{0, 0}, {10, 0}, {10, 5}, {5, 5}, {5, 10}, {2, 10}, {2, 7}, {0, 7}}, true);
  // Half a turn about the x axis takes (x, y) to (x, -y) and flips the normal, which is why the
  // turned outline is asked about -y below.
  ASSERT_EQ(turned.transformBy(AcGeMatrix3d::rotation(M_PI, AcGeVector3d::kXAxis)), Acad::eOk);
  // If the normal had not flipped, both outlines would be counted directly and the comparison
  // would prove nothing.
  ASSERT_EQ(turned.normal().z, -1.0);
  int inside = 0;
  // Steps of 0.5 are exact in binary, so the grid falls precisely on the edges, the corners and
  // their extensions, and the loop does reach 11.0.
  for (double x = -1.0; x <= 11.0; x += 0.5)
    for (double y = -1.0; y <= 11.0; y += 0.5)
      for (int onBoundary : {0, 1}) {
        SCOPED_TRACE(testing::Message() << x << "," << y << " boundary " << onBoundary);
        const int flat = trvTestPtInside(AcGePoint3d(x, y, 0), ell, onBoundary);
        EXPECT_EQ(flat, trvTestPtInside(AcGePoint3d(x, -y, 0), turned, onBoundary));
        inside += flat;
      }
  // Two answers of 0 everywhere would agree as well. The outline's area is 69, with four grid
  // points to the unit, so about 276 hits are expected for each flag value.
  EXPECT_GT(inside, 100);
  // Off the outline's plane no ray meets it.
  EXPECT_EQ(trvTestPtInside(AcGePoint3d(3, 3, 1), ell, 1), 0);
  EXPECT_TRUE(host::MessageBoxes::log().empty());
}

TEST_F(MeshGeometry, VectorsPointDownAgainstTheWorldZAxis) {
  const double a130 = 130.0 * M_PI / 180.0, a110 = 110.0 * M_PI / 180.0;
  struct Case {
    AcGeVector3d v;
    int down;
  };
  // A negative z is not enough: 110 degrees from the z axis (cosine -0.34) is not down, while 130
  // degrees (cosine -0.64) is. The limit lies between them, and the last row shows that the
  // vector's length doesn't matter.
  for (const Case& c : std::vector<Case>{{{0, 0, -1}, 1},
                                         {{0, 0, 1}, 0},
                                         {{1, 0, 0}, 0},
                                         {{std::sin(a130), 0, std::cos(a130)}, 1},
                                         {{0, std::sin(a110), std::cos(a110)}, 0},
                                         {{0, 0, -0.1}, 1}}) {
    SCOPED_TRACE(testing::Message() << c.v.x << "," << c.v.y << "," << c.v.z);
    EXPECT_EQ(zAxisDown(c.v), c.down);
  }
}

TEST_F(MeshGeometry, TextBlockPointsLieRightOfTheirLine) {
  const AcGePoint3d line[2] = {{0, 0, 0}, {10, 0, 0}};
  const AcGePoint3d point[2] = {{3, 3, 0}, {3, 3, 0}};
  const AcGeVector3d up(0, 0, 1);
  struct Case {
    const AcGePoint3d* pts;
    double t;
    AcGeVector3d normal;
    double dist;
    AcGePoint3d expected;
  };
  // The point is start + t * (end - start), moved by dist along direction x normal. For t = 0.5
  // that is (5, 0) moved 2 along (1, 0, 0) x (0, 0, 1) = (0, -1, 0), giving (5, -2). A reversed
  // normal or a negative distance changes the side, and t may pass 1. A line of no length has no
  // direction, so its point comes back unmoved.
  for (const Case& c : std::vector<Case>{{line, 0.5, up, 2.0, {5, -2, 0}},
                                         {line, 0.5, -up, 2.0, {5, 2, 0}},
                                         {line, 1.2, up, -1.0, {12, 1, 0}},
                                         {line, 0.0, up, 0.0, {0, 0, 0}},
                                         {point, 0.5, up, 2.0, {3, 3, 0}}}) {
    SCOPED_TRACE(testing::Message() << "t " << c.t << " dist " << c.dist);
    const AcGePoint3d result = getTextBlockPt(c.pts, c.t, c.normal, c.dist);
    EXPECT_NEAR(result.distanceTo(c.expected), 0.0, 1e-9) << result.x << "," << result.y << "," << result.z;
  }
}

TEST_F(MeshGeometry, MeshesCoverALengthWithFixedLaps) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // A value no case computes, so a rest that still holds it was never written.
  constexpr double kUntouched = -7.0;
  struct Case {
    double length, total, lap;
    int allowShort, count;
    double rest;  // NaN: not compared
  };
  // Each further mesh gains length - lap. With 5, 12 and 0.5 the step is 4.5: two steps cover 9,
  // the rest is 3, so the count is 3. At 9.5 the rest equals the lap and two meshes do. At 9.6 the
  // rest of 0.6 is below 1.5 * 0.5 = 0.75, which gives -1 unless short meshes are allowed. The
  // huge totals check that a count too large for an int is caught.
  for (const Case& c : std::vector<Case>{
           {5, 12, 0.5, 0, 3, 3.0},
           {5, 9.5, 0.5, 0, 2, 0.0},   // the last mesh would be nothing but lap
           {5, 9.6, 0.5, 0, -1, 0.6},  // a last mesh shorter than one and a half laps
           {5, 9.6, 0.5, 1, 3, 0.6},
           {5, 12, 3, 0, -1, 4.0},     // a lap of more than half a mesh
           {5, 12, 3, 1, 5, 4.0},
           {5, 4, 0.5, 0, 1, 4.0},
           {5, 0.2, 0.5, 0, 0, 0.0},   // less than a lap
           {5, -20, 0.5, 0, -1, 0.0},
           {5, 12, 5, 0, -1, kUntouched},  // meshes no longer than their lap cover nothing
           {5, 12, 5, 1, 1, 12.0},
           {4, 12, 5, 1, 1, 12.0},
           {1, 1e10, 1 - 1e-9, 0, -1, nan},  // a step just above the tolerance
           {1, 1e300, 1 - 1e-9, 1, INT_MAX / 2 + 1, nan},
           {5, nan, 0.5, 1, -1, 0.0}}) {
    SCOPED_TRACE(testing::Message() << "L " << c.length << " T " << c.total << " U " << c.lap << " short "
                                    << c.allowShort);
    double rest = kUntouched;
    EXPECT_EQ(lytkX_Meshes_PassMesh_LapFix(rest, c.length, c.total, c.lap, c.allowShort), c.count);
    // NaN compares unequal to everything, so it has to be filtered out here rather than passed to
    // the comparison.
    if (!std::isnan(c.rest)) {
      EXPECT_NEAR(rest, c.rest, 1e-9);
    }
  }
}

TEST_F(MeshGeometry, CutMarkersFollowTheOutlinesTangent) {
  // A triangle whose first edge runs along the reference axis (45 degrees).
  AcDbPolyline triangle;
  outline(triangle, {{0, 0}, {10, 10}, {10, 0}}, true);
  const AcGeVector3d up(0, 0, 1);
  AcDbLine across(AcGePoint3d(5, -5, 0), AcGePoint3d(5, 5, 0));
  AcDbLine diagonal(AcGePoint3d(8, 2, 0), AcGePoint3d(2, 8, 0));
  AcDbLine alongNormal(AcGePoint3d(5, 0, -5), AcGePoint3d(5, 0, 5));
  AcDbPolyline bent;
  outline(bent, {{5, 0}, {5, 5}, {8, 5}}, false);
  struct Case {
    const char* name;
    const AcDbCurve* bar;
    AcGePoint3d cut;
    int kind;
    AcGeVector3d barDir, perp;
  };
  // The kind follows the edge at the cut: 2 on the horizontal edge, 1 on the edge at 45 degrees.
  // perp is normal x edge vector at full length: the closing edge runs (-10, 0, 0), which gives
  // (0, -10, 0). barDir has unit length instead. A bar along the normal has no direction within
  // the plane, so both vectors are zero and the kind is 2.
  for (const Case& c : std::vector<Case>{
           {"across the bottom edge", &across, {5, 0, 0}, 2, {0, 1, 0}, {0, -10, 0}},
           {"across the diagonal edge", &diagonal, {5, 5, 0}, 1, {-M_SQRT1_2, M_SQRT1_2, 0}, {-10, 10, 0}},
           {"a polyline bar from its start", &bent, {5, 0, 0}, 2, {0, 1, 0}, {0, -10, 0}},
           {"a bar along the normal", &alongNormal, {5, 0, 0}, 2, {0, 0, 0}, {0, 0, 0}}}) {
    SCOPED_TRACE(c.name);
    AcGeVector3d barDir, perp;
    EXPECT_EQ(trvCalcCutMarker(c.cut, c.bar, &triangle, barDir, &perp, up), c.kind);
    EXPECT_TRUE(barDir.isEqualTo(c.barDir)) << barDir.x << "," << barDir.y << "," << barDir.z;
    EXPECT_TRUE(perp.isEqualTo(c.perp)) << perp.x << "," << perp.y << "," << perp.z;
  }
  AcGeVector3d barDir;
  // Without an outline, or without a bar in the next call, the kind is 2; both calls also pass
  // null for the optional perp.
  EXPECT_EQ(trvCalcCutMarker(AcGePoint3d(5, 0, 0), &across, nullptr, barDir, nullptr, up), 2);
  EXPECT_EQ(trvCalcCutMarker(AcGePoint3d(5, 0, 0), nullptr, &triangle, barDir, nullptr, up), 2);
}

TEST_F(MeshGeometry, CutMarksAreKeptByPointOrByPosition) {
  const std::vector<BV3CutMark> old = {{0, {1, 1, 0}}, {1, {2, 2, 0}}, {0, {3, 3, 0}}};
  // near1 is 1e-11 from the first old mark and counts as the same point; the 1.001 in the table is
  // too far away.
  const AcGePoint3d near1(1 + 1e-11, 1, 0), fresh(9, 9, 0);
  constexpr auto kCapture = static_cast<AcGiRegenType>(7);
  struct Case {
    AcGiRegenType regen;
    int index;
    AcGePoint3d cut;
    std::size_t alreadyNew;
    BV3CutMark expected;
  };
  // The first three rows match by point: a hit keeps the old mark with its flag 0, otherwise a new
  // mark with flag 1 is made and the index plays no part. The kCapture rows go by position and
  // ignore the cut point: index 2 with one new mark and index 1 with three both give old[1], the
  // smaller of the two numbers. Indexes 3 and -1 lie outside the old marks, so the cut point is
  // taken as new.
  for (const Case& c : std::vector<Case>{{kAcGiStandardDisplay, 0, near1, 0, {0, {1, 1, 0}}},
                                         {kAcGiForExplode, 2, fresh, 0, {1, fresh}},
                                         {kAcGiStandardDisplay, 0, AcGePoint3d(1.001, 1, 0), 0, {1, {1.001, 1, 0}}},
                                         {kCapture, 2, fresh, 1, {1, {2, 2, 0}}},
                                         {kCapture, 1, fresh, 3, {1, {2, 2, 0}}},
                                         {kCapture, 3, fresh, 0, {1, fresh}},
                                         {kCapture, -1, fresh, 0, {1, fresh}}}) {
    SCOPED_TRACE(testing::Message() << "regen " << c.regen << " index " << c.index << " new " << c.alreadyNew);
    // Filler marks that match no old one; their number is what counts, since it stands for the
    // marks already made in this pass.
    std::vector<BV3CutMark> marks(c.alreadyNew, BV3CutMark{1, {-1, -1, -1}});
    trvRecalcNewCutMark(c.regen, c.index, c.cut, old, marks);
    // Exactly one mark is added per call, and back() below is the right one to read because of
    // that.
    ASSERT_EQ(marks.size(), c.alreadyNew + 1);
    EXPECT_EQ(marks.back().m_DrawCut, c.expected.m_DrawCut);
    EXPECT_TRUE(trvSameCutPoint(marks.back().m_PtCut, c.expected.m_PtCut));
  }
}

}  // namespace
