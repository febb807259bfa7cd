/*
 * Counts every query, then answers the id the test set.
 */
#include "RecordingViewportDraw.h"

namespace companion {

AcDbObjectId RecordingViewportDraw::getCurViewportId() {
  ++m_Calls;
  return m_ViewportId;
}

}  // namespace companion
