// The position manager: notices, block-edit skip, look-ups, the cursor with restore, and the
// label a position should carry (correctLabel in its order).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"
#include "RecordingReinforcement.h"
#include "TRV_CAcMeshField.h"
#include "TRV_CMeshParam.h"
#include "TRV_CMeshPlaced.h"
#include "TRV_CPM.h"

namespace {

// A position of the test's own: labels in text order, numbered by trvGetNextPos, notices
// written to a log.
struct Pos {
  TRV_LabelPair label;
  int extract = 0;

  const TRV_LabelPair& getLabelSubLabel() const { return label; }
  int isExtract() const { return extract; }

  static bool posSort(const TRV_LabelPair& a, const TRV_LabelPair& b) {
    const int byLabel = std::strcmp(a.first, b.first);
    if (byLabel != 0 || !subLabelsApart) return byLabel < 0;
    return std::strcmp(a.second, b.second) < 0;
  }
  static TRV_LabelPair nextPos(const TRV_LabelPair& pos) { return trvGetNextPos(pos, "", "", mode, "1"); }
  static TRV_LabelPair firstPos(const CString& subLabel) { return {"1", subLabel}; }
  static void newGreatest() { log.emplace_back("greatest"); }
  static void objectAddedToPM(const Pos* pos) { log.push_back("added " + std::string(pos->label.first)); }
  static void objectDeletedFromPM(const Pos* pos) { log.push_back("deleted " + std::string(pos->label.first)); }

  static std::vector<std::string> log;
  static TRV_CParamEnums::CountMode mode;
  // Off: the pairs of one label are one entry whatever their sub-labels.
  static bool subLabelsApart;
};
std::vector<std::string> Pos::log;
TRV_CParamEnums::CountMode Pos::mode = TRV_CParamEnums::kNumbers;
bool Pos::subLabelsApart = true;

using Log = std::vector<std::string>;

class PositionManager : public testing::Test {
 protected:
  void SetUp() override {
    Pos::log.clear();
    Pos::mode = TRV_CParamEnums::kNumbers;
    Pos::subLabelsApart = true;
    m_previous = acdbHostApplicationServices()->workingDatabase();
    acdbHostApplicationServices()->setWorkingDatabase(&m_db);
  }
  void TearDown() override { acdbHostApplicationServices()->setWorkingDatabase(m_previous); }

  // The objects in walking order, as "label" or "label*" for an extract.
  static std::vector<std::string> walk(TRV_CPM<Pos>& manager) {
    std::vector<std::string> seen;
    manager.start();
    while (manager.next()) seen.push_back(name(manager.current()));
    return seen;
  }
  static std::string name(const Pos* pos) { return std::string(pos->label.first) + (pos->extract ? "*" : ""); }

  AcDbDatabase* m_previous = nullptr;
  AcDbDatabase m_db;
};

TEST_F(PositionManager, OnlyTheFirstAndLastObjectOfALabelSendNotices) {
  TRV_CPM<Pos> manager;
  EXPECT_EQ(manager.getGreatestLabel(), "-");
  Pos two{{"2", ""}}, twoAgain{{"2", ""}}, one{{"1", ""}}, unlabelled{{"", ""}};
  EXPECT_EQ(manager.add(&two), 1);
  EXPECT_EQ(Pos::log, (Log{"added 2", "greatest"}));
  EXPECT_EQ(manager.add(&twoAgain), 1);
  EXPECT_EQ(manager.add(&two), 1);  // already there: stays once
  EXPECT_EQ(manager.add(&one), 1);  // sorts below the greatest
  EXPECT_EQ(Pos::log, (Log{"added 2", "greatest", "added 1"}));
  EXPECT_EQ(manager.countOf({"2", ""}), 2);

  EXPECT_EQ(manager.remove(&twoAgain), 1);
  EXPECT_EQ(Pos::log.size(), 3u);
  EXPECT_EQ(manager.remove(&two), 1);
  EXPECT_EQ(Pos::log, (Log{"added 2", "greatest", "added 1", "deleted 2", "greatest"}));
  EXPECT_EQ(manager.getGreatestLabel(), "1");

  // Refused or unknown: nothing changes and nothing is sent.
  EXPECT_EQ(manager.add(&unlabelled), 0);
  EXPECT_EQ(manager.remove(&unlabelled), 0);
  EXPECT_EQ(manager.remove(&two), 1);
  Pos strangerOfOne{{"1", ""}};
  EXPECT_EQ(manager.remove(&strangerOfOne), 1);
  EXPECT_EQ(manager.contains(&one), 1);
  EXPECT_EQ(Pos::log.size(), 5u);
}

TEST_F(PositionManager, NothingIsRegisteredWhileABlockIsEditedInPlace) {
  TRV_CPM<Pos> manager;
  Pos one{{"1", ""}}, two{{"2", ""}};
  manager.add(&two);
  TRV_CAcMeshField::setBEditActive(1);
  EXPECT_EQ(manager.add(&one), 1);
  EXPECT_EQ(manager.contains(&one), 0);
  EXPECT_EQ(manager.remove(&two), 1);  // removing is not skipped
  EXPECT_EQ(manager.contains(&two), 0);
  TRV_CAcMeshField::setBEditActive(0);
  EXPECT_EQ(manager.add(&one), 1);
  EXPECT_EQ(manager.contains(&one), 1);
}

TEST_F(PositionManager, ExtractsComeFirstInTheirLabel) {
  TRV_CPM<Pos> manager;
  Pos sheets[2] = {{{"1", ""}}, {{"1", ""}}};
  Pos mark{{"1", ""}, 1};
  Pos lone{{"2", ""}};
  for (Pos* pos : {&sheets[1], &sheets[0], &mark, &lone}) manager.add(pos);
  EXPECT_EQ(manager.find({"1", ""}, 0), &mark);
  EXPECT_EQ(manager.find({"1", ""}, 1), &sheets[0]);
  EXPECT_EQ(manager.find({"2", ""}, 1), nullptr);
  EXPECT_EQ(manager.find({"3", ""}, 0), nullptr);
  EXPECT_EQ(manager.countOf({"3", ""}), -1);
  EXPECT_EQ(manager.findExtract(&sheets[1]), &mark);
  EXPECT_EQ(manager.findExtract(&lone), nullptr);
  Pos unregistered{{"3", ""}};
  EXPECT_EQ(manager.findExtract(&unregistered), nullptr);
  EXPECT_EQ(walk(manager), (std::vector<std::string>{"1*", "1", "1", "2"}));
}

TEST_F(PositionManager, TheCursorWalksEveryObjectOnceAndRestoresAnInterruptedWalk) {
  TRV_CPM<Pos> manager;
  EXPECT_TRUE(walk(manager).empty());
  manager.start();
  EXPECT_EQ(manager.nextLabel(), 0);

  Pos a{{"a", ""}}, b1{{"b", ""}, 1}, b2{{"b", ""}}, c{{"c", ""}};
  for (Pos* pos : {&c, &b2, &a, &b1}) manager.add(pos);
  EXPECT_EQ(walk(manager), (std::vector<std::string>{"a", "b*", "b", "c"}));
  std::vector<std::string> labels;
  manager.start();
  while (manager.nextLabel()) labels.push_back(name(manager.current()));
  EXPECT_EQ(labels, (std::vector<std::string>{"a", "b*", "c"}));

  // An outer walk stands on b*; an inner walk runs to its end; restore goes on after b*.
  manager.start();
  manager.next();
  manager.next();
  ASSERT_EQ(manager.current(), &b1);
  EXPECT_EQ(walk(manager).size(), 4u);
  manager.restore();
  std::vector<std::string> rest;
  while (manager.next()) rest.push_back(name(manager.current()));
  EXPECT_EQ(rest, (std::vector<std::string>{"b", "c"}));

  // Restoring a walk that had only started goes on from its first object.
  manager.start();
  EXPECT_EQ(walk(manager).size(), 4u);
  manager.restore();
  ASSERT_EQ(manager.next(), 1);
  EXPECT_EQ(manager.current(), &a);

  // Removing what the cursor (or the saved cursor) stands on ends that walk instead of
  // leaving it on a dead place.
  manager.start();
  manager.next();
  manager.next();
  manager.start();
  manager.remove(&b1);
  manager.restore();
  EXPECT_EQ(manager.next(), 0);
  manager.start();
  manager.next();
  manager.remove(&a);
  EXPECT_EQ(manager.next(), 0);
  EXPECT_EQ(walk(manager), (std::vector<std::string>{"b", "c"}));
}

// The objects of a label, as the index gives them and as a walk over every object that
// compares their own labels finds them, agree in content and order while objects come, go
// and change their labels; one relabelled while registered moves rather than stay twice.
TEST_F(PositionManager, TheIndexOfALabelAnswersAsAWalkOverEveryObject) {
  Pos::subLabelsApart = false;
  TRV_CPM<Pos> manager;
  Pos p[6] = {{{"1", "a"}}, {{"1", "b"}, 1}, {{"2", ""}}, {{"1", ""}}, {{"3", ""}}, {{"2", "x"}, 1}};
  const auto walked = [&](const char* label) {
    std::vector<const Pos*> found;
    manager.start();
    while (manager.next())
      if (manager.current()->label.first == label) found.push_back(manager.current());
    manager.restore();
    return found;
  };
  const auto indexed = [&](const char* label) {
    std::vector<const Pos*> found;
    manager.forEachOfLabel(label, [&](Pos* pos) {
      found.push_back(pos);
      return true;
    });
    return found;
  };
  struct Step {
    const char* what;
    std::function<void()> change;
    std::vector<int> registered;
  };
  const Step steps[] = {
      {"added", [&] { for (Pos& pos : p) manager.add(&pos); }, {0, 1, 2, 3, 4, 5}},
      {"relabelled and told", [&] {
         p[0].label = {"2", "a"};
         manager.relabelled(&p[0]);
       }, {0, 1, 2, 3, 4, 5}},
      {"relabelled and added again, as a drawing registers it", [&] {
         p[3].label = {"3", ""};
         manager.add(&p[3]);
       }, {0, 1, 2, 3, 4, 5}},
      {"relabelled, then removed", [&] {
         p[4].label = {"1", ""};
         manager.remove(&p[4]);
       }, {0, 1, 2, 3, 5}},
      {"relabelled to no label and told", [&] {
         p[2].label = {"", ""};
         manager.relabelled(&p[2]);
       }, {0, 1, 3, 5}},
      {"an unregistered object told", [&] {
         p[4].label = {"2", ""};
         manager.relabelled(&p[4]);
       }, {0, 1, 3, 5}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change();
    for (const char* label : {"1", "2", "3"}) EXPECT_EQ(indexed(label), walked(label)) << label;
    std::vector<int> registered;
    for (int i = 0; i < 6; ++i)
      if (manager.isRegistered(&p[i])) registered.push_back(i);
    EXPECT_EQ(registered, step.registered);
  }
  // Extracts first, then by address, whatever the sub-label.
  EXPECT_EQ(indexed("2").front(), &p[5]);
  // The visit ends the walk.
  int visits = 0;
  manager.forEachOfLabel("2", [&](Pos*) { return ++visits == 0; });
  EXPECT_EQ(visits, 1);
}

TEST_F(PositionManager, TheNextFreeLabelEndsEvenWhenTheCountStandsStill) {
  TRV_CPM<Pos> manager;
  Pos one{{"1", "s"}}, two{{"2", "s"}}, four{{"4", "s"}};
  for (Pos* pos : {&one, &two, &four}) manager.add(pos);
  EXPECT_EQ(manager.nextFreeLabel({"1", "s"}), (TRV_LabelPair{"3", "s"}));
  EXPECT_EQ(manager.nextFreeLabel({"3", "s"}), (TRV_LabelPair{"3", "s"}));
  Pos::mode = static_cast<TRV_CParamEnums::CountMode>(7);  // a mode that does not count
  EXPECT_EQ(manager.nextFreeLabel({"1", "s"}), (TRV_LabelPair{"1", "s"}));
}

// ---- correctLabel with laid meshes: equal sheets share a label ----

// Sheets are alike when their lengths differ by less than half a metre.
class LikeBySize : public companion::RecordingMeshField {
 public:
  int like(const TRV_CMeshPlaced& mesh, const TRV_CMeshPlaced& other, int flag) override {
    flags.push_back(flag);
    return std::fabs(mesh.getRealLength() - other.getRealLength()) < 0.5 ? 1 : 0;
  }
  std::vector<int> flags;
};

class CorrectLabel : public PositionManager {
 protected:
  void SetUp() override {
    PositionManager::SetUp();
    TRV_CMeshParam* param = TRV_CMeshParam::instanceNc();
    param->setPrefix("");
    param->setSuffix("");
    param->setCountMode(TRV_CParamEnums::kNumbers);
    param->setCountVar("1");
    param->setTolEqLong(1.0);
  }
  void TearDown() override {
    for (TRV_CMeshPlaced* sheet : m_sheets) m_manager.remove(sheet);
    for (TRV_CMeshPlaced* sheet : m_sheets) delete sheet;
    PositionManager::TearDown();
  }
  // A sheet of the length (equal sheets: the same length), registered under the label
  // unless it is null.
  TRV_CMeshPlaced* sheet(double length, const char* label = nullptr, const char* own = "") {
    auto* result = new TRV_CMeshPlaced();
    const double width = 2.0;
    result->initGeoPL(nullptr, &length, &width);
    result->setLabelSubLabel({label != nullptr ? label : own, ""});
    if (label != nullptr) m_manager.add(result);
    m_sheets.push_back(result);
    return result;
  }

  TRV_CPM<TRV_CMeshBarBase> m_manager;
  std::vector<TRV_CMeshPlaced*> m_sheets;
};

TEST_F(CorrectLabel, FollowsItsOrder) {
  struct Case {
    const char* what;
    std::vector<std::pair<const char*, double>> registered;  // in address order
    const char* own;
    const char* wanted;  // or null
    double length;
    const char* expected;
  };
  const Case cases[] = {
      {"the wanted label's first sheet is equal", {{"1", 5.0}, {"4", 5.0}}, "9", "4", 5.0, "4"},
      {"else the first label with an equal first sheet", {{"2", 3.0}, {"3", 5.0}, {"5", 5.0}}, "9", "2", 5.0, "3"},
      {"equal comes before alike", {{"2", 5.3}, {"3", 5.0}}, "9", nullptr, 5.0, "3"},
      {"else the first label with an alike first sheet", {{"2", 9.0}, {"3", 5.3}, {"4", 5.2}}, "9", nullptr, 5.0, "3"},
      {"else the own label while it is free", {{"1", 9.0}}, "7", nullptr, 5.0, "7"},
      {"else the first free label", {{"1", 9.0}, {"2", 8.0}}, "2", nullptr, 5.0, "3"},
      {"an empty label takes the first free one", {{"1", 9.0}}, "", nullptr, 5.0, "2"},
      {"only the first sheet of a label counts", {{"3", 9.0}, {"3", 5.0}}, "", nullptr, 5.0, "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LikeBySize companion;
    companion::ScopedInstall<TRV_CMeshField2ARX> installed(&companion, &TRV_CAcMeshField::getProtExt,
                                                            &TRV_CAcMeshField::setProtExt);
    // Allocation order is address order only by chance: sort the sheets of one label.
    std::vector<TRV_CMeshPlaced*> added;
    for (const auto& entry : c.registered) added.push_back(sheet(entry.second, entry.first));
    if (added.size() == 2 && std::strcmp(c.registered[0].first, c.registered[1].first) == 0 && added[0] > added[1]) {
      const double first = added[0]->getRealLength(), second = added[1]->getRealLength();
      added[0]->initGeoPL(nullptr, &second, nullptr);
      added[1]->initGeoPL(nullptr, &first, nullptr);
    }
    TRV_CMeshPlaced* placed = sheet(c.length, nullptr, c.own);
    const TRV_LabelPair wanted{c.wanted != nullptr ? c.wanted : "", ""};
    const TRV_LabelPair label = m_manager.correctLabel(placed, c.wanted != nullptr ? &wanted : nullptr);
    EXPECT_EQ(label, (TRV_LabelPair{c.expected, ""}));
    for (int flag : companion.flags) EXPECT_EQ(flag, 1);
    for (TRV_CMeshPlaced* old : m_sheets) m_manager.remove(old);
    for (TRV_CMeshPlaced* old : m_sheets) delete old;
    m_sheets.clear();
  }
}

TEST_F(CorrectLabel, AnAlikeSheetIsMadeLikeTheOneItJoins) {
  LikeBySize companion;
  companion::ScopedInstall<TRV_CMeshField2ARX> installed(&companion, &TRV_CAcMeshField::getProtExt,
                                                          &TRV_CAcMeshField::setProtExt);
  sheet(5.3, "3");
  TRV_CMeshPlaced* placed = sheet(5.0);
  EXPECT_EQ(m_manager.correctLabel(placed, nullptr), (TRV_LabelPair{"3", ""}));
  EXPECT_DOUBLE_EQ(placed->getRealLength(), 5.3);
}

// The mesh-bar manager hands its notices to the laid meshes' numbering, which tells the
// companion of a new greatest label.
TEST_F(CorrectLabel, ANewGreatestLabelReachesTheCompanion) {
  companion::RecordingMeshField companion;
  companion::ScopedInstall<TRV_CMeshField2ARX> installed(&companion, &TRV_CAcMeshField::getProtExt,
                                                          &TRV_CAcMeshField::setProtExt);
  sheet(5.0, "2");
  sheet(5.0, "2");
  sheet(5.0, "1");
  EXPECT_EQ(companion.count("runCommand"), 1);
  sheet(5.0, "3");
  EXPECT_EQ(companion.count("runCommand"), 2);
}

}  // namespace
