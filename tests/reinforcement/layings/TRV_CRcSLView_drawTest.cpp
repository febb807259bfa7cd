// The set-list view's drawing: what it draws of its own (group line, connectors, lap-length
// texts, label block), checked on the recorded primitives, and its filed switches kept
// through an exception.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "../views/BarViewDrawFixture.h"
#include "AcGiTextStyle.h"
#include "DrawingEntities.h"
#include "HostRecordingDraw.h"
#include "TRV_CDrawScaler.h"
#include "TRV_CGiViewportDraw.h"
#include "TRV_CGiWorldDraw.h"
#include "TRV_CRcSLView.h"
#include "TRV_CRcSoBView.h"

namespace {

using Points = std::vector<AcGePoint3d>;

// A set of bars of the laying: straight from its start along its angle, or a half circle
// (bulge 1) from its start to start + (length, 0).
struct Set {
  AcGePoint3d start;
  double length = 1.0;
  double angle = 0.0;
  bool arc = false;
  int baseLine = 1;
};

class SLViewDraw : public BarViewDrawFixture {
 protected:
  void SetUp() override {
    BarViewDrawFixture::SetUp();
    TRV_CRcSLView::rxInit();
    TRV_CRcSoBView::rxInit();
    // The capture contexts of the group line's intersection, as the base library registers them.
    TRV_CGiWorldDraw::rxInit();
    TRV_CGiViewportDraw::rxInit();
    acrxBuildClassHierarchy();
  }
  void TearDown() override {
    TRV_CRcSLView::destroyPM();
    BarViewDrawFixture::TearDown();
  }
  void styleLook(TRV_CRcStyle& style) override { style.setUnit(TRV_CNBEnums::kCentimeter); }
  AcDbObjectId append(AcDbEntity* entity) { return testsupport::appendEntityId(m_db->modelSpaceId(), entity); }

  // A labelled arrow laying along the x axis from (0,0) to (10,0) in the fixture's style,
  // its label block far above the line, with the sets in order (a missing set: a null id).
  TRV_CRcSLView* laying(const std::vector<std::optional<Set>>& sets, const char* label = "5",
                        TRV_CViewObject::ViewType type = TRV_CViewObject::kOrig_SL) {
    auto* line = new TRV_CRcSLView(type, AcGePoint3d(5, 20, 0), 0.0, nullptr,
                                   TRV_CNBEnums::kNoBlock, 0.012, 1, "B500B", label, "", TRV_CRcEnums::kLT_BV1, 1, 0);
    line->setPointAt(0, AcGePoint2d(0, 0));
    line->setPointAt(1, AcGePoint2d(10, 0));
    line->setRcStyleId(m_StyleId);
    append(line);
    for (const std::optional<Set>& set : sets) {
      if (!set) {
        line->getChildIdsNc().append(AcDbObjectId::kNull);
        continue;
      }
      auto* sob = new TRV_CRcSoBView(TRV_CViewObject::kOrig_SoB, set->start, set->angle, 0.0, nullptr, 1, 0, 1, set->baseLine,
                                     nullptr, TRV_CNBEnums::kNoBlock, set->length, 0.0, 0.0);
      if (set->arc) {
        sob->setPointAt(0, AcGePoint2d(set->start.x, set->start.y));
        sob->setPointAt(1, AcGePoint2d(set->start.x + set->length, set->start.y));
        sob->setBulgeAt(0, 1.0);
      }
      sob->setParentIdDBX(line->objectId());
      line->getChildIdsNc().append(append(sob));
    }
    return line;
  }

  // The laying drawn for the display (or dragged) in a fresh recording.
  const std::vector<HostDrawRecord>& draw(TRV_CRcSLView* line, bool dragging = false) {
    m_draw.emplace();
    m_draw->settings.dragging = dragging;
    line->viewportDraw(&*m_draw);
    return m_draw->records();
  }

  // The recorded primitives of the kind near the laying line (the label block stands far
  // above it), back in the drawing code's metres.
  std::vector<const HostDrawRecord*> nearTheLine(HostDrawPrimitive kind) const {
    std::vector<const HostDrawRecord*> result;
    for (const HostDrawRecord& record : m_draw->records()) {
      bool near = record.kind == kind;
      for (const AcGePoint3d& p : record.points) near = near && unscaled(p).y < 10.0;
      if (near) result.push_back(&record);
    }
    return result;
  }
  std::vector<Points> polylines() const {
    std::vector<Points> result;
    for (const HostDrawRecord* record : nearTheLine(HostDrawPrimitive::kPolyline)) {
      Points points;
      for (const AcGePoint3d& p : record->points) points.push_back(unscaled(p));
      result.push_back(points);
    }
    return result;
  }
  bool drewPolyline(const Points& expected) const {
    for (const Points& points : polylines()) {
      if (points.size() != expected.size()) continue;
      bool same = true;
      for (size_t i = 0; i < points.size(); ++i) same = same && points[i].isEqualTo(expected[i]);
      if (same) return true;
    }
    return false;
  }
  // The primitives of the label block, which stands far above the laying line.
  std::size_t labelBlockPrimitives() const {
    std::size_t count = 0;
    for (const HostDrawRecord& record : m_draw->records())
      count += !record.points.empty() && unscaled(record.points[0]).y > 10.0 ? 1 : 0;
    return count;
  }
  static AcGePoint3d unscaled(const AcGePoint3d& p) {
    return AcGePoint3d(p).transformBy(TRV_CDrawScaler::getScaleMatrixInverse());
  }
  // Width and height of the text in the style's lap-length text, as the display sets it.
  AcGePoint2d lapTextExtent(const char* text) {
    HostRecordingViewportDraw measuring;
    return m_Style->set_RcText(&measuring, TRV_CRcEnums::kTxLapLength, 1.0)
        .extents(text, Adesk::kFalse, -1, Adesk::kFalse);
  }

  std::optional<HostRecordingViewportDraw> m_draw;
};

// Without a second set, without a label, as a spiral or without a style, the laying draws
// nothing of its own: no group line, connector, lap length or label block.
TEST_F(SLViewDraw, ALayingWithoutItsSetListDrawsNothingOfItsOwn) {
  const Set first{AcGePoint3d(0, 0, 0), 2.0};
  const Set second{AcGePoint3d(3, 0, 0), 2.0};
  struct Case {
    const char* name;
    std::vector<std::optional<Set>> sets;
    const char* label;
    TRV_CViewObject::ViewType type;
    bool styled;
  };
  const Case cases[] = {
      {"one set", {first}, "5", TRV_CViewObject::kOrig_SL, true},
      {"no label", {first, second}, "", TRV_CViewObject::kOrig_SL, true},
      {"spiral", {first, second}, "5", TRV_CViewObject::kSpiral, true},
      {"no style", {first, second}, "5", TRV_CViewObject::kOrig_SL, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TRV_CRcSLView* line = laying(c.sets, c.label, c.type);
    if (!c.styled) testsupport::whileOpenForWrite(line, [&] { line->setRcStyleId(AcDbObjectId::kNull); });
    EXPECT_TRUE(draw(line).empty());
    EXPECT_TRUE(draw(line, true).empty());
  }
  EXPECT_EQ(boxes(), 0u);
}

// The connector leaves each set along its end ray and meets the next set's start ray; rays
// that do not meet give a straight connector between the two ends. A gap next to a missing
// set has none.
TEST_F(SLViewDraw, ConnectorsJoinTheFacingRaysOfConsecutiveSets) {
  struct Case {
    const char* name;
    std::vector<std::optional<Set>> sets;
    std::vector<Points> connectors;
  };
  const Case cases[] = {
      {"in line", {Set{{0, 0, 0}, 2.0}, Set{{3, 0, 0}, 2.0}}, {{{2, 0, 0}, {3, 0, 0}}}},
      {"parallel, offset", {Set{{1, -1, 0}, 2.0}, Set{{5, 1, 0}, 2.0}}, {{{3, -1, 0}, {5, 1, 0}}}},
      {"at a corner", {Set{{0, 0, 0}, 2.0}, Set{{3, -1, 0}, 1.0, -M_PI / 2}}, {{{2, 0, 0}, {3, 0, 0}, {3, -1, 0}}}},
      {"after an arc", {Set{{0, 0, 0}, 2.0, 0.0, true}, Set{{4, 2, 0}, 2.0}}, {{{2, 0, 0}, {2, 2, 0}, {4, 2, 0}}}},
      {"three sets", {Set{{0, 0, 0}, 1.0}, Set{{2, 0, 0}, 1.0}, Set{{4, 0, 0}, 1.0}},
       {{{1, 0, 0}, {2, 0, 0}}, {{3, 0, 0}, {4, 0, 0}}}},
      {"a missing set", {Set{{0, 0, 0}, 1.0}, std::nullopt, Set{{4, 0, 0}, 1.0}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TRV_CRcSLView* line = laying(c.sets);
    line->setDrawGroupLine(0);
    draw(line);
    for (const Points& connector : c.connectors) EXPECT_TRUE(drewPolyline(connector)) << connector[0].x;
    EXPECT_EQ(polylines().size(), c.connectors.size());
  }
  EXPECT_EQ(boxes(), 0u);
}

// The lap length is the gap between the nearer pair of facing ends of two straight sets in
// line with the laying, in the style's unit; its text stands half its width left of the
// gap's middle and 2.5 text heights below it, moved by the stored offset.
TEST_F(SLViewDraw, LapLengthsStandBelowTheGapsBetweenSetsInLine) {
  struct Case {
    const char* name;
    std::vector<std::optional<Set>> sets;
    const char* text;      // null: no lap length
    AcGePoint3d middle;    // of the gap
    AcGeVector3d offset;   // stored for the gap
  };
  const Case cases[] = {
      {"gap of 0.25", {Set{{0, 0, 0}, 2.0}, Set{{2.25, 0, 0}, 2.0}}, "25", {2.125, 0, 0}, {}},
      {"with its offset", {Set{{0, 0, 0}, 2.0}, Set{{2.25, 0, 0}, 2.0}}, "25", {2.125, 0, 0}, {0.5, 0.25, 0}},
      {"second set first", {Set{{3, 0, 0}, 2.0}, Set{{0, 0, 0}, 2.75}}, "25", {2.875, 0, 0}, {}},
      {"equally near: the two ends", {Set{{0, 0, 0}, 1.0}, Set{{-0.5, 0, 0}, 2.0}}, "50", {1.25, 0, 0}, {}},
      {"an arc", {Set{{0, 0, 0}, 2.0}, Set{{3, 0, 0}, 2.0, 0.0, true}}, nullptr, {}, {}},
      {"turned off the laying", {Set{{0, 0, 0}, 2.0}, Set{{3, 0, 0}, 2.0, 0.5}}, nullptr, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TRV_CRcSLView* line = laying(c.sets);
    line->getLLOffsetsNc().assign(1, c.offset);
    draw(line);
    const std::vector<const HostDrawRecord*> lap = nearTheLine(HostDrawPrimitive::kText);
    if (c.text == nullptr) {
      EXPECT_TRUE(lap.empty());
      continue;
    }
    ASSERT_EQ(lap.size(), 1u);
    EXPECT_EQ(lap[0]->text, c.text);
    const AcGePoint2d extent = lapTextExtent(c.text);
    const AcGePoint3d expected = c.middle + AcGeVector3d(-extent.x / 2, -2.5 * extent.y, 0) + c.offset;
    EXPECT_TRUE(unscaled(lap[0]->points[0]).isEqualTo(expected))
        << unscaled(lap[0]->points[0]).x << " " << unscaled(lap[0]->points[0]).y;
    EXPECT_TRUE(lap[0]->direction.isEqualTo(AcGeVector3d::kXAxis));
  }

  // Turned off, the laying draws no lap length.
  TRV_CRcSLView* line = laying({Set{{0, 0, 0}, 2.0}, Set{{2.25, 0, 0}, 2.0}});
  line->setDrawPartLenDim(0);
  draw(line);
  EXPECT_TRUE(nearTheLine(HostDrawPrimitive::kText).empty());
  EXPECT_EQ(boxes(), 0u);
}

// The group line runs from the laying's start to where it first meets the laying's own
// graphics (here a connector crossing it at x = 4), else along the whole laying; a bent
// laying or a style of frame form 5 draws the whole polyline. The switches are the filed
// ones again afterwards.
TEST_F(SLViewDraw, TheGroupLineEndsWhereItFirstMeetsTheLayingsGraphics) {
  const std::vector<std::optional<Set>> crossing = {Set{{1, -1, 0}, 2.0}, Set{{5, 1, 0}, 2.0}};
  const std::vector<std::optional<Set>> below = {Set{{1, -1, 0}, 2.0}, Set{{4, -1, 0}, 2.0}};
  struct Case {
    const char* name;
    const std::vector<std::optional<Set>>* sets;
    bool bent;
    bool frameForm5;
    Points groupLine;
  };
  const Case cases[] = {
      {"crossed by a connector", &crossing, false, false, {{0, 0, 0}, {4, 0, 0}}},
      {"not crossed", &below, false, false, {{0, 0, 0}, {10, 0, 0}}},
      {"bent", &crossing, true, false, {{10, 0, 0}, {10, 5, 0}}},
      {"frame form 5", &crossing, false, true, {{0, 0, 0}, {10, 0, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_Style->setFrameForm(c.frameForm5 ? TRV_CMSEnums::kFrameForm5 : TRV_CMSEnums::kFrameForm0);
    TRV_CRcSLView* line = laying(*c.sets);
    if (c.bent) testsupport::whileOpenForWrite(line, [&] { line->addVertexAt(2, AcGePoint2d(10, 5)); });
    line->setDrawPartLenDim(0);
    draw(line);
    EXPECT_TRUE(drewPolyline(c.groupLine));
    EXPECT_EQ(line->getDrawGroupLine(), 1);
    EXPECT_EQ(line->getDrawPartLenDim(), 0);
  }
  m_Style->setFrameForm(TRV_CMSEnums::kFrameForm0);
  EXPECT_EQ(boxes(), 0u);
}

// Only while it is dragged, or while a set draws its base line, the laying draws its group
// line and connectors; its label block it draws always.
TEST_F(SLViewDraw, WithoutBaseLinesOnlyADragDrawsTheGroupLineAndConnectors) {
  Set first{{0, 0, 0}, 2.0};
  Set second{{3, 0, 0}, 2.0};
  first.baseLine = second.baseLine = 0;
  TRV_CRcSLView* line = laying({first, second});
  line->setDrawPartLenDim(0);
  const Points connector = {{2, 0, 0}, {3, 0, 0}};
  draw(line);
  EXPECT_TRUE(polylines().empty());
  const std::size_t labelBlock = labelBlockPrimitives();
  EXPECT_GT(labelBlock, 0u);
  draw(line, true);
  EXPECT_TRUE(drewPolyline(connector));
  EXPECT_TRUE(drewPolyline({{0, 0, 0}, {10, 0, 0}}));
  EXPECT_EQ(labelBlockPrimitives(), labelBlock);
}

// A display resets the drawing's hot grip and fits the lap-length offsets to the gaps; a
// drag leaves the hot grip.
TEST_F(SLViewDraw, TheDisplayResetsTheHotGripAndFitsTheOffsetsToTheGaps) {
  TRV_CRcSLView* line = laying({Set{{0, 0, 0}, 1.0}, Set{{2, 0, 0}, 1.0}, Set{{4, 0, 0}, 1.0}});
  line->getLLOffsetsNc().assign(1, AcGeVector3d(1, 1, 0));
  TRV_CRcSLView::HotGripSL.get() = 3;
  draw(line, true);
  EXPECT_EQ(TRV_CRcSLView::HotGripSL.get(), 3);
  draw(line);
  EXPECT_EQ(TRV_CRcSLView::HotGripSL.get(), -1);
  EXPECT_EQ(line->getLLOffsets(), std::vector<AcGeVector3d>(2, AcGeVector3d()));
}

// The laying line frames its label: the label's own text is drawn in the block, centred on
// the frame's point above the line (no bar mark draws it for the laying).
TEST_F(SLViewDraw, TheLabelOfALayingOfSeveralSetsIsFramed) {
  TRV_CRcSLView* line = laying({Set{{0, 0, 0}, 2.0}, Set{{3, 0, 0}, 2.0}});
  draw(line);
  int labels = 0;
  for (const HostDrawRecord& record : m_draw->records())
    labels += record.kind == HostDrawPrimitive::kText && record.text == "5" && unscaled(record.points[0]).y > 10.0;
  EXPECT_EQ(labels, 1);
  HostRecordingViewportDraw layout;
  AcGePoint3d pts[TRV_CViewObject::kNrOfTextBlockParts];
  line->getTextBlockPts(&layout, pts, 1);
  EXPECT_EQ(line->getTextBlockVecs(&layout).getNeeded(0), 1);
  // Two sets: the frame stands above the label's point.
  EXPECT_GT(pts[0].y, line->getPt4TextBlock().y);
}

// A geometry that fails on the first line it is given.
class FailingGeometry : public HostRecordingViewportGeometry {
 public:
  using HostRecordingViewportGeometry::HostRecordingViewportGeometry;
  Adesk::Boolean polyline(Adesk::UInt32, const AcGePoint3d*, const AcGeVector3d*, Adesk::Int32) const override {
    throw std::runtime_error("injected");
  }
  Adesk::Boolean pline(const AcDbPolyline&, Adesk::UInt32, Adesk::UInt32) const override {
    throw std::runtime_error("injected");
  }
};

class FailingDraw : public HostRecordingViewportDraw {
 public:
  AcGiViewportGeometry& geometry() const override { return m_failing; }

 private:
  mutable FailingGeometry m_failing{*this, recording(), traits()};
};

// An exception while the group line is drawn (its switches are held at 0 then) ends the
// display and leaves the filed switches as they were.
TEST_F(SLViewDraw, AnExceptionWhileDrawingLeavesTheFiledSwitchesAsTheyWere) {
  trvRearmReports();
  for (int partLengths : {0, 1}) {
    SCOPED_TRACE(partLengths);
    TRV_CRcSLView* line = laying({Set{{1, -1, 0}, 2.0}, Set{{5, 1, 0}, 2.0}});
    line->setDrawPartLenDim(partLengths);
    FailingDraw failing;
    line->viewportDraw(&failing);
    EXPECT_EQ(line->getDrawGroupLine(), 1);
    EXPECT_EQ(line->getDrawPartLenDim(), partLengths);
    EXPECT_EQ(line->getWorldDrawActive(), 0);
  }
}

}  // namespace
