// The host entities draw themselves: primitive kinds and key coordinates as recorded
// through the host's draw protocol.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AcDb2dPolyline.h"
#include "AcDbArc.h"
#include "AcDbAttributeDefinition.h"
#include "AcDbBlockReference.h"
#include "AcDbCircle.h"
#include "AcDbDatabase.h"
#include "AcDbHatch.h"
#include "AcDbLine.h"
#include "AcDbMText.h"
#include "AcDbPoint.h"
#include "AcDbPolyline.h"
#include "AcDbRay.h"
#include "AcDbRegion.h"
#include "AcDbSolid.h"
#include "AcDbSpline.h"
#include "AcDbSymbolTable.h"
#include "AcDbSymbolTableRecord.h"
#include "AcDbText.h"
#include "AcDbViewport.h"
#include "AcDbXline.h"
#include "AcGeCircArc2d.h"
#include "AcGeLineSeg2d.h"
#include "HostRecordingDraw.h"
#include "DrawingEntities.h"
#include "TestGeometry.h"

namespace {

// Draws host entities into recording draw objects and compares the recorded primitives with
// expected kinds, coordinates and traits. A table pairs an entity factory with its expected kinds
// and a check, and one test runs every row through world draw. The later tests cover what the
// table cannot: splines, polylines and block references that draw per viewport or as proxy
// graphics, wide segments and hatch edges with tiny bulges. The kinds are compared before single
// records are indexed, because the index accesses rely on that count and order.
constexpr double kTol = 1e-9;
using Kind = HostDrawPrimitive;


// Reduces the records to their kinds, so that one comparison covers both the number of primitives
// and their order.
std::vector<Kind> kinds(const std::vector<HostDrawRecord>& records) {
  std::vector<Kind> result;
  for (const HostDrawRecord& record : records) result.push_back(record.kind);
  return result;
}

// One row of the table. The factory returns a new entity that the caller must delete, and the
// check may index the records directly because it runs only after their kinds have matched the
// expected list.
struct DrawCase {
  std::string name;
  std::function<AcDbEntity*()> make;
  std::vector<Kind> expected;
  std::function<void(const std::vector<HostDrawRecord>&)> check;
};

// The bulge is the tangent of a quarter of the arc's angle, so 1.0 gives 4 x 45 = 180 degrees, and
// a positive value runs counter-clockwise. The caller owns the result.
AcDbPolyline* bulgedPolyline() {
  // An arc (0,0)-(2,0) with bulge 1 (a half circle below the chord), then a line up to (2,2).
  auto* polyline = new AcDbPolyline();
  polyline->addVertexAt(0, AcGePoint2d(0, 0), 1.0);
  polyline->addVertexAt(1, AcGePoint2d(2, 0));
  polyline->addVertexAt(2, AcGePoint2d(2, 2));
  return polyline;
}

// Expects an arc followed by a line. The arc from (0,0) to (2,0) has its centre at (1,0) and
// radius 1; its direction points from the centre to the start, hence (-1,0,0), and half a turn
// counter-clockwise passes (1,-1) and ends where the line begins.
void expectBulgedOutline(const std::vector<HostDrawRecord>& r) {
  EXPECT_POINT(r[0].points[0], 1, 0, 0);
  EXPECT_NEAR(r[0].radius, 1.0, kTol);
  EXPECT_NEAR(r[0].sweepAngle, kPi, kTol);
  EXPECT_POINT(r[0].direction, -1, 0, 0);
  EXPECT_POINT(r[1].points[0], 2, 0, 0);
  EXPECT_POINT(r[1].points[1], 2, 2, 0);
}

const std::vector<DrawCase>& drawCases() {
  // Static, so the reference handed out stays valid after the return. The rows hold factories, not
  // entities, so each entity is built only when its row runs.
  static const std::vector<DrawCase> cases = {
      {"LineIsATwoPointPolyline", [] { return new AcDbLine(AcGePoint3d(1, 2, 0), AcGePoint3d(4, 6, 0)); },
       {Kind::kPolyline},
       [](const auto& r) {
         ASSERT_EQ(r[0].points.size(), 2u);
         EXPECT_POINT(r[0].points[0], 1, 2, 0);
         EXPECT_POINT(r[0].points[1], 4, 6, 0);
       }},
      {"ArcSweepsCounterClockwiseAcrossZero",
       [] { return new AcDbArc(AcGePoint3d(1, 1, 0), 2.0, 1.5 * kPi, 0.5 * kPi); }, {Kind::kCircularArc},
       [](const auto& r) {
         EXPECT_POINT(r[0].points[0], 1, 1, 0);
         EXPECT_NEAR(r[0].radius, 2.0, kTol);
         // From 270 to 90 degrees the plain difference is -180, which a full turn brings to +180.
         // The arc therefore starts straight below its centre.
         EXPECT_NEAR(r[0].sweepAngle, kPi, kTol);
         EXPECT_POINT(r[0].direction, 0, -1, 0);
         EXPECT_POINT(r[0].normal, 0, 0, 1);
       }},
      {"CircleKeepsItsNormal",
       [] { return new AcDbCircle(AcGePoint3d(3, 0, 1), AcGeVector3d(0, 0, -1), 1.5); }, {Kind::kCircle},
       [](const auto& r) {
         EXPECT_POINT(r[0].points[0], 3, 0, 1);
         EXPECT_NEAR(r[0].radius, 1.5, kTol);
         // The centre stays at its world coordinates although the normal points down; only the
         // recorded normal shows the flip.
         EXPECT_POINT(r[0].normal, 0, 0, -1);
       }},
      {"TwoDPolylineDrawsLikeALightweightOne",
       [] {
         AcGePoint3dArray points;
         points.append(AcGePoint3d(0, 0, 0));
         points.append(AcGePoint3d(2, 0, 0));
         points.append(AcGePoint3d(2, 2, 0));
         AcGeDoubleArray bulges;
         // One bulge for three vertices: the second segment is still expected to be straight, so
         // the vertices without an entry count as 0.
         bulges.append(1.0);
         return new AcDb2dPolyline(AcDb::k2dSimplePoly, points, 0.0, Adesk::kFalse, 0.0, 0.0, &bulges);
       },
       {Kind::kCircularArc, Kind::kPolyline}, expectBulgedOutline},
      {"TextStartsAtItsPositionAlongItsRotation",
       [] { return new AcDbText(AcGePoint3d(5, 5, 0), "ABC", AcDbObjectId::kNull, 2.5, kPi / 2); }, {Kind::kText},
       [](const auto& r) {
         EXPECT_EQ(r[0].text, "ABC");
         EXPECT_POINT(r[0].points[0], 5, 5, 0);
         // The quarter turn given as rotation becomes a direction along +Y.
         EXPECT_POINT(r[0].direction, 0, 1, 0);
         EXPECT_NEAR(r[0].height, 2.5, kTol);
       }},
      {"RightAlignedTextEndsAtItsAlignmentPoint",
       [] {
         auto* text = new AcDbText(AcGePoint3d(0, 0, 0), "ABC", AcDbObjectId::kNull, 1.0);
         text->setHorizontalMode(AcDb::kTextRight);
         // The alignment point decides where the text goes, not the position (0,0,0) given at
         // construction.
         text->setAlignmentPoint(AcGePoint3d(10, 0, 0));
         return text;
       },
       {Kind::kText},
       // Three characters of 0.6 x height each.
       [](const auto& r) { EXPECT_POINT(r[0].points[0], 10 - 1.8, 0, 0); }},
      {"BackwardRightAlignedTextRunsMirroredTheOtherWayFromItsAlignmentPoint",
       [] {
         auto* text = new AcDbText(AcGePoint3d(0, 0, 0), "ABC", AcDbObjectId::kNull, 1.0);
         text->setHorizontalMode(AcDb::kTextRight);
         text->setAlignmentPoint(AcGePoint3d(10, 0, 0));
         text->mirrorInX(true);
         return text;
       },
       {Kind::kText},
       // Seen from the other side, turned about its up direction: it starts right and runs left.
       [](const auto& r) {
         // The text is 1.8 long, so it starts at 11.8 and runs left to end at 10. With the
         // direction and the normal both reversed, normal x direction is still +Y, so the letters
         // stay upright.
         EXPECT_POINT(r[0].points[0], 10 + 1.8, 0, 0);
         EXPECT_POINT(r[0].direction, -1, 0, 0);
         EXPECT_POINT(r[0].normal, 0, 0, -1);
       }},
      {"UpsideDownTextHangsBelowItsBaseline",
       [] {
         auto* text = new AcDbText(AcGePoint3d(1, 2, 0), "ABC", AcDbObjectId::kNull, 1.0);
         text->mirrorInY(true);
         return text;
       },
       {Kind::kText},
       [](const auto& r) {
         EXPECT_POINT(r[0].points[0], 1, 2, 0);
         EXPECT_POINT(r[0].direction, 1, 0, 0);
         // Only the normal is reversed here. Normal x direction is then -Y, which makes the
         // letters hang down while the text still runs to the right from its position.
         EXPECT_POINT(r[0].normal, 0, 0, -1);
       }},
      {"MTextDrawsOneTextPerLineDownFromTheTop",
       [] {
         auto* text = new AcDbMText();
         // The \P code ends a line, so this content makes two text primitives.
         text->setContents("AB\\PCD");
         text->setTextHeight(1.0);
         text->setLocation(AcGePoint3d(0, 10, 0));
         return text;
       },
       {Kind::kText, Kind::kText},
       [](const auto& r) {
         EXPECT_EQ(r[0].text, "AB");
         // The location is the top of the text while the recorded point lies on the baseline, one
         // text height lower: 10 - 1 = 9.
         EXPECT_POINT(r[0].points[0], 0, 9, 0);
         EXPECT_EQ(r[1].text, "CD");
         // Baselines are 5/3 of the text height apart, which puts the second line at about 7.333.
         EXPECT_POINT(r[1].points[0], 0, 9 - 5.0 / 3.0, 0);
       }},
      {"MTextDrawsEachRunInItsHeightAndColourOnTheLinesBaseline",
       [] {
         auto* text = new AcDbMText();
         // The braces limit height 2 and colour 1 to the first word. The colour and underline
         // codes after the blank have no group around them and hold to the end of the content.
         text->setContents("{\\H2;\\C1;Big} \\c16711680;\\Lsmall");
         text->setTextHeight(1.0);
         text->setLocation(AcGePoint3d(0, 10, 0));
         return text;
       },
       {Kind::kText, Kind::kText, Kind::kText, Kind::kPolyline},
       [](const auto& r) {
         EXPECT_EQ(r[0].text, "Big");
         EXPECT_NEAR(r[0].height, 2.0, kTol);
         EXPECT_EQ(r[0].traits.color, 1);
         EXPECT_POINT(r[0].points[0], 0, 8, 0);  // the line is as high as its highest run
         EXPECT_EQ(r[1].text, " ");
         EXPECT_EQ(r[1].traits.color, 256);  // the entity's own colour again after the group
         EXPECT_EQ(r[1].traits.trueColor.colorMethod(), AcCmEntityColor::kByIndex);
         EXPECT_EQ(r[2].text, "small");
         EXPECT_NEAR(r[2].height, 1.0, kTol);
         // The run starts after "Big", 3 characters x 0.6 x height 2 = 3.6, and the blank of 0.6,
         // together 4.2. It shares the baseline at 8 although it is only half as high as the first
         // word.
         EXPECT_POINT(r[2].points[0], 4.2, 8, 0);
         // 16711680 is 255 x 65536, so the code carries blue in its highest byte and red in its
         // lowest.
         EXPECT_EQ(r[2].traits.trueColor, AcCmEntityColor(0, 0, 255));
         ASSERT_EQ(r[3].points.size(), 2u);  // its underline
         // The underline lies 0.2 of the run's height below the baseline, 8 - 0.2, and is as long
         // as the run: 5 x 0.6 = 3.0, from 4.2 to 7.2.
         EXPECT_POINT(r[3].points[0], 4.2, 7.8, 0);
         EXPECT_POINT(r[3].points[1], 7.2, 7.8, 0);
       }},
      {"SolidIsAFilledPolygonInCornerOrderOneTwoFourThree",
       [] {
         return new AcDbSolid(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0), AcGePoint3d(0, 1, 0), AcGePoint3d(1, 1, 0));
       },
       {Kind::kPolygon},
       [](const auto& r) {
         ASSERT_EQ(r[0].points.size(), 4u);
         // The entity takes its corners in zigzag order, so the last two swap places in the
         // outline. Taken as given, (0,0), (1,0), (0,1), (1,1) would cross itself.
         EXPECT_POINT(r[0].points[2], 1, 1, 0);
         EXPECT_POINT(r[0].points[3], 0, 1, 0);
         EXPECT_EQ(r[0].traits.fillType, kAcGiFillAlways);
       }},
      {"PointIsADegeneratePolyline", [] { return new AcDbPoint(AcGePoint3d(7, 8, 9)); }, {Kind::kPolyline},
       [](const auto& r) {
         // Two equal points keep the location visible to a consumer that knows only polylines.
         ASSERT_EQ(r[0].points.size(), 2u);
         EXPECT_POINT(r[0].points[0], 7, 8, 9);
         EXPECT_POINT(r[0].points[1], 7, 8, 9);
       }},
      {"RayFromItsBasePoint",
       [] {
         auto* ray = new AcDbRay();
         ray->setBasePoint(AcGePoint3d(1, 1, 0));
         // Length 2 on purpose: the second recorded point lies one unit from the base point, so
         // the direction must have been normalised.
         ray->setUnitDir(AcGeVector3d(0, 2, 0));
         return ray;
       },
       {Kind::kRay},
       [](const auto& r) {
         EXPECT_POINT(r[0].points[0], 1, 1, 0);
         EXPECT_POINT(r[0].points[1], 1, 2, 0);
       }},
      {"XlineThroughItsBasePoint",
       [] {
         auto* xline = new AcDbXline();
         // No direction is set. The expected second point (2,1,0) pins the default to +X.
         xline->setBasePoint(AcGePoint3d(1, 1, 0));
         return xline;
       },
       {Kind::kXline}, [](const auto& r) { EXPECT_POINT(r[0].points[1], 2, 1, 0); }},
      {"SolidHatchFillsItsLoopsWithArcsCut",
       [] {
         auto* hatch = new AcDbHatch();
         AcGePoint2dArray square;
         for (const AcGePoint2d& p : {AcGePoint2d(0, 0), AcGePoint2d(4, 0), AcGePoint2d(4, 4), AcGePoint2d(0, 4)})
           square.append(p);
         hatch->appendLoop(AcDbHatch::kExternal, square, AcGeDoubleArray());
         AcGePoint2dArray disk;
         disk.append(AcGePoint2d(1, 2));
         disk.append(AcGePoint2d(3, 2));
         AcGeDoubleArray bulges;
         // Two vertices with bulge 1.0 each close into a full circle: half circles between (1,2)
         // and (3,2), centre (2,2), radius 1.
         bulges.append(1.0);
         bulges.append(1.0);
         hatch->appendLoop(AcDbHatch::kDefault, disk, bulges);
         return hatch;
       },
       {Kind::kShell},
       [](const auto& r) {
         // One filled shell: the square, then the disk as its hole (a negative count).
         const std::vector<Adesk::Int32>& faces = r[0].faceList;
         ASSERT_GE(faces.size(), 5u);
         // The face list holds a count followed by that many point indexes. Entry 0 is the
         // square's 4, entries 1 to 4 are its corners, and entry 5 is the count of the hole.
         EXPECT_EQ(faces[0], 4);
         EXPECT_POINT(r[0].points[faces[3]], 4, 4, 0);
         EXPECT_EQ(r[0].traits.fillType, kAcGiFillAlways);
         const Adesk::Int32 hole = faces[5];
         ASSERT_LT(hole, -8);  // the two half circles are cut into chords
         // Four indexes and two counts make 6 entries, and the rest must be exactly the hole's
         // indexes, so no further face follows.
         ASSERT_EQ(faces.size(), 6u + static_cast<std::size_t>(-hole));
         for (std::size_t k = 6; k < faces.size(); ++k)
           EXPECT_NEAR(r[0].points[faces[k]].distanceTo(AcGePoint3d(2, 2, 0)), 1.0, kTol);
       }},
      {"PatternHatchShowsItsEdgeLoopsClosed",
       [] {
         auto* hatch = new AcDbHatch();
         hatch->setPattern(AcDbHatch::kPreDefined, "ANSI31");
         AcGeCircArc2d circle(AcGePoint2d(5, 5), 2.0);
         AcGeVoidPointerArray edges;
         // The array holds the address of a local. The hatch outlives this function and is drawn
         // later, so it has to keep an edge of its own.
         edges.append(&circle);
         AcGeIntArray types;
         types.append(AcDbHatch::kCirArc);
         hatch->appendLoop(AcDbHatch::kExternal, edges, types);
         return hatch;
       },
       {Kind::kPolyline},
       [](const auto& r) {
         ASSERT_GT(r[0].points.size(), 8u);
         // A full circle given as one edge must come back to its start, so the first point is
         // repeated at the end.
         EXPECT_POINT(r[0].points.front(), r[0].points.back().x, r[0].points.back().y, 0);
         for (const AcGePoint3d& p : r[0].points) EXPECT_NEAR(p.distanceTo(AcGePoint3d(5, 5, 0)), 2.0, kTol);
         // A hatch with a line pattern is recorded as its unfilled boundary and not as a shell.
         EXPECT_EQ(r[0].traits.fillType, kAcGiFillNever);
       }},
      {"RegionDrawsItsClosedOutline",
       [] {
         AcGePoint3dArray outline;
         for (const AcGePoint3d& p : {AcGePoint3d(0, 0, 0), AcGePoint3d(2, 0, 0), AcGePoint3d(2, 1, 0)})
           outline.append(p);
         return new AcDbRegion(outline);
       },
       {Kind::kPolyline},
       [](const auto& r) {
         // Three corners give four points, the last one being the first corner again.
         ASSERT_EQ(r[0].points.size(), 4u);
         EXPECT_POINT(r[0].points[3], 0, 0, 0);
       }},
      {"ViewportDrawsItsPaperOutline",
       [] {
         auto* viewport = new AcDbViewport();
         viewport->setCenterPoint(AcGePoint3d(10, 5, 0));
         viewport->setWidth(4);
         viewport->setHeight(2);
         return viewport;
       },
       {Kind::kPolyline},
       [](const auto& r) {
         ASSERT_EQ(r[0].points.size(), 5u);
         // Centre (10,5), width 4 and height 2 span 10 - 2 to 10 + 2 and 5 - 1 to 5 + 1, starting
         // at the lower left corner. The fifth point closes the outline.
         EXPECT_POINT(r[0].points[0], 8, 4, 0);
         EXPECT_POINT(r[0].points[2], 12, 6, 0);
       }},
  };
  return cases;
}

TEST(AcDbEntityDraw, EachEntityDrawsItsPrimitivesInWorldDraw) {
  for (const DrawCase& drawCase : drawCases()) {
    SCOPED_TRACE(drawCase.name);
    // The entity never enters a database, so the test itself owns and deletes it.
    const std::unique_ptr<AcDbEntity> entity(drawCase.make());
    HostRecordingWorldDraw worldDraw;
    HostRecordingViewportDraw viewportDraw;
    // A true result means that world draw finished the entity. The viewport pass must then leave
    // no records, or the entity would be drawn twice.
    EXPECT_TRUE(hostDrawEntity(entity.get(), worldDraw, &viewportDraw));
    EXPECT_TRUE(viewportDraw.records().empty());
    // A mismatch ends the whole test here, so the rows after it do not run.
    ASSERT_EQ(kinds(worldDraw.records()), drawCase.expected);
    // A failed ASSERT inside a check returns only from that check; the trait expectations below
    // still run for the row.
    drawCase.check(worldDraw.records());
    // Filled parts leave the fill type as they found it, coloured parts the colour.
    EXPECT_EQ(worldDraw.traits().values.fillType, kAcGiFillNever);
    EXPECT_EQ(worldDraw.traits().values.color, 256);
    EXPECT_EQ(worldDraw.traits().values.trueColor, AcCmEntityColor(256));
  }
}

TEST(AcDbEntityDraw, SplineFollowsItsCurveFromStartToEnd) {
  AcGePoint3dArray fit;
  for (const AcGePoint3d& p : {AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0), AcGePoint3d(2, 0, 0)}) fit.append(p);
  // Order 4 means a cubic curve, and the fit tolerance of 0 makes it pass through its fit points.
  AcDbSpline spline(fit, 4, 0.0);
  HostRecordingWorldDraw worldDraw;
  hostDrawEntity(&spline, worldDraw, nullptr);
  ASSERT_EQ(kinds(worldDraw.records()), std::vector<Kind>{Kind::kPolyline});
  const std::vector<AcGePoint3d>& points = worldDraw.records()[0].points;
  // A chord between the two ends would also satisfy the end point checks; a third point shows that
  // the curve was cut into pieces.
  ASSERT_GE(points.size(), 3u);
  EXPECT_POINT(points.front(), 0, 0, 0);
  EXPECT_POINT(points.back(), 2, 0, 0);
}

// A polyline subclass that draws per viewport and relies on the base outline there.
class ViewportOutline : public AcDbPolyline {
 public:
  // Returning false without drawing asks for the viewport pass, so everything recorded must come
  // from the override below.
  Adesk::Boolean worldDraw(AcGiWorldDraw*) override { return Adesk::kFalse; }
  void viewportDraw(AcGiViewportDraw* vd) override { AcDbPolyline::viewportDraw(vd); }
};

TEST(AcDbEntityDraw, PolylineViewportDrawGivesSubclassesTheOutline) {
  ViewportOutline polyline;
  polyline.addVertexAt(0, AcGePoint2d(0, 0), 1.0);
  polyline.addVertexAt(1, AcGePoint2d(2, 0));
  polyline.addVertexAt(2, AcGePoint2d(2, 2));
  HostRecordingWorldDraw worldDraw;
  HostRecordingViewportDraw viewportDraw;
  EXPECT_FALSE(hostDrawEntity(&polyline, worldDraw, &viewportDraw));
  EXPECT_TRUE(worldDraw.records().empty());
  ASSERT_EQ(kinds(viewportDraw.records()), (std::vector<Kind>{Kind::kCircularArc, Kind::kPolyline}));
  expectBulgedOutline(viewportDraw.records());
  // The recorder marks where a primitive came from, which proves that the base class drew it in
  // the viewport pass.
  EXPECT_TRUE(viewportDraw.records()[0].fromViewportDraw);
}

TEST(AcDbEntityDraw, PolylineDrawsItsOutlinePerViewportAndForProxyGraphicsInWorldDraw) {
  const std::unique_ptr<AcDbPolyline> polyline(bulgedPolyline());
  HostRecordingWorldDraw worldDraw;
  HostRecordingViewportDraw viewportDraw;
  // False is the polyline's own answer here: in a normal regeneration it leaves its outline to the
  // viewport pass.
  EXPECT_FALSE(hostDrawEntity(polyline.get(), worldDraw, &viewportDraw));
  EXPECT_TRUE(worldDraw.records().empty());
  ASSERT_EQ(kinds(viewportDraw.records()), (std::vector<Kind>{Kind::kCircularArc, Kind::kPolyline}));
  expectBulgedOutline(viewportDraw.records());

  HostRecordingWorldDraw proxyDraw;
  // Proxy graphics are saved from world draw alone, so with this regeneration type the polyline
  // has to put its outline there.
  proxyDraw.setRegenType(kAcGiSaveWorldDrawForProxy);
  polyline->saveAs(&proxyDraw, AcDb::kR13Save);
  ASSERT_EQ(kinds(proxyDraw.records()), (std::vector<Kind>{Kind::kCircularArc, Kind::kPolyline}));
  expectBulgedOutline(proxyDraw.records());
}

// A solid hatch whose square boundary has one edge of a numeric-noise bulge draws that edge as
// a polyline does, as its chord: the fill is the square, its four corners and nothing else. Arcs
// of such bulges put their centres so far off that the points cut from them make a notch (3,392
// units on a 200 km square at 1e-15). Every form of the edge: a polyline loop's bulge, the arc
// edge a bulged boundary polyline gives, and an arc edge of the hatch's own.
TEST(AcDbEntityDraw, HatchEdgesOfNoiseBulgesAreStraight) {
  struct Case {
    std::string name;
    double side;
    // An arc rises over its chord by bulge x half the chord: 1e-15 x 100,000 = 1e-10 units. Its
    // centre, however, is about 5e19 units away, where neighbouring doubles are 8,192 apart, so
    // points computed from that centre are useless.
    double bulge;
    enum { kPolylineLoop, kBoundaryPolylines, kArcEdge } form;
  };
  const std::vector<Case> cases = {
      {"a polyline loop, 200 km at 1e-15", 200000.0, 1e-15, Case::kPolylineLoop},
      {"a polyline loop, 2,000 at 1e-16", 2000.0, 1e-16, Case::kPolylineLoop},
      {"boundary polylines, 200 km at 1e-15", 200000.0, 1e-15, Case::kBoundaryPolylines},
      {"an arc edge rising 5e-8 of its chord", 2000.0, 1e-7, Case::kArcEdge},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const double l = c.side;
    const std::vector<AcGePoint2d> corners = {{0, 0}, {l, 0}, {l, l}, {0, l}};
    AcDbDatabase db;
    auto* hatch = new AcDbHatch();
    ASSERT_EQ(hatch->setPattern(AcDbHatch::kPreDefined, "SOLID"), Acad::eOk);
    if (c.form == Case::kPolylineLoop) {
      AcGePoint2dArray vertices;
      AcGeDoubleArray bulges;
      for (const AcGePoint2d& p : corners) {
        vertices.append(p);
        // The length is 1 only after the first vertex, so the bulge belongs to the bottom edge and
        // the other three are straight.
        bulges.append(vertices.length() == 1 ? c.bulge : 0.0);
      }
      ASSERT_EQ(hatch->appendLoop(AcDbHatch::kExternal, vertices, bulges), Acad::eOk);
    } else if (c.form == Case::kBoundaryPolylines) {
      // Two open polylines, each with a bulged first segment, make an edge loop.
      AcDbObjectIdArray ids;
      // The halves take corners 0, 1, 2 and 2, 3, 0, the modulo wrapping index 4 to 0. They meet
      // at corners 2 and 0, and the bulges fall on the bottom and top edges.
      for (int half = 0; half < 2; ++half) {
        auto* polyline = new AcDbPolyline();
        for (unsigned int k = 0; k < 3; ++k)
          polyline->addVertexAt(k, corners[(2 * half + k) % 4], k == 0 ? c.bulge : 0.0);
        ids.append(testsupport::appendEntity(db.modelSpaceId(), polyline)->objectId());
      }
      ASSERT_EQ(hatch->appendLoop(AcDbHatch::kExternal, ids), Acad::eOk);
    } else {
      // The bottom edge an arc about a centre far above it.
      const double half = 2.0 * std::atan(c.bulge), radius = l / 2.0 / std::sin(half);
      // For side 2,000 and bulge 1e-7 the half angle is 2e-7 and the radius about 5e9. The arc
      // runs counter-clockwise about 270 degrees, from (0,0) to (2000,0), and dips 1e-4 below the
      // chord.
      AcGeCircArc2d arc(AcGePoint2d(l / 2.0, radius * std::cos(half)), radius, 1.5 * kPi - half, 1.5 * kPi + half);
      AcGeLineSeg2d up(corners[1], corners[2]), across(corners[2], corners[3]), down(corners[3], corners[0]);
      AcGeVoidPointerArray edges;
      AcGeIntArray types;
      edges.append(&arc);
      types.append(AcDbHatch::kCirArc);
      // The lines follow the arc end to end, from corner 1 by way of 2 and 3 back to 0. The type
      // at each index must match the edge at the same index.
      for (AcGeLineSeg2d* line : {&up, &across, &down}) {
        edges.append(line);
        types.append(AcDbHatch::kLine);
      }
      ASSERT_EQ(hatch->appendLoop(AcDbHatch::kExternal, edges, types), Acad::eOk);
    }
    testsupport::appendEntity(db.modelSpaceId(), hatch);
    HostRecordingWorldDraw worldDraw;
    hostDrawEntity(hatch, worldDraw, nullptr);
    ASSERT_EQ(kinds(worldDraw.records()), std::vector<Kind>{Kind::kShell});
    const HostDrawRecord& shell = worldDraw.records()[0];
    // Any point cut from the bulged edge would raise this count above four. It is no fatal check,
    // so the loop below limits itself to the shorter of the two lists.
    EXPECT_EQ(shell.points.size(), corners.size());
    for (std::size_t k = 0; k < std::min(corners.size(), shell.points.size()); ++k)
      EXPECT_LE(shell.points[k].distanceTo(AcGePoint3d(corners[k].x, corners[k].y, 0)), l * 1e-8) << k;
  }
}

TEST(AcDbEntityDraw, WidePolylineSegmentsAreFilledBands) {
  // A wide line segment, then one without width that stays a plain line.
  AcDbPolyline polyline;
  // The last two arguments are the start and end width. A width of 2 reaches 1 to either side of
  // the centre line.
  polyline.addVertexAt(0, AcGePoint2d(0, 0), 0.0, 2.0, 2.0);
  polyline.addVertexAt(1, AcGePoint2d(4, 0), 0.0, 0.0, 0.0);
  polyline.addVertexAt(2, AcGePoint2d(4, 3));
  polyline.setElevation(1.0);
  HostRecordingWorldDraw worldDraw;
  HostRecordingViewportDraw viewportDraw;
  hostDrawEntity(&polyline, worldDraw, &viewportDraw);
  const auto& r = viewportDraw.records();
  ASSERT_EQ(kinds(r), (std::vector<Kind>{Kind::kPolygon, Kind::kPolyline}));
  EXPECT_EQ(r[0].traits.fillType, kAcGiFillAlways);
  ASSERT_EQ(r[0].points.size(), 4u);
  // The band goes along its left side and back along its right: (0,1), (4,1), (4,-1), (0,-1), all
  // at the elevation of 1.
  EXPECT_POINT(r[0].points[0], 0, 1, 1);
  EXPECT_POINT(r[0].points[1], 4, 1, 1);
  EXPECT_POINT(r[0].points[2], 4, -1, 1);
  EXPECT_POINT(r[0].points[3], 0, -1, 1);
  EXPECT_EQ(r[1].traits.fillType, kAcGiFillNever);

  // A two-vertex closed polyline of half circles as wide as their chord is a filled disk.
  AcDbPolyline disk;
  // The centre line has radius 1 about (1,0) and half the width is 1, so the band reaches from
  // radius 0 to radius 2, one polygon for each half.
  disk.addVertexAt(0, AcGePoint2d(0, 0), 1.0, 2.0, 2.0);
  disk.addVertexAt(1, AcGePoint2d(2, 0), 1.0, 2.0, 2.0);
  disk.setClosed(Adesk::kTrue);
  HostRecordingWorldDraw diskDraw;
  // There is no viewport draw in this call, so the polyline must be made to draw in world draw.
  diskDraw.setRegenType(kAcGiSaveWorldDrawForProxy);
  hostDrawEntity(&disk, diskDraw, nullptr);
  ASSERT_EQ(kinds(diskDraw.records()), (std::vector<Kind>{Kind::kPolygon, Kind::kPolygon}));
  for (const HostDrawRecord& half : diskDraw.records())
    for (const AcGePoint3d& p : half.points) EXPECT_LE(p.distanceTo(AcGePoint3d(1, 0, 0)), 2.0 + kTol);
}

// Starts at the block's base point. As a polyline it normally draws only per viewport, which
// brings nested content of that kind into the block.
AcDbPolyline* polylineUp() {
  auto* polyline = new AcDbPolyline();
  polyline->addVertexAt(0, AcGePoint2d(1, 0));
  polyline->addVertexAt(1, AcGePoint2d(1, 2));
  return polyline;
}

struct AcDbBlockReferenceDraw : ::testing::Test {
  AcDbDatabase db;
  AcDbObjectId blockId;

  // Block base point (1,0): a line (1,0)-(3,0), a circle of radius 1 about (2,1), an
  // attribute definition and a polyline (1,0)-(1,2).
  void SetUp() override {
    AcDbBlockTable* blocks = nullptr;
    ASSERT_EQ(db.getBlockTable(blocks, AcDb::kForWrite), Acad::eOk);
    auto* block = new AcDbBlockTableRecord();
    block->setName("MARK");
    block->setOrigin(AcGePoint3d(1, 0, 0));
    // Adding the record fills in blockId. The record itself stays open, since the entities are
    // appended to it below, and is closed last.
    ASSERT_EQ(blocks->add(blockId, block), Acad::eOk);
    blocks->close();
    // Four parts go in, but a reference is expected to draw only three: the attribute definition
    // leaves no record.
    AcDbEntity* parts[] = {new AcDbLine(AcGePoint3d(1, 0, 0), AcGePoint3d(3, 0, 0)),
                           new AcDbCircle(AcGePoint3d(2, 1, 0), AcGeVector3d::kZAxis, 1.0),
                           new AcDbAttributeDefinition(), polylineUp()};
    for (AcDbEntity* part : parts) {
      ASSERT_EQ(block->appendAcDbEntity(part), Acad::eOk);
      part->close();
    }
    block->close();
  }
};

TEST_F(AcDbBlockReferenceDraw, ContentIsPlacedByTheInsertPointAndScale) {
  AcDbBlockReference reference(AcGePoint3d(10, 10, 0), blockId);
  reference.setScaleFactors(AcGeVector3d(2, 2, 2));
  HostRecordingWorldDraw worldDraw;
  HostRecordingViewportDraw viewportDraw;
  // The reference leaves its whole content to the viewport pass, including the line and the
  // circle, which on their own finish in world draw.
  EXPECT_FALSE(hostDrawEntity(&reference, worldDraw, &viewportDraw));
  EXPECT_TRUE(worldDraw.records().empty());
  // The same content per viewport and as proxy graphics.
  HostRecordingWorldDraw proxyDraw;
  proxyDraw.setRegenType(kAcGiSaveWorldDrawForProxy);
  EXPECT_TRUE(hostDrawEntity(&reference, proxyDraw, nullptr));
  for (const auto* records : {&viewportDraw.records(), &proxyDraw.records()}) {
    const auto& r = *records;
    // The polyline draws per viewport, or in the proxy's world draw: nested either way.
    ASSERT_EQ(kinds(r), (std::vector<Kind>{Kind::kPolyline, Kind::kCircle, Kind::kPolyline}));
    // A block point p lands at (10,10) + 2 x (p - (1,0)). The base point gives (10,10), the line's
    // end (3,0) gives (14,10), the circle's centre (2,1) gives (12,12) and the polyline's end
    // (1,2) gives (10,14).
    EXPECT_POINT(r[0].points[0], 10, 10, 0);
    EXPECT_POINT(r[0].points[1], 14, 10, 0);
    EXPECT_POINT(r[1].points[0], 12, 12, 0);
    EXPECT_NEAR(r[1].radius, 2.0, kTol);
    EXPECT_POINT(r[2].points[1], 10, 14, 0);
  }
  // Each transform pushed for the block content must be popped again, or whatever is drawn next
  // would be displaced.
  EXPECT_EQ(viewportDraw.recording().transformDepth(), 0u);
}

TEST_F(AcDbBlockReferenceDraw, ABlockInsertingItselfStops) {
  AcDbBlockTableRecord* block = nullptr;
  ASSERT_EQ(acdbOpenObject(block, blockId, AcDb::kForWrite), Acad::eOk);
  // The block now contains a reference to itself, so following references without a stop would
  // never end.
  auto* inner = new AcDbBlockReference(AcGePoint3d(0, 0, 0), blockId);
  ASSERT_EQ(block->appendAcDbEntity(inner), Acad::eOk);
  inner->close();
  block->close();
  AcDbBlockReference reference(AcGePoint3d(0, 0, 0), blockId);
  HostRecordingWorldDraw worldDraw;
  HostRecordingViewportDraw viewportDraw;
  // That this call returns at all is the main point of the test.
  hostDrawEntity(&reference, worldDraw, &viewportDraw);
  // The stop must cut only the recursion: the block's ordinary content is still drawn, and the
  // transforms are balanced even where the nesting was broken off.
  EXPECT_FALSE(viewportDraw.records().empty());
  EXPECT_EQ(viewportDraw.recording().transformDepth(), 0u);
}

}  // namespace
