#include <vector>

#include "AcDbRegion.h"
#include "AcGiCommonDraw.h"

Adesk::Boolean AcDbRegion::worldDraw(AcGiWorldDraw* wd) {
  if (m_outline.empty()) return Adesk::kTrue;
  // The outline closed by repeating its first vertex.
  std::vector<AcGePoint3d> points(m_outline);
  points.push_back(m_outline.front());
  wd->geometry().polyline(static_cast<Adesk::UInt32>(points.size()), points.data());
  return Adesk::kTrue;
}
