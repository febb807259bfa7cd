#pragma once
// A working drawing of scale 1:1000, so that style heights and line lengths stay as stored,
// with a mesh field that draws with a mesh style of the test's own.
#include "TRV_CAcMeshField.h"
#include "TRV_CGiWorldDraw.h"
#include "TRV_CMeshStyle.h"
#include "TRV_CObjSetup.h"
#include "WorkingDrawingTest.h"
#include "trv_setupaccess.h"

class MeshStyleDrawing : public testsupport::WorkingDrawingTest {
 protected:
  void SetUp() override {
    WorkingDrawingTest::SetUp();
    TRV_CObjSetup::rxInit();  // the scale is kept in the drawing's setup object
    TRV_CAcMeshField::rxInit();
    TRV_CMeshStyle::rxInit();
    TRV_CGiWorldDraw::rxInit();  // the outline tests capture through it
    acrxBuildClassHierarchy();
    trv_setDwgScaleToSetup(1000.0, m_db);
    m_field.setMeshStyle(&m_style);
  }
  void TearDown() override {
    m_field.setMeshStyle(nullptr);
    WorkingDrawingTest::TearDown();
  }

  TRV_CMeshStyle m_style;
  TRV_CAcMeshField m_field;
};
