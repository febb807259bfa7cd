// The detailing module's parameters and steps for the shared entry glue: its class table and
// the deep-clone reactor of elevation-mark chains, kept registered while drawings are open.
#include "AcRxDictionary.h"
#include "AcRxDynamicLinker.h"
#include "AcRxEvent.h"
#include "LMEventReactor.h"
#include "TRV_CHoehenKote.h"
#include "TRV_CHoehenKotenKette.h"
#include "TRVCPositioningStyle.h"
#include "TRV_CPosArea.h"
#include "TRV_CPosLine.h"
#include "TRV_CPosSingle.h"
#include "TRV_CPosSymbol.h"
#include "TRVIhatchCurveReactor.h"
#include "TRV_CRectangle.h"
#include "TRV_CWoodHatch.h"
#include "trv_moduleglue.h"
#include "trv_positioninglinks.h"

namespace {

// In registration order: TRV_CHoehenKotenKette, TRV_CHoehenKote, TRV_CRectangle,
// TRV_CWoodHatch, TRVIhatchCurveReactor, TRVCPositioningStyle, TRV_CPosSymbol,
// TRV_CPosSingle, TRV_CPosLine, TRV_CPosArea. Only classes whose records exist register: one
// without its record would read the drawings' objects of its class incompletely.
const TRV_ClassTableEntry kClassTable[] = {
    {[] { TRV_CHoehenKotenKette::rxInit(); }, [] { return TRV_CHoehenKotenKette::desc(); }},
    {[] { TRV_CHoehenKote::rxInit(); }, [] { return TRV_CHoehenKote::desc(); }},
    {[] { TRV_CRectangle::rxInit(); }, [] { return TRV_CRectangle::desc(); }},
    {[] { TRV_CWoodHatch::rxInit(); }, [] { return TRV_CWoodHatch::desc(); }},
    {[] { TRVIhatchCurveReactor::rxInit(); }, [] { return TRVIhatchCurveReactor::desc(); }},
    {[] { TRVCPositioningStyle::rxInit(); }, [] { return TRVCPositioningStyle::desc(); }},
    {[] { TRV_CPosSymbol::rxInit(); }, [] { return TRV_CPosSymbol::desc(); }},
    {[] { TRV_CPosSingle::rxInit(); }, [] { return TRV_CPosSingle::desc(); }},
    {[] { TRV_CPosLine::rxInit(); }, [] { return TRV_CPosLine::desc(); }},
    {[] { TRV_CPosArea::rxInit(); }, [] { return TRV_CPosArea::desc(); }},
};

// The chains' reactor, which also checks the positioning symbols' links once a drawing is read.
class DetailingReactor : public LMEventReactor {
 public:
  void initialDwgFileOpenComplete(AcDbDatabase* db) override {
    LMEventReactor::initialDwgFileOpenComplete(db);
    trvRepairPositioningLinks(db);
  }
};

// The module's deep-clone reactor (null while there is none) and the drawings it serves.
LMEventReactor* s_pDeepCloneReactor = nullptr;
int s_Drawings = 0;

AcRxEvent* eventNotifier() { return AcRxEvent::cast(acrxSysRegistry()->at("AcRxEvent")); }

void drawingLoaded() {
  // Registered once: each notification reaches the reactor once, however many drawings.
  if (s_pDeepCloneReactor == nullptr) {
    s_pDeepCloneReactor = new DetailingReactor();
    if (AcRxEvent* notifier = eventNotifier()) notifier->addReactor(s_pDeepCloneReactor);
  }
  ++s_Drawings;
}

void removeDeepCloneReactor() {
  if (s_pDeepCloneReactor == nullptr) return;
  if (AcRxEvent* notifier = eventNotifier()) notifier->removeReactor(s_pDeepCloneReactor);
  delete s_pDeepCloneReactor;
  s_pDeepCloneReactor = nullptr;
  s_Drawings = 0;
}

void drawingUnloaded() {
  if (s_pDeepCloneReactor == nullptr) return;
  if (--s_Drawings <= 0) removeDeepCloneReactor();
}

}  // namespace

const TRV_ModuleParams trvModuleParams = {
    kClassTable, sizeof(kClassTable) / sizeof(kClassTable[0]), "TARPLAN_DBX", "TARPLAN165",
    nullptr, 0,
};

// Abort in the module's assertion box (code 1) lets the operation go on.
int trvModuleHook(int code) {
  switch (code) {
    case -1: drawingLoaded(); break;
    case -2: drawingUnloaded(); break;
    // The reactor's code goes with the module, whether drawings are still open or not.
    case -4: removeDeepCloneReactor(); break;
    default: break;
  }
  return 0;
}

// Only MDI: unlike the base library's step, it leaves the data manager to the base library.
int trvRegisterMDIAware(void* appPacket) {
  acrxRegisterAppMDIAware(appPacket);
  return 1;
}

int trvOnUnloadApp() { return 1; }

void trvDeleteClasses() { trvDeleteTableClasses(); }
