#pragma once
// The viewport geometry of a viewport capture: the common primitives go to the collector,
// the eye and device coordinate primitives collect nothing.
#include "AcGiGeometry.h"
#include "TRV_CGiCollectingGeometry.h"
#include "trv_base_api.h"

class TRV_CGiViewportDraw;

class TRV_BASE_API TRV_CGiViewportGeometry : public TRV_CGiCollectingGeometry<AcGiViewportGeometry> {
 public:
  HOST_RX_DECLARE_MEMBERS(TRV_CGiViewportGeometry);

  TRV_CGiViewportGeometry(const TRV_CGiViewportDraw* owner, int collect);
  ~TRV_CGiViewportGeometry() override;
  TRV_CGiViewportGeometry(const TRV_CGiViewportGeometry&) = delete;
  TRV_CGiViewportGeometry& operator=(const TRV_CGiViewportGeometry&) = delete;

  Adesk::Boolean polylineEye(Adesk::UInt32, const AcGePoint3d*) const override { return Adesk::kTrue; }
  Adesk::Boolean polygonEye(Adesk::UInt32, const AcGePoint3d*) const override { return Adesk::kTrue; }
  Adesk::Boolean polylineDc(Adesk::UInt32, const AcGePoint3d*) const override { return Adesk::kTrue; }
  Adesk::Boolean polygonDc(Adesk::UInt32, const AcGePoint3d*) const override { return Adesk::kTrue; }
  Adesk::Boolean rasterImageDc(const AcGePoint3d&, const AcGeVector3d&, const AcGeVector3d&, const AcGeMatrix2d&,
                               AcDbObjectId, Adesk::UInt32, Adesk::UInt32) const override {
    return Adesk::kTrue;
  }
  Adesk::Boolean ownerDrawDc(Adesk::Int32, Adesk::Int32, Adesk::Int32, Adesk::Int32, Adesk::Int32,
                             const AcGiOwnerDraw*) const override {
    return Adesk::kTrue;
  }
  // The viewport geometry of the host has no extents call; this one does nothing.
  virtual void setExtents(AcGePoint3d* newExtents) const;
};
