// What a bar mark reads of its laying lines: the sum of bar counts above its bending entry,
// worked out by hand from the counts and multipliers of its layings, and the running metres
// of its VE bars with and without running-metre frames.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

#include "AcDbLine.h"
#include "BarMarkValueFixture.h"
#include "DrawingEntities.h"
#include "RecordingReinforcement.h"
#include "TRV_CBarMark.h"
#include "TRV_CCPRMFrame.h"
#include "TRV_CRcSLView.h"
#include "trv_recordframe.h"

namespace {

// A laying line whose bar count and multiplier-area factor are given: the layings do not
// count their bars yet. The count is only answered to the arguments the sum asks with.
class CountedLine : public TRV_CRcSLView {
 public:
  CountedLine(double bars, long areaFactor) : m_bars(bars), m_areaFactor(areaFactor) {}
  double getRealNumberOfBars(int withMultiplierArea, int withMultiplier) const override {
    return withMultiplierArea == 0 && withMultiplier == 0 ? m_bars : 1000.0;
  }
  long getMulti() const override { return m_areaFactor; }

 private:
  double m_bars;
  long m_areaFactor;
};

struct Laying {
  double bars;
  long areaFactor = 1;
  int multiplier = 1;
  int drawNrOfBars = 1;
  int drawTextBlock = 1;
};

class BarMarkLayings : public BarMarkValueFixture {
 protected:
  void SetUp() override {
    BarMarkValueFixture::SetUp();
    TRV_CBarMark::rxInit();
    acrxBuildClassHierarchy();
    trvRearmReports();
  }
  void TearDown() override {
    TRV_CCPRMFrame::ms_AllCPRMFramesMDI.get().clear();
    BarMarkValueFixture::TearDown();
  }
  AcDbObjectId append(AcDbEntity* entity) { return testsupport::appendEntityId(m_db->modelSpaceId(), entity); }

  // A mark in model space whose children are the given layings.
  TRV_CBarMark* markWith(const std::vector<Laying>& layings) {
    auto* made = new TRV_CBarMark();
    for (const Laying& l : layings) {
      auto* line = new CountedLine(l.bars, l.areaFactor);
      int multiplier = l.multiplier;
      line->initNonGeoSL(nullptr, &multiplier, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                         nullptr, nullptr, nullptr);
      line->setDrawNrOfBars(l.drawNrOfBars);
      line->setDrawTextBlock(l.drawTextBlock);
      made->getChildIdsNc().append(append(line));
    }
    append(made);
    return made;
  }

  static CString demerge(const TRV_CBarMark& mark) {
    CString text;
    mark.getSumDemerge(text);
    return text;
  }
};

// By hand: each laying puts its count in once per unit of (area factor x its multiplier);
// equal counts group as k*c in ascending order, and a text of one count alone is dropped.
TEST_F(BarMarkLayings, SumOfBarCountsAsWorkedOutByHand) {
  struct Case {
    const char* expected;
    std::vector<Laying> layings;
  };
  const Case cases[] = {
      {"3+2*5=", {{5.0}, {3.0}, {5.0}}},
      {"", {{7.0}}},                                 // one count alone: nothing to add up
      {"3*4=", {{4.0, 3}}},                          // area factor 3
      {"3*4=", {{4.0, 1, 3}}},                       // its own multiplier 3
      {"4*2+6*4=", {{2.0, 2, 2}, {4.9, 3, 2}}},      // 2x2 twos, 3x2 fours (4.9 truncated)
      {"2*3=", {{3.0}, {3.0}, {8.0, 1, 1, 0}}},      // the 8 does not show its number of bars
      {"2*3=", {{3.0}, {3.0}, {8.0, 1, 1, 1, 0}}},   // nor does a laying without text block
      {"", {{0.0}, {-2.0}, {NAN}, {5.0}}},           // no bars, or no count: none written
      {"2+9=", {{2.0}, {9.0}, {6.0, 0}, {6.0, 1, -2}}},  // a multiplier not above 0 adds none
      {"", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_STREQ(demerge(*markWith(c.layings)), c.expected);
  }
  EXPECT_EQ(boxes(), 0u);
}

// A multiplier of ten thousand million is one group, not as many entries; children that are
// null, erased or not laying lines are passed over.
TEST_F(BarMarkLayings, LargeMultipliersAndChildrenThatAreNoLayings) {
  EXPECT_STREQ(demerge(*markWith({{4.0, 100000, 100000}})), "10000000000*4=");

  TRV_CBarMark* mark = markWith({{3.0}, {5.0}, {5.0}});
  mark->getChildIdsNc().append(AcDbObjectId::kNull);
  mark->getChildIdsNc().append(append(new AcDbLine()));
  {
    // Only the companion erases a laying view.
    companion::InstalledViewObject views;
    AcDbObject* opened = nullptr;
    ASSERT_EQ(acdbOpenObject(opened, mark->getChildIds()[1], AcDb::kForWrite), Acad::eOk);
    ASSERT_EQ(opened->erase(), Acad::eOk);
    ASSERT_EQ(opened->close(), Acad::eOk);
  }
  EXPECT_STREQ(demerge(*mark), "3+5=");
}

// Without frames the mark's own running metres answer and the flag is cleared. With frames
// every laying line of a counting type is asked; a laying outside every frame measures
// nothing, so the sum is 0 and the mark's own running metres answer again.
TEST_F(BarMarkLayings, RunningMetresWithoutAndWithFrames) {
  std::vector<Laying> layings(3, Laying{1.0});
  TRV_CBarMark* mark = markWith(layings);
  const TRV_CRcEnums::LayingType types[] = {TRV_CRcEnums::kLT_BV1, TRV_CRcEnums::kLT_S1S,
                                            TRV_CRcEnums::kLT_Spiral};
  for (int i = 0; i < 3; ++i) {
    AcDbObject* opened = nullptr;
    ASSERT_EQ(acdbOpenObject(opened, mark->getChildIds()[i], AcDb::kForWrite), Acad::eOk);
    TRV_CRcEnums::LayingType type = types[i];
    static_cast<TRV_CRcSLView*>(opened)->initNonGeoSL(nullptr, nullptr, nullptr, nullptr, &type, nullptr,
                                                      nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    ASSERT_EQ(opened->close(), Acad::eOk);
  }
  TRV_CCPRMFrame frame;
  for (const bool frames : {false, true}) {
    SCOPED_TRACE(frames);
    if (frames) TRV_CCPRMFrame::ms_AllCPRMFramesMDI.get().insert(&frame);
    int flag = -1;
    std::map<double, int> lengths;
    EXPECT_EQ(mark->getVE_CM(&flag, &lengths), TRV_CBarMark::kUnset);
    EXPECT_EQ(flag, 0);
    EXPECT_TRUE(lengths.empty());
    EXPECT_EQ(mark->getVE_CM(nullptr, nullptr), TRV_CBarMark::kUnset);
  }
  TRV_CCPRMFrame::ms_AllCPRMFramesMDI.get().clear();
  EXPECT_EQ(boxes(), 0u);
}

}  // namespace
