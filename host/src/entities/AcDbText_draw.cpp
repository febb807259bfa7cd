#include <cmath>

#include "AcDbSymbolTableRecord.h"
#include "AcDbText.h"
#include "AcGeMatrix3d.h"
#include "AcGiCommonDraw.h"
#include "AcGiTextStyle.h"
#include "HostTextMetrics.h"

Adesk::Boolean AcDbText::worldDraw(AcGiWorldDraw* wd) {
  const AcGePoint2d size = host::text::extents(m_text.c_str(), -1, false, m_height, m_widthFactor);
  double width = size.x, height = m_height, widthFactor = m_widthFactor;
  AcGeVector3d direction =
      AcGeMatrix3d::planeToWorld(m_normal) * AcGeVector3d(std::cos(m_rotation), std::sin(m_rotation), 0.0);
  AcGePoint3d start = isDefaultAlignment() ? m_position : m_alignmentPoint;
  double x0 = 0.0, y0 = 0.0;
  AcGeVector3d span = m_alignmentPoint - m_position;
  span -= m_normal * span.dotProduct(m_normal);
  const bool spans = m_horizontalMode == AcDb::kTextAlign || m_horizontalMode == AcDb::kTextFit;
  if (spans && !span.isZeroLength()) {
    // Runs from the position to the alignment point: fitted text stretches, aligned text
    // also grows in height. Placement matches the text's extents.
    const double length = span.length();
    if (width > 0.0) {
      if (m_horizontalMode == AcDb::kTextAlign) height *= length / width;
      else widthFactor *= length / width;
    }
    width = length;
    direction = span / length;
    start = isMirroredInX() ? m_alignmentPoint : m_position;
  } else if (m_horizontalMode == AcDb::kTextCenter || m_horizontalMode == AcDb::kTextMid) {
    x0 = -width / 2.0;
  } else if (m_horizontalMode == AcDb::kTextRight) {
    x0 = -width;
  }
  if (m_horizontalMode == AcDb::kTextMid || m_verticalMode == AcDb::kTextVertMid)
    y0 = -height / 2.0;
  else if (m_verticalMode == AcDb::kTextTop)
    y0 = -height;
  // A backward text runs the other way from its point, mirrored; an upside-down one hangs
  // below its baseline. Both are the text seen from the other side of its plane (the normal
  // turned over), backward also turned about its up direction.
  AcGeVector3d normal = m_normal;
  if (isMirroredInX()) {
    direction = -direction;
    normal = -normal;
  }
  if (isMirroredInY()) normal = -normal;
  // The start of the baseline; the oblique angle leans the glyphs, not the baseline.
  start += direction * x0 + normal.crossProduct(direction) * y0;

  AcGiTextStyle style;
  if (const auto* record = AcDbTextStyleTableRecord::cast(m_style.hostObject())) {
    const char* name = nullptr;
    if (record->getName(name) == Acad::eOk) style.setStyleName(name);
    if (record->fileName(name) == Acad::eOk) style.setFileName(name);
  }
  style.setTextSize(height);
  style.setXScale(widthFactor);
  style.setObliquingAngle(m_oblique);
  wd->geometry().text(start, normal, direction, m_text.c_str(), -1, Adesk::kFalse, style);
  return Adesk::kTrue;
}
