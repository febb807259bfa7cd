// List meshes: their bar groups drawn into an element list, their descriptors and weights, and
// the weight per metre of a diameter the steel-list table lacks.
#include "TRV_CBMListenMatte.h"

#include <gtest/gtest.h>

#include <list>
#include <string>
#include <vector>

#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"
#include "HostMessageBoxes.h"
#include "TRV_CLimaData.h"
#include "TRV_CStliTab.h"

namespace {

constexpr double kWeight8 = 0.395;  // kg/m of the table's 8 mm row

// Each test gets a database of its own as the working one, and the 8 mm row it weighs with. The
// message box log is cleared before and after, so a count of boxes belongs to one test alone.
class ListMesh : public testing::Test {
 protected:
  void SetUp() override {
    m_previous = acdbHostApplicationServices()->workingDatabase();
    m_db = new AcDbDatabase();
    acdbHostApplicationServices()->setWorkingDatabase(m_db);
    TRV_CStliTab::instance()->addDiam(
        TRV_CStliTab::TRV_DIAM(8.0, 8.0, kWeight8, 0.503, 0, "8", "B500A", 1));
    host::MessageBoxes::reset();
  }
  void TearDown() override {
    // The previous database becomes the working one again before the delete, so the host services
    // do not keep pointing at a deleted database.
    acdbHostApplicationServices()->setWorkingDatabase(m_previous);
    delete m_db;
    host::MessageBoxes::reset();
  }

  AcDbDatabase* m_previous = nullptr;
  AcDbDatabase* m_db = nullptr;
};

// Five bars of 8 mm, 5 m long, 0.15 apart from x = 0.05; short bars lose 0.3 and 0.2.
TRV_CBMLaengsStab longitudinal(int doubleBar, int staggering, int dz, int count = 5) {
  TRV_CBMLaengsStab group;
  group.SetStab(0.008, 5.0, count, 0.15, 0.05, 0.0, 0.0);
  // The short bars of a staggered group run from y = 0.3 to y = 4.8 and are 4.5 m long.
  group.SetLaengsStab(doubleBar, staggering, dz, 0.3, 0.2);
  return group;
}

// One element reduced to the values the tests compare: x from the insertion point, y0 and y1 from
// the second coordinate of the line's start and end.
struct Bar {
  double x, y0, y1, diameter;
  int doubleBar;
  short kind;
};

// Collects what an element list receives, with the kind the group passed.
std::vector<Bar> bars(const std::list<TRV_CElemDiam>& elements) {
  std::vector<Bar> out;
  for (const TRV_CElemDiam& e : elements)
    out.push_back({e.apt[0], e.line[1], e.line[4], e.m_Diameter, e.m_DoubleBar, 0});
  return out;
}

// One bar is as invalid as none: SetStab is given a count of 1, yet StabAnzahl answers 0.
TEST_F(ListMesh, AGroupOfOneBarOrNoneIsInvalidDrawsNothingAndWeighsNothing) {
  for (int count : {0, 1}) {
    SCOPED_TRACE(count);
    TRV_CBMStab group;
    group.SetStab(0.008, 2.0, count, 0.15, 0.0, 0.0, 0.0);
    EXPECT_EQ(group.IsValid(), 0);
    EXPECT_EQ(group.StabAnzahl(), 0);
    EXPECT_EQ(group.Gewicht(), 0.0);
    CString text("kept");
    // The answer is 5100 for an invalid group just as for a described one, so only the untouched
    // text shows that nothing was written.
    EXPECT_EQ(group.strcat(text), 5100);
    EXPECT_STREQ(text, "kept");
    std::list<TRV_CElemDiam> elements;
    TRV_CImage image(&elements);
    group.Draw(image, 2);
    EXPECT_TRUE(elements.empty());
  }
}

// The group keeps its three positions, so it can be drawn. A missing diameter reaches the elements
// as the most negative double, not as 0, and whoever reads the list has to expect that value.
TEST_F(ListMesh, AGroupWithoutDiameterIsDrawnButNeitherDescribedNorWeighed) {
  TRV_CBMStab group;
  group.SetStab(kLimaUnset, 2.0, 3, 0.15, 0.0, 0.0, 0.0);
  std::list<TRV_CElemDiam> elements;
  TRV_CImage image(&elements);
  group.Draw(image, 2);
  ASSERT_EQ(elements.size(), 3u);
  EXPECT_EQ(elements.front().m_Diameter, -1.7976931348623157e308);
  EXPECT_EQ(group.Gewicht(), 0.0);
  CString text("kept");
  group.strcat(text);
  EXPECT_STREQ(text, "kept");
}

// Metres become millimetres, and the last number counts spacings, not bars: 11 bars 0.25 apart
// give e250,10. Transverse groups start with X, longitudinal ones with Y.
TEST_F(ListMesh, DescriptorsGiveMillimetresAndSplitStaggeredGroups) {
  TRV_CBMStab transverse;
  transverse.SetStab(0.006, 2.15, 11, 0.25, 0.0, 0.025, 0.0);
  CString text;
  transverse.strcat(text);
  EXPECT_STREQ(text, "Xd6.0@x0@y25@l2150@e250,10@");

  struct Case {
    int doubleBar, staggering, dz;
    const char* text;
  };
  // Staggering without both the double bar and dz gives two entries, each with twice the spacing.
  // The five bars 0.15 apart become two spacings of 300 from x = 50 and two from x = 200. With all
  // three set, one entry holds both bars, their values parted by semicolons.
  const std::vector<Case> cases = {
      {0, 0, 0, "Yd8.0@x50@y0@l5000@e150,4@"},
      {1, 0, 1, "Yd8.0d@x50@y0@l5000@e150,4@"},
      {0, 1, 1, "Yd8.0@x50@y0@l5000@e300,2@Yd8.0@x200@y200@l4500@e300,2@"},
      {1, 1, 0, "Yd8.0d@x50@y0@l5000@e300,2@Yd8.0d@x200@y200@l4500@e300,2@"},
      {1, 1, 1, "Yd8.0d@x50;50@y0;200@l5000;4500@e150,4@"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The text starts as "old" and must end as the descriptor alone: for a valid group strcat
    // replaces the text and does not append to it.
    CString out("old");
    EXPECT_EQ(longitudinal(c.doubleBar, c.staggering, c.dz).strcat(out), 5100);
    EXPECT_STREQ(out, c.text);
  }
}

// The expected metres are written as bars times length, so each row shows its full and short bars.
// For example, five double staggered positions with dz count 5 * 4.5 + 5 * 5.0 = 47.5 m, which at
// 0.395 kg/m is 18.7625 kg.
TEST_F(ListMesh, LongitudinalWeightsCountFullAndShortBarsAsSchedulesDo) {
  // n = 4, L = 5, S = 4.5. Staggered groups are weighed with one bar more of each kind than
  // an odd number of positions draws.
  struct Case {
    int doubleBar, staggering, dz, count;
    double metres;
  };
  const std::vector<Case> cases = {
      {1, 1, 1, 5, 5 * 4.5 + 5 * 5.0},
      {1, 1, 0, 5, 2 * 3 * 4.5 + 2 * 3 * 5.0},
      {1, 0, 1, 5, 2 * 5 * 5.0},
      {0, 1, 0, 5, 3 * 4.5 + 3 * 5.0},  // draws 3 full and 2 short
      {0, 1, 0, 4, 2 * 4.5 + 3 * 5.0},  // draws 2 full and 2 short
      {0, 0, 1, 5, 5 * 5.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.doubleBar << c.staggering << c.dz << c.count);
    EXPECT_NEAR(longitudinal(c.doubleBar, c.staggering, c.dz, c.count).Gewicht(),
                kWeight8 * c.metres, 1e-12);
  }
  // The 8 mm row is in the table, so no weight here may fall back to the density and raise its
  // warning.
  EXPECT_EQ(host::MessageBoxes::log().size(), 0u);
}

TEST_F(ListMesh, StaggeredBarsAlternateAndTheToggleRunsOnFromGroupToGroup) {
  std::list<TRV_CElemDiam> elements;
  TRV_CImage image(&elements);
  // The toggle is passed by reference and changes with each position: 0 draws a full bar, 1 a
  // short one. Five positions starting from 0 leave it at 1.
  int toggle = 0;
  longitudinal(0, 1, 0).Draw(image, 2, toggle, 1.0, 1);
  std::vector<Bar> drawn = bars(elements);
  ASSERT_EQ(drawn.size(), 5u);
  for (size_t i = 0; i < drawn.size(); ++i) {
    SCOPED_TRACE(i);
    const bool shortBar = i % 2 == 1;
    EXPECT_NEAR(drawn[i].x, 0.05 + 0.15 * static_cast<double>(i), 1e-12);
    EXPECT_NEAR(drawn[i].y0, shortBar ? 0.3 : 0.0, 1e-12);
    EXPECT_NEAR(drawn[i].y1, shortBar ? 4.8 : 5.0, 1e-12);
  }
  EXPECT_EQ(toggle, 1);

  // After a group of three bars the middle group starts with a short bar.
  TRV_CBMListenMatte mesh;
  // This group is not staggered, but its three bars still move the toggle on, from 0 to 1.
  mesh.laengs(0) = longitudinal(0, 0, 0, 3);
  mesh.laengs(1) = longitudinal(0, 1, 0, 2);
  // The image still writes into this same list, so the bars of the first drawing must go before
  // the mesh is drawn.
  elements.clear();
  mesh.Draw(image, 1);
  drawn = bars(elements);
  ASSERT_EQ(drawn.size(), 5u);
  EXPECT_NEAR(drawn[3].y0, 0.3, 1e-12);
  EXPECT_NEAR(drawn[4].y0, 0.0, 1e-12);
}

// The two bars of a position follow each other in the list, so position i is found at 2i and 2i +
// 1. The second lies 0.008, one diameter, further along x, and only the first carries the
// double-bar mark.
TEST_F(ListMesh, DoubleBarsLieOneDiameterBesideTheFirstInAnElementList) {
  struct Case {
    int staggering, dz;
    std::vector<double> firstY0, secondY0;  // per position
  };
  // dz: every position a full bar and a short second bar; without dz every other position has
  // two short bars.
  const std::vector<Case> cases = {
      {1, 1, {0, 0, 0}, {0.3, 0.3, 0.3}},
      {1, 0, {0, 0.3, 0}, {0, 0.3, 0}},
      {0, 0, {0, 0, 0}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.staggering << c.dz);
    std::list<TRV_CElemDiam> elements;
    TRV_CImage image(&elements);
    int toggle = 0;
    longitudinal(1, c.staggering, c.dz, 3).Draw(image, 2, toggle, 1.0, 1);
    const std::vector<Bar> drawn = bars(elements);
    ASSERT_EQ(drawn.size(), 6u);
    for (size_t i = 0; i < 3; ++i) {
      const Bar& first = drawn[2 * i];
      const Bar& second = drawn[2 * i + 1];
      EXPECT_EQ(first.doubleBar, 1);
      EXPECT_EQ(second.doubleBar, 0);
      EXPECT_NEAR(second.x - first.x, 0.008, 1e-12);
      EXPECT_NEAR(first.y0, c.firstY0[i], 1e-12);
      EXPECT_NEAR(second.y0, c.secondY0[i], 1e-12);
    }
  }
  // Without second bars only the first of each position is drawn.
  std::list<TRV_CElemDiam> elements;
  TRV_CImage image(&elements);
  int toggle = 0;
  longitudinal(1, 0, 0, 3).Draw(image, 2, toggle, 1.0, 0);
  EXPECT_EQ(elements.size(), 3u);
}

// The expected 29 m are five bars of 5 m and two of 2 m. The single bar in the last transverse
// group would add 2 m if it were counted.
TEST_F(ListMesh, AMeshWeighsItsSixGroupsAndNothingWhenAllAreInvalid) {
  TRV_CBMListenMatte mesh;
  EXPECT_EQ(mesh.Gewicht(), 0.0);
  mesh.laengs(1) = longitudinal(0, 0, 0);
  mesh.quer(0).SetStab(0.008, 2.0, 2, 0.1, 0.0, 0.0, 0.0);
  mesh.quer(2).SetStab(0.008, 2.0, 1, 0.1, 0.0, 0.0, 0.0);  // one bar: not counted
  EXPECT_NEAR(mesh.Gewicht(), kWeight8 * (25.0 + 4.0), 1e-12);
}

TEST_F(ListMesh, AMissingDiameterIsWeighedFromTheDensityAndWarnedOncePerProcess) {
  // The fixture adds no 10 mm row, so the weight is area times density: pi / 4 * 0.01² m² * 7860
  // kg/m³ = 0.6173 kg/m.
  EXPECT_DOUBLE_EQ(diam2Weight(10.0), 0.6173229564303944);
  EXPECT_EQ(diam2Weight(8.0005), kWeight8);  // within the table's tolerance

  // The warned diameters live for the process: take one no earlier run has asked for.
  static int run = 0;
  // The counter is static, so repeated runs in one process take 32, 33 and so on, and each still
  // gets its first warning.
  const double fresh = 31.0 + ++run;
  // The 10 mm lookup above may have raised a box of its own, so the log is emptied before the
  // fresh diameter is counted.
  host::MessageBoxes::reset();
  const double weight = diam2Weight(fresh);
  ASSERT_EQ(host::MessageBoxes::log().size(), 1u);
  const std::string text = host::MessageBoxes::log().front().text;
  EXPECT_NE(text.find("steht nicht in TRVSTLI.TAB. Verwende"), std::string::npos) << text;
  // The second request gives the same weight but adds no box.
  EXPECT_EQ(diam2Weight(fresh), weight);
  EXPECT_EQ(host::MessageBoxes::log().size(), 1u);
}

}  // namespace

namespace {

// Lengths are in metres, and staggering is the packed word that the dialog record takes apart. The
// diameters are left unset.
TRV_CLimaData parameterSet(const char* name, int staggering) {
  TRV_CLimaData data;
  data.setName(name);
  data.setLaengsMaxLaenge(5.0);
  data.setLaengsAbstand(0.15);
  data.setLaengsAbstandKurzerStabAnfang(0.3);
  data.setLaengsAbstandKurzerStabEnde(0.2);
  data.setLaengsStaffelung(staggering);
  data.setQuerMaxLaenge(2.15);
  data.setQuerAbstand(0.25);
  return data;
}

TEST_F(ListMesh, TheDialogRecordSplitsTheStaggeringWordAndKeepsSixteenCharacters) {
  struct Case {
    int word, dz, doubleBar, staggering;
  };
  // The word is a sum of bits: 1 for staggering, 2 for the double bar, 4 for dz. So 5 = 4 + 1 sets
  // dz and staggering but no double bar.
  const std::vector<Case> cases = {{7, 1, 1, 1}, {5, 1, 0, 1}, {2, 0, 1, 0}, {0, 0, 0, 0}};
  TRV_CBMListenMatte mesh;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    TRV_CListenMatte_DCL dialog(mesh, nullptr, nullptr);
    dialog = parameterSet("A-NAME-OF-TWENTY-CHARS", c.word);
    EXPECT_EQ(dialog.m_dz, c.dz);
    EXPECT_EQ(dialog.m_DoppelStab, c.doubleBar);
    EXPECT_EQ(dialog.m_Staffelung, c.staggering);
    EXPECT_STREQ(dialog.name(), "A-NAME-OF-TWENTY");
    // The dialog works in centimetres: 0.15 m becomes 15, and the short bar of 5.0 - 0.3 - 0.2 =
    // 4.5 m becomes 450.
    EXPECT_DOUBLE_EQ(dialog.m_LaengsAbstand, 15.0);
    EXPECT_DOUBLE_EQ(dialog.m_KurzerStabLaenge, 450.0);
    EXPECT_EQ(dialog.m_LaengsDurchmesser, -1);  // no companion, no popup list
  }
}

TEST_F(ListMesh, ADialogWithoutLongitudinalSpacingKeepsTheLongitudinalGroups) {
  TRV_CBMListenMatte mesh;
  mesh.laengs(1) = longitudinal(0, 0, 0);
  TRV_CListenMatte_DCL dialog(mesh, nullptr, nullptr);
  dialog = parameterSet("L1", 0);
  // Only the spacing is cleared after the parameter set is loaded, so the name and transverse
  // values still come from the set, while the group of five bars laid before must survive the
  // assignment.
  dialog.m_LaengsAbstand = 0.0;
  mesh = dialog;
  EXPECT_STREQ(mesh.name(), "L1");
  EXPECT_EQ(mesh.laengs(1).StabAnzahl(), 5);
  EXPECT_DOUBLE_EQ(mesh.QuerAbstandEnde(), 0.0);
  // The transverse groups were laid from the dialog.
  EXPECT_EQ(mesh.quer(1).Abstand(), 0.25);
}

// A failed lookup answers 0 and must not half fill the set: name and staggering word keep their
// values. A mesh built from such a sheet can still be asked for its weight and answers 0.
TEST_F(ListMesh, UnknownSheetsLeaveTheMeshInvalidAndTheParameterSetUntouched) {
  TRV_CLimaData data = parameterSet("KEEP", 3);
  EXPECT_EQ(stliTab2LimaData("NOWHERE", data), 0);
  EXPECT_STREQ(data.getName(), "KEEP");
  EXPECT_EQ(data.getLaengsStaffelung(), 3);

  MATTEN sheet;
  sheet.type = "NOWHERE";
  sheet.length = 5.0;
  sheet.width = 2.0;
  const TRV_CBMListenMatte mesh(sheet);
  EXPECT_EQ(mesh.IsValid(), 0);
  EXPECT_EQ(mesh.Gewicht(), 0.0);
}

}  // namespace
