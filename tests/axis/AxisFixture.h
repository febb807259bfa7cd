#pragma once
// The fixture of the grid-axis tests: a working drawing in metres at 1:100 with the axis class
// and the base library's capture contexts registered, English texts, assertion boxes answered
// at once and counted, both switches off, and no companion interface.
#include <gtest/gtest.h>

#include <numbers>
#include <vector>

#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbPolyline.h"
#include "AcDbViewport.h"
#include "DrawingEntities.h"
#include "HostMessageBoxes.h"
#include "WorkingDrawingTest.h"
#include "SheetViewports.h"
#include "TRV_CAxis.h"
#include "TRV_CGiViewportDraw.h"
#include "TRV_CGiWorldDraw.h"
#include "TRV_CObjSetup.h"
#include "WinLocale.h"
#include "trv_axisswitches.h"
#include "trv_recordframe.h"
#include "trv_setupaccess.h"

class AxisFixture : public testsupport::WorkingDrawingTest {
 protected:
  void SetUp() override {
    WorkingDrawingTest::SetUp();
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
    WorkingDrawingTest::TearDown();
  }

  // An axis appended to the drawing's model space (and closed), labelled as given.
  TRV_CAxis* addAxis(const AcGePoint3d& start, const AcGePoint3d& end, const char* label = "A") {
    auto* axis = new TRV_CAxis(start, end);
    axis->setPosNumber(label);
    return testsupport::appendEntity(m_db->modelSpaceId(), axis);
  }

  // A viewport of the sheet 100 x 60 mm about (100, 50) at 1:100 (10 mm a metre) whose view
  // centre is the model point (10, 5): it shows x 5 to 15, y 2 to 8, turned by the twist. A
  // clip boundary given by its sheet corners clips it; sheet (x, y) shows model
  // ((x - 100) / 10 + 10, (y - 50) / 10 + 5). Made the current layout's.
  AcDbViewport* addSheetViewport(double twistDegrees = 0.0, const std::vector<AcGePoint2d>& boundary = {}) {
    auto* viewport = new AcDbViewport();
    viewport->setCenterPoint(AcGePoint3d(100, 50, 0));
    viewport->setWidth(100);
    viewport->setHeight(60);
    viewport->setViewTarget(AcGePoint3d(10, 5, 0));
    viewport->setCustomScale(10.0);
    viewport->setTwistAngle(twistDegrees * std::numbers::pi / 180.0);
    if (!boundary.empty()) {
      auto* outline = new AcDbPolyline();
      for (unsigned i = 0; i < boundary.size(); ++i) outline->addVertexAt(i, boundary[i]);
      outline->setClosed(Adesk::kTrue);
      viewport->setNonRectClipEntityId(testsupport::appendEntityId(m_db->paperSpaceId(), outline));
      viewport->setNonRectClipOn();
    }
    return testsupport::putOnSheet(m_db, viewport);
  }

};
