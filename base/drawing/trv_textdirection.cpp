// Text direction and the view transform of paper-space viewports.
#include "trv_textdirection.h"

#include <cmath>

#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbViewport.h"
#include "AcGiCommonDraw.h"
#include "AcadStatus.h"
#include "TRV_DAVTransactionManager.h"
#include "gl_tolerances.h"
#include "trv_moduleglue.h"
#include "trv_polyline.h"
#include "trv_setupaccess.h"
#include "trv_utilities.h"

namespace {

// Source name under which failures are reported.
constexpr const char* kSource = "\\src\\basedbx\\trvilibdbx";

// A direction in (91° + d, 271° + d] points to the left. The small offset d keeps texts
// exactly vertical, or a hair past, reading upwards.
constexpr double kReadableLow = 1.5882496193148399 + 0.0011920928955078125;
constexpr double kReadableHigh = 4.729842272904633 + 0.0011920928955078125;

// Added before reducing an angle, so that a direction a rounding error below a full turn
// counts as a full turn.
constexpr double kAngleNudge = 4.440892098500626e-10;

bool pointsLeft(double angle) { return angle > kReadableLow && angle <= kReadableHigh; }

bool equalVectors(const AcGeVector3d& a, const AcGeVector3d& b) {
  return gl_equal(a.x, b.x) && gl_equal(a.y, b.y) && gl_equal(a.z, b.z);
}

// The viewport entity, open for read in the scope; null when it does not open (reported)
// or is no viewport.
AcDbViewport* openViewport(TRV_DAVTransactionManager& scope, const AcDbObjectId& id, int line) {
  AcDbObject* obj = nullptr;
  const Acad::ErrorStatus es = scope.getObject(obj, id, AcDb::kForRead, false, 1);
  if (es != Acad::eOk) {
    trvAssertFailed(acadErrorStatusText(es), kSource, line);
    return nullptr;
  }
  return AcDbViewport::cast(obj);
}

// The host's own viewport draw, not a capture context derived from it: only the host's
// context draws through a real viewport whose view the text must follow.
const AcGiViewportDraw* hostViewportDraw(const AcGiCommonDraw* draw) {
  if (draw == nullptr || draw->isA() != AcGiViewportDraw::desc()) return nullptr;
  return AcGiViewportDraw::cast(draw);
}

}  // namespace

double trv_ang2(double angle, int useUcs, const AcGiCommonDraw* draw) {
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  const AcGeVector3d ucsX = db != nullptr ? db->ucsxdir() : AcGeVector3d::kXAxis;
  double ucsAngle = std::atan2(ucsX.y, ucsX.x);
  double viewAngle = 0.0;

  // Without a working drawing there is no setup and no layout: the view is unturned.
  const AcGiViewportDraw* viewportDraw = hostViewportDraw(draw);
  if (db != nullptr && db->tilemode()) {
    // The setup orientation applies only while the UCS lies in the setup plane.
    double normal[3];
    trv_get_nvec(normal);
    if (equalVectors(AcGeVector3d(normal[0], normal[1], normal[2]), trv_getSetupZDirFromSetup(nullptr)))
      viewAngle = trv_getSetupAngFromSetup(nullptr);
  } else if (db != nullptr && viewportDraw != nullptr) {
    const AcDbObjectId viewportId = viewportDraw->viewportObjectId();
    if (!viewportId.isNull()) {
      TRV_DAVTransactionManager scope;
      AcGeVector3d x = AcGeVector3d::kXAxis;
      if (const AcDbViewport* viewport = openViewport(scope, viewportId, __LINE__)) {
        x = trv_GetArbitraryXAxis(viewport->viewDirection());
        viewAngle = viewport->twistAngle();
      }
      ucsAngle = std::atan2(x.y, x.x);
    }
  }
  if (useUcs == 0) ucsAngle = 0.0;

  double r = trv_wmod(angle - ucsAngle + viewAngle);
  if (pointsLeft(r)) r -= GL_PI;
  return r - viewAngle + ucsAngle;
}

double trv_ang3(double angle, const AcGiCommonDraw* draw) { return trv_ang2(angle, 1, draw); }

double trv_ang1(double angle) { return trv_ang2(angle, 1, nullptr); }

void trv_arrangeTextDir(const AcGeVector3d& normal, const AcGeVector3d& textXDirection,
                        const AcGiCommonDraw* draw, bool& mirrored, bool& upsideDown) {
  mirrored = false;
  upsideDown = false;

  const AcGiViewportDraw* viewportDraw = AcGiViewportDraw::cast(draw);
  if (viewportDraw != nullptr && viewportDraw->viewportObjectId().isValid()) {
    AcGeVector3d v = textXDirection;
    if (viewportDraw->viewport().viewportId() != 0) {
      TRV_DAVTransactionManager scope;
      if (AcDbViewport* viewport = openViewport(scope, viewportDraw->viewportObjectId(), __LINE__)) {
        mirrored = viewport->viewDirection().dotProduct(normal) < 0.0;
        AcGeMatrix3d toPaper;
        modelspace2paperspace(viewport, toPaper);
        v = toPaper * textXDirection;
      }
    }
    upsideDown = pointsLeft(AcGeVector3d::kXAxis.angleTo(v, AcGeVector3d::kZAxis));
    return;
  }

  mirrored = AcGeVector3d::kZAxis.dotProduct(normal) < 0.0;
  // Without a working drawing the setup orientation is the world's.
  const bool hasDrawing = acdbHostApplicationServices()->workingDatabase() != nullptr;
  const AcGeVector3d z = hasDrawing ? trv_getSetupZDirFromSetup(nullptr) : AcGeVector3d::kZAxis;
  AcGeVector3d x = trv_GetArbitraryXAxis(z);
  x.rotateBy(hasDrawing ? trv_getSetupAngFromSetup(nullptr) : 0.0, z);
  upsideDown = pointsLeft(trv_wmod(x.angleTo(textXDirection, z) + kAngleNudge));
}

void modelspace2paperspace(AcDbViewport* viewport, AcGeMatrix3d& result) {
  const AcGeVector3d d = viewport->viewDirection();
  const AcGePoint3d viewCenter(viewport->viewCenter().x, viewport->viewCenter().y, 0.0);
  const AcGePoint3d target = viewport->viewTarget();
  const double twist = -viewport->twistAngle();
  const AcGePoint3d paperCenter = viewport->centerPoint();
  const double viewHeight = viewport->viewHeight();
  const double height = viewport->height();
  const double width = viewport->width();
  const double lensLength = viewport->lensLength();
  // A viewport of no height (not yet laid out) shows the model unscaled.
  const double scale = height > GL_EPS ? viewHeight / height : 1.0;

  // Axes of the display coordinate system.
  AcGeVector3d z = d.normal();
  AcGeVector3d x = AcGeVector3d::kZAxis.crossProduct(d);
  AcGeVector3d y;
  if (!x.isZeroLength()) {
    x = x.normal();
    y = z.crossProduct(x);
  } else if (z.z < 0.0) {
    x = -AcGeVector3d::kXAxis;
    y = AcGeVector3d::kYAxis;
    z = -AcGeVector3d::kZAxis;
  } else {
    x = AcGeVector3d::kXAxis;
    y = AcGeVector3d::kYAxis;
    z = AcGeVector3d::kZAxis;
  }

  const AcGePoint3d origin = AcGePoint3d::kOrigin;
  const AcGeMatrix3d psToDcs =
      AcGeMatrix3d::translation(origin - paperCenter) * AcGeMatrix3d::scaling(scale, paperCenter);
  AcGeMatrix3d coordSystem;
  coordSystem.setCoordSystem(origin, x, y, z);
  const AcGeMatrix3d dcsToWcs = AcGeMatrix3d::rotation(twist, z, target) *
                                AcGeMatrix3d::translation(target - origin) * coordSystem *
                                AcGeMatrix3d::translation(viewCenter - origin);

  AcGeMatrix3d perspective;
  if (viewport->isPerspectiveOn()) {
    const double aspect = height > GL_EPS ? width / height : 0.0;
    const double f = viewHeight * lensLength * std::sqrt(aspect * aspect + 1.0) / 42.0;
    // A lens of no length gives no perspective to divide by.
    if (f > GL_EPS) {
      const double e = d.length();
      const double l = e - f;
      perspective.entry[2][2] = (f - l) / f;
      perspective.entry[2][3] = l * (e - f) / f;
      perspective.entry[3][2] = -1.0 / f;
      perspective.entry[3][3] = e / f;
    }
  }
  result = psToDcs.inverse() * perspective * dcsToWcs.inverse();
}
