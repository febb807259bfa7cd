// The cross-slope band sample of the road module: the cross falls of a road 500 m long, both
// edges measured every 5 m (more than a hundred points a side), drawn in metres at 1:2000 with
// the band's three linetypes, and a sheet that shows the band through a viewport. The band's table keeps fixed gaps of a few drawing units, so its texts are sized
// to fit them.
#include <cmath>
#include <utility>
#include <vector>

#include "AcDbSymbolTable.h"
#include "AcDbSymbolTableRecord.h"
#include "AcDbText.h"
#include "AcDbViewport.h"
#include "TRV_CVQnb.h"
#include "sample_building.h"
#include "trv_setupaccess.h"
#include "trvv_stations.h"

namespace {

using namespace samples;

constexpr double kDrawingScale = 2000.0;
constexpr double kRoadLengthKm = 0.5;

// A linetype of dashes (positive) and gaps (negative), in drawing units.
void addDashedLinetype(AcDbDatabase& db, const char* name, const char* comments, const std::vector<double>& dashes) {
  AcDbLinetypeTable* table = nullptr;
  check(db.getLinetypeTable(table, AcDb::kForWrite) == Acad::eOk, "opening the linetype table");
  if (table == nullptr) return;
  auto* linetype = new AcDbLinetypeTableRecord();
  linetype->setName(name);
  linetype->setComments(comments);
  double length = 0.0;
  check(linetype->setNumDashes(static_cast<int>(dashes.size())) == Acad::eOk, name);
  for (int i = 0; i < static_cast<int>(dashes.size()); ++i) {
    linetype->setDashLengthAt(i, dashes[static_cast<std::size_t>(i)]);
    length += std::fabs(dashes[static_cast<std::size_t>(i)]);
  }
  linetype->setPatternLength(length);
  AcDbObjectId id;
  check(table->add(id, linetype) == Acad::eOk, name);
  linetype->close();
  table->close();
}

void addPoint(TRV_CVQnb::PointMap& map, double station, double crossFall) {
  map[trvv_station_real2sword(station)] = new TRV_CVQnbPoint(crossFall, station);
}

// A road that runs straight with a roof profile, turns right through a superelevated curve
// (both edges falling to the right) and back, both edges every 5 m: the table pairs the sides'
// points by their order, so they share their stations.
void addBand(AcDbDatabase& db) {
  auto* band = new TRV_CVQnb();
  // The name stands in the cross falls' label column, left of the first station's line: short
  // enough to end before it.
  band->setQnbName("QNB 1");
  band->setSuperelevation(5.0);
  band->setStartPoint(AcGePoint3d(0, 0, 0));
  band->setTextSize(1.5);
  auto leftFall = [](double km) {
    if (km < 0.1 || km > 0.4) return 2.5;
    if (km < 0.18) return 2.5 - (km - 0.1) / 0.08 * 8.5;
    if (km > 0.32) return -6.0 + (km - 0.32) / 0.08 * 8.5;
    return -6.0;
  };
  auto rightFall = [](double km) {
    if (km < 0.1 || km > 0.4) return -2.5;
    if (km < 0.18) return -2.5 - (km - 0.1) / 0.08 * 3.5;
    if (km > 0.32) return -6.0 + (km - 0.32) / 0.08 * 3.5;
    return -6.0;
  };
  for (int i = 0; i <= 100; ++i)
    addPoint(band->getPointMapLeft(), i * 0.005, std::round(leftFall(i * 0.005) * 100) / 100);
  for (int i = 0; i <= 100; ++i)
    addPoint(band->getPointMapRight(), i * 0.005, std::round(rightFall(i * 0.005) * 100) / 100);
  check(band->getPointMapLeft().size() > 100, "more than a hundred points on the left");
  append(db, db.modelSpaceId(), band, "BANDS");
}

// The sheet "Layout1": the band at 1:2000 across the A3 frame.
void addSheet(AcDbDatabase& db) {
  const AcDbObjectId paperId = framedSheet(db, "FRAME");
  if (paperId.isNull()) return;
  sheetViewport(db, paperId, AcGePoint3d(210, 160, 0), 380, 220, AcGePoint3d(kRoadLengthKm * 1000.0 / 2.0 - 20.0, -30.0, 0), kDrawingScale);
  sheetTitle(db, paperId, "CROSS FALLS KM 0+000 - 0+500  1:2000");
}

// A drawing in metres at 1:2000; the band writes its proxy graphics for other viewers.
void buildBandDrawing(AcDbDatabase& db) {
  check(trv_setScaleFacToSetup(1.0, &db) == Acad::eOk, "setting metres");
  check(trv_setDwgScaleToSetup(kDrawingScale, &db) == Acad::eOk, "setting the drawing scale");
  check(trv_setSaveProxyToSetup(true, &db) == Acad::eOk, "keeping proxy graphics");
  db.setLuprec(2);
  addLayer(db, "BANDS", 7);
  addLayer(db, "TEXT", 3);
  addLayer(db, "FRAME", 8);
  addLayer(db, "VIEWPORTS", 9);
  addLayer(db, TRV_CVQnb::kExplodeLayer, 7);
  addLinetype(db, "AUSGEZOGEN", "Ausgezogen ____", 0.0);
  addDashedLinetype(db, "VERDECKT", "Verdeckt __ __ __", {6.0, -3.0});
  addDashedLinetype(db, "STRICHPUNKT", "Strichpunkt ____ . ____", {12.0, -3.0, 0.0, -3.0});
  addBand(db);
  addSheet(db);
}

const SampleRegistration kSamples("TARPLANV165", {{"road-cross-slope-band.dxf", buildBandDrawing, nullptr}});

}  // namespace
