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
#include "HostMessageBoxes.h"
#include "TRV_CBarMark.h"
#include "TRV_CRcSBView.h"
#include "TRV_CRcSLView.h"
#include "TRV_CRcSoBView.h"
#include "TRV_CRcStyle.h"

namespace {

class LayingBase : public testing::Test {
 protected:
  void SetUp() override {
    m_previous = acdbHostApplicationServices()->workingDatabase();
    acdbHostApplicationServices()->setWorkingDatabase(&m_db);
  }
  void TearDown() override {
    // Views a test left outside the drawing are not the drawing's to delete.
    for (AcDbEntity* view : std::initializer_list<AcDbEntity*>{m_line, m_sob, m_bar})
      if (view->database() == nullptr) delete view;
    acdbHostApplicationServices()->setWorkingDatabase(m_previous);
  }
  AcDbObjectId append(AcDbEntity* entity) { return testsupport::appendEntityId(m_db.modelSpaceId(), entity); }
  // Runs the change with the object open for write.
  template <class Change>
  static void edit(AcDbObject* object, Change change) {
    AcDbObject* opened = nullptr;
    ASSERT_EQ(acdbOpenObject(opened, object->objectId(), AcDb::kForWrite), Acad::eOk);
    change();
    opened->close();
  }
  static void setLayingType(TRV_CRcSLView* line, TRV_CRcEnums::LayingType type) {
    edit(line, [&] {
      line->initNonGeoSL(nullptr, nullptr, nullptr, nullptr, &type, nullptr, nullptr, nullptr, nullptr, nullptr,
                         nullptr, nullptr);
    });
  }
  // A laying line with one set-of-bars view holding one single-bar view.
  void buildTree() {
    append(m_line);
    m_sob->setParentIdDBX(m_line->objectId());
    m_line->getChildIdsNc().append(append(m_sob));
    m_bar->setParentIdDBX(m_sob->objectId());
    m_sob->getChildIdsNc().append(append(m_bar));
  }

  AcDbDatabase m_db;
  AcDbDatabase* m_previous = nullptr;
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
  bar->setParentIdDBX(lineId);
  erased->setParentIdDBX(other);
  line->getChildIdsNc().append(append(bar));
  line->getChildIdsNc().append(AcDbObjectId());
  line->getChildIdsNc().append(other);
  line->getChildIdsNc().append(append(erased));
  AcDbEntity* opened = nullptr;
  ASSERT_EQ(acdbOpenObject(opened, erased->objectId(), AcDb::kForWrite), Acad::eOk);
  opened->erase();
  opened->close();

  EXPECT_EQ(line->getNrOfChildren(), 4);
  EXPECT_EQ(line->getChildNr(0), bar);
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
  EXPECT_EQ(bar->getRealNumberOfBars(1, 1), 1.0);
  append(bar);
  AcDbEntity* opened = nullptr;
  ASSERT_EQ(acdbOpenObject(opened, bar->objectId(), AcDb::kForWrite), Acad::eOk);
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
  EXPECT_EQ(m_bar->getRcSLViewNc(), m_line);
  EXPECT_EQ(m_bar->getParentView(), m_sob);
  EXPECT_EQ(m_sob->getParentViewNc(), m_line);
  EXPECT_EQ(m_line->getParentView(), nullptr);
  for (const TRV_CLayingBase* view : std::initializer_list<const TRV_CLayingBase*>{m_line, m_sob, m_bar}) {
    EXPECT_EQ(view->getRcSLView(), m_line);
    EXPECT_EQ(view->getLayingType(), TRV_CRcEnums::kLT_Harp);
    EXPECT_EQ(view->getDiameter(), 12.0);
    EXPECT_EQ(view->getMaterial(), material);
    EXPECT_EQ(view->getRealMulti("any"), 1.0);  // no multiplier area in the drawing
  }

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
  m_line->getChildIdsNc().append(AcDbObjectId());
  m_line->getChildIdsNc().append(AcDbObjectId());
  EXPECT_EQ(m_line->drawSetList(), 1);
  m_line->setLabelSubLabel({"", "a"});
  EXPECT_EQ(m_line->drawSetList(), 0);

  // With a bar mark the bar mark's label counts, not the laying's own.
  auto* barMark = new TRV_CBarMark();
  barMark->setLabelSubLabel({"12", "b"});
  m_line->setParentIdDBX(append(barMark));
  EXPECT_EQ(m_line->getLabelSubLabel(), std::make_pair(CString("12"), CString("b")));
  EXPECT_EQ(m_line->drawSetList(), 1);
}

TEST_F(LayingBase, OnlyArrowPointerAndHarpLayingsOfTheWorkingDrawingAreQueuedForTheirFirstBar) {
  TRV_CRcSLView::clearCalcDistTo1stBar();
  TRV_CRcSLView::addCalcDistTo1stBar(nullptr);
  const std::pair<TRV_CRcEnums::LayingType, bool> cases[] = {
      {TRV_CRcEnums::kLT_BV1, true},    {TRV_CRcEnums::kLT_BV2, true}, {TRV_CRcEnums::kLT_Harp, true},
      {TRV_CRcEnums::kLT_BV3, false},   {TRV_CRcEnums::kLT_S1, false}, {TRV_CRcEnums::kLT_VE, false},
      {TRV_CRcEnums::kUndefined, false}};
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
  host::MessageBoxes::setFixedAnswer(IDIGNORE);
  append(m_line);
  edit(m_line, [&] {
    m_line->setBendingSymbol(3, 1);
    m_line->setBendingSymbol(2, 2);
  });
  EXPECT_EQ(m_line->getBendingSymbol(0), 0);
  EXPECT_EQ(m_line->getBendingSymbol(1), 3);
  EXPECT_EQ(host::MessageBoxes::log().size(), 1u);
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
  ASSERT_EQ(named->setAt("LAYING_STYLE", style, styleId), Acad::eOk);
  named->close();
  style->close();
  edit(m_line, [&] { m_line->setRcStyleId(styleId); });
  edit(m_sob, [&] { m_sob->setMaxDistOfBars(0.15); });
  const std::pair<TRV_CNBEnums::Units, double> cases[] = {{TRV_CNBEnums::kMeter, 0.15},
                                                          {TRV_CNBEnums::kMillimeter, 1.5},
                                                          {TRV_CNBEnums::kInch, 0.15 * 0.3937},
                                                          {TRV_CNBEnums::kCentimeter, 0.15}};
  for (auto [unit, expected] : cases) {
    style->setUnit(unit);
    EXPECT_DOUBLE_EQ(m_sob->getMaxDistOfBars(1, 0), expected) << unit;
    EXPECT_EQ(m_sob->getMaxDistOfBars(0, 0), 0.15);
  }
  int single = 1;
  edit(m_line, [&] {
    m_line->initNonGeoSL(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &single, nullptr,
                         nullptr, nullptr);
  });
  EXPECT_EQ(m_sob->getMaxDistOfBars(0, 0), 0.0);  // single bars have no spacing
  EXPECT_EQ(m_sob->getMaxDistOfBars(0, 1), 0.15);
}

TEST_F(LayingBase, ASetOfBarsLiesOnALineOrAnArcOnlyInLinearLayings) {
  m_sob->addVertexAt(0, AcGePoint2d(0, 0), 1.0);
  m_sob->addVertexAt(1, AcGePoint2d(1, 0));
  buildTree();
  const std::pair<TRV_CRcEnums::LayingType, TRV_CRcEnums::PartLengthType> cases[] = {
      {TRV_CRcEnums::kLT_BV1, TRV_CRcEnums::kPLArc},
      {TRV_CRcEnums::kLT_Harp, TRV_CRcEnums::kPLArc},
      {TRV_CRcEnums::kLT_S1, TRV_CRcEnums::kPLNotLinear},
      {TRV_CRcEnums::kLT_Spiral, TRV_CRcEnums::kPLNotLinear}};
  for (auto [type, expected] : cases) {
    setLayingType(m_line, type);
    EXPECT_EQ(m_sob->getPartLengthType(), expected) << type;
  }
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
  EXPECT_EQ(m_line->getVE_CM(nullptr, nullptr), 0.0);
  EXPECT_EQ(m_line->getSpiralData(), nullptr);
}

}  // namespace
