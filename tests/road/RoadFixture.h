#pragma once
// The fixture of the road tests: a working drawing with the road classes registered,
// assertion boxes answered with Ignore at once and counted, and reports re-armed.
#include <gtest/gtest.h>

#include "AcDbDatabase.h"
#include "AcDbDictionary.h"
#include "AcDbHostApplicationServices.h"
#include "HostMessageBoxes.h"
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
