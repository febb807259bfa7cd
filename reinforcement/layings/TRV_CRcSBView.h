#pragma once
// The single-bar laying view. Only the class-wide part the module's start-up needs is here
// so far: the working drawing's set of old spiral layings that the readers collect, and
// their repair once the drawing is read.
#include <set>

#include "TRV_CDocData.h"
#include "TRV_CViewObject.h"
#include "trv_rein_api.h"

class TRV_REIN_API TRV_CRcSBView : public TRV_CViewObject {
 public:
  TRV_CRcSBView() : TRV_CViewObject(kOrig_SB) {}
  ~TRV_CRcSBView() override;

  // Repairs the spiral geometry of the queued views of the working drawing, within a
  // transaction scope on it, and empties the set; nothing happens for an empty set.
  static void correctOldSpirals();

  static TRV_CDocData<std::set<TRV_CRcSBView*>> ms_OldSpirals;
};
