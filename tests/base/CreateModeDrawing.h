#pragma once
// The fixture of the creation-mode tests: a working drawing whose model space takes what the
// capture contexts create, with the capture fixture entity registered.
#include <gtest/gtest.h>

#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"
#include "AcRxClass.h"
#include "CaptureFixtureEntity.h"
#include "DrawingEntities.h"
#include "HostMessageBoxes.h"
#include "trv_createmode.h"

class CreateModeDrawing : public testing::Test {
 protected:
  void SetUp() override {
    host::MessageBoxes::reset();
    CaptureFixtureEntity::rxInit();
    acrxBuildClassHierarchy();
    m_previous = acdbHostApplicationServices()->workingDatabase();
    acdbHostApplicationServices()->setWorkingDatabase(&m_db);
    trvSetBTRObjIdOrigin(m_db.modelSpaceId());
  }
  void TearDown() override {
    trvSetCreateAndDrawEntites(0);
    trvSetBTRObjIdOrigin(AcDbObjectId::kNull);
    acdbHostApplicationServices()->setWorkingDatabase(m_previous);
    EXPECT_TRUE(host::MessageBoxes::log().empty());
    host::MessageBoxes::reset();
  }

  CaptureFixtureEntity* addFixture() {
    auto* entity = new CaptureFixtureEntity();
    entity->setLayer(m_db.layerZero());
    return testsupport::appendEntity(m_db.modelSpaceId(), entity);
  }

  AcDbDatabase m_db;
  AcDbDatabase* m_previous = nullptr;
};
