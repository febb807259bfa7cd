#include "AcDbSolid.h"
#include "AcGiCommonDraw.h"

Adesk::Boolean AcDbSolid::worldDraw(AcGiWorldDraw* wd) {
  // The corners run 1-2-4-3 around the outline; equal last corners make a triangle.
  const AcGePoint3d outline[4] = {m_points[0], m_points[1], m_points[3], m_points[2]};
  const Adesk::UInt32 count = m_points[2].isEqualTo(m_points[3]) ? 3 : 4;
  AcGiSubEntityTraits& traits = wd->subEntityTraits();
  const AcGiFillType previous = traits.fillType();
  traits.setFillType(kAcGiFillAlways);
  wd->geometry().polygon(count, outline);
  traits.setFillType(previous);
  return Adesk::kTrue;
}
