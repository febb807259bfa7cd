// The drawing scaler: the setup factor as model transform, pushed once by the outermost
// scope of a drawing, the guard against unusable factors, and the conversion of matrices
// into the unscaled coordinates of the drawing code.
#include "TRV_CDrawScaler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"
#include "AcGeMatrix3d.h"
#include "HostMessageBoxes.h"
#include "HostRecordingDraw.h"
#include "TRV_CObjSetup.h"
#include "trv_setupaccess.h"

namespace {

class DrawScaler : public testing::Test {
 protected:
  void SetUp() override {
    host::MessageBoxes::reset();
    TRV_CObjSetup::rxInit();
    m_previous = acdbHostApplicationServices()->workingDatabase();
    m_db = new AcDbDatabase();
    acdbHostApplicationServices()->setWorkingDatabase(m_db);
  }
  void TearDown() override {
    acdbHostApplicationServices()->setWorkingDatabase(m_previous);
    delete m_db;
  }

  static void setFactor(double factor) { ASSERT_EQ(trv_setScaleFacToSetup(factor, nullptr), Acad::eOk); }

  // A line from the origin along X, one unit long, in the drawing code's coordinates.
  static void drawUnitLine(AcGiCommonDraw& draw) {
    const AcGePoint3d points[2] = {AcGePoint3d::kOrigin, AcGePoint3d(1.0, 0.0, 0.0)};
    draw.geometry().polyline(2, points);
  }

  AcDbDatabase* m_db = nullptr;
  AcDbDatabase* m_previous = nullptr;
};

TEST_F(DrawScaler, ScalesWhatIsDrawnByTheUnitsPerMetre) {
  setFactor(1000.0);
  HostRecordingViewportDraw draw;
  {
    TRV_CDrawScaler scaler(&draw);
    drawUnitLine(draw);
    EXPECT_DOUBLE_EQ(TRV_CDrawScaler::getScaleFactor(), 1000.0);
    const AcGePoint3d scaledBack = TRV_CDrawScaler::getScaleMatrixInverse() * AcGePoint3d(1000.0, 0.0, 0.0);
    EXPECT_TRUE(scaledBack.isEqualTo(AcGePoint3d(1.0, 0.0, 0.0)));
  }
  ASSERT_EQ(draw.records().size(), 1u);
  EXPECT_TRUE(draw.records()[0].points[0].isEqualTo(AcGePoint3d::kOrigin));
  EXPECT_TRUE(draw.records()[0].points[1].isEqualTo(AcGePoint3d(1000.0, 0.0, 0.0)));
  EXPECT_EQ(draw.recording().transformDepth(), 0u);
  // The factor of the last draw stays readable outside a draw.
  EXPECT_DOUBLE_EQ(TRV_CDrawScaler::getScaleFactor(), 1000.0);
}

TEST_F(DrawScaler, NestedScopesPushOnceAndTheOutermostPops) {
  setFactor(1000.0);
  HostRecordingViewportDraw draw;
  {
    TRV_CDrawScaler outer(&draw);
    {
      TRV_CDrawScaler middle(&draw);
      {
        TRV_CDrawScaler inner(&draw);
        EXPECT_EQ(draw.recording().transformDepth(), 1u);
        drawUnitLine(draw);
      }
      EXPECT_EQ(draw.recording().transformDepth(), 1u);
    }
    EXPECT_EQ(draw.recording().transformDepth(), 1u);
  }
  EXPECT_EQ(draw.recording().transformDepth(), 0u);
  ASSERT_EQ(draw.records().size(), 1u);
  // Scaled once, not three times.
  EXPECT_TRUE(draw.records()[0].points[1].isEqualTo(AcGePoint3d(1000.0, 0.0, 0.0)));
}

TEST_F(DrawScaler, WorldDrawIsScaledOnItsOwnGeometry) {
  setFactor(100.0);
  HostRecordingWorldDraw draw;
  {
    TRV_CDrawScaler scaler(&draw);
    EXPECT_EQ(draw.recording().transformDepth(), 1u);
    drawUnitLine(draw);
  }
  EXPECT_EQ(draw.recording().transformDepth(), 0u);
  ASSERT_EQ(draw.records().size(), 1u);
  EXPECT_TRUE(draw.records()[0].points[1].isEqualTo(AcGePoint3d(100.0, 0.0, 0.0)));
}

TEST_F(DrawScaler, IdentityIsPushedTooAndNoContextGetsNothing) {
  setFactor(1.0);
  HostRecordingViewportDraw draw;
  {
    TRV_CDrawScaler scaler(&draw);
    EXPECT_EQ(draw.recording().transformDepth(), 1u);
  }
  EXPECT_EQ(draw.recording().transformDepth(), 0u);
  // No context: nothing pushed or popped, and the count is balanced for the next draw.
  { TRV_CDrawScaler scaler(nullptr); }
  EXPECT_EQ(TRV_CDrawScaler::ms_InstanceCounter.get(), 0);
  {
    TRV_CDrawScaler scaler(&draw);
    EXPECT_EQ(draw.recording().transformDepth(), 1u);
  }
}

TEST_F(DrawScaler, NextScopeTakesAChangedFactor) {
  HostRecordingViewportDraw draw;
  setFactor(1000.0);
  { TRV_CDrawScaler scaler(&draw); }
  setFactor(1.0);
  { TRV_CDrawScaler scaler(&draw); }
  EXPECT_DOUBLE_EQ(TRV_CDrawScaler::getScaleFactor(), 1.0);
  EXPECT_TRUE(TRV_CDrawScaler::getScaleMatrix().isEqualTo(AcGeMatrix3d::kIdentity));
  EXPECT_TRUE(TRV_CDrawScaler::getScaleMatrixInverse().isEqualTo(AcGeMatrix3d::kIdentity));
}

// A factor read from a damaged file must neither collapse the drawing nor leave a matrix
// without inverse; a negative one is a valid (mirroring) scale.
TEST_F(DrawScaler, UnusableFactorsDrawUnscaled) {
  const struct {
    double stored;
    double used;
  } cases[] = {
      {0.0, 1.0},
      {1e-12, 1.0},
      {std::numeric_limits<double>::infinity(), 1.0},
      {std::numeric_limits<double>::quiet_NaN(), 1.0},
      {-2.0, -2.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    setFactor(c.stored);
    HostRecordingViewportDraw draw;
    {
      TRV_CDrawScaler scaler(&draw);
      drawUnitLine(draw);
    }
    EXPECT_DOUBLE_EQ(TRV_CDrawScaler::getScaleFactor(), c.used);
    EXPECT_TRUE(draw.records()[0].points[1].isEqualTo(AcGePoint3d(c.used, 0.0, 0.0)));
    const AcGeMatrix3d roundTrip = TRV_CDrawScaler::getScaleMatrix() * TRV_CDrawScaler::getScaleMatrixInverse();
    EXPECT_TRUE(roundTrip.isEqualTo(AcGeMatrix3d::kIdentity));
  }
}

TEST_F(DrawScaler, TransformsAreExpressedInUnscaledCoordinates) {
  HostRecordingViewportDraw draw;
  const AcGeMatrix3d turn = AcGeMatrix3d::rotation(0.3, AcGeVector3d::kZAxis, AcGePoint3d(5.0, 2.0, 0.0));
  setFactor(1.0);
  {
    TRV_CDrawScaler scaler(&draw);
    EXPECT_TRUE(scaler.getTransformByMatrix(turn).isEqualTo(turn));
  }
  setFactor(1000.0);
  TRV_CDrawScaler scaler(&draw);
  const AcGeMatrix3d move = AcGeMatrix3d::translation(AcGeVector3d(1000.0, 0.0, 0.0));
  EXPECT_TRUE(scaler.getTransformByMatrix(move).isEqualTo(AcGeMatrix3d::translation(AcGeVector3d(1.0, 0.0, 0.0))));
}

// Each drawing keeps its own nesting, context and factor.
TEST_F(DrawScaler, DrawingsAreScaledApart) {
  setFactor(1000.0);
  AcDbDatabase other;
  acdbHostApplicationServices()->setWorkingDatabase(&other);
  setFactor(10.0);

  HostRecordingViewportDraw drawHere;
  HostRecordingViewportDraw drawThere;
  acdbHostApplicationServices()->setWorkingDatabase(m_db);
  {
    TRV_CDrawScaler here(&drawHere);
    acdbHostApplicationServices()->setWorkingDatabase(&other);
    {
      // Not nested for the other drawing: it pushes on its own context.
      TRV_CDrawScaler there(&drawThere);
      EXPECT_EQ(drawThere.recording().transformDepth(), 1u);
      drawUnitLine(drawThere);
      EXPECT_DOUBLE_EQ(TRV_CDrawScaler::getScaleFactor(), 10.0);
    }
    EXPECT_EQ(drawThere.recording().transformDepth(), 0u);
    acdbHostApplicationServices()->setWorkingDatabase(m_db);
    EXPECT_EQ(drawHere.recording().transformDepth(), 1u);
    EXPECT_DOUBLE_EQ(TRV_CDrawScaler::getScaleFactor(), 1000.0);
  }
  EXPECT_EQ(drawHere.recording().transformDepth(), 0u);
  EXPECT_TRUE(drawThere.records()[0].points[1].isEqualTo(AcGePoint3d(10.0, 0.0, 0.0)));
}

}  // namespace
