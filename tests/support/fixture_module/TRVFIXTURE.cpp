// A second module on the shared entry glue, with a class table, a string table and a hook
// of its own. It records what the glue does with it, and can be told to fail at a hook code.
#include <string>
#include <vector>

#include "AcRxClass.h"
#include "AcRxDynamicLinker.h"
#include "HostResources.h"
#include "trv_moduleglue.h"

#define FIXTURE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {
std::vector<std::string> g_log;
int g_failAtHook = 0;
void note(const std::string& what) { g_log.push_back(what); }
}  // namespace

class TRV_CFixtureBase : public AcRxObject {
 public:
  HOST_RX_DECLARE_MEMBERS(TRV_CFixtureBase);
};
class TRV_CFixtureDerived : public TRV_CFixtureBase {
 public:
  HOST_RX_DECLARE_MEMBERS(TRV_CFixtureDerived);
};
class TRV_CFixtureNameOnly : public AcRxObject {
 public:
  HOST_RX_DECLARE_MEMBERS(TRV_CFixtureNameOnly);
};

HOST_RX_DEFINE_MEMBERS(TRV_CFixtureBase)
HOST_RX_DEFINE_RXINIT(TRV_CFixtureBase, AcRxObject, 25, 76, 0, "TRV_FIXTUREBASE", "TRVFIXTURE_APP")
HOST_RX_DEFINE_MEMBERS(TRV_CFixtureDerived)
HOST_RX_DEFINE_RXINIT(TRV_CFixtureDerived, TRV_CFixtureBase, 14, 9, 0, "TRV_FIXTUREDERIVED",
                      "TRVFIXTURE_APP")
HOST_RX_DEFINE_MEMBERS(TRV_CFixtureNameOnly)
HOST_RX_DEFINE_RXINIT_NAME_ONLY(TRV_CFixtureNameOnly, AcRxObject)

namespace {
// Each entry notes when the glue registers it and when it asks for its class to delete it.
const TRV_ClassTableEntry kClassTable[] = {
    {[] { note("rxInit TRV_CFixtureBase"); TRV_CFixtureBase::rxInit(); },
     [] { note("delete TRV_CFixtureBase"); return TRV_CFixtureBase::desc(); }},
    {[] { note("rxInit TRV_CFixtureDerived"); TRV_CFixtureDerived::rxInit(); },
     [] { note("delete TRV_CFixtureDerived"); return TRV_CFixtureDerived::desc(); }},
    {[] { note("rxInit TRV_CFixtureNameOnly"); TRV_CFixtureNameOnly::rxInit(); },
     [] { note("delete TRV_CFixtureNameOnly"); return TRV_CFixtureNameOnly::desc(); }},
};

const HostStringResource kEnglish[] = {{14, "FIXTURE HINT"}};
const HostStringResource kGerman[] = {{14, "FIXTURE HINWEIS"}};
const HostStringTable kTables[] = {
    {MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT), kEnglish, 1},
    {MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT), kGerman, 1},
};
}  // namespace

HOST_DEFINE_MODULE_RESOURCES(TRVFIXTURE, kTables);

const TRV_ModuleParams trvModuleParams = {
    kClassTable, sizeof(kClassTable) / sizeof(kClassTable[0]), "TRVFIXTURE_DBX", "TRVFIXTURE",
    nullptr, 0,
};

// Unlike the base library's hook, this one never throws for code 1.
int trvModuleHook(int code) {
  note("hook " + std::to_string(code));
  if (g_failAtHook != 0 && code == g_failAtHook) throw 42;
  return 0;
}

int trvRegisterMDIAware(void* appPacket) {
  note("mdi");
  acrxRegisterAppMDIAware(appPacket);
  return 1;
}

int trvOnUnloadApp() {
  note("unload step");
  return 1;
}

void trvDeleteClasses() { trvDeleteTableClasses(); }

FIXTURE_EXPORT int fixtureLogSize() { return static_cast<int>(g_log.size()); }
FIXTURE_EXPORT const char* fixtureLogEntry(int i) { return g_log.at(static_cast<size_t>(i)).c_str(); }
FIXTURE_EXPORT void fixtureClearLog() { g_log.clear(); }
FIXTURE_EXPORT void fixtureFailAtHook(int code) { g_failAtHook = code; }
FIXTURE_EXPORT void fixtureAssert() { trvAssertFailed("condition", "fixture.cpp", 7); }
FIXTURE_EXPORT const char* fixtureLoadString(unsigned id) {
  static CString text;
  text = trvLoadString(id, "fallback");
  return text;
}
