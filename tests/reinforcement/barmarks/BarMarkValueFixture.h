#pragma once
// The fixture of the bar marks' value-record tests: a working drawing, English texts and
// assertion boxes answered at once and counted.
#include <gtest/gtest.h>

#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"
#include "HostMessageBoxes.h"
#include "WorkingDrawingTest.h"
#include "TRV_CBarMark.h"
#include "TRV_CObjSetup.h"
#include "TRV_CRcBMStVar.h"
#include "TRV_CRcBMView.h"
#include "WinLocale.h"
#include "trv_recordframe.h"
#include "trv_setupaccess.h"

class BarMarkValueFixture : public testsupport::WorkingDrawingTest {
 protected:
  void SetUp() override {
    WorkingDrawingTest::SetUp();
    // Views ask the drawing's setup while they are saved; a drawing with the modules loaded
    // has it from the start.
    TRV_CObjSetup::rxInit();
    acrxBuildClassHierarchy();
    trv_setupDictId(m_db);
  }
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

};
