#include "AcDbMText.h"
#include "AcDbSymbolTableRecord.h"
#include "AcGiCommonDraw.h"
#include "AcGiTextStyle.h"
#include "HostTextMetrics.h"

namespace {

// Where the lines of underline, overline and strike-through run, in heights of their run
// above the baseline.
constexpr double kUnderline = -0.2;
constexpr double kOverline = 1.2;
constexpr double kStrikeThrough = 0.5;

// The colour of a run: its own, or the one the entity started drawing with.
void setRunColor(AcGiSubEntityTraits& traits, const host::text::MTextColor& color, Adesk::UInt16 entityIndex,
                 const AcCmEntityColor& entityColor) {
  switch (color.kind) {
    case host::text::MTextColor::kIndex:
      traits.setColor(static_cast<Adesk::UInt16>(color.index));
      traits.setTrueColor(AcCmEntityColor(static_cast<Adesk::UInt16>(color.index)));
      break;
    case host::text::MTextColor::kRgb:
      traits.setColor(entityIndex);
      traits.setTrueColor(AcCmEntityColor(color.red, color.green, color.blue));
      break;
    case host::text::MTextColor::kInherit:
      traits.setColor(entityIndex);
      traits.setTrueColor(entityColor);
      break;
  }
}

void drawRunLines(AcGiWorldGeometry& geometry, const host::text::MTextRun& run, const AcGePoint3d& start,
                  const AcGeVector3d& direction, const AcGeVector3d& up) {
  const host::text::MTextFormat& format = run.format;
  for (const auto& [on, rise] : {std::pair{format.underline, kUnderline}, std::pair{format.overline, kOverline},
                                 std::pair{format.strikeThrough, kStrikeThrough}}) {
    if (!on || run.width <= 0.0) continue;
    const AcGePoint3d line[2] = {start + up * (rise * format.height),
                                 start + up * (rise * format.height) + direction * run.width};
    geometry.polyline(2, line);
  }
}

}  // namespace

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
  const std::string styleFont = style.fileName();
  AcGiSubEntityTraits& traits = wd->subEntityTraits();
  const Adesk::UInt16 entityIndex = traits.color();
  const AcCmEntityColor entityColor = traits.trueColor();
  host::text::MTextColor shownColor;  // traits are set only where a run's colour differs
  // The attachment places the block as getGeomExtents does; each line keeps the block's
  // alignment (left, centred or right), and its runs stand on its baseline one after another,
  // each in its own height, width factor, slant, font and colour.
  const int column = (m_attachment - 1) % 3, row = (m_attachment - 1) / 3;
  const double left = -layout.width * column / 2.0;
  const double top = layout.height * row / 2.0;
  const AcGeVector3d up = m_normal.crossProduct(m_direction);
  for (const host::text::MTextLine& line : layout.lines) {
    if (wd->regenAbort()) break;
    const double x = left + (layout.width - line.width) * column / 2.0;
    const AcGePoint3d lineStart = m_location + m_direction * x + up * (top - line.baseline);
    for (const host::text::MTextRun& run : line.runs) {
      if (run.text.empty()) continue;
      const AcGePoint3d start = lineStart + m_direction * run.offset + up * run.format.rise;
      if (!(run.format.color == shownColor)) {
        shownColor = run.format.color;
        setRunColor(traits, shownColor, entityIndex, entityColor);
      }
      style.setTextSize(run.format.height);
      style.setXScale(run.format.widthFactor);
      style.setObliquingAngle(run.format.oblique);
      style.setFileName(run.format.font.empty() ? styleFont.c_str() : run.format.font.c_str());
      // The run is already displayed text: raw, so no control code is read twice.
      wd->geometry().text(start, m_normal, m_direction, run.text.c_str(), -1, Adesk::kTrue, style);
      drawRunLines(wd->geometry(), run, start, m_direction, up);
    }
  }
  if (shownColor.kind != host::text::MTextColor::kInherit)
    setRunColor(traits, host::text::MTextColor(), entityIndex, entityColor);
  return Adesk::kTrue;
}
