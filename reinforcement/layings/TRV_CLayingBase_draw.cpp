// The arrow line that leads from a laying line to a laying's label.
#include <cfloat>

#include "AcDbLine.h"
#include "AcGiCommonDraw.h"
#include "AcGePlane.h"
#include "TRV_CLayingBase.h"
#include "TRV_CRcSBView.h"
#include "TRV_CRcSLView.h"
#include "TRV_CRcSoBView.h"
#include "TRV_CViewObject2ARX.h"
#include "trv_drawhelpers.h"
#include "trv_utilities.h"

namespace {

bool isUnset(const AcGePoint3d& point) {
  return point.x == -DBL_MAX && point.y == -DBL_MAX && point.z == -DBL_MAX;
}

// The closest point of `point` on the line through `origin` along `direction`.
AcGePoint3d footOn(const AcGePoint3d& point, const AcGePoint3d& origin, const AcGeVector3d& direction) {
  const double length2 = direction.dotProduct(direction);
  if (length2 <= 0.0) return origin;
  return origin + direction * ((point - origin).dotProduct(direction) / length2);
}

}  // namespace

void TRV_CLayingBase::cDrawArrows(AcGiCommonDraw* draw, AcGePoint3d* pts, const AcDbPolyline& line, int flag,
                                  double maxLength) const {
  if (pts == nullptr || isUnset(pts[0])) return;
  // A laying without laying line has no label to lead to.
  const TRV_CRcSLView* setList = getRcSLView();
  if (setList == nullptr || setList->getDrawTextBlock() == 0) return;
  if (draw != nullptr && draw->isDragging() && flag == 0) {
    if (TRV_CViewObject2ARX* protExt = getProtExt()) {
      protExt->drawArrows(this, draw, pts);
      return;
    }
  }
  const auto* sob = dynamic_cast<const TRV_CRcSoBView*>(this);
  const bool section = sob != nullptr && getLayingType() == TRV_CRcEnums::kLT_S1;
  if (section && flag == 0) return;

  const AcGePlane plane(getPtInsert(), line.normal());
  pts[0] = pts[0].orthoProject(plane);
  pts[1] = pts[1].orthoProject(plane);
  AcGePoint3dArray crossings;
  if (line.numVerts() > 0) {
    const AcDbLine arrow(pts[0], pts[1]);
    arrow.intersectWith(&line, AcDb::kOnBothOperands, crossings);
  }
  const bool crossed = !crossings.isEmpty();
  if (crossed)
    pts[0] = crossings[0];
  else if (flag == 0)
    pts[0] = pts[1];
  const double distance = pts[0].distanceTo(pts[1]);
  if (distance > maxLength && distance > 0.0) {
    AcGePoint3d shortened;
    trv_pzzpRX(pts[0], pts[1], maxLength / distance, shortened);
    pts[1] = shortened;
  }
  drawArrowLine(draw, pts, crossed, flag);
}

void TRV_CLayingBase::drawArrowLine(AcGiCommonDraw* draw, const AcGePoint3d* pts, bool crossed, int flag) const {
  const auto* sob = dynamic_cast<const TRV_CRcSoBView*>(this);
  if (sob != nullptr && flag != 0 && !crossed) {
    // A section set without crossing joins its bars along its first arrow, when its label
    // has been moved off the view.
    if (getLayingType() != TRV_CRcEnums::kLT_S1 || getTextBlockVecs(draw).getVector(0).isZeroLength()) return;
    const AcGeVector3d along = sob->getVecArrowNr(0);
    for (int k = 0; k + 1 < getNrOfChildren(); ++k) {
      const TRV_CRcSBView* first = sob->getChildNrView(k);
      const TRV_CRcSBView* second = sob->getChildNrView(k + 1);
      if (first == nullptr || second == nullptr) continue;
      const AcGePoint3d piece[2] = {footOn(first->getPtInsert(), getPtInsert(), along),
                                    footOn(second->getPtInsert(), getPtInsert(), along)};
      trv_CommonDrawPolyline(draw, 2, piece, nullptr, -1);
    }
    return;
  }
  trv_CommonDrawPolyline(draw, 2, pts, nullptr, -1);
}
