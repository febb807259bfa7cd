// A drawing with the mesh styles and parameters through both file formats, and the DXF file
// as an independent reader (ezdxf) sees it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "DxfFile.h"
#include "EzdxfAudit.h"
#include "HostReadReport.h"
#include "MeshParamDrawing.h"
#include "NativeFile.h"
#include "TRV_CMeshParam.h"

namespace {

using MeshParam = MeshParamDrawing;

TEST_F(MeshParam, ADrawingWithMeshStylesAndParametersReadsBackAsItWasWritten) {
  TRV_CMeshParam* param = TRV_CMeshParam::instanceNc();
  param->setPrefix("M-");
  param->setMeshGrade("550M");
  TRV_CLimaData list;
  list.setName("LM1");
  param->getAllLimaNc().addLimaData(list);
  const std::string text = drawingText();

  HostReadReport report;
  std::unique_ptr<AcDbDatabase> read = readDxfText(text, report);
  ASSERT_NE(read, nullptr);
  EXPECT_TRUE(report.problems.empty()) << report.text();
  EXPECT_STREQ(TRV_CMeshParam::instance(read.get())->getPrefix(), "M-");
  // No position can say which list meshes are laid while bar marks and mesh fields are not
  // registered, so a file filer keeps the list mesh.
  EXPECT_TRUE(TRV_CMeshParam::instance(read.get())->getAllLima().doesLimaExist("LM1"));
  std::string back, error;
  ASSERT_TRUE(writeDxfText(*read, back, error)) << error;
  EXPECT_TRUE(back == text);
  // Through the native format, whose records are the DWG ones.
  std::string bytes;
  ASSERT_TRUE(writeNativeBuffer(*read, bytes, error)) << error;
  std::unique_ptr<AcDbDatabase> native =
      readNativeBuffer(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), report);
  ASSERT_NE(native, nullptr);
  EXPECT_TRUE(report.problems.empty()) << report.text();
  ASSERT_TRUE(writeDxfText(*native, back, error)) << error;
  EXPECT_TRUE(back == text);

  if (!testsupport::ezdxfAvailable())
    GTEST_SKIP() << "/usr/bin/python3 cannot import ezdxf (Debian package python3-ezdxf)";
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("meshsettings-" + std::to_string(getpid()) + ".dxf")).string();
  std::ofstream(path, std::ios::binary) << text;
  std::string output;
  const int status = testsupport::ezdxfAudit(path, output);
  std::remove(path.c_str());
  EXPECT_EQ(status, 0) << output;
}

}  // namespace
