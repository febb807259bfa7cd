#include <vector>

#include "AcDbSpline.h"
#include "AcGiCommonDraw.h"

Adesk::Boolean AcDbSpline::worldDraw(AcGiWorldDraw* wd) {
  std::vector<AcGePoint3d> points;
  double startParam = 0.0, endParam = 0.0;
  if (m_controlPoints.length() > 0 && getStartParam(startParam) == Acad::eOk &&
      getEndParam(endParam) == Acad::eOk) {
    // The curve itself as chords: 16 per control point follow it closely enough to see.
    const int pieces = 16 * m_controlPoints.length();
    for (int k = 0; k <= pieces; ++k) {
      AcGePoint3d point;
      if (getPointAtParam(startParam + (endParam - startParam) * k / pieces, point) == Acad::eOk)
        points.push_back(point);
    }
  } else {
    // Fit data alone: the polygon through the fit points.
    for (int i = 0; i < m_fitPoints.length(); ++i) points.push_back(m_fitPoints[i]);
  }
  if (points.size() >= 2) wd->geometry().polyline(static_cast<Adesk::UInt32>(points.size()), points.data());
  return Adesk::kTrue;
}
