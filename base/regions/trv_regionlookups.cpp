#include "trv_regionlookups.h"

#include <cmath>

#include "AcDbExtents.h"
#include "AcDbUcs.h"
#include "AcDbViewport.h"
#include "TRV_CMultiplArea.h"
#include "TRV_CSScale.h"
#include "TRV_CSecondaryScale.h"
#include "TRV_DAVTransactionManager.h"
#include "gl_tolerances.h"
#include "trv_setupaccess.h"

namespace {

// The mark for "no carrier found".
constexpr double kNone = 1e10;

AcGePoint3d ucsToWorld(const double point[3]) {
  ads_point world = {point[0], point[1], point[2]};
  acdbUcs2Wcs(world, world, Adesk::kFalse);
  return {world[0], world[1], world[2]};
}

}  // namespace

int trv_isPointInsideViewPort(const AcGePoint3d& point, const AcDbViewport* viewport) {
  const AcDbObjectId clipId = viewport->nonRectClipEntityId();
  if (viewport->isNonRectClipOn() && clipId.isValid()) {
    TRV_DAVTransactionManager scope(clipId.database(), 1);
    AcDbObject* clip = nullptr;
    if (scope.getObject(clip, clipId, AcDb::kForRead) != Acad::eOk) return -1;
    const AcDbCurve* curve = AcDbCurve::cast(clip);
    if (curve == nullptr) return -1;
    return trv_isPointInsideCurve(curve, point) == 1 ? 1 : 0;
  }
  AcDbExtents extents;
  if (viewport->getGeomExtents(extents) != Acad::eOk) return -1;
  const AcGePoint3d min = extents.minPoint(), max = extents.maxPoint();
  return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y ? 1 : -1;
}

double trv_nm_checkEnt(const double point[3], int, const AcDbEntity* entity) {
  const AcGePoint3d world = ucsToWorld(point);
  // A copy: opening the carriers may read objects that change the list.
  const AcArray<AcDbObjectId> carriers = get_SecScaleList();
  double v = kNone;
  for (int i = 0; i < carriers.length(); ++i) {
    const TRV_CSScale snapshot(carriers[i]);
    if (snapshot.isPointInside(world, entity) == 1) {
      v = snapshot.nmst();
      // Without a drawing scale there is no ratio to give.
      const double drawingScale = trv_getDwgScaleFromSetup(nullptr);
      if (!(drawingScale > GL_EPS) || !std::isfinite(drawingScale)) return 1.0;
      v /= drawingScale;
      break;
    }
  }
  if (gl_equal(v, 1.0, 0.0001)) v = kNone;
  // A damaged carrier can hold an infinite or undefined scale: no ratio to give.
  if (!std::isfinite(v)) return 1.0;
  return gl_equal(v, kNone, 0.0001) ? 1.0 : v;
}

int PvmuChkEnt(const double point[3], const AcDbEntity* entity) {
  const AcGePoint3d world = ucsToWorld(point);
  int multiplier = 1;
  // The live list, its length read at every step; the last containing area wins.
  for (int i = 0; i < get_MultiplList().length(); ++i) {
    const TRV_CSScale snapshot(get_MultiplList()[i]);
    if (snapshot.isPointInside(world, entity) == 1) multiplier = snapshot.getMultiplier();
  }
  return multiplier;
}

int PvmuChk(const double point[3]) { return PvmuChkEnt(point, nullptr); }
