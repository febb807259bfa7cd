// The cross-slope band's display: the band lines and the zero line with their linetypes, the
// DIN inversion, the station table and its value rows, crowded stations, sides of unequal
// length, a band without left points, sides of many points, the text height following the
// drawing scale, and the proxy graphics.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "BandFixture.h"
#include "DrawingEntities.h"
#include "HostDwgItemFiler.h"
#include "HostDxfItemFiler.h"
#include "HostRecordingDraw.h"
#include "TRV_CVQnb.h"

namespace {

struct Drawn {
  std::vector<HostDrawRecord> lines, texts;
  std::vector<std::string> textStrings() const {
    std::vector<std::string> strings;
    for (const HostDrawRecord& text : texts) strings.push_back(text.text);
    return strings;
  }
};

Drawn draw(TRV_CVQnb& band) {
  HostRecordingWorldDraw world;
  EXPECT_TRUE(band.worldDraw(&world));
  Drawn drawn;
  for (const HostDrawRecord& record : world.records()) {
    if (record.kind == HostDrawPrimitive::kPolyline) drawn.lines.push_back(record);
    if (record.kind == HostDrawPrimitive::kText) drawn.texts.push_back(record);
  }
  return drawn;
}

void expectLine(const HostDrawRecord& line, const std::vector<AcGePoint3d>& points) {
  ASSERT_EQ(line.points.size(), points.size());
  for (std::size_t i = 0; i < points.size(); ++i)
    EXPECT_NEAR(line.points[i].distanceTo(points[i]), 0.0, 1e-9) << i;
}

class BandDraw : public BandFixture {
 protected:
  // Left 2.5 and -2.5, right -2.0 and -2.0 at 0.000 and 0.100 km, from the origin.
  void fillExample(TRV_CVQnb& band) {
    addPoints(band.getPointMapLeft(), {{0.0, 2.5}, {0.1, -2.5}});
    addPoints(band.getPointMapRight(), {{0.0, -2.0}, {0.1, -2.0}});
  }
};

TEST_F(BandDraw, BandLinesAndZeroLineRunFromTheStartPointInTheirLinetypes) {
  TRV_CVQnb band;
  fillExample(band);
  const Drawn drawn = draw(band);
  ASSERT_GE(drawn.lines.size(), 3u);
  expectLine(drawn.lines[0], {AcGePoint3d(0, 2.5, 0), AcGePoint3d(100, -2.5, 0)});
  expectLine(drawn.lines[1], {AcGePoint3d(0, -2, 0), AcGePoint3d(100, -2, 0)});
  expectLine(drawn.lines[2], {AcGePoint3d(0, 0, 0), AcGePoint3d(100, 0, 0)});
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(drawn.lines[i].traits.lineTypeId, m_linetypes[i]) << i;
    EXPECT_EQ(drawn.lines[i].traits.selectionMarker, 2);
  }
  // The table hangs under the lowest point (minY -2.5) by the text height (0.1 at 1:100).
  ASSERT_FALSE(drawn.texts.empty());
  EXPECT_EQ(drawn.texts[0].text, "0+0.00");
  EXPECT_NEAR(drawn.texts[0].points[0].y, -2.6, 1e-9);
  EXPECT_TRUE(drawn.texts[0].direction.isEqualTo(AcGeVector3d(0, -1, 0)));
  const std::vector<std::string> expected = {"0+0.00", "2.50",  "-2.00", "0+100.00", "-2.50", "-2.00",
                                             "2.50",   "-2.50", "0,0000", "",        "links", "rechts"};
  EXPECT_EQ(drawn.textStrings(), expected);
  EXPECT_EQ(boxes(), 0u);
}

TEST_F(BandDraw, TheDinFlagInvertsTheLeftSideOnly) {
  TRV_CVQnb band;
  fillExample(band);
  band.setBoolDIN(1);
  const Drawn drawn = draw(band);
  expectLine(drawn.lines[0], {AcGePoint3d(0, -2.5, 0), AcGePoint3d(100, 2.5, 0)});
  expectLine(drawn.lines[1], {AcGePoint3d(0, -2, 0), AcGePoint3d(100, -2, 0)});
  const std::vector<std::string> strings = drawn.textStrings();
  EXPECT_EQ(std::vector<std::string>(strings.begin(), strings.begin() + 6),
            (std::vector<std::string>{"0+0.00", "-2.50", "-2.00", "0+100.00", "2.50", "-2.00"}));
}

// The flag is filed in neither format: a band read again (undo) draws its left side as the
// record gives it until the companion sets the flag anew.
TEST_F(BandDraw, EveryReadLeavesTheDinFlagUnset) {
  for (bool dxf : {false, true}) {
    SCOPED_TRACE(dxf ? "DXF" : "DWG");
    TRV_CVQnb band;
    fillExample(band);
    band.setBoolDIN(1);
    if (dxf) {
      HostDxfItemFiler filer;
      ASSERT_EQ(band.dxfOutFields(&filer), Acad::eOk);
      filer.rewind();
      ASSERT_EQ(band.dxfInFields(&filer), Acad::eOk);
    } else {
      HostDwgItemFiler filer;
      ASSERT_EQ(band.dwgOutFields(&filer), Acad::eOk);
      filer.rewind();
      ASSERT_EQ(band.dwgInFields(&filer), Acad::eOk);
    }
    expectLine(draw(band).lines[0], {AcGePoint3d(0, 2.5, 0), AcGePoint3d(100, -2.5, 0)});
  }
}

// Stations closer than the text height on the drawing move their texts apart: 0.05 and 0.06
// units after the first, at h 0.1, to 0.1 and 0.2.
TEST_F(BandDraw, CrowdedStationsMoveTheirTextsApart) {
  TRV_CVQnb band;
  addPoints(band.getPointMapLeft(), {{0.0, 1.0}, {0.00005, 1.0}, {0.00006, 1.0}});
  const Drawn drawn = draw(band);
  ASSERT_GE(drawn.texts.size(), 6u);
  EXPECT_NEAR(drawn.texts[0].points[0].x, 0.0, 1e-9);
  EXPECT_NEAR(drawn.texts[2].points[0].x, 0.1, 1e-9);
  EXPECT_NEAR(drawn.texts[4].points[0].x, 0.2, 1e-9);
}

// The table and the labels of the example band, texts 1.0 high with characters 0.6 wide:
// label column "0+100.00" + 3 = 7.8, cross-fall column "--2.50" + 1 = 4.6, second row 14.4,
// depth 19; minY -2.5. The table's texts stand at their stations from minY - h, the labels
// a cross-fall column and 1.0 left of the start.
TEST_F(BandDraw, TheTableAndItsLabelsStandWhereTheirColumnsPutThem) {
  TRV_CVQnb band;
  fillExample(band);
  band.setTextSize(10.0);
  band.setQnbName("QNB");
  const Drawn drawn = draw(band);
  const double x = -5.6, y1 = -2.5 - 7.8 - 2.3, y2 = -2.5 - 7.8 - 6.9;
  const struct {
    const char* text;
    double x, y;
  } texts[] = {{"0+0.00", 0, -3.5},   {"2.50", 0, -11.3},   {"-2.00", 0, -17.9},  {"0+100.00", 100, -3.5},
               {"-2.50", 100, -11.3}, {"-2.00", 100, -17.9}, {"2.50", x, 2.5},     {"-2.50", x, -2.5},
               {"0,0000", x, 0},      {"QNB", x, -2},        {"links", x, y1},     {"rechts", x, y2}};
  ASSERT_EQ(drawn.texts.size(), std::size(texts));
  for (std::size_t i = 0; i < std::size(texts); ++i) {
    SCOPED_TRACE(texts[i].text);
    EXPECT_EQ(drawn.texts[i].text, texts[i].text);
    EXPECT_NEAR(drawn.texts[i].points[0].distanceTo(AcGePoint3d(texts[i].x, texts[i].y, 0)), 0.0, 1e-9);
  }
  // After the band and zero lines: the four rows, the first station, the border, the legends.
  ASSERT_EQ(drawn.lines.size(), 11u);
  const double rows[] = {-3.5, -11.3, -17.9, -22.5};
  for (int i = 0; i < 4; ++i) expectLine(drawn.lines[3 + i], {AcGePoint3d(0, rows[i], 0), AcGePoint3d(100, rows[i], 0)});
  expectLine(drawn.lines[7], {AcGePoint3d(0, 2.5, 0), AcGePoint3d(0, -2, 0)});
  expectLine(drawn.lines[8], {AcGePoint3d(0, -3.5, 0), AcGePoint3d(0, -22.5, 0)});
  expectLine(drawn.lines[9], {AcGePoint3d(x - 10, y1 + 0.5, 0), AcGePoint3d(x - 1, y1 + 0.5, 0)});
  expectLine(drawn.lines[10], {AcGePoint3d(x - 10, y2 + 0.5, 0), AcGePoint3d(x - 1, y2 + 0.5, 0)});
}

// The right values stand under the left stations, as far as the right side reaches.
TEST_F(BandDraw, ARightSideShorterThanTheLeftEndsItsColumn) {
  TRV_CVQnb band;
  addPoints(band.getPointMapLeft(), {{0.0, 1.0}, {0.05, 2.0}, {0.1, 3.0}});
  addPoints(band.getPointMapRight(), {{0.02, -1.0}});
  const std::vector<std::string> strings = draw(band).textStrings();
  const std::vector<std::string> column(strings.begin(), strings.begin() + 7);
  EXPECT_EQ(column, (std::vector<std::string>{"0+0.00", "1.00", "-1.00", "0+50.00", "2.00", "0+100.00", "3.00"}));
}

TEST_F(BandDraw, WithoutLeftPointsOnlyTheLinesAreDrawn) {
  TRV_CVQnb band;
  addPoints(band.getPointMapRight(), {{0.0, -2.0}, {0.1, -1.0}});
  const Drawn drawn = draw(band);
  ASSERT_EQ(drawn.lines.size(), 2u);
  expectLine(drawn.lines[0], {AcGePoint3d(0, -2, 0), AcGePoint3d(100, -1, 0)});
  EXPECT_TRUE(drawn.texts.empty());

  TRV_CVQnb empty;
  EXPECT_TRUE(draw(empty).lines.empty());
}

// No side is cut short, however many points it has.
TEST_F(BandDraw, ASideOfManyPointsIsDrawnWhole) {
  TRV_CVQnb band;
  std::vector<std::pair<double, double>> points;
  for (int i = 0; i < 150; ++i) points.emplace_back(i * 0.01, i % 2 == 0 ? 1.0 : -1.0);
  addPoints(band.getPointMapLeft(), points);
  const Drawn drawn = draw(band);
  ASSERT_EQ(drawn.lines[0].points.size(), 150u);
  EXPECT_NEAR(drawn.lines[0].points.back().x, 1490.0, 1e-6);
  EXPECT_EQ(drawn.texts.size(), 2u * 150u + 6u);
}

// A side of one point is a one-vertex line at the start point.
TEST_F(BandDraw, ASideOfOnePointIsDrawnAtTheStartPoint) {
  TRV_CVQnb band;
  band.setStartPoint(AcGePoint3d(5, 6, 0));
  addPoints(band.getPointMapLeft(), {{1.5, 0.0}});
  const Drawn drawn = draw(band);
  expectLine(drawn.lines[0], {AcGePoint3d(5, 6, 0)});
}

// The first display takes the style's height as millimetres; later ones follow the scale.
TEST_F(BandDraw, TheTextHeightFollowsTheDrawingScale) {
  TRV_CVQnb band;
  fillExample(band);
  EXPECT_NEAR(draw(band).texts[0].height, 0.1, 1e-12);
  EXPECT_NEAR(draw(band).texts[0].height, 0.1, 1e-12);
  trv_setDwgScaleToSetup(50.0, m_db);
  EXPECT_NEAR(draw(band).texts[0].height, 0.05, 1e-12);
  band.setTextSize(5.0);
  EXPECT_NEAR(draw(band).texts[0].height, 0.25, 1e-12);
}

// The proxy graphics hold the diagram once.
TEST_F(BandDraw, TheProxyGraphicsAreTheDiagram) {
  TRV_CVQnb band;
  fillExample(band);
  HostRecordingWorldDraw shown, saved;
  band.worldDraw(&shown);
  band.saveAs(&saved, AcDb::kR13Save);
  EXPECT_EQ(saved.records().size(), shown.records().size());
}

}  // namespace

namespace {

// The host draws a band of a drawing without opening it (saving, converting).
TEST_F(BandDraw, ABandIsDrawnWithoutBeingOpened) {
  auto* band = new TRV_CVQnb();
  fillExample(*band);
  TRV_CVQnb* closed = testsupport::appendEntity(m_db->modelSpaceId(), band);
  const Drawn drawn = draw(*closed);
  EXPECT_EQ(drawn.texts.size(), 12u);
  EXPECT_EQ(boxes(), 0u);
}

}  // namespace
