// The reinforcement module's parameters and steps for the shared entry glue.
#include "AcRxDynamicLinker.h"
#include "trv_moduleglue.h"

namespace {
// In registration order (the classes that exist so far).
const TRV_ClassTableEntry* const kClassTable = nullptr;
}  // namespace

// The classes register in this order and are deleted in the reverse order.
const TRV_ModuleParams trvModuleParams = {
    kClassTable, 0, "VEDEDERI_ROD", "RIRIZURA165", nullptr, 0,
};

int trvModuleHook(int code) {
  if (code >= -4 && code <= -1) return 0;
  error_exit(code);
  return 0;
}

int trvRegisterMDIAware(void* appPacket) {
  acrxRegisterAppMDIAware(appPacket);
  return 1;
}

int trvOnUnloadApp() { return 1; }

void trvDeleteClasses() { trvDeleteTableClasses(); }
