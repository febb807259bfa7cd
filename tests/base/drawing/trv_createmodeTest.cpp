// The creation mode of the capture contexts: what an entity draws becomes plain host
// entities in the chosen block, placed where it was drawn, with the drawn traits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AcDbArc.h"
#include "AcDbCircle.h"
#include "AcDbDatabase.h"
#include "AcDbHatch.h"
#include "AcDbLine.h"
#include "AcDbSymbolTable.h"
#include "AcDbSymbolTableRecord.h"
#include "AcDbText.h"
#include "AcGiTextStyle.h"
#include "CaptureFixtureEntity.h"
#include "CreateModeDrawing.h"
#include "DrawingEntities.h"
#include "HostMessageBoxes.h"
#include "SymbolTableRecords.h"
#include "TRV_CGiSubEntityTraits.h"
#include "TRV_CGiWorldDraw.h"
#include "TestGeometry.h"
#include "gl_tolerances.h"
#include "trv_createmode.h"

namespace {

// Drives the capture contexts with the creation mode switched on and reads back what landed in
// model space. Tests mostly draw through a CreatingDraw, whose lifetime bounds the mode, and then
// ask created<T>() for the entities of one class. Since that list keeps append order, an index
// stands for the order of drawing within the class. Entities pile up in m_db during a test, so
// looped tests compare counts before and after or look at the newest entry. The last two tests
// take away the target block or abort a style lookup and check what is left behind.
constexpr double kTol = 1e-9;

// The readers look only in model space of m_db, so they see the created entities only while the
// creation target is that block.
class CreateMode : public CreateModeDrawing {
 protected:
  // The live entities of model space of the class, in the order they were appended.
  template <class T>
  std::vector<T*> created() const {
    std::vector<T*> found;
    AcDbBlockTableRecord* space = nullptr;
    // A block that doesn't open gives an empty list, so a caller's size assertion fails before
    // anything is indexed.
    if (acdbOpenObject(space, m_db.modelSpaceId(), AcDb::kForRead) != Acad::eOk) return found;
    for (const AcDbObjectId& id : space->hostEntityIds()) {
      AcDbObject* obj = id.hostObject();
      // Comparing isA() with desc() takes the exact class and not derived ones, and erased
      // entities are skipped. The pointers are borrowed: they come from hostObject() without an
      // open, so callers neither close nor delete them.
      if (obj != nullptr && !obj->isErased() && obj->isA() == T::desc()) found.push_back(static_cast<T*>(obj));
    }
    space->close();
    return found;
  }
  // Counts every id of the block whatever its class, which lets a test show that nothing at all
  // was added.
  std::size_t createdCount() const {
    AcDbBlockTableRecord* space = nullptr;
    if (acdbOpenObject(space, m_db.modelSpaceId(), AcDb::kForRead) != Acad::eOk) return 0;
    const std::size_t count = space->hostEntityIds().size();
    space->close();
    return count;
  }
  AcDbObjectId textStyle(const char* name) {
    AcDbTextStyleTable* table = nullptr;
    // EXPECT is used because the fatal ASSERT macros can't be used in a function that returns a
    // value.
    EXPECT_EQ(m_db.getTextStyleTable(table, AcDb::kForRead), Acad::eOk);
    AcDbObjectId id;
    table->getAt(name, id);
    table->close();
    return id;
  }
  AcDbObjectId addTextStyle(const char* name) {
    return testsupport::addSymbolTableRecord<AcDbTextStyleTable, AcDbTextStyleTableRecord>(&m_db, name);
  }
  AcDbObjectId addLayer(const char* name) {
    return testsupport::addSymbolTableRecord<AcDbLayerTable, AcDbLayerTableRecord>(&m_db, name);
  }
};

// A capture in the creation mode, as a companion's explode sets it up.
struct CreatingDraw {
  // The member is built before the constructor body runs, so the context already exists when the
  // mode goes on.
  explicit CreatingDraw(int regenType = kAcGiStandardDisplay) : draw(regenType) { trvSetCreateAndDrawEntites(1); }
  // The mode goes off before the draw member is destroyed, and also when an exception unwinds the
  // scope. Tests that put the capture in an inner block therefore read the results with the mode
  // already off.
  ~CreatingDraw() { trvSetCreateAndDrawEntites(0); }
  TRV_CGiWorldDraw draw;
};

// Here the entity's own explode switches the mode, so the test uses no CreatingDraw and checks
// that the flag is off again afterwards.
TEST_F(CreateMode, ExplodeTurnsEachDrawnPartIntoAHostEntityWithItsTraits) {
  CaptureFixtureEntity* fixture = addFixture();
  AcDbVoidPtrArray handedBack;
  ASSERT_EQ(fixture->explode(handedBack), Acad::eOk);
  // The parts went straight into the block, so the array that explode normally fills stays empty.
  EXPECT_EQ(handedBack.length(), 0);
  EXPECT_FALSE(trvGetCreateAndDrawEntites(kAcGiStandardDisplay));

  const auto lines = created<AcDbLine>();
  ASSERT_EQ(lines.size(), 6u);  // two of the polyline, four of the rectangle's outline
  EXPECT_POINT(lines[0]->startPoint(), 0, 0, 0);
  EXPECT_POINT(lines[1]->endPoint(), 10, 5, 0);
  EXPECT_POINT(lines[5]->startPoint(), 12, 4, 0);
  EXPECT_POINT(lines[5]->endPoint(), 12, 2, 0);
  for (AcDbLine* line : lines) {
    EXPECT_EQ(line->thickness(), 1.0);  // the capture traits' initial thickness
    EXPECT_EQ(line->layerId(), m_db.layerZero());
    EXPECT_EQ(line->lineWeight(), AcDb::kLnWtByLwDefault);
  }
  // The colours differ from part to part (1, 2, 4 and 5), which shows that the traits are read at
  // each draw and not once for the whole explode.
  EXPECT_EQ(lines[0]->colorIndex(), 1);
  EXPECT_EQ(lines[5]->colorIndex(), 5);

  const auto arcs = created<AcDbArc>();
  ASSERT_EQ(arcs.size(), 1u);
  AcGePoint3d start, end;
  // End points are compared instead of angles, because the angles depend on the axis from which
  // the arc measures them.
  arcs[0]->getStartPoint(start);
  arcs[0]->getEndPoint(end);
  EXPECT_POINT(start, 7, 5, 0);
  EXPECT_POINT(end, 3, 5, 0);
  EXPECT_EQ(arcs[0]->colorIndex(), 2);

  const auto circles = created<AcDbCircle>();
  ASSERT_EQ(circles.size(), 1u);
  EXPECT_POINT(circles[0]->center(), 20, 0, 0);
  EXPECT_EQ(circles[0]->radius(), 1.0);

  const auto texts = created<AcDbText>();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_POINT(texts[0]->position(), 0, 8, 0);
  EXPECT_STREQ(texts[0]->textStringConst(), "AB");
  EXPECT_EQ(texts[0]->height(), 1.0);
  EXPECT_EQ(texts[0]->rotation(), 0.0);
  EXPECT_EQ(texts[0]->textStyle(), textStyle("Standard"));
  EXPECT_EQ(texts[0]->colorIndex(), 4);

  const auto hatches = created<AcDbHatch>();
  ASSERT_EQ(hatches.size(), 1u);
  EXPECT_TRUE(hatches[0]->isSolidFill());
  EXPECT_EQ(hatches[0]->normal(), AcGeVector3d::kZAxis);
  // The fill carries the same colour 5 as the rectangle's outline.
  EXPECT_EQ(hatches[0]->colorIndex(), 5);
  Adesk::Int32 loopType = 0;
  AcGePoint2dArray vertices;
  AcGeDoubleArray bulges;
  ASSERT_EQ(hatches[0]->getLoopAt(0, loopType, vertices, bulges), Acad::eOk);
  ASSERT_EQ(vertices.length(), 5);  // closed by the first vertex again
  EXPECT_EQ(vertices[0], AcGePoint2d(12, 2));
  EXPECT_EQ(vertices[2], AcGePoint2d(16, 4));
  EXPECT_EQ(vertices[4], AcGePoint2d(12, 2));
}

TEST_F(CreateMode, CapturesForQueriesCollectEvenWithTheModeOn) {
  const AcGePoint3d pts[2] = {AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)};
  const std::size_t before = createdCount();
  // With each of these regeneration types the segment must end up in the context's own list and
  // the drawing must stay as it was, although the mode is on.
  for (int regen : {11, 12, 13, 15, 6}) {
    CreatingDraw capture(regen);
    capture.draw.geometry().polyline(2, pts);
    EXPECT_EQ(capture.draw.myGeometry().getLineSegs().size(), 1u) << regen;
  }
  EXPECT_EQ(createdCount(), before);

  // The default regeneration type is the counterpart: the same segment becomes one entity and the
  // collected list stays empty.
  CreatingDraw display;
  display.draw.geometry().polyline(2, pts);
  EXPECT_TRUE(display.draw.myGeometry().getLineSegs().empty());
  EXPECT_EQ(createdCount(), before + 1);
}

TEST_F(CreateMode, CreatedEntitiesTakeTheDrawnTraits) {
  const AcDbObjectId layer = addLayer("PARTS");
  CreatingDraw capture;
  AcGiSubEntityTraits& traits = capture.draw.subEntityTraits();
  // The values differ from those an untouched capture gives, such as thickness 1.0 or the default
  // line weight, so a match can only come from these calls.
  traits.setColor(6);
  traits.setLayer(layer);
  traits.setLineType(m_db.continuousLinetype());
  traits.setLineWeight(AcDb::kLnWt050);
  traits.setLineTypeScale(2.5);
  traits.setThickness(0.25);
  traits.setTrueColor(AcCmEntityColor(10, 20, 30));  // not used: the colour index is
  const AcGePoint3d pts[2] = {AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)};
  capture.draw.geometry().polyline(2, pts);
  const auto lines = created<AcDbLine>();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]->colorIndex(), 6);
  EXPECT_EQ(lines[0]->layerId(), layer);
  EXPECT_EQ(lines[0]->linetypeId(), m_db.continuousLinetype());
  EXPECT_EQ(lines[0]->lineWeight(), AcDb::kLnWt050);
  EXPECT_EQ(lines[0]->linetypeScale(), 2.5);
  EXPECT_EQ(lines[0]->thickness(), 0.25);
}

TEST_F(CreateMode, AFullCircleBecomesACircleFilledByAnAssociativeSolidHatch) {
  // The first pass leaves a bare circle and the second a filled one, so circles[1] is the one that
  // owns the hatch. A new capture in each pass keeps the fill type from carrying over.
  for (AcGiFillType fill : {kAcGiFillNever, kAcGiFillAlways}) {
    CreatingDraw capture;
    capture.draw.subEntityTraits().setFillType(fill);
    capture.draw.geometry().circle(AcGePoint3d(3, 4, 0), 2.0, AcGeVector3d::kZAxis);
  }
  const auto circles = created<AcDbCircle>();
  ASSERT_EQ(circles.size(), 2u);
  const auto hatches = created<AcDbHatch>();
  ASSERT_EQ(hatches.size(), 1u);
  EXPECT_TRUE(hatches[0]->associative());
  EXPECT_TRUE(hatches[0]->isSolidFill());
  EXPECT_EQ(hatches[0]->normal(), AcGeVector3d::kZAxis);
  AcDbObjectIdArray boundary;
  // The hatch refers to its boundary by object id. An entity has one only once it is in the
  // database, so the circle must be appended before its fill is made.
  ASSERT_EQ(hatches[0]->getAssocObjIdsAt(0, boundary), Acad::eOk);
  ASSERT_EQ(boundary.length(), 1);
  EXPECT_EQ(boundary[0], circles[1]->objectId());
}

// The host arc measures its angles from its normal's arbitrary X axis: a captured arc with
// another reference vector or in another plane is rebased, so that it stays where it was
// drawn.
TEST_F(CreateMode, ArcsArePlacedWithTheirNormalAndStartDirection) {
  AcGeVector3d tilted(1, 1, 1);
  tilted.normalize();
  // The start vector must lie in the arc's plane, so it is a perpendicular of the normal turned
  // about that normal. The extra 0.4 radians give the arc a start direction of its own, which
  // copied angles 0 to 1 would not reproduce.
  const AcGeVector3d startVector = tilted.perpVector().rotateBy(0.4, tilted);
  std::vector<AcGeCircArc3d> drawn;
  {
    CreatingDraw capture;
    capture.draw.geometry().circularArc(AcGePoint3d(1, 2, 3), 2.0, tilted, startVector, 1.0);
    AcGeMatrix3d turn;
    // A quarter turn clockwise takes the X axis to (0, -1, 0). The second arc is drawn from X but
    // must start at (0, -1, 0) and end at (0, 1, 0). The transform is pushed after the first arc,
    // which it must not move.
    turn.setToRotation(-GL_PI / 2, AcGeVector3d::kZAxis);
    capture.draw.geometry().pushModelTransform(turn);
    capture.draw.geometry().circularArc(AcGePoint3d(0, 0, 0), 1.0, AcGeVector3d::kZAxis, AcGeVector3d::kXAxis, GL_PI);
  }
  // The expected arcs are built directly in world coordinates, with the transform already worked
  // into the second one's reference vector.
  drawn.emplace_back(AcGePoint3d(1, 2, 3), tilted, startVector, 2.0, 0.0, 1.0);
  drawn.emplace_back(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, AcGeVector3d(0, -1, 0), 1.0, 0.0, GL_PI);
  const auto arcs = created<AcDbArc>();
  ASSERT_EQ(arcs.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    AcGePoint3d start, end;
    arcs[i]->getStartPoint(start);
    arcs[i]->getEndPoint(end);
    // Points and normal are compared, since the angles of a correctly rebased arc may differ from
    // the drawn ones.
    EXPECT_LT(start.distanceTo(drawn[i].startPoint()), 1e-9) << i;
    EXPECT_LT(end.distanceTo(drawn[i].endPoint()), 1e-9) << i;
    EXPECT_TRUE(arcs[i]->normal().isEqualTo(drawn[i].normal())) << i;
  }
}

TEST_F(CreateMode, AnArcOfEqualAnglesStaysAnArc) {
  trvSetCreateAndDrawEntites(1);
  TRV_CGiSubEntityTraits traits;
  std::vector<AcGeCircArc3d> unused;
  // Both angles are 0.5, so the sweep is zero. Taking equal angles for a full turn would wrongly
  // produce a circle.
  AcGeCircArc3d arc(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, AcGeVector3d::kXAxis, 1.0, 0.5, 0.5);
  // The vector is where the arc would be collected; in the creation mode it must stay empty.
  pushBackArc(arc, traits, unused, kAcGiStandardDisplay);
  EXPECT_TRUE(unused.empty());
  const auto arcs = created<AcDbArc>();
  ASSERT_EQ(arcs.size(), 1u);
  EXPECT_EQ(arcs[0]->startAngle(), arcs[0]->endAngle());
  EXPECT_TRUE(created<AcDbCircle>().empty());
}

TEST_F(CreateMode, TextsTakeTheirStyleOrStandardAndTheDrawnDirection) {
  // The style has to be in the table before the text is drawn, because the drawn style is looked
  // up there by name.
  const AcDbObjectId notes = addTextStyle("NOTES");
  {
    CreatingDraw capture;
    AcGiTextStyle unnamed;
    unnamed.setTextSize(2.0);
    unnamed.setXScale(0.8);
    unnamed.setObliquingAngle(0.1);
    // The length -1 takes the whole string, whereas the 4 below cuts "NOTED" to "NOTE". The
    // direction along Y must come out as a rotation of a quarter turn.
    capture.draw.geometry().text(AcGePoint3d(1, 1, 0), AcGeVector3d::kZAxis, AcGeVector3d::kYAxis, "UP", -1,
                                 Adesk::kFalse, unnamed);
    AcGiTextStyle named;
    named.setStyleName("NOTES");
    named.setTextSize(0.5);
    capture.draw.geometry().text(AcGePoint3d(5, 5, 0), AcGeVector3d::kZAxis, AcGeVector3d::kXAxis, "NOTED", 4,
                                 Adesk::kFalse, named);
    // The corner points stay collected; only the fourth goes to the text.
    EXPECT_EQ(capture.draw.myGeometry().getPoints3d().size(), 6u);
  }
  const auto texts = created<AcDbText>();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0]->textStyle(), textStyle("Standard"));
  EXPECT_POINT(texts[0]->position(), 1, 1, 0);
  // The rotation is computed from the direction vector and needs a tolerance; size, width factor
  // and obliquing are passed on unchanged and compare exactly.
  EXPECT_NEAR(texts[0]->rotation(), GL_PI / 2, kTol);
  EXPECT_EQ(texts[0]->height(), 2.0);
  EXPECT_EQ(texts[0]->widthFactor(), 0.8);
  EXPECT_EQ(texts[0]->oblique(), 0.1);
  EXPECT_EQ(texts[1]->textStyle(), notes);
  EXPECT_STREQ(texts[1]->textStringConst(), "NOTE");
}

TEST_F(CreateMode, APolygonIsFilledOnlyWhenItsPointsSpanOnePlane) {
  struct Case {
    const char* name;
    std::vector<AcGePoint3d> points;
    bool filled;
  };
  // GL_EPS / 2 is close enough to count as the same point, while a height of 1e-6 already counts
  // as leaving the plane. In the last case the fourth point would span a plane with the others,
  // but three leading points on a line are enough to refuse the fill.
  const Case cases[] = {
      {"square", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, true},
      {"first points coincide", {{0, 0, 0}, {0, 0, GL_EPS / 2}, {1, 0, 0}, {1, 0, 0}}, false},
      {"leaves the plane", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 1e-6}}, false},
      {"first three on a line", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {1, 1, 0}}, false},
  };
  for (const Case& c : cases) {
    const std::size_t linesBefore = created<AcDbLine>().size();
    const std::size_t hatchesBefore = created<AcDbHatch>().size();
    {
      CreatingDraw capture;
      capture.draw.subEntityTraits().setFillType(kAcGiFillAlways);
      capture.draw.geometry().polygon(static_cast<Adesk::UInt32>(c.points.size()), c.points.data());
    }
    // The outline never depends on the fill: each point gives one line, the closing edge included,
    // even where neighbouring points coincide.
    EXPECT_EQ(created<AcDbLine>().size() - linesBefore, c.points.size()) << c.name;
    EXPECT_EQ(created<AcDbHatch>().size() - hatchesBefore, c.filled ? 1u : 0u) << c.name;
  }
}

// The fill lies in the polygon's plane on either side of the origin and whichever way round
// the polygon runs, and follows the model transform like the outline.
TEST_F(CreateMode, APolygonFillLiesWhereTheOutlineIsDrawn) {
  struct Case {
    std::vector<AcGePoint3d> points;
    double scale;
  };
  // The cases are a square at height 5 run both ways round, a triangle in the plane x = 0, and one
  // scaled by 2, whose corner (2, 3, 0) must land on (4, 6, 0).
  const Case cases[] = {
      {{{0, 0, 5}, {1, 0, 5}, {1, 1, 5}, {0, 1, 5}}, 1.0},
      {{{0, 0, 5}, {0, 1, 5}, {1, 1, 5}, {1, 0, 5}}, 1.0},
      {{{0, 0, 0}, {0, 0, 1}, {0, 2, 1}}, 1.0},
      {{{1, 1, 0}, {2, 1, 0}, {2, 3, 0}}, 2.0},
  };
  for (const Case& c : cases) {
    {
      CreatingDraw capture;
      AcGeMatrix3d scaling;
      scaling.setToScaling(c.scale);
      capture.draw.geometry().pushModelTransform(scaling);
      capture.draw.subEntityTraits().setFillType(kAcGiFillAlways);
      capture.draw.geometry().polygon(static_cast<Adesk::UInt32>(c.points.size()), c.points.data());
    }
    // Hatches of earlier cases are still in the block, so the newest is the last.
    AcDbHatch* hatch = created<AcDbHatch>().back();
    AcGeMatrix3d ecs;
    hatch->getEcs(ecs);
    Adesk::Int32 loopType = 0;
    AcGePoint2dArray vertices;
    AcGeDoubleArray bulges;
    ASSERT_EQ(hatch->getLoopAt(0, loopType, vertices, bulges), Acad::eOk);
    ASSERT_EQ(vertices.length(), static_cast<int>(c.points.size()) + 1);
    for (std::size_t i = 0; i < c.points.size(); ++i) {
      const AcGePoint2d& vertex = vertices[static_cast<int>(i)];
      // Loop vertices are flat coordinates in the hatch's own system. Adding the elevation and
      // applying the ECS matrix gives the world point, whichever way the normal points.
      const AcGePoint3d placed = ecs * AcGePoint3d(vertex.x, vertex.y, hatch->elevation());
      const AcGePoint3d expected(c.points[i].x * c.scale, c.points[i].y * c.scale, c.points[i].z * c.scale);
      EXPECT_LT(placed.distanceTo(expected), 1e-9) << i;
    }
    // The outline's lines are the last ones appended, one for each point. In the second case 8
    // lines exist and 4 belong to it, so its first edge is at index 4.
    const AcDbLine* firstEdge = created<AcDbLine>()[created<AcDbLine>().size() - c.points.size()];
    EXPECT_LT(firstEdge->startPoint().distanceTo(
                  AcGePoint3d(c.points[0].x * c.scale, c.points[0].y * c.scale, c.points[0].z * c.scale)),
              1e-9);
  }
}

TEST_F(CreateMode, ANestedDrawableIsClonedIntoTheBlockUnderTheModelTransform) {
  AcDbLine nested(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
  AcGeMatrix3d move;
  move.setToTranslation(AcGeVector3d(0, 5, 0));
  {
    CreatingDraw capture;
    capture.draw.geometry().draw(&nested);
    // Pushed between the two draws, so only the second clone is moved by 5 along Y.
    capture.draw.geometry().pushModelTransform(move);
    capture.draw.geometry().draw(&nested);
  }
  const auto lines = created<AcDbLine>();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_POINT(lines[0]->startPoint(), 0, 0, 0);
  EXPECT_POINT(lines[1]->startPoint(), 0, 5, 0);
  EXPECT_POINT(lines[1]->endPoint(), 1, 5, 0);
  // The transform and the appending touch the clones alone; the drawn line keeps its place and has
  // no object id.
  EXPECT_POINT(nested.startPoint(), 0, 0, 0);
  EXPECT_TRUE(nested.objectId().isNull());
}

// A nested drawable whose clones are counted.
struct CountedLine : AcDbLine {
  CountedLine() { ++live; }
  ~CountedLine() override { --live; }
  // The clone goes through the counting constructor. It doesn't copy the geometry, as only the
  // number of live objects matters.
  AcRxObject* clone() const override { return new CountedLine(); }
  static inline int live = 0;
};

// Without a block that opens, trv_AddToDatabaseDbx hands the entity back: the sinks delete
// what they made (the sanitizer's leak check watches the lines, circles and fills) and the
// clone of a nested drawable, and a circle that was not appended gets no fill.
TEST_F(CreateMode, WithoutATargetBlockTheCreatedEntitiesAreDeleted) {
  // With a null target id no block can be opened, so every append made below fails.
  trvSetBTRObjIdOrigin(AcDbObjectId::kNull);
  const CountedLine nested;
  {
    CreatingDraw capture;
    capture.draw.subEntityTraits().setFillType(kAcGiFillAlways);
    const AcGePoint3d square[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    capture.draw.geometry().polygon(4, square);
    capture.draw.geometry().circle(AcGePoint3d(3, 4, 0), 2.0, AcGeVector3d::kZAxis);
    capture.draw.geometry().draw(const_cast<CountedLine*>(&nested));
  }
  // The one left is the nested line itself; a clone that wasn't deleted would make it 2.
  EXPECT_EQ(CountedLine::live, 1);
  EXPECT_EQ(createdCount(), 0u);
  const auto& boxes = host::MessageBoxes::log();
  // A fill attempted for the circle that wasn't appended would add an eighth box.
  EXPECT_EQ(boxes.size(), 7u);  // four edges, the polygon's fill, the circle, the clone
  for (const auto& box : boxes) EXPECT_EQ(box.text, "Failed to get block table record!");
  host::MessageBoxes::reset();
}

TEST_F(CreateMode, AnAbortInTheTextStyleLookupLeavesTheTableClosed) {
  AcGiTextStyle missing;
  missing.setStyleName("MISSING");
  // Queues the answer that the message box about the missing style receives.
  host::MessageBoxes::script({IDABORT});
  {
    CreatingDraw capture;
    // The exception is caught inside the scope, so the capture is still destroyed normally and
    // switches the mode off.
    EXPECT_ANY_THROW(capture.draw.geometry().text(AcGePoint3d(1, 1, 0), AcGeVector3d::kZAxis,
                                                  AcGeVector3d::kXAxis, "A", 1, Adesk::kFalse, missing));
  }
  ASSERT_EQ(host::MessageBoxes::log().size(), 1u);
  AcDbTextStyleTable* table = nullptr;
  // Opening for write fails while the table is still open elsewhere, even for reading, so success
  // shows that the lookup closed it.
  EXPECT_EQ(m_db.getTextStyleTable(table, AcDb::kForWrite), Acad::eOk);
  if (table != nullptr) table->close();
  host::MessageBoxes::reset();
}

}  // namespace
