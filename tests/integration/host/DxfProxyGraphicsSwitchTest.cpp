// $PROXYGRAPHICS: the database's switch for saving custom entities with their proxy graphics
// goes to the DXF header and comes back from it; switched off, no graphics are written.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "AcDbDatabase.h"
#include "AcDbEntity.h"
#include "AcDbSymbolTable.h"
#include "AcGiCommonDraw.h"
#include "DxfFile.h"
#include "EzdxfAudit.h"

// A module-style entity that draws one line.
class ProxySwitchTestEntity : public AcDbEntity {
 public:
  HOST_RX_DECLARE_MEMBERS(ProxySwitchTestEntity);
  Adesk::Boolean worldDraw(AcGiWorldDraw* wd) override {
    const AcGePoint3d line[2] = {{0, 0, 0}, {10, 5, 0}};
    wd->geometry().polyline(2, line);
    return Adesk::kTrue;
  }
};
HOST_RX_DEFINE_MEMBERS(ProxySwitchTestEntity)
HOST_RX_DEFINE_RXINIT(ProxySwitchTestEntity, AcDbEntity, 25, 76, 0, "PROXY_SWITCH_TEST", "PROXY_SWITCH_APP")

namespace {

// The custom entity's record: from its "0" line to the next record.
std::string customRecord(const std::string& dxf) {
  const auto start = dxf.find("\nPROXY_SWITCH_TEST\n", dxf.find("ENTITIES"));
  if (start == std::string::npos) return {};
  return dxf.substr(start, dxf.find("\n  0\n", start) - start);
}

TEST(DxfProxyGraphicsSwitch, HeaderCarriesTheSwitchAndOffWritesNoGraphics) {
  ProxySwitchTestEntity::rxInit();
  for (bool save : {true, false}) {
    SCOPED_TRACE(save);
    AcDbDatabase db;
    AcDbBlockTableRecord* model = nullptr;
    ASSERT_EQ(acdbOpenObject(model, db.modelSpaceId(), AcDb::kForWrite), Acad::eOk);
    auto* entity = new ProxySwitchTestEntity();
    ASSERT_EQ(model->appendAcDbEntity(entity), Acad::eOk);
    entity->close();
    model->close();
    db.setSaveProxyGraphics(save);

    std::string dxf, error;
    ASSERT_TRUE(writeDxfText(db, dxf, error)) << error;
    EXPECT_NE(dxf.find(std::string("$PROXYGRAPHICS\n 70\n") + (save ? "1" : "0") + "\n"), std::string::npos);
    const std::string record = customRecord(dxf);
    ASSERT_FALSE(record.empty()) << dxf;
    EXPECT_EQ(record.find("\n 92\n") != std::string::npos, save) << record;
    EXPECT_EQ(record.find("\n310\n") != std::string::npos, save) << record;

    HostReadReport report;
    std::unique_ptr<AcDbDatabase> read = readDxfText(dxf, report);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->saveProxyGraphics(), save);
    // Written again, the file is the same: the switch survived.
    std::string again;
    ASSERT_TRUE(writeDxfText(*read, again, error)) << error;
    EXPECT_EQ(customRecord(again).find("\n310\n") != std::string::npos, save);

    if (!save && testsupport::ezdxfAvailable()) {
      const std::string path = (std::filesystem::temp_directory_path() /
                                ("cadhost-proxy-switch-" + std::to_string(getpid()) + ".dxf"))
                                   .string();
      ASSERT_TRUE(writeDxfFile(db, path, error)) << error;
      std::string output;
      // chr(36): the script passes through a shell, which would expand a dollar sign.
      const int status =
          testsupport::ezdxfAudit(path, output, "print('switch', doc.header[chr(36) + 'PROXYGRAPHICS'])\n");
      std::remove(path.c_str());
      EXPECT_EQ(status, 0) << output;
      EXPECT_NE(output.find("switch 0"), std::string::npos) << output;
    }
  }
}

}  // namespace
