// The parameter records' defaults: the three records with a constructor get theirs, every
// other field starts at zero, so that nothing undefined is ever filed.
#include "TRV_Dorvik.h"

#include <gtest/gtest.h>

namespace {

using namespace TRV_Dorvik;

TEST(MacroParameterRecords, NewRecordsHoldTheirDefaultsAndZeroElsewhere) {
  const ciGeneral general;
  EXPECT_FALSE(general.flag1);
  EXPECT_EQ(general.number1, 1);
  for (const CString* text : {&general.text1, &general.text2, &general.text3}) EXPECT_TRUE(text->IsEmpty());

  const ciReinf reinf;
  EXPECT_EQ(reinf.number1, -1);
  for (double value : {reinf.real1, reinf.real2, reinf.real3, reinf.real4, reinf.real5, reinf.real6, reinf.real7,
                       reinf.real8})
    EXPECT_EQ(value, 0.0);
  EXPECT_FALSE(reinf.flag1 || reinf.flag2);
  EXPECT_TRUE(reinf.text1.IsEmpty());

  const ciValueSet values;
  EXPECT_FALSE(values.flag1 || values.flag2);
  for (double value : values.values) EXPECT_EQ(value, 0.0);

  // The records without a constructor of their own: zero, the same as from literals of zeros.
  EXPECT_EQ(ciGEO(), (ciGEO{0, 0, 0}));
  EXPECT_EQ(ciWDI(), (ciWDI{0, 0, 0}));
  EXPECT_EQ(ciWAB(), (ciWAB{0, 0, 0, 0, 0}));
  EXPECT_EQ(ciWHOE(), (ciWHOE{0, 0, 0, 0, false}));
  EXPECT_EQ(ciWAUS(), (ciWAUS{0, 0, 0, 0, 0, 0, false, false}));
  EXPECT_EQ(ciHook(), (ciHook{0, 0}));
  EXPECT_EQ(ciColumnGeo(), (ciColumnGeo{0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(ciShaftGeo(), (ciShaftGeo{0, 0, 0, 0, 0, 0, false}));
  EXPECT_EQ(ciShaftGeoPump(), (ciShaftGeoPump{0, 0, 0, 0, 0, 0, 0, false}));
  EXPECT_EQ(ciStairConnec(), (ciStairConnec{false, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(ciStairGeo(), (ciStairGeo{0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

// A copy shares nothing with its source: changing the source's text leaves the copy's.
TEST(MacroParameterRecords, ACopyKeepsEveryFieldAndOwnsItsText) {
  ciReinf source;
  source.real1 = 1.0;
  source.number1 = 5;
  source.real7 = 7.0;
  source.real8 = 8.0;
  source.text1 = "B500";
  const ciReinf copy = source;
  EXPECT_EQ(copy, source);
  source.text1.SetAt(0, 'X');
  EXPECT_STREQ(copy.text1, "B500");
}

}  // namespace
