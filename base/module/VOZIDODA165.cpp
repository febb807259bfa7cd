// The base library's parameters and steps for the shared entry glue.
#include "AcRxDynamicLinker.h"
#include "TRV_CGiViewportDraw.h"
#include "TRV_CGiWorldDraw.h"
#include "TRV_CMDIDataManager.h"
#include "TRV_CMultiplArea.h"
#include "TRV_CObjSetup.h"
#include "TRV_CRegion.h"
#include "TRV_CRegistry.h"
#include "TRV_CSecondaryScale.h"
#include "trv_moduleglue.h"
#include "trv_setupaccess.h"

namespace {
// In registration order: TRV_CObjSetup, TRV_CRegion, TRV_CSecondaryScale, TRV_CMultiplArea,
// TRV_CRegistry, TRV_CGiViewportDraw, TRV_CGiWorldDraw.
const TRV_ClassTableEntry kClassTable[] = {
    {[] { TRV_CObjSetup::rxInit(); }, [] { return TRV_CObjSetup::desc(); }},
    {[] { TRV_CRegion::rxInit(); }, [] { return TRV_CRegion::desc(); }},
    {[] { TRV_CSecondaryScale::rxInit(); }, [] { return TRV_CSecondaryScale::desc(); }},
    {[] { TRV_CMultiplArea::rxInit(); }, [] { return TRV_CMultiplArea::desc(); }},
    {[] { TRV_CRegistry::rxInit(); }, [] { return TRV_CRegistry::desc(); }},
    {[] { TRV_CGiViewportDraw::rxInit(); }, [] { return TRV_CGiViewportDraw::desc(); }},
    {[] { TRV_CGiWorldDraw::rxInit(); }, [] { return TRV_CGiWorldDraw::desc(); }},
};
}  // namespace

// The classes register in this order and are deleted in the reverse order.
const TRV_ModuleParams trvModuleParams = {
    kClassTable, sizeof(kClassTable) / sizeof(kClassTable[0]),
    "TRVIBASE_DBX", "VOZIDODA165", nullptr, 0,
};

// A drawing just read has its setup entry checked; nothing else happens for the application
// and drawing messages. Code 1 (Abort in the assertion box, a severe message) and any other
// code throw the abort exception.
int trvModuleHook(int code) {
  if (code == -1) trvCheckSetupEntry(nullptr);
  if (code >= -4 && code <= -1) return 0;
  error_exit(code);
  return 0;
}

int trvRegisterMDIAware(void* appPacket) {
  acrxRegisterAppMDIAware(appPacket);
  TRV_CMDIDataManager::instance();
  return 1;
}

// The data manager's reactor must not outlive the library's code.
int trvOnUnloadApp() {
  TRV_CMDIDataManager::destroy();
  return 1;
}

void trvDeleteClasses() { trvDeleteTableClasses(); }
