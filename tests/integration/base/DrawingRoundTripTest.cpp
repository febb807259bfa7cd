// A drawing with host entities and the base library's own objects through both file formats.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "AcDbCircle.h"
#include "AcDbDatabase.h"
#include "AcDbDictionary.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbLine.h"
#include "AcDbMText.h"
#include "AcDbPolyline.h"
#include "AcDbSymbolTable.h"
#include "AcDbSymbolTableRecord.h"
#include "AcDbText.h"
#include "AcRxClass.h"
#include "DrawingEntities.h"
#include "DxfFile.h"
#include "EzdxfAudit.h"
#include "HostReadReport.h"
#include "NativeFile.h"
#include "TRV_CObjSetup.h"
#include "TRV_CRegistry.h"
#include "trv_setupaccess.h"

namespace {

// The "SETUP" entry of the "TARPLAN" dictionary, found without the setup accessors (which
// replace a proxy on first access).
AcDbObjectId trvSetupObjectIdForTest(AcDbDatabase& db) {
  // Returns a null id when the root or the TARPLAN dictionary cannot be opened. Each dictionary is
  // closed before the next object is opened, since only the ids are needed further on.
  AcDbDictionary* root = nullptr;
  AcDbObjectId tarplan, setup;
  if (db.getNamedObjectsDictionary(root, AcDb::kForRead) != Acad::eOk) return setup;
  root->getAt("TARPLAN", tarplan);
  root->close();
  AcDbDictionary* dict = nullptr;
  if (acdbOpenObject(dict, tarplan, AcDb::kForRead) != Acad::eOk) return setup;
  dict->getAt("SETUP", setup);
  dict->close();
  return setup;
}

// Each test starts from a fresh database holding four model space entities, the setup object and
// one registry value. Its static helpers write and read that content as DXF text or native bytes
// in memory, so the tests can compare whole files as strings.
class DrawingRoundTrip : public testing::Test {
 protected:
  void SetUp() override {
    // Both classes have to be registered before acrxBuildClassHierarchy links them into the
    // runtime class tree, and before the database below creates or reads objects of them.
    TRV_CObjSetup::rxInit();
    TRV_CRegistry::rxInit();
    acrxBuildClassHierarchy();
    m_previous = acdbHostApplicationServices()->workingDatabase();
    m_db = std::make_unique<AcDbDatabase>();
    acdbHostApplicationServices()->setWorkingDatabase(m_db.get());
    testsupport::appendEntityId(m_db->modelSpaceId(), new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 5, 0)));
    auto* pline = new AcDbPolyline();
    pline->addVertexAt(0, AcGePoint2d(0, 0));
    // A bulge is the tangent of a quarter of the arc's angle, so 1.0 makes the segment from (4,0)
    // to (4,4) a semicircle of radius 2 about (4,2), running counterclockwise through (6,2). It
    // puts a curved segment next to the straight ones.
    pline->addVertexAt(1, AcGePoint2d(4, 0), 1.0);
    pline->addVertexAt(2, AcGePoint2d(4, 4));
    pline->setClosed(Adesk::kTrue);
    testsupport::appendEntityId(m_db->modelSpaceId(), pline);
    testsupport::appendEntityId(m_db->modelSpaceId(), new AcDbCircle(AcGePoint3d(2, 2, 0), AcGeVector3d::kZAxis, 1.5));
    // The two escapes are single bytes above the ASCII range, so the text also exercises the
    // character encoding of both formats. The space and the n after them end the hex escapes.
    auto* text = new AcDbText(AcGePoint3d(1, 1, 0), "\xF8 12 L\xE4nge", AcDbObjectId::kNull, 0.25, 0.0);
    testsupport::appendEntityId(m_db->modelSpaceId(), text);
    // The base library's objects: the setup object and a drawing-stored registry value.
    ASSERT_FALSE(trv_setupDictId(m_db.get()).isNull());
    trv_writeRegistry(42, "ROUNDTRIP", "Answer", m_db->namedObjectsDictionaryId(), "SOFTWARE\\Test", false);
  }
  void TearDown() override {
    // The previous database goes back first, so the host services never hold a pointer to the one
    // destroyed on the next line.
    acdbHostApplicationServices()->setWorkingDatabase(m_previous);
    m_db.reset();
  }

  // A failed write is recorded without stopping the test; the caller still gets whatever text
  // there is.
  static std::string dxf(AcDbDatabase& db) {
    std::string text, error;
    EXPECT_TRUE(writeDxfText(db, text, error)) << error;
    return text;
  }
  static std::string native(AcDbDatabase& db) {
    std::string bytes, error;
    EXPECT_TRUE(writeNativeBuffer(db, bytes, error)) << error;
    return bytes;
  }
  // The result can be null after a failed read, so callers assert on it before they dereference
  // it.
  static std::unique_ptr<AcDbDatabase> fromDxf(const std::string& text) {
    HostReadReport report;
    auto db = readDxfText(text, report);
    EXPECT_TRUE(report.ok()) << report.text();
    return db;
  }
  static std::unique_ptr<AcDbDatabase> fromNative(const std::string& bytes) {
    HostReadReport report;
    // The length is passed along with the pointer because native data is binary and may contain
    // zero bytes.
    auto db = readNativeBuffer(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), report);
    EXPECT_TRUE(report.ok()) << report.text();
    return db;
  }

  // Borrowed from the host services and only handed back in TearDown; m_db is the database the
  // fixture owns.
  AcDbDatabase* m_previous = nullptr;
  std::unique_ptr<AcDbDatabase> m_db;
};

TEST_F(DrawingRoundTrip, WritingWhatWasReadGivesTheSameFileInBothFormats) {
  const std::string text = dxf(*m_db);
  // Equality alone would also hold if both writes left these objects out, so their presence in the
  // first file is checked beforehand.
  ASSERT_NE(text.find("TRV_CObjSetup"), std::string::npos);
  ASSERT_NE(text.find("TRV_CREGISTRY"), std::string::npos);
  auto fromText = fromDxf(text);
  ASSERT_NE(fromText, nullptr);
  // Comparing inside EXPECT_TRUE keeps a mismatch from printing two whole drawings.
  EXPECT_TRUE(dxf(*fromText) == text);

  const std::string bytes = native(*m_db);
  auto fromBytes = fromNative(bytes);
  ASSERT_NE(fromBytes, nullptr);
  EXPECT_TRUE(native(*fromBytes) == bytes);
  // Across formats: native read back writes the same DXF.
  EXPECT_TRUE(dxf(*fromBytes) == text);
}

TEST_F(DrawingRoundTrip, ASetupRecordOfANewerVersionStaysAProxyAndIsWrittenBackUnchanged) {
  std::string text = dxf(*m_db);
  // The subclass marker followed by its first group, 70 with value 9, is the version at the head
  // of the setup record. Raising it to 10 makes the record newer than the registered class
  // accepts, so the reader has to keep it as a proxy.
  const std::string current = "100\nTRV_CObjSetup\n 70\n9\n";
  const std::size_t at = text.find(current);
  ASSERT_NE(at, std::string::npos);
  text.replace(at, current.size(), "100\nTRV_CObjSetup\n 70\n10\n");

  // The record comes back unchanged; the class table now says its class has proxies.
  std::string expected = text;
  // Copied from the edited text, expected already has version 10. The one further difference is
  // group 280 of the class entry, the was-a-proxy flag, which goes from 0 to 1; group 91, the
  // instance count, stays 1.
  const std::string classEntry = "TRV_CObjSetup\n  3\nTRViBASE_DBX\n 90\n0\n 91\n1\n280\n0\n";
  const std::size_t entry = expected.find(classEntry);
  ASSERT_NE(entry, std::string::npos);
  expected.replace(entry, classEntry.size(), "TRV_CObjSetup\n  3\nTRViBASE_DBX\n 90\n0\n 91\n1\n280\n1\n");

  auto fromText = fromDxf(text);
  ASSERT_NE(fromText, nullptr);
  AcDbObject* setup = nullptr;
  ASSERT_EQ(acdbOpenAcDbObject(setup, trvSetupObjectIdForTest(*fromText), AcDb::kForRead), Acad::eOk);
  EXPECT_TRUE(setup->isAProxy());
  setup->close();
  EXPECT_TRUE(dxf(*fromText) == expected);

  const std::string bytes = native(*fromText);
  auto fromBytes = fromNative(bytes);
  ASSERT_NE(fromBytes, nullptr);
  // The proxy has to survive the native format too: first byte for byte, then as the same DXF that
  // the text route gave.
  EXPECT_TRUE(native(*fromBytes) == bytes);
  EXPECT_TRUE(dxf(*fromBytes) == expected);
}

TEST_F(DrawingRoundTrip, AnIndependentReaderAuditsTheDxfWithoutErrors) {
  if (!testsupport::ezdxfAvailable())
    GTEST_SKIP() << "/usr/bin/python3 cannot import ezdxf (Debian package python3-ezdxf)";
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("cadhost-roundtrip-" + std::to_string(getpid()) + ".dxf")).string();
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // the audit opens the file.
  std::ofstream(path, std::ios::binary) << dxf(*m_db);
  std::string output;
  // The added script line counts model space only: line, polyline, circle and text make 4. The
  // setup object and the registry value live in dictionaries and do not count.
  const int status = testsupport::ezdxfAudit(path, output, "print('entities', len(doc.modelspace()))\n");
  std::remove(path.c_str());
  EXPECT_EQ(status, 0) << output;
  EXPECT_NE(output.find("entities 4"), std::string::npos) << output;
}

}  // namespace
