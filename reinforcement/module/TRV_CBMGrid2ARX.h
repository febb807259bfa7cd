#pragma once
// The bar-mark grid interface of the companion application. It begins with the operations of
// TRV_CRightClickRx, of which decomposeForSave, subErase, explode and transformBy are used;
// the grip-data forms of the grip operations and the point notice follow. Without it a grid
// refuses to be erased (105) and exploded (159), hears no notice and answers eOk, unchanged
// and without grips, to the rest. Installed with TRV_CBMGrid::setProtExt; every caller tests
// TRV_CBMGrid::getProtExt first.
#include "AcDbEntity.h"
#include "TRV_CRightClickRx.h"
#include "trv_rein_api.h"

class TRV_CBMGrid;

class TRV_REIN_API TRV_CBMGrid2ARX : public TRV_CRightClickRx {
 public:
  using TRV_CRightClickRx::getGripPoints;
  using TRV_CRightClickRx::moveGripPointsAt;

  virtual Acad::ErrorStatus getGripPoints(TRV_CBMGrid* entity, AcDbGripDataPtrArray& grips,
                                          double curViewUnitSize, int gripSize,
                                          const AcGeVector3d& curViewDir, int bitflags) = 0;
  // Indices come from the grips' application data.
  virtual Acad::ErrorStatus moveGripPointsAt(TRV_CBMGrid* entity, const AcDbIntArray& indices,
                                             const AcGeVector3d& offset, int bitflags) = 0;
  // A corner point of the grid as it was drawn.
  virtual void pointNotice(TRV_CBMGrid* grid, const AcGePoint3d& point) = 0;
};
