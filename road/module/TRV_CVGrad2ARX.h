#pragma once
// The companion's interface for gradients: grips, grip moves and listing, and the notices a
// gradient gives after a deep clone, after an erase and in the middle of its display.
#include "TRV_CRightClickRx.h"
#include "trv_road_api.h"

class TRV_ROAD_API TRV_CVGrad2ARX : public TRV_CRightClickRx {
 public:
  TRV_CVGrad2ARX();
  ~TRV_CVGrad2ARX() override;

  // Own operations after the protocol base class's slots of the same names.
  using TRV_CRightClickRx::list;

  using TRV_CRightClickRx::getGripPoints;
  using TRV_CRightClickRx::moveGripPointsAt;

  // Without grips and unchanged, as a gradient without an interface.
  virtual Acad::ErrorStatus getGripPoints(const AcDbEntity* entity, AcGePoint3dArray& points,
                                          AcDbIntArray& osnapModes, AcDbIntArray& geomIds) const;
  virtual Acad::ErrorStatus moveGripPointsAt(AcDbEntity* entity, const AcDbIntArray& indices,
                                             const AcGeVector3d& offset) const;
  virtual void list(const AcDbEntity* entity) const;
  virtual void notifyDeepClone();
  // Called after a successful erase; the answer is not looked at.
  virtual Acad::ErrorStatus notifySubErase(AcDbEntity* entity, int erasing);
  // Called between the gradient line and the station axes.
  virtual void notifyWorldDraw(const AcDbEntity* entity);
};
