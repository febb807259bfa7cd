// The laying line's label data per viewport.
#include "TRV_CRcSLView.h"

#include <gtest/gtest.h>

#include "AcDbDictionary.h"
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
#include "AcDbLine.h"
#include "ClassRegistration.h"
#include "LayingRecordItems.h"
#include "RecordingReinforcement.h"
#include "TRV_CRcParam.h"
#include "TRV_CRcSoBView.h"
#include "TRV_CRcBMView.h"
#include "TRV_CRcStyle.h"

#include <memory>
#include <optional>
#include <set>
#include <stdexcept>

#include "AcDbProxyObject.h"
#include "HostCommandLine.h"
#include "HostReadReport.h"
#include "NativeFile.h"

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

// ---- registration, construction and the record ----

class SLRecord : public RcSLView {
 protected:
  void SetUp() override {
    RcSLView::SetUp();
    registerBarClasses();
    TRV_CRcSLView::rxInit();
    TRV_CRcSoBView::rxInit();
    acrxBuildClassHierarchy();
  }
  void TearDown() override {
    TRV_CRcSLView::clearConvertS2ToS1();
    TRV_CRcSLView::clearCalcDistTo1stBar();
    RcSLView::TearDown();
  }
  AcDbObjectId append(AcDbEntity* entity) { return testsupport::appendEntityId(m_db->modelSpaceId(), entity); }

  // A laying line below a bar mark with two set-of-bars views, every member away from its
  // default.
  TRV_CRcSLView* fullLine() {
    auto* mark = new TRV_CBarMark();
    mark->setLabelSubLabel({"5", ""});
    append(mark);
    auto* line = new TRV_CRcSLView(TRV_CViewObject::kOrig_SL, AcGePoint3d(1, 2, 0), 0.5, mark, TRV_CNBEnums::kNoBlock,
                                   0.012, 3, "B500B", "5", "free", TRV_CRcEnums::kLT_Harp, 0, 1);
    append(line);
    line->setParentIdDBX(mark->objectId());
    for (int i = 0; i < 2; ++i) {
      auto* set = new TRV_CRcSoBView();
      set->setParentIdDBX(line->objectId());
      line->getChildIdsNc().append(append(set));
    }
    TRV_CRcSLView* open = nullptr;
    EXPECT_EQ(acdbOpenObject(open, line->objectId(), AcDb::kForWrite), Acad::eOk);
    AcGeVector3d direction(0, 1, 0);
    int on = 1;
    short fromVertex = 2;
    line->initNonGeoSL(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &direction, &on, &on, &on,
                       &fromVertex);
    line->setLabelSubLabel({"5", "EG"});
    line->setGroup("G1");
    line->setDrawNrOfBars(0);
    line->setDrawPartLenDim(0);
    line->setDrawGroupLine(0);
    line->setBendingSymbol(TRV_CViewObject::kLeftDown, 0);
    line->setBendingSymbol(TRV_CViewObject::kUpBending, 1);
    line->setRcStyleId(append(new AcDbLine()));
    line->setFrameWorkIdDBX(append(new AcDbLine()));
    line->setTurnStVarDir(1);
    line->getLLOffsetsNc().push_back(AcGeVector3d(1, 2, 0));
    line->getLLOffsetsNc().push_back(AcGeVector3d(0, -1, 0));
    line->getSLSoBDataIdNc(AcDbObjectId::kNull).m_Angle4Block = 0.5;
    line->getSLSoBDataIdNc(append(new AcDbViewport())).m_Angle4Block = 1.5;
    line->getCopyPointsNc().push_back(AcGePoint3d(4, 5, 6));
    line->close();
    return line;
  }

  // The view's own items of the full line, current version (DXF has no copy points).
  static std::vector<Item> fullItems(const TRV_CRcSLView& line, bool copy) {
    std::vector<Item> items = {{90, I32(2)}, {10, AcGeVector3d(1, 2, 0)}, {10, AcGeVector3d(0, -1, 0)}, {90, I32(2)}};
    for (const auto& [key, data] : line.getSLSoBDataMap().entries())
      items.insert(items.end(), {{330, Id{key}}, {40, data.m_Angle4Block}});
    std::string extension(24, '\0');
    extension[8] = 1;   // the turned table
    extension[16] = 1;  // the value without reader
    items.insert(items.end(),
                 {{40, 0.012}, {90, I32(3)}, {1, std::string("B500B")}, {1, std::string("5")},
                  {1, std::string("EG")}, {1, std::string("free")}, {90, I32(TRV_CRcEnums::kLT_Harp)}, {70, Flag{0}},
                  {70, Flag{1}}, {10, AcGeVector3d(0, 1, 0)}, {70, Flag{1}}, {330, Id{}}, {340, Id{line.getRcStyleId()}},
                  {330, Id{line.getFrameWorkId()}}, {40, 0.0}, {70, Flag{1}}, {1, std::string("G1")},
                  {40, -FLT_MAX}, {70, Flag{1}}, {70, I16(4)}, {70, I16(1)}, {70, Flag{1}}, {290, Bool32{0}},
                  {290, Bool32{0}}, {290, Bool32{0}}, {70, I16(2)}, {90, I32(807)}, {310, Chunk{extension}}});
    if (copy) items.insert(items.end(), {{90, I32(1), kDwgOnly}, {10, AcGePoint3d(4, 5, 6), kDwgOnly}});
    items.push_back({90, I32(48664173)});
    return items;
  }

  // The items of a laying line's own part: the style (group 340) is a hard pointer in DWG.
  template <class Filer>
  static void writeSLItems(Filer& filer, const std::vector<Item>& items) {
    if constexpr (std::is_same_v<Filer, HostDxfItemFiler>) {
      writeItems(filer, items);
    } else {
      for (const Item& item : items) {
        if (item.code == 340)
          filer.writeHardPointerId(AcDbHardPointerId(std::get<Id>(item.value).id));
        else
          writeItems(filer, {item});
      }
    }
  }

  template <class Filer>
  Acad::ErrorStatus readInto(Filer& filer, TRV_CRcSLView*& line) {
    return layingitems::readIntoNewView(m_db, filer, line);
  }
  // A stored record of the version with the laying's part and the view's own items.
  using Stored = layingitems::StoredView<TRV_CRcSLView>;
  Stored readStored(bool dxf, long version, const std::vector<Item>& layingPart, const std::vector<Item>& own) {
    return layingitems::readStoredView<TRV_CRcSLView>(m_db, dxf, version, "TRV_CRcSLView", TRV_CViewObject::kOrig_SL,
                                                      layingPart, [&](auto& filer) { writeSLItems(filer, own); });
  }

  // Writes the record with the view open for read.
  template <class Filer>
  static void write(const TRV_CRcSLView* line, Filer& filer) {
    AcDbObject* open = nullptr;
    ASSERT_EQ(acdbOpenObject(open, line->objectId(), AcDb::kForRead), Acad::eOk);
    if constexpr (std::is_same_v<Filer, HostDxfItemFiler>)
      EXPECT_EQ(line->dxfOutFields(&filer), Acad::eOk);
    else
      EXPECT_EQ(line->dwgOutFields(&filer), Acad::eOk);
    open->close();
  }
};

TEST_F(SLRecord, RegistersAsTheSetListViewAndStartsFromItsDefaults) {
  testsupport::expectClassRegistration(
      TRV_CRcSLView::desc(), {"TRV_CRcSLView", "AcDbPolyline", "TRV_B_CADSRC_SETLIST_VIEW", "VEDEDERI_ROD", 25, 76, 0});
  TRV_CRcSLView line;
  EXPECT_EQ(line.getViewType(), TRV_CViewObject::kUndefined);
  EXPECT_EQ(line.getMaterialNV(), "500S");
  EXPECT_EQ(line.getMultiplier(), 1);
  EXPECT_EQ(line.getLayingType(), TRV_CRcEnums::kUndefined);
  EXPECT_EQ(line.getDrawTextBlock(), 1);
  EXPECT_EQ(line.getDrawAsExtract(), 0);
  EXPECT_EQ(line.getAlignment(), 1);
  EXPECT_EQ(line.getDistTo1stBar(), -FLT_MAX);
  EXPECT_EQ(line.getLenFromVertex(), -1);
  EXPECT_EQ(line.getCreateVersion(), 807);
  EXPECT_EQ(line.getTurnStVarDir(), 0);
  EXPECT_EQ(line.getAngle4LayingOld(), 0.0);
  EXPECT_EQ(line.isAStirrup(), 0);
  EXPECT_EQ(line.getGroup(), TRV_CRcParam::instance(nullptr)->getActualGroup());
  TRV_CRcSLView built(TRV_CViewObject::kOrig_SL, AcGePoint3d(1, 2, 3), 0.5, nullptr, TRV_CNBEnums::kNoBlock, 0.012,
                      2, "B500A", "7", "text", TRV_CRcEnums::kLT_BV2, 0, 1);
  EXPECT_EQ(built.getPtInsert(), AcGePoint3d(1, 2, 3));
  EXPECT_EQ(built.getAngle(), 0.5);
  EXPECT_EQ(built.getLabelSubLabel(), std::make_pair(CString("7"), CString()));
  EXPECT_EQ(built.getDrawAsExtract(), 1);
  EXPECT_EQ(built.getDrawTextBlock(), 0);
}

// The items in table order in both formats; read back, the laying writes the same items
// again. Copies alone carry the copy points.
TEST_F(SLRecord, WritesItsItemsInTableOrderAndReadsBackEqual) {
  const TRV_CRcSLView* line = fullLine();
  for (AcDb::FilerType type : {AcDb::kFileFiler, AcDb::kCopyFiler}) {
    SCOPED_TRACE(type);
    const bool copy = type == AcDb::kCopyFiler;
    HostDwgItemFiler dwg(type, m_db);
    HostDxfItemFiler dxf(type);
    write(line, dwg);
    write(line, dxf);
    HostDwgItemFiler dwgExpected(type);
    HostDxfItemFiler dxfExpected(type);
    {
      AcDbObject* open = nullptr;
      ASSERT_EQ(acdbOpenObject(open, line->objectId(), AcDb::kForRead), Acad::eOk);
      line->dwgOutFieldsRc(&dwgExpected);
      line->dxfOutFieldsRc(&dxfExpected, "TRV_CRcSLView");
      open->close();
    }
    const std::vector<Item> items = fullItems(*line, copy);
    writeSLItems(dwgExpected, items);
    writeSLItems(dxfExpected, items);
    expectSameItems(dwg, dwgExpected);
    dxf.rewind();
    expectSameItems(dxf, dxfExpected);
    TRV_CRcSLView *fromDwg = nullptr, *fromDxf = nullptr;
    ASSERT_EQ(readInto(dwg, fromDwg), Acad::eOk);
    ASSERT_EQ(readInto(dxf, fromDxf), Acad::eOk);
    if (!copy) {  // a copy files its own id
      HostDwgItemFiler dwgAgain(type, m_db);
      HostDxfItemFiler dxfAgain(type);
      write(fromDwg, dwgAgain);
      write(fromDxf, dxfAgain);
      expectSameItems(dwgAgain, dwgExpected);
      dxfAgain.rewind();
      expectSameItems(dxfAgain, dxfExpected);
    }
    EXPECT_EQ(fromDxf->getCopyPoints().size(), 0u);
    EXPECT_EQ(fromDwg->getCopyPoints().size(), copy ? 1u : 0u);
    EXPECT_EQ(fromDwg->getChildIds().length(), 2);
    EXPECT_EQ(fromDwg->getParentId(), line->getParentId());
    EXPECT_EQ(fromDwg->getTurnStVarDir(), 1);
    EXPECT_EQ(fromDwg->getSLSoBDataMap().entries().size(), 2u);
  }
  EXPECT_EQ(boxes(), 0u);
}

// The view's own items of a stored record of the version, with the stored laying type.
std::vector<Item> storedItems(long version, I32 type) {
  std::vector<Item> items = {{90, I32(1)}, {10, AcGeVector3d(0, 1, 0)}};
  if (version >= 800)
    items.insert(items.end(), {{90, I32(1)}, {330, Id{}}, {40, 0.25}});
  else
    items.push_back({40, 0.25});
  if (version >= 200) {
    items.insert(items.end(), {{40, 0.01}, {90, I32(2)}, {1, std::string("B500A")}, {1, std::string("7")}});
    if (version >= 500) items.push_back({1, std::string("EG")});
    items.insert(items.end(), {{1, std::string("text")}, {90, type}, {70, Flag{0}}});
    if (version >= 300) items.insert(items.end(), {{70, Flag{1}}, {10, AcGeVector3d(0, 0, 1)}});
    if (version >= 400) items.push_back({70, Flag{1}});
    items.insert(items.end(), {{330, Id{}}, {340, Id{}}});
  }
  if (version >= 300) {
    items.insert(items.end(), {{330, Id{}}, {40, 0.5}, {70, Flag{0}}, {1, std::string("G")}});
    if (version >= 301) items.push_back({40, 0.1});
  }
  if (version >= 400) items.insert(items.end(), {{70, Flag{1}}, {70, I16(1)}, {70, I16(2)}, {70, Flag{1}}});
  if (version >= 701) items.insert(items.end(), {{290, Bool32{0}}, {290, Bool32{0}}});
  if (version >= 802) items.push_back({290, Bool32{0}});
  if (version >= 600) items.push_back({70, I16(3)});
  if (version >= 700) items.push_back({90, I32(777)});
  std::string extension(24, '\0');
  extension[0] = 0x7f;  // a byte of the old angle
  items.push_back({310, Chunk{extension}});
  items.push_back({90, I32(48664173)});
  return items;
}

// Every gate of both readers from item lists: what a version does not store keeps its
// default, the create version of older records is theirs, and the old laying types convert.
TEST_F(SLRecord, OlderRecordsAreReadThroughEveryGate) {
  struct Case {
    long version;
    I32 stored;
    TRV_CRcEnums::LayingType type;
    int stillUndefined;
    bool s2Queued;
  };
  const Case cases[] = {
      {150, 3, TRV_CRcEnums::kUndefined, 0, false}, {199, 3, TRV_CRcEnums::kUndefined, 0, false},
      {200, 3, TRV_CRcEnums::kLT_Harp, 0, false},   {299, 6, TRV_CRcEnums::kLT_S1, 0, true},
      {300, 8, TRV_CRcEnums::kLT_S1S, 0, true},     {350, 6, TRV_CRcEnums::kLT_S1, 0, true},
      {399, 4, TRV_CRcEnums::kLT_BV1, 1, false},    {400, 4, static_cast<TRV_CRcEnums::LayingType>(4), 0, false},
      {499, 3, TRV_CRcEnums::kLT_Harp, 0, false},   {500, 3, TRV_CRcEnums::kLT_Harp, 0, false},
      {599, 3, TRV_CRcEnums::kLT_Harp, 0, false},   {600, 3, TRV_CRcEnums::kLT_Harp, 0, false},
      {699, 3, TRV_CRcEnums::kLT_Harp, 0, false},   {700, 3, TRV_CRcEnums::kLT_Harp, 0, false},
      {701, 3, TRV_CRcEnums::kLT_Harp, 0, false},   {799, 3, TRV_CRcEnums::kLT_Harp, 0, false},
      {800, 3, TRV_CRcEnums::kLT_Harp, 0, false},   {801, 3, TRV_CRcEnums::kLT_Harp, 0, false},
      {802, 3, TRV_CRcEnums::kLT_Harp, 0, false},   {807, 3, TRV_CRcEnums::kLT_Harp, 0, false}};
  const AcDbObjectId child = append(new TRV_CRcSoBView());
  for (const Case& c : cases) {
    for (bool dxf : {false, true}) {
      if (dxf && c.version < 200) continue;  // the DXF layout starts at 200
      SCOPED_TRACE(testing::Message() << c.version << (dxf ? " DXF" : " DWG"));
      TRV_CRcSLView::clearConvertS2ToS1();
      TRV_CRcSLView::clearCalcDistTo1stBar();
      const Stored stored =
          readStored(dxf, c.version, layingitems::layingItems(AcDbObjectId(), 1, {child}), storedItems(c.version, c.stored));
      EXPECT_EQ(stored.status, Acad::eOk);
      EXPECT_TRUE(stored.whole);
      TRV_CRcSLView* read = stored.view;
      ASSERT_NE(read, nullptr);
      const long v = c.version;
      EXPECT_EQ(read->getLLOffsets().size(), 1u);
      EXPECT_EQ(read->getSLSoBDataId(AcDbObjectId::kNull).m_Angle4Block, 0.25);
      EXPECT_EQ(read->getDiameterNV(), v >= 200 ? 0.01 : 0.0);
      EXPECT_EQ(read->getMultiplier(), v >= 200 ? 2 : 1);
      EXPECT_EQ(read->getLabelSubLabel().second, v >= 500 ? "EG" : "");
      EXPECT_EQ(read->getLayingType(), c.type);
      EXPECT_EQ(read->getDoubleShearStillDefined(), c.stillUndefined);
      EXPECT_EQ(TRV_CRcSLView::getConvertS2ToS1().count(read), c.s2Queued ? 1u : 0u);
      // A harp laying read from a file waits for its distance to the first bar.
      EXPECT_EQ(TRV_CRcSLView::getCalcDistTo1stBar().count(read), c.type == TRV_CRcEnums::kLT_Harp ? 1u : 0u);
      EXPECT_EQ(read->getDrawTextBlock(), v >= 200 ? 0 : 1);
      EXPECT_EQ(read->getDrawAsExtract(), v >= 300 ? 1 : 0);
      EXPECT_EQ(read->getAsSingleBarLay(), v >= 400 ? 1 : 0);
      EXPECT_EQ(read->getLapLength(), v >= 300 ? 0.5 : 0.0);
      EXPECT_EQ(read->getGroup(), v >= 300 ? "G" : TRV_CRcParam::instance(nullptr)->getActualGroup());
      EXPECT_EQ(read->getDistTo1stBar(), v >= 301 ? 0.1 : -FLT_MAX);
      EXPECT_EQ(read->getHarpLong(), v >= 400 ? 1 : 0);
      EXPECT_EQ(read->getBendingSymbol(1), v >= 400 ? 2 : 0);
      EXPECT_EQ(read->getDoubleShear(), v >= 400 ? 1 : 0);
      EXPECT_EQ(read->getDrawPartLenDim(), v >= 701 ? 0 : 1);
      EXPECT_EQ(read->getDrawNrOfBars(), v >= 802 ? 0 : 1);
      EXPECT_EQ(read->getLenFromVertex(), v >= 600 ? 3 : -1);
      EXPECT_EQ(read->getCreateVersion(), v >= 700 ? 777 : v);
      EXPECT_NE(read->getAngle4LayingOld(), 0.0);
      EXPECT_EQ(read->getNrOfChildren(), v >= 200 ? 1 : 0);
      // Read from a file, the diameter and material join the layings' missing roll diameters.
      EXPECT_EQ(TRV_CLayingBase::getMissingDBR().count(TRV_CDblStr{read->getDiameterNV(), read->getMaterialNV()}), 1u);
    }
  }
  EXPECT_LE(boxes(), 1u);  // at most the older-version notice
}

// Before version 800 the one angle goes to the entry a null draw context uses: the current
// viewport's while labels are kept per viewport.
TEST_F(SLRecord, AnOldAngleGoesToTheCurrentViewportWhileLabelsArePerViewport) {
  TRV_CMeshParam::instanceNc()->setTbPerVp(1);
  const TRV_CRcSLView* read =
      readStored(false, 799, layingitems::layingItems(AcDbObjectId(), 0, {}), storedItems(799, 1)).view;
  TRV_CMeshParam::instanceNc()->setTbPerVp(0);
  ASSERT_EQ(read->getSLSoBDataMap().entries().size(), 1u);
  EXPECT_EQ(read->getSLSoBDataMap().entries().begin()->second.m_Angle4Block, 0.25);
}

TEST_F(SLRecord, ANewerRecordIsLeftToTheProxy) {
  for (bool dxf : {false, true}) {
    const Stored stored = readStored(dxf, 808, layingitems::layingItems(AcDbObjectId(), 0, {}), storedItems(807, 1));
    EXPECT_EQ(stored.status, Acad::eMakeMeProxy);
    EXPECT_EQ(stored.view->getMaterialNV(), "500S");
  }
}

// Damage in the view's own part stops the reader at that item with one box: what follows
// keeps its value, and the improperly-read status (DXF: bad sequence) is answered.
TEST_F(SLRecord, DamagedRecordsStopWithOneBoxAndReadNothingPastTheDamage) {
  struct Case {
    const char* what;
    std::size_t at;  // the damaged item of the stored list
    Item item;
  };
  const std::vector<Item> good = storedItems(807, 1);
  const Case cases[] = {
      {"negative offset count", 0, {90, I32(-1)}},
      {"huge offset count", 0, {90, I32(100000)}},
      {"negative viewport count", 2, {90, I32(-3)}},
      {"a text for the diameter", 5, {1, std::string("x")}},
      {"a real for the laying type", 11, {40, 1.5}},
      {"a wide value for a 16-bit symbol", 24, {70, I32(70000)}},
  };
  for (const Case& c : cases) {
    for (bool dxf : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.what << (dxf ? " DXF" : " DWG"));
      host::MessageBoxes::reset();
      host::MessageBoxes::setFixedAnswer(IDIGNORE);
      std::vector<Item> items = good;
      items[c.at] = c.item;
      const Stored stored = readStored(dxf, 807, layingitems::layingItems(AcDbObjectId(), 0, {}), items);
      const TRV_CRcSLView* read = stored.view;
      EXPECT_EQ(stored.status, dxf ? Acad::eBadDxfSequence : Acad::eDwgObjectImproperlyRead);
      EXPECT_EQ(boxes(), 1u);
      EXPECT_EQ(read->getCreateVersion(), 807);  // never reached
      EXPECT_EQ(read->getLenFromVertex(), -1);
      if (c.at <= 5) {
        EXPECT_EQ(read->getMaterialNV(), "500S");
      }
    }
  }
  // The copy points of a copy: a negative count.
  std::vector<Item> copied = good;
  copied.insert(copied.end() - 1, {{90, I32(-1)}, {10, AcGePoint3d()}});
  host::MessageBoxes::reset();
  host::MessageBoxes::setFixedAnswer(IDIGNORE);
  HostDwgItemFiler filer(AcDb::kCopyFiler, m_db);
  auto* source = new TRV_CRcSLView();
  append(source);
  {
    AcDbObject* open = nullptr;
    ASSERT_EQ(acdbOpenObject(open, source->objectId(), AcDb::kForRead), Acad::eOk);
    source->dwgOutFieldsRc(&filer);
    open->close();
  }
  writeSLItems(filer, copied);
  TRV_CRcSLView* read = nullptr;
  EXPECT_EQ(readInto(filer, read), Acad::eDwgObjectImproperlyRead);
  EXPECT_EQ(boxes(), 1u);
  EXPECT_TRUE(read->getCopyPoints().empty());
}

// With the companion, a laying read from a DWG file without its first child erases itself;
// without the companion, from DXF, or with its first child, it stays.
TEST_F(SLRecord, AnEmptyLayingReadFromADwgFileGoesOnlyWithTheCompanion) {
  const AcDbObjectId child = append(new TRV_CRcSoBView());
  struct Case {
    bool companion, dxf;
    std::vector<AcDbObjectId> children;
    I32 length;
    bool erased;
  };
  const Case cases[] = {{true, false, {}, 0, true},       {true, false, {AcDbObjectId(), AcDbObjectId()}, 2, true},
                        {true, false, {child}, 1, false}, {false, false, {}, 0, false},
                        {true, true, {}, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.companion << c.dxf << c.length);
    std::optional<companion::InstalledViewObject> views;
    if (c.companion) views.emplace();
    const Stored stored =
        readStored(c.dxf, 807, layingitems::layingItems(AcDbObjectId(), c.length, c.children), storedItems(807, 1));
    EXPECT_EQ(stored.status, Acad::eOk);
    EXPECT_EQ(stored.view->isErased(), c.erased);
  }
}

// Each broken invariant raises its box and the check goes on.
TEST_F(SLRecord, CheckRaisesOneBoxPerBrokenInvariant) {
  auto* line = new TRV_CRcSLView(TRV_CViewObject::kOrig_SoB, AcGePoint3d(), 0.0, nullptr, TRV_CNBEnums::kNoBlock,
                                 -1.0, -1, "B500A", "", "", static_cast<TRV_CRcEnums::LayingType>(4), 2, 0);
  append(line);
  short fromVertex = -2;
  int two = 2;
  TRV_CRcSLView* open = nullptr;
  ASSERT_EQ(acdbOpenObject(open, line->objectId(), AcDb::kForWrite), Acad::eOk);
  line->initNonGeoSL(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &two, nullptr,
                     &fromVertex);
  line->setBendingSymbol(7, 1);
  line->close();
  host::MessageBoxes::reset();
  host::MessageBoxes::setFixedAnswer(IDIGNORE);
  line->check();
  std::string texts;
  for (const auto& box : host::MessageBoxes::log()) texts += box.text + "|";
  for (const char* text : {"m_ViewType == kUndefined", "m_Diameter >= 0.", "m_Multiplier >= 0", "m_LayingType == kLT_BV1",
                           "m_DrawTextBlock ==TRUE", "m_HarpLong ==TRUE", "m_LenFromVertex >=-1",
                           "m_BendingSymbol[i] == kNoSymbol"})
    EXPECT_NE(texts.find(text), std::string::npos) << text;
  EXPECT_EQ(host::MessageBoxes::log().size(), 8u) << texts;

  // A sound laying passes.
  host::MessageBoxes::reset();
  fullLine()->check();
  EXPECT_EQ(boxes(), 0u);
}

}  // namespace

namespace {

// A drawing holding a laying line of a newer version: read, it stays a proxy, and saved
// again, its record is the one read.
TEST_F(SLRecord, ANewerRecordInADrawingStaysAProxyAndComesBackUnchanged) {
  layingitems::expectNewerRecordStaysAProxy(m_db, "TRV_CRcSLView", "TRV_B_CADSRC_SETLIST_VIEW",
                                            TRV_CViewObject::kOrig_SL);
}

}  // namespace

namespace {

// The listing names the laying, its label, laying type and part lengths, insertion point and
// layer; a laying without bar mark says so first.
TEST_F(SLRecord, ListsKindLabelTypePointAndLayer) {
  const TRV_CRcSLView* line = fullLine();
  host::CommandLineCapture commandLine;
  AcDbEntity* opened = nullptr;
  ASSERT_EQ(acdbOpenObject(opened, line->objectId(), AcDb::kForRead), Acad::eOk);
  opened->list();
  opened->close();
  const std::string text = commandLine.text();
  for (const char* expected : {"\nSteelbar laying\n", "Position : 5\n", ", 2 Part lengths",
                               "Insertion point : X: 1.000000 Y: 2", "Layer : 0\n"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected << " in " << text;
  EXPECT_EQ(text.find("No extract assigned"), std::string::npos);

  auto* loose = new TRV_CRcSLView();
  loose->setLabelSubLabel({"7", ""});
  append(loose);
  host::CommandLineCapture looseLine;
  ASSERT_EQ(acdbOpenObject(opened, loose->objectId(), AcDb::kForRead), Acad::eOk);
  opened->list();
  opened->close();
  EXPECT_NE(looseLine.text().find("Steelbar laying\nNo extract assigned\nPosition : 7\n"), std::string::npos)
      << looseLine.text();
  EXPECT_EQ(boxes(), 0u);
}

}  // namespace

namespace {

// ---- behaviour: the companion's operations, navigation, style and the per-drawing queues ----

// A companion whose entity operations fail while `fail` is set.
class FailingViewObject : public companion::RecordingViewObject {
 public:
  using companion::RecordingViewObject::getGripPoints;
  using companion::RecordingViewObject::moveGripPointsAt;

  Acad::ErrorStatus audit(AcDbObject* o, AcDbAuditInfo* i) override { return failOr(RecordingViewObject::audit(o, i)); }
  Acad::ErrorStatus subErase(AcDbObject* o, int e) override { return failOr(RecordingViewObject::subErase(o, e)); }
  Acad::ErrorStatus transformBy(AcDbEntity* e, const AcGeMatrix3d& m) override {
    return failOr(RecordingViewObject::transformBy(e, m));
  }
  Acad::ErrorStatus getStretchPoints(const AcDbEntity* e, AcGePoint3dArray& p) override {
    return failOr(RecordingViewObject::getStretchPoints(e, p));
  }
  Acad::ErrorStatus moveStretchPointsAt(AcDbEntity* e, const AcDbIntArray& i, const AcGeVector3d& v) override {
    return failOr(RecordingViewObject::moveStretchPointsAt(e, i, v));
  }
  Acad::ErrorStatus moveGripPointsAt(AcDbEntity*, const AcDbIntArray& indices, const AcGeVector3d&) override {
    movedIndices = indices;
    return failOr(answer("moveGripPointsAt"));
  }

  bool fail = false;

 private:
  Acad::ErrorStatus failOr(Acad::ErrorStatus status) {
    if (fail) throw std::runtime_error("companion failed");
    return status;
  }
};

class SLBehaviour : public SLRecord {
 protected:
  void SetUp() override {
    SLRecord::SetUp();
    TRV_CRcStyle::rxInit();
    acrxBuildClassHierarchy();
  }
  void TearDown() override {
    TRV_CViewObject::setProtExt(nullptr);
    TRV_CRcSLView::clearCollected4Redraw();
    SLRecord::TearDown();
  }
  // A style of the name in the drawing's style dictionary.
  AcDbObjectId addStyle(const char* name) {
    AcDbDictionary* named = nullptr;
    EXPECT_EQ(m_db->getNamedObjectsDictionary(named, AcDb::kForWrite), Acad::eOk);
    AcDbObject* found = nullptr;
    AcDbDictionary* styles = nullptr;
    if (named->getAt("TRV_RCSTYLE", found, AcDb::kForWrite) == Acad::eOk) {
      styles = AcDbDictionary::cast(found);
    } else {
      styles = new AcDbDictionary();
      AcDbObjectId stylesId;
      EXPECT_EQ(named->setAt("TRV_RCSTYLE", styles, stylesId), Acad::eOk);
    }
    named->close();
    AcDbObjectId id;
    auto* style = new TRV_CRcStyle();
    EXPECT_EQ(styles->setAt(name, style, id), Acad::eOk);
    style->close();
    styles->close();
    return id;
  }
};

// Each entity operation goes to the companion with the laying; without it the laying stays
// as it is (erase refused), and a failing companion is answered with the operation's status.
TEST_F(SLBehaviour, EntityOperationsGoToTheCompanionOrLeaveTheLayingAsItIs) {
  TRV_CRcSLView* line = fullLine();
  const AcGePoint3d insert = line->getPtInsert();
  struct Case {
    const char* name;
    Acad::ErrorStatus (*run)(TRV_CRcSLView&);
    Acad::ErrorStatus without;
    Acad::ErrorStatus failing;
  };
  const auto kRefused = Acad::eCannotBeErasedByCaller;
  const Case cases[] = {
      {"subErase", [](TRV_CRcSLView& v) { return v.subErase(Adesk::kTrue); }, kRefused, kRefused},
      {"audit", [](TRV_CRcSLView& v) { return v.audit(nullptr); }, Acad::eOk, Acad::eNotApplicable},
      {"transformBy",
       [](TRV_CRcSLView& v) { return v.transformBy(AcGeMatrix3d::translation(AcGeVector3d(5, 0, 0))); }, Acad::eOk,
       Acad::eNotApplicable},
      {"getStretchPoints",
       [](TRV_CRcSLView& v) {
         AcGePoint3dArray points;
         return v.getStretchPoints(points);
       },
       Acad::eOk, Acad::eNotApplicable},
      {"moveStretchPointsAt", [](TRV_CRcSLView& v) { return v.moveStretchPointsAt(AcDbIntArray(), AcGeVector3d(1, 0, 0)); },
       Acad::eOk, Acad::eNotApplicable},
      {"moveGripPointsAt",
       [](TRV_CRcSLView& v) { return v.moveGripPointsAt(AcDbVoidPtrArray(), AcGeVector3d(1, 0, 0), 0); }, Acad::eOk,
       Acad::eNotApplicable},
  };
  FailingViewObject companion;
  companion.entityStatus = Acad::eInvalidInput;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TRV_CViewObject::setProtExt(nullptr);
    EXPECT_EQ(c.run(*line), c.without);
    TRV_CViewObject::setProtExt(&companion);
    companion.clear();
    companion.fail = false;
    EXPECT_EQ(c.run(*line), Acad::eInvalidInput);
    EXPECT_EQ(companion.calls(), std::vector<std::string>{c.name});
    companion.fail = true;
    EXPECT_EQ(c.run(*line), c.failing);
  }
  TRV_CViewObject::setProtExt(nullptr);
  EXPECT_EQ(line->getPtInsert(), insert);
  EXPECT_FALSE(line->isErased());

  // A grip let go where it was picked moves nothing and asks nobody; grips are none.
  TRV_CViewObject::setProtExt(&companion);
  companion.clear();
  companion.fail = false;
  EXPECT_EQ(line->moveGripPointsAt(AcDbVoidPtrArray(), AcGeVector3d(), 0), Acad::eOk);
  AcDbGripDataPtrArray grips;
  EXPECT_EQ(line->getGripPoints(grips, 1.0, 3, AcGeVector3d::kZAxis, 0), Acad::eOk);
  EXPECT_TRUE(grips.isEmpty());
  EXPECT_TRUE(companion.calls().empty());
  CLSID id{};
  EXPECT_EQ(line->getClassID(&id), Acad::eOk);
  EXPECT_EQ(id.Data1, 0x5710D775u);
  TRV_CViewObject::setProtExt(nullptr);
}

// A laying below a bar mark answers the mark's group (a distribution-bar mark's), its place
// in the mark's children and no parent view; without a mark it answers for itself.
TEST_F(SLBehaviour, ALayingFindsItsBarMarkItsPlaceInItAndItsGroup) {
  TRV_CRcSLView* line = fullLine();
  auto* mark = const_cast<TRV_CBarMark*>(line->getBarMark());
  ASSERT_NE(mark, nullptr);
  EXPECT_EQ(line->getBarMarkNc(), mark);
  EXPECT_EQ(line->getParentView(), nullptr);
  EXPECT_EQ(line->getChildIndex(), -1);  // the mark does not list it yet: a box
  EXPECT_EQ(boxes(), 1u);
  mark->getChildIdsNc().append(append(new TRV_CRcSLView()));
  mark->getChildIdsNc().append(line->objectId());
  EXPECT_EQ(line->getChildIndex(), 1);

  EXPECT_EQ(line->isItVELaying(), 0);
  EXPECT_EQ(line->getGroup(), "G1");
  auto* veView = new TRV_CRcBMView(nullptr, TRV_CViewObject::kVE_BM, AcGePoint3d(), 0.0, AcGeVector3d(), 0);
  append(veView);
  mark->addViewDBX(veView);
  EXPECT_EQ(line->isItVELaying(), 1);
  EXPECT_EQ(line->getGroup(), "");  // the mark's

  TRV_CRcSLView loose;
  EXPECT_EQ(loose.getChildIndex(), -1);
  EXPECT_EQ(loose.isItVELaying(), 0);
  EXPECT_EQ(boxes(), 1u);
}

// Double shear is found once, from a first set that starts with an arc of a shown length.
TEST_F(SLBehaviour, DoubleShearIsDeterminedOnceFromAFirstSetStartingWithAnArc) {
  struct Case {
    bool arc;
    double shown;
    int doubleShear;
  };
  const Case cases[] = {{true, 0.0, 0}, {true, 0.4, 1}, {false, 0.4, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.arc << " " << c.shown);
    TRV_CRcEnums::LayingType arrow = TRV_CRcEnums::kLT_BV1;
    auto* line = new TRV_CRcSLView();
    line->initNonGeoSL(nullptr, nullptr, nullptr, nullptr, &arrow, nullptr, nullptr, nullptr, nullptr, nullptr,
                       nullptr, nullptr);
    line->setDoubleShearNowDefined();
    append(line);
    auto* set = new TRV_CRcSoBView(TRV_CViewObject::kOrig_SoB, AcGePoint3d(), 0.0, c.shown, nullptr, 1, 0, 1, 1,
                                   nullptr, TRV_CNBEnums::kNoBlock, 1.0, 0.0, 0.0);
    set->setPointAt(1, AcGePoint2d(1, 0));
    if (c.arc) set->setBulgeAt(0, 1.0);
    set->setParentIdDBX(line->objectId());
    line->getChildIdsNc().append(append(set));
    EXPECT_EQ(line->isDoubleShear(), c.doubleShear);
    EXPECT_EQ(line->getDoubleShearStillDefined(), 0);
  }
}

// The formwork opens only as a live curve; layings of equal diameters are equal; the label
// block turns by the stored block angle on top of the view's.
TEST_F(SLBehaviour, FormworkEqualityAndLabelAngle) {
  TRV_CRcSLView* line = fullLine();
  EXPECT_NE(line->getFrameWork(), nullptr);
  auto* notACurve = new TRV_CRcSLView();
  notACurve->setFrameWorkIdDBX(append(new AcDbViewport()));
  EXPECT_EQ(notACurve->getFrameWork(), nullptr);
  delete notACurve;

  auto ofDiameter = [](double diameter) {
    return std::make_unique<TRV_CRcSLView>(TRV_CViewObject::kOrig_SL, AcGePoint3d(), 0.0, nullptr,
                                           TRV_CNBEnums::kNoBlock, diameter, 1, "B500A", "", "",
                                           TRV_CRcEnums::kLT_BV1, 1, 0);
  };
  EXPECT_EQ(ofDiameter(0.012)->equal(*ofDiameter(0.012)), 1);
  EXPECT_EQ(ofDiameter(0.012)->equal(*ofDiameter(0.014)), 0);

  EXPECT_DOUBLE_EQ(line->getAngle4TextBlock(), 1.0);  // 0.5 stored + 0.5 of the view
}

// Without a style the laying takes the companion's default; a new style id queues the
// laying for a complete redraw, the same id does not; a name finds the drawing's style.
TEST_F(SLBehaviour, TheStyleComesByIdByNameOrFromTheCompanion) {
  const AcDbObjectId standard = addStyle("RC_STANDARD");
  const AcDbObjectId other = addStyle("RC_OTHER");
  auto* line = new TRV_CRcSLView();
  append(line);
  EXPECT_EQ(line->getRcStyle(), nullptr);
  companion::RecordingViewObject companion;
  companion.defaultRcStyle = standard;
  TRV_CViewObject::setProtExt(&companion);
  ASSERT_NE(line->getRcStyle(), nullptr);
  EXPECT_EQ(line->getRcStyleId(), standard);
  TRV_CViewObject::setProtExt(nullptr);

  testsupport::whileOpenForWrite(line, [&] { line->setRcStyleId(standard); });
  EXPECT_TRUE(TRV_CRcSLView::getCollected4Redraw().empty());
  testsupport::whileOpenForWrite(line, [&] { line->setRcStyle("RC_OTHER"); });
  EXPECT_EQ(line->getRcStyleId(), other);
  EXPECT_EQ(TRV_CRcSLView::getCollected4Redraw(), std::set<TRV_CRcSLView*>{line});
  testsupport::whileOpenForWrite(line, [&] { line->setRcStyle("RC_UNKNOWN"); });
  EXPECT_EQ(line->getRcStyleId(), other);
  EXPECT_NE(line->getRcStyleNc(), nullptr);
}

// Each drawing's queues hold its own layings only: a laying of another drawing or of none
// is not queued for redraw; an erased laying is dropped when the queue is read; a laying
// queued before it entered another drawing leaves the queue when that drawing goes.
TEST_F(SLBehaviour, EachDrawingsQueuesHoldOnlyItsOwnLiveLayings) {
  auto* second = new AcDbDatabase();
  auto* kept = new TRV_CRcSLView();
  auto* erased = new TRV_CRcSLView();
  append(kept);
  append(erased);
  auto* elsewhere = new TRV_CRcSLView();
  testsupport::appendEntityId(second->modelSpaceId(), elsewhere);
  TRV_CRcSLView loose;
  for (const TRV_CRcSLView* view : {kept, erased, elsewhere, &loose}) TRV_CRcSLView::addCollected4Redraw(view);
  TRV_CRcSLView::addCollected4Redraw(nullptr);
  EXPECT_EQ(TRV_CRcSLView::getCollected4Redraw(), (std::set<TRV_CRcSLView*>{kept, erased}));

  // The readers queue an old laying in the queue of the drawing they read into.
  TRV_CRcSLView::addConvertS2ToS1(elsewhere);
  EXPECT_TRUE(TRV_CRcSLView::getConvertS2ToS1().empty());
  EXPECT_EQ(TRV_CRcSLView::ms_ConvertS2ToS1.get(second).count(elsewhere), 1u);

  {
    companion::InstalledViewObject companion;  // lets the laying be erased
    testsupport::whileOpenForWrite(erased, [&] { EXPECT_EQ(erased->erase(), Acad::eOk); });
  }
  EXPECT_EQ(TRV_CRcSLView::getCollected4Redraw(), std::set<TRV_CRcSLView*>{kept});

  auto* moved = new TRV_CRcSLView();
  TRV_CRcSLView::addConvertS2ToS1(moved);  // in no drawing yet: the working one's queue
  testsupport::appendEntityId(second->modelSpaceId(), moved);
  EXPECT_EQ(TRV_CRcSLView::getConvertS2ToS1().size(), 1u);
  delete second;
  EXPECT_TRUE(TRV_CRcSLView::getConvertS2ToS1().empty());
}

}  // namespace
