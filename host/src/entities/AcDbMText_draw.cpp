#include "AcDbMText.h"
#include "AcDbSymbolTableRecord.h"
#include "AcGiCommonDraw.h"
#include "AcGiTextStyle.h"
#include "HostTextMetrics.h"

Adesk::Boolean AcDbMText::worldDraw(AcGiWorldDraw* wd) {
  const double widthFactor = styleWidthFactor();
  const host::text::MTextLayout layout =
      host::text::layoutMText(m_contents.c_str(), m_textHeight, m_width, widthFactor);
  AcGiTextStyle style;
  if (const auto* record = AcDbTextStyleTableRecord::cast(m_style.hostObject())) {
    const char* name = nullptr;
    if (record->getName(name) == Acad::eOk) style.setStyleName(name);
    if (record->fileName(name) == Acad::eOk) style.setFileName(name);
  }
  style.setXScale(widthFactor);
  // The attachment places the block as getGeomExtents does; each line keeps the block's
  // alignment (left, centred or right) and is drawn at its highest character's height.
  const int column = (m_attachment - 1) % 3, row = (m_attachment - 1) / 3;
  const double left = -layout.width * column / 2.0;
  const double top = layout.height * row / 2.0;
  const AcGeVector3d up = m_normal.crossProduct(m_direction);
  for (const host::text::MTextLine& line : layout.lines) {
    if (wd->regenAbort()) break;
    if (line.text.empty()) continue;
    const double x = left + (layout.width - line.width) * column / 2.0;
    const AcGePoint3d start = m_location + m_direction * x + up * (top - line.baseline);
    style.setTextSize(line.height);
    // The line is already displayed text: raw, so no control code is read twice.
    wd->geometry().text(start, m_normal, m_direction, line.text.c_str(), -1, Adesk::kTrue, style);
  }
  return Adesk::kTrue;
}
