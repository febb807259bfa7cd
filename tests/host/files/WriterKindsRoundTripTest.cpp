// Whatever a record puts in a file through any writer of the DXF or DWG filer, the file's
// reader gives back: values at and past 16 and 32 bits, Boolean writes of whole integers into
// 16-bit groups, reals, texts and references to handles past 32 bits.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "AcDbDatabase.h"
#include "AcDbDictionary.h"
#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "AcRxClass.h"
#include "AcUt.h"
#include "DxfFile.h"
#include "HostReadReport.h"
#include "NativeFile.h"

namespace {

// One enumerator for each filer writer under test. A new one needs a case in all four filer
// methods, and one in asWritten if its type is not compared as a plain double.
enum class Kind { kInt8, kInt16, kUInt16, kInt32, kUInt32, kBoolean, kBool, kDouble, kString, kReference };

// One row of the table. The constructor's defaults let a kReference row leave out the value and
// text, since what it writes comes from the object's target.
struct Written {
  Written(Kind k, int c, double v = 0.0, std::string t = "") : kind(k), code(c), value(v), text(std::move(t)) {}
  Kind kind;
  int code;  // DXF group; the DWG record uses the writer alone
  // A double holds every signed and unsigned 32-bit integer exactly, so one field serves all the
  // numeric kinds.
  double value;
  std::string text;
};

constexpr double kInt32Min = std::numeric_limits<Adesk::Int32>::min();
constexpr double kInt32Max = std::numeric_limits<Adesk::Int32>::max();

const std::vector<Written>& table() {
  // The row order is the layout of the record: all four filer methods walk this list, so a writer
  // and its reader stay in step. The values expose lost bits: cut to 16 signed bits, 70000 would
  // return as 4464, kInt32Max as -1 and the unsigned 65536 as 0.
  static const std::vector<Written> rows{
      {Kind::kInt8, 280, 127},          {Kind::kInt8, 280, -128},
      {Kind::kInt16, 70, 32767},        {Kind::kInt16, 70, -32768},
      {Kind::kUInt16, 70, 65535},       {Kind::kInt32, 90, kInt32Max},
      {Kind::kInt32, 90, kInt32Min},    {Kind::kUInt32, 90, 4294967295.0},
      {Kind::kUInt32, 90, 65536},       {Kind::kBoolean, 70, 70000},
      {Kind::kBoolean, 70, -70000},     {Kind::kBoolean, 70, kInt32Max},
      {Kind::kBoolean, 290, kInt32Min}, {Kind::kBoolean, 90, 4294967},
      {Kind::kBool, 290, 1},            {Kind::kBool, 290, 0},
      {Kind::kDouble, 40, 1e300},       {Kind::kDouble, 40, -0.1},
      {Kind::kString, 1, 0, "70000"},   {Kind::kReference, 340},
  };
  return rows;
}

// The value a reader of the kind sees, in the writer's own type.
double asWritten(Kind kind, double value) {
  // A row has to fit its kind's type, because converting an out-of-range double to an integer is
  // undefined in C++.
  switch (kind) {
    case Kind::kInt8: return static_cast<Adesk::Int8>(value);
    case Kind::kInt16: return static_cast<Adesk::Int16>(value);
    case Kind::kUInt16: return static_cast<Adesk::UInt16>(value);
    case Kind::kUInt32: return static_cast<Adesk::UInt32>(value);
    // A kBool row is compared unconverted and so must be 0 or 1: the DWG side writes value != 0,
    // and a 5 would come back as 1.
    default: return value;
  }
}

}  // namespace

// Files the table through the writers of each kind and keeps what its readers gave back.
class WriterKindsObject : public AcDbObject {
 public:
  HOST_RX_DECLARE_MEMBERS(WriterKindsObject);
  // What the kReference row writes. Reading leaves it alone and fills readTarget instead.
  AcDbObjectId target;
  // The numeric rows in table order, widened to double; texts and the reference are kept apart.
  std::vector<double> values;
  std::vector<std::string> texts;
  AcDbObjectId readTarget;

  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override {
    AcDbObject::dxfOutFields(filer);
    // dxfInFields looks for this same marker before it reads the rows, so the two strings must
    // change together.
    filer->writeString(AcDb::kDxfSubclass, "WriterKindsObject");
    for (const Written& w : table()) {
      const auto code = static_cast<AcDb::DxfCode>(w.code);
      switch (w.kind) {
        case Kind::kInt8: filer->writeInt8(code, static_cast<Adesk::Int8>(w.value)); break;
        case Kind::kInt16: filer->writeInt16(code, static_cast<Adesk::Int16>(w.value)); break;
        case Kind::kUInt16: filer->writeUInt16(code, static_cast<Adesk::UInt16>(w.value)); break;
        case Kind::kInt32: filer->writeInt32(code, static_cast<Adesk::Int32>(w.value)); break;
        case Kind::kUInt32: filer->writeUInt32(code, static_cast<Adesk::UInt32>(w.value)); break;
        // The cast goes to the integer type Adesk::Boolean and not to bool, so 70000 reaches the
        // writer whole instead of as 1.
        case Kind::kBoolean: filer->writeBoolean(code, static_cast<Adesk::Boolean>(w.value)); break;
        case Kind::kBool: filer->writeBool(code, static_cast<Adesk::Boolean>(w.value)); break;
        case Kind::kDouble: filer->writeDouble(code, w.value); break;
        case Kind::kString: filer->writeString(code, w.text.c_str()); break;
        case Kind::kReference: filer->writeObjectId(code, target); break;
      }
    }
    return filer->filerStatus();
  }

  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override {
    if (Acad::ErrorStatus es = AcDbObject::dxfInFields(filer); es != Acad::eOk) return es;
    if (!filer->atSubclassData("WriterKindsObject")) return Acad::eBadDxfSequence;
    // Without this a second read into the same object would append to the first one's results.
    clearRead();
    for (const Written& w : table()) {
      resbuf rb;
      // Checking the group code against the row makes a missing or extra group fail here where the
      // codes differ, instead of shifting later values into the wrong rows.
      if (filer->readItem(&rb) != Acad::eOk || rb.restype != w.code) return Acad::eBadDxfSequence;
      switch (w.kind) {
        case Kind::kInt8: values.push_back(static_cast<Adesk::Int8>(rb.resval.rint)); break;
        case Kind::kInt16: values.push_back(rb.resval.rint); break;
        // In a signed 16-bit rint 65535 is held as -1; the cast turns it back into 65535.
        case Kind::kUInt16: values.push_back(static_cast<Adesk::UInt16>(rb.resval.rint)); break;
        case Kind::kUInt32: values.push_back(static_cast<Adesk::UInt32>(rb.resval.rlong)); break;
        case Kind::kInt32:
        case Kind::kBoolean:
        // Booleans are taken from rlong even when the group is 70, because a 16-bit rint could not
        // hold 70000.
        case Kind::kBool: values.push_back(rb.resval.rlong); break;
        case Kind::kDouble: values.push_back(rb.resval.rreal); break;
        case Kind::kString: texts.emplace_back(rb.resval.rstring); break;
        case Kind::kReference: acdbGetObjectId(readTarget, rb.resval.rlname); break;
      }
    }
    return filer->filerStatus();
  }

  // The DWG record carries no group codes from the table, so nothing but the order and type of the
  // calls tells dwgInFields what comes next.
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override {
    AcDbObject::dwgOutFields(filer);
    for (const Written& w : table()) {
      switch (w.kind) {
        case Kind::kInt8: filer->writeInt8(static_cast<Adesk::Int8>(w.value)); break;
        case Kind::kInt16: filer->writeInt16(static_cast<Adesk::Int16>(w.value)); break;
        case Kind::kUInt16: filer->writeUInt16(static_cast<Adesk::UInt16>(w.value)); break;
        case Kind::kInt32: filer->writeInt32(static_cast<Adesk::Int32>(w.value)); break;
        case Kind::kUInt32: filer->writeUInt32(static_cast<Adesk::UInt32>(w.value)); break;
        case Kind::kBoolean: filer->writeBoolean(static_cast<Adesk::Boolean>(w.value)); break;
        case Kind::kBool: filer->writeBool(w.value != 0); break;
        case Kind::kDouble: filer->writeDouble(w.value); break;
        case Kind::kString: filer->writeString(w.text.c_str()); break;
        case Kind::kReference: filer->writeHardPointerId(target); break;
      }
    }
    return filer->filerStatus();
  }

  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override {
    if (Acad::ErrorStatus es = AcDbObject::dwgInFields(filer); es != Acad::eOk) return es;
    clearRead();
    for (const Written& w : table()) {
      switch (w.kind) {
        case Kind::kInt8: values.push_back(read<Adesk::Int8>(filer, &AcDbDwgFiler::readInt8)); break;
        case Kind::kInt16: values.push_back(read<Adesk::Int16>(filer, &AcDbDwgFiler::readInt16)); break;
        case Kind::kUInt16: values.push_back(read<Adesk::UInt16>(filer, &AcDbDwgFiler::readUInt16)); break;
        case Kind::kInt32: values.push_back(read<Adesk::Int32>(filer, &AcDbDwgFiler::readInt32)); break;
        case Kind::kUInt32: values.push_back(read<Adesk::UInt32>(filer, &AcDbDwgFiler::readUInt32)); break;
        case Kind::kBoolean: values.push_back(read<Adesk::Boolean>(filer, &AcDbDwgFiler::readBoolean)); break;
        case Kind::kBool: values.push_back(read<bool>(filer, &AcDbDwgFiler::readBool)); break;
        case Kind::kDouble: values.push_back(read<double>(filer, &AcDbDwgFiler::readDouble)); break;
        // The filer hands over an allocated string, which is copied before acad_free releases it.
        // A null stands for an empty text, since std::string cannot be built from a null pointer.
        case Kind::kString: {
          char* text = nullptr;
          filer->readString(&text);
          texts.emplace_back(text != nullptr ? text : "");
          acad_free(text);
          break;
        }
        case Kind::kReference: {
          AcDbHardPointerId id;
          filer->readHardPointerId(&id);
          readTarget = id;
          break;
        }
      }
    }
    return filer->filerStatus();
  }

 private:
  template <typename T>
  static T read(AcDbDwgFiler* filer, Acad::ErrorStatus (AcDbDwgFiler::*reader)(T*)) {
    // Starting from zero gives a defined result if the reader stores nothing. The reader's own
    // status is dropped here; dwgInFields returns the filer's status at the end.
    T value{};
    (filer->*reader)(&value);
    return value;
  }
  void clearRead() {
    values.clear();
    texts.clear();
    readTarget = AcDbObjectId::kNull;
  }
};
HOST_RX_DEFINE_MEMBERS(WriterKindsObject)
HOST_RX_DEFINE_RXINIT(WriterKindsObject, AcDbObject, 25, 76, 0, "TEST_WRITER_KINDS", "TEST_WRITER_APP")

namespace {

// A drawing with the object in the named-objects dictionary, referring to a dictionary whose
// handle needs more than 32 bits.
std::unique_ptr<AcDbDatabase> drawing() {
  // The class has to be registered before a reader can create its objects by name; both tests call
  // drawing() before they read.
  WriterKindsObject::rxInit();
  auto db = std::make_unique<AcDbDatabase>();
  AcDbObjectId farId;
  // The handle takes 37 bits; cut to 32 it would be 0x34567890. EXPECT is used because ASSERT
  // cannot return from a function that yields a value.
  EXPECT_EQ(db->hostAddObjectWithHandle(farId, new AcDbDictionary(), AcDbHandle(0x1234567890ull)), Acad::eOk);
  auto* object = new WriterKindsObject();
  object->target = farId;
  AcDbDictionary* named = nullptr;
  EXPECT_EQ(db->getNamedObjectsDictionary(named, AcDb::kForWrite), Acad::eOk);
  AcDbObjectId id;
  EXPECT_EQ(named->setAt("WRITER_KINDS", object, id), Acad::eOk);
  object->close();
  named->close();
  // The far dictionary gets no entry in the named-objects dictionary, so its owner is set by hand.
  farId.hostObject()->setOwnerId(named->objectId());
  return db;
}

// Returns the first object that was read back as the real class, or null if there is none. The
// database keeps ownership, so the pointer is good only while db lives.
const WriterKindsObject* readBack(const AcDbDatabase& db) {
  for (AcDbObjectId id : db.hostObjectIds())
    if (const auto* object = dynamic_cast<const WriterKindsObject*>(id.hostObject())) return object;
  return nullptr;
}

void expectEverythingBack(const AcDbDatabase& db, const HostReadReport& report) {
  EXPECT_EQ(report.text(), "");
  const WriterKindsObject* object = readBack(db);
  ASSERT_NE(object, nullptr) << report.text();
  std::vector<double> expected;
  for (const Written& w : table())
    if (w.kind != Kind::kString && w.kind != Kind::kReference) expected.push_back(asWritten(w.kind, w.value));
  // The comparison is exact, so -0.1 and 1e300 must survive the DXF text without losing a digit
  // that matters.
  EXPECT_EQ(object->values, expected);
  EXPECT_EQ(object->texts, std::vector<std::string>{"70000"});
  // Handles are compared because object ids belong to one database and the drawing was read into
  // another.
  EXPECT_EQ(object->readTarget.handle(), AcDbHandle(0x1234567890ull));
}

}  // namespace

TEST(WriterKindsRoundTrip, EveryDxfWriterReadsBackFromTheFile) {
  auto db = drawing();
  std::string text, error;
  ASSERT_TRUE(writeDxfText(*db, text, error)) << error;
  HostReadReport report;
  auto again = readDxfText(text, report);
  ASSERT_NE(again, nullptr);
  expectEverythingBack(*again, report);
}

TEST(WriterKindsRoundTrip, EveryDwgWriterReadsBackFromTheNativeFile) {
  auto db = drawing();
  std::string bytes, error;
  ASSERT_TRUE(writeNativeBuffer(*db, bytes, error)) << error;
  HostReadReport report;
  // The size is passed along because the buffer is binary and may contain zero bytes.
  auto again = readNativeBuffer(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), report);
  ASSERT_NE(again, nullptr);
  expectEverythingBack(*again, report);
}
