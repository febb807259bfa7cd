#pragma once
// The fixture of the road tests: a working drawing with the road classes registered,
// assertion boxes answered with Ignore at once and counted, and reports re-armed.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "AcDbDatabase.h"
#include "AcDbDictionary.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbSymbolTableRecord.h"
#include "AcDbText.h"
#include "DxfFile.h"
#include "HostMessageBoxes.h"
#include "HostReadReport.h"
#include "NativeFile.h"
#include "TRV_CV164CrSect.h"
#include "TRV_CV164StCrSect.h"
#include "TRV_CVRegion.h"
#include "trv_recordframe.h"

class RoadFixture : public testing::Test {
 protected:
  void SetUp() override {
    host::MessageBoxes::reset();
    host::MessageBoxes::setFixedAnswer(IDIGNORE);
    m_previous = acdbHostApplicationServices()->workingDatabase();
    m_db = new AcDbDatabase();
    acdbHostApplicationServices()->setWorkingDatabase(m_db);
    TRV_CVRegion::rxInit();
    TRV_CV164StCrSect::rxInit();
    TRV_CV164CrSect::rxInit();
    acrxBuildClassHierarchy();
    trvRearmReports();
  }
  void TearDown() override {
    acdbHostApplicationServices()->setWorkingDatabase(m_previous);
    delete m_db;
    host::MessageBoxes::reset();
  }
  static std::size_t boxes() { return host::MessageBoxes::log().size(); }

  // The definition `name` filed under "TARPLANV" -> "STCS" of the drawing, with the
  // hectometre option given.
  void fileDefinition(const char* name, int hekto) {
    AcDbDictionary* root = nullptr;
    ASSERT_EQ(acdbOpenObject(root, m_db->namedObjectsDictionaryId(), AcDb::kForWrite), Acad::eOk);
    AcDbDictionary* tarplanv = childDictionary(root, "TARPLANV");
    AcDbDictionary* stcs = childDictionary(tarplanv, "STCS");
    auto* definition = new TRV_CV164StCrSect();
    definition->setStcsName(name);
    AcDbObjectId id;
    ASSERT_EQ(stcs->setAt(name, definition, id), Acad::eOk);
    definition->setBoolHektoOption(hekto);
    definition->close();
    stcs->close();
    tarplanv->close();
    root->close();
  }

  // The drawing written to DXF or to the host's own format and read back; the first T of its
  // model space answers its text style's height, then explodes and adds the heights of its
  // texts. The drawing read does not become the working one, as a file is read before it shows.
  template <class T>
  std::vector<double> textHeightsAfterReading(bool dxf) {
    std::string bytes, error;
    HostReadReport report;
    std::unique_ptr<AcDbDatabase> read;
    if (dxf) {
      EXPECT_TRUE(writeDxfText(*m_db, bytes, error)) << error;
      read = readDxfText(bytes, report);
    } else {
      EXPECT_TRUE(writeNativeBuffer(*m_db, bytes, error)) << error;
      read = readNativeBuffer(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), report);
    }
    std::vector<double> heights;
    if (read == nullptr) {
      ADD_FAILURE() << report.text();
      return heights;
    }
    const auto* model = AcDbBlockTableRecord::cast(read->modelSpaceId().hostObject());
    for (const AcDbObjectId& id : model->hostEntityIds()) {
      T* entity = nullptr;
      if (acdbOpenObject(entity, id, AcDb::kForRead) != Acad::eOk) continue;
      heights.push_back(entity->getTextStyle().textSize());
      AcDbVoidPtrArray exploded;
      EXPECT_EQ(entity->explode(exploded), Acad::eOk);
      entity->close();
      for (void* made : exploded) {
        const std::unique_ptr<AcDbEntity> owned(static_cast<AcDbEntity*>(made));
        if (const AcDbText* text = AcDbText::cast(owned.get())) heights.push_back(text->height());
      }
      break;
    }
    return heights;
  }

  AcDbDatabase* m_db = nullptr;

 private:
  static AcDbDictionary* childDictionary(AcDbDictionary* parent, const char* key) {
    AcDbObject* existing = nullptr;
    if (parent->getAt(key, existing, AcDb::kForWrite) == Acad::eOk) return AcDbDictionary::cast(existing);
    auto* child = new AcDbDictionary();
    AcDbObjectId id;
    parent->setAt(key, child, id);
    return child;
  }

  AcDbDatabase* m_previous = nullptr;
};
