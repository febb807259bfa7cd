/*
 * Draws the ray for all viewports at once; returning true skips viewportDraw.
 */
#include "AcDbRay.h"
#include "AcGiCommonDraw.h"

Adesk::Boolean AcDbRay::worldDraw(AcGiWorldDraw* wd) {
  wd->geometry().ray(basePoint(), secondPoint());
  return Adesk::kTrue;
}
