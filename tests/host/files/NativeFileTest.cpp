// The native drawing format: round trips, records whose reader asks for a proxy or fails,
// and damaged or foreign files, which are reported record by record and lose nothing readable.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

#include "AcDbSymbolTableRecord.h"
#include "AcDbText.h"
#include "AcDbCircle.h"
#include "AcDbDatabase.h"
#include "AcDbDictionary.h"
#include "AcDbDwgFiler.h"
#include "AcDbLine.h"
#include "AcDbProxyObject.h"
#include "AcDbLayout.h"
#include "AcDbSymbolTable.h"
#include "AcRxClass.h"
#include "AcUt.h"
#include "DrawingEntities.h"
#include "DxfFile.h"
#include "NativeFile.h"
#include "SymbolTableRecords.h"

namespace {

// A record with every kind of value; its mode (filed first) makes its reader answer
// eMakeMeProxy (1), fail (2) or throw (3), its writer throw (4) or write nothing at all (5),
// as objects that only convert older records and then erase themselves do.
class NativeTestThing : public AcDbObject {
 public:
  HOST_RX_DECLARE_MEMBERS(NativeTestThing);
  int mode = 0;
  std::string text;
  double value = 0.0;
  AcDbObjectId reference;

  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override {
    assertReadEnabled();
    if (mode == 4) throw std::runtime_error("writer threw");
    if (mode == 5) return filer->filerStatus();
    AcDbObject::dwgOutFields(filer);
    filer->writeInt32(mode);
    filer->writeString(text.c_str());
    filer->writeDouble(value);
    filer->writeSoftPointerId(reference);
    const char bytes[4] = {1, 0, 2, '\xF8'};
    filer->writeBChunk(ads_binary{4, const_cast<char*>(bytes)});
    return filer->filerStatus();
  }
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override {
    assertWriteEnabled();
    AcDbObject::dwgInFields(filer);
    Adesk::Int32 m = 0;
    filer->readInt32(&m);
    if (m == 1) return Acad::eMakeMeProxy;
    if (m == 2) return Acad::eDwgObjectImproperlyRead;
    if (m == 3) throw std::runtime_error("reader threw");
    mode = m;
    char* t = nullptr;
    filer->readString(&t);
    text = t ? t : "";
    acad_free(t);
    filer->readDouble(&value);
    AcDbSoftPointerId ref;
    filer->readSoftPointerId(&ref);
    reference = ref;
    ads_binary chunk{0, nullptr};
    filer->readBChunk(&chunk);
    acad_free(chunk.buf);
    return filer->filerStatus();
  }
};
HOST_RX_DEFINE_MEMBERS(NativeTestThing)
HOST_RX_DEFINE_RXINIT(NativeTestThing, AcDbObject, 25, 76, 0x81, "NATIVETESTTHING", "NATIVETEST_APP")

// A record of every item type at the ends of its range, which the compact records store in
// fewer bytes than the type's width; its reader fails unless it reads all of them back.
class NativeRangeThing : public AcDbObject {
 public:
  HOST_RX_DECLARE_MEMBERS(NativeRangeThing);
  AcDbObjectId reference;
  static std::string longText() { return std::string(300, 'x') + "\xE9"; }

  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override {
    assertReadEnabled();
    AcDbObject::dwgOutFields(filer);
    for (int side : {0, 1}) {
      filer->writeInt8(side ? INT8_MAX : INT8_MIN);
      filer->writeInt16(side ? INT16_MAX : INT16_MIN);
      filer->writeUInt16(side ? UINT16_MAX : 0);
      filer->writeInt32(side ? INT32_MAX : INT32_MIN);
      filer->writeUInt32(side ? UINT32_MAX : 0);
      filer->writeInt64(side ? INT64_MAX : INT64_MIN);
      filer->writeBoolean(side ? Adesk::kTrue : Adesk::kFalse);
      filer->writeBool(side != 0);
      filer->writeDouble(side ? -0.0 : 1e308);
      filer->writeHandle(AcDbHandle(side ? ~Adesk::UInt64{0} : 0));
    }
    filer->writePoint2d(AcGePoint2d(-1.5, 2.25));
    filer->writeVector3d(AcGeVector3d(1e-300, -1, 0));
    filer->writeString(longText().c_str());
    filer->writeString("");
    filer->writeBytes("\0\1\2", 3);
    filer->writeHardPointerId(reference);
    return filer->filerStatus();
  }
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override {
    assertWriteEnabled();
    AcDbObject::dwgInFields(filer);
    bool same = true;
    for (int side : {0, 1}) {
      Adesk::Int8 i8 = 0;
      Adesk::Int16 i16 = 0;
      Adesk::UInt16 u16 = 1;
      Adesk::Int32 i32 = 0;
      Adesk::UInt32 u32 = 1;
      Adesk::Int64 i64 = 0;
      Adesk::Boolean boolean = 2;
      bool b = side == 0;
      double d = 0;
      AcDbHandle h(5);
      filer->readInt8(&i8);
      filer->readInt16(&i16);
      filer->readUInt16(&u16);
      filer->readInt32(&i32);
      filer->readUInt32(&u32);
      filer->readInt64(&i64);
      filer->readBoolean(&boolean);
      filer->readBool(&b);
      filer->readDouble(&d);
      filer->readHandle(&h);
      same = same && i8 == (side ? INT8_MAX : INT8_MIN) && i16 == (side ? INT16_MAX : INT16_MIN) &&
             u16 == (side ? UINT16_MAX : 0) && i32 == (side ? INT32_MAX : INT32_MIN) &&
             u32 == (side ? UINT32_MAX : 0) && i64 == (side ? INT64_MAX : INT64_MIN) && boolean == (side ? Adesk::kTrue : Adesk::kFalse) &&
             b == (side != 0) && d == (side ? -0.0 : 1e308) && std::signbit(d) == (side != 0) &&
             h.value() == (side ? ~Adesk::UInt64{0} : 0);
    }
    AcGePoint2d p;
    AcGeVector3d v;
    char* text = nullptr;
    char* empty = nullptr;
    char bytes[3] = {9, 9, 9};
    AcDbHardPointerId ref;
    filer->readPoint2d(&p);
    filer->readVector3d(&v);
    filer->readString(&text);
    filer->readString(&empty);
    filer->readBytes(bytes, 3);
    filer->readHardPointerId(&ref);
    same = same && p == AcGePoint2d(-1.5, 2.25) && v.x == 1e-300 && v.y == -1 && v.z == 0 && !std::signbit(v.z) &&
           text && text == longText() && empty && *empty == 0 && std::memcmp(bytes, "\0\1\2", 3) == 0;
    acad_free(text);
    acad_free(empty);
    reference = ref;
    if (filer->filerStatus() != Acad::eOk) return filer->filerStatus();
    return same ? Acad::eOk : Acad::eDwgObjectImproperlyRead;
  }
};

HOST_RX_DEFINE_MEMBERS(NativeRangeThing)
HOST_RX_DEFINE_RXINIT(NativeRangeThing, AcDbObject, 25, 76, 0, "NATIVERANGETHING", "NATIVETEST_APP")

// Numbers filed as doubles, or three by three as points, and read back as they came.
class NativeNumbersThing : public AcDbObject {
 public:
  HOST_RX_DECLARE_MEMBERS(NativeNumbersThing);
  std::vector<double> numbers;
  bool asPoints = false;

  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override {
    assertReadEnabled();
    AcDbObject::dwgOutFields(filer);
    filer->writeBool(asPoints);
    filer->writeUInt32(static_cast<Adesk::UInt32>(numbers.size()));
    if (!asPoints) {
      for (double v : numbers) filer->writeDouble(v);
    } else {
      for (std::size_t i = 0; i + 3 <= numbers.size(); i += 3)
        filer->writePoint3d(AcGePoint3d(numbers[i], numbers[i + 1], numbers[i + 2]));
    }
    return filer->filerStatus();
  }
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override {
    assertWriteEnabled();
    AcDbObject::dwgInFields(filer);
    Adesk::UInt32 count = 0;
    filer->readBool(&asPoints);
    filer->readUInt32(&count);
    numbers.assign(count, 0.0);
    if (!asPoints) {
      for (double& v : numbers) filer->readDouble(&v);
    } else {
      for (std::size_t i = 0; i + 3 <= numbers.size(); i += 3) {
        AcGePoint3d p;
        filer->readPoint3d(&p);
        numbers[i] = p.x, numbers[i + 1] = p.y, numbers[i + 2] = p.z;
      }
    }
    return filer->filerStatus();
  }
};

HOST_RX_DEFINE_MEMBERS(NativeNumbersThing)
HOST_RX_DEFINE_RXINIT(NativeNumbersThing, AcDbObject, 25, 76, 0, "NATIVENUMBERSTHING", "NATIVETEST_APP")

// Thousands of numbers, which its reader reads, then reads again from the middle, as a reader
// that looks back does; it fails unless both reads agree.
class NativeLookBackThing : public AcDbObject {
 public:
  HOST_RX_DECLARE_MEMBERS(NativeLookBackThing);
  std::vector<Adesk::Int32> numbers;

  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override {
    assertReadEnabled();
    AcDbObject::dwgOutFields(filer);
    filer->writeUInt32(static_cast<Adesk::UInt32>(numbers.size()));
    for (Adesk::Int32 v : numbers) filer->writeInt32(v);
    return filer->filerStatus();
  }
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override {
    assertWriteEnabled();
    AcDbObject::dwgInFields(filer);
    Adesk::UInt32 count = 0;
    filer->readUInt32(&count);
    numbers.assign(count, 0);
    for (Adesk::Int32& v : numbers) filer->readInt32(&v);
    const Adesk::Int64 half = count / 2;
    if (filer->seek(-half, 1) != Acad::eOk) return Acad::eDwgObjectImproperlyRead;
    for (std::size_t i = count - half; i < count; ++i) {
      Adesk::Int32 again = 0;
      if (filer->readInt32(&again) != Acad::eOk || again != numbers[i]) return Acad::eDwgObjectImproperlyRead;
    }
    return filer->filerStatus();
  }
};

HOST_RX_DEFINE_MEMBERS(NativeLookBackThing)
HOST_RX_DEFINE_RXINIT(NativeLookBackThing, AcDbObject, 25, 76, 0, "NATIVELOOKBACKTHING", "NATIVETEST_APP")

std::string write(AcDbDatabase& db) {
  std::string bytes, error;
  EXPECT_TRUE(writeNativeBuffer(db, bytes, error)) << error;
  return bytes;
}

std::unique_ptr<AcDbDatabase> read(const std::string& bytes, HostReadReport& report) {
  return readNativeBuffer(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), report);
}

AcDbObjectId addThing(AcDbDatabase& db, const char* key, int mode, AcDbObjectId reference) {
  auto* thing = new NativeTestThing();
  thing->mode = mode;
  thing->text = "Stab \xF8" "12";
  thing->value = 1.0 / 3.0;  // kept as its bits in every version, as is the line's start y
  thing->reference = reference;
  AcDbDictionary* named = nullptr;
  EXPECT_EQ(db.getNamedObjectsDictionary(named, AcDb::kForWrite), Acad::eOk);
  AcDbObjectId id;
  named->setAt(key, thing, id);
  thing->close();
  named->close();
  return id;
}

// Model space with a line on its own layer, an erased circle, and two records of the test
// class (one refers to the line).
struct Sample {
  std::unique_ptr<AcDbDatabase> db = std::make_unique<AcDbDatabase>();
  AcDbObjectId line, circle, thing;

  Sample() {
    db->setLtscale(2.5);
    db->setLuprec(2);
    AcDbLayerTable* layers = nullptr;
    db->getLayerTable(layers, AcDb::kForWrite);
    auto* walls = new AcDbLayerTableRecord();
    walls->setName("WALLS");
    AcDbObjectId wallsId;
    layers->add(wallsId, walls);
    walls->close();
    layers->close();
    auto* l = new AcDbLine(AcGePoint3d(1, std::sqrt(2.0), 0), AcGePoint3d(4, 6, 0));
    l->setLayer(wallsId);
    line = testsupport::appendEntityId(db->modelSpaceId(), l);
    circle = testsupport::appendEntityId(db->modelSpaceId(), new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 0, 1), 5));
    AcDbObject* c = nullptr;
    acdbOpenAcDbObject(c, circle, AcDb::kForWrite);
    c->erase();
    c->close();
    thing = addThing(*db, "THING", 0, line);
    addThing(*db, "OTHER", 0, AcDbObjectId());
  }
};

class NativeFile : public testing::Test {
 protected:
  void SetUp() override {
    NativeTestThing::rxInit();
    NativeRangeThing::rxInit();
    NativeNumbersThing::rxInit();
    NativeLookBackThing::rxInit();
  }
  void TearDown() override {
    if (NativeTestThing::desc()) deleteAcRxClass(NativeTestThing::desc());
    if (NativeRangeThing::desc()) deleteAcRxClass(NativeRangeThing::desc());
    if (NativeNumbersThing::desc()) deleteAcRxClass(NativeNumbersThing::desc());
    if (NativeLookBackThing::desc()) deleteAcRxClass(NativeLookBackThing::desc());
  }

  // The object of a handle in a database that was read.
  template <typename T>
  static T* at(AcDbDatabase& db, AcDbObjectId original) {
    AcDbObjectId id;
    if (db.getAcDbObjectId(id, false, original.handle()) != Acad::eOk) return nullptr;
    return dynamic_cast<T*>(id.hostObject());
  }

  static int countOf(AcDbDatabase& db, bool (*test)(AcDbObject*)) {
    int n = 0;
    for (AcDbObjectId id : db.hostObjectIds())
      if (id.hostObject() && test(id.hostObject())) ++n;
    return n;
  }
};

// The offset of the section with the tag, the nth of them; 0 when there is none.
std::size_t sectionOffset(const std::string& bytes, const char* tag, int nth) {
  for (std::size_t at = 20; at + 12 <= bytes.size();) {
    if (bytes.compare(at, 4, tag) == 0 && nth-- == 0) return at;
    std::uint32_t length = 0;
    std::memcpy(&length, bytes.data() + at + 4, 4);
    at += 12 + length;
  }
  return 0;
}

// The offset of the record of the handle, found by walking the records (the handle comes
// first: a varint from version 3 on, 8 bytes before).
std::size_t recordOffset(const std::string& bytes, AcDbHandle handle) {
  auto u32 = [&](std::size_t at) {
    std::uint32_t v = 0;
    std::memcpy(&v, bytes.data() + at, 4);
    return v;
  };
  const bool compact = bytes[16] >= 3;
  for (std::size_t at = 20; at + 20 <= bytes.size(); at += 12 + u32(at + 4)) {
    std::uint64_t h = 0;
    if (compact) {
      for (int shift = 0, i = 0; shift < 64; shift += 7, ++i) {
        const auto b = static_cast<std::uint8_t>(bytes[at + 12 + i]);
        h |= static_cast<std::uint64_t>(b & 0x7F) << shift;
        if ((b & 0x80) == 0) break;
      }
    } else {
      std::memcpy(&h, bytes.data() + at + 12, 8);
    }
    if (bytes.compare(at, 4, "OBJ ") == 0 && h == handle.value()) return at;
  }
  return 0;
}

// The CRC-32 of zip, bit by bit.
std::uint32_t zipCrc(const std::string& bytes, std::size_t from, std::size_t size) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = from; i < from + size; ++i) {
    crc ^= static_cast<std::uint8_t>(bytes[i]);
    for (int k = 0; k < 8; ++k) crc = (crc & 1) ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
  }
  return crc ^ 0xFFFFFFFFu;
}

// The bytes with one byte changed in the record at `record`, whose checksum is made again:
// the record reads as whole, only its fields are wrong.
std::string withByte(std::string bytes, std::size_t record, std::size_t offset, char byte) {
  bytes[offset] = byte;
  std::uint32_t size = 0;
  std::memcpy(&size, bytes.data() + record + 4, 4);
  const std::uint32_t crc = zipCrc(bytes, record + 12, size);
  std::memcpy(bytes.data() + record + 8, &crc, 4);
  return bytes;
}

// Where the items of the record at `record` begin (after its handle, class number and owner
// as varints, its flag byte and the varint length of the items where it has one), their
// length and where the flag byte lies.
std::size_t itemsOf(const std::string& bytes, std::size_t record, std::size_t* length = nullptr,
                    std::size_t* flags = nullptr) {
  std::size_t place = record + 12;
  const auto varint = [&] {
    std::uint64_t v = 0;
    for (int shift = 0;; shift += 7) {
      const auto b = static_cast<std::uint8_t>(bytes[place++]);
      v |= static_cast<std::uint64_t>(b & 0x7F) << shift;
      if ((b & 0x80) == 0) return v;
    }
  };
  varint();
  varint();
  varint();
  if (flags != nullptr) *flags = place;
  // From version 4 on, a record of items alone gives them no length: they fill it.
  const bool itemsAlone = bytes[16] >= 4 && (bytes[place] & 0x06) == 0;
  ++place;
  std::uint32_t recordSize = 0;
  std::memcpy(&recordSize, bytes.data() + record + 4, 4);
  const std::uint64_t size = itemsAlone ? record + 12 + recordSize - place : varint();
  if (length != nullptr) *length = static_cast<std::size_t>(size);
  return place;
}

std::string handleText(AcDbObjectId id) {
  char text[17];
  id.handle().getIntoAsciiBuffer(text);
  return text;
}

bool isThing(AcDbObject* obj) { return dynamic_cast<NativeTestThing*>(obj) != nullptr; }
bool isProxy(AcDbObject* obj) { return obj->isAProxy(); }

TEST_F(NativeFile, RoundTripKeepsObjectsAndWritesTheSameBytes) {
  Sample sample;
  const std::string first = write(*sample.db);
  HostReadReport report;
  std::unique_ptr<AcDbDatabase> db = read(first, report);
  ASSERT_TRUE(db);
  EXPECT_TRUE(report.ok()) << report.text();
  EXPECT_EQ(write(*db), first);

  EXPECT_EQ(db->ltscale(), 2.5);
  EXPECT_EQ(db->luprec(), 2);
  auto* line = at<AcDbLine>(*db, sample.line);
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->endPoint(), AcGePoint3d(4, 6, 0));
  EXPECT_EQ(line->ownerId(), db->modelSpaceId());
  EXPECT_FALSE(line->isErased());
  // Erased objects are not saved, as in DXF: the circle is gone, and so is its place in
  // model space.
  EXPECT_EQ(at<AcDbObject>(*db, sample.circle), nullptr);
  const auto* space = at<AcDbBlockTableRecord>(*db, sample.db->modelSpaceId());
  ASSERT_NE(space, nullptr);
  EXPECT_EQ(space->hostEntityIds(), std::vector<AcDbObjectId>{line->objectId()});
  auto* thing = at<NativeTestThing>(*db, sample.thing);
  ASSERT_NE(thing, nullptr);
  EXPECT_EQ(thing->text, "Stab \xF8" "12");
  EXPECT_EQ(thing->reference, line->objectId());

  AcDbLayerTable* layers = nullptr;
  ASSERT_EQ(db->getLayerTable(layers, AcDb::kForRead), Acad::eOk);
  AcDbObjectId walls;
  EXPECT_EQ(layers->getAt("WALLS", walls), Acad::eOk);
  layers->close();
  EXPECT_EQ(line->layerId(), walls);
}

TEST_F(NativeFile, ReadersThatAskForAProxyOrFailLeaveProxiesThatKeepTheRecord) {
  struct Case {
    int mode;
    bool reported;
  };
  for (Case c : {Case{1, false}, Case{2, true}, Case{3, true}}) {
    SCOPED_TRACE(c.mode);
    Sample sample;
    const AcDbObjectId odd = addThing(*sample.db, "ODD", c.mode, sample.line);
    const std::string first = write(*sample.db);
    HostReadReport report;
    std::unique_ptr<AcDbDatabase> db = read(first, report);
    ASSERT_TRUE(db);
    auto* proxy = at<AcDbProxyObject>(*db, odd);
    ASSERT_NE(proxy, nullptr);
    EXPECT_STREQ(proxy->originalClassName(), "NativeTestThing");
    EXPECT_EQ(proxy->proxyFlags(), 0x81);
    EXPECT_NE(at<NativeTestThing>(*db, sample.thing), nullptr);
    // A reader asking for a proxy gets a notice; one that fails is damage.
    EXPECT_EQ(report.damageCount(), c.reported ? 1u : 0u) << report.text();
    ASSERT_EQ(report.problems.size(), 1u) << report.text();
    if (c.reported) {
      EXPECT_EQ(report.problems[0].recordType, "NativeTestThing");
      char handle[17];
      odd.handle().getIntoAsciiBuffer(handle);
      EXPECT_EQ(report.problems[0].handle, handle);
    }
    EXPECT_EQ(write(*db), first);
  }
}

// A class name of the file is shown with its controls escaped wherever the report names it.
TEST_F(NativeFile, AClassNameWithAControlByteIsShownEscaped) {
  Sample sample;
  std::string bytes = write(*sample.db);
  // The class table and its copy behind the records.
  for (int copy = 0; copy < 2; ++copy) {
    const std::size_t table = sectionOffset(bytes, "CLAS", copy);
    const std::size_t name = bytes.find("NativeTestThing", table);
    ASSERT_NE(table, 0u);
    ASSERT_NE(name, std::string::npos);
    bytes = withByte(bytes, table, name + 6, '\x1b');
  }
  HostReadReport report;
  ASSERT_TRUE(read(bytes, report));
  const std::string text = report.text();
  EXPECT_NE(text.find("Native\\x1bestThing"), std::string::npos) << text;
  EXPECT_EQ(text.find('\x1b'), std::string::npos) << text;
}

TEST_F(NativeFile, ForeignAndNewerFilesAreRefusedWithAClearReason) {
  Sample sample;
  std::string newer = write(*sample.db);
  newer[16] = static_cast<char>(hostNativeFormatVersion + 1);
  struct Case {
    std::string bytes;
    const char* reason;
  };
  const Case cases[] = {
      {"0\nSECTION\n2\nHEADER\n", "not a cadhost drawing"},
      {"", "not a cadhost drawing"},
      {newer, "newer than this program reads"},
  };
  for (const Case& c : cases) {
    HostReadReport report;
    EXPECT_FALSE(read(c.bytes, report));
    ASSERT_EQ(report.problems.size(), 1u);
    EXPECT_NE(report.problems[0].message.find(c.reason), std::string::npos) << report.text();
  }
}

// A file of the current version from a newer writer may hold settings this build does not know:
// each is named in a notice and left out, and the rest reads as it came.
TEST_F(NativeFile, ASettingOfANewerWriterIsNamedInANotice) {
  Sample sample;
  const std::string good = write(*sample.db);
  const std::size_t head = sectionOffset(good, "HEAD", 0);
  const std::size_t name = good.find("PROXYGRAPHICS", head);
  ASSERT_NE(name, std::string::npos);
  const std::string newer = withByte(good, head, name + 12, '2');
  HostReadReport report;
  const auto db = read(newer, report);
  ASSERT_TRUE(db);
  EXPECT_TRUE(report.ok()) << report.text();
  ASSERT_EQ(report.noticeCount(), 1u) << report.text();
  EXPECT_NE(report.text().find("the setting \"PROXYGRAPHIC2\" is not one this build reads"), std::string::npos)
      << report.text();
  EXPECT_EQ(db->ltscale(), 2.5);
}

TEST_F(NativeFile, DamagedFilesAreReportedAndKeepEveryReadableRecord) {
  Sample sample;
  const std::string good = write(*sample.db);
  // Where the class table, its copy behind the records and the thing's record start.
  const std::size_t table = sectionOffset(good, "CLAS", 0), copy = sectionOffset(good, "CLAS", 1);
  const std::size_t thing = recordOffset(good, sample.thing.handle());
  ASSERT_NE(thing, 0u);
  ASSERT_NE(copy, 0u);

  struct Case {
    const char* name;
    std::string bytes;
    int things;   // test-class records kept
    bool lineKept;
  };
  auto flipped = [&](std::size_t at) {
    std::string b = good;
    b[at] = static_cast<char>(b[at] ^ 0x5A);
    return b;
  };
  const Case cases[] = {
      {"truncated before the end marker", good.substr(0, good.size() - 12), 2, true},
      {"truncated inside the last record", good.substr(0, copy - 5), 1, true},
      {"truncated inside the thing", good.substr(0, thing + 20), 0, true},
      {"flipped byte in the thing's payload", flipped(thing + 30), 1, true},
      {"flipped byte in the thing's length", flipped(thing + 5), 1, true},
      {"flipped byte in the thing's tag", flipped(thing), 1, true},
      {"flipped byte in the header", flipped(40), 2, true},
      {"flipped byte in the class table", flipped(table + 20), 2, true},
      {"flipped byte in the class table's tag", flipped(table), 2, true},
      {"flipped byte in the class table's copy", flipped(copy + 20), 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HostReadReport report;
    std::unique_ptr<AcDbDatabase> db = read(c.bytes, report);
    ASSERT_TRUE(db);
    EXPECT_FALSE(report.ok());
    EXPECT_EQ(countOf(*db, isThing), c.things) << report.text();
    EXPECT_EQ(countOf(*db, isProxy), 0);
    EXPECT_EQ(at<AcDbLine>(*db, sample.line) != nullptr, c.lineKept);
    // What was read can be written and read again without problems.
    HostReadReport again;
    EXPECT_TRUE(read(write(*db), again));
    EXPECT_TRUE(again.ok()) << again.text();
  }
}

// A record whose checksum holds but whose items do not decode is left out, and the report
// says which item is wrong and how.
TEST_F(NativeFile, DamagedItemsInAWholeRecordAreReportedItemByItem) {
  Sample sample;
  const std::string good = write(*sample.db);
  const std::size_t thing = recordOffset(good, sample.thing.handle());
  ASSERT_NE(thing, 0u);
  // The items: their count, then each item's tag and value.
  std::size_t length = 0;
  const std::size_t items = itemsOf(good, thing, &length);
  const auto count = static_cast<std::uint8_t>(good[items]);
  ASSERT_EQ(count, 9);  // owner, reactors, dictionary, extended data, then the thing's five
  ASSERT_EQ(good[items + 1], 17);  // the owner, a soft pointer
  const std::size_t text = good.find("Stab \xF8", items), chunk = items + length - 6;
  ASSERT_LT(text, items + length);
  ASSERT_EQ(good.substr(chunk, 2), std::string("\x0F\x04", 2));  // a chunk of 4 bytes, last

  const auto damaged = [&](std::size_t offset, char byte) { return withByte(good, thing, offset, byte); };
  const std::string itemsEnd = std::to_string(length - 6);
  const struct {
    const char* name;
    std::string bytes;
    std::string said;
  } cases[] = {
      {"a count beyond the bytes", damaged(items, 0x7F), "damaged item count"},
      {"one item fewer", damaged(items, 8), "6 bytes follow the last item at offset " + itemsEnd},
      {"a tag no type has", damaged(items + 1, 0x7F), "item 0 at offset 1: unknown type tag 127"},
      {"a number's form on a handle", damaged(items + 1, static_cast<char>(0x20 | 17)),
       "item 0 (SoftPointerId) at offset 1: damaged value or stream ends"},
      {"a zero byte in a text", damaged(text + 2, '\0'),
       "item 5 (String) at offset " + std::to_string(text - 2 - items) + ": text holds a zero byte"},
      {"a chunk longer than the items", damaged(chunk + 1, 5),
       "item 8 (BChunk) at offset " + itemsEnd + ": damaged value or stream ends"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HostReadReport report;
    std::unique_ptr<AcDbDatabase> db = read(c.bytes, report);
    ASSERT_TRUE(db);
    EXPECT_NE(report.text().find("damaged item stream (" + c.said + "); left out"), std::string::npos)
        << report.text();
    EXPECT_EQ(countOf(*db, isThing), 1);
    EXPECT_NE(at<AcDbLine>(*db, sample.line), nullptr);
  }
}

// A model space of thousands of entities, whose record holds an item for each: read whole and
// in order, and written again to the same bytes; damage deep in its items is named item by
// item as in any record, and costs only that record.
TEST_F(NativeFile, AModelSpaceOfThousandsOfEntitiesReadsWholeAndNamesItsDamage) {
  Sample sample;
  std::vector<AcDbObjectId> lines;
  for (int i = 0; i < 6000; ++i)
    lines.push_back(testsupport::appendEntityId(sample.db->modelSpaceId(),
                                                new AcDbLine(AcGePoint3d(i, 0, 0), AcGePoint3d(i, 1, 0))));
  const std::string good = write(*sample.db);
  {
    HostReadReport report;
    std::unique_ptr<AcDbDatabase> db = read(good, report);
    ASSERT_TRUE(db);
    EXPECT_TRUE(report.problems.empty()) << report.text();
    std::vector<AcDbHandle> listed;
    AcDbBlockTableRecord* space = nullptr;
    ASSERT_EQ(acdbOpenObject(space, db->modelSpaceId(), AcDb::kForRead), Acad::eOk);
    std::unique_ptr<AcDbBlockTableRecordIterator> it;
    {
      AcDbBlockTableRecordIterator* made = nullptr;
      space->newIterator(made);
      it.reset(made);
    }
    for (; !it->done(); it->step()) {
      AcDbObjectId id;
      it->getEntityId(id);
      listed.push_back(id.handle());
      AcDbObject* obj = id.hostObject();
      ASSERT_NE(obj, nullptr);
      EXPECT_EQ(obj->ownerId(), db->modelSpaceId());
    }
    space->close();
    ASSERT_EQ(listed.size(), lines.size() + 1);
    EXPECT_EQ(listed.front(), sample.line.handle());
    for (std::size_t i = 0; i < lines.size(); ++i) ASSERT_EQ(listed[i + 1], lines[i].handle()) << i;
    EXPECT_TRUE(write(*db) == good) << "written again differently";
  }

  // The item of an entity in the model space's record: its type tag, then its handle.
  const std::size_t record = recordOffset(good, sample.db->modelSpaceId().handle());
  ASSERT_NE(record, 0u);
  const std::size_t items = itemsOf(good, record);
  const auto itemOf = [&](AcDbObjectId id) {
    std::string pattern(1, static_cast<char>(HostDwgItemType::kHardOwnershipId));
    for (std::uint64_t h = id.handle().value();; h >>= 7) {
      pattern += static_cast<char>(h < 0x80 ? h : (h & 0x7F) | 0x80);
      if (h < 0x80) break;
    }
    return good.find(pattern, items);
  };
  const auto said = [&](AcDbObjectId id) {
    HostReadReport report;
    std::unique_ptr<AcDbDatabase> db = read(withByte(good, record, itemOf(id), 0x7F), report);
    EXPECT_TRUE(db);
    EXPECT_EQ(countOf(*db, [](AcDbObject* obj) { return dynamic_cast<AcDbLine*>(obj) != nullptr; }), 6001);
    return report.text();
  };
  // The first entity's item numbers the rest.
  const std::string first = said(lines[0]);
  const std::size_t number = first.find("damaged item stream (item ");
  ASSERT_NE(number, std::string::npos) << first;
  const std::size_t index = std::stoul(first.substr(number + 26));
  const std::size_t deep = itemOf(lines[5000]);
  EXPECT_NE(said(lines[5000]).find("damaged item stream (item " + std::to_string(index + 5000) + " at offset " +
                                   std::to_string(deep - items) + ": unknown type tag 127); left out"),
            std::string::npos);
}

// A reader may go back in a record of thousands of items and read it again.
TEST_F(NativeFile, AReaderGoesBackInARecordOfThousandsOfItems) {
  Sample sample;
  auto* thing = new NativeLookBackThing();
  for (Adesk::Int32 i = 0; i < 9000; ++i) thing->numbers.push_back(i * 7 - 3);
  AcDbObjectId id;
  ASSERT_EQ(sample.db->addAcDbObject(id, thing), Acad::eOk);
  thing->close();
  HostReadReport report;
  std::unique_ptr<AcDbDatabase> db = read(write(*sample.db), report);
  ASSERT_TRUE(db);
  EXPECT_TRUE(report.problems.empty()) << report.text();
  auto* back = at<NativeLookBackThing>(*db, id);
  ASSERT_NE(back, nullptr);
  ASSERT_EQ(back->numbers.size(), 9000u);
  EXPECT_EQ(back->numbers[8999], 8999 * 7 - 3);
}

// A number that is not finite is damage in any record, a module's or the host's, in the
// compact items and in those of the second version: the record is named and left out, the
// rest is read.
TEST_F(NativeFile, NumbersThatAreNotFiniteAreDamage) {
  Sample sample;
  const auto bitsOf = [](double v) {
    std::string bytes(8, '\0');
    std::memcpy(bytes.data(), &v, 8);
    return bytes;
  };
  // The file with the first number of the record replaced, its checksum made again.
  const auto replaced = [](std::string bytes, AcDbHandle handle, const std::string& from, const std::string& to) {
    const std::size_t record = recordOffset(bytes, handle);
    std::uint32_t length = 0;
    std::memcpy(&length, bytes.data() + record + 4, 4);
    const std::size_t at = bytes.find(from, record);
    EXPECT_LT(at, record + 12 + length);
    for (std::size_t i = 0; i < to.size() && at < bytes.size(); ++i) bytes = withByte(bytes, record, at + i, to[i]);
    return bytes;
  };
  for (const std::uint32_t version : {std::uint32_t{2}, std::uint32_t{3}, hostNativeFormatVersion}) {
    std::string good, error;
    ASSERT_TRUE(writeNativeBufferOfVersion(*sample.db, version, good, error)) << error;
    for (const double bad : {std::nan(""), -std::nan(""), HUGE_VAL, -HUGE_VAL}) {
      // The test record's number, and the y of the line's start point.
      for (const bool inLine : {false, true}) {
        SCOPED_TRACE("version " + std::to_string(version) + ", " + std::to_string(bad) + (inLine ? " in the line" : ""));
        const std::string bytes = inLine ? replaced(good, sample.line.handle(), bitsOf(std::sqrt(2.0)), bitsOf(bad))
                                         : replaced(good, sample.thing.handle(), bitsOf(1.0 / 3.0), bitsOf(bad));
        HostReadReport report;
        std::unique_ptr<AcDbDatabase> db = read(bytes, report);
        ASSERT_TRUE(db);
        EXPECT_NE(report.text().find("number is not finite"), std::string::npos) << report.text();
        EXPECT_NE(report.text().find(inLine ? "AcDbLine" : "NativeTestThing"), std::string::npos) << report.text();
        EXPECT_EQ(countOf(*db, isThing), inLine ? 2 : 1);
        EXPECT_EQ(at<AcDbLine>(*db, sample.line) == nullptr, inLine);
      }
    }
  }
}

// A record with the null handle, or with the handle of a record before it, is left out; the
// first record of a handle is kept.
TEST_F(NativeFile, RecordsWithoutAHandleOfTheirOwnAreLeftOut) {
  Sample sample;
  const std::string good = write(*sample.db);
  const std::size_t thing = recordOffset(good, sample.thing.handle());
  const std::size_t other = recordOffset(good, AcDbHandle(sample.thing.handle().value() + 1));
  ASSERT_NE(thing, 0u);
  ASSERT_GT(other, thing);  // the other thing, filed right after
  ASSERT_LT(static_cast<std::uint8_t>(good[thing + 12]), 0x80);  // a handle of one byte
  char handle[24];
  sample.thing.handle().getIntoAsciiBuffer(handle);
  const struct {
    const char* name;
    std::string bytes;
    std::string said;
  } cases[] = {
      {"the null handle", withByte(good, thing, thing + 12, 0), "NativeTestThing 0: the record has the null handle"},
      {"the handle before", withByte(good, other, other + 12, good[thing + 12]),
       std::string("NativeTestThing ") + handle + ": a second record with this handle; left out"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HostReadReport report;
    std::unique_ptr<AcDbDatabase> db = read(c.bytes, report);
    ASSERT_TRUE(db);
    EXPECT_NE(report.text().find(c.said), std::string::npos) << report.text();
    EXPECT_EQ(countOf(*db, isThing), 1);
  }
}

// Erased objects are not saved, whatever their writers write: an object that writes nothing at
// all (as one that converts an older record and erases itself does) leaves no record its reader
// would refuse. Files of earlier builds hold erased records; those are left out unread.
TEST_F(NativeFile, ErasedObjectsAreLeftOutOfTheFile) {
  Sample sample;
  const AcDbObjectId empty = addThing(*sample.db, "EMPTY", 5, AcDbObjectId());
  AcDbObject* object = nullptr;
  ASSERT_EQ(acdbOpenAcDbObject(object, empty, AcDb::kForWrite), Acad::eOk);
  ASSERT_EQ(object->erase(), Acad::eOk);
  object->close();
  const std::string bytes = write(*sample.db);
  EXPECT_EQ(recordOffset(bytes, empty.handle()), 0u);
  EXPECT_EQ(recordOffset(bytes, sample.circle.handle()), 0u);
  HostReadReport report;
  std::unique_ptr<AcDbDatabase> db = read(bytes, report);
  ASSERT_TRUE(db);
  EXPECT_TRUE(report.ok()) << report.text();
  EXPECT_EQ(countOf(*db, isProxy), 0);
  EXPECT_EQ(at<AcDbObject>(*db, empty), nullptr);
  AcDbDictionary* named = nullptr;
  ASSERT_EQ(db->getNamedObjectsDictionary(named, AcDb::kForRead), Acad::eOk);
  EXPECT_FALSE(named->has("EMPTY"));
  EXPECT_TRUE(named->has("OTHER"));
  named->close();
  EXPECT_EQ(write(*db), bytes);

  // An earlier build's file: the other thing's record marked erased, with a mode its reader
  // refuses.
  const AcDbHandle otherHandle(sample.thing.handle().value() + 1);
  const std::size_t other = recordOffset(bytes, otherHandle);
  ASSERT_NE(other, 0u);
  std::size_t flags = 0;
  const std::size_t items = itemsOf(bytes, other, nullptr, &flags);
  const std::size_t text = bytes.find("Stab \xF8", items);
  ASSERT_EQ(bytes.substr(text - 4, 2), std::string("\x04\x00", 2));  // the mode, an Int32 0
  std::string older = withByte(bytes, other, text - 3, 4);           // 2, zigzagged
  older = withByte(older, other, flags, 1);  // erased
  HostReadReport olderReport;
  db = read(older, olderReport);
  ASSERT_TRUE(db);
  EXPECT_TRUE(olderReport.ok()) << olderReport.text();
  EXPECT_EQ(countOf(*db, isThing), 1);
  EXPECT_EQ(countOf(*db, isProxy), 0);
}

// A damaged container record loses nothing it owned: a new container of its kind takes its
// handle, and with it what names it and what it owned. The report names it under the handle
// the rest of the file gives it, even when the damage hit the handle itself.
TEST_F(NativeFile, ADamagedContainerIsReplacedAndKeepsWhatItOwned) {
  Sample sample;
  AcDbDatabase& source = *sample.db;
  for (int i = 0; i < 3; ++i)
    testsupport::appendEntityId(source.modelSpaceId(), new AcDbLine(AcGePoint3d(i, 0, 0), AcGePoint3d(i, 1, 0)));
  testsupport::appendEntityId(source.paperSpaceId(), new AcDbLine(AcGePoint3d(), AcGePoint3d(1, 1, 0)));
  const std::string good = write(source);
  const struct {
    const char* name;
    AcDbObjectId container;
    std::size_t offset;  // of the byte flipped, from the record's start
  } cases[] = {
      {"model space's block record", source.modelSpaceId(), 20},
      {"the handle of model space's block record", source.modelSpaceId(), 12},
      {"paper space's block record", source.paperSpaceId(), 20},
      {"the layer table", source.layerTableId(), 20},
      {"the block table", source.blockTableId(), 20},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::size_t record = recordOffset(good, c.container.handle());
    ASSERT_NE(record, 0u);
    std::string bytes = good;
    bytes[record + c.offset] = static_cast<char>(bytes[record + c.offset] ^ 0x5A);
    HostReadReport report;
    std::unique_ptr<AcDbDatabase> db = read(bytes, report);
    ASSERT_TRUE(db);
    ASSERT_EQ(report.problems.size(), 2u) << report.text();
    for (const HostReadProblem& p : report.problems) EXPECT_EQ(p.handle, handleText(c.container)) << report.text();
    EXPECT_NE(report.text().find("in its place"), std::string::npos) << report.text();

    // Every entity is kept in its space, and each space with its layout.
    const struct {
      AcDbObjectId space;
      const char* name;
      std::size_t entities;
    } spaces[] = {{db->modelSpaceId(), "*Model_Space", 4}, {db->paperSpaceId(), "*Paper_Space", 1}};
    for (const auto& space : spaces) {
      const auto* block = dynamic_cast<const AcDbBlockTableRecord*>(space.space.hostObject());
      ASSERT_NE(block, nullptr) << space.name;
      EXPECT_EQ(block->hostName(), space.name);
      EXPECT_EQ(block->hostEntityIds().size(), space.entities) << space.name;
      const auto* layout = AcDbLayout::cast(block->getLayoutId().hostObject());
      ASSERT_NE(layout, nullptr) << space.name;
      EXPECT_EQ(layout->getBlockTableRecordId(), space.space) << space.name;
      AcDbObjectId listed;
      const auto* blocks = dynamic_cast<const AcDbBlockTable*>(db->blockTableId().hostObject());
      ASSERT_NE(blocks, nullptr);
      EXPECT_EQ(blocks->getAt(space.name, listed), Acad::eOk);
      EXPECT_EQ(listed, space.space);
    }
    const auto* layers = dynamic_cast<const AcDbLayerTable*>(db->layerTableId().hostObject());
    ASSERT_NE(layers, nullptr);
    AcDbObjectId walls;
    EXPECT_EQ(layers->getAt("WALLS", walls), Acad::eOk);
    EXPECT_EQ(at<AcDbLine>(*db, sample.line)->layerId(), walls);

    HostReadReport again;
    std::unique_ptr<AcDbDatabase> reread = read(write(*db), again);
    ASSERT_TRUE(reread);
    EXPECT_TRUE(again.ok()) << again.text();
  }
}

// A table record whose reader fails is left out, as the DXF reader leaves it out: a table
// lists records of its own kind only, never a proxy in the place of one.
TEST_F(NativeFile, ATableRecordThatDoesNotReadIsLeftOutOfItsTable) {
  Sample sample;
  auto* dashed = new AcDbLinetypeTableRecord();
  dashed->setName("DASHED");
  AcDbLinetypeTable* linetypes = nullptr;
  ASSERT_EQ(sample.db->getLinetypeTable(linetypes, AcDb::kForWrite), Acad::eOk);
  AcDbObjectId dashedId;
  ASSERT_EQ(linetypes->add(dashedId, dashed), Acad::eOk);
  dashed->close();
  linetypes->close();
  const std::string good = write(*sample.db);
  const std::size_t record = recordOffset(good, dashedId.handle());
  ASSERT_NE(record, 0u);
  const std::size_t items = itemsOf(good, record);
  ASSERT_EQ(good[items + 1], 17);  // the owner, a soft pointer
  // Filed as a plain handle, the owner no longer reads as the pointer the reader expects.
  HostReadReport report;
  std::unique_ptr<AcDbDatabase> db = read(withByte(good, record, items + 1, 16), report);
  ASSERT_TRUE(db);
  ASSERT_EQ(report.problems.size(), 1u) << report.text();
  EXPECT_EQ(report.problems[0].handle, handleText(dashedId));
  EXPECT_NE(report.problems[0].message.find("left out"), std::string::npos) << report.text();
  EXPECT_EQ(countOf(*db, isProxy), 0);
  const auto* table = dynamic_cast<const AcDbLinetypeTable*>(db->linetypeTableId().hostObject());
  ASSERT_NE(table, nullptr);
  AcDbObjectId found;
  EXPECT_EQ(table->getAt("DASHED", found, true), Acad::eKeyNotFound);
  EXPECT_EQ(table->getAt("Continuous", found), Acad::eOk);
  for (AcDbObjectId id : table->hostRecordIds())
    EXPECT_NE(AcDbLinetypeTableRecord::cast(id.hostObject()), nullptr) << handleText(id);
  HostReadReport again;
  EXPECT_TRUE(read(write(*db), again));
  EXPECT_TRUE(again.ok()) << again.text();
}

// A key a dictionary's record gives twice, in any letter case, is damage no writer files: the
// dictionary keeps the first entry (the record lists OTHER before THING), and the later one's
// object, which the dictionary owns and lists nowhere else, stays under a key of its own rather
// than owned by a dictionary that does not list it. An entry that names what the dictionary
// cannot hold, or the kept object again, is dropped, as the DXF reader drops it.
TEST_F(NativeFile, AKeyADictionaryGivesTwiceIsNamedAndLosesNoObject) {
  Sample sample;
  AcDbObjectId other;
  {
    AcDbDictionary* named = nullptr;
    ASSERT_EQ(sample.db->getNamedObjectsDictionary(named, AcDb::kForRead), Acad::eOk);
    ASSERT_EQ(named->getAt("OTHER", other), Acad::eOk);
    named->close();
  }
  const AcDbObjectId nod = sample.db->namedObjectsDictionaryId();
  const std::string good = write(*sample.db);
  const std::size_t record = recordOffset(good, nod.handle());
  ASSERT_NE(record, 0u);
  const std::size_t items = itemsOf(good, record);
  const std::size_t key = good.find("OTHER", items);
  ASSERT_LT(key, good.size());
  // The entry's object follows its key: a type tag, then the handle as a varint (one byte here).
  const std::size_t handle = key + 6;
  ASSERT_LT(other.handle().value(), 0x80u);
  ASSERT_EQ(static_cast<std::uint8_t>(good[handle]), other.handle().value());
  const std::string thingText = "NativeTestThing " + handleText(sample.thing);
  const std::string underTwoKeys = "; kept: the one naming NativeTestThing " + handleText(other) +
                                   "; kept under the key \"THING-2\": the one naming " + thingText;
  const struct {
    const char* name;
    const char* key;  // in the place of OTHER
    AcDbObjectId names;  // what the entry names in the place of OTHER's object
    std::string said;  // after the key's spellings
    AcDbObjectId thing, thing2;  // what THING and THING-2 then reach
  } cases[] = {
      {"the same letter case", "THING", other, underTwoKeys, other, sample.thing},
      {"another letter case", "thing", other, ", also as \"THING\"" + underTwoKeys, other, sample.thing},
      {"the same object again", "THING", sample.thing, "; kept: the one naming " + thingText +
                                                           "; dropped: the one naming it again",
       sample.thing, AcDbObjectId()},
      {"an entity first", "THING", sample.line, "; kept: the one naming " + thingText +
                                                    "; dropped: the one naming AcDbLine " + handleText(sample.line) +
                                                    ", which belongs elsewhere",
       sample.thing, AcDbObjectId()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bytes = good;
    for (int i = 0; i < 5; ++i) bytes = withByte(bytes, record, key + i, c.key[i]);
    ASSERT_LT(c.names.handle().value(), 0x80u);
    bytes = withByte(bytes, record, handle, static_cast<char>(c.names.handle().value()));
    HostReadReport report;
    std::unique_ptr<AcDbDatabase> db = read(bytes, report);
    ASSERT_TRUE(db);
    ASSERT_EQ(report.problems.size(), 1u) << report.text();
    EXPECT_EQ(report.damageCount(), 1u);
    EXPECT_EQ(report.problems[0].handle, handleText(nod));
    EXPECT_EQ(report.problems[0].message, "entry \"" + std::string(c.key) + "\" is given 2 times" + c.said)
        << report.text();
    const auto* named = AcDbDictionary::cast(db->namedObjectsDictionaryId().hostObject());
    ASSERT_NE(named, nullptr);
    AcDbObjectId id;
    EXPECT_EQ(named->getAt("THING", id), Acad::eOk);
    EXPECT_EQ(id.handle(), c.thing.handle());
    EXPECT_EQ(named->getAt("THING-2", id), c.thing2.isNull() ? Acad::eKeyNotFound : Acad::eOk);
    EXPECT_EQ(id.handle(), c.thing2.handle());
    HostReadReport again;
    EXPECT_TRUE(read(write(*db), again));
    EXPECT_TRUE(again.ok()) << again.text();
  }
}

// Among layouts, the one under its own name stands, as in a DXF file, though listed later; the
// other keeps its own name too.
TEST_F(NativeFile, ALayoutKeyGivenTwiceKeepsEachLayoutUnderItsName) {
  Sample sample;
  AcDbDatabase& source = *sample.db;
  const AcDbObjectId blockId =
      testsupport::addSymbolTableRecord(source.blockTableId(), new AcDbBlockTableRecord(), "*Paper_Space0");
  auto* layout = new AcDbLayout();
  layout->setLayoutName("Laxout1");  // listed before Layout1, and spelled so after one letter is changed
  layout->setTabOrder(2);
  layout->setBlockTableRecordId(blockId);
  AcDbDictionary* layouts = nullptr;
  ASSERT_EQ(acdbOpenObject(layouts, source.layoutDictionaryId(), AcDb::kForWrite), Acad::eOk);
  AcDbObjectId added, layout1;
  ASSERT_EQ(layouts->setAt("Laxout1", layout, added), Acad::eOk);
  ASSERT_EQ(layouts->getAt("Layout1", layout1), Acad::eOk);
  layout->close();
  layouts->close();
  AcDbBlockTableRecord* sheet = nullptr;
  ASSERT_EQ(acdbOpenObject(sheet, blockId, AcDb::kForWrite), Acad::eOk);
  sheet->setLayoutId(added);
  sheet->close();
  const std::string good = write(source);
  const std::size_t record = recordOffset(good, source.layoutDictionaryId().handle());
  ASSERT_NE(record, 0u);
  const std::size_t key = good.find("Laxout1", itemsOf(good, record));
  ASSERT_LT(key, good.size());
  HostReadReport report;
  std::unique_ptr<AcDbDatabase> db = read(withByte(good, record, key + 2, 'y'), report);
  ASSERT_TRUE(db);
  ASSERT_EQ(report.problems.size(), 1u) << report.text();
  EXPECT_EQ(report.problems[0].message, "entry \"Layout1\" is given 2 times; kept: the one naming the layout "
                                        "\"Layout1\" (" + handleText(layout1) + "); kept under the key \"Laxout1\": "
                                        "the one naming the layout \"Laxout1\" (" + handleText(added) + ")");
  const auto* listing = AcDbDictionary::cast(db->layoutDictionaryId().hostObject());
  ASSERT_NE(listing, nullptr);
  for (const AcDbObjectId& id : {layout1, added}) {
    const auto* kept = at<AcDbLayout>(*db, id);
    ASSERT_NE(kept, nullptr);
    const char* name = nullptr;
    kept->getLayoutName(name);
    AcDbObjectId listed;
    EXPECT_EQ(listing->getAt(name, listed), Acad::eOk) << name;
    EXPECT_EQ(listed, kept->objectId()) << name;
  }
}

TEST_F(NativeFile, EveryKindOfValueKeepsItsRangeInTheCompactRecords) {
  Sample sample;
  auto* range = new NativeRangeThing();
  range->reference = sample.line;
  AcDbDictionary* named = nullptr;
  ASSERT_EQ(sample.db->getNamedObjectsDictionary(named, AcDb::kForWrite), Acad::eOk);
  AcDbObjectId rangeId;
  named->setAt("RANGE", range, rangeId);
  range->close();
  named->close();
  const std::string bytes = write(*sample.db);
  HostReadReport report;
  std::unique_ptr<AcDbDatabase> db = read(bytes, report);
  ASSERT_TRUE(db);
  EXPECT_TRUE(report.ok()) << report.text();
  auto* back = at<NativeRangeThing>(*db, rangeId);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->reference.handle(), sample.line.handle());
}

// Every double comes back bit for bit in every version; from version 4 on, small integers,
// short decimals and angles of whole or decimal degrees take a few bytes, anything else its
// 8 bytes of bits.
TEST_F(NativeFile, EveryNumberComesBackBitForBitAndCommonOnesTakeFewBytes) {
  // Angles as the DXF reader makes them of degrees.
  const auto radians = [](double degrees) { return degrees * 3.141592653589793 / 180.0; };
  const auto bitsOf = [](double v) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &v, 8);
    return bits;
  };
  const auto fromBits = [](std::uint64_t bits) {
    double v = 0.0;
    std::memcpy(&v, &bits, 8);
    return v;
  };
  const double twoTo53 = 9007199254740992.0;
  // Each number, and the bytes it takes beyond its tag in a file of the current version.
  const struct {
    const char* name;
    double value;
    std::size_t bytes;
  } cases[] = {
      {"zero", 0.0, 0},
      {"negative zero", -0.0, 8},
      {"one", 1.0, 1},
      {"minus one", -1.0, 1},
      {"the largest one-byte integer", 63.0, 1},
      {"the least two-byte integer", 64.0, 2},
      {"the least negative one-byte integer", -64.0, 1},
      {"the largest two-byte integer", 8191.0, 2},
      {"the least three-byte integer", 8192.0, 3},
      {"the largest integer of 32 bits", 2147483647.0, 5},
      {"the least integer of 32 bits", -2147483648.0, 5},
      {"2^53, the largest integer a double holds exactly", twoTo53, 8},
      {"-2^53", -twoTo53, 8},
      {"2^53 + 2, beyond every integer form", twoTo53 + 2.0, 8},
      {"2^63", 9223372036854775808.0, 8},
      {"a tenth", 0.1, 1},
      {"minus a tenth", -0.1, 1},
      {"a short decimal", 123.456, 4},
      {"eight decimal places", 0.12345678, 5},
      {"nine decimal places", 0.123456789, 8},
      {"the next number after one", 1.0000000000000002, 8},
      {"an angle of ten degrees", radians(10.0), 2},
      {"an angle of minus ninety degrees", radians(-90.0), 2},
      {"an angle of 22.5 degrees", radians(22.5), 2},
      {"pi", 3.141592653589793, 2},
      {"a third", 1.0 / 3.0, 8},
      {"the square root of two", std::sqrt(2.0), 8},
      {"the least normal number", std::numeric_limits<double>::min(), 8},
      {"the least denormal", std::numeric_limits<double>::denorm_min(), 8},
      {"the largest denormal", fromBits(0x000FFFFFFFFFFFFFu), 8},
      {"the largest finite number", std::numeric_limits<double>::max(), 8},
      {"minus the largest finite number", -std::numeric_limits<double>::max(), 8},
      {"1e22, the largest exact power of ten", 1e22, 8},
      {"1e-9", 1e-9, 8},
  };
  const auto withNumbers = [](std::vector<double> numbers, bool asPoints) {
    auto db = std::make_unique<AcDbDatabase>();
    auto* thing = new NativeNumbersThing();
    thing->numbers = std::move(numbers);
    thing->asPoints = asPoints;
    AcDbDictionary* named = nullptr;
    EXPECT_EQ(db->getNamedObjectsDictionary(named, AcDb::kForWrite), Acad::eOk);
    AcDbObjectId id;
    named->setAt("NUMBERS", thing, id);
    thing->close();
    named->close();
    return std::make_pair(std::move(db), id);
  };
  const auto readBack = [&](AcDbDatabase& db, AcDbObjectId id, std::uint32_t version) {
    std::string bytes, error;
    EXPECT_TRUE(writeNativeBufferOfVersion(db, version, bytes, error)) << error;
    HostReadReport report;
    std::unique_ptr<AcDbDatabase> back = read(bytes, report);
    EXPECT_TRUE(back && report.ok()) << report.text();
    auto* thing = back ? at<NativeNumbersThing>(*back, id) : nullptr;
    return thing != nullptr ? thing->numbers : std::vector<double>();
  };
  const std::size_t zeroSize = write(*withNumbers({0.0}, false).first).size();
  std::vector<double> all;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto [db, id] = withNumbers({c.value}, false);
    EXPECT_EQ(write(*db).size() - zeroSize, c.bytes);
    const std::vector<double> back = readBack(*db, id, hostNativeFormatVersion);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(bitsOf(back[0]), bitsOf(c.value));
    all.push_back(c.value);
  }
  // All of them at once, as doubles and as the coordinates of points (whose forms share a
  // byte), in every version this build writes.
  while (all.size() % 3 != 0) all.push_back(-0.0);
  for (const std::uint32_t version : {std::uint32_t{2}, std::uint32_t{3}, hostNativeFormatVersion}) {
    for (const bool asPoints : {false, true}) {
      SCOPED_TRACE("version " + std::to_string(version) + (asPoints ? ", points" : ", doubles"));
      auto [db, id] = withNumbers(all, asPoints);
      const std::vector<double> back = readBack(*db, id, version);
      ASSERT_EQ(back.size(), all.size());
      for (std::size_t i = 0; i < all.size(); ++i) EXPECT_EQ(bitsOf(back[i]), bitsOf(all[i])) << "number " << i;
    }
  }
}

// The DXF groups kept with a record come back byte for byte, whatever their lines hold: the
// compact form takes integers, padded codes and numbers only where it gives them back exactly.
TEST_F(NativeFile, GroupsKeptFromDxfComeBackByteForByte) {
  Sample sample;
  const std::string lines[] = {
      "  0\nLINE\n  5\n2E\n330\n1F\n100\nAcDbEntity\n  8\nWALLS\n 10\n1\n 20\n2\n 11\n4.0\n 21\n6\n",
      "-0\n-17\n+5\n007\n     1\n1001\n0.1\n1e-05\n1E-05\n523.1234567890123\n-0.0\nnan\n 1.5\n1.50\n\n\n",
      std::string("J\x01\0\0" "100\r\nno line break at the end", 30),
      "",
      "99999999999999999999\n-99999999999999999999\n123456789012345\n1234567\n",
  };
  for (const std::string& groups : lines) {
    SCOPED_TRACE(groups);
    AcDbDatabase::HostKeptRecord kept;
    kept.groups = groups;
    kept.hostForm = 0xFEDCBA9876543210u;
    kept.following = groups + "\n  0\nSEQEND\n";
    sample.db->hostKeptRecords()[sample.line.handle()] = kept;
    HostReadReport report;
    std::unique_ptr<AcDbDatabase> db = read(write(*sample.db), report);
    ASSERT_TRUE(db);
    EXPECT_TRUE(report.ok()) << report.text();
    const auto back = db->hostKeptRecords().find(sample.line.handle());
    ASSERT_NE(back, db->hostKeptRecords().end());
    EXPECT_EQ(back->second.groups, kept.groups);
    EXPECT_EQ(back->second.hostForm, kept.hostForm);
    EXPECT_EQ(back->second.following, kept.following);
  }
}

// An earlier build wrote 68 (status) as 1 for every viewport that is on; its drawing of
// ezdxf's DXF (tests/shell/earlier-viewports.cdw) holds views numbered 4 and 5 with their
// statuses 3 and 2 and circle zoom 100 kept. A view unchanged when the drawing was written goes
// back to DXF as it came; one changed before (its fingerprint neither form's) gives the host's
// groups: its number as status and circle zoom 1000.
TEST_F(NativeFile, KeptViewportsOfAnEarlierBuildGoBackAsTheyCameUnlessChangedBefore) {
  HostReadReport report;
  std::unique_ptr<AcDbDatabase> earlier = readNativeFile(TRV_SOURCE_DIR "/tests/shell/earlier-viewports.cdw", report);
  ASSERT_TRUE(earlier);
  const auto changed = earlier->hostKeptRecords().find(AcDbHandle(0x33));
  ASSERT_NE(changed, earlier->hostKeptRecords().end());
  changed->second.hostForm ^= 1;
  std::unique_ptr<AcDbDatabase> db = read(write(*earlier), report);
  ASSERT_TRUE(db);
  EXPECT_TRUE(report.ok()) << report.text();
  std::string dxf, error;
  ASSERT_TRUE(writeDxfText(*db, dxf, error)) << error;
  const struct {
    const char* handle;
    const char* status;  // with the number after it
    const char* zoom;
  } viewports[] = {{"32", "\n 68\n3\n 69\n4\n", "\n 72\n100\n"}, {"33", "\n 68\n5\n 69\n5\n", "\n 72\n1000\n"}};
  for (const auto& viewport : viewports) {
    SCOPED_TRACE(viewport.handle);
    const std::size_t start = dxf.find(std::string("VIEWPORT\n  5\n") + viewport.handle + "\n");
    ASSERT_NE(start, std::string::npos);
    const std::string record = dxf.substr(start, dxf.find("\n  0\n", start) - start);
    EXPECT_NE(record.find(viewport.status), std::string::npos) << record;
    EXPECT_NE(record.find(viewport.zoom), std::string::npos) << record;
  }
}

// Older builds read version 2; this one reads it as well, and files it saves are of the
// current version and smaller.
TEST_F(NativeFile, FilesOfTheSecondVersionAreReadAndWrittenAgainCompactly) {
  Sample sample;
  std::string second, error;
  ASSERT_TRUE(writeNativeBufferOfVersion(*sample.db, 2, second, error)) << error;
  EXPECT_EQ(second[16], 2);
  HostReadReport report;
  std::unique_ptr<AcDbDatabase> db = read(second, report);
  ASSERT_TRUE(db);
  EXPECT_TRUE(report.ok()) << report.text();
  EXPECT_EQ(countOf(*db, isThing), 2);
  EXPECT_EQ(db->ltscale(), 2.5);
  auto* line = at<AcDbLine>(*db, sample.line);
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->endPoint(), AcGePoint3d(4, 6, 0));
  const std::string current = write(*db);
  EXPECT_EQ(current, write(*sample.db));
  EXPECT_LT(current.size(), second.size() * 3 / 4);
  EXPECT_FALSE(writeNativeBufferOfVersion(*sample.db, 1, second, error));
  EXPECT_FALSE(writeNativeBufferOfVersion(*sample.db, hostNativeFormatVersion + 1, second, error));
}

TEST_F(NativeFile, FilesOfTheFirstVersionWithoutTheClassTableCopyAreRead) {
  Sample sample;
  std::string first, error;
  ASSERT_TRUE(writeNativeBufferOfVersion(*sample.db, 2, first, error)) << error;
  const std::size_t copy = sectionOffset(first, "CLAS", 1);
  ASSERT_NE(copy, 0u);
  first.erase(copy, first.size() - 12 - copy);
  first[16] = 1;
  HostReadReport report;
  std::unique_ptr<AcDbDatabase> db = read(first, report);
  ASSERT_TRUE(db);
  EXPECT_TRUE(report.ok()) << report.text();
  EXPECT_EQ(countOf(*db, isThing), 2);
  EXPECT_NE(at<AcDbLine>(*db, sample.line), nullptr);
}

TEST_F(NativeFile, EveryRecordCarriesTheZipChecksumOfItsPayload) {
  ASSERT_EQ(zipCrc("123456789", 0, 9), 0xCBF43926u);
  // Texts of every length up to 300 and one of 5,000: payloads of every size, short and long.
  Sample sample;
  for (std::size_t length = 0; length <= 300; ++length) {
    const std::string text(length, static_cast<char>('a' + length % 26));
    testsupport::appendEntityId(sample.db->modelSpaceId(), new AcDbText(AcGePoint3d(0, length, 0), text.c_str()));
  }
  testsupport::appendEntityId(sample.db->modelSpaceId(), new AcDbText(AcGePoint3d(), std::string(5000, 'z').c_str()));
  const std::string bytes = write(*sample.db);
  std::size_t sections = 0, sizes = 0;
  std::set<std::uint32_t> seen;
  for (std::size_t at = 20; at + 12 <= bytes.size(); ++sections) {
    std::uint32_t length = 0, checksum = 0;
    std::memcpy(&length, bytes.data() + at + 4, 4);
    std::memcpy(&checksum, bytes.data() + at + 8, 4);
    ASSERT_LE(at + 12 + length, bytes.size());
    EXPECT_EQ(checksum, zipCrc(bytes, at + 12, length)) << "section " << sections << " of " << length << " bytes";
    sizes += seen.insert(length).second;
    at += 12 + length;
  }
  EXPECT_GT(sizes, 300u);
  HostReadReport report;
  EXPECT_TRUE(read(bytes, report)) << report.text();
  EXPECT_TRUE(report.ok()) << report.text();
}

TEST_F(NativeFile, ALargeDrawingIsWrittenInPiecesThatMakeTheSameFile) {
  // More than the megabyte a file is written in at a time.
  Sample sample;
  for (int i = 0; i < 40000; ++i)
    testsupport::appendEntityId(sample.db->modelSpaceId(),
                                new AcDbLine(AcGePoint3d(i * 0.37, 1.5, 0), AcGePoint3d(i * 0.37, -2.25, 0)));
  std::string bytes, error;
  ASSERT_TRUE(writeNativeBuffer(*sample.db, bytes, error)) << error;
  ASSERT_GT(bytes.size(), std::size_t{1} << 21);
  const std::string path = testing::TempDir() + "native-file-pieces-" + std::to_string(getpid()) + ".cdw";
  ASSERT_TRUE(writeNativeFile(*sample.db, path, error)) << error;
  const auto fileBytes = [&path, &bytes] {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    std::string read(bytes.size() + 1, '\0');
    read.resize(file != nullptr ? std::fread(read.data(), 1, read.size(), file) : 0);
    if (file != nullptr) std::fclose(file);
    return read;
  };
  EXPECT_TRUE(fileBytes() == bytes) << "file and buffer differ";

  // A record that fails after pieces have gone out leaves the file as it was, and no half.
  addThing(*sample.db, "LATE", 4, AcDbObjectId());
  EXPECT_FALSE(writeNativeFile(*sample.db, path, error));
  EXPECT_NE(error.find("writer threw"), std::string::npos) << error;
  EXPECT_TRUE(fileBytes() == bytes) << "the old file changed";
  const std::string temporaries = "." + std::filesystem::path(path).filename().string() + ".";
  for (const auto& entry : std::filesystem::directory_iterator(testing::TempDir()))
    EXPECT_NE(entry.path().filename().string().rfind(temporaries, 0), 0u) << entry.path();
  std::remove(path.c_str());
}

TEST_F(NativeFile, SavingReplacesTheFileWhole) {
  Sample sample;
  const std::string path = testing::TempDir() + "native-file-test-" + std::to_string(getpid()) + ".cdw";
  std::string error;
  ASSERT_TRUE(writeNativeFile(*sample.db, path, error)) << error;
  HostReadReport report;
  std::unique_ptr<AcDbDatabase> db = readNativeFile(path, report);
  ASSERT_TRUE(db);
  EXPECT_TRUE(report.ok()) << report.text();
  EXPECT_STREQ(db->originalFileName(), path.c_str());
  EXPECT_FALSE(writeNativeFile(*sample.db, testing::TempDir() + "no-such-folder/x.cdw", error));
  EXPECT_NE(error.find("cannot write"), std::string::npos);
  std::remove(path.c_str());

  HostReadReport missing;
  EXPECT_FALSE(readNativeFile(path, missing));
  EXPECT_NE(missing.text().find("cannot open"), std::string::npos);
}

}  // namespace
