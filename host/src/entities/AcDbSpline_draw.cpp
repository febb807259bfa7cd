#include <vector>

#include "AcDbSpline.h"
#include "AcGiCommonDraw.h"
#include "HostCurveMath.h"

Adesk::Boolean AcDbSpline::worldDraw(AcGiWorldDraw* wd) {
  const host::curve::BSpline nurbs = curve();
  if (nurbs.isEmpty()) return Adesk::kTrue;
  std::vector<AcGePoint3d> points;
  if (m_controlPoints.isEmpty()) {
    // Through fit points: 16 chords between neighbouring inner knots, so that every fit point
    // is a vertex of the drawn line.
    constexpr int kChordsPerSpan = 16;
    const std::size_t first = static_cast<std::size_t>(nurbs.degree), last = nurbs.points.size();
    points.push_back(nurbs.pointAt(nurbs.knots[first]));
    for (std::size_t k = first; k < last; ++k)
      for (int i = 1; i <= kChordsPerSpan; ++i)
        points.push_back(nurbs.pointAt(nurbs.knots[k] + (nurbs.knots[k + 1] - nurbs.knots[k]) * i / kChordsPerSpan));
  } else {
    // The curve itself as chords: 16 per control point follow it closely enough to see.
    const int pieces = 16 * m_controlPoints.length();
    const double start = nurbs.startParam(), end = nurbs.endParam();
    for (int k = 0; k <= pieces; ++k) points.push_back(nurbs.pointAt(start + (end - start) * k / pieces));
  }
  wd->geometry().polyline(static_cast<Adesk::UInt32>(points.size()), points.data());
  return Adesk::kTrue;
}
