#pragma once
// The bar-mark grid interface of the companion application. It begins with the operations of
// TRV_CRightClickRx, of which decomposeForSave, subErase, explode and transformBy are used;
// the grip-data forms of the grip operations and the point notice follow. Without it a grid
// refuses to be erased (105) and exploded (159), hears no notice and answers eOk, unchanged
// and without grips, to the rest. Installed with TRV_CBMGrid::setProtExt; every caller tests
// TRV_CBMGrid::getProtExt first.
#include "AcGePoint3d.h"
#include "TRV_CGripDataRx.h"
#include "trv_rein_api.h"

class TRV_CBMGrid;

class TRV_REIN_API TRV_CBMGrid2ARX : public TRV_CGripDataRx<TRV_CBMGrid> {
 public:
  // A corner point of the grid as it was drawn.
  virtual void pointNotice(TRV_CBMGrid* grid, const AcGePoint3d& point) = 0;
};
