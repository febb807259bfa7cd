#pragma once
// The running-metre detail frame. Only the class-wide part the module's start-up needs is
// here so far: the working drawing's set of frames. Frames enter it when they are read and
// leave it when they are destroyed.
#include <set>

#include "AcDbPolyline.h"
#include "TRV_CDocData.h"
#include "trv_rein_api.h"

class TRV_REIN_API TRV_CCPRMFrame : public AcDbPolyline {
 public:
  TRV_CCPRMFrame() = default;
  ~TRV_CCPRMFrame() override;

  // The working drawing's frames.
  static const std::set<TRV_CCPRMFrame*>& getAllCPRMFrames();

  static TRV_CDocData<std::set<TRV_CCPRMFrame*>> ms_AllCPRMFramesMDI;
};
