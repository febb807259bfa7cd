// The older set lists, sets of bars and single bars: their registration, records read from
// item lists in both formats, the conversion into the laying views (laying types mapped,
// views linked to the bar mark and to each other), and that no live legacy object is ever
// saved, down to a whole drawing read and written again.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AcDbProxyObject.h"
#include "../barmarks/BarMarkValueFixture.h"
#include "ClassRegistration.h"
#include "DrawingEntities.h"
#include "DxfFile.h"
#include "HostDwgItemFiler.h"
#include "HostDxfItemFiler.h"
#include "HostReadReport.h"
#include "NativeFile.h"
#include "RecordItems.h"
#include "RecordingReinforcement.h"
#include "TRV_CBarMark.h"
#include "TRV_CPM.h"
#include "TRV_CRcSBView.h"
#include "TRV_CRcSLView.h"
#include "TRV_CRcSoBView.h"
#include "TRV_CSetList.h"
#include "TRV_CSetOfBars.h"
#include "TRV_CSingleBar.h"

using namespace recorditems;

namespace {

const Chunk kByte{std::string(1, '\0')};

class LegacyBars : public BarMarkValueFixture {
 protected:
  void SetUp() override {
    BarMarkValueFixture::SetUp();
    registerBarClasses();
    TRV_CSetList::rxInit();
    TRV_CSetOfBars::rxInit();
    TRV_CSingleBar::rxInit();
    TRV_CRcSLView::rxInit();
    TRV_CRcSoBView::rxInit();
    TRV_CRcSBView::rxInit();
    acrxBuildClassHierarchy();
  }
  void TearDown() override {
    TRV_CRcSLView::clearConvertS2ToS1();
    TRV_CRcSLView::clearCalcDistTo1stBar();
    BarMarkValueFixture::TearDown();
  }
  AcDbObjectId append(AcDbEntity* entity) { return testsupport::appendEntityId(m_db->modelSpaceId(), entity); }
  template <class T>
  T* opened(AcDbObjectId id) {
    AcDbObject* object = nullptr;
    EXPECT_EQ(acdbOpenAcDbObject(object, id, AcDb::kForRead, true), Acad::eOk);
    if (object != nullptr) object->close();
    return dynamic_cast<T*>(object);
  }

  // The model-object part: a version below 200 carries the parent.
  static std::vector<Item> basePart(long version, AcDbObjectId parent, const std::vector<AcDbObjectId>& children,
                                    const std::vector<AcDbObjectId>& views) {
    std::vector<Item> items = {{90, I32(version)}};
    if (version < 200) items.push_back({0, Id{parent}, kDwgOnly});
    items.insert(items.end(), {{90, I32(children.size())}, {90, I32(children.size())}});
    for (const AcDbObjectId& id : children) items.push_back({330, Id{id}});
    items.push_back({90, I32(views.size())});
    for (const AcDbObjectId& id : views) items.push_back({330, Id{id}});
    if (version < 200) items.push_back({0, std::string("old"), kDwgOnly});
    items.insert(items.end(), {{310, kByte}, {90, I32(48664173)}});
    return items;
  }
  static std::vector<Item> setListFields(long version, int layingType, int drawTextBlock = 0) {
    std::vector<Item> items = {{40, 12.0},
                               {90, I32(3)},
                               {1, std::string("B500A")},
                               {1, std::string("7")},
                               {1, std::string("over the door")},
                               {90, I32(layingType)}};
    if (version > 104) items.push_back({70, Flag{drawTextBlock}});
    if (version > 111) items.push_back({330, Id{AcDbObjectId()}});
    items.insert(items.end(), {{310, kByte}, {90, I32(48664173)}});
    return items;
  }
  static std::vector<Item> join(std::vector<Item> a, const std::vector<Item>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  }

  // Reads the record into a new legacy object of the drawing, as a file does.
  template <class Legacy>
  Acad::ErrorStatus readDwg(const std::vector<Item>& items, AcDbObjectId* id = nullptr) {
    HostDwgItemFiler filer(AcDb::kFileFiler, m_db);
    AcDbEntity plain;
    plain.dwgOutFields(&filer);
    writeItems(filer, items);
    return readInto<Legacy>(filer, id);
  }
  template <class Legacy>
  Acad::ErrorStatus readDxf(const std::vector<Item>& items, const char* subclass, AcDbObjectId* id = nullptr) {
    HostDxfItemFiler filer(AcDb::kFileFiler);
    AcDbEntity plain;
    plain.dxfOutFields(&filer);
    filer.writeString(AcDb::kDxfSubclass, subclass);
    writeItems(filer, items);
    return readInto<Legacy>(filer, id);
  }
  template <class Legacy, class Filer>
  Acad::ErrorStatus readInto(Filer& filer, AcDbObjectId* id) {
    auto* legacy = new Legacy();
    const AcDbObjectId legacyId = append(legacy);
    if (id != nullptr) *id = legacyId;
    Legacy* open = nullptr;
    EXPECT_EQ(acdbOpenObject(open, legacyId, AcDb::kForWrite, true), Acad::eOk);
    Acad::ErrorStatus es = Acad::eNotApplicable;
    if constexpr (std::is_same_v<Filer, HostDwgItemFiler>)
      es = legacy->dwgInFields(&filer);
    else
      es = legacy->dxfInFields(&filer);
    legacy->close();
    return es;
  }
  bool erased(AcDbObjectId id) { return opened<AcDbObject>(id)->isErased(); }

  // A bar mark with its original view, in the drawing.
  TRV_CBarMark* barMark(const char* label) {
    auto* mark = new TRV_CBarMark();
    mark->setLabelSubLabel({label, ""});
    append(mark);
    auto* view = new TRV_CRcBMView(TRV_CViewObject::kOrig_BM);
    view->setBarMarkId(mark->objectId());
    mark->getViewIdsNc().append(append(view));
    return mark;
  }
};

// ---- registration and writing ----

TEST_F(LegacyBars, TheThreeClassesRegisterUnderTheirOldNamesAndWriteNothing) {
  const testsupport::ClassRegistration expected[] = {
      {"TRV_CSetList", "AcDbEntity", "TRV_B_CADSRC_SETLIST", "VEDEDERI_ROD", 25, 76, 0},
      {"TRV_CSetOfBars", "AcDbEntity", "TRV_B_CADSRC_SETOFBARS", "VEDEDERI_ROD", 25, 76, 0},
      {"TRV_CSingleBar", "AcDbEntity", "TRV_B_CADSRC_SINGLEBAR", "VEDEDERI_ROD", 25, 76, 0},
  };
  AcRxClass* classes[] = {TRV_CSetList::desc(), TRV_CSetOfBars::desc(), TRV_CSingleBar::desc()};
  for (int i = 0; i < 3; ++i) testsupport::expectClassRegistration(classes[i], expected[i]);

  std::unique_ptr<TRV_CLegacyBar> objects[] = {std::make_unique<TRV_CSetList>(), std::make_unique<TRV_CSetOfBars>(),
                                               std::make_unique<TRV_CSingleBar>()};
  for (const auto& object : objects) {
    HostDwgItemFiler dwg;
    HostDxfItemFiler dxf;
    EXPECT_EQ(object->dwgOutFields(&dwg), Acad::eOk);
    EXPECT_EQ(object->dxfOutFields(&dxf), Acad::eOk);
    EXPECT_TRUE(dwg.items().empty());
    EXPECT_TRUE(dxf.items().empty());
    EXPECT_EQ(TRV_CSetList::cast(object.get()) != nullptr, object->isA() == TRV_CSetList::desc());
  }
}

// ---- the set list ----

TEST_F(LegacyBars, ASetListHandsItsDescriptionToItsViewWithTheOldLayingTypesMapped) {
  struct Case {
    int stored;
    TRV_CRcEnums::LayingType type;
    bool s2Queued, doubleShear, harpQueued;
  };
  const Case cases[] = {{4, TRV_CRcEnums::kLT_BV1, false, true, false},
                        {6, TRV_CRcEnums::kLT_S1, true, false, false},
                        {8, TRV_CRcEnums::kLT_S1S, true, false, false},
                        {3, TRV_CRcEnums::kLT_Harp, false, false, true},
                        {2, TRV_CRcEnums::kLT_BV3, false, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    TRV_CBarMark* mark = barMark("9");
    auto* view = new TRV_CRcSLView();
    const AcDbObjectId viewId = append(view);
    // The legacy object's id is known before its record is read: the mark lists it between
    // two others.
    const AcDbObjectId before = append(new TRV_CRcSLView());
    const AcDbObjectId after = append(new TRV_CRcSLView());
    auto* legacy = new TRV_CSetList();
    const AcDbObjectId legacyId = append(legacy);
    mark->getChildIdsNc().append(before);
    mark->getChildIdsNc().append(legacyId);
    mark->getChildIdsNc().append(after);
    HostDwgItemFiler filer(AcDb::kFileFiler, m_db);
    AcDbEntity plain;
    plain.dwgOutFields(&filer);
    // A child keeps the set list from erasing itself before its conversion.
    writeItems(filer, join(basePart(104, mark->objectId(), {AcDbObjectId()}, {viewId}), setListFields(104, c.stored)));
    TRV_CSetList* open = nullptr;
    ASSERT_EQ(acdbOpenObject(open, legacyId, AcDb::kForWrite), Acad::eOk);
    EXPECT_EQ(legacy->dwgInFields(&filer), Acad::eOk);
    legacy->close();

    EXPECT_TRUE(erased(legacyId));
    EXPECT_EQ(view->getLayingType(), c.type);
    EXPECT_EQ(view->getDiameterNV(), 12.0);
    EXPECT_EQ(view->getMultiplier(), 3);
    EXPECT_EQ(view->getMaterialNV(), "B500A");
    EXPECT_EQ(view->getText(), "over the door");
    EXPECT_EQ(view->getDrawTextBlock(), 1);  // not stored before version 105
    EXPECT_EQ(view->getDoubleShearStillDefined() != 0, c.doubleShear);
    EXPECT_EQ(TRV_CRcSLView::getConvertS2ToS1().count(view) != 0, c.s2Queued);
    EXPECT_EQ(TRV_CRcSLView::getCalcDistTo1stBar().count(view) != 0, c.harpQueued);
    EXPECT_EQ(view->getParentId(), mark->objectId());
    // The view takes the legacy object's place among the mark's children.
    const AcDbObjectIdArray& children = mark->getChildIds();
    ASSERT_EQ(children.length(), 3);
    EXPECT_EQ(children[0], before);
    EXPECT_EQ(children[1], viewId);
    EXPECT_EQ(children[2], after);
  }
  EXPECT_EQ(boxes(), 1u);  // the older-version notice, once
}

TEST_F(LegacyBars, ASetListWithoutParentJoinsTheMarkOfItsLabelOrTheLayingsWithoutMark) {
  TRV_CBarMark* mark = barMark("7");
  trv_RcEnginePM()->add(mark);
  auto* view = new TRV_CRcSLView();
  const AcDbObjectId viewId = append(view);
  AcDbObjectId legacyId;
  ASSERT_EQ(readDwg<TRV_CSetList>(join(basePart(807, {}, {}, {viewId}), setListFields(807, 0, 0)), &legacyId),
            Acad::eOk);
  EXPECT_TRUE(erased(legacyId));
  EXPECT_EQ(view->getLabelSubLabel().first, "7");
  EXPECT_EQ(view->getDrawTextBlock(), 0);
  EXPECT_EQ(view->getParentId(), mark->objectId());
  ASSERT_EQ(mark->getNrOfChildren(), 1);
  EXPECT_EQ(mark->getChildIds()[0], viewId);

  // A label no mark carries: the laying is numbered among the layings without a mark.
  auto* lone = new TRV_CRcSLView();
  const AcDbObjectId loneId = append(lone);
  std::vector<Item> fields = setListFields(807, 0, 1);
  fields[3] = {1, std::string("12")};
  ASSERT_EQ(readDwg<TRV_CSetList>(join(basePart(807, {}, {}, {loneId}), fields)), Acad::eOk);
  EXPECT_EQ(trv_getNSPM()->contains(lone), 1);
  EXPECT_TRUE(lone->getParentId().isNull());
  trv_getNSPM()->remove(lone);
}

TEST_F(LegacyBars, ASetListNotListedByItsMarkIsAppendedAndOneWithoutViewOnlyGoes) {
  TRV_CBarMark* mark = barMark("3");
  const AcDbObjectId viewId = append(new TRV_CRcSLView());
  ASSERT_EQ(readDwg<TRV_CSetList>(join(basePart(199, mark->objectId(), {}, {viewId}), setListFields(199, 1))),
            Acad::eOk);
  ASSERT_EQ(mark->getNrOfChildren(), 1);
  EXPECT_EQ(mark->getChildIds()[0], viewId);

  // No view: nothing to hand over, and the mark is left as it was.
  AcDbObjectId legacyId;
  ASSERT_EQ(readDwg<TRV_CSetList>(join(basePart(199, mark->objectId(), {}, {}), setListFields(199, 1)), &legacyId),
            Acad::eOk);
  EXPECT_TRUE(erased(legacyId));
  EXPECT_EQ(mark->getNrOfChildren(), 1);
  EXPECT_EQ(boxes(), 1u);
}

// ---- sets of bars and single bars ----

// A laying of the old kind: a set list (already converted) with its view, a set of bars and a
// single bar, each legacy object in the drawing before its record is read.
struct OldLaying {
  AcDbObjectId listView, list, barsView, bars, barView, bar;
};

TEST_F(LegacyBars, SetsOfBarsAndSingleBarsTakeTheirValuesAndTheirParentsViews) {
  for (const bool companion : {false, true}) {
    SCOPED_TRACE(companion);
    std::unique_ptr<companion::InstalledViewObject> views;
    if (companion) views = std::make_unique<companion::InstalledViewObject>();
    auto* listView = new TRV_CRcSLView();
    OldLaying l;
    l.listView = append(listView);
    TRV_CRcEnums::LayingType harp = TRV_CRcEnums::kLT_Harp;
    AcDbObject* open = nullptr;
    ASSERT_EQ(acdbOpenAcDbObject(open, l.listView, AcDb::kForWrite), Acad::eOk);
    listView->initNonGeoSL(nullptr, nullptr, nullptr, nullptr, &harp, nullptr, nullptr, nullptr, nullptr, nullptr,
                           nullptr, nullptr);
    open->close();
    auto* list = new TRV_CSetList();
    list->getViewIdsNc().append(l.listView);
    l.list = append(list);
    // A set-of-bars view that shows no single bars (the host's creation shows all).
    auto* noBars = new TRV_CRcSoBView(TRV_CViewObject::kOrig_SoB, AcGePoint3d::kOrigin, 0.0, 0.0, nullptr, 0, 0, 1, 1,
                                      nullptr, TRV_CNBEnums::kNoBlock, 0.0, 0.0, 0.0);
    for (int i = 0; i < 3; ++i) noBars->setNrBarsDispl(i, 0);
    l.barsView = append(noBars);
    l.barView = append(new TRV_CRcSBView());
    // The single bar is read first here, its set of bars not converted yet.
    AcDbObjectId barsId;
    auto* bars = new TRV_CSetOfBars();
    bars->getViewIdsNc().append(l.barsView);
    barsId = append(bars);
    ASSERT_EQ(readDwg<TRV_CSingleBar>(join(basePart(150, barsId, {}, {l.barView}),
                                           {{70, I16(3)}, {310, kByte}, {90, I32(48664173)}}),
                                      &l.bar),
              Acad::eOk);
    auto* barView = opened<TRV_CRcSBView>(l.barView);
    EXPECT_EQ(barView->getNrOfBarBundle(), 3);
    EXPECT_EQ(barView->getParentId(), l.barsView);
    // The set-of-bars view shows no single bars: with the companion the single bar goes.
    EXPECT_EQ(barView->isErased(), companion);
    EXPECT_TRUE(erased(l.bar));

    ASSERT_EQ(readDwg<TRV_CSetOfBars>(
                  join(basePart(150, l.list, {l.bar, AcDbObjectId()}, {l.barsView}),
                       {{40, 2.5}, {40, 0.15}, {310, Chunk{std::string(8, '\0')}}, {90, I32(48664173)}}),
                  &l.bars),
              Acad::eOk);
    auto* barsView = opened<TRV_CRcSoBView>(l.barsView);
    EXPECT_EQ(barsView->getLength(), 2.5);
    EXPECT_EQ(barsView->getMaxDistOfBars(0, 1), 0.15);
    EXPECT_EQ(barsView->getParentId(), l.listView);
    // As many null children as the set of bars had, since the view shows no single bars.
    ASSERT_EQ(barsView->getNrOfChildren(), 2);
    EXPECT_TRUE(barsView->getChildIds()[0].isNull() && barsView->getChildIds()[1].isNull());
    EXPECT_EQ(barsView->getTBConnection(), TRV_CRcEnums::kEnd);  // a harp laying
    EXPECT_TRUE(erased(l.bars));
  }
}

TEST_F(LegacyBars, TheSetListLinksTheViewsOfItsSetsOfBars) {
  const AcDbObjectId listView = append(new TRV_CRcSLView());
  const AcDbObjectId barsView = append(new TRV_CRcSoBView());
  auto* bars = new TRV_CSetOfBars();
  bars->getViewIdsNc().append(barsView);
  const AcDbObjectId barsId = append(bars);
  const AcDbObjectId lost = append(new AcDbEntity());
  ASSERT_EQ(readDwg<TRV_CSetList>(join(basePart(807, {}, {barsId, lost}, {listView}), setListFields(807, 0))),
            Acad::eOk);
  const auto* view = opened<TRV_CRcSLView>(listView);
  ASSERT_EQ(view->getNrOfChildren(), 1);  // a child of another class is passed over
  EXPECT_EQ(view->getChildIds()[0], barsView);
}

// ---- DXF, newer and damaged records ----

TEST_F(LegacyBars, FromDxfTheSetListGoesUnconvertedAndTheOthersConvertAndGo) {
  auto* view = new TRV_CRcSLView();
  const AcDbObjectId viewId = append(view);
  AcDbObjectId listId;
  ASSERT_EQ(readDxf<TRV_CSetList>(join(basePart(807, {}, {}, {viewId}), setListFields(807, 4)), "TRV_CSetList",
                                  &listId),
            Acad::eOk);
  EXPECT_TRUE(erased(listId));
  EXPECT_EQ(view->getLayingType(), TRV_CRcEnums::kUndefined);
  EXPECT_EQ(view->getDiameterNV(), 0.0);

  const AcDbObjectId barsView = append(new TRV_CRcSoBView());
  AcDbObjectId barsId;
  ASSERT_EQ(readDxf<TRV_CSetOfBars>(join(basePart(807, {}, {}, {barsView}),
                                         {{40, 1.25}, {40, 0.2}, {310, Chunk{std::string(8, '\0')}}, {90, I32(1)}}),
                                    "TRV_CSetOfBars", &barsId),
            Acad::eOk);
  EXPECT_EQ(opened<TRV_CRcSoBView>(barsView)->getLength(), 1.25);
  EXPECT_TRUE(erased(barsId));
  const AcDbObjectId barView = append(new TRV_CRcSBView());
  AcDbObjectId barId;
  ASSERT_EQ(readDxf<TRV_CSingleBar>(join(basePart(807, {}, {}, {barView}), {{70, I16(2)}, {310, kByte}, {90, I32(1)}}),
                                    "TRV_CSingleBar", &barId),
            Acad::eOk);
  EXPECT_EQ(opened<TRV_CRcSBView>(barView)->getNrOfBarBundle(), 2);
  EXPECT_TRUE(erased(barId));
  EXPECT_EQ(readDxf<TRV_CSingleBar>(join(basePart(807, {}, {}, {barView}), {{70, I16(2)}}), "TRV_CSetList"),
            Acad::eBadDxfSequence);
}

TEST_F(LegacyBars, ANewerRecordIsAProxyAndADamagedOneStopsWithOneBoxUnconverted) {
  const AcDbObjectId viewId = append(new TRV_CRcSBView());
  AcDbObjectId id;
  EXPECT_EQ(readDwg<TRV_CSingleBar>(join(basePart(808, {}, {}, {viewId}), {{70, I16(2)}}), &id), Acad::eMakeMeProxy);
  EXPECT_FALSE(erased(id));
  EXPECT_EQ(boxes(), 0u);
  // A text where the bundle count belongs.
  EXPECT_EQ(readDwg<TRV_CSingleBar>(join(basePart(807, {}, {}, {viewId}), {{1, std::string("two")}}), &id),
            Acad::eDwgObjectImproperlyRead);
  EXPECT_EQ(boxes(), 1u);
  EXPECT_FALSE(erased(id));
  EXPECT_EQ(opened<TRV_CRcSBView>(viewId)->getNrOfBarBundle(), 1);
  EXPECT_EQ(readDxf<TRV_CSingleBar>(join(basePart(807, {}, {}, {viewId}), {{1, std::string("two")}}),
                                    "TRV_CSingleBar", &id),
            Acad::eBadDxfSequence);
  EXPECT_EQ(boxes(), 2u);
}

// ---- a whole drawing ----

// A record of a class the drawing's writer does not know, kept as a proxy: the entity part
// and the items.
AcDbProxyEntity* proxyOf(AcDbDatabase* db, const char* className, const char* dxfName,
                         const std::vector<Item>& items) {
  HostDwgItemFiler filer(AcDb::kFileFiler, db);
  AcDbEntity plain;
  plain.dwgOutFields(&filer);
  writeItems(filer, items);
  HostProxyRecord record;
  record.className = className;
  record.dxfName = dxfName;
  record.appName = "VEDEDERI_ROD";
  record.isEntity = true;
  record.dwgVersion = 25;
  record.maintenanceVersion = 76;
  record.dwgBytes = filer.toBytes();
  return AcDbProxyEntity::make(record);
}

TEST_F(LegacyBars, AnOldDrawingReadsIntoItsBarMarksAndIsSavedWithoutLegacyObjects) {
  TRV_CBarMark* mark = barMark("5");
  // The laying view of the old drawing, still without its description.
  const AcDbObjectId layingView = append(new TRV_CRcSLView());
  // The set list's record needs its own id among the mark's children: a placeholder first.
  const AcDbObjectId listId = append(proxyOf(
      m_db, "TRV_CSetList", "TRV_B_CADSRC_SETLIST",
      join(basePart(150, mark->objectId(), {}, {layingView}), setListFields(150, 6))));
  mark->getChildIdsNc().append(listId);
  std::string bytes, error;
  ASSERT_TRUE(writeNativeBuffer(*m_db, bytes, error)) << error;

  HostReadReport report;
  auto read = readNativeBuffer(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), report);
  ASSERT_NE(read, nullptr);
  AcDbDatabase* previous = acdbHostApplicationServices()->workingDatabase();
  acdbHostApplicationServices()->setWorkingDatabase(read.get());
  auto at = [&](AcDbDatabase& db, AcDbObjectId original) {
    AcDbObjectId id;
    db.getAcDbObjectId(id, false, original.handle());
    return id;
  };
  AcDbObject* object = nullptr;
  ASSERT_EQ(acdbOpenAcDbObject(object, at(*read, listId), AcDb::kForRead, true), Acad::eOk);
  EXPECT_NE(TRV_CSetList::cast(object), nullptr);
  EXPECT_TRUE(object->isErased());
  object->close();
  TRV_CBarMark* readMark = nullptr;
  ASSERT_EQ(acdbOpenObject(readMark, at(*read, mark->objectId()), AcDb::kForRead), Acad::eOk);
  ASSERT_EQ(readMark->getNrOfChildren(), 1);
  EXPECT_EQ(readMark->getChildIds()[0], at(*read, layingView));
  readMark->close();
  // The view read from the drawing holds the set list's description, hangs below the mark
  // and waits for its conversion to an S1 laying.
  TRV_CRcSLView* view = nullptr;
  ASSERT_EQ(acdbOpenObject(view, at(*read, layingView), AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(view->getLayingType(), TRV_CRcEnums::kLT_S1);
  EXPECT_EQ(view->getDiameterNV(), 12.0);
  EXPECT_EQ(view->getMultiplier(), 3);
  EXPECT_EQ(view->getMaterialNV(), "B500A");
  EXPECT_EQ(view->getText(), "over the door");
  EXPECT_EQ(view->getParentId(), at(*read, mark->objectId()));
  EXPECT_EQ(TRV_CRcSLView::ms_ConvertS2ToS1.get(read.get()).count(view), 1u);
  view->close();

  // Saved again, the drawing holds no set list: erased, it is left out of both formats, and
  // the saved drawing reads back whole.
  std::string again, text;
  ASSERT_TRUE(writeNativeBuffer(*read, again, error)) << error;
  ASSERT_TRUE(writeDxfText(*read, text, error)) << error;
  acdbHostApplicationServices()->setWorkingDatabase(previous);
  EXPECT_EQ(text.find("  0\nTRV_B_CADSRC_SETLIST\n"), std::string::npos);
  EXPECT_NE(text.find("  0\nTRV_B_CADSRC_BARMARK\n"), std::string::npos);
  HostReadReport secondReport;
  auto second = readNativeBuffer(reinterpret_cast<const std::uint8_t*>(again.data()), again.size(), secondReport);
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(secondReport.ok()) << secondReport.text();
  AcDbObjectId kept;
  second->getAcDbObjectId(kept, false, listId.handle());
  EXPECT_EQ(kept.hostObject(), nullptr);
}

}  // namespace
