// The samples of the reinforcement module: a drawing with its settings (parameters, styles,
// the list-mesh store) and one with bar marks, their views, additions, tables, grid and layings.
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "AcDbExtents.h"
#include "AcDbSymbolTableRecord.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbText.h"
#include "AcDbViewport.h"
#include "HostDxfItemFiler.h"
#include "HostRecordingDraw.h"
#include "TRV_CAllLima.h"
#include "TRV_CBMGrid.h"
#include "TRV_CBarMark.h"
#include "TRV_CDictParam.h"
#include "TRV_CLimaData.h"
#include "TRV_CMesh.h"
#include "TRV_CMeshParam.h"
#include "TRV_CMeshPlaced.h"
#include "TRV_CMeshStyle.h"
#include "TRV_CPM.h"
#include "TRV_CRcBMStVar.h"
#include "TRV_CRcBMView.h"
#include "TRV_CRcBending.h"
#include "TRV_CRcCoupling.h"
#include "TRV_CRcParam.h"
#include "TRV_CRcSLView.h"
#include "TRV_CRcStyle.h"
#include "TRV_CSpiralData.h"
#include "TRV_CStliTab.h"
#include "reinforcement_sample_layings.h"
#include "sample_building.h"
#include "trv_meshstyles.h"
#include "trv_rcstyles.h"
#include "trv_setupaccess.h"
#include "trv_shapebuilders.h"

namespace {

using namespace samples;

struct LineLook {
  int kind;
  const char* linetype;
  Adesk::Int16 color;
  AcDb::LineWeight weight;
  double length;  // kTrvUnsetDouble: none
};

struct TextLook {
  int kind;
  const char* textstyle;
  Adesk::Int16 color;
  double height;
  AcDb::LineWeight weight;
};

TRV_CStyleLine lineOf(TRV_CStyleLine line, const LineLook& look) {
  line.m_Linetype = look.linetype;
  line.m_Color = look.color;
  line.m_LineWeight = look.weight;
  line.m_Length = look.length;
  return line;
}

TRV_CStyleText textOf(TRV_CStyleText text, const TextLook& look) {
  text.m_Textstyle = look.textstyle;
  text.m_Color = look.color;
  text.m_Height = look.height;
  text.m_LineWeight = look.weight;
  return text;
}

// The reinforcement style has no setter for its text kinds: the companion application writes
// them through the style's own record. Its DXF form is written to a filer, the text records
// are changed in place (each is text style, height, colour, factor, lineweight, after the
// header and the line records) and the record is read back.
bool setRcTexts(TRV_CRcStyle& style, const std::vector<TextLook>& looks) {
  HostDxfItemFiler out;
  if (style.dxfOutFields(&out) != Acad::eOk) return false;
  std::vector<HostDxfItem> items = out.items();
  std::size_t subclass = 0;
  while (subclass < items.size() && !(items[subclass].code == 100 && items[subclass].bytes == "TRV_CRcStyle"))
    ++subclass;
  constexpr std::size_t kHeaderItems = 9;  // marker, version, layer, three enums, two texts, a flag
  constexpr std::size_t kLineItems = 4;
  constexpr std::size_t kTextItems = 5;
  const std::size_t texts = subclass + kHeaderItems + kLineItems * TRV_CRcEnums::kNrOfLines;
  for (const TextLook& look : looks) {
    const std::size_t at = texts + kTextItems * look.kind;
    if (at + kTextItems > items.size() || items[at].code != 1 || items[at + 1].code != 40 ||
        items[at + 2].code != 70 || items[at + 4].code != 70)
      return false;
    items[at].bytes = look.textstyle;
    items[at + 1].coordinates[0] = look.height;
    items[at + 2].integer = look.color;
    items[at + 4].integer = look.weight;
  }
  HostDxfItemFiler in;
  for (const HostDxfItem& item : items)
    if (in.appendItem(item) != Acad::eOk) return false;
  return style.dxfInFields(&in) == Acad::eOk;
}

// The standard reinforcement style with its own look for some line and text kinds.
void addRcStyle(AcDbDatabase& db) {
  auto* style = new TRV_CRcStyle();
  const std::vector<LineLook> lines = {
      {TRV_CRcEnums::kLnBarPolyline, "CONTINUOUS", 1, AcDb::kLnWt050, kTrvUnsetDouble},
      {TRV_CRcEnums::kLnAcuteArcs, "DASHED", 3, AcDb::kLnWt025, kTrvUnsetDouble},
      {TRV_CRcEnums::kLnFrameWithBarMark, "CONTINUOUS", 5, AcDb::kLnWt018, kTrvUnsetDouble},
      {TRV_CRcEnums::kLnCutDisplay, "HIDDEN", 6, AcDb::kLnWt035, 2.0},
      {TRV_CRcEnums::kLnLayingLine, "CENTER", 4, AcDb::kLnWt070, kTrvUnsetDouble},
      {TRV_CRcEnums::kLnArrowToBarMark, "CONTINUOUS", 7, AcDb::kLnWt035, 3.0},
  };
  for (const LineLook& look : lines) style->setRcLine(look.kind, lineOf(style->getRcLine(look.kind), look));
  const std::vector<TextLook> texts = {
      {TRV_CRcEnums::kTxLabel, "ROMANS", 1, 5.0, AcDb::kLnWt035},
      {TRV_CRcEnums::kTxNrDiamType0, "ITALIC", 5, 3.5, AcDb::kLnWtByLwDefault},
      {TRV_CRcEnums::kTxAddition, "ROMANS", 3, 2.5, AcDb::kLnWtByLwDefault},
      {TRV_CRcEnums::kTxLapLength, "ITALIC", 6, 3.0, AcDb::kLnWt025},
  };
  check(setRcTexts(*style, texts), "setting the text kinds of the reinforcement style");
  addToDictionary(namedDictionary(db, kTrvRcStyleDictionary), GetDefaultRcName(), style);
}

// The five standard mesh styles, created on demand; "STANDARD" gets its own look for some kinds.
void addMeshStyles(AcDbDatabase& db) {
  init_MeshStyle(&db);
  const TRV_CMeshStyle* found = get_MeshStyleObj(GetDefaultName(), &db);
  check(found != nullptr, "creating the mesh styles");
  TRV_CMeshStyle* style = nullptr;
  if (!found || acdbOpenObject(style, found->objectId(), AcDb::kForWrite) != Acad::eOk) return;
  const std::vector<LineLook> lines = {
      {TRV_CMSEnums::kLnMesh0, "CONTINUOUS", 1, AcDb::kLnWt035, kTrvUnsetDouble},
      {TRV_CMSEnums::kLnDiag0, "DASHED", 8, AcDb::kLnWt018, kTrvUnsetDouble},
      {TRV_CMSEnums::kLnFieldOutline, "CENTER", 3, AcDb::kLnWt050, kTrvUnsetDouble},
      {TRV_CMSEnums::kLnSectionArrow, "CONTINUOUS", 5, AcDb::kLnWt025, 4.0},
  };
  for (const LineLook& look : lines) style->setMSLine(look.kind, lineOf(style->getMSLine(look.kind), look));
  const std::vector<TextLook> texts = {
      {TRV_CMSEnums::kTxPos0, "ROMANS", 1, 5.0, AcDb::kLnWt035},
      {TRV_CMSEnums::kTxType0, "ITALIC", 3, 3.0, AcDb::kLnWtByLwDefault},
      {TRV_CMSEnums::kTxLapLength0, "ROMANS", 6, 2.5, AcDb::kLnWtByLwDefault},
  };
  for (const TextLook& look : texts) style->setMSText(look.kind, textOf(style->getMSText(look.kind), look));
  style->close();
}

void setRcParams(AcDbDatabase& db) {
  TRV_CRcParam* params = TRV_CRcParam::instanceNc(&db);
  params->setPrefix("P");
  params->setCountVar("1");
  params->setPrefixSub(".");
  params->setMaxBarLength(14.0);
  params->setLayDist(0.25);
  params->setBMGridCell(AcGePoint2d(5.0, 3.0));
  params->setCPRMSupplyLength(12.0);
  params->setArrowUpdate(1);
  // A new drawing computes distribution bars the changed way from the start.
  params->setVEOptimizeNew();
  // Places the holder object in the working database, which is db.
  params->init();
}

// The laid mesh that uses the list mesh. A list mesh is written to a file only while a laid
// mesh of the drawing uses it; the mesh-field entities that own laid meshes are not part of
// this module, so the sheet is registered with the drawing's position manager for the save,
// as a mesh field registers its sheets.
TRV_CMeshPlaced& listMeshSheet() {
  static TRV_CMeshPlaced sheet;
  return sheet;
}

void setMeshParams(AcDbDatabase& db) {
  TRV_CMeshParam* params = TRV_CMeshParam::instanceNc(&db);
  params->setPrefix("M");
  params->setCountVar("1");
  params->setSteelGrade("B500A");
  params->setMeshGrade("B500A");
  params->setConcreteGrade("C30/37");
  params->setConcreteLapLength(0.5);
  params->setMuMScale(50.0);
  params->setInitDone();

  TRV_CLimaData mesh;
  mesh.setName("LM-1");
  mesh.setLaengsMaxLaenge(6.0);
  mesh.setLaengsAbstand(0.15);
  mesh.setLaengsDurchmesser(8.0);
  mesh.setLaengsAbstandAnfang(0.075);
  mesh.setLaengsAbstandEnde(0.075);
  mesh.setLaengsRandDurchmesser(10.0);
  mesh.setLaengsAnzahlAnfang(2);
  mesh.setLaengsAnzahlEnde(2);
  mesh.setQuerMaxLaenge(2.35);
  mesh.setQuerAbstand(0.25);
  mesh.setQuerDurchmesser(6.0);
  mesh.setQuerAbstandAnfang(0.125);
  mesh.setQuerAbstandEnde(0.125);
  mesh.setAppendix("slab edge");
  TRV_CAllLima& store = params->getAllLimaNc();
  store.addLimaData(mesh);

  // A standard mesh of the catalogue that the drawing uses travels with it.
  const double distance[2] = {0.15, 0.15};
  const short edgeBars[2] = {0, 0};
  const double edgeDistance[2] = {0.0, 0.0};
  const double overhang[2] = {0.125, 0.125};
  TRV_CStliTab::instance()->addMesh(TRV_STLI("Q188A", 6.0, 2.35, 41.7, 6.0, 2.35, 0.3, 0.3, 0, 6.0, 6.0, 0,
                                             distance, edgeBars, 0.0, edgeDistance, overhang,
                                             TRV_CNBEnums::kStandardMesh));
  store.addUsedStdMesh("Q188A");

  TRV_CMeshPlaced& sheet = listMeshSheet();
  sheet.setLabelSubLabel({"M1", ""});
  auto* type = new TRV_CMesh();
  type->setType(mesh.getName());
  sheet.setOwnMesh(type);
  trv_getPM()->add(&sheet);

  // The holder through which the parameters are filed.
  AcDbDictionary* holders = namedDictionary(db, "TRV_MSPARAMDICT");
  addToDictionary(holders, "TRV_MSPARAMETERS", new TRV_CDictParam());
}

// The entries of the named-objects dictionary's entry `name`, joined by commas.
std::string entryNames(AcDbDatabase& db, const char* name) {
  std::string names;
  AcDbDictionary* dictionary = namedDictionary(db, name);
  if (dictionary == nullptr) return names;
  std::unique_ptr<AcDbDictionaryIterator> it(dictionary->newIterator());
  for (; it && !it->done(); it->next()) names += (names.empty() ? "" : ", ") + std::string(it->name());
  dictionary->close();
  return names;
}

// The settings sheet: the parameters, the list meshes and the catalogue meshes the drawing
// holds, read back from their objects, and the styles, whose looks their legends show.
void addSettingsListing(AcDbDatabase& db) {
  const TRV_CRcParam* rc = TRV_CRcParam::instanceNc(&db);
  TRV_CMeshParam* mesh = TRV_CMeshParam::instanceNc(&db);
  auto text = [](const CString& value) { return static_cast<const char*>(value); };
  std::vector<std::string> lines = {
      "Reinforcement parameters:",
      listed("Bar marks numbered %s%s, sub-marks after \"%s\"", text(rc->getPrefix()), text(rc->getCountVar()),
             text(rc->getPrefixSub())),
      listed("Longest bar %.2f m, laying distance %.2f m", rc->getMaxBarLength(), rc->getLayDist()),
      listed("Bar-mark grid cell %.2f x %.2f m", rc->getBMGridCell().x, rc->getBMGridCell().y),
      listed("Running metres supplied in %.2f m bars", rc->getCPRMSupplyLength()),
      "Mesh parameters:",
      listed("Meshes numbered %s%s", text(mesh->getPrefix()), text(mesh->getCountVar())),
      listed("Steel %s, meshes %s, concrete %s", text(mesh->getSteelGrade(&db)), text(mesh->getMeshGrade(&db)),
             text(mesh->getConcreteGrade(&db))),
      listed("Lap length in concrete %.2f m, mesh drawings at 1:%.0f", mesh->getConcreteLapLength(),
             mesh->getMuMScale()),
      "List meshes:"};
  CStringArray names;
  mesh->getAllLima().getLimaNames(names);
  for (int i = 0; i < names.GetSize(); ++i) {
    TRV_CLimaData lima;
    if (!mesh->getAllLima().getLimaData(names[i], lima)) continue;
    lines.push_back(listed("%s (%s): %.2f x %.2f m", text(lima.getName()), text(lima.getAppendix()),
                           lima.getLaengsMaxLaenge(), lima.getQuerMaxLaenge()));
    lines.push_back(listed("  along: %%%%c%.0f at %.3f m, edges %%%%c%.0f", lima.getLaengsDurchmesser(),
                           lima.getLaengsAbstand(), lima.getLaengsRandDurchmesser()));
    lines.push_back(listed("  across: %%%%c%.0f at %.3f m", lima.getQuerDurchmesser(), lima.getQuerAbstand()));
  }
  lines.push_back("Catalogue meshes used:");
  for (const CString& used : mesh->getAllLima().getUsedStdMeshes()) lines.push_back(text(used));
  lines.push_back("Styles (see their legends):");
  lines.push_back("Reinforcement: " + entryNames(db, kTrvRcStyleDictionary));
  lines.push_back("Mesh: " + entryNames(db, kTrvMeshStyleDictionary));
  listingSheet(db, "REINFORCEMENT SETTINGS", lines);
}

// A drawing in metres at 1:100 with the settings of the reinforcement module: the
// reinforcement parameters, a reinforcement style, the mesh styles, the mesh parameters and
// the list-mesh store.
void buildReinforcementDrawing(AcDbDatabase& db) {
  check(trv_setScaleFacToSetup(1.0, &db) == Acad::eOk, "setting metres");
  check(trv_setDwgScaleToSetup(100.0, &db) == Acad::eOk, "setting the drawing scale");
  addLayer(db, "TEXT", 3);
  addLinetype(db, "DASHED", "Dashed __ __ __", 0.75);
  addLinetype(db, "HIDDEN", "Hidden _ _ _ _", 0.375);
  addLinetype(db, "CENTER", "Center ____ _ ____", 2.0);
  addTextStyle(db, "ROMANS", "romans.shx", 0.8, 0.0);
  addTextStyle(db, "ITALIC", "italic.shx", 1.0, 15.0 * 3.14159265358979323846 / 180.0);
  append(db, db.modelSpaceId(),
         new AcDbText(AcGePoint3d(0, 0, 0), "REINFORCEMENT SETTINGS", AcDbObjectId::kNull, 0.5, 0.0), "TEXT");
  setRcParams(db);
  addRcStyle(db);
  addMeshStyles(db);
  setMeshParams(db);
  addSettingsListing(db);
}

// Where the bar sample puts things, in metres of model space, laid out compactly for the
// drawing's scale 1:25, where a text 3.5 mm high is 0.0875 m. The upper viewport shows the marks
// at 1:25; the lower one, turned, the long bar "6" at 1:100: each label, dimension and table
// clear of the others at its viewport's scale, as a detailer lays out a sheet.
namespace plan {
// The marks "1" to "5" in two rows, the long bar "6" below them.
const AcGePoint3d kMark[] = {{0.9, 4.5, 0.0}, {2.3, 4.5, 0.0}, {5.0, 5.0, 0.0},
                             {7.4, 2.5, 0.0}, {12.6, 1.0, 0.0}, {0.0, -14.0, 0.0}};
const AcGePoint3d kTitle(0.0, 5.8, 0.0);
// Mark "7" and its table to the right of its view.
const AcGePoint3d kMark7(8.6, 5.0, 0.0);
const AcGePoint3d kTable7(10.9, 5.6, 0.0);
// The stirrup "8" in the cell of its grid, its copy and the copy of "3" in the row below.
const AcGePoint3d kGrid(0.0, 2.9, 0.0);
const AcGePoint3d kStirrup(1.2, 1.0, 0.0);
const AcGePoint3d kStirrupCopy(4.9, 1.0, 0.0);
const AcGePoint3d kCopy3(8.7, 2.2, 0.0);
const AcGeVector3d kStirrupBlock(0.3, 0.8, 0.0);
// The centres of what each viewport shows.
const AcGePoint3d kUpperView(7.0, 2.85, 0.0);
const AcGePoint3d kLowerView(5.5, -13.5, 0.0);
// The layings of the marks in two columns between the marks and the long bar, out of both
// views of the marks, and the centre of their view.
const AcGePoint3d kLayings[] = {{3.4, -2.05, 0.0}, {3.4, -2.7, 0.0}, {3.4, -3.35, 0.0}, {3.4, -4.0, 0.0},
                                {7.2, -2.05, 0.0}, {7.2, -2.7, 0.0}, {7.2, -3.35, 0.0}};
const AcGePoint3d kLayingView(7.0, -3.0, 0.0);
}  // namespace plan

// A shape builder of the catalogue (flag false: a B1 is a stirrup with its lock).
using ShapeBuilder = void (*)(AcDbPolyline&, const AcGePoint3d&, const AcGeVector3d&, const AcGeVector3d&,
                              const AcGeMatrix3d&, double, const AcGeDoubleArray&, const AcGeDoubleArray&, bool);

// The bent shape of a demonstration mark, built by its form's shape builder from the legs (in
// metres) in the frame turned by the angle, starting at the insert point.
void buildShape(AcDbPolyline& shape, ShapeBuilder builder, const std::vector<double>& legValues,
                const AcGePoint3d& insert, double angle) {
  const AcGeVector3d xDir(std::cos(angle), std::sin(angle), 0.0);
  const AcGeVector3d yDir(-std::sin(angle), std::cos(angle), 0.0);
  AcGeDoubleArray legs;
  for (double leg : legValues) legs.append(leg);
  builder(shape, insert, xDir, yDir, AcGeMatrix3d(), 1.0, legs, AcGeDoubleArray(), false);
  check(shape.numVerts() >= 2, "building the shape of a view");
  // A view's insert point is its bar's start (reading a view sets it so): move the start there.
  AcGePoint3d start;
  if (shape.getStartPoint(start) != Acad::eOk) return;
  const AcGeVector3d shift = insert - start;
  for (unsigned int i = 0; i < shape.numVerts(); ++i) {
    AcGePoint2d point;
    shape.getPointAt(i, point);
    shape.setPointAt(i, point + AcGeVector2d(shift.x, shift.y));
  }
}

// The original view of a mark: its bar's bent shape from the insert point along the angle,
// its text block above, its cap values set, in the drawing's reinforcement style.
void addOriginalView(AcDbDatabase& db, TRV_CBarMark* mark, ShapeBuilder builder, const std::vector<double>& legs,
                     const AcGePoint3d& insert, double angle, const double (&capped)[2], const AcGeVector3d& toBlock) {
  auto* view = new TRV_CRcBMView(nullptr, TRV_CViewObject::kOrig_BM, insert, angle, toBlock, 0);
  // The view starts with its two vertices at the insert point.
  view->reset(Adesk::kFalse, 0);
  buildShape(*view, builder, legs, insert, angle);
  for (int end = 0; end < 2; ++end) view->setCapped(end, capped[end]);
  const TRV_CRcStyle* style = get_RcStyleObj(GetDefaultRcName(), &db);
  check(style != nullptr, "finding the reinforcement style");
  if (style != nullptr) view->setStyleId(style->objectId());
  append(db, db.modelSpaceId(), view, "BARVIEWS");
  check(mark->addViewDBX(view) == 1, "giving the mark its view");
}

// The distances of the leg dimensions' texts off their legs, by mark, for the marks whose legs
// or hooks lie too close for the usual 0.15 m; in the order of the view's segments. The hook
// texts of the stirrups "1" and "8" (the fourth and fifth) stand in a row just outside the leg
// below their hooks.
const std::map<std::string, std::vector<double>> kDimensionsApart = {
    {"1", {-0.1, 0.15, 0.15, -0.25, -0.42}}, {"8", {-0.1, 0.15, 0.15, -0.25, -0.42}}, {"3", {-0.2, 0.15}},
    {"4", {0.5, -0.3, 0.9}}, {"5", {0.5}}, {"7", {-0.2, -0.5}}};

// Every bar mark of the drawing gets one shown leg dimension per segment of its original
// view (a spiral one for its diameter), its text set off the bar as the companion places it.
void addLegDimensions(AcDbDatabase& db) {
  forEachModelSpaceEntity(db, [](AcDbEntity& entity) {
    if (auto* mark = TRV_CBarMark::cast(&entity)) {
      const TRV_CRcBMView* view = mark->getBMOrig();
      const int shape = mark->getShape();
      const int count = shape == 12 ? 1 : (view != nullptr ? static_cast<int>(view->numVerts()) - 1 : 0);
      TRV_CDimValues beside;
      beside.m_PosLegDim = AcGeVector3d(0.0, 0.15, 0.0);
      std::vector<TRV_CDimValues> dims(count > 0 ? count : 0, beside);
      // Where legs lie close, their texts stand further off, each clear of the other.
      const auto apart = kDimensionsApart.find(std::string(mark->getLabel()));
      for (int i = 0; apart != kDimensionsApart.end() && i < count && i < static_cast<int>(apart->second.size()); ++i)
        dims[i].m_PosLegDim = AcGeVector3d(0.0, apart->second[i], 0.0);
      if (count > 0) mark->getDimDataNc().setVecDimValues(dims);
    }
    return true;
  });
}

// End markers on the views of "1", "3" and "6" and bending symbols at both ends of the 12 m
// bar "6" (towards the viewer at its start, away at its end), with the style's look for them:
// leaders and their labels in yellow, symbols 0.2 m across.
void addEndMarkersAndBendingSymbols(AcDbDatabase& db) {
  const TRV_CRcStyle* found = get_RcStyleObj(GetDefaultRcName(), &db);
  TRV_CRcStyle* style = nullptr;
  check(found != nullptr && acdbOpenObject(style, found->objectId(), AcDb::kForWrite) == Acad::eOk,
        "opening the reinforcement style");
  if (style == nullptr) return;
  for (const LineLook& look : {LineLook{TRV_CRcEnums::kLnEndMarker, "CONTINUOUS", 2, AcDb::kLnWt025, kTrvUnsetDouble},
                               LineLook{TRV_CRcEnums::kLnBendingSymbols, "CONTINUOUS", 6, AcDb::kLnWt035, 0.4}})
    style->setRcLine(look.kind, lineOf(style->getRcLine(look.kind), look));
  check(setRcTexts(*style, {{TRV_CRcEnums::kTxEndMarker, "ROMANS", 2, 12.0, AcDb::kLnWt025}}),
        "setting the end-marker text of the reinforcement style");
  style->close();
  forEachModelSpaceEntity(db, [](AcDbEntity& entity) {
    if (auto* view = TRV_CRcBMView::cast(&entity)) {
      // Marker vectors are given along the bar's end: x along it, y to its left.
      const CString label = view->getLabel();
      if (label == "1") view->setEndMarker(0, 1, AcGeVector3d(0.5, -0.5, 0.0), AcGeVector3d());
      if (label == "3") view->setEndMarker(1, 1, AcGeVector3d(0.5, -0.3, 0.0), AcGeVector3d());
      if (label == "6") {
        view->setEndMarker(0, 1, AcGeVector3d(-1.0, -2.0, 0.0), AcGeVector3d());
        view->setBendingSymbol(TRV_CViewObject::kUpBending, 0);
        view->setBendingSymbol(TRV_CViewObject::kDownBending, 1);
      }
    }
    return true;
  });
}

// The drawing's reinforcement grid beside the marks, on a layer of its own, in rows of three
// cells: one cell per reinforcement mark of the sample. The companion places views into the
// cells; here they stay where they are, and the original views of marks in a grid draw
// without their outline (the hooks of the B1 "1" rebuilt from the hook segment its view holds).
void addBarMarkGrid(AcDbDatabase& db) {
  addLayer(db, "BMGRID", 8);
  append(db, db.modelSpaceId(), new TRV_CBMGrid(TRV_CBMGrid::kGridSM, plan::kGrid, 1), "BMGRID");
}

// Additions at the bar ends and bends of the marks: a coupler at the start and a thread at
// the end of the 12 m bar "6", an anchor nut at the start of "1" (the sample has no 1.50 m
// bar), its label between the end marker and the hook texts, clear of the mark's label, and the
// bending-roll label (four bar diameters) at the bend of the A2 "3". Each leader runs from its
// symbol to its label, as the companion draws it; the drawing puts its first vertex on the
// symbol.
void addViewAdditions(AcDbDatabase& db) {
  // The original view of the mark with the label, or null.
  auto findOriginalView = [&db](const char* label) -> TRV_CRcBMView* {
    TRV_CRcBMView* found = nullptr;
    forEachModelSpaceEntity(
        db,
        [&](AcDbEntity& entity) {
          auto* view = dynamic_cast<TRV_CRcBMView*>(&entity);
          if (view != nullptr && view->getViewType() == TRV_CViewObject::kOrig_BM && view->getLabel() == label)
            found = view;
          return found == nullptr;
        },
        AcDb::kForRead);
    return found;
  };
  struct Addition {
    const char* label;
    std::function<TRV_CAdditions*(const AcDbObjectId&)> make;
  };
  // A layer of their own: the views' layer holds the bars only.
  addLayer(db, "ADDITIONS", 2);
  const Addition additions[] = {
      {"6", [](const AcDbObjectId& v) -> TRV_CAdditions* {
         return new TRV_CRcCoupling(v, 0, plan::kMark[5] + AcGeVector3d(-1.0, -1.0, 0), 0.0, "MU25", "B500B");
       }},
      {"6", [](const AcDbObjectId& v) -> TRV_CAdditions* {
         return new TRV_CRcThread(v, 1, plan::kMark[5] + AcGeVector3d(12.3, -1.0, 0), 0.0, "M25", "B500B");
       }},
      {"1", [](const AcDbObjectId& v) -> TRV_CAdditions* {
         return new TRV_CRcNut(v, 0, plan::kMark[0] + AcGeVector3d(1.15, -0.05, 0), 0.0, "AM10", "S235");
       }},
      {"3", [](const AcDbObjectId& v) -> TRV_CAdditions* {
         return new TRV_CRcBending(v, 1, plan::kMark[2] + AcGeVector3d(0.4, -0.6, 0), 0.0, 4.0);
       }},
  };
  for (const Addition& a : additions) {
    TRV_CRcBMView* view = findOriginalView(a.label);
    check(view != nullptr, "finding a view for an addition");
    if (view == nullptr) continue;
    TRV_CAdditions* addition = a.make(view->objectId());
    if (addition->numVerts() == 0) {
      addition->addVertexAt(0, AcGePoint2d(addition->getPtInsert().x, addition->getPtInsert().y));
      addition->addVertexAt(1, AcGePoint2d(addition->getPtInsert().x, addition->getPtInsert().y));
    }
    const AcDbObjectId id = append(db, db.modelSpaceId(), addition, "ADDITIONS");
    TRV_CRcBMView* owner = nullptr;
    check(acdbOpenObject(owner, view->objectId(), AcDb::kForWrite) == Acad::eOk, "opening a view");
    if (owner == nullptr) continue;
    owner->getAdditionIdsNc().append(id);
    owner->close();
    // The first drawing puts the leader on its symbol; a saved sample already has it there.
    HostRecordingViewportDraw draw;
    addition->viewportDraw(&draw);
  }
}

// Mark "7", an A2 of diameter 10 whose leg A is 0.30 and whose leg B varies from bar to bar,
// with its variable-length table: B 1.20, 1.35 and 1.50 for 4, 4 (plus 2 additional) and 3
// bars, a mean bar length of 21.3 / 13 = 1.638 m. The table stands to the right of its view.
void addVariableLengthTable(AcDbDatabase& db) {
  auto* table = new TRV_CRcBMStVar(nullptr, 3, plan::kTable7);
  TRV_CStVarLeg column(1, 1.20, 1.50);
  column.setLegLength(3);
  const double lengths[] = {1.20, 1.35, 1.50};
  const short bars[][2] = {{4, 0}, {4, 2}, {3, 0}};
  for (int row = 0; row < 3; ++row) {
    column.setLeg(row, lengths[row]);
    table->getNumRowNc(row).m_Number = bars[row][0];
    table->getNumRowNc(row).m_NumAdds = bars[row][1];
  }
  table->getColumnsNc().push_back(column);
  append(db, db.modelSpaceId(), table, "TEXT");
  TRV_CExGeoAdds geo;
  geo.setStDiam(10.0);
  geo.setShape(static_cast<TRV_CNBEnums::ShapeForm>(18));
  auto* mark = new TRV_CBarMark(geo, TRV_CExDimAdds(), 0.0, "B500B", "", 0, TRV_CNBEnums::kNoBlock, table, 0.02);
  mark->setLabelSubLabel({"7", ""});
  table->setBarMarkId(append(db, db.modelSpaceId(), mark, nullptr));
  const double notCapped[2] = {0.0, 0.0};
  addOriginalView(db, mark, createShapeA2, {0.30, 1.20}, plan::kMark7, 0.0, notCapped, AcGeVector3d(0.0, 0.5, 0.0));
}

// Mark "8", a closed B1 stirrup of the stirrup-mesh type S10, drawn as a mesh bar in the
// drawing's standard mesh style: its label is the mesh label block, whose type line counts the
// stirrups that layings place (none here, so no count). Beside its original view stands its
// extract copy, and the A2 "3" gets an extract copy too (the style's copy text before its
// label). The views stand below the row of marks. The spiral "5" keeps its plan: its side view
// is only offered for a spiral without end zones, and "5" has one.
void addStirrupWithCopies(AcDbDatabase& db) {
  init_MeshStyle(&db);
  const TRV_CMeshStyle* meshStyle = get_MeshStyleObj(GetDefaultName(), &db);
  check(meshStyle != nullptr, "creating the mesh styles");
  const TRV_CRcStyle* rcStyle = get_RcStyleObj(GetDefaultRcName(), &db);
  if (meshStyle == nullptr || rcStyle == nullptr) return;
  TRV_CExGeoAdds geo;
  geo.setStDiam(10.0);
  geo.setShape(static_cast<TRV_CNBEnums::ShapeForm>(0));
  auto* stirrup = new TRV_CBarMark(geo, TRV_CExDimAdds(), 0.0, "B500A", "", 0, TRV_CNBEnums::kNoBlock, nullptr, 0.02);
  stirrup->setLabelSubLabel({"8", ""});
  stirrup->setSMTypeDBX("S10");
  // The mesh's length across the stirrup: its label block gives it beside the bar's length.
  stirrup->setSMLength(2.40);
  append(db, db.modelSpaceId(), stirrup, nullptr);
  // A view of the mark in the style: its bar's shape from the insert point, its block above
  // and to the right, clear of the leg dimensions.
  auto addView = [&db](TRV_CBarMark* mark, TRV_CViewObject::ViewType type, const AcDbObjectId& style,
                       ShapeBuilder builder, const std::vector<double>& legs, const AcGePoint3d& insert,
                       const AcGeVector3d& toBlock) {
    constexpr double angle = 0.0;
    auto* view = new TRV_CRcBMView(nullptr, type, insert, angle, toBlock, 0);
    view->reset(Adesk::kFalse, 0);
    buildShape(*view, builder, legs, insert, angle);
    view->setStyleId(style);
    append(db, db.modelSpaceId(), view, "BARVIEWS");
    check(mark->addViewDBX(view) > 0, "giving a mark a view");
  };
  addView(stirrup, TRV_CViewObject::kOrig_BM, meshStyle->objectId(), createShapeB1, {0.60, 0.40},
          plan::kStirrup, plan::kStirrupBlock);
  addView(stirrup, TRV_CViewObject::kCopy_BM, meshStyle->objectId(), createShapeB1, {0.60, 0.40},
          plan::kStirrupCopy, plan::kStirrupBlock);
  // The host keeps a closed object in memory: the mark found is given its view once closed.
  TRV_CBarMark* three = nullptr;
  forEachModelSpaceEntity(
      db,
      [&three](AcDbEntity& entity) {
        auto* mark = TRV_CBarMark::cast(&entity);
        if (mark != nullptr && mark->getLabel() == "3") three = mark;
        return three == nullptr;
      },
      AcDb::kForRead);
  check(three != nullptr, "finding mark 3");
  if (three != nullptr)
    addView(three, TRV_CViewObject::kCopy_BM, rcStyle->objectId(), createShapeA2, {0.80, 2.40},
            plan::kCopy3, AcGeVector3d(0.6, 0.4, 0.0));
}

// A laying of every mark, so that the labels count real bars: straight arrow layings of one
// set each, in two columns below the marks, each label moved up from the end of its base
// line; the long A1 "6" is laid in two zones of 4 m along its bar (with the lap-length text of
// the gap set off), twice, in the oblique-stroke laying below it. All in the drawing's
// reinforcement style, whose arrows from a laying's label towards its mark stop after 0.5 m
// (the marks stand far off, and a longer arrow would cross the other layings), whose base
// lines end in arrows 0.1 m long and whose oblique strokes are 0.3 m long (unset, a stroke
// would run off without end).
void addLayings(AcDbDatabase& db) {
  addLayer(db, "LAYINGS", 4);
  const TRV_CRcStyle* found = get_RcStyleObj(GetDefaultRcName(), &db);
  TRV_CRcStyle* style = nullptr;
  check(found != nullptr && acdbOpenObject(style, found->objectId(), AcDb::kForWrite) == Acad::eOk,
        "opening the reinforcement style");
  if (style == nullptr) return;
  const std::pair<TRV_CRcEnums::LineName, double> sizes[] = {
      {TRV_CRcEnums::kLnArrowToBarMark, 0.5}, {TRV_CRcEnums::kLnSoBArrows, 0.1},
      {TRV_CRcEnums::kLnBV2MarkAndArrows, 0.3}, {TRV_CRcEnums::kLnBV2Marks, 0.3}};
  for (const auto& [kind, length] : sizes) {
    TRV_CStyleLine line = style->getRcLine(kind);
    line.m_Length = length;
    style->setRcLine(kind, line);
  }
  style->close();
  struct Laying {
    const char* label;
    AcGePoint3d at;
    int bars;
    double spacing;
  };
  // Mark "7" lays the bars of its table's rows, 4 + 4 + 3.
  const Laying layings[] = {
      {"1", plan::kLayings[0], 9, 0.15},  {"2", plan::kLayings[1], 7, 0.20}, {"3", plan::kLayings[2], 5, 0.25},
      {"4", plan::kLayings[3], 4, 0.30},  {"5", plan::kLayings[4], 3, 0.50}, {"7", plan::kLayings[5], 11, 0.12},
      {"8", plan::kLayings[6], 9, 0.15},
  };
  auto markOf = [&db](const char* label) {
    TRV_CBarMark* mark = nullptr;
    forEachModelSpaceEntity(db, [&](AcDbEntity& entity) {
      auto* candidate = TRV_CBarMark::cast(&entity);
      if (candidate != nullptr && candidate->getLabel() == label) mark = candidate;
      return mark == nullptr;
    });
    check(mark != nullptr, "finding the mark of a laying");
    return mark;
  };
  for (const Laying& l : layings) {
    TRV_CBarMark* mark = markOf(l.label);
    if (mark == nullptr) continue;
    TRV_CRcSoBView* set = addLaying(db, mark, TRV_CRcEnums::kLT_BV1, l.at, TRV_CViewObject::kOrig_SoB,
                                    (l.bars - 1) * l.spacing, l.spacing, l.bars);
    set->setTBConnection(TRV_CRcEnums::kEnd);
    moveLabel(*set, AcGeVector3d(0.15, 0.12, 0.0));
    placeSet(db, set);
  }
  TRV_CBarMark* six = markOf("6");
  if (six == nullptr) return;
  const AcGePoint3d from = plan::kMark[5] + AcGeVector3d(3.5, -2.2, 0.0);
  const AcDbObjectId lineId =
      addLayingLine(db, six, TRV_CRcEnums::kLT_BV2, from, from, from + AcGeVector3d(8.0, 0.0, 0.0), 2, "two zones");
  TRV_CRcSLView* line = nullptr;
  check(acdbOpenObject(line, lineId, AcDb::kForWrite) == Acad::eOk, "opening a laying line");
  if (line == nullptr) return;
  line->getLLOffsetsNc().push_back(AcGeVector3d(0.0, 0.4, 0.0));
  line->close();
  placeSet(db, addSet(six, lineId, from, TRV_CViewObject::kOrig_SoB, 4.0, 0.25, 17));
}

// A drawing in metres with the demonstration bar marks "1" to "6" (shapes B1, C1, A2, form 26,
// the spiral E1 and a straight A1) of steel B500B, each with its original view in style
// "RC_STANDARD": the first five bent in a row along X, turned and with their text blocks
// placed, the long A1 below them capped at both ends. Bar marks are invisible: info and list
// show them; their views show them in the drawing.
// The sheet "Layout1" of the bar sample: an A2 sheet in millimetres with three viewports, the
// upper one onto the marks at the drawing's scale 1:25, below it on the left one onto the long
// bar at 1:100 turned by 30 degrees, so that texts seen through a turned view can be checked to
// stay readable, and on the right one onto the layings at 1:25.
void addBarMarkLayout(AcDbDatabase& db) {
  addLayer(db, "VIEWPORTS", 9);
  constexpr double kSheetWidth = 594.0;  // A2: the marks at the drawing's scale need the room
  const AcDbObjectId paperId = framedSheet(db, nullptr, kSheetWidth, 420.0);
  if (paperId.isNull()) return;

  // The turned view is no larger than the bar "6" needs: its corners reach far across the
  // model, and the marks above stand at the upper view's scale.
  struct Sheet {
    double paperCentreX, paperCentreY;
    double width, height;
    double twistDegrees;
    int scale;  // 1:scale, millimetres of paper per metre of the model: 1000 / scale
    AcGePoint3d target;
    const char* title;
  };
  for (const Sheet& sheet :
       {Sheet{kSheetWidth / 2, 270.0, 574.0, 250.0, 0.0, 25, plan::kUpperView, "BAR VIEWS"},
        Sheet{140.0, 75.0, 260.0, 120.0, 30.0, 100, plan::kLowerView, "BAR VIEWS TURNED BY 30 DEGREES"},
        Sheet{432.0, 75.0, 304.0, 120.0, 0.0, 25, plan::kLayingView, "LAYINGS"}}) {
    const double twist = sheet.twistDegrees * 3.14159265358979323846 / 180.0;
    const int scale = sheet.scale;
    const AcGePoint3d centre = sheet.target;
    auto* viewport = new AcDbViewport();
    viewport->setCenterPoint(AcGePoint3d(sheet.paperCentreX, sheet.paperCentreY, 0));
    viewport->setWidth(sheet.width);
    viewport->setHeight(sheet.height);
    viewport->setViewDirection(AcGeVector3d::kZAxis);
    viewport->setViewTarget(centre);
    viewport->setViewCenter(AcGePoint2d(0, 0));
    viewport->setViewHeight(sheet.height * scale / 1000.0);
    viewport->setTwistAngle(twist);
    append(db, paperId, viewport, "VIEWPORTS");
    const std::string title = std::string(sheet.title) + " 1:" + std::to_string(scale);
    append(db, paperId,
           new AcDbText(AcGePoint3d(sheet.paperCentreX - sheet.width / 2 + 2, sheet.paperCentreY - sheet.height / 2 + 2, 0),
                        title.c_str(), AcDbObjectId::kNull, 3.5, 0.0),
           "TEXT");
  }
}

void buildBarMarkDrawing(AcDbDatabase& db) {
  check(trv_setScaleFacToSetup(1.0, &db) == Acad::eOk, "setting metres");
  addLayer(db, "TEXT", 3);
  addLayer(db, "BARVIEWS", 1);
  addTextStyle(db, "ROMANS", "romans.shx", 0.8, 0.0);
  addTextStyle(db, "ITALIC", "italic.shx", 1.0, 15.0 * 3.14159265358979323846 / 180.0);
  addLinetype(db, "DASHED", "Dashed __ __ __", 0.75);
  addLinetype(db, "HIDDEN", "Hidden _ _ _ _", 0.375);
  addLinetype(db, "CENTER", "Center ____ _ ____", 2.0);
  addRcStyle(db);
  append(db, db.modelSpaceId(),
         new AcDbText(plan::kTitle, "BAR MARKS", AcDbObjectId::kNull, 0.15, 0.0), "TEXT");
  struct Mark {
    const char* label;
    int shape;
    ShapeBuilder builder;
    double diameter;
    std::vector<double> legs;
    AcGePoint3d insert;
    double angle;
    double capped[2];
    AcGeVector3d toBlock;
  };
  const Mark marks[] = {
      {"1", 0, createShapeB1, 10.0, {0.60, 0.40}, plan::kMark[0], 0.0, {0.0, 0.0}, {-0.4, 0.5, 0.0}},
      {"2", 3, createShapeC1, 12.0, {1.20, 0.60, 0.50}, plan::kMark[1], 0.1, {0.0, 0.0}, {0.0, 0.6, 0.0}},
      {"3", 18, createShapeA2, 16.0, {0.80, 2.40}, plan::kMark[2], 0.2, {0.0, 0.0}, {0.0, 0.5, 0.0}},
      {"4", 26, createShape13, 20.0, {1.60, 0.40, 1.20}, plan::kMark[3], 0.3, {0.0, 0.0}, {-0.6, 0.4, 0.0}},
      // The spiral's label below its circle, clear of the winding.
      {"5", 12, createShapeE1, 8.0, {1.00}, plan::kMark[4], 0.4, {0.0, 0.0}, {-0.3, -0.6, 0.0}},
      // 12 m drawn shortened: each end keeps the style's supernatant beside a break, the
      // length up to its cut is left out (the second cut is read on what the first leaves).
      {"6", 17, createShapeA1, 25.0, {12.00}, plan::kMark[5], 0.0, {0.25, 0.75}, {1.5, 1.5, 0.0}},
  };
  for (const Mark& m : marks) {
    TRV_CExGeoAdds geo;
    geo.setStDiam(m.diameter);
    geo.setShape(static_cast<TRV_CNBEnums::ShapeForm>(m.shape));
    if (m.shape == 12) {
      // A spiral of two zones: 1.5 m at 0.1 m pitch, then 2.0 m at 0.2 m.
      auto* spiral = new TRV_CSpiralData(nullptr);
      spiral->setDist(0, 1.5);
      spiral->setPitch(0, 0.1);
      spiral->setDist(1, 2.0);
      spiral->setPitch(1, 0.2);
      TRV_CBarMark::getStaticSpiralData() = spiral;
    }
    auto* mark = new TRV_CBarMark(geo, TRV_CExDimAdds(), 0.0, "B500B", "", 0, TRV_CNBEnums::kNoBlock, nullptr,
                                  m.diameter * 2.0 / 1000.0);
    mark->setLabelSubLabel({m.label, ""});
    append(db, db.modelSpaceId(), mark, nullptr);
    addOriginalView(db, mark, m.builder, m.legs, m.insert, m.angle, m.capped, m.toBlock);
  }
  addVariableLengthTable(db);
  addStirrupWithCopies(db);
  addLegDimensions(db);
  addEndMarkersAndBendingSymbols(db);
  addBarMarkGrid(db);
  addViewAdditions(db);
  addLayings(db);
  // The sheet frames whatever model space holds: it comes last.
  addBarMarkLayout(db);
}

const SampleRegistration kSamples("RIRIZURA165", {{"reinforcement-settings.dxf", buildReinforcementDrawing, nullptr},
                                                  {"reinforcement-barmarks.dxf", buildBarMarkDrawing, nullptr}});

}  // namespace
