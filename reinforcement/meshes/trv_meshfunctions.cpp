#include "trv_meshfunctions.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "AcDbDatabase.h"
#include "AcDbEntity.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbSymbolTable.h"
#include "AcDbViewport.h"
#include "AcDbPolyline.h"
#include "AcGeCircArc3d.h"
#include "AcGeInterval.h"
#include "AcGeLine3d.h"
#include "AcGeLineSeg3d.h"
#include "AcGiCommonDraw.h"
#include "AcGiSubEntityTraits.h"
#include "AcUt.h"
#include "TRV_CDrawScaler.h"
#include "TRV_DAVTransactionManager.h"
#include "trv_moduleglue.h"
#include "trv_objectopen.h"
#include "TRV_CAcMeshField.h"
#include "TRV_CBMGrid.h"
#include "TRV_CDocData.h"
#include "TRV_CMeshField2ARX.h"
#include "TRV_CMeshParam.h"
#include "TRV_CMeshPlaced.h"
#include "TRV_CPM.h"
#include "TRV_CHookValues.h"
#include "TRV_CMeshStyle.h"
#include "TRV_CRcParam.h"
#include "TRV_CRcStyle.h"
#include "gl_tolerances.h"
#include "AcDbUcs.h"
#include "TRV_CRcBMView.h"
#include "trv_polyline.h"
#include "trv_regionlookups.h"
#include "trv_setupaccess.h"
#include "trv_textdirection.h"
#include "trv_utilities.h"

namespace {
constexpr const char* kUserSource = "\\src\\b\\DBX\\NBUSERDBX";
// The manager goes with its drawing.
TRV_CDocDataP<TRV_CPM<TRV_CMeshBarBase>*> s_MeshBarPM TRV_INIT_RC_GLOBAL(35);
// The managers go when the module unloads (their drawings could not delete them then).
struct ManagerReleaser {
  ~ManagerReleaser() { s_MeshBarPM.releaseAll(); }
} s_ManagerReleaser;
// The viewport getViewportScale found last, per drawing.
TRV_CDocData<AcDbObjectId> s_LastViewportId;

void assertStatus(Acad::ErrorStatus es, int line) {
  if (es != Acad::eOk) trvAssertFailed(acadErrorStatusText(es), __FILE__, line);
}
}  // namespace

TRV_CPM<TRV_CMeshBarBase>* trv_getPM() {
  TRV_CPM<TRV_CMeshBarBase>*& manager = s_MeshBarPM.get();
  if (manager == nullptr) manager = new TRV_CPM<TRV_CMeshBarBase>();
  return manager;
}

// Here, beside the manager it deletes.
void TRV_CMeshPlaced::destroyPM() {
  TRV_CPM<TRV_CMeshBarBase>*& manager = s_MeshBarPM.get();
  delete manager;
  manager = nullptr;
}

AcDbObjectId getCurViewportObjectIdDBX() {
  if (TRV_CMeshField2ARX* protExt = TRV_CAcMeshField::getProtExt())
    return protExt->getCurViewportId();
  return AcDbObjectId::kNull;
}

AcDbObjectId trvGetLinetypeId(const AcDbEntity* entity, const CString& name) {
  if (name == "_byblock") return entity->linetypeId();
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  AcDbObjectId id;
  if (db == nullptr) return id;
  if (name == "_bylayer") {
    TRV_CClosing<AcDbLayerTable> layers;
    Acad::ErrorStatus es = db->getLayerTable(layers.out(), AcDb::kForRead);
    assertStatus(es, __LINE__);
    if (es != Acad::eOk) return id;
    char* layerName = entity->layer();
    TRV_CClosing<AcDbLayerTableRecord> layer;
    es = layers->getAt(layerName != nullptr ? layerName : "", layer.out(), AcDb::kForRead);
    if (layerName != nullptr) acad_free(layerName);
    assertStatus(es, __LINE__);
    if (es == Acad::eOk) {
      id = layer->linetypeObjectId();
      assertStatus(layer.close(), __LINE__);
    }
    assertStatus(layers.close(), __LINE__);
    return id;
  }
  TRV_CClosing<AcDbLinetypeTable> linetypes;
  Acad::ErrorStatus es = db->getLinetypeTable(linetypes.out(), AcDb::kForRead);
  assertStatus(es, __LINE__);
  if (es != Acad::eOk) return id;
  if (linetypes->getAt(name, id) != Acad::eOk) id.setNull();
  assertStatus(linetypes.close(), __LINE__);
  return id;
}

double getViewportScale(const AcGiCommonDraw* draw) {
  AcDbObjectId id;
  const AcGiViewportDraw* viewportDraw = AcGiViewportDraw::cast(draw);
  if (draw != nullptr && draw->isA() == AcGiViewportDraw::desc())
    id = viewportDraw->viewportObjectId();
  else
    id = getCurViewportObjectIdDBX();
  AcDbObjectId& remembered = s_LastViewportId.get();
  if (!id.isNull())
    remembered = id;
  else if (viewportDraw != nullptr)
    remembered = viewportDraw->viewportObjectId();
  double scale = 1.0;
  if (!remembered.isNull()) {
    TRV_DAVTransactionManager scope(acdbHostApplicationServices()->workingDatabase());
    AcDbObject* object = nullptr;
    const AcDbViewport* viewport = nullptr;
    if (scope.getObject(object, remembered, AcDb::kForRead) == Acad::eOk)
      viewport = AcDbViewport::cast(object);
    scale = viewport != nullptr ? viewport->customScale() : -1.0;
  }
  return TRV_CDrawScaler::getScaleFactor() * scale;
}

namespace {
bool usesTable43() {
  return std::strcmp(TRV_CMeshParam::instance(nullptr)->getUsedStliTab(), "trvstli_43.tab") == 0;
}
}  // namespace

void trv_bmmatrDBX(CString& material) { material = usesTable43() ? "550M" : "500M"; }

void trv_bsmatrDBX(CString& material) { material = usesTable43() ? "550S" : "500S"; }

char* trv_bbmatrDBX(char* buffer) {
  std::strcpy(buffer, "B 25");
  return buffer;
}

int trv_bmbuma(const CString& meshType) {
  return acutWcMatch(meshType, "*-B,*-BT") == RTNORM ? 1 : 0;
}

// ---- shape names ----

namespace {

// Names by form; null for the forms without one (9, 10). Form 40 depends on the norm.
constexpr const char* kShapeNames[] = {
    "B1", "B2", "B3", "C1", "C2", "C3", "D1", "E2", "X1", nullptr, nullptr, "D2", "E1", "E3",
    "B4", "D3", "D3a", "A1", "A2", "A3", "A4", "VE", "00", "11", "12", "12", "13", "15",
    "21", "25", "26", "31", "33", "41", "44", "46", "51", "67", "77", "99"};
constexpr int kFormWithNormName = 40;

// The order in which names are tried: "12" finds 24 before 25.
constexpr struct {
  const char* name;
  int form;
} kNameLookup[] = {{"A1", 17}, {"A2", 18}, {"A3", 19}, {"A4", 20}, {"B1", 0},  {"B2", 1},  {"B3", 2},
                   {"B4", 14}, {"C1", 3},  {"C2", 4},  {"C3", 5},  {"D1", 6},  {"D2", 11}, {"D3", 15},
                   {"D3a", 16}, {"E1", 12}, {"E2", 7},  {"E3", 13}, {"VE", 21}, {"X1", 8},  {"00", 22},
                   {"11", 23}, {"12", 24}, {"13", 26}, {"15", 27}, {"21", 28}, {"25", 29}, {"26", 30},
                   {"31", 31}, {"33", 32}, {"41", 33}, {"44", 34}, {"46", 35}, {"51", 36}, {"67", 37},
                   {"77", 38}, {"99", 39}};

}  // namespace

CString trvGetShapeAsStr(TRV_CNBEnums::ShapeForm form) {
  const int value = static_cast<int>(form);
  if (value == kFormWithNormName)
    return TRV_CRcParam::instance()->getNorm4Shape() != 0 ? "99-3D" : "X3D";
  if (value >= 0 && value < kFormWithNormName && kShapeNames[value] != nullptr) return kShapeNames[value];
  trvAssertFailed("0", kUserSource, 253);
  return "Never to reach!";
}

TRV_CNBEnums::ShapeForm trvGetStrAsShape(const CString& name) {
  if (name.IsEmpty()) return static_cast<TRV_CNBEnums::ShapeForm>(21);
  for (const auto& entry : kNameLookup)
    if (std::strcmp(name, entry.name) == 0) return static_cast<TRV_CNBEnums::ShapeForm>(entry.form);
  return static_cast<TRV_CNBEnums::ShapeForm>(10);
}

CString makeNakedSMType(const CString& meshType) {
  const int length = meshType.GetLength();
  if (length >= 2 && meshType.Right(2) == "-B") return meshType.Left(length - 2);
  if (length >= 3 && meshType.Right(3) == "-BT") return meshType.Left(length - 3);
  return meshType;
}

void trv_LotRX(const AcGePoint3d& point, const AcGePoint3d& a, const AcGePoint3d& b, AcGePoint3d& foot) {
  // A line through two equal points has no direction: its foot is that point.
  if (a.isEqualTo(b)) {
    foot = a;
    return;
  }
  foot = AcGeLine3d(a, b).closestPointTo(point);
}

void trvSetSelectionMarker(const AcGiCommonDraw* draw, int marker) {
  draw->subEntityTraits().setSelectionMarker(marker);
}

int turnTextDir(double angle, const AcGiCommonDraw* draw) {
  const double a = trv_wmod(angle + 4.440892098500626e-10);
  const double b = trv_wmod(trv_ang3(a, draw) + 2.220446049250313e-10);
  return gl_equal(a, b, 4.440892098500626e-10) ? 0 : 1;
}

namespace {
// The viewport of a draw context: its own when it is exactly the host's viewport draw,
// else the companion's current one.
AcDbObjectId contextViewportId(const AcGiCommonDraw* draw) {
  if (draw != nullptr && draw->isA() == AcGiViewportDraw::desc())
    return static_cast<const AcGiViewportDraw*>(draw)->viewportObjectId();
  return getCurViewportObjectIdDBX();
}

// The viewport of the last host draw context seen, per drawing (only its id is kept: the
// context belongs to the host).
struct LastHostDraw {
  bool isViewportDraw = false;
  AcDbObjectId viewportId;
};
TRV_CDocData<LastHostDraw> s_LastHostDraw;
}  // namespace

double getTwistAngle(const AcGiCommonDraw* draw) {
  const AcGiViewportDraw* viewportDraw = AcGiViewportDraw::cast(draw);
  if (viewportDraw == nullptr) return 0.0;
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  const AcDbObjectId id = viewportDraw->viewportObjectId();
  if (id.isValid()) {
    TRV_DAVTransactionManager scope(db);
    AcDbObject* object = nullptr;
    const Acad::ErrorStatus es = scope.getObject(object, id, AcDb::kForRead);
    if (es != Acad::eOk) trvAssertFailed(acadErrorStatusText(es), kUserSource, 669);
    const AcDbViewport* viewport = AcDbViewport::cast(object);
    return viewport != nullptr ? viewport->twistAngle() : 0.0;
  }
  const AcGeVector3d xAxis = db->ucsxdir();
  const AcGeVector3d z = xAxis.crossProduct(db->ucsydir());
  return -trv_GetArbitraryXAxis(z).angleTo(xAxis, z);
}

double trv_GetViewPortTBCorrection(AcGiCommonDraw* draw) {
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  if (db == nullptr || db->tilemode()) return 1.0;
  LastHostDraw& last = s_LastHostDraw.get();
  const bool hostViewportDraw = draw != nullptr && draw->isA() == AcGiViewportDraw::desc();
  if (hostViewportDraw || (draw != nullptr && draw->isA() == AcGiWorldDraw::desc())) {
    last.isViewportDraw = hostViewportDraw;
    last.viewportId = hostViewportDraw ? static_cast<AcGiViewportDraw*>(draw)->viewportObjectId() : AcDbObjectId();
  }
  AcDbObjectId id = contextViewportId(draw);
  if (id.isNull() && draw != nullptr && !hostViewportDraw && last.isViewportDraw) id = last.viewportId;
  if (id.isNull()) return 1.0;
  // A viewport scale of 0 or -1 (no viewport) or a drawing scale of 0 gives no correction.
  const double divisor = getViewportScale(draw) * trv_getDwgScaleFromSetup(db);
  if (!std::isfinite(divisor) || divisor <= GL_EPS) return 1.0;
  return 1000.0 / divisor;
}

namespace {

// Whether a bar-mark view draws in a bar-mark grid, where secondary scales do not apply.
bool drawsInBarMarkGrid(const TRV_CRcBMView* view) { return TRV_CBMGrid::getBMGrid(view) != nullptr; }

}  // namespace

double trv_getNM(const AcGePoint3d& point, double fallback, const AcDbEntity* entity,
                 const AcGiCommonDraw* /*draw*/) {
  const TRV_CRcBMView* view = TRV_CRcBMView::cast(entity);
  if (view != nullptr && view->getViewType() == 0 && drawsInBarMarkGrid(view)) return 1.0;
  try {
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    if (db == nullptr || trv_getDwgScaleFromSetup(db) <= 0.0) return fallback;
    AcGePoint3d scaled = point;
    scaled.transformBy(TRV_CDrawScaler::getScaleMatrix());
    const ads_point world = {scaled.x, scaled.y, scaled.z};
    ads_point user = {0.0, 0.0, 0.0};
    acdbWcs2Ucs(world, user, Adesk::kFalse);
    const bool inBlock = entity != nullptr && !entity->blockId().isNull();
    if (db->tilemode() == Adesk::kFalse && !inBlock) return 1.0;
    return 1.0 / trv_nm_checkEnt(user, 0, inBlock ? entity : nullptr);
  } catch (...) {
    return fallback;
  }
}

void setPolyLine(const TRV_CRcStyle* rcStyle, const TRV_CMeshStyle* meshStyle, AcGiCommonDraw* draw,
                 const AcDbEntity* entity, TRV_CViewObject::ViewType viewType) {
  struct Kinds {
    TRV_CRcEnums::LineName rc;
    TRV_CMSEnums::LineName mesh;
  };
  Kinds kinds{};
  switch (viewType) {
    case TRV_CViewObject::kOrig_BM:
    case TRV_CViewObject::kVE_BM:
      kinds = {TRV_CRcEnums::kLnBarPolyline, TRV_CMSEnums::kLnPolylineOther};
      break;
    case TRV_CViewObject::kFormwork_BM:
      kinds = {TRV_CRcEnums::kLnBarPolylineType1, TRV_CMSEnums::kLnPolylineType1};
      break;
    case TRV_CViewObject::kCopy_BM:
      kinds = {TRV_CRcEnums::kLnBarPolylineType2, TRV_CMSEnums::kLnPolylineOther};
      break;
    case TRV_CViewObject::kOrig_SB:
      // Single bars are always drawn with a reinforcement style.
      if (rcStyle != nullptr) rcStyle->set_RcLine(draw, entity, TRV_CRcEnums::kLnBarPolylineType8);
      return;
    default:
      return;
  }
  if (rcStyle != nullptr)
    rcStyle->set_RcLine(draw, entity, kinds.rc);
  else if (meshStyle != nullptr)
    meshStyle->set_MeshLine(draw, entity, kinds.mesh, 1);
}

// Bar-mark views of three-dimensional bars measure between the control points of their 3D
// bar; that comes with the views' 3D bars.
namespace {

// The control points of a bar-mark view drawn as a 3D bar; null for any other polyline. The
// view's 3D bar is not built yet, so every bar is measured along its polyline so far.
const std::vector<AcGePoint3d>* controlPointsOf3DBar(const AcDbPolyline& /*bar*/) { return nullptr; }

}  // namespace

double trvGetLegLength(const AcDbPolyline& bar, const TRV_CHookValues& hooks, int leg, int withHooks) {
  const std::vector<AcGePoint3d>* controlPoints = controlPointsOf3DBar(bar);
  int points = static_cast<int>(controlPoints != nullptr ? controlPoints->size() : bar.numVerts());
  if (withHooks != 0) {
    if (hooks.m_HookType[0] != TRV_CNBEnums::kNoHook) ++leg;
    if (hooks.m_HookType[1] != TRV_CNBEnums::kNoHook) --points;
  }
  // A 3D bar's last leg stays countable with an end hook: only the start hook shifts it.
  if (controlPoints != nullptr && leg >= 0 && static_cast<std::size_t>(leg) + 1 < controlPoints->size()) {
    const auto index = static_cast<std::size_t>(leg);
    return (*controlPoints)[index].distanceTo((*controlPoints)[index + 1]);
  }
  if (leg < 0 || leg + 1 >= points) return 0.0;
  const auto index = static_cast<unsigned>(leg);
  switch (bar.segType(index)) {
    case AcDbPolyline::kLine: {
      AcGeLineSeg3d line;
      const Acad::ErrorStatus es = bar.getLineSegAt(index, line);
      if (es != Acad::eOk) trvAssertFailed(acadErrorStatusText(es), kUserSource, 1327);
      return line.length();
    }
    case AcDbPolyline::kArc: {
      AcGeCircArc3d arc;
      const Acad::ErrorStatus es = bar.getArcSegAt(index, arc);
      if (es != Acad::eOk) trvAssertFailed(acadErrorStatusText(es), kUserSource, 1330);
      AcGeInterval interval;
      arc.getInterval(interval);
      return arc.length(interval.lowerBound(), interval.upperBound());
    }
    default:
      return 0.0;
  }
}
