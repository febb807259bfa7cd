/*
 * Once a deep clone ends, goes through its id mapping and detaches from each clone the hatch-curve
 * reactor found on its source, so that changes to the copy do not notify the source's reactor.
 */
#include "TRV_CHCEventReactor.h"

#include <memory>

#include "AcDbIdMapping.h"
#include "AcDbObject.h"
#include "TRVIhatchCurveReactor.h"
#include "TRV_DAVTransactionManager.h"

TRV_CHCEventReactor::~TRV_CHCEventReactor() = default;

void TRV_CHCEventReactor::beginDeepCloneXlation(AcDbIdMapping& /*mapping*/, Acad::ErrorStatus* status) {
  *status = Acad::eOk;
}

void TRV_CHCEventReactor::endDeepClone(AcDbIdMapping& mapping) {
  // The host must not hear of any failure: the walk just ends.
  try {
    std::unique_ptr<AcDbIdMappingIter> walk(mapping.newIterator());
    for (walk->start(); !walk->done(); walk->next()) {
      AcDbIdPair pair;
      if (!walk->getMap(pair)) continue;
      AcDbObjectId reactorId;
      // Looked up on the source, whose block must still be live; for several such reactors only
      // the last is named.
      if (isHatchCurve(pair.key(), reactorId) == 0) continue;
      TRV_DAVTransactionManager scope(pair.key().database());
      AcDbObject* clone = nullptr;
      if (scope.getObject(clone, pair.value(), AcDb::kForWrite) != Acad::eOk || clone == nullptr) continue;
      clone->removePersistentReactor(reactorId);
    }
  } catch (...) {
  }
}
