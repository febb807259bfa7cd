// The wood hatch: its ring frame, rings that stay inside rectangular, elliptical and holed
// boundaries (as drawn and as exploded), the spacings it refuses, its unfiled factor and its
// records (the hatch's).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "AcDbArc.h"
#include "AcGeEllipArc2d.h"
#include "AcGeLineSeg2d.h"
#include "AcRxClass.h"
#include "HostDwgItemFiler.h"
#include "HostDxfItemFiler.h"
#include "HostRecordingDraw.h"
#include "TRV_CWoodHatch.h"
#include "WorkingDrawingTest.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;

// A region to test points against: inside the outer shape, outside every hole.
struct Region {
  // The shapes are functions, so one check serves boxes, ellipses and islands alike.
  std::function<bool(const AcGePoint2d&)> outer;
  std::vector<std::function<bool(const AcGePoint2d&)>> holes;
  bool contains(const AcGePoint2d& p) const {
    if (!outer(p)) return false;
    for (const auto& hole : holes)
      if (hole(p)) return false;
    return true;
  }
};

// Returns a test that holds its own copies of the bounds, as it outlives this call. The slack is
// needed because arcs end exactly on the boundary, where rounding may put a point just outside.
std::function<bool(const AcGePoint2d&)> box(double x0, double y0, double x1, double y1) {
  return [=](const AcGePoint2d& p) {
    constexpr double slack = 1e-7;
    return p.x >= x0 - slack && p.x <= x1 + slack && p.y >= y0 - slack && p.y <= y1 + slack;
  };
}

// a is the half-length in x and b the one in y, whichever is longer. The slack applies to the
// scaled sum, not to a distance.
std::function<bool(const AcGePoint2d&)> ellipse(AcGePoint2d centre, double a, double b) {
  return [=](const AcGePoint2d& p) {
    const double u = (p.x - centre.x) / a, v = (p.y - centre.y) / b;
    return u * u + v * v <= 1.0 + 1e-7;
  };
}

// The four vertices run counter-clockwise without repeating the first, and the empty bulge array
// stands for straight sides.
void addRectangleLoop(TRV_CWoodHatch& hatch, Adesk::Int32 type, double x0, double y0, double x1, double y1) {
  AcGePoint2dArray vertices;
  for (const AcGePoint2d& p : {AcGePoint2d(x0, y0), AcGePoint2d(x1, y0), AcGePoint2d(x1, y1), AcGePoint2d(x0, y1)})
    vertices.append(p);
  ASSERT_EQ(hatch.appendLoop(type, vertices, AcGeDoubleArray()), Acad::eOk);
}

// The loop consists of a single edge, and types holds one entry for each entry in edges. The axes
// stay fixed on x and y, so the upright ellipse is made by passing b larger than a.
void addEllipseLoop(TRV_CWoodHatch& hatch, AcGePoint2d centre, double a, double b) {
  AcGeEllipArc2d edge(centre, AcGeVector2d(1, 0), AcGeVector2d(0, 1), a, b);
  AcGeVoidPointerArray edges;
  edges.append(&edge);
  AcGeIntArray types;
  types.append(AcDbHatch::kEllArc);
  ASSERT_EQ(hatch.appendLoop(AcDbHatch::kExternal, edges, types), Acad::eOk);
}

// One drawn arc, reduced to what the checks need. start comes from atan2 and so lies between -pi
// and pi; sweep is added to it to reach the end point.
struct Ring {
  AcGePoint3d centre;
  double radius;
  double start;  // angle of the start point
  double sweep;
};

// Draws into a recorder and turns each record into a ring. Anything other than a circular arc
// facing +z fails, so an outline drawn along with the rings would be noticed. For an arc points[0]
// is the centre and direction leads to the start point.
std::vector<Ring> drawnRings(TRV_CWoodHatch& hatch) {
  HostRecordingWorldDraw draw;
  EXPECT_TRUE(hatch.worldDraw(&draw));
  std::vector<Ring> rings;
  for (const HostDrawRecord& record : draw.records()) {
    EXPECT_EQ(record.kind, HostDrawPrimitive::kCircularArc);
    EXPECT_EQ(record.normal, AcGeVector3d(0, 0, 1));
    rings.push_back({record.points[0], record.radius, std::atan2(record.direction.y, record.direction.x),
                     record.sweepAngle});
  }
  return rings;
}

// Every arc runs inside the region: its ends and points along it.
void expectInside(const std::vector<Ring>& rings, const Region& region) {
  for (const Ring& ring : rings) {
    // Takes 17 points, with k = 0 and k = 16 as the two ends. An empty list passes, so callers
    // check the number of rings themselves.
    for (int k = 0; k <= 16; ++k) {
      const double angle = ring.start + ring.sweep * k / 16.0;
      const AcGePoint2d p(ring.centre.x + ring.radius * std::cos(angle), ring.centre.y + ring.radius * std::sin(angle));
      EXPECT_TRUE(region.contains(p)) << "radius " << ring.radius << " at (" << p.x << ", " << p.y << ")";
    }
  }
}

class WoodHatch : public testsupport::WorkingDrawingTest {
 protected:
  void SetUp() override {
    WorkingDrawingTest::SetUp();
    TRV_CWoodHatch::rxInit();
    acrxBuildClassHierarchy();
  }
};

TEST_F(WoodHatch, RingsOfARectangleFollowTheFrameOfItsBox) {
  TRV_CWoodHatch hatch;
  addRectangleLoop(hatch, AcDbHatch::kExternal, 0, 0, 10, 4);
  ASSERT_EQ(hatch.setPatternScale(10.0), Acad::eOk);
  const std::vector<Ring> rings = drawnRings(hatch);
  // The centre lies 0.9428 beyond the corner (10,4) in x and y, so 1.3333 away from it. The first
  // radius adds half a spacing, 1.3333 + 0.7 = 2.0333, and seven steps of 1.4 lead to 11.8333. The
  // next, 13.2333, would pass the farthest corner (0,0), which is 12.007 away, so eight rings
  // remain.
  ASSERT_EQ(rings.size(), 8u);
  for (std::size_t k = 0; k < rings.size(); ++k) {
    EXPECT_NEAR(rings[k].centre.x, 10.942809041582063, 1e-9);
    EXPECT_NEAR(rings[k].centre.y, 4.942809041582063, 1e-9);
    EXPECT_NEAR(rings[k].radius, 2.0333333333333333 + 1.4 * static_cast<double>(k), 1e-9);
  }
  // The first ring runs from (9.141266..., 4) to (10, 3.141266...).
  EXPECT_NEAR(rings[0].start + kTwoPi, 3.623733, 1e-6);
  // Adding a full turn brings the negative angle from atan2 into the range of the expected values.
  EXPECT_NEAR(rings[0].start + kTwoPi + rings[0].sweep, 4.230249, 1e-6);
  expectInside(rings, {box(0, 0, 10, 4), {}});
}

TEST_F(WoodHatch, RingsStayInsideEllipticalAndHoledBoundaries) {
  const struct {
    const char* what;
    std::function<void(TRV_CWoodHatch&)> build;
    Region region;
    std::size_t fewestArcs;
  } cases[] = {
      {"an ellipse", [](TRV_CWoodHatch& h) { addEllipseLoop(h, AcGePoint2d(5, 2), 6, 3); },
       {ellipse(AcGePoint2d(5, 2), 6, 3), {}}, 10},
      {"an upright ellipse", [](TRV_CWoodHatch& h) { addEllipseLoop(h, AcGePoint2d(-3, 1), 2, 5); },
       {ellipse(AcGePoint2d(-3, 1), 2, 5), {}}, 10},
      {"a rectangle with an island",
       [](TRV_CWoodHatch& h) {
         addRectangleLoop(h, AcDbHatch::kExternal, 0, 0, 10, 4);
         addRectangleLoop(h, AcDbHatch::kDefault, 4, 1, 6, 3);
       },
       {box(0, 0, 10, 4), {[](const AcGePoint2d& p) { return p.x > 4 + 1e-7 && p.x < 6 - 1e-7 && p.y > 1 + 1e-7 && p.y < 3 - 1e-7; }}},
       9},
  };
  // The island's slack works the other way round: its test area is a little smaller than the loop,
  // so arcs that end on its edge still count as outside it.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TRV_CWoodHatch hatch;
    c.build(hatch);
    ASSERT_EQ(hatch.setPatternScale(5.0), Acad::eOk);
    const std::vector<Ring> rings = drawnRings(hatch);
    // Only a lower limit, there to keep expectInside from passing on an empty or nearly empty
    // drawing.
    EXPECT_GE(rings.size(), c.fewestArcs);
    expectInside(rings, c.region);
  }
}

TEST_F(WoodHatch, AnIslandSplitsTheRingsThatCrossIt) {
  // Seen from the ring centre the island reaches from 5.31 at its corner (6,3) to 7.98 at (4,1).
  // The neighbouring radii 4.83 and 9.03 miss it.
  TRV_CWoodHatch hatch;
  addRectangleLoop(hatch, AcDbHatch::kExternal, 0, 0, 10, 4);
  addRectangleLoop(hatch, AcDbHatch::kDefault, 4, 1, 6, 3);
  ASSERT_EQ(hatch.setPatternScale(10.0), Acad::eOk);
  // Rings 3 and 4 (radius 6.23 and 7.63) pass through the island: two arcs each.
  EXPECT_EQ(drawnRings(hatch).size(), 8u + 2u);
}

TEST_F(WoodHatch, ExplodesIntoTheRingArcsWithItsProperties) {
  TRV_CWoodHatch hatch;
  addRectangleLoop(hatch, AcDbHatch::kExternal, 0, 0, 10, 4);
  hatch.setPatternScale(10.0);
  hatch.setColorIndex(4);
  hatch.setElevation(7.0);
  AcDbVoidPtrArray parts;
  ASSERT_EQ(hatch.explode(parts), Acad::eOk);
  ASSERT_EQ(parts.length(), 8);
  for (int i = 0; i < parts.length(); ++i) {
    auto* arc = static_cast<AcDbEntity*>(parts[i]);
    // The class is checked before the cast to AcDbArc below.
    ASSERT_TRUE(arc->isKindOf(AcDbArc::desc()));
    EXPECT_EQ(arc->colorIndex(), 4);
    // At z = 0 whatever the hatch's elevation.
    EXPECT_EQ(static_cast<AcDbArc*>(arc)->center().z, 0.0);
    delete arc;
  }
}

TEST_F(WoodHatch, ASpacingTooSmallToGrowTheRingsDrawsNothingAndManyRingsAreCapped) {
  // The host refuses a pattern scale of zero or below in every way in (setter, both
  // records), so the smallest positive scales stand for them.
  for (const double scale : {1e-300, 1e-12}) {
    // Added to a first radius of about 1.33, a step near 1e-300 is lost in rounding, so a loop
    // that waits for the radius to grow would not end. Drawing and exploding must both give
    // nothing and still report success.
    SCOPED_TRACE(scale);
    TRV_CWoodHatch hatch;
    addRectangleLoop(hatch, AcDbHatch::kExternal, 0, 0, 10, 4);
    ASSERT_EQ(hatch.setPatternScale(scale), Acad::eOk);
    EXPECT_TRUE(drawnRings(hatch).empty());
    AcDbVoidPtrArray parts;
    EXPECT_EQ(hatch.explode(parts), Acad::eOk);
    EXPECT_EQ(parts.length(), 0);
  }
  TRV_CWoodHatch dense;
  addRectangleLoop(dense, AcDbHatch::kExternal, 0, 0, 10, 4);
  // At this scale the box would hold far more rings than the limit. Each ring crosses the plain
  // box in one arc, so the number of arcs equals the number of rings, and the hatch is cut off at
  // the limit, not refused.
  ASSERT_EQ(dense.setPatternScale(1e-6), Acad::eOk);
  EXPECT_EQ(drawnRings(dense).size(), static_cast<std::size_t>(TRV_CWoodHatch::kMaxRings));
}

TEST_F(WoodHatch, AHatchWithoutLoopsDrawsNothing) {
  TRV_CWoodHatch hatch;
  // drawnRings also expects worldDraw to return true, so an empty hatch counts as drawn.
  EXPECT_TRUE(drawnRings(hatch).empty());
}

TEST_F(WoodHatch, TheFactorLivesInMemoryOnlyAndTheRecordIsTheHatchs) {
  TRV_CWoodHatch hatch;
  addEllipseLoop(hatch, AcGePoint2d(5, 2), 6, 3);
  // A solid fill files no scale.
  hatch.setPattern(AcDbHatch::kPreDefined, "ANSI31");
  // Scale and factor get the same value on purpose: after reading, 2.5 must come back as the scale
  // but not as the factor.
  hatch.setPatternScale(2.5);
  ASSERT_EQ(hatch.setm_Faktor(2.5), Acad::eOk);
  double factor = 0.0;
  hatch.m_Faktor(factor);
  EXPECT_EQ(factor, 2.5);
  TRV_CWoodHatch copy(hatch);
  copy.m_Faktor(factor);
  EXPECT_EQ(factor, 2.5);

  HostDwgItemFiler dwg;
  ASSERT_EQ(hatch.dwgOutFields(&dwg), Acad::eOk);
  dwg.rewind();
  TRV_CWoodHatch fromDwg;
  ASSERT_EQ(fromDwg.dwgInFields(&dwg), Acad::eOk);
  HostDxfItemFiler dxf;
  ASSERT_EQ(hatch.dxfOutFields(&dxf), Acad::eOk);
  dxf.rewind();
  TRV_CWoodHatch fromDxf;
  ASSERT_EQ(fromDxf.dxfInFields(&dxf), Acad::eOk);
  const std::vector<Ring> expected = drawnRings(hatch);
  for (TRV_CWoodHatch* read : {&fromDwg, &fromDxf}) {
    EXPECT_EQ(read->patternScale(), 2.5);
    EXPECT_EQ(read->numLoops(), 1);
    // The rings are not filed but worked out again from the loop and scale that were read, so an
    // equal number shows that both arrived.
    EXPECT_EQ(drawnRings(*read).size(), expected.size());
    // For the first hatch read, factor still holds 2.5 from the copy, so the getter has to
    // overwrite it for the check to pass.
    read->m_Faktor(factor);
    EXPECT_NE(factor, 2.5);
  }
}

}  // namespace
