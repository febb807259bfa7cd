// The running-metre frame and laying: their records in both formats, the
// lengths and texts a frame sums from its layings, the frame sets of the
// drawings, the drawing, and the bar counts of pointer layings inside a frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <list>
#include <string>
#include <vector>

#include "../barmarks/BarMarkValueFixture.h"
#include "AcDbSymbolTable.h"
#include "AcDbSymbolTableRecord.h"
#include "AcGiTextStyle.h"
#include "DrawingEntities.h"
#include "HostDwgItemFiler.h"
#include "HostDxfItemFiler.h"
#include "HostRecordingDraw.h"
#include "LayingRecordItems.h"
#include "RecordItems.h"
#include "RecordingReinforcement.h"
#include "TRV_CCPRMFrame.h"
#include "TRV_CCPRMLaying.h"
#include "TRV_CGiViewportDraw.h"
#include "TRV_CGiWorldDraw.h"
#include "TRV_CRcParam.h"
#include "TRV_CRcSLView.h"
#include "TRV_CRcSoBView.h"
#include "trv_checkscope.h"
#include "trv_meshgeometry.h"
#include "trv_polyline.h"

using namespace recorditems;

namespace {

using InstalledFrame =
    companion::Installed<companion::RecordingGripSlots<TRV_CCPRMFrame2ARX, TRV_CCPRMFrame>, TRV_CCPRMFrame>;
using InstalledLaying =
    companion::Installed<companion::RecordingGripSlots<TRV_CCPRMLaying2ARX, TRV_CCPRMLaying>, TRV_CCPRMLaying>;

void outline(AcDbPolyline& polyline, std::initializer_list<AcGePoint3d> points) {
  unsigned i = 0;
  for (const AcGePoint3d& p : points) polyline.addVertexAt(i++, AcGePoint2d(p.x, p.y));
}

class CPRM : public BarMarkValueFixture {
 protected:
  void SetUp() override {
    BarMarkValueFixture::SetUp();
    registerBarClasses();
    TRV_CCPRMFrame::rxInit();
    TRV_CCPRMLaying::rxInit();
    TRV_CRcSLView::rxInit();
    TRV_CRcSoBView::rxInit();
    // The capture contexts of the outline tests, as the base library registers them.
    TRV_CGiWorldDraw::rxInit();
    TRV_CGiViewportDraw::rxInit();
    acrxBuildClassHierarchy();
    m_checks = DebugCheckActive;
    // The default linetype of line styles is loaded once, at the first construction, in the
    // language of that moment: load it in the English of every other test first.
    const TRV_CStyleLine loadedInEnglish;
    // The running-metre texts of the German table.
    SetThreadLocale(0x0407);
  }
  void TearDown() override {
    DebugCheckActive = m_checks;
    BarMarkValueFixture::TearDown();
  }
  AcDbObjectId append(AcDbEntity* entity, AcDbObjectId block = AcDbObjectId()) {
    return testsupport::appendEntityId(block.isNull() ? m_db->modelSpaceId() : block, entity);
  }
  // A frame over the square from (0,0) to (size,size), entered into the
  // drawing's set as a read frame is.
  TRV_CCPRMFrame* frame(const char* detail, double size = 10.0) {
    AcDbPolyline square;
    outline(square,
            {AcGePoint3d(0, 0, 0), AcGePoint3d(size, 0, 0), AcGePoint3d(size, size, 0), AcGePoint3d(0, size, 0)});
    auto* made = new TRV_CCPRMFrame(square, detail);
    append(made);
    TRV_CCPRMFrame::addToFrameList(made);
    return made;
  }
  // A laying of the frame from (1,1) along x, `length` long (0: one vertex
  // only).
  TRV_CCPRMLaying* laying(TRV_CCPRMFrame* owner, double length, double lengthOnly = 0.0) {
    auto* made = new TRV_CCPRMLaying(owner != nullptr ? owner->objectId() : AcDbObjectId(), 0);
    if (length > 0.0)
      outline(*made, {AcGePoint3d(1, 1, 0), AcGePoint3d(1 + length, 1, 0)});
    else
      outline(*made, {AcGePoint3d(1, 1, 0)});
    made->setLengthOnly(lengthOnly);
    append(made);
    if (owner != nullptr) testsupport::whileOpenForWrite(owner, [&] { owner->addCPRMLaying(made->objectId()); });
    return made;
  }
  // A block definition "DETAIL" of the drawing; null when it cannot be added.
  AcDbObjectId blockDefinition() {
    AcDbObjectId blockId;
    AcDbBlockTable* table = nullptr;
    if (m_db->getBlockTable(table, AcDb::kForWrite) != Acad::eOk) return blockId;
    auto* record = new AcDbBlockTableRecord();
    record->setName("DETAIL");
    if (table->add(blockId, record) == Acad::eOk)
      record->close();
    else
      delete record;
    table->close();
    return blockId;
  }
  TRV_CRcParam* params() { return TRV_CRcParam::instanceNc(m_db); }
  int m_checks = 1;

  template <class Entity, class Filer>
  static void write(const Entity* entity, Filer& filer) {
    EXPECT_EQ(testsupport::fileObject(entity->objectId(), filer, false), Acad::eOk);
  }
  // A stored record: an empty polyline's part and the items; read into a new
  // entity of the drawing. `whole` tells whether every item was read.
  template <class Entity>
  layingitems::StoredView<Entity> readStored(bool dxf, const char* subclass, const std::vector<Item>& items) {
    return layingitems::readWrittenRecord<Entity>(m_db, dxf, [&](auto& filer) {
      AcDbPolyline none;
      if constexpr (std::is_same_v<std::decay_t<decltype(filer)>, HostDxfItemFiler>) {
        none.dxfOutFields(&filer);
        filer.writeString(AcDb::kDxfSubclass, subclass);
      } else {
        none.dwgOutFields(&filer);
      }
      writeItems(filer, items);
    });
  }
  // Writes the entity in the format, reads it into a new one, and checks that
  // the new one writes the same items.
  template <class Entity>
  Entity* roundTrip(const Entity* entity, bool dxf) {
    Entity* read = nullptr;
    auto run = [&](auto& filer, auto& again) {
      write(entity, filer);
      EXPECT_EQ(layingitems::readIntoNewView(m_db, filer, read), Acad::eOk);
      write(read, again);
      if constexpr (std::is_same_v<std::decay_t<decltype(filer)>, HostDxfItemFiler>) {
        EXPECT_TRUE(filer.atEOF());
        filer.rewind();
        again.rewind();
      } else {
        EXPECT_TRUE(filer.atEnd());
      }
      expectSameItems(again, filer);
    };
    if (dxf) {
      HostDxfItemFiler filer(AcDb::kFileFiler), again(AcDb::kFileFiler);
      run(filer, again);
    } else {
      HostDwgItemFiler filer(AcDb::kFileFiler, m_db), again(AcDb::kFileFiler, m_db);
      run(filer, again);
    }
    return read;
  }
};

// The text style and line style records as the writers file them.
std::vector<Item> textStyleItems() { return {{1, std::string("")}, {40, 2.5}, {70, I16(3)}, {40, 1.0}, {70, I16(25)}}; }
std::vector<Item> lineStyleItems() {
  return {{1, std::string("ByLayer")}, {70, I16(4)}, {40, -3.4028234663852886e38}, {70, I16(-3)}};
}

std::vector<Item> frameItems(I16 count, const std::vector<Item>& ids) {
  std::vector<Item> items = {{90, I32(807)}, {1, std::string("Detail 3")}, {70, count}};
  items.insert(items.end(), ids.begin(), ids.end());
  const std::vector<Item> style = textStyleItems();
  items.insert(items.end(), style.begin(), style.end());
  items.insert(items.end(),
               {{210, AcGeVector3d(0, 1, 0)}, {40, 0.5}, {310, Chunk{std::string(1, '\0')}}, {90, I32(48664173)}});
  return items;
}

std::vector<Item> layingItems(long version) {
  std::vector<Item> items = {{90, I32(version)}, {330, Id{AcDbObjectId()}}};
  const std::vector<Item> text = textStyleItems();
  items.insert(items.end(), text.begin(), text.end());
  items.insert(items.end(), {{290, Bool32{0}}, {40, 0.75}, {40, 0.4}});
  const std::vector<Item> line = lineStyleItems();
  items.insert(items.end(), line.begin(), line.end());
  items.insert(items.end(), {{210, AcGeVector3d(0, 1, 0)}, {40, 0.5}});
  if (version > 701) items.push_back({40, 2.5});
  items.insert(items.end(), {{310, Chunk{std::string(1, '\0')}}, {90, I32(48664173)}});
  return items;
}

TEST_F(CPRM, FramesAndLayingsWriteAndReadBackEqualInBothFormats) {
  TRV_CCPRMFrame* owner = frame("Detail 3");
  TRV_CCPRMLaying* first = laying(owner, 2.5);
  laying(owner, 4.1);
  testsupport::whileOpenForWrite(first, [&] {
    first->setDisplayLength(0);
    first->setDist2Groupline(0.75);
    first->setLayingWidth(0.4);
    first->setLengthOnly(-1.5);
    TRV_CStyleLine groupLine = first->getStyleGroupline();
    groupLine.m_Linetype = "ByLayer";  // one the drawing has
    first->setStyleGroupline(groupLine);
    TRV_CStyleText text;
    text.m_Height = 2.5;
    text.m_Color = 3;
    first->setStyleText(text);
  });
  for (const bool dxf : {false, true}) {
    SCOPED_TRACE(dxf ? "DXF" : "DWG");
    const TRV_CCPRMFrame* readFrame = roundTrip(owner, dxf);
    EXPECT_EQ(readFrame->getStrDetail(), CString("Detail 3"));
    EXPECT_EQ(readFrame->getAddedCPRMLayings(), owner->getAddedCPRMLayings());
    EXPECT_EQ(readFrame->numVerts(), 4u);
    EXPECT_TRUE(readFrame->isClosed());
    const TRV_CCPRMLaying* readLaying = roundTrip(first, dxf);
    EXPECT_EQ(readLaying->getFrameId(), owner->objectId());
    EXPECT_EQ(readLaying->getDisplayLength(), 0);
    EXPECT_EQ(readLaying->getDist2Groupline(), 0.75);
    EXPECT_EQ(readLaying->getLayingWidth(), 0.4);
    EXPECT_EQ(readLaying->getLengthOnly(), 1.5);
    EXPECT_EQ(readLaying->getStyleText().m_Height, 2.5);
    EXPECT_EQ(readLaying->getStyleText().m_Color, 3);
  }
  EXPECT_EQ(boxes(), 0u);
}

// Records up to 701 carry no fixed length; newer than 807 stay proxies.
TEST_F(CPRM, OlderLayingRecordsKeepTheirLayoutAndNewerOnesStayProxies) {
  for (const long version : {700L, 701L, 702L, 807L}) {
    for (const bool dxf : {false, true}) {
      SCOPED_TRACE(testing::Message() << version << (dxf ? " DXF" : " DWG"));
      const auto stored = readStored<TRV_CCPRMLaying>(dxf, "TRV_CCPRMLaying", layingItems(version));
      ASSERT_EQ(stored.status, Acad::eOk);
      EXPECT_TRUE(stored.whole);
      EXPECT_EQ(stored.view->getLengthOnly(), version > 701 ? 2.5 : 0.0);
      EXPECT_EQ(stored.view->getDist2Groupline(), 0.75);
      EXPECT_EQ(stored.view->getAngle4Block(), 0.5);
    }
  }
  for (const bool dxf : {false, true}) {
    std::vector<Item> newer = layingItems(807);
    newer[0] = {90, I32(808)};
    EXPECT_EQ(readStored<TRV_CCPRMLaying>(dxf, "TRV_CCPRMLaying", newer).status, Acad::eMakeMeProxy);
    std::vector<Item> newerFrame = frameItems(I16(0), {});
    newerFrame[0] = {90, I32(808)};
    EXPECT_EQ(readStored<TRV_CCPRMFrame>(dxf, "TRV_CCPRMFrame", newerFrame).status, Acad::eMakeMeProxy);
  }
  // A DXF record without the subclass marker is no record of the class.
  EXPECT_EQ(readStored<TRV_CCPRMFrame>(true, "AcDbSomethingElse", frameItems(I16(0), {})).status,
            Acad::eBadDxfSequence);
}

// Damage stops the reader at that item with one box; what follows keeps its
// value.
TEST_F(CPRM, DamagedRecordsStopWithOneBoxAtMostAndReadNothingPastTheDamage) {
  struct Case {
    const char* what;
    bool frame;
    std::size_t at;
    Item item;
    bool dxfOnly;
    std::size_t boxes = 1;
  };
  const Case cases[] = {
      // The frame's reader stops at a negative count without a box.
      {"negative laying count", true, 2, {70, I16(-1)}, false, 0},
      {"a laying count beyond the items left", true, 2, {70, I16(30000)}, false},
      {"a text for the laying count", true, 2, {1, std::string("x")}, true},
      {"a real for the detail", true, 1, {40, 1.5}, true},
      {"a text for the display flag", false, 7, {1, std::string("x")}, true},
      {"a wide display flag", false, 7, {290, I32(70000)}, true},
      {"a text for the group-line distance", false, 8, {1, std::string("x")}, true},
  };
  for (const Case& c : cases) {
    for (const bool dxf : {false, true}) {
      if (c.dxfOnly && !dxf) continue;
      SCOPED_TRACE(testing::Message() << c.what << (dxf ? " DXF" : " DWG"));
      host::MessageBoxes::reset();
      host::MessageBoxes::setFixedAnswer(IDIGNORE);
      if (c.frame) {
        std::vector<Item> items = frameItems(I16(0), {});
        items[c.at] = c.item;
        const auto stored = readStored<TRV_CCPRMFrame>(dxf, "TRV_CCPRMFrame", items);
        EXPECT_EQ(stored.status, dxf ? Acad::eBadDxfSequence : Acad::eDwgObjectImproperlyRead);
        EXPECT_FALSE(stored.whole);
        EXPECT_EQ(stored.view->getAngle4Block(), 0.0);  // never reached
        EXPECT_TRUE(TRV_CCPRMFrame::getAllCPRMFrames().count(stored.view) == 0);
      } else {
        std::vector<Item> items = layingItems(807);
        items[c.at] = c.item;
        const auto stored = readStored<TRV_CCPRMLaying>(dxf, "TRV_CCPRMLaying", items);
        EXPECT_EQ(stored.status, dxf ? Acad::eBadDxfSequence : Acad::eDwgObjectImproperlyRead);
        EXPECT_FALSE(stored.whole);
        EXPECT_EQ(stored.view->getAngle4Block(), 0.0);  // never reached
      }
      EXPECT_EQ(boxes(), c.boxes);
    }
  }
}

// The texts of a frame and its layings, with the German unit word.
TEST_F(CPRM, AFrameSumsItsLayingsAndGroupsEqualLengths) {
  TRV_CCPRMFrame* detail = frame("Detail");
  laying(detail, 2.5);
  laying(detail, 2.5);
  TRV_CCPRMLaying* last = laying(detail, 4.1);
  params()->setCPRMSumDemerge(1);
  EXPECT_EQ(detail->getText2Draw(nullptr), CString("Detail, 2*2.50+4.10 lfdm"));
  params()->setCPRMSumDemerge(0);
  EXPECT_EQ(detail->getText2Draw(nullptr), CString("Detail, 9.10 lfdm"));
  EXPECT_NEAR(detail->getLengthOfAllLayings(nullptr), 9.1, 1e-9);
  std::list<double> each;
  detail->getLengthOfEveryLaying(each, nullptr);
  EXPECT_EQ(each.size(), 3u);
  EXPECT_EQ(detail->getLayingNr(2) != nullptr, true);
  EXPECT_EQ(detail->getLayingNr(3), nullptr);
  // The laying's own text: detail and, when shown, its length.
  EXPECT_EQ(last->getText2Display(nullptr), CString("Detail, 4.10 lfdm"));
  testsupport::whileOpenForWrite(last, [&] { last->setDisplayLength(0); });
  EXPECT_EQ(last->getText2Display(nullptr), CString("Detail"));
  // Texts sort as texts, not as numbers.
  TRV_CCPRMFrame* sorted = frame("S");
  laying(sorted, 9.0);
  laying(sorted, 10.5);
  EXPECT_EQ(sorted->getStrLengthsDemerged(nullptr), CString("10.50+9.00"));
  EXPECT_EQ(frame("Empty")->getStrLengthsDemerged(nullptr), CString(""));
}

TEST_F(CPRM, AZeroLengthLayingCountsItsFixedLengthAndALayingWithoutFrameItsLengthAlone) {
  TRV_CCPRMFrame* detail = frame("Detail 3");
  TRV_CCPRMLaying* fixed = laying(detail, 0.0, 2.5);
  testsupport::whileOpenForWrite(fixed, [&] { fixed->setDisplayLength(0); });
  EXPECT_EQ(fixed->getText2Display(nullptr), CString("Detail 3, 2.50 lfdm"));
  EXPECT_EQ(detail->getLengthOfAllLayings(nullptr), 2.5);
  EXPECT_EQ(laying(nullptr, 4.1)->getText2Display(nullptr), CString(", 4.10 lfdm"));
}

// A laying id that no longer opens counts nothing, and the frame set never
// keeps an erased or destroyed frame where it is looked up.
TEST_F(CPRM, ErasedLayingsAndFramesDropOutOfTheSumsAndLookups) {
  TRV_CCPRMFrame* detail = frame("Detail");
  TRV_CCPRMLaying* gone = laying(detail, 2.0);
  laying(detail, 3.0);
  EXPECT_EQ(TRV_CCPRMFrame::existFrameWithSameDetail(detail), detail);
  EXPECT_EQ(getCPRMFrame4Pt(AcGePoint3d(5, 5, 0)), detail);
  EXPECT_EQ(getCPRMFrame4Pt(AcGePoint3d(10, 5, 0)), nullptr);  // on the boundary
  {
    InstalledLaying layings;
    InstalledFrame frames;
    testsupport::whileOpenForWrite(gone, [&] { EXPECT_EQ(gone->erase(), Acad::eOk); });
    EXPECT_EQ(detail->getLengthOfAllLayings(nullptr), 3.0);
    testsupport::whileOpenForWrite(detail, [&] { EXPECT_EQ(detail->erase(), Acad::eOk); });
  }
  EXPECT_EQ(getCPRMFrame4Pt(AcGePoint3d(5, 5, 0)), nullptr);
  EXPECT_EQ(TRV_CCPRMFrame::existFrameWithSameDetail(detail), nullptr);
  EXPECT_TRUE(TRV_CCPRMFrame::getAllCPRMFrames().empty());
  // A frame of a block definition never enters the set, so erasing it leaves nothing there.
  const AcDbObjectId blockId = blockDefinition();
  ASSERT_FALSE(blockId.isNull());
  auto* inBlock = new TRV_CCPRMFrame();
  append(inBlock, blockId);
  testsupport::whileOpenForWrite(inBlock, [&] { EXPECT_EQ(inBlock->calcIsInABlock(), 1); });
  TRV_CCPRMFrame::addToFrameList(inBlock);
  EXPECT_TRUE(TRV_CCPRMFrame::getAllCPRMFrames().empty());
  {
    InstalledFrame frames;
    testsupport::whileOpenForWrite(inBlock, [&] { EXPECT_EQ(inBlock->erase(), Acad::eOk); });
  }
  EXPECT_EQ(TRV_CCPRMFrame::existFrameWithSameDetail(inBlock), nullptr);
  // A frame that dies with its drawing leaves no pointer behind.
  auto* side = new AcDbDatabase();
  auto* sideFrame = new TRV_CCPRMFrame();
  testsupport::appendEntityId(side->modelSpaceId(), sideFrame);
  TRV_CCPRMFrame::addToFrameList(sideFrame);
  EXPECT_EQ(TRV_CCPRMFrame::ms_AllCPRMFramesMDI.get(side).size(), 1u);
  delete side;
  EXPECT_TRUE(TRV_CCPRMFrame::ms_AllCPRMFramesMDI.get(side).empty());
}

// The frame at a point is the first of the set, in address order, whose outline holds it,
// however many frames overlap there, whichever way they are found, and as the frames stand
// now: moved, added, erased, open for write or outside any drawing.
TEST_F(CPRM, TheFrameAtAPointIsTheFirstInSetOrderThatHoldsIt) {
  // The answer as the set's order gives it, frame by frame.
  const auto firstHolding = [](const AcGePoint3d& point) -> TRV_CCPRMFrame* {
    for (TRV_CCPRMFrame* held : TRV_CCPRMFrame::getAllCPRMFrames()) {
      AcDbPolyline outline;
      trv_copyPoly(*held, outline);
      if (!held->isErased() && trvTestPtInside(point, outline, 0) != 0) return held;
    }
    return nullptr;
  };
  const auto square = [&](const char* detail, double x, double y, double size) {
    TRV_CCPRMFrame* made = frame(detail, size);
    testsupport::whileOpenForWrite(made, [&] {
      EXPECT_EQ(made->AcDbPolyline::transformBy(AcGeMatrix3d::translation(AcGeVector3d(x, y, 0))), Acad::eOk);
    });
    return made;
  };
  // Small squares in rows that overlap their neighbours, a few large ones over many of them, one
  // with an arc for a side bulging past its corners, and one tilted out of the plan.
  std::vector<TRV_CCPRMFrame*> made;
  for (int i = 0; i < 30; ++i) made.push_back(square("Row", (i % 6) * 7.0, (i / 6) * 7.0, 10.0));
  for (int i = 0; i < 2; ++i) made.push_back(square("Wide", i * 20.0, 5.0, 45.0));
  TRV_CCPRMFrame* bulging = square("Bulge", 70.0, 0.0, 10.0);
  testsupport::whileOpenForWrite(bulging, [&] { EXPECT_EQ(bulging->setBulgeAt(1, 1.0), Acad::eOk); });
  TRV_CCPRMFrame* tilted = square("Tilted", 90.0, 0.0, 10.0);
  testsupport::whileOpenForWrite(tilted, [&] {
    EXPECT_EQ(tilted->AcDbPolyline::transformBy(AcGeMatrix3d::rotation(0.3, AcGeVector3d::kXAxis, AcGePoint3d(90, 0, 0))),
              Acad::eOk);
  });
  std::vector<AcGePoint3d> points;
  for (double x = -3.0; x < 105.0; x += 2.9)
    for (double y = -3.0; y < 55.0; y += 3.1) points.emplace_back(x, y, 0.0);
  points.emplace_back(83.0, 5.0, 0.0);  // in the bulge only
  points.emplace_back(14.0, 14.0, 0.0);  // on the outlines of four rows
  const auto allAgree = [&](const char* when) {
    SCOPED_TRACE(when);
    int held = 0;
    for (const AcGePoint3d& p : points) {
      TRV_CCPRMFrame* expected = firstHolding(p);
      held += expected != nullptr ? 1 : 0;
      ASSERT_EQ(getCPRMFrame4Pt(p), expected) << p.x << ", " << p.y;
    }
    EXPECT_GT(held, 200);
  };
  allAgree("as made");
  EXPECT_EQ(getCPRMFrame4Pt(AcGePoint3d(83.0, 5.0, 0.0)), bulging);

  // Moved after the index was built: found where it went, no longer where it was.
  TRV_CCPRMFrame* moved = made[5];
  testsupport::whileOpenForWrite(moved, [&] {
    EXPECT_EQ(moved->AcDbPolyline::transformBy(AcGeMatrix3d::translation(AcGeVector3d(0, 200, 0))), Acad::eOk);
  });
  EXPECT_EQ(getCPRMFrame4Pt(AcGePoint3d(40, 205, 0)), moved);
  allAgree("one moved");
  // Open for write, it is taken as it stands, before its close.
  AcDbObject* open = nullptr;
  ASSERT_EQ(acdbOpenObject(open, made[7]->objectId(), AcDb::kForWrite), Acad::eOk);
  EXPECT_EQ(made[7]->AcDbPolyline::transformBy(AcGeMatrix3d::translation(AcGeVector3d(0, -200, 0))), Acad::eOk);
  EXPECT_EQ(getCPRMFrame4Pt(AcGePoint3d(12, -190, 0)), made[7]);
  open->close();
  // Added, and erased.
  square("Late", 200.0, 200.0, 10.0);
  EXPECT_NE(getCPRMFrame4Pt(AcGePoint3d(205, 205, 0)), nullptr);
  {
    InstalledFrame frames;
    for (int i = 0; i < 30; i += 3) testsupport::whileOpenForWrite(made[i], [&] { EXPECT_EQ(made[i]->erase(), Acad::eOk); });
  }
  allAgree("a third erased");
  // A frame outside any drawing, entered by hand, changes unseen: it is tested as it stands.
  AcDbPolyline loose;
  outline(loose, {AcGePoint3d(300, 0, 0), AcGePoint3d(310, 0, 0), AcGePoint3d(310, 10, 0), AcGePoint3d(300, 10, 0)});
  TRV_CCPRMFrame outside(loose, "Outside");
  TRV_CCPRMFrame::ms_AllCPRMFramesMDI.get().insert(&outside);
  EXPECT_EQ(getCPRMFrame4Pt(AcGePoint3d(305, 5, 0)), &outside);
  outside.setPointAt(0, AcGePoint2d(290, 0));
  EXPECT_EQ(getCPRMFrame4Pt(AcGePoint3d(295, 1, 0)), &outside);
  TRV_CCPRMFrame::ms_AllCPRMFramesMDI.get().erase(&outside);
  EXPECT_EQ(getCPRMFrame4Pt(AcGePoint3d(305, 5, 0)), nullptr);
  TRV_CCPRMFrame::ms_AllCPRMFramesMDI.get().clear();
  EXPECT_EQ(getCPRMFrame4Pt(AcGePoint3d(5, 5, 0)), nullptr);
}

// Read frames enter the set of their drawing, except those of block definitions
// and those read by wblock cloning.
TEST_F(CPRM, ReadFramesEnterTheSetUnlessInABlockOrCloned) {
  const AcDbObjectId blockId = blockDefinition();
  ASSERT_FALSE(blockId.isNull());
  struct Case {
    const char* what;
    bool inBlock;
    AcDb::FilerType type;
    bool entered;
  };
  const Case cases[] = {
      {"model space, file", false, AcDb::kFileFiler, true},
      {"model space, undo", false, AcDb::kUndoFiler, true},
      {"model space, wblock clone", false, AcDb::kWblockCloneFiler, false},
      {"model space, id translation", false, AcDb::kIdXlateFiler, false},
      {"block definition, file", true, AcDb::kFileFiler, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto* read = new TRV_CCPRMFrame();
    append(read, c.inBlock ? blockId : AcDbObjectId());
    HostDwgItemFiler filer(c.type, m_db);
    write(read, filer);
    EXPECT_EQ(testsupport::fileObject(read->objectId(), filer, true), Acad::eOk);
    EXPECT_EQ(TRV_CCPRMFrame::getAllCPRMFrames().count(read), c.entered ? 1u : 0u);
    EXPECT_EQ(read->isInABlock(), c.inBlock ? 1 : 0);
  }
  // DXF always enters a frame of model space.
  auto* fromDxf = new TRV_CCPRMFrame();
  append(fromDxf);
  HostDxfItemFiler dxf(AcDb::kFileFiler);
  write(fromDxf, dxf);
  dxf.rewind();
  EXPECT_EQ(testsupport::fileObject(fromDxf->objectId(), dxf, true), Acad::eOk);
  EXPECT_EQ(TRV_CCPRMFrame::getAllCPRMFrames().count(fromDxf), 1u);
}

TEST_F(CPRM, WithoutTheCompanionNothingIsErasedExplodedOrMoved) {
  TRV_CCPRMFrame* detail = frame("Detail");
  TRV_CCPRMLaying* run = laying(detail, 2.0);
  for (AcDbCurve* curve : {static_cast<AcDbCurve*>(detail), static_cast<AcDbCurve*>(run)}) {
    AcDbEntity* open = nullptr;
    ASSERT_EQ(acdbOpenObject(open, curve->objectId(), AcDb::kForWrite), Acad::eOk);
    EXPECT_EQ(curve->erase(), Acad::eCannotBeErasedByCaller);
    AcDbVoidPtrArray pieces;
    EXPECT_EQ(curve->explode(pieces), static_cast<Acad::ErrorStatus>(159));
    AcDbGripDataPtrArray grips;
    EXPECT_EQ(curve->getGripPoints(grips, 1.0, 1, AcGeVector3d::kZAxis, 0), Acad::eOk);
    EXPECT_EQ(grips.length(), 0);
    AcGeMatrix3d move;
    move.setToTranslation(AcGeVector3d(5, 0, 0));
    AcGePoint3d before, after;
    curve->getStartPoint(before);
    EXPECT_EQ(curve->transformBy(move), Acad::eOk);
    curve->getStartPoint(after);
    EXPECT_EQ(after, before);
    open->close();
  }
}

// Pointer layings inside a frame count bars and running metres from the frame's
// layings.
TEST_F(CPRM, PointerLayingsInAFrameCountFromItsLayings) {
  TRV_CCPRMFrame* detail = frame("Detail");
  laying(detail, 2.0);
  laying(detail, 3.0);
  TRV_CRcEnums::LayingType type = TRV_CRcEnums::kLT_BV3;
  auto* line = new TRV_CRcSLView();
  line->initNonGeoSL(nullptr, nullptr, nullptr, nullptr, &type, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                     nullptr);
  append(line);
  auto pointer = [&](const AcGePoint3d& at) {
    auto* sob = new TRV_CRcSoBView(TRV_CViewObject::kOrig_SoB, at, 0.0, 0.0, nullptr, 1, 0, 1, 1, nullptr,
                                   TRV_CNBEnums::kNoBlock, 1.0, 0.2, 0.0);
    sob->setParentIdDBX(line->objectId());
    line->getChildIdsNc().append(append(sob));
    return sob;
  };
  const TRV_CRcSoBView* inside = pointer(AcGePoint3d(5, 5, 0));
  int flag = 0;
  const int count = inside->getNrOfChildren4CPRM(&flag);
  EXPECT_EQ(flag, 1);
  const double spacing = inside->getMaxDistOfBars(0, 1) * 100.0;
  EXPECT_EQ(count, inside->calcNrOfBars(spacing, 2.0) + inside->calcNrOfBars(spacing, 3.0));
  const double bars = line->getRealNumberOfBars(1, 1);
  const TRV_CBarMark* mark = inside->getBarMark();
  const double factor = 1.0 + (mark != nullptr ? mark->getVECPRMAddition() : 0.0) / 100.0;
  EXPECT_NEAR(inside->getCPRMLength(), bars * 5.0 * factor, 1e-9);
  // Outside every frame: the children and no running metres.
  const TRV_CRcSoBView* outside = pointer(AcGePoint3d(50, 50, 0));
  EXPECT_EQ(outside->getNrOfChildren4CPRM(&flag), outside->getNrOfChildren());
  EXPECT_EQ(flag, 0);
  EXPECT_EQ(outside->getCPRMLength(), 0.0);
}

// The recorded primitives: the frame draws its outline and, above its top-left
// corner, its text; the laying its polyline, strip, group line with two
// arrowheads and text.
TEST_F(CPRM, DrawsOutlineTextsGroupLineAndArrows) {
  TRV_CCPRMFrame* detail = frame("Detail 3");
  TRV_CCPRMLaying* run = laying(detail, 4.0);
  testsupport::whileOpenForWrite(run, [&] {
    run->setDist2Groupline(1.0);
    run->setLayingWidth(0.5);
  });
  auto texts = [](const HostRecordingViewportDraw& draw) {
    std::vector<const HostDrawRecord*> found;
    for (const HostDrawRecord& r : draw.records())
      if (r.kind == HostDrawPrimitive::kText) found.push_back(&r);
    return found;
  };
  {
    HostRecordingViewportDraw draw;
    detail->commonDraw(&draw);
    const auto drawn = texts(draw);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0]->text, "Detail 3, 4.00 lfdm");
    EXPECT_NEAR(drawn[0]->points[0].x, 0.0, 1e-9);
    EXPECT_GT(drawn[0]->points[0].y, 10.0);  // above the top edge
    EXPECT_GE(draw.records().size(), 5u);    // the four edges and the text
  }
  {
    // In a plot without shown frames: no outline, the detail alone.
    params()->setCPRMShowFrame(0);
    HostRecordingViewportDraw plot;
    plot.drawContext.plotGeneration = true;
    detail->commonDraw(&plot);
    ASSERT_EQ(plot.records().size(), 1u);
    EXPECT_EQ(plot.records()[0].text, "Detail 3");
  }
  HostRecordingViewportDraw draw;
  run->commonDraw(&draw);
  const auto drawn = texts(draw);
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0]->text, "Detail 3, 4.00 lfdm");
  EXPECT_GT(drawn[0]->points[0].y,
            2.0);  // on the group line's side (left of the run)
  bool groupLine = false, strip = false;
  for (const HostDrawRecord& r : draw.records()) {
    if (r.kind != HostDrawPrimitive::kPolyline) continue;
    if (r.points.size() == 2 && r.points[0].isEqualTo(AcGePoint3d(1, 2, 0)) &&
        r.points[1].isEqualTo(AcGePoint3d(5, 2, 0)))
      groupLine = true;
    if (r.points.size() == 4 && r.points[1].isEqualTo(AcGePoint3d(1, 0.5, 0))) strip = true;
  }
  EXPECT_TRUE(groupLine);
  EXPECT_TRUE(strip);
  // The laying's line, its strip, its group line, two ticks and four barbs, and
  // the text.
  EXPECT_EQ(draw.records().size(), 1u + 1u + 1u + 2u + 4u + 1u);
}

// The box texts raised by the entity's check.
template <class Entity>
std::vector<std::string> brokenInvariants(const Entity* entity) {
  host::MessageBoxes::reset();
  host::MessageBoxes::setFixedAnswer(IDIGNORE);
  entity->check();
  std::vector<std::string> texts;
  for (const auto& box : host::MessageBoxes::log()) texts.push_back(box.text);
  return texts;
}

bool names(const std::vector<std::string>& texts, const char* what) {
  return std::any_of(texts.begin(), texts.end(), [&](const std::string& t) { return t.find(what) != t.npos; });
}

// Each broken invariant of a laying raises its own box; a sound laying raises none.
TEST_F(CPRM, TheLayingsCheckNamesEachBrokenInvariant) {
  DebugCheckActive = 1;
  TRV_CCPRMFrame* detail = frame("Detail");
  struct Case {
    const char* what;
    std::function<void(TRV_CCPRMLaying&)> breakIt;
    const char* text;  // null: sound
  };
  const Case cases[] = {
      {"sound", [](TRV_CCPRMLaying&) {}, nullptr},
      {"display flag 2", [](TRV_CCPRMLaying& l) { l.setDisplayLength(2); }, "m_DisplayLength == Adesk::kTrue"},
      {"far group line", [](TRV_CCPRMLaying& l) { l.setDist2Groupline(-1e8); }, "fabs(m_Dist2Groupline)"},
      {"width not a number", [](TRV_CCPRMLaying& l) { l.setLayingWidth(std::nan("")); }, "fabs(m_LayingWidth)"},
      {"group line with a scale",
       [](TRV_CCPRMLaying& l) {
         TRV_CStyleLine line = l.getStyleGroupline();
         line.m_Length = 1.0;
         l.setStyleGroupline(line);
       },
       "EQUAL ( m_StyleGroupline.m_Length, -FLT_MAX, GL_EPS )"},
      {"group line without linetype",
       [](TRV_CCPRMLaying& l) {
         TRV_CStyleLine line = l.getStyleGroupline();
         line.m_Linetype = "";
         l.setStyleGroupline(line);
       },
       "!m_StyleGroupline.m_Linetype.IsEmpty()"},
      {"group line colour -1",
       [](TRV_CCPRMLaying& l) {
         TRV_CStyleLine line = l.getStyleGroupline();
         line.m_Color = -1;
         l.setStyleGroupline(line);
       },
       "m_StyleGroupline.m_Color >= 0"},
      {"group line weight -4",
       [](TRV_CCPRMLaying& l) {
         TRV_CStyleLine line = l.getStyleGroupline();
         line.m_LineWeight = static_cast<AcDb::LineWeight>(-4);
         l.setStyleGroupline(line);
       },
       "m_StyleGroupline.m_LineWeight >= -3"},
      {"left out of its frame", [&](TRV_CCPRMLaying& l) {
         testsupport::whileOpenForWrite(detail, [&] { detail->removeCPRMLaying(l.objectId()); });
       },
       "addedLayings.find(objectId()) != addedLayings.end()"},
      {"left out of its frame, temporary",
       [&](TRV_CCPRMLaying& l) {
         testsupport::whileOpenForWrite(detail, [&] { detail->removeCPRMLaying(l.objectId()); });
         l.setOnlyTemporary(1);
       },
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TRV_CCPRMLaying* run = laying(detail, 2.0);
    c.breakIt(*run);
    const std::vector<std::string> texts = brokenInvariants(run);
    if (c.text == nullptr) {
      EXPECT_TRUE(texts.empty()) << testing::PrintToString(texts);
    } else {
      ASSERT_EQ(texts.size(), 1u);
      EXPECT_TRUE(names(texts, c.text)) << texts[0];
    }
  }
  // With checks off nothing is tested.
  TRV_CCPRMLaying* broken = laying(detail, 2.0);
  broken->setDisplayLength(2);
  DebugCheckActive = 0;
  EXPECT_TRUE(brokenInvariants(broken).empty());
}

// A frame's check finds a laying that no longer lives, a frame missing from its drawing's
// set and a named frame without detail; it tests frames of the working drawing only.
TEST_F(CPRM, TheFramesCheckFindsDeadLayingsAndAFrameMissingFromItsSet) {
  DebugCheckActive = 1;
  TRV_CCPRMFrame* detail = frame("Detail");
  TRV_CCPRMLaying* gone = laying(detail, 2.0);
  laying(detail, 3.0);
  EXPECT_TRUE(brokenInvariants(detail).empty()) << testing::PrintToString(brokenInvariants(detail));
  {
    InstalledLaying layings;  // the companion lets the laying be erased, not the frame's set change
    testsupport::whileOpenForWrite(gone, [&] { EXPECT_EQ(gone->erase(), Acad::eOk); });
  }
  std::vector<std::string> texts = brokenInvariants(detail);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_TRUE(names(texts, "pCPRMLaying->isErased() == Adesk::kFalse")) << texts[0];
  testsupport::whileOpenForWrite(detail, [&] { detail->removeCPRMLaying(gone->objectId()); });

  TRV_CCPRMFrame::deleteFromFrameList(detail);
  texts = brokenInvariants(detail);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_TRUE(names(texts, "bFound || objectId() == AcDbObjectId::kNull")) << texts[0];
  TRV_CCPRMFrame::addToFrameList(detail);

  TRV_CCPRMFrame* unnamed = frame("");
  texts = brokenInvariants(unnamed);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_TRUE(names(texts, "m_strDetail != CString()")) << texts[0];

  // The same fault in a drawing that is not the working one is not looked at.
  AcDbDatabase side;
  auto* elsewhere = new TRV_CCPRMFrame();
  testsupport::appendEntityId(side.modelSpaceId(), elsewhere);
  EXPECT_TRUE(brokenInvariants(elsewhere).empty());
}

}  // namespace
