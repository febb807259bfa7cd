// What a variable-length table measures with its bar mark (bar lengths per shape form, the
// mean length and counts, row labels, caption letters, number formats), what it lists, and
// the table it draws from those values.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BarMarkValueFixture.h"
#include "DrawingEntities.h"
#include "HostCommandLine.h"
#include "HostRecordingDraw.h"
#include "HostTextMetrics.h"
#include "RecordingReinforcement.h"
#include "TRV_CAcMeshField.h"
#include "TRV_CBarMark.h"
#include "TRV_COStream.h"
#include "TRV_CRcBMStVar.h"
#include "TRV_CRcBMView.h"
#include "TRV_CRcParam.h"
#include "TRV_CRcSLView.h"
#include "TRV_CRcStyle.h"

namespace {

struct Vertex {
  double x, y;
};

// A bar-mark view whose drawing style is given: the views do not look up their styles yet.
class StyledView : public TRV_CRcBMView {
 public:
  StyledView(const TRV_CRcStyle* style) : TRV_CRcBMView(kOrig_BM), m_style(style) {}
  const TRV_CRcStyle* getRcStyle() const override { return m_style; }

 private:
  const TRV_CRcStyle* m_style;
};

// A laying line that counts `bars` bars `multi` times over.
class CountedLaying : public TRV_CRcSLView {
 public:
  CountedLaying(double bars, double multi, const char* group) : m_bars(bars), m_multi(multi) { setGroup(group); }
  double getRealNumberOfBars(int, int) const override { return m_bars; }
  double getRealMulti(const CString&) const override { return m_multi; }

 private:
  double m_bars, m_multi;
};

struct Column {
  short legsVar;
  std::vector<double> lengths;
};

class StVarLengths : public BarMarkValueFixture {
 protected:
  void SetUp() override {
    BarMarkValueFixture::SetUp();
    registerBarAndTableClasses();
  }
  AcDbObjectId append(AcDbEntity* entity) { return testsupport::appendEntityId(m_db->modelSpaceId(), entity); }

  // A mark "label" of the shape with one original view through the vertices (no hooks), and
  // its table of the columns and rows (bars, additional bars) placed at the origin.
  TRV_CRcBMStVar* table(int shape, std::initializer_list<Vertex> vertices, const std::vector<Column>& columns,
                        const std::vector<std::pair<short, short>>& rows, const char* label = "7") {
    auto* view = new StyledView(&m_style);
    view->reset(Adesk::kFalse, 0);
    unsigned i = 0;
    for (const Vertex& v : vertices) view->addVertexAt(i++, AcGePoint2d(v.x, v.y));
    const AcDbObjectId viewId = append(view);
    // The mark and its table know each other, as the companion makes them.
    auto* made = new TRV_CRcBMStVar(nullptr, static_cast<short>(rows.size()), AcGePoint3d(0, 0, 0));
    append(made);
    TRV_CExGeoAdds geo;
    geo.setStDiam(10.0);
    geo.setShape(static_cast<TRV_CNBEnums::ShapeForm>(shape));
    m_mark = new TRV_CBarMark(geo, TRV_CExDimAdds(), 0.0, "", "", 0, TRV_CNBEnums::kNoBlock, made);
    m_mark->setLabelSubLabel({label, ""});
    m_mark->getViewIdsNc().append(viewId);
    made->setBarMarkId(append(m_mark));
    for (const Column& c : columns) {
      TRV_CStVarLeg column(c.legsVar, 0.0, 0.0);
      column.setLegLength(static_cast<int>(c.lengths.size()));
      for (std::size_t r = 0; r < c.lengths.size(); ++r) column.setLeg(static_cast<int>(r), c.lengths[r]);
      made->getColumnsNc().push_back(column);
    }
    for (std::size_t r = 0; r < rows.size(); ++r) {
      made->getNumRowNc(static_cast<int>(r)).m_Number = rows[r].first;
      made->getNumRowNc(static_cast<int>(r)).m_NumAdds = rows[r].second;
    }
    return made;
  }

  // The demonstration: an A2 whose leg A is 0.30 and whose leg B varies 1.20/1.35/1.50 over
  // rows of 4, 4 (+2) and 3 bars.
  TRV_CRcBMStVar* demo() {
    return table(18, {{0, 0.3}, {0, 0}, {1.2, 0}}, {{1, {1.20, 1.35, 1.50}}}, {{4, 0}, {4, 2}, {3, 0}});
  }

  // The non-empty texts drawn in one viewport draw, in drawing order.
  static std::vector<HostDrawRecord> texts(TRV_CRcBMStVar& table) {
    HostRecordingViewportDraw draw;
    table.viewportDraw(&draw);
    std::vector<HostDrawRecord> result;
    for (const HostDrawRecord& record : draw.records())
      if (record.kind == HostDrawPrimitive::kText && !record.text.empty()) result.push_back(record);
    return result;
  }

  TRV_CRcStyle m_style;
  TRV_CBarMark* m_mark = nullptr;
};

// The demonstration by hand: the bars measure 0.30 + B, that is 1.50, 1.65 and 1.80 m; with
// the additional bars 4 + 6 + 3 = 13 bars of 21.3 m together, a mean of 1.638 m.
TEST_F(StVarLengths, TheDemonstrationTableMeasuresAsWorkedOutByHand) {
  TRV_CRcBMStVar* t = demo();
  EXPECT_NEAR(t->getSumLength(0), 1.50, 1e-12);
  EXPECT_NEAR(t->getSumLength(1), 1.65, 1e-12);
  EXPECT_NEAR(t->getSumLength(2), 1.80, 1e-12);
  EXPECT_NEAR(t->calcMidLen(nullptr), 21.3 / 13.0, 1e-12);
  const double step = 0.05;
  EXPECT_NEAR(t->calcMidLen(&step), 1.65, 1e-12);
  EXPECT_EQ(t->getNumBars(), 11);
  EXPECT_EQ(t->getAllAddNumber(), 2);
  // The mark counts its table's additional bars and measures its mean length.
  EXPECT_EQ(m_mark->getAllAddNumber(), 2);
  EXPECT_NEAR(m_mark->getLengthInM(nullptr, false), 21.3 / 13.0, 1e-12);
}

// The mark's original view dimensions the varying leg B by its range and counts the table's
// additional bars in its label.
TEST_F(StVarLengths, TheOriginalViewShowsTheRangeAndTheAdditionalBars) {
  demo();
  TRV_CRcBMView* view = nullptr;
  ASSERT_EQ(acdbOpenObject(view, m_mark->getBMOrig()->objectId(), AcDb::kForWrite), Acad::eOk);
  view->setBarMarkId(m_mark->objectId());
  view->close();
  CStringArray texts;
  texts.Add("");
  texts.Add("");
  view->cDrawStVarDimension(texts);
  EXPECT_STREQ(texts[0], "");
  EXPECT_STREQ(texts[1], "-1.20...1.50-");
  EXPECT_NE(std::string(view->getNrDiamStrBarMark()).find(" (+2)"), std::string::npos);
}

// Rows without bars give no mean (0.0, not a division by zero); counts past 32767 still
// weigh right; a damaged column without a row's length counts that leg as 0.
TEST_F(StVarLengths, TheMeanLengthOfEmptyLargeAndDamagedTables) {
  const std::initializer_list<Vertex> a2 = {{0, 0.3}, {0, 0}, {1.2, 0}};
  EXPECT_DOUBLE_EQ(table(18, a2, {{1, {1.2}}}, {{0, 0}})->calcMidLen(nullptr), 0.0);
  EXPECT_NEAR(table(18, a2, {{1, {1.2, 1.5}}}, {{30000, 0}, {30000, 0}})->calcMidLen(nullptr), 1.65, 1e-9);
  EXPECT_NEAR(table(18, a2, {{1, {1.2}}}, {{30000, 30000}})->calcMidLen(nullptr), 1.5, 1e-9);
  // (2 bars, 1 m) and (1 bar plus 1 additional, 2 m) of a straight bar: 1.5 m.
  EXPECT_NEAR(table(17, {{0, 0}, {0.5, 0}}, {{0, {1.0, 2.0}}}, {{2, 0}, {1, 1}})->calcMidLen(nullptr), 1.5, 1e-12);
  TRV_CRcBMStVar* damaged = table(18, a2, {{1, {1.2}}}, {{1, 0}, {1, 0}});
  EXPECT_NEAR(damaged->getSumLength(1), 0.3, 1e-12);
}

// By hand: a B1 of legs 0.1, 0.2, 0.3, 0.4, 0.5 with B = 1.0 from the table counts
// 0.1 + 2 x 1.0 + 2 x 0.3 = 2.7; a B3 (runs A and D 0.3 of the inclines beside the middle leg
// C 1.0, their rise B 0.25 on the drawing, 0.4 from the table) measures
// sqrt(0.3^2 + 0.4^2) + 1.0 + sqrt(0.3^2 + 0.4^2) = 2.0.
TEST_F(StVarLengths, LegWeightsAndTheB3Formula) {
  TRV_CRcBMStVar* b1 =
      table(0, {{0, 0}, {0.1, 0}, {0.1, 0.2}, {0.4, 0.2}, {0.4, 0.6}, {0.9, 0.6}}, {{1, {1.0}}}, {{1, 0}});
  EXPECT_NEAR(b1->getSumLength(0), 2.7, 1e-8);
  TRV_CRcBMStVar* b3 = table(2, {{0, 0}, {0.3, 0.25}, {1.3, 0.25}, {1.6, 0}}, {{1, {0.4}}}, {{1, 0}});
  EXPECT_NEAR(b3->getSumLength(0), 2.0, 1e-8);
}

TEST_F(StVarLengths, LabelsLettersAndFormats) {
  TRV_CRcBMStVar* t = table(17, {{0, 0}, {1, 0}}, {{0, {1.0, 1.0, 1.0}}}, {{1, 0}, {1, 0}, {1, 0}}, "12");
  EXPECT_EQ(std::string(t->getLabel(0)), "12.1");
  EXPECT_EQ(std::string(t->getLabel(2)), "12.3");
  EXPECT_EQ(std::string(t->getStrPartTable()), "%5.2f");
  m_style.setStVarPrecision(3);
  EXPECT_EQ(std::string(t->getStrSumTable()), "%6.3f");
  struct Letter {
    int leg, shape;
    const char* text;
  };
  const Letter letters[] = {{0, 7, "C"}, {0, 8, "1"}, {9, 39, "10"}, {1, 0, "B"}, {0, 27, "B"},
                            {1, 27, "D"}, {3, 30, "C"}, {4, 35, "E"}, {5, 35, "F"}};
  for (const Letter& l : letters)
    EXPECT_EQ(std::string(getLegAsStr(l.leg, static_cast<TRV_CNBEnums::ShapeForm>(l.shape))), l.text)
        << l.leg << " " << l.shape;
  CString left = "x", right = "y";
  getSidesBesideDiagonal(static_cast<TRV_CNBEnums::ShapeForm>(3), left, right);
  EXPECT_EQ(std::string(left) + std::string(right), "BC");
  getSidesBesideDiagonal(static_cast<TRV_CNBEnums::ShapeForm>(0), left, right);
  EXPECT_EQ(std::string(left) + std::string(right), "");
}

TEST_F(StVarLengths, ListsItsPositionCountsAndMeanLength) {
  TRV_CRcBMStVar* t = demo();
  AcDbEntity* opened = nullptr;
  ASSERT_EQ(acdbOpenObject(opened, t->objectId(), AcDb::kForRead), Acad::eOk);
  host::CommandLineCapture output;
  t->list();
  opened->close();
  const std::string text = output.text();
  for (const char* line : {"STVAR-Laying Position 7", "Total number : 11", "Diameter : 10.0 mm",
                           "Middle length : 1.64", "Additional bars : 2", "Layer : 0"})
    EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;
  // The style line needs the view interface.
  EXPECT_EQ(text.find("Steelbar style"), std::string::npos);
  companion::InstalledViewObject viewInterface;
  ASSERT_EQ(acdbOpenObject(opened, t->objectId(), AcDb::kForRead), Acad::eOk);
  host::CommandLineCapture again;
  t->list();
  opened->close();
  EXPECT_NE(again.text().find("Steelbar style : COMPANION_STYLE"), std::string::npos) << again.text();
  // The companion's dump of a table not placed yet.
  TRV_CRcBMStVar unplaced;
  trvBeep << unplaced << endl;
  EXPECT_NE(again.text().find("Insertion point:                not yet defined"), std::string::npos)
      << again.text();
}

// The demonstration's caption row and rows: count and label, B, and the full length.
TEST_F(StVarLengths, TheDemonstrationTableDrawsItsCaptionsAndRows) {
  TRV_CRcBMStVar* t = demo();
  std::vector<std::string> drawn;
  for (const HostDrawRecord& r : texts(*t)) drawn.push_back(r.text);
  const std::vector<std::string> expected = {"Pos.",     "-B-[m]", "-L-[m]", "  4x7.1 ", " 1.20", " 1.50",
                                             "  4(+2)x7.2 ", " 1.35", " 1.65", "  3x7.3 ", " 1.50", " 1.80"};
  EXPECT_EQ(drawn, expected);
}

// A row with additional bars is wider than the sample row the first column is measured by:
// the column takes the widest row, and the rows stand in it left-aligned, so that their counts
// line up and no row runs into the lengths beside it.
TEST_F(StVarLengths, RowsStandInTheirColumnWhateverTheirAdditionalBars) {
  const std::vector<HostDrawRecord> drawn = texts(*demo());
  ASSERT_EQ(drawn.size(), 12u);
  auto width = [](const HostDrawRecord& text) {
    return host::text::extents(text.text.c_str(), -1, text.raw, text.height, text.widthFactor).x;
  };
  for (std::size_t row : {3u, 6u, 9u}) {
    EXPECT_NEAR(drawn[row].points[0].x, drawn[3].points[0].x, 1e-9) << drawn[row].text;
    EXPECT_LT(drawn[row].points[0].x + width(drawn[row]), drawn[row + 1].points[0].x) << drawn[row].text;
  }
  EXPECT_EQ(drawn[6].text, "  4(+2)x7.2 ");
  // The caption stands over the column it heads, as wide as the widest row.
  EXPECT_GE(drawn[0].points[0].x, drawn[3].points[0].x);
  EXPECT_LE(drawn[0].points[0].x + width(drawn[0]), drawn[6].points[0].x + width(drawn[6]));
}

// Laying lines that show their text block and bar count multiply the rows' counts by the sum
// of their multipliers (2 and 3 here); none comes from one that hides its count, counts no
// whole bar or is of another group than the one asked.
TEST_F(StVarLengths, LayingLinesThatShowTheirCountsMultiplyTheRows) {
  TRV_CRcBMStVar* t = demo();
  struct Laying {
    double bars, multi;
    const char* group;
    int showsCount;
  };
  const Laying layings[] = {{5.0, 2.0, "G1", 1}, {5.0, 7.0, "G1", 0}, {0.5, 7.0, "G1", 1}, {3.0, 3.0, "G2", 1}};
  for (const Laying& l : layings) {
    auto* laying = new CountedLaying(l.bars, l.multi, l.group);
    laying->setDrawTextBlock(1);
    laying->setDrawNrOfBars(l.showsCount);
    m_mark->getChildIdsNc().append(append(laying));
  }
  EXPECT_EQ(t->getWdMulti(""), 2 + 3);
  EXPECT_EQ(t->getWdMulti("G1"), 2);
  const std::vector<HostDrawRecord> drawn = texts(*t);
  ASSERT_GT(drawn.size(), 3u);
  EXPECT_EQ(drawn[3].text, " 20x7.1 ");
}

// Columns of legs 2, 0 and 1 show as -A-, -B-, -C- from left to right, each row's values in
// that order.
TEST_F(StVarLengths, CaptionsAndValuesFollowTheCaptionsAlphabetically) {
  TRV_CRcBMStVar* t = table(17, {{0, 0}, {1, 0}}, {{2, {0.33}}, {0, {0.11}}, {1, {0.22}}}, {{1, 0}});
  const std::vector<HostDrawRecord> drawn = texts(*t);
  ASSERT_EQ(drawn.size(), 10u);
  const std::vector<std::string> captions = {drawn[1].text, drawn[2].text, drawn[3].text};
  EXPECT_EQ(captions, (std::vector<std::string>{"-A-[m]", "-B-[m]", "-C-[m]"}));
  EXPECT_LT(drawn[1].points[0].x, drawn[2].points[0].x);
  EXPECT_LT(drawn[2].points[0].x, drawn[3].points[0].x);
  const std::vector<std::string> values = {drawn[6].text, drawn[7].text, drawn[8].text};
  EXPECT_EQ(values, (std::vector<std::string>{" 0.11", " 0.22", " 0.33"}));
  EXPECT_LT(drawn[6].points[0].x, drawn[7].points[0].x);
}

// A C1 with a column for B gets one more slot, F, holding the diagonal of B (0.40 from the
// table) and C (0.32): 0.51; the bar measures A + the diagonal = 0.32 + 0.512 = 0.83.
TEST_F(StVarLengths, DiagonalAndUprightShapesGetTheirComputedColumns) {
  // A C1: the straight leg A 0.32, then the incline of run B (0.5 drawn, 0.4 from the table)
  // and offset C 0.32; its diagonal F is sqrt(0.4^2 + 0.32^2), L = A + F.
  TRV_CRcBMStVar* t = table(3, {{0, 0}, {0.32, 0}, {0.82, -0.32}}, {{1, {0.4}}}, {{1, 0}});
  std::vector<std::string> drawn;
  for (const HostDrawRecord& r : texts(*t)) drawn.push_back(r.text);
  EXPECT_EQ(drawn, (std::vector<std::string>{"Pos.", "-B-[m]", "-F-[m]", "-L-[m]", "  1x7.1 ", " 0.40", " 0.51",
                                             " 0.83"}));
  // A form 29 (inclines A and C of 0.5, rising 0.3, beside the middle leg B 1.0) whose leg A
  // varies gets the upright D beside it, A x d3 / d0: 1.0 x 0.3 / 0.5; its legs count once
  // each: 1.0 + 1.0 + 0.5.
  TRV_CRcBMStVar* upright = table(29, {{-0.4, 0.3}, {0, 0}, {1, 0}, {1.4, 0.3}}, {{0, {1.0}}}, {{1, 0}});
  drawn.clear();
  for (const HostDrawRecord& r : texts(*upright)) drawn.push_back(r.text);
  EXPECT_EQ(drawn, (std::vector<std::string>{"Pos.", "-A-[m]", "-D-[m]", "-L-[m]", "  1x7.1 ", " 1.00", " 0.60",
                                             " 2.50"}));
}

// Not placed, hidden, without bar mark, or while a layout draws before the drawing has
// loaded (then queued): nothing is drawn.
TEST_F(StVarLengths, DrawsNothingWhereThereIsNothingToShow) {
  TRV_CRcBMStVar* hidden = demo();
  hidden->setShowTable(Adesk::kFalse);
  EXPECT_TRUE(texts(*hidden).empty());
  auto* unplaced = new TRV_CRcBMStVar(m_mark, 1, TRV_CRcBMStVar::kNotPlaced);
  append(unplaced);
  EXPECT_TRUE(texts(*unplaced).empty());
  auto* orphan = new TRV_CRcBMStVar(nullptr, 1, AcGePoint3d(0, 0, 0));
  append(orphan);
  EXPECT_TRUE(texts(*orphan).empty());
  TRV_CRcBMStVar* early = demo();
  m_db->setTilemode(Adesk::kFalse);
  if (TRV_CAcMeshField::getLoadComplete() == 0) {
    EXPECT_TRUE(texts(*early).empty());
  }
  TRV_CAcMeshField::setLoadComplete();
  EXPECT_FALSE(texts(*early).empty());
}

}  // namespace
