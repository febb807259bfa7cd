#pragma once
// The companion's interface of the rectangle: the 33 right-click operations (never called for
// rectangles), then the two that replace the rectangle's own grips and grip moves. The
// companion installs it with TRV_CRectangle::setProtExt; the module never deletes it.
#include "AcDbGripData.h"
#include "TRV_CRightClickRx.h"
#include "trv_det_api.h"

class TRV_DET_API TRV_CRectangle2ARX : public TRV_CRightClickRx {
 public:
  // Fills grips in place of the rectangle's own; the answer is not used.
  virtual Acad::ErrorStatus getGripPoints(const AcDbEntity* entity, AcDbGripDataPtrArray& grips,
                                          double curViewUnitSize, int gripSize,
                                          const AcGeVector3d& curViewDir, int bitflags) = 0;
  // Moves the grips of the indices in place of the rectangle's own move; the answer is the
  // rectangle's.
  virtual Acad::ErrorStatus moveGripPointsAt(AcDbEntity* entity, const AcDbIntArray& indices,
                                             const AcGeVector3d& offset, int bitflags,
                                             const AcDbVoidPtrArray& appData) = 0;
  using TRV_CRightClickRx::getGripPoints;
  using TRV_CRightClickRx::moveGripPointsAt;
};
