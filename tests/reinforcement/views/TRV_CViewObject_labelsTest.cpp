// The label texts of bar-mark views: the diameter sign with the host's code, count and
// diameter of each view type, the length in the style's unit with the material when it
// differs from the drawing's steel grade.
#include <gtest/gtest.h>

#include "LabelViewFixture.h"

namespace {

constexpr int kA2 = 18;

using Labels = LabelViewFixture;

}  // namespace

// diamSignText is static, so this runs without the fixture. Only the first sign byte is replaced:
// two sign bytes give "%%c" followed by the second one unchanged. Of the twelve letters after the
// sign only ten remain. That input is written as two adjacent literals because a hex escape would
// otherwise take in the letters a to f that follow it.
TEST(LabelTexts, DiameterSignGetsTheHostCodeInPlaceOfItsFirstSignByte) {
  struct Case {
    const char* sign;
    const char* text;
  } cases[] = {
      {"\xF8", "%%c"},
      {"D\xF8", "D%%c"},
      {"Dm", "Dm"},  // no sign byte: unchanged
      {"\xF8" "abcdefghijkl", "%%cabcdefghij"},  // at most ten characters after it
      {"\xF8\xF8", "%%c\xF8"},
      {"", ""},
  };
  for (const Case& c : cases)
    EXPECT_STREQ(TRV_CViewObject::diamSignText(c.sign), c.text) << c.sign;
}

// The bar count loses its fraction without rounding, so 12.9 bars read 12. The text after the
// diameter appears on the original view only; the copy, VE and formwork rows set " BSt" and expect
// it to be absent.
TEST_F(Labels, CountAndDiameterFollowTheViewType) {
  struct Case {
    const char* what;
    double bars;
    short addNumber;
    TRV_CViewObject::ViewType type;
    const char* afterDiameter;
    const char* text;
  } cases[] = {
      {"real count truncated", 12.9, 0, TRV_CViewObject::kOrig_BM, "", " 12%%c16"},
      {"no bars", 0.0, 0, TRV_CViewObject::kOrig_BM, "", " 0%%c16"},
      {"add number", 8.0, 2, TRV_CViewObject::kOrig_BM, "", " 8 (+2)%%c16"},
      {"text after the diameter", 8.0, 0, TRV_CViewObject::kOrig_BM, " BSt", " 8%%c16 BSt"},
      {"copy: copy text and label", 8.0, 0, TRV_CViewObject::kCopy_BM, " BSt", "Kopie a12"},
      {"VE: VE text and diameter", 8.0, 0, TRV_CViewObject::kVE_BM, " BSt", " VE%%c16"},
      {"formwork", 8.0, 0, TRV_CViewObject::kFormwork_BM, " BSt", " 8%%c16"},
  };
  // Both texts stay set for all rows, so the original and formwork rows also show that neither
  // leaks into their label.
  m_Style->setBMCopyText("Kopie");
  m_Style->setVEText("VE");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m_Style->setTextAfterDiam(c.afterDiameter);
    // markOf has to run before the view is chosen: the kOrig_BM rows read m_Orig, which shows the
    // values just passed in, while the other rows build a new view on the returned mark.
    CountedBarMark* mark = markOf(kA2, 16.0, c.bars, c.addNumber);
    const TRV_CRcBMView* view =
        c.type == TRV_CViewObject::kOrig_BM ? m_Orig : viewOf(mark, c.type, {{5.0, 0.0}, {6.0, 0.0}});
    EXPECT_STREQ(view->getNrDiamStr(0), c.text);
  }
}

// One bar length is written as 3.20, 320 and 3200: two decimals in metres, none in the smaller
// units. The unit's name follows only when the display unit is 1. A grade differing only in case,
// "b500b", counts as another material and is appended.
TEST_F(Labels, LengthIsWrittenInTheStyleUnitWithItsTexts) {
  struct Case {
    const char* what;
    TRV_CNBEnums::Units unit;
    int displayUnit;
    const char* material;
    const char* text;
  } cases[] = {
      {"metres", TRV_CNBEnums::kMeter, 0, "B500B", "L=3.20"},
      {"centimetres with the unit", TRV_CNBEnums::kCentimeter, 1, "B500B", "L=320cm"},
      {"millimetres", TRV_CNBEnums::kMillimeter, 0, "B500B", "L=3200"},
      {"another material", TRV_CNBEnums::kMeter, 0, "S235", "L=3.20 S235"},
      {"material compared with case", TRV_CNBEnums::kMeter, 0, "b500b", "L=3.20 b500b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m_Style->setUnit(c.unit);
    m_Style->setDisplayUnit(c.displayUnit);
    CountedBarMark* mark = markOf(kA2, 16.0, 1.0, 0, c.material);
    EXPECT_STREQ(m_Orig->getStrDist(nullptr), c.text);
    // A copy view writes no length at all, even in the rows where the original view also names the
    // material.
    EXPECT_STREQ(viewOf(mark, TRV_CViewObject::kCopy_BM, {{5.0, 0.0}, {6.0, 0.0}})->getStrDist(nullptr), "");
  }
  // Without the companion the mesh parameters' grade decides.
  m_Style->setUnit(TRV_CNBEnums::kMeter);
  TRV_CViewObject::setProtExt(nullptr);
  markOf(kA2, 16.0, 1.0, 0, "S235");
  // Index 2 places the number directly behind "L="; whether a material follows it is left open
  // here.
  EXPECT_EQ(m_Orig->getStrDist(nullptr).Find("3.20"), 2);
}

TEST_F(Labels, BarsWithoutSpiralOrLapHaveNoFreeTextAndNoMultiplier) {
  markOf(kA2, 16.0, 3.0);
  EXPECT_STREQ(m_Orig->getStrText(), "");
  EXPECT_STREQ(m_Orig->getStrMult(), "");
  // The grade is available from the view even when it equals the drawing's and the length text
  // therefore omits it.
  EXPECT_STREQ(m_Orig->getMaterial(), "B500B");
}
