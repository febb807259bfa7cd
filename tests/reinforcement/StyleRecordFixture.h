#pragma once
// The fixture of the style records' tests: a working drawing with the style's class
// registered, the English string table and message boxes answered with OK.
#include <gtest/gtest.h>

#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"
#include "HostMessageBoxes.h"
#include "WinLocale.h"

template <class Style>
class StyleRecordFixture : public testing::Test {
 protected:
  void SetUp() override {
    host::MessageBoxes::reset();
    host::MessageBoxes::setFixedAnswer(IDOK);
    SetThreadLocale(0x0409);
    Style::rxInit();
    m_previous = acdbHostApplicationServices()->workingDatabase();
    m_db = new AcDbDatabase();
    acdbHostApplicationServices()->setWorkingDatabase(m_db);
  }
  void TearDown() override {
    acdbHostApplicationServices()->setWorkingDatabase(m_previous);
    delete m_db;
    host::MessageBoxes::reset();
  }
  // A style in the drawing (the readers check names against its tables), open for write.
  Style* newStyleInDrawing() {
    auto* style = new Style();
    AcDbObjectId id;
    EXPECT_EQ(m_db->addAcDbObject(id, style), Acad::eOk);
    return style;
  }

  AcDbDatabase* m_previous = nullptr;
  AcDbDatabase* m_db = nullptr;
};
