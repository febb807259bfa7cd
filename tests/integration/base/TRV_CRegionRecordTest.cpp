// Drawings with the region classes through both file formats, and the DXF file as an
// independent reader (ezdxf) sees it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "DxfFile.h"
#include "EzdxfAudit.h"
#include "HostReadReport.h"
#include "NativeFile.h"
#include "RegionTestSupport.h"
#include "TRV_CMultiplArea.h"
#include "TRV_CRegion.h"
#include "TRV_CSecondaryScale.h"
#include "trv_setupaccess.h"

namespace {

using namespace regiontest;

using RegionRecord = RegionDrawing;

// The three region classes in model space, read back from both file formats.
TEST_F(RegionRecord, DrawingsWithRegionsRoundTripAndPassAnIndependentAudit) {
  // Saving reads the document's save-proxy flag, which comes with the setup object.
  ASSERT_FALSE(trv_setupDictId(m_db.get()).isNull());
  auto* region = new TRV_CRegion();
  fillLabelledRectangle(*region);
  append(region);
  auto* scale = new TRV_CSecondaryScale(AcGePoint2d(10, 0), AcGePoint2d(20, 5), 20.0, 0);
  // Index 3 is the fourth vertex. A bulge of 0.5 turns its segment into an arc of 4 atan(0.5),
  // about 106 degrees, so a region class with a curved edge takes part as well.
  scale->setBulgeAt(3, 0.5);
  scale->setTextHeight(0.5);
  append(scale);
  append(new TRV_CMultiplArea(AcGePoint2d(30, 0), AcGePoint2d(40, 5), 3, 0));

  std::string text, error;
  ASSERT_TRUE(writeDxfText(*m_db, text, error)) << error;
  // Each class must appear under its DXF name before the files are compared, as two files that
  // both lacked an entity would still be equal.
  for (const char* name : {"TRV_CREGIONLWPOLYLINE", "TRV_SSCALELWPOLYLINE", "TRV_MULTIPLAREALWPOLYLINE"})
    EXPECT_NE(text.find(name), std::string::npos) << name;
  HostReadReport report;
  auto fromText = readDxfText(text, report);
  ASSERT_NE(fromText, nullptr);
  EXPECT_TRUE(report.problems.empty()) << report.text();
  std::string again;
  ASSERT_TRUE(writeDxfText(*fromText, again, error)) << error;
  // The second write starts from the objects just read, so a value lost or altered in reading
  // shows up as a difference in the text.
  EXPECT_TRUE(again == text);

  std::string bytes;
  ASSERT_TRUE(writeNativeBuffer(*m_db, bytes, error)) << error;
  auto fromBytes = readNativeBuffer(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), report);
  ASSERT_NE(fromBytes, nullptr);
  EXPECT_TRUE(report.problems.empty()) << report.text();
  std::string nativeAgain;
  ASSERT_TRUE(writeNativeBuffer(*fromBytes, nativeAgain, error)) << error;
  EXPECT_TRUE(nativeAgain == bytes);

  // Standing after the comparisons, the skip leaves them in force on a machine without ezdxf: a
  // failure recorded above still fails the test.
  if (!testsupport::ezdxfAvailable())
    GTEST_SKIP() << "/usr/bin/python3 cannot import ezdxf (Debian package python3-ezdxf)";
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("cadhost-regions-" + std::to_string(getpid()) + ".dxf")).string();
  // The file gets the very text compared above, and the temporary stream closes it before the
  // audit starts.
  std::ofstream(path, std::ios::binary) << text;
  std::string output;
  // Sorting makes the result independent of the order in the file. Since the whole bracketed list
  // is matched below, an extra, missing or differently typed entity fails the check.
  const int status = testsupport::ezdxfAudit(
      path, output, "print(sorted(e.dxftype() for e in doc.modelspace()))\n");
  std::remove(path.c_str());
  EXPECT_EQ(status, 0) << output;
  EXPECT_NE(output.find("['TRV_CREGIONLWPOLYLINE', 'TRV_MULTIPLAREALWPOLYLINE', 'TRV_SSCALELWPOLYLINE']"),
            std::string::npos)
      << output;
}

}  // namespace
