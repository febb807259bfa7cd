// Readable text angles and directions in model space and through layout viewports, and
// the model-to-paper transformation of a viewport.
#include "TestGeometry.h"
#include "trv_textdirection.h"

#include <gtest/gtest.h>

#include <cmath>

#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbSymbolTableRecord.h"
#include "AcDbViewport.h"
#include "HostMessageBoxes.h"
#include "HostRecordingDraw.h"
#include "HostViewportDisplay.h"
#include "SheetViewports.h"
#include "TRV_CGiViewportDraw.h"
#include "TRV_CObjSetup.h"
#include "trv_setupaccess.h"

namespace {


class TextDirection : public testing::Test {
 protected:
  void SetUp() override {
    host::MessageBoxes::reset();
    TRV_CObjSetup::rxInit();
    TRV_CGiViewportDraw::rxInit();
    m_previous = acdbHostApplicationServices()->workingDatabase();
    m_db = new AcDbDatabase();
    acdbHostApplicationServices()->setWorkingDatabase(m_db);
  }
  void TearDown() override {
    acdbHostApplicationServices()->setWorkingDatabase(m_previous);
    delete m_db;
  }

  // A viewport on the current layout's sheet, the layout made current (TILEMODE 0): a
  // sheet area 150 x 100 about (100, 50) showing 1000 model units high about the target.
  AcDbViewport* addLayoutViewport(const AcGeVector3d& viewDirection, double twist,
                                  const AcGePoint2d& viewCenter = AcGePoint2d(0, 0)) {
    auto* viewport = new AcDbViewport();
    viewport->setViewCenter(viewCenter);
    viewport->setCenterPoint(AcGePoint3d(100, 50, 0));
    viewport->setWidth(150);
    viewport->setHeight(100);
    viewport->setViewHeight(1000);
    viewport->setViewTarget(AcGePoint3d(500, 400, 0));
    viewport->setViewDirection(viewDirection);
    viewport->setTwistAngle(twist);
    return testsupport::putOnSheet(m_db, viewport);
  }

  AcDbDatabase* m_db = nullptr;
  AcDbDatabase* m_previous = nullptr;
};

TEST_F(TextDirection, ModelSpaceAnglesTurnWhenTheyPointLeft) {
  const struct {
    double angle;
    double readable;
  } cases[] = {
      {0.5, 0.5},
      {kPi, 0.0},
      {1.5882496193148399, 1.5882496193148399},  // 91 degrees: still upwards
      {1.59, 1.59 - kPi},
      {4.72, 4.72 - kPi},
      {4.74, 4.74},
      {-0.5, 2.0 * kPi - 0.5},  // reduced, and not turned
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.angle);
    EXPECT_NEAR(trv_ang3(c.angle, nullptr), c.readable, 1e-12);
    EXPECT_NEAR(trv_ang1(c.angle), c.readable, 1e-12);
  }
}

// Without a working drawing there is neither setup nor UCS to turn the view.
TEST_F(TextDirection, NoWorkingDrawingLeavesTheViewUnturned) {
  acdbHostApplicationServices()->setWorkingDatabase(nullptr);
  EXPECT_NEAR(trv_ang1(1.4), 1.4, 1e-12);
  EXPECT_NEAR(trv_ang1(kPi), 0.0, 1e-12);
  bool mirrored = true, upsideDown = false;
  trv_arrangeTextDir(AcGeVector3d::kZAxis, AcGeVector3d(-1, 0, 0), nullptr, mirrored, upsideDown);
  EXPECT_FALSE(mirrored);
  EXPECT_TRUE(upsideDown);
}

TEST_F(TextDirection, UcsRotationCountsOnlyWhenAskedFor) {
  // A UCS turned by a quarter turn: 2.0 reads upwards in it, but to the left in the world.
  m_db->setUcs(AcGePoint3d::kOrigin, AcGeVector3d::kYAxis, -AcGeVector3d::kXAxis);
  EXPECT_NEAR(trv_ang2(2.0, 1, nullptr), 2.0, 1e-12);
  EXPECT_NEAR(trv_ang2(2.0, 0, nullptr), 2.0 - kPi, 1e-12);
}

TEST_F(TextDirection, SetupAngleCountsOnlyInTheSetupPlane) {
  ASSERT_EQ(trv_setSetupAngToSetup(0.3, nullptr), Acad::eOk);
  // 1.4 + 0.3 points left in the setup orientation.
  EXPECT_NEAR(trv_ang3(1.4, nullptr), 1.4 - kPi, 1e-12);
  // A UCS whose normal leaves the setup Z direction.
  m_db->setUcs(AcGePoint3d::kOrigin, AcGeVector3d::kXAxis, AcGeVector3d::kZAxis);
  EXPECT_NEAR(trv_ang3(1.4, nullptr), 1.4, 1e-12);
}

// Through a layout viewport twisted by 0.5 the angle 1.3 appears at 1.8 and reads to the
// left; only the host's own viewport draw brings the viewport's view.
TEST_F(TextDirection, LayoutViewportTwistCountsForTheHostsViewportDraw) {
  const AcDbViewport* viewport = addLayoutViewport(AcGeVector3d::kZAxis, 0.5);
  HostRecordingViewportDraw hostDraw;
  hostSetViewportFrom(hostDraw, *viewport);
  EXPECT_NEAR(trv_ang3(1.3, &hostDraw), 1.3 - kPi, 1e-12);
  EXPECT_NEAR(trv_ang3(1.3, nullptr), 1.3, 1e-12);
  // A capture context looks at the same viewport, but is not the host's.
  TRV_CGiViewportDraw capture(viewport->objectId());
  ASSERT_EQ(capture.viewportObjectId(), viewport->objectId());
  EXPECT_NEAR(trv_ang3(1.3, &capture), 1.3, 1e-12);
}

TEST_F(TextDirection, ModelSpaceTextDirections) {
  const struct {
    AcGeVector3d normal;
    AcGeVector3d direction;
    double setupAngle;
    bool mirrored;
    bool upsideDown;
  } cases[] = {
      {AcGeVector3d::kZAxis, AcGeVector3d(1, 0, 0), 0.0, false, false},
      {AcGeVector3d::kZAxis, AcGeVector3d(-1, 0, 0), 0.0, false, true},
      {-AcGeVector3d::kZAxis, AcGeVector3d(-1, 0, 0), 0.0, true, true},
      {AcGeVector3d::kZAxis, AcGeVector3d(0, 1, 0), 0.0, false, false},
      {AcGeVector3d::kZAxis, AcGeVector3d(0, -1, 0), 0.0, false, true},
      // Seen in a setup turned by a half turn.
      {AcGeVector3d::kZAxis, AcGeVector3d(-1, 0, 0), kPi, false, false},
  };
  HostRecordingWorldDraw worldDraw;
  HostRecordingViewportDraw modelViewportDraw;  // no viewport entity: model space
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "direction " << c.direction.x << "," << c.direction.y << ", normal z "
                                    << c.normal.z << ", setup angle " << c.setupAngle);
    ASSERT_EQ(trv_setSetupAngToSetup(c.setupAngle, nullptr), Acad::eOk);
    for (const AcGiCommonDraw* draw : {static_cast<const AcGiCommonDraw*>(&worldDraw),
                                       static_cast<const AcGiCommonDraw*>(&modelViewportDraw),
                                       static_cast<const AcGiCommonDraw*>(nullptr)}) {
      bool mirrored = !c.mirrored, upsideDown = !c.upsideDown;
      trv_arrangeTextDir(c.normal, c.direction, draw, mirrored, upsideDown);
      EXPECT_EQ(mirrored, c.mirrored);
      EXPECT_EQ(upsideDown, c.upsideDown);
    }
  }
}

TEST_F(TextDirection, LayoutTextDirectionsFollowTheViewport) {
  const struct {
    AcGeVector3d viewDirection;
    double twist;
    AcGeVector3d normal;
    AcGeVector3d direction;
    bool mirrored;
    bool upsideDown;
  } cases[] = {
      {AcGeVector3d::kZAxis, 0.0, AcGeVector3d::kZAxis, AcGeVector3d(-1, 0, 0), false, true},
      // The twist turns the model counter-clockwise on the sheet.
      {AcGeVector3d::kZAxis, kPi / 2, AcGeVector3d::kZAxis, AcGeVector3d(0, -1, 0), false, false},
      {AcGeVector3d::kZAxis, kPi / 2, AcGeVector3d::kZAxis, AcGeVector3d(0, 1, 0), false, true},
      {AcGeVector3d::kZAxis, 0.0, -AcGeVector3d::kZAxis, AcGeVector3d(1, 0, 0), true, false},
      // Seen from the front, model X runs to the right on the sheet.
      {AcGeVector3d(0, -1, 0), 0.0, AcGeVector3d(0, -1, 0), AcGeVector3d(1, 0, 0), false, false},
      {AcGeVector3d(0, -1, 0), 0.0, AcGeVector3d(0, 1, 0), AcGeVector3d(-1, 0, 0), true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "view " << c.viewDirection.y << ", twist " << c.twist << ", direction "
                                    << c.direction.x << "," << c.direction.y);
    const AcDbViewport* viewport = addLayoutViewport(c.viewDirection, c.twist);
    HostRecordingViewportDraw draw;
    hostSetViewportFrom(draw, *viewport);
    bool mirrored = !c.mirrored, upsideDown = !c.upsideDown;
    trv_arrangeTextDir(c.normal, c.direction, &draw, mirrored, upsideDown);
    EXPECT_EQ(mirrored, c.mirrored);
    EXPECT_EQ(upsideDown, c.upsideDown);
  }
}

// The view target plus the view centre offset lands on the sheet centre, and model
// distances shrink by height / view height; the host's own mapping agrees.
TEST_F(TextDirection, ModelToPaperOfAParallelView) {
  const struct {
    AcGeVector3d viewDirection;
    double twist;
    AcGePoint2d viewCenter;
    AcGeVector3d modelOffset;
    AcGePoint3d onPaper;
  } cases[] = {
      {AcGeVector3d::kZAxis, 0.0, AcGePoint2d(20, 30), AcGeVector3d(20, 30, 0), AcGePoint3d(100, 50, 0)},
      {AcGeVector3d::kZAxis, 0.0, AcGePoint2d(20, 30), AcGeVector3d(120, 30, 0), AcGePoint3d(110, 50, 0)},
      {AcGeVector3d::kZAxis, kPi / 2, AcGePoint2d(0, 0), AcGeVector3d(100, 0, 0), AcGePoint3d(100, 60, 0)},
      {AcGeVector3d(0, -2, 0), 0.0, AcGePoint2d(0, 0), AcGeVector3d(0, 0, 100), AcGePoint3d(100, 60, 0)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "twist " << c.twist << ", offset " << c.modelOffset.x << ","
                                    << c.modelOffset.y << "," << c.modelOffset.z);
    AcDbViewport* viewport = addLayoutViewport(c.viewDirection, c.twist, c.viewCenter);
    AcGeMatrix3d toPaper;
    modelspace2paperspace(viewport, toPaper);
    const AcGePoint3d model = viewport->viewTarget() + c.modelOffset;
    const AcGePoint3d paper = toPaper * model;
    EXPECT_TRUE(paper.isEqualTo(c.onPaper)) << paper.x << ", " << paper.y << ", " << paper.z;
    const AcGePoint3d hostPaper = hostModelToPaperTransform(*viewport) * model;
    EXPECT_TRUE(paper.isEqualTo(hostPaper)) << hostPaper.x << ", " << hostPaper.y << ", " << hostPaper.z;
  }
}

// A viewport not laid out yet has no height; it maps without dividing by it.
TEST_F(TextDirection, ViewportWithoutHeightMapsUnscaled) {
  AcDbViewport viewport;
  viewport.setViewTarget(AcGePoint3d(5, 5, 0));
  AcGeMatrix3d toPaper;
  modelspace2paperspace(&viewport, toPaper);
  EXPECT_TRUE((toPaper * AcGePoint3d(6, 5, 0)).isEqualTo(AcGePoint3d(1, 0, 0)));
}

}  // namespace
