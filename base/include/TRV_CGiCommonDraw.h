#pragma once
// The draw-side state both capture contexts share: traits, context, regen type and the
// selection marker whose geometry is collected.
#include <cstdint>

#include "AcGePoint3d.h"
#include "AcGi.h"
#include "trv_base_api.h"

class TRV_CGiSubEntityTraits;
class TRV_CGiContext;

// The marker to draw that stands for every marker; a 32-bit value, as on the original
// platform, whatever the width of long.
inline constexpr Adesk::Int32 kTrvAllMarkers = INT32_MIN;  // 0x80000000

// Regen types that the capture contexts report to the drawn entity, so that its code can
// tell a capture for a query from a display. They lie outside the host's own types; 14 is
// not used.
enum TRV_CaptureRegenType : int {
  kTrvRegenForIntersect = 11,
  kTrvRegenForOsnap = 12,
  kTrvRegenForExtents = 13,
  kTrvRegenForClosestPoint = 15,
};

class TRV_BASE_API TRV_CGiCommonDraw {
 public:
  explicit TRV_CGiCommonDraw(int regenType = kAcGiStandardDisplay, Adesk::Int32 markerToDraw = kTrvAllMarkers);
  ~TRV_CGiCommonDraw();
  TRV_CGiCommonDraw(const TRV_CGiCommonDraw&) = delete;
  TRV_CGiCommonDraw& operator=(const TRV_CGiCommonDraw&) = delete;

  TRV_CGiSubEntityTraits& subEntityTraits() const { return *m_pTraits; }
  TRV_CGiContext* context() const { return m_pContext; }
  AcGiRegenType regenType() const { return static_cast<AcGiRegenType>(m_RegenType); }
  Adesk::Int32 markerToDraw() const { return m_MarkerToDraw; }
  double deviation(AcGiDeviationType, const AcGePoint3d&) const { return 0.0; }
  Adesk::UInt32 numberOfIsolines() const { return 1; }
  Adesk::Boolean regenAbort() const { return Adesk::kFalse; }
  Adesk::Boolean isDragging() const { return Adesk::kFalse; }

 private:
  TRV_CGiSubEntityTraits* m_pTraits;
  TRV_CGiContext* m_pContext;
  int m_RegenType;
  Adesk::Int32 m_MarkerToDraw;
};
