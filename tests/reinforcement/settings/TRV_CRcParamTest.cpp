// The reinforcement parameters: one instance per drawing, the companion's part in them, the
// holder object in the named-objects dictionary, and the record in DWG and DXF at every
// stored version.
#include "TRV_CRcParam.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "AcDbDatabase.h"
#include "AcDbDictionary.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbProxyObject.h"
#include "AcRxClass.h"
#include "DxfFile.h"
#include "HostDwgItemFiler.h"
#include "HostDxfItemFiler.h"
#include "HostMessageBoxes.h"
#include "HostReadReport.h"
#include "NativeFile.h"
#include "RecordingReinforcement.h"
#include "TRV_CDictRcParam.h"
#include "trv_barfunctions.h"

namespace {

// The DXF writer below names its group numbers as plain integers, and the filer takes the
// enumeration, so this cast bridges the two.
constexpr AcDb::DxfCode code(int value) { return static_cast<AcDb::DxfCode>(value); }

// Gives each test a new, empty database as the working drawing. The parameters belong to a
// database, so a test starts from the defaults whatever the test before it has set.
class RcParamTest : public testing::Test {
 protected:
  void SetUp() override {
    host::MessageBoxes::reset();
    // The holder class must be registered and the class hierarchy rebuilt before a database is
    // made, because cast() and the filing of the holder look the class up at run time.
    TRV_CDictRcParam::rxInit();
    acrxBuildClassHierarchy();
    m_previous = acdbHostApplicationServices()->workingDatabase();
    m_db = new AcDbDatabase();
    acdbHostApplicationServices()->setWorkingDatabase(m_db);
  }
  void TearDown() override {
    delete m_db;
    // The working database is a setting of the whole process. Putting the earlier one back keeps
    // the next test from starting with a pointer to the database deleted here.
    acdbHostApplicationServices()->setWorkingDatabase(m_previous);
    host::MessageBoxes::reset();
  }

  // Boxes other than the one-time warning about older records.
  static std::size_t assertionBoxes() {
    // The comparison is with the exact flag combination, so a box that carries a further flag or
    // another icon counts as an assertion box.
    std::size_t count = 0;
    for (const auto& box : host::MessageBoxes::log())
      count += box.type != (MB_OK | MB_ICONEXCLAMATION);
    return count;
  }

  // The holder under "TRV_RCPARAMDICT" / "TRV_RCPARAMETERS", null when there is none.
  static AcDbObjectId holderId(AcDbDatabase& db) {
    // Both ids start out null, and every early return hands back the null id. Callers can
    // therefore treat a missing dictionary and a missing entry alike.
    AcDbDictionary* named = nullptr;
    AcDbObjectId dictionaryId, id;
    if (db.getNamedObjectsDictionary(named, AcDb::kForRead) != Acad::eOk) return id;
    named->getAt("TRV_RCPARAMDICT", dictionaryId);
    named->close();
    AcDbDictionary* dictionary = nullptr;
    // The result of getAt above is not looked at: without the entry the dictionary id stays null,
    // opening it fails here, and the function returns null.
    if (acdbOpenObject(dictionary, dictionaryId, AcDb::kForRead) != Acad::eOk) return id;
    dictionary->getAt("TRV_RCPARAMETERS", id);
    dictionary->close();
    return id;
  }

  AcDbDatabase* m_previous = nullptr;
  AcDbDatabase* m_db = nullptr;
};

// ---- one instance per drawing ----

TEST_F(RcParamTest, EachDrawingHasOneInstanceWithTheDefaults) {
  // A null database stands for the working drawing, which is why this pointer must equal the one
  // asked for with m_db and those of the two free functions.
  const TRV_CRcParam* param = TRV_CRcParam::instance(nullptr);
  EXPECT_EQ(param, TRV_CRcParam::instance(m_db));
  EXPECT_EQ(param, trvGetRcParam());
  EXPECT_EQ(param, trvGetRcParamNc());
  AcDbDatabase other;
  EXPECT_NE(TRV_CRcParam::instance(&other), param);

  TRV_CRcParam* p = TRV_CRcParam::instanceNc(nullptr);
  EXPECT_EQ(p->getCountMode(), 0);
  EXPECT_STREQ(p->getCountVar(), "1");
  EXPECT_STREQ(p->getPrefixSub(), ".");
  EXPECT_STREQ(p->getCountVarSub(), "1");
  EXPECT_EQ(p->getEqualEnd(), 1.0);
  EXPECT_EQ(p->getEqualMid(), 0.5);
  EXPECT_EQ(p->getSimEnd(), 5.0);
  EXPECT_EQ(p->getLayDist(), 0.5);
  EXPECT_EQ(p->getRndLimit(), 0.1);
  EXPECT_EQ(p->getMaxBarLength(), 18.0);
  EXPECT_EQ(p->getHookAngle(), 0.523598776);
  EXPECT_EQ(p->getDrawAllBars(), 1);
  EXPECT_EQ(p->getNrBarsDispl(2), 2);
  EXPECT_EQ(p->getGroupList(), std::set<CString>{""});
  EXPECT_EQ(p->getBMGridCell(), AcGePoint2d(4, 3));
  EXPECT_STREQ(p->getBMGridLayer(), "T__STST");
  // A new instance starts with 1 here, while reading a record older than version 402 leaves 0.
  // Defaults and the results of old records are therefore checked separately, here and in
  // expectReadAsVersion.
  EXPECT_EQ(p->getDIN1045(), 1);
  EXPECT_EQ(p->getLinLay2InsideCut(), 1);
  EXPECT_EQ(p->getDelWithExAll(), 1);
  EXPECT_EQ(p->getCPRMShowFrame(), 1);
  EXPECT_EQ(p->getCPRMAddition(), 20.0);
  EXPECT_EQ(p->getDim4AcuteAngle(), 1);
  EXPECT_EQ(p->getDispBV3Diam0(), 1);
  EXPECT_EQ(p->get152Display(), 0);
  EXPECT_EQ(p->getVEOptimizeNew(), 0);
  EXPECT_EQ(p->getLoLue().m_Values[5], 3);
  EXPECT_EQ(p->getLoLue().m_Real, 1.0);
  EXPECT_EQ(p->getLolue1045().m_Real3, 500.0);
  EXPECT_EQ(p->getInitDone(), 0);
  EXPECT_EQ(p->getStringIndex(), -1);
  // With a supply length of 0.0 this getter gives the maximum bar length, 18.0. A supply length of
  // 12.0 takes its place, and setting 0.0 again brings 18.0 back.
  EXPECT_EQ(p->getMaxVeBarLength(), 18.0);
  p->setCPRMSupplyLength(12.0);
  EXPECT_EQ(p->getMaxVeBarLength(), 12.0);
  p->setCPRMSupplyLength(0.0);
  EXPECT_EQ(p->getMaxVeBarLength(), 18.0);
}

// destroy() takes no database and works on the working drawing. The instance asked for afterwards
// is a new one, seen from its empty prefix after "P" had been set, so the pointer held in first is
// not used again.
TEST_F(RcParamTest, DestroyDropsOnlyTheWorkingDrawingsInstance) {
  TRV_CRcParam::destroy();  // none yet: nothing happens
  TRV_CRcParam* first = TRV_CRcParam::instanceNc(nullptr);
  first->setPrefix("P");
  TRV_CRcParam::destroy();
  EXPECT_TRUE(TRV_CRcParam::instance(nullptr)->getPrefix().IsEmpty());
}

// Counts how often the companion is called. Without a handler nothing runs init(), so the first
// access gives two calls and the second a third. With a handler that runs init(), two accesses
// give one call.
TEST_F(RcParamTest, TheCompanionIsOfferedNewParametersUntilItInitialisesThem) {
  companion::InstalledBarMark barMark;
  companion::InstalledViewObject viewObject;
  // A companion that does not initialise: offered at creation and again on every access.
  TRV_CRcParam::instance(nullptr);
  // The one access above already yields two calls, the offer at creation and the offer of the
  // access itself.
  EXPECT_EQ(barMark.count("initRcParam"), 2);
  TRV_CRcParam::instance(nullptr);
  EXPECT_EQ(barMark.count("initRcParam"), 3);
  EXPECT_TRUE(viewObject.calls().empty());

  // One that fills in and places the holder: offered once only.
  AcDbDatabase other;
  barMark.clear();
  barMark.onInitRcParam = [](TRV_CRcParam* param) {
    param->setPrefix("POS");
    param->init();
  };
  // A null database follows the working drawing, so the other drawing has to be the working one
  // while its parameters are made. The fixture's drawing is put back before the write accesses
  // below, whose announcement depends on which drawing is working.
  acdbHostApplicationServices()->setWorkingDatabase(&other);
  const TRV_CRcParam* param = TRV_CRcParam::instance(nullptr);
  TRV_CRcParam::instance(nullptr);
  acdbHostApplicationServices()->setWorkingDatabase(m_db);
  EXPECT_EQ(barMark.count("initRcParam"), 1);
  EXPECT_STREQ(param->getPrefix(), "POS");
  EXPECT_FALSE(holderId(other).isNull());

  // Writing access to the working drawing's parameters is announced; to another's not.
  TRV_CRcParam::instanceNc(nullptr);
  TRV_CRcParam::instanceNc(&other);
  // Of the two write accesses the one with the null database is counted. The earlier reads through
  // instance() had left the log of the view object empty, so the total is 1.
  EXPECT_EQ(viewObject.count("assertRcParamWrite"), 1);
}

// Runs init() three times: on a drawing without a holder, on one that has a holder, and on one
// whose entry holds a proxy. The ids tell whether the entry was kept or exchanged.
TEST_F(RcParamTest, InitPlacesOneHolderAndReplacesAProxy) {
  TRV_CRcParam* param = TRV_CRcParam::instanceNc(nullptr);
  param->init();
  EXPECT_EQ(param->getInitDone(), 1);
  const AcDbObjectId first = holderId(*m_db);
  ASSERT_FALSE(first.isNull());
  AcDbObject* holder = nullptr;
  ASSERT_EQ(acdbOpenAcDbObject(holder, first, AcDb::kForRead), Acad::eOk);
  EXPECT_NE(TRV_CDictRcParam::cast(holder), nullptr);
  holder->close();
  // A second init() must find the holder already placed and keep it; a new id here would mean that
  // references to the old holder go stale.
  param->init();
  EXPECT_EQ(holderId(*m_db), first);

  // An entry that holds another object than a holder of this class stays; a proxy goes.
  AcDbDictionary* named = nullptr;
  ASSERT_EQ(m_db->getNamedObjectsDictionary(named, AcDb::kForRead), Acad::eOk);
  AcDbObjectId dictionaryId;
  named->getAt("TRV_RCPARAMDICT", dictionaryId);
  named->close();
  AcDbDictionary* dictionary = nullptr;
  // The dictionary is opened for writing because its entry is exchanged by hand: the real holder
  // is taken out and a proxy stored under the same key.
  ASSERT_EQ(acdbOpenObject(dictionary, dictionaryId, AcDb::kForWrite), Acad::eOk);
  ASSERT_EQ(dictionary->remove("TRV_RCPARAMETERS"), Acad::eOk);
  auto* proxy = new AcDbProxyObject();
  AcDbObjectId proxyId;
  ASSERT_EQ(dictionary->setAt("TRV_RCPARAMETERS", proxy, proxyId), Acad::eOk);
  // setAt leaves the new object open. Both the proxy and the dictionary have to be closed before
  // init(), which must open them itself to replace the entry.
  proxy->close();
  dictionary->close();
  param->init();
  const AcDbObjectId replaced = holderId(*m_db);
  // A different id alone would not prove the exchange, so the new entry is also opened and cast to
  // the holder class.
  EXPECT_NE(replaced, proxyId);
  ASSERT_EQ(acdbOpenAcDbObject(holder, replaced, AcDb::kForRead), Acad::eOk);
  EXPECT_NE(TRV_CDictRcParam::cast(holder), nullptr);
  holder->close();
  EXPECT_EQ(assertionBoxes(), 0u);
}

// ---- the record ----

// The records below store values different from the defaults and from what an older record
// leaves, so that each field shows whether its item was read.
constexpr double kStoredHook = 1.0;

// The block as the record stores it: the arrow update, the S1 count and the VE switch on,
// the BV3 display off, the 152 display off.
std::string storedBlock(int length = TRV_CRcParam::kBlockSize) {
  // Starts from zeros, so whatever is not put in below is stored as 0. That is how the BV3 display
  // comes to be off here although its default is 1.
  std::string bytes(TRV_CRcParam::kBlockSize, '\0');
  // Copies the four bytes of the value to a byte offset, which needs no alignment of the string's
  // buffer.
  const auto put = [&bytes](int offset, Adesk::Int32 value) { std::memcpy(&bytes[offset], &value, 4); };
  put(TRV_CRcParam::kArrowUpdate, 1);
  put(TRV_CRcParam::kS1NewCount, 1);
  put(TRV_CRcParam::kVEOptimizeNew, 1);
  put(TRV_CRcParam::kLoLue, 9);
  // The fields are placed in the full block first and the block is cut afterwards, so the offsets
  // above stay within the buffer even for a length of 1.
  bytes.resize(static_cast<std::size_t>(length));
  return bytes;
}

// Records that end in a fault: cut short after the labels, a text where a real belongs, or a
// negative or huge count.
enum class Damage { kNone, kCutShort, kWrongKind, kNegativeGroups, kNegativeStrings, kHugeStrings };

// A record of version v in the layout that version was written in, with the stored values.
void writeRecord(HostDwgItemFiler& f, int v, int blockLength = TRV_CRcParam::kBlockSize,
                 Damage damage = Damage::kNone) {
  // The version number comes first because it decides the layout of what follows. The second
  // number is written once more as the last item of a complete record.
  f.writeInt32(v);
  f.writeInt32(12345663);
  f.writeInt16(1);
  f.writeInt16(1);
  for (const char* text : {"P", "7", "S", "-", "a", "x"}) f.writeString(text);
  if (damage == Damage::kCutShort) return;
  // The damaged records are written as version 807, whose next item after the labels is a real, so
  // a text at this place is of the wrong kind.
  if (damage == Damage::kWrongKind) {
    f.writeString("not a real");
    return;
  }
  // Two texts that records before version 116 carry. They are in the way of the reals that follow,
  // so a reader that left them out would meet a text where it needs a number.
  if (v < 116) {
    f.writeString("old1");
    f.writeString("old2");
  }
  if (v >= 600) {
    f.writeDouble(2.0);
    f.writeDouble(0.25);
  }
  // From version 600 on a fifth real follows these four. A record of 599 goes straight on with
  // 0.75, and the sum for the rest then keeps its default 1.0.
  for (double value : {6.0, 1.5, 2.5, 3.0}) f.writeDouble(value);
  if (v >= 600) f.writeDouble(3.5);
  f.writeDouble(0.75);
  f.writeDouble(0.2);
  if (v < 600) f.writeBoolean(1);
  if (v >= 114) f.writeDouble(12.0);
  if (v >= 603) f.writeDouble(kStoredHook);
  if (v >= 112) {
    f.writeBoolean(0);
    // Three counts for the indexes 0 to 2, so index 1 reads back as 6.
    for (Adesk::Int32 count : {5, 6, 7}) f.writeInt32(count);
  }
  if (v >= 600) f.writeBoolean(1);
  if (damage == Damage::kNegativeGroups) {
    f.writeInt16(-1);
    return;
  }
  if (v >= 300) {
    // The count covers the group names alone. The third text is the current group, so the 2 here
    // is followed by three texts.
    f.writeInt16(2);
    f.writeString("G1");
    f.writeString("G2");
    f.writeString("G1");
  }
  if (v >= 400) {
    f.writePoint2d(AcGePoint2d(7, 8));
    f.writeBoolean(1);
    f.writeString("L");
  }
  if (v >= 402) {
    f.writeInt16(11);
    f.writeInt16(12);
    f.writeDouble(13.0);
    for (Adesk::Int16 value : {14, 15}) f.writeInt16(value);
    f.writeDouble(16.0);
    f.writeInt16(17);
    f.writeBoolean(1);
    f.writeInt16(19);
    // These two items, new in version 709, stand in the middle of the group and not at its end.
    // For a record of 708 the reader must go directly from the 19 to the one-byte chunk.
    if (v >= 709) {
      f.writeBoolean(1);
      f.writeDouble(21.0);
    }
    const char reserved = 0;
    f.writeBChunk({1, const_cast<char*>(&reserved)});
    f.writeInt16(5);
  }
  // The order of these switches is not the order of their versions: the item of 804 stands before
  // those of 700 and 600. The conditions therefore cannot be sorted or merged by version. The
  // items of 804 and 800 are stored as 0, since their default is 1 and a stored 1 would not show
  // that they were read.
  if (v >= 501) f.writeBoolean(1);
  if (v >= 804) f.writeBoolean(0);
  if (v >= 700) f.writeBoolean(1);
  if (v >= 600) f.writeBoolean(1);
  if (v >= 601) f.writeBoolean(1);
  if (v >= 800) f.writeBoolean(0);
  if (v >= 600) {
    f.writeInt16(1);
    f.writeDouble(16.0);
    f.writeDouble(19.5);
    f.writeString("X16");
    if (damage == Damage::kNegativeStrings || damage == Damage::kHugeStrings) {
      // The record ends right after the count, with no strings behind it. The reader is expected
      // to fail for -5 as well as for two thousand million.
      f.writeInt32(damage == Damage::kHugeStrings ? 2000000000 : -5);
      return;
    }
    f.writeInt32(2);
    f.writeString("s1");
    f.writeString("s2");
  }
  if (v >= 700) {
    f.writeInt16(3);
    f.writeBoolean(0);
    f.writeDouble(6.0);
  }
  if (v >= 705) f.writeBoolean(1);
  if (v >= 706) f.writeBoolean(1);
  // Versions 707 to 806 have a switch and a real here, and 807 has a single real instead. The 99.0
  // must not turn up in the addition: for 806 the expected value is still the default 20.0, for
  // 807 it is 33.0.
  if (v >= 707 && v <= 806) {
    f.writeBoolean(1);
    f.writeDouble(99.0);
  }
  if (v >= 807) f.writeDouble(33.0);
  if (v >= 704) f.writeBoolean(1);
  if (v >= 711) {
    f.writeBoolean(1);
    f.writeBoolean(1);
  }
  if (v >= 712) f.writeBoolean(1);
  // The block is written for every version and can be shorter than its full size. It is held in a
  // local variable because the chunk stores just a pointer to the bytes, which must live until the
  // filer has taken them.
  const std::string block = storedBlock(blockLength);
  f.writeBChunk({static_cast<short>(block.size()), const_cast<char*>(block.data())});
  f.writeInt32(12345663);
}

// The same record in DXF form.
void writeRecord(HostDxfItemFiler& f, int v, Damage damage = Damage::kNone) {
  f.writeInt32(code(90), v);
  f.writeInt32(code(90), 12345663);
  // The group codes have to be the ones the class itself writes, because the test of the current
  // record compares them item by item.
  f.writeBool(code(70), 1);
  f.writeBool(code(70), 1);
  for (const char* text : {"P", "7", "S", "-", "a", "x"}) f.writeString(code(1), text);
  if (damage == Damage::kCutShort) return;
  if (damage == Damage::kWrongKind) {
    f.writeString(code(1), "not a real");
    return;
  }
  if (v < 116) {
    f.writeString(code(1), "old1");
    f.writeString(code(1), "old2");
  }
  if (v >= 600) {
    f.writeDouble(code(40), 2.0);
    f.writeDouble(code(40), 0.25);
  }
  for (double value : {6.0, 1.5, 2.5, 3.0}) f.writeDouble(code(40), value);
  if (v >= 600) f.writeDouble(code(40), 3.5);
  f.writeDouble(code(40), 0.75);
  f.writeDouble(code(40), 0.2);
  if (v < 600) f.writeBool(code(70), 1);
  if (v >= 114) f.writeDouble(code(40), 12.0);
  if (v >= 603) f.writeDouble(code(40), kStoredHook);
  if (v >= 112) {
    f.writeBool(code(70), 0);
    for (Adesk::Int32 count : {5, 6, 7}) f.writeInt32(code(90), count);
  }
  if (v >= 600) f.writeBool(code(70), 1);
  if (damage == Damage::kNegativeGroups) {
    f.writeInt16(code(70), -1);
    return;
  }
  if (v >= 300) {
    f.writeInt16(code(70), 2);
    f.writeString(code(1), "G1");
    f.writeString(code(1), "G2");
    f.writeString(code(1), "G1");
  }
  if (v >= 400) {
    // DXF takes the grid cell as two separate reals, where the DWG form writes one point.
    f.writeDouble(code(40), 7.0);
    f.writeDouble(code(40), 8.0);
    f.writeBool(code(70), 1);
    f.writeString(code(1), "L");
  }
  if (v >= 402) {
    f.writeInt16(code(70), 11);
    f.writeInt16(code(70), 12);
    f.writeDouble(code(40), 13.0);
    f.writeInt16(code(70), 14);
    f.writeInt16(code(70), 15);
    f.writeDouble(code(40), 16.0);
    f.writeInt16(code(70), 17);
    f.writeInt16(code(70), 1);
    f.writeInt16(code(70), 19);
    if (v >= 709) {
      f.writeBool(code(290), 1);
      f.writeDouble(code(40), 21.0);
    }
    const char reserved = 0;
    f.writeBinaryChunk(code(310), {1, const_cast<char*>(&reserved)});
    f.writeInt16(code(70), 5);
  }
  if (v >= 501) f.writeBool(code(70), 1);
  if (v >= 804) f.writeBool(code(70), 0);
  if (v >= 700) f.writeBool(code(70), 1);
  if (v >= 600) f.writeBool(code(70), 1);
  if (v >= 601) f.writeBool(code(70), 1);
  if (v >= 800) f.writeBool(code(70), 0);
  if (v >= 600) {
    f.writeInt16(code(70), 1);
    f.writeDouble(code(40), 16.0);
    f.writeDouble(code(40), 19.5);
    f.writeString(code(1), "X16");
    if (damage == Damage::kNegativeStrings || damage == Damage::kHugeStrings) {
      // The count goes out as a 32-bit integer under a group code used elsewhere for short ones.
      // The huge count would not fit into 16 bits.
      f.writeInt32(code(70), damage == Damage::kHugeStrings ? 2000000000 : -5);
      return;
    }
    f.writeInt32(code(70), 2);
    f.writeString(code(1), "s1");
    f.writeString(code(1), "s2");
  }
  if (v >= 700) {
    // The value is 3 although the item is filed as a boolean; the reader must give back 3 and not
    // 1.
    f.writeBool(code(70), 3);
    f.writeBool(code(290), 0);
    f.writeDouble(code(40), 6.0);
  }
  if (v >= 705) f.writeBool(code(290), 1);
  if (v >= 706) f.writeBool(code(290), 1);
  if (v >= 707 && v <= 806) {
    f.writeBool(code(290), 1);
    f.writeDouble(code(40), 99.0);
  }
  if (v >= 807) f.writeDouble(code(40), 33.0);
  if (v >= 704) f.writeBool(code(290), 1);
  if (v >= 711) {
    f.writeBool(code(290), 1);
    f.writeBool(code(290), 1);
  }
  if (v >= 712) f.writeBool(code(290), 1);
  // The DXF form has no length parameter and always stores the whole block.
  const std::string block = storedBlock();
  f.writeBinaryChunk(code(310), {static_cast<short>(block.size()), const_cast<char*>(block.data())});
  f.writeInt32(code(90), 12345663);
}

// What a fresh instance holds after reading the record of version v: the stored value where
// the version carries the item, else the default or the value the reader sets.
void expectReadAsVersion(TRV_CRcParam& p, int v) {
  // The trace adds the version to each failure below, since one call covers a single version out
  // of a long list.
  SCOPED_TRACE("version " + std::to_string(v));
  EXPECT_EQ(p.getCountMode(), 1);
  EXPECT_EQ(p.getCountModeSub(), 1);
  EXPECT_STREQ(p.getPrefix(), "P");
  EXPECT_STREQ(p.getSuffixSub(), "x");
  EXPECT_EQ(p.getEqualEnd(), v >= 600 ? 2.0 : 1.0);
  EXPECT_EQ(p.getEqualMid(), v >= 600 ? 0.25 : 0.5);
  EXPECT_EQ(p.getSimEnd(), 6.0);
  EXPECT_EQ(p.getSumLenB1B3D1(), 3.0);
  EXPECT_EQ(p.getSumLenRest(), v >= 600 ? 3.5 : 1.0);
  EXPECT_EQ(p.getLayDist(), 0.75);
  EXPECT_EQ(p.getRndLimit(), 0.2);
  EXPECT_EQ(p.getMaxBarLength(), v >= 114 ? 12.0 : 18.0);
  // Three values are told apart here: the stored 1.0, the 0.785398163 the reader sets for records
  // before 603, and the 0.523598776 of a new instance, which must not remain after reading an old
  // record.
  EXPECT_EQ(p.getHookAngle(), v >= 603 ? kStoredHook : 0.785398163);
  EXPECT_EQ(p.getDrawAllBars(), v >= 112 ? 0 : 1);
  EXPECT_EQ(p.getNrBarsDispl(1), v >= 112 ? 6 : 2);
  EXPECT_EQ(p.getDrawNoBars(), v >= 600 ? 1 : 0);
  const std::set<CString> groups = v >= 300 ? std::set<CString>{"G1", "G2"} : std::set<CString>{""};
  EXPECT_EQ(p.getGroupList(), groups);
  EXPECT_STREQ(p.getActualGroup(), v >= 300 ? "G1" : "");
  EXPECT_EQ(p.getBMGridCell(), v >= 400 ? AcGePoint2d(7, 8) : AcGePoint2d(4, 3));
  EXPECT_EQ(p.getBMGridOnlySchematic(), v >= 400 ? 1 : 0);
  EXPECT_STREQ(p.getBMGridLayer(), v >= 400 ? "L" : "T__STST");
  EXPECT_EQ(p.getLolue1045().m_Int1, v >= 402 ? 11 : 0);
  EXPECT_EQ(p.getLolue1045().m_Real11, v >= 709 ? 21.0 : 0.0);
  EXPECT_EQ(p.getDIN1045(), v >= 402 ? 5 : 0);
  EXPECT_EQ(p.getLinLay2Inside(), v >= 501 ? 1 : 0);
  // There are three cases: version 804 and later give the stored 0, version 700 gives 1, and
  // version 500 gives 0 although the default of a new instance is 1.
  EXPECT_EQ(p.getLinLay2InsideCut(), v >= 804 ? 0 : (v >= 501 ? 1 : 0));
  EXPECT_EQ(p.getB2LockVisible(), v >= 700 ? 1 : 0);
  EXPECT_EQ(p.getNoPlotMult_0(), v >= 600 ? 1 : 0);
  EXPECT_EQ(p.getDistOfBarORD(), v >= 601 ? 1 : 0);
  EXPECT_EQ(p.getDelWithExAll(), v >= 800 ? 0 : 1);
  EXPECT_EQ(p.getSTLIinDWG().m_Diameters.size(), v >= 600 ? 1u : 0u);
  EXPECT_EQ(p.getStringList().size(), v >= 600 ? 2u : 0u);
  EXPECT_EQ(p.getNorm4Shape(), v >= 700 ? 3 : 0);
  EXPECT_EQ(p.getCPRMShowFrame(), v >= 700 ? 0 : 1);
  EXPECT_EQ(p.getCPRMSupplyLength(), v >= 700 ? 6.0 : 0.0);
  EXPECT_EQ(p.getCPRM_VE_UseNr(), v >= 705 ? 1 : 0);
  EXPECT_EQ(p.getCPRMSumDemerge(), v >= 706 ? 1 : 0);
  EXPECT_EQ(p.getCPRMAddition(), v >= 807 ? 33.0 : 20.0);
  EXPECT_EQ(p.getDim4AcuteAngle(), v >= 704 ? 1 : 0);
  EXPECT_EQ(p.getPosWithShapeId(), v >= 711 ? 1 : 0);
  EXPECT_EQ(p.getLL4EndMarker(), v >= 711 ? 1 : 0);
  EXPECT_EQ(p.getEMatHook(), v >= 712 ? 1 : 0);
  EXPECT_EQ(p.getArrowUpdate(), 1);
  EXPECT_EQ(p.getS1NewCount(), 1);
  EXPECT_EQ(p.getDispBV3Diam0(), 0);
  EXPECT_EQ(p.get152Display(), 0);  // the whole block was stored
  EXPECT_EQ(p.getVEOptimizeNew(), 1);
  EXPECT_EQ(p.getLoLue().m_Values[0], 9);
  // A successful read marks the parameters as initialised, without a call of init().
  EXPECT_EQ(p.getInitDone(), 1);
}

// The versions at which an item comes or goes, and one on either side.
const std::vector<int> kVersions = {100, 111, 112, 113, 114, 115, 116, 299, 300, 399, 400, 401,
                                    402, 500, 501, 599, 600, 601, 602, 603, 699, 700, 703, 704,
                                    705, 706, 707, 708, 709, 710, 711, 712, 799, 800, 803, 804,
                                    806, 807};

// A fresh instance for reading: the parameters of a database of their own.
struct FreshParam {
  // The parameters live as long as this database, so an object of this type must outlive each
  // pointer or reference taken from it.
  AcDbDatabase db;
  // The instance is looked up anew on each access. As the database is not the working one, these
  // write accesses are not announced to the companion and do not disturb the counts in the tests.
  TRV_CRcParam* operator->() { return TRV_CRcParam::instanceNc(&db); }
  TRV_CRcParam& operator*() { return *TRV_CRcParam::instanceNc(&db); }
};

// Each version is read into a new database for each format, since a value left by an earlier
// record would hide an item that was skipped.
TEST_F(RcParamTest, EveryStoredVersionIsReadInItsOwnLayout) {
  for (int v : kVersions) {
    HostDwgItemFiler dwg;
    writeRecord(dwg, v);
    FreshParam fromDwg;
    ASSERT_EQ(fromDwg->dwgInFields(&dwg), Acad::eOk) << v;
    expectReadAsVersion(*fromDwg, v);

    HostDxfItemFiler dxf;
    writeRecord(dxf, v);
    FreshParam fromDxf;
    ASSERT_EQ(fromDxf->dxfInFields(&dxf), Acad::eOk) << v;
    expectReadAsVersion(*fromDxf, v);
  }
  EXPECT_EQ(assertionBoxes(), 0u);
}

TEST_F(RcParamTest, TheCurrentRecordIsWrittenItemByItemAndReadBackWhole) {
  HostDwgItemFiler stored;
  writeRecord(stored, 807);
  FreshParam param;
  ASSERT_EQ(param->dwgInFields(&stored), Acad::eOk);
  HostDwgItemFiler written;
  ASSERT_EQ(param->dwgOutFields(&written), Acad::eOk);
  // The hand-written record serves as the reference: reading it and writing it back must give the
  // same bytes. This works because its values are already in the form the writer produces, with
  // the group names in ascending order.
  EXPECT_TRUE(written.toBytes() == stored.toBytes());

  HostDxfItemFiler storedDxf;
  writeRecord(storedDxf, 807);
  FreshParam fromDxf;
  ASSERT_EQ(fromDxf->dxfInFields(&storedDxf), Acad::eOk);
  HostDxfItemFiler writtenDxf;
  ASSERT_EQ(fromDxf->dxfOutFields(&writtenDxf), Acad::eOk);
  // Equal sizes are required before the loop, which uses one index for both lists.
  ASSERT_EQ(writtenDxf.items().size(), storedDxf.items().size());
  for (std::size_t i = 0; i < storedDxf.items().size(); ++i) {
    const HostDxfItem& a = writtenDxf.items()[i];
    const HostDxfItem& e = storedDxf.items()[i];
    SCOPED_TRACE("item " + std::to_string(i));
    EXPECT_EQ(a.code, e.code);
    EXPECT_EQ(a.integer, e.integer);
    // The record holds no points in DXF, the grid cell being two reals, so comparing the first
    // coordinate covers the reals.
    EXPECT_EQ(a.coordinates[0], e.coordinates[0]);
    EXPECT_EQ(a.bytes, e.bytes);
  }
}

TEST_F(RcParamTest, BooleanItemsKeepWholeIntegersThroughDxf) {
  FreshParam source;
  // The values are chosen to show any narrowing on the way. Cut to 16 bits, 70000 would come back
  // as 4464 and 40000 as -25536, and a true boolean would turn each of them into 1.
  source->setCountMode(static_cast<TRV_CParamEnums::CountMode>(70000));
  source->setCountModeSub(static_cast<TRV_CParamEnums::CountMode>(-3));
  source->setLinLay2Inside(40000);
  source->setEMatHook(-2);
  HostDxfItemFiler dxf;
  ASSERT_EQ(source->dxfOutFields(&dxf), Acad::eOk);
  FreshParam target;
  ASSERT_EQ(target->dxfInFields(&dxf), Acad::eOk);
  EXPECT_EQ(target->getCountMode(), 70000);
  EXPECT_EQ(target->getCountModeSub(), -3);
  EXPECT_EQ(target->getLinLay2Inside(), 40000);
  EXPECT_EQ(target->getEMatHook(), -2);
}

TEST_F(RcParamTest, GroupNamesAreFiledInTheSetsOrder) {
  FreshParam param;
  HostDwgItemFiler stored;
  writeRecord(stored, 807);
  ASSERT_EQ(param->dwgInFields(&stored), Acad::eOk);
  HostDxfItemFiler dxf;
  ASSERT_EQ(param->dxfOutFields(&dxf), Acad::eOk);
  // Collects the texts in the order of filing. A current record has no old texts after its six
  // labels, so the group names start at index 6.
  std::vector<std::string> texts;
  for (const HostDxfItem& item : dxf.items())
    if (item.code == 1) texts.push_back(item.bytes);
  // Six label texts, then the group names in ascending order and the current group.
  ASSERT_GE(texts.size(), 9u);
  EXPECT_EQ(std::vector<std::string>(texts.begin() + 6, texts.begin() + 9),
            (std::vector<std::string>{"G1", "G2", "G1"}));
}

TEST_F(RcParamTest, DwgReplacesTheStringListAndDxfAppendsToIt) {
  companion::InstalledViewObject viewObject;
  for (bool fromDxf : {false, true}) {
    FreshParam param;
    param->getStringList() = {"kept1", "kept2"};
    param->setStringIndex(1);
    // The log is emptied after the setup, so the counts below belong to the read alone.
    viewObject.clear();
    HostDwgItemFiler dwg;
    HostDxfItemFiler dxf;
    writeRecord(dwg, 807);
    writeRecord(dxf, 807);
    ASSERT_EQ(fromDxf ? param->dxfInFields(&dxf) : param->dwgInFields(&dwg), Acad::eOk);
    if (fromDxf) {
      // The two strings that were there stay in front and the read ones follow, so index 1 still
      // points at "kept2". After a DWG read the old list is gone and the index goes back to -1.
      EXPECT_EQ(param->getStringList(), (std::vector<CString>{"kept1", "kept2", "s1", "s2"}));
      EXPECT_EQ(param->getStringIndex(), 1);
      EXPECT_EQ(viewObject.count("rcParamStringsRead"), 1);
    } else {
      EXPECT_EQ(param->getStringList(), (std::vector<CString>{"s1", "s2"}));
      EXPECT_EQ(param->getStringIndex(), -1);
      EXPECT_EQ(viewObject.count("rcParamStringsRead"), 0);
    }
  }
}

TEST_F(RcParamTest, TheCompanionPreparesTheStringListBeforeItIsWritten) {
  companion::InstalledViewObject viewObject;
  FreshParam param;
  // The handler changes the list while the record is being written. The string must therefore be
  // added before the count is filed, or the reader would not find it.
  viewObject.onPrepareRcParamStrings = [&param] { param->getStringList().push_back("fresh"); };
  HostDwgItemFiler dwg;
  ASSERT_EQ(param->dwgOutFields(&dwg), Acad::eOk);
  EXPECT_EQ(viewObject.count("prepareRcParamStrings"), 0);  // no string index yet
  param->setStringIndex(0);
  HostDwgItemFiler dwgWithIndex;
  ASSERT_EQ(param->dwgOutFields(&dwgWithIndex), Acad::eOk);
  HostDxfItemFiler dxf;
  ASSERT_EQ(param->dxfOutFields(&dxf), Acad::eOk);
  // One call for the DWG output and one for the DXF output, both made after the index was set.
  EXPECT_EQ(viewObject.count("prepareRcParamStrings"), 2);
  FreshParam target;
  ASSERT_EQ(target->dwgInFields(&dwgWithIndex), Acad::eOk);
  // One "fresh" is expected, not two: this DWG record was written before the DXF output added the
  // second.
  EXPECT_EQ(target->getStringList(), (std::vector<CString>{"fresh"}));
}

TEST_F(RcParamTest, AShortBlockOfAnOldRecordLeavesThe152DisplayOn) {
  // The change lies between 80 and 84 bytes. A block of 84 still delivers the stored 0, while one
  // of 80 ends too early and the reader sets 1, which is not the default of a new instance either.
  for (const auto& [length, expected] : std::vector<std::pair<int, int>>{{116, 0}, {84, 0}, {80, 1}, {1, 1}}) {
    HostDwgItemFiler dwg;
    writeRecord(dwg, 399, length);
    FreshParam param;
    ASSERT_EQ(param->dwgInFields(&dwg), Acad::eOk);
    EXPECT_EQ(param->get152Display(), expected) << length;
  }
}

TEST_F(RcParamTest, ANewerRecordIsNotReadAndMakesAProxy) {
  HostDwgItemFiler dwg;
  // Version 808 is one above the newest that is read. Its contents match those of 807 here, so the
  // version number alone causes the refusal.
  writeRecord(dwg, 808);
  HostDxfItemFiler dxf;
  writeRecord(dxf, 808);
  FreshParam param;
  param->setPrefix("kept");
  EXPECT_EQ(param->dwgInFields(&dwg), Acad::eMakeMeProxy);
  EXPECT_EQ(param->dxfInFields(&dxf), Acad::eMakeMeProxy);
  // The version has to be checked before a field is assigned, or the prefix would already be "P"
  // from the refused record.
  EXPECT_STREQ(param->getPrefix(), "kept");
  EXPECT_EQ(param->getInitDone(), 0);
}

TEST_F(RcParamTest, DamagedRecordsFailWithOneBoxAndNoCrash) {
  for (Damage damage : {Damage::kCutShort, Damage::kWrongKind, Damage::kNegativeGroups,
                        Damage::kNegativeStrings, Damage::kHugeStrings}) {
    SCOPED_TRACE(static_cast<int>(damage));
    // The log gathers boxes across the whole test, so it is emptied before each read to make the
    // expected count of one hold for that read.
    host::MessageBoxes::clearLog();
    HostDwgItemFiler dwg;
    writeRecord(dwg, 807, TRV_CRcParam::kBlockSize, damage);
    FreshParam fromDwg;
    EXPECT_EQ(fromDwg->dwgInFields(&dwg), Acad::eDwgObjectImproperlyRead);
    EXPECT_EQ(fromDwg->getInitDone(), 0);
    EXPECT_EQ(assertionBoxes(), 1u);

    host::MessageBoxes::clearLog();
    HostDxfItemFiler dxf;
    writeRecord(dxf, 807, damage);
    FreshParam fromDxf;
    // The same damage gives a different status in each format, so callers cannot test for a single
    // code.
    EXPECT_EQ(fromDxf->dxfInFields(&dxf), Acad::eBadDxfSequence);
    EXPECT_EQ(fromDxf->getInitDone(), 0);
    EXPECT_EQ(assertionBoxes(), 1u);
  }
}

// ---- the holder object in files ----

class RcParamHolder : public RcParamTest {
 protected:
  static std::string dxf(AcDbDatabase& db) {
    std::string text, error;
    // A non-fatal check is used because the fatal ones of the test library need a function that
    // returns nothing. The same goes for the three helpers below.
    EXPECT_TRUE(writeDxfText(db, text, error)) << error;
    return text;
  }
  static std::unique_ptr<AcDbDatabase> fromDxf(const std::string& text) {
    HostReadReport report;
    auto db = readDxfText(text, report);
    EXPECT_TRUE(report.problems.empty()) << report.text();
    return db;
  }
  static std::string native(AcDbDatabase& db) {
    std::string bytes, error;
    EXPECT_TRUE(writeNativeBuffer(db, bytes, error)) << error;
    return bytes;
  }
  static std::unique_ptr<AcDbDatabase> fromNative(const std::string& bytes) {
    HostReadReport report;
    auto db = readNativeBuffer(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), report);
    EXPECT_TRUE(report.problems.empty()) << report.text();
    return db;
  }

  // Parameters that differ from the defaults, placed in the drawing.
  void placeParameters() {
    // The values are set before init() places the holder. Each differs from its default, for
    // example 25.0 against 20.0, so a drawing that lost its record cannot pass expectPlaced.
    TRV_CRcParam* param = TRV_CRcParam::instanceNc(nullptr);
    param->setPrefix("POS");
    param->setCPRMAddition(25.0);
    param->setLinLay2InsideCut(0);
    param->setVEOptimizeNew();
    param->init();
  }

  static void expectPlaced(AcDbDatabase* db) {
    ASSERT_NE(db, nullptr);
    const TRV_CRcParam* param = TRV_CRcParam::instance(db);
    EXPECT_STREQ(param->getPrefix(), "POS");
    EXPECT_EQ(param->getCPRMAddition(), 25.0);
    EXPECT_EQ(param->getLinLay2InsideCut(), 0);
    EXPECT_EQ(param->getVEOptimizeNew(), 1);
    EXPECT_EQ(param->getInitDone(), 1);
  }
};

TEST_F(RcParamHolder, TheParametersTravelWithTheDrawingInBothFormats) {
  placeParameters();
  const std::string text = dxf(*m_db);
  ASSERT_NE(text.find("TRV_CDictRcParam"), std::string::npos);
  auto fromText = fromDxf(text);
  expectPlaced(fromText.get());
  EXPECT_FALSE(holderId(*fromText).isNull());
  // Writing the drawing that was read must give the same text again, which covers the whole file
  // and not just the five values checked above.
  EXPECT_TRUE(dxf(*fromText) == text);

  auto fromBytes = fromNative(native(*m_db));
  expectPlaced(fromBytes.get());
  EXPECT_EQ(assertionBoxes(), 0u);
}

TEST_F(RcParamHolder, ANewerRecordStaysAProxyAndComesBackUnchangedThroughAFile) {
  placeParameters();
  std::string text = dxf(*m_db);
  // The class marker is part of the search text so that the version item of this record is found,
  // and not some other 807 in the file.
  const std::string current = "100\nTRV_CDictRcParam\n 90\n807\n";
  const std::size_t at = text.find(current);
  ASSERT_NE(at, std::string::npos);
  text.replace(at, current.size(), "100\nTRV_CDictRcParam\n 90\n808\n");
  // Written back, only the class entry changes: its class now had proxies.
  std::string expected = text;
  const std::string classEntry = "TRV_CDictRcParam\n  3\nVEDEDERI_ROD\n 90\n0\n 91\n1\n280\n0\n";
  const std::size_t entry = expected.find(classEntry);
  ASSERT_NE(entry, std::string::npos);
  // The last value of the entry, under group 280, goes from 0 to 1; the instance count under 91
  // stays 1 because the proxy still counts.
  expected.replace(entry, classEntry.size(),
                   "TRV_CDictRcParam\n  3\nVEDEDERI_ROD\n 90\n0\n 91\n1\n280\n1\n");

  // The process number in the name keeps test runs at the same time from writing to one file.
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("rcparam-newer-" + std::to_string(getpid()) + ".dxf")).string();
  {
    // The stream lives in a block of its own, so the file is flushed and closed before it is read.
    // Binary mode keeps the line ends as they are for the comparison at the end.
    std::ofstream out(path, std::ios::binary);
    out << text;
  }
  HostReadReport report;
  std::unique_ptr<AcDbDatabase> read = readDxfFile(path, report);
  ASSERT_NE(read, nullptr) << report.text();
  // The newer record is kept, with a notice and no damage.
  EXPECT_TRUE(report.ok()) << report.text();
  EXPECT_EQ(report.noticeCount(), 1u) << report.text();
  AcDbObject* holder = nullptr;
  ASSERT_EQ(acdbOpenAcDbObject(holder, holderId(*read), AcDb::kForRead), Acad::eOk);
  EXPECT_TRUE(holder->isAProxy());
  holder->close();
  // The drawing's parameters were not touched by the newer record.
  EXPECT_TRUE(TRV_CRcParam::instance(read.get())->getPrefix().IsEmpty());

  std::string error;
  ASSERT_TRUE(writeDxfFile(*read, path, error)) << error;
  std::ifstream in(path, std::ios::binary);
  const std::string again((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::filesystem::remove(path);
  EXPECT_TRUE(again == expected);
}

TEST_F(RcParamHolder, R12DxfGetsTheBaseFieldsOnly) {
  placeParameters();
  AcDbObject* holder = nullptr;
  ASSERT_EQ(acdbOpenAcDbObject(holder, holderId(*m_db), AcDb::kForRead), Acad::eOk);
  HostDxfItemFiler r12;
  r12.setDwgVersion(AcDb::kDHL_1012, AcDb::kMReleaseCurrent);
  EXPECT_EQ(holder->dxfOutFields(&r12), Acad::eOk);
  HostDxfItemFiler base;
  // The qualified name bypasses the override and files the base class part alone, which gives the
  // number of items to compare with.
  holder->AcDbObject::dxfOutFields(&base);
  EXPECT_EQ(r12.items().size(), base.items().size());
  HostDxfItemFiler current;
  EXPECT_EQ(holder->dxfOutFields(&current), Acad::eOk);
  // Guards against a false pass: if the holder wrote nothing of its own at any version, the
  // comparison above would hold as well.
  EXPECT_GT(current.items().size(), base.items().size() + 50);
  holder->close();
}

TEST_F(RcParamHolder, ADamagedRecordInADrawingIsReportedAndTheReaderGoesOn) {
  placeParameters();
  std::string text = dxf(*m_db);
  // The prefix item becomes a real: an item of the wrong kind.
  const std::string prefix = "  1\nPOS\n";
  const std::size_t at = text.find(prefix);
  ASSERT_NE(at, std::string::npos);
  // Group code and value are both exchanged, so the text remains well-formed DXF and the fault
  // shows up only when the record is read.
  text.replace(at, prefix.size(), " 40\n1.5\n");
  HostReadReport report;
  auto db = readDxfText(text, report);
  // The damage costs the record and not the drawing: a database is still returned, along with a
  // problem in the report and one box.
  ASSERT_NE(db, nullptr);
  EXPECT_FALSE(report.problems.empty());
  EXPECT_EQ(assertionBoxes(), 1u);
}

}  // namespace
