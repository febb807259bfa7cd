// Lap-length labels: the number a lap prints as, where the label stands round its anchor,
// laps that are no laps, the minimum lap of polygonal fields and the user's offsets.
#include "trv_meshlaplength.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <string>
#include <vector>

#include "HostRecordingDraw.h"
#include "MeshStyleDrawing.h"
#include "TRV_CMeshPlaced.h"

namespace {

TEST(LapLengthText, ALapPrintsInTheStylesUnitWithoutSign) {
  struct Case {
    double lap;
    TRV_CNBEnums::Units unit;
    int precision;
    const char* text;
  };
  const std::vector<Case> cases = {
      {0.5, TRV_CNBEnums::kMeter, 0, "50"},
      {0.505, TRV_CNBEnums::kMeter, 1, "50.5"},
      {0.505, TRV_CNBEnums::kMeter, 0, "51"},  // rounded by the format
      {0.505, TRV_CNBEnums::kMillimeter, 1, "505"},
      {0.5055, TRV_CNBEnums::kMillimeter, 1, "506"},  // never a decimal
      {-0.25, TRV_CNBEnums::kMeter, 0, "25"},
      {0.5, TRV_CNBEnums::kInch, 1, "19.7"},
      {0.3, TRV_CNBEnums::kCentimeter, 1, "30"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(std::string(trvLapLengthText(c.lap, c.unit, c.precision)), c.text);
  }
}

struct Label {
  std::string text;
  AcGePoint3d at;
};

// Two rows of two sheets, 2 wide and 3 long, without offsets; texts 1 high, so "50" is
// 1.2 wide. A drawing of scale 1:1000 keeps the heights.
class LapLength : public MeshStyleDrawing {
 protected:
  void SetUp() override {
    MeshStyleDrawing::SetUp();
    for (int kind = 0; kind < TRV_CMeshStyle::kNrOfTexts; ++kind) m_style.getMSText(kind).m_Height = 1.0;
    m_field.resize(2);
    const double length = 3.0, width = 2.0;
    for (int row = 0; row < 2; ++row) {
      m_field[row].resize(2);
      for (int i = 0; i < 2; ++i) m_field[row][i]->initGeoPL(nullptr, &length, &width);
    }
  }
  void sheetAt(int row, int i, double x) {
    const AcGeVector2d offset(x, 0.0);
    m_field[row][i]->initGeoPL(&offset, nullptr, nullptr);
  }
  std::vector<Label> draw(int dir, int row, TRV_CNBEnums::CornerPT corner, int* state = nullptr) {
    HostRecordingWorldDraw recording;
    drawLapLength(&recording, *m_field[0][0], AcGePoint3d(10, 0, 0), corner, dir, row, state);
    std::vector<Label> labels;
    for (const HostDrawRecord& record : recording.records())
      if (record.kind == HostDrawPrimitive::kText && !record.text.empty())
        labels.push_back({record.text, record.points[0]});
    return labels;
  }
};

TEST_F(LapLength, TheLabelStandsAtItsCornerOfTheLap) {
  struct Case {
    const char* name;
    double secondSheet;  // its offset along the row
    int corner;
    const char* text;
    AcGePoint3d at;
  };
  const std::vector<Case> cases = {
      // lap 0.5: x = lap/2 - w/2 = -0.35, y = 0.2 or -1.2 text heights
      {"above, at the start", 1.5, 0, "50", {9.65, 0.2, 0}},
      {"below, at the start", 1.5, 1, "50", {9.65, -1.2, 0}},
      {"above, at the end", 1.5, 2, "50", {9.15, 0.2, 0}},
      {"centred", 1.5, 5, "50", {9.65, -0.5, 0}},
      // lap -0.3 prints 30; corner 0 turns into 3: x = -0.15 - 0.6, y = -1.2
      {"a negative lap mirrors the corner", 2.3, 0, "30", {9.25, -1.2, 0}},
      {"a lap of more than half the width is none", -0.5, 0, nullptr, {}},
      {"no lap", 2.0, 0, nullptr, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sheetAt(0, 1, c.secondSheet);
    m_field.resetLapLengthCounter();
    const std::vector<Label> labels = draw(0, 0, static_cast<TRV_CNBEnums::CornerPT>(c.corner));
    if (c.text == nullptr) {
      EXPECT_TRUE(labels.empty());
      continue;
    }
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0].text, c.text);
    EXPECT_TRUE(labels[0].at.isEqualTo(c.at)) << labels[0].at.x << " " << labels[0].at.y;
  }
}

TEST_F(LapLength, EachLabelOfAPassTakesTheNextOffsetAndAddsOneWhereNoneIsKept) {
  sheetAt(0, 1, 1.5);
  m_field.lapLengthVecAdd();
  m_field.getLapLengthVecNc(0).set(1, 1, 0);
  const std::vector<Label> first = draw(0, 0, static_cast<TRV_CNBEnums::CornerPT>(0));
  const std::vector<Label> second = draw(0, 0, static_cast<TRV_CNBEnums::CornerPT>(0));
  ASSERT_EQ(first.size(), 1u);
  ASSERT_EQ(second.size(), 1u);
  EXPECT_TRUE(first[0].at.isEqualTo(AcGePoint3d(10.65, 1.2, 0)));
  EXPECT_TRUE(second[0].at.isEqualTo(AcGePoint3d(9.65, 0.2, 0)));
  EXPECT_EQ(m_field.getLapLengthCounter(), 2);
  EXPECT_EQ(m_field.getLapLengthSize(), 2);
}

// Rows 3 long, the second 2.7 along: a lap of 0.3 between them.
TEST_F(LapLength, APolygonalFieldShowsItsMinimumLapBetweenRowsOnce) {
  m_field[1].setDisplacement(AcGeVector3d(0, 2.7, 0));
  m_field.setMinLapLength(1, 0.25);
  m_field.setRectangular(0);
  m_field.getPolyMeshDataNc().setDrawExcess(1);  // no outline test
  int state = 0;
  std::vector<Label> labels = draw(1, 1, static_cast<TRV_CNBEnums::CornerPT>(0), &state);
  ASSERT_EQ(labels.size(), 1u);
  EXPECT_EQ(labels[0].text, "25");
  EXPECT_EQ(state, 1);
  EXPECT_TRUE(draw(1, 1, static_cast<TRV_CNBEnums::CornerPT>(0), &state).empty());
  // A rectangular field shows the lap itself, every time; a row that is not there nothing.
  m_field.setRectangular(1);
  state = 0;
  labels = draw(1, 1, static_cast<TRV_CNBEnums::CornerPT>(0), &state);
  ASSERT_EQ(labels.size(), 1u);
  EXPECT_EQ(labels[0].text, "30");
  EXPECT_EQ(state, 0);
  EXPECT_TRUE(draw(1, 2, static_cast<TRV_CNBEnums::CornerPT>(0)).empty());
  EXPECT_TRUE(draw(1, 0, static_cast<TRV_CNBEnums::CornerPT>(0)).empty());
}

TEST_F(LapLength, ALabelOutsideAPolygonalFieldIsNotDrawnAndTakesNoOffset) {
  sheetAt(0, 1, 1.5);
  m_field.setRectangular(0);
  m_field.getPolyMeshDataNc().setDrawExcess(0);  // the outline holds the labels
  AcDbPolyline& outline = m_field.getPurePolyMeshNc();
  const AcGePoint2d far[4] = {{100, 100}, {110, 100}, {110, 110}, {100, 110}};
  for (unsigned i = 0; i < 4; ++i) outline.addVertexAt(i, far[i]);
  outline.setClosed(Adesk::kTrue);
  EXPECT_TRUE(draw(0, 0, static_cast<TRV_CNBEnums::CornerPT>(0)).empty());
  EXPECT_EQ(m_field.getLapLengthCounter(), 0);
  // Inside it the label shows.
  const AcGePoint2d round[4] = {{0, -10}, {20, -10}, {20, 10}, {0, 10}};
  for (unsigned i = 0; i < 4; ++i) outline.setPointAt(i, round[i]);
  EXPECT_EQ(draw(0, 0, static_cast<TRV_CNBEnums::CornerPT>(0)).size(), 1u);
}

}  // namespace
