// A drawing with a reinforcement style through both file formats, and the DXF file as an
// independent reader (ezdxf) sees it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "AcDbDatabase.h"
#include "AcDbDictionary.h"
#include "AcDbHostApplicationServices.h"
#include "DxfFile.h"
#include "EzdxfAudit.h"
#include "HostDwgItemFiler.h"
#include "HostReadReport.h"
#include "NativeFile.h"
#include "RcStyleItems.h"
#include "RcStyleReads.h"
#include "StyleRecordFixture.h"
#include "TRV_CRcStyle.h"

namespace {

using namespace rcstyleitems;

using RcStyleRecord = StyleRecordFixture<TRV_CRcStyle>;

// A drawing with a customised style in its style dictionary, saved and read again as DXF
// text and as a native file; an independent reader audits the DXF.
TEST_F(RcStyleRecord, ADrawingKeepsItsStyleThroughDxfAndNativeFiles) {
  AcDbDictionary* named = nullptr;
  ASSERT_EQ(m_db->getNamedObjectsDictionary(named, AcDb::kForWrite), Acad::eOk);
  auto* styles = new AcDbDictionary();
  AcDbObjectId id;
  ASSERT_EQ(named->setAt("TRV_RCSTYLE", styles, id), Acad::eOk);
  named->close();
  auto* style = new TRV_CRcStyle();
  // The style goes into the dictionary still empty and stays open for write after styles is
  // closed, which lets dwgInFields fill it below.
  ASSERT_EQ(styles->setAt("RC_STANDARD", style, id), Acad::eOk);
  styles->close();
  // The filer stands in for a stored DWG record: the host's part and the items of
  // storedRecord(kCurrent) are written to it, and the style then reads its values from it. So the
  // style gets them by its own reading code, not through setters.
  HostDwgItemFiler stored;
  writeObjectItems(stored, storedRecord(kCurrent));
  ASSERT_EQ(style->dwgInFields(&stored), Acad::eOk);
  style->close();

  // Looks the style up by the same two names in either copy. Since the lambda returns a value it
  // cannot use ASSERT, so a missing dictionary or style comes back as null and the loop below
  // checks for that.
  auto styleOf = [](AcDbDatabase& db) -> const TRV_CRcStyle* {
    AcDbDictionary* root = nullptr;
    AcDbObject* entry = nullptr;
    AcDbObject* found = nullptr;
    if (db.getNamedObjectsDictionary(root, AcDb::kForRead) != Acad::eOk) return nullptr;
    root->getAt("TRV_RCSTYLE", entry, AcDb::kForRead);
    root->close();
    auto* dictionary = AcDbDictionary::cast(entry);
    if (dictionary == nullptr) return nullptr;
    dictionary->getAt("RC_STANDARD", found, AcDb::kForRead);
    dictionary->close();
    if (found != nullptr) found->close();
    return TRV_CRcStyle::cast(found);
  };
  std::string text, error;
  ASSERT_TRUE(writeDxfText(*m_db, text, error)) << error;
  EXPECT_NE(text.find("TRV_B_CADSRC_RCSTYLE"), std::string::npos);
  // The file is Windows-1252: the sign stays its one byte.
  EXPECT_NE(text.find('\xF8'), std::string::npos);
  // C3 B8 is the UTF-8 form of the character that Windows-1252 stores as F8; finding it would mean
  // the text was written in the wrong encoding.
  EXPECT_EQ(text.find("\xC3\xB8"), std::string::npos);
  HostReadReport report;
  auto fromDxf = readDxfText(text, report);
  ASSERT_NE(fromDxf, nullptr);
  std::string bytes;
  // Written from m_db again, not from the copy read from DXF, so a loss in one format cannot show
  // up as a fault of the other.
  ASSERT_TRUE(writeNativeBuffer(*m_db, bytes, error)) << error;
  auto fromNative =
      readNativeBuffer(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), report);
  ASSERT_NE(fromNative, nullptr);
  for (AcDbDatabase* db : {fromDxf.get(), fromNative.get()}) {
    // Each copy is the working database while its style is looked up and compared; m_db takes over
    // again at the end of each round.
    acdbHostApplicationServices()->setWorkingDatabase(db);
    const TRV_CRcStyle* read = styleOf(*db);
    ASSERT_NE(read, nullptr);
    expectReadAs(*read, kCurrent);
    acdbHostApplicationServices()->setWorkingDatabase(m_db);
  }

  if (!testsupport::ezdxfAvailable())
    GTEST_SKIP() << "/usr/bin/python3 cannot import ezdxf (Debian package python3-ezdxf)";
  const std::string path =
      (std::filesystem::temp_directory_path() / ("rcstyle-" + std::to_string(getpid()) + ".dxf"))
          .string();
  // Binary mode writes the text byte for byte, so the reader gets exactly what was checked above.
  std::ofstream(path, std::ios::binary) << text;
  std::string output;
  const int status = testsupport::ezdxfAudit(path, output, "");
  std::remove(path.c_str());
  EXPECT_EQ(status, 0) << output;
}

}  // namespace
