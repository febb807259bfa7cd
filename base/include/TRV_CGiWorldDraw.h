#pragma once
// A world draw context of the system's own: what an entity draws into it is collected
// (or, in the creation mode, turned into host entities) instead of being displayed.
#include "AcGiCommonDraw.h"
#include "TRV_CGiCommonDraw.h"
#include "TRV_CGiWorldGeometry.h"
#include "trv_base_api.h"

class TRV_BASE_API TRV_CGiWorldDraw : public AcGiWorldDraw {
 public:
  HOST_RX_DECLARE_MEMBERS(TRV_CGiWorldDraw);

  explicit TRV_CGiWorldDraw(int regenType = kAcGiStandardDisplay, int collect = 1,
                            Adesk::Int32 markerToDraw = kTrvAllMarkers);
  ~TRV_CGiWorldDraw() override;
  TRV_CGiWorldDraw(const TRV_CGiWorldDraw&) = delete;
  TRV_CGiWorldDraw& operator=(const TRV_CGiWorldDraw&) = delete;

  AcGiRegenType regenType() const override { return m_CommonDraw.regenType(); }
  Adesk::Boolean regenAbort() const override { return m_CommonDraw.regenAbort(); }
  AcGiSubEntityTraits& subEntityTraits() const override;
  AcGiGeometry* rawGeometry() const override { return m_pGeometry; }
  Adesk::Boolean isDragging() const override { return m_CommonDraw.isDragging(); }
  double deviation(const AcGiDeviationType type, const AcGePoint3d& point) const override {
    return m_CommonDraw.deviation(type, point);
  }
  Adesk::UInt32 numberOfIsolines() const override { return m_CommonDraw.numberOfIsolines(); }
  AcGiContext* context() override;
  AcGiWorldGeometry& geometry() const override { return *m_pGeometry; }

  Adesk::Int32 markerToDraw() const { return m_CommonDraw.markerToDraw(); }
  // The geometry with the collected line segments, arcs and points.
  TRV_CGiWorldGeometry& myGeometry() const { return *m_pGeometry; }
  const TRV_CGiCommonDraw& commonDraw() const { return m_CommonDraw; }

 private:
  TRV_CGiWorldGeometry* m_pGeometry;
  TRV_CGiCommonDraw m_CommonDraw;
};
