// The bending symbols at the two ends of a drawn bar: a circle (bent towards the viewer), a
// cross (bent away) or a short tick at 45 degrees to the side. Bar-mark views and single
// bars draw them alike; each view says where its ends are.
#include <cmath>

#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbSymbolTable.h"
#include "AcGiCommonDraw.h"
#include "AcGiSubEntityTraits.h"
#include "TRV_CRcStyle.h"
#include "TRV_CViewObject.h"
#include "gl_tolerances.h"
#include "trv_drawhelpers.h"
#include "trv_moduleglue.h"
#include "trv_polyline.h"

namespace {

constexpr const char* kSource = "viewbmwd";

// The continuous linetype of the working drawing under the module's name for it; the null
// id when the drawing has none of that name.
AcDbObjectId continuousLinetype() {
  static CString name;
  if (name.IsEmpty()) name = trvLoadString(4, "AUSGEZOGEN");
  AcDbObjectId id;
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  AcDbLinetypeTable* table = nullptr;
  if (db == nullptr || db->getLinetypeTable(table, AcDb::kForRead) != Acad::eOk) return id;
  table->getAt(name, id);
  table->close();
  return id;
}

void drawLine(AcGiCommonDraw* draw, const AcGePoint3d& from, const AcGePoint3d& to) {
  const AcGePoint3d points[2] = {from, to};
  trv_CommonDrawPolyline(draw, 2, points, nullptr, -1);
}

}  // namespace

Acad::ErrorStatus TRV_CViewObject::getBendingSymbolPoint(const AcGiCommonDraw* draw, int end,
                                                         AcGePoint3d& point) const {
  return end == 0 ? getStartPoint(point) : getEndPoint(point);
}

void TRV_CViewObject::cDrawBendingSymbols(AcGiCommonDraw* draw) {
  for (int nr = 0; nr < 2; ++nr) {
    const BendingSymbol kind = getBendingSymbol(nr);
    if (kind == kNoSymbol) continue;
    // The size is the style's line element 18; a view drawn with a mesh style has none.
    const TRV_CRcStyle* style = getBendingSymbolStyle();
    if (style == nullptr) return;
    const double size = style->set_RcLineSize(draw, this, TRV_CRcEnums::kLnBendingSymbols) * m_ViewportTBCorrection;
    // A style without a size for the symbols draws none.
    if (size <= GL_EPS) continue;
    const AcDbObjectId linetype = continuousLinetype();
    if (!linetype.isNull()) draw->subEntityTraits().setLineType(linetype);
    AcGePoint3d point;
    const Acad::ErrorStatus es = getBendingSymbolPoint(draw, nr, point);
    if (es != Acad::eOk) {
      trvAssertFailed(acadErrorStatusText(es), kSource, __LINE__);
      continue;
    }
    switch (kind) {
      case kUpBending:
        cDrawBendingSymbolUp(draw, point, size);
        break;
      case kDownBending:
        cDrawBendingSymbolDown(draw, point, size);
        break;
      case kRightDown:
      case kLeftDown:
        cDrawBendingSymbolSide(draw, point, 2.0 * size, nr == 0 ? 1 : 0, kind);
        break;
      default:
        break;
    }
  }
}

void TRV_CViewObject::cDrawBendingSymbolUp(AcGiCommonDraw* draw, const AcGePoint3d& point, double size) const {
  draw->subEntityTraits().setFillType(kAcGiFillNever);
  trv_CommonDrawCircle(draw, point, size / 2.0, getBendingSymbolNormal());
}

void TRV_CViewObject::cDrawBendingSymbolDown(AcGiCommonDraw* draw, const AcGePoint3d& point, double size) const {
  const AcGeVector3d n = getBendingSymbolNormal();
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  AcGeVector3d v = (db != nullptr ? db->ucsxdir() : AcGeVector3d::kXAxis).normal() * (size / 2.0);
  v.rotateBy(GL_PI / 4.0, n);
  drawLine(draw, point - v, point + v);
  v.rotateBy(GL_PI / 2.0, n);
  drawLine(draw, point - v, point + v);
}

void TRV_CViewObject::cDrawBendingSymbolSide(AcGiCommonDraw* draw, const AcGePoint3d& point, double length,
                                             int atStart, BendingSymbol kind) {
  const AcGeVector3d n = getBendingSymbolNormal();
  AcGeVector3d v(atStart != 0 ? length : -length, 0.0, 0.0);
  v.rotateBy(kind == kLeftDown ? GL_PI / 4.0 : -GL_PI / 4.0, n);
  const double param = atStart != 0 ? 0.0 : getBendingSymbolEndParam();
  AcGeVector3d tangent;
  bool found = getFirstDeriv(param, tangent) == Acad::eOk;
  if (!found) found = getFirstDeriv(atStart != 0 ? 0.0001 : 0.99999, tangent) == Acad::eOk;
  if (found) {
    v.rotateBy(trv_GetArbitraryXAxis(normal()).angleTo(tangent, normal()), normal());
    drawLine(draw, point, point + v);
    return;
  }
  dropBendingSymbol(atStart != 0 ? 0 : 1);
}
