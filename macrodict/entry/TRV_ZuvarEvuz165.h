#pragma once
// The macro module's own entry point: unlike the modules on the base library's glue it
// registers its one class and its service, writes no demand-load entry, handles no exception
// and always answers 0.
#include "AcRx.h"
#include "WinTypes.h"

#define TRV_MACRODICT_ENTRY extern "C" __attribute__((visibility("default")))

TRV_MACRODICT_ENTRY AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* appPacket);
TRV_MACRODICT_ENTRY int acrxGetApiVersion();

// The service under which the companion application finds the module.
inline constexpr const char* kTrvMacroDictService = "TRV_MACRODICT_DBXSERVICE";

// The module's handle, kept when the module was loaded.
HINSTANCE trvMacroDictInstance();
