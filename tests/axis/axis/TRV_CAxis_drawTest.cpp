// The grid axis's display: the bare line while dragged, the symbol size and label scale, the
// proxy graphics, and the cut at the edges and clip boundary of a paper-space viewport as the
// clip switch asks, for an axis of a block at each place of it.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "AcDbBlockReference.h"
#include "AcDbPolyline.h"
#include "AcDbViewport.h"
#include "AcGiTextStyle.h"
#include "AxisFixture.h"
#include "HostRecordingDraw.h"
#include "HostViewportDisplay.h"
#include "PlacesDrawn.h"
#include "SheetViewports.h"
#include "SymbolTableRecords.h"
#include "TRV_CAxis.h"
#include "TRV_CAxisRightClick.h"
#include "TRV_CSaveProxyDbx.h"
#include "trv_axisswitches.h"

namespace {

// What one display drew: the line, the circles and the labels.
struct Drawn {
  std::vector<HostDrawRecord> lines, circles, texts;
};

Drawn sorted(const std::vector<HostDrawRecord>& records) {
  Drawn drawn;
  for (const HostDrawRecord& record : records) {
    if (record.kind == HostDrawPrimitive::kPolyline) drawn.lines.push_back(record);
    if (record.kind == HostDrawPrimitive::kCircle) drawn.circles.push_back(record);
    if (record.kind == HostDrawPrimitive::kText) drawn.texts.push_back(record);
  }
  return drawn;
}

// How the fixture's sheet viewport is turned and whether it is clipped.
struct SheetView {
  double twistDegrees = 0.0;
  bool clipped = false;
};

class AxisDraw : public AxisFixture {
 protected:
  void TearDown() override {
    trv_setAxisVpClip(false);
    trv_setAxisVpAdjust(false);
    AxisFixture::TearDown();
  }

  // The sheet viewport, clipped by a diamond that shows in the model as (10, 2.5), (14.5, 5),
  // (10, 7.5), (5.5, 5).
  AcDbViewport* addViewport(const SheetView& view) {
    if (!view.clipped) return addSheetViewport(view.twistDegrees);
    return addSheetViewport(view.twistDegrees, {{100, 25}, {145, 50}, {100, 75}, {55, 50}});
  }

  // The axis drawn through the viewport, as the host draws a layout.
  static Drawn drawThrough(TRV_CAxis* axis, const AcDbViewport* viewport) {
    HostRecordingViewportDraw draw;
    hostSetViewportFrom(draw, *viewport);
    axis->viewportDraw(&draw);
    return sorted(draw.records());
  }
};

// The circle of a label fits "MMM" (or the label's M's) at the label size, plus k.
double expectedRadius(int characters, double k) {
  AcGiTextStyle style;
  style.setTextSize(5.0 * k);
  const AcGePoint2d box = style.extents(std::string(static_cast<std::size_t>(characters), 'M').c_str(),
                                        Adesk::kFalse, -1, Adesk::kFalse);
  return std::hypot(box.x, box.y) / 2.0 + k;
}

TEST_F(AxisDraw, ADraggedAxisIsItsBareLineInTheEntitysColour) {
  TRV_CAxis axis(AcGePoint3d(0, 0, 0), AcGePoint3d(4, 0, 0));
  axis.setColorIndex(3);
  HostRecordingViewportDraw draw;
  draw.settings.dragging = true;
  axis.viewportDraw(&draw);
  ASSERT_EQ(draw.records().size(), 1u);
  EXPECT_EQ(draw.records()[0].kind, HostDrawPrimitive::kPolyline);
  EXPECT_EQ(draw.records()[0].traits.color, 3);
  EXPECT_TRUE(draw.records()[0].points[1].isEqualTo(AcGePoint3d(4, 0, 0)));
}

TEST_F(AxisDraw, TheCircleHoldsThreeMsUnlessFittedAndSymbolKindZeroDrawsNone) {
  struct Case {
    const char* label;
    int size, symbol, characters;
  };
  const double k = 0.1;  // 1:100 in metres
  for (const Case& c : {Case{"12", 0, 1, 3}, Case{"12", 1, 1, 2}, Case{"A123", 0, 1, 4}, Case{"12", 0, 0, 3}}) {
    SCOPED_TRACE(c.label);
    TRV_CAxis axis(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0));
    axis.setPosNumber(c.label);
    axis.setSize(c.size);
    axis.setSymbolType(c.symbol);
    axis.setCaptionEnd(1);
    axis.setTextColorIndex(5);
    HostRecordingViewportDraw draw;
    axis.viewportDraw(&draw);
    const Drawn drawn = sorted(draw.records());
    const double r = expectedRadius(c.characters, k);
    ASSERT_EQ(drawn.lines.size(), 1u);
    EXPECT_TRUE(drawn.lines[0].points[0].isEqualTo(AcGePoint3d(0, 0, 0)));
    ASSERT_EQ(drawn.texts.size(), 2u);
    EXPECT_EQ(drawn.texts[0].traits.color, 5);
    EXPECT_NEAR(drawn.texts[0].height, 0.5, 1e-12);
    EXPECT_TRUE(axis.startSymbolCentre().isEqualTo(AcGePoint3d(-r, 0, 0)));
    EXPECT_TRUE(axis.endSymbolCentre().isEqualTo(AcGePoint3d(10 + r, 0, 0)));
    ASSERT_EQ(drawn.circles.size(), c.symbol == 1 ? 2u : 0u);
    if (c.symbol == 1) {
      EXPECT_NEAR(drawn.circles[0].radius, r, 1e-12);
      EXPECT_EQ(drawn.circles[0].traits.lineTypeId, m_db->continuousLinetype());
    }
  }
}

TEST_F(AxisDraw, AScaledViewportSizesTheLabelsOfModelSpaceAxesOnItsPaper) {
  // Custom scale 1 keeps the drawing's scale; 0.01 makes k 100 whatever the setup says.
  struct Case {
    double customScale, height;
  };
  for (const Case& c : {Case{1.0, 0.5}, Case{0.01, 500.0}, Case{20.0, 0.25}}) {
    SCOPED_TRACE(c.customScale);
    TRV_CAxis* axis = addAxis(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0));
    const AcDbViewport* viewport = testsupport::addScaledSheetViewport(m_db, c.customScale);
    const Drawn drawn = drawThrough(axis, viewport);
    ASSERT_EQ(drawn.texts.size(), 1u);
    EXPECT_NEAR(drawn.texts[0].height, c.height, 1e-9);
  }
}

TEST_F(AxisDraw, TheAdjustSwitchKeepsTheLabelsAtTheirSizeOnScreen) {
  TRV_CAxis* axis = addAxis(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0));
  const AcDbViewport* viewport = testsupport::addScaledSheetViewport(m_db, 10.0);
  trv_setAxisVpAdjust(true);
  HostRecordingViewportDraw draw;
  hostSetViewportFrom(draw, *viewport, 4.0);  // 40 pixels a metre
  axis->viewportDraw(&draw);
  const Drawn drawn = sorted(draw.records());
  ASSERT_EQ(drawn.texts.size(), 1u);
  // k = 5 mm / 40 pixels x 1.5
  EXPECT_NEAR(drawn.texts[0].height, 5.0 * (5.0 / 40.0 * 1.5), 1e-9);
}

TEST_F(AxisDraw, OnlyTheProxyGraphicsAreDrawnForTheWorld) {
  TRV_CAxis axis(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0));
  HostRecordingWorldDraw world;
  EXPECT_FALSE(axis.worldDraw(&world));
  EXPECT_TRUE(world.records().empty());
  world.setRegenType(kAcGiSaveWorldDrawForProxy);
  EXPECT_TRUE(axis.worldDraw(&world));
  trv_setSaveProxy(1);
  axis.saveAs(&world, AcDb::kR13Save);
  EXPECT_EQ(sorted(world.records()).circles.size(), 1u);
}

// The viewport cases: where the start symbol's centre and the line's start end up, each as a
// point plus a multiple of r along the axis.
TEST_F(AxisDraw, SymbolsMoveInsideTheViewportWhereTheClipSwitchSays) {
  struct Case {
    const char* what;
    SheetView view;
    AcGePoint3d start, end;
    bool labelAtEnd, clip;
    AcGePoint3d centre;
    double centreR;
    AcGePoint3d lineStart;
    double lineR;
  };
  const AcGePoint3d left(5, 4, 0), right(15, 4, 0);
  const Case cases[] = {
      {"inside", {}, {7, 4, 0}, {13, 4, 0}, false, true, {7, 4, 0}, -1, {7, 4, 0}, 0},
      {"start beyond the left edge", {}, {0, 4, 0}, {13, 4, 0}, false, true, left, 2, left, 3},
      {"switch off: the symbol stays at the end", {}, {0, 4, 0}, {13, 4, 0}, false, false, {0, 4, 0}, -1,
       {0, 4, 0}, 0},
      {"both ends beyond", {}, {0, 4, 0}, {20, 4, 0}, true, true, left, 2, left, 3},
      {"through the lower left corner", {}, {3, 0, 0}, {9, 6, 0}, false, true, {5, 2, 0}, 2, {5, 2, 0}, 3},
      {"outside the viewport", {}, {0, 20, 0}, {20, 20, 0}, false, true, {0, 20, 0}, -1, {0, 20, 0}, 0},
      {"turned viewport: the left edge is x 7", {90.0}, {0, 4, 0}, {12, 4, 0}, false, true, {7, 4, 0}, 2,
       {7, 4, 0}, 3},
      {"clip boundary beyond the edge", {0.0, true}, {0, 5, 0}, {13, 5, 0}, false, true, {5.5, 5, 0}, 2,
       {5.5, 5, 0}, 3},
      {"clip boundary inside the rectangle", {0.0, true}, {6, 6, 0}, {13, 6, 0}, false, true, {7.3, 6, 0}, 2,
       {7.3, 6, 0}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    trv_setAxisVpClip(c.clip);
    TRV_CAxis* axis = addAxis(c.start, c.end);
    if (c.labelAtEnd) {
      acdbOpenObject(axis, axis->objectId(), AcDb::kForWrite);
      axis->setCaptionEnd(1);
      axis->close();
    }
    const AcDbViewport* viewport = addViewport(c.view);
    const Drawn drawn = drawThrough(axis, viewport);
    ASSERT_EQ(drawn.circles.size(), c.labelAtEnd ? 2u : 1u);
    ASSERT_EQ(drawn.lines.size(), 1u);
    const double r = drawn.circles[0].radius;
    const AcGeVector3d u = (c.end - c.start).normal();
    EXPECT_TRUE(drawn.circles[0].points[0].isEqualTo(c.centre + c.centreR * r * u, AcGeTol()))
        << drawn.circles[0].points[0].x << ", " << drawn.circles[0].points[0].y;
    EXPECT_TRUE(drawn.lines[0].points[0].isEqualTo(c.lineStart + c.lineR * r * u))
        << drawn.lines[0].points[0].x << ", " << drawn.lines[0].points[0].y;
    if (c.labelAtEnd) {
      // The end moves to the right edge alike, and the line ends at its circle.
      EXPECT_TRUE(drawn.circles[1].points[0].isEqualTo(right - 2 * r * u));
      EXPECT_TRUE(drawn.lines[0].points[1].isEqualTo(right - 3 * r * u));
    }
  }
}

// An axis of a block is cut where each insert places it: moved, scaled and turned, its symbols
// move inside the viewport as the host's drawing of that place moves them.
TEST_F(AxisDraw, AnAxisOfABlockIsCutWhereEachInsertPlacesIt) {
  trv_setAxisVpClip(true);
  const AcDbObjectId block = testsupport::addSymbolTableRecord(m_db->blockTableId(), new AcDbBlockTableRecord(), "AXES");
  auto* axis = new TRV_CAxis(AcGePoint3d(0, 4, 0), AcGePoint3d(13, 4, 0));
  axis->setPosNumber("A");
  axis->setCaptionEnd(1);
  testsupport::appendEntity(block, axis);
  struct Place {
    AcGePoint3d at;
    double scale, degrees;
  };
  // In the view (x 5 to 15, y 2 to 8): the start beyond the left edge; both ends beyond; the start
  // below the lower edge.
  for (const Place& p : {Place{{0, 0, 0}, 1, 0}, Place{{4, 0.5, 0}, 1, 0}, Place{{6, 1, 0}, 0.5, 90}}) {
    auto* insert = new AcDbBlockReference(p.at, block);
    insert->setScaleFactors(AcGeVector3d(p.scale, p.scale, p.scale));
    insert->setRotation(p.degrees * std::numbers::pi / 180.0);
    testsupport::appendEntity(m_db->modelSpaceId(), insert);
  }
  const AcDbViewport* viewport = addSheetViewport();
  const std::vector<testsupport::Placed> drawn = testsupport::drawnByRenderer(*m_db, "Layout1");
  EXPECT_EQ(drawn.size(), 12u);  // two circles and two labels at each place
  testsupport::expectSamePlaces(drawn, testsupport::drawnByHost(*m_db, viewport));
}

TEST_F(AxisDraw, ZeroDirectionLabelsReadAlongTheSheetOfTheViewport) {
  TRV_CAxis* axis = addAxis(AcGePoint3d(8, 2, 0), AcGePoint3d(12, 8, 0), "S12");
  acdbOpenObject(axis, axis->objectId(), AcDb::kForWrite);
  axis->setAngleZero(1);
  axis->close();
  const AcDbViewport* viewport = addViewport({30.0});
  const Drawn drawn = drawThrough(axis, viewport);
  ASSERT_EQ(drawn.texts.size(), 1u);
  // The sheet's x axis in the model: turned back by the twist.
  const double twist = 30.0 * std::numbers::pi / 180.0;
  const AcGeVector3d sheetX(std::cos(twist), -std::sin(twist), 0);
  const AcGeMatrix3d toPaper = hostModelToPaperTransform(*viewport);
  EXPECT_TRUE((toPaper * drawn.texts[0].direction).normal().isEqualTo(AcGeVector3d(1, 0, 0)))
      << drawn.texts[0].direction.x << ", " << drawn.texts[0].direction.y;
  EXPECT_TRUE(drawn.texts[0].direction.isEqualTo(sheetX));
}

// A companion that names a viewport for labels turned to the sheet.
class ViewportCompanion : public TRV_CAxisRightClick {
 public:
  explicit ViewportCompanion(AcDbObjectId id) : m_Id(id) {}
  int infoEditEnabled(const AcDbEntity*) const override { return 0; }
  int quendrixEnabled(const AcDbEntity*) const override { return 0; }
  int trviExplodeEnabled(const AcDbEntity*) const override { return 0; }
  void quendrix(const AcDbEntity*) const override {}
  void reserved() const override {}
  AcDbObjectId getCurViewportId() const override { return m_Id; }

 private:
  AcDbObjectId m_Id;
};

TEST_F(AxisDraw, WithoutAViewportDrawZeroDirectionLabelsAskTheCompanionInALayout) {
  TRV_CAxis axis(AcGePoint3d(0, 0, 0), AcGePoint3d(0, 10, 0));
  axis.setAngleZero(1);
  const AcDbViewport* viewport = addViewport({90.0});
  struct Case {
    const char* what;
    AcDbObjectId answer;
    AcGeVector3d reading;
  };
  for (const Case& c : {Case{"none installed", AcDbObjectId::kNull, {1, 0, 0}},
                        Case{"a null answer", AcDbObjectId::kNull, {1, 0, 0}},
                        Case{"the turned viewport", viewport->objectId(), {0, -1, 0}}}) {
    SCOPED_TRACE(c.what);
    ViewportCompanion companion(c.answer);
    TRV_CAxis::ms_protExt = std::string(c.what) == "none installed" ? nullptr : &companion;
    HostRecordingWorldDraw world;
    axis.commonDraw(&world);
    const Drawn drawn = sorted(world.records());
    ASSERT_EQ(drawn.texts.size(), 1u);
    EXPECT_TRUE(drawn.texts[0].direction.isEqualTo(c.reading))
        << drawn.texts[0].direction.x << ", " << drawn.texts[0].direction.y;
  }
}

}  // namespace
