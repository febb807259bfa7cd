#pragma once
// The companion's interface for standard cross-section definitions. The definition holds and
// exports the pointer but calls nothing of it: the slots of the protocol base class suffice.
#include "TRV_CRightClickRx.h"
#include "trv_road_api.h"

class TRV_ROAD_API TRV_CV164StCrSect_PE_Impl : public TRV_CRightClickRx {
 public:
  TRV_CV164StCrSect_PE_Impl();
  ~TRV_CV164StCrSect_PE_Impl() override;
};
