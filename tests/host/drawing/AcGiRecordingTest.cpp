// The drawing interfaces through the host's recording contexts: the draw protocol, the model
// transform stack, traits, the exact-class identity of the host's contexts and text extents.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "AcDbEntity.h"
#include "AcDbPolyline.h"
#include "AcGiCommonDraw.h"
#include "AcGiTextStyle.h"
#include "AcRxClass.h"
#include "AcRxDictionary.h"
#include "HostRecordingDraw.h"
#include "TestGeometry.h"

namespace {

const AcGeVector3d kZ(0, 0, 1);

// The tolerance is absolute, as transformed coordinates carry rounding. Because z defaults to 0, a
// check given only x and y still requires the point to lie in the plan.
void expectPoint(const AcGePoint3d& actual, double x, double y, double z = 0.0) {
  EXPECT_NEAR(actual.x, x, 1e-9);
  EXPECT_NEAR(actual.y, y, 1e-9);
  EXPECT_NEAR(actual.z, z, 1e-9);
}

void expectVector(const AcGeVector3d& actual, double x, double y, double z) {
  expectPoint(AcGePoint3d(actual.x, actual.y, actual.z), x, y, z);
}

// Draws a polyline, a circle, an arc inside a pushed transform and a text, and asks for a
// viewport draw that adds a line.
class SampleEntity : public AcDbEntity {
 public:
  // The traits are changed between primitives and never reset, so each record shows what was in
  // force when it was drawn. The text, for example, still has the colour 3 that was set for the
  // arc. Any change to the order here changes what the tests expect by record index.
  Adesk::Boolean worldDraw(AcGiWorldDraw* wd) override {
    AcGiSubEntityTraits& traits = wd->subEntityTraits();
    AcGiWorldGeometry& geometry = wd->geometry();
    traits.setColor(1);
    traits.setSelectionMarker(1);
    const AcGePoint3d line[3] = {{0, 0, 0}, {10, 0, 0}, {10, 5, 0}};
    geometry.polyline(3, line);

    traits.setLineWeight(AcDb::kLnWt050);
    traits.setSelectionMarker(2);
    geometry.circle(AcGePoint3d(5, 5, 0), 2.0, kZ);

    // The right-hand factor applies first: the arc's centre (1, 0, 0) is scaled to (2, 0, 0) and
    // then moved to (102, 0, 0). With the factors swapped it would land at 202.
    geometry.pushModelTransform(AcGeMatrix3d::translation(AcGeVector3d(100, 0, 0)) * AcGeMatrix3d::scaling(2.0));
    // Both matrices have to be read before the pop, while the pushed transform is in force. They
    // are kept in members so that the test can check them after the draw.
    geometry.getModelToWorldTransform(modelToWorldInside);
    geometry.getWorldToModelTransform(worldToModelInside);
    traits.setFillType(kAcGiFillAlways);
    traits.setColor(3);
    // The vector is the direction from the centre to the arc's start, and the sweep turns from it
    // about the normal. A uniform scale leaves direction and sweep alone and only doubles the
    // radius.
    geometry.circularArc(AcGePoint3d(1, 0, 0), 1.0, kZ, AcGeVector3d(0, 1, 0), kPi / 2, kAcGiArcSector);
    geometry.popModelTransform();

    AcGiTextStyle style;
    style.setTextSize(2.5);
    style.setStyleName("Labels");
    // A length of -1 takes the whole string, and the false after it leaves %% codes to be
    // interpreted.
    geometry.text(AcGePoint3d(0, 20, 0), kZ, AcGeVector3d(1, 0, 0), "L88", -1, Adesk::kFalse, style);
    return answerFromWorldDraw;
  }

  // Counts its calls and keeps the viewport id, so that a test can tell whether this pass ran and
  // for which viewport.
  void viewportDraw(AcGiViewportDraw* vd) override {
    ++viewportDraws;
    seenViewport = vd->viewportObjectId();
    vd->subEntityTraits().setColor(5);
    const AcGePoint3d line[2] = {{0, 0, 0}, {0, 5, 0}};
    vd->geometry().polyline(2, line);
  }

  // False asks for the viewport pass; a test sets it to true to have that pass skipped.
  Adesk::Boolean answerFromWorldDraw = Adesk::kFalse;
  int viewportDraws = 0;
  AcDbObjectId seenViewport;
  AcGeMatrix3d modelToWorldInside;
  AcGeMatrix3d worldToModelInside;
};

TEST(AcGiRecording, EntityDrawsIntoWorldCoordinatesWithTheTraitsInForce) {
  SampleEntity entity;
  HostRecordingWorldDraw worldDraw;
  HostRecordingViewportDraw viewportDraw;
  // The id is a bare number with no database object behind it. It must be set before the draw,
  // because the entity reads it during its viewport pass.
  viewportDraw.view.viewportObjectId = AcDbObjectId().setFromOldId(42);

  EXPECT_FALSE(hostDrawEntity(&entity, worldDraw, &viewportDraw));

  const auto& records = worldDraw.records();
  // An assertion rather than an expectation, since the lines below index into the records.
  ASSERT_EQ(records.size(), 4u);

  EXPECT_EQ(records[0].kind, HostDrawPrimitive::kPolyline);
  ASSERT_EQ(records[0].points.size(), 3u);
  expectPoint(records[0].points[2], 10, 5);
  EXPECT_EQ(records[0].traits.color, 1);
  EXPECT_EQ(records[0].traits.selectionMarker, 1);
  EXPECT_EQ(records[0].traits.lineWeight, AcDb::kLnWtByLayer);  // the entity's own
  // The marker set through the traits is recorded apart from the one belonging to the primitive,
  // which is -1 here because the polyline call passes none.
  EXPECT_EQ(records[0].subEntityMarker, -1);

  EXPECT_EQ(records[1].kind, HostDrawPrimitive::kCircle);
  expectPoint(records[1].points[0], 5, 5);
  EXPECT_DOUBLE_EQ(records[1].radius, 2.0);
  EXPECT_EQ(records[1].traits.lineWeight, AcDb::kLnWt050);
  EXPECT_EQ(records[1].traits.selectionMarker, 2);
  // The fill type is set only after the circle is drawn, so it must not show here.
  EXPECT_EQ(records[1].traits.fillType, kAcGiFillNever);

  // Inside the pushed transform: scaled by 2, then moved by 100 in x.
  const HostDrawRecord& arc = records[2];
  EXPECT_EQ(arc.kind, HostDrawPrimitive::kCircularArc);
  expectPoint(arc.points[0], 102, 0);
  EXPECT_DOUBLE_EQ(arc.radius, 2.0);
  expectVector(arc.normal, 0, 0, 1);
  expectVector(arc.direction, 0, 1, 0);
  EXPECT_DOUBLE_EQ(arc.sweepAngle, kPi / 2);
  EXPECT_EQ(arc.arcType, kAcGiArcSector);
  EXPECT_EQ(arc.traits.color, 3);
  EXPECT_EQ(arc.traits.fillType, kAcGiFillAlways);
  AcGePoint3d probe(1, 1, 0);
  // Forward, (1, 1) gives 1 x 2 + 100 = 102 and 1 x 2 = 2; the inverse takes (102, 2) back to (1,
  // 1).
  expectPoint(AcGePoint3d(probe).transformBy(entity.modelToWorldInside), 102, 2);
  expectPoint(AcGePoint3d(102, 2, 0).transformBy(entity.worldToModelInside), 1, 1);

  // After the pop the transform is gone, the traits stay.
  const HostDrawRecord& text = records[3];
  EXPECT_EQ(text.kind, HostDrawPrimitive::kText);
  expectPoint(text.points[0], 0, 20);
  EXPECT_EQ(text.text, "L88");
  EXPECT_DOUBLE_EQ(text.height, 2.5);
  EXPECT_EQ(text.styleName, "Labels");
  EXPECT_EQ(text.traits.color, 3);

  ASSERT_EQ(entity.viewportDraws, 1);
  EXPECT_EQ(entity.seenViewport.asOldId(), 42);
  // The viewport pass records into its own context, so its line does not add to the four world
  // records.
  ASSERT_EQ(viewportDraw.records().size(), 1u);
  const HostDrawRecord& line = viewportDraw.records()[0];
  EXPECT_TRUE(line.fromViewportDraw);
  expectPoint(line.points[1], 0, 5);
  EXPECT_EQ(line.traits.color, 5);
  EXPECT_EQ(line.traits.lineWeight, AcDb::kLnWtByLayer);  // viewport traits start from the entity
  EXPECT_EQ(viewportDraw.viewport().viewportId(), 42);
}

TEST(AcGiRecording, WorldDrawAnsweringTrueGetsNoViewportDraw) {
  SampleEntity entity;
  entity.answerFromWorldDraw = Adesk::kTrue;
  HostRecordingWorldDraw worldDraw;
  HostRecordingViewportDraw viewportDraw;
  EXPECT_TRUE(hostDrawEntity(&entity, worldDraw, &viewportDraw));
  EXPECT_EQ(entity.viewportDraws, 0);
  EXPECT_TRUE(viewportDraw.records().empty());

  // Without a viewport draw a false answer draws nothing more either.
  entity.answerFromWorldDraw = Adesk::kFalse;
  // The viewport draw may be null: the entity still answers false, but no second pass is made and
  // the counter stays at 0.
  hostDrawEntity(&entity, worldDraw, nullptr);
  EXPECT_EQ(entity.viewportDraws, 0);
}

TEST(AcGiRecording, ModelTransformsComposeInnermostFirstAndPopBack) {
  HostRecordingWorldDraw draw;
  AcGiWorldGeometry& geometry = draw.geometry();
  const AcGePoint3d point(1, 2, 0);
  geometry.pushModelTransform(AcGeMatrix3d::translation(AcGeVector3d(10, 0, 0)));
  // The normal form pushes the object coordinate system of -z: x axis (-1, 0, 0), y axis (0, 1, 0).
  geometry.pushModelTransform(AcGeVector3d(0, 0, -1));
  geometry.polyline(1, &point);
  geometry.popModelTransform();
  geometry.polyline(1, &point);
  geometry.popModelTransform();
  geometry.popModelTransform();  // one pop too many leaves the identity
  geometry.polyline(1, &point);

  ASSERT_EQ(draw.records().size(), 3u);
  // The inner transform applies first: (1, 2) becomes (-1, 2) in the system of -z, then moves by
  // 10 to (9, 2). The other order would give -11 in x.
  expectPoint(draw.records()[0].points[0], 9, 2);
  // Only the translation is left after one pop, so 1 + 10 = 11.
  expectPoint(draw.records()[1].points[0], 11, 2);
  expectPoint(draw.records()[2].points[0], 1, 2);
}

TEST(AcGiRecording, MirroredArcKeepsItsSweepAboutTheFlippedNormal) {
  HostRecordingWorldDraw draw;
  AcGeMatrix3d mirrorX;
  mirrorX.setCoordSystem(AcGePoint3d::kOrigin, AcGeVector3d(-1, 0, 0), AcGeVector3d(0, 1, 0), kZ);
  draw.geometry().pushModelTransform(mirrorX);
  // From (2, 0) a quarter turn to (1, 1); mirrored it runs from (-2, 0) to (-1, 1).
  draw.geometry().circularArc(AcGePoint3d(1, 0, 0), 1.0, kZ, AcGeVector3d(1, 0, 0), kPi / 2);
  const HostDrawRecord& arc = draw.records().at(0);
  expectPoint(arc.points[0], -1, 0);
  // Mirroring turns a counterclockwise arc into a clockwise one. The flipped normal expresses that
  // while the sweep stays positive.
  expectVector(arc.normal, 0, 0, -1);
  expectVector(arc.direction, -1, 0, 0);
  AcGeVector3d end = arc.direction;
  // A quarter turn about -z takes (-1, 0) to (0, 1); added to the centre (-1, 0) with radius 1,
  // that is the mirrored end (-1, 1).
  end.rotateBy(arc.sweepAngle, arc.normal);
  expectPoint(arc.points[0] + end * arc.radius, -1, 1);
}

// Under unequal scales a text keeps the frame its glyphs stand in: every point of a glyph lands
// where the transform takes it, the height across the baseline, the rest in the width factor
// and the oblique angle.
TEST(AcGiRecording, TextsUnderUnequalScalesKeepTheirGlyphsFrame) {
  // The directions need not be unit vectors. In the quarter-turn case the baseline runs along y
  // and the glyphs' up along -x, so the scale of 2 in x doubles the height to 4, and the width
  // factor has to drop to 0.5 to keep the advance.
  const struct {
    const char* name;
    double scaleX, scaleY;
    AcGeVector3d direction;
    double widthFactor, oblique;
  } cases[] = {
      {"along x", 2, 1, {1, 0, 0}, 1, 0},
      {"turned a quarter", 2, 1, {0, 1, 0}, 1, 0},
      {"turned 45 degrees: leans", 2, 1, {1, 1, 0}, 1, 0},
      {"narrow and oblique", 1, 3, {1, 2, 0}, 0.8, 0.25},
      {"mirrored", -2, 1, {1, 1, 0}, 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HostRecordingWorldDraw draw;
    // A new matrix is the identity, so setting two diagonal entries is enough and z stays
    // unscaled.
    AcGeMatrix3d scale;
    scale.entry[0][0] = c.scaleX;
    scale.entry[1][1] = c.scaleY;
    draw.geometry().pushModelTransform(scale);
    const AcGePoint3d at(1, 1, 0);
    draw.geometry().text(at, kZ, c.direction, 2.0, c.widthFactor, c.oblique, "AB");
    const HostDrawRecord& r = draw.records().at(0);
    const AcGeVector3d dir = c.direction.normal(), up = kZ.crossProduct(dir);
    // Up is derived from the recorded normal and direction, so a normal flipped by the mirrored
    // case is taken into account.
    const AcGeVector3d drawnUp = r.normal.crossProduct(r.direction);
    // A glyph point (x, y) in units of the text's height.
    for (const auto& [x, y] : {std::pair{0.5, 0.0}, std::pair{0.0, 1.0}, std::pair{1.2, 0.7}}) {
      // Along the baseline a point moves by height x (width factor x x + tan(oblique) x y), and
      // across it by height x y. In the first case (1.2, 0.7) gives (3.4, 2.4), which the scale
      // takes to (6.8, 2.4).
      const AcGePoint3d given = at + dir * (2.0 * (c.widthFactor * x + std::tan(c.oblique) * y)) + up * (2.0 * y);
      const AcGePoint3d drawn = r.points[0] +
                                r.direction * (r.height * (r.widthFactor * x + std::tan(r.oblique) * y)) +
                                drawnUp * (r.height * y);
      expectPoint(drawn, given.x * c.scaleX, given.y * c.scaleY);
    }
  }
}

TEST(AcGiRecording, PlineDrawsTheRequestedSegments) {
  AcDbPolyline polyline;
  // A bulge is the tangent of a quarter of the arc's angle, so 1.0 means 4 x atan(1) = pi, and a
  // positive one runs counterclockwise. From (0, 0) to (2, 0) that gives centre (1, 0) and radius
  // 1.
  polyline.addVertexAt(0, AcGePoint2d(0, 0), 1.0);  // half circle below the chord
  polyline.addVertexAt(1, AcGePoint2d(2, 0));
  polyline.addVertexAt(2, AcGePoint2d(2, 2));

  HostRecordingWorldDraw all;
  all.geometry().pline(polyline);
  // Three vertices of an open polyline make two segments, each with its own record.
  ASSERT_EQ(all.records().size(), 2u);
  const HostDrawRecord& arc = all.records()[0];
  EXPECT_EQ(arc.kind, HostDrawPrimitive::kCircularArc);
  expectPoint(arc.points[0], 1, 0);
  EXPECT_NEAR(arc.radius, 1.0, 1e-12);
  EXPECT_NEAR(arc.sweepAngle, kPi, 1e-12);
  AcGeVector3d end = arc.direction;
  // Half the sweep reaches the arc's middle, which shows the side it bows to; centre and radius
  // alone would not.
  end.rotateBy(arc.sweepAngle / 2, arc.normal);
  expectPoint(arc.points[0] + end * arc.radius, 1, -1);  // the middle of the arc
  EXPECT_EQ(all.records()[1].kind, HostDrawPrimitive::kPolyline);

  HostRecordingWorldDraw second;
  // Starts at segment 1 and draws one segment, the straight one from vertex 1 to vertex 2.
  second.geometry().pline(polyline, 1, 1);
  ASSERT_EQ(second.records().size(), 1u);
  expectPoint(second.records()[0].points[0], 2, 0);
  expectPoint(second.records()[0].points[1], 2, 2);
}

TEST(AcGiRecording, NestedDrawablesDrawIntoTheSameRecordingAndLeaveTheTraits) {
  SampleEntity child;
  HostRecordingWorldDraw worldDraw;
  worldDraw.traits().setColor(2);
  worldDraw.geometry().draw(&child);
  // The child sets colours 1 and 3 while drawing, so finding 2 here shows that the traits were
  // restored after it.
  EXPECT_EQ(worldDraw.traits().color(), 2);
  EXPECT_EQ(worldDraw.records().size(), 4u);
  // The child answers false from its world draw, yet a world context has no viewport pass to give
  // it.
  EXPECT_EQ(child.viewportDraws, 0);

  HostRecordingViewportDraw viewportDraw;
  viewportDraw.traits().setColor(2);
  viewportDraw.geometry().draw(&child);
  EXPECT_EQ(viewportDraw.traits().color(), 2);
  ASSERT_EQ(viewportDraw.records().size(), 5u);  // its world part, then its viewport part
  EXPECT_EQ(child.viewportDraws, 1);
  EXPECT_EQ(viewportDraw.records()[4].traits.color, 5);
}

// A capture context as the base library builds them: a registered subclass of the host's.
class CaptureWorldDraw : public HostRecordingWorldDraw {
 public:
  HOST_RX_DECLARE_MEMBERS(CaptureWorldDraw);
};
HOST_RX_DEFINE_MEMBERS(CaptureWorldDraw)
HOST_RX_DEFINE_RXINIT_NAME_ONLY(CaptureWorldDraw, AcGiWorldDraw)

TEST(AcGiRecording, HostContextsAreExactlyTheInterfaceClassesAndCapturesOnlyKindOf) {
  HostRecordingWorldDraw worldDraw;
  HostRecordingViewportDraw viewportDraw;
  ASSERT_NE(AcGiWorldDraw::desc(), nullptr);
  // The object is of a host subclass but reports the interface's own descriptor, so code comparing
  // isA() with desc() accepts it.
  EXPECT_EQ(worldDraw.isA(), AcGiWorldDraw::desc());
  EXPECT_EQ(viewportDraw.isA(), AcGiViewportDraw::desc());
  EXPECT_EQ(AcGiWorldDraw::desc(), acrxClassDictionary->at("AcGiWorldDraw"));

  AcGiCommonDraw* common = &viewportDraw;
  // The cast goes by the runtime class, not the pointer's declared type, so the same pointer casts
  // to one interface and gives null for the other.
  EXPECT_EQ(AcGiViewportDraw::cast(common), &viewportDraw);
  EXPECT_EQ(AcGiWorldDraw::cast(common), nullptr);
  EXPECT_EQ(AcGiViewport::cast(&viewportDraw.viewport()), &viewportDraw.viewport());
  EXPECT_TRUE(worldDraw.subEntityTraits().isKindOf(AcGiSubEntityTraits::desc()));
  EXPECT_TRUE(worldDraw.geometry().isKindOf(AcGiGeometry::desc()));
  EXPECT_TRUE(worldDraw.context()->isKindOf(AcGiContext::desc()));

  // The class has to be registered and the hierarchy rebuilt before isKindOf and cast can follow
  // its parent chain.
  CaptureWorldDraw::rxInit();
  acrxBuildClassHierarchy();
  {
    CaptureWorldDraw capture;
    EXPECT_NE(capture.isA(), AcGiWorldDraw::desc());
    EXPECT_TRUE(capture.isKindOf(AcGiWorldDraw::desc()));
    EXPECT_TRUE(capture.isKindOf(AcGiCommonDraw::desc()));
    EXPECT_EQ(AcGiWorldDraw::cast(&capture), &capture);
    EXPECT_EQ(AcGiViewportDraw::cast(&capture), nullptr);
  }
  // The class is removed from the runtime so that it does not outlast this test. The block above
  // ends the capture's life first, as an object must not outlive its descriptor.
  deleteAcRxClass(CaptureWorldDraw::desc());
}

TEST(AcGiRecording, RegenTypeCarriesAnyInt) {
  HostRecordingWorldDraw worldDraw;
  HostRecordingViewportDraw viewportDraw;
  EXPECT_EQ(worldDraw.regenType(), kAcGiStandardDisplay);
  // The values are compared as ints, and the negative one would expose any clamping or unsigned
  // storage.
  for (int regenType : {6, 11, 15, 35, -3}) {
    worldDraw.setRegenType(regenType);
    viewportDraw.setRegenType(regenType);
    EXPECT_EQ(static_cast<int>(worldDraw.regenType()), regenType);
    EXPECT_EQ(static_cast<int>(viewportDraw.regenType()), regenType);
  }
}

TEST(AcGiRecording, EmptyTextWithZeroVectorsIsAccepted) {
  HostRecordingWorldDraw draw;
  AcGiTextStyle style;
  // Zero vectors have no direction to normalise; the call must still leave a record, with the
  // normal kept at zero length.
  draw.geometry().text(AcGePoint3d::kOrigin, AcGeVector3d(), AcGeVector3d(), "", -1, Adesk::kFalse, style);
  ASSERT_EQ(draw.records().size(), 1u);
  EXPECT_EQ(draw.records()[0].text, "");
  EXPECT_TRUE(draw.records()[0].normal.isZeroLength());
}

TEST(AcGiTextStyle, ExtentsFollowTheHostMetric) {
  AcGiTextStyle style;
  style.setTextSize(2.5);
  style.setXScale(0.8);
  struct Case {
    const char* text;
    // -1 measures the whole string; any other value measures that many characters, so 2 takes "L8"
    // from "L88".
    int length;
    // When true, %% codes are measured as written: "%%c50" counts five characters raw, but three
    // when %%c stands for one symbol.
    bool raw;
    double width;  // characters x 0.6 x 2.5 x 0.8
  };
  for (const Case& c : {Case{"L88", -1, false, 3 * 1.2}, Case{"L88", 2, false, 2 * 1.2},
                        Case{"%%c50", -1, false, 3 * 1.2}, Case{"%%c50", -1, true, 5 * 1.2},
                        Case{"", -1, false, 0.0}}) {
    const AcGePoint2d size = style.extents(c.text, Adesk::kTrue, c.length, c.raw);
    EXPECT_NEAR(size.x, c.width, 1e-12) << c.text;
    // The height is the text size whatever the string, even for the empty one, whose width is 0.
    EXPECT_DOUBLE_EQ(size.y, 2.5) << c.text;
    EXPECT_EQ(style.extents(c.text, Adesk::kFalse, c.length, c.raw).x, size.x) << "pen-ups change nothing";
  }

  // The obliquing angle shears the box towards its side, leaving the advance.
  AcGePoint2d min, max;
  style.setObliquingAngle(0.25);
  ASSERT_EQ(style.extentsBox("L88", Adesk::kFalse, -1, Adesk::kFalse, min, max), Acad::eOk);
  EXPECT_NEAR(min.x, 0.0, 1e-12);
  // The top edge moves right by 2.5 x tan(0.25), about 0.638, while the bottom edge keeps the
  // advance of 3 x 1.2 = 3.6.
  EXPECT_NEAR(max.x, 3.6 + 2.5 * std::tan(0.25), 1e-12);
  EXPECT_DOUBLE_EQ(max.y, 2.5);
  style.setObliquingAngle(-0.25);
  style.extentsBox("L88", Adesk::kFalse, -1, Adesk::kFalse, min, max);
  // Leaning the other way, the top edge passes the origin to the left, so the minimum takes the
  // shear and the maximum stays at the advance.
  EXPECT_NEAR(min.x, -2.5 * std::tan(0.25), 1e-12);
  EXPECT_NEAR(max.x, 3.6, 1e-12);
  EXPECT_DOUBLE_EQ(min.y, 0.0);
  // The style is still oblique here, so this shows that extents reports the advance and not the
  // sheared box.
  EXPECT_DOUBLE_EQ(style.extents("L88", Adesk::kFalse, -1, Adesk::kFalse).x, 3.6);
}

}  // namespace
