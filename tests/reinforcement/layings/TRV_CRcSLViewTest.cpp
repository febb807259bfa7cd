// The laying line's label data per viewport.
#include "TRV_CRcSLView.h"

#include <gtest/gtest.h>

#include "AcDbSymbolTable.h"
#include "AcDbViewport.h"
#include "TRV_CBarMark.h"
#include "TRV_CPM.h"
#include "../barmarks/BarMarkValueFixture.h"
#include "DrawingEntities.h"
#include "HostDwgItemFiler.h"
#include "HostDxfItemFiler.h"
#include "RecordItems.h"
#include "TRV_CRcBase.h"
#include "HostRecordingDraw.h"
#include "TRV_CMeshParam.h"

using namespace recorditems;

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

// ---- the laying line's own part of the record ----

TEST_F(RcSLView, OwnRecordReadsBackEqualInBothFormatsAndCopiesCarryTheCopyPoints) {
  TRV_CRcSLView line;
  const double diameter = 0.012;
  const int multiplier = 3;
  const CString material = "B500B", text = "free";
  TRV_CRcEnums::LayingType type = TRV_CRcEnums::kLT_BV2;
  short fromVertex = 2;
  line.initNonGeoSL(&diameter, &multiplier, &material, &text, &type, nullptr, nullptr, nullptr, nullptr, nullptr,
                    nullptr, &fromVertex);
  line.setLabelSubLabel({"5", "EG"});
  line.setGroup("G1");
  line.setBendingSymbol(2, 1);
  line.getLLOffsetsNc().push_back(AcGeVector3d(1, 2, 0));
  line.getSLSoBDataIdNc(AcDbObjectId::kNull).setAngle4Block(0.5);
  line.getCopyPointsNc().push_back(AcGePoint3d(4, 5, 6));

  HostDwgItemFiler dwg;
  HostDxfItemFiler dxf;
  HostDwgItemFiler copy(AcDb::kCopyFiler);
  ASSERT_EQ(line.dwgOutFieldsSL(&dwg), Acad::eOk);
  ASSERT_EQ(line.dxfOutFieldsSL(&dxf), Acad::eOk);
  ASSERT_EQ(line.dwgOutFieldsSL(&copy), Acad::eOk);
  dxf.rewind();
  TRV_CRcSLView fromDwg, fromDxf, fromCopy;
  ASSERT_EQ(fromDwg.dwgInFieldsSL(&dwg, 807), Acad::eOk);
  ASSERT_EQ(fromDxf.dxfInFieldsSL(&dxf, 807), Acad::eOk);
  ASSERT_EQ(fromCopy.dwgInFieldsSL(&copy, 807), Acad::eOk);
  for (const TRV_CRcSLView* read : {&fromDwg, &fromDxf, &fromCopy}) {
    EXPECT_EQ(read->getDiameterNV(), diameter);
    EXPECT_EQ(read->getMultiplier(), 3);
    EXPECT_EQ(read->getMaterialNV(), "B500B");
    EXPECT_EQ(read->getLabelSubLabel(), std::make_pair(CString("5"), CString("EG")));
    EXPECT_EQ(read->getText(), "free");
    EXPECT_EQ(read->getLayingType(), TRV_CRcEnums::kLT_BV2);
    EXPECT_EQ(read->getGroup(), "G1");
    EXPECT_EQ(read->getBendingSymbol(1), 2);
    EXPECT_EQ(read->getLenFromVertex(), 2);
    EXPECT_EQ(read->getAlignment(), 1);
    EXPECT_EQ(read->getDrawGroupLine(), 1);
    EXPECT_EQ(read->getCreateVersion(), 807);
    ASSERT_EQ(read->getLLOffsets().size(), 1u);
    EXPECT_EQ(read->getSLSoBDataId(AcDbObjectId::kNull).getAngle4Block(), 0.5);
  }
  EXPECT_TRUE(fromDwg.getCopyPoints().empty());
  ASSERT_EQ(fromCopy.getCopyPoints().size(), 1u);
  EXPECT_EQ(fromCopy.getCopyPoints()[0], AcGePoint3d(4, 5, 6));
  EXPECT_EQ(boxes(), 0u);
}

// Items of a laying-line record of the version with the stored laying type.
std::vector<Item> slItems(long version, I32 type) {
  std::vector<Item> items = {{90, I32(0)}};
  if (version > 799)
    items.insert(items.end(), {{90, I32(1)}, {330, Id{}}, {40, 0.25}});
  else
    items.push_back({40, 0.25});
  items.insert(items.end(), {{40, 0.01}, {90, I32(2)}, {1, std::string("B500A")}, {1, std::string("7")}});
  if (version > 499) items.push_back({1, std::string("EG")});
  items.insert(items.end(), {{1, std::string("")}, {90, type}, {70, Flag{1}}});
  if (version > 299) items.insert(items.end(), {{70, Flag{0}}, {10, AcGeVector3d(0, 0, 1)}});
  if (version > 399) items.push_back({70, Flag{0}});
  items.insert(items.end(), {{330, Id{}}, {340, Id{}}});
  items.insert(items.end(), {{330, Id{}}, {40, 0.5}, {70, Flag{0}}, {1, std::string("G")}});
  if (version > 300) items.push_back({40, 0.1});
  if (version > 399) items.insert(items.end(), {{70, Flag{1}}, {70, I16(1)}, {70, I16(2)}, {70, Flag{0}}});
  if (version > 700) items.insert(items.end(), {{290, Flag{0}}, {290, Flag{0}}});
  if (version > 599) items.push_back({70, I16(3)});
  if (version > 699) items.push_back({90, I32(version)});
  items.push_back({310, Chunk{std::string(24, '\0')}});
  items.push_back({90, I32(48664173)});
  return items;
}

// The DWG items, the style (group 340) as the hard pointer it is there.
void writeDwgItems(HostDwgItemFiler& dwg, const std::vector<Item>& items) {
  for (const Item& item : items) {
    if (item.code == 340)
      dwg.writeHardPointerId(AcDbHardPointerId());
    else
      writeItems(dwg, {item});
  }
}

TEST_F(RcSLView, OlderVersionsKeepTheirLayoutsAndConvertOldLayingTypes) {
  struct Case {
    long version;
    I32 stored;
    TRV_CRcEnums::LayingType type;
    int stillUndefined;
    bool queued;
  };
  for (const Case& c : {Case{350, 6, TRV_CRcEnums::kLT_S1, 0, true}, Case{350, 8, TRV_CRcEnums::kLT_S1S, 0, true},
                        Case{399, 4, TRV_CRcEnums::kLT_BV1, 1, false}, Case{650, 1, TRV_CRcEnums::kLT_BV2, 0, false},
                        Case{750, 1, TRV_CRcEnums::kLT_BV2, 0, false}}) {
    SCOPED_TRACE(testing::Message() << c.version << " " << c.stored);
    TRV_CRcSLView::clearConvertS2ToS1();
    TRV_CRcSLView fromDwg, fromDxf;
    HostDwgItemFiler dwg;
    writeDwgItems(dwg, slItems(c.version, c.stored));
    ASSERT_EQ(fromDwg.dwgInFieldsSL(&dwg, c.version), Acad::eOk);
    HostDxfItemFiler dxf;
    writeItems(dxf, slItems(c.version, c.stored));
    ASSERT_EQ(fromDxf.dxfInFieldsSL(&dxf, c.version), Acad::eOk);
    for (const TRV_CRcSLView* read : {&fromDwg, &fromDxf}) {
      EXPECT_EQ(read->getLayingType(), c.type);
      EXPECT_EQ(read->getDoubleShearStillDefined(), c.stillUndefined);
      EXPECT_EQ(TRV_CRcSLView::getConvertS2ToS1().count(const_cast<TRV_CRcSLView*>(read)), c.queued ? 1u : 0u);
      EXPECT_EQ(read->getLabelSubLabel().second, c.version > 499 ? "EG" : "");
      EXPECT_EQ(read->getHarpLong(), c.version > 399 ? 1 : 0);
      EXPECT_EQ(read->getBendingSymbol(1), c.version > 399 ? 2 : 0);
      EXPECT_EQ(read->getLenFromVertex(), c.version > 599 ? 3 : -1);
      EXPECT_EQ(read->getCreateVersion(), c.version);
      EXPECT_EQ(read->getSLSoBDataId(AcDbObjectId::kNull).getAngle4Block(), 0.25);
      EXPECT_EQ(read->getDistTo1stBar(), c.version > 300 ? 0.1 : -FLT_MAX);
    }
    // Read from a file, the laying's diameter and material join the missing roll diameters.
    EXPECT_EQ(TRV_CRcBase::getMissingDBR().count(TRV_CDblStr{0.01, "B500A"}), 1u);
  }
  TRV_CRcSLView::clearConvertS2ToS1();
  EXPECT_EQ(boxes(), 0u);
}

TEST_F(RcSLView, DamagedCountsAnswerTheBadRecordStatus) {
  for (const I32 count : {I32(-1), I32(100000)}) {
    std::vector<Item> items = slItems(807, 1);
    items[0] = {90, count};
    TRV_CRcSLView fromDwg, fromDxf;
    HostDwgItemFiler dwg;
    writeDwgItems(dwg, items);
    EXPECT_NE(fromDwg.dwgInFieldsSL(&dwg, 807), Acad::eOk) << count;
    HostDxfItemFiler dxf;
    writeItems(dxf, items);
    EXPECT_NE(fromDxf.dxfInFieldsSL(&dxf, 807), Acad::eOk) << count;
  }
}

}  // namespace
