#pragma once
// The slots of TRV_CRightClickRx followed by the grip-data forms of the grip operations, for
// the companion's interfaces over entities of type Entity (bar views, additions, tables and
// grids).
#include "AcDbEntity.h"
#include "TRV_CRightClickRx.h"

template <typename Entity>
class TRV_CGripDataRx : public TRV_CRightClickRx {
 public:
  using TRV_CRightClickRx::getGripPoints;
  using TRV_CRightClickRx::moveGripPointsAt;

  virtual Acad::ErrorStatus getGripPoints(Entity* entity, AcDbGripDataPtrArray& grips,
                                          double curViewUnitSize, int gripSize,
                                          const AcGeVector3d& curViewDir, int bitflags) = 0;
  // Indices come from the grips' application data.
  virtual Acad::ErrorStatus moveGripPointsAt(Entity* entity, const AcDbIntArray& indices,
                                             const AcGeVector3d& offset, int bitflags) = 0;
};
