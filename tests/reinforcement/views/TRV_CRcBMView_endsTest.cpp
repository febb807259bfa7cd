// What a bar-mark view draws at the ends of its bar, through the draw driver: end markers
// (leader, label, the underline style's arrow and line, the text moved clear of a leader to
// the lower left, the marker point of a scaled view) and bending symbols (circle, cross and
// side ticks, sized by the style).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "BarViewDrawFixture.h"
#include "AcGiTextStyle.h"
#include "HostDwgItemFiler.h"
#include "HostRecordingDraw.h"
#include "TestGeometry.h"
#include "TRV_CBarMark.h"
#include "TRV_CRcBMView.h"
#include "TRV_CRcParam.h"
#include "TRV_CRcStyle.h"
#include "gl_tolerances.h"

namespace {

constexpr int kForm8 = 8;

class BarEnds : public BarViewDrawFixture {
 protected:
  void SetUp() override {
    BarViewDrawFixture::SetUp();
    // The radius of hook bends comes from the companion.
    m_Companion.bendingRadius = 0.024;
  }
  void styleLook(TRV_CRcStyle& style) override {
    // Bending symbols 2 units at 1:50 (the drawing scale of the fixture's setup).
    TRV_CStyleLine symbols = style.getRcLine(TRV_CRcEnums::kLnBendingSymbols);
    symbols.m_Length = 2.0;
    style.setRcLine(TRV_CRcEnums::kLnBendingSymbols, symbols);
  }

  // The original view of a form-8 bar mark "7" through the points; hooked: a standard hook at
  // the start (the first segment).
  TRV_CRcBMView* viewOf(const std::vector<AcGePoint2d>& points, bool hooked = false) {
    TRV_CRcBMView* view = BarViewDrawFixture::viewOf(kForm8, 12.0, points);
    TRV_CBarMark* mark = view->getBarMarkNc();
    mark->getLabelNc() = "7";
    if (hooked) {
      mark->getHookValuesNc().m_HookType[0] = TRV_CNBEnums::kStdHook;
      mark->getHookValuesNc().m_LengthDS[0] = 10.0;
    }
    return view;
  }

  static const HostDrawRecord* lineFrom(const HostRecordingViewportDraw& draw, const AcGePoint3d& from,
                                        const AcGeVector3d& along) {
    for (const HostDrawRecord& r : draw.records())
      if (r.kind == HostDrawPrimitive::kPolyline && r.points.size() == 2 && r.points[0].isEqualTo(from) &&
          (r.points[1] - r.points[0]).normal().isEqualTo(along.normal()))
        return &r;
    return nullptr;
  }
  static std::vector<const HostDrawRecord*> texts(const HostRecordingViewportDraw& draw) {
    std::vector<const HostDrawRecord*> found;
    for (const HostDrawRecord& r : draw.records())
      if (r.kind == HostDrawPrimitive::kText) found.push_back(&r);
    return found;
  }
  AcGePoint2d labelExtents(const char* text) const {
    HostRecordingViewportDraw scratch;
    const AcGiTextStyle style = m_Style->set_RcText(&scratch, TRV_CRcEnums::kTxEndMarker, 1.0);
    return style.extents(text, Adesk::kFalse, -1, Adesk::kFalse);
  }
  // The setters need the view open for write.
  template <class Edit>
  static void edit(TRV_CRcBMView* view, Edit change) {
    AcDbObject* opened = nullptr;
    ASSERT_EQ(acdbOpenObject(opened, view->objectId(), AcDb::kForWrite), Acad::eOk);
    change(*view);
    opened->close();
  }
  // The view read back from its own record with the extract-in-formwork re-establish flag
  // off (it has no setter: it comes with the record's four-byte block).
  void withoutReestablish(TRV_CRcBMView* view) {
    HostDwgItemFiler out;
    edit(view, [&](TRV_CRcBMView& v) { EXPECT_EQ(v.dwgOutFields(&out), Acad::eOk); });
    std::vector<std::uint8_t> bytes = out.toBytes();
    const std::uint8_t block[] = {static_cast<std::uint8_t>(HostDwgItemType::kBChunk), 4, 0, 0, 0, 1, 0, 0, 0};
    const auto at = std::search(bytes.begin(), bytes.end(), std::begin(block), std::end(block));
    ASSERT_NE(at, bytes.end());
    at[5] = 0;
    // References resolve through the drawing's handles.
    HostDwgItemFiler in(AcDb::kFileFiler, m_db);
    std::string error;
    ASSERT_TRUE(HostDwgItemFiler::fromBytes(bytes.data(), bytes.size(), in, error)) << error;
    edit(view, [&](TRV_CRcBMView& v) { EXPECT_EQ(v.dwgInFields(&in), Acad::eOk); });
    ASSERT_EQ(view->getExInFwReestablish(), 0);
  }
  static void setParams(AcDbDatabase* db, int atHook, int underline) {
    TRV_CRcParam::instanceNc(db)->setEMatHook(atHook);
    TRV_CRcParam::instanceNc(db)->setLL4EndMarker(underline);
  }

};

TEST_F(BarEnds, MarkerOfAHookedEndSitsOnTheStraightBarUnlessAskedForTheHook) {
  TRV_CRcBMView* view = viewOf({{-0.2, 0.2}, {0, 0}, {2, 0}}, true);
  edit(view, [&](TRV_CRcBMView& v) { v.setEndMarker(0, 1, AcGeVector3d(0, 1, 0), AcGeVector3d()); });
  for (int atHook : {0, 1}) {
    setParams(m_db, atHook, 0);
    HostRecordingViewportDraw draw;
    view->nextWdNoBlock();  // the label's texts are not the ones counted here
    view->viewportDraw(&draw);
    // At the hook: the tip of the hook, the bar's first vertex (the drawn contour lies about it).
    ASSERT_FALSE(draw.records().empty());
    const AcGePoint3d start = atHook ? AcGePoint3d(-0.2, 0.2, 0) : AcGePoint3d(0, 0, 0);
    EXPECT_NE(lineFrom(draw, start, AcGeVector3d(0, 1, 0)), nullptr) << atHook;
    const std::vector<const HostDrawRecord*> labels = texts(draw);
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0]->text, "7");
    EXPECT_POINT_NEAR(labels[0]->points[0], start.x, start.y + 1.0, 0.0, 1e-9);
  }
}

// Leaders to the lower left move the text back by the label's size; straight left does not.
TEST_F(BarEnds, TextMovesClearOfALeaderToTheLowerLeft) {
  TRV_CRcBMView* view = viewOf({{0, 0}, {2, 0}});
  const AcGePoint2d size = labelExtents("7");
  struct Case {
    double degrees;
    bool moved;
  };
  for (const Case& c : {Case{180.0, false}, Case{200.0, true}, Case{90.0, false}}) {
    const double a = c.degrees * GL_PI / 180.0;
    edit(view, [&](TRV_CRcBMView& v) { v.setEndMarker(1, 1, AcGeVector3d(std::cos(a), std::sin(a), 0), AcGeVector3d()); });
    setParams(m_db, 0, 0);
    HostRecordingViewportDraw draw;
    view->nextWdNoBlock();  // the label's texts are not the ones counted here
    view->viewportDraw(&draw);
    const std::vector<const HostDrawRecord*> labels = texts(draw);
    ASSERT_EQ(labels.size(), 1u) << c.degrees;
    const AcGePoint3d tip(2 + std::cos(a), std::sin(a), 0);
    const AcGeVector3d back = c.moved ? AcGeVector3d(size.x, size.y, 0) : AcGeVector3d();
    EXPECT_POINT_NEAR(labels[0]->points[0], tip.x - back.x, tip.y - back.y, 0.0, 1e-9) << c.degrees;
  }
}

// The underline style: arrow strokes at the bar, the text lifted off the leader end and the
// underline running left of a leader pointing up and left.
TEST_F(BarEnds, UnderlineStyleDrawsArrowAndLineOnTheTextSide) {
  TRV_CRcBMView* view = viewOf({{0, 0}, {2, 0}});
  const double a = 100.0 * GL_PI / 180.0;
  const AcGeVector3d e(std::cos(a), std::sin(a), 0);
  edit(view, [&](TRV_CRcBMView& v) { v.setEndMarker(0, 1, e, AcGeVector3d()); });
  setParams(m_db, 0, 1);
  HostRecordingViewportDraw draw;
  view->nextWdNoBlock();  // the label's texts are not the ones counted here
  view->viewportDraw(&draw);
  const AcGePoint2d size = labelExtents("7");
  const AcGePoint3d tip = AcGePoint3d::kOrigin + e;
  // Underline from the leader end to the left, 1.2 times the text long.
  const HostDrawRecord* underline = lineFrom(draw, tip, AcGeVector3d(-1, 0, 0));
  ASSERT_NE(underline, nullptr);
  EXPECT_NEAR(underline->points[0].distanceTo(underline->points[1]), 1.2 * size.x, 1e-9);
  // Text: lifted by a tenth of its width and a fifth of its height, then moved left by the line.
  const std::vector<const HostDrawRecord*> labels = texts(draw);
  ASSERT_EQ(labels.size(), 1u);
  EXPECT_POINT_NEAR(labels[0]->points[0], tip.x + 0.1 * size.x - 1.2 * size.x, tip.y + 0.2 * size.y, 0.0, 1e-9);
  // Two arrow strokes from the bar end, about the leader at 0.196 rad either side.
  int strokes = 0;
  for (double turn : {0.196349541, -0.196349541}) {
    const HostDrawRecord* stroke = lineFrom(draw, AcGePoint3d::kOrigin, AcGeVector3d(e).rotateBy(turn, AcGeVector3d::kZAxis));
    if (stroke != nullptr) ++strokes;
  }
  EXPECT_EQ(strokes, 2);
}

// A view drawn at scale 2 about its first vertex puts its marker back onto the unscaled bar.
TEST_F(BarEnds, ScaledViewMapsTheMarkerPointBack) {
  TRV_CRcBMView* view = viewOf({{0, 0}, {2, 0}});
  edit(view, [&](TRV_CRcBMView& v) { v.setScaleFactor(2.0); });
  edit(view, [&](TRV_CRcBMView& v) { v.setEndMarker(1, 1, AcGeVector3d(0, 1, 0), AcGeVector3d()); });
  setParams(m_db, 0, 0);
  HostRecordingViewportDraw draw;
  view->nextWdNoBlock();  // the label's texts are not the ones counted here
  view->viewportDraw(&draw);
  EXPECT_NE(lineFrom(draw, AcGePoint3d(2, 0, 0), AcGeVector3d(0, 1, 0)), nullptr);
  AcGePoint3d p(4, 0, 0);
  correctPickPt4ScaleFactor(view, p, 0);
  EXPECT_POINT_NEAR(p, 2.0, 0.0, 0.0, 1e-12);
  correctPickPt4ScaleFactor(view, p, 1);
  EXPECT_POINT_NEAR(p, 4.0, 0.0, 0.0, 1e-12);
  // A factor of 0 from a file cannot be inverted: the point stays.
  edit(view, [&](TRV_CRcBMView& v) { v.setScaleFactor(0.0); });
  correctPickPt4ScaleFactor(view, p, 0);
  EXPECT_POINT_NEAR(p, 4.0, 0.0, 0.0, 0.0);
}

TEST_F(BarEnds, BendingSymbolsCircleAtTheStartCrossAtTheEnd) {
  TRV_CRcBMView* view = viewOf({{0, 0}, {2, 0}});
  edit(view, [&](TRV_CRcBMView& v) { v.setBendingSymbol(TRV_CViewObject::kUpBending, 0); });
  edit(view, [&](TRV_CRcBMView& v) { v.setBendingSymbol(TRV_CViewObject::kDownBending, 1); });
  HostRecordingViewportDraw scratch;
  const double size = m_Style->set_RcLine(&scratch, view, TRV_CRcEnums::kLnBendingSymbols);
  ASSERT_GT(size, 0.0);
  HostRecordingViewportDraw draw;
  view->nextWdNoBlock();  // the label's texts are not the ones counted here
  view->viewportDraw(&draw);
  int circles = 0;
  for (const HostDrawRecord& r : draw.records())
    if (r.kind == HostDrawPrimitive::kCircle) {
      ++circles;
      EXPECT_POINT_NEAR(r.points[0], 0.0, 0.0, 0.0, 1e-12);
      EXPECT_NEAR(r.radius, size / 2, 1e-12);
      EXPECT_EQ(r.traits.fillType, kAcGiFillNever);
    }
  EXPECT_EQ(circles, 1);
  // The cross: two lines of the symbol's size through the end, at 45 and 135 degrees.
  const double h = size / 2 / std::sqrt(2.0);
  EXPECT_NE(lineFrom(draw, AcGePoint3d(2 - h, -h, 0), AcGeVector3d(1, 1, 0)), nullptr);
  EXPECT_NE(lineFrom(draw, AcGePoint3d(2 + h, -h, 0), AcGeVector3d(-1, 1, 0)), nullptr);
}

// Side ticks twice the symbol size: at the start of a bar along x kind 3 points down at 45
// degrees and kind 4 up; at the end they point backwards.
TEST_F(BarEnds, SideTicksFollowTheBarEnd) {
  TRV_CRcBMView* view = viewOf({{0, 0}, {2, 0}});
  HostRecordingViewportDraw scratch;
  const double length = 2.0 * m_Style->set_RcLine(&scratch, view, TRV_CRcEnums::kLnBendingSymbols);
  struct Case {
    TRV_CViewObject::BendingSymbol kind;
    int end;
    AcGePoint3d from;
    AcGeVector3d along;
  };
  const Case cases[] = {{TRV_CViewObject::kRightDown, 0, {0, 0, 0}, {1, -1, 0}},
                        {TRV_CViewObject::kLeftDown, 0, {0, 0, 0}, {1, 1, 0}},
                        {TRV_CViewObject::kRightDown, 1, {2, 0, 0}, {-1, 1, 0}},
                        {TRV_CViewObject::kLeftDown, 1, {2, 0, 0}, {-1, -1, 0}}};
  for (const Case& c : cases) {
    edit(view, [&](TRV_CRcBMView& v) { v.setBendingSymbol(TRV_CViewObject::kNoSymbol, 1 - c.end); });
    edit(view, [&](TRV_CRcBMView& v) { v.setBendingSymbol(c.kind, c.end); });
    HostRecordingViewportDraw draw;
    view->nextWdNoBlock();  // the label's texts are not the ones counted here
    view->viewportDraw(&draw);
    const HostDrawRecord* tick = lineFrom(draw, c.from, c.along);
    ASSERT_NE(tick, nullptr) << c.kind << " at " << c.end;
    EXPECT_NEAR(tick->points[0].distanceTo(tick->points[1]), length, 1e-12);
  }
}

// A closed bar (start on end) without the re-establish flag has its end marker and its end
// symbol at the vertex before the middle one, ((n - 1) / 2) - 1.
TEST_F(BarEnds, ClosedBarMarksItsEndBeforeTheMiddleVertex) {
  TRV_CRcBMView* view = viewOf({{0, 0}, {2, 0}, {2, 1}, {0, 1}, {0, 0}});
  edit(view, [&](TRV_CRcBMView& v) {
    v.setEndMarker(1, 1, AcGeVector3d(0, 1, 0), AcGeVector3d());
    v.setBendingSymbol(TRV_CViewObject::kUpBending, 1);
  });
  withoutReestablish(view);
  setParams(m_db, 0, 0);
  HostRecordingViewportDraw draw;
  view->nextWdNoBlock();  // the label's texts are not the ones counted here
  view->viewportDraw(&draw);
  EXPECT_NE(lineFrom(draw, AcGePoint3d(2, 0, 0), AcGeVector3d(0, 1, 0)), nullptr);
  int circles = 0;
  for (const HostDrawRecord& r : draw.records())
    if (r.kind == HostDrawPrimitive::kCircle) {
      ++circles;
      EXPECT_POINT_NEAR(r.points[0], 2.0, 0.0, 0.0, 1e-12);
    }
  EXPECT_EQ(circles, 1);
}

}  // namespace
