// The bending symbols at the two ends of a drawn bar: a circle (bent towards the viewer), a
// cross (bent away) or a short tick at 45 degrees to the side.
#include <cmath>

#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbSymbolTable.h"
#include "AcGiCommonDraw.h"
#include "TRV_CBarMark.h"
#include "TRV_CRcBMView.h"
#include "TRV_CRcStyle.h"
#include "TRV_DAVTransactionManager.h"
#include "gl_tolerances.h"
#include "trv_drawhelpers.h"
#include "trv_moduleglue.h"
#include "trv_objectopen.h"
#include "trv_polyline.h"

namespace {

constexpr const char* kSource = "viewbmwd";

void asserted(Acad::ErrorStatus es, int line) {
  if (es != Acad::eOk) trvAssertFailed(acadErrorStatusText(es), kSource, line);
}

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

// A closed bar (start on end) without the re-establish flag carries its end symbol at the
// vertex before the middle one; -1 for any other bar.
int closedEndVertex(const TRV_CRcBMView& view, const AcDbPolyline& polyline) {
  AcGePoint3d start;
  AcGePoint3d end;
  if (view.getExInFwReestablish() != 0 || polyline.getStartPoint(start) != Acad::eOk ||
      polyline.getEndPoint(end) != Acad::eOk || start != end)
    return -1;
  return (static_cast<int>(polyline.numVerts()) - 1) / 2 - 1;
}

}  // namespace

AcGeVector3d TRV_CRcBMView::getBendingSymbolNormal() const {
  if (!m_SetOfBarId.isNull()) {
    TRV_DAVTransactionManager scope(database());
    if (const auto* setOfBars = trvGetObject<TRV_CViewObject>(scope, m_SetOfBarId, AcDb::kForRead, true))
      return setOfBars->normal();
  }
  return normal();
}

void TRV_CRcBMView::cDrawBendingSymbols(AcGiCommonDraw* draw) {
  for (int nr = 0; nr < 2; ++nr) {
    const BendingSymbol kind = getBendingSymbol(nr);
    if (kind == kNoSymbol) continue;
    // The size is the style's line element 18; a view drawn with a mesh style has none.
    const TRV_CRcStyle* style = getInitialRcStyleObj();
    if (style == nullptr) return;
    const double size = style->set_RcLine(draw, this, TRV_CRcEnums::kLnBendingSymbols) * m_ViewportTBCorrection;
    // A style without a size for the symbols (its length unset) draws none.
    if (!std::isfinite(size) || size <= GL_EPS) continue;
    const AcDbObjectId linetype = continuousLinetype();
    if (!linetype.isNull()) draw->subEntityTraits().setLineType(linetype);
    AcDbPolyline shape;
    asserted(trv_copyPoly(*this, shape), __LINE__);
    AcGePolyline3d bar = m_3DBar;
    correct4ScaleFactor(shape, bar);
    // A capped bar is drawn with its end pieces moved in: the symbols go with them.
    if (isASideCapped() && getBarMark() != nullptr) makeCappedPolyline(shape, getBarMark()->getHookValues(), draw);
    AcGePoint3d point;
    const int middle = nr == 1 ? closedEndVertex(*this, shape) : -1;
    if (nr == 0)
      asserted(shape.getStartPoint(point), __LINE__);
    else if (middle < 0)
      asserted(shape.getEndPoint(point), __LINE__);
    else
      asserted(shape.getPointAt(static_cast<unsigned>(middle), point), __LINE__);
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

void TRV_CRcBMView::cDrawBendingSymbolUp(AcGiCommonDraw* draw, const AcGePoint3d& point, double size) const {
  draw->subEntityTraits().setFillType(kAcGiFillNever);
  trv_CommonDrawCircle(draw, point, size / 2.0, getBendingSymbolNormal());
}

void TRV_CRcBMView::cDrawBendingSymbolDown(AcGiCommonDraw* draw, const AcGePoint3d& point, double size) const {
  const AcGeVector3d n = getBendingSymbolNormal();
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  AcGeVector3d v = (db != nullptr ? db->ucsxdir() : AcGeVector3d::kXAxis).normal() * (size / 2.0);
  v.rotateBy(GL_PI / 4.0, n);
  drawLine(draw, point - v, point + v);
  v.rotateBy(GL_PI / 2.0, n);
  drawLine(draw, point - v, point + v);
}

void TRV_CRcBMView::cDrawBendingSymbolSide(AcGiCommonDraw* draw, const AcGePoint3d& point, double length,
                                           int atStart, BendingSymbol kind) {
  const AcGeVector3d n = getBendingSymbolNormal();
  AcGeVector3d v(atStart != 0 ? length : -length, 0.0, 0.0);
  v.rotateBy(kind == kLeftDown ? GL_PI / 4.0 : -GL_PI / 4.0, n);
  double param = 0.0;
  if (atStart == 0) {
    const int middle = closedEndVertex(*this, *this);
    param = middle >= 0 ? middle + 1 - 1.0000000002220446 : static_cast<double>(numVerts()) - 1.0;
  }
  AcGeVector3d tangent;
  bool found = getFirstDeriv(param, tangent) == Acad::eOk;
  if (!found) found = getFirstDeriv(atStart != 0 ? 0.0001 : 0.99999, tangent) == Acad::eOk;
  if (found) {
    v.rotateBy(trv_GetArbitraryXAxis(normal()).angleTo(tangent, normal()), normal());
    drawLine(draw, point, point + v);
    return;
  }
  // An end without a direction cannot carry a side tick: the symbol goes for good.
  if (objectId().isNull()) return;
  TRV_DAVTransactionManager scope(database());
  if (auto* self = trvGetObject<TRV_CRcBMView>(scope, objectId(), AcDb::kForWrite, false, 1))
    self->setBendingSymbol(kNoSymbol, atStart != 0 ? 0 : 1);
}
