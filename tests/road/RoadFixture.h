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
#include "DrawingEntities.h"
#include "DxfFile.h"
#include "HostMessageBoxes.h"
#include "HostReadReport.h"
#include "NativeFile.h"
#include "TRV_CV164CrSect.h"
#include "TRV_CV164StCrSect.h"
#include "TRV_CVRegion.h"
#include "trv_recordframe.h"
#include "trv_setupaccess.h"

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

  // The entity, given a text size of 2 mm in the drawing at 1:25, is written to DXF and to the
  // host's own format and read back into drawings that do not become the working one (a file
  // is read before it shows). Before any display, the entity read answers a style of 0.05
  // units and explodes into that many texts of that height.
  template <class T>
  void expectTextsOfTheirSizeAfterReading(T* entity, std::size_t texts) {
    ASSERT_EQ(trv_setDwgScaleToSetup(25.0, m_db), Acad::eOk);
    testsupport::appendEntity(m_db->modelSpaceId(), entity);
    testsupport::whileOpenForWrite(entity, [&] { entity->setTextSize(2.0); });
    for (bool dxf : {true, false}) {
      SCOPED_TRACE(dxf ? "DXF" : "host format");
      std::string bytes, error;
      HostReadReport report;
      std::unique_ptr<AcDbDatabase> read;
      if (dxf) {
        ASSERT_TRUE(writeDxfText(*m_db, bytes, error)) << error;
        read = readDxfText(bytes, report);
      } else {
        ASSERT_TRUE(writeNativeBuffer(*m_db, bytes, error)) << error;
        read = readNativeBuffer(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), report);
      }
      ASSERT_NE(read, nullptr) << report.text();
      const auto* model = AcDbBlockTableRecord::cast(read->modelSpaceId().hostObject());
      ASSERT_NE(model, nullptr);
      T* back = nullptr;
      for (const AcDbObjectId& id : model->hostEntityIds())
        if (acdbOpenObject(back, id, AcDb::kForRead) == Acad::eOk) break;
      ASSERT_NE(back, nullptr);
      EXPECT_NEAR(back->getTextStyle().textSize(), 0.05, 1e-12);
      AcDbVoidPtrArray exploded;
      EXPECT_EQ(back->explode(exploded), Acad::eOk);
      back->close();
      std::size_t found = 0;
      for (void* made : exploded) {
        const std::unique_ptr<AcDbEntity> owned(static_cast<AcDbEntity*>(made));
        if (const AcDbText* text = AcDbText::cast(owned.get())) {
          ++found;
          EXPECT_NEAR(text->height(), 0.05, 1e-12);
        }
      }
      EXPECT_EQ(found, texts);
    }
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
