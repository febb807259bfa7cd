#pragma once
// The world geometry of a world capture: every primitive goes to the collector.
#include "AcGiGeometry.h"
#include "TRV_CGiCollectingGeometry.h"
#include "trv_base_api.h"

class TRV_CGiWorldDraw;

class TRV_BASE_API TRV_CGiWorldGeometry : public TRV_CGiCollectingGeometry<AcGiWorldGeometry> {
 public:
  HOST_RX_DECLARE_MEMBERS(TRV_CGiWorldGeometry);

  TRV_CGiWorldGeometry(const TRV_CGiWorldDraw* owner, int collect);
  ~TRV_CGiWorldGeometry() override;
  TRV_CGiWorldGeometry(const TRV_CGiWorldGeometry&) = delete;
  TRV_CGiWorldGeometry& operator=(const TRV_CGiWorldGeometry&) = delete;

  void setExtents(AcGePoint3d* newExtents) const override;
};
