#pragma once
// Makes WBLOCK take the product's "TARPLAN" dictionary, with the setup object and all
// other entries, into the written drawing. Nothing in the system creates it: the companion
// application constructs it and adds it to the host's event reactors.
#include "AcRxEvent.h"
#include "trv_base_api.h"

class TRV_BASE_API TRV_NODEdReactor : public AcRxEventReactor {
 public:
  TRV_NODEdReactor();
  ~TRV_NODEdReactor() override;

  // WBLOCK only; the status argument is neither read nor set.
  void beginDeepCloneXlation(AcDbIdMapping& idMap, Acad::ErrorStatus* status) override;
};
