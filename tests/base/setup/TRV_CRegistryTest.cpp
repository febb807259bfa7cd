// The drawing-stored registry: its records through the host's filers, and the values kept
// in the drawing and in the current user's registry.
#include "TRV_CRegistry.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "AcDbDatabase.h"
#include "AcDbDictionary.h"
#include "AcDbHostApplicationServices.h"
#include "AcRxClass.h"
#include "AcRxDictionary.h"
#include "ClassRegistration.h"
#include "HostCommandLine.h"
#include "HostDwgItemFiler.h"
#include "HostDxfItemFiler.h"
#include "HostMessageBoxes.h"
#include "trv_recordframe.h"
#include "trv_registry.h"
#include "trv_utilities.h"

namespace {

namespace fs = std::filesystem;

using Snapshot = std::vector<std::tuple<std::string, int, int, double, std::string>>;

// Flattens the map into plain tuples so two maps can be compared with one EXPECT_EQ. The number
// and text slots are taken whatever the kind, so a leftover in a slot the kind does not use also
// counts as a difference.
Snapshot snapshot(const TRV_CRegistry& map) {
  Snapshot result;
  for (const auto& [name, entry] : map.entries())
    result.emplace_back(std::string(name), entry.kind, entry.intValue, entry.doubleValue,
                        std::string(entry.textValue));
  return result;
}

// A map of three values, one of each kind.
void fill(TRV_CRegistry& map) {
  // The values are picked to show losses on the way through a filer: 100000 does not fit in 16
  // bits, 0.1 has no exact binary form, and the text holds a byte outside ASCII.
  map.setValue("Count", 100000);
  map.setValue("Factor", 0.1);
  map.setValue("Steel", CString("B500 \xF8 12"));
}

// The items the base object writes before the registry's own.
std::size_t baseDxfItems() {
  // The qualified call runs the base class version alone, so the count gives the index at which
  // the registry's own items start in a full record.
  TRV_CRegistry blank;
  HostDxfItemFiler filer;
  blank.AcDbObject::dxfOutFields(&filer);
  return filer.items().size();
}

// Gives each test its own drawing, an empty TARPLAN dictionary and a private registry store in a
// temporary folder, so values written by one test cannot be read by the next.
class Registry : public testing::Test {
 protected:
  void SetUp() override {
    host::MessageBoxes::reset();
    // The new version warning appears once per loaded library, not once per test, so it is reset
    // here; otherwise a test counting warnings would depend on which tests ran before it.
    trvRearmReports();
    trvResetNewVersionWarning();
    std::string folder = (fs::temp_directory_path() / "trv-cregistry-XXXXXX").string();
    // mkdtemp replaces the X characters in place, which is why the string is not const. The member
    // is set only after the folder exists.
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
    m_folder = folder;
    // Must come before the first key access of a test, so that HKEY_CURRENT_USER values go to the
    // file in the temporary folder.
    host::registry::setStorePath((m_folder / "registry.reg").string());
    // The class has to be registered before the hierarchy is built, since the build links the
    // classes known at that moment.
    TRV_CRegistry::rxInit();
    acrxBuildClassHierarchy();
    // Kept so that TearDown can hand the host back the working database it had before the test.
    m_previous = acdbHostApplicationServices()->workingDatabase();
    m_db = new AcDbDatabase();
    acdbHostApplicationServices()->setWorkingDatabase(m_db);
    m_dictionaryId = addDictionary(m_db->namedObjectsDictionaryId(), "TARPLAN");
  }
  void TearDown() override {
    delete m_db;
    acdbHostApplicationServices()->setWorkingDatabase(m_previous);
    host::registry::setStorePath("");
    std::error_code ignored;
    // The overload with an error code does not throw, so a folder that cannot be removed does not
    // fail the test.
    fs::remove_all(m_folder, ignored);
    trvResetNewVersionWarning();
    host::MessageBoxes::reset();
  }

  // Adds an empty dictionary under the key and returns its id. Both objects are closed again,
  // because the code under test opens them itself and an object still open for write would refuse
  // that. EXPECT is used since ASSERT needs a function returning void.
  AcDbObjectId addDictionary(AcDbObjectId parentId, const char* key) {
    AcDbDictionary* parent = nullptr;
    EXPECT_EQ(acdbOpenObject(parent, parentId, AcDb::kForWrite), Acad::eOk);
    auto* dictionary = new AcDbDictionary();
    AcDbObjectId id;
    EXPECT_EQ(parent->setAt(key, dictionary, id), Acad::eOk);
    dictionary->close();
    parent->close();
    return id;
  }
  // The entry of the dictionary, or the null id.
  static AcDbObjectId entry(AcDbObjectId dictionaryId, const char* key) {
    AcDbDictionary* dictionary = nullptr;
    EXPECT_EQ(acdbOpenObject(dictionary, dictionaryId, AcDb::kForRead), Acad::eOk);
    AcDbObjectId id;
    // The status is ignored on purpose: for a missing key the id simply stays null, and that is
    // the answer the callers test for.
    dictionary->getAt(key, id);
    dictionary->close();
    return id;
  }
  static const std::vector<host::MessageBoxRecord>& boxes() { return host::MessageBoxes::log(); }
  // Counts only boxes with an OK button and the exclamation icon, so a box of another style does
  // not pass for the warning. Each comparison adds 0 or 1.
  static std::size_t warnings() {
    std::size_t count = 0;
    for (const auto& box : boxes()) count += box.type == (MB_OK | MB_ICONEXCLAMATION);
    return count;
  }

  fs::path m_folder;
  AcDbDatabase* m_previous = nullptr;
  AcDbDatabase* m_db = nullptr;
  AcDbObjectId m_dictionaryId;
};

// The first path is what callers pass in; the second is where the values really land, one subkey
// deeper. The tests use the second to look into the registry without going through the drawing.
const char* const kKeyPath = "SOFTWARE\\Tarvos\\Tarplan\\16.5\\Dialogs";
const char* const kValueKey = "SOFTWARE\\Tarvos\\Tarplan\\16.5\\Dialogs\\dialogBoxName";

// ---- the class and its records ----

TEST_F(Registry, TheClassIsRegisteredWithItsFilingData) {
  testsupport::expectClassRegistration(
      static_cast<AcRxClass*>(acrxClassDictionary->at("TRV_CRegistry")),
      {"TRV_CRegistry", "AcDbObject", "TRV_CREGISTRY", "TRViBASE_DBX", 25, 76, 0});
}

TEST_F(Registry, AMapRoundTripsThroughBothFilersAndReplacesWhatTheReaderHeld) {
  TRV_CRegistry source;
  fill(source);

  HostDwgItemFiler dwg;
  ASSERT_EQ(source.dwgOutFields(&dwg), Acad::eOk);
  const auto& items = dwg.items();
  ASSERT_GE(items.size(), 3u);
  // The record closes with an end marker, which the reader checks as well.
  EXPECT_EQ(items.back().type, HostDwgItemType::kUInt32);
  EXPECT_EQ(items.back().integer, Adesk::Int64{0xFE4198AB});
  HostDxfItemFiler dxf;
  ASSERT_EQ(source.dxfOutFields(&dxf), Acad::eOk);
  const std::size_t base = baseDxfItems();
  // Four items frame the record: subclass marker, version, count and end marker. Each entry adds
  // name, kind and value, so three entries give 4 + 3 * 3 = 13 items after the base part.
  ASSERT_EQ(dxf.items().size(), base + 4 + 3 * 3);
  EXPECT_EQ(dxf.items()[base].code, 100);
  EXPECT_EQ(dxf.items()[base].bytes, "TRV_CREGISTRY");
  EXPECT_EQ(dxf.items()[base + 1].integer, 1);
  EXPECT_EQ(dxf.items()[base + 2].integer, 3);
  // Entries are written in the order of their names, so Count comes before Factor and Steel.
  EXPECT_EQ(dxf.items()[base + 3].bytes, "Count");
  EXPECT_EQ(dxf.items()[base + 4].code, 70);
  EXPECT_EQ(dxf.items()[base + 5].code, 90);
  EXPECT_EQ(dxf.items()[base + 5].integer, 100000);
  // A DXF integer is held as signed 32 bits, so the same marker appears here as -29255509, while
  // the DWG item above keeps it as the positive 4265711787.
  EXPECT_EQ(dxf.items().back().integer, static_cast<Adesk::Int32>(0xFE4198AB));

  TRV_CRegistry fromDwg;
  // This entry is not in the source and has to disappear: reading replaces the whole map and does
  // not merge into it.
  fromDwg.setValue("Other", 1);
  EXPECT_EQ(fromDwg.dwgInFields(&dwg), Acad::eOk);
  EXPECT_EQ(snapshot(fromDwg), snapshot(source));
  TRV_CRegistry fromDxf;
  fromDxf.setValue("Other", CString("x"));
  EXPECT_EQ(fromDxf.dxfInFields(&dxf), Acad::eOk);
  EXPECT_EQ(snapshot(fromDxf), snapshot(source));
  EXPECT_TRUE(boxes().empty());
}

TEST_F(Registry, AVersionZeroRecordReadsInTheSameLayoutAndWarnsOnce) {
  TRV_CRegistry blank;
  HostDwgItemFiler dwg;
  // The reader lets the base class read its part first, so a record built by hand must begin with
  // the base items too.
  blank.AcDbObject::dwgOutFields(&dwg);
  // Version 0, then a count of 2. The items that follow are laid out as in version 1.
  dwg.writeInt32(0);
  dwg.writeInt32(2);
  dwg.writeString("Width");
  dwg.writeInt16(1);
  dwg.writeDouble(2.5);
  dwg.writeString("Odd");  // a kind the record does not know: name and kind only
  dwg.writeInt16(7);
  dwg.writeUInt32(0xFE4198AB);

  TRV_CRegistry map;
  ASSERT_EQ(map.dwgInFields(&dwg), Acad::eOk);
  double width = 0.0;
  EXPECT_TRUE(map.getValue("Width", width));
  EXPECT_EQ(width, 2.5);
  ASSERT_EQ(map.entries().count("Odd"), 1u);
  EXPECT_EQ(map.entries().at("Odd").kind, 7);
  EXPECT_EQ(warnings(), 1u);

  // Written back, the unknown entry keeps its form.
  HostDwgItemFiler written;
  ASSERT_EQ(map.dwgOutFields(&written), Acad::eOk);
  HostDwgItemFiler expected;
  // The rewritten record carries version 1 although 0 was read, and Odd now precedes Width because
  // the entries are sorted by name. Odd still has no value item after its kind.
  blank.AcDbObject::dwgOutFields(&expected);
  expected.writeInt32(1);
  expected.writeInt32(2);
  expected.writeString("Odd");
  expected.writeInt16(7);
  expected.writeString("Width");
  expected.writeInt16(1);
  expected.writeDouble(2.5);
  expected.writeUInt32(0xFE4198AB);
  EXPECT_EQ(written.toBytes(), expected.toBytes());

  HostDxfItemFiler dxf;
  blank.AcDbObject::dxfOutFields(&dxf);
  dxf.writeString(AcDb::kDxfSubclass, "TRV_CREGISTRY");
  dxf.writeInt32(AcDb::kDxfInt32, 0);
  dxf.writeInt32(AcDb::kDxfInt32, 1);
  dxf.writeString(AcDb::kDxfText, "Name");
  dxf.writeInt16(AcDb::kDxfInt16, 2);
  dxf.writeString(AcDb::kDxfText, "Stirrup");
  dxf.writeUInt32(AcDb::kDxfInt32, 0xFE4198AB);
  // Read into the map that still holds Width and Odd, so the size of 1 below also shows that the
  // DXF reader drops the old entries.
  ASSERT_EQ(map.dxfInFields(&dxf), Acad::eOk);
  CString name;
  EXPECT_TRUE(map.getValue("Name", name));
  EXPECT_STREQ(name, "Stirrup");
  EXPECT_EQ(map.entries().size(), 1u);
  EXPECT_EQ(warnings(), 1u);  // once while the library is loaded
}

TEST_F(Registry, ANewerRecordStaysAProxyAndTheMapIsUntouched) {
  TRV_CRegistry blank;
  HostDwgItemFiler dwg;
  blank.AcDbObject::dwgOutFields(&dwg);
  // Version 2 is one above what the class writes. The rest of the record is well formed, so only
  // the version can cause the refusal.
  dwg.writeInt32(2);
  dwg.writeInt32(0);
  dwg.writeUInt32(0xFE4198AB);
  HostDxfItemFiler dxf;
  blank.AcDbObject::dxfOutFields(&dxf);
  dxf.writeString(AcDb::kDxfSubclass, "TRV_CREGISTRY");
  // The record stops after the version: the reader has to decide on that number alone and may not
  // go on to ask for a count.
  dxf.writeInt32(AcDb::kDxfInt32, 2);

  TRV_CRegistry map;
  map.setValue("Kept", 3);
  EXPECT_EQ(map.dwgInFields(&dwg), Acad::eMakeMeProxy);
  EXPECT_EQ(map.dxfInFields(&dxf), Acad::eMakeMeProxy);
  EXPECT_EQ(map.entries().size(), 1u);
  EXPECT_TRUE(boxes().empty());
}

// Damaged records fail with the reader's status after one box, and the map keeps its entries.
TEST_F(Registry, ADamagedRecordFailsCleanlyAndLeavesTheMap) {
  // One damaged record: the function appends the registry's own items after the base part, which
  // the loop writes.
  struct DwgCase {
    const char* what;
    std::function<void(HostDwgItemFiler&)> items;
  };
  const DwgCase dwgCases[] = {
      {"negative count", [](HostDwgItemFiler& f) { f.writeInt32(1); f.writeInt32(-1); f.writeUInt32(0); }},
      {"huge count, one entry", [](HostDwgItemFiler& f) {
         // The count announces 2147483647 entries but one follows. The reader has to stop when the
         // items run out and must not trust the count for its memory.
         f.writeInt32(1); f.writeInt32(0x7FFFFFFF); f.writeString("A"); f.writeInt16(0); f.writeInt32(1);
       }},
      {"count of another type", [](HostDwgItemFiler& f) { f.writeInt32(1); f.writeDouble(1.0); }},
      {"value of another kind", [](HostDwgItemFiler& f) {
         // Kind 0 calls for a 32-bit integer, but a double follows, so the fault shows only at the
         // value.
         f.writeInt32(1); f.writeInt32(1); f.writeString("A"); f.writeInt16(0); f.writeDouble(1.0);
       }},
      {"no end marker", [](HostDwgItemFiler& f) { f.writeInt32(1); f.writeInt32(0); }},
  };
  for (const DwgCase& c : dwgCases) {
    SCOPED_TRACE(c.what);
    // Clears the log for each case, so the box count below belongs to this record alone.
    host::MessageBoxes::clearLog();
    TRV_CRegistry map;
    map.setValue("Kept", 3);
    HostDwgItemFiler filer;
    map.AcDbObject::dwgOutFields(&filer);
    c.items(filer);
    EXPECT_EQ(map.dwgInFields(&filer), Acad::eDwgObjectImproperlyRead);
    // The failure is also left in the filer, so the caller sees it there as well as in the return
    // value.
    EXPECT_EQ(filer.filerStatus(), Acad::eDwgObjectImproperlyRead);
    EXPECT_EQ(map.entries().size(), 1u);
    EXPECT_EQ(boxes().size(), 1u);
  }

  struct DxfCase {
    const char* what;
    std::function<void(HostDxfItemFiler&)> items;
    std::size_t boxes;
  };
  // Writes the valid beginning of a version 1 record, so that a case using it is damaged only in
  // the count or in what follows.
  const auto start = [](HostDxfItemFiler& f, Adesk::Int32 count) {
    f.writeString(AcDb::kDxfSubclass, "TRV_CREGISTRY");
    f.writeInt32(AcDb::kDxfInt32, 1);
    f.writeInt32(AcDb::kDxfInt32, count);
  };
  const DxfCase dxfCases[] = {
      {"no subclass marker", [](HostDxfItemFiler& f) { f.writeInt32(AcDb::kDxfInt32, 1); }, 1},
      {"negative count", [&](HostDxfItemFiler& f) { start(f, -5); }, 1},
      {"text for the count", [](HostDxfItemFiler& f) {
         f.writeString(AcDb::kDxfSubclass, "TRV_CREGISTRY");
         f.writeInt32(AcDb::kDxfInt32, 1);
         f.writeString(AcDb::kDxfText, "3");
       }, 1},
      {"real for an int value", [&](HostDxfItemFiler& f) {
         start(f, 1);
         f.writeString(AcDb::kDxfText, "A");
         f.writeInt16(AcDb::kDxfInt16, 0);
         f.writeDouble(AcDb::kDxfReal, 1.0);
       }, 1},
      {"huge count, items end", [&](HostDxfItemFiler& f) { start(f, 0x7FFFFFFF); }, 1},
  };
  for (const DxfCase& c : dxfCases) {
    SCOPED_TRACE(c.what);
    host::MessageBoxes::clearLog();
    TRV_CRegistry map;
    map.setValue("Kept", 3);
    HostDxfItemFiler filer;
    map.AcDbObject::dxfOutFields(&filer);
    c.items(filer);
    // The DXF reader reports its own status, different from the one for DWG, but keeps the same
    // promise: one box and the old entries still in place.
    EXPECT_EQ(map.dxfInFields(&filer), Acad::eBadDxfSequence);
    EXPECT_EQ(map.entries().size(), 1u);
    EXPECT_EQ(boxes().size(), c.boxes);
  }
}

TEST_F(Registry, AnAbortInAFilingBoxEndsTheOverrideWithTheCriticalErrorOnce) {
  host::CommandLineCapture commandLine;
  TRV_CRegistry map;
  // Two aborted reads in a row, needed to show that the critical message is not repeated the
  // second time.
  for (int i = 0; i < 2; ++i) {
    HostDwgItemFiler filer;
    map.AcDbObject::dwgOutFields(&filer);
    filer.writeInt32(1);
    filer.writeInt32(-1);
    // The negative count brings up the box, and the scripted answer aborts it. The override then
    // returns eNotApplicable in place of the usual read error.
    host::MessageBoxes::script({IDABORT});
    EXPECT_EQ(map.dwgInFields(&filer), Acad::eNotApplicable);
  }
  const std::string& text = commandLine.text();
  // The literal is split after \xF6 because a hex escape takes every hex digit that follows;
  // joined, the two letters f of the next word would become part of the escape.
  const std::string message = "Kritischer Fehler in Tarplan, speichern Sie die Zeichnung unter "
                              "anderem Namen, starten Sie Tarplan neu und \xF6"
                              "ffnen Sie die Datei mit 'Wiederherstellen'.\n";
  const std::size_t first = text.find(message);
  ASSERT_NE(first, std::string::npos) << text;
  // Searching again from one character past the first hit finds any second copy, so the message
  // stands exactly once for both passes.
  EXPECT_EQ(text.find(message, first + 1), std::string::npos);
}

TEST_F(Registry, UndoReadsTheRecordBackIntoTheLiveMapAndCopiesCarryIt) {
  // Written before the undo group starts, so this value is the state that undo has to return to.
  trv_writeRegistry(5, "A", "B", m_dictionaryId, kKeyPath, false);
  m_db->startUndoGroup();
  // The group holds both sorts of change: B goes from 5 to 6 in an existing entry, and C is a new
  // one. After the undo B must be 5 again and C must be gone.
  trv_writeRegistry(6, "A", "B", m_dictionaryId, kKeyPath, false);
  trv_writeRegistry(1, "A", "C", m_dictionaryId, kKeyPath, false);
  ASSERT_EQ(m_db->endUndoGroup(), Acad::eOk);
  ASSERT_EQ(m_db->undo(), Acad::eOk);

  // The map comes back open, so it has to be closed at the end of the test.
  TRV_CRegistry* map = trvFindRegistry("A", m_dictionaryId);
  ASSERT_NE(map, nullptr);
  ASSERT_EQ(map->entries().size(), 1u);
  int value = 0;
  EXPECT_TRUE(map->getValue("B", value));
  EXPECT_EQ(value, 5);

  // Changed after the undo, so the copy must take the present contents of the map and not an
  // earlier filed state.
  map->setValue("Steel", CString("B500"));
  AcRxObject* copy = map->clone();
  auto* copied = dynamic_cast<TRV_CRegistry*>(copy);
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(snapshot(*copied), snapshot(*map));
  // The clone was never added to a database, so it is deleted directly, while the original is
  // resident and is closed.
  delete copy;
  map->close();
  EXPECT_TRUE(boxes().empty());
}

// ---- values kept in the drawing and in the registry ----

TEST_F(Registry, AValueWrittenIntoADictionaryWithoutRegistryCreatesItAndReadsBack) {
  // Makes sure the REGISTRY dictionary is not there yet, so finding it afterwards proves that the
  // write created it, with the map A inside.
  ASSERT_TRUE(entry(m_dictionaryId, "REGISTRY").isNull());
  trv_writeRegistry(5, "A", "B", m_dictionaryId, kKeyPath, false);

  const AcDbObjectId registryId = entry(m_dictionaryId, "REGISTRY");
  ASSERT_FALSE(registryId.isNull());
  const AcDbObjectId mapId = entry(registryId, "A");
  TRV_CRegistry* map = nullptr;
  ASSERT_EQ(acdbOpenObject(map, mapId, AcDb::kForWrite), Acad::eOk);  // closed again
  ASSERT_EQ(map->entries().size(), 1u);
  EXPECT_EQ(map->entries().begin()->first, CString("B"));
  map->close();

  int value = 0;
  // The default of 7 differs from the stored 5, so a read that missed the drawing would show.
  trv_readRegistry(value, "A", "B", m_dictionaryId, kKeyPath, 7, false);
  EXPECT_EQ(value, 5);
  // The start value of -1 is no value written here; it survives only if the key is not found.
  int registryValue = -1;
  trv_readKey(registryValue, "B", kValueKey, HKEY_CURRENT_USER);
  EXPECT_EQ(registryValue, -1);  // not asked to go into the registry
  EXPECT_TRUE(boxes().empty());
}

TEST_F(Registry, ReadsTakeTheDrawingThenTheRegistryThenTheDefault) {
  trv_writeRegistry(5, "A", "InDrawing", m_dictionaryId, kKeyPath, false);
  trv_writeKey(9, "InRegistry", kValueKey, HKEY_CURRENT_USER);
  trv_writeKey(CString("text"), "TextInRegistry", kValueKey, HKEY_CURRENT_USER);
  // The same name is stored in both places with different numbers, 5 in the drawing and 8 in the
  // registry, so the result tells which one was read.
  trv_writeKey(8, "InDrawing", kValueKey, HKEY_CURRENT_USER);
  struct Case {
    const char* map;
    const char* valueName;
    bool registryOnly;
    int expected;
  };
  // The text in the registry does not count as a number, so the read goes on to the default 7. A
  // missing map does not end the search: the registry is still asked and gives 9. With
  // registryOnly the drawing's 5 is passed over for 8.
  const Case cases[] = {
      {"A", "InDrawing", false, 5},        {"A", "InRegistry", false, 9},
      {"A", "TextInRegistry", false, 7},   {"A", "Nowhere", false, 7},
      {"Missing", "InRegistry", false, 9}, {"A", "InDrawing", true, 8},
      {"A", "Nowhere", true, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.map) + "/" + c.valueName + (c.registryOnly ? " registry only" : ""));
    int value = -1;
    trv_readRegistry(value, c.map, c.valueName, m_dictionaryId, kKeyPath, 7, c.registryOnly);
    EXPECT_EQ(value, c.expected);
  }
  EXPECT_TRUE(boxes().empty());
}

TEST_F(Registry, EveryMapWritesItsRegistryValuesUnderTheSameSubkey) {
  // The last argument asks for the registry as well as the drawing. The map names First and Second
  // do not enter the key path, so equal value names in two maps would share one registry value.
  trv_writeRegistry(2.5, "First", "Scale", m_dictionaryId, kKeyPath, true);
  trv_writeRegistry(CString("Stirrup"), "Second", "Kind", m_dictionaryId, kKeyPath, true);
  double scale = 0.0;
  trv_readKey(scale, "Scale", kValueKey, HKEY_CURRENT_USER);
  EXPECT_EQ(scale, 2.5);
  CString kind;
  trv_readKey(kind, "Kind", kValueKey, HKEY_CURRENT_USER);
  EXPECT_STREQ(kind, "Stirrup");

  double fromDrawing = 0.0;
  // The default differs from the written value, so 2.5 cannot come from it.
  trv_readRegistry(fromDrawing, "First", "Scale", m_dictionaryId, kKeyPath, 1.0, false);
  EXPECT_EQ(fromDrawing, 2.5);
  CString text;
  trv_readRegistry(text, "Second", "Kind", m_dictionaryId, kKeyPath, CString("none"), false);
  EXPECT_STREQ(text, "Stirrup");
}

TEST_F(Registry, AValueOfAnotherKindReadsAsTheEmptyValueOfTheAskedKind) {
  TRV_CRegistry map;
  map.setValue("Text", CString("x"));
  map.setValue("Number", 4);
  int number = -1;
  double real = -1.0;
  CString text = "unchanged";
  // True means that the name exists, not that the kind fits. The output is then overwritten with
  // zero or empty text, so callers cannot take a true result as proof of a matching kind.
  EXPECT_TRUE(map.getValue("Text", number));
  EXPECT_TRUE(map.getValue("Text", real));
  EXPECT_TRUE(map.getValue("Number", text));
  EXPECT_EQ(number, 0);
  EXPECT_EQ(real, 0.0);
  EXPECT_STREQ(text, "");
  EXPECT_FALSE(map.getValue("Missing", number));
  EXPECT_EQ(number, 0);
}

TEST_F(Registry, AnEntryThatIsNoMapIsLeftAloneAndClosed) {
  const AcDbObjectId registryId = addDictionary(m_dictionaryId, "REGISTRY");
  // A plain dictionary sits where the map is expected, under the very name that the write and the
  // read will use.
  const AcDbObjectId foreignId = addDictionary(registryId, "A");
  trv_writeRegistry(5, "A", "B", m_dictionaryId, kKeyPath, false);
  int value = -1;
  trv_readRegistry(value, "A", "B", m_dictionaryId, kKeyPath, 7, false);
  // The write stored nothing in the drawing and was not asked to use the registry, so only the
  // default is left.
  EXPECT_EQ(value, 7);
  // An unchanged id shows that the foreign object was not replaced by a new map.
  EXPECT_EQ(entry(registryId, "A"), foreignId);
  AcDbObject* foreign = nullptr;
  // Opening for write succeeds only when nobody else holds the object open, so this proves that
  // both calls closed it after finding the wrong class.
  ASSERT_EQ(acdbOpenAcDbObject(foreign, foreignId, AcDb::kForWrite), Acad::eOk);
  foreign->close();
  EXPECT_TRUE(boxes().empty());
}

}  // namespace
