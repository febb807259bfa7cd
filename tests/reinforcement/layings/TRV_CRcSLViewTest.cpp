// The laying line's label data per viewport.
#include "TRV_CRcSLView.h"

#include <gtest/gtest.h>

#include "AcDbSymbolTable.h"
#include "AcDbViewport.h"
#include "TRV_CBarMark.h"
#include "TRV_CPM.h"
#include "../barmarks/BarMarkValueFixture.h"
#include "DrawingEntities.h"
#include "HostRecordingDraw.h"
#include "TRV_CMeshParam.h"

namespace {

class RcSLView : public BarMarkValueFixture {
 protected:
  void TearDown() override {
    TRV_CRcSLView::destroyPM();
    TRV_CBarMark::setGridToBeRedrawnRC(false);
    BarMarkValueFixture::TearDown();
  }
  // A laying line with a label of its own.
  static TRV_CRcSLView* labelled(const char* label) {
    auto* line = new TRV_CRcSLView();
    line->setLabelSubLabel({label, ""});
    return line;
  }
};

// A laying with a reference asks the bar marks' grid to be drawn again as it enters or
// leaves the manager; one without, or none, asks nothing.
TEST_F(RcSLView, ManagerNoticesAskForTheGridOnlyForALayingWithAReference) {
  TRV_CRcSLView withParent;
  withParent.setParentIdDBX(testsupport::appendEntityId(m_db->modelSpaceId(), new TRV_CRcSLView()));
  TRV_CRcSLView withoutParent;
  using Traits = TRV_CPMTraits<TRV_CRcSLView>;
  for (auto notice : {&Traits::objectAddedToPM, &Traits::objectDeletedFromPM}) {
    TRV_CBarMark::setGridToBeRedrawnRC(false);
    notice(nullptr);
    notice(&withoutParent);
    EXPECT_FALSE(TRV_CBarMark::getGridToBeRedrawnRC());
    notice(&withParent);
    EXPECT_TRUE(TRV_CBarMark::getGridToBeRedrawnRC());
  }
}

// Only a labelled laying without parent of the working drawing, outside block definitions,
// enters the manager, and only once; destroyed, it leaves it.
TEST_F(RcSLView, CorrectPMRegistersALabelledParentlessLayingOfTheWorkingDrawing) {
  TRV_CRcSLView* registered = labelled("7");
  testsupport::appendEntityId(m_db->modelSpaceId(), registered);
  EXPECT_EQ(registered->correctPM(), 1);
  EXPECT_EQ(registered->correctPM(), 1);
  EXPECT_EQ(trv_getNSPM()->countOf({"7", ""}), 1);

  TRV_CRcSLView* unlabelled = labelled("");
  testsupport::appendEntityId(m_db->modelSpaceId(), unlabelled);
  TRV_CRcSLView* child = labelled("8");
  testsupport::appendEntityId(m_db->modelSpaceId(), child);
  child->setParentIdDBX(registered->objectId());
  TRV_CRcSLView* outside = labelled("9");  // in no drawing
  AcDbBlockTable* blocks = nullptr;
  ASSERT_EQ(m_db->getBlockTable(blocks, AcDb::kForWrite), Acad::eOk);
  auto* block = new AcDbBlockTableRecord();
  block->setName("DETAIL");
  AcDbObjectId blockId;
  ASSERT_EQ(blocks->add(blockId, block), Acad::eOk);
  block->close();
  blocks->close();
  TRV_CRcSLView* inBlock = labelled("10");
  testsupport::appendEntityId(blockId, inBlock);
  for (TRV_CRcSLView* line : {unlabelled, child, outside, inBlock}) EXPECT_EQ(line->correctPM(), 1);
  for (const char* label : {"", "8", "9", "10"}) EXPECT_EQ(trv_getNSPM()->countOf({label, ""}), -1) << label;
  delete outside;

  {
    TRV_CRcSLView passing;
    passing.setLabelSubLabel({"11", ""});
    trv_getNSPM()->add(&passing);
    EXPECT_EQ(trv_getNSPM()->countOf({"11", ""}), 1);
  }
  EXPECT_EQ(trv_getNSPM()->countOf({"11", ""}), -1);
}

TEST_F(RcSLView, DestroyPMLeavesAnEmptyManagerForTheNextRequest) {
  TRV_CRcSLView line;
  line.setLabelSubLabel({"3", ""});
  trv_getNSPM()->add(&line);
  TRV_CRcSLView::destroyPM();
  EXPECT_EQ(trv_getNSPM()->countOf({"3", ""}), -1);
  EXPECT_EQ(trv_getNSPM()->contains(&line), 0);
}

TEST_F(RcSLView, KeepsItsLabelAnglePerViewportOnlyWhileLabelsArePerViewport) {
  const AcDbObjectId viewportA = testsupport::appendEntityId(m_db->paperSpaceId(), new AcDbViewport());
  const AcDbObjectId viewportB = testsupport::appendEntityId(m_db->paperSpaceId(), new AcDbViewport());
  TRV_CMeshParam::instanceNc()->setTbPerVp(1);
  TRV_CRcSLView line;
  HostRecordingViewportDraw inViewport;
  inViewport.view.viewportObjectId = viewportA;
  line.getSLSoBDataIdNc(AcDbObjectId::kNull).m_Angle4Block = 0.5;
  line.getSLSoBDataNc(&inViewport).m_Angle4Block += 1.0;
  EXPECT_EQ(line.getSLSoBData(&inViewport).m_Angle4Block, 1.5);
  EXPECT_EQ(line.getSLSoBDataId(AcDbObjectId::kNull).m_Angle4Block, 0.5);
  EXPECT_EQ(line.getSLSoBDataId(viewportB).m_Angle4Block, 0.5);
  TRV_CMeshParam::instanceNc()->setTbPerVp(0);
  EXPECT_EQ(line.getSLSoBData(&inViewport).m_Angle4Block, 0.5);
}

}  // namespace
