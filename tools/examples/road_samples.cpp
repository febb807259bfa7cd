// The sample of the road module: the longitudinal profile of a road in metres at 1:2500, a
// gradient over 900 m with a crest and a sag curve, superelevated tenfold above its table of
// stations and heights, the drawing's standard cross-section definition "0001" in its
// dictionary, and a sheet that shows the profile through a viewport.
#include "AcDbText.h"
#include "AcDbViewport.h"
#include "TRV_CV164StCrSect.h"
#include "TRV_CVGrad.h"
#include "sample_building.h"
#include "trv_setupaccess.h"
#include "trvv_stations.h"

namespace {

using namespace samples;

constexpr double kScale = 2500.0;

// A crest at 0+300 (+2 % to -2 %) and a sag at 0+600 (-2 % to +2 %), both of radius 5000 m,
// and one station the user added between the start and the crest.
void addGradient(AcDbDatabase& db) {
  auto* grad = new TRV_CVGrad();
  // The name stands in the heights' label column, left of the table's border: short enough to
  // end before it.
  grad->setGradName("Achse 1");
  grad->setSuperelevation(10.0);
  grad->setTextSize(2.5);
  const struct {
    double station, height, radius;
  } tangents[] = {{0.0, 252.5, kTrvvUndefined}, {0.3, 258.5, 5000.0}, {0.6, 252.5, 5000.0}, {0.9, 258.5, kTrvvUndefined}};
  TRV_CVGradPoint* previous = nullptr;
  for (const auto& t : tangents) {
    auto* point = new TRV_CVGradPoint(t.height, t.station, t.radius);
    if (previous != nullptr) {
      const double grade = (t.height - previous->getHeight()) / ((t.station - previous->getStation()) * 1000.0) * 100.0;
      point->setInclinePrev(grade);
      previous->setInclineFollow(grade);
    }
    grad->getPointMap()[trvv_station_real2sword(t.station)] = point;
    previous = point;
  }
  ORDINATE_VALUE user;
  trvv_station_real2cstr(0.15, user.stationText, 2, 0);
  user.position.set(150.0, 0.0, 0.0);
  user.crossFall = 255.5;
  grad->getUserStationMap()[trvv_station_real2sword(0.15)] = user;
  append(db, db.modelSpaceId(), grad, "GRADIENT");
}

// The definition "0001": a carriageway of 3.50 m falling 2.5 % from the axis, a shoulder of
// 1.50 m falling 6 %, in kilometre form for station texts.
void addStandardCrossSection(AcDbDatabase& db) {
  auto* definition = new TRV_CV164StCrSect();
  definition->setStcsName("0001");
  definition->setQuerDefLinks(-2.5);
  definition->setQuerDefRechts(-2.5);
  auto& polylines = definition->getStcsElemVector();
  polylines.resize(1);
  polylines[0].push_back(new TRV_CV164StCrSectElem(0, 0, 0.0, 0.0));
  polylines[0].push_back(new TRV_CV164StCrSectElem(0, 1, 3.5, -0.0875));
  polylines[0].push_back(new TRV_CV164StCrSectElem(0, 2, 5.0, -0.1775));
  definition->getStressPointMap()["Rand"] = AcGePoint2d(3.5, -0.0875);
  definition->setPointMaxForAnim(AcGePoint3d(5.0, 0.0, 0.0));
  definition->setPointMinForAnim(AcGePoint3d(0.0, -0.1775, 0.0));
  AcDbDictionary* tarplanv = namedDictionary(db, "TARPLANV");
  if (tarplanv == nullptr) return;
  auto* stcs = new AcDbDictionary();
  AcDbObjectId id;
  check(tarplanv->setAt("STCS", stcs, id) == Acad::eOk, "adding the standard cross sections");
  tarplanv->close();
  addToDictionary(stcs, "0001", definition);
}

// The sheet "Layout1": an A3 sheet with one viewport onto the profile at 1:2500, from the
// height labels left of the table to the last station's texts past 0+900, with like margins.
void addSheet(AcDbDatabase& db) {
  const AcDbObjectId paperId = framedSheet(db, "FRAME");
  if (paperId.isNull()) return;
  sheetViewport(db, paperId, AcGePoint3d(210, 160, 0), 390, 240, AcGePoint3d(436, -5, 0), kScale);
  sheetTitle(db, paperId, "PROFILE AXIS 1  1:2500/250");
}

// A drawing in metres at 1:2500, heights and stations with two decimals; the gradient's
// proxy graphics are always kept.
void buildProfileDrawing(AcDbDatabase& db) {
  check(trv_setScaleFacToSetup(1.0, &db) == Acad::eOk, "setting metres");
  check(trv_setDwgScaleToSetup(kScale, &db) == Acad::eOk, "setting the drawing scale");
  db.setLuprec(2);
  // The module's name of the continuous linetype, which the profile takes after its first curve.
  addLinetype(db, "AUSGEZOGEN", "Ausgezogen ____", 0.0);
  addLayer(db, "GRADIENT", 7);
  addLayer(db, "FRAME", 8);
  addLayer(db, "VIEWPORTS", 9);
  addLayer(db, "TEXT", 3);
  addStandardCrossSection(db);
  addGradient(db);
  addSheet(db);
}

const SampleRegistration kSamples("TARPLANV165", {{"road-profile.dxf", buildProfileDrawing, nullptr}});

}  // namespace
