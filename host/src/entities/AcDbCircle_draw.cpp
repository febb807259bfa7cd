/*
 * Draws the circle once for all viewports; returning true means no viewportDraw follows.
 */
#include "AcDbCircle.h"
#include "AcGiCommonDraw.h"

Adesk::Boolean AcDbCircle::worldDraw(AcGiWorldDraw* wd) {
  wd->geometry().circle(m_center, m_radius, m_normal);
  return Adesk::kTrue;
}
