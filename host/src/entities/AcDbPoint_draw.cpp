#include "AcDbPoint.h"
#include "AcGiCommonDraw.h"

Adesk::Boolean AcDbPoint::worldDraw(AcGiWorldDraw* wd) {
  // A degenerate two-point polyline: renderers show it as a dot at any zoom, where a
  // cross of fixed model size would vanish or swamp the drawing.
  const AcGePoint3d points[2] = {m_position, m_position};
  wd->geometry().polyline(2, points);
  return Adesk::kTrue;
}
