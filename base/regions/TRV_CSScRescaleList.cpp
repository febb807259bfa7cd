/*
 * Holds one process-wide list of object ids, in order of first entry and without duplicates, which
 * callers fill, read by reference and empty.
 */
#include "TRV_CSScRescaleList.h"

#include "trv_moduleglue.h"

AcArray<AcDbObjectId> TRV_CSScRescaleList::ms_SsToRescale TRV_INIT_ORDER(kTrvInitRescaleList);

void TRV_CSScRescaleList::addToRescaleList(const AcDbObjectId& id) {
  if (!ms_SsToRescale.contains(id)) ms_SsToRescale.append(id);
}

void TRV_CSScRescaleList::deleteRescaleList() { ms_SsToRescale.setLogicalLength(0); }

const AcArray<AcDbObjectId>& TRV_CSScRescaleList::getRescaleList() { return ms_SsToRescale; }
