#pragma once
// What the drawings of the set-of-bars views share: a straight stroke, and a style line's size
// as their marks take it.
#include "AcGePoint3d.h"
#include "TRV_CRcEnums.h"
#include "TRV_CRcStyle.h"
#include "TRV_CStyleLine.h"
#include "trv_drawhelpers.h"

class AcDbEntity;
class AcGiCommonDraw;

inline void trv_drawStroke(AcGiCommonDraw* draw, const AcGePoint3d& from, const AcGePoint3d& to) {
  const AcGePoint3d points[2] = {from, to};
  trv_CommonDrawPolyline(draw, 2, points, nullptr, -1);
}

// The style line set on the draw context; a line without size draws its marks at 0.
inline double trv_marksLineSize(AcGiCommonDraw* draw, const TRV_CRcStyle& style, const AcDbEntity* view,
                                TRV_CRcEnums::LineName kind) {
  const double size = style.set_RcLine(draw, view, kind);
  return trv_isUnsetDouble(size) ? 0.0 : size;
}
