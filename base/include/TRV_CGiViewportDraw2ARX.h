#pragma once
// The companion application's viewport-draw interface: it reports the viewport that the
// geometry queries draw through.
#include "AcDbObjectId.h"
#include "trv_base_api.h"

// Implemented by the companion application and installed with
// TRV_CGiViewportDraw::setProtExt; the system calls only getCurViewportId.
class TRV_BASE_API TRV_CGiViewportDraw2ARX {
 public:
  // The first slot; the system never deletes the companion's interface.
  virtual ~TRV_CGiViewportDraw2ARX();
  virtual AcDbObjectId getCurViewportId() = 0;
};
