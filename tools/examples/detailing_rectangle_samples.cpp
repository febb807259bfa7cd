// The timber sample of the detailing module, in metres: a sawn post section drawn as a
// rectangle with a wood hatch over it, a round log with a wood hatch over an elliptical
// boundary, a row of battens tied to their line by a hatch-curve reactor, and a sheet that
// shows them through a viewport at 1:5.
#include <cmath>
#include <vector>

#include "AcDbBlockReference.h"
#include "AcDbHatch.h"
#include "AcDbLine.h"
#include "AcDbSymbolTable.h"
#include "AcDbSymbolTableRecord.h"
#include "AcDbText.h"
#include "AcDbViewport.h"
#include "AcGeEllipArc2d.h"
#include "TRVIhatchCurveReactor.h"
#include "TRV_CRectangle.h"
#include "TRV_CWoodHatch.h"
#include "sample_building.h"
#include "trv_setupaccess.h"

namespace {

using namespace samples;

// Rings 0.14 x scale apart: about a dozen across each section.
constexpr double kRingScale = 0.15;

// A wood hatch without a boundary yet; a pattern other than a solid fill keeps its scale in
// the records.
TRV_CWoodHatch* woodHatch() {
  auto* hatch = new TRV_CWoodHatch();
  hatch->setPattern(AcDbHatch::kPreDefined, "ANSI31");
  hatch->setPatternScale(kRingScale);
  return hatch;
}

// The post: a 0.20 x 0.30 rectangle, its rings clipped to it.
void addPost(AcDbDatabase& db) {
  auto* post = new TRV_CRectangle();
  post->set2p(AcGePoint2d(0.0, 0.0), AcGePoint2d(0.2, 0.3), 0);
  const AcDbObjectId postId = append(db, db.modelSpaceId(), post, "TIMBER");
  TRV_CWoodHatch* hatch = woodHatch();
  AcDbObjectIdArray boundary;
  boundary.append(postId);
  check(hatch->appendLoop(AcDbHatch::kExternal, boundary) == Acad::eOk, "hatching the post");
  append(db, db.modelSpaceId(), hatch, "RINGS");
}

// The log: an ellipse of 0.36 x 0.26 whose boundary is one elliptical edge. A wood hatch draws
// its rings only: the log's outline is a closed polyline through the ellipse, as a detailer
// draws it (the host draws no ELLIPSE entity).
void addLog(AcDbDatabase& db) {
  const AcGePoint2d centre(0.65, 0.15);
  constexpr double kHalfWidth = 0.18, kHalfHeight = 0.13;
  constexpr int kSides = 72;
  std::vector<AcGePoint2d> corners;
  for (int i = 0; i < kSides; ++i) {
    const double angle = 2 * 3.14159265358979323846 * i / kSides;
    corners.emplace_back(centre.x + kHalfWidth * std::cos(angle), centre.y + kHalfHeight * std::sin(angle));
  }
  append(db, db.modelSpaceId(), polyline(corners, true), "TIMBER");
  TRV_CWoodHatch* hatch = woodHatch();
  AcGeEllipArc2d outline(centre, AcGeVector2d(1, 0), AcGeVector2d(0, 1), kHalfWidth, kHalfHeight);
  AcGeVoidPointerArray edges;
  edges.append(&outline);
  AcGeIntArray types;
  types.append(AcDbHatch::kEllArc);
  check(hatch->appendLoop(AcDbHatch::kExternal, edges, types) == Acad::eOk, "hatching the log");
  append(db, db.modelSpaceId(), hatch, "RINGS");
}

// The batten symbol: a 4 x 4 cm square about its insertion point.
AcDbObjectId addBattenBlock(AcDbDatabase& db) {
  AcDbBlockTable* table = nullptr;
  check(db.getBlockTable(table, AcDb::kForWrite) == Acad::eOk, "opening the block table");
  if (table == nullptr) return {};
  auto* block = new AcDbBlockTableRecord();
  block->setName("TRV_BATTEN");
  AcDbObjectId blockId;
  check(table->add(blockId, block) == Acad::eOk, "adding the batten block");
  block->close();
  table->close();
  AcDbEntity* square = polyline({{-0.02, -0.02}, {0.02, -0.02}, {0.02, 0.02}, {-0.02, 0.02}}, true);
  square->setColorIndex(0);
  append(db, blockId, square, "0");
  return blockId;
}

// Five battens along a line, as the companion lays them: the reactor keeps the row's values
// and hears of the line's changes.
void addBattenRow(AcDbDatabase& db) {
  const AcDbObjectId block = addBattenBlock(db);
  const AcDbObjectId line =
      append(db, db.modelSpaceId(), new AcDbLine(AcGePoint3d(0.0, -0.25, 0), AcGePoint3d(0.8, -0.25, 0)), "BATTENS");
  AcDbObjectIdArray battens;
  for (int i = 0; i < 5; ++i)
    battens.append(append(db, db.modelSpaceId(), new AcDbBlockReference(AcGePoint3d(0.2 * i, -0.25, 0), block),
                          "BATTENS"));
  auto* reactor = new TRVIhatchCurveReactor();
  reactor->setCurveId(AcDbSoftPointerId(line));
  reactor->setBlkRecId(AcDbSoftPointerId(block));
  reactor->setDInsDist(0.2);
  reactor->setStartParam(0.0);
  reactor->setEndParam(0.8);
  reactor->setSymbIds(battens);
  AcDbDictionary* rows = nullptr;
  check(acdbOpenObject(rows, trv_getHatchCurveDict(&db), AcDb::kForWrite) == Acad::eOk, "opening the rows");
  if (rows == nullptr) {
    delete reactor;
    return;
  }
  addToDictionary(rows, "BATTENS", reactor);
  AcDbEntity* curve = nullptr;
  check(acdbOpenObject(curve, line, AcDb::kForWrite) == Acad::eOk, "opening the batten line");
  if (curve == nullptr) return;
  curve->addPersistentReactor(reactor->objectId());
  curve->close();
}

// The sheet "Layout1": an A3 sheet in millimetres with one viewport onto the timber at 1:5.
void addSheet(AcDbDatabase& db) {
  const AcDbObjectId paperId = framedSheet(db, "FRAME");
  if (paperId.isNull()) return;
  sheetViewport(db, paperId, AcGePoint3d(210, 155, 0), 380, 230, AcGePoint3d(0.42, 0.05, 0), 5);
  sheetTitle(db, paperId, "TIMBER SECTIONS 1:5");
}

// A drawing in metres at 1:5 whose rectangle carries proxy graphics for other viewers.
void buildTimberDrawing(AcDbDatabase& db) {
  check(trv_setScaleFacToSetup(1.0, &db) == Acad::eOk, "setting metres");
  check(trv_setDwgScaleToSetup(5.0, &db) == Acad::eOk, "setting the drawing scale");
  check(trv_setSaveProxyToSetup(true, &db) == Acad::eOk, "keeping proxy graphics");
  addLayer(db, "TIMBER", 7);
  addLayer(db, "RINGS", 30);
  addLayer(db, "BATTENS", 4);
  addLayer(db, "TEXT", 3);
  addLayer(db, "FRAME", 8);
  addLayer(db, "VIEWPORTS", 9);
  addPost(db);
  addLog(db);
  addBattenRow(db);
  append(db, db.modelSpaceId(), new AcDbText(AcGePoint3d(0.0, 0.5, 0), "POST AND LOG", AcDbObjectId::kNull, 0.04, 0.0),
         "TEXT");
  addSheet(db);
}

const SampleRegistration kSamples("TARPLAN165", {{"detailing-rectangles.dxf", buildTimberDrawing, nullptr}});

}  // namespace
