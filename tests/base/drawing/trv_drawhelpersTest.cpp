// The common draw helpers: dispatch to the geometry of either kind of context, polylines
// drawn segment by segment with their markers, the filled disk of a plot, and the bulge of
// an arc from its centre.
#include "trv_drawhelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "AcDbLine.h"
#include "AcDbPolyline.h"
#include "AcGeCircArc3d.h"
#include "AcGeMatrix3d.h"
#include "AcGiTextStyle.h"
#include "HostMessageBoxes.h"
#include "HostRecordingDraw.h"
#include "TRV_CGiWorldDraw.h"

namespace {

// A polyline in the XY plane through the given points, all bulges 0.
std::unique_ptr<AcDbPolyline> makePolyline(std::initializer_list<AcGePoint2d> points, bool closed) {
  // The polyline belongs to the caller and is never added to a database.
  auto polyline = std::make_unique<AcDbPolyline>();
  unsigned int i = 0;
  // Each vertex is inserted at the current count, which appends it and keeps the order of the
  // list.
  for (const AcGePoint2d& p : points) polyline->addVertexAt(i++, p);
  polyline->setClosed(closed ? Adesk::kTrue : Adesk::kFalse);
  return polyline;
}

// The point in the middle of a recorded arc.
AcGePoint3d arcMidPoint(const HostDrawRecord& arc) {
  // Works on a copy of the arc's start direction, turned by half the sweep about the normal. The
  // first recorded point is the centre, so the scaled direction leads from there to the arc.
  AcGeVector3d toMid = arc.direction;
  toMid.rotateBy(arc.sweepAngle / 2.0, arc.normal);
  return arc.points[0] + toMid * arc.radius;
}

TEST(CommonDrawPline, EachSegmentCarriesTheNextMarker) {
  const struct {
    bool closed;
    int firstMarker;
    std::vector<Adesk::Int32> markers;
  } cases[] = {
      {false, 10, {10, 11, 12}},
      {true, 10, {10, 11, 12, 13}},
      // No marker: the traits keep what they had.
      {false, -1, {7, 7, 7}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "closed " << c.closed << ", first " << c.firstMarker);
    const auto square = makePolyline({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, c.closed);
    HostRecordingWorldDraw worldDraw;
    HostRecordingViewportDraw viewportDraw;
    // The casts give both contexts the one pointer type that the initializer list needs.
    for (AcGiCommonDraw* draw : {static_cast<AcGiCommonDraw*>(&worldDraw), static_cast<AcGiCommonDraw*>(&viewportDraw)}) {
      // The preset 7 tells the cases apart: with a first marker of -1 it must still be there on
      // each segment.
      draw->subEntityTraits().setSelectionMarker(7);
      EXPECT_TRUE(trv_CommonDrawPline(draw, *square, c.firstMarker));
    }
    for (const auto* records : {&worldDraw.records(), &viewportDraw.records()}) {
      // A wrong count ends the test here, before the loops and the checks below index the records.
      ASSERT_EQ(records->size(), c.markers.size());
      for (std::size_t i = 0; i < c.markers.size(); ++i) {
        EXPECT_EQ((*records)[i].kind, HostDrawPrimitive::kPolyline);
        EXPECT_EQ((*records)[i].traits.selectionMarker, c.markers[i]);
        // The marker travels in the traits alone; the polyline call itself passes none.
        EXPECT_EQ((*records)[i].subEntityMarker, -1);
      }
    }
    EXPECT_FALSE(worldDraw.records()[0].fromViewportDraw);
    EXPECT_TRUE(viewportDraw.records()[0].fromViewportDraw);
    // The closing segment runs back to the first vertex.
    if (c.closed) {
      // Record 3 is the fourth segment, which exists only for the closed square.
      EXPECT_TRUE(worldDraw.records()[3].points[1].isEqualTo(AcGePoint3d::kOrigin));
    }
  }
}

TEST(CommonDrawPline, ArcsRunCounterClockwiseAboutTheNormal) {
  const struct {
    double bulge;
    // The bulge is the arc's height over half the chord. With a chord of 1 and a bulge of 0.5 the
    // height is 0.25, below the chord for a positive bulge and above it for a negative one.
    AcGePoint3d through;
  } cases[] = {
      {-0.5, AcGePoint3d(0.5, 0.25, 0.0)},
      {0.5, AcGePoint3d(0.5, -0.25, 0.0)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bulge);
    AcDbPolyline polyline;
    // A bulge belongs to the segment that starts at its vertex, so the one on vertex 0 shapes the
    // only segment.
    polyline.addVertexAt(0, AcGePoint2d(0, 0), c.bulge);
    polyline.addVertexAt(1, AcGePoint2d(1, 0));
    HostRecordingViewportDraw draw;
    EXPECT_TRUE(trv_vpdPline(&draw, polyline, -1));
    ASSERT_EQ(draw.records().size(), 1u);
    const HostDrawRecord& arc = draw.records()[0];
    ASSERT_EQ(arc.kind, HostDrawPrimitive::kCircularArc);
    // A negative bulge runs clockwise from the first vertex to the second. It must still be drawn
    // with a positive sweep about +Z, not with a flipped normal, so the point midway shows whether
    // the arc is on the right side.
    EXPECT_GT(arc.sweepAngle, 0.0);
    EXPECT_TRUE(arc.normal.isEqualTo(AcGeVector3d::kZAxis));
    EXPECT_TRUE(arcMidPoint(arc).isEqualTo(c.through)) << arcMidPoint(arc).x << ", " << arcMidPoint(arc).y;
  }
}

TEST(CommonDrawPline, SingleVertexDrawsNothing) {
  const auto point = makePolyline({{3, 4}}, false);
  HostRecordingWorldDraw draw;
  // One vertex makes no segment, and having nothing to draw still counts as success.
  EXPECT_TRUE(trv_wdPline(&draw, *point, 0));
  EXPECT_TRUE(draw.records().empty());
}

// Each helper reaches the geometry of the context it is given.
TEST(CommonDraw, DispatchesToTheContextsGeometry) {
  HostRecordingWorldDraw worldDraw;
  HostRecordingViewportDraw viewportDraw;
  const AcGePoint3d triangle[3] = {AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0), AcGePoint3d(0, 1, 0)};
  AcGiTextStyle style;
  AcDbLine line(AcGePoint3d(0, 0, 0), AcGePoint3d(2, 0, 0));
  const AcGeMatrix3d moved = AcGeMatrix3d::translation(AcGeVector3d(5, 0, 0));
  for (AcGiCommonDraw* draw : {static_cast<AcGiCommonDraw*>(&worldDraw), static_cast<AcGiCommonDraw*>(&viewportDraw)}) {
    const bool viewport = draw == &viewportDraw;
    SCOPED_TRACE(viewport ? "viewport draw" : "world draw");
    // Both contexts get the same shift, so the recorded points can be checked against a single set
    // of numbers.
    draw->geometry().pushModelTransform(moved);
    trv_CommonDrawPolygon(draw, 3, triangle);
    trv_CommonDrawPolyline(draw, 3, triangle, &AcGeVector3d::kZAxis, 4);
    trv_CommonDrawText(draw, AcGePoint3d(1, 1, 0), AcGeVector3d::kZAxis, AcGeVector3d::kXAxis, "P1", -1, 0, style);
    trv_CommonDrawCircle(draw, AcGePoint3d(0, 0, 0), 2.0, AcGeVector3d::kZAxis);
    trv_CommonDrawDraw(draw, &line);
    AcGeMatrix3d modelToWorld;
    trv_CommonDrawGetModelToWorldTransform(draw, modelToWorld);
    EXPECT_TRUE(modelToWorld.isEqualTo(moved));

    const std::vector<HostDrawRecord>& records = viewport ? viewportDraw.records() : worldDraw.records();
    const HostDrawPrimitive kinds[] = {HostDrawPrimitive::kPolygon, HostDrawPrimitive::kPolyline,
                                       HostDrawPrimitive::kText, HostDrawPrimitive::kCircle,
                                       HostDrawPrimitive::kPolyline};
    // The order of kinds follows the order of the calls above; the last polyline is the nested
    // line.
    ASSERT_EQ(records.size(), std::size(kinds));
    for (std::size_t i = 0; i < records.size(); ++i) EXPECT_EQ(records[i].kind, kinds[i]) << i;
    // The nested line draws itself through its own worldDraw, so only the direct
    // primitives show which geometry they reached.
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(records[i].fromViewportDraw, viewport) << i;
    EXPECT_EQ(records[1].subEntityMarker, 4);
    EXPECT_EQ(records[2].text, "P1");
    // Records hold world coordinates: the centre at 0 and the line's end at 2 are both shifted by
    // 5, to 5 and 7.
    EXPECT_TRUE(records[3].points[0].isEqualTo(AcGePoint3d(5, 0, 0)));
    EXPECT_TRUE(records[4].points[1].isEqualTo(AcGePoint3d(7, 0, 0)));
  }
}

// Only a plot of a filled circle draws the disk; everything else is a plain circle.
TEST(CommonDrawCircle, FilledCircleOfAPlotIsAWidePolyline) {
  const struct {
    bool plot;
    AcGiFillType fill;
    bool disk;
  } cases[] = {
      {true, kAcGiFillAlways, true},
      {false, kAcGiFillAlways, false},
      {true, kAcGiFillNever, false},
  };
  // The centre lies away from the origin, so a disk drawn about the origin would fail the distance
  // checks.
  const AcGePoint3d centre(10, 20, 0);
  const double radius = 4.0;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "plot " << c.plot << ", fill " << c.fill);
    HostRecordingViewportDraw draw;
    // The plot state and the fill type are both set before the draw, as the choice between disk
    // and circle depends on the two together.
    draw.drawContext.plotGeneration = c.plot;
    draw.subEntityTraits().setFillType(c.fill);
    draw.subEntityTraits().setColor(3);
    // The return value is false in all cases, so it doesn't tell which form was drawn.
    EXPECT_FALSE(trv_CommonDrawCircle(&draw, centre, radius, AcGeVector3d::kZAxis));
    if (!c.disk) {
      ASSERT_EQ(draw.records().size(), 1u);
      EXPECT_EQ(draw.records()[0].kind, HostDrawPrimitive::kCircle);
      EXPECT_DOUBLE_EQ(draw.records()[0].radius, radius);
      continue;
    }
    // Two filled half rings that together reach from the centre to the radius.
    ASSERT_EQ(draw.records().size(), 2u);
    // Both start at the opposite extreme, so the points have to pull them apart. For radius 4, a
    // band 4 wide about a mid-line of radius 2 reaches from 0 to 4.
    double nearest = radius, farthest = 0.0;
    for (const HostDrawRecord& band : draw.records()) {
      EXPECT_EQ(band.kind, HostDrawPrimitive::kPolygon);
      // The bands keep the fill and colour set for the circle, so the disk looks like the circle
      // it replaces.
      EXPECT_EQ(band.traits.fillType, kAcGiFillAlways);
      EXPECT_EQ(band.traits.color, 3);
      for (const AcGePoint3d& p : band.points) {
        nearest = std::min(nearest, p.distanceTo(centre));
        farthest = std::max(farthest, p.distanceTo(centre));
      }
    }
    EXPECT_NEAR(nearest, 0.0, 1e-9);
    EXPECT_NEAR(farthest, radius, 1e-9);
  }
}

// Capture contexts never plot: a filled circle is collected as the circle it is.
TEST(CommonDrawCircle, CaptureCollectsAFilledCircleAsCircle) {
  // The context's class is registered before the first context is built.
  TRV_CGiWorldDraw::rxInit();
  TRV_CGiWorldDraw capture;
  capture.subEntityTraits().setFillType(kAcGiFillAlways);
  trv_CommonDrawCircle(&capture, AcGePoint3d(1, 2, 0), 3.0, AcGeVector3d::kZAxis);
  const std::vector<AcGeCircArc3d>& arcs = capture.myGeometry().getCircArcs();
  ASSERT_EQ(arcs.size(), 1u);
  EXPECT_DOUBLE_EQ(arcs[0].radius(), 3.0);
  // The collector has no separate circle type here: a circle is an arc whose sweep is a full turn.
  EXPECT_NEAR(arcs[0].endAng() - arcs[0].startAng(), 2.0 * std::numbers::pi, 1e-12);
}

TEST(GlGetBulge, BulgeOfTheCounterClockwiseArc) {
  const struct {
    double start[2], centre[2], end[2];
    // The bulge is the tangent of a quarter of the sweep. A half turn gives tan 45° = 1 and a
    // quarter turn tan 22.5° = √2 - 1. From (0, 1) to (1, 0) the counter-clockwise way is the long
    // one, 270°, which gives tan 67.5° = √2 + 1.
    double bulge;
  } cases[] = {
      {{1, 0}, {0, 0}, {-1, 0}, 1.0},
      {{1, 0}, {0, 0}, {0, 1}, std::sqrt(2.0) - 1.0},
      {{0, 1}, {0, 0}, {1, 0}, std::sqrt(2.0) + 1.0},
      // No chord: no arc.
      {{2, 2}, {0, 0}, {2, 2}, 0.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "start " << c.start[0] << "," << c.start[1] << " end " << c.end[0] << ","
                                    << c.end[1]);
    // The centre is the middle argument, and swapping start and end changes the result, as the
    // second and third cases show.
    EXPECT_NEAR(trv_gl_get_bulge(c.start, c.centre, c.end), c.bulge, 1e-12);
  }
}

}  // namespace
