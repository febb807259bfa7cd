// Station texts in kilometre and hectometre form with their carries, station keys, angles in
// the drawing's units, the secondary-scale ratio where no carrier gives one, and the
// drawing's hectometre option read from the definition "0001".
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <string>

#include "RoadFixture.h"
#include "trvv_stations.h"

namespace {

using RoadStations = RoadFixture;

std::string stationText(double station, int precision, int hecto) {
  CString text = "old";
  trvv_station_real2cstr(station, text, precision, hecto);
  return static_cast<const char*>(text);
}

TEST_F(RoadStations, TextsInBothFormsCarryOnlyWithinTheirTolerance) {
  struct Case {
    double station;
    int precision;
    const char* kilometres;
    const char* hectometres;
  };
  const Case cases[] = {
      {12.3456, 2, "12+345.60", "12.3+45.60"},
      {1.0123, 3, "1+12.300", "1.0+12.300"},
      {0.0, 3, "0+0.000", "0.0+0.000"},
      {-1.2345, 3, "-1+234.500", "-1.2+34.500"},
      {-0.0001, 3, "-0+0.100", "-0.0+0.100"},
      {1.99999999999, 3, "2+0.000", "2.0+0.000"},
      // 1000 - m is 0.0004: no carry, and nothing else rounds.
      {1.9999996, 3, "1+1000.000", "1.9+100.000"},
      {0.39999999999, 2, "0+400.00", "0.4+0.00"},
      // A precision beyond what a format can take is held at its limit.
      {1.5, -3, "1+500", "1.5+0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.station);
    EXPECT_EQ(stationText(c.station, c.precision, 0), c.kilometres);
    EXPECT_EQ(stationText(c.station, c.precision, 1), c.hectometres);
    // Only 1 selects the hectometre form.
    EXPECT_EQ(stationText(c.station, c.precision, 2), c.kilometres);
  }
}

TEST_F(RoadStations, TheDrawingGivesPrecisionAndFormWhenAskedFor) {
  m_db->setLuprec(1);
  EXPECT_EQ(stationText(12.3456, kTrvvFromDrawing, kTrvvFromDrawing), "12+345.6");
  fileDefinition("0002", 1);
  EXPECT_EQ(stationText(12.3456, kTrvvFromDrawing, kTrvvFromDrawing), "12+345.6");
  fileDefinition("0001", 1);
  EXPECT_EQ(stationText(12.3456, kTrvvFromDrawing, kTrvvFromDrawing), "12.3+45.6");
  EXPECT_EQ(boxes(), 0u);
}

TEST_F(RoadStations, TheHectometreOptionComesFromTheDefinition0001Only) {
  EXPECT_EQ(trv_getStationInHektoFrom0001STCS(), 0);  // no "TARPLANV" at all
  fileDefinition("0001", 0);
  EXPECT_EQ(trv_getStationInHektoFrom0001STCS(), 0);
  AcDbDatabase other;
  acdbHostApplicationServices()->setWorkingDatabase(&other);
  EXPECT_EQ(trv_getStationInHektoFrom0001STCS(), 0);
  acdbHostApplicationServices()->setWorkingDatabase(m_db);
  EXPECT_EQ(boxes(), 0u);
}

TEST_F(RoadStations, KeysAreMillimetresWithHalvesRoundedUp) {
  const struct {
    double station;
    int key;
  } cases[] = {
      {1.2345674, 1234567}, {1.2345676, 1234568}, {0.0000025, 3},
      {-0.0000025, -2},     {2147.483647, 2147483647}, {-1.0, -1000000},
  };
  for (const auto& c : cases) EXPECT_EQ(trvv_station_real2sword(c.station), c.key) << c.station;
}

// Beyond some 2147 km the key does not fit an int: readers refuse such stations, and the key
// is held at the end of the range rather than converted out of it.
TEST_F(RoadStations, AKeyBeyondTheIntRangeDoesNotFitAndIsHeldAtItsEnd) {
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    double station;
    bool fits;
    int key;
  } cases[] = {
      {2147.483647, true, 2147483647},        {2147.483648, false, 2147483647},
      {-2147.483648, true, -2147483647 - 1},  {-2147.483649, false, -2147483647 - 1},
      {3.4e38, false, 2147483647},            {-1e20, false, -2147483647 - 1},
      {1e308, false, 2147483647},             {inf, false, 2147483647},
      {-inf, false, -2147483647 - 1},         {std::nan(""), false, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(trvv_station_fitsKey(c.station), c.fits) << c.station;
    EXPECT_EQ(trvv_station_real2sword(c.station), c.key) << c.station;
  }
}

TEST_F(RoadStations, AnglesFollowTheDrawingsAngularUnits) {
  const struct {
    int aunits;
    double perRadian;
  } cases[] = {{0, 57.29577951308232}, {1, 1.0}, {2, 63.66197723675813}, {3, 1.0}, {4, 1.0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.aunits);
    m_db->setAunits(static_cast<Adesk::Int16>(c.aunits));
    double angle = 0.0, radians = 0.0;
    trvv_angleInRadToAunits(0.5, angle);
    EXPECT_DOUBLE_EQ(angle, 0.5 * c.perRadian);
    trvv_angleInAunitsToRad(angle, radians);
    EXPECT_DOUBLE_EQ(radians, 0.5);
  }
}

TEST_F(RoadStations, WithoutACarrierTheSecondaryScaleRatioIsOne) {
  EXPECT_DOUBLE_EQ(trvv_GetNmForPoint(AcGePoint3d(10, 20, 0)), 1.0);
}

}  // namespace
