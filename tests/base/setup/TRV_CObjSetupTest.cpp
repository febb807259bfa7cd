// The setup object: its class registration, accessors, DWG and DXF records (the current
// version and every older version gate, from item lists) and its LISP list.
#include "TRV_CObjSetup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"
#include "AcRxClass.h"
#include "AcUt.h"
#include "ClassRegistration.h"
#include "HostCommandLine.h"
#include "HostDwgItemFiler.h"
#include "HostDxfItemFiler.h"
#include "HostMessageBoxes.h"
#include "HostReadNotices.h"
#include "RecordItems.h"
#include "TRV_CSaveProxyDbx.h"
#include "trv_moduleglue.h"
#include "trv_recordframe.h"
#include "trv_registry.h"
#include "trv_setupaccess.h"
#include "trv_utilities.h"

namespace {

// The fixture removes values below this key, under the current user, to bring the defaults of a
// new setup object into a known state.
constexpr const char* kSetupKey = "SOFTWARE\\Tarvos\\Tarplan\\16.5\\TARPLAN\\Setup";

using recorditems::Chunk;
using recorditems::DxfItem;
using recorditems::expectSameItems;
using recorditems::I16;
using recorditems::I32;
using recorditems::Unsigned32;
using recorditems::Value;

// ---- records from item lists ----

// The host's own part of an object's record comes first.
void writeObjectDwg(HostDwgItemFiler& filer, const std::vector<Value>& items) {
  // A plain AcDbObject writes exactly the part that precedes the setup's own items. Building it
  // this way keeps the tests free of the host's layout.
  AcDbObject plain;
  plain.dwgOutFields(&filer);
  recorditems::writeDwg(filer, items);
}

void writeObjectDxf(HostDxfItemFiler& filer, const std::vector<DxfItem>& items) {
  // As with DWG, the host's groups come first and the setup's subclass marker is the first of the
  // listed items.
  AcDbObject plain;
  plain.dxfOutFields(&filer);
  recorditems::writeDxf(filer, items);
}

// ---- the fields, read through the getters ----

struct Fields {
  // A value copy of what the getters report, so that two objects can be compared in one step. The
  // comparison is exact, doubles included, and a new field takes part in it as soon as fieldsOf
  // fills it and PrintTo shows it.
  short color[5];
  int lineWeight[5];
  double thp;
  std::string layDefFile;
  double masstab;
  std::string tarplanVersion;
  short vportSecScale, dimRoundMode, smallMm, ignorHatch;
  double scaleFac;
  AcGeVector3d zDir;
  double ang;
  int byLayerOnly, dispCoorZval, saveProxy;
  std::string lastPosition;
  bool operator==(const Fields&) const = default;
};

// The test library finds this by its name and argument type. Without it a failed comparison would
// show raw bytes in place of the field values.
void PrintTo(const Fields& f, std::ostream* os) {
  *os << "colors";
  for (short c : f.color) *os << ' ' << c;
  *os << " lineweights";
  for (int w : f.lineWeight) *os << ' ' << w;
  *os << " thp " << f.thp << " '" << f.layDefFile << "' masstab " << f.masstab << " '"
      << f.tarplanVersion << "' vport " << f.vportSecScale << " dimRound " << f.dimRoundMode
      << " smallMm " << f.smallMm << " ignorHatch " << f.ignorHatch << " scaleFac " << f.scaleFac
      << " zDir (" << f.zDir.x << ',' << f.zDir.y << ',' << f.zDir.z << ") ang " << f.ang
      << " byLayer " << f.byLayerOnly << " dispZ " << f.dispCoorZval << " saveProxy "
      << f.saveProxy << " '" << f.lastPosition << "'";
}

Fields fieldsOf(const TRV_CObjSetup& setup) {
  // Starts from zeros, so a getter that sets nothing leaves a defined value to compare.
  Fields f{};
  for (int i = 0; i < 5; ++i) {
    setup.getColor(i, f.color[i]);
    AcDb::LineWeight w;
    setup.getLineWeight(i, w);
    f.lineWeight[i] = w;
  }
  // One string serves the three text getters, so each result is copied into the struct before the
  // next call overwrites it.
  CString text;
  setup.getThp(f.thp);
  setup.getLayDefFile(text);
  f.layDefFile = static_cast<const char*>(text);
  setup.getMasstab(f.masstab);
  setup.getTarplanVersion(text);
  f.tarplanVersion = static_cast<const char*>(text);
  setup.getVportSecScale(f.vportSecScale);
  setup.getDimRoundMode(f.dimRoundMode);
  setup.getSmallMm(f.smallMm);
  setup.getIgnorHatch(f.ignorHatch);
  setup.getScaleFacToMeter(f.scaleFac);
  setup.getSetupZDir(f.zDir);
  setup.getSetupAng(f.ang);
  // The three flag getters share this variable in the same way.
  Adesk::Int32 flag;
  setup.getByLayerOnly(flag);
  f.byLayerOnly = flag;
  setup.getDispCoorZval(flag);
  f.dispCoorZval = flag;
  setup.getSaveProxy(flag);
  f.saveProxy = flag;
  setup.getLastPosition(text);
  f.lastPosition = static_cast<const char*>(text);
  return f;
}

// Every field away from its default.
void customise(TRV_CObjSetup& setup) {
  // Each index gets its own value, colors 20 to 24 and lineweights -2 and 101 to 104, so entries
  // swapped on the way through a record are noticed. SaveProxy is not set here; the round trip
  // test does that itself.
  for (int i = 0; i < 5; ++i) {
    setup.setColor(i, static_cast<short>(20 + i));
    setup.setLineWeight(i, static_cast<AcDb::LineWeight>(i == 0 ? -2 : 100 + i));
  }
  setup.setThp(0.3);
  setup.setLayDefFile("mine.ldf");
  setup.setMasstab(100.0);
  setup.setTarplanVersion("17.0");
  setup.setVportSecScale(5);
  setup.setDimRoundMode(3);
  setup.setSmallMm(0);
  setup.setIgnorHatch(0);
  setup.setScaleFacToMeter(1000.0);
  setup.setSetupZDir(AcGeVector3d(0.6, 0.0, 0.8));
  setup.setSetupAng(1.25);
  setup.setByLayerOnly(1);
  setup.setDispCoorZval(1);
  setup.setLastPosition("POS12");
}

// A working drawing, the class registered, and known registry defaults: no "ModelMstb"
// (25.0) and a "ScaleFacToMeter" of 2.0, which older records must not take.
class SetupRecord : public testing::Test {
 protected:
  // Boxes, reports and registry values outlive a single test, so they are brought to a known state
  // before a new drawing becomes the working one.
  void SetUp() override {
    host::MessageBoxes::reset();
    // Some reports come only once while the library is loaded. Rearming them lets a test count
    // from zero.
    trvRearmReports();
    TRV_CObjSetup::rxInit();
    trv_delKey(HKEY_CURRENT_USER, kSetupKey, "ModelMstb");
    trv_setDefaultScaleFacToMeter(2.0);
    m_previous = acdbHostApplicationServices()->workingDatabase();
    m_db = new AcDbDatabase();
    acdbHostApplicationServices()->setWorkingDatabase(m_db);
  }
  void TearDown() override {
    delete m_db;
    // Puts back the drawing that was current before SetUp, so that the pointer to the deleted one
    // does not stay in use.
    acdbHostApplicationServices()->setWorkingDatabase(m_previous);
    trv_delKey(HKEY_CURRENT_USER, kSetupKey, "ScaleFacToMeter");
    // The warning about older records is shown once and then remembered. Clearing that memory lets
    // the next test see it again.
    trvResetNewVersionWarning();
    host::MessageBoxes::reset();
  }
  static std::size_t boxes() { return host::MessageBoxes::log().size(); }

  AcDbDatabase* m_previous = nullptr;
  AcDbDatabase* m_db = nullptr;
};

// ---- class and accessors ----

TEST_F(SetupRecord, IsTheFirstClassOfTheBaseLibraryWithItsRegistrationData) {
  AcRxClass* cls = TRV_CObjSetup::desc();
  testsupport::expectClassRegistration(
      cls, {"TRV_CObjSetup", "AcDbObject", "TRV_CObjSetup", "TRViBASE_DBX", 14, 9, 0});

  // The position is part of the check: the setup class has to be entry 0 of the module's class
  // table.
  ASSERT_GE(trvModuleParams.classCount, 1u);
  EXPECT_EQ(trvModuleParams.classTable[0].desc(), cls);
}

TEST_F(SetupRecord, AnIndexOutsideTheFiveEntriesAnswersInvalidInputAndChangesNothing) {
  TRV_CObjSetup setup;
  // The valid indices are 0 to 4, so these are the nearest values outside at either end.
  for (int index : {-1, 5}) {
    SCOPED_TRACE(index);
    // Preset values that the refused getters must not overwrite; both are checked after the calls.
    short color = 99;
    AcDb::LineWeight weight = AcDb::kLnWt000;
    EXPECT_EQ(setup.getColor(index, color), Acad::eInvalidInput);
    EXPECT_EQ(setup.getLineWeight(index, weight), Acad::eInvalidInput);
    EXPECT_EQ(setup.setColor(index, 1), Acad::eInvalidInput);
    EXPECT_EQ(setup.setLineWeight(index, AcDb::kLnWtByBlock), Acad::eInvalidInput);
    EXPECT_EQ(color, 99);
    EXPECT_EQ(weight, AcDb::kLnWt000);
  }
  // Four setter calls were refused, so the object must still equal a newly made one in every
  // field.
  const Fields untouched = fieldsOf(TRV_CObjSetup());
  EXPECT_EQ(fieldsOf(setup), untouched);
}

// ---- DWG ----

TEST_F(SetupRecord, DwgRecordOfANewObjectFollowsTheTableAndFilesTheDocumentsSaveProxyFlag) {
  TRV_CObjSetup setup;
  setup.setSaveProxy(0);  // the record carries the document's flag, not this field
  // The document's flag is 1 while the object's field is 0. The expected record below ends with
  // I32(1) before the position, so the two sources can be told apart.
  ASSERT_EQ(trv_getSaveProxy(), 1);
  HostDwgItemFiler written;
  ASSERT_EQ(setup.dwgOutFields(&written), Acad::eOk);

  HostDwgItemFiler expected;
  // The first item is version 9, followed by the five colors. The 25.0 is the scale taken when the
  // registry holds no "ModelMstb", and the 2.0 is the default factor that the fixture stored.
  writeObjectDwg(expected, {I16(9), I16(7), I16(1), I16(2), I16(3), I16(4), 0.0175,
                      std::string("Layers.ldf"), 25.0, std::string("16.5 Build"), I16(1),
                      I16(18), I16(25), I16(35), I16(50), I16(70), I16(1), I16(0),
                      Chunk{std::string(1, '\0')}, I32(static_cast<I32>(0xE5A914ECu)), I16(1),
                      2.0, AcGeVector3d(0, 0, 1), 0.0, Chunk{std::string(1, '\0')}, I32(0),
                      I32(0), I32(1), std::string("POS0")});
  expectSameItems(written, expected);
  EXPECT_EQ(boxes(), 0u);
}

TEST_F(SetupRecord, DwgRoundTripKeepsEveryFieldButTheSaveProxyFlag) {
  TRV_CObjSetup source;
  customise(source);
  source.setSaveProxy(0);
  HostDwgItemFiler filer;
  ASSERT_EQ(source.dwgOutFields(&filer), Acad::eOk);
  TRV_CObjSetup copy;
  ASSERT_EQ(copy.dwgInFields(&filer), Acad::eOk);
  // Reaching the end shows that the reader takes as many items as the writer puts out. One item
  // too few would pass the status check alone.
  EXPECT_TRUE(filer.atEnd());
  Fields expected = fieldsOf(source);
  // The source's field was 0 but the record carried the document's 1, so the copy ends up with 1.
  expected.saveProxy = 1;
  EXPECT_EQ(fieldsOf(copy), expected);
}

// A stored record of the current layout; each item with the version it appeared in. Every
// value differs from a new object's default and from the default of older records.
struct StoredItem {
  int since;
  Value value;
};
// The entries stand in record order. An item for a new version has to be put where the reader
// takes it, because storedRecord only filters and never sorts.
const std::vector<StoredItem> kStored = {
    {1, I16(11)}, {1, I16(12)}, {1, I16(13)}, {1, I16(14)}, {1, I16(15)},
    {1, 0.5}, {1, std::string("old.ldf")}, {1, 50.0}, {1, std::string("9.0")}, {1, I16(0)},
    {2, I16(-1)}, {2, I16(13)}, {2, I16(20)}, {2, I16(30)}, {2, I16(211)},
    {3, I16(4)}, {3, I16(2)},
    {4, Chunk{"*"}}, {4, I32(0x12345678)},
    {5, I16(2)},
    {6, 1000.0}, {6, AcGeVector3d(1, 0, 0)}, {6, 0.25}, {6, Chunk{"+"}},
    {7, I32(3)}, {7, I32(4)},
    {8, I32(0)},
    {9, std::string("POS7")},
};

// Builds the record as a given version laid it out: the version number, then the items known by
// then. Version 1 gives 1 + 10 = 11 items and version 3 gives 1 + 17 = 18.
std::vector<Value> storedRecord(int version) {
  std::vector<Value> items{I16(static_cast<I16>(version))};
  for (const StoredItem& item : kStored)
    if (item.since <= version) items.push_back(item.value);
  return items;
}

// Says what each field holds after storedRecord(v) is read. Where a version lacks an item the
// reader sets a fixed fallback, and that is not always the default of a new object.
Fields expectedAfterReading(int v) {
  Fields f{};
  const short colors[5] = {11, 12, 13, 14, 15};
  // The colors shift by one place: a version 1 record's first value, 11, lands in index 1, and its
  // fifth, 15, reaches no field.
  const short version1Colors[5] = {7, 11, 12, 13, 14};  // index 0 keeps white
  const int weights[5] = {-1, 13, 20, 30, 211};
  const int newWeights[5] = {18, 25, 35, 50, 70};
  for (int i = 0; i < 5; ++i) {
    f.color[i] = v >= 2 ? colors[i] : version1Colors[i];
    f.lineWeight[i] = v >= 2 ? weights[i] : newWeights[i];
  }
  f.thp = 0.5;
  f.layDefFile = "old.ldf";
  f.masstab = 50.0;
  f.tarplanVersion = "9.0";
  // The stored 0 is in the record from version 1 on, yet it counts only from version 4. Before
  // that the field is 1.
  f.ignorHatch = v >= 4 ? 0 : 1;
  // For records before version 3 these two fallbacks are 0 and 1, while a new object has 1 and 0.
  // A reader that left the fields alone would fail here.
  f.vportSecScale = v >= 3 ? 4 : 0;
  f.dimRoundMode = v >= 3 ? 2 : 1;
  // A new object has 1, but a record before version 5 reads as 0.
  f.smallMm = v >= 5 ? 2 : 0;
  // Older records mean a factor of 1.0. The fixture's registry default of 2.0 would show up here
  // if the reader took it by mistake.
  f.scaleFac = v >= 6 ? 1000.0 : 1.0;
  f.zDir = v >= 6 ? AcGeVector3d(1, 0, 0) : AcGeVector3d(0, 0, 1);
  f.ang = v >= 6 ? 0.25 : 0.0;
  f.byLayerOnly = v >= 7 ? 3 : 0;
  f.dispCoorZval = v >= 7 ? 4 : 0;
  f.saveProxy = v >= 8 ? 0 : 1;
  f.lastPosition = v >= 9 ? "POS7" : "POS0";
  return f;
}

TEST_F(SetupRecord, DwgRecordsOfEveryVersionReadInTheirOwnLayout) {
  for (int version = 1; version <= 9; ++version) {
    SCOPED_TRACE("version " + std::to_string(version));
    HostDwgItemFiler filer;
    writeObjectDwg(filer, storedRecord(version));
    TRV_CObjSetup setup;
    ASSERT_EQ(setup.dwgInFields(&filer), Acad::eOk);
    // Each layout must be used up exactly. A version test placed one step wrong would leave items
    // over or run past the end.
    EXPECT_TRUE(filer.atEnd());
    EXPECT_EQ(fieldsOf(setup), expectedAfterReading(version));
  }
  EXPECT_EQ(boxes(), 0u);  // no new-version warning from DWG
}

TEST_F(SetupRecord, ANewerDwgRecordStaysAProxyAndIsNotRead) {
  HostDwgItemFiler filer;
  std::vector<Value> items = storedRecord(9);
  // Only the version number changes; the items behind it are still those of version 9. The refusal
  // therefore rests on the number alone.
  items[0] = I16(10);
  writeObjectDwg(filer, items);
  TRV_CObjSetup setup;
  const Fields untouched = fieldsOf(setup);
  EXPECT_EQ(setup.dwgInFields(&filer), Acad::eMakeMeProxy);
  EXPECT_EQ(fieldsOf(setup), untouched);
}

TEST_F(SetupRecord, ADwgRecordCutShortAnswersImproperlyReadWithOneBox) {
  HostDwgItemFiler filer;
  std::vector<Value> items = storedRecord(9);
  // The 18 items kept are the version number and the 17 items of versions 1 to 3.
  items.resize(18);  // up to DimRoundMode: the chunk of version 4 is missing
  writeObjectDwg(filer, items);
  TRV_CObjSetup setup;
  EXPECT_EQ(setup.dwgInFields(&filer), Acad::eDwgObjectImproperlyRead);
  EXPECT_EQ(boxes(), 1u);
  // The reader sets fields as it goes and does not take them back on failure. What stood before
  // the cut has the stored values, and everything from SmallMm on is still as in a new object.
  Fields expected = fieldsOf(TRV_CObjSetup());  // what the cut left unread
  const Fields read = expectedAfterReading(9);
  for (int i = 0; i < 5; ++i) {
    expected.color[i] = read.color[i];
    expected.lineWeight[i] = read.lineWeight[i];
  }
  expected.thp = read.thp;
  expected.layDefFile = read.layDefFile;
  expected.masstab = read.masstab;
  expected.tarplanVersion = read.tarplanVersion;
  expected.ignorHatch = read.ignorHatch;
  expected.vportSecScale = read.vportSecScale;
  expected.dimRoundMode = read.dimRoundMode;
  EXPECT_EQ(fieldsOf(setup), expected);
}

TEST_F(SetupRecord, AReaderThatFailsByExceptionAnswersNotApplicableAndReportsOnlyOnce) {
  // Open for read only: the readers' write assertion raises the host's error.
  TRV_CObjSetup* setup = nullptr;
  // The object stays open for read during both passes, so each call fails at its write check
  // before any field is set.
  ASSERT_EQ(acdbOpenObject(setup, trv_setupDictId(m_db), AcDb::kForRead), Acad::eOk);
  host::CommandLineCapture capture;
  // Two passes with two readers make four failures, and each still has to answer its status
  // although only the first of each reader is reported.
  for (int pass = 0; pass < 2; ++pass) {
    HostDwgItemFiler dwg;
    writeObjectDwg(dwg, storedRecord(9));
    EXPECT_EQ(setup->dwgInFields(&dwg), Acad::eNotApplicable);
    HostDxfItemFiler dxf;
    writeObjectDxf(dxf, {{100, std::string("TRV_CObjSetup")}, {70, I16(9)}});
    EXPECT_EQ(setup->dxfInFields(&dxf), Acad::eNotApplicable);
  }
  setup->close();
  std::size_t lines = 0;
  // Counts the report's occurrences in the captured text, moving one character past each hit so
  // that the same one is not found twice.
  for (std::size_t at = capture.text().find("Kritischer Fehler"); at != std::string::npos;
       at = capture.text().find("Kritischer Fehler", at + 1))
    ++lines;
  EXPECT_EQ(lines, 2u);  // once per override while the library is loaded
}

// ---- DXF ----

TEST_F(SetupRecord, DxfRecordOfANewObjectFollowsTheTable) {
  TRV_CObjSetup setup;
  HostDxfItemFiler written;
  ASSERT_EQ(setup.dxfOutFields(&written), Acad::eOk);
  HostDxfItemFiler expected;
  // The DXF record is not a group for group copy of the DWG one: the 32-bit number after the first
  // chunk and the second chunk have no group here. The lineweights stand in 370 to 374.
  writeObjectDxf(expected, {{100, std::string("TRV_CObjSetup")}, {70, I16(9)}, {71, I16(7)},
                      {72, I16(1)}, {73, I16(2)}, {74, I16(3)}, {75, I16(4)}, {40, 0.0175},
                      {1, std::string("Layers.ldf")}, {41, 25.0}, {2, std::string("16.5 Build")},
                      {76, I16(1)}, {370, I32(18)}, {371, I32(25)}, {372, I32(35)},
                      {373, I32(50)}, {374, I32(70)}, {77, I16(1)}, {78, I16(0)},
                      {310, Chunk{std::string(1, '\0')}}, {79, I16(1)}, {42, 2.0},
                      {210, AcGeVector3d(0, 0, 1)}, {43, 0.0}, {95, I32(0)}, {96, I32(0)},
                      {97, I32(1)}, {3, std::string("POS0")}});
  expectSameItems(written, expected);
}

TEST_F(SetupRecord, DxfLineweightsGoTo370OnlyAboveR14AndReadBackFromEitherRange) {
  struct Case {
    AcDb::AcDbDwgVersion version;
    int firstGroup;
  };
  // The cases sit on both sides of the switch: kDHL_1014 is the last version that uses 90 to 94
  // and kDHL_1500 the first here that uses 370 to 374.
  for (const Case& c : {Case{AcDb::kDHL_1013, 90}, Case{AcDb::kDHL_1014, 90},
                        Case{AcDb::kDHL_1500, 370}, Case{AcDb::kDHL_CURRENT, 370}}) {
    SCOPED_TRACE("drawing version " + std::to_string(c.version));
    TRV_CObjSetup source;
    customise(source);
    HostDxfItemFiler filer;
    filer.setDwgVersion(c.version, AcDb::kMRelease0);
    ASSERT_EQ(source.dxfOutFields(&filer), Acad::eOk);

    // Collects codes from both ranges, so a record that wrote the lineweights twice would fail as
    // well as one that chose the wrong range.
    std::vector<int> weightGroups;
    for (const HostDxfItem& item : filer.items())
      if ((item.code >= 90 && item.code <= 94) || (item.code >= 370 && item.code <= 374))
        weightGroups.push_back(item.code);
    const int g = c.firstGroup;
    EXPECT_EQ(weightGroups, (std::vector<int>{g, g + 1, g + 2, g + 3, g + 4}));

    TRV_CObjSetup copy;
    // The reader accepts either range, so an object saved for an older drawing version gets its
    // lineweights back unchanged.
    ASSERT_EQ(copy.dxfInFields(&filer), Acad::eOk);
    Fields expected = fieldsOf(source);
    expected.saveProxy = 1;  // group 97 carries the document's flag
    EXPECT_EQ(fieldsOf(copy), expected);
  }
}

TEST_F(SetupRecord, DxfGroupsSetOnlyTheirOwnFields) {
  HostDxfItemFiler filer;
  // The record is sparse on purpose: besides the version it has five lineweights, SmallMm and
  // DispCoorZval.
  writeObjectDxf(filer, {{100, std::string("TRV_CObjSetup")}, {70, I16(9)}, {90, I32(-2)},
                   {91, I32(13)}, {92, I32(20)}, {93, I32(30)}, {94, I32(211)},
                   {79, I16(0)}, {96, I32(5)}});
  TRV_CObjSetup setup;
  // Taken before the read, so every field not named below is expected to keep the value of a new
  // object.
  Fields expected = fieldsOf(setup);
  ASSERT_EQ(setup.dxfInFields(&filer), Acad::eOk);
  const int weights[5] = {-2, 13, 20, 30, 211};
  for (int i = 0; i < 5; ++i) expected.lineWeight[i] = weights[i];
  expected.smallMm = 0;
  expected.dispCoorZval = 5;
  EXPECT_EQ(fieldsOf(setup), expected);  // 95 and 97 missing: ByLayerOnly, SaveProxy kept
}

TEST_F(SetupRecord, DxfRecordsThatCannotBeReadAnswerTheirStatus) {
  struct Case {
    const char* what;
    std::vector<DxfItem> items;
    Acad::ErrorStatus status;
  };
  // The first two cases fail at the marker, the third at the version and the last two at a value.
  // For the values, one component that is not finite is enough, as the infinite y of group 210
  // shows.
  const Case cases[] = {
      {"no subclass marker", {{70, I16(9)}, {40, 0.5}}, Acad::eBadDxfSequence},
      {"another subclass", {{100, std::string("TRV_CRegistry")}, {70, I16(9)}}, Acad::eBadDxfSequence},
      {"a newer version", {{100, std::string("TRV_CObjSetup")}, {70, I16(10)}, {40, 0.5}},
       Acad::eMakeMeProxy},
      {"41 not finite", {{100, std::string("TRV_CObjSetup")}, {70, I16(9)}, {41, std::nan("")}},
       Acad::eBadDxfSequence},
      {"210 not finite", {{100, std::string("TRV_CObjSetup")}, {70, I16(9)}, {210, AcGeVector3d(0, HUGE_VAL, 1)}},
       Acad::eBadDxfSequence},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HostDxfItemFiler filer;
    writeObjectDxf(filer, c.items);
    TRV_CObjSetup setup;
    const Fields untouched = fieldsOf(setup);
    EXPECT_EQ(setup.dxfInFields(&filer), c.status);
    // Compared in every case, so a refused record must leave no part of itself behind. This
    // differs from a DWG record that is cut short, where the fields read so far stay.
    EXPECT_EQ(fieldsOf(setup), untouched);
  }
}

// Every integer group is taken by its low 16 bits, sign-extended, the 32-bit groups 90 to 97
// too, and a written group the file leaves out leaves its field as it was: the record reads
// whole and each cut or missing group is told as a value taken, once the record has read.
TEST_F(SetupRecord, DxfIntegersTakeTheirLow16BitsAndEachCutOrMissingGroupIsToldAsAValueTaken) {
  // The complete record from which each case is derived. Each code occurs once, which lets a
  // change be found by its code alone.
  const std::vector<DxfItem> written = {
      {100, std::string("TRV_CObjSetup")}, {70, I16(9)}, {71, I16(7)}, {72, I16(1)}, {73, I16(2)}, {74, I16(3)},
      {75, I16(4)}, {40, 0.0175}, {1, std::string("Layers.ldf")}, {41, 100.0}, {2, std::string("16.5 Build")},
      {76, I16(1)}, {370, I32(18)}, {371, I32(25)}, {372, I32(35)}, {373, I32(50)}, {374, I32(70)}, {77, I16(1)},
      {78, I16(0)}, {310, Chunk{std::string(1, '\0')}}, {79, I16(1)}, {42, 1.0}, {210, AcGeVector3d(0, 0, 1)},
      {43, 0.0}, {95, I32(0)}, {96, I32(0)}, {97, I32(1)}, {3, std::string("POS0")}};
  // Describes one edit to the record. An empty `to` drops the group, and a filled one may carry
  // another code, as when 374 is replaced by 94.
  struct Change {
    int code;            // the written group changed or left out
    std::optional<DxfItem> to;
  };
  // `expect` edits a copy of the fields that the unchanged record gives, and `notices` lists the
  // messages in the order in which they must be told.
  struct Case {
    const char* what;
    std::vector<Change> changes;
    void (*expect)(Fields&);
    std::vector<std::string> notices;
  };
  // The values follow from cutting to 16 bits. 70000 - 65536 is 4464; 32768 has the sign bit set
  // and becomes -32768; 2147483647 ends in 0xFFFF and becomes -1; -65535 is 0xFFFF0001 and becomes
  // 1. The version is cut before it is judged, so 65545 passes as 9. In the last case the notices
  // follow the record, group 1 before 210, though the changes name 210 first.
  const Case cases[] = {
      {"as written", {}, [](Fields&) {}, {}},
      {"94 = 0x10012, 96 = 0x10005",
       {{374, DxfItem{94, I32(0x10012)}}, {96, DxfItem{96, I32(0x10005)}}},
       [](Fields& f) { f.lineWeight[4] = 18, f.dispCoorZval = 5; },
       {"group 94 (LineWeight[4]) holds 65554; taken as 18, its low 16 bits",
        "group 96 (DispCoorZval) holds 65541; taken as 5, its low 16 bits"}},
      {"72 = 70000", {{72, DxfItem{72, I32(70000)}}}, [](Fields& f) { f.color[1] = 4464; },
       {"group 72 (Color[1]) holds 70000; taken as 4464, its low 16 bits"}},
      {"71 = 32768", {{71, DxfItem{71, I32(32768)}}}, [](Fields& f) { f.color[0] = -32768; },
       {"group 71 (Color[0]) holds 32768; taken as -32768, its low 16 bits"}},
      {"371 = 2147483647", {{371, DxfItem{371, I32(2147483647)}}}, [](Fields& f) { f.lineWeight[1] = -1; },
       {"group 371 (LineWeight[1]) holds 2147483647; taken as -1, its low 16 bits"}},
      {"96 = 2147483648", {{96, DxfItem{96, Unsigned32{2147483648u}}}}, [](Fields& f) { f.dispCoorZval = 0; },
       {"group 96 (DispCoorZval) holds 2147483648; taken as 0, its low 16 bits"}},
      {"95 = -65535", {{95, DxfItem{95, I32(-65535)}}}, [](Fields& f) { f.byLayerOnly = 1; },
       {"group 95 (ByLayerOnly) holds -65535; taken as 1, its low 16 bits"}},
      {"70 = 65545, version 9", {{70, DxfItem{70, I32(65545)}}}, [](Fields&) {},
       {"group 70 (version) holds 65545; taken as 9, its low 16 bits"}},
      {"96 left out", {{96, std::nullopt}}, [](Fields&) {}, {"group 96 (DispCoorZval) is missing; keeps 0"}},
      {"210 and 1 left out", {{210, std::nullopt}, {1, std::nullopt}}, [](Fields&) {},
       {"group 1 (LayDefFile) is missing; keeps \"Layers.ldf\"", "group 210 (SetupZDir) is missing; keeps (0, 0, 1)"}},
  };
  // The fields the record as written gives (the left-out groups' fields have these values too).
  Fields asWritten{};
  {
    // The baseline is read from the unchanged record and not taken from a new object, because the
    // two differ: the record has 100.0 and 1.0 where the fixture's defaults are 25.0 and 2.0.
    HostDxfItemFiler filer;
    writeObjectDxf(filer, written);
    TRV_CObjSetup setup;
    ASSERT_EQ(setup.dxfInFields(&filer), Acad::eOk);
    asWritten = fieldsOf(setup);
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<DxfItem> items;
    for (const DxfItem& item : written) {
      // Rebuilds the record in its written order: a group without a change is copied, a changed
      // one replaced in place, and one with an empty change skipped.
      const auto change = std::find_if(c.changes.begin(), c.changes.end(),
                                       [&](const Change& ch) { return ch.code == item.code; });
      if (change == c.changes.end())
        items.push_back(item);
      else if (change->to)
        items.push_back(*change->to);
    }
    HostDxfItemFiler filer;
    writeObjectDxf(filer, items);
    std::vector<std::string> told;
    // The listener is shared by the whole process and this one refers to the local `told`, so the
    // previous one is kept for putting back.
    const HostReadNotices::Listener previous = HostReadNotices::setListener(
        [&told](const AcDbObject&, const std::string& message, HostReadNotices::Kind kind) {
          EXPECT_EQ(kind, HostReadNotices::Kind::kValueTaken);
          told.push_back(message);
        });
    TRV_CObjSetup setup;
    Fields expected = asWritten;
    c.expect(expected);
    const Acad::ErrorStatus read = setup.dxfInFields(&filer);
    // Restored straight after the read and before the checks, so the listener is gone before
    // `told` goes out of scope.
    HostReadNotices::setListener(previous);
    EXPECT_EQ(read, Acad::eOk);
    EXPECT_EQ(fieldsOf(setup), expected);
    EXPECT_EQ(told, c.notices);
    // A value taken is told through the notices alone and raises no box.
    EXPECT_EQ(boxes(), 0u);
  }
}

TEST_F(SetupRecord, AnOlderDxfRecordWarnsOnceWhileAnOlderDwgRecordDoesNot) {
  HostDwgItemFiler dwg;
  // Version 8 is one below the current version and so already counts as older.
  writeObjectDwg(dwg, storedRecord(8));
  TRV_CObjSetup fromDwg;
  ASSERT_EQ(fromDwg.dwgInFields(&dwg), Acad::eOk);
  EXPECT_EQ(boxes(), 0u);

  // Both passes read a fresh object, and the scale must arrive each time. Only the first raises
  // the box, since the warning is remembered between them.
  for (int pass = 0; pass < 2; ++pass) {
    HostDxfItemFiler dxf;
    writeObjectDxf(dxf, {{100, std::string("TRV_CObjSetup")}, {70, I16(8)}, {41, 40.0}});
    TRV_CObjSetup fromDxf;
    ASSERT_EQ(fromDxf.dxfInFields(&dxf), Acad::eOk);
    double masstab = 0.0;
    fromDxf.getMasstab(masstab);
    EXPECT_EQ(masstab, 40.0);
  }
  EXPECT_EQ(boxes(), 1u);
}

// ---- LISP list ----

TEST_F(SetupRecord, LispListCarriesTheSettingsInOrderAndAppliesBackOntoAnotherObject) {
  // The list has no chunk, ByLayerOnly, DispCoorZval, SaveProxy or position. It therefore carries
  // fewer settings than a record does.
  TRV_CObjSetup source;
  customise(source);
  resbuf* list = source.makeLispList();
  ASSERT_NE(list, nullptr);
  std::vector<int> codes;
  for (resbuf* rb = list; rb != nullptr; rb = rb->rbnext) codes.push_back(rb->restype);
  // The element codes are those of the DXF groups, and the lineweights always use 370 to 374 here.
  EXPECT_EQ(codes, (std::vector<int>{71, 72, 73, 74, 75, 40, 1, 41, 2, 76, 370, 371, 372, 373,
                                     374, 77, 78, 79, 42, 210, 43}));

  TRV_CObjSetup target;
  target.processLispList(list);
  // The target took its values from the list without taking it over, so the test releases the
  // chain itself.
  acutRelRb(list);
  // The three fields without an element keep the target's own values, which are those of a new
  // object. SaveProxy has no element either, but it was left unchanged in the source and so agrees
  // already.
  Fields expected = fieldsOf(source);
  const Fields untouched = fieldsOf(TRV_CObjSetup());  // not in the list
  expected.byLayerOnly = untouched.byLayerOnly;
  expected.dispCoorZval = untouched.dispCoorZval;
  expected.lastPosition = untouched.lastPosition;
  EXPECT_EQ(fieldsOf(target), expected);
  EXPECT_EQ(boxes(), 0u);
}

TEST_F(SetupRecord, LispElementsSetOnlyTheirOwnFieldAndAnUnknownOneIsReported) {
  // The closing 0 ends the argument list and is no element. The unknown 62 stands between two
  // known ones, so the lineweight behind it shows that processing goes on after the report.
  resbuf* list = acutBuildList(78, 3, 62, 1, 373, -1, 0);  // 62: no setting of the list
  ASSERT_NE(list, nullptr);
  TRV_CObjSetup setup;
  Fields expected = fieldsOf(setup);
  setup.processLispList(list);
  acutRelRb(list);
  expected.dimRoundMode = 3;
  // Element 373 is the fourth of the group 370 to 374, hence index 3.
  expected.lineWeight[3] = -1;
  EXPECT_EQ(fieldsOf(setup), expected);  // SmallMm (79) stays
  ASSERT_EQ(boxes(), 1u);
  EXPECT_NE(host::MessageBoxes::log()[0].text.find("\n0\n"), std::string::npos);
}

}  // namespace
