// Label counting (trvGetNextPos and the first free label), the order of label pairs as a
// strict weak order, and the members bar marks and laid meshes share.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"
#include "AcRxClass.h"
#include "TRV_CBarMark.h"
#include "TRV_CMeshParam.h"
#include "TRV_CMeshPlaced.h"
#include "TRV_CPM.h"
#include "TRV_CRcParam.h"

namespace {

class MeshBarBase : public testing::Test {
 protected:
  void SetUp() override {
    TRV_CBarMark::rxInit();
    acrxBuildClassHierarchy();
    m_previous = acdbHostApplicationServices()->workingDatabase();
    acdbHostApplicationServices()->setWorkingDatabase(&m_db);
  }
  void TearDown() override { acdbHostApplicationServices()->setWorkingDatabase(m_previous); }

  static void numbering(const char* prefix, const char* suffix, TRV_CParamEnums::CountMode mode,
                        const char* start) {
    TRV_CMeshParam* param = TRV_CMeshParam::instanceNc();
    param->setPrefix(prefix);
    param->setSuffix(suffix);
    param->setCountMode(mode);
    param->setCountVar(start);
  }

  AcDbDatabase* m_previous = nullptr;
  AcDbDatabase m_db;
};

constexpr auto kNumbers = TRV_CParamEnums::kNumbers;
constexpr auto kLetters = TRV_CParamEnums::kLetters;

// Each row steps a label once (trvGetNextPos) and looks for the first free label from it
// with the labels in use registered (nextFreeLabel of the mesh-bar numbering).
TEST_F(MeshBarBase, LabelsCountOnByNumbersOrLetters) {
  struct Case {
    const char *prefix, *suffix;
    TRV_CParamEnums::CountMode mode;
    const char *start, *label, *next;
    std::vector<const char*> used;
    const char* firstFree;
  };
  const Case cases[] = {
      {"", "", kNumbers, "1", "9", "10", {"9", "10"}, "11"},
      {"P", "", kNumbers, "1", "P9", "P10", {}, "P9"},
      {"P", "", kNumbers, "001", "P009", "P010", {"P009"}, "P010"},
      {"", "", kNumbers, "00", "09", "10", {}, "09"},
      {"", "", kNumbers, "00", "1", "02", {"1", "02", "03"}, "04"},
      {"M", "x", kNumbers, "1", "M7x", "M8x", {"M7x", "M8x"}, "M9x"},
      {"P", "", kNumbers, "1", "Q5", "P6", {}, "Q5"},  // only the prefix's length is taken off
      {"", "", kNumbers, "1", "", "1", {}, ""},
      {"", "", kNumbers, "1", "a", "1", {}, "a"},      // no number counts as 0
      {"", "", kNumbers, "1", "99999999999", "100000000000", {}, "99999999999"},
      {"", "", kLetters, "", "", "A", {}, ""},
      {"", "", kLetters, "", "a", "b", {"a", "b"}, "c"},
      {"", "", kLetters, "", "z", "za", {"z"}, "za"},
      {"", "", kLetters, "", "zz", "zza", {}, "zz"},
      {"", "", kLetters, "", "az", "ba", {"az"}, "ba"},
      {"", "", kLetters, "", "Az", "Ba", {}, "Az"},
      {"", "", kLetters, "", "Bzz", "Caa", {}, "Bzz"},
      {"", "", kLetters, "", "Z", "ZA", {}, "Z"},       // an upper-case Z carries like z
      {"", "", kLetters, "", "AZ", "BA", {}, "AZ"},
      {"P", "-", kLetters, "", "PA-", "PB-", {"PA-", "PB-", "PC-"}, "PD-"},
      {"", "", static_cast<TRV_CParamEnums::CountMode>(7), "1", "5", "5", {}, "5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.label) + " -> " + c.next);
    EXPECT_EQ(trvGetNextPos({c.label, "g"}, c.prefix, c.suffix, c.mode, c.start), (TRV_LabelPair{c.next, "g"}));

    numbering(c.prefix, c.suffix, c.mode, c.start);
    TRV_CPM<TRV_CMeshBarBase> manager;
    std::vector<TRV_CMeshPlaced> sheets(c.used.size());
    for (size_t i = 0; i < sheets.size(); ++i) {
      sheets[i].setLabelSubLabel({c.used[i], "g"});
      manager.add(&sheets[i]);
    }
    EXPECT_EQ(manager.nextFreeLabel({c.label, "g"}), (TRV_LabelPair{c.firstFree, "g"}));
  }
}

// Every step of a counting part gives a label that sorts after the one before.
TEST_F(MeshBarBase, EachStepSortsAfterTheLabelBefore) {
  struct Case {
    const char *prefix, *suffix;
    TRV_CParamEnums::CountMode mode;
    const char *start, *from;
  };
  const Case cases[] = {
      {"", "", kNumbers, "1", "1"},      {"M", "", kNumbers, "1", "M1"}, {"M", "x", kNumbers, "01", "M01x"},
      {"", "", kLetters, "", "A"},       {"", "", kLetters, "", "a"},    {"P", "", kLetters, "", "Px"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    numbering(c.prefix, c.suffix, c.mode, c.start);
    TRV_LabelPair label{c.from, ""};
    for (int step = 0; step < 200; ++step) {
      const TRV_LabelPair next = TRV_CMeshPlaced::nextPos(label);
      ASSERT_TRUE(TRV_CMeshPlaced::posSort(label, next)) << label.first << " / " << next.first;
      label = next;
    }
  }
}

// Irreflexive, asymmetric, transitive, and "neither before the other" transitive too: the
// position managers' maps need nothing less.
template <typename Less>
void expectStrictWeakOrder(const std::vector<TRV_LabelPair>& pairs, Less less) {
  const size_t n = pairs.size();
  std::vector<std::vector<bool>> before(n, std::vector<bool>(n));
  for (size_t a = 0; a < n; ++a)
    for (size_t b = 0; b < n; ++b) before[a][b] = less(pairs[a], pairs[b]);
  const auto name = [&](size_t i) { return std::string(pairs[i].first) + "/" + std::string(pairs[i].second); };
  for (size_t a = 0; a < n; ++a) {
    EXPECT_FALSE(before[a][a]) << name(a);
    for (size_t b = 0; b < n; ++b) {
      EXPECT_FALSE(before[a][b] && before[b][a]) << name(a) << " <> " << name(b);
      const bool sameAB = !before[a][b] && !before[b][a];
      for (size_t c = 0; c < n; ++c) {
        EXPECT_FALSE(before[a][b] && before[b][c] && !before[a][c]) << name(a) << " < " << name(b) << " < " << name(c);
        const bool sameBC = !before[b][c] && !before[c][b];
        EXPECT_FALSE(sameAB && sameBC && (before[a][c] || before[c][a]))
            << name(a) << " ~ " << name(b) << " ~ " << name(c);
      }
    }
  }
}

TEST_F(MeshBarBase, LabelPairsSortInAStrictWeakOrder) {
  std::vector<TRV_LabelPair> pairs;
  // With prefix M and suffix x the order of the steps alone runs in circles among M9x, M9m and
  // M9zx, and among M9x, M5 and M09x; numbers past the integers must not wrap.
  for (const char* label : {"-", "1", "2", "10", "02", "010", "3a", "3b", "A", "A2", "A10", "A09", "A9", "A1a", "A1b",
                            "B", "z", "za", "M", "M5", "M10", "M5x", "M10x", "x", "M9x", "M9m", "M9zx", "M09x", "Mx",
                            "99999999999", "99999999998", "M99999999999x", "M4294967297x"})
    for (const char* subLabel : {"", "g"}) pairs.push_back({label, subLabel});

  struct Setting {
    const char *prefix, *suffix;
    TRV_CParamEnums::CountMode mode;
  };
  const Setting settings[] = {{"", "", kNumbers}, {"M", "", kNumbers}, {"M", "x", kNumbers},
                              {"", "", kLetters}, {"M", "x", kLetters}, {"", "x", kNumbers}};
  for (const Setting& s : settings) {
    SCOPED_TRACE(std::string(s.prefix) + "|" + s.suffix + "|" + std::to_string(s.mode));
    numbering(s.prefix, s.suffix, s.mode, "1");
    expectStrictWeakOrder(pairs, TRV_CMeshPlaced::posSort);
    expectStrictWeakOrder(pairs, TRV_CPMTraits<TRV_CBarMark>::posSort);
  }
  // A bar mark's "-" sorts first; two of them are one key.
  EXPECT_TRUE(TRV_CPMTraits<TRV_CBarMark>::posSort({"-", ""}, {"1", ""}));
  EXPECT_FALSE(TRV_CPMTraits<TRV_CBarMark>::posSort({"-", ""}, {"-", "g"}));
  EXPECT_FALSE(TRV_CPMTraits<TRV_CBarMark>::posSort({"-", "g"}, {"-", ""}));
}

TEST_F(MeshBarBase, BarMarksNumberByTheReinforcementParameters) {
  TRV_CRcParam* param = TRV_CRcParam::instanceNc();
  param->setPrefix("P");
  param->setSuffix("");
  param->setCountMode(kLetters);
  param->setCountVar("A");
  EXPECT_EQ(TRV_CPMTraits<TRV_CBarMark>::firstPos("X"), (TRV_LabelPair{"PA", "X"}));
  EXPECT_EQ(TRV_CPMTraits<TRV_CBarMark>::nextPos({"PAz", "X"}), (TRV_LabelPair{"PBa", "X"}));
}

TEST_F(MeshBarBase, BarMarksAndLaidMeshesShareTheirMembers) {
  TRV_CBarMark* mark = new TRV_CBarMark();
  mark->setLabelSubLabel({"1", ""});
  TRV_CMeshPlaced placed;
  placed.setLabelSubLabel({"1", ""});
  const double length = 5.0, width = 2.0;
  placed.initGeoPL(nullptr, &length, &width);
  TRV_CMeshBarBase& asMark = *mark;
  TRV_CMeshBarBase& asPlaced = placed;

  EXPECT_EQ(static_cast<TRV_CBarMark*>(asMark), mark);
  EXPECT_EQ(static_cast<TRV_CMeshPlaced*>(asMark), nullptr);
  EXPECT_EQ(static_cast<TRV_CAcMeshField*>(asMark), nullptr);
  EXPECT_EQ(static_cast<TRV_CMeshPlaced*>(asPlaced), &placed);
  EXPECT_EQ(static_cast<TRV_CAcMeshField*>(asPlaced), nullptr);  // a sheet without a row
  EXPECT_EQ(asMark.isExtract(), 1);
  EXPECT_EQ(asPlaced.isExtract(), 0);
  EXPECT_EQ(asMark.isAStirrup(), 0);
  mark->setSMTypeDBX("Q257-B");
  EXPECT_EQ(asMark.isAStirrup(), 1);

  EXPECT_EQ(asMark.equal(asMark), 1);
  EXPECT_EQ(asPlaced.equal(asPlaced), 1);
  EXPECT_DOUBLE_EQ(asMark.getRealMulti(""), 0.0);
  EXPECT_DOUBLE_EQ(asMark.getRealMulti("G1"), 0.0);
  EXPECT_DOUBLE_EQ(asPlaced.getRealMulti(""), 1.0);  // no field: the sheet counts once

  // Only a laid mesh is made like another laid mesh.
  asPlaced.makeLike(asMark);
  EXPECT_DOUBLE_EQ(placed.getRealLength(), 5.0);
  TRV_CMeshPlaced other;
  const double otherLength = 6.0;
  other.initGeoPL(nullptr, &otherLength, &width);
  asPlaced.makeLike(other);
  EXPECT_DOUBLE_EQ(placed.getRealLength(), 6.0);
  delete mark;
}

TEST_F(MeshBarBase, AStirrupSheetCountsNoPiecesWithoutAnExtractOrALength) {
  TRV_CMeshPlaced placed;
  placed.setLabelSubLabel({"4", ""});
  EXPECT_DOUBLE_EQ(placed.getTotalNr({"5", ""}), 0.0);  // another label
  EXPECT_DOUBLE_EQ(placed.getTotalNr({"4", ""}), 0.0);  // no extract
  TRV_CBarMark* mark = new TRV_CBarMark();
  mark->setLabelSubLabel({"4", ""});
  mark->setSMTypeDBX("Q257-B");
  trv_getPM()->add(mark);
  trv_getPM()->add(&placed);
  EXPECT_EQ(trv_getPM()->findExtract(&placed), static_cast<TRV_CMeshBarBase*>(mark));
  EXPECT_DOUBLE_EQ(placed.getTotalNr({"4", ""}), 0.0);  // the extract has no stirrup-mesh length
  trv_getPM()->remove(&placed);
  trv_getPM()->remove(mark);
  delete mark;
}

}  // namespace
