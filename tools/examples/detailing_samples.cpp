// The sample of the detailing module: a wall section in metres with one chain of elevation
// marks, symbols opening upwards and downwards, of every standard kind, some standing aside
// with extension lines, and a sheet that shows the section through a viewport at 1:50.
#include <cmath>
#include <string>

#include "AcDbCircle.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbLine.h"
#include "AcDbSolid.h"
#include "AcDbSymbolTable.h"
#include "AcDbSymbolTableRecord.h"
#include "AcDbText.h"
#include "AcDbViewport.h"
#include "TRV_CHoehenKote.h"
#include "TRV_CHoehenKotenKette.h"
#include "sample_building.h"
#include "trv_setupaccess.h"

namespace {

using namespace samples;

constexpr double kPi = 3.14159265358979323846;

// The standard symbol blocks at unit size, the tip of each on the insertion point: the
// companion application puts these into a drawing with its first mark. Their entities are on
// layer 0 in colour ByBlock, so that they take the mark's layer and colour.
void addSymbolBlock(AcDbDatabase& db, const char* name, int kind) {
  AcDbBlockTable* table = nullptr;
  check(db.getBlockTable(table, AcDb::kForWrite) == Acad::eOk, "opening the block table");
  if (table == nullptr) return;
  auto* block = new AcDbBlockTableRecord();
  block->setName(name);
  AcDbObjectId blockId;
  check(table->add(blockId, block) == Acad::eOk, "adding a symbol block");
  block->close();
  table->close();
  const AcGePoint3d tip(0, 0, 0), left(-0.6, 1, 0), right(0.6, 1, 0), top(0, 1, 0);
  auto byBlock = [&](AcDbEntity* entity) {
    entity->setColorIndex(0);
    append(db, blockId, entity, "0");
  };
  switch (kind) {
    case 0:  // raw: the outline
      byBlock(polyline({{0, 0}, {-0.6, 1}, {0.6, 1}}, true));
      break;
    case 1:  // finished: filled
      byBlock(new AcDbSolid(tip, left, right, right));
      break;
    case 2:  // half and half: the outline with its left half filled
      byBlock(polyline({{0, 0}, {-0.6, 1}, {0.6, 1}}, true));
      byBlock(new AcDbSolid(tip, left, top, top));
      break;
    default:  // top view: a circle with two opposite quarters filled
      byBlock(new AcDbCircle(AcGePoint3d(0, 0.5, 0), AcGeVector3d::kZAxis, 0.5));
      // Each quarter a fan of SOLIDs about the centre, three corners on the arc each: the
      // corners are stored 0, 1, 3, 2 around the outline, as the host's SOLID runs.
      for (const double start : {0.0, kPi}) {
        for (int piece = 0; piece < 3; ++piece) {
          auto onArc = [&](int step) {
            const double angle = start + (2 * piece + step) * kPi / 12;
            return AcGePoint3d(0.5 * std::cos(angle), 0.5 + 0.5 * std::sin(angle), 0);
          };
          byBlock(new AcDbSolid(AcGePoint3d(0, 0.5, 0), onArc(0), onArc(2), onArc(1)));
        }
      }
      byBlock(new AcDbLine(AcGePoint3d(-0.5, 0.5, 0), AcGePoint3d(0.5, 0.5, 0)));
      break;
  }
}

// The marks' dimension style: text 2.5 mm at 1:50, three decimals (the third raised), a comma
// as separator, red lines and texts in the colour that reads on either background.
AcDbObjectId addMarkStyle(AcDbDatabase& db) {
  AcDbDimStyleTable* table = nullptr;
  check(db.getDimStyleTable(table, AcDb::kForWrite) == Acad::eOk, "opening the dimension styles");
  if (table == nullptr) return {};
  auto* style = new AcDbDimStyleTableRecord();
  style->setName("TRV_LEVELS");
  style->setDimscale(50.0);
  style->setDimtxt(0.0025);
  style->setDimdec(3);
  style->setDimaltd(0);
  style->setDimdsep(',');
  style->setDimrnd(0.0);
  style->setDimlfac(1.0);
  style->setDimclrd(AcCmColor(1));
  style->setDimclrt(AcCmColor(7));
  AcDbTextStyleTable* texts = nullptr;
  if (db.getTextStyleTable(texts, AcDb::kForRead) == Acad::eOk) {
    AcDbObjectId standard;
    if (texts->getAt("Standard", standard) == Acad::eOk) style->setDimtxsty(standard);
    texts->close();
  }
  AcDbObjectId id;
  check(table->add(id, style) == Acad::eOk, "adding the marks' dimension style");
  style->close();
  table->close();
  return id;
}

struct MarkPlace {
  AcGePoint3d reference;
  AcGePoint3d symbol;
  TRV_CHoehenKote::KotenArt kind;
  TRV_CHoehenKote::Richtung direction;
  const char* prefix;
};

// The section: a strip footing, a wall and two slabs; the marks give the levels of their faces.
void addSection(AcDbDatabase& db) {
  const AcDbObjectId model = db.modelSpaceId();
  append(db, model, polyline({{-1.0, -1.6}, {1.4, -1.6}, {1.4, -1.1}, {-1.0, -1.1}}, true), "CONTOUR");
  append(db, model, polyline({{0, -1.1}, {0.3, -1.1}, {0.3, 2.6}, {0, 2.6}}, true), "CONTOUR");
  append(db, model, polyline({{0.3, -0.2}, {6.0, -0.2}, {6.0, 0.0}, {0.3, 0.0}}, true), "CONTOUR");
  append(db, model, polyline({{-0.5, 2.6}, {6.0, 2.6}, {6.0, 2.875}, {-0.5, 2.875}}, true), "CONTOUR");
  append(db, model, new AcDbLine(AcGePoint3d(-3, -0.6, 0), AcGePoint3d(-1.0, -0.6, 0)), "CONTOUR");
  append(db, model, new AcDbText(AcGePoint3d(-2.9, 3.4, 0), "SECTION A-A", AcDbObjectId::kNull, 0.2, 0.0),
         "TEXT");
}

void addMarks(AcDbDatabase& db, AcDbObjectId style) {
  // The zero line (height 0,000) on the ground floor slab's top face, heights growing upwards.
  auto* chain = new TRV_CHoehenKotenKette(AcGeVector3d::kXAxis, AcGePoint3d(0, 0, 0), 1.5707963267948966, 0.0);
  const AcDbObjectId chainId = append(db, db.modelSpaceId(), chain, "LEVELS");
  const MarkPlace places[] = {
      {{3.0, 0.0, 0}, {3.0, 0.0, 0}, TRV_CHoehenKote::kFertig, TRV_CHoehenKote::kUnten, ""},
      {{3.0, -0.2, 0}, {3.0, -0.2, 0}, TRV_CHoehenKote::kRoh, TRV_CHoehenKote::kOben, ""},
      {{4.5, 2.875, 0}, {4.5, 2.875, 0}, TRV_CHoehenKote::kHalbhalb, TRV_CHoehenKote::kUnten, ""},
      {{4.5, 2.6, 0}, {4.5, 2.6, 0}, TRV_CHoehenKote::kRoh, TRV_CHoehenKote::kOben, ""},
      // Beside the footing: symbols aside, joined to their faces by extension lines.
      {{1.4, -1.1, 0}, {2.2, -0.75, 0}, TRV_CHoehenKote::kRoh, TRV_CHoehenKote::kUnten, "UK "},
      {{-1.0, -1.6, 0}, {-2.4, -1.4, 0}, TRV_CHoehenKote::kRoh, TRV_CHoehenKote::kOben, "OK "},
      {{-2.0, -0.6, 0}, {-2.0, -0.6, 0}, TRV_CHoehenKote::kDraufsicht, TRV_CHoehenKote::kUnten, ""},
  };
  TRV_CHoehenKotenKette* opened = nullptr;
  check(acdbOpenObject(opened, chainId, AcDb::kForWrite) == Acad::eOk, "opening the chain");
  if (opened == nullptr) return;
  for (const MarkPlace& place : places) {
    auto* mark = new TRV_CHoehenKote(opened);
    mark->normal(AcGeVector3d::kZAxis);
    mark->refPoint(place.reference);
    mark->symbolBasePoint(place.symbol);
    mark->direction(place.direction);
    mark->dimStyle(style);
    mark->prefixText(place.prefix);
    mark->kind(place.kind);
    mark->setColorIndex(256);
    const AcDbObjectId id = append(db, db.modelSpaceId(), mark, "LEVELS");
    TRV_CHoehenKote* added = nullptr;
    if (acdbOpenObject(added, id, AcDb::kForRead) == Acad::eOk) {
      opened->add(*added);
      added->close();
    }
  }
  opened->close();
}

// The sheet "Layout1": an A3 sheet in millimetres with one viewport onto the section at 1:25,
// 40 mm of paper per metre, twice the size the marks were made for.
void addSheet(AcDbDatabase& db) {
  const AcDbObjectId paperId = framedSheet(db, "FRAME");
  if (paperId.isNull()) return;
  sheetViewport(db, paperId, AcGePoint3d(210, 155, 0), 380, 230, AcGePoint3d(1.5, 0.9, 0), 25);
  sheetTitle(db, paperId, "SECTION A-A 1:25");
}

// A drawing in metres at 1:50 whose marks carry proxy graphics for other viewers.
void buildElevationDrawing(AcDbDatabase& db) {
  check(trv_setScaleFacToSetup(1.0, &db) == Acad::eOk, "setting metres");
  check(trv_setDwgScaleToSetup(50.0, &db) == Acad::eOk, "setting the drawing scale");
  check(trv_setSaveProxyToSetup(true, &db) == Acad::eOk, "keeping proxy graphics");
  // Raised digits in full height: the chain's superscript flag, which every save takes anew
  // from this setting, stays as the chain was made.
  check(trv_setSmallMmToSetup(false, &db) == Acad::eOk, "raising digits in full height");
  addLayer(db, "CONTOUR", 7);
  addLayer(db, "TEXT", 3);
  addLayer(db, "LEVELS", 1);
  addLayer(db, "FRAME", 8);
  addLayer(db, "VIEWPORTS", 9);
  addSymbolBlock(db, "TRV_LevelMark_Raw", 0);
  addSymbolBlock(db, "TRV_LevelMark_Finished", 1);
  addSymbolBlock(db, "TRV_LevelMark_Half", 2);
  addSymbolBlock(db, "TRV_LevelMark_TopView", 3);
  addSection(db);
  addMarks(db, addMarkStyle(db));
  addSheet(db);
}

const SampleRegistration kSamples("TARPLAN165", {{"detailing-elevation-marks.dxf", buildElevationDrawing, nullptr}});

}  // namespace
