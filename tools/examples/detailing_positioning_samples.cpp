// The positioning sample of the detailing module: a slab plan in metres at 1:50 with its
// positioning styles, an area positioning across a slab field, a line positioning along its
// edge and a single positioning with two leaders, each of another outline, and a sheet that
// shows the plan through a viewport at 1:25.
#include "AcDbDictionary.h"
#include "AcDbText.h"
#include "AcDbViewport.h"
#include "TRVCPositioningStyle.h"
#include "TRV_CPosArea.h"
#include "TRV_CPosLine.h"
#include "TRV_CPosSingle.h"
#include "sample_building.h"
#include "trv_setupaccess.h"

namespace {

using namespace samples;

// The style dictionary "TRV_POSITIONING" of the named-objects dictionary, made when missing.
AcDbObjectId styleDictionary(AcDbDatabase& db) {
  AcDbDictionary* named = nullptr;
  check(acdbOpenObject(named, db.namedObjectsDictionaryId(), AcDb::kForWrite) == Acad::eOk,
        "opening the named objects");
  if (named == nullptr) return {};
  AcDbObjectId dictId;
  if (named->getAt("TRV_POSITIONING", dictId) != Acad::eOk) {
    auto* dict = new AcDbDictionary();
    check(named->setAt("TRV_POSITIONING", dict, dictId) == Acad::eOk, "adding the style dictionary");
    dict->close();
  }
  named->close();
  return dictId;
}

// A style of the dictionary, as the companion application files it.
AcDbObjectId addStyle(AcDbDatabase& db, const char* name, TRVCPositioningStyle::Shape shape) {
  const AcDbObjectId dictId = styleDictionary(db);
  AcDbDictionary* dict = nullptr;
  check(acdbOpenObject(dict, dictId, AcDb::kForWrite) == Acad::eOk, "opening the style dictionary");
  if (dict == nullptr) return {};
  auto* style = new TRVCPositioningStyle();
  style->put_Shape(shape);
  style->put_ColIndexLabel(2);
  style->put_ColSymbol(3);
  style->put_ColTextLine(4);
  AcDbObjectId id;
  check(dict->setAt(name, style, id) == Acad::eOk, "adding a positioning style");
  style->close();
  dict->close();
  return id;
}

void addPlan(AcDbDatabase& db) {
  const AcDbObjectId model = db.modelSpaceId();
  append(db, model, polyline({{0, 0}, {8, 0}, {8, 5}, {0, 5}}, true), "CONTOUR");
  append(db, model, polyline({{3.5, 0}, {3.5, 5}}, false), "CONTOUR");
  append(db, model, new AcDbText(AcGePoint3d(0, 5.2, 0), "SLAB PLAN", AcDbObjectId::kNull, 0.2, 0.0), "TEXT");
}

void addPositionings(AcDbDatabase& db) {
  const AcDbObjectId model = db.modelSpaceId();
  const AcDbObjectId standard = addStyle(db, GetDefaultPOSIName(), TRVCPositioningStyle::kCircle);
  const AcDbObjectId hexagon = addStyle(db, "Field", TRVCPositioningStyle::kHexagon);
  const AcDbObjectId rectangle = addStyle(db, "Edge", TRVCPositioningStyle::kRectangle);

  // Across the right field, with its load arrows.
  auto* area = new TRV_CPosArea();
  area->put_StartPoint(AcGePoint3d(3.5, 2.0, 0));
  area->put_EndPoint(AcGePoint3d(8.0, 2.0, 0));
  area->put_strLabel("1");
  area->put_strTxtTop("Q188A");
  area->put_strTxtDown("bottom");
  area->put_PosDictId(hexagon);
  append(db, model, area, "POSITIONS");

  // Along the lower edge of the left field; its label reads upright although it runs leftwards.
  auto* line = new TRV_CPosLine();
  line->put_StartPoint(AcGePoint3d(3.2, 0.4, 0));
  line->put_EndPoint(AcGePoint3d(0.3, 0.4, 0));
  line->put_strLabel("2");
  line->put_strTxtTop("4 %%c12");
  line->put_PosDictId(rectangle);
  append(db, model, line, "POSITIONS");

  // Free, with leaders to two bars.
  auto* single = new TRV_CPosSingle();
  single->put_Position(AcGePoint3d(1.8, 3.6, 0));
  single->put_strLabel("3");
  single->put_strTxtTop("%%c8/20");
  single->addArrow(AcGePoint3d(1.0, 2.6, 0));
  single->addArrow(AcGePoint3d(2.8, 2.8, 0));
  single->put_PosDictId(standard);
  append(db, model, single, "POSITIONS");
}

// The sheet "Layout1": the plan through one viewport at 1:25.
void addSheet(AcDbDatabase& db) {
  const AcDbObjectId paperId = framedSheet(db, "FRAME");
  if (paperId.isNull()) return;
  sheetViewport(db, paperId, AcGePoint3d(210, 155, 0), 380, 230, AcGePoint3d(4.0, 2.75, 0), 25);
  sheetTitle(db, paperId, "SLAB PLAN 1:25");
}

// A drawing in metres at 1:50 whose positioning symbols carry proxy graphics.
void buildPositioningDrawing(AcDbDatabase& db) {
  check(trv_setScaleFacToSetup(1.0, &db) == Acad::eOk, "setting metres");
  check(trv_setDwgScaleToSetup(50.0, &db) == Acad::eOk, "setting the drawing scale");
  check(trv_setSaveProxyToSetup(true, &db) == Acad::eOk, "keeping proxy graphics");
  addLayer(db, "CONTOUR", 7);
  addLayer(db, "TEXT", 3);
  addLayer(db, "POSITIONS", 1);
  addLayer(db, "FRAME", 8);
  addLayer(db, "VIEWPORTS", 9);
  addPlan(db);
  addPositionings(db);
  addSheet(db);
}

const SampleRegistration kSamples("TARPLAN165",
                                  {{"detailing-positioning.dxf", buildPositioningDrawing, nullptr}});

}  // namespace
