#pragma once
// The fixture of the grid-axis tests: a working drawing in metres at 1:100 with the axis class
// and the base library's capture contexts registered, English texts, assertion boxes answered
// at once and counted, both switches off, and no companion interface.
#include <gtest/gtest.h>

#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"
#include "DrawingEntities.h"
#include "HostMessageBoxes.h"
#include "TRV_CAxis.h"
#include "TRV_CGiViewportDraw.h"
#include "TRV_CGiWorldDraw.h"
#include "TRV_CObjSetup.h"
#include "WinLocale.h"
#include "trv_axisswitches.h"
#include "trv_recordframe.h"
#include "trv_setupaccess.h"

class AxisFixture : public testing::Test {
 protected:
  void SetUp() override {
    host::MessageBoxes::reset();
    host::MessageBoxes::setFixedAnswer(IDIGNORE);
    m_locale = GetThreadLocale();
    SetThreadLocale(0x0409);
    m_previous = acdbHostApplicationServices()->workingDatabase();
    m_db = new AcDbDatabase();
    acdbHostApplicationServices()->setWorkingDatabase(m_db);
    TRV_CObjSetup::rxInit();
    TRV_CAxis::rxInit();
    TRV_CGiWorldDraw::rxInit();
    TRV_CGiViewportDraw::rxInit();
    acrxBuildClassHierarchy();
    trvRearmReports();
    trv_setupDictId(m_db);
    trv_setScaleFacToSetup(1.0, m_db);
    trv_setDwgScaleToSetup(100.0, m_db);
    TRV_CAxis::ms_protExt = nullptr;
  }
  void TearDown() override {
    TRV_CAxis::ms_protExt = nullptr;
    acdbHostApplicationServices()->setWorkingDatabase(m_previous);
    delete m_db;
    SetThreadLocale(m_locale);
    host::MessageBoxes::reset();
  }
  static std::size_t boxes() { return host::MessageBoxes::log().size(); }

  // An axis appended to the drawing's model space (and closed), labelled as given.
  TRV_CAxis* addAxis(const AcGePoint3d& start, const AcGePoint3d& end, const char* label = "A") {
    auto* axis = new TRV_CAxis(start, end);
    axis->setPosNumber(label);
    return testsupport::appendEntity(m_db->modelSpaceId(), axis);
  }

  LCID m_locale = 0;
  AcDbDatabase* m_previous = nullptr;
  AcDbDatabase* m_db = nullptr;
};
