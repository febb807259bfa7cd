#pragma once
// Repairs elevation-mark chains when objects are deep-cloned. The host clones the marks that
// were chosen but knows nothing of their chains: before it translates the ids of the copies
// this reactor clones the chains the copies need, and after the cloning it joins every cloned
// mark to the right chain. Once a drawing is first opened it checks the links between the
// marks and chains its file brought. One instance is registered while drawings are open.
#include "AcRxEvent.h"

class LMEventReactor : public AcRxEventReactor {
 public:
  ~LMEventReactor() override;
  void beginDeepCloneXlation(AcDbIdMapping& mapping, Acad::ErrorStatus* status) override;
  void endDeepClone(AcDbIdMapping& mapping) override;
  void initialDwgFileOpenComplete(AcDbDatabase* db) override;
};
