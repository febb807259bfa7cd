// The laying hierarchy held by ids: children and parents open only as laying views, erased
// ones not, and a single-bar view counts the bars of its bundle. Views below a laying line
// answer with its description, a laying line with its bar mark's label.
#include "TRV_CLayingBase.h"

#include <gtest/gtest.h>

#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbDictionary.h"
#include "AcDbLine.h"
#include "DrawingEntities.h"
#include "HostCommandLine.h"
#include "HostDwgItemFiler.h"
#include "HostDxfItemFiler.h"
#include "HostMessageBoxes.h"
#include "HostRecordingDraw.h"
#include "TRV_COStream.h"
#include "TRV_CSaveProxyDbx.h"
#include "TRV_CSpiralData.h"
#include "LayingRecordItems.h"
#include "RecordItems.h"
#include "RecordingReinforcement.h"
#include "TRV_CBarMark.h"
#include "TRV_CRcBase.h"
#include "TRV_CRcSBView.h"
#include "TRV_CRcSLView.h"
#include "TRV_CRcSoBView.h"
#include "TRV_CRcStyle.h"
#include "trv_recorditems.h"

using namespace recorditems;

namespace {

// Fixture with its own drawing, made the working database while a test runs, and three linked
// kinds of view created outside that drawing. A test appends the views it needs, which hands them
// to the drawing, and whatever it leaves out is deleted in TearDown. Changes to a view already in
// the drawing mostly go through edit().
class LayingBase : public testing::Test {
 protected:
  void SetUp() override {
    // Kept so that TearDown can put it back; m_db is a member and is destroyed with the fixture.
    m_previous = acdbHostApplicationServices()->workingDatabase();
    acdbHostApplicationServices()->setWorkingDatabase(&m_db);
    TRV_CRcSLView::rxInit();
    TRV_CRcSoBView::rxInit();
    TRV_CRcSBView::rxInit();
    // The class hierarchy has to be rebuilt after the rxInit calls. Until then the newly
    // registered classes are not linked into the runtime class tree that cast() and isKindOf()
    // rely on.
    acrxBuildClassHierarchy();
  }
  void TearDown() override {
    // Views a test left outside the drawing are not the drawing's to delete.
    for (AcDbEntity* view : std::initializer_list<AcDbEntity*>{m_line, m_sob, m_bar})
      if (view->database() == nullptr) delete view;
    // Restored while m_db is still alive, because members are destroyed after TearDown; the host
    // is not left with a pointer to a destroyed working database.
    acdbHostApplicationServices()->setWorkingDatabase(m_previous);
  }
  // Puts the entity into the model space of m_db and returns its new id. From then on the drawing
  // owns the entity, and the raw pointer stays usable for the rest of the test.
  AcDbObjectId append(AcDbEntity* entity) { return testsupport::appendEntityId(m_db.modelSpaceId(), entity); }
  // Runs the change with the object open for write.
  template <class Change>
  static void edit(AcDbObject* object, Change change) {
    testsupport::whileOpenForWrite(object, change);
  }
  // Changes the laying type alone: it is the fifth argument of initNonGeoSL, and the null pointers
  // around it leave the other members as they are. The address of the by-value parameter is good
  // here because edit() runs the change before it returns.
  static void setLayingType(TRV_CRcSLView* line, TRV_CRcEnums::LayingType type) {
    edit(line, [&] {
      line->initNonGeoSL(nullptr, nullptr, nullptr, nullptr, &type, nullptr, nullptr, nullptr, nullptr, nullptr,
                         nullptr, nullptr);
    });
  }
  // A laying line with one set-of-bars view holding one single-bar view.
  void buildTree() {
    // The order runs from the top down, since a view has an id only once it is appended and its
    // children need that id as parent. Each link is stored twice, as parent id in the child and as
    // child id in the parent; a test that sets only one side gets a tree that can be walked in one
    // direction only.
    append(m_line);
    m_sob->setParentIdDBX(m_line->objectId());
    m_line->getChildIdsNc().append(append(m_sob));
    m_bar->setParentIdDBX(m_sob->objectId());
    m_sob->getChildIdsNc().append(append(m_bar));
  }

  // Sets of bars below the laying line, each with its single bars.
  std::vector<TRV_CRcSoBView*> addSets(int count, int bars) {
    // Needs m_line in the drawing already, because its id becomes the parent id of each set. The
    // sets come back in child order, so sets[0] is child 0 when the line had none before. m_sob
    // and m_bar are not used here; if a test appends neither, TearDown deletes them.
    std::vector<TRV_CRcSoBView*> sets;
    for (int s = 0; s < count; ++s) {
      auto* sob = new TRV_CRcSoBView();
      sob->setParentIdDBX(m_line->objectId());
      m_line->getChildIdsNc().append(append(sob));
      for (int b = 0; b < bars; ++b) {
        auto* bar = new TRV_CRcSBView();
        bar->setParentIdDBX(sob->objectId());
        sob->getChildIdsNc().append(append(bar));
      }
      sets.push_back(sob);
    }
    return sets;
  }

  AcDbDatabase m_db;
  AcDbDatabase* m_previous = nullptr;
  // Raw pointers because ownership changes during a test: the fixture holds the three views until
  // they are appended, the drawing afterwards.
  TRV_CRcSLView* m_line = new TRV_CRcSLView();
  TRV_CRcSoBView* m_sob = new TRV_CRcSoBView();
  TRV_CRcSBView* m_bar = new TRV_CRcSBView();
};

TEST_F(LayingBase, ChildrenAndParentOpenOnlyAsLiveLayingViews) {
  auto* line = m_line;
  auto* bar = new TRV_CRcSBView();
  auto* erased = new TRV_CRcSBView();
  const AcDbObjectId lineId = append(line);
  const AcDbObjectId other = append(new AcDbLine());
  // Only the parent ids are set up here. The second view gets a plain AcDbLine as parent, an id
  // that opens well but not as a laying view.
  bar->setParentIdDBX(lineId);
  erased->setParentIdDBX(other);
  // The child list becomes: 0 a live single-bar view, 1 a null id, 2 an AcDbLine, 3 a view that is
  // erased below.
  line->getChildIdsNc().append(append(bar));
  line->getChildIdsNc().append(AcDbObjectId());
  line->getChildIdsNc().append(other);
  line->getChildIdsNc().append(append(erased));
  {
    // Only the companion erases a laying view.
    companion::InstalledViewObject views;
    // The erase needs the view open for write and the companion installed, so both happen inside
    // this scope. The view is closed again before the lookups start.
    AcDbEntity* opened = nullptr;
    ASSERT_EQ(acdbOpenObject(opened, erased->objectId(), AcDb::kForWrite), Acad::eOk);
    ASSERT_EQ(opened->erase(), Acad::eOk);
    opened->close();
  }

  // The count is the number of stored ids, whether or not they open: one live view, one null id,
  // one foreign entity and one erased view make 4.
  EXPECT_EQ(line->getNrOfChildren(), 4);
  EXPECT_EQ(line->getChildNr(0), bar);
  // Indexes 1 to 3 are valid entries that do not open as a live laying view; 4 and -1 lie outside
  // the list. Both kinds answer null, so a caller must test the result even for an index below
  // getNrOfChildren().
  for (int i : {1, 2, 3, 4, -1}) EXPECT_EQ(line->getChildNr(i), nullptr) << i;
  EXPECT_EQ(bar->getParent(), line);
  EXPECT_EQ(erased->getParent(), nullptr);  // a parent of another class
  EXPECT_EQ(TRV_CRcSLView::cast(line), line);
  EXPECT_EQ(TRV_CRcSBView::cast(line), nullptr);
  EXPECT_EQ(TRV_CRcSBView::cast(bar), bar);
  line->removeAllChildren();
  EXPECT_EQ(line->getNrOfChildren(), 0);
}

TEST_F(LayingBase, ASingleBarViewCountsItsBundle) {
  auto* bar = m_bar;
  // A new view stands for one bar, even before it is in a drawing and with both arguments set.
  EXPECT_EQ(bar->getRealNumberOfBars(1, 1), 1.0);
  append(bar);
  AcDbEntity* opened = nullptr;
  ASSERT_EQ(acdbOpenObject(opened, bar->objectId(), AcDb::kForWrite), Acad::eOk);
  // The bundle size replaces the default of one bar: with 3 bars in the bundle the single view
  // counts as 3.0.
  bar->setNr4BarBundles(3);
  opened->close();
  EXPECT_EQ(bar->getNrOfBarBundle(), 3);
  EXPECT_EQ(bar->getRealNumberOfBars(0, 0), 3.0);
}

TEST_F(LayingBase, ViewsBelowALayingLineAnswerWithItsDescription) {
  buildTree();
  const double diameter = 12.0;
  const CString material("B500B");
  TRV_CRcEnums::LayingType type = TRV_CRcEnums::kLT_Harp;
  short fromVertex = 2;
  edit(m_line, [&] {
    // Sets the first argument (diameter), the third (material), the fifth (laying type) and the
    // last (the vertex read back by getLenFromVertex). The expectations that follow check that the
    // arguments passed as null kept their defaults.
    m_line->initNonGeoSL(&diameter, nullptr, &material, nullptr, &type, nullptr, nullptr, nullptr, nullptr, nullptr,
                         nullptr, &fromVertex);
  });
  // Null pointers leave their members as they were.
  EXPECT_EQ(m_line->getMultiplier(), 1);
  EXPECT_EQ(m_line->getText(), CString());
  EXPECT_EQ(m_line->getDrawTextBlock(), 1);
  EXPECT_EQ(m_line->getLenFromVertex(), 2);

  EXPECT_EQ(m_line->getChildNrView(0), m_sob);
  EXPECT_EQ(m_sob->getChildNrView(0), m_bar);
  EXPECT_EQ(m_line->getChildNrView(1), nullptr);
  // The bar reaches the laying line in two steps, through its set, while getParentView stops at
  // the next view up. The laying line has nothing above it and answers null.
  EXPECT_EQ(m_bar->getRcSLViewNc(), m_line);
  EXPECT_EQ(m_bar->getParentView(), m_sob);
  EXPECT_EQ(m_sob->getParentViewNc(), m_line);
  EXPECT_EQ(m_line->getParentView(), nullptr);
  // The same questions go to all three levels: the line answers from its own members, the set from
  // one level up and the bar from two levels up.
  for (const TRV_CLayingBase* view : std::initializer_list<const TRV_CLayingBase*>{m_line, m_sob, m_bar}) {
    EXPECT_EQ(view->getRcSLView(), m_line);
    EXPECT_EQ(view->getLayingType(), TRV_CRcEnums::kLT_Harp);
    EXPECT_EQ(view->getDiameter(), 12.0);
    EXPECT_EQ(view->getMaterial(), material);
    EXPECT_EQ(view->getRealMulti("any"), 1.0);  // no multiplier area in the drawing
  }

  // A view without a parent finds no laying line and falls back to neutral values: undefined type,
  // diameter 0 and empty material. It lives on the stack and is never appended, so no drawing
  // tries to delete it.
  TRV_CRcSBView alone;
  EXPECT_EQ(alone.getRcSLView(), nullptr);
  EXPECT_EQ(alone.getLayingType(), TRV_CRcEnums::kUndefined);
  EXPECT_EQ(alone.getDiameter(), 0.0);
  EXPECT_EQ(alone.getMaterial(), CString());
}

TEST_F(LayingBase, ALayingLineShowsItsSetListWithSeveralChildrenAndALabel) {
  append(m_line);
  m_line->setLabelSubLabel({"7", "a"});
  EXPECT_EQ(m_line->drawSetList(), 0);  // no child
  // Null ids are enough here, because the list length counts and not what the ids open. With two
  // entries and the label "7" the answer turns from 0 to 1.
  m_line->getChildIdsNc().append(AcDbObjectId());
  m_line->getChildIdsNc().append(AcDbObjectId());
  EXPECT_EQ(m_line->drawSetList(), 1);
  // The sub label "a" alone is not enough; an empty label switches the set list off although the
  // two children are still there.
  m_line->setLabelSubLabel({"", "a"});
  EXPECT_EQ(m_line->drawSetList(), 0);

  // With a bar mark the bar mark's label counts, not the laying's own.
  auto* barMark = new TRV_CBarMark();
  barMark->setLabelSubLabel({"12", "b"});
  // The laying line's own label is still empty at this point, so the 1 below can only come from
  // the bar mark's "12".
  m_line->setParentIdDBX(append(barMark));
  EXPECT_EQ(m_line->getLabelSubLabel(), std::make_pair(CString("12"), CString("b")));
  EXPECT_EQ(m_line->drawSetList(), 1);
}

TEST_F(LayingBase, OnlyArrowPointerAndHarpLayingsOfTheWorkingDrawingAreQueuedForTheirFirstBar) {
  // The queue is static and shared by all laying lines. It is emptied first so that the size
  // checked below counts only this test's lines, and emptied at the end so that no entry outlives
  // the drawing of this test.
  TRV_CRcSLView::clearCalcDistTo1stBar();
  // A null laying line is accepted and adds nothing, as the final size of 3 shows.
  TRV_CRcSLView::addCalcDistTo1stBar(nullptr);
  const std::pair<TRV_CRcEnums::LayingType, bool> cases[] = {
      {TRV_CRcEnums::kLT_BV1, true},    {TRV_CRcEnums::kLT_BV2, true}, {TRV_CRcEnums::kLT_Harp, true},
      {TRV_CRcEnums::kLT_BV3, false},   {TRV_CRcEnums::kLT_S1, false}, {TRV_CRcEnums::kLT_VE, false},
      {TRV_CRcEnums::kUndefined, false}};
  // Each type gets a line of its own, appended before it is offered to the queue. Three of the
  // seven types are queued, which gives the size of 3 checked after the loop.
  for (auto [type, queued] : cases) {
    auto* line = new TRV_CRcSLView();
    append(line);
    setLayingType(line, type);
    TRV_CRcSLView::addCalcDistTo1stBar(line);
    EXPECT_EQ(TRV_CRcSLView::getCalcDistTo1stBar().count(line), queued ? 1u : 0u) << type;
  }
  TRV_CRcSLView elsewhere;  // in no drawing
  TRV_CRcSLView::addCalcDistTo1stBar(&elsewhere);
  EXPECT_EQ(TRV_CRcSLView::getCalcDistTo1stBar().size(), 3u);
  TRV_CRcSLView::clearCalcDistTo1stBar();
  EXPECT_TRUE(TRV_CRcSLView::getCalcDistTo1stBar().empty());
}

TEST_F(LayingBase, ALayingLineHasABendingSymbolAtEachOfItsTwoEnds) {
  host::MessageBoxes::reset();
  // The message boxes are answered with Ignore, so a failed check inside a view is logged and the
  // call runs on. The tests then count the logged boxes.
  host::MessageBoxes::setFixedAnswer(IDIGNORE);
  append(m_line);
  edit(m_line, [&] {
    // The first argument is the symbol, the second the end, 0 or 1. Symbol 3 lands on end 1, while
    // end 2 does not exist: that call raises the first box and stores nothing at ends 0 and 1.
    m_line->setBendingSymbol(3, 1);
    m_line->setBendingSymbol(2, 2);
  });
  EXPECT_EQ(m_line->getBendingSymbol(0), 0);
  EXPECT_EQ(m_line->getBendingSymbol(1), 3);
  EXPECT_EQ(host::MessageBoxes::log().size(), 1u);
  // Reading an end out of range raises a box as well and answers 0, so the log grows from 1 to 2.
  EXPECT_EQ(m_line->getBendingSymbol(-1), 0);
  EXPECT_EQ(host::MessageBoxes::log().size(), 2u);
  host::MessageBoxes::reset();
}

TEST_F(LayingBase, TheSpacingOfBarsIsGivenInTheStylesUnit) {
  buildTree();
  AcDbDictionary* named = nullptr;
  ASSERT_EQ(m_db.getNamedObjectsDictionary(named, AcDb::kForWrite), Acad::eOk);
  auto* style = new TRV_CRcStyle();
  AcDbObjectId styleId;
  // The style has to be in the drawing to have an id, because the laying line refers to it by id
  // only. The named objects dictionary gives it a place there.
  ASSERT_EQ(named->setAt("LAYING_STYLE", style, styleId), Acad::eOk);
  named->close();
  style->close();
  edit(m_line, [&] { m_line->setRcStyleId(styleId); });
  edit(m_sob, [&] { m_sob->setMaxDistOfBars(0.15); });
  // The stored 0.15 is scaled by the unit of the style: millimetres give 0.15 * 10 = 1.5 and
  // inches 0.15 * 0.3937 = 0.059055, while metres and centimetres leave it at 0.15.
  const std::pair<TRV_CNBEnums::Units, double> cases[] = {{TRV_CNBEnums::kMeter, 0.15},
                                                          {TRV_CNBEnums::kMillimeter, 1.5},
                                                          {TRV_CNBEnums::kInch, 0.15 * 0.3937},
                                                          {TRV_CNBEnums::kCentimeter, 0.15}};
  for (auto [unit, expected] : cases) {
    style->setUnit(unit);
    // The first argument asks for the value in the style's unit; with 0 the stored number comes
    // back unscaled. The set has no style id of its own here, so the unit is found through the
    // laying line above it.
    EXPECT_DOUBLE_EQ(m_sob->getMaxDistOfBars(1, 0), expected) << unit;
    EXPECT_EQ(m_sob->getMaxDistOfBars(0, 0), 0.15);
  }
  int single = 1;
  edit(m_line, [&] {
    // The ninth argument marks the laying as one of single bars. The set's stored distance is not
    // touched, which is why the second argument can still bring back 0.15.
    m_line->initNonGeoSL(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &single, nullptr,
                         nullptr, nullptr);
  });
  EXPECT_EQ(m_sob->getMaxDistOfBars(0, 0), 0.0);  // single bars have no spacing
  EXPECT_EQ(m_sob->getMaxDistOfBars(0, 1), 0.15);
}

TEST_F(LayingBase, ASetOfBarsLiesOnALineOrAnArcOnlyInLinearLayings) {
  // A bulge is the tangent of a quarter of the arc's angle, so 1.0 makes a half circle from (0,0)
  // to (1,0). The vertices are added while the set is still outside the drawing and need no open
  // for write.
  m_sob->addVertexAt(0, AcGePoint2d(0, 0), 1.0);
  m_sob->addVertexAt(1, AcGePoint2d(1, 0));
  buildTree();
  const std::pair<TRV_CRcEnums::LayingType, TRV_CRcEnums::PartLengthType> cases[] = {
      {TRV_CRcEnums::kLT_BV1, TRV_CRcEnums::kPLArc},
      {TRV_CRcEnums::kLT_Harp, TRV_CRcEnums::kPLArc},
      {TRV_CRcEnums::kLT_S1, TRV_CRcEnums::kPLNotLinear},
      {TRV_CRcEnums::kLT_Spiral, TRV_CRcEnums::kPLNotLinear}};
  // The geometry stays the same half circle throughout; only the laying type above it changes, and
  // with it the answer between arc and not linear.
  for (auto [type, expected] : cases) {
    setLayingType(m_line, type);
    EXPECT_EQ(m_sob->getPartLengthType(), expected) << type;
  }
  // Bulge 0 makes the segment straight, but the loop ended with a spiral and the type is looked at
  // before the shape. Only after the change back to kLT_BV1 does the straight segment count as a
  // line.
  edit(m_sob, [&] { m_sob->setBulgeAt(0, 0.0); });
  EXPECT_EQ(m_sob->getPartLengthType(), TRV_CRcEnums::kPLNotLinear);  // still a spiral
  setLayingType(m_line, TRV_CRcEnums::kLT_BV1);
  EXPECT_EQ(m_sob->getPartLengthType(), TRV_CRcEnums::kPLLine);
}

}  // namespace

namespace {

TEST_F(LayingBase, OutsideRunningMetreFramesTheChildrenCountAndNoMetresAreFound) {
  buildTree();
  for (TRV_CRcEnums::LayingType type : {TRV_CRcEnums::kLT_BV1, TRV_CRcEnums::kLT_BV3}) {
    setLayingType(m_line, type);
    // Starts at -1 so that the 0 expected below proves that the call wrote the flag. The pointer
    // is optional; with null only the count is returned.
    int flag = -1;
    EXPECT_EQ(m_sob->getNrOfChildren4CPRM(&flag), 1);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(m_sob->getNrOfChildren4CPRM(nullptr), 1);
  }
  int found = 0;
  std::map<double, int> counts;
  EXPECT_EQ(m_line->getVE_CM(&found, &counts), 0.0);
  EXPECT_EQ(found, 0);
  EXPECT_TRUE(counts.empty());
  // Both output pointers may be null. With them given, the number found stays 0 and the map stays
  // empty.
  EXPECT_EQ(m_line->getVE_CM(nullptr, nullptr), 0.0);
  EXPECT_EQ(m_line->getSpiralData(), nullptr);
}

}  // namespace

namespace {

// ---- counting, emptiness, the companion's operations ----

TEST_F(LayingBase, ALayingLineCountsTheBarsOfItsSetsWithItsMultiplier) {
  append(m_line);
  TRV_CRcEnums::LayingType arrow = TRV_CRcEnums::kLT_BV1;
  const int multiplier = 2;
  edit(m_line, [&] {
    m_line->initNonGeoSL(nullptr, &multiplier, nullptr, nullptr, &arrow, nullptr, nullptr, nullptr, nullptr, nullptr,
                         nullptr, nullptr);
  });
  const std::vector<TRV_CRcSoBView*> sets = addSets(2, 3);
  // Two sets of 3 bars make 6, and the second argument applies the laying line's multiplier of 2:
  // 12. With that argument 0 the plain 6 is returned.
  EXPECT_EQ(m_line->getRealNumberOfBars(0, 1), 12.0);
  EXPECT_EQ(m_line->getRealNumberOfBars(0, 0), 6.0);
  // A place holder stands for one bar.
  sets[0]->getChildIdsNc().append(AcDbObjectId());
  // The null id brings sets[0] to 3 + 1 = 4 entries and the line to 4 + 3 = 7. The label strings
  // below show the same 4 and 7.
  EXPECT_EQ(m_line->getRealNumberOfBars(0, 0), 7.0);
  EXPECT_EQ(sets[1]->getRealNumberOfBars(1, 0), 3.0);  // no multiplier area: 1
  // The labels count so too, without multipliers (no style: no sign, no diameter).
  EXPECT_STREQ(static_cast<const char*>(sets[0]->getNrDiamStr(0)), " 4");
  EXPECT_STREQ(static_cast<const char*>(m_line->getNrDiamStr(0)), " 7");
  setLayingType(m_line, TRV_CRcEnums::kLT_Spiral);
  // A spiral laying counts no bars this way, although its sets still hold 7 entries.
  EXPECT_EQ(m_line->getRealNumberOfBars(0, 1), 0.0);
}

// A set in a laying line that draws as set list counts its own bars in brackets; a line that
// hides the number of bars shows none, and a pointer set without bars only its diameter
// (no style here: no sign, no diameter).
TEST_F(LayingBase, ASetInADrawnSetListCountsItsBarsInBrackets) {
  append(m_line);
  m_line->setLabelSubLabel({"7", ""});
  const std::vector<TRV_CRcSoBView*> sets = addSets(2, 3);
  // The label "7" and two sets make the line draw as a set list. The set then shows its own 3 bars
  // in brackets, while the line shows the sum of 6.
  EXPECT_STREQ(static_cast<const char*>(sets[0]->getNrDiamStr(0)), "(3)");
  EXPECT_STREQ(static_cast<const char*>(m_line->getNrDiamStr(0)), " 6");
  m_line->setDrawNrOfBars(0);
  EXPECT_STREQ(static_cast<const char*>(sets[0]->getNrDiamStr(0)), "");
  EXPECT_STREQ(static_cast<const char*>(m_line->getNrDiamStr(0)), " ");
  // Switched on again before the pointer case, so that the missing number of the empty set comes
  // from its lack of bars and not from the hidden count. In the pointer laying the filled set
  // shows " 3" without brackets.
  m_line->setDrawNrOfBars(1);
  setLayingType(m_line, TRV_CRcEnums::kLT_BV3);
  auto* empty = new TRV_CRcSoBView(TRV_CViewObject::kOrig_SoB, AcGePoint3d(), 0.0, 0.0, nullptr, 1, 0, 1, 1, nullptr,
                                   TRV_CNBEnums::kNoBlock, 1.0, 0.0, 0.0);
  empty->setParentIdDBX(m_line->objectId());
  m_line->getChildIdsNc().append(append(empty));
  EXPECT_STREQ(static_cast<const char*>(empty->getNrDiamStr(0)), " ");
  EXPECT_STREQ(static_cast<const char*>(sets[0]->getNrDiamStr(0)), " 3");
}

TEST_F(LayingBase, OnlyEmptyLayingsAndLinearSetsOfPlaceHoldersAreToDelete) {
  buildTree();
  // One round of the loop: the laying type, whether the set's only child is a null id instead of
  // the real bar, and the expected answer of isToDelete.
  struct Case {
    TRV_CRcEnums::LayingType type;
    bool placeHoldersOnly;
    int sob;
  };
  for (const Case& c : {Case{TRV_CRcEnums::kLT_BV1, false, 0}, Case{TRV_CRcEnums::kLT_BV1, true, 1},
                        Case{TRV_CRcEnums::kLT_Harp, true, 1}, Case{TRV_CRcEnums::kLT_S1, true, 0},
                        Case{TRV_CRcEnums::kLT_BV3, true, 0}}) {
    setLayingType(m_line, c.type);
    // Entry 0 is written in each round, with either a null id or the bar's id, so no round depends
    // on the one before it.
    m_sob->getChildIdsNc().setAt(0, c.placeHoldersOnly ? AcDbObjectId() : m_bar->objectId());
    EXPECT_EQ(m_sob->isToDelete(), c.sob) << c.type;
    EXPECT_EQ(m_sob->isLinearLaying(), c.type == TRV_CRcEnums::kLT_BV1 || c.type == TRV_CRcEnums::kLT_Harp ? 1 : 0);
  }
  // The last round left the type at kLT_BV3, so the emptied set is kept. The same empty set is to
  // be deleted once the laying is a linear kLT_BV1.
  m_sob->removeAllChildren();
  EXPECT_EQ(m_sob->isToDelete(), 0);  // a pointer set keeps its place without bars
  setLayingType(m_line, TRV_CRcEnums::kLT_BV1);
  EXPECT_EQ(m_sob->isToDelete(), 1);
  // The laying line still lists one child id, and that keeps it, even though this child is itself
  // to be deleted.
  EXPECT_EQ(m_line->isToDelete(), 0);
}

TEST_F(LayingBase, WithoutTheCompanionALayingViewRefusesEraseAndExplode) {
  buildTree();
  AcDbEntity* opened = nullptr;
  // The bar stays open for write over both attempts to erase it. The refusal and the later success
  // therefore differ only in whether the companion is installed.
  ASSERT_EQ(acdbOpenObject(opened, m_bar->objectId(), AcDb::kForWrite), Acad::eOk);
  EXPECT_EQ(opened->erase(), Acad::eCannotBeErasedByCaller);
  AcDbVoidPtrArray pieces;
  EXPECT_EQ(static_cast<int>(m_sob->explode(pieces)), 159);
  EXPECT_TRUE(pieces.isEmpty());
  EXPECT_EQ(m_sob->trviExplodeEnabled(), 0);
  EXPECT_EQ(m_sob->infoEditMultiEnabled(AcDbObjectIdArray()), 0);
  {
    companion::InstalledViewObject views;
    // The companion's status is passed through as the result of explode, and its enabled value as
    // the answer of trviExplodeEnabled. The status has to go back to eOk before the erase, which
    // is expected to succeed.
    views.entityStatus = Acad::eInvalidInput;
    views.enabled = 1;
    EXPECT_EQ(m_sob->explode(pieces), Acad::eInvalidInput);
    EXPECT_EQ(m_sob->trviExplodeEnabled(), 1);
    views.entityStatus = Acad::eOk;
    EXPECT_EQ(opened->erase(), Acad::eOk);
    EXPECT_EQ(views.count("subErase"), 1);
  }
  opened->close();
  EXPECT_EQ(m_sob->getChildIndex(), 0);
  EXPECT_EQ(m_line->getChildIndex(), -1);  // its parent is no laying view
}

TEST_F(LayingBase, EveryLayingViewAnswersWithItsBarMarksLabelShapeAndDiameter) {
  buildTree();
  // As long as there is no bar mark, the laying line's own label serves the whole tree, and the
  // shape is answered with 10 and "-".
  m_line->setLabelSubLabel({"4", "c"});
  for (const TRV_CLayingBase* view : std::initializer_list<const TRV_CLayingBase*>{m_line, m_sob, m_bar}) {
    EXPECT_EQ(view->getLabel(), CString("4"));
    EXPECT_EQ(view->getSubLabel(), CString("c"));
    EXPECT_EQ(static_cast<int>(view->getShape()), 10);
    EXPECT_EQ(view->getShapeAsStr(), CString("-"));
  }
  auto* barMark = new TRV_CBarMark();
  barMark->setLabelSubLabel({"12", "b"});
  m_line->setParentIdDBX(append(barMark));
  // With a bar mark as parent of the laying line the label "4" / "c" is no longer used. The mark's
  // label and diameter reach the line, the set and the bar alike.
  for (const TRV_CLayingBase* view : std::initializer_list<const TRV_CLayingBase*>{m_line, m_sob, m_bar}) {
    EXPECT_EQ(view->getLabelSubLabel(), std::make_pair(CString("12"), CString("b")));
    EXPECT_EQ(view->getRealDiameter(), barMark->getRealDiameter());
  }
  EXPECT_EQ(m_bar->getChildIndex(), 0);
}

TEST_F(LayingBase, ARedrawRequestClimbsToTheTopLaying) {
  buildTree();
  // Both flags are cleared first, so a 1 afterwards can only come from the request. Only the bar
  // is opened for write by the test; the request climbs from it to the set and on to the line.
  m_line->setNoChildRedraw(0);
  m_sob->setNoChildRedraw(0);
  edit(m_bar, [&] { m_bar->redrawParent(); });
  EXPECT_EQ(m_sob->getNoChildRedraw(), 1);
  EXPECT_EQ(m_line->getNoChildRedraw(), 1);
}

TEST_F(LayingBase, CheckNamesADoubledChildAndAChildOfAnotherKind) {
  host::MessageBoxes::reset();
  host::MessageBoxes::setFixedAnswer(IDIGNORE);
  buildTree();
  setLayingType(m_line, TRV_CRcEnums::kLT_BV1);
  m_line->check();
  // The plain tree raises no box, so the boxes counted below come from the doubled entry alone.
  EXPECT_TRUE(host::MessageBoxes::log().empty());
  // The list is now the same bar twice. For entry 1 the search by id stops at 0, and its id equals
  // that of the first child, so two separate tests fail and two boxes are logged.
  m_sob->getChildIdsNc().append(m_bar->objectId());
  m_line->check();  // the set's own test runs inside the line's
  // The second entry is found first at 0, and it repeats the first child.
  ASSERT_EQ(host::MessageBoxes::log().size(), 2u);
  EXPECT_NE(host::MessageBoxes::log()[0].text.find("foundAt == i"), std::string::npos);
  EXPECT_NE(host::MessageBoxes::log()[1].text.find("pRcChild->objectId() != pRc1stChild"), std::string::npos);
  host::MessageBoxes::reset();
  host::MessageBoxes::setFixedAnswer(IDIGNORE);
  // Replaces the doubled entry by an id that opens as a plain AcDbLine, so only the test for the
  // kind of child can fail.
  m_sob->getChildIdsNc().setAt(1, append(new AcDbLine()));
  // The set-of-bars view's own check leaves its tests to the companion: the laying's run.
  m_sob->TRV_CLayingBase::check();
  ASSERT_EQ(host::MessageBoxes::log().size(), 1u);
  EXPECT_NE(host::MessageBoxes::log()[0].text.find("pRcChild || pRcBMView"), std::string::npos);
  host::MessageBoxes::reset();
}

// ---- the laying's record part ----

class LayingRecord : public LayingBase {
 protected:
  // Writers assert that the view is open.
  class OpenForRead {
   public:
    // Keeps the object open for read during the life of the guard. If the open fails the pointer
    // stays null and the destructor closes nothing.
    explicit OpenForRead(AcDbObject* object) { acdbOpenObject(m_opened, object->objectId(), AcDb::kForRead); }
    ~OpenForRead() {
      if (m_opened != nullptr) m_opened->close();
    }
    // A copy would close the same object a second time, so copying is ruled out.
    OpenForRead(const OpenForRead&) = delete;
    OpenForRead& operator=(const OpenForRead&) = delete;

   private:
    AcDbObject* m_opened = nullptr;
  };
  template <typename Filer>
  static void writeViewObjectPart(Filer& filer, long version) {
    layingitems::writeViewObjectPart(filer, version, "TRV_CRcSoBView", TRV_CViewObject::kOrig_SoB);
  }
  // Builds the laying part in its filed order: parent id, list length, number of filed ids, then
  // the ids. The length n is given separately because it may exceed the ids that follow; a set
  // leaves its dummy bars unfiled.
  static std::vector<Item> layingItems(const AcDbObjectId& parent, I32 n, const std::vector<AcDbObjectId>& ids) {
    return layingitems::layingItems(parent, n, ids);
  }
  // Reads a stored record into a fresh view; the DXF filer is rewound.
  template <typename Filer>
  static Acad::ErrorStatus read(TRV_CRcSoBView& view, Filer& filer, long& version) {
    // The two filers need different calls, and if constexpr compiles only the one that fits the
    // filer type. The version found in the record comes back through the reference.
    if constexpr (std::is_same_v<Filer, HostDxfItemFiler>) {
      filer.rewind();
      return view.dxfInFieldsRc(&filer, "TRV_CRcSoBView", version);
    } else {
      return view.dwgInFieldsRc(&filer, version);
    }
  }
  // Reads a current record whose laying part holds `items`; `whole` tells whether every item
  // was read.
  static Acad::ErrorStatus readCurrent(bool dxf, const std::vector<Item>& items, TRV_CRcSoBView& view, bool& whole) {
    long version = 0;
    // A generic lambda, so the same steps serve both filer types; only the test for the end of the
    // data differs between them.
    auto run = [&](auto& filer) {
      writeViewObjectPart(filer, 807);
      writeItems(filer, items);
      return read(view, filer, version);
    };
    if (dxf) {
      HostDxfItemFiler filer;
      const Acad::ErrorStatus es = run(filer);
      whole = filer.atEOF();
      return es;
    }
    HostDwgItemFiler filer;
    const Acad::ErrorStatus es = run(filer);
    whole = filer.atEnd();
    return es;
  }
  template <typename Filer>
  void expectEveryVersion() {
    buildTree();
    const AcDbObjectId bar = m_bar->objectId();
    struct Case {
      long version;
      bool layingPart;
    };
    constexpr bool dxf = std::is_same_v<Filer, HostDxfItemFiler>;
    // Version 150 has no laying part, so the view must come out without parent and children. The
    // later versions carry the parent and the child list.
    for (const Case& c : {Case{150, false}, Case{200, true}, Case{400, true}, Case{807, true}}) {
      if (dxf && c.version < 200) continue;  // the DXF layout starts at 200
      SCOPED_TRACE(c.version);
      Filer filer;
      writeViewObjectPart(filer, c.version);
      // The length is 3 but only two ids are filed, the bar and a null id. The reader has to add
      // the third entry itself, as a null id.
      if (c.layingPart) writeItems(filer, layingItems(m_line->objectId(), 3, {bar, AcDbObjectId()}));
      TRV_CRcSoBView view;
      long version = 0;
      ASSERT_EQ(read(view, filer, version), Acad::eOk);
      EXPECT_EQ(version, c.version);
      EXPECT_EQ(view.getParentId(), c.layingPart ? m_line->objectId() : AcDbObjectId());
      ASSERT_EQ(view.getNrOfChildren(), c.layingPart ? 3 : 0);
      if (c.layingPart) {
        EXPECT_EQ(view.getChildIds()[0], bar);
        EXPECT_TRUE(view.getChildIds()[2].isNull());
      }
    }
    EXPECT_LE(boxes(), 1u);  // at most the older-version notice
  }
  static std::size_t boxes() { return host::MessageBoxes::log().size(); }
  void SetUp() override {
    // The base part comes first, since it provides the working drawing and the registered classes.
    // The box log is then emptied and Ignore set as the answer, so that boxes() counts from zero
    // in each test.
    LayingBase::SetUp();
    host::MessageBoxes::reset();
    host::MessageBoxes::setFixedAnswer(IDIGNORE);
  }
  void TearDown() override {
    host::MessageBoxes::reset();
    LayingBase::TearDown();
  }
};

TEST_F(LayingRecord, APointerSetFilesItsIdsUpToItsFirstDummyAndReadsBackEqual) {
  buildTree();
  setLayingType(m_line, TRV_CRcEnums::kLT_BV3);
  AcDbObjectIdArray& children = m_sob->getChildIdsNc();
  // Fills the list to 10 entries: m_bar at 0, five more bars at 1 to 5 and null ids at 6 to 9. The
  // first dummy is therefore at 6.
  for (int i = 1; i < 6; ++i) children.append(append(new TRV_CRcSBView()));
  for (int i = 6; i < 10; ++i) children.append(AcDbObjectId());
  ASSERT_EQ(m_sob->find1stDummyBar(), 6);
  for (TRV_CRcEnums::LayingType type : {TRV_CRcEnums::kLT_BV3, TRV_CRcEnums::kLT_BV1}) {
    setLayingType(m_line, type);
    // The pointer laying files 6 ids and leaves out the dummy tail; the arrow laying files all 10,
    // null ids included. The length written is 10 in both cases.
    const int filed = type == TRV_CRcEnums::kLT_BV3 ? 6 : 10;
    std::vector<AcDbObjectId> ids(children.begin(), children.begin() + filed);
    HostDwgItemFiler dwg, dwgExpected;
    HostDxfItemFiler dxf, dxfExpected;
    const OpenForRead opened(m_sob);
    ASSERT_EQ(m_sob->dwgOutFieldsRc(&dwg), Acad::eOk);
    ASSERT_EQ(m_sob->dxfOutFieldsRc(&dxf, "TRV_CRcSoBView"), Acad::eOk);
    // The laying's items follow the view-object part.
    m_sob->dwgOutFieldsVO(&dwgExpected);
    writeItems(dwgExpected, layingItems(m_line->objectId(), 10, ids));
    expectSameItems(dwg, dwgExpected);
    m_sob->dxfOutFieldsVO(&dxfExpected, "TRV_CRcSoBView");
    writeItems(dxfExpected, layingItems(m_line->objectId(), 10, ids));
    dxf.rewind();
    expectSameItems(dxf, dxfExpected);
    TRV_CRcSoBView fromDwg, fromDxf;
    long version = 0;
    ASSERT_EQ(read(fromDwg, dwg, version), Acad::eOk);
    ASSERT_EQ(read(fromDxf, dxf, version), Acad::eOk);
    for (const TRV_CRcSoBView* back : {&fromDwg, &fromDxf}) {
      EXPECT_EQ(back->getParentId(), m_line->objectId());
      ASSERT_EQ(back->getNrOfChildren(), 10);
      // The length of 10 restores the tail: entries 6 to 9 come back as null ids even when only 6
      // ids were filed.
      for (int i = 0; i < 10; ++i) EXPECT_EQ(back->getChildIds()[i], children[i]) << i;
    }
  }
  EXPECT_EQ(m_sob->isToDelete(), 0);
  EXPECT_EQ(boxes(), 0u);
}

TEST_F(LayingRecord, OlderDwgRecordsAreReadThroughEveryGate) { expectEveryVersion<HostDwgItemFiler>(); }

TEST_F(LayingRecord, OlderDxfRecordsAreReadThroughEveryGate) { expectEveryVersion<HostDxfItemFiler>(); }

TEST_F(LayingRecord, AWblockCloneTakesTheLayingLinesStyleAlong) {
  buildTree();
  // Any object with an id will do as the style here, because the test looks only at how the id is
  // filed.
  const AcDbObjectId style = append(new AcDbLine());
  edit(m_line, [&] { m_line->setRcStyleId(style); });
  HostDwgItemFiler filer(AcDb::kWblockCloneFiler);
  const OpenForRead opened(m_sob);
  ASSERT_EQ(m_sob->dwgOutFieldsRc(&filer), Acad::eOk);
  HostDwgItemFiler expected(AcDb::kWblockCloneFiler);
  m_sob->dwgOutFieldsVO(&expected);
  writeItems(expected, {{330, Id{m_line->objectId()}}});
  // The set files the style of its laying line right after the parent id. It is a hard pointer
  // because a wblock clone follows hard pointers, and this is how the style is taken into the new
  // drawing.
  expected.writeHardPointerId(AcDbHardPointerId(style));
  std::vector<Item> rest = layingItems(m_line->objectId(), 1, {m_bar->objectId()});
  // Skips the first of the laying items, the parent id, which was already written ahead of the
  // style.
  writeItems(expected, std::vector<Item>(rest.begin() + 1, rest.end()));
  expectSameItems(filer, expected);
  TRV_CRcSoBView back;
  long version = 0;
  // The reader has to step over the extra style id in a clone record; otherwise the length, the
  // count and the ids after it would be read out of place.
  ASSERT_EQ(read(back, filer, version), Acad::eOk);
  EXPECT_EQ(back.getChildIds()[0], m_bar->objectId());
}

TEST_F(LayingRecord, ANewerRecordStaysAProxyAndDamagedCountsStopWithOneBox) {
  buildTree();
  {
    HostDwgItemFiler filer;
    // One version above the newest that is read, 807. The read has to stop at the version with
    // eMakeMeProxy, and no laying items are written behind it.
    writeViewObjectPart(filer, 808);
    TRV_CRcSoBView view;
    long version = 0;
    EXPECT_EQ(read(view, filer, version), Acad::eMakeMeProxy);
  }
  host::MessageBoxes::reset();
  host::MessageBoxes::setFixedAnswer(IDIGNORE);
  const AcDbObjectId bar = m_bar->objectId();
  struct Case {
    const char* what;
    std::vector<Item> items;
    int entries;  // null place holders set up before the damage
  };
  // Each case damages one item. A negative or huge length is refused before any entry is set up,
  // so the list stays empty. With length 1 and a filed count of -5 the one null place holder
  // already exists when the count is refused. The last case has a real under code 40 where the
  // integer length is expected.
  const std::vector<Case> cases = {
      {"negative length", {{330, Id{bar}}, {90, I32(-1)}, {90, I32(0)}}, 0},
      {"huge length", {{330, Id{bar}}, {90, I32(0x7fffffff)}, {90, I32(0)}}, 0},
      {"negative filed count", {{330, Id{bar}}, {90, I32(1)}, {90, I32(-5)}, {330, Id{bar}}}, 1},
      {"a real for the length", {{330, Id{bar}}, {40, 2.0}, {90, I32(0)}}, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (int f = 0; f < 2; ++f) {
      host::MessageBoxes::reset();
      host::MessageBoxes::setFixedAnswer(IDIGNORE);
      TRV_CRcSoBView view;
      bool whole = false;
      // Both filers stop at the same damage but report it with their own status. The single box
      // shows that the error is not reported again further up.
      EXPECT_EQ(readCurrent(f == 1, c.items, view, whole),
                f == 1 ? Acad::eBadDxfSequence : Acad::eDwgObjectImproperlyRead);
      EXPECT_EQ(boxes(), 1u);
      ASSERT_EQ(view.getNrOfChildren(), c.entries);
      for (int i = 0; i < c.entries; ++i) EXPECT_TRUE(view.getChildIds()[i].isNull());
    }
  }
}

// Only a set of bars leaves a tail of its list unfiled (its dummy bars): a length beyond the
// filed ids of any other laying view is damage, with one box, rather than a list made up of
// place holders that the writer would file back as null ids. No writer files more ids than
// the length: ids beyond it are damage in every laying view, never dropped unseen.
TEST_F(LayingRecord, AListLengthOtherThanItsFiledIdsIsDamageSaveASetsUnfiledTail) {
  buildTree();
  const AcDbObjectId bar = m_bar->objectId();
  // Takes the view as its base class, so one function can read the record into a line, a single
  // bar or a set; the subclass name and view type must match the view handed in.
  const auto run = [&](TRV_CLayingBase& view, const std::vector<Item>& items, const char* subclass,
                       TRV_CViewObject::ViewType type, bool dxf) {
    long version = 0;
    if (dxf) {
      HostDxfItemFiler filer;
      layingitems::writeViewObjectPart(filer, 807, subclass, type);
      writeItems(filer, items);
      filer.rewind();
      return view.dxfInFieldsRc(&filer, subclass, version);
    }
    HostDwgItemFiler filer;
    layingitems::writeViewObjectPart(filer, 807, subclass, type);
    writeItems(filer, items);
    return view.dwgInFieldsRc(&filer, version);
  };
  const struct {
    const char* what;
    std::vector<Item> items;
    bool setReads;  // a set of bars reads the list whole
  } lists[] = {{"length beyond the ids", layingItems(m_line->objectId(), 32768, {bar}), true},
               {"length below the ids", layingItems(m_line->objectId(), 1, {bar, bar, bar}), false}};
  for (const auto& list : lists) {
    for (int f = 0; f < 2; ++f) {
      const bool dxf = f == 1;
      const Acad::ErrorStatus damaged = dxf ? Acad::eBadDxfSequence : Acad::eDwgObjectImproperlyRead;
      // Fresh views for each list and filer, so nothing read in one round can hide a failure in
      // the next.
      TRV_CRcSLView line;
      TRV_CRcSBView single;
      TRV_CRcSoBView set;
      const struct {
        TRV_CLayingBase* view;
        const char* subclass;
        TRV_CViewObject::ViewType type;
        Acad::ErrorStatus status;
      } cases[] = {{&line, "TRV_CRcSLView", TRV_CViewObject::kOrig_SL, damaged},
                   {&single, "TRV_CRcSBView", TRV_CViewObject::kOrig_SB, damaged},
                   {&set, "TRV_CRcSoBView", TRV_CViewObject::kOrig_SoB, list.setReads ? Acad::eOk : damaged}};
      for (const auto& c : cases) {
        SCOPED_TRACE(std::string(list.what) + " " + c.subclass + (dxf ? " DXF" : " DWG"));
        host::MessageBoxes::reset();
        host::MessageBoxes::setFixedAnswer(IDIGNORE);
        EXPECT_EQ(run(*c.view, list.items, c.subclass, c.type, dxf), c.status);
        EXPECT_EQ(boxes(), c.status == Acad::eOk ? 0u : 1u);
        if (c.status == Acad::eOk) {
          ASSERT_EQ(c.view->getNrOfChildren(), 32768);
          EXPECT_EQ(c.view->getChildIds()[0], bar);
        }
      }
    }
  }
}

}  // namespace

namespace {

TEST_F(LayingBase, AViewLeavesTheEraseListWhenDestroyedAndListsItsInsertionPoint) {
  // The erase list is static, so it is emptied first and the size checked below counts only this
  // test's views.
  TRV_CLayingBase::clearEraseList();
  auto* gone = new TRV_CRcSBView();
  TRV_CLayingBase::addToEraseList(gone);
  TRV_CLayingBase::addToEraseList(m_sob);
  EXPECT_EQ(TRV_CLayingBase::containEraseList(gone), 1);
  // This view is in no drawing, so the test deletes it itself. Its destructor takes it off the
  // list, and only m_sob remains; otherwise the list would keep a pointer to a destroyed view.
  delete gone;
  EXPECT_EQ(TRV_CLayingBase::getEraseList().size(), 1u);
  EXPECT_EQ(TRV_CLayingBase::containEraseList(m_sob), 1);
  // Emptied before TearDown deletes m_sob, which was never appended.
  TRV_CLayingBase::clearEraseList();
  EXPECT_EQ(TRV_CLayingBase::containEraseList(m_sob), 0);

  TRV_CLayingBase::addMissingDBR(TRV_CDblStr{12.0, "B500B"});
  // The laying views and TRV_CRcBase keep separate collections of missing entries: what is added
  // to one does not show up in the other.
  EXPECT_EQ(TRV_CLayingBase::getMissingDBR().count(TRV_CDblStr{12.0, "B500B"}), 1u);
  EXPECT_EQ(TRV_CRcBase::getMissingDBR().count(TRV_CDblStr{12.0, "B500B"}), 0u);

  append(m_bar);
  host::CommandLineCapture commandLine;
  AcDbEntity* opened = nullptr;
  ASSERT_EQ(acdbOpenObject(opened, m_bar->objectId(), AcDb::kForRead), Acad::eOk);
  // Every laying view lists for itself; the laying's own listing is its insertion point.
  m_bar->TRV_CLayingBase::list();
  opened->close();
  EXPECT_NE(commandLine.text().find("Insertion point:               X: 0"), std::string::npos) << commandLine.text();
}

}  // namespace

namespace {

// The companion's arrow drawing while a laying is dragged.
class ArrowDrawingCompanion : public companion::RecordingViewObject {
 public:
  // Records the call and leaves both points as they are, so in the dragged case the start and end
  // expected are the ones passed in.
  void drawArrows(const TRV_CViewObject* view, AcGiCommonDraw*, AcGePoint3d* pts) override {
    views.push_back(view);
    from = pts[0];
  }
  std::vector<const TRV_CViewObject*> views;
  AcGePoint3d from;
};

// The arrow line from a laying line along x (0 to 10) towards a label: where it starts, how
// long it may be, and when the view draws nothing or leaves it to the companion.
TEST_F(LayingBase, TheArrowLineStartsOnTheLayingLineAndKeepsToItsLength) {
  buildTree();
  AcDbPolyline line;
  line.addVertexAt(0, AcGePoint2d(0, 0));
  line.addVertexAt(1, AcGePoint2d(10, 0));
  // The start point counts as unset when its coordinates are -DBL_MAX; no line is then drawn and
  // the point stays as it is.
  const AcGePoint3d unset(-DBL_MAX, -DBL_MAX, -DBL_MAX);
  struct Case {
    const char* what;
    const TRV_CLayingBase* view;
    AcGePoint3d from, to;
    int flag;
    double maxLength;
    TRV_CRcEnums::LayingType type;
    bool dragging;
    AcGePoint3d expectedFrom, expectedTo;
    bool drawn;
  };
  // In "crossing" the segment at x = 5 meets the laying line at (5,0), which becomes the start. In
  // "too long" the 5 units left from there are cut to 2, so the end is (5,2). At x = 20 nothing is
  // crossed: flag 0 moves the start onto the end, while flag 1 leaves the points alone, and then
  // the single bar draws but the set does not.
  const Case cases[] = {
      {"crossing", m_sob, {5, -5, 0}, {5, 5, 0}, 0, 100, TRV_CRcEnums::kLT_BV1, false, {5, 0, 0}, {5, 5, 0}, true},
      {"too long", m_sob, {5, -5, 0}, {5, 5, 0}, 1, 2, TRV_CRcEnums::kLT_BV1, false, {5, 0, 0}, {5, 2, 0}, true},
      {"lifted onto the plane", m_bar, {5, -5, 3}, {5, 5, 3}, 1, 100, TRV_CRcEnums::kLT_BV1, false, {5, 0, 0},
       {5, 5, 0}, true},
      {"no crossing, flag 0", m_sob, {20, -5, 0}, {20, 5, 0}, 0, 100, TRV_CRcEnums::kLT_BV1, false, {20, 5, 0},
       {20, 5, 0}, true},
      {"no crossing, a set", m_sob, {20, -5, 0}, {20, 5, 0}, 1, 100, TRV_CRcEnums::kLT_BV1, false, {20, -5, 0},
       {20, 5, 0}, false},
      {"no crossing, a bar", m_bar, {20, -5, 0}, {20, 5, 0}, 1, 100, TRV_CRcEnums::kLT_BV1, false, {20, -5, 0},
       {20, 5, 0}, true},
      {"unset start", m_sob, unset, {5, 5, 0}, 0, 100, TRV_CRcEnums::kLT_BV1, false, unset, {5, 5, 0}, false},
      {"section set, flag 0", m_sob, {5, -5, 0}, {5, 5, 0}, 0, 100, TRV_CRcEnums::kLT_S1, false, {5, -5, 0},
       {5, 5, 0}, false},
      {"dragged", m_sob, {5, -5, 0}, {5, 5, 0}, 0, 100, TRV_CRcEnums::kLT_BV1, true, {5, -5, 0}, {5, 5, 0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    setLayingType(m_line, c.type);
    // Installed anew in each round, so the number of recorded calls starts at zero and shows
    // whether this one case went to the companion.
    companion::Installed<ArrowDrawingCompanion, TRV_CViewObject> views;
    HostRecordingWorldDraw draw;
    draw.settings.dragging = c.dragging;
    AcGePoint3d pts[2] = {c.from, c.to};
    // The points are input and output at once: the start and end moved by the call are read back
    // from pts and must match the line that was drawn.
    c.view->cDrawArrows(&draw, pts, line, c.flag, c.maxLength);
    EXPECT_EQ(pts[0], c.expectedFrom);
    EXPECT_EQ(pts[1], c.expectedTo);
    ASSERT_EQ(draw.records().size(), c.drawn ? 1u : 0u);
    if (c.drawn) {
      EXPECT_EQ(draw.records()[0].points[0], c.expectedFrom);
      EXPECT_EQ(draw.records()[0].points[1], c.expectedTo);
    }
    EXPECT_EQ(views.views.size(), c.dragging ? 1u : 0u);
  }
  // A laying line that shows no text block leads no arrow to it.
  int noBlock = 0;
  edit(m_line, [&] {
    m_line->initNonGeoSL(nullptr, nullptr, nullptr, nullptr, nullptr, &noBlock, nullptr, nullptr, nullptr, nullptr,
                         nullptr, nullptr);
  });
  HostRecordingWorldDraw draw;
  AcGePoint3d pts[2] = {{5, -5, 0}, {5, 5, 0}};
  // The same points and flag as in the "crossing" case, which did draw. Here the start is not even
  // moved onto the laying line.
  m_sob->cDrawArrows(&draw, pts, line, 0, 100);
  EXPECT_TRUE(draw.records().empty());
  EXPECT_EQ(pts[0], AcGePoint3d(5, -5, 0));
}

// The spiral data comes from the laying line's bar mark; asked for a change, the bar mark is
// opened for write first.
TEST_F(LayingBase, SpiralDataComesFromTheBarMarkWhichOpensForAChange) {
  buildTree();
  // The laying line has no bar mark yet, so the view answers with the static spiral data.
  EXPECT_EQ(m_bar->getSpiralData(), TRV_CBarMark::getStaticSpiralData());
  TRV_CBarMark::getStaticSpiralData() = new TRV_CSpiralData(nullptr);
  TRV_CExGeoAdds geo;
  // The shape has to be set before the mark is built, because the mark takes its geometry from
  // this object.
  geo.setShape(static_cast<TRV_CNBEnums::ShapeForm>(12));  // a spiral
  auto* mark = new TRV_CBarMark(geo, TRV_CExDimAdds(), 0.0, "B500B");
  append(mark);
  ASSERT_NE(mark->getSpiralData(), nullptr);
  m_line->setParentIdDBX(mark->objectId());
  EXPECT_EQ(m_bar->getSpiralData(), mark->getSpiralData());
  // The call for a change starts at the set, climbs to the laying line's mark and returns the very
  // object that the reading call gives, not a copy.
  TRV_CSpiralData* data = m_sob->getSpiralDataNc();
  EXPECT_EQ(data, mark->getSpiralData());
  // The operation's transaction is over: the mark is closed again.
  AcDbObject* opened = nullptr;
  // An object that is still open elsewhere cannot be opened for write, so eOk here proves that the
  // mark was closed.
  EXPECT_EQ(acdbOpenObject(opened, mark->objectId(), AcDb::kForWrite), Acad::eOk);
  if (opened != nullptr) opened->close();
}

// Proxy graphics are saved down the tree only while the drawing saves them.
TEST_F(LayingBase, TheProxySaveRunsDownTheTreeOnlyWhileProxiesAreSaved) {
  buildTree();
  for (int save : {0, 1}) {
    SCOPED_TRACE(save);
    // The setting is global, so the old value is kept and put back right after the save, before
    // the expectation is checked.
    const int previous = trv_getSaveProxy();
    trv_setSaveProxy(save);
    companion::InstalledViewObject views;
    HostRecordingWorldDraw draw;
    edit(m_line, [&] { m_line->saveAsAllLaying(&draw, AcDb::kR13Save); });
    // With saving on, the line, the set and the bar ask once each, which makes 3. With saving off
    // the run ends before the first question and the count is 0.
    trv_setSaveProxy(previous);
    // Each view of the tree asks the companion how to save.
    EXPECT_EQ(std::count(views.calls().begin(), views.calls().end(), "saveCode"), save == 0 ? 0 : 3);
  }
  host::CommandLineCapture commandLine;
  // Streaming a view writes its listing to the command line, with the same insertion point text
  // that list() gives.
  trvBeep << *m_bar << endl;
  EXPECT_NE(commandLine.text().find("Insertion point:               X: 0"), std::string::npos) << commandLine.text();
}

}  // namespace
