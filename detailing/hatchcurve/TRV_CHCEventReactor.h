#pragma once
// Unties copied curves from their symbol rows. A deep clone copies a curve together with its
// persistent reactors, so the copy would answer to the original's row of symbols; after the
// cloning this reactor takes the hatch-curve reactor off every clone of such a curve. Nothing
// installs it yet: without it a copied curve keeps the original's reactor.
#include "AcRxEvent.h"

class TRV_CHCEventReactor : public AcRxEventReactor {
 public:
  ~TRV_CHCEventReactor() override;
  void beginDeepCloneXlation(AcDbIdMapping& mapping, Acad::ErrorStatus* status) override;
  void endDeepClone(AcDbIdMapping& mapping) override;
};
