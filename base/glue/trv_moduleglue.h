#pragma once
// Entry glue compiled into every module built on the base library. Each module supplies
// the parameters and steps declared under "per module"; the glue supplies the rest. All
// of it is module-local (hidden), so each module keeps its own hook, string loader,
// assertion box and abort exception.
#include <cstddef>

#include "AcRx.h"
#include "AcRxClass.h"
#include "CString.h"
#include "WinTypes.h"

// One entry of a class table: registration and the class object (for removal).
struct TRV_ClassTableEntry {
  void (*rxInit)();
  AcRxClass* (*desc)();
};

struct TRV_ModuleParams {
  const TRV_ClassTableEntry* classTable;  // may be null
  std::size_t classCount;
  const char* appName;         // demand-load application name
  const char* moduleFileName;  // file name without path and without ".dbx"
  const char* const* serviceTable;  // may be null
  std::size_t serviceCount;
};

// ---- per module ----
extern const TRV_ModuleParams trvModuleParams;
int trvModuleHook(int code);
int trvRegisterMDIAware(void* appPacket);
int trvOnUnloadApp();
void trvDeleteClasses();

// ---- glue ----
// Exported by the base library only (TRV_GLUE_EXPORTED is set there).
#ifdef TRV_GLUE_EXPORTED
#define TRV_GLUE_API __attribute__((visibility("default")))
#else
#define TRV_GLUE_API
#endif

// Every module exports its own entry point and the language query.
#define TRV_MODULE_EXPORT __attribute__((visibility("default")))
extern "C" TRV_MODULE_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg,
                                                             void* appPacket);
extern "C" TRV_MODULE_EXPORT int acrxGetApiVersion();

// Throws the module's abort exception when code is non-zero; only catch-all handlers
// receive it.
TRV_GLUE_API void error_exit(int code);
extern "C" TRV_GLUE_API void error_exitC(int code);
// 0 German, 2 French, 1 any other primary language of the thread locale.
extern "C" TRV_MODULE_EXPORT short language();

void trvAssertFailed(const char* text, const char* file, int line);
// How many assertion boxes the module has raised: a reader that hands on the failure of a part
// another reader read raises no second box for it.
unsigned trvAssertBoxesRaised();
int trvAssertMessageBox(const char* text, UINT type, UINT helpId);
// The string of the module's own table, or the fallback. A module may define its own.
CString trvLoadString(UINT id, CString fallback);

// Steps of kInitAppMsg and kUnloadAppMsg, for modules that run them in their own steps.
void trvInitModule();
void trvInitClasses();
void trvUninitModule();
void trvRegisterAppInfo();
// Removes the classes of the table in reverse order (the usual trvDeleteClasses).
void trvDeleteTableClasses();

// The module's instance handle, kept by DllMain.
HINSTANCE trvModuleInstance();

// Module globals come into being in this order while a module loads, before any
// application message, and go in reverse order when it unloads.
enum TRV_InitOrder {
  kTrvInitMessageStream = 1001,
  kTrvInitExtensionModule = 1002,
  kTrvInitSetupStaleFlags = 1003,
  kTrvInitDrawScaler = 1008,
  kTrvInitSaveProxy = 1014,
  kTrvInitRescaleList = 1015,
  kTrvInitGripAppData = 1016,
  kTrvInitTransactionManager = 1017,
  kTrvInitTransactionManagerTop = 1018,
  kTrvInitCreateModeBlock = 1019,
  kTrvInitDllMain = 1100,
};
#define TRV_INIT_ORDER(N) __attribute__((init_priority(N)))
// The reinforcement module's globals, numbered 1 to 53 in the order they are built: numbers 1
// and 2 come before its extension-module record (number 3), the others after it, all before
// DllMain.
#define TRV_INIT_RC_GLOBAL(N) TRV_INIT_ORDER((N) < 3 ? 998 + (N) : 1020 + (N))

// Reports a failed condition or status with the module's assertion box.
#define TRV_ASSERT(cond) \
  ((cond) ? (void)0 : trvAssertFailed(#cond, __FILE__, __LINE__))
