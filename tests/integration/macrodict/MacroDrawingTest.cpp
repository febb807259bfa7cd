// A drawing with one macro dictionary object of each kind through both file formats: the
// native format keeps every parameter, DXF the objects with their class and version only, and
// an independent reader (ezdxf) audits the DXF file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "AcDbDatabase.h"
#include "AcDbDictionary.h"
#include "DxfFile.h"
#include "EzdxfAudit.h"
#include "HostReadReport.h"
#include "MacroRecordSamples.h"
#include "NativeFile.h"
#include "TRV_CMacroDictObj.h"

namespace {

using namespace macrosamples;

// The index is the kind: kKeys[2] names the object that fillKind(macro, 2) filled. SetUp and the
// native test both pair keys with kinds this way, so the order matters.
constexpr const char* kKeys[] = {"KIND 0", "KIND 1", "KIND 2", "KIND 3"};

// Each test starts from a fresh database whose named objects dictionary holds TRV_MACROS with one
// filled object per kind. The tests only write m_db out; what they examine is the database read
// back.
class MacroDrawing : public testing::Test {
 protected:
  void SetUp() override {
    TRV_CMacroDictObj::rxInit();
    AcDbDictionary* named = nullptr;
    ASSERT_EQ(m_db.getNamedObjectsDictionary(named, AcDb::kForWrite), Acad::eOk);
    auto* macros = new AcDbDictionary();
    AcDbObjectId id;
    // From here the database owns the new dictionary, which stays open for the entries added
    // below. It is closed at the end, not deleted; the same holds for each macro object.
    ASSERT_EQ(named->setAt("TRV_MACROS", macros, id), Acad::eOk);
    named->close();
    for (int kind = 0; kind < 4; ++kind) {
      auto* macro = new TRV_CMacroDictObj();
      // Filled before setAt, while the object belongs to no database yet, so nothing has to be
      // opened for write.
      fillKind(*macro, kind);
      ASSERT_EQ(macros->setAt(kKeys[kind], macro, id), Acad::eOk);
      macro->close();
    }
    macros->close();
  }

  // Calls check with the drawing's macro object under the key, open for read.
  static void withMacro(AcDbDatabase& db, const char* key, const std::function<void(const TRV_CMacroDictObj&)>& check) {
    AcDbDictionary* named = nullptr;
    // A failing ASSERT leaves only this function, so the loop in the calling test goes on with its
    // next key.
    ASSERT_EQ(db.getNamedObjectsDictionary(named, AcDb::kForRead), Acad::eOk);
    AcDbObject* entry = nullptr;
    // The status is checked only after named is closed, so that a missing entry does not leave the
    // dictionary open.
    const Acad::ErrorStatus es = named->getAt("TRV_MACROS", entry, AcDb::kForRead);
    named->close();
    ASSERT_EQ(es, Acad::eOk);
    auto* macros = AcDbDictionary::cast(entry);
    ASSERT_NE(macros, nullptr);
    AcDbObject* found = nullptr;
    ASSERT_EQ(macros->getAt(key, found, AcDb::kForRead), Acad::eOk);
    macros->close();
    const TRV_CMacroDictObj* macro = TRV_CMacroDictObj::cast(found);
    // An EXPECT, as an ASSERT would return here and leave found open.
    EXPECT_NE(macro, nullptr) << key << " is no macro object";
    if (macro != nullptr) check(*macro);
    found->close();
  }

  AcDbDatabase m_db;
};

TEST_F(MacroDrawing, TheNativeFormatKeepsEveryParameterOfEachKind) {
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("macros-" + std::to_string(getpid()) + hostNativeFileExtension)).string();
  std::string error;
  ASSERT_TRUE(writeNativeFile(m_db, path, error)) << error;
  HostReadReport report;
  std::unique_ptr<AcDbDatabase> read = readNativeFile(path, report);
  // Removed before the result is checked, so that a failed read leaves no file behind.
  std::remove(path.c_str());
  ASSERT_NE(read, nullptr) << report.text();
  EXPECT_TRUE(report.problems.empty()) << report.text();
  for (int kind = 0; kind < 4; ++kind) {
    SCOPED_TRACE(kind);
    // All four blocks are compared, not just the one of the kind. For kind 2 the blocks of kinds 1
    // and 3 must still have their defaults, and the kind-0 block must differ from its default at
    // most in version, which is 1. For kind 0 the first wab's number1 went out as -1 and is
    // expected as 65535.
    withMacro(*read, kKeys[kind], [&](const TRV_CMacroDictObj& macro) { expectSameBlocks(macro, readBack(kind)); });
  }
}

TEST_F(MacroDrawing, DxfKeepsTheObjectsWithClassAndVersionOnly) {
  std::string text, error;
  ASSERT_TRUE(writeDxfText(m_db, text, error)) << error;
  HostReadReport report;
  std::unique_ptr<AcDbDatabase> read = readDxfText(text, report);
  ASSERT_NE(read, nullptr);
  EXPECT_TRUE(report.problems.empty()) << report.text();
  for (const char* key : kKeys) {
    SCOPED_TRACE(key);
    // A newly constructed object is the expectation for every key: even the kind number set by
    // fillKind must be gone, as DXF does not carry it.
    withMacro(*read, key, [](const TRV_CMacroDictObj& macro) { expectSameBlocks(macro, TRV_CMacroDictObj()); });
  }
  std::string back;
  ASSERT_TRUE(writeDxfText(*read, back, error)) << error;
  // The parameters were already absent from the first text, so losing them in reading changes
  // nothing and the second text must match it exactly.
  EXPECT_TRUE(back == text);

  // The skip comes after the round trip, so those checks run on machines without ezdxf too.
  if (!testsupport::ezdxfAvailable())
    GTEST_SKIP() << "/usr/bin/python3 cannot import ezdxf (Debian package python3-ezdxf)";
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("macros-" + std::to_string(getpid()) + ".dxf")).string();
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // the other program opens it.
  std::ofstream(path, std::ios::binary) << text;
  std::string output;
  const int status = testsupport::ezdxfAudit(
      path, output, "print('macro objects', len(doc.objects.query('TRV_MACRO_DICT_OBJ')))\n");
  std::remove(path.c_str());
  EXPECT_EQ(status, 0) << output;
  EXPECT_NE(output.find("macro objects 4"), std::string::npos) << output;
}

// A record of another class under the macro object's DXF name is no macro object: the host
// keeps it as a proxy with every group of its own, named in the report, and writes it back so.
TEST_F(MacroDrawing, ARecordOfAnotherClassUnderItsDxfNameIsKeptWithAllItsGroups) {
  std::string text, error;
  ASSERT_TRUE(writeDxfText(m_db, text, error)) << error;
  const std::string own = "100\nTRV_CMacroDictObj\n 70\n1\n";
  // The same two group codes repeat 14 times with different values, n = 3 giving PART 3 and 3.5,
  // so a keeper that stored one value per code, or changed their order, would be noticed.
  std::string other = "100\nAcDbXrecord\n280\n1\n";
  for (int n = 0; n < 14; ++n)
    other += "  1\nPART " + std::to_string(n) + "\n 40\n" + std::to_string(n) + ".5\n";
  // Only the first match after OBJECTS is replaced, which leaves three macro records as they were.
  // If OBJECTS itself is not found, the search starts at npos and fails as well, so the one ASSERT
  // covers both.
  const std::size_t at = text.find(own, text.find("OBJECTS"));
  ASSERT_NE(at, std::string::npos);
  text.replace(at, own.size(), other);

  HostReadReport report;
  std::unique_ptr<AcDbDatabase> read = readDxfText(text, report);
  ASSERT_NE(read, nullptr);
  ASSERT_EQ(report.problems.size(), 1u) << report.text();
  EXPECT_NE(report.problems[0].message.find("eBadDxfSequence"), std::string::npos) << report.text();
  EXPECT_EQ(report.problems[0].recordType, "TRV_MACRO_DICT_OBJ");
  std::string back;
  ASSERT_TRUE(writeDxfText(*read, back, error)) << error;
  // The block is searched for as one piece, so order, repeats and the spelling of the numbers must
  // all have survived.
  EXPECT_NE(back.find(other), std::string::npos);
  // The other three stay macro objects; the kept one is a proxy of its record.
  int macros = 0, proxies = 0;
  AcDbDictionary* named = nullptr;
  ASSERT_EQ(read->getNamedObjectsDictionary(named, AcDb::kForRead), Acad::eOk);
  AcDbObject* entry = nullptr;
  ASSERT_EQ(named->getAt("TRV_MACROS", entry, AcDb::kForRead), Acad::eOk);
  named->close();
  for (const char* key : kKeys) {
    AcDbObject* found = nullptr;
    ASSERT_EQ(AcDbDictionary::cast(entry)->getAt(key, found, AcDb::kForRead), Acad::eOk) << key;
    // Each test adds 1 or 0. An entry that was neither a macro object nor a proxy would leave the
    // two sums short of four.
    macros += TRV_CMacroDictObj::cast(found) != nullptr;
    proxies += found->isAProxy();
    found->close();
  }
  entry->close();
  EXPECT_EQ(macros, 3);
  EXPECT_EQ(proxies, 1);
}

}  // namespace
