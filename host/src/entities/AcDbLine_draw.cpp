/*
 * Draws the line as a two-point polyline in world space.
 */
#include "AcDbLine.h"
#include "AcGiCommonDraw.h"

Adesk::Boolean AcDbLine::worldDraw(AcGiWorldDraw* wd) {
  const AcGePoint3d points[2] = {m_start, m_end};
  wd->geometry().polyline(2, points);
  return Adesk::kTrue;
}
