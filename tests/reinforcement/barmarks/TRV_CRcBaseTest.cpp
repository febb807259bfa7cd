// The model-object base through a small fixture entity (an older model object) and the bar
// mark: its record part in both formats and every version, damaged records, the
// self-erase on draw, the erase helpers and the consistency check.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AcDbBlockReference.h"
#include "AcDbLine.h"
#include "AcDbSymbolTable.h"
#include "BarMarkValueFixture.h"
#include "DrawingEntities.h"
#include "HostCommandLine.h"
#include "HostDwgItemFiler.h"
#include "HostDxfItemFiler.h"
#include "HostReadNotices.h"
#include "RecordItems.h"
#include "RecordingReinforcement.h"
#include "TRV_CBarMark.h"
#include "TRV_CMeshParam.h"
#include "TRV_CRcBMView.h"
#include "TRV_CRcBase.h"
#include "TRV_CRcSLView.h"
#include "TRV_DAVTransactionManager.h"
#include "trv_checkscope.h"
#include "trv_recordframe.h"

using namespace recorditems;

namespace {

// Tests run against a fresh drawing with four lines whose ids stand in as children or views. The
// record tests write a list of items into a DWG and a DXF filer, read them back through RcFixture
// or a bar mark, and compare status, id lists and the number of message boxes. The erase, check
// and counting tests skip the filers and fill the id lists of an object directly through its
// non-const getters. Message boxes, the check switch, the undo flag and the mesh parameters are
// shared state, so a test that changes one has to leave it usable for the next.
constexpr const char* kSubclass = "TRV_CRcFixture";

// An older model object: the base part is its whole record.
class RcFixture : public TRV_CRcBase {
 public:
  // Passes the guard a DWG failure status, which the DXF reader below does not do. The
  // damaged-record test expects the matching difference: eDwgObjectImproperlyRead from here,
  // eBadDxfSequence from DXF.
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override {
    return trvGuardedRecord(this, kTrvWriteOpen, Acad::eDwgObjectImproperlyRead,
                            [&] { return dwgInFieldsRc(filer, m_Version); });
  }
  // Filing out takes the read mode of the guard, while the two readers take the write mode because
  // they replace the object's lists.
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override {
    return trvGuardedRecord(this, kTrvReadOpen, [&] { return dwgOutFieldsRc(filer); });
  }
  // The subclass name must be the one writeRecord puts in front of the items, or hand-written
  // records would not match what this reader looks for.
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override {
    return trvGuardedRecord(this, kTrvWriteOpen, [&] { return dxfInFieldsRc(filer, kSubclass, m_Version); });
  }
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override {
    return trvGuardedRecord(this, kTrvReadOpen, [&] { return dxfOutFieldsRc(filer, kSubclass); });
  }
  // Filled by both readers with the version found in the record; the version test compares it
  // after a DWG read.
  long m_Version = 0;
};

// Appends each id as it comes, null and repeated ones included, since many tests depend on such
// lists arriving unchanged.
AcDbObjectIdArray ids(std::initializer_list<AcDbObjectId> list) {
  AcDbObjectIdArray result;
  for (const AcDbObjectId& id : list) result.append(id);
  return result;
}

// Copies the list so that gtest can compare length and order in one step and print both sides on
// failure. An empty list gives an empty vector.
std::vector<AcDbObjectId> asVector(const AcDbObjectIdArray& array) {
  return std::vector<AcDbObjectId>(array.asArrayPtr(), array.asArrayPtr() + array.length());
}

// Fixture for a drawing with registered bar classes and some plain entities; the drawing itself
// comes from the base fixture as m_db.
class RcBase : public BarMarkValueFixture {
 protected:
  // The base fixture goes first because append needs m_db. The lines have real ids but are neither
  // model objects nor layings, which the erase, check and counting tests use as the foreign child.
  void SetUp() override {
    BarMarkValueFixture::SetUp();
    registerBarClasses();
    for (AcDbObjectId& id : m_Ids) id = append(new AcDbLine());
  }
  // The check test switches checking off for a while; setting it here brings it back even when an
  // assertion ends that test early.
  void TearDown() override {
    DebugCheckActive = 1;
    BarMarkValueFixture::TearDown();
  }
  // Puts the entity into model space and returns its id. The tests keep using the raw pointer
  // afterwards but do not delete it, as the drawing holds the entity from then on.
  AcDbObjectId append(AcDbEntity* entity) { return testsupport::appendEntityId(m_db->modelSpaceId(), entity); }

  // The record of the base part: the entity's own part, then the items.
  template <typename Filer>
  static void writeRecord(Filer& filer, const std::vector<Item>& items) {
    // A default entity writes the part that comes before the base's own items, so the item lists
    // in the tests can start at the version number.
    AcDbEntity plain;
    if constexpr (std::is_same_v<Filer, HostDxfItemFiler>) {
      plain.dxfOutFields(&filer);
      // Only DXF has a subclass marker between the entity's part and the items; the DWG branch
      // must not write one, or the items would shift by one.
      filer.writeString(AcDb::kDxfSubclass, kSubclass);
    } else {
      plain.dwgOutFields(&filer);
    }
    // Group codes count for DXF alone, so one list can serve both formats. Items marked kDwgOnly
    // are for records where the DWG layout has more than the DXF one.
    writeItems(filer, items);
  }

  // Four lines in model space, made anew for each test; which one plays child, view or old
  // reference is up to the test.
  AcDbObjectId m_Ids[4];
};

// ---- record ----

TEST_F(RcBase, DwgDropsNullViewIdsForGoodWhileDxfKeepsThemAndBothReadBack) {
  // Two children and two views, each pair with a null id put between them, so that a dropped place
  // shows in both the count and the order.
  const AcDbObjectId a = m_Ids[0], b = m_Ids[1], v1 = m_Ids[2], v2 = m_Ids[3];
  const AcDbObjectId null;
  RcFixture dxfSource;
  dxfSource.getChildIdsNc() = ids({a, null, b});
  dxfSource.getViewIdsNc() = ids({v1, null, v2});
  HostDxfItemFiler dxf;
  ASSERT_EQ(dxfSource.dxfOutFields(&dxf), Acad::eOk);
  HostDxfItemFiler expectedDxf;
  // Layout: version, child count twice, child ids, view count, view ids, a chunk of one zero byte
  // and a closing number. With a null in each list the DXF counts stay at 3 and the null ids are
  // filed as items.
  writeRecord(expectedDxf, {{90, I32(807)}, {90, I32(3)}, {90, I32(3)}, {330, Id{a}}, {330, Id{null}},
                            {330, Id{b}}, {90, I32(3)}, {330, Id{v1}}, {330, Id{null}}, {330, Id{v2}},
                            {310, Chunk{std::string(1, '\0')}}, {90, I32(48664173)}});
  expectSameItems(dxf, expectedDxf);
  // Filing to DXF leaves the source's own view list as it was, null place included.
  EXPECT_EQ(dxfSource.getNrOfViews(), 3);

  RcFixture dwgSource;
  dwgSource.getChildIdsNc() = ids({a, null, b});
  dwgSource.getViewIdsNc() = ids({v1, null, v2});
  HostDwgItemFiler dwg;
  ASSERT_EQ(dwgSource.dwgOutFields(&dwg), Acad::eOk);
  HostDwgItemFiler expectedDwg;
  // The null child stays, so both child counts are 3, but the null view is gone and the view count
  // is 2. The count has to follow the dropping, or a reader would take the chunk for a third id.
  writeRecord(expectedDwg, {{0, I32(807)}, {0, I32(3)}, {0, I32(3)}, {0, Id{a}}, {0, Id{null}}, {0, Id{b}},
                            {0, I32(2)}, {0, Id{v1}}, {0, Id{v2}}, {0, Chunk{std::string(1, '\0')}},
                            {0, I32(48664173)}});
  expectSameItems(dwg, expectedDwg);
  // Although dwgOutFields is const, the source object itself has lost the null view afterwards: a
  // DWG save shortens the list in memory and not just in the file.
  EXPECT_EQ(asVector(dwgSource.getViewIds()), (std::vector<AcDbObjectId>{v1, v2}));

  RcFixture fromDwg, fromDxf;
  // The DXF filer must go back to its start before it is read; the DWG filer is read without that
  // step.
  dxf.rewind();
  EXPECT_EQ(fromDwg.dwgInFields(&dwg), Acad::eOk);
  EXPECT_EQ(fromDxf.dxfInFields(&dxf), Acad::eOk);
  EXPECT_TRUE(dwg.atEnd());
  // The null child survives the DWG round trip, so places in the child list keep their index,
  // whereas the view list comes back with two entries.
  EXPECT_EQ(asVector(fromDwg.getChildIds()), (std::vector<AcDbObjectId>{a, null, b}));
  EXPECT_EQ(asVector(fromDwg.getViewIds()), (std::vector<AcDbObjectId>{v1, v2}));
  EXPECT_EQ(asVector(fromDxf.getChildIds()), (std::vector<AcDbObjectId>{a, null, b}));
  EXPECT_EQ(asVector(fromDxf.getViewIds()), (std::vector<AcDbObjectId>{v1, null, v2}));
  // Null ids in either list are not damage and raise no message.
  EXPECT_EQ(boxes(), 0u);
}

// DWG reads versions below 200 in an older layout, DXF turns them into a proxy, and both refuse
// 808. The cases stand on either side of each border: 199 and 200, 807 and 808.
TEST_F(RcBase, VersionGatesOfBothReaders) {
  const AcDbObjectId old = m_Ids[0], child = m_Ids[1];
  struct Case {
    int version;
    Acad::ErrorStatus dwg, dxf;
  };
  for (const Case& c : {Case{150, Acad::eOk, Acad::eMakeMeProxy}, Case{199, Acad::eOk, Acad::eMakeMeProxy},
                        Case{200, Acad::eOk, Acad::eOk}, Case{807, Acad::eOk, Acad::eOk},
                        Case{808, Acad::eMakeMeProxy, Acad::eMakeMeProxy}}) {
    SCOPED_TRACE(c.version);
    // Below 200 a DWG record has two more items: a reference right after the version and a string
    // in front of the chunk. Both are DWG-only here, so the DXF record of the same version has the
    // newer layout and is refused for its version alone.
    const bool oldLayout = c.version < 200;
    std::vector<Item> items = {{90, I32(c.version)}};
    if (oldLayout) items.push_back({0, Id{old}, kDwgOnly});
    items.insert(items.end(), {{90, I32(1)}, {90, I32(1)}, {330, Id{child}}, {90, I32(0)}});
    if (oldLayout) items.push_back({0, std::string("dropped"), kDwgOnly});
    items.insert(items.end(), {{310, Chunk{std::string(1, '\0')}}, {90, I32(48664173)}});
    HostDwgItemFiler dwg;
    writeRecord(dwg, items);
    HostDxfItemFiler dxf;
    writeRecord(dxf, items);
    dxf.rewind();
    RcFixture fromDwg, fromDxf;
    EXPECT_EQ(fromDwg.dwgInFields(&dwg), c.dwg);
    EXPECT_EQ(fromDxf.dxfInFields(&dxf), c.dxf);
    // Only 808 leaves here. Versions 150 and 199 go on although DXF refused them, because the
    // checks below concern the DWG object.
    if (c.dwg != Acad::eOk) continue;
    // Reaching the end shows that both extra items of the old layout were consumed; missing one
    // would leave the reader short of the closing number.
    EXPECT_TRUE(dwg.atEnd());
    EXPECT_EQ(fromDwg.m_Version, c.version);
    // An old record hands its reference to the object, a newer one leaves it null. The string of
    // the old layout is read past and has no getter checked here.
    EXPECT_EQ(fromDwg.getOldReference(), oldLayout ? old : AcDbObjectId());
    EXPECT_EQ(asVector(fromDwg.getChildIds()), std::vector<AcDbObjectId>{child});
  }
  // Only the older-version notice, once.
  ASSERT_EQ(boxes(), 1u);
}

// Each case is written in both formats, and each reader has to stop with its own bad-record status
// and one message instead of going on with half a list.
TEST_F(RcBase, DamagedRecordsAnswerTheBadRecordStatusWithOneBox) {
  const AcDbObjectId id = m_Ids[0];
  struct Case {
    const char* what;
    std::vector<Item> items;
  };
  // After the version come the list's length and then the number of stored ids, which is why the
  // negative cases differ in which of the two is -1. The huge case claims 100000 children with no
  // id behind the counts.
  const Case cases[] = {
      {"negative child count", {{90, I32(807)}, {90, I32(-1)}, {90, I32(-1)}}},
      {"negative list length", {{90, I32(807)}, {90, I32(-1)}, {90, I32(0)}}},
      {"negative stored count", {{90, I32(807)}, {90, I32(0)}, {90, I32(-1)}}},
      {"huge child count", {{90, I32(807)}, {90, I32(100000)}, {90, I32(100000)}}},
      {"negative view count", {{90, I32(807)}, {90, I32(0)}, {90, I32(0)}, {90, I32(-5)}}},
      {"text for a count", {{90, I32(807)}, {1, std::string("1")}}},
      {"missing ids", {{90, I32(807)}, {90, I32(2)}, {90, I32(2)}, {330, Id{id}}}},
      // The writer files two equal counts: an id beyond the list's length would be lost.
      {"more stored ids than the list's length",
       {{90, I32(807)}, {90, I32(1)}, {90, I32(2)}, {330, Id{id}}, {330, Id{id}}, {90, I32(0)},
        {310, Chunk{std::string(1, '\0')}}, {90, I32(48664173)}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The count is taken per case, so boxes of the case before must not add up: two readers give
    // exactly 2.
    host::MessageBoxes::reset();
    HostDwgItemFiler dwg;
    writeRecord(dwg, c.items);
    HostDxfItemFiler dxf;
    writeRecord(dxf, c.items);
    dxf.rewind();
    RcFixture fromDwg, fromDxf;
    EXPECT_EQ(fromDwg.dwgInFields(&dwg), Acad::eDwgObjectImproperlyRead);
    EXPECT_EQ(fromDxf.dxfInFields(&dxf), Acad::eBadDxfSequence);
    EXPECT_EQ(boxes(), 2u);  // one for each record
  }
}

// A view id that does not read makes a DWG record a proxy at once, with no box; in DXF, whose
// reader has no such rule, it is damage like any other item of the wrong kind.
TEST_F(RcBase, AViewIdThatDoesNotReadMakesADwgRecordAProxyAtOnce) {
  // The record promises two views. The first id is good and a string stands where the second
  // belongs, so the failure comes in the middle of the list.
  const AcDbObjectId view = m_Ids[0];
  const std::vector<Item> items = {{90, I32(807)}, {90, I32(0)}, {90, I32(0)}, {90, I32(2)}, {330, Id{view}},
                                   {1, std::string("x")}, {310, Chunk{std::string(1, '\0')}}, {90, I32(48664173)}};
  HostDwgItemFiler dwg;
  writeRecord(dwg, items);
  HostDxfItemFiler dxf;
  writeRecord(dxf, items);
  dxf.rewind();
  RcFixture fromDwg, fromDxf;
  EXPECT_EQ(fromDwg.dwgInFields(&dwg), Acad::eMakeMeProxy);
  // Checked between the two reads, so that the single box counted at the end can only come from
  // DXF.
  EXPECT_EQ(boxes(), 0u);
  EXPECT_EQ(fromDxf.dxfInFields(&dxf), Acad::eBadDxfSequence);
  EXPECT_EQ(boxes(), 1u);
}

// A child listed twice would count its bars twice: both formats keep each child once, at its
// last place, and no empty place, and a file's read tells what it dropped (the bars of a
// repeated laying line are no longer counted twice from DXF, as they never were from DWG).
TEST_F(RcBase, ABarMarkCleansItsChildListAlikeInBothFormatsAndAFileReadTellsIt) {
  const AcDbObjectId a = m_Ids[0], b = m_Ids[1];
  const AcDbObjectId null;
  // Four places: a, null, b, a. Keeping each id at its last place drops the first a, the null goes
  // too, and b, a remain in that order.
  const std::vector<Item> items = {{90, I32(807)},   {90, I32(4)},   {90, I32(4)},  {330, Id{a}},
                                   {330, Id{null}},  {330, Id{b}},   {330, Id{a}},  {90, I32(0)},
                                   {310, Chunk{std::string(1, '\0')}}, {90, I32(48664173)}};
  std::vector<std::string> told;
  // The listener is global, so the one before is kept and put back at the end. The loop uses only
  // EXPECT checks, which do not leave the test, so the restoring line is reached and no listener
  // is left pointing at the local vector.
  const auto previous = HostReadNotices::setListener(
      [&told](const AcDbObject&, const std::string& message, HostReadNotices::Kind kind) {
        // Other kinds of notice are ignored; a record could raise them without the child list
        // being concerned.
        if (kind == HostReadNotices::Kind::kValueTaken) told.push_back(message);
      });
  // A file filer and an undo filer get the same items. The cleaning must be equal in both, while
  // the notice belongs to the file read alone.
  for (const AcDb::FilerType type : {AcDb::kFileFiler, AcDb::kUndoFiler}) {
    SCOPED_TRACE(type);
    told.clear();
    HostDwgItemFiler dwg(type);
    writeRecord(dwg, items);
    HostDxfItemFiler dxf(type);
    writeRecord(dxf, items);
    dxf.rewind();
    TRV_CBarMark fromDwg, fromDxf;
    long version = 0;
    // Calls the base's readers directly, as the items hold the base part and nothing of the bar
    // mark's own record.
    EXPECT_EQ(fromDwg.dwgInFieldsRc(&dwg, version), Acad::eOk);
    EXPECT_EQ(fromDxf.dxfInFieldsRc(&dxf, kSubclass, version), Acad::eOk);
    EXPECT_EQ(asVector(fromDwg.getChildIds()), (std::vector<AcDbObjectId>{b, a}));
    EXPECT_EQ(asVector(fromDxf.getChildIds()), (std::vector<AcDbObjectId>{b, a}));
    // The notice names the repeated child by its handle, which the drawing assigns, so the
    // expected text is put together at run time.
    char handle[20] = "";
    a.handle().getIntoAsciiBuffer(handle);
    const std::string said = std::string("the child list of 4 entries names handle ") + handle +
                             " 2 times: each is kept at its last place; it holds 1 empty place, dropped, 2 entries kept";
    // A file read gives the same sentence twice, once from the DWG reader and once from the DXF
    // reader; an undo read gives none.
    const std::vector<std::string> expected =
        type == AcDb::kFileFiler ? std::vector<std::string>{said, said} : std::vector<std::string>{};
    EXPECT_EQ(told, expected);
  }
  HostReadNotices::setListener(previous);
}

// ---- erase ----

TEST_F(RcBase, AModelObjectErasesItselfTheFirstTimeItIsDrawn) {
  auto* fixture = new RcFixture();
  const AcDbObjectId id = append(fixture);
  // While undo or redo is active the draw must not change the drawing, so the object has to
  // survive this first call.
  TRV_DAVTransactionManager::setUndoRedoActiveFlag("UNDO");
  EXPECT_TRUE(fixture->worldDraw(nullptr));
  EXPECT_FALSE(fixture->isErased());  // undo and redo only read
  // Any other command name clears the flag, which the next draw needs. It also leaves the shared
  // flag off for the tests that follow.
  TRV_DAVTransactionManager::setUndoRedoActiveFlag("LINE");
  EXPECT_TRUE(fixture->worldDraw(nullptr));
  EXPECT_TRUE(fixture->isErased());
  EXPECT_TRUE(fixture->worldDraw(nullptr));  // already erased: nothing more to do
  EXPECT_TRUE(fixture->isErased());
  EXPECT_FALSE(id.isNull());
  EXPECT_EQ(boxes(), 0u);
}

TEST_F(RcBase, ErasingABarMarkErasesItsViewsOnlyForABarMark) {
  // Views go only when the companion lets them.
  companion::InstalledViewObject views;
  auto* mark = new TRV_CBarMark();
  auto* fixture = new RcFixture();
  const AcDbObjectId markId = append(mark);
  const AcDbObjectId fixtureId = append(fixture);
  // One view for each object, of the same class and kind, so that the different outcome can only
  // come from the owner.
  auto* markView = new TRV_CRcBMView(TRV_CViewObject::kOrig_BM);
  auto* fixtureView = new TRV_CRcBMView(TRV_CViewObject::kOrig_BM);
  append(markView);
  append(fixtureView);
  mark->getViewIdsNc().append(markView->objectId());
  fixture->getViewIdsNc().append(fixtureView->objectId());

  // Both objects are opened for write before erasing and closed after it, since erasing changes
  // them and the mark's own view list.
  for (const AcDbObjectId& id : {markId, fixtureId}) {
    AcDbEntity* entity = nullptr;
    ASSERT_EQ(acdbOpenObject(entity, id, AcDb::kForWrite), Acad::eOk);
    // A bar mark's own erase asks the companion application first: the base's part is tested.
    if (id == markId)
      EXPECT_EQ(mark->TRV_CRcBase::subErase(Adesk::kTrue), Acad::eOk);
    else
      EXPECT_EQ(entity->erase(), Acad::eOk);
    entity->close();
  }
  // The mark's view is erased and its entry leaves the list. The fixture's view and list stay
  // untouched, though it is erased as well.
  EXPECT_TRUE(markView->isErased());
  EXPECT_EQ(mark->getNrOfViews(), 0);
  EXPECT_FALSE(fixtureView->isErased());
  EXPECT_EQ(fixture->getNrOfViews(), 1);
  EXPECT_EQ(boxes(), 0u);
}

// The two helpers treat a null entry differently: eraseChildren goes past it, eraseViews stops at
// it.
TEST_F(RcBase, EraseHelpersEmptyTheirListsUpToWhatTheyMayErase) {
  companion::InstalledViewObject views;  // which lets views go
  auto* parent = new RcFixture();
  auto* child = new RcFixture();
  const AcDbObjectId childId = append(child);
  const AcDbObjectId lineId = m_Ids[0];
  auto* view = new TRV_CRcBMView();
  const AcDbObjectId viewId = append(view);
  const AcDbObjectId null;
  // A model object, an empty place and a plain line: one entry that may be erased and two that may
  // only be taken off the list.
  parent->getChildIdsNc() = ids({childId, null, lineId});
  // The same view stands on both sides of the null, so what is left afterwards shows where the
  // erasing stopped.
  parent->getViewIdsNc() = ids({viewId, null, viewId});
  const AcDbObjectId parentId = append(parent);

  AcDbEntity* opened = nullptr;
  // The helpers change the parent's lists, so the parent is held open for write until both have
  // run.
  ASSERT_EQ(acdbOpenObject(opened, parentId, AcDb::kForWrite), Acad::eOk);
  // The result is the length of the list at the call and not the number erased: 3 here with one
  // object erased, and 3 for the views although two entries remain.
  EXPECT_EQ(parent->eraseChildren(), 3);
  EXPECT_EQ(parent->eraseViews(), 3);
  opened->close();
  // Children: all entries go, only the model object is erased; views: up to the null id.
  EXPECT_EQ(parent->getNrOfChildren(), 0);
  EXPECT_TRUE(child->isErased());
  AcDbEntity* line = nullptr;
  // An erased entity would not open this way, so eOk shows that the line outlived its entry in the
  // child list.
  EXPECT_EQ(acdbOpenObject(line, lineId, AcDb::kForRead), Acad::eOk);
  if (line != nullptr) line->close();
  EXPECT_TRUE(view->isErased());
  // The first view went, the null ended the run, and the null and the second entry are still
  // there.
  EXPECT_EQ(asVector(parent->getViewIds()), (std::vector<AcDbObjectId>{null, viewId}));
}

// The answer is 1 until the object has at least one view and one child: empty gives 1, a view
// alone still 1, and adding the child turns it to 0.
TEST_F(RcBase, IsToDeleteAsksForAViewAndAChildOrTheErasure) {
  RcFixture object;
  EXPECT_EQ(object.isToDelete(), 1);
  object.getViewIdsNc().append(m_Ids[0]);
  EXPECT_EQ(object.isToDelete(), 1);
  object.getChildIdsNc().append(m_Ids[1]);
  EXPECT_EQ(object.isToDelete(), 0);
}

// ---- check ----

TEST_F(RcBase, CheckReportsEachBrokenInvariantAndStaysSilentWhenSwitchedOff) {
  auto* child = new RcFixture();
  const AcDbObjectId childId = append(child);
  const AcDbObjectId line = m_Ids[0];
  RcFixture object;
  // A repeated child, a child that is neither model object nor laying, two views.
  object.getChildIdsNc() = ids({childId, childId, line});
  object.getViewIdsNc() = ids({m_Ids[1], m_Ids[2]});
  // The same broken object is checked twice. With the switch off it must say nothing, which proves
  // that the boxes below depend on the switch.
  DebugCheckActive = 0;
  object.check();
  EXPECT_EQ(boxes(), 0u);
  DebugCheckActive = 1;
  object.check();
  std::vector<std::string> texts;
  for (const auto& box : host::MessageBoxes::log()) texts.push_back(box.text);
  // ASSERT because the texts are indexed next. One repeated id gives one box, not two: a search
  // for childId finds the same place for entries 0 and 1, so just one of them differs from its own
  // index.
  ASSERT_EQ(texts.size(), 4u);
  EXPECT_NE(texts[0].find("foundAt == i"), std::string::npos);
  // The line in the third place accounts for the two messages about the kind of child; the view
  // count is checked last.
  EXPECT_NE(texts[1].find("pRc1stChild"), std::string::npos);
  EXPECT_NE(texts[2].find("pRcChild || pLayingChild"), std::string::npos);
  EXPECT_NE(texts[3].find("m_ViewIdList.length() <= 1"), std::string::npos);
}

// The counterpart of the test above: a model object and a laying side by side, different ids and a
// single view, with checking on, give no message.
TEST_F(RcBase, ASoundObjectWithModelAndLayingChildrenPassesItsCheck) {
  auto* child = new RcFixture();
  auto* laying = new TRV_CRcSLView();
  RcFixture object;
  object.getChildIdsNc() = ids({append(child), append(laying)});
  auto* view = new TRV_CRcBMView();
  object.getViewIdsNc().append(append(view));
  object.check();
  EXPECT_EQ(boxes(), 0u);
}

// ---- counts and collections ----

TEST_F(RcBase, RealNumberOfBarsSumsTheShownLayingsOfTheGroup) {
  // Returns a fixed number, so the sums below do not depend on any laying geometry.
  struct Laying : TRV_CRcSLView {
    double getRealNumberOfBars(int, int) const override { return m_Count; }
    double m_Count = 0.0;
  };
  struct Row {
    double count;
    const char* group;
    int drawTextBlock, drawNrOfBars;
  };
  RcFixture object;
  // The last two rows each have one of the two display switches off. Their 100 bars would stand
  // out in any sum that took them in.
  for (const Row& row : {Row{4.9, "A", 1, 1}, Row{3.0, "B", 1, 1}, Row{100.0, "A", 0, 1}, Row{100.0, "A", 1, 0}}) {
    auto* laying = new Laying();
    laying->m_Count = row.count;
    laying->setGroup(row.group);
    laying->setDrawTextBlock(row.drawTextBlock);
    laying->setDrawNrOfBars(row.drawNrOfBars);
    object.getChildIdsNc().append(append(laying));
  }
  object.getChildIdsNc().append(m_Ids[0]);  // not a laying: skipped
  // The total is cut to a whole number: 4.9 and 3.0 give 7, where rounding would give 8. For group
  // A alone 4.9 becomes 4.
  EXPECT_EQ(object.getRealNumberOfBars(0, 0, ""), 7.0);
  EXPECT_EQ(object.getRealNumberOfBars(0, 0, "A"), 4.0);
  // A group that no laying has is no error and sums to zero.
  EXPECT_EQ(object.getRealNumberOfBars(0, 0, "C"), 0.0);
}

// A bar mark shown as a distribution (VE) view has no count for another group; its own
// group and all groups sum its layings as usual.
TEST_F(RcBase, RealNumberOfBarsOfAVeMarkAskedForAnotherGroupIsTheSmallestInt) {
  // Five bars whatever the arguments, so a result of 5, 0 or the smallest int tells which path was
  // taken.
  struct Laying : TRV_CRcSLView {
    double getRealNumberOfBars(int, int) const override { return 5.0; }
  };
  struct Row {
    TRV_CViewObject::ViewType original;
    const char* group;
    double expected;
  };
  for (const Row& row : {Row{TRV_CViewObject::kVE_BM, "A", -2147483648.0}, Row{TRV_CViewObject::kVE_BM, "", 5.0},
                         Row{TRV_CViewObject::kOrig_BM, "A", 0.0}, Row{TRV_CViewObject::kOrig_BM, "", 5.0}}) {
    auto* mark = new TRV_CBarMark();
    append(mark);
    auto* view = new TRV_CRcBMView(row.original);
    append(view);
    // The view must be attached before the question is asked, as its kind, VE or original, decides
    // the answer for another group.
    mark->addViewDBX(view);
    auto* laying = new Laying();
    laying->setDrawTextBlock(1);
    laying->setDrawNrOfBars(1);
    mark->getChildIdsNc().append(append(laying));
    // The mark must have no group of its own for the rows to hold: then "A" is another group, and
    // the empty text means its own as well as all groups.
    ASSERT_TRUE(mark->getGroup().IsEmpty());
    EXPECT_EQ(mark->getRealNumberOfBars(0, 0, row.group), row.expected) << row.original << " " << row.group;
  }
}

// With counting inside blocks on, a laying in a block definition counts once per insert.
TEST_F(RcBase, RealNumberOfBarsCountsALayingInABlockOncePerInsert) {
  struct Laying : TRV_CRcSLView {
    double getRealNumberOfBars(int, int) const override { return 3.0; }
  };
  AcDbBlockTable* blocks = nullptr;
  ASSERT_EQ(m_db->getBlockTable(blocks, AcDb::kForWrite), Acad::eOk);
  auto* block = new AcDbBlockTableRecord();
  block->setName("DETAIL");
  AcDbObjectId blockId;
  ASSERT_EQ(blocks->add(blockId, block), Acad::eOk);
  block->close();
  // Block and table are closed again before references to the block are made and the laying is put
  // into it.
  blocks->close();
  for (int i = 0; i < 2; ++i) append(new AcDbBlockReference(AcGePoint3d::kOrigin, blockId));
  auto* laying = new Laying();
  laying->setDrawTextBlock(1);
  laying->setDrawNrOfBars(1);
  laying->setKindOfBlock(TRV_CNBEnums::kStdBlock);
  RcFixture object;
  // The laying goes into the block definition and not into model space, so the two references made
  // above are its only appearances in the drawing.
  object.getChildIdsNc().append(testsupport::appendEntityId(blockId, laying));

  // The setting lives in a single shared object, so its value is remembered and put back after the
  // loop.
  const int before = TRV_CMeshParam::instance()->getCountInBlks();
  for (const int on : {0, 1}) {
    TRV_CMeshParam::instanceNc()->setCountInBlks(on);
    // Off, the laying counts once with its 3 bars; on, the two inserts make it 2 * 3 = 6.
    EXPECT_EQ(object.getRealNumberOfBars(0, 0, ""), on ? 6.0 : 3.0) << on;
  }
  TRV_CMeshParam::instanceNc()->setCountInBlks(before);
}

TEST_F(RcBase, EraseListAndMissingDiametersArePerDrawingAndForgetDestroyedObjects) {
  auto* object = new RcFixture();
  TRV_CRcBase::addToEraseList(object);
  EXPECT_EQ(TRV_CRcBase::containEraseList(object), 1);
  // Destroying the object has to take it off the list, which would otherwise keep a pointer to
  // freed memory.
  delete object;
  EXPECT_TRUE(TRV_CRcBase::getEraseList()->empty());

  // a and b are equal in diameter and steel, c differs in steel only. Two entries out of three
  // show that both values together make up the key.
  TRV_CDblStr a{12.0, "B500"}, b{12.0, "B500"}, c{12.0, "S235"};
  TRV_CRcBase::addMissingDBR(a);
  TRV_CRcBase::addMissingDBR(b);
  TRV_CRcBase::addMissingDBR(c);
  EXPECT_EQ(TRV_CRcBase::getMissingDBR().size(), 2u);
  AcDbDatabase other;
  // The list belongs to the working drawing, so another drawing starts with an empty one. The
  // fixture's drawing is made current again before the local one goes out of scope.
  acdbHostApplicationServices()->setWorkingDatabase(&other);
  EXPECT_TRUE(TRV_CRcBase::getMissingDBR().empty());
  acdbHostApplicationServices()->setWorkingDatabase(m_db);
}

TEST_F(RcBase, ListShowsTheInsertionPointOfTheFirstView) {
  RcFixture object;
  auto* view = new TRV_CRcBMView();
  object.getViewIdsNc().append(append(view));
  // The capture has to be in place before list() prints.
  host::CommandLineCapture commandLine;
  object.list();
  // A default view has its insertion point at the origin, hence the zero X.
  EXPECT_NE(commandLine.text().find("Insertion point:               X: 0.000000"), std::string::npos);
}

}  // namespace
