// The SVG renderer: model space through the draw protocol into one document, y flipped,
// grouped by layer, colours and widths resolved through the layer, texts in UTF-8.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <functional>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <numbers>
#include <optional>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "AcDbArc.h"
#include "AcDbBlockReference.h"
#include "AcDbCircle.h"
#include "AcDbDatabase.h"
#include "AcDbDictionary.h"
#include "AcDbEntity.h"
#include "AcDbHatch.h"
#include "AcDbLine.h"
#include "AcDbMText.h"
#include "AcDbPolyline.h"
#include "AcDbProxyObject.h"
#include "AcDbRay.h"
#include "AcDbSolid.h"
#include "AcDbSymbolTable.h"
#include "AcDbSymbolTableRecord.h"
#include "AcDbText.h"
#include "AcDbViewport.h"
#include "AcDbXline.h"
#include "AcGiCommonDraw.h"
#include "AcGiTextStyle.h"
#include "DrawingEntities.h"
#include "DxfFile.h"
#include "OutputFile.h"
#include "SizeLimitedChild.h"
#include "SvgRenderer.h"
#include "SymbolTableRecords.h"

namespace {

namespace fs = std::filesystem;

const AcGeVector3d kZ(0, 0, 1);

// A polyline, a circle and an arc on its own layer, a text on another; a viewport draw adds
// a line when worldDraw asks for one.
class SampleEntity : public AcDbEntity {
 public:
  Adesk::Boolean worldDraw(AcGiWorldDraw* wd) override {
    AcGiWorldGeometry& geometry = wd->geometry();
    wd->subEntityTraits().setColor(1);
    const AcGePoint3d line[3] = {{0, 0, 0}, {10, 0, 0}, {10, 5, 0}};
    geometry.polyline(3, line);
    geometry.circle(AcGePoint3d(5, 5, 0), 2.0, kZ);
    // Drawn in a pushed transform: the arc lands at (20, 0) with radius 3.
    geometry.pushModelTransform(AcGeMatrix3d::translation(AcGeVector3d(20, 0, 0)));
    geometry.circularArc(AcGePoint3d(0, 0, 0), 3.0, kZ, AcGeVector3d(1, 0, 0), std::numbers::pi / 2);
    geometry.popModelTransform();

    wd->subEntityTraits().setLayer(textLayer);
    AcGiTextStyle style;
    style.setTextSize(2.5);
    style.setXScale(2.0);
    geometry.text(AcGePoint3d(0, 20, 0), kZ, AcGeVector3d(1, 0, 0), "\xF8 12 <a&b>", -1, Adesk::kFalse, style);
    return worldDrawAnswer;
  }

  void viewportDraw(AcGiViewportDraw* vd) override {
    ++viewportDraws;
    const AcGePoint3d line[2] = {{0, 0, 0}, {0, 5, 0}};
    vd->geometry().polyline(2, line);
  }

  AcDbObjectId textLayer;
  Adesk::Boolean worldDrawAnswer = Adesk::kFalse;
  int viewportDraws = 0;
};

// One two-point line drawn with the entity's own traits.
class LineEntity : public AcDbEntity {
 public:
  Adesk::Boolean worldDraw(AcGiWorldDraw* wd) override {
    if (fail) throw std::runtime_error("broken geometry");
    const AcGePoint3d line[2] = {{1, 2, 0}, {3, 4, 0}};
    wd->geometry().polyline(2, line);
    return Adesk::kTrue;
  }
  bool fail = false;
};

// A damaged entity's drawing: one primitive of the kind with a number that is not finite,
// and a line that is whole.
class NotFiniteEntity : public AcDbEntity {
 public:
  Adesk::Boolean worldDraw(AcGiWorldDraw* wd) override {
    AcGiWorldGeometry& geometry = wd->geometry();
    const double bad = kind % 2 == 0 ? HUGE_VAL : std::nan("");
    const AcGePoint3d whole[2] = {{1, 2, 0}, {3, 4, 0}};
    const AcGePoint3d damaged[2] = {{0, 0, 0}, {bad, 1, 0}};
    if (kind < 2) geometry.polyline(2, damaged);
    else if (kind < 4) geometry.circle(AcGePoint3d(0, 0, 0), bad, kZ);
    else if (kind < 6) geometry.circularArc(AcGePoint3d(0, 0, 0), 1.0, kZ, AcGeVector3d(1, 0, 0), bad);
    else geometry.text(AcGePoint3d(bad, 0, 0), kZ, AcGeVector3d(1, 0, 0), 2.5, 1.0, 0.0, "x");
    geometry.polyline(2, whole);
    return Adesk::kTrue;
  }
  int kind = 0;
};

struct SvgFixture : ::testing::Test {
  AcDbDatabase db;

  AcDbObjectId addLayer(const char* name, int color = 7, AcDb::LineWeight weight = AcDb::kLnWtByLwDefault) {
    return addLayer(name, AcCmColor(static_cast<Adesk::UInt16>(color)), weight);
  }
  AcDbObjectId addLayer(const char* name, const AcCmColor& color, AcDb::LineWeight weight = AcDb::kLnWtByLwDefault) {
    AcDbLayerTable* layers = nullptr;
    EXPECT_EQ(db.getLayerTable(layers, AcDb::kForWrite), Acad::eOk);
    auto* layer = new AcDbLayerTableRecord();
    layer->setName(name);
    layer->setColor(color);
    layer->setLineWeight(weight);
    AcDbObjectId id;
    EXPECT_EQ(layers->add(id, layer), Acad::eOk);
    layer->close();
    layers->close();
    return id;
  }

  // Appends and closes; the pointer stays valid with the database.
  template <class T>
  T* append(T* entity) {
    return testsupport::appendEntity(db.modelSpaceId(), entity);
  }

  std::string render() {
    std::string svg, error;
    EXPECT_TRUE(renderModelSpaceSvg(db, svg, error)) << error;
    return svg;
  }
};

int count(const std::string& text, const std::string& part) {
  int n = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST_F(SvgFixture, ModelSpaceDrawsEveryPrimitiveAtItsFlippedPlaceInItsLayersGroup) {
  auto* entity = new SampleEntity();
  entity->textLayer = addLayer("Notes & <Labels>");
  append(entity);

  const std::string svg = render();
  EXPECT_EQ(entity->viewportDraws, 1);
  EXPECT_NE(svg.find("<path d=\"M0,0l10,0 0,-5\" stroke=\"#ff0000\""), std::string::npos) << svg;
  EXPECT_NE(svg.find("<circle cx=\"5\" cy=\"-5\" r=\"2\""), std::string::npos) << svg;
  // Counter-clockwise in the world is the negative turn in SVG's flipped y.
  EXPECT_NE(svg.find("<path d=\"M23,0 A3,3 0 0,0 20,-3\""), std::string::npos) << svg;
  EXPECT_NE(svg.find("<path d=\"M0,0l0,-5\""), std::string::npos) << svg;  // from viewportDraw
  EXPECT_NE(svg.find("transform=\"translate(0 -20) scale(2 1)\" font-size=\"2.5\" text-anchor=\"start\""
                     " textLength=\"15\""),
            std::string::npos)
      << svg;
  EXPECT_NE(svg.find(">\xC3\xB8 12 &lt;a&amp;b&gt;</text>"), std::string::npos) << svg;

  // Layer 0, the notes, then layer 0 again for what viewportDraw added.
  EXPECT_EQ(count(svg, "<g "), 3);
  const auto layerZero = svg.find("<g class=\"layer-0\" data-layer=\"0\">");
  const auto notes = svg.find("<g class=\"layer-Notes____Labels_\" data-layer=\"Notes &amp; &lt;Labels&gt;\">");
  ASSERT_NE(layerZero, std::string::npos);
  ASSERT_NE(notes, std::string::npos);
  EXPECT_LT(svg.find("<path d=\"M0,0l10,0"), notes);
  EXPECT_GT(svg.find("<text"), notes);
  // Extents x 0..30 (10 characters x 0.6 x 2.5 x width 2), y 0..22.5 (text top); margin 5 %.
  EXPECT_NE(svg.find("viewBox=\"-1.5 -24 33 25.5\""), std::string::npos) << svg;
}

// A text drawn after a fill on another layer stays on top of it: primitives keep the block's
// order, each run of one layer in a group whose class is valid and unique.
TEST_F(SvgFixture, PrimitivesKeepTheBlocksOrderInLayerRunsWithValidUniqueClasses) {
  const AcDbObjectId floor = addLayer("1st floor");
  const AcDbObjectId lookalike = addLayer("1st_floor");
  const AcDbObjectId hatch = addLayer("Hatch");
  AcDbLayerTableRecord* layer = nullptr;
  ASSERT_EQ(acdbOpenObject(layer, hatch, AcDb::kForWrite), Acad::eOk);
  AcCmColor navy;
  navy.setRGB(0x123456);
  layer->setColor(navy);
  layer->close();

  auto* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0));
  line->setLayer(floor);
  append(line);
  auto* solid = new AcDbSolid(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0), AcGePoint3d(0, 10, 0));
  solid->setLayer(hatch);
  append(solid);
  auto* text = new AcDbText(AcGePoint3d(1, 1, 0), "on top", AcDbObjectId::kNull, 2.5);
  text->setLayer(floor);
  AcCmColor orange;
  orange.setRGB(0xFF8000);
  ASSERT_EQ(text->setColor(orange), Acad::eOk);
  append(text);
  auto* other = new AcDbLine(AcGePoint3d(0, 5, 0), AcGePoint3d(10, 5, 0));
  other->setLayer(lookalike);
  append(other);

  const std::string svg = render();
  const std::string floorGroup = "<g class=\"layer-1st_floor\" data-layer=\"1st floor\">";
  const auto first = svg.find(floorGroup), fill = svg.find("fill=\"#123456\""), top = svg.find("fill=\"#ff8000\">on top");
  ASSERT_NE(fill, std::string::npos) << svg;
  EXPECT_LT(first, fill);
  EXPECT_LT(fill, top);
  EXPECT_EQ(count(svg, floorGroup), 2) << svg;
  EXPECT_EQ(count(svg, "<g "), 4) << svg;
  EXPECT_NE(svg.find("<g class=\"layer-1st_floor-2\" data-layer=\"1st_floor\">"), std::string::npos) << svg;
  // Model space is on a dark screen unless asked otherwise; 7 follows the background.
  EXPECT_NE(svg.find("fill=\"#000000\"/>"), std::string::npos);
  EXPECT_NE(svg.find("<path d=\"M0,0l10,0\" stroke=\"#ffffff\""), std::string::npos) << svg;
  std::string light, error;
  ASSERT_TRUE(renderModelSpaceSvg(db, light, error, SvgBackground::kLight)) << error;
  EXPECT_NE(light.find("fill=\"#ffffff\"/>"), std::string::npos);
  EXPECT_NE(light.find("<path d=\"M0,0l10,0\" stroke=\"#000000\""), std::string::npos) << light;
}

TEST_F(SvgFixture, HostEntitiesLandAtTheirFlippedCoordinates) {
  append(new AcDbLine(AcGePoint3d(1, 2, 0), AcGePoint3d(30, -4, 0)));
  append(new AcDbCircle(AcGePoint3d(20, 20, 0), kZ, 3.0));
  append(new AcDbArc(AcGePoint3d(40, 10, 0), 5.0, 0.0, std::numbers::pi / 2));
  append(new AcDbText(AcGePoint3d(4, 30, 0), "A1", AcDbObjectId::kNull, 2.5));

  const std::string svg = render();
  EXPECT_NE(svg.find("<path d=\"M1,-2l29,6\""), std::string::npos) << svg;
  EXPECT_NE(svg.find("<circle cx=\"20\" cy=\"-20\" r=\"3\""), std::string::npos) << svg;
  // From (45, 10) counter-clockwise to (40, 15).
  EXPECT_NE(svg.find("<path d=\"M45,-10 A5,5 0 0,0 40,-15\""), std::string::npos) << svg;
  EXPECT_NE(svg.find("transform=\"translate(4 -30)\" font-size=\"2.5\""), std::string::npos) << svg;
}

// A solid hatch with an inner loop is one path of both loops filled by the even-odd rule,
// so the hole stays open.
TEST_F(SvgFixture, ASolidHatchIsOneEvenOddPathSoItsHoleStaysOpen) {
  auto* hatch = new AcDbHatch();
  AcGePoint2dArray outer, inner;
  for (const AcGePoint2d& p : {AcGePoint2d(0, 0), AcGePoint2d(10, 0), AcGePoint2d(10, 8), AcGePoint2d(0, 8)})
    outer.append(p);
  for (const AcGePoint2d& p : {AcGePoint2d(2, 2), AcGePoint2d(8, 2), AcGePoint2d(8, 6), AcGePoint2d(2, 6)})
    inner.append(p);
  hatch->appendLoop(AcDbHatch::kExternal, outer, AcGeDoubleArray());
  hatch->appendLoop(AcDbHatch::kOutermost, inner, AcGeDoubleArray());
  append(hatch);

  const std::string svg = render();
  EXPECT_EQ(count(svg, "<path"), 1) << svg;
  EXPECT_NE(svg.find("<path d=\"M0,0l10,0 0,-8 -10,0z M2,-2l6,0 0,-4 -6,0z\" fill-rule=\"evenodd\""),
            std::string::npos)
      << svg;
}

// No viewer lays out a font below one unit: a small text scales its own units by a power of
// ten, its place, height and length as drawn.
TEST_F(SvgFixture, ASmallTextScalesItsOwnUnitsSoItsFontIsAtLeastOne) {
  const struct {
    double height;
    const char* expected;
  } cases[] = {
      {2.5, "transform=\"translate(0 0)\" font-size=\"2.5\" text-anchor=\"start\" textLength=\"3\""},
      {1.0, "transform=\"translate(0 -10)\" font-size=\"1\" text-anchor=\"start\" textLength=\"1.2\""},
      {0.25, "transform=\"translate(0 -20) scale(0.1)\" font-size=\"2.5\" text-anchor=\"start\" textLength=\"3\""},
      {0.0875,
       "transform=\"translate(0 -30) scale(0.01)\" font-size=\"8.75\" text-anchor=\"start\" textLength=\"10.5\""},
  };
  double y = 0;
  for (const auto& c : cases) {
    append(new AcDbText(AcGePoint3d(0, y, 0), "AB", AcDbObjectId::kNull, c.height));
    y += 10;
  }
  const std::string svg = render();
  for (const auto& c : cases) EXPECT_NE(svg.find(c.expected), std::string::npos) << c.height << "\n" << svg;
}

// A line draws its linetype's dashes, ByLayer through its layer, scaled by LTSCALE and its own
// linetype scale; a linetype known only by its pattern length draws two thirds dash.
TEST_F(SvgFixture, LinetypesDrawTheirDashesScaledByLtscaleAndTheEntitysScale) {
  auto addLinetype = [&](const char* name, double length, std::vector<double> dashes) {
    AcDbLinetypeTable* linetypes = nullptr;
    EXPECT_EQ(db.getLinetypeTable(linetypes, AcDb::kForWrite), Acad::eOk);
    auto* linetype = new AcDbLinetypeTableRecord();
    linetype->setName(name);
    linetype->setPatternLength(length);
    linetype->setNumDashes(static_cast<int>(dashes.size()));
    for (std::size_t i = 0; i < dashes.size(); ++i) linetype->setDashLengthAt(static_cast<int>(i), dashes[i]);
    AcDbObjectId id;
    EXPECT_EQ(linetypes->add(id, linetype), Acad::eOk);
    linetype->close();
    linetypes->close();
    return id;
  };
  const AcDbObjectId center = addLinetype("CENTER", 2.0, {1.25, -0.25, 0.25, -0.25});
  const AcDbObjectId dashed = addLinetype("DASHED", 0.75, {});
  const AcDbObjectId hidden = addLayer("Hidden");
  {
    AcDbLayerTableRecord* layer = nullptr;
    ASSERT_EQ(acdbOpenObject(layer, hidden, AcDb::kForWrite), Acad::eOk);
    layer->setLinetypeObjectId(dashed);
    layer->close();
  }
  db.setLtscale(2.0);
  auto* own = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0));
  own->setLinetype(center);
  own->setLinetypeScale(0.5);
  append(own);
  auto* byLayer = new AcDbLine(AcGePoint3d(0, 1, 0), AcGePoint3d(10, 1, 0));
  byLayer->setLayer(hidden);
  append(byLayer);
  append(new AcDbLine(AcGePoint3d(0, 2, 0), AcGePoint3d(10, 2, 0)));  // Continuous through layer 0
  auto* filled = new AcDbSolid(AcGePoint3d(0, 3, 0), AcGePoint3d(1, 3, 0), AcGePoint3d(0, 4, 0));
  filled->setLinetype(center);
  append(filled);
  // A dashed polyline's pattern starts again at each vertex: an element for each segment.
  auto* outline = new AcDbPolyline();
  for (const AcGePoint2d& p : {AcGePoint2d(0, 5), AcGePoint2d(10, 5), AcGePoint2d(10, 6)})
    outline->addVertexAt(outline->numVerts(), p);
  outline->setLinetype(center);
  append(outline);

  const std::string svg = render();
  EXPECT_NE(svg.find("<path d=\"M0,0l10,0\" stroke=\"#ffffff\" class=\"lw25\" fill=\"none\""
                     " stroke-dasharray=\"1.25 0.25 0.25 0.25\"/>"),
            std::string::npos)
      << svg;
  EXPECT_NE(svg.find("<path d=\"M0,-1l10,0\" stroke=\"#ffffff\" class=\"lw25\" fill=\"none\""
                     " stroke-dasharray=\"1 0.5\"/>"),
            std::string::npos)
      << svg;
  EXPECT_NE(svg.find("<path d=\"M0,-2l10,0\" stroke=\"#ffffff\" class=\"lw25\" fill=\"none\"/>"),
            std::string::npos)
      << svg;
  for (const char* segment : {"<path d=\"M0,-5l10,0\"", "<path d=\"M10,-5l0,-1\""})
    EXPECT_NE(svg.find(std::string(segment) + " stroke=\"#ffffff\" class=\"lw25\" fill=\"none\""
                                              " stroke-dasharray=\"2.5 0.5 0.5 0.5\"/>"),
              std::string::npos)
        << segment;
  EXPECT_EQ(count(svg, "stroke-dasharray"), 4) << svg;  // the filled solid draws solid
}

// SVG patterns start with a dash and alternate; the offset keeps each line starting where its
// pattern starts.
TEST(SvgDashes, PatternsBecomeAlternatingDashesStartingWhereThePatternStarts) {
  const struct {
    std::vector<double> dashes;
    double scale;
    const char* expected;
  } cases[] = {
      {{0.5, -0.25}, 2.0, " stroke-dasharray=\"1 0.5\""},
      {{0.5, 0.25, -0.25}, 1.0, " stroke-dasharray=\"0.75 0.25\""},            // dashes in a row join
      {{-0.25, 0.5}, 1.0, " stroke-dasharray=\"0.5 0.25\" stroke-dashoffset=\"0.5\""},  // a gap first
      {{-0.25, 0.5, -0.25}, 1.0, " stroke-dasharray=\"0.5 0.5\" stroke-dashoffset=\"0.75\""},
      {{0.5, -0.25, 0.25}, 1.0, " stroke-dasharray=\"0.75 0.25\" stroke-dashoffset=\"0.25\""},
      {{0.0, -0.2}, 1.0, " stroke-dasharray=\"0 0.2\""},  // dots: round caps draw them
      {{0.5, 0.25}, 1.0, ""},                            // no gap: solid
      {{}, 1.0, ""},
      {{0.5, -0.25}, 0.0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(host::svg::dashAttributes(c.dashes, c.scale), c.expected);
  }
}

// Lengths carry seven significant digits as plain decimals: halves, carries, noise and the
// magnitudes where a general form would write an exponent.
TEST_F(SvgFixture, LengthsPrintAsSevenSignificantDigitsInPlainDecimals) {
  const std::pair<double, const char*> cases[] = {
      {0.1, "0.1"},
      {1.0 / 3, "0.3333333"},
      {2.0 / 3, "0.6666667"},
      {1e-4, "0.0001"},
      {0.000123456789, "0.0001234568"},
      {2.5e-5, "0.000025"},
      {9.99999996, "10"},
      {7.0000000000005, "7"},
      {123456.789, "123456.8"},
      {0.999999951, "1"},
      {32512345.6, "32512350"},
      {1e12, "1000000000000"},
      {4.2e-10, "0"},
  };
  for (const auto& [value, text] : cases) append(new AcDbCircle(AcGePoint3d(0, 0, 0), kZ, value));
  const std::string svg = render();
  for (const auto& [value, text] : cases) {
    const std::string expected = std::string("<circle cx=\"0\" cy=\"0\" r=\"") + text + "\"";
    EXPECT_NE(svg.find(expected), std::string::npos) << expected;
  }
}

TEST_F(SvgFixture, ViewportDrawFollowsOnlyWhenWorldDrawAnswersFalse) {
  for (Adesk::Boolean answer : {Adesk::kFalse, Adesk::kTrue}) {
    SCOPED_TRACE(answer);
    AcDbDatabase local;
    auto* entity = new SampleEntity();
    entity->worldDrawAnswer = answer;
    AcDbBlockTableRecord* block = nullptr;
    ASSERT_EQ(acdbOpenObject(block, local.modelSpaceId(), AcDb::kForWrite), Acad::eOk);
    ASSERT_EQ(block->appendAcDbEntity(entity), Acad::eOk);
    block->close();
    entity->close();
    std::string svg, error;
    ASSERT_TRUE(renderModelSpaceSvg(local, svg, error)) << error;
    EXPECT_EQ(entity->viewportDraws, answer ? 0 : 1);
    EXPECT_EQ(svg.find("M0,0l0,-5") != std::string::npos, !answer);
  }
}

TEST_F(SvgFixture, HiddenEntitiesDrawNothingAndByLayerResolvesThroughTheLayer) {
  const AcDbObjectId green = addLayer("Green", 3, AcDb::kLnWt050);
  const AcDbObjectId off = addLayer("Off");
  const AcDbObjectId frozen = addLayer("Frozen");
  for (AcDbObjectId id : {off, frozen}) {
    AcDbLayerTableRecord* layer = nullptr;
    ASSERT_EQ(acdbOpenObject(layer, id, AcDb::kForWrite), Acad::eOk);
    if (id == off) layer->setIsOff(true);
    else layer->setIsFrozen(true);
    layer->close();
  }

  LineEntity* shown = new LineEntity();
  ASSERT_EQ(shown->setLayer(green), Acad::eOk);
  append(shown);
  for (AcDbObjectId layer : {off, frozen}) {
    LineEntity* hidden = new LineEntity();
    hidden->setLayer(layer);
    append(hidden);
  }
  LineEntity* invisible = new LineEntity();
  invisible->setVisibility(AcDb::kInvisible);
  append(invisible);
  AcDbEntity* erased = nullptr;
  ASSERT_EQ(acdbOpenObject(erased, append(new LineEntity())->objectId(), AcDb::kForWrite), Acad::eOk);
  ASSERT_EQ(erased->erase(), Acad::eOk);
  erased->close();

  const std::string svg = render();
  EXPECT_EQ(count(svg, "<path"), 1) << svg;
  EXPECT_EQ(count(svg, "<g "), 1);
  // Green and 0.5 mm by layer.
  EXPECT_NE(svg.find("<g class=\"layer-Green\" data-layer=\"Green\">\n<path d=\"M1,-2l2,-2\" stroke=\"#00ff00\" class=\"lw50\""),
            std::string::npos)
      << svg;
}

// Model space is a picture 1200 px wide whose strokes are the lineweight at 96 px per inch, in
// user units: right in viewers that ignore vector-effect too.
TEST_F(SvgFixture, ModelSpaceStrokesAreTheLineweightOnAPicture1200PxWide) {
  const AcDbObjectId hairline = addLayer("Hairline", 7, AcDb::kLnWt000);
  // 35 wide, 1 high: with the margin of 1.75 the viewBox is 38.5 x 4.5.
  append(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(35, 0, 0)));
  auto* heavy = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(0, 1, 0));
  heavy->setLineWeight(AcDb::kLnWt050);
  append(heavy);
  auto* thin = new AcDbLine(AcGePoint3d(35, 0, 0), AcGePoint3d(35, 1, 0));
  thin->setLayer(hairline);
  append(thin);
  append(new AcDbText(AcGePoint3d(10, 0, 0), "T", AcDbObjectId::kNull, 0.5));  // filled, no stroke class

  const std::string svg = render();
  EXPECT_NE(svg.find("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1200\" height=\"140.2597\""
                     " viewBox=\"-1.75 -2.75 38.5 4.5\">"),
            std::string::npos)
      << svg;
  // 0.25 mm = 0.94488 px on the picture, which shows 38.5 units in 1200 px: 0.03031496.
  EXPECT_NE(svg.find("text{font-family:monospace;white-space:pre}.lw13{stroke-width:0.01576378}"
                     ".lw25{stroke-width:0.03031496}.lw50{stroke-width:0.06062992}</style>"),
            std::string::npos)
      << svg;
  EXPECT_EQ(svg.find("vector-effect"), std::string::npos);
  EXPECT_EQ(svg.find("stroke-width=\""), std::string::npos);
  EXPECT_NE(svg.find("<path d=\"M0,0l35,0\" stroke=\"#ffffff\" class=\"lw25\""), std::string::npos);
  EXPECT_NE(svg.find("<path d=\"M35,0l0,-1\" stroke=\"#ffffff\" class=\"lw13\""), std::string::npos);
  EXPECT_NEAR(host::svg::strokeWidth(25, host::svg::modelUnitsPerMm(38.5)), 0.25 / 25.4 * 96 * 38.5 / 1200, 1e-15);
}

// A primitive with a number that is not finite never reaches the document: it is left out and
// its entity named among what was not drawn; what else the entity draws is drawn.
TEST_F(SvgFixture, PrimitivesWithNumbersThatAreNotFiniteAreLeftOutAndNamed) {
  for (int kind = 0; kind < 8; ++kind) append(new NotFiniteEntity())->kind = kind;
  std::string svg, error;
  SvgNotDrawn notDrawn;
  ASSERT_TRUE(renderLayoutSvg(db, "Model", svg, error, SvgBackground::kDefault, &notDrawn)) << error;
  EXPECT_EQ(svg.find("nan"), std::string::npos) << svg;
  EXPECT_EQ(svg.find("inf"), std::string::npos) << svg;
  EXPECT_EQ(count(svg, "M1,-2l2,-2"), 8) << svg;
  ASSERT_EQ(notDrawn.size(), 1u);
  EXPECT_NE(notDrawn.begin()->first.find("numbers are not finite"), std::string::npos) << notDrawn.begin()->first;
  EXPECT_EQ(notDrawn.begin()->second, 8);
}

TEST_F(SvgFixture, AFailingDrawIsReportedAndNothingIsWritten) {
  append(new LineEntity())->fail = true;
  std::string svg, error;
  EXPECT_FALSE(renderModelSpaceSvg(db, svg, error));
  EXPECT_TRUE(svg.empty());
  EXPECT_NE(error.find("broken geometry"), std::string::npos) << error;
}

// A polyline is one element, and the outlines of one style after it are subpaths of it. Its
// steps are whole units of its last digit: summed, they land on every vertex where rounding it
// alone would, and a millimetre in a site plan at national-grid coordinates stays one.
TEST_F(SvgFixture, APolylineIsOneElementWhoseStepsLandOnEveryVertex) {
  const double east = 32512000, north = 5405000;
  const auto polyline = [&](const std::vector<AcGePoint2d>& points, bool closed) {
    auto* entity = new AcDbPolyline();
    for (const AcGePoint2d& p : points) entity->addVertexAt(entity->numVerts(), AcGePoint2d(east + p.x, north + p.y));
    entity->setClosed(closed);
    append(entity);
  };
  // The site, 400 m x 250 m in millimetres; a detail of 1 mm steps in its far corner; a round
  // outline of 200 vertices whose coordinates have every digit.
  polyline({{0, 0}, {400000, 0}, {400000, 250000}, {0, 250000}}, true);
  polyline({{399990, 249990}, {399991, 249990}, {399991, 249991}, {399992, 249991}}, false);
  std::vector<AcGePoint2d> round;
  for (int k = 0; k < 200; ++k) {
    const double t = 2 * std::numbers::pi * k / 200;
    round.emplace_back(200000.123 + 250 * std::cos(t), 100000.456 + 250 * std::sin(t));
  }
  polyline(round, true);

  const std::string svg = render();
  EXPECT_EQ(count(svg, "<path"), 1) << svg;
  EXPECT_NE(svg.find("<path d=\"M0,0l400000,0 0,-250000 -400000,0 0,250000 M399990,-249990l1,0 0,-1 1,0 M"),
            std::string::npos)
      << svg.substr(0, 1000);
  // The outline, step by step, against each vertex rounded to tenths of a millimetre.
  const auto from = svg.rfind(" M") + 2, to = svg.find('"', from);
  std::istringstream steps(svg.substr(from, to - from));
  double x = 0, y = 0;
  char separator = 0;
  for (int k = 0; k <= 200; ++k) {
    double dx = 0, dy = 0;
    ASSERT_TRUE(steps >> dx >> separator >> dy) << k;
    if (k == 0) steps >> separator;  // the "l" after the first point
    x += dx;
    y += dy;
    const AcGePoint2d& vertex = round[k % 200];
    EXPECT_NEAR(x, std::round((east + vertex.x - east) * 10) / 10, 1e-6) << k;
    EXPECT_NEAR(-y, std::round((north + vertex.y - north) * 10) / 10, 1e-6) << k;
  }
}

// Model space turned into SVG as it is drawn, its text spilled to a file more than once and
// written out as a stream, is the document of the primitives held whole; on either background,
// and for an empty model space too.
TEST_F(SvgFixture, ModelSpaceWrittenAsItIsDrawnIsTheDocumentOfThePrimitivesHeldWhole) {
  const AcDbObjectId layers[2] = {addLayer("A", 1), addLayer("B", 3)};
  for (int drawn : {0, 12000}) {
    for (int i = 0; i < drawn; ++i) {
      auto* line = new AcDbLine(AcGePoint3d(i * 0.37, i % 101 * 1.5, 0), AcGePoint3d(i * 0.37 + 2.25, -i * 0.11, 0));
      line->setLayer(layers[i / 3 % 2]);
      append(line);
    }
    for (SvgBackground background : {SvgBackground::kDefault, SvgBackground::kLight}) {
      SCOPED_TRACE(drawn);
      SvgRenderer held(db);
      held.setBackground(background);
      std::string error;
      ASSERT_TRUE(held.drawModelSpace(error)) << error;
      const std::string expected = held.document();
      std::string converted;
      ASSERT_TRUE(renderLayoutSvg(db, "Model", converted, error, background)) << error;
      std::ostringstream streamed;
      ASSERT_TRUE(renderLayoutSvg(db, "Model", streamed, error, background)) << error;
      EXPECT_EQ(converted.size(), expected.size());
      EXPECT_TRUE(converted == expected);
      EXPECT_TRUE(streamed.str() == expected);
      if (drawn > 0) {
        EXPECT_GT(expected.size(), std::size_t{1} << 19);
      }
    }
  }
}

// An outline of 200 points, somewhat scattered, for a large picture.
class ScatteredOutline : public AcDbEntity {
 public:
  explicit ScatteredOutline(int row) : m_row(row) {}
  Adesk::Boolean worldDraw(AcGiWorldDraw* wd) override {
    std::vector<AcGePoint3d> points;
    for (unsigned i = 0; i < 200; ++i) points.emplace_back(i * 0.731, (i * 7919 % 1009) * 0.113 + m_row * 40.0, 0.0);
    wd->geometry().polyline(static_cast<Adesk::UInt32>(points.size()), points.data());
    return Adesk::kTrue;
  }

 private:
  int m_row;
};

// A large picture spills to temporary files as it is drawn: a folder of the test's own, and TMPDIR
// as it was afterwards.
struct SvgSpillFixture : SvgFixture {
  void SetUp() override {
    if (const char* was = std::getenv("TMPDIR")) m_tmpdir = was;
    std::string made = (fs::temp_directory_path() / "svg-spill-XXXXXX").string();
    ASSERT_NE(::mkdtemp(made.data()), nullptr);
    folder = made;
  }
  void TearDown() override {
    setTmpdir(m_tmpdir);
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }
  static void setTmpdir(const std::optional<std::string>& value) {
    if (value) ::setenv("TMPDIR", value->c_str(), 1);
    else ::unsetenv("TMPDIR");
  }
  // A picture of some 400 KB, spilled once, that is cheap to draw: each outline adds less than
  // a page to it.
  void addLongOutlines() {
    for (int k = 0; k < 150; ++k) append(new ScatteredOutline(k));
  }
  // The files this process holds open that have no name, by descriptor, with the folder each
  // was made in.
  static std::map<int, fs::path> unnamedFiles() {
    std::map<int, fs::path> found;
    const std::string deleted = " (deleted)";
    for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
      std::error_code failed;
      const std::string target = fs::read_symlink(entry.path(), failed).string();
      if (!failed && target.ends_with(deleted))
        found.emplace(std::stoi(entry.path().filename().string()), fs::path(target).parent_path());
    }
    return found;
  }

  fs::path folder;

 private:
  std::optional<std::string> m_tmpdir;
};

// The folder a spill goes to fills (a file-size limit in a child stands for it): with no room at
// all, and where the whole blocks of a spill fill it and its tail does not land. What the file
// did not take stays in memory: the same picture.
TEST_F(SvgSpillFixture, APictureSpilledIntoAFolderThatFillsIsWhole) {
  addLongOutlines();
  const auto draw = [&](std::string& svg) {
    std::ostringstream out;
    std::string error;
    const bool drawn = renderLayoutSvg(db, "Model", out, error);
    svg = drawn ? out.str() : error;
    return drawn;
  };
  std::string expected;
  ASSERT_TRUE(draw(expected)) << expected;
  ASSERT_GT(expected.size(), std::size_t{5} << 16);
  for (rlim_t limit : {rlim_t{0}, rlim_t{1} << 18}) {
    const testsupport::ChildEnd end = testsupport::runUnderSizeLimit(limit, false, draw);
    EXPECT_TRUE(end.succeeded) << limit << ": " << end.text.substr(0, 300);
    EXPECT_TRUE(end.text == expected) << limit << ": " << end.text.size() << " bytes of " << expected.size();
  }
}

// Spill files are made where TMPDIR says, without a name and the user's alone; where it says
// nothing, or names what takes no file, in the system's temporary folder.
TEST_F(SvgSpillFixture, SpillFilesGoWhereTmpdirSays) {
  std::ofstream(folder / "file") << "not a folder";
  const fs::path system = fs::canonical(P_tmpdir);
  const struct {
    std::optional<std::string> tmpdir;
    fs::path made;
  } cases[] = {{folder.string(), fs::canonical(folder)},
               {std::nullopt, system},
               {"", system},
               {(folder / "missing").string(), system},
               {(folder / "file").string(), system}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tmpdir.value_or("(unset)"));
    setTmpdir(c.tmpdir);
    const std::map<int, fs::path> before = unnamedFiles();
    SvgRenderer renderer(db);
    renderer.convertAsDrawn();
    std::map<int, fs::path> made = unnamedFiles();
    for (const auto& kept : before) made.erase(kept.first);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made.begin()->second, c.made);
    struct stat file {};
    ASSERT_EQ(::fstat(made.begin()->first, &file), 0);
    EXPECT_EQ(file.st_mode & 07777, 0600u);
  }
}

// A spill file that gives back less than went in (cut short behind the renderer's back) fails
// the picture with words, and nothing of it is given or written.
TEST_F(SvgSpillFixture, APictureThatComesBackShortFromItsSpillFileIsNotWritten) {
  addLongOutlines();
  setTmpdir(folder.string());
  SvgRenderer renderer(db);
  renderer.convertAsDrawn();
  std::string error;
  ASSERT_TRUE(renderer.drawModelSpace(error)) << error;
  int spill = -1;
  for (const auto& [fd, made] : unnamedFiles())
    if (made == fs::canonical(folder)) spill = fd;
  struct stat file {};
  ASSERT_EQ(::fstat(spill, &file), 0);
  ASSERT_GT(file.st_size, 1 << 18);
  ASSERT_EQ(::ftruncate(spill, file.st_size - 100), 0);

  const std::string said = "cannot write the picture: its temporary file in " + folder.string() + " gave back " +
                           std::to_string(file.st_size - 100) + " of the ";
  std::string svg = "as it was";
  EXPECT_FALSE(renderer.document(svg, error));
  EXPECT_TRUE(svg == "as it was");
  EXPECT_NE(error.find(said), std::string::npos) << error;
  EXPECT_TRUE(renderer.document().empty());
  const fs::path out = folder / "out.svg";
  error.clear();
  EXPECT_FALSE(writeOutputFile(out.string(), error,
                               [&](OutputFile& output) { return renderer.writeDocument(output.text(), error); }));
  EXPECT_NE(error.find(said), std::string::npos) << error;
  EXPECT_FALSE(fs::exists(out));
}

TEST(SvgColors, IndexColoursFollowTheTableAnd7FollowsTheBackground) {
  const std::pair<int, const char*> cases[] = {
      {1, "#ff0000"},   {2, "#ffff00"},   {3, "#00ff00"},   {4, "#00ffff"},   {5, "#0000ff"},   {6, "#ff00ff"},
      {8, "#808080"},   {9, "#c0c0c0"},   {10, "#ff0000"},  {11, "#ff7f7f"},  {30, "#ff7f00"},  {42, "#a57c00"},
      {140, "#00bfff"}, {249, "#261317"}, {250, "#333333"}, {251, "#505050"}, {252, "#696969"}, {253, "#828282"},
      {254, "#bebebe"}, {255, "#ffffff"}};
  for (const auto& [index, hex] : cases)
    for (bool dark : {true, false}) EXPECT_EQ(host::svg::indexColor(index, dark), hex) << index;
  for (int foreground : {0, 7, 256}) {
    EXPECT_EQ(host::svg::indexColor(foreground, true), "#ffffff");
    EXPECT_EQ(host::svg::indexColor(foreground, false), "#000000");
  }
  // A true colour keeps the nearest index colour for readers that know only those.
  AcCmColor orange;
  orange.setRGB(0xFF8000);
  EXPECT_TRUE(orange.isByColor());
  EXPECT_EQ(orange.colorIndex(), 30);
  EXPECT_EQ(orange.rgb(), 0xFF8000u);
  // Lineweights as drawn on a sheet in millimetres.
  const std::pair<int, double> weights[] = {{AcDb::kLnWtByLwDefault, 0.25}, {AcDb::kLnWtByBlock, 0.25},
                                            {0, 0.13}, {9, 0.13}, {13, 0.13}, {50, 0.5}, {211, 2.11}};
  for (const auto& [weight, mm] : weights) EXPECT_DOUBLE_EQ(host::svg::strokeWidth(weight, 1.0), mm) << weight;
  EXPECT_DOUBLE_EQ(host::svg::strokeWidth(50, 4.0), 2.0);
}

// Viewers compute in single precision: a picture whose drawing spans more than they hold (a line
// as wide as a double, or one reaching 1e308) is refused with a message and nothing is written,
// on a sheet too; a drawing within their reach is drawn.
TEST(SvgExtents, APictureSpanningMoreThanViewersHoldIsRefused) {
  struct Case {
    const char* name;
    double from, to;
    bool sheet, drawn;
  };
  const Case cases[] = {
      {"a line as wide as a double", -1e308, 1e308, false, false},
      {"a line reaching 1e308", 0, 1e308, false, false},
      {"a line as wide as a double on a sheet", -1e308, 1e308, true, false},
      {"a line of 1e30", 0, 1e30, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AcDbDatabase db;
    testsupport::appendEntity(c.sheet ? db.paperSpaceId() : db.modelSpaceId(),
                              new AcDbLine(AcGePoint3d(c.from, 0, 0), AcGePoint3d(c.to, 0, 0)));
    const char* layout = c.sheet ? "Layout1" : "Model";
    std::string svg, error, streamError;
    std::ostringstream streamed;
    EXPECT_EQ(renderLayoutSvg(db, layout, svg, error), c.drawn) << error;
    EXPECT_EQ(renderLayoutSvg(db, layout, streamed, streamError), c.drawn) << streamError;
    if (c.drawn) continue;
    EXPECT_TRUE(svg.empty());
    EXPECT_TRUE(streamed.str().empty());
    EXPECT_NE(error.find("spans more than a picture holds"), std::string::npos) << error;
    EXPECT_EQ(streamError, error);
  }
}

// A true colour that is the picture's ground colour would not show: black on the dark model
// picture and white on a light one draw as colour 7 does; any other true colour, one step off
// the ground included, is drawn as it is. So for the entity's own colour and its layer's.
TEST_F(SvgFixture, ATrueColourOfThePicturesGroundDrawsAsColour7) {
  struct Case {
    Adesk::UInt32 rgb;
    bool onLayer;
    const char *onDark, *onLight;
  };
  const Case cases[] = {
      {0x000000, false, "#ffffff", "#000000"}, {0x000000, true, "#ffffff", "#000000"},
      {0xFFFFFF, false, "#ffffff", "#000000"}, {0xFFFFFF, true, "#ffffff", "#000000"},
      {0x010101, false, "#010101", "#010101"}, {0xFEFEFE, true, "#fefefe", "#fefefe"},
  };
  // Each on a layer of its own, a line from (0, -i).
  for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
    AcCmColor color;
    color.setRGB(cases[i].rgb);
    const std::string name = "L" + std::to_string(i);
    auto* line = new AcDbLine(AcGePoint3d(0, -i, 0), AcGePoint3d(1, -i, 0));
    line->setLayer(cases[i].onLayer ? addLayer(name.c_str(), color) : addLayer(name.c_str()));
    if (!cases[i].onLayer) line->setColor(color);
    append(line);
  }
  for (bool dark : {true, false}) {
    std::string svg, error;
    ASSERT_TRUE(renderModelSpaceSvg(db, svg, error, dark ? SvgBackground::kDark : SvgBackground::kLight)) << error;
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
      const std::string drawn = "<path d=\"M0," + std::to_string(i) + "l1,0\" stroke=\"" +
                                (dark ? cases[i].onDark : cases[i].onLight) + "\"";
      EXPECT_NE(svg.find(drawn), std::string::npos) << drawn << "\n" << svg;
    }
  }
}

}  // namespace

namespace {

// Every number of a document, attribute values and transforms alike.
std::vector<double> numbersIn(const std::string& svg) {
  std::vector<double> numbers;
  static const std::regex number(R"([-+]?[0-9]+(\.[0-9]+)?([eE][-+]?[0-9]+)?)");
  for (std::sregex_iterator it(svg.begin(), svg.end(), number), end; it != end; ++it)
    numbers.push_back(std::stod(it->str()));
  return numbers;
}

}  // namespace

// Viewers compute in single precision: a plan at national-grid coordinates is written relative
// to its picture's origin, with the very numbers of the same plan at the world origin.
TEST_F(SvgFixture, APlanFarFromTheOriginDrawsAsTheSamePlanAtTheOrigin) {
  const auto plan = [](AcDbDatabase& target, const AcGeVector3d& at) {
    const auto add = [&](AcDbEntity* entity) { testsupport::appendEntity(target.modelSpaceId(), entity); };
    add(new AcDbLine(AcGePoint3d(0.25, 0.5, 0) + at, AcGePoint3d(10.25, 0.5, 0) + at));
    add(new AcDbCircle(AcGePoint3d(5, 2.5, 0) + at, kZ, 1.5));
    add(new AcDbArc(AcGePoint3d(8, 3, 0) + at, 1.25, 0.5, 2.5));
    add(new AcDbText(AcGePoint3d(1, 3.5, 0) + at, "N 12", AcDbObjectId::kNull, 0.25));
  };
  plan(db, AcGeVector3d());
  const std::string atOrigin = render();
  for (const AcGeVector3d& far : {AcGeVector3d(32500000, 5600000, 0), AcGeVector3d(-712000, 41000, 0)}) {
    AcDbDatabase surveyed;
    plan(surveyed, far);
    std::string svg, error;
    ASSERT_TRUE(renderModelSpaceSvg(surveyed, svg, error)) << error;
    EXPECT_EQ(svg, atOrigin);
    for (double number : numbersIn(svg)) EXPECT_LT(std::fabs(number), 1e6) << number;
  }
  // Within half a step of the origin a plan keeps its world coordinates.
  EXPECT_NE(atOrigin.find("<path d=\"M0.25,-0.5l10,0\""), std::string::npos) << atOrigin;
}

// The margin is 5 % of the picture's larger side in any unit: a detail of 0.85 m drawn in metres
// fills its picture as the same detail in millimetres does.
TEST_F(SvgFixture, ModelSpaceMarginIsProportionalWhateverTheUnits) {
  append(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(0.85, 0.5, 0)));
  const std::string svg = render();
  EXPECT_NE(svg.find(" viewBox=\"-0.0425 -0.5425 0.935 0.585\""), std::string::npos) << svg;
}

namespace {

// An SVG arc command from (x1, y1): radii, rotation in degrees, flags, end.
struct SvgArc {
  double x1, y1, rx, ry, degrees;
  int large, sweep;
  double x2, y2;
};

// The point halfway along the arc, by the SVG's own reading of an arc command (its centre from
// the end points and flags), in SVG coordinates.
AcGePoint2d svgArcMiddle(const SvgArc& a) {
  const double phi = a.degrees * std::numbers::pi / 180.0, c = std::cos(phi), s = std::sin(phi);
  const double hx = (a.x1 - a.x2) / 2, hy = (a.y1 - a.y2) / 2;
  const double x1 = c * hx + s * hy, y1 = -s * hx + c * hy;
  double rx = a.rx, ry = a.ry;
  const double excess = x1 * x1 / (rx * rx) + y1 * y1 / (ry * ry);
  if (excess > 1) rx *= std::sqrt(excess), ry *= std::sqrt(excess);
  const double den = rx * rx * y1 * y1 + ry * ry * x1 * x1;
  double k = std::sqrt(std::max(0.0, (rx * rx * ry * ry - den) / den));
  if (a.large == a.sweep) k = -k;
  const double cx1 = k * rx * y1 / ry, cy1 = -k * ry * x1 / rx;
  const double cx = c * cx1 - s * cy1 + (a.x1 + a.x2) / 2, cy = s * cx1 + c * cy1 + (a.y1 + a.y2) / 2;
  const double from = std::atan2((y1 - cy1) / ry, (x1 - cx1) / rx);
  double delta = std::atan2((-y1 - cy1) / ry, (-x1 - cx1) / rx) - from;
  if (a.sweep == 0 && delta > 0) delta -= 2 * std::numbers::pi;
  if (a.sweep == 1 && delta < 0) delta += 2 * std::numbers::pi;
  const double t = from + delta / 2;
  return {cx + rx * c * std::cos(t) - ry * s * std::sin(t), cy + rx * s * std::cos(t) + ry * c * std::sin(t)};
}

}  // namespace

// A block inserted with unequal scales draws its arcs as elliptical arcs that meet its lines, and
// its texts at the Y scale's height with X / Y as width factor; mirrored, turned and nested too.
// A block of the parts, closed.
AcDbObjectId addBlock(AcDbDatabase& db, const char* name, const std::vector<AcDbEntity*>& parts) {
  AcDbBlockTable* blocks = nullptr;
  EXPECT_EQ(db.getBlockTable(blocks, AcDb::kForWrite), Acad::eOk);
  auto* block = new AcDbBlockTableRecord();
  block->setName(name);
  AcDbObjectId id;
  EXPECT_EQ(blocks->add(id, block), Acad::eOk);
  blocks->close();
  for (AcDbEntity* part : parts) {
    EXPECT_EQ(block->appendAcDbEntity(part), Acad::eOk);
    part->close();
  }
  block->close();
  return id;
}

// A custom entity that draws its symbol block through a temporary insert, as marks do: what it
// draws is nothing the drawing's inserts show before drawing.
class SymbolMark : public AcDbEntity {
 public:
  Adesk::Boolean worldDraw(AcGiWorldDraw*) override { return Adesk::kFalse; }
  void viewportDraw(AcGiViewportDraw* vd) override {
    ++drawn;
    AcDbBlockReference symbol(AcGePoint3d::kOrigin, symbolId);
    vd->geometry().draw(&symbol);
  }
  AcDbObjectId symbolId;
  static inline int drawn = 0;
};

// A text of 399,999 characters: with its position, 400,000 points (of height 0, so that no picture writes it).
class LongText : public AcDbEntity {
 public:
  Adesk::Boolean worldDraw(AcGiWorldDraw* wd) override {
    const std::string text(399999, 'x');
    wd->geometry().text(AcGePoint3d::kOrigin, kZ, AcGeVector3d(1, 0, 0), 0.0, 1.0, 0.0, text.c_str());
    return Adesk::kTrue;
  }
};

// What entities draw of their own is counted as it is drawn: past the bound (4,194,304 points
// where the drawing holds little) drawing stops, the marks after it are not drawn, and the
// picture is refused. Marks in a block inserted there are drawn once each for the view before
// anything is drawn (the text their symbol holds once for all), and the picture is refused
// by that count.
TEST(SvgBound, WhatACustomEntityDrawsIsCountedAsItIsDrawn) {
  for (const bool inBlock : {false, true}) {
    SCOPED_TRACE(inBlock);
    AcDbDatabase db;
    const AcDbObjectId symbol = addBlock(db, "SYMBOL", {new LongText()});
    std::vector<AcDbEntity*> marks;
    for (int i = 0; i < 100; ++i) {
      auto* mark = new SymbolMark();
      mark->symbolId = symbol;
      marks.push_back(mark);
    }
    if (inBlock) {
      testsupport::appendEntity(db.modelSpaceId(), new AcDbBlockReference(AcGePoint3d::kOrigin, addBlock(db, "M", marks)));
    } else {
      for (AcDbEntity* mark : marks) testsupport::appendEntity(db.modelSpaceId(), mark);
    }
    SymbolMark::drawn = 0;
    std::string svg, error;
    EXPECT_FALSE(renderLayoutSvg(db, "Model", svg, error));
    EXPECT_TRUE(svg.empty());
    if (inBlock) {
      // The insert's place and 100 marks of their symbol's place and 400,000 points; the
      // insert and the marks held one each.
      EXPECT_NE(error.find("model space would draw 40000101 points through its block inserts, from 101 that the "
                           "drawing holds"),
                std::string::npos)
          << error;
      EXPECT_EQ(SymbolMark::drawn, 100);
      continue;
    }
    EXPECT_NE(error.find("model space would draw more than 4194304 points (the bound was passed drawing an "
                         "AcDbEntity)"),
              std::string::npos)
        << error;
    EXPECT_EQ(SymbolMark::drawn, 11);  // 10 draw 4,000,000 points (and their inserts 10), the 11th passes the bound
  }
}

// A custom entity of a block that writes what it learns of its place: its model transform, the
// model-to-eye transform of its view, or the layer in force; or nothing of it.
class PlaceProbe : public AcDbEntity {
 public:
  enum class Asks { kTransform, kEye, kLayer, kNothing };
  explicit PlaceProbe(Asks asks) : m_asks(asks) {}
  Adesk::Boolean worldDraw(AcGiWorldDraw*) override { return Adesk::kFalse; }
  void viewportDraw(AcGiViewportDraw* vd) override {
    ++drawn;
    AcGeMatrix3d xform;
    std::string learnt = "nothing";
    if (m_asks == Asks::kTransform) vd->geometry().getModelToWorldTransform(xform);
    if (m_asks == Asks::kEye) vd->viewport().getModelToEyeTransform(xform);
    if (m_asks == Asks::kTransform || m_asks == Asks::kEye)
      learnt = std::to_string(static_cast<int>(std::lround((xform * AcGePoint3d::kOrigin).x)));
    if (m_asks == Asks::kLayer) {
      const auto* layer = dynamic_cast<const AcDbLayerTableRecord*>(vd->subEntityTraits().layerId().hostObject());
      const char* name = "";
      if (layer != nullptr) layer->getName(name);
      learnt = name;
    }
    vd->geometry().text(AcGePoint3d::kOrigin, kZ, AcGeVector3d(1, 0, 0), 1.0, 1.0, 0.0, learnt.c_str());
  }
  static inline int drawn = 0;

 private:
  Asks m_asks;
};

// What a custom entity of a block draws follows its place where it asked for it, and is then drawn
// anew at each place (its drawing for the view at no place counted first); one that asked
// nothing of its place is drawn once and placed.
TEST(SvgInserts, ACustomEntityThatAsksWhereItIsPlacedIsDrawnAtEachPlace) {
  struct Case {
    PlaceProbe::Asks asks;
    std::vector<std::string> texts;  // at the first and the second place
    int drawn;
  };
  const Case cases[] = {
      {PlaceProbe::Asks::kTransform, {"0", "10"}, 3},
      {PlaceProbe::Asks::kEye, {"0", "10"}, 3},
      {PlaceProbe::Asks::kLayer, {"A", "B"}, 3},
      {PlaceProbe::Asks::kNothing, {"nothing", "nothing"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.asks));
    AcDbDatabase db;
    const AcDbObjectId block = addBlock(db, "PROBE", {new PlaceProbe(c.asks)});
    for (const auto& [x, layer] : {std::pair{0.0, "A"}, std::pair{10.0, "B"}}) {
      auto* insert = new AcDbBlockReference(AcGePoint3d(x, 0, 0), block);
      insert->setScaleFactors(AcGeVector3d(1 + x / 10, 1 + x / 10, 1));
      insert->setLayer(testsupport::addSymbolTableRecord(db.layerTableId(), new AcDbLayerTableRecord(), layer));
      testsupport::appendEntity(db.modelSpaceId(), insert);
    }
    PlaceProbe::drawn = 0;
    SvgRenderer renderer(db);
    std::string error;
    ASSERT_TRUE(renderer.drawModelSpace(error)) << error;
    std::vector<std::string> texts;
    std::vector<double> heights;
    for (const HostDrawRecord& r : renderer.primitives()) {
      if (r.kind != HostDrawPrimitive::kText) continue;
      texts.push_back(r.text);
      heights.push_back(r.height);
      EXPECT_NEAR(r.points[0].x, texts.size() == 1 ? 0.0 : 10.0, 1e-9);
    }
    EXPECT_EQ(texts, c.texts);
    EXPECT_EQ(heights, (std::vector<double>{1.0, 2.0}));
    EXPECT_EQ(PlaceProbe::drawn, c.drawn);
  }
}

TEST(SvgInserts, UnequalScalesDrawEllipticalArcsAndScaledTexts) {
  const auto insert = [](AcDbObjectId block, const AcGePoint3d& at, const AcGeVector3d& scale, double degrees) {
    auto* reference = new AcDbBlockReference(at, block);
    reference->setScaleFactors(scale);
    reference->setRotation(degrees * std::numbers::pi / 180.0);
    return reference;
  };
  const struct {
    const char* name;
    AcGeVector3d scale;
    double degrees;
    bool nested;           // the insert holds DETAIL at (2, 1) scaled (2, 1)
    double height, width;  // of the text as drawn
  } cases[] = {
      {"uniform", {2, 2, 1}, 0, false, 2, 1},
      {"wide", {2, 1, 1}, 0, false, 1, 2},
      {"mirrored", {-2, 1, 1}, 0, false, 1, 2},
      {"turned", {1, 3, 1}, 30, false, 3, 1.0 / 3},
      {"mirrored and turned", {1, -3, 1}, 120, false, 3, 1.0 / 3},
      {"nested", {1.5, 1.5, 1}, 90, true, 1.5, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AcDbDatabase db;
    // DETAIL: a quarter arc of radius 1 from (1, 0) to (0, 1), a line on from each end, a text.
    const AcDbObjectId detail =
        addBlock(db, "DETAIL", {new AcDbArc(AcGePoint3d(0, 0, 0), 1.0, 0.0, std::numbers::pi / 2),
                                new AcDbLine(AcGePoint3d(1, 0, 0), AcGePoint3d(1, -1, 0)),
                                new AcDbLine(AcGePoint3d(0, 1, 0), AcGePoint3d(-1, 1, 0)),
                                new AcDbText(AcGePoint3d(0, 2, 0), "AB", AcDbObjectId::kNull, 1.0)});
    AcDbBlockReference* inner = insert(detail, AcGePoint3d(2, 1, 0), AcGeVector3d(2, 1, 1), 0);
    AcGeMatrix3d toWorld = c.nested ? inner->blockTransform() : AcGeMatrix3d();
    const AcDbObjectId outer = addBlock(db, "OUTER", {inner});
    AcDbBlockReference* reference = insert(c.nested ? outer : detail, AcGePoint3d(3, 4, 0), c.scale, c.degrees);
    toWorld = reference->blockTransform() * toWorld;
    testsupport::appendEntity(db.modelSpaceId(), reference);
    const auto world = [&](double x, double y) { return AcGePoint3d(x, y, 0).transformBy(toWorld); };
    std::string svg, error;
    ASSERT_TRUE(renderModelSpaceSvg(db, svg, error)) << error;

    std::smatch found;
    const std::regex pathPattern(R"re(<path d="M([-0-9.e]+),([-0-9.e]+) A([-0-9.e]+),([-0-9.e]+) ([-0-9.e]+) )re"
                                 R"re(([01]),([01]) ([-0-9.e]+),([-0-9.e]+)")re");
    ASSERT_TRUE(std::regex_search(svg, found, pathPattern)) << svg;
    const SvgArc arc{std::stod(found[1]), std::stod(found[2]), std::stod(found[3]), std::stod(found[4]),
                     std::stod(found[5]), std::stoi(found[6]), std::stoi(found[7]), std::stod(found[8]),
                     std::stod(found[9])};
    // It starts and ends where the lines do, and runs through the image of its middle, to the
    // digits a picture carries.
    constexpr double kDrawn = 1e-5;
    const AcGePoint3d start = world(1, 0), end = world(0, 1);
    const AcGePoint3d middle = world(std::sqrt(0.5), std::sqrt(0.5));
    EXPECT_NEAR(arc.x1, start.x, kDrawn);
    EXPECT_NEAR(arc.y1, -start.y, kDrawn);
    EXPECT_NEAR(arc.x2, end.x, kDrawn);
    EXPECT_NEAR(arc.y2, -end.y, kDrawn);
    const AcGePoint2d drawnMiddle = svgArcMiddle(arc);
    EXPECT_NEAR(drawnMiddle.x, middle.x, kDrawn);
    EXPECT_NEAR(drawnMiddle.y, -middle.y, kDrawn);
    std::vector<AcGePoint2d> lineEnds;
    const std::regex polylinePattern(R"re(M([-0-9.]+),([-0-9.]+)l)re");
    for (std::sregex_iterator it(svg.begin(), svg.end(), polylinePattern), last; it != last; ++it)
      lineEnds.emplace_back(std::stod((*it)[1]), -std::stod((*it)[2]));
    for (const AcGePoint3d& meet : {start, end}) {
      EXPECT_TRUE(std::any_of(lineEnds.begin(), lineEnds.end(), [&](const AcGePoint2d& p) {
        return std::hypot(p.x - meet.x, p.y - meet.y) < kDrawn;
      })) << meet.x << " " << meet.y;
    }
    // The text at its place, the Y scale's height, X / Y wide.
    const AcGePoint3d at = world(0, 2);
    const std::regex textPattern(R"re(<text x="0" y="0" transform="translate\(([-0-9.e]+) ([-0-9.e]+)\)[^"]*?)re"
                                 R"re((?: scale\(([-0-9.e]+) 1\))?" font-size="([-0-9.e]+)")re");
    ASSERT_TRUE(std::regex_search(svg, found, textPattern)) << svg;
    EXPECT_NEAR(std::stod(found[1]), at.x, kDrawn);
    EXPECT_NEAR(std::stod(found[2]), -at.y, kDrawn);
    EXPECT_NEAR(found[3].matched ? std::stod(found[3]) : 1.0, c.width, kDrawn);
    EXPECT_NEAR(std::stod(found[4]), c.height, kDrawn);
  }
}

// Spaces at the ends of an MTEXT's runs, and runs of spaces, keep their place in librsvg too,
// which reads xml:space and not CSS white-space; a fraction is as long as drawn.
TEST_F(SvgFixture, TextsWithSpacesAtTheirEndsPreserveThem) {
  auto* text = new AcDbMText();
  text->setContents("{\\C1;red }blue\\PA  B\\PN\\S1/2;{\\C3;x}");
  text->setTextHeight(1.0);
  append(text);
  const std::string svg = render();
  const struct {
    const char* text;
    bool preserved;
  } cases[] = {{"red ", true}, {"blue", false}, {"A  B", true}, {"N1/2", false}, {"x", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto end = svg.find(std::string(">") + c.text + "</text>");
    ASSERT_NE(end, std::string::npos) << svg;
    const std::string element = svg.substr(svg.rfind("<text", end), end - svg.rfind("<text", end));
    EXPECT_EQ(element.find(" xml:space=\"preserve\"") != std::string::npos, c.preserved) << element;
  }
  // "N1/2" is four characters long, and x stands after them.
  EXPECT_NE(svg.find("textLength=\"2.4\" lengthAdjust=\"spacingAndGlyphs\" fill=\"#ffffff\">N1/2<"),
            std::string::npos)
      << svg;
  EXPECT_NE(svg.find("transform=\"translate(2.4 4.333333)\""), std::string::npos) << svg;
}

namespace {

// What a model-space picture draws, back in the drawing's coordinates: each subpath's points in
// order (arcs by their ends and their middles), each circle, and a pixel's size.
struct DrawnPicture {
  std::vector<std::vector<AcGePoint2d>> subpaths;
  std::vector<AcGePoint2d> arcMiddles;
  std::vector<std::pair<AcGePoint2d, double>> circles;
  int paths = 0;
  double pixel = 0.0;
};

// The SVG's numbers read back through its transform: its viewBox frames what is drawn (the
// drawing's box) with a margin of 5 % of the larger side, y up.
DrawnPicture readBack(const std::string& svg, const AcGePoint2d& low, const AcGePoint2d& high) {
  DrawnPicture drawn;
  std::smatch found;
  const std::regex head(R"re(width="([-0-9.]+)" height="[-0-9.]+" viewBox="([-0-9.]+) ([-0-9.]+) ([-0-9.]+) )re");
  EXPECT_TRUE(std::regex_search(svg, found, head));
  if (found.empty()) return drawn;
  const double width = std::stod(found[1]), boxX = std::stod(found[2]), boxY = std::stod(found[3]),
               boxW = std::stod(found[4]);
  drawn.pixel = boxW / width;
  const double margin = 0.05 * std::max(high.x - low.x, high.y - low.y);
  EXPECT_NEAR(boxW, high.x - low.x + 2 * margin, drawn.pixel / 10) << "the picture is the drawing's box";
  const double dx = low.x - margin - boxX, dy = high.y + margin + boxY;
  const auto world = [&](double x, double y) { return AcGePoint2d(x + dx, dy - y); };
  const std::regex circle(R"re(<circle cx="([-0-9.]+)" cy="([-0-9.]+)" r="([-0-9.]+)")re");
  for (std::sregex_iterator it(svg.begin(), svg.end(), circle), end; it != end; ++it)
    drawn.circles.emplace_back(world(std::stod((*it)[1]), std::stod((*it)[2])), std::stod((*it)[3]));
  const std::regex path(R"re(<path d="([^"]*)")re");
  for (std::sregex_iterator it(svg.begin(), svg.end(), path), end; it != end; ++it) {
    ++drawn.paths;
    const std::string d = (*it)[1];
    std::string text = std::regex_replace(d, std::regex("([MmLlAaZz])"), " $1 ");
    std::replace(text.begin(), text.end(), ',', ' ');
    std::istringstream in(text);
    std::string token;
    char command = 0;
    double x = 0, y = 0, startX = 0, startY = 0;
    const auto number = [&]() {
      std::string t;
      in >> t;
      return std::stod(t);
    };
    while (in >> token) {
      if (std::isalpha(static_cast<unsigned char>(token[0]))) {
        command = token[0];
        if (command == 'Z' || command == 'z') {
          drawn.subpaths.back().push_back(world(startX, startY));
          x = startX, y = startY;
        }
        continue;
      }
      const double first = std::stod(token);
      if (command == 'M' || command == 'L' || command == 'l') {
        const double second = number();
        x = command == 'l' ? x + first : first;
        y = command == 'l' ? y + second : second;
        if (command == 'M') {
          drawn.subpaths.emplace_back();
          startX = x, startY = y;
        }
      } else if (command == 'A' || command == 'a') {
        SvgArc arc{x, y, first, number(), number(), 0, 0, 0, 0};
        arc.large = static_cast<int>(number());
        arc.sweep = static_cast<int>(number());
        arc.x2 = number();
        arc.y2 = number();
        if (command == 'a') arc.x2 += x, arc.y2 += y;
        const AcGePoint2d middle = svgArcMiddle(arc);
        drawn.arcMiddles.push_back(world(middle.x, middle.y));
        x = arc.x2, y = arc.y2;
      }
      drawn.subpaths.back().push_back(world(x, y));
    }
  }
  return drawn;
}

// A closed outline of four vertices, the segment from the given one bulged.
AcDbPolyline* outline(const std::vector<AcGePoint2d>& vertices, unsigned int bulged, double bulge, bool closed) {
  auto* polyline = new AcDbPolyline();
  for (const AcGePoint2d& p : vertices) polyline->addVertexAt(polyline->numVerts(), p);
  polyline->setBulgeAt(bulged, bulge);
  polyline->setClosed(closed);
  return polyline;
}

// What a picture strokes: each outline's first point (y up), its colour, lineweight class and
// dash, its layer's group, and how many inserts' clip groups hold it.
struct Stroke {
  double x = 0, y = 0;
  std::string color;
  int weight = 0;
  bool dashed = false;
  std::string layer;
  int clips = 0;
};

std::vector<Stroke> strokesOf(const std::string& svg) {
  static const std::regex token(R"re(<clipPath[^>]*>.*?</clipPath>|<g clip-path="[^"]*">|<g class="[^"]*" )re"
                                R"re(data-layer="([^"]*)">|<g[^>]*>|</g>|<path d="([^"]*)"([^>]*)/>)re");
  static const std::regex start(R"re(M([-0-9.]+),([-0-9.]+))re");
  static const std::regex color(R"re(stroke="([^"]*)" class="lw([0-9]+)")re");
  std::vector<Stroke> strokes;
  std::vector<std::string> groups;  // "clip", a layer's name or ""
  std::string layer;
  for (std::sregex_iterator it(svg.begin(), svg.end(), token), end; it != end; ++it) {
    const std::string whole = (*it)[0];
    if (whole.rfind("<clipPath", 0) == 0) continue;
    if (whole.rfind("<g clip-path", 0) == 0) groups.push_back("\x01");
    else if ((*it)[1].matched) groups.push_back((*it)[1]);
    else if (whole.rfind("<g", 0) == 0) groups.push_back("");
    else if (whole == "</g>" && !groups.empty()) groups.pop_back();
    if (!(*it)[2].matched) continue;
    Stroke s;
    const std::string attributes = (*it)[3];
    std::smatch found;
    if (std::regex_search(attributes, found, color)) {
      s.color = found[1];
      s.weight = std::stoi(found[2]);
    }
    s.dashed = attributes.find("stroke-dasharray") != std::string::npos;
    for (const std::string& group : groups) {
      if (group == "\x01") ++s.clips;
      else if (!group.empty()) s.layer = group;
    }
    const std::string data = (*it)[2];
    for (std::sregex_iterator m(data.begin(), data.end(), start), last; m != last; ++m) {
      s.x = std::stod((*m)[1]);
      s.y = -std::stod((*m)[2]);
      strokes.push_back(s);
    }
  }
  return strokes;
}

// Items of a record the host does not model, as the DXF reader keeps them.
struct ProxyItems {
  std::vector<HostDxfItem> items;
  void text(short code, const char* value) {
    HostDxfItem& item = items.emplace_back();
    item.code = code;
    item.value = HostDxfItem::Value::kText;
    item.bytes = value;
  }
  void integer(short code, int value) {
    HostDxfItem& item = items.emplace_back();
    item.code = code;
    item.integer = value;
  }
  void point(short code, double x, double y, double z, int dimensions) {
    HostDxfItem& item = items.emplace_back();
    item.code = code;
    item.value = HostDxfItem::Value::kPoint;
    item.coordinates[0] = x;
    item.coordinates[1] = y;
    item.coordinates[2] = z;
    item.dimensions = dimensions;
  }
  void real(short code, double value) {
    HostDxfItem& item = items.emplace_back();
    item.code = code;
    item.value = HostDxfItem::Value::kReal;
    item.coordinates[0] = value;
  }
  AcDbObject* make(const char* className, const char* dxfName) {
    HostProxyRecord record;
    record.className = className;
    record.dxfName = dxfName;
    record.dxfItems = items;
    return AcDbProxyObject::make(record);
  }
};

using Rows = std::array<double, 12>;  // a 3 x 4 matrix, row by row
constexpr Rows kIdentityRows = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};

// A spatial filter as CAD programs write it: the boundary in the drawing's coordinates as the
// insert stood when it was clipped, the inverse of the insert's placement then, and the identity.
AcDbObject* spatialFilter(const std::vector<AcGePoint2d>& boundary, int enabled, int front,
                          const Rows& placementInverse = kIdentityRows) {
  ProxyItems out;
  out.text(100, "AcDbFilter");
  out.text(100, "AcDbSpatialFilter");
  out.integer(70, static_cast<int>(boundary.size()));
  for (const AcGePoint2d& p : boundary) out.point(10, p.x, p.y, 0.0, 2);
  out.point(210, 0, 0, 1, 3);
  out.point(11, 0, 0, 0, 3);
  out.integer(71, enabled);
  out.integer(72, front);
  if (front != 0) out.real(40, 1.0);
  out.integer(73, 0);
  for (double value : placementInverse) out.real(40, value);
  for (double value : kIdentityRows) out.real(40, value);
  return out.make("AcDbSpatialFilter", "SPATIAL_FILTER");
}

// The insert's extension dictionary holds the filter under ACAD_FILTER / SPATIAL.
void clip(AcDbBlockReference* insert, AcDbObject* filter) {
  AcDbEntity* open = nullptr;
  ASSERT_EQ(acdbOpenObject(open, insert->objectId(), AcDb::kForWrite), Acad::eOk);
  ASSERT_EQ(open->createExtensionDictionary(), Acad::eOk);
  AcDbDictionary* extensions = nullptr;
  ASSERT_EQ(acdbOpenObject(extensions, open->extensionDictionary(), AcDb::kForWrite), Acad::eOk);
  auto* filters = new AcDbDictionary();
  AcDbObjectId id;
  ASSERT_EQ(extensions->setAt("ACAD_FILTER", filters, id), Acad::eOk);
  ASSERT_EQ(filters->setAt("SPATIAL", filter, id), Acad::eOk);
  filter->close();
  filters->close();
  extensions->close();
  open->close();
}

}  // namespace

// Small drawings, each checked by where its elements land within a twentieth of a pixel:
// near-straight bulges (drawn as chords, every segment drawn, the picture framed by what is
// drawn and not by an arc's far centre), small drawings far from the origin and at survey
// coordinates, XLINE and RAY across the picture without widening it, and a polyline that
// starts with an arc as one path.
TEST_F(SvgFixture, PicturesLandWhereTheDrawingPutsTheirElements) {
  const double e = 750.3, n = 750.7;    // a detail of a hundredth of a unit far from a round origin
  const double E = 2500499.876543, N = 5600499.654321;  // a bolt pattern of 5 mm in metres
  using Path = std::vector<AcGePoint2d>;
  struct Case {
    std::string name;
    std::function<void(AcDbDatabase&)> draw;
    std::vector<Path> subpaths;  // as drawn, each closed one back to its start
    std::vector<std::pair<AcGePoint2d, double>> circles;
    std::vector<Path> unbounded;  // drawn across the picture, not part of its box
    std::vector<AcGePoint2d> arcMiddles;
    bool onePath = false;
  };
  const auto add = [](AcDbDatabase& target, AcDbEntity* entity) {
    testsupport::appendEntity(target.modelSpaceId(), entity);
  };
  const Path kerb = {{0, 0}, {10000, 0}, {10000, 5000}, {0, 5000}, {0, 0}};
  std::vector<Case> cases;
  for (double bulge : {1e-5, 1e-6, 1e-7, 1e-9, 1e-12, 1e-14, 1e-16}) {
    std::ostringstream name;
    name << bulge;
    cases.push_back({"first segment bulged " + name.str(),
                     [=](AcDbDatabase& target) {
                       add(target, outline({{0, 0}, {10000, 0}, {10000, 5000}, {0, 5000}}, 0, bulge, true));
                     },
                     {kerb}, {}, {}, {}, false});
    cases.push_back({"inside a closed outline " + name.str(),
                     [=](AcDbDatabase& target) {
                       add(target, outline({{0, 0}, {10000, 0}, {10000, 5000}, {0, 5000}}, 2, -bulge, true));
                       add(target, new AcDbLine(AcGePoint3d(1000, 1000, 0), AcGePoint3d(9000, 4000, 0)));
                     },
                     {kerb, {{1000, 1000}, {9000, 4000}}}, {}, {}, {}, false});
    // A band of numeric noise is straight.
    if (bulge <= 1e-9)
      cases.push_back({"a wide segment bulged " + name.str(),
                     [=](AcDbDatabase& target) {
                       AcDbPolyline* wide = outline({{0, 0}, {10000, 0}}, 0, bulge, false);
                       wide->setConstantWidth(100);
                       add(target, wide);
                     },
                     {{{0, 50}, {10000, 50}, {10000, -50}, {0, -50}, {0, 50}}}, {}, {}, {}, false});
  }
  cases.push_back({"a hundredth of a unit far from the origin",
                   [=](AcDbDatabase& target) {
                     add(target, new AcDbCircle(AcGePoint3d(e, n, 0), kZ, 0.005));
                     add(target, new AcDbLine(AcGePoint3d(e - 0.006, n - 0.006, 0),
                                              AcGePoint3d(e + 0.006, n - 0.00598, 0)));
                     for (int k = 0; k < 5; ++k)
                       add(target, new AcDbCircle(AcGePoint3d(e + 0.00003 * k, n + 0.003, 0), kZ, 0.00001));
                   },
                   {{{e - 0.006, n - 0.006}, {e + 0.006, n - 0.00598}}},
                   {{{e, n}, 0.005},
                    {{e, n + 0.003}, 0.00001},
                    {{e + 0.00003, n + 0.003}, 0.00001},
                    {{e + 0.00006, n + 0.003}, 0.00001},
                    {{e + 0.00009, n + 0.003}, 0.00001},
                    {{e + 0.00012, n + 0.003}, 0.00001}},
                   {}, {}, false});
  {
    Case bolts{"a bolt pattern at survey coordinates", nullptr, {}, {}, {}, {}, false};
    for (int k = 0; k < 4; ++k) {
      const double t = std::numbers::pi / 2 * k + 0.3;
      bolts.circles.push_back({{E + 0.02 * std::cos(t), N + 0.02 * std::sin(t)}, 0.0025});
    }
    bolts.subpaths.push_back({{E - 0.03, N - 0.03}, {E + 0.03, N - 0.0297}});
    bolts.draw = [=](AcDbDatabase& target) {
      for (const auto& [center, radius] : bolts.circles)
        add(target, new AcDbCircle(AcGePoint3d(center.x, center.y, 0), kZ, radius));
      add(target, new AcDbLine(AcGePoint3d(E - 0.03, N - 0.03, 0), AcGePoint3d(E + 0.03, N - 0.0297, 0)));
    };
    cases.push_back(bolts);
  }
  cases.push_back({"XLINE and RAY",
                   [=](AcDbDatabase& target) {
                     add(target, new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 5, 0)));
                     auto* xline = new AcDbXline();
                     xline->setBasePoint(AcGePoint3d(2, 2, 0));
                     xline->setUnitDir(AcGeVector3d(1, 1, 0));
                     add(target, xline);
                     auto* ray = new AcDbRay();
                     ray->setBasePoint(AcGePoint3d(5, 0, 0));
                     ray->setUnitDir(AcGeVector3d(0, 1, 0));
                     add(target, ray);
                   },
                   {{{0, 0}, {10, 5}}},
                   {},
                   {{{-0.5, -0.5}, {5.5, 5.5}}, {{5, 0}, {5, 5.5}}},
                   {}, false});
  cases.push_back({"a polyline starting with an arc",
                   [=](AcDbDatabase& target) {
                     add(target, outline({{0, 0}, {10, 0}, {10, 5}, {0, 5}}, 0, 1.0, false));
                   },
                   {{{0, 0}, {10, 0}, {10, 5}, {0, 5}}},
                   {},
                   {},
                   {{5, -5}},
                   true});

  // Each case on its own: a failed assertion ends its case only.
  const auto check = [&](const Case& c) {
    AcDbDatabase target;
    c.draw(target);
    std::string svg, error;
    SvgNotDrawn notDrawn;
    ASSERT_TRUE(renderModelSpaceSvg(target, svg, error, SvgBackground::kDefault, &notDrawn)) << error;
    EXPECT_TRUE(notDrawn.empty());
    AcGePoint2d low(HUGE_VAL, HUGE_VAL), high(-HUGE_VAL, -HUGE_VAL);
    const auto cover = [&](double x, double y) {
      low.set(std::min(low.x, x), std::min(low.y, y));
      high.set(std::max(high.x, x), std::max(high.y, y));
    };
    for (const Path& path : c.subpaths)
      for (const AcGePoint2d& p : path) cover(p.x, p.y);
    for (const auto& [center, radius] : c.circles) {
      cover(center.x - radius, center.y - radius);
      cover(center.x + radius, center.y + radius);
    }
    for (const AcGePoint2d& p : c.arcMiddles) cover(p.x, p.y);
    const DrawnPicture drawn = readBack(svg, low, high);
    const double tolerance = drawn.pixel / 20;
    const auto near = [&](const AcGePoint2d& a, const AcGePoint2d& b) {
      return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance;
    };
    std::vector<Path> expected = c.unbounded;
    expected.insert(expected.end(), c.subpaths.begin(), c.subpaths.end());
    ASSERT_EQ(drawn.subpaths.size(), expected.size()) << svg;
    for (const Path& path : expected) {
      EXPECT_TRUE(std::any_of(drawn.subpaths.begin(), drawn.subpaths.end(), [&](const Path& seen) {
        return seen.size() == path.size() && std::equal(seen.begin(), seen.end(), path.begin(), near);
      })) << path.front().x << "," << path.front().y << " in " << svg;
    }
    ASSERT_EQ(drawn.circles.size(), c.circles.size()) << svg;
    for (std::size_t k = 0; k < c.circles.size(); ++k) {
      EXPECT_TRUE(near(drawn.circles[k].first, c.circles[k].first))
          << drawn.circles[k].first.x - c.circles[k].first.x << " " << drawn.circles[k].first.y - c.circles[k].first.y;
      EXPECT_NEAR(drawn.circles[k].second, c.circles[k].second, tolerance);
    }
    // An arc runs through its middle; a near-straight one may stay an arc, through its chord's.
    std::vector<AcGePoint2d> middles = c.arcMiddles;
    for (const Path& path : c.subpaths)
      for (std::size_t k = 1; k < path.size(); ++k)
        middles.emplace_back((path[k - 1].x + path[k].x) / 2, (path[k - 1].y + path[k].y) / 2);
    const auto among = [&](const std::vector<AcGePoint2d>& points, const AcGePoint2d& p) {
      return std::any_of(points.begin(), points.end(), [&](const AcGePoint2d& q) { return near(p, q); });
    };
    for (const AcGePoint2d& middle : drawn.arcMiddles) EXPECT_TRUE(among(middles, middle)) << svg;
    for (const AcGePoint2d& middle : c.arcMiddles) EXPECT_TRUE(among(drawn.arcMiddles, middle)) << svg;
    if (c.onePath) EXPECT_EQ(drawn.paths, 1) << svg;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    check(c);
  }
}

// What a block holds is drawn in its own properties: BYBLOCK takes the insert's (the innermost
// insert's, resolved outward), BYLAYER its layer's, and an entity on layer 0 the insert's layer;
// so through a viewport too. A clipped insert is drawn in a clip group of its boundary (in the
// block's frame), and only what the boundary lets through widens the picture; a clip that
// cannot be applied is named, the insert drawn whole.
TEST(SvgBlockPictures, EachPartLandsWhereAndInTheColourTheBlockRulesGiveIt) {
  struct Drawing {
    AcDbDatabase db;
    AcDbObjectId layer(const char* name, Adesk::UInt16 color, AcDb::LineWeight weight = AcDb::kLnWtByLwDefault,
                       AcDbObjectId linetype = AcDbObjectId::kNull) {
      AcDbLayerTable* layers = nullptr;
      EXPECT_EQ(db.getLayerTable(layers, AcDb::kForWrite), Acad::eOk);
      auto* record = new AcDbLayerTableRecord();
      record->setName(name);
      record->setColor(AcCmColor(color));
      record->setLineWeight(weight);
      if (!linetype.isNull()) record->setLinetypeObjectId(linetype);
      AcDbObjectId id;
      EXPECT_EQ(layers->add(id, record), Acad::eOk);
      record->close();
      layers->close();
      return id;
    }
    AcDbObjectId dashed() {
      AcDbLinetypeTable* linetypes = nullptr;
      EXPECT_EQ(db.getLinetypeTable(linetypes, AcDb::kForWrite), Acad::eOk);
      auto* linetype = new AcDbLinetypeTableRecord();
      linetype->setName("DASHED");
      linetype->setPatternLength(0.75);
      AcDbObjectId id;
      EXPECT_EQ(linetypes->add(id, linetype), Acad::eOk);
      linetype->close();
      linetypes->close();
      return id;
    }
    // The layer switched off, or frozen.
    void hide(AcDbObjectId id, bool frozen) {
      AcDbLayerTableRecord* record = nullptr;
      ASSERT_EQ(acdbOpenObject(record, id, AcDb::kForWrite), Acad::eOk);
      if (frozen) record->setIsFrozen(true);
      else record->setIsOff(true);
      record->close();
    }
    // A line from (x, y) one unit along x, in the colour (256 by layer, 0 by block) on the layer.
    static AcDbLine* line(double x, double y, Adesk::UInt16 color, AcDbObjectId layer = AcDbObjectId::kNull) {
      auto* part = new AcDbLine(AcGePoint3d(x, y, 0), AcGePoint3d(x + 1, y, 0));
      part->setColorIndex(color);
      if (!layer.isNull()) part->setLayer(layer);
      return part;
    }
    AcDbBlockReference* insert(AcDbObjectId block, const AcGePoint3d& at, Adesk::UInt16 color,
                               AcDbObjectId layer = AcDbObjectId::kNull, AcDbObjectId owner = AcDbObjectId::kNull) {
      auto* reference = new AcDbBlockReference(at, block);
      reference->setColorIndex(color);
      if (!layer.isNull()) reference->setLayer(layer);
      return testsupport::appendEntity(owner.isNull() ? db.modelSpaceId() : owner, reference);
    }
  };
  const std::string red = "#ff0000", yellow = "#ffff00", green = "#00ff00", cyan = "#00ffff", blue = "#0000ff",
                    magenta = "#ff00ff", white = "#ffffff", black = "#000000";
  // The rules of colours, the properties of BYBLOCK parts and the layer 0 rule, in one block.
  const auto ruled = [](Drawing& d) {
    const AcDbObjectId r = d.layer("R", 1);
    AcDbLine* trueBlue = Drawing::line(0, 1, 256);
    AcCmColor rgb;
    rgb.setRGB(0, 0, 255);
    trueBlue->setColor(rgb);
    return addBlock(d.db, "RULED", {Drawing::line(0, 0, 256, r), trueBlue, Drawing::line(0, 2, 6),
                                    Drawing::line(0, 3, 0), Drawing::line(0, 4, 256)});
  };
  struct Case {
    const char* name;
    std::function<void(Drawing&)> build;
    std::vector<Stroke> expected;  // in the picture's order
    const char* layout = "Model";
    const char* notDrawn = "";
    double widest = 0.0;  // where given: the picture's box ends before this x
  };
  const Case cases[] = {
      {"own colours, insert on layer 0",
       [](Drawing& d) { d.insert(addBlock(d.db, "OWN", {Drawing::line(0, 0, 1), Drawing::line(0, 1, 5)}), {}, 256); },
       {{0, 0, red, 25, false, "0"}, {0, 1, blue, 25, false, "0"}}},
      {"each rule under an insert in colour 3",
       [&](Drawing& d) { d.insert(ruled(d), {}, 3); },
       {{0, 0, red, 25, false, "R"}, {0, 1, blue, 25, false, "0"}, {0, 2, magenta, 25, false, "0"},
        {0, 3, green, 25, false, "0"}, {0, 4, white, 25, false, "0"}}},
      {"layer 0 and BYBLOCK take an insert's layer by layer",
       [](Drawing& d) {
         const AcDbObjectId r = d.layer("R", 1), y = d.layer("Y", 2);
         d.insert(addBlock(d.db, "ZERO", {Drawing::line(0, 0, 256), Drawing::line(0, 1, 0, r)}), {}, 256, y);
       },
       {{0, 0, yellow, 25, false, "Y"}, {0, 1, yellow, 25, false, "R"}}},
      {"BYBLOCK and layer 0 nested two deep",
       [](Drawing& d) {
         const AcDbObjectId r = d.layer("R", 1);
         const AcDbObjectId inner = addBlock(d.db, "INNER", {Drawing::line(0, 0, 0), Drawing::line(0, 1, 256)});
         auto* middle = new AcDbBlockReference(AcGePoint3d::kOrigin, inner);
         middle->setColorIndex(0);
         const AcDbObjectId outer = addBlock(d.db, "MIDDLE", {middle});
         d.insert(outer, {}, 4);
         d.insert(outer, {10, 0, 0}, 256, r);
       },
       {{0, 0, cyan, 25, false, "0"}, {0, 1, white, 25, false, "0"}, {10, 0, red, 25, false, "R"},
        {10, 1, red, 25, false, "R"}}},
      {"linetypes and lineweights by block, by layer and their own",
       [](Drawing& d) {
         const AcDbObjectId dashes = d.dashed();
         const AcDbObjectId w = d.layer("W", 3, AcDb::kLnWt035, dashes);
         AcDbLine* byBlock = Drawing::line(0, 0, 5);
         byBlock->setLinetype(d.db.byBlockLinetype());
         byBlock->setLineWeight(AcDb::kLnWtByBlock);
         AcDbLine* byLayer = Drawing::line(0, 1, 256, w);
         AcDbLine* own = Drawing::line(0, 2, 5);
         own->setLinetype(d.db.continuousLinetype());
         own->setLineWeight(AcDb::kLnWt070);
         AcDbBlockReference* reference = d.insert(addBlock(d.db, "TYPES", {byBlock, byLayer, own}), {}, 256);
         AcDbEntity* open = nullptr;
         ASSERT_EQ(acdbOpenObject(open, reference->objectId(), AcDb::kForWrite), Acad::eOk);
         open->setLinetype(dashes);
         open->setLineWeight(AcDb::kLnWt050);
         open->close();
       },
       {{0, 0, blue, 50, true, "0"}, {0, 1, green, 35, true, "W"}, {0, 2, blue, 70, false, "0"}}},
      {"through a viewport",
       [&](Drawing& d) {
         d.insert(ruled(d), {}, 3);
         auto* viewport = new AcDbViewport();
         viewport->setCenterPoint(AcGePoint3d(100, 100, 0));
         viewport->setWidth(50);
         viewport->setHeight(50);
         viewport->hostSetNumber(2);
         viewport->setViewCenter(AcGePoint2d(0, 2));
         viewport->setViewHeight(50);
         testsupport::appendEntity(d.db.paperSpaceId(), viewport);
       },
       {{100, 98, red, 25, false, "R"}, {100, 99, blue, 25, false, "0"}, {100, 100, magenta, 25, false, "0"},
        {100, 101, green, 25, false, "0"}, {100, 102, black, 25, false, "0"}, {75, 75, black, 25, false, "0"}},
       "Layout1"},
      {"clipped by a rectangle",
       [](Drawing& d) {
         clip(d.insert(addBlock(d.db, "R", {Drawing::line(0, 0, 1), Drawing::line(20, 0, 5)}), {100, 50, 0}, 256),
              spatialFilter({{99, 49}, {105, 51}}, 1, 0, {1, 0, 0, -100, 0, 1, 0, -50, 0, 0, 1, 0}));
       },
       {{99, 49, "none", 0, false, "", 1}, {100, 50, red, 25, false, "0", 1}, {120, 50, blue, 25, false, "0", 1}},
       "Model", "", 106},
      {"clipped by a polygon, the block turned",
       [](Drawing& d) {
         AcDbBlockReference* reference =
             d.insert(addBlock(d.db, "P", {Drawing::line(0, 0, 1), Drawing::line(20, 0, 5)}), {100, 50, 0}, 256);
         AcDbEntity* open = nullptr;
         ASSERT_EQ(acdbOpenObject(open, reference->objectId(), AcDb::kForWrite), Acad::eOk);
         static_cast<AcDbBlockReference*>(open)->setRotation(std::numbers::pi / 2);
         open->close();
         clip(reference, spatialFilter({{101, 49}, {101, 55}, {95, 49}}, 1, 0, {0, 1, 0, -50, -1, 0, 0, 100, 0, 0, 1, 0}));
       },
       {{101, 49, "none", 0, false, "", 1}, {100, 50, red, 25, false, "0", 1}, {100, 70, blue, 25, false, "0", 1}},
       "Model", "", 0},
      {"a clip switched off draws whole, one by front planes is named",
       [](Drawing& d) {
         const AcDbObjectId block = addBlock(d.db, "F", {Drawing::line(0, 0, 1)});
         clip(d.insert(block, {}, 256), spatialFilter({{-1, -1}, {5, 1}}, 0, 0));
         clip(d.insert(block, {0, 10, 0}, 256), spatialFilter({{-1, -1}, {5, 1}}, 1, 1));
       },
       {{0, 0, red, 25, false, "0"}, {0, 10, red, 25, false, "0"}},
       "Model",
       "SPATIAL_FILTER (an insert's clip by front or back planes, which a plan cannot show: the insert is drawn "
       "whole)"},
      {"a clip reaching farther than a picture holds is named, the insert drawn whole",
       [](Drawing& d) {
         clip(d.insert(addBlock(d.db, "FAR", {Drawing::line(0, 0, 1)}), {}, 256),
              spatialFilter({{-1e308, -1}, {5, 1}}, 1, 0));
       },
       {{0, 0, red, 25, false, "0"}},
       "Model",
       "SPATIAL_FILTER (an insert's clip whose boundary does not fit a picture: the insert is drawn whole)"},
      {"an insert on a layer that is off shows what its block holds on other layers, one on a frozen layer nothing",
       [](Drawing& d) {
         const AcDbObjectId r = d.layer("R", 1), off = d.layer("OFF", 2), frozen = d.layer("FROZEN", 3);
         d.hide(off, false);
         d.hide(frozen, true);
         const AcDbObjectId block = addBlock(d.db, "HALF", {Drawing::line(0, 0, 256), Drawing::line(0, 1, 256, r)});
         d.insert(block, {}, 256, off);
         d.insert(block, {10, 0, 0}, 256, frozen);
       },
       {{0, 1, red, 25, false, "R"}}},
      {"a custom entity on layer 0 after a part on another layer takes the insert's layer",
       [](Drawing& d) {
         const AcDbObjectId r = d.layer("R", 1), x = d.layer("X", 3);
         auto* custom = new LineEntity();
         custom->setColorIndex(256);
         d.insert(addBlock(d.db, "AFTER", {Drawing::line(0, 0, 256, r), custom}), {}, 5, x);
       },
       {{0, 0, red, 25, false, "R"}, {1, 2, green, 25, false, "X"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Drawing d;
    c.build(d);
    std::string svg, error;
    SvgNotDrawn notDrawn;
    ASSERT_TRUE(renderLayoutSvg(d.db, c.layout, svg, error, SvgBackground::kDefault, &notDrawn)) << error;
    // A clip path's outline counts as a stroke of colour "none" in no layer.
    std::vector<Stroke> drawn;
    static const std::regex clipPath(R"re(<clipPath id="insert-clip-[0-9]+"><path d="M([-0-9.]+),([-0-9.]+))re");
    for (std::sregex_iterator it(svg.begin(), svg.end(), clipPath), end; it != end; ++it)
      drawn.push_back({std::stod((*it)[1]), -std::stod((*it)[2]), "none", 0, false, "", 1});
    for (const Stroke& s : strokesOf(svg)) drawn.push_back(s);
    ASSERT_EQ(drawn.size(), c.expected.size()) << svg;
    for (std::size_t i = 0; i < drawn.size(); ++i) {
      const Stroke &got = drawn[i], &want = c.expected[i];
      EXPECT_NEAR(got.x, want.x, 1e-6) << i;
      EXPECT_NEAR(got.y, want.y, 1e-6) << i;
      EXPECT_EQ(got.color, want.color) << i;
      EXPECT_EQ(got.weight, want.weight) << i;
      EXPECT_EQ(got.dashed, want.dashed) << i;
      EXPECT_EQ(got.layer, want.layer) << i;
      EXPECT_EQ(got.clips, want.clips) << i;
    }
    if (*c.notDrawn != '\0') EXPECT_EQ(notDrawn.count(c.notDrawn), 1u) << svg;
    else EXPECT_TRUE(notDrawn.empty());
    if (c.widest > 0.0) {
      std::smatch box;
      ASSERT_TRUE(std::regex_search(svg, box, std::regex(R"re(viewBox="([-0-9.]+) [-0-9.]+ ([-0-9.]+))re")));
      EXPECT_LT(std::stod(box[1]) + std::stod(box[2]), c.widest);
    }
  }
}

namespace {

// The loops of a path's data ("M x,y l dx,dy ... z", loops one after another), y upwards.
std::vector<std::vector<AcGePoint2d>> loopsOf(const std::string& data) {
  std::vector<std::vector<AcGePoint2d>> loops;
  double x = 0.0, y = 0.0;
  bool relative = false;
  for (std::size_t i = 0; i < data.size();) {
    const char c = data[i];
    if (c == 'M' || c == 'l' || c == 'z' || c == ' ' || c == ',') {
      if (c == 'M') loops.emplace_back();
      if (c == 'M' || c == 'l') relative = c == 'l';
      ++i;
      continue;
    }
    std::size_t used = 0;
    const double a = std::stod(data.substr(i), &used);
    i += used + 1;
    const double b = std::stod(data.substr(i), &used);
    i += used;
    x = relative ? x + a : a;
    y = relative ? y + b : b;
    if (!loops.empty()) loops.back().emplace_back(x, -y);
  }
  return loops;
}

// An insert's clip as the picture has it: the boundary (the hole, where it shows what lies
// outside) and whether it shows what lies outside.
struct DrawnClip {
  std::vector<AcGePoint2d> boundary;
  bool outside = false;
};

std::vector<DrawnClip> clipsOf(const std::string& svg) {
  static const std::regex clipPath(R"re(<clipPath id="insert-clip-[0-9]+"( clip-rule="evenodd")?><path d="([^"]*)")re");
  std::vector<DrawnClip> clips;
  for (std::sregex_iterator it(svg.begin(), svg.end(), clipPath), end; it != end; ++it) {
    const std::vector<std::vector<AcGePoint2d>> loops = loopsOf((*it)[2]);
    clips.push_back({loops.empty() ? std::vector<AcGePoint2d>{} : loops.back(), (*it)[1].matched});
  }
  return clips;
}

// Where an inverted clip's round-trip record is: under ACAD_XREC_ROUNDTRIP in the filter's
// extension dictionary.
void addRoundTrip(AcDbObjectId filterId, AcDbObject* record) {
  AcDbObject* filter = nullptr;
  ASSERT_EQ(acdbOpenObject(filter, filterId, AcDb::kForWrite), Acad::eOk);
  ASSERT_EQ(filter->createExtensionDictionary(), Acad::eOk);
  AcDbDictionary* extensions = nullptr;
  ASSERT_EQ(acdbOpenObject(extensions, filter->extensionDictionary(), AcDb::kForWrite), Acad::eOk);
  AcDbObjectId id;
  ASSERT_EQ(extensions->setAt("ACAD_XREC_ROUNDTRIP", record, id), Acad::eOk);
  record->close();
  extensions->close();
  filter->close();
}

}  // namespace

// An insert's clip lies on the part of the block it was clipped to, wherever the insert stands
// now: the filter's boundary lies in the drawing as the insert stood then, and the inverse of
// that placement takes it into the block's frame. A drawing whose filters a CAD program wrote
// (inserts clipped where they stand, scaled and turned, one turned and one moved after
// clipping, one a two-point rectangle), and filters written alike by hand: the example of a
// block at (5, 5), X scale 0.5, clipped by (5, 5), (8.5, 5), (6.75, 12), whose clip is the
// triangle (0, 0), (7, 0), (3.5, 7) of the block, where it stands and in a copy moved and
// turned later. An inverted clip shows what lies outside its boundary; one whose round-trip
// record cannot be read for certain is drawn whole and named.
TEST(SvgInsertClips, ClipsStayOnThePartOfTheBlockTheyWereClippedTo) {
  const Rows clippedAtFiveFive = {2, 0, 0, -10, 0, 1, 0, -5, 0, 0, 1, 0};
  const std::vector<AcGePoint2d> triangle = {{5, 5}, {8.5, 5}, {6.75, 12}};
  // The example's insert, its filter and the filter's id.
  const auto example = [&](AcDbDatabase& db, const AcGePoint3d& at, double rotation) {
    const AcDbObjectId block = addBlock(db, "GRID", {new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 10, 0))});
    auto* reference = new AcDbBlockReference(at, block);
    reference->setScaleFactors(AcGeVector3d(0.5, 1, 1));
    reference->setRotation(rotation);
    testsupport::appendEntity(db.modelSpaceId(), reference);
    AcDbObject* filter = spatialFilter(triangle, 1, 0, clippedAtFiveFive);
    clip(reference, filter);
    return filter->objectId();
  };
  // A round-trip record: the inverted boundary, then the filter's boundary it was made with.
  const auto roundTrip = [&](const std::vector<AcGePoint2d>& inverted, const std::vector<AcGePoint2d>& compare,
                             bool flagOnly) {
    ProxyItems out;
    out.text(100, "AcDbXrecord");
    out.integer(280, 1);
    out.text(102, "ACAD_INVERTEDCLIP_ROUNDTRIP");
    if (flagOnly) out.integer(290, 1);
    for (const AcGePoint2d& p : inverted) out.point(10, p.x, p.y, 0.0, 3);
    out.text(102, "ACAD_INVERTEDCLIP_ROUNDTRIP_COMPARE");
    for (const AcGePoint2d& p : compare) out.point(10, p.x, p.y, 0.0, 3);
    return out.make("AcDbXrecord", "XRECORD");
  };
  struct Case {
    const char* name;
    std::function<void(AcDbDatabase&)> build;  // none: the drawing a CAD program wrote
    std::vector<DrawnClip> expected;
    const char* notDrawn = "";
  };
  const Case cases[] = {
      {"a drawing a CAD program wrote", nullptr,
       {{{{5.0, 5.0}, {8.5, 5.0}, {6.75, 12.0}}},
        {{{30.732, 7.732}, {35.062, 10.232}, {33.062, 13.696}, {28.732, 11.196}}},
        {{{20.0, 30.0}, {23.5, 30.0}, {21.75, 37.0}}},
        {{{50.495, 6.626}, {58.98, 15.112}, {57.283, 16.809}, {50.212, 15.394}, {48.798, 8.323}}}}},
      {"clipped where it stands", [&](AcDbDatabase& db) { example(db, {5, 5, 0}, 0.0); }, {{triangle}}},
      {"a copy moved and turned after clipping",
       [&](AcDbDatabase& db) { example(db, {20, 30, 0}, std::numbers::pi / 2); },
       {{{{20, 30}, {20, 33.5}, {13, 31.75}}}}},
      {"inverted",
       [&](AcDbDatabase& db) { addRoundTrip(example(db, {5, 5, 0}, 0.0), roundTrip(triangle, triangle, false)); },
       {{triangle, true}}},
      {"inverted, the filter changed since",
       [&](AcDbDatabase& db) {
         addRoundTrip(example(db, {5, 5, 0}, 0.0), roundTrip(triangle, {{5, 5}, {9, 5}, {6.75, 12}}, false));
       },
       {},
       "SPATIAL_FILTER (an inverted insert clip whose round-trip data cannot be read for certain: the insert is "
       "drawn whole)"},
      {"inverted, without its boundary",
       [&](AcDbDatabase& db) { addRoundTrip(example(db, {5, 5, 0}, 0.0), roundTrip({}, triangle, true)); },
       {},
       "SPATIAL_FILTER (an inverted insert clip whose round-trip data cannot be read for certain: the insert is "
       "drawn whole)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<AcDbDatabase> read;
    AcDbDatabase built;
    AcDbDatabase* db = &built;
    if (c.build) {
      c.build(built);
    } else {
      HostReadReport report;
      read = readDxfFile(std::string(TRV_SOURCE_DIR) + "/tests/host/renderers/clipped-inserts.dxf", report);
      ASSERT_NE(read, nullptr);
      db = read.get();
    }
    std::string svg, error;
    SvgNotDrawn notDrawn;
    ASSERT_TRUE(renderLayoutSvg(*db, "Model", svg, error, SvgBackground::kDefault, &notDrawn)) << error;
    const std::vector<DrawnClip> drawn = clipsOf(svg);
    EXPECT_EQ(drawn.size(), c.expected.size()) << svg;
    for (std::size_t i = 0; i < std::min(drawn.size(), c.expected.size()); ++i) {
      EXPECT_EQ(drawn[i].outside, c.expected[i].outside) << i;
      EXPECT_EQ(drawn[i].boundary.size(), c.expected[i].boundary.size()) << i;
      for (std::size_t k = 0; k < std::min(drawn[i].boundary.size(), c.expected[i].boundary.size()); ++k)
        EXPECT_LT(drawn[i].boundary[k].distanceTo(c.expected[i].boundary[k]), 2e-3) << i << " " << k;
    }
    if (*c.notDrawn != '\0') EXPECT_EQ(notDrawn.count(c.notDrawn), 1u) << svg;
    else EXPECT_TRUE(notDrawn.empty());
  }
}
