#pragma once
// The companion's interface for gradients: grips, grip moves and listing, and the notices a
// gradient gives after a deep clone, after an erase and in the middle of its display.
#include "TRV_CRightClickRx.h"
#include "trv_road_api.h"

class TRV_CVGrad;

class TRV_ROAD_API TRV_CVGrad2ARX : public TRV_CRightClickRx {
 public:
  TRV_CVGrad2ARX();
  ~TRV_CVGrad2ARX() override;

  // Own operations after the protocol base class's slots of the same names.
  using TRV_CRightClickRx::list;

  using TRV_CRightClickRx::getGripPoints;
  using TRV_CRightClickRx::moveGripPointsAt;

  // Without grips and unchanged, as a gradient without an interface.
  virtual Acad::ErrorStatus getGripPoints(const TRV_CVGrad* grad, AcGePoint3dArray& points,
                                          AcDbIntArray& osnapModes, AcDbIntArray& geomIds) const;
  virtual Acad::ErrorStatus moveGripPointsAt(TRV_CVGrad* grad, const AcDbIntArray& indices,
                                             const AcGeVector3d& offset) const;
  virtual void list(const TRV_CVGrad* grad) const;
  virtual void notifyDeepClone();
  // Called after a successful erase; the answer is not looked at.
  virtual Acad::ErrorStatus notifySubErase(TRV_CVGrad* grad, int erasing);
  // Called between the gradient line and the station axes.
  virtual void notifyWorldDraw(TRV_CVGrad* grad);
};
