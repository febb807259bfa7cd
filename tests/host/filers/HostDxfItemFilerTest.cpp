// The DXF item filer: value kinds of the groups, the resbuf aliasing readers rely on,
// order, push back, subclass markers, errors and items fed in from a file.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "AcDbDatabase.h"
#include "AcGePoint2d.h"
#include "AcGePoint3d.h"
#include "AcGeVector3d.h"
#include "HostDxfItemFiler.h"

namespace {

// Lets the tests name a group by the plain number a DXF file shows, such as 290, whichever
// enumerator it has.
AcDb::DxfCode code(int number) { return static_cast<AcDb::DxfCode>(number); }

// A 64-bit group as the DXF file reader makes it: the DXF filer has no writer of its own for one.
HostDxfItem int64Item(int number, std::int64_t value) {
  // The members not set here keep their defaults; appendItem judges the pair of code and value
  // kind, which the refusal tests use by passing a code that is not a 64-bit one.
  HostDxfItem item;
  item.code = static_cast<short>(number);
  item.value = HostDxfItem::Value::kInteger64;
  item.integer64 = value;
  return item;
}

// GoogleTest builds a new fixture for each test, so the filer starts empty with status eOk. The
// database is there to give real object ids, such as that of layer zero.
struct DxfFilerFixture : ::testing::Test {
  std::unique_ptr<AcDbDatabase> db = std::make_unique<AcDbDatabase>();
  HostDxfItemFiler filer;
  // One buffer serves all reads of a test, so each read overwrites the item before it.
  resbuf rb{};

  // Reads the next item; fails the test when there is none.
  const resbuf& next() {
    // EXPECT is used because an ASSERT macro can only stand in a function that returns void. After
    // a failed read the caller therefore goes on with whatever rb held before.
    EXPECT_EQ(filer.readItem(&rb), Acad::eOk);
    return rb;
  }
};

// The cases are written as one run and read back in the same order, which shows that the group
// code, not the writer called, decides the kind: writeInt32 gives kInt32 under 90 but kInt16 under
// 70.
TEST_F(DxfFilerFixture, ReadItemFillsTheMemberOfTheGroupsKind) {
  // Holds a zero byte and bytes outside ASCII, so a chunk handled as a C string would come back
  // short; the check goes by length and memcmp.
  char chunk[] = {'\x01', '\x00', '\xF8', '\x7F'};
  struct Case {
    int code;
    std::function<void(HostDxfItemFiler&)> write;
    HostResbufKind kind;
    std::function<bool(const resbuf&)> check;
  };
  // Must outlive the table below, whose lambdas take it and chunk by reference.
  const AcDbObjectId layer = db->layerZero();
  // For a 32-bit group rlong holds the whole value and rint its low 16 bits, signed: 0x12345 gives
  // rint 0x2345, and 0xFFFF8000 gives -32768 in both, since its low half 0x8000 is negative as a
  // 16-bit number.
  const Case cases[] = {
      {1, [](auto& f) { f.writeString(code(1), "\xF8" "12 L\xE4nge"); }, HostResbufKind::kText,
       [](const resbuf& r) { return std::strcmp(r.resval.rstring, "\xF8" "12 L\xE4nge") == 0; }},
      {10, [](auto& f) { f.writePoint3d(code(10), AcGePoint3d(1.5, -2, 1e-9)); }, HostResbufKind::kPoint,
       [](const resbuf& r) { return r.resval.rpoint[0] == 1.5 && r.resval.rpoint[1] == -2 && r.resval.rpoint[2] == 1e-9; }},
      {11, [](auto& f) { f.writePoint2d(code(11), AcGePoint2d(3, 4)); }, HostResbufKind::kPoint,
       [](const resbuf& r) { return r.resval.rpoint[0] == 3 && r.resval.rpoint[1] == 4 && r.resval.rpoint[2] == 0; }},
      {40, [](auto& f) { f.writeDouble(code(40), 0.1, 2); }, HostResbufKind::kReal,
       [](const resbuf& r) { return r.resval.rreal == 0.1; }},  // kept exact whatever the precision
      {70, [](auto& f) { f.writeInt16(code(70), -3); }, HostResbufKind::kInt16,
       [](const resbuf& r) { return r.resval.rint == -3; }},
      {90, [](auto& f) { f.writeInt32(code(90), 0x12345); }, HostResbufKind::kInt32,
       [](const resbuf& r) { return r.resval.rint == 0x2345 && r.resval.rlong == 0x12345; }},
      {90, [](auto& f) { f.writeUInt32(code(90), 0xFFFF8000u); }, HostResbufKind::kInt32,
       [](const resbuf& r) { return r.resval.rint == -32768 && r.resval.rlong == -32768; }},
      {91, [](auto& f) { f.writeInt32(code(91), static_cast<Adesk::Int32>(0x92F68FF4u)); }, HostResbufKind::kInt32,
       [](const resbuf& r) { return r.resval.rlong == static_cast<std::int32_t>(0x92F68FF4u); }},
      {70, [](auto& f) { f.writeInt32(code(70), 0x12345); }, HostResbufKind::kInt16,
       [](const resbuf& r) { return r.resval.rint == 0x2345; }},
      {290, [](auto& f) { f.writeBoolean(code(290), 5); }, HostResbufKind::kInt16,
       [](const resbuf& r) { return r.resval.rint == 5; }},
      {370, [](auto& f) { f.writeInt16(code(370), -3); }, HostResbufKind::kInt16,
       [](const resbuf& r) { return r.resval.rint == -3; }},
      {160, [](auto& f) { f.appendItem(int64Item(160, INT64_MIN)); }, HostResbufKind::kInt64,
       [](const resbuf& r) { return r.resval.mnInt64 == INT64_MIN && hostItemInteger(r) == INT64_MIN; }},
      {169, [](auto& f) { f.appendItem(int64Item(169, INT64_MAX)); }, HostResbufKind::kInt64,
       [](const resbuf& r) { return !hostItemIntegerFits(r, INT32_MIN, INT32_MAX); }},
      {210, [](auto& f) { f.writeVector3d(code(210), AcGeVector3d(0, 0, 1)); }, HostResbufKind::kPoint,
       [](const resbuf& r) { return r.resval.rpoint[2] == 1; }},
      {310, [&](auto& f) { f.writeBinaryChunk(code(310), ads_binary{4, chunk}); }, HostResbufKind::kBinary,
       [&](const resbuf& r) { return r.resval.rbinary.clen == 4 && std::memcmp(r.resval.rbinary.buf, chunk, 4) == 0; }},
      {330, [&](auto& f) { f.writeObjectId(code(330), layer); }, HostResbufKind::kEntityName,
       [&](const resbuf& r) {
         AcDbObjectId id;
         return acdbGetObjectId(id, r.resval.rlname) == Acad::eOk && id == layer;
       }},
      {340, [&](auto& f) { f.writeHardPointerId(code(340), AcDbObjectId::kNull); }, HostResbufKind::kEntityName,
       [&](const resbuf& r) {
         // Starts as a real id, so that isNull below proves the conversion stored a null id and
         // did not just leave a fresh one alone.
         AcDbObjectId id = layer;
         return acdbGetObjectId(id, r.resval.rlname) == Acad::eOk && id.isNull();
       }},
      {481, [&](auto& f) { f.writeObjectId(code(481), layer); }, HostResbufKind::kEntityName,
       [&](const resbuf& r) {
         AcDbObjectId id;
         return acdbGetObjectId(id, r.resval.rlname) == Acad::eOk && id == layer;
       }},
  };
  for (const Case& c : cases) c.write(filer);
  // Stops here if a write was refused: with one item missing, each later case would be compared
  // with its neighbour's item.
  ASSERT_EQ(filer.filerStatus(), Acad::eOk);
  for (const Case& c : cases) {
    // Names the group code in a failure message, as the loop runs the same checks for every case.
    SCOPED_TRACE(c.code);
    const resbuf& r = next();
    EXPECT_EQ(r.restype, c.code);
    EXPECT_TRUE(hostItemKindIs(r, c.kind));
    EXPECT_TRUE(c.check(r));
  }
  // Together with the reads above this shows that the writes made exactly as many items as there
  // are cases.
  EXPECT_TRUE(filer.atEOF());
}

// Counts, enumerations and lineweights go through the Boolean writers; 16-bit reads get
// them back whole.
TEST_F(DxfFilerFixture, BooleanWritersKeepTheWholeInteger) {
  // Values other than 0 and 1 matter here: a writer that reduced its argument to true or false
  // would turn -1, 10 and 4 into 1.
  const Adesk::Boolean values[] = {-1, 10, 0, 1, 4};
  for (Adesk::Boolean v : values) {
    filer.writeBoolean(code(290), v);
    filer.writeBool(code(70), v);
  }
  for (Adesk::Boolean v : values) {
    // Two reads for each value, the group 290 item and then the group 70 one, in the order they
    // were written.
    EXPECT_EQ(next().resval.rint, v);
    EXPECT_EQ(next().resval.rint, v);
  }
}

TEST_F(DxfFilerFixture, ItemsComeBackInOrderWithPushBackAndEnd) {
  // The x coordinate carries the item's index, so a read tells which of the equal group 10 items
  // it got.
  for (int i = 0; i < 5; ++i) filer.writePoint3d(code(10), AcGePoint3d(i, 0, 0));
  filer.writeInt16(code(70), 7);

  EXPECT_EQ(next().resval.rpoint[0], 0);
  EXPECT_EQ(filer.pushBackItem(), Acad::eOk);
  EXPECT_EQ(filer.pushBackItem(), Acad::eInvalidInput);  // one item only
  // Starts again at 0: the first push back returned that point, and the refused second one moved
  // nothing.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(next().resval.rpoint[0], i);
  EXPECT_EQ(next().resval.rint, 7);
  EXPECT_TRUE(filer.atEOF());
  // Past the end: a status that stops reader loops, with the filer status still eOk.
  rb.restype = 99;
  EXPECT_EQ(filer.readItem(&rb), host::kDxfEndOfItems);
  // The 99 set beforehand is still there, so a read past the end leaves the caller's buffer
  // untouched.
  EXPECT_EQ(rb.restype, 99);
  EXPECT_EQ(filer.filerStatus(), Acad::eOk);
  // The failed read at the end does not use up the push back.
  EXPECT_EQ(filer.pushBackItem(), Acad::eOk);  // the last item read
  EXPECT_EQ(next().restype, 70);
}

TEST_F(DxfFilerFixture, AtSubclassDataConsumesOnlyItsOwnMarker) {
  filer.writeString(AcDb::kDxfSubclass, "AcDbEntity");
  filer.writeString(AcDb::kDxfSubclass, "TRV_CRegion");
  filer.writeString(code(1), "TRV_CRegion");

  EXPECT_FALSE(filer.atSubclassData("TRV_CRegion"));
  // A leading part of the marker's name is not enough; the whole name must match.
  EXPECT_FALSE(filer.atSubclassData("AcDbEnt"));
  // A check that fails leaves the position alone, so a reader can try one class name after
  // another.
  EXPECT_EQ(filer.readPosition(), 0u);
  EXPECT_TRUE(filer.atSubclassData("AcDbEntity"));
  EXPECT_TRUE(filer.atSubclassData("TRV_CRegion"));
  EXPECT_FALSE(filer.atSubclassData("TRV_CRegion"));  // a text in group 1 is no marker
  // The failed check just before consumed nothing, so what goes back is the marker taken by the
  // last successful one, which then matches again.
  EXPECT_EQ(filer.pushBackItem(), Acad::eOk);
  EXPECT_TRUE(filer.atSubclassData("TRV_CRegion"));
}

TEST_F(DxfFilerFixture, SetErrorSetsStatusAndMessage) {
  filer.setError(Acad::eInvalidDxfCode, "nError: expected group code %d", 70);
  EXPECT_EQ(filer.filerStatus(), Acad::eInvalidDxfCode);
  EXPECT_STREQ(filer.errorMessage(), "nError: expected group code 70");
  // The percent sign arrives as an argument, so it must come out as text and not be taken for a
  // format. The status is a bare number cast to the enumeration and is kept as given.
  filer.setError(static_cast<Acad::ErrorStatus>(63), "%s", "100%");
  EXPECT_EQ(filer.filerStatus(), 63);
  EXPECT_STREQ(filer.errorMessage(), "100%");
  filer.resetFilerStatus();
  EXPECT_EQ(filer.filerStatus(), Acad::eOk);
  EXPECT_STREQ(filer.errorMessage(), "");
}

TEST_F(DxfFilerFixture, WritesThatDoNotSuitTheGroupAreRefused) {
  // A valid one-byte buffer, so that the chunk written to group 1 can only be refused for its
  // group.
  char byte = 'x';
  const std::function<Acad::ErrorStatus()> writes[] = {
      [&] { return filer.writeDouble(code(70), 1.5); },
      [&] { return filer.writeInt16(code(40), 1); },
      [&] { return filer.writeString(code(10), "a"); },
      [&] { return filer.writeObjectId(code(90), db->layerZero()); },
      [&] { return filer.writeInt32(code(0), 1); },
      [&] { return filer.writeBinaryChunk(code(1), ads_binary{1, &byte}); },
      [&] { return filer.writeInt32(code(160), 1); },
  };
  for (const auto& write : writes) {
    // Clears the status left by the write before, so that the check below sees what this write
    // set.
    filer.resetFilerStatus();
    EXPECT_EQ(write(), Acad::eInvalidDxfCode);
    EXPECT_EQ(filer.filerStatus(), Acad::eInvalidDxfCode);
  }
  filer.resetFilerStatus();
  // Here the group suits a chunk but two bytes are claimed with no buffer, hence another status
  // than for a wrong group.
  EXPECT_EQ(filer.writeBinaryChunk(code(310), ads_binary{2, nullptr}), Acad::eInvalidInput);
  // The reverse of the writeInt32 to group 160 above: a 64-bit item does not fit a 32-bit group
  // either.
  EXPECT_EQ(filer.appendItem(int64Item(90, 1)), Acad::eInvalidDxfCode);
  // No refused write may leave an item behind, or a reader would meet it later.
  EXPECT_TRUE(filer.items().empty());
}

// A file reader feeds parsed items in; references by handle become the reading database's
// ids when read.
TEST_F(DxfFilerFixture, ItemsFromAFileResolveHandlesThroughTheReadingDatabase) {
  HostDxfItem owner;
  owner.code = 330;
  owner.value = HostDxfItem::Value::kHandle;
  owner.handle = db->layerZero().handle();
  HostDxfItem missing = owner;
  // A handle that no object in the database has.
  missing.handle = AcDbHandle(0xFFFFFF);
  HostDxfItem wrongKind = owner;
  wrongKind.code = 70;

  HostDxfItemFiler fromFile(AcDb::kFileFiler);
  EXPECT_EQ(fromFile.appendItem(owner), Acad::eOk);
  // Accepted, because appending checks only that the kind suits the group; the handle is looked up
  // when the item is read.
  EXPECT_EQ(fromFile.appendItem(missing), Acad::eOk);
  EXPECT_EQ(fromFile.appendItem(wrongKind), Acad::eInvalidDxfCode);
  EXPECT_EQ(fromFile.items().size(), 2u);
  EXPECT_EQ(fromFile.filerType(), AcDb::kFileFiler);

  // Set before the first read, since that is when handles turn into ids.
  fromFile.setReadingDatabase(db.get());
  AcDbObjectId id;
  ASSERT_EQ(fromFile.readItem(&rb), Acad::eOk);
  EXPECT_EQ(acdbGetObjectId(id, rb.resval.rlname), Acad::eOk);
  EXPECT_EQ(id, db->layerZero());
  // A handle whose object is not read yet gets an entry of its own, filled when it comes.
  ASSERT_EQ(fromFile.readItem(&rb), Acad::eOk);
  EXPECT_EQ(acdbGetObjectId(id, rb.resval.rlname), Acad::eOk);
  EXPECT_EQ(id.handle(), AcDbHandle(0xFFFFFF));
  EXPECT_EQ(id.hostObject(), nullptr);
}

TEST(DxfFilerTest, EntityNamesAndIdsConvertBothWays) {
  AcDbDatabase db;
  // Filled with -1 so that the zero expected in name[1] must come from the call.
  ads_name name = {-1, -1};
  EXPECT_EQ(acdbGetAdsName(name, db.layerZero()), Acad::eOk);
  EXPECT_EQ(name[1], 0);
  AcDbObjectId id;
  EXPECT_EQ(acdbGetObjectId(id, name), Acad::eOk);
  EXPECT_EQ(id, db.layerZero());
  const ads_name unknown = {0x7FFFFFF0, 0};
  EXPECT_EQ(acdbGetObjectId(id, unknown), Acad::eInvalidInput);
  // The id held layer zero from the successful call, so a failed conversion clears it and leaves
  // no stale id for the caller to use.
  EXPECT_TRUE(id.isNull());
}

}  // namespace
