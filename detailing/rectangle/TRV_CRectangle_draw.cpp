// The rectangle's display (the polyline's outline, per viewport) and its proxy graphics.
#include "AcDbUcs.h"
#include "AcGiCommonDraw.h"
#include "AcGiGeometry.h"
#include "TRV_CRectangle.h"
#include "TRV_CSaveProxyDbx.h"
#include "trv_recordframe.h"

namespace {

// The regeneration types the base library's capturing draw contexts report.
constexpr int kFirstCaptureRegen = 11;
constexpr int kLastCaptureRegen = 15;

bool drawsAsPolyline(int regen) {
  return (regen >= kAcGiStandardDisplay && regen <= kAcGiSaveWorldDrawForProxy) ||
         (regen >= kFirstCaptureRegen && regen <= kLastCaptureRegen);
}

}  // namespace

// Nothing here: answering false makes the host ask each viewport. Proxy graphics come from
// saveAs.
Adesk::Boolean TRV_CRectangle::worldDraw(AcGiWorldDraw* wd) {
  return wd->regenType() == kAcGiSaveWorldDrawForProxy ? Adesk::kTrue : Adesk::kFalse;
}

void TRV_CRectangle::viewportDraw(AcGiViewportDraw* vd) {
  try {
    if (vd->regenAbort()) return;
    if (drawsAsPolyline(static_cast<int>(vd->regenType()))) AcDbPolyline::viewportDraw(vd);
  } catch (...) {
    // A failed outline leaves this viewport empty; the drawing goes on.
  }
}

void TRV_CRectangle::saveAs(AcGiWorldDraw* wd, AcDb::SaveType saveType) {
  trvGuarded(this, kTrvNoOpenCheck, [&] {
    if (trv_getSaveProxy() == 0 || saveType != AcDb::k2000Save) return;
    const unsigned int n = numVerts();
    if (n == 0) return;
    const unsigned int closed = isClosed() ? 1 : 0;
    const AcGeVector3d axis = normal();
    const ads_point along = {axis.x, axis.y, axis.z};
    auto world = [&](unsigned int index) {
      AcGePoint2d point;
      getPointAt(index % n, point);
      const ads_point from = {point.x, point.y, elevation()};
      ads_point to;
      acdbEcs2Wcs(from, to, along, Adesk::kFalse);
      return AcGePoint3d(to[0], to[1], to[2]);
    };
    for (unsigned int i = 0; i + 2 <= n + closed; ++i) {
      double bulge = 0.0;
      getBulgeAt(i % n, bulge);
      const AcGePoint3d start = world(i), end = world(i + 1);
      if (bulge != 0.0) {
        // The closing segment of a closed polyline ends at parameter n, not 0.
        AcGePoint3d middle;
        getPointAtParam(i + 0.5, middle);
        wd->geometry().circularArc(start, middle, end, kAcGiArcSimple);
      } else {
        const AcGePoint3d segment[2] = {start, end};
        wd->geometry().polyline(2, segment);
      }
    }
  });
}
