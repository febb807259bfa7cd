/*
 * Turns viewport and setup scales into sizes and orientations for drawing operations. A draw
 * context is first resolved to a viewport id, from the draw itself or from the companion. Two
 * remembered ids bridge calls whose draw names no viewport, so the results of getViewportScale and
 * trv_GetViewPortTBCorrection can depend on earlier calls. The correction builds on
 * getViewportScale and therefore updates both memories.
 */
#include "trv_viewportscale.h"

#include <cmath>

#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbUcs.h"
#include "AcDbViewport.h"
#include "AcGiCommonDraw.h"
#include "TRV_CDocData.h"
#include "TRV_CDrawScaler.h"
#include "TRV_CPosSymbol.h"
#include "TRV_CPosSymbol2ARX.h"
#include "gl_tolerances.h"
#include "trv_setupaccess.h"

namespace {

AcDbDatabase* working() { return acdbHostApplicationServices()->workingDatabase(); }

// Compares the class itself, so a draw of a derived class does not match. A null draw matches
// nothing.
bool isExactly(const AcGiCommonDraw* draw, AcRxClass* cls) { return draw != nullptr && draw->isA() == cls; }

// The viewport the draw names when it is exactly the host's viewport draw, else the
// companion's current one.
AcDbObjectId targetedViewport(const AcGiCommonDraw* draw) {
  if (isExactly(draw, AcGiViewportDraw::desc()))
    return static_cast<const AcGiViewportDraw*>(draw)->viewportObjectId();
  return getCurViewportObjectIdDBX();
}

// The viewport getViewportScale used last. A world draw does not clear it.
TRV_CDocData<AcDbObjectId>& lastViewport() {
  static TRV_CDocData<AcDbObjectId> memory;
  return memory;
}

// Kept apart from lastViewport because a world draw resets this one to null.
TRV_CDocData<AcDbObjectId>& lastDrawViewport() {
  static TRV_CDocData<AcDbObjectId> memory;
  return memory;
}

}  // namespace

AcDbObjectId getCurViewportObjectIdDBX() {
  if (TRV_CPosSymbol2ARX* companion = TRV_CPosSymbol::getProtExt()) return companion->getCurViewportId();
  return AcDbObjectId::kNull;
}

double getmmScale(AcDbDatabase* db, const AcDbObjectId& viewportId) {
  double m = trv_getDwgScaleFromSetup(db);
  AcDbViewport* viewport = nullptr;
  if (!viewportId.isNull() && acdbOpenObject(viewport, viewportId, AcDb::kForRead) == Acad::eOk) {
    const double s = viewport->customScale();
    const int number = viewport->number();
    viewport->close();
    // Number 1 is the layout's own paper-space viewport, where one unit is one paper millimetre.
    if (number == 1) return 1.0;
    // A setup factor of 0 would divide by 0: the drawing scale stays.
    const double unitsPerMetre = trv_scaleFacFromMeter(1.0, working());
    // The units cancel in the return value when both calls give the same units per metre. With 1
    // unit per metre and s = 20, m is 1000 / 20 = 50 and the result is 1 / 1000 * 50 = 0.05, which
    // is 1 / s.
    if (!gl_equal(s, 1.0) && s > GL_EPS && unitsPerMetre * s > GL_EPS) m = 1000.0 / (unitsPerMetre * s);
  }
  return trv_getScaleFacFromSetup(db) / 1000.0 * m;
}

void getMatSetup(const AcDbObjectId& viewportId, const AcGeVector3d& normal, AcGeMatrix3d& matrix) {
  AcDbViewport* viewport = nullptr;
  if (!viewportId.isNull() && acdbOpenObject(viewport, viewportId, AcDb::kForRead) == Acad::eOk) {
    AcGePoint3d origin;
    AcGeVector3d x, y;
    viewport->getUcs(origin, x, y);
    viewport->close();
    matrix.setCoordSystem(origin, x, y, x.crossProduct(y));
  }
  AcDbDatabase* db = working();
  if (db == nullptr) return;
  // In a layout the viewport's UCS stands. If that viewport could not be opened, the caller's
  // matrix comes back unchanged.
  if (!db->tilemode() && !viewportId.isNull()) return;
  const AcGeVector3d z = trv_getSetupZDirFromSetup(db);
  if (!gl_equal(normal.x, z.x) || !gl_equal(normal.y, z.y) || !gl_equal(normal.z, z.z)) {
    acdbUcsMatrix(matrix, db);
    return;
  }
  // The angle is in radians, counted from the world x axis. Angle 0 with z = (0,0,1) gives x =
  // (1,0,0) and y = (0,1,0).
  const double a = trv_getSetupAngFromSetup(db);
  const AcGeVector3d x = AcGeVector3d(std::cos(a), std::sin(a), 0).normal();
  matrix.setCoordSystem(db->ucsorg(), x, z.crossProduct(x), z);
}

double getViewportScale(const AcGiCommonDraw* draw) {
  AcDbObjectId& memory = lastViewport().get();
  const AcDbObjectId id = targetedViewport(draw);
  if (!id.isNull()) {
    // With no id from either source the memory keeps its last value, and that viewport's scale is
    // used again.
    memory = id;
  } else if (const auto* viewportDraw = AcGiViewportDraw::cast(draw)) {
    memory = viewportDraw->viewportObjectId();
  }
  double s = 1.0;
  AcDbObject* object = nullptr;
  if (!memory.isNull() && acdbOpenObject(object, memory, AcDb::kForRead) == Acad::eOk) {
    const auto* viewport = AcDbViewport::cast(object);
    // The -1.0 marks an id that opens as something other than a viewport. An id that is null or
    // does not open leaves 1.0.
    s = viewport != nullptr ? viewport->customScale() : -1.0;
    object->close();
  }
  return TRV_CDrawScaler::getScaleFactor() * s;
}

double trv_GetViewPortTBCorrection(const AcGiCommonDraw* draw) {
  AcDbDatabase* db = working();
  if (db == nullptr || db->tilemode()) return 1.0;
  AcDbObjectId& remembered = lastDrawViewport().get();
  if (isExactly(draw, AcGiViewportDraw::desc()))
    remembered = static_cast<const AcGiViewportDraw*>(draw)->viewportObjectId();
  else if (isExactly(draw, AcGiWorldDraw::desc()))
    remembered = AcDbObjectId::kNull;
  AcDbObjectId id = targetedViewport(draw);
  // This id only decides whether a correction applies. The scale comes from getViewportScale,
  // which resolves the viewport again.
  if (id.isNull() && draw != nullptr && !isExactly(draw, AcGiViewportDraw::desc())) id = remembered;
  if (id.isNull()) return 1.0;
  const double d = trv_getDwgScaleFromSetup(db);
  const double v = getViewportScale(draw);
  // A drawing scale of 0 or a non-viewport (-1) would give no size at all.
  const double product = v * d;
  if (v < 0.0 || !std::isfinite(product) || std::fabs(product) <= GL_EPS) return 1.0;
  // With a draw scaler factor of 1, viewport scale 20 and drawing scale 50 give 1000 / 1000 = 1.0,
  // and viewport scale 10 gives 2.0.
  return 1000.0 / product;
}
