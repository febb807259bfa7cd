// The axis module's parameters and steps for the shared entry glue: its one class, no
// services, and a hook that does nothing.
#include "AcRxDynamicLinker.h"
#include "TRV_CAxis.h"
#include "trv_moduleglue.h"

namespace {

const TRV_ClassTableEntry kClassTable[] = {
    {[] { TRV_CAxis::rxInit(); }, [] { return TRV_CAxis::desc(); }},
};

}  // namespace

const TRV_ModuleParams trvModuleParams = {
    kClassTable, sizeof(kClassTable) / sizeof(kClassTable[0]), "TRVIAXIS_DBX", "TRVIAXIS165", nullptr, 0,
};

// Answers its code and does nothing, Abort in the assertion box (code 1) included: in this
// module Abort does not end the operation.
int trvModuleHook(int code) { return code; }

// Kept for the companion's sake; never called.
[[maybe_unused]] int trvUnusedModuleHook(int) { return 1; }

// The base library's start-up creates the per-document data manager; this module only uses it.
int trvRegisterMDIAware(void* appPacket) {
  acrxRegisterAppMDIAware(appPacket);
  return 1;
}

int trvOnUnloadApp() { return 1; }

void trvDeleteClasses() { trvDeleteTableClasses(); }
