// The DWG item filer: typed round trips, checked reads, references and the byte form.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "AcDbDatabase.h"
#include "AcGePoint2d.h"
#include "AcGePoint3d.h"
#include "AcGeVector2d.h"
#include "AcGeVector3d.h"
#include "AcUt.h"
#include "HostDwgItemFiler.h"

namespace {

// Writes typed items into a filer and reads them back, directly, through the byte form or from an
// item source that is asked for one item at a time. The fixture's two helpers are a matched pair:
// one writes a fixed sequence and the other reads it in the same order, so a change to one needs
// the same change in the other. Later tests cover the failure rules: a read of the wrong type
// leaves position and output alone and latches an error status until it is reset, and damaged
// bytes never alter the target. Doubles are compared by their bits here, because == takes -0.0 and
// 0.0 for equal.
bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Byte i is the low byte of 0xF0 ^ (i * 37): 0xF0, 0xD5 and so on. At i = 48 the product ends in
// 0xF0 and the byte is zero, so the blocks of 116 and 128 bytes fail to round trip if anything
// treats them as terminated text.
std::string chunkBytes(std::size_t n) {
  std::string bytes(n, '\0');
  for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<char>(0xF0 ^ (i * 37));
  return bytes;
}

// Values that a detour through float or decimal text would spoil: the double limit, a negative
// zero, the smallest denormal, fractions with no exact binary form, and infinity.
const double kDoubles[] = {-FLT_MAX, DBL_MAX, -0.0, 4.9e-324, 0.1, 1.0 / 3.0,
                           std::numeric_limits<double>::infinity()};
// The first literal is split because a hex escape takes all the hex digits that follow it;
// unsplit, the 1, 2 would become part of the \xF8 escape.
const char* const kStrings[] = {("\xF8" "12 e=15"), "Einf\xFCgepunkt L\xE4nge H\xF6he", ""};
const std::size_t kChunkSizes[] = {1, 4, 116};

// The database lives as long as the fixture, so the ids written by one helper can be compared with
// the same objects in the other.
struct DwgFilerFixture : ::testing::Test {
  std::unique_ptr<AcDbDatabase> db = std::make_unique<AcDbDatabase>();

  // One item of every type, values at the edges the records use.
  void writeAll(AcDbDwgFiler& f) {
    f.writeInt8(-5);
    f.writeInt16(-3);
    f.writeUInt16(0xFFFF);
    // Above the largest Int32, so the cast gives a negative number; the reader checks the sign as
    // well as the bits.
    f.writeInt32(static_cast<Adesk::Int32>(0x92F68FF4u));
    f.writeUInt32(0xFE4198ABu);
    f.writeInt64(INT64_MIN);
    f.writeInt64(INT64_MAX);
    // Neither 0 nor 1, to show that a Boolean keeps its integer value, unlike the bool items after
    // it.
    f.writeBoolean(7);
    f.writeBool(true);
    f.writeBool(false);
    for (double d : kDoubles) f.writeDouble(d);
    f.writePoint2d(AcGePoint2d(-FLT_MAX, 0.5));
    f.writePoint3d(AcGePoint3d(1e300, -2.25, 0.1));
    f.writeVector2d(AcGeVector2d(0.0, -0.0));
    f.writeVector3d(AcGeVector3d(0.3, 0.6, -0.9));
    for (const char* s : kStrings) f.writeString(s);
    const std::string raw = chunkBytes(128);
    f.writeBytes(raw.data(), 128);
    for (std::size_t n : kChunkSizes) {
      // This buffer is gone after each pass, so the later read can match only if the filer took
      // its own copy of the bytes.
      std::string bytes = chunkBytes(n);
      f.writeBChunk(ads_binary{static_cast<short>(n), bytes.data()});
    }
    // Forty bits long, so a handle cut to 32 bits would show.
    f.writeHandle(AcDbHandle(0xABCDEF0123ull));
    f.writeSoftPointerId(db->layerZero());
    f.writeHardPointerId(db->continuousLinetype());
    f.writeSoftOwnershipId(AcDbObjectId::kNull);
    f.writeHardOwnershipId(db->modelSpaceId());
  }

  // Reads must follow the order of the writes, since each checks the type of the next item. The
  // reads are asserted because a failed one latches the status and would make all later ones fail
  // too; the assertion leaves only this helper, not the calling test.
  void checkAll(AcDbDwgFiler& f) {
    Adesk::Int8 i8 = 0;
    Adesk::Int16 i16 = 0;
    Adesk::UInt16 u16 = 0;
    Adesk::Int32 i32 = 0;
    Adesk::UInt32 u32 = 0;
    Adesk::Int64 low = 0, high = 0;
    Adesk::Boolean boolean = 0;
    // Each flag starts as the opposite of what is expected, so a read that stores nothing is
    // noticed.
    bool b1 = false, b2 = true;
    ASSERT_EQ(f.readInt8(&i8), Acad::eOk);
    ASSERT_EQ(f.readInt16(&i16), Acad::eOk);
    ASSERT_EQ(f.readUInt16(&u16), Acad::eOk);
    ASSERT_EQ(f.readInt32(&i32), Acad::eOk);
    ASSERT_EQ(f.readUInt32(&u32), Acad::eOk);
    ASSERT_EQ(f.readInt64(&low), Acad::eOk);
    ASSERT_EQ(f.readInt64(&high), Acad::eOk);
    ASSERT_EQ(f.readBoolean(&boolean), Acad::eOk);
    ASSERT_EQ(f.readBool(&b1), Acad::eOk);
    ASSERT_EQ(f.readBool(&b2), Acad::eOk);
    EXPECT_EQ(i8, -5);
    EXPECT_EQ(i16, -3);
    EXPECT_EQ(u16, 0xFFFF);
    EXPECT_EQ(i32, static_cast<Adesk::Int32>(0x92F68FF4u));
    EXPECT_LT(i32, 0);
    EXPECT_EQ(u32, 0xFE4198ABu);
    EXPECT_EQ(low, INT64_MIN);
    EXPECT_EQ(high, INT64_MAX);
    EXPECT_EQ(boolean, 7);
    EXPECT_TRUE(b1);
    EXPECT_FALSE(b2);
    for (double expected : kDoubles) {
      double d = 42.0;
      ASSERT_EQ(f.readDouble(&d), Acad::eOk);
      EXPECT_TRUE(sameBits(d, expected)) << expected;
    }
    AcGePoint2d p2;
    AcGePoint3d p3;
    // Starts at ones because the expected vector is all zeros.
    AcGeVector2d v2(1, 1);
    AcGeVector3d v3;
    ASSERT_EQ(f.readPoint2d(&p2), Acad::eOk);
    ASSERT_EQ(f.readPoint3d(&p3), Acad::eOk);
    ASSERT_EQ(f.readVector2d(&v2), Acad::eOk);
    ASSERT_EQ(f.readVector3d(&v3), Acad::eOk);
    EXPECT_TRUE(sameBits(p2.x, -FLT_MAX) && sameBits(p2.y, 0.5));
    EXPECT_TRUE(sameBits(p3.x, 1e300) && sameBits(p3.y, -2.25) && sameBits(p3.z, 0.1));
    EXPECT_TRUE(sameBits(v2.x, 0.0) && sameBits(v2.y, -0.0));
    EXPECT_TRUE(sameBits(v3.x, 0.3) && sameBits(v3.y, 0.6) && sameBits(v3.z, -0.9));
    for (const char* expected : kStrings) {
      char* s = nullptr;
      ASSERT_EQ(f.readString(&s), Acad::eOk);
      ASSERT_NE(s, nullptr);
      EXPECT_STREQ(s, expected);
      // A string that is read belongs to the caller, who frees it with acad_free.
      acad_free(s);
    }
    char raw[128] = {};
    ASSERT_EQ(f.readBytes(raw, 128), Acad::eOk);
    EXPECT_EQ(std::string(raw, 128), chunkBytes(128));
    for (std::size_t n : kChunkSizes) {
      // Length and pointer are both filled in by the read, and the buffer is then the caller's to
      // free. The length is asserted before the text is built from it, so a short buffer is not
      // overrun.
      ads_binary chunk{0, nullptr};
      ASSERT_EQ(f.readBChunk(&chunk), Acad::eOk);
      ASSERT_EQ(chunk.clen, static_cast<short>(n));
      EXPECT_EQ(std::string(chunk.buf, n), chunkBytes(n));
      acad_free(chunk.buf);
    }
    AcDbHandle handle;
    AcDbSoftPointerId soft;
    AcDbHardPointerId hard;
    AcDbSoftOwnershipId softOwner = db->layerZero();  // a null id must overwrite it
    AcDbHardOwnershipId hardOwner;
    ASSERT_EQ(f.readHandle(&handle), Acad::eOk);
    ASSERT_EQ(f.readSoftPointerId(&soft), Acad::eOk);
    ASSERT_EQ(f.readHardPointerId(&hard), Acad::eOk);
    ASSERT_EQ(f.readSoftOwnershipId(&softOwner), Acad::eOk);
    ASSERT_EQ(f.readHardOwnershipId(&hardOwner), Acad::eOk);
    EXPECT_EQ(handle, AcDbHandle(0xABCDEF0123ull));
    EXPECT_EQ(soft, db->layerZero());
    EXPECT_EQ(hard, db->continuousLinetype());
    EXPECT_TRUE(softOwner.isNull());
    EXPECT_EQ(hardOwner, db->modelSpaceId());
    EXPECT_EQ(f.filerStatus(), Acad::eOk);
  }
};

TEST_F(DwgFilerFixture, EveryItemTypeRoundTripsBitExactInMemoryAndThroughBytes) {
  HostDwgItemFiler writer(AcDb::kFileFiler);
  writeAll(writer);
  {
    SCOPED_TRACE("in memory");
    writer.rewind();
    checkAll(writer);
    EXPECT_TRUE(writer.atEnd());
  }
  {
    SCOPED_TRACE("through bytes, ids by handle in the reading database");
    // The same database is given to the reader because the bytes hold handles, and the ids found
    // through them must equal those the fixture wrote.
    HostDwgItemFiler reader(AcDb::kFileFiler, db.get());
    std::string error;
    const std::vector<std::uint8_t> bytes = writer.toBytes();
    ASSERT_TRUE(HostDwgItemFiler::fromBytes(bytes.data(), bytes.size(), reader, error)) << error;
    checkAll(reader);
    EXPECT_TRUE(reader.atEnd());
    // Encoding what was decoded gives the same bytes, and having read every item does not change
    // the result.
    EXPECT_EQ(reader.toBytes(), bytes);
  }
}

TEST_F(DwgFilerFixture, ReferencesResolveByHandleTranslateAndRecordHardOnes) {
  HostDwgItemFiler writer(AcDb::kWblockCloneFiler);
  writer.writeHardPointerId(db->continuousLinetype());
  writer.writeSoftPointerId(db->layerZero());
  writer.writeHardPointerId(AcDbObjectId::kNull);
  writer.writeHardOwnershipId(db->modelSpaceId());
  // Two hard pointers were written but one is listed: the null one is left out, and the soft
  // pointer is not recorded here at all.
  EXPECT_EQ(writer.hardPointerIds(), std::vector<AcDbObjectId>{db->continuousLinetype()});
  EXPECT_EQ(writer.hardOwnershipIds(), std::vector<AcDbObjectId>{db->modelSpaceId()});

  const std::vector<std::uint8_t> bytes = writer.toBytes();
  std::string error;
  AcDbHardPointerId hard;
  AcDbSoftPointerId soft;

  // Another drawing built the same way has the same handles but other ids: a file read
  // into it refers to its own objects.
  AcDbDatabase other;
  // The bytes were written from ids of the first database; only the database given here decides
  // which objects the handles lead to.
  HostDwgItemFiler intoOther(AcDb::kFileFiler, &other);
  ASSERT_TRUE(HostDwgItemFiler::fromBytes(bytes.data(), bytes.size(), intoOther, error)) << error;
  ASSERT_EQ(intoOther.readHardPointerId(&hard), Acad::eOk);
  EXPECT_EQ(hard, other.continuousLinetype());
  EXPECT_NE(hard, db->continuousLinetype());

  // Without a reading database, bytes carry no identity: references read as null.
  HostDwgItemFiler unresolved(AcDb::kFileFiler);
  ASSERT_TRUE(HostDwgItemFiler::fromBytes(bytes.data(), bytes.size(), unresolved, error)) << error;
  // Set to a real id first, so that a null afterwards proves the read wrote it.
  hard = db->layerZero();
  ASSERT_EQ(unresolved.readHardPointerId(&hard), Acad::eOk);
  EXPECT_TRUE(hard.isNull());

  // The id translation hook sees every id read, not the null ones.
  struct Translating : HostDwgItemFiler {
    using HostDwgItemFiler::HostDwgItemFiler;
    std::vector<AcDbObjectId> seen;
    AcDbObjectId to;
    // Records the id it is given and answers with a fixed one, so the test sees both what reaches
    // the hook and that its answer is what the read returns.
    AcDbObjectId translateId(const AcDbObjectId& id) override {
      seen.push_back(id);
      return to;
    }
  } translating(AcDb::kIdXlateFiler);
  translating.to = db->layerZero();
  ASSERT_TRUE(HostDwgItemFiler::fromBytes(bytes.data(), bytes.size(), translating, error)) << error;
  // Set after the bytes are decoded, yet the reads below still find their objects: handles need
  // not be resolved during decoding.
  translating.setReadingDatabase(db.get());
  AcDbHardPointerId nullRef;
  AcDbHardOwnershipId owner;
  ASSERT_EQ(translating.readHardPointerId(&hard), Acad::eOk);
  ASSERT_EQ(translating.readSoftPointerId(&soft), Acad::eOk);
  ASSERT_EQ(translating.readHardPointerId(&nullRef), Acad::eOk);
  ASSERT_EQ(translating.readHardOwnershipId(&owner), Acad::eOk);
  // The stored reference was the linetype; the layer comes from the hook.
  EXPECT_EQ(hard, db->layerZero());
  EXPECT_TRUE(nullRef.isNull());
  // Four references were read but three were seen, in reading order and as they were before
  // translation.
  EXPECT_EQ(translating.seen,
            (std::vector<AcDbObjectId>{db->continuousLinetype(), db->layerZero(), db->modelSpaceId()}));
  EXPECT_EQ(translating.filerType(), AcDb::kIdXlateFiler);
}

// A read that does not fit the next item answers an error, leaves the output alone and
// keeps failing until the status is reset; the item is still there afterwards.
TEST(DwgFilerTest, MismatchedReadsFailAndLeaveTheOutput) {
  // One writer and one reader per case. The reader presets its output, tries the read, reports
  // through the flag whether the preset survived, and returns the status.
  struct Case {
    const char* what;
    std::function<void(HostDwgItemFiler&)> write;
    std::function<Acad::ErrorStatus(HostDwgItemFiler&, bool& untouched)> read;
    Acad::ErrorStatus expected;
  };
  const AcDbHandle someHandle(0x2A);
  const Case cases[] = {
      {"Int16 read of an Int32", [](auto& f) { f.writeInt32(70000); },
       [](auto& f, bool& u) { Adesk::Int16 v = 11; auto s = f.readInt16(&v); u = v == 11; return s; },
       Acad::eDwgObjectImproperlyRead},
      {"Bool read of a Boolean", [](auto& f) { f.writeBoolean(5); },
       [](auto& f, bool& u) { bool v = false; auto s = f.readBool(&v); u = !v; return s; },
       Acad::eDwgObjectImproperlyRead},
      {"UInt16 read of an Int16", [](auto& f) { f.writeInt16(-1); },
       [](auto& f, bool& u) { Adesk::UInt16 v = 9; auto s = f.readUInt16(&v); u = v == 9; return s; },
       Acad::eDwgObjectImproperlyRead},
      {"Vector3d read of a Point3d", [](auto& f) { f.writePoint3d(AcGePoint3d(1, 2, 3)); },
       [](auto& f, bool& u) {
         AcGeVector3d v(7, 8, 9);
         auto s = f.readVector3d(&v);
         u = v.x == 7 && v.y == 8 && v.z == 9;
         return s;
       },
       Acad::eDwgObjectImproperlyRead},
      {"chunk read of a string", [](auto& f) { f.writeString("abc"); },
       [](auto& f, bool& u) {
         ads_binary v{3, nullptr};
         auto s = f.readBChunk(&v);
         u = v.clen == 3 && v.buf == nullptr;
         return s;
       },
       Acad::eDwgObjectImproperlyRead},
      {"hard pointer read of a soft pointer",
       [](auto& f) { f.writeSoftPointerId(AcDbObjectId::kNull); },
       [](auto& f, bool& u) {
         // A non-null id is preset because the stored pointer is null: copying it in spite of the
         // mismatch would otherwise go unnoticed.
         AcDbHardPointerId v = AcDbObjectId::fromSerial(12345);
         auto s = f.readHardPointerId(&v);
         u = v.asOldId() == 12345;
         return s;
       },
       Acad::eDwgObjectImproperlyRead},
      {"handle read of an Int32", [](auto& f) { f.writeInt32(1); },
       [&](auto& f, bool& u) { AcDbHandle v = someHandle; auto s = f.readHandle(&v); u = v == someHandle; return s; },
       Acad::eDwgObjectImproperlyRead},
      {"128 raw bytes read of a 4-byte block", [](auto& f) { f.writeBytes("wxyz", 4); },
       [](auto& f, bool& u) {
         char v[128] = {'k'};
         auto s = f.readBytes(v, 128);
         // The first byte is k and the rest are zero, so even a partial copy of the four stored
         // bytes would be caught.
         u = v[0] == 'k' && v[1] == 0;
         return s;
       },
       Acad::eDwgObjectImproperlyRead},
      {"read past the last item", [](auto&) {},
       [](auto& f, bool& u) {
         // Origin 2 counts from the end, so this steps over the extra item that the loop adds
         // after each case's own.
         f.seek(0, 2);
         double v = 2.5;
         auto s = f.readDouble(&v);
         u = v == 2.5;
         return s;
       },
       Acad::eDwgObjectImproperlyRead},
      {"null output", [](auto& f) { f.writeString("x"); },
       [](auto& f, bool& u) { u = true; return f.readString(nullptr); }, Acad::eInvalidInput},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HostDwgItemFiler f(AcDb::kCopyFiler);
    c.write(f);
    f.writeInt32(99);  // a following item that fits
    bool untouched = false;
    const std::size_t itemsBefore = f.items().size();
    EXPECT_EQ(c.read(f, untouched), c.expected);
    EXPECT_TRUE(untouched);
    // The status can be queried afterwards too, so a caller may make several reads and check once.
    EXPECT_EQ(f.filerStatus(), c.expected);
    // Nothing consumed: the failed read stopped in front of its item (or at the end).
    EXPECT_EQ(f.readPosition(), itemsBefore == 1 ? 1u : 0u);
    // Stays failed: even the read that fits the item answers the status and reads nothing.
    f.seek(-1, 2);
    Adesk::Int32 next = -7;
    EXPECT_EQ(f.readInt32(&next), c.expected);
    EXPECT_EQ(next, -7);
    f.resetFilerStatus();
    // The same read now succeeds without another seek, so the refused one did not move the
    // position.
    EXPECT_EQ(f.readInt32(&next), Acad::eOk);
    EXPECT_EQ(next, 99);
  }
}

TEST(DwgFilerTest, BadWritesAreRefusedWithoutStoringAnything) {
  HostDwgItemFiler f;
  EXPECT_EQ(f.writeBChunk(ads_binary{-1, nullptr}), Acad::eInvalidInput);
  EXPECT_EQ(f.writeBChunk(ads_binary{4, nullptr}), Acad::eInvalidInput);
  EXPECT_EQ(f.writeBytes(nullptr, 8), Acad::eInvalidInput);
  EXPECT_TRUE(f.items().empty());
  // Refused writes latch the status just as failed reads do, hence the reset before the legal
  // writes.
  EXPECT_EQ(f.filerStatus(), Acad::eInvalidInput);
  // An empty chunk and a null text are legal and read back empty.
  f.resetFilerStatus();
  EXPECT_EQ(f.writeBChunk(ads_binary{0, nullptr}), Acad::eOk);
  EXPECT_EQ(f.writeString(nullptr), Acad::eOk);
  // Starts with a false length and a non-null pointer, so an empty chunk has to overwrite both.
  ads_binary chunk{5, reinterpret_cast<char*>(&f)};
  char* text = nullptr;
  EXPECT_EQ(f.readBChunk(&chunk), Acad::eOk);
  EXPECT_EQ(chunk.clen, 0);
  EXPECT_EQ(chunk.buf, nullptr);
  EXPECT_EQ(f.readString(&text), Acad::eOk);
  EXPECT_STREQ(text, "");
  // Even an empty text is handed over as an allocated string and has to be freed.
  acad_free(text);
}

// ---- byte form ----

std::vector<std::uint8_t> sampleBytes() {
  // The damage tests address these items by byte offset. With an 8-byte header the items take 5,
  // 8, 9, 2 and 9 bytes, 41 in all; adding, removing or resizing one shifts the offsets used
  // there.
  HostDwgItemFiler f;
  f.writeInt32(-2);
  f.writeString("abc");
  f.writeDouble(0.5);
  f.writeBool(true);
  f.writeHardPointerId(AcDbObjectId::kNull);
  return f.toBytes();
}

TEST(DwgFilerTest, ByteFormIsTheDocumentedLayout) {
  HostDwgItemFiler f;
  f.writeInt16(-2);
  f.writeString("ab");
  // Numbers are stored low byte first: -2 as an Int16 is 0xFFFE and gives FE FF. Each item opens
  // with a one-byte type tag, and a text has a four-byte length before its characters, with no
  // terminator.
  const std::vector<std::uint8_t> expected = {'H', 'D', 'I', 1, 2, 0, 0, 0,  // header, 2 items
                                              2, 0xFE, 0xFF,                 // Int16 -2
                                              13, 2, 0, 0, 0, 'a', 'b'};     // String "ab"
  EXPECT_EQ(f.toBytes(), expected);
}

TEST(DwgFilerTest, DamagedBytesAreRejectedAndLeaveTheTargetAlone) {
  const std::vector<std::uint8_t> good = sampleBytes();
  // Offsets in the sample: header 0-7, Int32 8-12, String 13-20, Double 21-29, Bool 30-31,
  // HardPointerId 32-40.
  auto with = [&](std::size_t offset, std::uint8_t value) {
    // Works on a copy, so each case has exactly one fault.
    std::vector<std::uint8_t> b = good;
    b[offset] = value;
    return b;
  };
  auto appended = [&](std::vector<std::uint8_t> tail) {
    std::vector<std::uint8_t> b = good;
    b.insert(b.end(), tail.begin(), tail.end());
    return b;
  };
  std::vector<std::uint8_t> hugeCount = good;
  // All four count bytes are set, which claims 4294967295 items; this must be refused by
  // comparison with the bytes at hand.
  hugeCount[4] = hugeCount[5] = hugeCount[6] = hugeCount[7] = 0xFF;
  std::vector<std::uint8_t> longText = good;
  // The text's tag is at 13 and its length at 14 to 17, so only the length is damaged.
  longText[14] = longText[15] = longText[16] = longText[17] = 0xFF;
  // One chunk whose length bytes 40 9C 00 00 mean 40000. The resize supplies all those bytes, so
  // the only thing wrong is that the length does not fit the short in ads_binary.
  std::vector<std::uint8_t> bigChunk = {'H', 'D', 'I', 1, 1, 0, 0, 0, 15, 0x40, 0x9C, 0, 0};
  bigChunk.resize(bigChunk.size() + 40000, 0);

  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
  };
  const Case cases[] = {
      {"empty", {}},
      {"bad signature", with(0, 'X')},
      {"unknown version", with(3, 2)},
      {"count beyond the bytes", hugeCount},
      {"count one too high", with(4, 6)},
      {"unknown tag 0", with(8, 0)},
      {"unknown tag 99", with(13, 99)},
      {"text length beyond the end", longText},
      {"text with a zero byte", with(19, 0)},
      {"Bool of 2", with(31, 2)},
      {"trailing byte", appended({0})},
      {"chunk longer than 32767 bytes", bigChunk},
  };
  // Holds one known item and is reused for all cases, so a decoder that stores items before it has
  // checked all the bytes would be found out.
  HostDwgItemFiler target;
  target.writeInt16(123);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    EXPECT_FALSE(HostDwgItemFiler::fromBytes(c.bytes.data(), c.bytes.size(), target, error));
    EXPECT_FALSE(error.empty());
    // Asserted, since the next line indexes the list.
    ASSERT_EQ(target.items().size(), 1u);
    EXPECT_EQ(target.items()[0].integer, 123);
  }
  // Every truncation is rejected.
  for (std::size_t n = 0; n < good.size(); ++n) {
    std::string error;
    EXPECT_FALSE(HostDwgItemFiler::fromBytes(good.data(), n, target, error)) << n;
  }
  // Any single changed byte is either read or rejected, never a crash (sanitizers watch).
  for (std::size_t i = 0; i < good.size(); ++i) {
    for (std::uint8_t v : {0x00, 0x01, 0x7F, 0x80, 0xFF}) {
      std::vector<std::uint8_t> b = with(i, v);
      // A fresh filer each time, because some changes are still valid, such as another byte within
      // the double, and then replace the content.
      HostDwgItemFiler scratch;
      std::string error;
      if (!HostDwgItemFiler::fromBytes(b.data(), b.size(), scratch, error)) {
        // A rejection has to come with a message; acceptance is not checked further.
        EXPECT_FALSE(error.empty());
      }
    }
  }
}

// A source's items, counting how many it hands out.
struct ListSource : HostDwgItemSource {
  // Items are copied out by index with a bounds check, so asking beyond the count throws. The
  // counter lets a test tell how often the filer really fetched an item.
  std::vector<HostDwgItem> items;
  std::size_t handedOut = 0;
  std::size_t count() const override { return items.size(); }
  void itemAt(std::size_t index, HostDwgItem& item) override {
    item = items.at(index);
    ++handedOut;
  }
};

// A filer reading a source answers as the filer holding the source's items: in order, a read
// of the wrong type failing in place, seeks both ways, and the list made when it is asked for.
TEST(DwgFilerTest, ASourceReadsAsTheListOfItsItems) {
  HostDwgItemFiler written;
  // Gives 0, 10, 20, 30, 40 and 50 at positions 0 to 5, with the text at position 6.
  for (Adesk::Int32 i = 0; i < 6; ++i) written.writeInt32(i * 10);
  written.writeString("end");
  ListSource source;
  source.items = written.items();

  HostDwgItemFiler filer;
  filer.writeDouble(1.5);  // left from before: the source replaces it
  filer.readFrom(source);
  EXPECT_EQ(filer.itemCount(), 7u);
  Adesk::Int32 value = -1;
  ASSERT_EQ(filer.readInt32(&value), Acad::eOk);
  EXPECT_EQ(value, 0);
  ASSERT_EQ(filer.readInt32(&value), Acad::eOk);
  EXPECT_EQ(value, 10);
  EXPECT_EQ(source.handedOut, 2u);  // one item at a time, none ahead
  double wrong = 0.0;
  EXPECT_EQ(filer.readDouble(&wrong), Acad::eDwgObjectImproperlyRead);
  // The failed read leaves the filer at position 2, in front of the 20.
  EXPECT_EQ(filer.tell(), 2);
  filer.resetFilerStatus();
  ASSERT_EQ(filer.readInt32(&value), Acad::eOk);
  EXPECT_EQ(value, 20);
  EXPECT_EQ(source.handedOut, 3u);  // the item the failed read looked at is not decoded again

  // Origin 0 counts from the start, so this goes to the item at index 1.
  ASSERT_EQ(filer.seek(1, 0), Acad::eOk);  // back
  ASSERT_EQ(filer.readInt32(&value), Acad::eOk);
  EXPECT_EQ(value, 10);
  // A copy made meanwhile reads on where the filer was, from the same source, and the
  // filer still reads its own next item.
  HostDwgItemFiler copy = filer;
  ASSERT_EQ(copy.readInt32(&value), Acad::eOk);
  EXPECT_EQ(value, 20);
  ASSERT_EQ(copy.readInt32(&value), Acad::eOk);
  EXPECT_EQ(value, 30);
  ASSERT_EQ(filer.readInt32(&value), Acad::eOk);
  EXPECT_EQ(value, 20);
  // Origin 1 counts from the current position: 3 + 2 = 5, where the 50 is.
  ASSERT_EQ(filer.seek(2, 1), Acad::eOk);  // on: 5
  ASSERT_EQ(filer.readInt32(&value), Acad::eOk);
  EXPECT_EQ(value, 50);
  // From 6, two more would be 8, beyond the 7 items. The position stays at 6, and the text read
  // below succeeds without a reset, so a refused seek does not latch the status.
  EXPECT_EQ(filer.seek(2, 1), Acad::eInvalidInput);  // past the end
  EXPECT_FALSE(filer.atEnd());

  // Asked for its list, the filer holds the items and reads on where it was.
  ASSERT_EQ(filer.items().size(), 7u);
  // Asking for the list made the filer fetch all the items and let go of the source; the position
  // is kept, so the text is still next.
  EXPECT_FALSE(filer.readsSource());
  char* text = nullptr;
  ASSERT_EQ(filer.readString(&text), Acad::eOk);
  EXPECT_STREQ(text, "end");
  acad_free(text);
  EXPECT_TRUE(filer.atEnd());

  // Written to while reading a source, the filer writes after the source's items.
  filer.readFrom(source);
  filer.writeBool(true);
  // Seven items from the source and one written, in that order: the write does not discard what
  // was still unread.
  ASSERT_EQ(filer.items().size(), 8u);
  EXPECT_EQ(filer.items()[6].bytes, "end");
  EXPECT_EQ(filer.items()[7].type, HostDwgItemType::kBool);
}

}  // namespace
