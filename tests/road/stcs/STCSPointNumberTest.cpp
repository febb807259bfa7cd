// The names of standard cross-section points: complete, database and external forms, names
// taken apart, the enumerator texts of reference and value kinds, the generated points and
// the lookup of a point by name.
#include <gtest/gtest.h>

#include <string>

#include "RoadFixture.h"
#include "STCSPointNumber.h"
#include "TRV_CV164StCrSect.h"
#include "trv_polyline.h"

namespace {

using StcsNames = RoadFixture;

// Checks how a point number turns its flags, number and name into the several name forms, and how
// those forms are read back. Most tests walk a table of cases and compare the getters as
// std::string, so that a failure prints the text and not a pointer. The later tests build whole
// elements, whose constructors derive the point's name and its two reference points from polyline
// and index, and end with a definition searched by name.
std::string str(const CString& text) { return static_cast<const char*>(text); }

// The base is always 7 and "003", so only the three flags can account for a difference between the
// names.
STCSPointNumber flagged(int axis, int grad, int stress) {
  STCSPointNumber number(7, "003", 0, 0);
  number.setBoolAxis(axis);
  number.setBoolGrad(grad);
  number.setBoolStressPoint(stress);
  return number;
}

// The axis flag wins over the gradient flag, and that over the stress-point flag: with all three
// set the name is "Achse". A stress point alone drops the number, giving "003". With no flag,
// number and name are joined by a slash, which the database form leaves out: "7/003" against
// "7003".
TEST_F(StcsNames, TheFlagsDecideTheNameInColumnOrder) {
  const struct {
    int axis, grad, stress;
    const char* complete;
    const char* database;
  } cases[] = {
      {0, 0, 0, "7/003", "7003"},       {1, 1, 1, "Achse", "Achse"},
      {0, 1, 1, "Gradiente", "Gradiente"}, {0, 0, 1, "003", "003"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.complete);
    const STCSPointNumber number = flagged(c.axis, c.grad, c.stress);
    EXPECT_EQ(str(number.getCompleteElemNameAsCString()), c.complete);
    EXPECT_EQ(str(number.getCompleteElemNameAsCStringForQRM()), c.database);
    // Without an at sign the stored external name is not used here: the answer is the database
    // form, "7003" where the stored one is "7/003".
    EXPECT_EQ(str(number.getExternalElemNameAsCStringForQRM()), c.database);
  }
  // The external name was set to the complete name; one with an at sign is answered as it is.
  STCSPointNumber number(7, "003", 0, 0);
  EXPECT_EQ(str(number.getExternalElemNameAsCString()), "7/003");
  number.setExternalElemName("A@3");
  EXPECT_EQ(str(number.getExternalElemNameAsCStringForQRM()), "A@3");
}

TEST_F(StcsNames, ACompleteNameIsTakenApartAndOnlySetsFlags) {
  const struct {
    const char* text;
    int number;
    const char* name;
    int axis, grad, stress;
  } cases[] = {
      {"12/B", 12, "B", 0, 0, 0}, {"7/B", 7, "B", 0, 0, 0},
      // Only the first two characters give the number.
      {"123/B", 12, "B", 0, 0, 0}, {"Achse", 0, "", 1, 0, 0},
      {"Gradiente", 0, "", 0, 1, 0}, {"P1", 0, "P1", 0, 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // A text with a slash is split there, and a text without one that is neither "Achse" nor
    // "Gradiente" becomes a stress point named by the whole text, as "P1" does. The external name
    // keeps the text uncut, so "123/B" stays whole although its number is read as 12.
    const STCSPointNumber number(c.text, 0, 0);
    EXPECT_EQ(number.getNumberOfPL(), c.number);
    EXPECT_EQ(str(number.getElemNameAsCString()), c.name);
    EXPECT_EQ(number.getBoolAxis(), c.axis);
    EXPECT_EQ(number.getBoolGrad(), c.grad);
    EXPECT_EQ(number.getBoolStressPoint(), c.stress);
    EXPECT_EQ(str(number.getExternalElemNameAsCString()), c.text);
  }
  // The axis flag comes from the text, the gradient flag from the last argument. "4/x" stands for
  // neither, yet both remain set: taking a name apart does not clear flags.
  STCSPointNumber axis("Achse", 0, 1);
  axis.setCompleteElemNameFromCString("4/x");
  EXPECT_EQ(axis.getBoolAxis(), 1);
  EXPECT_EQ(axis.getBoolGrad(), 1);
}

TEST_F(StcsNames, KindsConvertToTheirEnumeratorNamesAndIgnoreOtherTexts) {
  STCSPointValueTyp value;
  EXPECT_EQ(str(value.getTypAsCString()), "kTRVV_undefRelation");
  for (const char* text : {"kTRVV_relativ", "kTRVV_absolut", "kTRVV_global", "kTRVV_undefRelation"}) {
    value.setTypFromCString(text);
    EXPECT_EQ(str(value.getTypAsCString()), text);
  }
  // Enumerator names are compared with case, so the capital G matches none and the kind left by
  // the loop's last text stands.
  value.setTypFromCString("kTRVV_Global");
  EXPECT_EQ(value.getTyp(), kTRVV_undefRelation);
  value.setTyp(static_cast<TRVV_STCS_POINT_RELATION>(5));
  EXPECT_EQ(str(value.getTypAsCString()), "");

  TRV_CV164StCrSectElem element;
  for (const char* text : {"kTRVV_startPoint", "kTRVV_endPoint", "kTRVV_singlePoint"}) {
    element.setReferenceRightPointTypFromCString(text);
    element.setReferenceHeightPointTypFromCString(text);
    EXPECT_EQ(str(element.getReferenceRightPointTypAsCString()), text);
    EXPECT_EQ(str(element.getReferenceHeightPointTypAsCString()), text);
  }
  // The loop ended with the single point, and an empty text does not change it.
  element.setReferenceRightPointTypFromCString("");
  EXPECT_EQ(element.getReferenceRightPointTyp(), kTRVV_singlePoint);
}

TEST_F(StcsNames, GeneratedPointsArePlacedFromTheirPolylinesFirstPointOrTheAxis) {
  const struct {
    int polyline, index;
    const char* name;
    const char* right;
    const char* height;
  } cases[] = {
      {2, 5, "2/005", "2/000", "2/000"},
      {2, 0, "2/000", "0/000", "0/000"},
      {0, 0, "0/000", "Achse", "Gradiente"},
  };
  // The references go one step towards the axis: 2/005 hangs on its polyline's point 2/000, that
  // one on 0/000, and 0/000 on the axis and the gradient.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TRV_CV164StCrSectElem element(c.polyline, c.index, 1.5, -0.25);
    EXPECT_EQ(str(element.getPointNumberObject().getCompleteElemNameAsCString()), c.name);
    EXPECT_EQ(str(element.getPointNumberObject().getExternalElemNameAsCString()), c.name);
    EXPECT_EQ(str(element.getRefRightPtNrObj().getCompleteElemNameAsCString()), c.right);
    EXPECT_EQ(str(element.getRefHeightPtNrObj().getCompleteElemNameAsCString()), c.height);
    EXPECT_TRUE(element.getPoint().isEqualTo(AcGePoint2d(1.5, -0.25)));
    EXPECT_DOUBLE_EQ(element.getReferenceRightValue(), 1.5);
    EXPECT_DOUBLE_EQ(element.getReferenceHeightValue(), -0.25);
    EXPECT_EQ(element.getReferenceRightValueTyp().getTyp(), kTRVV_undefRelation);
  }
}

TEST_F(StcsNames, PointsFromElementsTakeTheMidPointFirstAndThenTheEndPoints) {
  ELEM line{};
  line.mpt[0] = 3.0;
  line.mpt[1] = 4.0;
  const TRV_CV164StCrSectElem first(0, line);
  EXPECT_EQ(str(first.getRefRightPtNrObj().getCompleteElemNameAsCString()), "Achse");
  EXPECT_TRUE(first.getPoint().isEqualTo(AcGePoint2d(3.0, 4.0)));
  double end[3] = {0, 0, 0};
  trv_el_ept(&line, end);
  // From the second element on, the point is the element's end point and refers to its
  // predecessor: index 4 gives 0/004, placed from 0/003. The reference value is still the plain
  // coordinate, not the distance to that predecessor.
  const TRV_CV164StCrSectElem next(4, line);
  EXPECT_EQ(str(next.getPointNumberObject().getCompleteElemNameAsCString()), "0/004");
  EXPECT_EQ(str(next.getRefRightPtNrObj().getCompleteElemNameAsCString()), "0/003");
  EXPECT_EQ(str(next.getRefHeightPtNrObj().getCompleteElemNameAsCString()), "0/003");
  EXPECT_TRUE(next.getPoint().isEqualTo(AcGePoint2d(end[0], end[1])));
  EXPECT_DOUBLE_EQ(next.getReferenceRightValue(), end[0]);
}

TEST_F(StcsNames, ThePointIsFoundByItsCompleteOrElseItsExternalName) {
  TRV_CV164StCrSect definition;
  auto& polylines = definition.getStcsElemVector();
  polylines.resize(2);
  polylines[0].push_back(new TRV_CV164StCrSectElem(0, 0, 0, 0));
  auto* renamed = new TRV_CV164StCrSectElem(1, 1, 2, 0);
  // This is a copy, so the new external name reaches the element only through setPointNumber
  // below.
  STCSPointNumber number = renamed->getPointNumberObject();
  number.setExternalElemName("Bord");
  renamed->setPointNumber(number);
  polylines[1].push_back(renamed);
  EXPECT_EQ(definition.getNumberOfPolylines(), 2);
  EXPECT_EQ(definition.getStCrSectVectorLength(1), 1);

  TRV_CV164StCrSectElem* found = nullptr;
  EXPECT_EQ(definition.getStCrSectElemPointerByName("Bord", found), 1);
  EXPECT_EQ(found, renamed);
  EXPECT_EQ(definition.getStCrSectElemPointerByName("0/000", found), 1);
  EXPECT_EQ(found, definition.getStCrSectElemPointerByIndex(0, 0));
  // The lookup is case-sensitive. After a miss the pointer still equals the element found before,
  // so a caller has to go by the returned 0 and not by the pointer.
  EXPECT_EQ(definition.getStCrSectElemPointerByName("bord", found), 0);
  EXPECT_EQ(found, definition.getStCrSectElemPointerByIndexC(0, 0));
}

}  // namespace
