#pragma once
// The fixture of the cross-slope band tests: the road fixture's drawing with the band class and
// the base library's capture contexts registered, a drawing scale of 100, LUPREC 2, the three
// linetypes the band names, and no companion interface.
#include <gtest/gtest.h>

#include <vector>

#include "AcDbSymbolTableRecord.h"
#include "RoadFixture.h"
#include "SymbolTableRecords.h"
#include "TRV_CGiViewportDraw.h"
#include "TRV_CGiWorldDraw.h"
#include "TRV_CObjSetup.h"
#include "TRV_CVQnb.h"
#include "trv_setupaccess.h"
#include "trvv_stations.h"

class BandFixture : public RoadFixture {
 protected:
  void SetUp() override {
    RoadFixture::SetUp();
    TRV_CObjSetup::rxInit();
    TRV_CVQnb::rxInit();
    TRV_CGiWorldDraw::rxInit();
    TRV_CGiViewportDraw::rxInit();
    acrxBuildClassHierarchy();
    trv_setupDictId(m_db);
    trv_setScaleFacToSetup(1.0, m_db);
    trv_setDwgScaleToSetup(100.0, m_db);
    m_db->setLuprec(2);
    for (const char* name : {"AUSGEZOGEN", "VERDECKT", "STRICHPUNKT"})
      m_linetypes.push_back(testsupport::addSymbolTableRecord<AcDbLinetypeTable, AcDbLinetypeTableRecord>(m_db, name));
    TRV_CVQnb::setProtExt(nullptr);
  }
  void TearDown() override {
    TRV_CVQnb::setProtExt(nullptr);
    RoadFixture::TearDown();
  }

  // Points at the stations (km) with the cross falls (per cent).
  static void addPoints(TRV_CVQnb::PointMap& map, const std::vector<std::pair<double, double>>& stationsAndFalls) {
    for (const auto& [station, fall] : stationsAndFalls)
      map[trvv_station_real2sword(station)] = new TRV_CVQnbPoint(fall, station);
  }

  // Continuous, hidden and dash-dot, as the band names them.
  std::vector<AcDbObjectId> m_linetypes;
};
