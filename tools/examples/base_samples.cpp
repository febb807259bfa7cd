// The samples of the base library: regions of every kind in a drawing with host entities, and
// the same drawing with a record newer than the module knows.
#include <cmath>
#include <string>

#include "AcDbCircle.h"
#include "AcDbLine.h"
#include "AcDbText.h"
#include "AcDbViewport.h"
#include "TRV_CMultiplArea.h"
#include "TRV_CRegion.h"
#include "TRV_CSecondaryScale.h"
#include "sample_building.h"
#include "trv_setupaccess.h"

namespace {

using namespace samples;

// The paper-space layout "Layout1": an A3 sheet in millimetres with one viewport that shows
// the model (in metres) at 1:100, that is 10 mm of paper per metre.
void addLayoutViewport(AcDbDatabase& db, const AcGePoint2d& modelCentre, double modelHeight) {
  const AcDbObjectId paperId = framedSheet(db, "FRAME");
  if (paperId.isNull()) return;
  auto* viewport = new AcDbViewport();
  viewport->setCenterPoint(AcGePoint3d(210, 160, 0));
  viewport->setHeight(modelHeight * 10.0);
  viewport->setWidth(380);
  viewport->setViewCenter(modelCentre);
  viewport->setViewHeight(modelHeight);
  viewport->setViewDirection(AcGeVector3d::kZAxis);
  append(db, paperId, viewport, "VIEWPORTS");
  append(db, paperId, new AcDbText(AcGePoint3d(20, 20, 0), "REGIONS 1:100", AcDbObjectId::kNull, 5.0, 0.0),
         "TEXT");
}

// Labels 5 mm high on paper at 1:100.
constexpr double kLabelHeight = 0.5;

void appendRegion(AcDbDatabase& db, TRV_CRegion* region) {
  region->setTextHeight(kLabelHeight);
  append(db, db.modelSpaceId(), region, "REGIONS");
}

// Secondary-scale regions and multiplier areas of several shapes, and a plain region.
void addRegions(AcDbDatabase& db) {
  // A rectangle at 1:20 around the opening.
  appendRegion(db, new TRV_CSecondaryScale(AcGePoint2d(8, 4), AcGePoint2d(13, 9), 20.0, 0));
  // An L shape at 1:50.
  AcGePoint2dArray lShape;
  for (const AcGePoint2d& p : {AcGePoint2d(14, 1), AcGePoint2d(23, 1), AcGePoint2d(23, 4), AcGePoint2d(17, 4),
                               AcGePoint2d(17, 7), AcGePoint2d(14, 7)})
    lShape.append(p);
  appendRegion(db, new TRV_CSecondaryScale(lShape, 50.0, 0));
  // A rectangle with a bulged side, taken over from a polyline, counted twice.
  const AcDbObjectId bulged = append(db, db.modelSpaceId(),
                                     polyline({{1, 1}, {6, 1}, {6, 4}, {1, 4}}, true, {0.0, 0.4, 0.0, 0.0}),
                                     "REGIONS");
  appendRegion(db, new TRV_CMultiplArea(bulged, 2));
  // Two multiplier areas that overlap.
  appendRegion(db, new TRV_CMultiplArea(AcGePoint2d(1, 8), AcGePoint2d(6, 12), 3, 0));
  appendRegion(db, new TRV_CMultiplArea(AcGePoint2d(4, 10), AcGePoint2d(8, 13), 4, 0));
  // A region without scale or multiplier.
  auto* plain = new TRV_CRegion();
  plain->setRect(AcGePoint2d(18, 8), AcGePoint2d(23, 12), 0);
  plain->setText("COLUMN ZONE");
  appendRegion(db, plain);
  // A rectangle at 1:10 in a coordinate system turned by 30 degrees about (14, 9): one side
  // from p1 to p2 along the turned x axis, the opposite side through p3.
  const double turn = 30.0 * 3.14159265358979323846 / 180.0;
  const AcGeVector2d x(std::cos(turn), std::sin(turn)), y(-std::sin(turn), std::cos(turn));
  const AcGePoint2d p1(14, 9), p2 = p1 + 3.0 * x, p3 = p2 + 2.0 * y;
  auto* turned = new TRV_CSecondaryScale(AcGePoint2d(0, 0), AcGePoint2d(1, 1), 10.0, 0);
  turned->set3pDir(p1, p2, p3, 0);
  appendRegion(db, turned);
}

// A drawing in metres at 1:100 with host entities inside and outside the regions.
void buildRegionsDrawing(AcDbDatabase& db) {
  check(trv_setScaleFacToSetup(1.0, &db) == Acad::eOk, "setting metres");
  check(trv_setDwgScaleToSetup(100.0, &db) == Acad::eOk, "setting the drawing scale");
  addLayer(db, "CONTOUR", 7);
  addLayer(db, "TEXT", 3);
  addLayer(db, "FRAME", 8);
  addLayer(db, "VIEWPORTS", 9);
  addLayer(db, "REGIONS", 1);
  const AcDbObjectId model = db.modelSpaceId();
  // A slab outline with an opening, a column and a note.
  append(db, model, polyline({{0, 0}, {24, 0}, {24, 14}, {0, 14}}, true), "CONTOUR");
  append(db, model, polyline({{9, 5}, {12, 5}, {12, 8}, {9, 8}}, true), "CONTOUR");
  append(db, model, new AcDbCircle(AcGePoint3d(20, 10, 0), AcGeVector3d::kZAxis, 0.4), "CONTOUR");
  append(db, model, new AcDbLine(AcGePoint3d(-4, -2, 0), AcGePoint3d(28, -2, 0)), "CONTOUR");
  append(db, model,
         new AcDbText(AcGePoint3d(0.5, 15, 0), "SLAB LEVEL 2", AcDbObjectId::kNull, 0.5, 0.0), "TEXT");
  addRegions(db);
  addLayoutViewport(db, AcGePoint2d(12, 7), 24.0);
}

// The regions drawing with its first secondary scale in a record version newer than this
// module knows: it must stay a proxy and come back unchanged when the drawing is saved.
bool makeRecordNewer(std::string& dxf) {
  const std::string current = "100\nTRV_CSecondaryScale\n 70\n1\n";
  const std::size_t at = dxf.find(current);
  if (at == std::string::npos) return false;
  dxf.replace(at, current.size(), "100\nTRV_CSecondaryScale\n 70\n2\n");
  return true;
}

const SampleRegistration kSamples("VOZIDODA165", {{"regions.dxf", buildRegionsDrawing, nullptr},
                                                  {"regions-newer-record.dxf", buildRegionsDrawing, makeRecordNewer}});

}  // namespace
