// The gradient's display, recorded primitive by primitive: the profile line with curves,
// tangents, text blocks and incline symbols, the station table below it with its spacing and
// additional stations, and the companion's notice in the middle; an empty gradient draws
// nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "GradFixture.h"
#include "HostRecordingDraw.h"
#include "HostTextMetrics.h"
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

TEST_F(GradDraw, StationTextsCloserThanATextHeightMoveApart) {
  TRV_CVGrad grad;
  unitText(grad);
  fill(grad, {{0.0, 100.0}, {0.0003, 100.0}, {0.0005, 100.0}, {0.01, 100.0}});
  const Drawn drawn = drawOf(grad);
  // All heights equal: the table's base line is at the start point's height, the station
  // texts a unit below it. Each text stands a third of its height after its station, the
  // last as far before it.
  const auto column = drawn.columnAt(-1.0);
  ASSERT_EQ(column.size(), 4u);
  const double expected[] = {1.0 / 3, 1.0 + 1.0 / 3, 2.0 + 1.0 / 3, 10.0 - 1.0 / 3 - 1.0};
  for (std::size_t i = 0; i < column.size(); ++i) EXPECT_NEAR(column[i]->points[0].x, expected[i], 1e-9);
}

// Whether a line crosses or touches a text's box (from its baseline up to its height, as long
// as the text), clipped in the text's own frame.
bool crosses(const HostDrawRecord& line, const HostDrawRecord& text) {
  const AcGeVector3d along = text.direction, up = AcGeVector3d::kZAxis.crossProduct(along);
  const double length = host::text::extents(text.text.c_str(), -1, text.raw, text.height, text.widthFactor).x;
  const AcGeVector3d a = line.points[0] - text.points[0], b = line.points[1] - text.points[0];
  double t0 = 0.0, t1 = 1.0;
  auto clip = [&](double from, double to, double low, double high) {
    const double d = to - from;
    if (std::fabs(d) < 1e-12) return from >= low && from <= high;
    double enter = (low - from) / d, leave = (high - from) / d;
    if (enter > leave) std::swap(enter, leave);
    t0 = std::max(t0, enter);
    t1 = std::min(t1, leave);
    return t0 <= t1;
  };
  return clip(a.dotProduct(along), b.dotProduct(along), 0.0, length) &&
         clip(a.dotProduct(up), b.dotProduct(up), 0.0, text.height);
}

// The station table's texts and the labels left of it stand clear of every line: the first
// column off the left border, the last inside the table's end where its neighbour leaves room
// (else after it), the station texts below the base line, the labels in a column as wide as
// the name so that it meets neither the border nor the profile line starting there. Texts
// 1.0 high against the layout's fixed gaps of 1.0.
TEST_F(GradDraw, TheTableAndItsLabelsStandClearOfTheirLines) {
  const struct {
    const char* what;
    std::initializer_list<Tangent> tangents;
    std::size_t ordinates;  // tangent points and the curves' ends
    double lastStation;     // x of the last station
    bool lastInside;
  } cases[] = {
      {"the samples' profile",
       {{0.0, 100.0}, {0.3, 106.0, 5000.0}, {0.6, 100.0, 5000.0}, {0.9, 106.0}},
       8,
       900.0,
       true},
      {"falling from the start", {{0.0, 110.0}, {0.05, 100.0}, {0.1, 104.0}}, 3, 100.0, true},
      {"the last station crowded", {{0.0, 100.0}, {0.1, 101.0}, {0.1015, 101.5}}, 3, 101.5, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TRV_CVGrad grad;
    unitText(grad);
    grad.setGradName("Gradiente Achse 1");
    fill(grad, c.tangents);
    grad.getUserStationMap()[trvv_station_real2sword(0.025)] = {"0+25.00", AcGePoint3d(25, 0, 0), 105.0};
    const Drawn drawn = drawOf(grad);
    std::vector<const HostDrawRecord*> checked;
    double lastX = 0.0;
    for (const HostDrawRecord& text : drawn.texts) {
      const bool column = text.direction.isEqualTo(AcGeVector3d(0, -1, 0));
      if (column) lastX = std::max(lastX, text.points[0].x + text.height);
      if (column || text.points[0].x < 0.0) checked.push_back(&text);
    }
    ASSERT_EQ(checked.size(), 2 * c.ordinates + 2 + 3);
    for (const HostDrawRecord* text : checked)
      for (const HostDrawRecord& line : drawn.lines)
        EXPECT_FALSE(line.points.size() == 2 && crosses(line, *text))
            << text->text << " crossed by (" << line.points[0].x << ", " << line.points[0].y << ") - ("
            << line.points[1].x << ", " << line.points[1].y << ")";
    if (c.lastInside) EXPECT_LE(lastX, c.lastStation);
    // The columns keep a text height apart.
    std::vector<double> xs;
    for (const HostDrawRecord* text : checked)
      if (text->direction.y < 0.0) xs.push_back(text->points[0].x);
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end(), [](double a, double b) { return std::fabs(a - b) < 1e-9; }), xs.end());
    for (std::size_t i = 1; i < xs.size(); ++i) EXPECT_GE(xs[i] - xs[i - 1], 1.0 - 1e-9);
  }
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
