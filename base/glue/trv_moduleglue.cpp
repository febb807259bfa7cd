#include "trv_moduleglue.h"

#include "AcRxDictionary.h"
#include "AcRxDynamicLinker.h"
#include "AcRxService.h"
#include "AcadAppInfo.h"
#include "AfxWin.h"
#include "WinLocale.h"
#include "WinModules.h"

namespace {

// The module's abort exception: a type no other code can name, so that only catch-all
// handlers receive it.
struct TrvAbortException {
  int code;
};

// The module's MFC extension record; the resource switch defaults to its module.
AFX_EXTENSION_MODULE trvExtensionModule TRV_INIT_ORDER(kTrvInitExtensionModule);
HINSTANCE trvInstance = nullptr;

BOOL DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    trvInstance = instance;
    if (!AfxInitExtensionModule(trvExtensionModule, instance)) return FALSE;
    new CDynLinkLibrary(trvExtensionModule);
  } else if (reason == DLL_PROCESS_DETACH) {
    AfxTermExtensionModule(trvExtensionModule);
  }
  return TRUE;
}

// The loader's process attach and detach, after the module's other globals are built and
// before they go.
struct ProcessAttachment {
  ProcessAttachment() { DllMain(trvModuleInstance(), DLL_PROCESS_ATTACH, nullptr); }
  ~ProcessAttachment() { DllMain(trvModuleInstance(), DLL_PROCESS_DETACH, nullptr); }
};
ProcessAttachment trvProcessAttachment TRV_INIT_ORDER(kTrvInitDllMain);

// Switches the current resource handle for a scope, also when an exception passes.
class ResourceSwitch {
 public:
  explicit ResourceSwitch(HINSTANCE module) : m_previous(AfxGetResourceHandle()) {
    AfxSetResourceHandle(module);
  }
  ~ResourceSwitch() { AfxSetResourceHandle(m_previous); }

 private:
  HINSTANCE m_previous;
};

bool hasClassTable() { return trvModuleParams.classTable != nullptr && trvModuleParams.classCount; }
bool hasServiceTable() {
  return trvModuleParams.serviceTable != nullptr && trvModuleParams.serviceCount;
}

}  // namespace

HINSTANCE trvModuleInstance() {
  return trvInstance ? trvInstance : hostModuleFromAddress(&trvModuleParams);
}

AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* appPacket) {
  try {
    switch (msg) {
      case AcRx::kInitAppMsg:
        if (auto* linker = AcRxDynamicLinker::cast(acrxSysRegistry()->at("DynamicLinker")))
          linker->unlockApplication(appPacket);
        trvRegisterMDIAware(appPacket);
        trvInitModule();
        trvRegisterAppInfo();
        trvModuleHook(-3);
        break;
      case AcRx::kUnloadAppMsg:
        trvModuleHook(-4);
        trvUninitModule();
        trvOnUnloadApp();
        break;
      case AcRx::kLoadDwgMsg:
        trvModuleHook(-1);
        break;
      case AcRx::kUnloadDwgMsg:
        trvModuleHook(-2);
        break;
      default:
        break;
    }
  } catch (...) {
    return AcRx::kRetError;
  }
  return AcRx::kRetOK;
}

int acrxGetApiVersion() { return kHostApiVersion; }

void error_exit(int code) {
  if (code != 0) throw TrvAbortException{code};
}

void error_exitC(int code) { error_exit(code); }

short language() {
  switch (PRIMARYLANGID(LANGIDFROMLCID(GetThreadLocale()))) {
    case LANG_GERMAN: return 0;
    case LANG_FRENCH: return 2;
    default: return 1;
  }
}

void trvInitClasses() {
  if (!hasClassTable()) return;
  for (std::size_t i = 0; i < trvModuleParams.classCount; ++i)
    trvModuleParams.classTable[i].rxInit();
  acrxBuildClassHierarchy();
}

void trvInitModule() {
  trvInitClasses();
  if (!hasServiceTable()) return;
  for (std::size_t i = 0; i < trvModuleParams.serviceCount; ++i) {
    const char* name = trvModuleParams.serviceTable[i];
    if (acrxServiceDictionary->at(name) == nullptr) acrxRegisterService(name);
  }
}

void trvUninitModule() {
  if (hasServiceTable())
    for (std::size_t i = 0; i < trvModuleParams.serviceCount; ++i)
      delete acrxServiceDictionary->remove(trvModuleParams.serviceTable[i]);
  if (hasClassTable()) trvDeleteClasses();
}

void trvDeleteTableClasses() {
  for (std::size_t i = trvModuleParams.classCount; i-- > 0;)
    if (AcRxClass* cls = trvModuleParams.classTable[i].desc()) deleteAcRxClass(cls);
}

void trvRegisterAppInfo() {
  const CString fileName = CString(trvModuleParams.moduleFileName) + ".dbx";
  char path[512] = "";
  HMODULE module = GetModuleHandleA(fileName);
  if (module == nullptr || GetModuleFileNameA(module, path, sizeof(path)) == 0) return;
  AcadAppInfo info;
  info.setAppName(trvModuleParams.appName);
  info.setModuleName(path);
  info.setLoadReason(
      static_cast<AcadApp::LoadReasons>(AcadApp::kOnProxyDetection | AcadApp::kOnLoadRequest));
  info.writeToRegistry(true, false);
}

int trvAssertMessageBox(const char* text, UINT type, UINT helpId) {
  // The modules' own caption (English for language 1, German otherwise) never reached the
  // box: it shows the host's standard title.
  return AfxMessageBox(text, type, helpId);
}

namespace {
unsigned g_AssertBoxesRaised = 0;
}  // namespace

unsigned trvAssertBoxesRaised() { return g_AssertBoxesRaised; }

void trvAssertFailed(const char* text, const char* file, int line) {
  ++g_AssertBoxesRaised;
  CString message;
  message.Format("Assertion failed!\n\n%s\nFile: %s\nLine %d", text ? text : "",
                 file ? file : "", line);
  if (trvAssertMessageBox(message, MB_ABORTRETRYIGNORE | MB_ICONHAND, 0) == IDABORT)
    trvModuleHook(1);
}

// Weak: a module with a string loader of its own (the reinforcement module announces missing
// texts) defines it, and that definition replaces this one when the module is linked.
__attribute__((weak)) CString trvLoadString(UINT id, CString fallback) {
  ResourceSwitch toModule(trvModuleInstance());
  CString text;
  if (text.LoadString(id)) return text;
  return fallback;
}
