// Where a bar-mark view's bending symbols go: the ends of its drawn outline (scaled, capped
// ends moved in), the end of a closed bar before its middle vertex, in the plane of its
// set-of-bars view. The symbols themselves are the view object's.
#include "AcGePolyline3d.h"
#include "TRV_CBarMark.h"
#include "TRV_CRcBMView.h"
#include "TRV_DAVTransactionManager.h"
#include "trv_moduleglue.h"
#include "trv_objectopen.h"
#include "trv_polyline.h"

namespace {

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

const TRV_CRcStyle* TRV_CRcBMView::getBendingSymbolStyle() const { return getInitialRcStyleObj(); }

Acad::ErrorStatus TRV_CRcBMView::getBendingSymbolPoint(const AcGiCommonDraw* draw, int end,
                                                       AcGePoint3d& point) const {
  AcDbPolyline shape;
  const Acad::ErrorStatus copied = trv_copyPoly(*this, shape);
  if (copied != Acad::eOk) return copied;
  AcGePolyline3d bar = m_3DBar;
  correct4ScaleFactor(shape, bar);
  // A capped bar is drawn with its end pieces moved in: the symbols go with them.
  if (isASideCapped() && getBarMark() != nullptr) makeCappedPolyline(shape, getBarMark()->getHookValues(), draw);
  if (end == 0) return shape.getStartPoint(point);
  const int middle = closedEndVertex(*this, shape);
  return middle < 0 ? shape.getEndPoint(point) : shape.getPointAt(static_cast<unsigned>(middle), point);
}

double TRV_CRcBMView::getBendingSymbolEndParam() const {
  const int middle = closedEndVertex(*this, *this);
  return middle >= 0 ? middle + 1 - 1.0000000002220446 : static_cast<double>(numVerts()) - 1.0;
}

void TRV_CRcBMView::dropBendingSymbol(int end) {
  // The side tick's end has no direction: the symbol goes for good.
  if (objectId().isNull()) return;
  TRV_DAVTransactionManager scope(database());
  if (auto* self = trvGetObject<TRV_CRcBMView>(scope, objectId(), AcDb::kForWrite, false, 1))
    self->setBendingSymbol(kNoSymbol, end);
}
