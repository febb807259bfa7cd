#pragma once
// What the drawings of the set-of-bars views share: a straight stroke.
#include "AcGePoint3d.h"
#include "trv_drawhelpers.h"

class AcGiCommonDraw;

inline void trv_drawStroke(AcGiCommonDraw* draw, const AcGePoint3d& from, const AcGePoint3d& to) {
  const AcGePoint3d points[2] = {from, to};
  trv_CommonDrawPolyline(draw, 2, points, nullptr, -1);
}
