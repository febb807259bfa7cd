// The samples of the axis module: a grid of axes in model space, seen on a sheet through
// viewports that show all of it, a turned part, a part at a larger scale and a part behind a
// non-rectangular clip boundary.
#include <cmath>

#include "AcDbText.h"
#include "AcDbViewport.h"
#include "TRV_CAxis.h"
#include "sample_building.h"
#include "trv_setupaccess.h"

namespace {

using namespace samples;

// Model units are metres; the sheet's are millimetres.
constexpr double kPaperPerMetre = 1000.0;

// The grid: axes A to D across x, 1 to 4 across y, each running 3 m past the outer axes.
constexpr double kColumns[] = {0.0, 6.0, 12.0, 18.0};
constexpr double kRows[] = {0.0, 4.0, 8.0, 12.0};
constexpr double kOverhang = 3.0;

void appendAxis(AcDbDatabase& db, const AcGePoint3d& start, const AcGePoint3d& end, const char* label,
                bool labelAtEnd, bool horizontalLabels) {
  auto* axis = new TRV_CAxis(start, end);
  axis->setPosNumber(label);
  axis->setAngleZero(horizontalLabels ? 1 : 0);
  axis->setTextStyleId(db.textstyle());
  axis->setCaptionEnd(labelAtEnd ? 1 : 0);
  axis->setTextColorIndex(6);
  append(db, db.modelSpaceId(), axis, "AXES");
}

void addGrid(AcDbDatabase& db) {
  const char* columnLabels[] = {"A", "B", "C", "D"};
  const char* rowLabels[] = {"1", "2", "3", "4"};
  const double low = -kOverhang;
  for (int i = 0; i < 4; ++i) {
    // Columns labelled at both ends, their labels read along the axis turned to read; rows
    // at their start only, their labels read along the drawing's 0-degree direction.
    appendAxis(db, AcGePoint3d(kColumns[i], low, 0), AcGePoint3d(kColumns[i], kRows[3] + kOverhang, 0),
               columnLabels[i], true, false);
    appendAxis(db, AcGePoint3d(low, kRows[i], 0), AcGePoint3d(kColumns[3] + kOverhang, kRows[i], 0), rowLabels[i],
               false, true);
  }
  // A diagonal axis whose labels read along the drawing's 0-degree direction, its circle
  // fitted to the label and without one at its end.
  auto* diagonal = new TRV_CAxis(AcGePoint3d(-2, -2, 0), AcGePoint3d(20, 14, 0));
  diagonal->setPosNumber("S12");
  diagonal->setTextStyleId(db.textstyle());
  diagonal->setAngleZero(1);
  diagonal->setSize(1);
  diagonal->setTextColorIndex(5);
  append(db, db.modelSpaceId(), diagonal, "AXES");
}

struct SheetView {
  AcGePoint2d centre;      // on the sheet (mm)
  double width, height;    // on the sheet (mm)
  AcGePoint2d modelCentre; // the model point shown at the centre (m)
  double scale;            // drawing scale 1:scale
  double twistDegrees;
  const char* caption;
};

AcDbViewport* addViewport(AcDbDatabase& db, AcDbObjectId paperId, const SheetView& view) {
  auto* viewport = new AcDbViewport();
  viewport->setCenterPoint(AcGePoint3d(view.centre.x, view.centre.y, 0));
  viewport->setWidth(view.width);
  viewport->setHeight(view.height);
  // The target is the shown centre, so the view centre stays at the origin of the view.
  viewport->setViewTarget(AcGePoint3d(view.modelCentre.x, view.modelCentre.y, 0));
  viewport->setViewCenter(AcGePoint2d(0, 0));
  viewport->setViewDirection(AcGeVector3d::kZAxis);
  viewport->setViewHeight(view.height * view.scale / kPaperPerMetre);
  viewport->setTwistAngle(view.twistDegrees * 3.14159265358979323846 / 180.0);
  const AcGePoint3d captionAt(view.centre.x - view.width / 2.0, view.centre.y - view.height / 2.0 - 6.0, 0);
  append(db, paperId, new AcDbText(captionAt, view.caption, AcDbObjectId::kNull, 3.5, 0.0), "TEXT");
  return viewport;
}

// The sheet "Layout1", A3 landscape: the whole grid at 1:200, the corner A/1 turned by 30
// degrees at 1:100, the corner D/4 at 1:50 and a part at 1:100 behind a pentagonal clip
// boundary. Each viewport cuts some axes at its edges and shows some of their labels.
void addSheet(AcDbDatabase& db) {
  const AcDbObjectId paperId = framedSheet(db, "FRAME");
  if (paperId.isNull()) return;

  const SheetView whole{{100, 180}, 160, 120, {9, 6}, 200.0, 0.0, "GRID 1:200"};
  const SheetView turned{{255, 200}, 110, 90, {1.5, 1.5}, 100.0, 30.0, "TURNED 1:100"};
  const SheetView corner{{365, 200}, 90, 90, {18.5, 13.5}, 50.0, 0.0, "CORNER D/4 1:50"};
  const SheetView clipped{{300, 75}, 200, 100, {6, 6}, 100.0, 0.0, "CLIPPED 1:100"};
  for (const SheetView* view : {&whole, &turned, &corner})
    append(db, paperId, addViewport(db, paperId, *view), "VIEWPORTS");

  const AcDbObjectId boundaryId =
      append(db, paperId, polyline({{210, 30}, {390, 30}, {390, 100}, {300, 122}, {210, 100}}, true), "VIEWPORTS");
  AcDbViewport* viewport = addViewport(db, paperId, clipped);
  viewport->setNonRectClipEntityId(boundaryId);
  viewport->setNonRectClipOn();
  append(db, paperId, viewport, "VIEWPORTS");
}

void buildAxesDrawing(AcDbDatabase& db) {
  check(trv_setScaleFacToSetup(1.0, &db) == Acad::eOk, "setting metres");
  check(trv_setDwgScaleToSetup(100.0, &db) == Acad::eOk, "setting the drawing scale");
  addLayer(db, "AXES", 1);
  addLayer(db, "TEXT", 3);
  addLayer(db, "FRAME", 8);
  addLayer(db, "VIEWPORTS", 9);
  addGrid(db);
  addSheet(db);
}

const SampleRegistration kSamples("TRVIAXIS165", {{"axes.dxf", buildAxesDrawing, nullptr}});

}  // namespace
