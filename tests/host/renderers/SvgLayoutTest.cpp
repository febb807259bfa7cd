// Paper-space layouts in the SVG renderer: model space through each viewport that is on, at
// the viewport's scale and twist, clipped to its rectangle; viewportDraw once per viewport
// with that viewport's view.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <sstream>
#include <numbers>
#include <string>
#include <vector>

#include "AcDbDatabase.h"
#include "AcDbEntity.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbLayout.h"
#include "AcDbLayoutManager.h"
#include "AcDbLine.h"
#include "AcDbMInsertBlock.h"
#include "AcDbPolyline.h"
#include "AcDbRay.h"
#include "AcDbSymbolTable.h"
#include "AcDbSymbolTableRecord.h"
#include "AcDbViewport.h"
#include "AcDbXline.h"
#include "AcGiCommonDraw.h"
#include "AcRxClass.h"
#include "DrawingEntities.h"
#include "DxfFile.h"
#include "NativeFile.h"
#include "SvgRenderer.h"
#include "TestGeometry.h"

namespace {

constexpr double kTol = 1e-9;

// What one viewportDraw call saw.
struct ViewportSeen {
  bool hostViewportDraw = false;  // isA() is exactly AcGiViewportDraw
  AcDbObjectId objectId;
  Adesk::Int32 viewportId = 0;
  AcGePoint3d eyeOfOrigin;     // the model origin in eye coordinates
  AcGeVector3d eyeOfXAxis;     // the model X axis in eye coordinates
  AcGeVector3d viewDirection;
  AcGePoint2d lowerLeftDc, upperRightDc;
  AcGePoint2d pixels;
  bool layoutCurrent = false;  // TILEMODE 0
};

// A line from (0, 0) to (200, 50) and a circle of radius 4 at (100, 50), both from worldDraw,
// which answers false; viewportDraw records what each viewport answers.
class ViewedEntity : public AcDbEntity {
 public:
  Adesk::Boolean worldDraw(AcGiWorldDraw* wd) override {
    const AcGePoint3d line[2] = {{0, 0, 0}, {200, 50, 0}};
    wd->geometry().polyline(2, line);
    wd->geometry().circle(AcGePoint3d(100, 50, 0), 4.0, AcGeVector3d(0, 0, 1));
    return Adesk::kFalse;
  }

  void viewportDraw(AcGiViewportDraw* vd) override {
    ViewportSeen s;
    s.hostViewportDraw = vd->isA() == AcGiViewportDraw::desc();
    s.objectId = vd->viewportObjectId();
    const AcGiViewport& viewport = vd->viewport();
    s.viewportId = viewport.viewportId();
    AcGeMatrix3d modelToEye;
    viewport.getModelToEyeTransform(modelToEye);
    s.eyeOfOrigin = modelToEye * AcGePoint3d(0, 0, 0);
    s.eyeOfXAxis = modelToEye * AcGeVector3d(1, 0, 0);
    s.viewDirection = viewport.viewDir();
    viewport.getViewportDcCorners(s.lowerLeftDc, s.upperRightDc);
    viewport.getNumPixelsInUnitSquare(AcGePoint3d(0, 0, 0), s.pixels);
    s.layoutCurrent = database() != nullptr && !database()->tilemode();
    seen.push_back(s);
  }

  std::vector<ViewportSeen> seen;
};

// A half circle through three points, over the top from (0, 0) to (10, 0).
class ThreePointArcEntity : public AcDbEntity {
 public:
  Adesk::Boolean worldDraw(AcGiWorldDraw* wd) override {
    wd->geometry().circularArc(AcGePoint3d(0, 0, 0), AcGePoint3d(5, 5, 0), AcGePoint3d(10, 0, 0));
    return Adesk::kTrue;
  }
};

// A circle of radius 1 about the origin drawn stretched twice along x, as a block inserted with
// unequal scales draws it.
class StretchedCircleEntity : public AcDbEntity {
 public:
  Adesk::Boolean worldDraw(AcGiWorldDraw* wd) override {
    AcGeMatrix3d stretch;
    stretch.entry[0][0] = 2.0;
    wd->geometry().pushModelTransform(stretch);
    wd->geometry().circle(AcGePoint3d(0, 0, 0), 1.0, AcGeVector3d(0, 0, 1));
    wd->geometry().popModelTransform();
    return Adesk::kTrue;
  }
};

struct LayoutFixture : ::testing::Test {
  AcDbDatabase db;

  // The view is set before the viewport joins the layout.
  AcDbViewport* addViewport(int number, AcGePoint3d center, double width, double height,
                            const std::function<void(AcDbViewport&)>& view = {}) {
    auto* viewport = new AcDbViewport();
    viewport->setCenterPoint(center);
    viewport->setWidth(width);
    viewport->setHeight(height);
    viewport->hostSetNumber(number);
    if (view) view(*viewport);
    return testsupport::appendEntity(db.paperSpaceId(), viewport);
  }
};

void expectPoint(const AcGePoint3d& p, double x, double y) {
  EXPECT_NEAR(p.x, x, kTol);
  EXPECT_NEAR(p.y, y, kTol);
}

TEST_F(LayoutFixture, ModelSpaceShowsThroughEachViewportAtItsScaleAndTwist) {
  auto* entity = testsupport::appendEntity(db.modelSpaceId(), new ViewedEntity());
  addViewport(1, AcGePoint3d(148.5, 105, 0), 297, 210);  // the sheet: shows nothing
  // 1:2 plan view of (50, 50).
  const AcDbViewport* half = addViewport(2, AcGePoint3d(60, 100, 0), 80, 60, [](AcDbViewport& v) {
    v.setViewCenter(AcGePoint2d(50, 50));
    v.setViewHeight(120);
  });
  // 2:1, twisted a quarter turn, looking at (10, 0).
  const AcDbViewport* twisted = addViewport(3, AcGePoint3d(200, 100, 0), 100, 80, [](AcDbViewport& v) {
    v.setViewTarget(AcGePoint3d(10, 0, 0));
    v.setViewHeight(40);
    v.setTwistAngle(kPi / 2);
  });
  addViewport(4, AcGePoint3d(250, 30, 0), 40, 40, [](AcDbViewport& v) { v.setOff(); });

  SvgRenderer renderer(db);
  std::string error;
  ASSERT_TRUE(renderer.drawLayout("layout1", error)) << error;
  const std::vector<SvgRenderer::ViewportPicture>& pictures = renderer.viewports();
  ASSERT_EQ(pictures.size(), 2u);

  // Paper = centre + scale x (display point - view centre); the twist turns the model
  // counter-clockwise on the sheet, so the model X axis runs up the sheet in the second one.
  struct Expected {
    int number;
    double startX, startY, endX, endY, circleX, circleY, radius, lowX, lowY, highX, highY;
  };
  const Expected expected[] = {
      {2, 35, 75, 135, 100, 85, 100, 2, 20, 70, 100, 130},
      {3, 200, 80, 100, 480, 100, 280, 8, 150, 60, 250, 140},
  };
  for (std::size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(expected[i].number);
    const SvgRenderer::ViewportPicture& picture = pictures[i];
    EXPECT_EQ(picture.number, expected[i].number);
    expectPoint(picture.lowerLeft, expected[i].lowX, expected[i].lowY);
    expectPoint(picture.upperRight, expected[i].highX, expected[i].highY);
    ASSERT_EQ(picture.primitives.size(), 2u);
    const HostDrawRecord& line = picture.primitives[0];
    ASSERT_EQ(line.points.size(), 2u);
    expectPoint(line.points[0], expected[i].startX, expected[i].startY);
    expectPoint(line.points[1], expected[i].endX, expected[i].endY);
    const HostDrawRecord& circle = picture.primitives[1];
    ASSERT_EQ(circle.kind, HostDrawPrimitive::kCircle);
    expectPoint(circle.points[0], expected[i].circleX, expected[i].circleY);
    EXPECT_NEAR(circle.radius, expected[i].radius, kTol);
  }

  // viewportDraw ran once per viewport shown, each time with that viewport's view.
  ASSERT_EQ(entity->seen.size(), 2u);
  const AcDbViewport* shown[2] = {half, twisted};
  for (std::size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const ViewportSeen& s = entity->seen[i];
    EXPECT_TRUE(s.hostViewportDraw);
    EXPECT_EQ(s.objectId, shown[i]->objectId());
    EXPECT_EQ(s.viewportId, shown[i]->objectId().asOldId());
    EXPECT_NEAR(s.viewDirection.z, 1.0, kTol);
    EXPECT_NEAR(s.upperRightDc.x - s.lowerLeftDc.x, shown[i]->width(), kTol);
    EXPECT_NEAR(s.upperRightDc.y - s.lowerLeftDc.y, shown[i]->height(), kTol);
    EXPECT_NEAR(s.pixels.x, shown[i]->customScale(), kTol);
  }
  // Eye coordinates turn with the twist: the model X axis points up in the twisted view.
  EXPECT_NEAR(entity->seen[0].eyeOfXAxis.x, 1.0, kTol);
  EXPECT_NEAR(entity->seen[1].eyeOfXAxis.y, 1.0, kTol);
  EXPECT_NEAR(entity->seen[1].eyeOfOrigin.y, -10.0, kTol);  // the target (10, 0) is the eye origin

  // The document clips each picture to its rectangle (y flipped) and draws the frames of
  // every viewport but the sheet's own, the one that is off included.
  const std::string svg = renderer.document();
  EXPECT_NE(svg.find("<clipPath id=\"viewport-clip-1\"><rect x=\"20\" y=\"-130\" width=\"80\" height=\"60\"/>"),
            std::string::npos)
      << svg;
  EXPECT_NE(svg.find("<g class=\"viewport\" data-viewport=\"2\" clip-path=\"url(#viewport-clip-1)\">\n"
                     "<g class=\"layer-0\" data-layer=\"0\">\n<path d=\"M35,-75l100,-25\""),
            std::string::npos)
      << svg;
  EXPECT_NE(svg.find("clip-path=\"url(#viewport-clip-2)\""), std::string::npos);
  EXPECT_NE(svg.find(" M230,-10l40,0 0,-40 -40,0 0,40\""), std::string::npos) << svg;
  EXPECT_EQ(svg.find("M0,0l297,0"), std::string::npos) << svg;
}

// A viewport clipped by a boundary shows model space through the boundary's outline (a
// straight segment by its ends, an arc by points along it) and draws no rectangle of its own;
// a boundary that does not open leaves the rectangle.
TEST_F(LayoutFixture, AViewportClippedByABoundaryShowsThroughItsOutlineAlone) {
  testsupport::appendEntity(db.modelSpaceId(), new ViewedEntity());
  addViewport(1, AcGePoint3d(148.5, 105, 0), 297, 210);
  auto* boundary = new AcDbPolyline();
  boundary->addVertexAt(0, AcGePoint2d(20, 70));
  boundary->addVertexAt(1, AcGePoint2d(100, 70), 1.0);  // a half circle up to (100, 130)
  boundary->addVertexAt(2, AcGePoint2d(100, 130));
  boundary->addVertexAt(3, AcGePoint2d(20, 130));
  boundary->setClosed(Adesk::kTrue);
  const AcDbObjectId boundaryId = testsupport::appendEntity(db.paperSpaceId(), boundary)->objectId();
  const auto clipped = [&](AcDbObjectId clipId) {
    return [clipId](AcDbViewport& v) {
      v.setViewCenter(AcGePoint2d(50, 50));
      v.setViewHeight(120);
      v.setNonRectClipEntityId(clipId);
      v.setNonRectClipOn();
    };
  };
  addViewport(2, AcGePoint3d(60, 100, 0), 80, 60, clipped(boundaryId));
  addViewport(3, AcGePoint3d(200, 100, 0), 80, 60, clipped(AcDbObjectId::kNull));

  SvgRenderer renderer(db);
  std::string error;
  ASSERT_TRUE(renderer.drawLayout("layout1", error)) << error;
  ASSERT_EQ(renderer.viewports().size(), 2u);
  const std::vector<AcGePoint3d>& outline = renderer.viewports()[0].clipOutline;
  ASSERT_EQ(outline.size(), 1u + 16u + 1u + 1u);
  expectPoint(outline[0], 20, 70);
  expectPoint(outline[1], 100, 70);
  expectPoint(outline[9], 130, 100);  // half way round the arc
  expectPoint(outline[17], 100, 130);
  expectPoint(outline[18], 20, 130);
  EXPECT_TRUE(renderer.viewports()[1].clipOutline.empty());

  const std::string svg = renderer.document();
  EXPECT_NE(svg.find("<clipPath id=\"viewport-clip-1\"><polygon points=\"20,-70 100,-70 "), std::string::npos) << svg;
  EXPECT_NE(svg.find("<clipPath id=\"viewport-clip-2\"><rect "), std::string::npos) << svg;
  // Only the viewport without a boundary draws its frame. The boundary is one outline, its
  // half circle an arc step in it.
  EXPECT_NE(svg.find("<path d=\"M20,-70l80,0 a30,30 0 0,0 0,-60l-80,0 0,60 M160,-70l80,0 0,-60 -80,0 0,60\""),
            std::string::npos)
      << svg;
}

// A model XLINE crosses a viewport's view and a paper RAY the sheet, beneath the rest; neither
// widens the sheet.
TEST_F(LayoutFixture, UnboundedLinesCrossTheViewAndTheSheetWithoutWideningThem) {
  testsupport::appendEntity(db.modelSpaceId(), new AcDbLine(AcGePoint3d(40, 40, 0), AcGePoint3d(60, 60, 0)));
  addViewport(1, AcGePoint3d(148.5, 105, 0), 297, 210);
  addViewport(2, AcGePoint3d(60, 100, 0), 80, 60, [](AcDbViewport& v) {
    v.setViewCenter(AcGePoint2d(50, 50));
    v.setViewHeight(120);  // half size
  });
  const auto sheet = [&]() {
    SvgRenderer renderer(db);
    std::string error;
    EXPECT_TRUE(renderer.drawLayout("layout1", error)) << error;
    return renderer.document();
  };
  const std::string bounded = sheet();
  auto* xline = new AcDbXline();
  xline->setBasePoint(AcGePoint3d(0, 10, 0));
  xline->setUnitDir(AcGeVector3d(1, 0, 0));
  testsupport::appendEntity(db.modelSpaceId(), xline);
  auto* ray = new AcDbRay();
  ray->setBasePoint(AcGePoint3d(60, 80, 0));
  ray->setUnitDir(AcGeVector3d(0, -1, 0));
  testsupport::appendEntity(db.paperSpaceId(), ray);
  const std::string svg = sheet();
  const auto head = [](const std::string& document) { return document.substr(0, document.find("<rect")); };
  EXPECT_EQ(head(svg), head(bounded));
  // y = 10 in the model is 80 on the sheet, across the viewport from x 20 to 100, first in it.
  EXPECT_NE(svg.find("clip-path=\"url(#viewport-clip-1)\">\n<g class=\"layer-0\" data-layer=\"0\">\n"
                     "<path d=\"M20,-80l80,0\""),
            std::string::npos)
      << svg;
  // The ray down to the sheet's lower edge: the viewport's frame less a margin of 5 % of 80.
  EXPECT_NE(svg.find("<path d=\"M60,-80l0,14\""), std::string::npos) << svg;
}

// A sheet is as large as its paper in millimetres and its strokes are the lineweights in
// millimetres, whatever the scale of the viewport the model shows through.
TEST_F(LayoutFixture, ASheetIsInMillimetresAndStrokesAreTheLineweightOnPaper) {
  auto* heavy = new ViewedEntity();
  heavy->setLineWeight(AcDb::kLnWt050);
  testsupport::appendEntity(db.modelSpaceId(), heavy);
  addViewport(1, AcGePoint3d(148.5, 105, 0), 297, 210);
  addViewport(2, AcGePoint3d(60, 100, 0), 80, 60, [](AcDbViewport& v) {
    v.setViewCenter(AcGePoint2d(50, 50));
    v.setViewHeight(120);
  });
  testsupport::appendEntity(db.paperSpaceId(), new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(100, 0, 0)));
  // Near the sheet's corner an outline is written in micrometres, not in its seventh digit.
  auto* fine = new AcDbLine(AcGePoint3d(1.0 / 3, 1.0 / 3, 0), AcGePoint3d(2.0 / 3, 1, 0));
  fine->setColorIndex(1);
  testsupport::appendEntity(db.paperSpaceId(), fine);

  std::string svg, error;
  ASSERT_TRUE(renderLayoutSvg(db, "Layout1", svg, error)) << error;
  EXPECT_NE(svg.find("<path d=\"M0.333,-0.333l0.334,-0.667\" stroke=\"#ff0000\""), std::string::npos) << svg;
  // Drawn: x 0..100, y 0..130 (the frame's top); margin 6.5.
  EXPECT_NE(svg.find("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"113mm\" height=\"143mm\""
                     " viewBox=\"-6.5 -136.5 113 143\">"),
            std::string::npos)
      << svg;
  EXPECT_NE(svg.find("}.lw25{stroke-width:0.25}.lw50{stroke-width:0.5}</style>"), std::string::npos) << svg;
  EXPECT_NE(svg.find("<path d=\"M35,-75l100,-25\" stroke=\"#000000\" class=\"lw50\""), std::string::npos)
      << svg;
  EXPECT_NE(svg.find(" M0,0l100,0\" stroke=\"#000000\" class=\"lw25\""), std::string::npos) << svg;
}

// Through a 1:2 viewport a model-space dash is as long on the sheet as its pattern says where
// the layout's flag (PSLTSCALE) is set, half as long where it is clear; on the sheet itself a
// dash is as long as its pattern says either way.
TEST_F(LayoutFixture, DashesThroughAViewportAreAsOnPaperOrAsTheViewShowsThemByTheLayoutsFlag) {
  AcDbLinetypeTable* linetypes = nullptr;
  ASSERT_EQ(db.getLinetypeTable(linetypes, AcDb::kForWrite), Acad::eOk);
  auto* dashed = new AcDbLinetypeTableRecord();
  dashed->setName("DASHED");
  dashed->setPatternLength(6.0);
  dashed->setNumDashes(2);
  dashed->setDashLengthAt(0, 4.0);
  dashed->setDashLengthAt(1, -2.0);
  AcDbObjectId dashedId;
  ASSERT_EQ(linetypes->add(dashedId, dashed), Acad::eOk);
  dashed->close();
  linetypes->close();
  auto* model = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(100, 0, 0));
  model->setLinetype(dashedId);
  testsupport::appendEntity(db.modelSpaceId(), model);
  addViewport(1, AcGePoint3d(148.5, 105, 0), 297, 210);
  addViewport(2, AcGePoint3d(60, 100, 0), 80, 60, [](AcDbViewport& v) {
    v.setViewCenter(AcGePoint2d(50, 0));
    v.setViewHeight(120);
  });
  auto* paper = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(100, 0, 0));
  paper->setLinetype(dashedId);
  testsupport::appendEntity(db.paperSpaceId(), paper);

  for (const bool onPaper : {true, false}) {
    SCOPED_TRACE(onPaper);
    AcDbLayout* layout = nullptr;
    ASSERT_EQ(acdbOpenObject(layout, acdbHostApplicationServices()->layoutManager()->findLayoutNamed("Layout1", &db),
                             AcDb::kForWrite),
              Acad::eOk);
    layout->setPSLTSCALE(onPaper);
    layout->close();
    std::string svg, error;
    ASSERT_TRUE(renderLayoutSvg(db, "Layout1", svg, error)) << error;
    EXPECT_NE(svg.find(std::string("<path d=\"M35,-100l50,0\" stroke=\"#000000\" class=\"lw25\" fill=\"none\""
                                   " stroke-dasharray=\"") +
                       (onPaper ? "4 2" : "2 1") + "\"/>"),
              std::string::npos)
        << svg;
    EXPECT_NE(svg.find("<path d=\"M0,0l100,0\" stroke=\"#000000\" class=\"lw25\" fill=\"none\""
                       " stroke-dasharray=\"4 2\"/>"),
              std::string::npos)
        << svg;
  }
}

TEST_F(LayoutFixture, ViewsAlongOtherDirectionsProjectParallelAndTiltCircles) {
  testsupport::appendEntity(db.modelSpaceId(), new ViewedEntity());
  testsupport::appendEntity(db.modelSpaceId(), new ThreePointArcEntity());
  // Looking from +X: the model Y axis runs right on the sheet, Z up.
  addViewport(2, AcGePoint3d(0, 0, 0), 100, 100, [](AcDbViewport& v) {
    v.setViewDirection(AcGeVector3d(1, 0, 0));
    v.setViewHeight(100);
  });

  SvgRenderer renderer(db);
  std::string error;
  ASSERT_TRUE(renderer.drawLayout("Layout1", error)) << error;
  ASSERT_EQ(renderer.viewports().size(), 1u);
  const std::vector<HostDrawRecord>& primitives = renderer.viewports()[0].primitives;
  ASSERT_EQ(primitives.size(), 3u);
  expectPoint(primitives[0].points[1], 50, 0);
  // Circles and arcs seen edge-on become polylines through points on them, along the sheet's
  // x axis: the circle around y = 50, the arc from y = 0 up to 5 and back.
  const struct {
    double low, high;
  } spans[] = {{46, 54}, {0, 5}};
  for (std::size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const HostDrawRecord& flat = primitives[i + 1];
    ASSERT_EQ(flat.kind, HostDrawPrimitive::kPolyline);
    EXPECT_GT(flat.points.size(), 3u);
    double low = 1e9, high = -1e9;
    for (const AcGePoint3d& p : flat.points) {
      EXPECT_NEAR(p.y, 0.0, kTol);
      low = std::min(low, p.x);
      high = std::max(high, p.x);
    }
    EXPECT_NEAR(low, spans[i].low, 1e-6);
    EXPECT_NEAR(high, spans[i].high, 1e-6);
  }
}

// Paper-space entities draw in the sheet's viewport, in paper coordinates: the viewport
// numbered 1, or one that shows the sheet in place found by its status, which is number 1 while
// its layout is drawn (it draws no frame) and keeps its own number, named in a notice.
TEST_F(LayoutFixture, PaperSpaceEntitiesDrawInTheSheetsViewport) {
  AcDbViewport* sheet = addViewport(1, AcGePoint3d(148.5, 105, 0), 297, 210, [](AcDbViewport& v) {
    v.setViewCenter(AcGePoint2d(148.5, 105));
    v.setViewHeight(210);
  });
  auto* entity = testsupport::appendEntity(db.paperSpaceId(), new ViewedEntity());
  for (const int number : {1, -1}) {
    SCOPED_TRACE(number);
    sheet->hostSetNumber(number);
    entity->seen.clear();
    SvgRenderer renderer(db);
    std::string error;
    ASSERT_TRUE(renderer.drawLayout("Layout1", error)) << error;
    EXPECT_TRUE(renderer.viewports().empty());
    ASSERT_EQ(entity->seen.size(), 1u);
    EXPECT_EQ(entity->seen[0].objectId, sheet->objectId());
    // Paper coordinates as drawn.
    ASSERT_FALSE(renderer.primitives().empty());
    expectPoint(renderer.primitives()[0].points[1], 200, 50);
    EXPECT_EQ(renderer.document().find("M0,0l297,0"), std::string::npos);
    EXPECT_EQ(sheet->number(), number);
    EXPECT_EQ(renderer.notDrawn().size(), number == 1 ? 0u : 1u);
  }
}

// A layout that draws nothing is its blank sheet: the rectangle of its own viewport, else A4
// landscape; both with the margin of 5 %.
TEST_F(LayoutFixture, AnEmptyLayoutIsItsBlankSheet) {
  std::string svg, error;
  ASSERT_TRUE(renderLayoutSvg(db, "Layout1", svg, error)) << error;
  EXPECT_NE(svg.find("width=\"326.7mm\" height=\"239.7mm\" viewBox=\"-14.85 -224.85 326.7 239.7\""),
            std::string::npos)
      << svg;
  addViewport(1, AcGePoint3d(210, 148.5, 0), 420, 297);
  ASSERT_TRUE(renderLayoutSvg(db, "Layout1", svg, error)) << error;
  EXPECT_NE(svg.find("width=\"462mm\" height=\"339mm\" viewBox=\"-21 -318 462 339\""), std::string::npos) << svg;
}

// Objects tell by TILEMODE whether they draw through a viewport of the current layout (texts
// kept readable under its twist, sizes on paper): a layout draws as the current one, model
// space under TILEMODE 1, whatever the drawing was saved with, and the drawing keeps its own.
TEST_F(LayoutFixture, ALayoutDrawsAsTheCurrentLayoutAndModelSpaceAsModelSpace) {
  auto* entity = testsupport::appendEntity(db.modelSpaceId(), new ViewedEntity());
  addViewport(2, AcGePoint3d(60, 100, 0), 80, 60);
  for (const Adesk::Boolean saved : {Adesk::kTrue, Adesk::kFalse}) {
    SCOPED_TRACE(saved);
    db.setTilemode(saved);
    entity->seen.clear();
    std::string error;
    SvgRenderer layout(db);
    ASSERT_TRUE(layout.drawLayout("Layout1", error)) << error;
    EXPECT_EQ(db.tilemode(), saved);
    SvgRenderer model(db);
    ASSERT_TRUE(model.drawModelSpace(error)) << error;
    EXPECT_EQ(db.tilemode(), saved);
    ASSERT_EQ(entity->seen.size(), 2u);
    EXPECT_TRUE(entity->seen[0].layoutCurrent);
    EXPECT_FALSE(entity->seen[1].layoutCurrent);
  }
}

TEST_F(LayoutFixture, AViewportThatIsOffStaysOffThroughCopiesAndFiles) {
  const AcDbViewport* off = addViewport(2, AcGePoint3d(50, 50, 0), 40, 30, [](AcDbViewport& v) { v.setOff(); });
  addViewport(3, AcGePoint3d(150, 50, 0), 40, 30);
  std::unique_ptr<AcDbViewport> copy(static_cast<AcDbViewport*>(off->clone()));
  ASSERT_NE(copy, nullptr);
  EXPECT_FALSE(copy->isOn());

  std::string dxf, error;
  ASSERT_TRUE(writeDxfText(db, dxf, error)) << error;
  HostReadReport report;
  std::unique_ptr<AcDbDatabase> read = readDxfText(dxf, report);
  ASSERT_NE(read, nullptr);
  const auto* block = dynamic_cast<const AcDbBlockTableRecord*>(read->paperSpaceId().hostObject());
  ASSERT_NE(block, nullptr);
  std::vector<std::pair<int, bool>> states;
  for (AcDbObjectId id : block->hostEntityIds())
    if (const auto* viewport = dynamic_cast<const AcDbViewport*>(id.hostObject()))
      states.emplace_back(viewport->number(), viewport->isOn());
  EXPECT_EQ(states, (std::vector<std::pair<int, bool>>{{2, false}, {3, true}}));
}

// The statuses (68) of a drawing's VIEWPORT records in their order.
std::vector<int> viewportStatuses(const std::string& dxf) {
  std::vector<int> statuses;
  std::istringstream in(dxf);
  bool viewport = false;
  for (std::string code, value; std::getline(in, code) && std::getline(in, value);) {
    const int group = std::stoi(code);
    if (group == 0) viewport = value == "VIEWPORT";
    if (viewport && group == 68) statuses.push_back(std::stoi(value));
  }
  return statuses;
}

// A sheet's viewports go out in their stacking order as CAD hosts write it: its own viewport 1,
// its views 2, 3, ... in their order, one that is off 0; alike once the drawing came through the
// native format, which keeps no status. Read back either way, the sheet is the viewport numbered
// 1 and the current viewport its first view.
TEST_F(LayoutFixture, ASheetsViewportsAreWrittenInTheirStackingOrderThroughEitherFormat) {
  addViewport(1, AcGePoint3d(210, 148.5, 0), 420, 297, [](AcDbViewport& v) {
    v.setViewCenter(AcGePoint2d(210, 148.5));
    v.setViewHeight(297);
  });
  addViewport(2, AcGePoint3d(60, 100, 0), 80, 60);
  addViewport(3, AcGePoint3d(150, 100, 0), 80, 60, [](AcDbViewport& v) { v.setOff(); });
  addViewport(4, AcGePoint3d(240, 100, 0), 80, 60);
  const std::vector<int> stacked = {1, 2, 0, 4};
  std::string dxf, bytes, error;
  ASSERT_TRUE(writeDxfText(db, dxf, error)) << error;
  EXPECT_EQ(viewportStatuses(dxf), stacked);
  ASSERT_TRUE(writeNativeBuffer(db, bytes, error)) << error;

  HostReadReport report;
  std::unique_ptr<AcDbDatabase> fromDxf = readDxfText(dxf, report);
  std::unique_ptr<AcDbDatabase> fromNative =
      readNativeBuffer(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), report);
  for (AcDbDatabase* read : {fromDxf.get(), fromNative.get()}) {
    ASSERT_NE(read, nullptr);
    std::string again;
    ASSERT_TRUE(writeDxfText(*read, again, error)) << error;
    EXPECT_EQ(viewportStatuses(again), stacked);
    read->setTilemode(Adesk::kFalse);
    const auto* current = dynamic_cast<const AcDbViewport*>(acdbGetCurVportId(read).hostObject());
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->number(), 2);
    SvgRenderer renderer(*read);
    ASSERT_TRUE(renderer.drawLayout("Layout1", error)) << error;
    EXPECT_TRUE(renderer.notDrawn().empty());
    std::vector<int> shown;
    for (const SvgRenderer::ViewportPicture& picture : renderer.viewports()) shown.push_back(picture.number);
    EXPECT_EQ(shown, (std::vector<int>{2, 4}));
  }
}

TEST_F(LayoutFixture, LayoutsAreFoundByNameAndAnUnknownNameListsThem) {
  testsupport::appendEntity(db.modelSpaceId(), new ViewedEntity());
  std::string model, byName, error;
  ASSERT_TRUE(renderModelSpaceSvg(db, model, error)) << error;
  ASSERT_TRUE(renderLayoutSvg(db, "MODEL", byName, error)) << error;
  EXPECT_EQ(byName, model);

  EXPECT_EQ(hostLayoutNames(db), (std::vector<std::string>{"Model", "Layout1"}));
  std::string svg;
  EXPECT_FALSE(renderLayoutSvg(db, "Sheet 9", svg, error));
  EXPECT_TRUE(svg.empty());
  EXPECT_NE(error.find("Sheet 9"), std::string::npos) << error;
  EXPECT_NE(error.find("Model, Layout1"), std::string::npos) << error;
}

}  // namespace

// An ellipse of model space stays that ellipse through a viewport's scale and twist.
TEST_F(LayoutFixture, AnEllipseOfAStretchedInsertFollowsTheViewport) {
  testsupport::appendEntity(db.modelSpaceId(), new StretchedCircleEntity());
  addViewport(1, AcGePoint3d(148.5, 105, 0), 297, 210);
  // 1:2, twisted a quarter turn, looking at the origin.
  addViewport(2, AcGePoint3d(60, 100, 0), 80, 60, [](AcDbViewport& v) {
    v.setViewHeight(120);
    v.setTwistAngle(kPi / 2);
  });
  SvgRenderer renderer(db);
  std::string error;
  ASSERT_TRUE(renderer.drawLayout("layout1", error)) << error;
  ASSERT_EQ(renderer.viewports().size(), 1u);
  const std::vector<HostDrawRecord>& drawn = renderer.viewports()[0].primitives;
  ASSERT_EQ(drawn.size(), 1u);
  const HostDrawRecord& ellipse = drawn[0];
  expectPoint(ellipse.points[0], 60, 100);
  // Back in the model, every point of it lies on (x / 2)^2 + y^2 = 1: on paper x = 60 - y / 2
  // and y = 100 + x / 2.
  for (double t = 0; t < 2 * kPi; t += 0.5) {
    const AcGeVector3d onPaper = ellipse.ellipseX * std::cos(t) + ellipse.ellipseY * std::sin(t);
    const double x = 2 * onPaper.y, y = -2 * onPaper.x;
    EXPECT_NEAR(x * x / 4 + y * y, 1.0, kTol) << t;
  }
  EXPECT_NE(renderer.document().find(" A1,0.5 "), std::string::npos) << renderer.document();
}

namespace {

// A text of 399,999 characters of height 0 (written by no picture): with its position,
// 400,000 points counted as it is drawn.
class CountedText : public AcDbEntity {
 public:
  Adesk::Boolean worldDraw(AcGiWorldDraw* wd) override {
    const std::string text(399999, 'x');
    wd->geometry().text(AcGePoint3d(50, 50, 0), AcGeVector3d(0, 0, 1), AcGeVector3d(1, 0, 0), 0.0, 1.0, 0.0,
                        text.c_str());
    return Adesk::kTrue;
  }
};

}  // namespace

// A sheet turned into text as it is drawn, viewport by viewport, is the document of its pictures
// held whole: outlines that go on from one entity to the next stay one outline (in a viewport
// and on the sheet), an insert converted while it draws, unbounded lines in a viewport and on
// the sheet, a viewport clipped by a boundary and one that shows nothing; layers whose classes
// come out the same take theirs as when the sheet's own entities are converted first. What is
// converted is not held.
TEST_F(LayoutFixture, ASheetWrittenAsItIsDrawnIsTheDocumentOfItsPicturesHeldWhole) {
  AcDbObjectId layers[2];
  {
    AcDbLayerTable* table = nullptr;
    ASSERT_EQ(db.getLayerTable(table, AcDb::kForWrite), Acad::eOk);
    const char* names[2] = {"A.B", "A B"};  // both "layer-A_B"
    for (int k = 0; k < 2; ++k) {
      auto* layer = new AcDbLayerTableRecord();
      layer->setName(names[k]);
      ASSERT_EQ(table->add(layers[k], layer), Acad::eOk);
      layer->close();
    }
    table->close();
  }
  // A zigzag of 6,000 lines, each from where the last ends, on layer A.B.
  for (int i = 0; i < 6000; ++i) {
    auto* line = new AcDbLine(AcGePoint3d(i * 0.01, i % 2, 0), AcGePoint3d((i + 1) * 0.01, (i + 1) % 2, 0));
    line->setLayer(layers[0]);
    testsupport::appendEntity(db.modelSpaceId(), line);
  }
  // 100 x 50 places of a block's short line: converted while the insert draws.
  AcDbObjectId dash;
  {
    AcDbBlockTable* blocks = nullptr;
    ASSERT_EQ(db.getBlockTable(blocks, AcDb::kForWrite), Acad::eOk);
    auto* block = new AcDbBlockTableRecord();
    block->setName("DASH");
    ASSERT_EQ(blocks->add(dash, block), Acad::eOk);
    blocks->close();
    auto* part = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(0.25, 0.125, 0));
    ASSERT_EQ(block->appendAcDbEntity(part), Acad::eOk);
    part->close();
    block->close();
  }
  auto* grid = new AcDbMInsertBlock(AcGePoint3d(0, 2, 0), dash, 100, 50, 0.5, 0.5);
  testsupport::appendEntity(db.modelSpaceId(), grid);
  auto* xline = new AcDbXline();
  xline->setBasePoint(AcGePoint3d(0, 0.5, 0));
  xline->setUnitDir(AcGeVector3d(1, 1, 0).normal());
  testsupport::appendEntity(db.modelSpaceId(), xline);

  addViewport(1, AcGePoint3d(148.5, 105, 0), 297, 210);
  addViewport(2, AcGePoint3d(60, 100, 0), 100, 60, [](AcDbViewport& v) {
    v.setViewCenter(AcGePoint2d(30, 12));
    v.setViewHeight(40);
  });
  auto* boundary = new AcDbPolyline();
  for (const AcGePoint2d& p : {AcGePoint2d(160, 80), AcGePoint2d(280, 80), AcGePoint2d(220, 190)})
    boundary->addVertexAt(boundary->numVerts(), p);
  boundary->setClosed(Adesk::kTrue);
  const AcDbObjectId boundaryId = testsupport::appendEntity(db.paperSpaceId(), boundary)->objectId();
  addViewport(3, AcGePoint3d(220, 130, 0), 120, 110, [&](AcDbViewport& v) {
    v.setViewCenter(AcGePoint2d(20, 10));
    v.setViewHeight(30);
    v.setNonRectClipEntityId(boundaryId);
    v.setNonRectClipOn();
  });
  addViewport(4, AcGePoint3d(60, 30, 0), 40, 30, [](AcDbViewport& v) {
    v.setViewCenter(AcGePoint2d(5000, -5000));  // nothing there
    v.setViewHeight(10);
  });
  // A title line on the sheet of three lines end to start, on layer A B, and a ray.
  for (int i = 0; i < 3; ++i) {
    auto* line = new AcDbLine(AcGePoint3d(10 + 50 * i, 5, 0), AcGePoint3d(60 + 50 * i, 5, 0));
    line->setLayer(layers[1]);
    testsupport::appendEntity(db.paperSpaceId(), line);
  }
  auto* ray = new AcDbRay();
  ray->setBasePoint(AcGePoint3d(5, 5, 0));
  ray->setUnitDir(AcGeVector3d(0, 1, 0));
  testsupport::appendEntity(db.paperSpaceId(), ray);

  std::string error;
  SvgRenderer held(db);
  ASSERT_TRUE(held.drawLayout("Layout1", error)) << error;
  const std::string expected = held.document();
  std::string converted;
  ASSERT_TRUE(renderLayoutSvg(db, "Layout1", converted, error)) << error;
  std::ostringstream streamed;
  ASSERT_TRUE(renderLayoutSvg(db, "Layout1", streamed, error)) << error;
  EXPECT_EQ(converted.size(), expected.size());
  EXPECT_TRUE(converted == expected);
  EXPECT_TRUE(streamed.str() == expected);

  // The zigzag is one outline in each viewport that shows it; the sheet's line is one too.
  for (const char* outline : {"<g class=\"layer-A_B-2\" data-layer=\"A.B\">\n<path d=\"M",
                              "<g class=\"layer-A_B\" data-layer=\"A B\">\n<path d=\"M10,-5l50,0 50,0 50,0\""})
    EXPECT_NE(expected.find(outline), std::string::npos) << outline;
  std::size_t zigzags = 0;
  for (std::size_t at = expected.find("data-layer=\"A.B\""); at != std::string::npos;
       at = expected.find("data-layer=\"A.B\"", at + 1)) {
    const std::string group = expected.substr(at, expected.find("</g>", at) - at);
    EXPECT_EQ(std::count(group.begin(), group.end(), 'M'), 1) << group.substr(0, 200);
    ++zigzags;
  }
  EXPECT_EQ(zigzags, 2u);
  // Two pictures, clipped each to its own outline, beneath the sheet's own entities; the
  // viewport that shows nothing has neither group nor clip.
  const std::size_t first = expected.find("<g class=\"viewport\" data-viewport=\"2\" clip-path=\"url(#viewport-clip-1)\">");
  const std::size_t second = expected.find("<g class=\"viewport\" data-viewport=\"3\" clip-path=\"url(#viewport-clip-2)\">");
  EXPECT_NE(expected.find("<clipPath id=\"viewport-clip-2\"><polygon points=\"160,-80 280,-80 220,-190\"/>"),
            std::string::npos);
  EXPECT_LT(expected.find("</defs>"), first);
  EXPECT_LT(first, second);
  EXPECT_LT(second, expected.find("data-layer=\"A B\""));
  EXPECT_EQ(expected.find("viewport-clip-3"), std::string::npos);
  EXPECT_EQ(expected.find("data-viewport=\"4\""), std::string::npos);

  SvgRenderer writing(db);
  writing.convertAsDrawn();
  ASSERT_TRUE(writing.drawLayout("Layout1", error)) << error;
  ASSERT_EQ(writing.viewports().size(), held.viewports().size());
  for (std::size_t k = 0; k < writing.viewports().size(); ++k) {
    EXPECT_TRUE(writing.viewports()[k].primitives.empty()) << k;
    EXPECT_FALSE(held.viewports()[k].primitives.empty()) << k;  // the last the unbounded line that misses it
  }
  EXPECT_TRUE(writing.primitives().empty());
}

// What a viewport's picture draws is counted as it is drawn and written: past the bound the
// sheet is refused and nothing of it is written.
TEST_F(LayoutFixture, AViewportPastTheBoundWritesNothing) {
  for (int i = 0; i < 11; ++i) testsupport::appendEntity(db.modelSpaceId(), new CountedText());
  addViewport(1, AcGePoint3d(148.5, 105, 0), 297, 210);
  addViewport(2, AcGePoint3d(60, 100, 0), 100, 60, [](AcDbViewport& v) {
    v.setViewCenter(AcGePoint2d(50, 50));
    v.setViewHeight(60);
  });
  testsupport::appendEntity(db.paperSpaceId(), new AcDbLine(AcGePoint3d(10, 5, 0), AcGePoint3d(60, 5, 0)));
  std::ostringstream streamed;
  std::string error;
  EXPECT_FALSE(renderLayoutSvg(db, "Layout1", streamed, error));
  EXPECT_TRUE(streamed.str().empty());
  EXPECT_NE(error.find("the layout \"Layout1\" would draw more than 4194304 points (the bound was passed drawing "
                       "an AcDbEntity)"),
            std::string::npos)
      << error;
}
