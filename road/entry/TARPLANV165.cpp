// The road module's parameters and steps for the shared entry glue: its class table, its
// deletion order, and a hook that does nothing.
#include "AcRxDynamicLinker.h"
#include "TRV_CV164CrSect.h"
#include "TRV_CV164StCrSect.h"
#include "TRV_CVGrad.h"
#include "TRV_CVQnb.h"
#include "TRV_CVRegion.h"
#include "trv_moduleglue.h"
#include "trv_road.h"

namespace {

// In registration order: TRV_CVGrad, TRV_CVQnb, TRV_CVRegion, TRV_CV164StCrSect,
// TRV_CV164CrSect. Only classes whose records exist register: one without its record would
// read the drawings' objects of its class incompletely.
const TRV_ClassTableEntry kClassTable[] = {
    {[] { TRV_CVGrad::rxInit(); }, [] { return TRV_CVGrad::desc(); }},
    {[] { TRV_CVQnb::rxInit(); }, [] { return TRV_CVQnb::desc(); }},
    {[] { TRV_CVRegion::rxInit(); }, [] { return TRV_CVRegion::desc(); }},
    {[] { TRV_CV164StCrSect::rxInit(); }, [] { return TRV_CV164StCrSect::desc(); }},
    {[] { TRV_CV164CrSect::rxInit(); }, [] { return TRV_CV164CrSect::desc(); }},
};

// Removed in this order, which is not the table's reversed: TRV_CVQnb, TRV_CVGrad,
// TRV_CVRegion, TRV_CV164StCrSect, TRV_CV164CrSect.
AcRxClass* (*const kDeletionOrder[])() = {
    [] { return TRV_CVQnb::desc(); },
    [] { return TRV_CVGrad::desc(); },
    [] { return TRV_CVRegion::desc(); },
    [] { return TRV_CV164StCrSect::desc(); },
    [] { return TRV_CV164CrSect::desc(); },
};

}  // namespace

const TRV_ModuleParams trvModuleParams = {
    kClassTable, sizeof(kClassTable) / sizeof(kClassTable[0]), kTrvRoadAppName, "TARPLANV165",
    nullptr, 0,
};

// Does nothing for any code: Abort in the module's assertion box lets the operation go on.
int trvModuleHook(int) { return 0; }

// Only MDI: the base library's start-up creates the per-document data manager.
int trvRegisterMDIAware(void* appPacket) {
  acrxRegisterAppMDIAware(appPacket);
  return 1;
}

int trvOnUnloadApp() { return 1; }

void trvDeleteClasses() {
  for (AcRxClass* (*desc)() : kDeletionOrder)
    if (AcRxClass* cls = desc()) deleteAcRxClass(cls);
}
