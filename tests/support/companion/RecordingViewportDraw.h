#pragma once
// The companion's viewport-draw interface as a recording double.
#include "AcDbObjectId.h"
#include "ScopedInstall.h"
#include "TRV_CGiViewportDraw.h"
#include "TRV_CGiViewportDraw2ARX.h"

namespace companion {

// Answers the viewport a test chose and counts how often it was asked.
class RecordingViewportDraw : public TRV_CGiViewportDraw2ARX {
 public:
  AcDbObjectId getCurViewportId() override;

  void setViewportId(const AcDbObjectId& id) { m_ViewportId = id; }
  int calls() const { return m_Calls; }

 private:
  AcDbObjectId m_ViewportId;
  int m_Calls = 0;
};

// A recording viewport-draw interface installed as the companion's while it lives.
class InstalledViewportDraw : public RecordingViewportDraw {
 private:
  ScopedInstall<TRV_CGiViewportDraw2ARX> m_install{this, &TRV_CGiViewportDraw::getProtExt,
                                                   &TRV_CGiViewportDraw::setProtExt};
};

}  // namespace companion
