#pragma once
// The companion's interface for cross sections: explode, grips, grip moves and transformation
// through the protocol base class's slots; erasing and listing are its own. Without the
// interface a cross section refuses to be erased.
#include "TRV_CRightClickRx.h"
#include "trv_road_api.h"

class TRV_CV164CrSect;

class TRV_ROAD_API TRV_CV164CrSect_PE_Impl : public TRV_CRightClickRx {
 public:
  TRV_CV164CrSect_PE_Impl();
  ~TRV_CV164CrSect_PE_Impl() override;

  // Own operations after the protocol base class's slots of the same names.
  using TRV_CRightClickRx::subErase;
  using TRV_CRightClickRx::list;

  // Answers eCannotBeErasedByCaller, as a cross section without an interface does.
  virtual Acad::ErrorStatus subErase(TRV_CV164CrSect* section, int erasing);
  virtual void list(const TRV_CV164CrSect* section) const;
};
