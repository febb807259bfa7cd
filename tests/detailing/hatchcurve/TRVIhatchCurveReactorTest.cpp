// The hatch-curve reactor: its records in both formats (older and newer versions, damaged
// records, re-reads of a live reactor), the notifications it hands to the companion, and the
// companion's two lookups.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AcDbBlockReference.h"
#include "AcDbDictionary.h"
#include "AcDbIdMapping.h"
#include "AcDbLine.h"
#include "AcDbSymbolTable.h"
#include "AcDbSymbolTableRecord.h"
#include "AcRxClass.h"
#include "DrawingEntities.h"
#include "HostDwgItemFiler.h"
#include "HostDxfItemFiler.h"
#include "RecordItems.h"
#include "TRV_CRightClickRx.h"
#include "TRVIhatchCurveReactor.h"
#include "TRV_CHCEventReactor.h"
#include "WorkingDrawingTest.h"
#include "trv_recordframe.h"

namespace {

// The fixture builds curves, blocks and reactors in a working drawing. One fixed set of field
// values runs through it: fill sets them, writeDwgRecord writes the same numbers by hand, and
// expectFilled checks them, so a change to one of the three has to be carried into the others.
class HatchCurve : public testsupport::WorkingDrawingTest {
 protected:
  void SetUp() override {
    WorkingDrawingTest::SetUp();
    // The class must be registered before the hierarchy is built, since the build links the newly
    // added classes into the runtime tree that casts and typed opens rely on.
    TRVIhatchCurveReactor::rxInit();
    acrxBuildClassHierarchy();
    trvRearmReports();
  }

  // Lines serve both as curves and as symbols. The reactor stores only ids, so the kind of entity
  // behind a symbol id makes no difference to these tests.
  AcDbObjectId addLine() {
    return testsupport::appendEntityId(m_db->modelSpaceId(), new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(5, 0, 0)));
  }

  AcDbObjectId addBlock(const char* name) {
    AcDbBlockTable* blocks = nullptr;
    EXPECT_EQ(m_db->getBlockTable(blocks, AcDb::kForWrite), Acad::eOk);
    auto* block = new AcDbBlockTableRecord();
    block->setName(name);
    AcDbObjectId id;
    EXPECT_EQ(blocks->add(id, block), Acad::eOk);
    // Once added, the record belongs to the drawing, so it is closed and not deleted. An object
    // left open for write would block later opens.
    block->close();
    blocks->close();
    return id;
  }

  // A reactor in the drawing's dictionary for it, filled with values unlike the defaults.
  AcDbObjectId addReactor(AcDbObjectId block, AcDbObjectId curve, const AcDbObjectIdArray& symbols) {
    auto* reactor = new TRVIhatchCurveReactor();
    fill(*reactor, block, curve, symbols);
    AcDbDictionary* dict = nullptr;
    EXPECT_EQ(acdbOpenObject(dict, trv_getHatchCurveDict(m_db), AcDb::kForWrite), Acad::eOk);
    AcDbObjectId id;
    // The key is the number of entries before the insertion, so the reactors get "0", "1" and so
    // on. A fixed key would make a second reactor replace the first, and two tests need both on
    // one curve.
    EXPECT_EQ(dict->setAt(std::to_string(dict->numEntries()).c_str(), reactor, id), Acad::eOk);
    reactor->close();
    dict->close();
    return id;
  }

  // The seven real values all differ, as do the three numbers 3, 5 and 2, so two fields swapped in
  // a record show up. The last two flags are the reverse of what a version 1 record leaves them at
  // (0 and 1).
  static void fill(TRVIhatchCurveReactor& r, AcDbObjectId block, AcDbObjectId curve, const AcDbObjectIdArray& symbols) {
    r.setStartParam(0.5);
    r.setEndParam(4.5);
    r.setOffvec(AcGeVector3d(1, 2, 3));
    r.setInsFlag(3);
    r.setDEndWidth(0.75);
    r.setDStartWidth(0.25);
    r.setDScalefact(2.0);
    r.setDInsDist(0.4);
    r.setBoFromStartCurve(0);
    r.setBlkRecId(AcDbSoftPointerId(block));
    r.setFlag(5);
    r.setHatchType(2);
    r.setBoDirNormal(0);
    r.setCurveId(AcDbSoftPointerId(curve));
    r.setDAng(0.3);
    r.setBoFixAnz(1);
    r.setBoFixDist(0);
    r.setSymbIds(symbols);
  }

  // The symbol list is left out because it need not come back as it was filed: null ids disappear.
  // Each test checks it separately.
  static void expectFilled(const TRVIhatchCurveReactor& r, AcDbObjectId block, AcDbObjectId curve) {
    EXPECT_EQ(r.startParam(), 0.5);
    EXPECT_EQ(r.endParam(), 4.5);
    EXPECT_EQ(r.offvec(), AcGeVector3d(1, 2, 3));
    EXPECT_EQ(r.insFlag(), 3);
    EXPECT_EQ(r.dEndWidth(), 0.75);
    EXPECT_EQ(r.dStartWidth(), 0.25);
    EXPECT_EQ(r.dScalefact(), 2.0);
    EXPECT_EQ(r.dInsDist(), 0.4);
    EXPECT_EQ(r.boFromStartCurve(), 0);
    EXPECT_EQ(r.blkRecId(), block);
    EXPECT_EQ(r.flag(), 5);
    EXPECT_EQ(r.hatchType(), 2);
    EXPECT_EQ(r.boDirNormal(), 0);
    EXPECT_EQ(r.curveId(), curve);
    EXPECT_EQ(r.dAng(), 0.3);
    EXPECT_EQ(r.boFixAnz(), 1);
    EXPECT_EQ(r.boFixDist(), 0);
  }

  // The array holds only the valid ids, so it can be shorter than iAnzSymb, which gives the stored
  // count.
  static AcDbObjectIdArray idsOf(const TRVIhatchCurveReactor& r) {
    AcDbObjectIdArray ids;
    r.symbIds(ids);
    return ids;
  }

  // A DWG record of the version with the given symbol ids, built item by item.
  static void writeDwgRecord(HostDwgItemFiler& filer, Adesk::UInt16 version, AcDbObjectId block,
                             const std::vector<AcDbObjectId>& symbols, Adesk::Int32 count) {
    // A plain reactor supplies the base class part that precedes the reactor's own fields. The
    // count is a separate argument from the ids, so a caller can write a record whose count does
    // not match its list.
    TRVIhatchCurveReactor plain;
    plain.AcDbObject::dwgOutFields(&filer);
    filer.writeUInt16(version);
    filer.writeSoftPointerId(AcDbSoftPointerId());
    filer.writeInt16(2);
    filer.writeInt16(5);
    filer.writeInt16(0);
    filer.writeSoftPointerId(AcDbSoftPointerId(block));
    filer.writeBoolean(0);
    // Insertion distance, scale, start width, end width: the order in the record, which differs
    // from the order in which fill sets them.
    for (double value : {0.4, 2.0, 0.25, 0.75}) filer.writeDouble(value);
    filer.writeInt16(3);
    filer.writeVector3d(AcGeVector3d(1, 2, 3));
    filer.writeDouble(0.5);
    filer.writeDouble(4.5);
    filer.writeInt32(count);
    for (const AcDbObjectId& id : symbols) filer.writeSoftPointerId(AcDbSoftPointerId(id));
    char spare = 0;
    filer.writeBChunk({1, &spare});
    // Angle, fixed count and fixed spacing came with version 2 and stand at the very end, behind
    // the spare byte, so a version 1 record simply stops earlier.
    if (version > 1) {
      filer.writeDouble(0.3);
      filer.writeInt16(1);
      filer.writeInt16(0);
    }
    filer.rewind();
  }
};

TEST_F(HatchCurve, RoundTripsThroughBothFormatsAndANullSymbolIsFiledOnlyInDwg) {
  const AcDbObjectId block = addBlock("ROW"), curve = addLine();
  const AcDbObjectId s1 = addLine(), s2 = addLine();
  AcDbObjectIdArray symbols;
  symbols.append(s1);
  // The null id sits between two real ones, so the test also shows that dropping it keeps the
  // order of the others.
  symbols.append(AcDbObjectId::kNull);
  symbols.append(s2);
  const AcDbObjectId id = addReactor(block, curve, symbols);
  TRVIhatchCurveReactor* reactor = nullptr;
  ASSERT_EQ(acdbOpenObject(reactor, id, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(reactor->iAnzSymb(), 3);

  HostDwgItemFiler dwg;
  ASSERT_EQ(reactor->dwgOutFields(&dwg), Acad::eOk);
  HostDxfItemFiler dxf;
  ASSERT_EQ(reactor->dxfOutFields(&dxf), Acad::eOk);
  reactor->close();
  // The DWG record lists all three; the DXF record counts and lists the two real ones.
  int dxfIds = 0;
  // Group 90 is the symbol count. It must match the ids really written, so the null id is left out
  // of both. The block's id goes under another group code, otherwise there would be four items
  // with 330 and not three.
  for (const HostDxfItem& item : dxf.items()) {
    if (item.code == 90) {
      EXPECT_EQ(item.integer, 2);
    }
    if (item.code == 330) ++dxfIds;
  }
  EXPECT_EQ(dxfIds, 1 + 2);  // the curve and the two symbols

  dwg.rewind();
  TRVIhatchCurveReactor fromDwg;
  ASSERT_EQ(fromDwg.dwgInFields(&dwg), Acad::eOk);
  dxf.rewind();
  TRVIhatchCurveReactor fromDxf;
  ASSERT_EQ(fromDxf.dxfInFields(&dxf), Acad::eOk);
  for (const TRVIhatchCurveReactor* read : {&fromDwg, &fromDxf}) {
    expectFilled(*read, block, curve);
    const AcDbObjectIdArray ids = idsOf(*read);
    ASSERT_EQ(ids.length(), 2);
    EXPECT_EQ(ids[0], s1);
    EXPECT_EQ(ids[1], s2);
  }
  // The DWG count is the stored one, null id included; the DXF count is what it listed.
  EXPECT_EQ(fromDwg.iAnzSymb(), 3);
  EXPECT_EQ(fromDxf.iAnzSymb(), 2);
}

TEST_F(HatchCurve, ReadsEveryVersionAndLeavesANewerOneAsProxy) {
  const AcDbObjectId block = addBlock("ROW");
  const std::vector<AcDbObjectId> symbols = {addLine(), addLine(), AcDbObjectId::kNull, addLine(), addLine()};
  // A version 1 record leaves the three later fields at their constructed values 0.0, 0 and 1.
  // Version 3 expects the same values although its record does hold 0.3, 1 and 0, which shows that
  // the read stops at the version.
  const struct {
    Adesk::UInt16 version;
    Acad::ErrorStatus status;
    double angle;
    short fixedCount, fixedSpacing;
  } cases[] = {{1, Acad::eOk, 0.0, 0, 1}, {2, Acad::eOk, 0.3, 1, 0}, {3, Acad::eMakeMeProxy, 0.0, 0, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.version);
    HostDwgItemFiler filer;
    writeDwgRecord(filer, c.version, block, symbols, 5);
    TRVIhatchCurveReactor reactor;
    EXPECT_EQ(reactor.dwgInFields(&filer), c.status);
    EXPECT_EQ(reactor.dAng(), c.angle);
    EXPECT_EQ(reactor.boFixAnz(), c.fixedCount);
    EXPECT_EQ(reactor.boFixDist(), c.fixedSpacing);
    if (c.status != Acad::eOk) continue;
    // Five stored, four of them still valid.
    EXPECT_EQ(reactor.iAnzSymb(), 5);
    EXPECT_EQ(idsOf(reactor).length(), 4);
    EXPECT_EQ(reactor.blkRecId(), block);
  }
  // A newer DXF record is left as proxy too.
  HostDxfItemFiler dxf;
  TRVIhatchCurveReactor plain;
  plain.AcDbObject::dxfOutFields(&dxf);
  // The record ends after the version in group 70: the reader has to refuse 3 there, without
  // asking for further groups.
  recorditems::writeDxf(dxf, {{100, std::string("TRVIhatchCurveReactor")}, {70, recorditems::I16{3}}});
  dxf.rewind();
  EXPECT_EQ(TRVIhatchCurveReactor().dxfInFields(&dxf), Acad::eMakeMeProxy);
}

TEST_F(HatchCurve, DamagedRecordsEndTheReadWithTheirStatus) {
  const AcDbObjectId block = addBlock("ROW"), curve = addLine();
  // DWG: a negative count.
  HostDwgItemFiler dwg;
  // No ids are written, as a count of -4 must be refused before the reader starts on the list.
  writeDwgRecord(dwg, 2, block, {}, -4);
  TRVIhatchCurveReactor fromDwg;
  EXPECT_EQ(fromDwg.dwgInFields(&dwg), Acad::eDwgObjectImproperlyRead);

  // DXF: a record written whole, then changed item by item.
  TRVIhatchCurveReactor source;
  AcDbObjectIdArray symbols;
  symbols.append(curve);
  fill(source, block, curve, symbols);
  HostDxfItemFiler written;
  ASSERT_EQ(source.dxfOutFields(&written), Acad::eOk);
  // A row changes either the group code or, with newCode 0, the value. The source record lists one
  // symbol, so a count of 70000 runs far past the end of the list and must end in a status.
  const struct {
    const char* what;
    short code;             // the item changed
    short newCode;          // its new group code (0: keep)
    Adesk::Int32 newValue;  // for the count
    Acad::ErrorStatus status;
    const char* message;
  } cases[] = {
      {"the group after 331 is not 290", 290, 291, 0, Acad::eInvalidDxfCode, "nError: expected group code 290"},
      {"no version group", 70, 71, 0, Acad::eInvalidDxfCode, "nError: expected object version group code 70"},
      {"a negative count", 90, 0, -1, Acad::eBadDxfSequence, nullptr},
      {"a count beyond the list", 90, 0, 70000, Acad::eBadDxfSequence, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    HostDxfItemFiler damaged;
    // The item is copied on purpose: the loop alters the copy, and the intact record stays
    // available for the next row.
    for (HostDxfItem item : written.items()) {
      if (item.code == c.code) {
        if (c.newCode != 0) item.code = c.newCode;
        else item.integer = c.newValue;
      }
      damaged.appendItem(item);
    }
    damaged.rewind();
    TRVIhatchCurveReactor read;
    EXPECT_EQ(read.dxfInFields(&damaged), c.status);
    // Only the wrong group codes are expected to leave a text in the filer; the bad counts are
    // judged by status alone.
    if (c.message != nullptr) {
      EXPECT_STREQ(damaged.errorMessage(), c.message);
    }
  }
}

// Groups 71 to 76 are 16-bit fields: a wider value is damage, refused with one box rather
// than read as its low half.
TEST_F(HatchCurve, DxfGroupsBeyondSixteenBitsAreRefusedWithOneBox) {
  const AcDbObjectId block = addBlock("ROW"), curve = addLine();
  TRVIhatchCurveReactor source;
  fill(source, block, curve, AcDbObjectIdArray());
  HostDxfItemFiler written;
  ASSERT_EQ(source.dxfOutFields(&written), Acad::eOk);
  // Cut to 16 bits these values would look harmless: 65536 becomes 0, 1000000 becomes 16960 and
  // -40000 becomes 25536. The last row matters most, as 65538 in the version group would become 2
  // and pass for a valid version.
  const struct {
    short code;
    Adesk::Int32 value;
  } cases[] = {{71, 65536}, {72, 1000000}, {73, -40000}, {74, 65536}, {75, 1000000}, {76, -40000}, {70, 65538}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.code << " " << c.value);
    HostDxfItemFiler damaged;
    for (HostDxfItem item : written.items()) {
      if (item.code == c.code) item.integer = c.value;
      damaged.appendItem(item);
    }
    damaged.rewind();
    // Counted anew for each row, so that each refusal has to show its own box, and not more than
    // one.
    const std::size_t before = boxes();
    TRVIhatchCurveReactor read;
    EXPECT_EQ(read.dxfInFields(&damaged), Acad::eBadDxfSequence);
    EXPECT_EQ(boxes(), before + 1);
  }
}

// The same reactor is filled, written and then read twice. If reading appended to the list, it
// would hold 4 symbols after the DWG read and 6 after the DXF read; it has to stay at 2.
TEST_F(HatchCurve, ReadingALiveReactorReplacesItsSymbolList) {
  const AcDbObjectId block = addBlock("ROW"), curve = addLine();
  AcDbObjectIdArray symbols;
  symbols.append(addLine());
  symbols.append(addLine());
  TRVIhatchCurveReactor reactor;
  fill(reactor, block, curve, symbols);
  HostDwgItemFiler dwg;
  ASSERT_EQ(reactor.dwgOutFields(&dwg), Acad::eOk);
  HostDxfItemFiler dxf;
  ASSERT_EQ(reactor.dxfOutFields(&dxf), Acad::eOk);
  dwg.rewind();
  ASSERT_EQ(reactor.dwgInFields(&dwg), Acad::eOk);
  EXPECT_EQ(idsOf(reactor).length(), 2);
  dxf.rewind();
  ASSERT_EQ(reactor.dxfInFields(&dxf), Acad::eOk);
  EXPECT_EQ(idsOf(reactor).length(), 2);
}

// The companion's right-click extension on the reactor's class: records what it is told.
class RecordingRightClick : public TRV_CRightClickRx {
 public:
  void modified(const AcDbObject* object) override { told.push_back({"modified", object, 0}); }
  // The second argument tells the direction: 1 when the curve is erased, 0 when the erasure is
  // undone.
  void erased(const AcDbObject* object, int erasing) override { told.push_back({"erased", object, erasing}); }
  struct Call {
    std::string what;
    const AcDbObject* reactor;
    int erasing;
  };
  std::vector<Call> told;
};

TEST_F(HatchCurve, ChangesOfTheCurveReachTheCompanionOnlyThroughItsExtension) {
  const AcDbObjectId block = addBlock("ROW"), curve = addLine();
  const AcDbObjectId id = addReactor(block, curve, AcDbObjectIdArray());
  {
    AcDbEntity* line = nullptr;
    ASSERT_EQ(acdbOpenObject(line, curve, AcDb::kForWrite), Acad::eOk);
    // The reactor hears of the curve only because its id is attached to it; the curve id stored in
    // the reactor would not bring any notification.
    line->addPersistentReactor(id);
    line->close();
  }
  // Each step has its own open and close, because the host reports a modification when the object
  // is closed. The last open has to ask for erased objects explicitly. The curve ends up alive
  // again, so the sequence can run three times.
  auto changeAndErase = [&] {
    AcDbEntity* line = nullptr;
    ASSERT_EQ(acdbOpenObject(line, curve, AcDb::kForWrite), Acad::eOk);
    line->setColorIndex(4);
    line->close();
    ASSERT_EQ(acdbOpenObject(line, curve, AcDb::kForWrite), Acad::eOk);
    line->erase();
    line->close();
    ASSERT_EQ(acdbOpenObject(line, curve, AcDb::kForWrite, true), Acad::eOk);
    line->erase(Adesk::kFalse);
    line->close();
  };
  // Without the extension class, and with the class but no extension: nothing happens.
  changeAndErase();
  TRV_CRightClickRx::rxInit();
  changeAndErase();

  RecordingRightClick companion;
  TRVIhatchCurveReactor::desc()->addX(TRV_CRightClickRx::desc(), &companion);
  changeAndErase();
  // The extension is removed before the checks: a failing ASSERT leaves the function at once, and
  // the class descriptor, which outlives the test, would keep a pointer to the destroyed local
  // companion.
  TRVIhatchCurveReactor::desc()->delX(TRV_CRightClickRx::desc());
  ASSERT_EQ(companion.told.size(), 3u);
  EXPECT_EQ(companion.told[0].what, "modified");
  EXPECT_EQ(companion.told[1].what, "erased");
  EXPECT_EQ(companion.told[1].erasing, 1);
  EXPECT_EQ(companion.told[2].erasing, 0);
  for (const auto& call : companion.told) EXPECT_EQ(call.reactor->objectId(), id);
  TRVIhatchCurveReactor* reactor = nullptr;
  ASSERT_EQ(acdbOpenObject(reactor, id, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(reactor->dScalefact(), 2.0);  // the reactor itself is unchanged
  reactor->close();
}

TEST_F(HatchCurve, TheDictionaryIsMadeOnceAndACurveKnowsItsLiveRow) {
  const AcDbObjectId dict = trv_getHatchCurveDict(m_db);
  ASSERT_FALSE(dict.isNull());
  EXPECT_EQ(trv_getHatchCurveDict(m_db), dict);

  const AcDbObjectId block = addBlock("ROW"), curve = addLine(), bare = addLine();
  // A reactor without a block is not a live row. The curve carries both kinds, so the lookup must
  // pass over this one and return the other.
  const AcDbObjectId noBlock = addReactor(AcDbObjectId::kNull, curve, AcDbObjectIdArray());
  const AcDbObjectId live = addReactor(block, curve, AcDbObjectIdArray());
  {
    AcDbEntity* line = nullptr;
    ASSERT_EQ(acdbOpenObject(line, curve, AcDb::kForWrite), Acad::eOk);
    line->addPersistentReactor(live);
    line->addPersistentReactor(noBlock);
    line->close();
  }
  AcDbObjectId found;
  EXPECT_EQ(isHatchCurve(curve, found), 1);
  EXPECT_EQ(found, live);
  // Reset so that the last check means something: a lookup that fails must leave the caller's id
  // untouched.
  found = AcDbObjectId::kNull;
  EXPECT_EQ(isHatchCurve(bare, found), 0);
  EXPECT_EQ(isHatchCurve(AcDbObjectId::kNull, found), 0);
  EXPECT_TRUE(found.isNull());
}

// After a deep clone the event reactor takes the live row's reactor off the copied curve, as
// the host would call it; the original keeps its row, and a reactor without a block stays.
TEST_F(HatchCurve, CopiedCurvesLeaveTheOriginalsRow) {
  const AcDbObjectId block = addBlock("ROW"), curve = addLine(), bare = addLine();
  const AcDbObjectId noBlock = addReactor(AcDbObjectId::kNull, curve, AcDbObjectIdArray());
  const AcDbObjectId live = addReactor(block, curve, AcDbObjectIdArray());
  {
    AcDbEntity* line = nullptr;
    ASSERT_EQ(acdbOpenObject(line, curve, AcDb::kForWrite), Acad::eOk);
    // The reactor without a block is attached first here and second in the lookup test, so a
    // search that looked only at the first reactor would fail in one of the two.
    line->addPersistentReactor(noBlock);
    line->addPersistentReactor(live);
    line->close();
  }
  AcDbObjectIdArray ids;
  ids.append(curve);
  ids.append(bare);
  AcDbIdMapping mapping;
  ASSERT_EQ(m_db->deepCloneObjects(ids, m_db->modelSpaceId(), mapping), Acad::eOk);
  auto copyOf = [&](AcDbObjectId id) {
    // The pair goes in with the original's id as key, and compute fills in the id of its copy.
    AcDbIdPair pair(id, AcDbObjectId::kNull, false);
    EXPECT_TRUE(mapping.compute(pair));
    return pair.value();
  };
  const AcDbObjectId copy = copyOf(curve);
  AcDbObjectId found;
  // This secures the starting point: cloning has copied the reactor links, so the copy still
  // claims the original's row. Without that, the later check for 0 would prove nothing.
  ASSERT_EQ(isHatchCurve(copy, found), 1);

  TRV_CHCEventReactor reactor;
  // Starts with a value other than eOk, so the eOk checked below must have been set by the
  // reactor.
  Acad::ErrorStatus status = Acad::eNotApplicable;
  reactor.beginDeepCloneXlation(mapping, &status);
  EXPECT_EQ(status, Acad::eOk);
  reactor.endDeepClone(mapping);

  EXPECT_EQ(isHatchCurve(copy, found), 0);
  // found still holds the live id from the lookup on the copy, so it is cleared; otherwise the
  // comparison below could pass on the old value.
  found = AcDbObjectId::kNull;
  EXPECT_EQ(isHatchCurve(curve, found), 1);
  EXPECT_EQ(found, live);
  auto reactorsOf = [](AcDbObjectId id) {
    AcDbObject* object = nullptr;
    EXPECT_EQ(acdbOpenAcDbObject(object, id, AcDb::kForRead), Acad::eOk);
    std::vector<AcDbObjectId> reactors;
    // An object's reactor list mixes transient pointers with persistent ids in the same untyped
    // entries. Each entry has to be tested before it is turned into an id.
    for (void* entry : *object->reactors())
      if (acdbIsPersistentReactor(entry)) reactors.push_back(acdbPersistentReactorObjectId(entry));
    object->close();
    return reactors;
  };
  // Whole lists are compared, so the test also catches a reactor removed too many: the copy loses
  // just the live row, the original keeps both in their order, and the copy of the bare line has
  // gained none.
  EXPECT_EQ(reactorsOf(copy), std::vector<AcDbObjectId>{noBlock});
  EXPECT_EQ(reactorsOf(curve), (std::vector<AcDbObjectId>{noBlock, live}));
  EXPECT_TRUE(reactorsOf(copyOf(bare)).empty());
}

}  // namespace
