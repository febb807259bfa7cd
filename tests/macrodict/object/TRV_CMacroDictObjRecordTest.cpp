// The macro dictionary object's records: the DWG layout of every parameter record in each
// kind, round trips, the members that are not filed, the DXF record, newer versions and
// damaged records.
#include <gtest/gtest.h>

#include <cmath>

#include "HostDxfItemFiler.h"
#include "MacroRecordSamples.h"
#include "RecordItems.h"
#include "TRV_CMacroDictObj.h"

namespace {

using namespace macrosamples;

class MacroDictRecord : public testing::Test {
 protected:
  void SetUp() override { TRV_CMacroDictObj::rxInit(); }
};

constexpr int kKinds[] = {0, 1, 2, 3, 7};

// The object filled for the kind, written.
void writeFilled(int kind, HostDwgItemFiler& filer) {
  TRV_CMacroDictObj obj;
  fillKind(obj, kind);
  ASSERT_EQ(obj.dwgOutFields(&filer), Acad::eOk);
}

TEST_F(MacroDictRecord, EachKindFilesVersionKindAndItsRecordsInFilingOrder) {
  for (int kind : kKinds) {
    SCOPED_TRACE(kind);
    HostDwgItemFiler written;
    writeFilled(kind, written);
    expectObjectItems(written, Items{U16{1}, U16{static_cast<Adesk::UInt16>(kind)}} + kindItems(kind));
  }
}

TEST_F(MacroDictRecord, EmptyListsAreWrittenAsCountZero) {
  TRV_CMacroDictObj obj;
  obj.m_MacroKind = 0;
  HostDwgItemFiler written;
  ASSERT_EQ(obj.dwgOutFields(&written), Acad::eOk);
  const Items defaults = Items{0.0, 0.0, 0.0, U32{0}, U32{0}, U32{0}, U32{0}};
  const Items reinfDefault{0.0, 0.0, 0.0, 0.0, 0.0, 0.0, Flag{false}, Flag{false}, std::string()};
  expectObjectItems(written, Items{U16{1}, U16{0}} + defaults + reinfDefault + reinfDefault + reinfDefault +
                                 Items{std::string(), I16{1}, Flag{false}, std::string(), std::string()} +
                                 Items{Flag{false}, Flag{false}, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0} +
                                 Items{0.0, U16{0}});
}

// A kind outside 0 to 3 is filed by its low 16 bits, and the block follows what is filed.
TEST_F(MacroDictRecord, TheKindIsFiledInSixteenBitsAndSelectsTheBlockAsFiled) {
  TRV_CMacroDictObj obj;
  fillKind(obj, 2);
  obj.m_MacroKind = 0x10002;
  HostDwgItemFiler written;
  ASSERT_EQ(obj.dwgOutFields(&written), Acad::eOk);
  expectObjectItems(written, Items{U16{1}, U16{2}} + kindItems(2));
  TRV_CMacroDictObj read;
  ASSERT_EQ(read.dwgInFields(&written), Acad::eOk);
  EXPECT_EQ(read.m_MacroKind, 2);
  EXPECT_EQ(read.m_Kind2, obj.m_Kind2);
}

TEST_F(MacroDictRecord, ReadingBackGivesTheBlockOfTheKindAndLeavesTheOthers) {
  for (int kind : kKinds) {
    SCOPED_TRACE(kind);
    TRV_CMacroDictObj original;
    fillKind(original, kind);
    HostDwgItemFiler written;
    ASSERT_EQ(original.dwgOutFields(&written), Acad::eOk);
    TRV_CMacroDictObj read;
    ASSERT_EQ(read.dwgInFields(&written), Acad::eOk);
    EXPECT_TRUE(written.atEnd());
    EXPECT_EQ(read.m_MacroKind, kind);

    // The version lands in the kind-0 block; a WAB's number1 of -1 is filed as UInt16 and
    // comes back as 65535, while a negative Int16 keeps its sign.
    expectSameBlocks(read, readBack(kind));

    HostDwgItemFiler again;
    ASSERT_EQ(read.dwgOutFields(&again), Acad::eOk);
    recorditems::expectSameItems(again, written);
  }
}

// What is not filed stays in memory: reading into an object that holds other values there
// keeps them, while every filed field comes from the record.
void markUnfiled(ciReinf& r) {
  r.number1 = 77;
  r.real7 = 7.7;
  r.real8 = 8.8;
}

TEST_F(MacroDictRecord, MembersThatAreNotFiledKeepTheirValuesThroughARead) {
  struct Case {
    const char* what;
    int kind;
    void (*mark)(TRV_CMacroDictObj&);
  };
  const Case cases[] = {
      {"the fourth reinforcement of kind 0", 0, [](TRV_CMacroDictObj& o) { o.m_Kind0.reinf[3] = reinf(9); }},
      {"number1, real7, real8 of a filed reinforcement", 0,
       [](TRV_CMacroDictObj& o) { markUnfiled(o.m_Kind0.reinf[1]); }},
      {"the leading integer of kind 1", 1, [](TRV_CMacroDictObj& o) { o.m_Kind1.number = 41; }},
      {"the unfiled fields of kind 1's last reinforcement", 1,
       [](TRV_CMacroDictObj& o) { markUnfiled(o.m_Kind1.reinf[5]); }},
      {"the leading integer of kind 2", 2, [](TRV_CMacroDictObj& o) { o.m_Kind2.number = 42; }},
      {"the fifth to seventh reinforcement of kind 2", 2,
       [](TRV_CMacroDictObj& o) {
         for (int i = 4; i < 7; ++i) o.m_Kind2.reinf[i] = reinf(i + 5);
       }},
      {"the leading integer of kind 3", 3, [](TRV_CMacroDictObj& o) { o.m_Kind3.number = 43; }},
      {"kind 3's second flag and values 2 to 6", 3,
       [](TRV_CMacroDictObj& o) {
         o.m_Kind3.valueSet.flag2 = true;
         for (int i = 1; i < 6; ++i) o.m_Kind3.valueSet.values[i] = 60.0 + i;
       }},
      {"the blocks of the other kinds", 1,
       [](TRV_CMacroDictObj& o) {
         fillKind0(o);
         fillKind2(o);
         fillKind3(o);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HostDwgItemFiler written;
    writeFilled(c.kind, written);
    TRV_CMacroDictObj read;
    c.mark(read);
    ASSERT_EQ(read.dwgInFields(&written), Acad::eOk);
    // Every filed field came from the record ...
    HostDwgItemFiler again;
    ASSERT_EQ(read.dwgOutFields(&again), Acad::eOk);
    recorditems::expectSameItems(again, written);
    // ... and marking again changes nothing: the marks are still there.
    TRV_CMacroDictObj remarked = read;
    c.mark(remarked);
    expectSameBlocks(read, remarked);
  }
}

TEST_F(MacroDictRecord, ReadingAgainReplacesTheListsInsteadOfAddingToThem) {
  HostDwgItemFiler written;
  writeFilled(0, written);
  TRV_CMacroDictObj read;
  ASSERT_EQ(read.dwgInFields(&written), Acad::eOk);
  written.rewind();
  ASSERT_EQ(read.dwgInFields(&written), Acad::eOk);
  EXPECT_EQ(read.m_Kind0.wdi.size(), 2u);
  EXPECT_EQ(read.m_Kind0.wab.size(), 1u);
  EXPECT_EQ(read.m_Kind0.whoe.size(), 3u);
  EXPECT_EQ(read.m_Kind0.waus.size(), 2u);
}

TEST_F(MacroDictRecord, ANewerVersionMakesAProxyInBothFormats) {
  HostDwgItemFiler dwg;
  writeObjectItems(dwg, {U16{2}, U16{0}});
  TRV_CMacroDictObj fromDwg;
  EXPECT_EQ(fromDwg.dwgInFields(&dwg), Acad::eMakeMeProxy);

  // Every version above 1, one wider than 16 bits included, is a newer record.
  const std::pair<Adesk::Int32, Acad::ErrorStatus> versions[] = {
      {0, Acad::eOk},                {1, Acad::eOk},                {2, Acad::eMakeMeProxy},
      {65535, Acad::eMakeMeProxy},   {-1, Acad::eMakeMeProxy},      {65536, Acad::eMakeMeProxy},
      {65537, Acad::eMakeMeProxy},   {-32769, Acad::eMakeMeProxy}};
  for (const auto& [version, status] : versions) {
    SCOPED_TRACE(version);
    HostDxfItemFiler dxf;
    recorditems::writeObjectItems(dxf, {{100, std::string("TRV_CMacroDictObj")}, {70, version}});
    TRV_CMacroDictObj fromDxf;
    EXPECT_EQ(fromDxf.dxfInFields(&dxf), status);
  }
}

// DXF carries the class and the version, none of the parameters: they stay as the object
// holds them.
TEST_F(MacroDictRecord, DxfKeepsClassAndVersionButNoParameters) {
  for (int kind : kKinds) {
    SCOPED_TRACE(kind);
    TRV_CMacroDictObj original;
    fillKind(original, kind);
    HostDxfItemFiler written;
    ASSERT_EQ(original.dxfOutFields(&written), Acad::eOk);
    recorditems::expectSameObjectItems(
        written, {{100, std::string("TRV_CMacroDictObj")}, {70, recorditems::I16{1}}});

    written.rewind();
    TRV_CMacroDictObj fresh;
    ASSERT_EQ(fresh.dxfInFields(&written), Acad::eOk);
    expectSameBlocks(fresh, TRV_CMacroDictObj());

    written.rewind();
    TRV_CMacroDictObj filled;
    fillKind(filled, 3);
    ASSERT_EQ(filled.dxfInFields(&written), Acad::eOk);
    TRV_CMacroDictObj expected;
    fillKind(expected, 3);
    expectSameBlocks(filled, expected);
  }
}

// Without its subclass marker the record is another's (or damaged): it fails as a bad
// sequence, so that the host keeps it, rather than reading as a default object.
TEST_F(MacroDictRecord, AMissingSubclassMarkerOrVersionGroupIsAnError) {
  struct Case {
    const char* what;
    std::vector<recorditems::Item> items;
    Acad::ErrorStatus status;
    const char* message;
  };
  const char* const kNoVersion = "Error: expected object version group code 70";
  const char* const kNoMarker = "Error: expected subclass marker TRV_CMacroDictObj";
  const Case cases[] = {
      {"another group", {{100, std::string("TRV_CMacroDictObj")}, {71, recorditems::I16{1}}}, Acad::eInvalidDxfCode,
       kNoVersion},
      {"no group", {{100, std::string("TRV_CMacroDictObj")}}, Acad::eInvalidDxfCode, kNoVersion},
      {"no marker", {{70, recorditems::I16{1}}}, Acad::eBadDxfSequence, kNoMarker},
      {"another class's marker", {{100, std::string("TRV_CMacroDict")}, {70, recorditems::I16{1}}},
       Acad::eBadDxfSequence, kNoMarker},
      {"nothing", {}, Acad::eBadDxfSequence, kNoMarker},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HostDxfItemFiler dxf;
    recorditems::writeObjectItems(dxf, c.items);
    TRV_CMacroDictObj obj;
    EXPECT_EQ(obj.dxfInFields(&dxf), c.status);
    EXPECT_STREQ(dxf.errorMessage(), c.message);
  }
}

// A record cut short or holding an item of another type fails as improperly read; nothing
// after the failing item is read, and a list takes no record that was cut short.
TEST_F(MacroDictRecord, DamagedDwgRecordsFailAtTheFirstBadItem) {
  const Items full = Items{U16{1}, U16{0}} + kindItems(0);
  struct Case {
    const char* what;
    Items items;
    std::size_t wdiRead;  // records of the WDI list taken
  };
  // kind 0: GEO (3 items), WAB list (1 + 5), WAUS list (1 + 2 * 8), WDI list (1 + 2 * 3), ...
  const std::size_t wdiStart = 2 + 3 + 6 + 17;
  Items wrongType = full;
  wrongType[wdiStart + 1 + 3 + 2] = 1.0;  // the second WDI's Int16 as a Double
  Items notFinite = full;
  notFinite[wdiStart + 1 + 3] = std::nan("");  // the second WDI's first real
  const Case cases[] = {
      {"cut after the kind", Items(full.begin(), full.begin() + 2), 0},
      {"cut inside the second WDI", Items(full.begin(), full.begin() + wdiStart + 1 + 3 + 1), 1},
      {"an item of another type", wrongType, 1},
      {"a real that is not finite", notFinite, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HostDwgItemFiler filer;
    writeObjectItems(filer, c.items);
    TRV_CMacroDictObj obj;
    EXPECT_EQ(obj.dwgInFields(&filer), Acad::eDwgObjectImproperlyRead);
    EXPECT_EQ(obj.m_Kind0.wdi.size(), c.wdiRead);
    // Nothing after the failure was read into the object.
    EXPECT_TRUE(obj.m_Kind0.whoe.empty());
    EXPECT_EQ(obj.m_Kind0.hook, ciHook());
  }
}

// The first files counted list records in 16 bits: a longer list was never readable, so a
// count above 65535 is damage. It fails at once, reads nothing after the count and takes no
// memory for it.
TEST_F(MacroDictRecord, AListCountAboveTheBoundFailsWithoutReadingOn) {
  const std::size_t listAt[] = {5, 11, 28, 35};  // WAB, WAUS, WDI, WHOE counts in kind 0
  const Items full = Items{U16{1}, U16{0}} + kindItems(0);
  for (std::size_t at : listAt) {
    for (Adesk::UInt32 count : {65536u, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
      SCOPED_TRACE(std::to_string(at) + " " + std::to_string(count));
      Items items = full;
      ASSERT_TRUE(std::holds_alternative<U32>(items[at]));
      items[at] = U32{count};
      HostDwgItemFiler filer;
      writeObjectItems(filer, items);
      TRV_CMacroDictObj obj;
      EXPECT_EQ(obj.dwgInFields(&filer), Acad::eDwgObjectImproperlyRead);
      EXPECT_EQ(obj.m_Kind0.wab.size() + obj.m_Kind0.waus.size() + obj.m_Kind0.wdi.size() +
                    obj.m_Kind0.whoe.size(),
                at == 5 ? 0u : at == 11 ? 1u : at == 28 ? 3u : 5u);
      EXPECT_EQ(obj.m_Kind0.hook, ciHook());
    }
  }
  // 65535 records are still read, without running past a record that ends early.
  HostDwgItemFiler filer;
  writeObjectItems(filer, Items{U16{1}, U16{0}} + geoItems() + Items{U32{65535}} + wabItems(0));
  TRV_CMacroDictObj obj;
  EXPECT_EQ(obj.dwgInFields(&filer), Acad::eDwgObjectImproperlyRead);
  EXPECT_EQ(obj.m_Kind0.wab.size(), 1u);
}

// A list the reader would refuse is not written: the write fails instead of leaving a
// record that loses the object.
TEST_F(MacroDictRecord, TheWriterRefusesAListTooLongToReadBack) {
  TRV_CMacroDictObj obj;
  obj.m_Kind0.wab.resize(TRV_CMacroDictObj::kMaxListEntries);
  HostDwgItemFiler fits;
  EXPECT_EQ(obj.dwgOutFields(&fits), Acad::eOk);
  TRV_CMacroDictObj read;
  ASSERT_EQ(read.dwgInFields(&fits), Acad::eOk);
  EXPECT_EQ(read.m_Kind0.wab.size(), TRV_CMacroDictObj::kMaxListEntries);

  obj.m_Kind0.wab.emplace_back();
  HostDwgItemFiler tooLong;
  EXPECT_EQ(obj.dwgOutFields(&tooLong), Acad::eInvalidInput);
}

}  // namespace
