// The changed-E1 display: the side view of three windings centred on the spiral's middle,
// none for a spiral without pitch, and the diameter and pitch dimensions with their fixed
// selection markers, a hidden or missing dimension passing its marker over.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "BarViewDrawFixture.h"
#include "DrawingEntities.h"
#include "HostRecordingDraw.h"
#include "TRV_CBarMark.h"
#include "TRV_CExGeoAdds.h"
#include "TRV_CRcBMView.h"
#include "TRV_CSpiralData.h"
#include "gl_tolerances.h"

namespace {

class E1Changed : public BarViewDrawFixture {
 protected:
  // The original view of a spiral of diameter 0.3 with a pitch of `pitch` in its middle zone
  // only, its side view switched on.
  TRV_CRcBMView* spiralView(double pitch, std::vector<TRV_CDimValues> dims = {}) {
    auto* spiral = new TRV_CSpiralData(nullptr);
    spiral->setDist(1, 2.0);
    spiral->setPitch(1, pitch);
    TRV_CBarMark::getStaticSpiralData() = spiral;
    TRV_CExGeoAdds geo;
    geo.setStDiam(8.0);
    geo.setShape(static_cast<TRV_CNBEnums::ShapeForm>(12));
    auto* mark = new TRV_CBarMark(geo, TRV_CExDimAdds(), 0.0, "B500B");
    testsupport::appendEntity(m_db->modelSpaceId(), mark);
    auto* view = new TRV_CRcBMView(nullptr, TRV_CViewObject::kOrig_BM, AcGePoint3d(), 0.0, AcGeVector3d(), 0);
    view->setPointAt(0, AcGePoint2d(0, 0));
    view->setBulgeAt(0, 1.0);
    view->setPointAt(1, AcGePoint2d(0.3, 0));
    view->addVertexAt(2, AcGePoint2d(0, 0), 1.0);
    view->setStyleId(m_StyleId);
    view->setE1ViewToggledFlag(1);
    view->getVecDimValuesNc() = std::move(dims);
    testsupport::appendEntity(m_db->modelSpaceId(), view);
    mark->addViewDBX(view);
    return view;
  }
};

}  // namespace

TEST_F(E1Changed, TheSideViewHasThreeWindingsCentredOnTheSpiralsMiddle) {
  TRV_CRcBMView* view = spiralView(0.2);
  ASSERT_EQ(view->isE1ViewToggled(), 1);
  std::vector<AcGePoint3d> pts;
  view->getE1ChangedPts(pts);
  ASSERT_EQ(pts.size(), 8u);
  // Three windings long, the box of the side view centred on the spiral's middle.
  EXPECT_NEAR(pts[7].distanceTo(pts[0]), 0.6, 1e-9);
  AcGePoint3d low = pts[0], high = pts[0];
  for (const AcGePoint3d& p : pts) {
    low.set(std::fmin(low.x, p.x), std::fmin(low.y, p.y), std::fmin(low.z, p.z));
    high.set(std::fmax(high.x, p.x), std::fmax(high.y, p.y), std::fmax(high.z, p.z));
  }
  EXPECT_TRUE((low + (high - low) / 2.0).isEqualTo(view->getSpiralPtMid()));
  EXPECT_NEAR(high.x - low.x, 0.3, 1e-9);  // the diameter across

  // Without a pitch there are no windings to show.
  std::vector<AcGePoint3d> none;
  spiralView(0.0)->getE1ChangedPts(none);
  EXPECT_TRUE(none.empty());
}

TEST_F(E1Changed, TheDimensionsKeepTheirMarkersWhetherShownOrNot) {
  struct Case {
    const char* what;
    std::vector<TRV_CDimValues> dims;
    std::set<int> dimensionMarkers;
  };
  const AcGeVector3d none;
  const std::vector<Case> cases = {
      {"both shown", {{none, 0}, {none, 1}, {none, 1}}, {5, 6}},
      {"pitch only", {{none, 0}, {none, 0}, {none, 1}}, {6}},
      {"entry of the pitch missing", {{none, 0}, {none, 1}}, {5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TRV_CRcBMView* view = spiralView(0.2, c.dims);
    // Without the text block, whose texts carry on at the last marker, but with the dimensions.
    view->nextWdNoBlock();
    view->nextWdE1ToggledDim();
    HostRecordingViewportDraw draw;
    view->viewportDraw(&draw);
    std::set<int> markers;
    int sideView = 0;
    for (const HostDrawRecord& r : draw.records()) {
      if (r.traits.selectionMarker >= 5 && r.traits.selectionMarker <= 6) markers.insert(r.traits.selectionMarker);
      if (r.kind == HostDrawPrimitive::kPolyline && r.traits.selectionMarker < 4) ++sideView;
    }
    EXPECT_EQ(markers, c.dimensionMarkers);
    // The diameter 0.3 and the pitch 0.2 read in centimetres.
    std::set<std::pair<int, std::string>> texts, expected;
    for (const HostDrawRecord& r : draw.records())
      if (!r.text.empty()) texts.insert({r.traits.selectionMarker, r.text});
    for (int marker : c.dimensionMarkers) expected.insert({marker, marker == 5 ? "30" : "20"});
    EXPECT_EQ(texts, expected);
    if (c.dimensionMarkers.count(5) == 0) continue;
    // The diameter line: the spiral's diameter long, centred on the far end's centre.
    std::vector<AcGePoint3d> side;
    view->getE1ChangedPts(side);
    for (const HostDrawRecord& r : draw.records()) {
      if (r.kind != HostDrawPrimitive::kPolyline || r.traits.selectionMarker != 5) continue;
      ASSERT_EQ(r.points.size(), 2u);
      EXPECT_NEAR(r.points[0].distanceTo(r.points[1]), 0.3, 1e-9);
      EXPECT_TRUE((r.points[0] + (r.points[1] - r.points[0]) / 2.0).isEqualTo(side.back()));
      break;
    }
    EXPECT_EQ(sideView, 7);  // one record per segment of the eight points
  }
}
