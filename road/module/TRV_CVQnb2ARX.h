#pragma once
// The companion's interface for cross-slope bands: a listing after the band's own and the notice
// after an erase.
#include "TRV_CRightClickRx.h"
#include "trv_road_api.h"

class TRV_CVQnb;

class TRV_ROAD_API TRV_CVQnb2ARX : public TRV_CRightClickRx {
 public:
  TRV_CVQnb2ARX();
  ~TRV_CVQnb2ARX() override;

  // Own operations after the protocol base class's slots of the same names.
  using TRV_CRightClickRx::list;

  virtual void list(const TRV_CVQnb* band) const;
  // Called after a successful erase; the answer is not looked at.
  virtual Acad::ErrorStatus notifySubErase(TRV_CVQnb* band, int erasing);
};
