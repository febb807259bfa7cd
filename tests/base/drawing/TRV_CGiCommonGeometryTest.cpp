// The collector of the capture contexts: which primitives collect what, under which marker,
// through which model transform.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "AcDbPolyline.h"
#include "AcGiTextStyle.h"
#include "TRV_CGiCommonGeometry.h"
#include "TRV_CGiViewportDraw.h"
#include "TRV_CGiWorldDraw.h"
#include "TestGeometry.h"
#include "gl_tolerances.h"

namespace {

// Tolerance for the lengths, angles and normal components that are compared directly with
// EXPECT_NEAR.
constexpr double kTol = 1e-9;

struct Counts {
  std::size_t segments, arcs, points;
};

// Takes a snapshot of the three list sizes, so it has to be called after the drawing is done.
Counts counts(TRV_CGiWorldDraw& draw) {
  return {draw.myGeometry().getLineSegs().size(), draw.myGeometry().getCircArcs().size(),
          draw.myGeometry().getPoints3d().size()};
}

// Draws one of each collecting primitive.
void drawOneOfEach(AcGiWorldDraw& draw) {
  // One candidate for each of the three lists that Counts looks at: a segment, a circle and a
  // text.
  const AcGePoint3d pts[2] = {AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)};
  AcGiTextStyle style;
  draw.geometry().polyline(2, pts);
  draw.geometry().circle(AcGePoint3d(0, 0, 0), 1.0, AcGeVector3d::kZAxis);
  draw.geometry().text(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, AcGeVector3d::kXAxis, "A", -1, Adesk::kFalse, style);
}

// A nested drawable that notes whether anyone drew it.
struct NestedDrawable : AcGiDrawable {
  // Shared by worldDraw and viewportDraw, so a zero shows that neither was called.
  int draws = 0;
  Adesk::Boolean worldDraw(AcGiWorldDraw*) override {
    ++draws;
    return Adesk::kTrue;
  }
  void viewportDraw(AcGiViewportDraw*) override { ++draws; }
};

TEST(CaptureCollector, ACaptureWithTheCollectFlagOffCollectsNothing) {
  TRV_CGiWorldDraw draw(kAcGiStandardDisplay, 0);
  drawOneOfEach(draw);
  const Counts c = counts(draw);
  // The sizes are unsigned, so the sum is zero only when each list is empty.
  EXPECT_EQ(c.segments + c.arcs + c.points, 0u);
  EXPECT_FALSE(draw.myGeometry().collect());
}

// Each case draws the same segment three times under different markers and counts what got
// through. Marker 5 lets one pass, 7 matches none, and kTrvAllMarkers lets all three pass.
TEST(CaptureCollector, OnlyWhatIsDrawnUnderTheMarkerToDrawIsCollected) {
  struct Case {
    Adesk::Int32 markerToDraw;
    std::size_t segments;  // of three segments drawn under the markers 0, 5 and 6
  };
  for (const Case& c : {Case{5, 1}, Case{0, 1}, Case{7, 0}, Case{kTrvAllMarkers, 3}}) {
    TRV_CGiWorldDraw draw(kTrvRegenForOsnap, 1, c.markerToDraw);
    const AcGePoint3d pts[2] = {AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)};
    // Drawn before any marker is set, so this one runs under the initial marker 0 and is what
    // Case{0, 1} counts.
    draw.geometry().polyline(2, pts);
    draw.subEntityTraits().setSelectionMarker(5);
    draw.geometry().polyline(2, pts);
    draw.subEntityTraits().setSelectionMarker(6);
    draw.geometry().polyline(2, pts);
    EXPECT_EQ(draw.myGeometry().getLineSegs().size(), c.segments) << "marker " << c.markerToDraw;
  }
}

// From two points up, a polyline of n points gives n - 1 segments and a polygon n, the last one
// closing it. Three points therefore give 2 and 3.
TEST(CaptureCollector, PolylinesAndPolygonsCollectTheirSegments) {
  const AcGePoint3d pts[3] = {AcGePoint3d(0, 0, 0), AcGePoint3d(4, 0, 0), AcGePoint3d(4, 3, 0)};
  struct Case {
    bool polygon;
    Adesk::UInt32 count;
    std::size_t segments;
  };
  // A polygon of no points has no closing segment (it would read before the points); one of
  // one point closes onto itself.
  for (const Case& c : {Case{false, 0, 0}, Case{false, 1, 0}, Case{false, 3, 2}, Case{true, 0, 0}, Case{true, 1, 1},
                        Case{true, 3, 3}}) {
    // A new context for each case, because a context keeps adding to its lists.
    TRV_CGiWorldDraw draw;
    const Adesk::Boolean stop =
        c.polygon ? draw.geometry().polygon(c.count, pts) : draw.geometry().polyline(c.count, pts);
    // False is the answer for drawing on; true would ask the caller to stop.
    EXPECT_FALSE(stop);
    const auto& segments = draw.myGeometry().getLineSegs();
    ASSERT_EQ(segments.size(), c.segments) << (c.polygon ? "polygon " : "polyline ") << c.count;
    if (c.polygon && c.count == 1) {
      EXPECT_NEAR(segments[0].length(), 0.0, kTol);
    }
    if (c.polygon && c.count == 3) {
      // The closing segment comes last and runs from the last point back to the first.
      EXPECT_POINT(segments[2].startPoint(), 4, 3, 0);
      EXPECT_POINT(segments[2].endPoint(), 0, 0, 0);
    }
  }
}

TEST(CaptureCollector, ArcsOfNoPositiveSweepAboveTheToleranceCollectNothing) {
  // The limit itself is excluded: a sweep of exactly GL_EPS collects nothing, twice that collects
  // an arc. A negative sweep is dropped and not turned into an arc the other way round.
  for (double sweep : {0.0, GL_EPS, -1.0, 2.0 * GL_EPS}) {
    TRV_CGiWorldDraw draw;
    draw.geometry().circularArc(AcGePoint3d(0, 0, 0), 1.0, AcGeVector3d::kZAxis, AcGeVector3d::kXAxis, sweep);
    EXPECT_EQ(draw.myGeometry().getCircArcs().size(), sweep > GL_EPS ? 1u : 0u) << "sweep " << sweep;
  }
}

TEST(CaptureCollector, AnArcKeepsItsStartDirectionAndSweep) {
  TRV_CGiWorldDraw draw;
  // The start is the centre plus 2 along Y, (1,3). A quarter turn about +Z carries Y onto -X,
  // which puts the end at (-1,1).
  draw.geometry().circularArc(AcGePoint3d(1, 1, 0), 2.0, AcGeVector3d::kZAxis, AcGeVector3d::kYAxis, GL_PI / 2);
  const AcGeCircArc3d& arc = draw.myGeometry().getCircArcs().at(0);
  EXPECT_POINT(arc.startPoint(), 1, 3, 0);
  EXPECT_POINT(arc.endPoint(), -1, 1, 0);
}

TEST(CaptureCollector, SectorAndChordArcsAddTheirSegmentsThroughTheModelTransform) {
  AcGeMatrix3d move;
  move.setToTranslation(AcGeVector3d(10, 0, 0));
  AcGeMatrix3d turn;
  turn.setToRotation(GL_PI / 2, AcGeVector3d::kZAxis);
  // Turns first, then moves: the centre (1,0,0) goes to (0,1,0) and on to (10,1,0). The other
  // order would give (0,11,0).
  const AcGeMatrix3d t = move * turn;
  for (AcGiArcType type : {kAcGiArcSimple, kAcGiArcSector, kAcGiArcChord}) {
    TRV_CGiWorldDraw draw;
    draw.geometry().pushModelTransform(t);
    // Before the transform the arc runs from (2,0) to (1,1). These become (0,2) and (-1,1) by the
    // turn, then (10,2) and (9,1) by the move.
    draw.geometry().circularArc(AcGePoint3d(1, 0, 0), 1.0, AcGeVector3d::kZAxis, AcGeVector3d::kXAxis, GL_PI / 2, type);
    const AcGeCircArc3d& arc = draw.myGeometry().getCircArcs().at(0);
    EXPECT_POINT(arc.center(), 10, 1, 0);
    EXPECT_POINT(arc.startPoint(), 10, 2, 0);
    EXPECT_POINT(arc.endPoint(), 9, 1, 0);
    const auto& segments = draw.myGeometry().getLineSegs();
    if (type == kAcGiArcSimple) {
      EXPECT_TRUE(segments.empty());
    } else if (type == kAcGiArcSector) {
      // A sector adds two radii, both running from the centre outwards, so they do not form a
      // chain with the arc.
      ASSERT_EQ(segments.size(), 2u);
      EXPECT_POINT(segments[0].startPoint(), 10, 1, 0);
      EXPECT_POINT(segments[0].endPoint(), 10, 2, 0);
      EXPECT_POINT(segments[1].startPoint(), 10, 1, 0);
      EXPECT_POINT(segments[1].endPoint(), 9, 1, 0);
    } else {
      // A chord adds one segment, from the start of the arc to its end.
      ASSERT_EQ(segments.size(), 1u);
      EXPECT_POINT(segments[0].startPoint(), 10, 2, 0);
      EXPECT_POINT(segments[0].endPoint(), 9, 1, 0);
    }
  }
}

// The points lie on the unit circle, and the collected curve ends at the third point: it sweeps
// GL_PI from (1,0) over (0,1) to (-1,0), not the full circle.
TEST(CaptureCollector, AThreePointCircleCollectsTheArcThroughThePointsOnly) {
  TRV_CGiWorldDraw draw;
  draw.geometry().circle(AcGePoint3d(1, 0, 0), AcGePoint3d(0, 1, 0), AcGePoint3d(-1, 0, 0));
  const AcGeCircArc3d& arc = draw.myGeometry().getCircArcs().at(0);
  EXPECT_POINT(arc.startPoint(), 1, 0, 0);
  EXPECT_POINT(arc.endPoint(), -1, 0, 0);
  EXPECT_NEAR(arc.endAng() - arc.startAng(), GL_PI, kTol);
}

TEST(CaptureCollector, ATextCollectsTheCornersOfItsTurnedBox) {
  AcGiTextStyle style;
  style.setTextSize(2.0);
  // "AB": 2 x 0.6 x 2.0 wide, 2.0 high; drawn along Y it reaches to -2 in x and 2.4 in y.
  TRV_CGiWorldDraw draw;
  draw.geometry().text(AcGePoint3d(5, 5, 0), AcGeVector3d::kZAxis, AcGeVector3d::kYAxis, "AB", -1, Adesk::kFalse,
                       style);
  const auto& points = draw.myGeometry().getPoints3d();
  ASSERT_EQ(points.size(), 4u);
  // The corners go from the insertion point up the height, along the text, and back down to the
  // baseline. Up is normal x direction, here Z x Y = -X, so the height leads from x = 5 to 3 and
  // the width from y = 5 to 7.4.
  EXPECT_POINT(points[0], 5, 5, 0);
  EXPECT_POINT(points[1], 3, 5, 0);
  EXPECT_POINT(points[2], 3, 7.4, 0);
  EXPECT_POINT(points[3], 5, 7.4, 0);

  for (const char* message : {static_cast<const char*>(nullptr), ""}) {
    TRV_CGiWorldDraw empty;
    // Without a message nothing is collected, and the zero normal and direction passed here do no
    // harm.
    empty.geometry().text(AcGePoint3d(0, 0, 0), AcGeVector3d(), AcGeVector3d(), message, -1, Adesk::kFalse, style);
    // The overload that takes height, width and oblique angle in place of a style collects
    // nothing, even for a real text.
    empty.geometry().text(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, AcGeVector3d::kXAxis, 1.0, 1.0, 0.0, "A");
    EXPECT_TRUE(empty.myGeometry().getPoints3d().empty());
  }
}

TEST(CaptureCollector, ANestedDrawableIsNeitherDrawnNorCollected) {
  NestedDrawable nested;
  TRV_CGiWorldDraw draw;
  // The call answers true although the nested drawable was not drawn.
  EXPECT_TRUE(draw.geometry().draw(&nested));
  EXPECT_EQ(nested.draws, 0);
  const Counts c = counts(draw);
  EXPECT_EQ(c.segments + c.arcs + c.points, 0u);
}

TEST(CaptureCollector, ModelTransformsStackAndPopBackToTheIdentity) {
  AcGeMatrix3d a;
  a.setToTranslation(AcGeVector3d(1, 0, 0));
  AcGeMatrix3d b;
  b.setToScaling(3.0);
  TRV_CGiWorldDraw draw;
  AcGiWorldGeometry& geometry = draw.geometry();
  const AcGePoint3d pts[2] = {AcGePoint3d(1, 1, 0), AcGePoint3d(2, 1, 0)};
  geometry.pushModelTransform(a);
  // A push multiplies on the right, so the newest transform acts first: (1,1) is scaled to (3,3)
  // and then moved to (4,3). The reverse order would give (6,3).
  geometry.pushModelTransform(b);
  geometry.polyline(2, pts);  // A * B: (1, 1) -> (4, 3)
  geometry.popModelTransform();
  geometry.polyline(2, pts);  // A: (1, 1) -> (2, 1)
  geometry.popModelTransform();
  geometry.popModelTransform();  // one too many: stays the identity
  geometry.polyline(2, pts);
  const auto& segments = draw.myGeometry().getLineSegs();
  ASSERT_EQ(segments.size(), 3u);
  EXPECT_POINT(segments[0].startPoint(), 4, 3, 0);
  EXPECT_POINT(segments[1].startPoint(), 2, 1, 0);
  EXPECT_POINT(segments[2].startPoint(), 1, 1, 0);

  AcGeMatrix3d callers;
  callers.setToScaling(7.0);
  geometry.pushModelTransform(a);
  // The matrix passed in keeps its scaling by 7 although a translation is on the stack, so callers
  // get no transform from this call.
  geometry.getModelToWorldTransform(callers);
  EXPECT_EQ(callers, AcGeMatrix3d().setToScaling(7.0));
}

TEST(CaptureCollector, ANormalTransformCarriesXOntoTheNormalsArbitraryAxis) {
  const AcGeVector3d normal(0, 1, 0);  // arbitrary X axis (-1, 0, 0), Y = normal x X = (0, 0, 1)
  TRV_CGiWorldDraw draw;
  // The factor 5 shows that only the direction of the normal counts: the points below land at
  // distance 1 from the origin, not 5.
  draw.geometry().pushModelTransform(normal * 5.0);
  const AcGePoint3d pts[2] = {AcGePoint3d(1, 0, 0), AcGePoint3d(0, 1, 0)};
  draw.geometry().polyline(2, pts);
  const AcGeLineSeg3d& segment = draw.myGeometry().getLineSegs().at(0);
  // (1,0,0) lands on the normal's X axis and (0,1,0) on its Y axis, so the two end points check
  // both columns.
  EXPECT_POINT(segment.startPoint(), -1, 0, 0);
  EXPECT_POINT(segment.endPoint(), 0, 0, 1);
}

TEST(CaptureCollector, ShellFacesArePolylinesAndBadFaceEntriesArePassedOver) {
  const AcGePoint3d pts[4] = {AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0), AcGePoint3d(1, 1, 0), AcGePoint3d(0, 1, 0)};
  // A triangle, a two-point hole (negative count), a face with an index outside the vertices,
  // then the end; what follows the zero count is not read.
  const Adesk::Int32 faces[] = {3, 0, 1, 2, -2, 2, 3, 3, 0, 9, 3, 0, 4, 0, 1, 2, 3};
  TRV_CGiWorldDraw draw;
  EXPECT_FALSE(draw.geometry().shell(4, pts, sizeof(faces) / sizeof(faces[0]), faces));
  // The triangle is drawn as an open polyline and gives two segments, the hole gives one. In the
  // third face only the index 9 is passed over; its vertices 0 and 3 still give one segment.
  EXPECT_EQ(draw.myGeometry().getLineSegs().size(), 2u + 1u + 1u);
}

// Four vertices of an open polyline make three segments: a line, the bulged one from (2,0) to
// (4,0), and a line up to (4,4).
TEST(CaptureCollector, APlineCollectsItsLineAndArcSegmentsInTheRange) {
  AcDbPolyline pline;
  pline.addVertexAt(0, AcGePoint2d(0, 0));
  pline.addVertexAt(1, AcGePoint2d(2, 0), -1.0);  // clockwise half circle below the chord
  pline.addVertexAt(2, AcGePoint2d(4, 0));
  pline.addVertexAt(3, AcGePoint2d(4, 4));
  TRV_CGiWorldDraw all;
  all.geometry().pline(pline);
  EXPECT_EQ(all.myGeometry().getLineSegs().size(), 2u);
  ASSERT_EQ(all.myGeometry().getCircArcs().size(), 1u);
  // Clockwise in the polyline, so reversed onto its normal: the half circle above the chord.
  const AcGeCircArc3d& arc = all.myGeometry().getCircArcs()[0];
  EXPECT_NEAR(arc.normal().z, 1.0, kTol);
  // The point at the middle angle tells the two half circles over the same chord apart: (3,1) lies
  // above it, (3,-1) would lie below.
  EXPECT_POINT(arc.evalPoint((arc.startAng() + arc.endAng()) / 2), 3, 1, 0);

  TRV_CGiWorldDraw range;
  // Start index 1 and a count of one segment select just the arc.
  range.geometry().pline(pline, 1, 1);
  EXPECT_EQ(range.myGeometry().getLineSegs().size(), 0u);
  EXPECT_EQ(range.myGeometry().getCircArcs().size(), 1u);
}

TEST(CaptureCollector, PrimitivesWithoutCollectableGeometryAnswerTrue) {
  const AcGePoint3d pts[2] = {AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)};
  TRV_CGiWorldDraw world;
  EXPECT_TRUE(world.geometry().mesh(1, 2, pts));
  EXPECT_TRUE(world.geometry().xline(pts[0], pts[1]));
  EXPECT_TRUE(world.geometry().ray(pts[0], pts[1]));
  EXPECT_TRUE(world.geometry().pushClipBoundary(nullptr));
  EXPECT_FALSE(world.geometry().worldLine(pts));
  // Of the calls above, only worldLine added a segment; mesh, xline and ray left the list empty.
  EXPECT_EQ(world.myGeometry().getLineSegs().size(), 1u);

  // A null viewport id is enough here, since none of the calls below needs a view to answer.
  TRV_CGiViewportDraw viewport(AcDbObjectId::kNull);
  AcGiViewportGeometry& geometry = viewport.geometry();
  EXPECT_TRUE(geometry.polylineEye(2, pts));
  EXPECT_TRUE(geometry.polygonEye(2, pts));
  EXPECT_TRUE(geometry.polylineDc(2, pts));
  EXPECT_TRUE(geometry.polygonDc(2, pts));
  EXPECT_TRUE(geometry.rasterImageDc(pts[0], AcGeVector3d::kXAxis, AcGeVector3d::kYAxis, AcGeMatrix2d(),
                                     AcDbObjectId::kNull, 1, 1));
  EXPECT_TRUE(geometry.ownerDrawDc(0, 0, 0, 1, 1, nullptr));
  // Eye and display coordinates are not model geometry, so these calls answer true and leave the
  // segment list empty.
  EXPECT_TRUE(viewport.myGeometry().getLineSegs().empty());
}

}  // namespace
