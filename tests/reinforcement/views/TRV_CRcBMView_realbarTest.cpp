// The drawn bar of a bar-mark view through the draw driver: the contour of an A2 with its
// rounded corner, a long A1 capped at both ends with two break symbols and the middle left
// out, the same picture while dragging and plotting, and no NaN from legs of no length.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "BarViewDrawFixture.h"
#include "AcDbDictionary.h"
#include "DrawingEntities.h"
#include "HostRecordingDraw.h"
#include "RecordingReinforcement.h"
#include "TRV_CBarMark.h"
#include "TRV_CExGeoAdds.h"
#include "TRV_CRcBMView.h"
#include "TRV_CRcParam.h"
#include "TRV_CDictRcParam.h"
#include "TRV_CRcStyle.h"
#include "gl_tolerances.h"
#include "trv_recordframe.h"


namespace {

constexpr int kA1 = 17;
constexpr int kA2 = 18;
constexpr int kForm8 = 8;

class RealBar : public BarViewDrawFixture {
 protected:
  void styleLook(TRV_CRcStyle& style) override {
    // Contours at every drawing scale.
    style.setAlways(1);
    style.setCappedSupernatant(0.5);
    style.setCappedGap(0.2);
  }

  static std::vector<AcGePoint3d> pointsOf(const HostRecordingViewportDraw& draw) {
    std::vector<AcGePoint3d> points;
    // The bar's strokes; the texts of its text block lie beside it.
    for (const HostDrawRecord& r : draw.records())
      if (r.kind != HostDrawPrimitive::kText) points.insert(points.end(), r.points.begin(), r.points.end());
    return points;
  }
};

}  // namespace

TEST_F(RealBar, AnA2IsDrawnAsItsContourWithTheCornerRoundedInEveryDrawState) {
  // Legs 0.80 and 2.40, diameter 12: R = 0.024, the outer edge one real diameter away.
  TRV_CRcBMView* view = viewOf(kA2, 12.0, {{0.0, 0.8}, {0.0, 0.0}, {2.4, 0.0}});
  const double centre = 0.024 + view->getBarMark()->getRealDiameter() / 1000.0;
  struct State {
    const char* what;
    bool dragging;
    bool plotting;
  };
  for (const State& s : {State{"standard", false, false}, State{"dragging", true, false},
                         State{"plotting", false, true}}) {
    SCOPED_TRACE(s.what);
    HostRecordingViewportDraw draw;
    draw.settings.dragging = s.dragging;
    draw.drawContext.plotGeneration = s.plotting;
    view->viewportDraw(&draw);
    int lines = 0;
    std::vector<double> radii;
    for (const HostDrawRecord& r : draw.records()) {
      if (r.kind == HostDrawPrimitive::kPolyline) ++lines;
      if (r.kind == HostDrawPrimitive::kCircularArc) {
        radii.push_back(r.radius);
        EXPECT_NEAR(r.points[0].x, centre, 1e-9);  // both arcs about the corner's centre
        EXPECT_NEAR(r.points[0].y, centre, 1e-9);
        EXPECT_NEAR(std::fabs(r.sweepAngle), GL_PI / 2, 1e-9);
      }
    }
    EXPECT_EQ(lines, 6);
    ASSERT_EQ(radii.size(), 2u);
    EXPECT_NEAR(std::fmin(radii[0], radii[1]), 0.024, 1e-9);
    EXPECT_NEAR(std::fmax(radii[0], radii[1]), centre, 1e-9);
    for (const AcGePoint3d& p : pointsOf(draw)) {
      EXPECT_GE(p.x, -1e-9);
      EXPECT_LE(p.x, 2.4 + 1e-9);
      EXPECT_GE(p.y, -1e-9);
      EXPECT_LE(p.y, 0.8 + 1e-9);
    }
  }
}

TEST_F(RealBar, ALongBarCappedAtBothEndsShowsItsEndPiecesBehindTwoBreakSymbols) {
  // 12 m, supernatant 0.5, gap 0.2. Cut at 0.25: the start piece [0, 0.5] moves to end 0.2
  // before the cut at 3.0, [0.5, 3.0] is left out. The rest [3, 12] is cut at 0.75 of it
  // (9.75): its end piece [11.5, 12] follows 0.2 after the cut, [9.75, 11.5] is left out.
  TRV_CRcBMView* view = viewOf(kA1, 25.0, {{0.0, 0.0}, {12.0, 0.0}}, 0.25, 0.75);
  const std::vector<std::pair<double, double>> firstEdge = {{2.3, 2.8}, {3.0, 9.75}, {9.95, 10.45}};
  for (bool dragging : {false, true}) {
    SCOPED_TRACE(dragging ? "dragging" : "standard");
    HostRecordingViewportDraw draw;
    draw.settings.dragging = dragging;
    view->viewportDraw(&draw);
    int strokes = 0;
    std::vector<std::pair<double, double>> drawn;
    for (const HostDrawRecord& r : draw.records()) {
      if (r.kind == HostDrawPrimitive::kText) continue;  // the text block's (the mark has no label: no frame)
      ASSERT_EQ(r.kind, HostDrawPrimitive::kPolyline);
      ASSERT_EQ(r.points.size(), 2u);
      const AcGeVector3d along = r.points[1] - r.points[0];
      // The break strokes cross the bar at 45 degrees; the pieces run along or across it.
      if (std::fabs(along.x) > 1e-9 && std::fabs(along.y) > 1e-9)
        ++strokes;
      else if (std::fabs(r.points[0].y) < 1e-9 && std::fabs(along.y) < 1e-9)
        drawn.emplace_back(r.points[0].x, r.points[1].x);
    }
    EXPECT_EQ(strokes, 4);
    ASSERT_EQ(drawn.size(), firstEdge.size());
    for (std::size_t i = 0; i < drawn.size(); ++i) {
      EXPECT_NEAR(drawn[i].first, firstEdge[i].first, 1e-9);
      EXPECT_NEAR(drawn[i].second, firstEdge[i].second, 1e-9);
    }
  }
}

TEST_F(RealBar, LegsOfNoLengthDrawNoNaN) {
  const std::vector<std::vector<AcGePoint2d>> shapes = {
      {{0.0, 0.0}, {0.0, 0.0}, {2.4, 0.0}},
      {{0.0, 0.8}, {0.0, 0.0}, {0.0, 0.0}},
      {{1.0, 1.0}, {1.0, 1.0}, {1.0, 1.0}},
  };
  for (const auto& points : shapes) {
    for (double cap : {0.0, 0.5}) {
      TRV_CRcBMView* view = viewOf(kA2, 12.0, points, cap, cap);
      HostRecordingViewportDraw draw;
      view->viewportDraw(&draw);
      for (const HostDrawRecord& r : draw.records()) {
        EXPECT_TRUE(std::isfinite(r.radius) && std::isfinite(r.sweepAngle));
        for (const AcGePoint3d& p : r.points) EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
      }
    }
  }
}

// Hooked bars of new marks (no straight hook length set) drawn with and without their
// outline: the hooks are rebuilt from the hook segments the views hold, so every point is
// finite and lies by the view's vertices.
TEST_F(RealBar, HookedBarsWithUnsetHookLengthsDrawByTheirViews) {
  struct Case {
    const char* name;
    int form;
    TRV_CNBEnums::HookType start, end;
    std::vector<AcGePoint2d> points;
  };
  const std::vector<Case> cases = {
      {"B1", 0, TRV_CNBEnums::kNoHook, TRV_CNBEnums::kNoHook,
       {{0.5, 0.3}, {0.6, 0.4}, {0.0, 0.4}, {0.0, 0.0}, {0.6, 0.0}, {0.6, 0.4}}},
      {"B1 with standard hooks", 0, TRV_CNBEnums::kStdHook, TRV_CNBEnums::kStdHook,
       {{0.5, 0.3}, {0.6, 0.4}, {0.0, 0.4}, {0.0, 0.0}, {0.6, 0.0}, {0.6, 0.4}, {0.5, 0.3}}},
      {"A2 with standard hooks", kA2, TRV_CNBEnums::kStdHook, TRV_CNBEnums::kStdHook,
       {{0.1, 0.8}, {0.0, 0.8}, {0.0, 0.0}, {2.4, 0.0}, {2.4, 0.1}}},
      {"A2 with a 180 degree hook", kA2, TRV_CNBEnums::kNoHook, TRV_CNBEnums::k180Hook,
       {{0.0, 0.8}, {0.0, 0.0}, {2.4, 0.0}, {2.4, 0.1}}},
  };
  for (const Case& c : cases) {
    for (bool outline : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (outline ? ", outline" : ", line"));
      TRV_CRcBMView* view = viewOf(c.form, 10.0, c.points);
      TRV_CHookValues& hooks = view->getBarMarkNc()->getHookValuesNc();
      hooks.m_HookType[0] = c.start;
      hooks.m_HookType[1] = c.end;
      if (!outline) view->nextWdNoOutLine();
      HostRecordingViewportDraw draw;
      view->viewportDraw(&draw);
      const std::vector<AcGePoint3d> points = pointsOf(draw);
      EXPECT_FALSE(points.empty());
      for (const AcGePoint3d& p : points) {
        ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << p.x << ", " << p.y;
        EXPECT_GE(p.x, -0.3);
        EXPECT_LE(p.x, 2.7);
        EXPECT_GE(p.y, -0.3);
        EXPECT_LE(p.y, 1.1);
      }
    }
  }
}

TEST_F(RealBar, TheLineOfAForm8GetsArcsAtAcuteCornersOnly) {
  // Without contours the bar is drawn as its line; 90 degrees is not acute, 89 is.
  m_Style->setAlways(0);
  m_Style->setFromScale(0.0);
  TRV_CRcParam::instanceNc(m_db)->setDim4AcuteAngle(1);
  const double a89 = 89.0 * GL_PI / 180.0;
  struct Case {
    double corner;
    int arcs;
  };
  for (const Case& c : {Case{GL_PI / 2, 0}, Case{a89, 1}}) {
    SCOPED_TRACE(c.corner);
    TRV_CRcBMView* view =
        viewOf(kForm8, 12.0, {{2.0, 0.0}, {0.0, 0.0}, {2.0 * std::cos(c.corner), 2.0 * std::sin(c.corner)}});
    HostRecordingViewportDraw draw;
    view->viewportDraw(&draw);
    int arcs = 0;
    for (const HostDrawRecord& r : draw.records()) arcs += r.kind == HostDrawPrimitive::kCircularArc ? 1 : 0;
    EXPECT_EQ(arcs, c.arcs);
  }
}

TEST_F(RealBar, A3DBarDrawsEachSegmentWithItsOwnSelectionMarker) {
  TRV_CExGeoAdds geo;
  auto* mark = new TRV_CBarMark(geo);
  testsupport::appendEntity(m_db->modelSpaceId(), mark);
  auto* view = new TRV_CRcBMView(nullptr, TRV_CViewObject::kOrig_BM, AcGePoint3d(), 0.0, AcGeVector3d(), 0);
  AcGePoint3dArray points;
  for (const AcGePoint3d& p : {AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0), AcGePoint3d(1, 1, 0), AcGePoint3d(1, 1, 2)})
    points.append(p);
  view->get3DBarDataNc() = AcGePolyline3d(points);
  view->setStyleId(m_StyleId);
  testsupport::appendEntity(m_db->modelSpaceId(), view);
  mark->addViewDBX(view);
  HostRecordingViewportDraw draw;
  view->viewportDraw(&draw);
  std::vector<Adesk::Int32> markers;
  for (const HostDrawRecord& r : draw.records())
    if (r.kind == HostDrawPrimitive::kPolyline) markers.push_back(r.traits.selectionMarker);
  ASSERT_EQ(markers.size(), 3u);
  EXPECT_EQ(markers[1], markers[0] + 1);
  EXPECT_EQ(markers[2], markers[0] + 2);

  // At scale factor 2 the bar grows about its scaling point.
  AcDbObject* opened = nullptr;
  ASSERT_EQ(acdbOpenObject(opened, view->objectId(), AcDb::kForWrite), Acad::eOk);
  view->setScaleFactor(2.0);
  opened->close();
  const AcGePoint3d about = view->getPt4Scaling();
  HostRecordingViewportDraw scaled;
  view->viewportDraw(&scaled);
  std::vector<AcGePoint3d> drawn;
  for (const HostDrawRecord& r : scaled.records())
    if (r.kind == HostDrawPrimitive::kPolyline) drawn.push_back(r.points.back());
  ASSERT_EQ(drawn.size(), 3u);
  EXPECT_TRUE(drawn[2].isEqualTo(about + (points[3] - about) * 2.0)) << drawn[2].x << " " << drawn[2].y << " " << drawn[2].z;
}

TEST_F(RealBar, MakeCappedPolylineShortensOnlyLongStraightEnds) {
  // Supernatant 0.5 and gap 0.2: an end part longer than 0.5 moves towards the cut by the
  // rest; an arc or a short end part stays.
  struct Case {
    const char* what;
    double cap0, cap1, bulge;
    double start, end;
  };
  const Case cases[] = {
      // The end is measured on the segment the start already shortened: 0.25 x 9.7.
      {"both ends", 0.25, 0.75, 0.0, 2.3, 12.0 - (0.25 * 9.7 - 0.7)},
      {"start only", 0.25, 0.0, 0.0, 2.3, 12.0},
      {"short end part", 0.04, 0.0, 0.0, 0.0, 12.0},
      {"an arc", 0.25, 0.75, 0.5, 0.0, 12.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TRV_CRcBMView* view = viewOf(kA1, 25.0, {{0.0, 0.0}, {12.0, 0.0}}, c.cap0, c.cap1);
    AcDbPolyline polyline;
    polyline.addVertexAt(0, AcGePoint2d(0.0, 0.0), c.bulge);
    polyline.addVertexAt(1, AcGePoint2d(12.0, 0.0));
    view->nextWdNoBlock();  // no contour: the hooks are left as they are
    view->makeCappedPolyline(polyline, TRV_CHookValues(), nullptr);
    view->nextWdReset();
    AcGePoint2d start, end;
    polyline.getPointAt(0, start);
    polyline.getPointAt(1, end);
    EXPECT_NEAR(start.x, c.start, 1e-9);
    EXPECT_NEAR(end.x, c.end, 1e-9);
  }
}
