// The cross-section sample of the road module: a road axis in metres with a road region over
// most of it, the standard cross section "0001" that applies there, and a cross section at
// station 0+060 standing upright across the axis. A sheet shows the road in plan at 1:500,
// where the section is a line across it, and looks along the axis at 1:50, where the section
// shows its profile.
#include <vector>

#include "AcDbLine.h"
#include "AcDbSymbolTable.h"
#include "AcDbSymbolTableRecord.h"
#include "AcDbText.h"
#include "AcDbViewport.h"
#include "TRV_CV164CrSect.h"
#include "TRV_CV164StCrSect.h"
#include "TRV_CVRegion.h"
#include "sample_building.h"
#include "trv_setupaccess.h"

namespace {

using namespace samples;

// The cross profile of a two-lane road, in metres across (x) and up (y) from the gradient:
// the carriageway with 2 % cross fall each way, the shoulders and the embankment slopes.
const std::vector<std::vector<AcGePoint2d>> kProfile = {
    {{-3.5, -0.07}, {0.0, 0.0}, {3.5, -0.07}},
    {{-5.0, -0.12}, {-3.5, -0.07}},
    {{3.5, -0.07}, {5.0, -0.12}},
    {{-8.0, -1.62}, {-5.0, -0.12}},
    {{5.0, -0.12}, {8.0, -1.62}},
};

// The road names' text style, 2 m high, made the drawing's current one: regions write their
// names in the current style.
void addNameStyle(AcDbDatabase& db) {
  AcDbTextStyleTable* table = nullptr;
  check(db.getTextStyleTable(table, AcDb::kForWrite) == Acad::eOk, "opening the text style table");
  if (table == nullptr) return;
  auto* style = new AcDbTextStyleTableRecord();
  style->setName("ROADNAMES");
  style->setFileName("txt");
  style->setTextSize(2.0);
  AcDbObjectId id;
  check(table->add(id, style) == Acad::eOk, "adding the road names' style");
  style->close();
  table->close();
  db.setTextstyle(id);
}

// The standard cross section "0001" under "TARPLANV" -> "STCS": the carriageway's three
// points, placed from the axis and the gradient and from the first point of the polyline.
AcDbObjectId addStandardCrossSection(AcDbDatabase& db) {
  AcDbDictionary* tarplanv = namedDictionary(db, "TARPLANV");
  auto* stcs = new AcDbDictionary();
  AcDbObjectId stcsId;
  check(tarplanv->setAt("STCS", stcs, stcsId) == Acad::eOk, "adding the standard cross sections");
  tarplanv->close();
  auto* definition = new TRV_CV164StCrSect();
  definition->setStcsName("0001");
  definition->setQuerDefLinks(-2.0);
  definition->setQuerDefRechts(-2.0);
  auto& polylines = definition->getStcsElemVector();
  polylines.resize(1);
  for (int i = 0; i < 3; ++i) {
    const AcGePoint2d& point = kProfile[0][static_cast<std::size_t>(i)];
    polylines[0].push_back(new TRV_CV164StCrSectElem(0, i, point.x, point.y));
  }
  AcDbObjectId id;
  check(stcs->setAt("0001", definition, id) == Acad::eOk, "adding the standard cross section 0001");
  definition->close();
  stcs->close();
  return id;
}

// The region from station 0+010 to 0+110, its names 2 m high at both brackets.
void addRegion(AcDbDatabase& db, AcDbObjectId axisId, AcDbObjectId stcsId) {
  auto* region = new TRV_CVRegion(AcDbSoftPointerId(axisId), stcsId);
  region->setRegionName("Abschnitt 1");
  region->setStCrSectName("0001");
  region->setStartPoint(AcGePoint3d(10, 0, 0));
  region->setPtRiwiTangenteStart(AcGePoint3d(1, 0, 0));
  region->setEndPoint(AcGePoint3d(110, 0, 0));
  region->setPtRiwiTangenteEnd(AcGePoint3d(1, 0, 0));
  region->setTextSize(2.0);
  append(db, db.modelSpaceId(), region, "REGIONS");
}

// The section at station 0+060, standing across the axis on the gradient 10 m up (so that the
// view along the axis sees it above the plan's entities). DXF files neither its normal, nor
// its angle to the axis, nor a second view: the section keeps the defaults a DXF reader gives
// them, so that it stands where it stood when the drawing is read back.
void addCrossSection(AcDbDatabase& db, AcDbObjectId axisId, AcDbObjectId regionId) {
  auto* section =
      new TRV_CV164CrSect(AcGePoint3d(60, 0, 10), AcGeVector3d::kZAxis, -2.0, -2.0, regionId, axisId, 0.0);
  section->polylines() = kProfile;
  append(db, db.modelSpaceId(), section, "SECTIONS");
  append(db, db.modelSpaceId(),
         new AcDbText(AcGePoint3d(62, 4, 0), "QUERSCHNITT 0+060", AcDbObjectId::kNull, 1.5, 0.0), "TEXT");
}

AcDbObjectId firstRegion(AcDbDatabase& db) {
  AcDbObjectId found;
  forEachModelSpaceEntity(
      db,
      [&](AcDbEntity& entity) {
        if (TRV_CVRegion::cast(&entity) == nullptr) return true;
        found = entity.objectId();
        return false;
      },
      AcDb::kForRead);
  return found;
}

// The sheet "Layout1": the road in plan at 1:500 above, the view along the axis onto the
// section at 1:50 below, each view's title under it.
void addSheet(AcDbDatabase& db) {
  const AcDbObjectId paperId = framedSheet(db, "FRAME");
  if (paperId.isNull()) return;
  sheetViewport(db, paperId, AcGePoint3d(210, 205, 0), 380, 140, AcGePoint3d(60, 0, 0), 500);
  sheetViewport(db, paperId, AcGePoint3d(210, 80, 0), 380, 70, AcGePoint3d(60, 0, 9.2), 50, -AcGeVector3d::kXAxis);
  sheetTitle(db, paperId, "LAGEPLAN 1:500", 20, 125);
  sheetTitle(db, paperId, "QUERSCHNITT 0+060 1:50");
}

void buildCrossSectionDrawing(AcDbDatabase& db) {
  check(trv_setScaleFacToSetup(1.0, &db) == Acad::eOk, "setting metres");
  check(trv_setDwgScaleToSetup(500.0, &db) == Acad::eOk, "setting the drawing scale");
  check(trv_setSaveProxyToSetup(true, &db) == Acad::eOk, "keeping proxy graphics");
  addLayer(db, "ROAD", 7);
  addLayer(db, "REGIONS", 3);
  addLayer(db, "SECTIONS", 1);
  addLayer(db, "TEXT", 2);
  addLayer(db, "FRAME", 8);
  addLayer(db, "VIEWPORTS", 9);
  addNameStyle(db);
  const AcDbObjectId axisId =
      append(db, db.modelSpaceId(), new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(120, 0, 0)), "ROAD");
  addRegion(db, axisId, addStandardCrossSection(db));
  addCrossSection(db, axisId, firstRegion(db));
  addSheet(db);
}

const SampleRegistration kSamples("TARPLANV165", {{"road-cross-sections.dxf", buildCrossSectionDrawing, nullptr}});

}  // namespace
