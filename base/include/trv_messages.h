#pragma once
#include "trv_base_api.h"

// The critical-error line every guarded override prints on the command line the first
// time an exception ends it while the module is loaded; `reported` is that override's own
// flag.
TRV_BASE_API void trv_reportCriticalError(bool& reported);
