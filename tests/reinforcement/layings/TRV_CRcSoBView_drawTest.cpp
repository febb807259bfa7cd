// The set-of-bars view's drawing of pointer, section, section-schema and spiral layings as
// the host's recording contexts see it, in model space and through viewports, and what a
// drawing that fails part-way leaves behind.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "SoBDrawFixture.h"
#include "AcDbExtents.h"
#include "AcDbPolyline.h"
#include "AcDbViewport.h"
#include "DrawingEntities.h"
#include "HostDwgItemFiler.h"
#include "HostRecordingDraw.h"
#include "HostViewportDisplay.h"
#include "RecordItems.h"
#include "SheetViewports.h"
#include "TRV_CBarMark.h"
#include "TRV_CDrawScaler.h"
#include "TRV_CGiViewportDraw.h"
#include "TRV_CGiWorldDraw.h"
#include "TRV_CRcSBView.h"
#include "TRV_CRcSLView.h"
#include "TRV_CRcSoBView.h"
#include "TRV_CSpiralData.h"
#include "gl_tolerances.h"

namespace {

using Segment = std::pair<AcGePoint3d, AcGePoint3d>;

std::vector<Segment> segments(const std::vector<HostDrawRecord>& records) {
  std::vector<Segment> result;
  for (const HostDrawRecord& r : records)
    if (r.kind == HostDrawPrimitive::kPolyline && r.points.size() == 2) result.emplace_back(r.points[0], r.points[1]);
  return result;
}

std::vector<HostDrawRecord> texts(const std::vector<HostDrawRecord>& records) {
  std::vector<HostDrawRecord> result;
  for (const HostDrawRecord& r : records)
    if (r.kind == HostDrawPrimitive::kText && !r.text.empty()) result.push_back(r);
  return result;
}

// The centres of the frames' arcs as drawn: a frame is drawn as its outline's two arcs.
std::vector<AcGePoint3d> arcCentres(const std::vector<HostDrawRecord>& records) {
  std::vector<AcGePoint3d> result;
  for (const HostDrawRecord& r : records)
    if (r.kind == HostDrawPrimitive::kCircularArc) result.push_back(r.points[0]);
  return result;
}

// A viewport draw that throws at the n-th use of its traits: a failure injected anywhere in
// the drawing.
class FailingDraw : public HostRecordingViewportDraw {
 public:
  explicit FailingDraw(int failAt) : m_FailAt(failAt) {}
  AcGiSubEntityTraits& subEntityTraits() const override {
    if (++m_Uses == m_FailAt) throw std::runtime_error("injected");
    return HostRecordingViewportDraw::subEntityTraits();
  }
  bool failed() const { return m_Uses >= m_FailAt; }

 private:
  int m_FailAt;
  mutable int m_Uses = 0;
};

const AcGePoint3d kInsert(10.0, 5.0, 0.0);
const double kQuarter = GL_PI / 2;

// Each laying kind draws its own pieces; distribution bars draw nothing of their own.
TEST_F(SoBDraw, EachLayingKindDrawsItsOwnPieces) {
  struct Case {
    const char* what;
    TRV_CRcEnums::LayingType type;
    std::function<void(TRV_CRcSoBView*)> build;
    std::function<void(const std::vector<HostDrawRecord>&, const TRV_CRcSoBView&)> check;
  };
  const Case cases[] = {
      {"pointer: two arrows and the own polyline, each its own marker, from the frame out",
       TRV_CRcEnums::kLT_BV3,
       [&](TRV_CRcSoBView* v) {
         v->addArrow(AcGeVector3d(0, 3, 0), -1);
         v->addArrow(AcGeVector3d(0, -3, 0), -1);
         v->setPointAt(0, AcGePoint2d(14, 5));
         v->setPointAt(1, AcGePoint2d(18, 5));
       },
       [](const std::vector<HostDrawRecord>& drawn, const TRV_CRcSoBView&) {
         std::vector<Segment> pointers;
         std::vector<Adesk::Int32> markers;
         for (const HostDrawRecord& r : drawn)
           if (r.kind == HostDrawPrimitive::kPolyline && r.points.size() == 2) {
             pointers.emplace_back(r.points[0], r.points[1]);
             markers.push_back(r.traits.selectionMarker);
           }
         ASSERT_EQ(pointers.size(), 4u);
         const AcGePoint3d ends[3] = {kInsert + AcGeVector3d(0, 3, 0), kInsert + AcGeVector3d(0, -3, 0), {14, 5, 0}};
         for (int i = 0; i < 3; ++i) {
           EXPECT_TRUE(pointers[i].second.isEqualTo(ends[i])) << i;
           // It starts on the frame, not under the label's text.
           const double fromInsert = pointers[i].first.distanceTo(kInsert);
           EXPECT_GT(fromInsert, 0.05) << i;
           EXPECT_LT(fromInsert, kInsert.distanceTo(ends[i])) << i;
         }
         EXPECT_TRUE(pointers[3].first.isEqualTo(AcGePoint3d(14, 5, 0)));
         EXPECT_TRUE(pointers[3].second.isEqualTo(AcGePoint3d(18, 5, 0)));
         EXPECT_EQ(markers[0] + 1, markers[1]);
         EXPECT_EQ(markers[1] + 1, markers[2]);
         EXPECT_EQ(markers[2], markers[3]);
         EXPECT_EQ(texts(drawn).front().text, "4");
       }},
      {"pointer with the unset insertion point: nothing", TRV_CRcEnums::kLT_BV3,
       [](TRV_CRcSoBView* v) {
         const AcGePoint3d unset(-DBL_MAX, -DBL_MAX, -DBL_MAX);
         v->initGeoVO(&unset, nullptr, nullptr, nullptr);
         v->addArrow(AcGeVector3d(0, 3, 0), -1);
       },
       [](const std::vector<HostDrawRecord>& drawn, const TRV_CRcSoBView&) { EXPECT_TRUE(drawn.empty()); }},
      {"section: the harp line is cut at its last bar and leads there from the frame", TRV_CRcEnums::kLT_S1,
       [&](TRV_CRcSoBView* v) {
         v->addArrow(AcGeVector3d(8, 0, 0), -1);
         addBar(v, {12, 6, 0}, {12, 6, 0});
         addBar(v, {14, 4, 0}, {14, 4, 0});
         addBar(v, {16, 6, 0}, {16, 6, 0});
       },
       [](const std::vector<HostDrawRecord>& drawn, const TRV_CRcSoBView& v) {
         EXPECT_TRUE(v.getVecArrowNr(0).isEqualTo(AcGeVector3d(6, 0, 0)));
         EXPECT_EQ(v.getRecalcS1Harp(), 0);
         const auto lines = segments(drawn);
         ASSERT_EQ(lines.size(), 1u);
         EXPECT_TRUE(lines[0].second.isEqualTo(AcGePoint3d(16, 5, 0)));
         EXPECT_GT(lines[0].first.x, kInsert.x);
       }},
      {"section without a bar that opens: the harp line is kept", TRV_CRcEnums::kLT_S1,
       [&](TRV_CRcSoBView* v) { v->addArrow(AcGeVector3d(8, 0, 0), -1); },
       [](const std::vector<HostDrawRecord>& drawn, const TRV_CRcSoBView& v) {
         EXPECT_TRUE(v.getVecArrowNr(0).isEqualTo(AcGeVector3d(8, 0, 0)));
         const auto lines = segments(drawn);
         ASSERT_EQ(lines.size(), 1u);
         EXPECT_TRUE(lines[0].second.isEqualTo(AcGePoint3d(18, 5, 0)));
       }},
      {"section-schema: the frame again at the first and the third bar", TRV_CRcEnums::kLT_S1S,
       [&](TRV_CRcSoBView* v) {
         addBar(v, {10, 2, 0}, {10, 2, 0});
         addBar(v, {10, 5, 0}, {10, 5, 0});
         addBar(v, {10, 9, 0}, {10, 9, 0});
       },
       [](const std::vector<HostDrawRecord>& drawn, const TRV_CRcSoBView&) {
         const auto frames = arcCentres(drawn);
         ASSERT_EQ(frames.size(), 6u);
         EXPECT_TRUE((frames[2] - frames[0]).isEqualTo(AcGeVector3d(0, -3, 0)));
         EXPECT_TRUE((frames[4] - frames[0]).isEqualTo(AcGeVector3d(0, 4, 0)));
       }},
      {"distribution bars: nothing of their own", TRV_CRcEnums::kLT_VE,
       [](TRV_CRcSoBView* v) { v->addArrow(AcGeVector3d(0, 3, 0), -1); },
       [](const std::vector<HostDrawRecord>& drawn, const TRV_CRcSoBView&) { EXPECT_TRUE(drawn.empty()); }},
      {"arrow laying: its base line with its marks, and its label", TRV_CRcEnums::kLT_BV1,
       [](TRV_CRcSoBView* v) {
         v->setPointAt(0, AcGePoint2d(14, 5));
         v->setPointAt(1, AcGePoint2d(18, 5));
       },
       [](const std::vector<HostDrawRecord>& drawn, const TRV_CRcSoBView&) {
         EXPECT_FALSE(texts(drawn).empty());
         EXPECT_GE(segments(drawn).size(), 3u);  // the base line and an arrow at each end
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    layingOf(c.type, kInsert);
    TRV_CRcSoBView* view = nullptr;
    ASSERT_EQ(acdbOpenObject(view, m_ViewId, AcDb::kForWrite), Acad::eOk);
    c.build(view);
    view->close();
    const std::vector<HostDrawRecord> drawn = drawInModel();
    TRV_CRcSoBView* after = openForRead();
    c.check(drawn, *after);
    EXPECT_FALSE(after->isWriteEnabled());
    after->close();
  }
  EXPECT_EQ(boxes(), 0u);
}

// The copies of a section-schema label lie the stretch factor times the bars' distance
// from the middle bar.
TEST_F(SoBDraw, SectionSchemaCopiesFollowTheStretchFactor) {
  TRV_CRcSoBView* view = layingOf(TRV_CRcEnums::kLT_S1S, kInsert);
  TRV_CRcSoBView* open = nullptr;
  ASSERT_EQ(acdbOpenObject(open, m_ViewId, AcDb::kForWrite), Acad::eOk);
  addBar(view, {10, 2, 0}, {10, 2, 0});
  addBar(view, {10, 5, 0}, {10, 5, 0});
  addBar(view, {10, 9, 0}, {10, 9, 0});
  open->close();
  TRV_CRcSoBView::setStretchFactor(2.0);
  const auto frames = arcCentres(drawInModel());
  ASSERT_EQ(frames.size(), 6u);
  EXPECT_TRUE((frames[2] - frames[0]).isEqualTo(AcGeVector3d(0, -6, 0)));
  EXPECT_TRUE((frames[4] - frames[0]).isEqualTo(AcGeVector3d(0, 8, 0)));
}

// A spiral of zone distances (0, 5, 0) draws its line and the two end marks, only the
// middle dimension, and its summary dimension beside its first bar; without a first bar
// that opens, from its own point as it stands, with no box.
TEST_F(SoBDraw, SpiralDrawsItsZonesAndItsSummaryDimension) {
  auto* spiral = new TRV_CSpiralData(nullptr);
  spiral->setDist(1, 5.0);
  spiral->setPitch(1, 0.2);
  TRV_CSpiralData* previous = TRV_CBarMark::getStaticSpiralData();
  TRV_CBarMark::getStaticSpiralData() = spiral;
  TRV_CRcSoBView* view = layingOf(TRV_CRcEnums::kLT_Spiral, kInsert, TRV_CViewObject::kSpiral);
  TRV_CRcSoBView* open = nullptr;
  ASSERT_EQ(acdbOpenObject(open, m_ViewId, AcDb::kForWrite), Acad::eOk);
  addBar(view, {10, 0, 0}, {10, 1, 0});
  open->addArrow(AcGeVector3d(0.4, 0, 0), -1);
  open->addArrow(AcGeVector3d(0.4, 0, 0), -1);
  open->close();
  const std::vector<HostDrawRecord> drawn = drawInModel();
  const auto dims = texts(drawn);
  ASSERT_EQ(dims.size(), 2u);  // the middle zone and the summary
  EXPECT_EQ(dims[0].text, "5.00");
  EXPECT_EQ(dims[1].text, "5.00");
  // The zone line runs a quarter turn from the bar's angle, 5 long, beside the bar.
  const auto lines = segments(drawn);
  ASSERT_FALSE(lines.empty());
  EXPECT_TRUE((lines[0].second - lines[0].first).isEqualTo(AcGeVector3d(0, 5, 0)));
  EXPECT_GT(lines[0].first.x, 10.0);
  EXPECT_EQ(boxes(), 0u);

  TRV_CRcSoBView* alone = layingOf(TRV_CRcEnums::kLT_Spiral, kInsert, TRV_CViewObject::kSpiral);
  ASSERT_EQ(acdbOpenObject(open, m_ViewId, AcDb::kForWrite), Acad::eOk);
  ASSERT_EQ(open, alone);
  open->initGeoVO(nullptr, &kQuarter, nullptr, nullptr);
  open->addArrow(AcGeVector3d(0, 0.4, 0), -1);
  open->addArrow(AcGeVector3d(0, 0.4, 0), -1);
  open->close();
  const auto own = segments(drawInModel());
  ASSERT_FALSE(own.empty());
  EXPECT_TRUE(own[0].first.isEqualTo(kInsert));
  EXPECT_TRUE((own[0].second - own[0].first).isEqualTo(AcGeVector3d(0, 5, 0)));
  EXPECT_EQ(boxes(), 0u);
  TRV_CBarMark::getStaticSpiralData() = previous;
  delete spiral;
}

// Through viewports of another scale and turned, the pointers keep their model points; the
// label grows with the viewport's text-block correction and reads upright, and each viewport
// keeps its own frame.
TEST_F(SoBDraw, PointerLayingThroughViewportsOfOtherScalesAndTurned) {
  layingOf(TRV_CRcEnums::kLT_BV3, kInsert);
  TRV_CRcSoBView* open = nullptr;
  ASSERT_EQ(acdbOpenObject(open, m_ViewId, AcDb::kForWrite), Acad::eOk);
  open->addArrow(AcGeVector3d(0, 3, 0), -1);
  open->close();
  struct Case {
    const char* what;
    double customScale;
    double twist;
  };
  // Millimetres of paper per metre of the model.
  const Case cases[] = {{"1:100", 10.0, 0.0}, {"1:200", 5.0, 0.0}, {"1:100 turned half", 10.0, GL_PI}};
  std::vector<double> heights;
  std::vector<double> frameWidths;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto* viewport = new AcDbViewport();
    viewport->setCenterPoint(AcGePoint3d(100, 50, 0));
    viewport->setWidth(150);
    viewport->setHeight(100);
    viewport->setCustomScale(c.customScale);
    viewport->setTwistAngle(c.twist);
    testsupport::putOnSheet(m_db, viewport);
    const std::vector<HostDrawRecord> drawn =
        drawInModel([&](HostRecordingViewportDraw& draw) { hostSetViewportFrom(draw, *viewport); });
    const auto lines = segments(drawn);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].second.isEqualTo(kInsert + AcGeVector3d(0, 3, 0)));
    const auto label = texts(drawn);
    ASSERT_FALSE(label.empty());
    heights.push_back(label[0].height);
    // Seen through the turned viewport the model runs the other way: the text too.
    EXPECT_EQ(label[0].direction.x < 0.0, c.twist != 0.0);
    TRV_CRcSoBView* view = openForRead();
    HostRecordingViewportDraw key;
    hostSetViewportFrom(key, *viewport);
    AcDbExtents box;
    ASSERT_EQ(view->getLabelFrame(&key).getGeomExtents(box), Acad::eOk);
    frameWidths.push_back(std::max(box.maxPoint().x - box.minPoint().x, box.maxPoint().y - box.minPoint().y));
    view->close();
  }
  EXPECT_NEAR(heights[1], 2.0 * heights[0], 1e-9);
  EXPECT_NEAR(heights[2], heights[0], 1e-9);
  // The frame of the 1:200 viewport stays as that viewport drew it.
  EXPECT_NEAR(frameWidths[1], 2.0 * frameWidths[0], 1e-9);
}

// A drawing that fails at any point ends in the host's entry: the draw-active flag is
// cleared, the drawing scale is the one before, the moved frame is back, the view is open as
// the host opened it and its record is as before.
TEST_F(SoBDraw, AFailureAnywhereInTheDrawingLeavesTheViewAsItWas) {
  for (const TRV_CRcEnums::LayingType type :
       {TRV_CRcEnums::kLT_BV3, TRV_CRcEnums::kLT_S1S, TRV_CRcEnums::kLT_S1}) {
    SCOPED_TRACE(static_cast<int>(type));
    TRV_CRcSoBView* view = layingOf(type, kInsert);
    TRV_CRcSoBView* open = nullptr;
    ASSERT_EQ(acdbOpenObject(open, m_ViewId, AcDb::kForWrite), Acad::eOk);
    open->addArrow(AcGeVector3d(6, 0, 0), -1);
    addBar(view, {12, 2, 0}, {12, 2, 0});
    addBar(view, {14, 5, 0}, {14, 5, 0});
    addBar(view, {16, 9, 0}, {16, 9, 0});
    open->close();
    // One clean drawing first: the section cuts its harp line once and for all.
    const auto clean = arcCentres(drawInModel());
    const double scale = TRV_CDrawScaler::getScaleFactor();
    bool failed = true;
    for (int failAt = 1; failed; ++failAt) {
      HostDwgItemFiler before;
      TRV_CRcSoBView* drawn = openForRead();
      ASSERT_EQ(drawn->dwgOutFields(&before), Acad::eOk);
      FailingDraw draw(failAt);
      drawn->viewportDraw(&draw);
      failed = draw.failed();
      EXPECT_EQ(drawn->getWorldDrawActive(), 0) << failAt;
      EXPECT_EQ(TRV_CDrawScaler::getScaleFactor(), scale) << failAt;
      EXPECT_FALSE(drawn->isWriteEnabled()) << failAt;
      HostDwgItemFiler after;
      ASSERT_EQ(drawn->dwgOutFields(&after), Acad::eOk);
      recorditems::expectSameItems(after, before);
      drawn->close();
      ASSERT_LT(failAt, 1000);
    }
    // Drawn again in full, the frames are where the clean drawing had them.
    const auto again = arcCentres(drawInModel());
    ASSERT_EQ(again.size(), clean.size());
    for (std::size_t i = 0; i < again.size(); ++i) EXPECT_TRUE(again[i].isEqualTo(clean[i])) << i;
  }
}

// The companion's veto draws nothing; a laying line that leaves the drawing to its own
// display lets only the capture contexts see the view.
TEST_F(SoBDraw, VetoAndHiddenLayingLineDrawNothing) {
  layingOf(TRV_CRcEnums::kLT_BV3, kInsert);
  TRV_CRcSoBView* open = nullptr;
  ASSERT_EQ(acdbOpenObject(open, m_ViewId, AcDb::kForWrite), Acad::eOk);
  open->addArrow(AcGeVector3d(0, 3, 0), -1);
  open->close();
  ASSERT_FALSE(drawInModel().empty());
  m_Companion.veto = 1;
  EXPECT_TRUE(drawInModel().empty());
  m_Companion.veto = 0;
  TRV_CRcSoBView* view = openForRead();
  TRV_CRcSLView* line = nullptr;
  ASSERT_EQ(acdbOpenObject(line, view->getParentId(), AcDb::kForWrite), Acad::eOk);
  view->close();
  line->setNoRealWD(1);
  line->close();
  EXPECT_TRUE(drawInModel().empty());
  AcDbExtents extents;
  view = openForRead();
  EXPECT_EQ(view->getGeomExtents(extents), Acad::eOk);
  view->close();
  EXPECT_TRUE(extents.maxPoint().y > kInsert.y + 2.9);
}

}  // namespace

namespace {

// The texts of the label after its frame, in drawing order.
std::vector<std::string> labelTexts(const std::vector<HostDrawRecord>& drawn) {
  std::vector<std::string> result;
  for (const HostDrawRecord& r : texts(drawn)) result.push_back(r.text);
  if (!result.empty()) result.erase(result.begin());
  return result;
}

}  // namespace

// A pointer laying's label: count and diameter, then the spacing of its bars; a multiplier
// the style writes at the count stands there and not on its own.
TEST_F(SoBDraw, APointerLabelShowsItsCountAndTheSpacingOfItsBars) {
  struct Case {
    const char* what;
    int multiplier;
    int atCount;
    int single;
    std::vector<std::string> texts;
  };
  const Case cases[] = {
      {"count, diameter and spacing", 1, 0, 0, {" 2%%c12", "-15"}},
      {"the multiplier on its own", 3, 0, 0, {" 2%%c12", "-15", "3*"}},
      {"the multiplier at the count", 3, 1, 0, {" 3*2%%c12", "-15"}},
      {"single bars have no spacing", 1, 0, 1, {" 2%%c12"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TRV_CRcSoBView* view = layingOf(TRV_CRcEnums::kLT_BV3, kInsert);
    addBar(view, {12, 6, 0}, {12, 6, 0});
    addBar(view, {14, 6, 0}, {14, 6, 0});
    view->close();
    TRV_CRcSLView* line = nullptr;
    ASSERT_EQ(acdbOpenObject(line, m_LineId, AcDb::kForWrite), Acad::eOk);
    int multiplier = c.multiplier, single = c.single;
    line->initNonGeoSL(nullptr, &multiplier, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &single, nullptr,
                       nullptr, nullptr);
    line->close();
    TRV_CRcStyle* style = nullptr;
    ASSERT_EQ(acdbOpenObject(style, m_StyleId, AcDb::kForWrite), Acad::eOk);
    style->setMultiAtNum(c.atCount);
    style->close();
    EXPECT_EQ(labelTexts(drawInModel()), c.texts);
  }
}

// Read upright through a turned viewport, the count still comes first and keeps its
// distance to the spacing: the blank the turned spacing carries is taken back.
TEST_F(SoBDraw, ATurnedPointerLabelKeepsItsCountBeforeTheSpacing) {
  TRV_CRcSoBView* view = layingOf(TRV_CRcEnums::kLT_BV3, kInsert);
  addBar(view, {12, 6, 0}, {12, 6, 0});
  view->close();
  std::vector<double> gaps;
  for (const double twist : {0.0, GL_PI}) {
    auto* viewport = new AcDbViewport();
    viewport->setCenterPoint(AcGePoint3d(100, 50, 0));
    viewport->setWidth(150);
    viewport->setHeight(100);
    viewport->setCustomScale(10.0);
    viewport->setTwistAngle(twist);
    testsupport::putOnSheet(m_db, viewport);
    const std::vector<HostDrawRecord> drawn =
        texts(drawInModel([&](HostRecordingViewportDraw& draw) { hostSetViewportFrom(draw, *viewport); }));
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(drawn[2].text, "-15");
    // Along the reading direction, from the count's point to the spacing's.
    gaps.push_back((drawn[2].points[0] - drawn[1].points[0]).dotProduct(drawn[1].direction.normal()));
  }
  EXPECT_GT(gaps[0], 0.0);
  EXPECT_NEAR(gaps[1], gaps[0], 1e-9);
}
