// The leg dimensions of a bar-mark view: the range texts of variable legs per unit and per
// shape form, the derived ranges of the diagonals and of form 29, and the dimensions a view
// draws in a drawing.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../barmarks/BarMarkValueFixture.h"
#include "AcDbDictionary.h"
#include "DrawingEntities.h"
#include "HostRecordingDraw.h"
#include "RecordingReinforcement.h"
#include "TRV_CBarMark.h"
#include "TRV_CDictRcParam.h"
#include "TRV_CExGeoAdds.h"
#include "TRV_CRcBMView.h"
#include "TRV_CRcStyle.h"
#include "gl_tolerances.h"
#include "trv_recordframe.h"
#include "trv_setupaccess.h"

using companion::RecordingViewObject;
using Column = TRV_CRcBMView::StVarColumn;

namespace {

// Shared setup for the tests that need real views: one style stored in the test drawing, a
// companion that hands it out, and a builder for a bar mark with its original view. The tests
// reach the dimension texts either by calling the view's range methods directly or by reading the
// records of a draw.
class BMViewDimension : public BarMarkValueFixture {
 protected:
  void SetUp() override {
    BarMarkValueFixture::SetUp();
    TRV_CRcStyle::rxInit();
    TRV_CDictRcParam::rxInit();
    registerBarClasses();
    // The companion is registered statically and is a member of this fixture, so the registration
    // must not outlive the test; TearDown takes it back.
    TRV_CViewObject::setProtExt(&m_Companion);
    AcDbDictionary* named = nullptr;
    ASSERT_EQ(m_db->getNamedObjectsDictionary(named, AcDb::kForWrite), Acad::eOk);
    m_Style = new TRV_CRcStyle();
    // The dictionary makes the style part of the drawing, which then owns it, and fills the id
    // used by the views. The fixture therefore never deletes the style.
    ASSERT_EQ(named->setAt("DIMS", m_Style, m_StyleId), Acad::eOk);
    named->close();
    m_Style->close();
    m_Companion.initialRc = m_Style;
  }
  void TearDown() override {
    // Cleared first, while the companion still exists, so that no later test reaches a destroyed
    // object through the static pointer.
    TRV_CViewObject::setProtExt(nullptr);
    BarMarkValueFixture::TearDown();
  }

  // An original view of a new 12 mm bar mark of the form, with one dimension per leg.
  TRV_CRcBMView* viewOf(int form, const std::vector<AcGePoint2d>& points,
                        TRV_CNBEnums::HookType startHook = TRV_CNBEnums::kNoHook,
                        const std::vector<double>& bulges = {}) {
    TRV_CExGeoAdds geo;
    geo.setStDiam(12.0);
    geo.setShape(static_cast<TRV_CNBEnums::ShapeForm>(form));
    TRV_CHookValues hooks;
    hooks.m_HookType[0] = startHook;
    geo.setHookValues(hooks);
    TRV_CExDimAdds dims;
    // There is one entry per leg, so n points give n - 1 entries. The caller must pass at least
    // two points, because the first two are read without a check.
    dims.setVecDimValues(std::vector<TRV_CDimValues>(points.size() - 1));
    auto* mark = new TRV_CBarMark(geo, dims, 0.0, "B500B", "", 0, TRV_CNBEnums::kNoBlock, nullptr, 0.024);
    testsupport::appendEntity(m_db->modelSpaceId(), mark);
    auto* view = new TRV_CRcBMView(nullptr, TRV_CViewObject::kOrig_BM, AcGePoint3d(points[0].x, points[0].y, 0.0),
                                   0.0, AcGeVector3d(), 0);
    // Points 0 and 1 are set on the new view, and only those from index 2 on are added as
    // vertices. Bulges follow once all vertices exist.
    view->setPointAt(0, points[0]);
    view->setPointAt(1, points[1]);
    for (unsigned i = 2; i < points.size(); ++i) view->addVertexAt(i, points[i]);
    for (unsigned i = 0; i < bulges.size(); ++i) view->setBulgeAt(i, bulges[i]);
    view->setStyleId(m_StyleId);
    testsupport::appendEntity(m_db->modelSpaceId(), view);
    mark->addViewDBX(view);
    return view;
  }

  // Copies the texts into standard strings, so that a comparison goes by content and a failure
  // prints the whole list.
  static std::vector<std::string> textsOf(const CStringArray& texts) {
    std::vector<std::string> result;
    for (int i = 0; i < texts.GetSize(); ++i) result.emplace_back(static_cast<const char*>(texts[i]));
    return result;
  }

  // The number of entries matters: the range methods write only into texts that exist, and several
  // cases rely on that bound.
  static CStringArray emptyTexts(int n) {
    CStringArray texts;
    texts.SetSize(n);
    return texts;
  }

  RecordingViewObject m_Companion;
  TRV_CRcStyle* m_Style = nullptr;
  AcDbObjectId m_StyleId;
};

// A rising range: first and last follow minimum and maximum. A test of the opposite order has to
// swap first and last itself.
Column column(int leg, double minimum, double maximum, int formwork = 0) {
  Column c;
  c.legsVar = leg;
  c.minimum = minimum;
  c.maximum = maximum;
  c.first = minimum;
  c.last = maximum;
  c.formworkFlag = formwork;
  c.lenStart = minimum;
  c.lenEnd = maximum;
  return c;
}

}  // namespace

TEST(BMViewRangeTexts, RangesAreWrittenInTheUnit) {
  struct Case {
    double minimum;
    double maximum;
    TRV_CNBEnums::Units unit;
    const char* text;
  };
  // In metres, a range from 0.5 to just under 1 reads in hundredths as 50...100, while one that
  // reaches 1.0 reads with two decimals. Inches divide by 0.0254, so 1.0 gives 39.37, written
  // 39.4. A unit outside the handled ones gives an empty text.
  const Case cases[] = {
      {0.5, 0.9999999995, TRV_CNBEnums::kMeter, "-50...100-"},
      {0.9999999996, 1.0, TRV_CNBEnums::kMeter, "-1.00...1.00-"},
      {1.2, 1.8, TRV_CNBEnums::kCentimeter, "-120...180-"},
      {1.2, 1.8, TRV_CNBEnums::kMillimeter, "-1200...1800-"},
      {1.0, 2.0, TRV_CNBEnums::kInch, "-39.4...78.7-"},
      {1.0, 2.0, static_cast<TRV_CNBEnums::Units>(7), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_STREQ(TRV_CRcBMView::getStVarRangeText(c.minimum, c.maximum, c.unit), c.text);
  }
}

TEST_F(BMViewDimension, EachVariableLegWritesItsRangeIntoItsDimensionText) {
  struct Case {
    const char* what;
    int form;
    TRV_CNBEnums::HookType hook;
    Column column;
    std::vector<std::string> texts;
  };
  // All rows use the same bar of three legs and four empty texts, so only form, hook and column
  // decide which text is filled. For form 7, leg 2 lands in text 1 without a hook and in text 2
  // with a start hook. Leg 4 has no text, as the last index is 3.
  const Case cases[] = {
      {"form 0, leg 0 goes to text 1", 0, TRV_CNBEnums::kNoHook, column(0, 1.2, 1.8), {"", "-1.20...1.80-", "", ""}},
      {"a plain form keeps the leg", 10, TRV_CNBEnums::kNoHook, column(2, 0.5, 0.8), {"", "", "-50...80-", ""}},
      {"one length is no range", 10, TRV_CNBEnums::kNoHook, column(1, 1.5, 1.5), {"", "", "", ""}},
      {"unless a formwork gives it", 10, TRV_CNBEnums::kNoHook, column(1, 1.5, 1.5, 1), {"", "-1.50...1.50-", "", ""}},
      {"form 7 without a hook", 7, TRV_CNBEnums::kNoHook, column(2, 1.2, 1.8), {"", "-1.20...1.80-", "", ""}},
      {"form 7 with a start hook", 7, TRV_CNBEnums::kAngleHook, column(2, 1.2, 1.8), {"", "", "-1.20...1.80-", ""}},
      {"beyond the texts nothing", 10, TRV_CNBEnums::kNoHook, column(4, 1.2, 1.8), {"", "", "", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TRV_CRcBMView* view = viewOf(c.form, {{0, 1}, {0, 0}, {2, 0}, {2, 1}}, c.hook);
    CStringArray texts = emptyTexts(4);
    view->fillStVarTexts(texts, {c.column});
    EXPECT_EQ(textsOf(texts), c.texts);
  }
  // A range given from the longest bar to the shortest reads in that order.
  TRV_CRcBMView* view = viewOf(10, {{0, 1}, {0, 0}, {2, 0}});
  // Minimum and maximum stay at 1.2 and 1.8; only first and last are swapped, so the expected text
  // shows that these two set the order.
  Column falling = column(0, 1.2, 1.8);
  falling.first = 1.8;
  falling.last = 1.2;
  CStringArray texts = emptyTexts(2);
  view->fillStVarTexts(texts, {falling});
  EXPECT_EQ(textsOf(texts), (std::vector<std::string>{"-1.80...1.20-", ""}));
}

TEST_F(BMViewDimension, ClosedStirrupsAndForm29DeriveFurtherRanges) {
  // A closed form 3 of 2 x 1: the diagonal runs from the varying first leg and the fixed
  // second one.
  TRV_CRcBMView* stirrup = viewOf(3, {{0, 0}, {2, 0}, {2, 1}, {0, 1}, {0, 0}});
  CStringArray texts = emptyTexts(4);
  // With the fixed side of 1.0 the diagonal runs from sqrt(3.25), about 1.80, to sqrt(5), about
  // 2.24. This derived range is expected in text 1.
  stirrup->fillStVarTexts(texts, {column(1, 1.5, 2.0)});
  EXPECT_STREQ(texts[1], TRV_CRcBMView::getStVarRangeText(std::sqrt(1.5 * 1.5 + 1.0), std::sqrt(4.0 + 1.0),
                                                          TRV_CNBEnums::kMeter));
  // Form 29 scales the range of leg 0 by D[3] / D[0] of the mark's dimension values into
  // text 3, and bounds its texts.
  TRV_CRcBMView* form29 = viewOf(29, {{0, 0}, {1, 0}, {1, 1}, {3, 1}, {3, 3}});
  AcArray<double> D;
  form29->getBarMark()->calcDimArray(D);
  // The expected text below reads D[3] and divides by D[0], so the test stops here if either is
  // unusable.
  ASSERT_GE(D.length(), 4);
  ASSERT_GT(D[0], 0.0);
  CStringArray five = emptyTexts(5);
  // Both ends of the range take the same factor: a ratio D[3] / D[0] of 2 would turn 1.0...1.5
  // into 2.00...3.00.
  form29->cDrawStVarDimension25(five, 0, 1.0, 1.5);
  EXPECT_STREQ(five[3], TRV_CRcBMView::getStVarRangeText(D[3] / D[0], 1.5 * D[3] / D[0], TRV_CNBEnums::kMeter));
  // With three entries there is no text 3, so the call must leave the list as it was.
  CStringArray three = emptyTexts(3);
  form29->cDrawStVarDimension25(three, 0, 1.0, 1.5);
  EXPECT_EQ(textsOf(three), (std::vector<std::string>{"", "", ""}));
}

TEST_F(BMViewDimension, AnOriginalViewDimensionsItsLegsInTheStyleUnit) {
  struct Case {
    TRV_CNBEnums::Units unit;
    std::vector<std::string> texts;
  };
  // The leg of 0.8 reads 80 in both units, since metres below 1 are written in hundredths. Only
  // the leg of 2.4 tells the units apart.
  for (const Case& c : {Case{TRV_CNBEnums::kMeter, {"-80-", "-2.40-"}}, Case{TRV_CNBEnums::kCentimeter, {"-80-", "-240-"}}}) {
    SCOPED_TRACE(c.texts[1]);
    TRV_CRcStyle* style = nullptr;
    // The style was closed in SetUp, so it is opened for write to change the unit and closed again
    // before the view draws with it.
    ASSERT_EQ(acdbOpenObject(style, m_StyleId, AcDb::kForWrite), Acad::eOk);
    style->setUnit(c.unit);
    style->close();
    TRV_CRcBMView* view = viewOf(18, {{0.0, 0.8}, {0.0, 0.0}, {2.4, 0.0}});
    HostRecordingViewportDraw draw;
    view->nextWdNoBlock();  // the label's texts are not the ones counted here
    view->viewportDraw(&draw);
    std::vector<std::string> texts;
    // Dimension texts are recognised by their leading dash and kept in drawing order, which the
    // comparison also checks.
    for (const HostDrawRecord& r : draw.records())
      if (r.kind == HostDrawPrimitive::kText && !r.text.empty() && r.text[0] == '-') texts.push_back(r.text);
    EXPECT_EQ(texts, c.texts);
  }
}

TEST_F(BMViewDimension, DimensionTextsStayReadableInATurnedView) {
  // The leg of 2.40 runs along X: in a view turned half round its text runs back along it.
  TRV_CRcBMView* view = viewOf(18, {{0.0, 0.8}, {0.0, 0.0}, {2.4, 0.0}});
  for (const double turn : {0.0, GL_PI}) {
    SCOPED_TRACE(turn);
    ASSERT_EQ(trv_setSetupAngToSetup(turn, nullptr), Acad::eOk);
    HostRecordingViewportDraw draw;
    view->nextWdNoBlock();  // the label's texts are not the ones counted here
    view->viewportDraw(&draw);
    int found = 0;
    for (const HostDrawRecord& r : draw.records()) {
      if (r.kind != HostDrawPrimitive::kText || r.text != "-2.40-") continue;
      ++found;
      // Comparing with 0.0 exactly works because the value comes unchanged from the list above.
      EXPECT_NEAR(r.direction.x, turn == 0.0 ? 1.0 : -1.0, 1e-9);
    }
    // Without this count the direction check would pass unnoticed if the text were never drawn.
    EXPECT_EQ(found, 1);
  }
}

TEST_F(BMViewDimension, ASpiralShowsOneDimensionItsDiameter) {
  // Two half circles of a spiral 1.00 across, with a dimension entry for each.
  TRV_CRcBMView* view = viewOf(12, {{0.0, 0.0}, {1.0, 0.0}, {0.0, 0.0}}, TRV_CNBEnums::kNoHook, {1.0, 1.0});
  HostRecordingViewportDraw draw;
  view->nextWdNoBlock();  // the label's texts are not the ones counted here
  view->viewportDraw(&draw);
  std::vector<std::string> texts;
  // Unlike the leg tests, this keeps every text that is not empty, so a second dimension of
  // whatever form would fail the comparison.
  for (const HostDrawRecord& r : draw.records())
    if (r.kind == HostDrawPrimitive::kText && !r.text.empty()) texts.push_back(r.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"-1.00-"}));
}
