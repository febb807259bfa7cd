// Spiral data: defaults, both records, damaged items, windings and the developed length
// against values worked out by hand, and unset zones.
#include "TRV_CSpiralData.h"

#include <gtest/gtest.h>

#include <cmath>

#include "BarMarkValueFixture.h"
#include "RecordItems.h"
#include "ValueRecordReads.h"
#include "TRV_CRcParam.h"
#include "gl_tolerances.h"

using namespace recorditems;

namespace {

constexpr double kUnset = TRV_CSpiralData::kUnset;

class SpiralData : public BarMarkValueFixture {
 protected:
  TRV_CSpiralData zones(std::initializer_list<std::pair<double, double>> distPitch) {
    TRV_CSpiralData data(nullptr);
    int zone = 0;
    for (const auto& [dist, pitch] : distPitch) {
      data.setDist(zone, dist);
      data.setPitch(zone, pitch);
      ++zone;
    }
    return data;
  }
  // One developed zone: r half windings of pitch p around diameter d.
  static double zoneLength(double r, double p, double d) { return r * std::sqrt(GL_PI * d * GL_PI * d + p * p); }
};

TEST_F(SpiralData, DefaultsLeaveZoneOneUnsetAndTakeTheDrawingsMaximumLength) {
  const TRV_CSpiralData data(nullptr);
  EXPECT_EQ(data.getShowSummaryDim(), 0);
  EXPECT_EQ(data.getShowSingleDims(), 1);
  EXPECT_EQ(data.getDist(0), 0.0);
  EXPECT_EQ(data.getDist(1), kUnset);
  EXPECT_EQ(data.getPitch(1), kUnset);
  EXPECT_EQ(data.getMaxBarLen(), TRV_CRcParam::instance()->getMaxBarLength());
  EXPECT_EQ(data.getDist(3), 0.0);  // outside the zones
}

TEST_F(SpiralData, RecordsFollowTheTableAndReadBackEqual) {
  TRV_CSpiralData data = zones({{0.3, 0.05}, {1.2, 0.1}, {0.3, 0.05}});
  HostDwgItemFiler dwg;
  ASSERT_EQ(data.dwgOutFields(&dwg), Acad::eOk);
  HostDxfItemFiler dxf;
  ASSERT_EQ(data.dxfOutFields(&dxf), Acad::eOk);
  const double maxLength = data.getMaxBarLen();
  const std::vector<Item> items = {{70, Bool32{0}}, {70, Bool32{1}}, {40, 0.3},    {40, 0.05},      {40, 1.2},
                                   {40, 0.1},       {40, 0.3},       {40, 0.05},   {70, I16(0)},    {40, maxLength},
                                   {310, Chunk{std::string(1, '\0')}}};
  expectSameItems(dwg, items);
  expectSameItems(dxf, items);

  TRV_CSpiralData fromDwg(nullptr);
  TRV_CSpiralData fromDxf(nullptr);
  readBoth(dwg, dxf, 807, fromDwg, fromDxf);
  EXPECT_TRUE(fromDwg == data);
  EXPECT_TRUE(fromDxf == data);
  // The maximum length is not compared but is filed.
  EXPECT_EQ(fromDxf.getMaxBarLen(), maxLength);
}

TEST_F(SpiralData, AnItemOfAnotherKindStopsTheReadWithOneBox) {
  const std::vector<Item> items = {{70, Flag{1}}, {70, Flag{1}}, {40, 0.3}, {1, std::string("pitch")}};
  HostDwgItemFiler dwg;
  writeItems(dwg, items);
  HostDxfItemFiler dxf;
  writeItems(dxf, items);
  TRV_CSpiralData data(nullptr);
  EXPECT_EQ(data.dwgInFields(&dwg, 807), Acad::eDwgObjectImproperlyRead);
  EXPECT_EQ(data.dxfInFields(&dxf, 807), Acad::eBadDxfSequence);
  EXPECT_EQ(boxes(), 2u);
}

TEST_F(SpiralData, WindingsCountWholeTurnsPerZone) {
  struct Case {
    TRV_CSpiralData data;
    int windings;
  };
  const Case cases[] = {
      {zones({{0.30, 0.05}, {1.20, 0.10}, {0.30, 0.05}}), 24},
      {zones({{1.0, 0.3}, {0.5, 0.25}, {0.0, 0.0}}), 6},
      {zones({{1.0, 0.0}, {0.5, 0.0}, {0.2, 0.0}}), 1},
      {zones({{0.3, 0.1}}), 3},  // zone 1 unset: its pitch counts nothing
      // An unset length with a pitch gives a sum no int holds: at least 1 stays.
      {zones({{0.3, 0.1}, {kUnset, 0.1}, {0.3, 0.1}}), 1},
  };
  for (const Case& c : cases) EXPECT_EQ(c.data.getNrOfWindings(), c.windings);
}

TEST_F(SpiralData, SumLengthAddsAnUnsetZoneAsItStands) {
  EXPECT_EQ(zones({{0.3, 0.1}}).getSumLength(), 0.3 + kUnset);
  EXPECT_DOUBLE_EQ(zones({{0.3, 0.05}, {1.2, 0.1}, {0.3, 0.05}}).getSumLength(), 1.8);
}

TEST_F(SpiralData, DevelopedLengthStretchesEachZoneToWholeHalfWindings) {
  const double d = 0.2;
  struct Case {
    TRV_CSpiralData data;
    double length;
    std::size_t points;
  };
  const Case cases[] = {
      // 2.5 windings of pitch 0.4: two full (four points), one half (one point), the two
      // end centres.
      {zones({{1.0, 0.4}, {0.0, 0.0}}), zoneLength(2.5, 0.4, d), 7},
      // w 2.2 -> 2.5 half windings; w 2.6 -> 3.
      {zones({{1.1, 0.5}, {0.0, 0.0}}), zoneLength(2.5, 1.1 / 2.5, d), 7},
      {zones({{1.3, 0.5}, {0.0, 0.0}}), zoneLength(3.0, 1.3 / 3.0, d), 8},
      {zones({{0.30, 0.05}, {1.20, 0.10}, {0.30, 0.05}}),
       zoneLength(6, 0.05, d) + zoneLength(12, 0.1, d) + zoneLength(6, 0.05, d), 1 + 13 + 25 + 13},
      // Empty zones add no point and no length; an unset zone 1 neither.
      {zones({{0.0, 0.4}, {1.0, 0.0}, {0.0, 0.0}}), 0.0, 1},
      {zones({{0.0, 0.0}, {kUnset, 0.4}, {0.0, 0.0}}), 0.0, 1},
  };
  for (const Case& c : cases) {
    std::vector<AcGePoint3d> points;
    EXPECT_NEAR(c.data.calcTotalSpiral(AcGePoint3d(), 0.0, AcGeVector3d::kZAxis, d, points, 1.0), c.length, 1e-9);
    EXPECT_EQ(points.size(), c.points);
    for (const AcGePoint3d& p : points) EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
  }
}

TEST_F(SpiralData, SideViewRunsAlongTheAxisAndAlternatesSides) {
  const TRV_CSpiralData data = zones({{1.0, 0.5}, {0.0, 0.0}});
  std::vector<AcGePoint3d> points;
  data.calcTotalSpiral(AcGePoint3d(), 0.0, AcGeVector3d::kZAxis, 0.2, points, 1.0);
  // Two windings of 0.5 along Y (the X axis turned by pi/2), sides 0.2 apart along X.
  const AcGePoint3d expected[] = {{0.1, 0, 0},     {0.2, 0.125, 0}, {0, 0.375, 0},
                                  {0.2, 0.625, 0}, {0, 0.875, 0},   {0.1, 1.0, 0}};
  ASSERT_EQ(points.size(), std::size(expected));
  for (std::size_t i = 0; i < points.size(); ++i) EXPECT_TRUE(points[i].isEqualTo(expected[i])) << i;
}

TEST_F(SpiralData, CheckReportsEachBrokenInvariant) {
  TRV_CSpiralData data = zones({{-1.0, 0.1}});
  data.check();  // negative zone 0 and no owner
  EXPECT_EQ(boxes(), 2u);
}

}  // namespace
