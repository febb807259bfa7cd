#include "TRV_CCPRMFrame.h"

#include "trv_moduleglue.h"

TRV_CDocData<std::set<TRV_CCPRMFrame*>> TRV_CCPRMFrame::ms_AllCPRMFramesMDI
    TRV_INIT_RC_GLOBAL(1);

// The set must never keep a destroyed frame.
TRV_CCPRMFrame::~TRV_CCPRMFrame() {
  ms_AllCPRMFramesMDI.get(database()).erase(this);
}

const std::set<TRV_CCPRMFrame*>& TRV_CCPRMFrame::getAllCPRMFrames() {
  return ms_AllCPRMFramesMDI.get();
}
