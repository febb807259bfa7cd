// DXF drawing files as an independent reader (ezdxf) sees them: the drawing with every host
// entity, tables, blocks, layouts and a custom object audits without errors.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "DxfFile.h"
#include "EzdxfAudit.h"
#include "RichDrawing.h"

TEST(DxfFile, IndependentReaderAuditsTheFileWithoutErrors) {
  if (!testsupport::ezdxfAvailable())
    GTEST_SKIP() << "/usr/bin/python3 cannot import ezdxf (Debian package python3-ezdxf)";
  auto db = testsupport::richDrawing();
  const std::string path =
      (std::filesystem::temp_directory_path() / ("cadhost-dxf-" + std::to_string(getpid()) + "-audit.dxf")).string();
  std::string error;
  ASSERT_TRUE(writeDxfFile(*db, path, error)) << error;
  std::string output;
  const int status = testsupport::ezdxfAudit(
      path, output, "print('entities', len(doc.modelspace()), len(doc.layout('Sheet 2')))\n");
  std::remove(path.c_str());
  EXPECT_EQ(status, 0) << output;
  EXPECT_NE(output.find("entities 15 1"), std::string::npos) << output;
}
