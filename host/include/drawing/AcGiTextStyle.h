#pragma once
#include <string>

#include "AcGePoint2d.h"
#include "AcadStatus.h"
#include "AdeskTypes.h"
#include "HostApi.h"

class AcGiWorldDraw;

// A text style as the drawing contexts use it. Measuring goes through the host's one font
// model (HostTextMetrics.h); the font files named here are kept but never read.
class HOST_API AcGiTextStyle {
 public:
  // The host's default: style "Standard", font "txt", size 1, width factor 1, upright.
  AcGiTextStyle();
  AcGiTextStyle(const AcGiTextStyle&) = default;
  AcGiTextStyle& operator=(const AcGiTextStyle&) = default;
  virtual ~AcGiTextStyle();

  // Nothing to load: the metric needs no font file. Answers 0 like a loaded style.
  int loadStyleRec() const;

  void setTextSize(double size) { m_textSize = size; }
  double textSize() const { return m_textSize; }
  void setXScale(double xScale) { m_xScale = xScale; }
  double xScale() const { return m_xScale; }
  void setObliquingAngle(double angle) { m_obliquingAngle = angle; }
  double obliquingAngle() const { return m_obliquingAngle; }
  void setTrackingPercent(double percent) { m_trackingPercent = percent; }
  double trackingPercent() const { return m_trackingPercent; }
  void setVertical(Adesk::Boolean v) { m_vertical = v != 0; }
  Adesk::Boolean isVertical() const { return m_vertical; }
  void setBackward(Adesk::Boolean v) { m_backward = v != 0; }
  Adesk::Boolean isBackward() const { return m_backward; }
  void setUpsideDown(Adesk::Boolean v) { m_upsideDown = v != 0; }
  Adesk::Boolean isUpsideDown() const { return m_upsideDown; }
  void setUnderlined(Adesk::Boolean v) { m_underlined = v != 0; }
  Adesk::Boolean isUnderlined() const { return m_underlined; }
  void setOverlined(Adesk::Boolean v) { m_overlined = v != 0; }
  Adesk::Boolean isOverlined() const { return m_overlined; }
  void setFileName(const char* name) { m_fileName = name ? name : ""; }
  const char* fileName() const { return m_fileName.c_str(); }
  void setBigFontFileName(const char* name) { m_bigFontFileName = name ? name : ""; }
  const char* bigFontFileName() const { return m_bigFontFileName.c_str(); }
  void setStyleName(const char* name) { m_styleName = name ? name : ""; }
  const char* styleName() const { return m_styleName.c_str(); }

  // x = advance width, y = height of the text at this size and width factor. Pen-ups make
  // no difference in the host's metric; length -1 means the whole string.
  AcGePoint2d extents(const char* text, Adesk::Boolean penups, int length, Adesk::Boolean raw,
                      AcGiWorldDraw* context = nullptr) const;
  // The corners of the text's box from its start point on the baseline; the obliquing angle
  // shears the box sideways.
  Acad::ErrorStatus extentsBox(const char* text, Adesk::Boolean penups, int length, Adesk::Boolean raw,
                               AcGePoint2d& min, AcGePoint2d& max, AcGiWorldDraw* context = nullptr) const;

 private:
  double m_textSize = 1.0;
  double m_xScale = 1.0;
  double m_obliquingAngle = 0.0;
  double m_trackingPercent = 1.0;
  bool m_vertical = false;
  bool m_backward = false;
  bool m_upsideDown = false;
  bool m_underlined = false;
  bool m_overlined = false;
  std::string m_fileName = "txt";
  std::string m_bigFontFileName;
  std::string m_styleName = "Standard";
};
