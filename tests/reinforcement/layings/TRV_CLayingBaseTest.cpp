// The laying hierarchy held by ids: children and parents open only as laying views, erased
// ones not, and a single-bar view counts the bars of its bundle.
#include "TRV_CLayingBase.h"

#include <gtest/gtest.h>

#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbLine.h"
#include "DrawingEntities.h"
#include "TRV_CRcSBView.h"
#include "TRV_CRcSLView.h"

namespace {

class LayingBase : public testing::Test {
 protected:
  void SetUp() override {
    m_previous = acdbHostApplicationServices()->workingDatabase();
    acdbHostApplicationServices()->setWorkingDatabase(&m_db);
  }
  void TearDown() override { acdbHostApplicationServices()->setWorkingDatabase(m_previous); }
  AcDbObjectId append(AcDbEntity* entity) { return testsupport::appendEntityId(m_db.modelSpaceId(), entity); }

  AcDbDatabase m_db;
  AcDbDatabase* m_previous = nullptr;
};

TEST_F(LayingBase, ChildrenAndParentOpenOnlyAsLiveLayingViews) {
  auto* line = new TRV_CRcSLView();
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
  auto* bar = new TRV_CRcSBView();
  EXPECT_EQ(bar->getRealNumberOfBars(1, 1), 1.0);
  append(bar);
  AcDbEntity* opened = nullptr;
  ASSERT_EQ(acdbOpenObject(opened, bar->objectId(), AcDb::kForWrite), Acad::eOk);
  bar->setNr4BarBundles(3);
  opened->close();
  EXPECT_EQ(bar->getNrOfBarBundle(), 3);
  EXPECT_EQ(bar->getRealNumberOfBars(0, 0), 3.0);
}

}  // namespace
