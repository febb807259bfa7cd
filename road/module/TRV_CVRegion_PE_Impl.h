#pragma once
// The companion's interface for road regions: transformation through the protocol base class's
// slot; erasing and listing are its own. Without the interface a region refuses to be erased.
#include "TRV_CRightClickRx.h"
#include "trv_road_api.h"

class TRV_CVRegion;

class TRV_ROAD_API TRV_CVRegion_PE_Impl : public TRV_CRightClickRx {
 public:
  TRV_CVRegion_PE_Impl();
  ~TRV_CVRegion_PE_Impl() override;

  // Own operations after the protocol base class's slots of the same names.
  using TRV_CRightClickRx::subErase;
  using TRV_CRightClickRx::list;

  // Answers eCannotBeErasedByCaller, as a region without an interface does.
  virtual Acad::ErrorStatus subErase(TRV_CVRegion* region, int erasing);
  virtual void list(const TRV_CVRegion* region) const;
};
