// The gradient's geometry: tangent lengths, ordinates, curve ends and apex points of crest and
// sag curves with the stations they label and the heights shown there, and where the tangent
// points are drawn.
#include <gtest/gtest.h>

#include <optional>

#include "GradFixture.h"
#include "HostRecordingDraw.h"

namespace {

class GradGeometry : public GradFixture {
 protected:
  // The labelled stations of one walk along the profile line.
  static TRV_OrdinateMap ordinatesOf(TRV_CVGrad& grad) {
    HostRecordingWorldDraw draw;
    TRV_OrdinateMap ordinates;
    ABSZISSE_VALUE extents;
    grad.worldDrawGradPl(&draw, ordinates, extents);
    return ordinates;
  }
  static double heightAt(const TRV_OrdinateMap& ordinates, double station) {
    return ordinates.at(trvv_station_real2sword(station)).crossFall;
  }
};

// The curve at 0.5 km, between grades of 500 m each side; drawn at 1:1 from the origin.
TEST_F(GradGeometry, CrestAndSagCurvesMatchTheirWorkedValues) {
  struct Station {
    double station, height;
  };
  const struct {
    const char* what;
    double h1, h2;            // heights at 0.5 and 1.0 km; 100 m at 0
    double tangent, ordinate;
    Station start, end;
    std::optional<Station> apex;  // the level point, when inside the curve
    bool crest;
  } cases[] = {
      {"sag -2 % to +3 %", 90.0, 105.0, 100.0, 1.25, {0.4, 92.0}, {0.6, 93.0}, Station{0.48, 91.2}, false},
      {"crest +3 % to -2 %", 115.0, 105.0, 100.0, -1.25, {0.4, 112.0}, {0.6, 113.0}, Station{0.52, 113.8}, true},
      // Both grades rising: no level point, the apex is the curve point at the tangent point.
      {"sag +2 % to +4 %", 110.0, 130.0, 40.0, 0.2, {0.46, 109.2}, {0.54, 111.6}, std::nullopt, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TRV_CVGrad grad;
    fill(grad, {{0.0, 100.0}, {0.5, c.h1, 4000.0}, {1.0, c.h2}});
    const TRV_CVGradPoint& point = *grad.getPointMap().at(trvv_station_real2sword(0.5));
    EXPECT_EQ(point.isItADome(), c.crest ? 1 : 0);
    EXPECT_NEAR(point.getTangent(), c.tangent, 1e-9);
    EXPECT_NEAR(point.getStich(), c.ordinate, 1e-9);

    const TRV_OrdinateMap ordinates = ordinatesOf(grad);
    EXPECT_NEAR(heightAt(ordinates, c.start.station), c.start.height, 1e-9);
    EXPECT_NEAR(heightAt(ordinates, c.end.station), c.end.height, 1e-9);
    // The table shows the curve's height at the tangent point: H + f.
    EXPECT_NEAR(heightAt(ordinates, 0.5), c.h1 + c.ordinate, 1e-9);
    EXPECT_NEAR(heightAt(ordinates, 0.0), 100.0, 1e-9);
    EXPECT_NEAR(heightAt(ordinates, 1.0), c.h2, 1e-9);
    // Start, end, the three tangent points and the level point when there is one.
    ASSERT_EQ(ordinates.size(), c.apex ? 6u : 5u);
    if (c.apex) {
      EXPECT_NEAR(heightAt(ordinates, c.apex->station), c.apex->height, 1e-9);
    }
    // Drawn at 1:1: a metre of station and of height is a drawing unit.
    const ORDINATE_VALUE& start = ordinates.at(trvv_station_real2sword(c.start.station));
    EXPECT_TRUE(start.position.isEqualTo(AcGePoint3d(c.start.station * 1000.0, c.start.height - 100.0, 0.0)));
    CString text;
    text.Format("0+%.2f", c.start.station * 1000.0);
    EXPECT_STREQ(start.stationText, text);
  }
}

TEST_F(GradGeometry, TheApexIsTheArcsMiddlePoint) {
  TRV_CVGrad grad;
  fill(grad, {{0.0, 100.0}, {0.5, 110.0, 4000.0}, {1.0, 130.0}});
  HostRecordingWorldDraw draw;
  TRV_OrdinateMap ordinates;
  ABSZISSE_VALUE extents;
  grad.worldDrawGradPl(&draw, ordinates, extents);
  const HostDrawRecord* arc = nullptr;
  for (const HostDrawRecord& r : draw.records())
    if (r.kind == HostDrawPrimitive::kCircularArcThreePoints) arc = &r;
  ASSERT_NE(arc, nullptr);
  // Without a level point inside, the curve point at the tangent point's station: 10.2 m up.
  EXPECT_TRUE(arc->points[0].isEqualTo(AcGePoint3d(460.0, 9.2, 0.0)));
  EXPECT_TRUE(arc->points[1].isEqualTo(AcGePoint3d(500.0, 10.2, 0.0)));
  EXPECT_TRUE(arc->points[2].isEqualTo(AcGePoint3d(540.0, 11.6, 0.0)));
}

TEST_F(GradGeometry, APointWithoutBothGradesOrARadiusHasNoCurve) {
  const struct {
    const char* what;
    double prev, follow, radius;
  } cases[] = {{"no incoming grade", kTrvvUndefined, 2.0, 4000.0},
               {"no outgoing grade", 2.0, kTrvvUndefined, 4000.0},
               {"no radius", 2.0, -3.0, kTrvvUndefined}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TRV_CVGradPoint point(100.0, 0.5, c.radius);
    point.setInclinePrev(c.prev);
    point.setInclineFollow(c.follow);
    EXPECT_EQ(point.getTangent(), 0.0);
    EXPECT_EQ(point.getStich(), 0.0);
  }
  TRV_CVGradPoint negative(100.0, 0.5, -4000.0);
  EXPECT_EQ(negative.getRootRadius(), 4000.0);
  negative.setRootRadius(-250.0);
  EXPECT_EQ(negative.getRootRadius(), 250.0);
  EXPECT_TRUE(negative.getOffset().isEqualTo(AcGeVector3d(0.0, 5.0, 0.0)));
}

TEST_F(GradGeometry, StationsAreDrawnInTheSecondaryScaleAndHeightsSuperelevated) {
  TRV_CVGrad grad;
  grad.setStartPoint(AcGePoint3d(10.0, 20.0, 0.0));
  grad.setNmRelation(2.0);
  grad.setSuperelevation(10.0);
  fill(grad, {{0.0, 100.0}, {0.1, 101.0}});
  const TRV_OrdinateMap ordinates = ordinatesOf(grad);
  EXPECT_TRUE(ordinates.at(trvv_station_real2sword(0.1)).position.isEqualTo(AcGePoint3d(60.0, 25.0, 0.0)));
  EXPECT_STREQ(ordinates.at(trvv_station_real2sword(0.1)).stationText, "0+100.00");
}

// The first registration of a station wins: a curve end on the next tangent point keeps the
// curve's height there.
TEST_F(GradGeometry, TheFirstRegistrationOfAStationWins) {
  TRV_OrdinateMap ordinates;
  trvv_registerOrdinate(ordinates, 0.25, AcGePoint3d(1, 2, 0), 7.0);
  trvv_registerOrdinate(ordinates, 0.25, AcGePoint3d(3, 4, 0), 8.0);
  ASSERT_EQ(ordinates.size(), 1u);
  EXPECT_EQ(ordinates.begin()->second.crossFall, 7.0);
  EXPECT_TRUE(ordinates.begin()->second.position.isEqualTo(AcGePoint3d(1, 2, 0)));
}

TEST_F(GradGeometry, TheTextHeightFollowsTheDrawingScale) {
  TRV_CVGrad grad;
  grad.setTextSize(3.5);
  EXPECT_NEAR(grad.getTextStyle().textSize(), 0.35, 1e-12);
  grad.scaleAffairs();
  trv_setDwgScaleToSetup(50.0, m_db);
  grad.scaleAffairs();
  EXPECT_NEAR(grad.getTextStyle().textSize(), 0.175, 1e-12);
  EXPECT_NEAR(grad.getTextSize(), 3.5, 1e-12);
  // A size set at one scale is rescaled at the first display at another.
  trv_setDwgScaleToSetup(100.0, m_db);
  TRV_CVGrad read;
  read.setTextSize(2.0);
  trv_setDwgScaleToSetup(200.0, m_db);
  read.scaleAffairs();
  EXPECT_NEAR(read.getTextSize(), 2.0, 1e-12);
  // A new gradient takes the height it has as millimetres.
  TRV_CVGrad fresh;
  fresh.scaleAffairs();
  EXPECT_NEAR(fresh.getTextStyle().textSize(), 1.0 / 1000.0 * 200.0, 1e-12);
}

}  // namespace
