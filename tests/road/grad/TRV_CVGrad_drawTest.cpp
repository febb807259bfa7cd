// The gradient's display, recorded primitive by primitive: the profile line with curves,
// tangents, text blocks and incline symbols, the station table below it with its spacing and
// additional stations, and the companion's notice in the middle; an empty gradient draws
// nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "GradFixture.h"
#include "HostRecordingDraw.h"
#include "SymbolTableRecords.h"
#include "TRV_CVGrad2ARX.h"

namespace {

struct Drawn {
  std::vector<HostDrawRecord> lines, arcs, circles, texts;
  bool hasText(const std::string& text) const {
    return std::any_of(texts.begin(), texts.end(), [&](const HostDrawRecord& r) { return r.text == text; });
  }
  // The station-table texts that read downwards, at one height.
  std::vector<const HostDrawRecord*> columnAt(double y) const {
    std::vector<const HostDrawRecord*> column;
    for (const HostDrawRecord& r : texts)
      if (r.direction.isEqualTo(AcGeVector3d(0, -1, 0)) && std::fabs(r.points[0].y - y) < 1e-9) column.push_back(&r);
    return column;
  }
};

Drawn drawOf(TRV_CVGrad& grad) {
  HostRecordingWorldDraw draw;
  EXPECT_EQ(grad.worldDraw(&draw), Adesk::kTrue);
  Drawn drawn;
  for (const HostDrawRecord& r : draw.records()) {
    if (r.kind == HostDrawPrimitive::kPolyline) drawn.lines.push_back(r);
    if (r.kind == HostDrawPrimitive::kCircularArcThreePoints) drawn.arcs.push_back(r);
    if (r.kind == HostDrawPrimitive::kCircle) drawn.circles.push_back(r);
    if (r.kind == HostDrawPrimitive::kText) drawn.texts.push_back(r);
  }
  return drawn;
}

class NotifiedCompanion : public TRV_CVGrad2ARX {
 public:
  void notifyWorldDraw(TRV_CVGrad*) override {
    ++draws;
    if (fail) throw std::runtime_error("companion failed");
  }
  int draws = 0;
  bool fail = false;
};

class GradDraw : public GradFixture {
 protected:
  // Texts of 1 mm at 1:100 are 0.1 units high; 10 mm make them a unit.
  static void unitText(TRV_CVGrad& grad) { grad.setTextSize(10.0); }
};

TEST_F(GradDraw, AnEmptyGradientDrawsNothing) {
  TRV_CVGrad empty;
  HostRecordingWorldDraw draw;
  EXPECT_EQ(empty.worldDraw(&draw), Adesk::kTrue);
  EXPECT_TRUE(draw.records().empty());
  EXPECT_EQ(empty.getStartStation(), kTrvvUndefined);
  EXPECT_EQ(empty.getEndStation(), kTrvvUndefined);
  EXPECT_EQ(empty.getStartHeight(), kTrvvUndefined);
}

TEST_F(GradDraw, CurvesDrawWithTangentsTextBlocksAndInclineSymbols) {
  TRV_CVGrad grad;
  twoCurves(grad);
  const Drawn drawn = drawOf(grad);
  ASSERT_EQ(drawn.arcs.size(), 2u);
  // The crest's arc bends down, through its level point at the tangent point's station.
  EXPECT_TRUE(drawn.arcs[0].points[0].isEqualTo(AcGePoint3d(200, 4, 0)));
  EXPECT_TRUE(drawn.arcs[0].points[1].isEqualTo(AcGePoint3d(300, 5, 0)));
  EXPECT_TRUE(drawn.arcs[0].points[2].isEqualTo(AcGePoint3d(400, 4, 0)));
  EXPECT_EQ(drawn.circles.size(), 2u);
  for (const char* text : {"H = -5000.00m", "H = 5000.00m", "t = 100.00m", "f = 1.00m", "s = 2.00%", "s = -2.00%",
                           "0+300.00", "105.00", "101.00", "0+900.00"})
    EXPECT_TRUE(drawn.hasText(text)) << text;
  // Each curve's tangents run through its tangent point: (300, 6) and (600, 0).
  auto through = [&](const AcGePoint3d& p) {
    return std::count_if(drawn.lines.begin(), drawn.lines.end(), [&](const HostDrawRecord& r) {
      return r.points.size() == 2 && (r.points[0].isEqualTo(p) || r.points[1].isEqualTo(p));
    });
  };
  EXPECT_EQ(through(AcGePoint3d(300, 6, 0)), 2);
  EXPECT_EQ(through(AcGePoint3d(600, 0, 0)), 2);
}

// The module's continuous linetype, once set after the first curve's tangents, stays for all
// that follows; what comes before keeps the entity's own.
TEST_F(GradDraw, TheContinuousLinetypeTakesOverAfterTheFirstCurve) {
  const AcDbObjectId continuous =
      testsupport::addSymbolTableRecord<AcDbLinetypeTable, AcDbLinetypeTableRecord>(m_db, "AUSGEZOGEN");
  TRV_CVGrad grad;
  twoCurves(grad);
  HostRecordingWorldDraw draw;
  grad.worldDraw(&draw);
  const auto& records = draw.records();
  const auto firstArc = std::find_if(records.begin(), records.end(), [](const HostDrawRecord& r) {
    return r.kind == HostDrawPrimitive::kCircularArcThreePoints;
  });
  ASSERT_NE(firstArc, records.end());
  // The straight to the curve, the arc and the two tangents come first.
  const auto taken = firstArc + 3;
  EXPECT_TRUE(std::none_of(records.begin(), taken, [&](const HostDrawRecord& r) { return r.traits.lineTypeId == continuous; }));
  EXPECT_TRUE(std::all_of(taken, records.end(), [&](const HostDrawRecord& r) { return r.traits.lineTypeId == continuous; }));
  EXPECT_TRUE(std::all_of(records.begin(), records.end(), [](const HostDrawRecord& r) { return r.traits.selectionMarker == 2; }));
}

TEST_F(GradDraw, WithoutCurveDrawingOnlyThePolygonAndTheInclineSymbolsShow) {
  TRV_CVGrad grad;
  twoCurves(grad);
  grad.setShowRadius(0);
  const Drawn drawn = drawOf(grad);
  EXPECT_TRUE(drawn.arcs.empty());
  EXPECT_EQ(drawn.circles.size(), 2u);
  EXPECT_FALSE(drawn.hasText("H = -5000.00m"));
  EXPECT_TRUE(drawn.hasText("s = 2.00%"));
  // The table shows the tangent points' own heights.
  EXPECT_TRUE(drawn.hasText("106.00"));
  EXPECT_FALSE(drawn.hasText("105.00"));
  EXPECT_TRUE(std::any_of(drawn.lines.begin(), drawn.lines.end(), [](const HostDrawRecord& r) {
    return r.points.size() == 2 && r.points[0].isEqualTo(AcGePoint3d(0, 0, 0)) &&
           r.points[1].isEqualTo(AcGePoint3d(300, 6, 0));
  }));
}

// Two ordinates 0.3 ts apart get their texts ts apart, and a third close behind moves again
// by ts from the second; the heights stand in the same columns.
TEST_F(GradDraw, StationTextsCloserThanATextHeightMoveApart) {
  TRV_CVGrad grad;
  unitText(grad);
  fill(grad, {{0.0, 100.0}, {0.0003, 100.0}, {0.0005, 100.0}, {0.01, 100.0}});
  const Drawn drawn = drawOf(grad);
  // All heights equal: the base line is at the start point's height. The heights stand
  // w2 + 3 below it, w2 being " *0+10.00" (9 characters of 0.6) + 1.
  for (const double y : {0.0, -6.4 - 3.0}) {
    SCOPED_TRACE(y);
    const auto column = drawn.columnAt(y);
    ASSERT_EQ(column.size(), 4u);
    const double expected[] = {0.0, 1.0, 2.0, 10.0};
    for (std::size_t i = 0; i < column.size(); ++i) EXPECT_NEAR(column[i]->points[0].x, expected[i], 1e-9);
  }
}

// The axis block of a rising profile (103 to 107 over 20 units at superelevation 1, so the
// base height 100 puts the base line 3 below the start) with a user station at x 9. Texts
// are 1.0 high, each character 0.6 wide: w1 = "  *107.00" + 1 = 6.4, w2 = " *0+20.00" + 1 =
// 6.4, w = 13.8. A station text's baseline lies on the base line, as the table is drawn.
TEST_F(GradDraw, TheAxisBlockStandsOnItsBaseLineWithItsLabelsAColumnWideToItsLeft) {
  TRV_CVGrad grad;
  unitText(grad);
  grad.setGradName("Achse 1");
  fill(grad, {{0.0, 103.0}, {0.02, 107.0}});
  grad.getUserStationMap()[trvv_station_real2sword(0.009)] = {"0+9.00", AcGePoint3d(9, 0, 0), 105.0};
  const Drawn drawn = drawOf(grad);
  const double yBase = -3.0, yHeight = yBase - 6.4 - 3.0;
  const struct {
    const char* text;
    double x, y;
    bool downwards;
  } texts[] = {
      {"0+0.00", 0, yBase, true},   {"103.00", 0, yHeight, true},  {"0+20.00", 20, yBase, true},
      {"107.00", 20, yHeight, true}, {"*0+9.00", 9, yBase, true},    {"105.00", 9, yHeight, true},
      {"107.00", -6.4, 4, false},    {"103.00", -6.4, 0, false},     {"Achse 1", -6.4, -2, false},
  };
  const auto& shown = drawn.texts;
  ASSERT_EQ(shown.size(), std::size(texts));
  for (std::size_t i = 0; i < std::size(texts); ++i) {
    SCOPED_TRACE(texts[i].text);
    EXPECT_EQ(shown[i].text, texts[i].text);
    EXPECT_TRUE(shown[i].points[0].isEqualTo(AcGePoint3d(texts[i].x, texts[i].y, 0)));
    EXPECT_TRUE(shown[i].direction.isEqualTo(texts[i].downwards ? AcGeVector3d(0, -1, 0) : AcGeVector3d(1, 0, 0)));
  }
  // After the profile line: the base line, the line under the stations, the bottom and the
  // left border, from the start to the last column.
  ASSERT_EQ(drawn.lines.size(), 5u);
  const double rows[] = {yBase, yBase - 6.4 - 2.0, yBase - 13.8};
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(drawn.lines[1 + i].points[0].isEqualTo(AcGePoint3d(0, rows[i], 0))) << i;
    EXPECT_TRUE(drawn.lines[1 + i].points[1].isEqualTo(AcGePoint3d(20, rows[i], 0))) << i;
  }
  EXPECT_TRUE(drawn.lines[4].points[0].isEqualTo(AcGePoint3d(0, 4, 0)));
  EXPECT_TRUE(drawn.lines[4].points[1].isEqualTo(AcGePoint3d(0, yBase - 13.8, 0)));
}

TEST_F(GradDraw, AdditionalStationsShowWhereTheProfileHasNoneAsTheirFlagsSay) {
  TRV_CVGrad grad;
  fill(grad, {{0.0, 100.0}, {0.5, 110.0}});
  grad.getUserStationMap()[trvv_station_real2sword(0.5)] = {"on a point", AcGePoint3d(500, 0, 0), 1.0};
  grad.getUserStationMap()[trvv_station_real2sword(0.25)] = {"0+250.00", AcGePoint3d(250, 0, 0), 105.5};
  grad.getAxisStationMap()[trvv_station_real2sword(0.125)] = {"0+125.00", AcGePoint3d(125, 0, 0), 102.25};
  Drawn drawn = drawOf(grad);
  EXPECT_TRUE(drawn.hasText("*0+250.00"));
  EXPECT_TRUE(drawn.hasText("105.50"));
  EXPECT_TRUE(drawn.hasText("*0+125.00"));
  EXPECT_FALSE(drawn.hasText("*on a point"));
  grad.setBdrawAxisStations(false);
  drawn = drawOf(grad);
  EXPECT_FALSE(drawn.hasText("*0+125.00"));
  EXPECT_TRUE(drawn.hasText("*0+250.00"));
}

TEST_F(GradDraw, TheCompanionHearsOfEachDisplayAndItsFailureEndsItQuietly) {
  NotifiedCompanion companion;
  TRV_CVGrad::setProtExt(&companion);
  TRV_CVGrad grad;
  twoCurves(grad);
  drawOf(grad);
  EXPECT_EQ(companion.draws, 1);
  companion.fail = true;
  HostRecordingWorldDraw draw;
  EXPECT_EQ(grad.worldDraw(&draw), Adesk::kTrue);
  // The profile line was drawn; the station table after the notice was not.
  EXPECT_FALSE(draw.records().empty());
  EXPECT_TRUE(std::none_of(draw.records().begin(), draw.records().end(), [](const HostDrawRecord& r) {
    return r.kind == HostDrawPrimitive::kText && r.direction.isEqualTo(AcGeVector3d(0, -1, 0));
  }));
}

}  // namespace
