#pragma once
// The ids of the scale carriers whose snapshot was refreshed, for the whole library (not
// per drawing). Nothing in the modules reads it; the companions do.
#include "AcArray.h"
#include "AcDbObjectId.h"
#include "trv_base_api.h"

class TRV_BASE_API TRV_CSScRescaleList {
 public:
  // Appends the id unless it is listed already.
  static void addToRescaleList(const AcDbObjectId& id);
  static void deleteRescaleList();
  static const AcArray<AcDbObjectId>& getRescaleList();

  static AcArray<AcDbObjectId> ms_SsToRescale;
};
