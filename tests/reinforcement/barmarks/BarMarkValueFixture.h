#pragma once
// The fixture of the bar marks' value-record tests: a working drawing, English texts and
// assertion boxes answered at once and counted.
#include <gtest/gtest.h>

#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"
#include "HostMessageBoxes.h"
#include "TRV_CBarMark.h"
#include "TRV_CObjSetup.h"
#include "TRV_CRcBMStVar.h"
#include "TRV_CRcBMView.h"
#include "WinLocale.h"
#include "trv_recordframe.h"
#include "trv_setupaccess.h"

class BarMarkValueFixture : public testing::Test {
 protected:
  void SetUp() override {
    host::MessageBoxes::reset();
    host::MessageBoxes::setFixedAnswer(IDIGNORE);
    m_locale = GetThreadLocale();
    SetThreadLocale(0x0409);
    m_previous = acdbHostApplicationServices()->workingDatabase();
    m_db = new AcDbDatabase();
    acdbHostApplicationServices()->setWorkingDatabase(m_db);
    // Views ask the drawing's setup while they are saved; a drawing with the modules loaded
    // has it from the start.
    TRV_CObjSetup::rxInit();
    acrxBuildClassHierarchy();
    trv_setupDictId(m_db);
  }
  void TearDown() override {
    acdbHostApplicationServices()->setWorkingDatabase(m_previous);
    delete m_db;
    SetThreadLocale(m_locale);
    host::MessageBoxes::reset();
  }
  static std::size_t boxes() { return host::MessageBoxes::log().size(); }
  // Bar marks and their views as the module registers them, with the once-per-site reports
  // armed again.
  static void registerBarClasses() {
    TRV_CBarMark::rxInit();
    TRV_CRcBMView::rxInit();
    acrxBuildClassHierarchy();
    trvRearmReports();
  }
  // The same with the variable-length table.
  static void registerBarAndTableClasses() {
    registerBarClasses();
    TRV_CRcBMStVar::rxInit();
    acrxBuildClassHierarchy();
  }

  LCID m_locale = 0;
  AcDbDatabase* m_previous = nullptr;
  AcDbDatabase* m_db = nullptr;
};
