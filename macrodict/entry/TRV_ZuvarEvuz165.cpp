/*
 * Answers the host's load and unload messages for the module: loading registers the object class
 * and then the service, unloading takes both out again, and other messages pass without effect.
 * The module handle is taken earlier, while the static objects are constructed.
 */
#include "TRV_ZuvarEvuz165.h"

#include "AcRxClass.h"
#include "AcRxDictionary.h"
#include "AcRxDynamicLinker.h"
#include "AcRxService.h"
#include "TRV_CMacroDictObj.h"
#include "WinModules.h"

namespace {

HINSTANCE s_Instance = nullptr;

// The loader's process attach: the module keeps its handle and has no other per-process
// state.
struct ModuleStart {
  ModuleStart() { s_Instance = hostModuleFromAddress(&s_Instance); }
};
const ModuleStart s_Start;

AcRxDynamicLinker* dynamicLinker() {
  return AcRxDynamicLinker::cast(acrxSysRegistry()->at("DynamicLinker"));
}

void initApp(void* appPacket) {
  if (AcRxDynamicLinker* linker = dynamicLinker()) linker->unlockApplication(appPacket);
  // The module is document-independent.
  if (AcRxDynamicLinker* linker = dynamicLinker()) linker->registerAppMDIAware(appPacket);
  TRV_CMacroDictObj::rxInit();
  // Has to follow rxInit: the runtime class tree must be rebuilt before casts and class checks
  // know the new class.
  acrxBuildClassHierarchy();
  acrxRegisterService(kTrvMacroDictService);
}

void unloadApp() {
  deleteAcRxClass(TRV_CMacroDictObj::desc());
  // remove hands the entry back without freeing it, hence the delete, which does nothing on null.
  if (auto* services = AcRxDictionary::cast(acrxSysRegistry()->at("ServiceDictionary")))
    delete services->remove(kTrvMacroDictService);
}

}  // namespace

HINSTANCE trvMacroDictInstance() { return s_Instance; }

AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* appPacket) {
  switch (msg) {
    case AcRx::kInitAppMsg:
      initApp(appPacket);
      break;
    case AcRx::kUnloadAppMsg:
      unloadApp();
      break;
    default:
      break;
  }
  return AcRx::kRetOK;
}

int acrxGetApiVersion() { return kHostApiVersion; }
