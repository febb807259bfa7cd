/*
 * Measures text in the style's size and width scale, and turns that size into a box that allows
 * for the slant of oblique text.
 */
#include "AcGiTextStyle.h"

#include <algorithm>
#include <cmath>

#include "HostTextMetrics.h"

AcGiTextStyle::AcGiTextStyle() = default;
AcGiTextStyle::~AcGiTextStyle() = default;

int AcGiTextStyle::loadStyleRec() const { return 0; }

AcGePoint2d AcGiTextStyle::extents(const char* text, Adesk::Boolean, int length, Adesk::Boolean raw,
                                   AcGiWorldDraw*) const {
  // Null text is measured as an empty string with length -1, whatever length was passed.
  return host::text::extents(text ? text : "", text ? length : -1, raw != 0, m_textSize, m_xScale);
}

Acad::ErrorStatus AcGiTextStyle::extentsBox(const char* text, Adesk::Boolean penups, int length,
                                            Adesk::Boolean raw, AcGePoint2d& min, AcGePoint2d& max,
                                            AcGiWorldDraw* context) const {
  const AcGePoint2d size = extents(text, penups, length, raw, context);
  // The oblique angle leans the top edge sideways by height x tan(angle).
  const double shear = size.y * std::tan(m_obliquingAngle);
  // For a 30 by 10 text, a 45 degree slant gives x from 0 to 40, and -45 degrees gives -10 to 30.
  min = AcGePoint2d(std::min(0.0, shear), 0.0);
  max = AcGePoint2d(std::max(size.x, size.x + shear), size.y);
  return Acad::eOk;
}
