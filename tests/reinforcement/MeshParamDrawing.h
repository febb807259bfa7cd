#pragma once
// The fixture of the mesh parameters' tests: a working drawing (renewed on demand) with the
// holder and mesh style classes registered, message boxes answered with OK.
#include <gtest/gtest.h>

#include <string>

#include "AcDbDatabase.h"
#include "AcDbDictionary.h"
#include "AcDbHostApplicationServices.h"
#include "AcRxClass.h"
#include "DxfFile.h"
#include "HostMessageBoxes.h"
#include "TRV_CDictParam.h"
#include "TRV_CMeshStyle.h"
#include "trv_meshstyles.h"

class MeshParamDrawing : public testing::Test {
 protected:
  void SetUp() override {
    host::MessageBoxes::reset();
    host::MessageBoxes::setFixedAnswer(IDOK);
    TRV_CDictParam::rxInit();
    TRV_CMeshStyle::rxInit();
    acrxBuildClassHierarchy();
    m_previous = acdbHostApplicationServices()->workingDatabase();
    newDrawing();
  }
  void TearDown() override {
    acdbHostApplicationServices()->setWorkingDatabase(m_previous);
    delete m_db;
    host::MessageBoxes::reset();
  }
  void newDrawing() {
    acdbHostApplicationServices()->setWorkingDatabase(m_previous);
    delete m_db;
    m_db = new AcDbDatabase();
    acdbHostApplicationServices()->setWorkingDatabase(m_db);
  }
  AcDbObjectId modelKey() const { return m_db->modelSpaceId(); }

  // The drawing with a holder and the mesh styles, as text.
  std::string drawingText() {
    init_MeshStyle(m_db);
    AcDbDictionary* named = nullptr;
    EXPECT_EQ(m_db->getNamedObjectsDictionary(named, AcDb::kForWrite), Acad::eOk);
    AcDbObjectId id;
    auto* holder = new TRV_CDictParam();
    EXPECT_EQ(named->setAt("TRV_MESHPARAM", holder, id), Acad::eOk);
    holder->close();
    named->close();
    std::string text, error;
    EXPECT_TRUE(writeDxfText(*m_db, text, error)) << error;
    return text;
  }

  AcDbDatabase* m_previous = nullptr;
  AcDbDatabase* m_db = nullptr;
};
