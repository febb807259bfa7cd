#pragma once
#include "trv_sourcesite.h"

#include "trv_base_api.h"

// The critical-error line a guarded override prints on the command line the first time an
// exception ends it; each call site reports once for each owner (the class whose override
// stands there) until the sites are re-armed (trv_recordframe.h).
TRV_BASE_API void trv_reportCriticalError(TRV_SourceSite site = TRV_SourceSite::current(),
                                          const char* owner = "");
