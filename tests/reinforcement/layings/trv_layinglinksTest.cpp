// Links between the reinforcement objects that a damaged drawing closes into a cycle, chains
// deeper than any tree or points at the wrong kind of object: every walk over them ends, and
// the link check names each unsound link and drops it when it fixes.
#include "trv_layinglinks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "AcDbAuditInfo.h"
#include "AcDbDatabase.h"
#include "AcDbExtents.h"
#include "AcDbLine.h"
#include "DrawingEntities.h"
#include "HostRecordingDraw.h"
#include "RecordingReinforcement.h"
#include "SoBDrawFixture.h"
#include "TRV_CBarMark.h"
#include "TRV_CGiViewportDraw.h"
#include "TRV_CGiWorldDraw.h"
#include "TRV_CRcBMView.h"
#include "TRV_CRcParam.h"
#include "TRV_CRcSBView.h"
#include "TRV_CRcSLView.h"
#include "TRV_CRcSoBView.h"
#include "TRV_CSaveProxyDbx.h"
#include "TRV_CSetList.h"
#include "trv_linkwalk.h"
#include "WorkingDrawingTest.h"

namespace {

class LayingLinks : public testsupport::WorkingDrawingTest {
 protected:
  void SetUp() override {
    WorkingDrawingTest::SetUp();
    // The check tells objects by their classes; the bars find their extents through the
    // capture contexts.
    TRV_CBarMark::rxInit();
    TRV_CRcBMView::rxInit();
    TRV_CSetList::rxInit();
    registerLayingDrawClasses();
    // A bar mark above a laying line, a set of bars and a single bar.
    m_mark = new TRV_CBarMark();
    append(m_mark);
    m_line->setParentIdDBX(m_mark->objectId());
    m_mark->getChildIdsNc().append(append(m_line));
    m_sob->setParentIdDBX(m_line->objectId());
    m_line->getChildIdsNc().append(append(m_sob));
    m_bar->setParentIdDBX(m_sob->objectId());
    m_sob->getChildIdsNc().append(append(m_bar));
    TRV_CRcEnums::LayingType arrow = TRV_CRcEnums::kLT_BV1;
    testsupport::whileOpenForWrite(m_line, [&] {
      m_line->initNonGeoSL(nullptr, nullptr, nullptr, nullptr, &arrow, nullptr, nullptr, nullptr, nullptr, nullptr,
                           nullptr, nullptr);
    });
  }

 public:
  AcDbObjectId append(AcDbEntity* entity) { return testsupport::appendEntityId(m_db->modelSpaceId(), entity); }

 protected:
  // What the check of the object finds: one "link: damage" line each.
  static std::vector<std::string> found(AcDbObject& object, bool fix = false) {
    std::vector<std::string> lines;
    const auto collect = [&](const CString& link, const CString& damage) {
      lines.push_back(std::string(link) + ": " + std::string(damage));
    };
    if (!fix) {
      trvCheckLinks(object, false, collect);
      return lines;
    }
    testsupport::whileOpenForWrite(&object, [&] { trvCheckLinks(object, true, collect); });
    return lines;
  }

  // Each walk over the tree, from the top and from the bottom.
  void walkEverywhere() {
    EXPECT_TRUE(std::isfinite(m_line->getRealNumberOfBars(1, 1)));
    EXPECT_TRUE(std::isfinite(m_mark->getRealNumberOfBars(1, 1, CString())));
    std::set<const TRV_CViewObject*> bars;
    m_line->getAllBV1SB(bars);
    m_mark->getAllBV1SB(bars);
    std::vector<TRV_CViewObject*> inExtents;
    m_line->barsInExtents(inExtents, AcDbExtents(AcGePoint3d(-1e9, -1e9, -1e9), AcGePoint3d(1e9, 1e9, 1e9)));
    TRV_CRcParam::instanceNc(m_db)->setArrowUpdate(1);
    m_line->upDateArrowToBM();
    for (const TRV_CLayingBase* view : std::initializer_list<const TRV_CLayingBase*>{m_line, m_sob, m_bar}) {
      view->getRcSLView();
      view->getBarMark();
      view->getLabel();
      view->check();
    }
    testsupport::whileOpenForWrite(m_bar, [&] { m_bar->redrawParent(); });
    testsupport::whileOpenForWrite(m_sob, [&] { m_sob->getRcSLViewNc(); });
    const int previous = trv_getSaveProxy();
    trv_setSaveProxy(1);
    {
      companion::InstalledViewObject views;
      HostRecordingWorldDraw draw;
      testsupport::whileOpenForWrite(m_line, [&] { m_line->saveAsAllLaying(&draw, AcDb::kR13Save); });
    }
    trv_setSaveProxy(previous);
  }

  static void listIn(const AcDbObjectId& owner, const std::vector<AcDbObjectId>& ids, int times) {
    AcDbObject* object = nullptr;
    ASSERT_EQ(acdbOpenObject(object, owner, AcDb::kForWrite), Acad::eOk);
    for (const AcDbObjectId& id : ids)
      for (int i = 0; i < times; ++i) static_cast<TRV_CLayingBase*>(object)->getChildIdsNc().append(id);
    object->close();
  }

  TRV_CBarMark* m_mark = nullptr;
  TRV_CRcSLView* m_line = new TRV_CRcSLView();
  TRV_CRcSoBView* m_sob = new TRV_CRcSoBView();
  TRV_CRcSBView* m_bar = new TRV_CRcSBView();
};

struct Damage {
  const char* name;
  std::function<AcDbObject*(LayingLinks&, TRV_CRcSLView*, TRV_CRcSoBView*, TRV_CRcSBView*, TRV_CBarMark*)> apply;
  const char* link;    // the link the check names, on the object apply answers
  const char* damage;  // part of what it says
  double bars;         // what the laying line counts below itself
};

// Each damage as the object it changes; the sound tree is one laying line, one set, one bar.
const std::vector<Damage>& damages() {
  static const std::vector<Damage> table = {
      {"a set of bars lists itself",
       [](LayingLinks&, TRV_CRcSLView*, TRV_CRcSoBView* sob, TRV_CRcSBView*, TRV_CBarMark*) -> AcDbObject* {
         sob->getChildIdsNc().append(sob->objectId());
         return sob;
       },
       "child 2 of 2", "names the set-of-bars view itself: the list leads back to its owner", 1.0},
      {"a set of bars lists its laying line",
       [](LayingLinks&, TRV_CRcSLView* line, TRV_CRcSoBView* sob, TRV_CRcSBView*, TRV_CBarMark*) -> AcDbObject* {
         sob->getChildIdsNc().append(line->objectId());
         return sob;
       },
       "child 2 of 2", "above the set-of-bars view in its tree: the list leads back to its owner", 1.0},
      {"a single bar lists its set of bars",
       [](LayingLinks&, TRV_CRcSLView*, TRV_CRcSoBView* sob, TRV_CRcSBView* bar, TRV_CBarMark*) -> AcDbObject* {
         bar->getChildIdsNc().append(sob->objectId());
         return bar;
       },
       "child 1 of 1", "above the single-bar view in its tree", 1.0},
      {"a set of bars is its own parent",
       [](LayingLinks&, TRV_CRcSLView*, TRV_CRcSoBView* sob, TRV_CRcSBView*, TRV_CBarMark*) -> AcDbObject* {
         sob->setParentIdDBX(sob->objectId());
         return sob;
       },
       "parent", "names the set-of-bars view itself", 1.0},
      {"a set of bars and its single bar are each other's parent",
       [](LayingLinks&, TRV_CRcSLView*, TRV_CRcSoBView* sob, TRV_CRcSBView* bar, TRV_CBarMark*) -> AcDbObject* {
         sob->setParentIdDBX(bar->objectId());
         return sob;
       },
       "parent", "names a single-bar view (handle", 1.0},
      {"a laying line lists a bar mark",
       [](LayingLinks&, TRV_CRcSLView* line, TRV_CRcSoBView*, TRV_CRcSBView*, TRV_CBarMark* mark) -> AcDbObject* {
         line->getChildIdsNc().append(mark->objectId());
         return line;
       },
       "child 2 of 2", "names a bar mark (handle", 2.0},
      {"a laying line lists a line",
       [](LayingLinks& test, TRV_CRcSLView* line, TRV_CRcSoBView*, TRV_CRcSBView*, TRV_CBarMark*) -> AcDbObject* {
         line->getChildIdsNc().append(test.append(new AcDbLine()));
         return line;
       },
       "child 2 of 2", "names a LINE (handle", 2.0},
      {"a bar mark lists itself",
       [](LayingLinks&, TRV_CRcSLView*, TRV_CRcSoBView*, TRV_CRcSBView*, TRV_CBarMark* mark) -> AcDbObject* {
         mark->getChildIdsNc().append(mark->objectId());
         return mark;
       },
       "child 2 of 2", "names the bar mark itself", 1.0},
      {"a bar mark's view is a laying",
       [](LayingLinks&, TRV_CRcSLView* line, TRV_CRcSoBView*, TRV_CRcSBView*, TRV_CBarMark* mark) -> AcDbObject* {
         mark->getViewIdsNc().append(line->objectId());
         return mark;
       },
       "view 1 of 1", "names a set-list view (handle", 1.0},
  };
  return table;
}

AcDbObjectId linkOf(AcDbObject* object, const std::string& link) {
  if (link == "parent") return static_cast<TRV_CLayingBase*>(object)->getParentId();
  const int index = std::stoi(link.substr(link.find(' ') + 1)) - 1;
  if (auto* mark = dynamic_cast<TRV_CBarMark*>(object))
    return link.rfind("view", 0) == 0 ? mark->getViewIds()[index] : mark->getChildIds()[index];
  return static_cast<TRV_CLayingBase*>(object)->getChildIds()[index];
}

TEST_F(LayingLinks, ASoundTreeHasNoDamagedLink) {
  for (AcDbObject* object : std::initializer_list<AcDbObject*>{m_mark, m_line, m_sob, m_bar})
    EXPECT_TRUE(found(*object).empty()) << object->isA()->name();
  EXPECT_EQ(m_line->getRealNumberOfBars(0, 0), 1.0);
  EXPECT_EQ(m_bar->getRcSLView(), m_line);
}

class DamagedLinks : public LayingLinks, public testing::WithParamInterface<Damage> {
 protected:
  AcDbObject* damage() { return GetParam().apply(*this, m_line, m_sob, m_bar, m_mark); }
};

INSTANTIATE_TEST_SUITE_P(EachDamage, DamagedLinks, testing::ValuesIn(damages()),
                         [](const testing::TestParamInfo<Damage>& info) {
                           std::string name;
                           for (const char* c = info.param.name; *c != 0; ++c)
                             if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                           return name;
                         });

TEST_P(DamagedLinks, EveryWalkEnds) {
  damage();
  walkEverywhere();
  // The bar below the laying line counts once, however the lists turn back; a child of the
  // wrong kind counts as one bar, as any other child does.
  EXPECT_EQ(m_line->getRealNumberOfBars(0, 0), GetParam().bars);
}

TEST_F(LayingLinks, AChainOfSetsDeeperThanAnyTreeIsWalkedToItsBoundOnly) {
  // Each set lists the next and names it as its parent's child: a tree of ten thousand levels.
  TRV_CRcSoBView* above = m_sob;
  for (int i = 0; i < 10000; ++i) {
    auto* next = new TRV_CRcSoBView();
    next->setParentIdDBX(above->objectId());
    above->getChildIdsNc().append(append(next));
    above = next;
  }
  auto* deepest = new TRV_CRcSBView();
  deepest->setParentIdDBX(above->objectId());
  above->getChildIdsNc().append(append(deepest));
  walkEverywhere();
  EXPECT_EQ(deepest->getRcSLView(), nullptr);  // too far below for any laying line
  // A set may list sets: deep as it is, the tree leads nowhere back and names nothing.
  EXPECT_TRUE(found(*m_sob).empty());
  EXPECT_TRUE(found(*deepest).empty());
}

// Any laying view may stand below a laying (the bar count knows laying lines there); only a
// list or a parent that leads back is damage.
TEST_F(LayingLinks, LayingsBelowLayingsAreNoDamage) {
  auto* nested = new TRV_CRcSLView();
  nested->setParentIdDBX(m_sob->objectId());
  m_sob->getChildIdsNc().append(append(nested));
  auto* bar = new TRV_CRcSBView();
  bar->setParentIdDBX(m_line->objectId());
  m_line->getChildIdsNc().append(append(bar));
  for (AcDbObject* object : std::initializer_list<AcDbObject*>{m_line, m_sob, nested, bar})
    EXPECT_TRUE(found(*object).empty()) << object->isA()->name();
}

TEST_P(DamagedLinks, TheLinkIsNamedAndDroppedOnlyWhenFixed) {
  AcDbObject* owner = damage();
  const std::string link = GetParam().link;
  const AcDbObjectId before = linkOf(owner, link);
  const std::vector<std::string> lines = found(*owner);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].rfind(link + ": ", 0), 0u) << lines[0];
  EXPECT_NE(lines[0].find(GetParam().damage), std::string::npos) << lines[0];
  EXPECT_EQ(linkOf(owner, link), before);  // checked, not changed

  EXPECT_EQ(found(*owner, true), lines);
  EXPECT_TRUE(linkOf(owner, link).isNull());
  EXPECT_TRUE(found(*owner).empty());
}

TEST_F(LayingLinks, AnAuditCountsTheDamagedLinksAndDropsThemOnlyWhenItFixes) {
  m_sob->getChildIdsNc().append(m_sob->objectId());
  AcDbAuditInfo check(false);
  m_db->auditDatabase(check);
  EXPECT_EQ(check.numErrors(), 1);
  EXPECT_EQ(check.numFixes(), 0);
  ASSERT_EQ(check.messages().size(), 1u);
  EXPECT_NE(check.messages()[0].find("child 2 of 2"), std::string::npos) << check.messages()[0];
  EXPECT_EQ(m_sob->getChildIds()[1], m_sob->objectId());

  AcDbAuditInfo fix(true);
  m_db->auditDatabase(fix);
  EXPECT_EQ(fix.numErrors(), 1);
  EXPECT_EQ(fix.numFixes(), 1);
  EXPECT_TRUE(m_sob->getChildIds()[1].isNull());
}

// Sets below the laying line as lists of nodes: node 0 is the line, node k > 0 the kth set; a
// list names nodes, a single bar of its own (kBar) or an empty place (kEmpty).
constexpr int kBar = -1, kEmpty = -2;
struct Shape {
  const char* name;
  std::vector<std::vector<int>> lists;
};

// The bar count as the bounded walk makes it, path by path: an object the path stands on, or one
// as deep as the bound, counts nothing; an empty place and a single bar count one each.
double boundedWalk(const Shape& shape, int node, std::vector<int>& path) {
  if (std::find(path.begin(), path.end(), node) != path.end() || path.size() >= TRV_CLinkStep::kMaxDepth) return 0.0;
  path.push_back(node);
  double bars = 0.0;
  for (const int child : shape.lists[node]) bars += child < 0 ? 1.0 : boundedWalk(shape, child, path);
  path.pop_back();
  return bars;
}

double boundedWalk(const Shape& shape) {
  std::vector<int> path;
  return boundedWalk(shape, 0, path);
}

class LinkShapes : public LayingLinks {
 protected:
  // The shape in place of the line's set; a set's parent is the node given, or the first node
  // that lists it. Answers the nodes.
  std::vector<TRV_CLayingBase*> build(const Shape& shape, std::vector<int> parents = {}) {
    std::vector<TRV_CLayingBase*> nodes = {m_line};
    for (std::size_t i = 1; i < shape.lists.size(); ++i) nodes.push_back(new TRV_CRcSoBView());
    if (parents.empty()) {
      parents.assign(nodes.size(), -1);
      for (std::size_t i = 0; i < nodes.size(); ++i)
        for (const int child : shape.lists[i])
          if (child > 0 && parents[child] < 0) parents[child] = static_cast<int>(i);
    }
    for (std::size_t k = 1; k < nodes.size(); ++k) {
      nodes[k]->setParentIdDBX(nodes[parents.at(k)]->objectId());
      append(nodes[k]);
    }
    m_line->getChildIdsNc().setLogicalLength(0);
    for (std::size_t i = 0; i < nodes.size(); ++i)
      for (const int child : shape.lists[i]) {
        AcDbObjectId id;
        if (child == kBar) {
          auto* bar = new TRV_CRcSBView();
          bar->setParentIdDBX(nodes[i]->objectId());
          id = append(bar);
        } else if (child != kEmpty) {
          id = nodes[child]->objectId();
        }
        listIn(nodes[i]->objectId(), {id}, 1);
      }
    return nodes;
  }
};

// The ring of the bounded walk's own shape table: the line lists A and B, both list C, C lists
// A, each with a bar of its own, and every parent sound (A's and B's the line, C's B). Walked
// path by path it counts 5; remembered by depth, what C answered below A (A standing on the
// path) would be taken below B as well.
const Shape kRing = {"ring", {{1, 2}, {3, kBar}, {3, kBar}, {1, kBar}}};

// A ring through lists alone is named on each list that closes it, as a ring of parents is;
// where the parents show it (C below A), only the list that names an object above its owner is.
// Fixed, no link of the shape is named and the count is the bounded walk's.
TEST_F(LinkShapes, ARingOfListsIsNamedAndDroppedWhenFixed) {
  EXPECT_EQ(boundedWalk(kRing), 5.0);
  const struct {
    int parentOfC;
    std::vector<std::pair<int, std::pair<int, const char*>>> named;  // node: (the node its list names, how)
  } cases[] = {
      {2, {{1, {3, ", whose lists lead back to the set-of-bars view"}}, {3, {1, ", whose lists lead back to the set-of-bars view"}}}},
      {1, {{3, {1, " above the set-of-bars view in its tree"}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.parentOfC);
    const std::vector<TRV_CLayingBase*> nodes = build(kRing, {0, 0, 0, c.parentOfC});
    for (int node = 0; node < 4; ++node) {
      std::vector<std::string> expected;
      for (const auto& [owner, link] : c.named) {
        if (owner != node) continue;
        char handle[20] = "";
        nodes[link.first]->objectId().handle().getIntoAsciiBuffer(handle);
        expected.push_back("child 1 of 2: names a set-of-bars view (handle " + std::string(handle) + ")" + link.second);
      }
      const std::vector<std::string> lines = found(*nodes[node]);
      ASSERT_EQ(lines.size(), expected.size()) << node;
      for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i].rfind(expected[i], 0), 0u) << lines[i];
    }
    AcDbAuditInfo check(false);
    m_db->auditDatabase(check);
    EXPECT_EQ(check.numErrors(), static_cast<int>(c.named.size()));

    AcDbAuditInfo fix(true);
    m_db->auditDatabase(fix);
    EXPECT_GE(fix.numFixes(), 1);
    Shape fixed = kRing;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
      EXPECT_TRUE(found(*nodes[i]).empty()) << i;
      for (std::size_t k = 0; k < fixed.lists[i].size(); ++k)
        if (nodes[i]->getChildIds()[k].isNull()) fixed.lists[i][k] = kEmpty;
    }
    EXPECT_NE(fixed.lists, kRing.lists);
    EXPECT_EQ(m_line->getRealNumberOfBars(0, 0), boundedWalk(fixed));
  }
}

// Shapes that many paths cross, at one depth or at several, and ones that reach past the bound.
std::vector<Shape> soundShapes() {
  Shape chain = {"a chain past the bound with a way into it from the line", {{1, 15}}};
  for (int k = 1; k <= 16; ++k) chain.lists.push_back({k + 1});
  chain.lists.push_back({kBar});
  return {
      {"a diamond", {{1, 2}, {3}, {3}, {kBar, kBar}}},
      {"a set met at two depths", {{1, 3}, {2}, {3}, {kBar}}},
      {"a set named twice beside an empty place", {{1, 1, kEmpty}, {2, 2}, {kBar}}},
      {"the ring with its closing link dropped", {{1, 2}, {3, kBar}, {3, kBar}, {kEmpty, kBar}}},
      chain,
  };
}

// What an object answers depends on the depth the walk meets it at only, as long as no list
// leads back: on every shape the check lets through, the remembered answers are the bounded
// walk's.
TEST_F(LinkShapes, WhereTheCheckNamesNoLinkTheRememberedCountIsTheBoundedWalks) {
  for (const Shape& shape : soundShapes()) {
    SCOPED_TRACE(shape.name);
    const std::vector<TRV_CLayingBase*> nodes = build(shape);
    for (TRV_CLayingBase* node : nodes) EXPECT_TRUE(found(*node).empty());
    EXPECT_EQ(m_line->getRealNumberOfBars(0, 0), boundedWalk(shape));
  }
}

// Fan-outs below the laying line, each link sound: `levels` levels of `width` sets each, the
// line listing each set of the first level once, each set listing every set of the level
// below `times` times, and each set of the last level `bars` single bars of its own. A walk
// over every path takes width * (width * times)^(levels - 1) steps to the bars.
struct FanOut {
  const char* name;
  int levels, width, times, bars;
  double lineBars;  // what the laying line counts below itself
  double markBars;  // what its bar mark counts: each laying line's count held inside an int
};

const FanOut kFanOuts[] = {
    {"ASetListingItsOnlyChildTwice", 2, 1, 2, 3, 6.0, 6.0},
    {"ThreeLevelsOfTwoSetsEachListingTheNextThrice", 3, 2, 3, 2, 2 * 6 * 6 * 2, 2 * 6 * 6 * 2},
    {"SixSetsEachListingTheNext50Times", 6, 1, 50, 2, 625000000.0, 625000000.0},
    {"FourLevelsOf50SetsEachListingAllOfTheNext", 4, 50, 1, 2, 12500000.0, 12500000.0},
    {"SevenSetsEachListingTheNext50Times", 7, 1, 50, 2, 31250000000.0, INT_MAX},
    // Below the depth bound nothing counts, as on every path there.
    {"TwentySetsEachListingTheNextTwice", 20, 1, 2, 1, 0.0, 0.0},
};

class FanOuts : public LayingLinks, public testing::WithParamInterface<FanOut> {
 protected:
  // Builds the fan-out in place of the laying line's set; answers its bars.
  std::vector<TRV_CRcSBView*> build() {
    const FanOut& shape = GetParam();
    m_line->getChildIdsNc().setLogicalLength(0);
    std::vector<AcDbObjectId> above;
    AcDbObjectId parent = m_line->objectId();
    for (int level = 0; level < shape.levels; ++level) {
      std::vector<AcDbObjectId> sets;
      for (int i = 0; i < shape.width; ++i) {
        auto* set = new TRV_CRcSoBView();
        set->setParentIdDBX(parent);
        sets.push_back(append(set));
      }
      for (const AcDbObjectId& id : above.empty() ? std::vector<AcDbObjectId>{m_line->objectId()} : above)
        listIn(id, sets, level == 0 ? 1 : shape.times);
      above = sets;
      parent = sets.front();
    }
    std::vector<TRV_CRcSBView*> bars;
    for (const AcDbObjectId& id : above) {
      std::vector<AcDbObjectId> own;
      for (int i = 0; i < shape.bars; ++i) {
        // A bar of two points, as a bar is drawn.
        bars.push_back(new TRV_CRcSBView());
        bars.back()->addVertexAt(0, AcGePoint2d(0.0, i));
        bars.back()->addVertexAt(1, AcGePoint2d(1.0, i));
        bars.back()->setParentIdDBX(id);
        own.push_back(append(bars.back()));
      }
      listIn(id, own, 1);
    }
    return bars;
  }

  // The entries of the lists of the fan-out built.
  static int links() {
    const FanOut& shape = GetParam();
    return shape.width + (shape.levels - 1) * shape.width * shape.width * shape.times + shape.width * shape.bars;
  }
};

INSTANTIATE_TEST_SUITE_P(EachShape, FanOuts, testing::ValuesIn(kFanOuts),
                         [](const testing::TestParamInfo<FanOut>& info) { return std::string(info.param.name); });

// Each walk takes each object once, however many paths lead to it, and answers as the walk
// over every path would: the counts multiply out, the bars are gathered, nothing beyond the
// bound counts.
TEST_P(FanOuts, EveryWalkTakesEachObjectOnceAndAnswersAsEveryPathWould) {
  const std::vector<TRV_CRcSBView*> bars = build();
  const unsigned long long before = TRV_CLinkStep::stepsTaken();
  EXPECT_EQ(m_line->getRealNumberOfBars(0, 0), GetParam().lineBars);
  EXPECT_EQ(m_mark->getRealNumberOfBars(0, 0, CString()), GetParam().markBars);
  std::set<const TRV_CViewObject*> gathered;
  m_line->getAllBV1SB(gathered);
  EXPECT_EQ(gathered, GetParam().lineBars > 0.0 ? std::set<const TRV_CViewObject*>(bars.begin(), bars.end())
                                                : std::set<const TRV_CViewObject*>());
  walkEverywhere();
  // What the walks cost, counted in steps rather than timed: a few per link for each of the
  // twenty-odd walks, where a walk over every path takes one per path (50^6 of them and more).
  const unsigned long long steps = TRV_CLinkStep::stepsTaken() - before;
  EXPECT_LE(steps, 64ULL * links()) << "the walks took " << steps << " steps over " << links() << " links";
  // Sets may list sets, and a list may name a set many times: no link is damaged.
  EXPECT_TRUE(found(*m_line).empty());
}

}  // namespace
