/*
 * Draws the entity as an xline primitive through its two points.
 */
#include "AcDbXline.h"
#include "AcGiCommonDraw.h"

Adesk::Boolean AcDbXline::worldDraw(AcGiWorldDraw* wd) {
  wd->geometry().xline(basePoint(), secondPoint());
  return Adesk::kTrue;
}
