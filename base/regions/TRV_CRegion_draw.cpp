// The region's display and the proxy graphics of its outline.
#include <cmath>

#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbSymbolTable.h"
#include "AcDbSymbolTableRecord.h"
#include "AcDbUcs.h"
#include "AcGiCommonDraw.h"
#include "AcGiTextStyle.h"
#include "TRV_CDrawScaler.h"
#include "TRV_CGiViewportDraw.h"
#include "TRV_CRegion.h"
#include "TRV_CSaveProxyDbx.h"
#include "gl_tolerances.h"
#include "trv_objectopen.h"
#include "trv_recordframe.h"

namespace {

// The drawing's "Standard" text style as the draw contexts take it; the host's default
// style when the drawing has none.
AcGiTextStyle standardTextStyle(AcDbDatabase* db) {
  AcGiTextStyle style;
  if (db == nullptr) return style;
  TRV_CClosing<AcDbTextStyleTable> table;
  if (db->getTextStyleTable(table.out(), AcDb::kForRead) != Acad::eOk) return style;
  TRV_CClosing<AcDbTextStyleTableRecord> record;
  if (table->getAt("Standard", record.out(), AcDb::kForRead) == Acad::eOk) {
    const char* fileName = nullptr;
    if (record->fileName(fileName) == Acad::eOk) style.setFileName(fileName);
    style.setTextSize(record->textSize());
    style.setXScale(record->xScale());
    style.setObliquingAngle(record->obliquingAngle());
    record.close();
  }
  table.close();
  return style;
}

}  // namespace

// Nothing is drawn here but for proxy graphics, where the answer true keeps viewportDraw
// (and with it the label) out.
Adesk::Boolean TRV_CRegion::worldDraw(AcGiWorldDraw* wd) {
  return trvGuarded(this, kTrvNoOpenCheck, Adesk::kTrue, [&] {
    return wd->regenType() == kAcGiSaveWorldDrawForProxy ? Adesk::kTrue : Adesk::kFalse;
  });
}

void TRV_CRegion::viewportDraw(AcGiViewportDraw* vd) {
  try {
    if (vd->regenAbort()) return;
    if (vd->regenType() != 0) AcDbPolyline::viewportDraw(vd);
    calcTextPt();

    // Inside a capture the drawing scaler's factor is already on the context.
    double scale = 1.0;
    if (TRV_CGiViewportDraw::cast(vd) != nullptr) {
      scale = TRV_CDrawScaler::getScaleFactor();
      if (!(std::abs(scale) > GL_EPS) || !std::isfinite(scale)) scale = 1.0;
    }
    AcDbDatabase* db = database() != nullptr ? database()
                                             : acdbHostApplicationServices()->workingDatabase();
    AcGiTextStyle style = standardTextStyle(db);
    style.setTextSize(m_TextHeight / scale);
    style.setXScale(m_TextWidth);
    vd->geometry().text(m_TextPt, AcGeVector3d(0.0, 0.0, 1.0), AcGeVector3d(1.0, 0.0, 0.0), m_Text,
                        -1, Adesk::kFalse, style);
  } catch (...) {
    // A region's display fails silently.
  }
}

void TRV_CRegion::saveOutlineAsProxy(AcGiWorldDraw* wd, AcDb::SaveType saveType,
                                     TRV_SourceSite site) const {
  trvGuarded(
      this, kTrvNoOpenCheck,
      [&] {
        if (trv_getSaveProxy() && saveType == 2) drawOutlineAsProxy(wd);
      },
      site);
}

void TRV_CRegion::drawOutlineAsProxy(AcGiWorldDraw* wd) const {
  const unsigned int n = numVerts();
  if (n == 0) return;
  const unsigned int segments = isClosed() ? n : n - 1;
  const AcGeVector3d nv = normal();
  const ads_point normalPt = {nv.x, nv.y, nv.z};
  const auto toWorld = [&](unsigned int index) {
    AcGePoint2d vertex;
    getPointAt(index, vertex);
    ads_point point = {vertex.x, vertex.y, elevation()};
    acdbEcs2Wcs(point, point, normalPt, Adesk::kFalse);
    return AcGePoint3d(point[0], point[1], point[2]);
  };
  for (unsigned int i = 0; i < segments; ++i) {
    double bulge = 0.0;
    getBulgeAt(i, bulge);
    const AcGePoint3d points[2] = {toWorld(i), toWorld((i + 1) % n)};
    if (std::abs(bulge) > 0.0) {
      // The arc's middle lies at the middle parameter of its segment, the closing one too.
      AcGePoint3d middle;
      getPointAtParam(i + 0.5, middle);
      wd->geometry().circularArc(points[0], middle, points[1], kAcGiArcSimple);
    } else {
      wd->geometry().polyline(2, points, nullptr, -1);
    }
  }
}
