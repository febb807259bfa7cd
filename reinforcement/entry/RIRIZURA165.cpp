// The reinforcement module's parameters and steps for the shared entry glue: its class
// table, the FastLoad setting, the load reactor, the request for the base library and the
// reactions to the drawing messages.
#include <dlfcn.h>

#include <initializer_list>

#include "AcRxDictionary.h"
#include "AcRxDynamicLinker.h"
#include "AcRxEvent.h"
#include "HostReadNotices.h"
#include "TRV_CAcMeshField.h"
#include "TRV_CBMGrid.h"
#include "TRV_CBarMark.h"
#include "TRV_CCPRMFrame.h"
#include "TRV_CCPRMLaying.h"
#include "TRV_CDictParam.h"
#include "TRV_CDictRcParam.h"
#include "TRV_CLoadReactor.h"
#include "TRV_CMeshStyle.h"
#include "TRV_CRcBMStVar.h"
#include "TRV_CRcBMView.h"
#include "TRV_CRcBending.h"
#include "TRV_CRcCoupling.h"
#include "TRV_CRcParam.h"
#include "TRV_CRcSBView.h"
#include "TRV_CRcSLView.h"
#include "TRV_CRcSoBView.h"
#include "TRV_CRcStyle.h"
#include "TRV_CSetList.h"
#include "TRV_CSetOfBars.h"
#include "TRV_CSingleBar.h"
#include "trv_moduleglue.h"
#include "trv_registry.h"
#include "WinModules.h"

namespace {

// In registration order: TRV_CDictParam, TRV_CDictRcParam, TRV_CMeshStyle, TRV_CRcStyle,
// then TRV_CAcMeshField, TRV_CBarMark, TRV_CRcBMView, TRV_CRcSLView, TRV_CRcSoBView,
// TRV_CRcSBView, TRV_CRcCoupling, TRV_CRcThread, TRV_CRcNut, TRV_CRcBending,
// TRV_CRcBMStVar, TRV_CSingleBar, TRV_CSetOfBars, TRV_CSetList, TRV_CBMGrid,
// TRV_CCPRMFrame, TRV_CCPRMLaying. Only classes whose records exist register: one without
// its record would read the drawings' objects of its class incompletely and lose their data
// on saving.
const TRV_ClassTableEntry kClassTable[] = {
    {[] { TRV_CDictParam::rxInit(); }, [] { return TRV_CDictParam::desc(); }},
    {[] { TRV_CDictRcParam::rxInit(); }, [] { return TRV_CDictRcParam::desc(); }},
    {[] { TRV_CMeshStyle::rxInit(); }, [] { return TRV_CMeshStyle::desc(); }},
    {[] { TRV_CRcStyle::rxInit(); }, [] { return TRV_CRcStyle::desc(); }},
    {[] { TRV_CAcMeshField::rxInit(); }, [] { return TRV_CAcMeshField::desc(); }},
    {[] { TRV_CBarMark::rxInit(); }, [] { return TRV_CBarMark::desc(); }},
    {[] { TRV_CRcBMView::rxInit(); }, [] { return TRV_CRcBMView::desc(); }},
    {[] { TRV_CRcSLView::rxInit(); }, [] { return TRV_CRcSLView::desc(); }},
    {[] { TRV_CRcSoBView::rxInit(); }, [] { return TRV_CRcSoBView::desc(); }},
    {[] { TRV_CRcSBView::rxInit(); }, [] { return TRV_CRcSBView::desc(); }},
    {[] { TRV_CRcCoupling::rxInit(); }, [] { return TRV_CRcCoupling::desc(); }},
    {[] { TRV_CRcThread::rxInit(); }, [] { return TRV_CRcThread::desc(); }},
    {[] { TRV_CRcNut::rxInit(); }, [] { return TRV_CRcNut::desc(); }},
    {[] { TRV_CRcBending::rxInit(); }, [] { return TRV_CRcBending::desc(); }},
    {[] { TRV_CRcBMStVar::rxInit(); }, [] { return TRV_CRcBMStVar::desc(); }},
    {[] { TRV_CSingleBar::rxInit(); }, [] { return TRV_CSingleBar::desc(); }},
    {[] { TRV_CSetOfBars::rxInit(); }, [] { return TRV_CSetOfBars::desc(); }},
    {[] { TRV_CSetList::rxInit(); }, [] { return TRV_CSetList::desc(); }},
    {[] { TRV_CBMGrid::rxInit(); }, [] { return TRV_CBMGrid::desc(); }},
    {[] { TRV_CCPRMFrame::rxInit(); }, [] { return TRV_CCPRMFrame::desc(); }},
    {[] { TRV_CCPRMLaying::rxInit(); }, [] { return TRV_CCPRMLaying::desc(); }},
};

// Where the user's module settings live (per user).
const char* const kSettingsKey = "SOFTWARE\\Tarvos\\Tarplan\\" "16.5" "\\" "RirizurA\\";

// The module's one load reactor; null while there is none.
TRV_CLoadReactor* s_pLoadReactor = nullptr;

AcRxEvent* eventNotifier() { return AcRxEvent::cast(acrxSysRegistry()->at("AcRxEvent")); }

// True once the module's code is kept loaded for the rest of the process.
bool s_ModuleKept = false;

// The classes stay registered when the module is unloaded, for the drawings that still hold
// their objects, so the module's code must stay as well: one reference of its own keeps it
// loaded for the rest of the process. Done before the first class is registered, so that a
// start-up failing later cannot unload code that registered classes point into.
void keepModuleLoaded() {
  char path[4096] = "";
  if (s_ModuleKept || GetModuleFileNameA(trvModuleInstance(), path, sizeof(path)) == 0) return;
  s_ModuleKept = dlopen(path, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE) != nullptr;
}

// A laying whose laying line does not open (one of a newer record, kept as a proxy) has no
// style or type to draw with: it keeps the graphics its DXF record came with.
bool drawsNothingWithoutItsLayingLine(const AcDbEntity& entity) {
  const auto* laying = dynamic_cast<const TRV_CLayingBase*>(&entity);
  return laying != nullptr && laying->getRcSLView() == nullptr;
}

// A table whose link names no bar mark that opens (a proxy, another kind) has nothing to draw
// from; whether its link leads to another kind is known only once all is read, so it is asked
// of every read (tables are few).
bool drawsNothingWithoutItsBarMark(const AcDbEntity& entity) {
  const auto* table = dynamic_cast<const TRV_CRcBMStVar*>(&entity);
  return table != nullptr && !table->getBarMarkId().isNull() && table->getBarMark() == nullptr;
}

void setLayingGraphicsTest(HostReadGraphics::DrawsNothing test) {
  for (const AcRxClass* cls : {TRV_CRcSoBView::desc(), TRV_CRcSBView::desc()}) HostReadGraphics::setTest(cls, test);
}

void startModule() {
  setLayingGraphicsTest(&drawsNothingWithoutItsLayingLine);
  HostReadGraphics::setTest(TRV_CRcBMStVar::desc(), &drawsNothingWithoutItsBarMark, true);
  int fastLoad = -1;
  trv_readKey(fastLoad, "FastLoad", kSettingsKey, HKEY_CURRENT_USER);
  TRV_CAcMeshField::setFastLoad(fastLoad >= 1 ? 1 : 0);
  if (s_pLoadReactor == nullptr) {
    s_pLoadReactor = new TRV_CLoadReactor();
    if (AcRxEvent* notifier = eventNotifier()) notifier->addReactor(s_pLoadReactor);
  }
  // The base library's own start-up runs only when it is loaded as an application.
  if (auto* linker = AcRxDynamicLinker::cast(acrxSysRegistry()->at("DynamicLinker")))
    linker->loadModule("vozidoda165.dbx", true, false);
}

void stopModule() {
  setLayingGraphicsTest(nullptr);
  HostReadGraphics::setTest(TRV_CRcBMStVar::desc(), nullptr);
  if (s_pLoadReactor == nullptr) return;
  if (AcRxEvent* notifier = eventNotifier()) notifier->removeReactor(s_pLoadReactor);
  delete s_pLoadReactor;
  s_pLoadReactor = nullptr;
}

void drawingLoaded() {
  TRV_CAcMeshField::redrawObject2Redraw();
  const std::set<TRV_CCPRMFrame*>& frames = TRV_CCPRMFrame::getAllCPRMFrames();
  if (TRV_CRcParam::instance(nullptr)->getVEOptimizeNew() == 0 && !frames.empty())
    warnChangedVECalculation();
  // From now on the drawing counts as checked, whatever the hint said.
  TRV_CRcParam::instanceNc(nullptr)->setVEOptimizeNew();
}

}  // namespace

const TRV_ModuleParams trvModuleParams = {
    kClassTable, sizeof(kClassTable) / sizeof(kClassTable[0]), "VEDEDERI_ROD", "RIRIZURA165",
    nullptr, 0,
};

// Unlike the base library's hook this one never throws: Abort in the module's assertion
// box (code 1) lets the operation go on.
int trvModuleHook(int code) {
  switch (code) {
    case -3: startModule(); break;
    case -4: stopModule(); break;
    case -1: drawingLoaded(); break;
    default: break;
  }
  return 0;
}

// The class table runs here and once more in the glue's own step; the second walk finds
// every class registered and only rebuilds the hierarchy.
int trvRegisterMDIAware(void* appPacket) {
  keepModuleLoaded();
  acrxRegisterAppMDIAware(appPacket);
  trvInitModule();
  return 1;
}

int trvOnUnloadApp() { return 1; }

// The classes stay registered after unload, for the drawings that still hold their objects,
// as long as the module's code stays too; code that goes takes its classes with it.
void trvDeleteClasses() {
  if (!s_ModuleKept) trvDeleteTableClasses();
}
