/*
 * Answers what drawing code asks about its surroundings: the viewport, its scale and twist, a
 * linetype, a text's direction, a string from the module's table. The viewport comes from the draw
 * context where it is exactly the host's viewport draw, and mostly from the companion application
 * otherwise. Two records kept per drawing carry the last viewport over to calls that find none, so
 * the scale and the text-block correction can depend on earlier calls. Viewports are opened inside
 * a transaction scope, and their values are read before it ends.
 */
#include "trv_modulefunctions.h"

#include <cmath>

#include "AcDbDatabase.h"
#include "AcDbEntity.h"
#include "AcDbDxfFiler.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbSymbolTable.h"
#include "AcDbViewport.h"
#include "AcGeLine3d.h"
#include "AcGiCommonDraw.h"
#include "AcGiSubEntityTraits.h"
#include "AcUt.h"
#include "AfxWin.h"
#include "TRV_CDocData.h"
#include "TRV_CDrawScaler.h"
#include "TRV_CMeshField2ARX.h"
#include "TRV_CModuleState.h"
#include "TRV_COStream.h"
#include "TRV_DAVTransactionManager.h"
#include "gl_tolerances.h"
#include "AcDbUcs.h"
#include "trv_moduleglue.h"
#include "trv_objectopen.h"
#include "trv_polyline.h"
#include "trv_setupaccess.h"
#include "trv_textdirection.h"
#include "trv_utilities.h"

namespace {
constexpr const char* kUserSource = "\\src\\b\\DBX\\NBUSERDBX";
// The viewport getViewportScale found last, per drawing.
TRV_CDocData<AcDbObjectId> s_LastViewportId;

// Only reports: callers test the status again and choose their own way out.
void assertStatus(Acad::ErrorStatus es, int line) {
  if (es != Acad::eOk) trvAssertFailed(acadErrorStatusText(es), __FILE__, line);
}
// Makes the module's own resources current for its lifetime.
class ModuleResources {
 public:
  // The previous handle is read before the new one is set; members nested in one another therefore
  // unwind in reverse order.
  ModuleResources() : m_previous(AfxGetResourceHandle()) { AfxSetResourceHandle(trvModuleInstance()); }
  ~ModuleResources() { AfxSetResourceHandle(m_previous); }
  ModuleResources(const ModuleResources&) = delete;
  ModuleResources& operator=(const ModuleResources&) = delete;

 private:
  HINSTANCE m_previous;
};
}  // namespace

// The module's own string loader, in place of the glue's silent one: a text missing from the
// table is announced on the command line, so that a forgotten string shows at once.
CString trvLoadString(UINT id, CString fallback) {
  CString text;
  {
    // The inner block gives the previous resources back before the notice is printed; the early
    // return does so too.
    const ModuleResources ownTable;
    if (text.LoadString(id)) return text;
  }
  const char* const stars = "****************************************************";
  CString notice;
  notice.Format("Achtung String \"%s\" nicht gefunden", static_cast<const char*>(fallback));
  trvBeep << stars << endl << notice << endl << stars << endl;
  return fallback;
}

AcDbObjectId getCurViewportObjectIdDBX() {
  if (TRV_CMeshField2ARX* protExt = TRV_CModuleState::getProtExt())
    return protExt->getCurViewportId();
  return AcDbObjectId::kNull;
}

// The entity is used without a null test for both special names; a plain table name never touches
// it. "_byblock" is answered first because it needs no working database.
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
    // The host hands out a copy of the name that the caller must free, so it is released right
    // after the lookup, before the status is looked at.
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
  // A name that is not in the table is an ordinary answer, so it is not reported.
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
  // A reference into the per-drawing store: assigning to it is what keeps the viewport for later
  // calls.
  AcDbObjectId& remembered = s_LastViewportId.get();
  // A context that is no viewport draw leaves the remembered id alone when the companion knows
  // none. A viewport draw overwrites it even with a null id, and the scale then stays 1.0.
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
  // The factor multiplies the -1.0 as well: with a factor of 50 a failed lookup gives -50, so test
  // for the sign and not for -1.
  return TRV_CDrawScaler::getScaleFactor() * scale;
}

int trv_bmbuma(const CString& meshType) {
  return acutWcMatch(meshType, "*-B,*-BT") == RTNORM ? 1 : 0;
}

// One ending at most is removed: "A-BT" gives "A", "A-B-BT" gives "A-B", and "-B" alone gives an
// empty name.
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
  // For the point (3,4,0) and a line from (0,0,0) to (1,0,0) the foot is (3,0,0), beyond b.
  foot = AcGeLine3d(a, b).closestPointTo(point);
}

void trvSetSelectionMarker(const AcGiCommonDraw* draw, int marker) {
  draw->subEntityTraits().setSelectionMarker(marker);
}

int turnTextDir(double angle, const AcGiCommonDraw* draw) {
  const double a = trv_wmod(angle + 4.440892098500626e-10);
  const double b = trv_wmod(trv_ang3(a, draw) + 2.220446049250313e-10);
  // The two nudges differ by 2.2e-10, half the tolerance, so an angle that trv_ang3 gives back
  // unchanged still compares equal and answers 0.
  return gl_equal(a, b, 4.440892098500626e-10) ? 0 : 1;
}

namespace {
// The viewport of a draw context: its own when it is exactly the host's viewport draw,
// else the companion's current one.
AcDbObjectId contextViewportId(const AcGiCommonDraw* draw) {
  // The exact class test is what makes the static cast valid.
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
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  if (viewportDraw == nullptr || db == nullptr) return 0.0;
  const AcDbObjectId id = viewportDraw->viewportObjectId();
  if (id.isValid()) {
    TRV_DAVTransactionManager scope(db);
    AcDbObject* object = nullptr;
    const Acad::ErrorStatus es = scope.getObject(object, id, AcDb::kForRead);
    if (es != Acad::eOk) trvAssertFailed(acadErrorStatusText(es), kUserSource, 669);
    const AcDbViewport* viewport = AcDbViewport::cast(object);
    return viewport != nullptr ? viewport->twistAngle() : 0.0;
  }
  // The UCS x axis is measured about the UCS normal from that normal's arbitrary x axis, then
  // negated. A UCS turned by 30 degrees in the world plane gives -pi/6.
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
    // A world draw clears the record, so a viewport seen earlier is not used for it. The fallback
    // below thus serves only contexts of other classes, which leave the record as it was.
    last.isViewportDraw = hostViewportDraw;
    last.viewportId = hostViewportDraw ? static_cast<AcGiViewportDraw*>(draw)->viewportObjectId() : AcDbObjectId();
  }
  AcDbObjectId id = contextViewportId(draw);
  if (id.isNull() && draw != nullptr && !hostViewportDraw && last.isViewportDraw) id = last.viewportId;
  // The id only decides whether a viewport is known; getViewportScale looks the viewport up by
  // itself.
  if (id.isNull()) return 1.0;
  // A viewport scale of 0 or -1 (no viewport) or a drawing scale of 0 gives no correction.
  const double divisor = getViewportScale(draw) * trv_getDwgScaleFromSetup(db);
  // NaN would pass the comparison with GL_EPS, hence the separate test for a finite value.
  if (!std::isfinite(divisor) || divisor <= GL_EPS) return 1.0;
  // A viewport scale of 0.02 and a drawing scale of 1000 make a divisor of 20 and a factor of 50.
  return 1000.0 / divisor;
}

int avoidR12DXFOUT(const AcDbObject* object, AcDbDxfFiler* filer) {
  return trvWritesOnlyTheObjectPart(object, filer) ? 1 : 0;
}
