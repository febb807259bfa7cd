#include <cmath>

#include "AcDbArc.h"
#include "AcGeMatrix3d.h"
#include "AcGiCommonDraw.h"

Adesk::Boolean AcDbArc::worldDraw(AcGiWorldDraw* wd) {
  constexpr double kTwoPi = 6.283185307179586;
  // Counter-clockwise from the start angle; equal angles make a full turn.
  double sweep = std::fmod(m_endAngle - m_startAngle, kTwoPi);
  if (sweep <= 0.0) sweep += kTwoPi;
  const AcGeVector3d start =
      AcGeMatrix3d::planeToWorld(m_normal) * AcGeVector3d(std::cos(m_startAngle), std::sin(m_startAngle), 0.0);
  wd->geometry().circularArc(m_center, m_radius, m_normal, start, sweep);
  return Adesk::kTrue;
}
