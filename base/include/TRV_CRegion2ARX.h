#pragma once
// The companion application's interface for regions: the 33 operations of the protocol
// base class, then the grip-data forms of the grip operations.
#include "AcDbGripData.h"
#include "TRV_CRightClickRx.h"
#include "trv_base_api.h"

class TRV_BASE_API TRV_CRegion2ARX : public TRV_CRightClickRx {
 public:
  TRV_CRegion2ARX();
  ~TRV_CRegion2ARX() override;

  using TRV_CRightClickRx::getGripPoints;
  using TRV_CRightClickRx::moveGripPointsAt;

  // Both answer eNotApplicable, as a region without an interface does.
  virtual Acad::ErrorStatus getGripPoints(const AcDbEntity* entity, AcDbGripDataPtrArray& grips,
                                          double curViewUnitSize, int gripSize,
                                          const AcGeVector3d& curViewDir, int bitflags);
  // indices: the grips' indices taken from their application data, which follow as given.
  virtual Acad::ErrorStatus moveGripPointsAt(AcDbEntity* entity, const AcDbIntArray& indices,
                                             const AcGeVector3d& offset, int bitflags,
                                             const AcDbVoidPtrArray& appData);
};
