#pragma once
// The view-addition interface of the companion application. It begins with the operations of
// TRV_CRightClickRx, of which audit, decomposeForSave, subErase, stretch points, move stretch
// points and transformBy are used; the grip-data forms of the grip operations follow.
// Without it an addition refuses to be erased (105) and answers eOk, unchanged and without
// grips, to the rest. Installed with TRV_CAdditions::setProtExt; every caller tests
// TRV_CAdditions::getProtExt first.
#include "AcDbEntity.h"
#include "TRV_CRightClickRx.h"
#include "trv_rein_api.h"

class TRV_CAdditions;

class TRV_REIN_API TRV_CAddition2ARX : public TRV_CRightClickRx {
 public:
  using TRV_CRightClickRx::getGripPoints;
  using TRV_CRightClickRx::moveGripPointsAt;

  virtual Acad::ErrorStatus getGripPoints(TRV_CAdditions* entity, AcDbGripDataPtrArray& grips,
                                          double curViewUnitSize, int gripSize,
                                          const AcGeVector3d& curViewDir, int bitflags) = 0;
  // Indices come from the grips' application data.
  virtual Acad::ErrorStatus moveGripPointsAt(TRV_CAdditions* entity, const AcDbIntArray& indices,
                                             const AcGeVector3d& offset, int bitflags) = 0;
};
