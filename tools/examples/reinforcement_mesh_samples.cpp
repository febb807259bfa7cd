// The mesh sample of the reinforcement module: mesh fields covering a rectangle and a polygon
// with rows of laid meshes, one editing a drawing mesh, a position-mark block with its arrows
// and a mesh line, a field of a drawing mesh with its labels and spacing chains and a field
// laid from a list mesh; a sheet shows them through three viewports.
#include <string>
#include <vector>

#include "AcDbLine.h"
#include "AcDbPolyline.h"
#include "AcDbText.h"
#include "HostDxfItemFiler.h"
#include "SvgRenderer.h"
#include "TRV_CAcMeshField.h"
#include "TRV_CAllLima.h"
#include "TRV_CDictParam.h"
#include "TRV_CDrawingMesh.h"
#include "TRV_CLimaData.h"
#include "TRV_CMesh.h"
#include "TRV_CMeshParam.h"
#include "TRV_CMeshPlaced.h"
#include "TRV_CMeshRow.h"
#include "TRV_CPolyMesh.h"
#include "TRV_CMeshStyle.h"
#include "sample_building.h"
#include "trv_meshstyles.h"
#include "trv_setupaccess.h"

namespace {

using namespace samples;

// The line kind of the parts of meshes outside a polygonal field, and its colour here.
constexpr int kExcessLine = 6;
constexpr Adesk::Int16 kExcessColor = 1;

AcDb::DxfCode code(int value) { return static_cast<AcDb::DxfCode>(value); }

// What the companion application lays out for a field.
struct FieldLook {
  std::vector<AcGePoint2d> outline;
  double width = 0.0;
  double length = 0.0;
  int layout[2] = {13, 13};
  int view = 0;
  int rectangular = 1;
  int rows = 1;
  // Sheets per row, each with its real length, width and label, and the mesh type of its own
  // when it is laid from another type than the field's.
  struct Sheet {
    double length;
    double width;
    const char* label;
    const char* ownType = nullptr;
    TRV_CNBEnums::KindOfMesh kind = TRV_CNBEnums::kStandardMesh;
    // Where the label block stands: the fraction of the sheet's diagonal, and how far to the
    // right of it.
    double labelDistance = 0.0;
    double labelAlong = 0.5;
  };
  std::vector<Sheet> sheets;
  // Where each row's labels stand (by row, then sheet; the fraction of the diagonal and the
  // distance to its right), when not where the sheets put them: beyond the field, clear of
  // what it shows.
  struct LabelAt {
    double along, distance;
  };
  std::vector<std::vector<LabelAt>> labelAt;
  std::vector<std::vector<AcGePoint2d>> holes;
  std::vector<TRV_CMPOSArrow> arrows;
  std::vector<std::vector<BV3CutMark>> cuts;
  std::vector<AcGeVector3d> lapVectors;
  bool drawingMesh = false;
  int dimensions = 0;
  std::vector<AcDbObjectId> meshLines;
  AcGePoint2d blockSize;
  // How far each sheet lies from the one before it in its row, and each row from the one
  // before: less than a sheet, so that they lap.
  double sheetStep = 0.0;
  double rowStep = 0.0;
};

// The mesh field has no setters for what the companion lays out: the companion writes it
// through the field's own record. The record is written here as the field files it, after the
// field's polyline part, and read back into the field.
bool fileField(TRV_CAcMeshField& field, const FieldLook& look) {
  HostDxfItemFiler out(AcDb::kFileFiler);
  field.AcDbPolyline::dxfOutFields(&out);
  out.writeString(AcDb::kDxfSubclass, "TRV_CAcMeshField");
  out.writeInt32(code(90), static_cast<Adesk::Int32>(TRV_CAcMeshField::kCurrentVersion));
  AcGePoint3d insert(look.outline.front().x, look.outline.front().y, 0.0);
  out.writePoint3d(code(10), insert);
  out.writeDouble(code(50), 0.0);
  out.writeDouble(code(40), look.width);
  out.writeDouble(code(40), look.length);
  const CString type("Q188A"), material("B500A");
  const double maxLength = 6.0, maxWidth = 2.35;
  TRV_CMesh mesh(&type, &material, &maxLength, &maxWidth);
  mesh.setType(type);
  mesh.setMaterial(material);
  mesh.dxfOutFields(&out);
  for (double lap : {0.3, 0.3}) out.writeDouble(code(40), lap);
  for (int value : {look.layout[0], look.layout[1], 0, look.view, 1}) out.writeInt32(code(90), value);
  out.writeBool(code(90), look.rectangular);
  out.writeInt16(code(70), 1);
  out.writeDouble(code(40), 1.0);
  out.writeInt16(code(70), -1);
  out.writeInt16(code(70), static_cast<Adesk::Int16>(look.arrows.size()));
  out.writeDouble(code(40), -3.4028234663852886e38);
  out.writeInt32(code(90), static_cast<Adesk::Int32>(look.arrows.size()));
  for (const TRV_CMPOSArrow& arrow : look.arrows) {
    out.writeDouble(code(40), arrow.m_Dist);
    out.writeDouble(code(40), arrow.m_Angle);
  }
  out.writeInt32(code(90), static_cast<Adesk::Int32>(look.cuts.size()));
  for (const std::vector<BV3CutMark>& row : look.cuts) {
    out.writeInt32(code(90), static_cast<Adesk::Int32>(row.size()));
    for (const BV3CutMark& mark : row) {
      out.writeInt16(code(70), static_cast<Adesk::Int16>(mark.m_DrawCut));
      out.writePoint3d(code(10), mark.m_PtCut);
    }
  }
  out.writeInt32(code(90), static_cast<Adesk::Int32>(look.lapVectors.size()));
  for (const AcGeVector3d& vector : look.lapVectors) out.writeVector3d(code(210), vector);
  out.writeString(code(1), GetDefaultName());
  out.writeDouble(code(40), 0.0);
  out.writeInt16(code(70), 1);
  out.writeDouble(code(40), look.blockSize.x);
  out.writeDouble(code(40), look.blockSize.y);
  out.writeInt32(code(90), look.rows);
  for (int i = 0; i < look.rows; ++i) {
    TRV_CMeshRow row(&field);
    row.setDisplacement(AcGeVector3d(0.0, i * look.rowStep, 0.0));
    if (!look.sheets.empty()) row.resize(static_cast<unsigned>(look.sheets.size()));
    for (int k = 0; k < row.getSize() && k < static_cast<int>(look.sheets.size()); ++k) {
      const FieldLook::Sheet& sheet = look.sheets[static_cast<std::size_t>(k)];
      const AcGeVector2d offset(k * look.sheetStep, 0.0);
      const std::size_t r = static_cast<std::size_t>(i), s = static_cast<std::size_t>(k);
      const FieldLook::LabelAt label = r < look.labelAt.size() && s < look.labelAt[r].size()
                                           ? look.labelAt[r][s]
                                           : FieldLook::LabelAt{sheet.labelAlong, sheet.labelDistance};
      row[k]->initGeoPL(&offset, &sheet.length, &sheet.width, &label.along, nullptr, &label.distance);
      row[k]->setLabelSubLabel({sheet.label, ""});
      if (sheet.ownType != nullptr) {
        auto* own = new TRV_CMesh(nullptr, nullptr, nullptr, nullptr, nullptr, &sheet.kind);
        own->setType(sheet.ownType);
        own->setMaterial("B500A");
        row[k]->setOwnMesh(own);
      }
    }
    row.dxfOutFields(&out);
  }
  out.writeBool(code(90), 0);
  out.writeString(code(1), "");
  out.writeInt16(code(70), look.drawingMesh ? 1 : 0);
  if (look.drawingMesh) {
    TRV_CDrawingMesh drawing(&field);
    drawing.setName("LM-1");
    drawing.dxfOutFields(&out);
  }
  out.writeBool(code(290), 1);
  out.writeBool(code(290), look.dimensions > 0 ? 1 : 0);
  out.writeInt16(code(70), static_cast<Adesk::Int16>(look.dimensions));
  for (int i = 0; i < look.dimensions; ++i) {
    TRV_CPosZMDim position;
    position.m_Direction = i;
    position.dxfOutFields(&out);
  }
  TRV_CPolyMesh polygon;
  for (const std::vector<AcGePoint2d>& outline : look.holes) {
    auto* hole = new AcDbPolyline();
    for (unsigned int i = 0; i < outline.size(); ++i) hole->addVertexAt(i, outline[i]);
    hole->setClosed(true);
    polygon.addHole(hole);
  }
  polygon.dxfOutFields(&out);
  out.writeInt32(code(90), static_cast<Adesk::Int32>(look.meshLines.size()));
  for (const AcDbObjectId& id : look.meshLines) out.writeObjectId(code(330), id);
  out.writeInt32(code(90), 1);
  out.writeObjectId(code(330), AcDbObjectId());
  for (double distance : {0.5, 0.5}) out.writeDouble(code(40), distance);
  double oldDistance = 0.0;
  out.writeBinaryChunk(code(310), {8, reinterpret_cast<char*>(&oldDistance)});
  out.writeInt32(code(90), 12345663);
  out.rewind();
  return field.dxfInFields(&out) == Acad::eOk;
}

AcDbObjectId addField(AcDbDatabase& db, const FieldLook& look) {
  auto* field = new TRV_CAcMeshField();
  for (unsigned int i = 0; i < look.outline.size(); ++i) {
    if (i < 2)
      field->setPointAt(i, look.outline[i]);
    else
      field->addVertexAt(i, look.outline[i]);
  }
  field->setClosed(look.outline.size() > 2);
  check(fileField(*field, look), "laying out a mesh field");
  return append(db, db.modelSpaceId(), field, "MESHES");
}

// A drawing mesh of the editor: its bars go into the set they run in, as a list mesh takes them.
TRV_CDrawingMesh* drawingMesh(const char* name, const std::vector<TRV_CPtsDiam>& bars) {
  TRV_CAcMeshField editor;
  const TRV_CNBEnums::KindOfMesh kind = TRV_CNBEnums::kListMesh;
  editor.initMesh(TRV_CMesh(nullptr, nullptr, nullptr, nullptr, nullptr, &kind));
  auto* mesh = new TRV_CDrawingMesh(&editor);
  mesh->setName(name);
  mesh->setUsedFlag(true);
  for (const TRV_CPtsDiam& bar : bars) check(mesh->addBar(bar) == 1, "adding a bar to a drawing mesh");
  mesh->setMeshField(nullptr);
  return mesh;
}

TRV_CPtsDiam meshBar(double x0, double y0, double x1, double y1, double diameter) {
  TRV_CPtsDiam bar;
  bar.m_Start.set(x0, y0, 0.0);
  bar.m_End.set(x1, y1, 0.0);
  bar.m_Diameter = diameter;
  return bar;
}

// Bars along y at x = first + i * spacing, then bars along x at y = first + i * spacing.
void addBars(std::vector<TRV_CPtsDiam>& bars, int set, int count, double first, double spacing, double length,
             double diameter) {
  for (int i = 0; i < count; ++i) {
    const double at = first + i * spacing;
    bars.push_back(set == 0 ? meshBar(at, 0, at, length, diameter) : meshBar(0, at, length, at, diameter));
  }
}

// The companion shows a sheet's single bars through the sheet's record: the flag follows its
// displacement, size, labels, multiplier and text.
void showSingleBars(TRV_CMeshPlaced& sheet) {
  HostDxfItemFiler out(AcDb::kFileFiler);
  sheet.dxfOutFields(&out);
  std::vector<HostDxfItem> items = out.items();
  items[7].integer = 1;
  HostDxfItemFiler in(AcDb::kFileFiler);
  for (const HostDxfItem& item : items) in.appendItem(item);
  in.rewind();
  long version = TRV_CAcMeshField::kCurrentVersion;
  check(sheet.dxfInFields(&in, sheet.getMeshRowNc(), version) == Acad::eOk && sheet.singleBarsDrawn() != 0,
        "showing the bars of a sheet");
}

// The field's mesh type becomes one of the list-mesh store, and its first sheet shows its bars.
void layFromStore(AcDbObjectId id, const char* type, TRV_CNBEnums::KindOfMesh kind,
                  double length, double width, bool dimensions) {
  AcDbObject* object = nullptr;
  check(acdbOpenObject(object, id, AcDb::kForWrite) == Acad::eOk, "opening a mesh field");
  if (auto* field = TRV_CAcMeshField::cast(object)) {
    const CString name(type), material("B500A");
    TRV_CMesh mesh(&name, &material, &length, &width, nullptr, &kind);
    mesh.setType(name);
    mesh.setMaterial(material);
    field->initMesh(mesh);
    field->setDrawZMDim(dimensions ? 1 : 0);
    showSingleBars(*(*field)[0][0]);
  }
  if (object != nullptr) object->close();
}

// The field edits a drawing mesh of its own: it shows the mesh's bars over its sheets.
void editDrawingMesh(AcDbObjectId id) {
  std::vector<TRV_CPtsDiam> bars;
  addBars(bars, 0, 12, 0.25, 0.5, 4.7, 0.010);
  addBars(bars, 1, 9, 0.35, 0.5, 6.0, 0.008);
  AcDbObject* object = nullptr;
  check(acdbOpenObject(object, id, AcDb::kForWrite) == Acad::eOk, "opening a mesh field");
  if (auto* field = TRV_CAcMeshField::cast(object)) field->setDrawingMesh(drawingMesh("LM-1", bars));
  if (object != nullptr) object->close();
}

// A drawing-mesh field with two runs of bars along its length of different diameters and bars
// across it at 0.15 from edges 0.05 away, labelled and chained; and a field laid from a list
// mesh, whose bars follow from its parameter set. Both types live in the drawing's list-mesh
// store.
void addDrawingAndListMeshFields(AcDbDatabase& db) {
  TRV_CAllLima& store = TRV_CMeshParam::instanceNc(&db)->getAllLimaNc();
  std::vector<TRV_CPtsDiam> bars;
  addBars(bars, 0, 5, 0.2, 0.4, 0.7, 0.010);
  addBars(bars, 0, 5, 2.2, 0.4, 0.7, 0.008);
  addBars(bars, 1, 5, 0.05, 0.15, 4.0, 0.006);
  store.addZeimaData(drawingMesh("ZM-1", bars));

  FieldLook drawn;
  drawn.outline = {{19, -9}, {23, -9}, {23, -8.3}, {19, -8.3}};
  drawn.width = 4.0;
  drawn.length = 0.7;
  drawn.layout[0] = drawn.layout[1] = 0;
  // The label block stands below the chain along the field, clear of the bars.
  drawn.sheets = {{0.7, 4.0, "5", nullptr, TRV_CNBEnums::kStandardMesh, 1.2}};
  const AcDbObjectId drawnId = addField(db, drawn);
  layFromStore(drawnId, "ZM-1", TRV_CNBEnums::kDrawingMesh, 0.7, 4.0, true);
  // The user moved the edge spacings of the short side's chain off the bars with their grips.
  std::vector<TRV_CPosZMDim> places(9);
  places[6].m_TextShift.set(0.0, -0.3, 0.0);
  places[8].m_TextShift.set(0.0, 0.3, 0.0);
  AcDbObject* object = nullptr;
  check(acdbOpenObject(object, drawnId, AcDb::kForWrite) == Acad::eOk, "opening a mesh field");
  if (auto* field = TRV_CAcMeshField::cast(object)) field->setDrawZMDim(places);
  if (object != nullptr) object->close();

  TRV_CLimaData list;
  list.setName("LM-2");
  list.setLaengsMaxLaenge(3.0);
  list.setLaengsAbstand(0.15);
  list.setLaengsDurchmesser(8.0);
  list.setLaengsAbstandAnfang(0.075);
  list.setLaengsAbstandEnde(0.075);
  list.setLaengsRandDurchmesser(10.0);
  list.setLaengsAnzahlAnfang(2);
  list.setLaengsAnzahlEnde(2);
  list.setQuerMaxLaenge(2.0);
  list.setQuerAbstand(0.25);
  list.setQuerDurchmesser(6.0);
  list.setQuerAbstandAnfang(0.125);
  list.setQuerAbstandEnde(0.125);
  store.addLimaData(list);
  FieldLook listed;
  listed.outline = {{19, -4.5}, {21, -4.5}, {21, -1.5}, {19, -1.5}};
  listed.width = 2.0;
  listed.length = 3.0;
  listed.layout[0] = listed.layout[1] = 0;
  // The label block stands beside the field, clear of its bars.
  listed.sheets = {{3.0, 2.0, "6", nullptr, TRV_CNBEnums::kStandardMesh, 2.4}};
  layFromStore(addField(db, listed), "LM-2", TRV_CNBEnums::kListMesh, 3.0, 2.0, false);

  // The holder through which the mesh parameters, and so the store, are filed.
  AcDbDictionary* holders = namedDictionary(db, "TRV_MSPARAMDICT");
  addToDictionary(holders, "TRV_MSPARAMETERS", new TRV_CDictParam());
}

// An L-shaped polygonal field with a hole in its free arm and cut marks: two rows of two
// sheets, the second of each laid from a heavier catalogue mesh, lapping side by side. The
// upper row's second sheet sticks out of the field, and that excess part draws in the
// style's excess line, red here so that it stands apart from the sheets inside.
void addPolygonalField(AcDbDatabase& db) {
  if (TRV_CMeshStyle* shared = get_MeshStyleObj(GetDefaultName(), &db)) {
    TRV_CMeshStyle* style = nullptr;
    if (acdbOpenObject(style, shared->objectId(), AcDb::kForWrite) == Acad::eOk) {
      TRV_CStyleLine excess = style->getMSLine(kExcessLine);
      excess.m_Color = kExcessColor;
      style->setMSLine(kExcessLine, excess);
      style->close();
    }
  }
  FieldLook polygon;
  polygon.outline = {{8, 0}, {16, 0}, {16, 3}, {12, 3}, {12, 7}, {8, 7}};
  polygon.width = 8.0;
  polygon.length = 7.0;
  polygon.layout[0] = polygon.layout[1] = 12;
  polygon.rectangular = 0;
  polygon.rows = 2;
  polygon.sheets = {{3.2, 2.35, "1"}, {3.2, 2.35, "3", "Q257A"}};
  polygon.sheetStep = 2.05;
  polygon.rowStep = 2.9;
  polygon.holes = {{{13.5, 1}, {14.5, 1}, {14.5, 2}, {13.5, 2}}};
  // The laps between the sheets of each row are labelled up the lap, off the start of the
  // second sheet's diagonal.
  polygon.lapVectors = {AcGeVector3d(0.0, 0.6, 0.0), AcGeVector3d(0.0, 0.6, 0.0)};
  polygon.cuts = {{BV3CutMark{1, AcGePoint3d(12, 3, 0)}}, {}, {BV3CutMark{0, AcGePoint3d(16, 2.35, 0)}}};
  addField(db, polygon);
}

// The sheet "Layout1", A2: the polygonal field and the position mark at 1:50, the laid rows with
// their side view at 1:50 through a viewport turned by 30 degrees, and the drawing mesh at 1:25
// with its dimension chains apart, so that the labels are seen turned and at another scale.
// The mesh labels keep the paper size of the drawing's scale in every view and stand where
// the drawing's scale puts them, so the turned view keeps that scale; each viewport shows its
// fields whole.
void addMeshLayout(AcDbDatabase& db) {
  addLayer(db, "VIEWPORTS", 9);
  const AcDbObjectId paperId = framedSheet(db, nullptr, 594, 420);
  if (paperId.isNull()) return;
  sheetViewport(db, paperId, AcGePoint3d(205, 337, 0), 390, 150, AcGePoint3d(17.0, 3.6, 0), 50);
  sheetViewport(db, paperId, AcGePoint3d(130, 131, 0), 240, 226, AcGePoint3d(4.465, -7.965, 0), 50,
                AcGeVector3d::kZAxis, -30.0 * 3.14159265358979323846 / 180.0);
  sheetViewport(db, paperId, AcGePoint3d(437, 183, 0), 234, 124, AcGePoint3d(21.2, -8.65, 0), 25);
  sheetTitle(db, paperId, "MESH FIELDS 1:50", 10, 250);
  sheetTitle(db, paperId, "LAID MESHES TURNED BY 30 DEGREES 1:50", 10, 6);
  sheetTitle(db, paperId, "DRAWING MESH 1:25", 320, 109);
}

// A user saves a drawing the host has shown: as the fields draw, they number their laid meshes
// with the bar marks and settle which lines each label shows, and keep both. Shown once, the
// drawing's records and the proxy graphics written from them hold what its picture shows.
void showModelSpace(AcDbDatabase& db) {
  std::string picture, error;
  check(renderLayoutSvg(db, "Model", picture, error), "showing the model space");
}

// A slab in metres at 1:50: a rectangle covered by two rows of meshes, some laid from a list
// mesh, with a drawing mesh; an L-shaped polygonal field with a hole, an excess part and cut
// marks, some sheets of another catalogue type; and a position-mark block for a third field;
// and a sheet that shows them through a viewport at another scale and a turned one.
void buildMeshDrawing(AcDbDatabase& db) {
  check(trv_setScaleFacToSetup(1.0, &db) == Acad::eOk, "setting metres");
  // Set up at the scale of the sheet's main viewport.
  check(trv_setDwgScaleToSetup(50.0, &db) == Acad::eOk, "setting the drawing scale");
  addLayer(db, "TEXT", 3);
  addLayer(db, "MESHES", 4);
  init_MeshStyle(&db);
  check(get_MeshStyleObj(GetDefaultName(), &db) != nullptr, "creating the mesh styles");
  append(db, db.modelSpaceId(), new AcDbText(AcGePoint3d(0, 11, 0), "MESH FIELDS", AcDbObjectId::kNull, 0.5, 0.0),
         "TEXT");

  FieldLook rectangle;
  rectangle.outline = {{0, 0}, {6, 0}, {6, 4.7}, {0, 4.7}};
  rectangle.width = 6.0;
  rectangle.length = 4.7;
  rectangle.layout[0] = rectangle.layout[1] = 0;
  rectangle.rows = 2;
  // The shorter sheets are laid from a list mesh.
  // Each row runs across the field, the list-mesh sheet lapping the first; the second row
  // lies beside the first. The longer sheets' labels stand back from the laps' lengths.
  rectangle.sheets = {{2.35, 4.0, "1", nullptr, TRV_CNBEnums::kStandardMesh, 0.0, 0.3},
                      {2.35, 2.3, "2", "LM-1", TRV_CNBEnums::kListMesh}};
  rectangle.sheetStep = 3.7;
  rectangle.rowStep = 2.35;
  rectangle.lapVectors = {AcGeVector3d(0.0, 0.3, 0.0)};
  rectangle.drawingMesh = true;
  // The drawing mesh's bars cover the field: its labels stand two left of it and two above it,
  // out of the turned view of the laid meshes below.
  rectangle.labelAt = {{{-0.6, 0.0}, {0.706, -5.63}}, {{-0.6, 0.0}, {0.8, -2.0}}};
  rectangle.dimensions = 2;
  editDrawingMesh(addField(db, rectangle));

  addPolygonalField(db);

  // Two rows of like catalogue sheets laid with laps, labelled as one per row, with their lap
  // lengths; and the same slab cut, seen from the side. The rows lap by 0.30, wide enough for
  // the label that reads across the lap.
  FieldLook laid;
  laid.outline = {{0, -9}, {9, -9}, {9, -4.6}, {0, -4.6}};
  laid.width = 9.0;
  laid.length = 4.4;
  laid.layout[0] = laid.layout[1] = 0;
  laid.rows = 2;
  laid.sheets = {{2.35, 3.2, "1"}, {2.35, 3.2, "1"}, {2.35, 3.2, "1"}};
  laid.sheetStep = 2.9;
  laid.rowStep = 2.05;
  // The lap between the rows is labelled along the lap, off the start of the upper row's diagonal
  // (the labels take their offsets in the order they are drawn: the rows' laps, then the rows').
  laid.lapVectors = {AcGeVector3d(0.0, 0.0, 0.0), AcGeVector3d(0.0, 0.0, 0.0), AcGeVector3d(1.5, 0.0, 0.0)};
  addField(db, laid);
  FieldLook side = laid;
  side.outline = {{0, -11}, {9, -11}, {9, -10.5}, {0, -10.5}};
  side.view = 2;
  side.rows = 1;
  side.lapVectors.clear();
  addField(db, side);

  // A field elsewhere on the slab stands for itself as a position mark, its mesh line drawn
  // across its lower arrow, clear of the mark's label.
  const AcDbObjectId line = append(
      db, db.modelSpaceId(), new AcDbLine(AcGePoint3d(19.27, 2.47, 0), AcGePoint3d(20.47, 1.27, 0)), "MESHES");
  FieldLook mark;
  mark.outline = {{21, 3}, {21, 3}};
  mark.view = TRV_CNBEnums::kMPOS;
  mark.arrows = {TRV_CMPOSArrow{1.5, 0.7853981633974483}, TRV_CMPOSArrow{2.0, 3.9269908169872414}};
  mark.meshLines = {line};
  mark.blockSize = AcGePoint2d(1.2, 0.6);
  mark.sheets = {{6.0, 2.35, "4", nullptr, TRV_CNBEnums::kStandardMesh, 0.4}};
  addField(db, mark);

  addDrawingAndListMeshFields(db);
  addMeshLayout(db);
  showModelSpace(db);
}

const SampleRegistration kSamples("RIRIZURA165", {{"reinforcement-meshes.dxf", buildMeshDrawing, nullptr}});

}  // namespace
