#include "AcDbViewport.h"
#include "AcGiCommonDraw.h"

Adesk::Boolean AcDbViewport::worldDraw(AcGiWorldDraw* wd) {
  // The layout's own viewport (number 1) is the sheet itself and shows no frame.
  if (m_number == 1) return Adesk::kTrue;
  // A viewport clipped by a boundary shows that boundary (an entity of its own) as its frame.
  if (m_nonRectClip && !m_clipEntity.isNull()) return Adesk::kTrue;
  const double dx = m_width / 2.0, dy = m_height / 2.0;
  const AcGePoint3d frame[5] = {m_center + AcGeVector3d(-dx, -dy, 0.0), m_center + AcGeVector3d(dx, -dy, 0.0),
                                m_center + AcGeVector3d(dx, dy, 0.0), m_center + AcGeVector3d(-dx, dy, 0.0),
                                m_center + AcGeVector3d(-dx, -dy, 0.0)};
  wd->geometry().polyline(5, frame);
  return Adesk::kTrue;
}
