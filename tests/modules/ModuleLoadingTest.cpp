// Modules loaded through the host's dynamic linker: the entry glue's messages, the class
// table, demand-load entries, and that modules on the same glue keep their own hook and
// string loader.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "AcRxClass.h"
#include "AcRxDictionary.h"
#include "AcRxDynamicLinker.h"
#include "AcadAppInfo.h"
#include "HostMessageBoxes.h"
#include "HostResources.h"
#include "WinLocale.h"
#include "WinModules.h"

namespace {

// The tests send messages to a fixture module that logs its own steps, then compare that log, the
// class dictionary, registry entries and message boxes with what the host should see. Setup loads
// only the base library; a test that needs the fixture loads it first, because these helpers look
// its exports up by name in the mapped module. The lookup result is cast unchecked, so F must
// match the export's real signature, and a missing export gives a null pointer. Log and failure
// point live in the fixture and are shared by all tests.
template <typename F>
F fixtureFunction(const char* name) {
  return reinterpret_cast<F>(GetProcAddress(GetModuleHandleA("TRVFIXTURE.dbx"), name));
}

// Copies the entries into owned strings, so the result does not depend on a later clear. It also
// works after an unload, since the fixture stays mapped.
std::vector<std::string> fixtureLog() {
  auto size = fixtureFunction<int (*)()>("fixtureLogSize");
  auto entry = fixtureFunction<const char* (*)(int)>("fixtureLogEntry");
  std::vector<std::string> log;
  for (int i = 0; i < size(); ++i) log.push_back(entry(i));
  return log;
}

void clearFixtureLog() { fixtureFunction<void (*)()>("fixtureClearLog")(); }

class ModuleLoading : public testing::Test {
 protected:
  void SetUp() override {
    host::MessageBoxes::reset();
    char self[4096] = "";
    GetModuleFileNameA(nullptr, self, sizeof(self));
    acrxDynamicLinker->setSearchPath({std::filesystem::path(self).parent_path() / "fixtures"});
    ASSERT_TRUE(acrxDynamicLinker->loadModule("VOZIDODA165.dbx", false))
        << acrxDynamicLinker->lastError();
    // Unloading leaves the fixture mapped, so its log and failure point outlive a test.
    if (GetModuleHandleA("TRVFIXTURE.dbx") != nullptr) {
      clearFixtureLog();
      // The hook is called with -1 to -4, so 0 matches no call and disarms a failure point left by
      // a test that ended early.
      fixtureFunction<void (*)(int)>("fixtureFailAtHook")(0);
    }
  }
  // The fixture goes first because it links the base library. Results are ignored, since a test
  // may already have unloaded the fixture or never loaded it.
  void TearDown() override {
    acrxDynamicLinker->unloadModule("TRVFIXTURE.dbx");
    acrxDynamicLinker->unloadModule("VOZIDODA165.dbx");
    // Undoes the locale switch of the string loader test, which would otherwise carry over to
    // later tests on this thread.
    SetThreadLocale(0x0409);
  }
};

TEST_F(ModuleLoading, InitRunsTheStepsInOrderAndUnloadReversesTheClassTable) {
  ASSERT_TRUE(acrxDynamicLinker->loadModule("trvfixture.dbx", false))
      << acrxDynamicLinker->lastError();
  // Classes are initialised parent before child, and the hook comes last, when the whole class
  // table is ready.
  EXPECT_EQ(fixtureLog(), (std::vector<std::string>{
                              "mdi", "rxInit TRV_CFixtureBase", "rxInit TRV_CFixtureDerived",
                              "rxInit TRV_CFixtureNameOnly", "hook -3"}));
  EXPECT_FALSE(acrxDynamicLinker->isApplicationLocked("TRVFIXTURE.dbx"));
  EXPECT_TRUE(acrxDynamicLinker->isAppMDIAware("TRVFIXTURE.dbx"));

  clearFixtureLog();
  acrxDynamicLinker->sendToAll(AcRx::kLoadDwgMsg);
  acrxDynamicLinker->sendToAll(AcRx::kUnloadDwgMsg);
  EXPECT_EQ(fixtureLog(), (std::vector<std::string>{"hook -1", "hook -2"}));

  clearFixtureLog();
  ASSERT_TRUE(acrxDynamicLinker->unloadModule("TRVFIXTURE.dbx"));
  // The hook runs while the classes are still registered. They then leave in reverse, so
  // TRV_CFixtureDerived is deleted before its parent TRV_CFixtureBase.
  EXPECT_EQ(fixtureLog(), (std::vector<std::string>{
                              "hook -4", "delete TRV_CFixtureNameOnly",
                              "delete TRV_CFixtureDerived", "delete TRV_CFixtureBase",
                              "unload step"}));
  EXPECT_EQ(acrxClassDictionary->at("TRV_CFixtureBase"), nullptr);
}

TEST_F(ModuleLoading, ClassTableEntriesCarryTheirRegistrationData) {
  ASSERT_TRUE(acrxDynamicLinker->loadModule("TRVFIXTURE.dbx", false));
  struct Expected {
    const char* name;
    const char* parent;
    const char* dxf;
    const char* app;
    int dwg, maint;
  };
  // In the last row the null names must come back as null: EXPECT_STREQ takes two nulls as equal
  // but a null and an empty string as different.
  const Expected table[] = {
      {"TRV_CFixtureBase", "AcRxObject", "TRV_FIXTUREBASE", "TRVFIXTURE_APP", 25, 76},
      {"TRV_CFixtureDerived", "TRV_CFixtureBase", "TRV_FIXTUREDERIVED", "TRVFIXTURE_APP", 14, 9},
      {"TRV_CFixtureNameOnly", "AcRxObject", nullptr, nullptr, 0, 0},
  };
  for (const Expected& e : table) {
    SCOPED_TRACE(e.name);
    auto* cls = static_cast<AcRxClass*>(acrxClassDictionary->at(e.name));
    ASSERT_NE(cls, nullptr);
    ASSERT_NE(cls->myParent(), nullptr);
    EXPECT_STREQ(cls->myParent()->name(), e.parent);
    EXPECT_STREQ(cls->dxfName(), e.dxf);
    EXPECT_STREQ(cls->appName(), e.app);
    // Starts at -1 so that a dwgVersion that never writes it fails even in the row that expects 0.
    int maint = -1;
    EXPECT_EQ(cls->dwgVersion(maint), e.dwg);
    EXPECT_EQ(maint, e.maint);
  }
  AcRxObject* made = static_cast<AcRxClass*>(acrxClassDictionary->at("TRV_CFixtureDerived"))->create();
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(made->isKindOf(static_cast<AcRxClass*>(acrxClassDictionary->at("TRV_CFixtureBase"))));
  delete made;
}

TEST_F(ModuleLoading, StartWritesTheDemandLoadEntryWithTheModulePath) {
  ASSERT_TRUE(acrxDynamicLinker->loadModule("TRVFIXTURE.dbx", false));
  AcadAppInfo info;
  // The entry is filed under TRVFIXTURE_DBX, not under the TRVFIXTURE_APP name that the classes
  // carry.
  info.setAppName("TRVFIXTURE_DBX");
  ASSERT_EQ(info.readFromRegistry(), AcadApp::eOk);
  EXPECT_EQ(std::string(info.moduleName()), acrxDynamicLinker->findModule("TRVFIXTURE.dbx"));
  EXPECT_EQ(info.loadReason(), 9);

  EXPECT_FALSE(acrxDynamicLinker->isApplicationLocked("VOZIDODA165.dbx"));
  EXPECT_TRUE(acrxDynamicLinker->isAppMDIAware("VOZIDODA165.dbx"));
  AcadAppInfo base;
  base.setAppName("TRVIBASE_DBX");
  ASSERT_EQ(base.readFromRegistry(), AcadApp::eOk);
  EXPECT_NE(std::string(base.moduleName()).find("VOZIDODA165.dbx"), std::string::npos);
}

TEST_F(ModuleLoading, AStepThatThrowsMakesTheEntryPointAnswerError) {
  ASSERT_TRUE(acrxDynamicLinker->loadModule("TRVFIXTURE.dbx", false));
  // Calling the entry point directly shows its return code, which the linker's sendToAll does not
  // show here.
  auto entry = fixtureFunction<AcRx::AppRetCode (*)(AcRx::AppMsgCode, void*)>("acrxEntryPoint");
  auto failAt = fixtureFunction<void (*)(int)>("fixtureFailAtHook");
  // Arms the hook value that belongs to kLoadDwgMsg. kUnloadDwgMsg calls the hook with -2, so it
  // still answers OK, and the failure stays with the one message.
  failAt(-1);
  EXPECT_EQ(entry(AcRx::kLoadDwgMsg, nullptr), AcRx::kRetError);
  EXPECT_EQ(entry(AcRx::kUnloadDwgMsg, nullptr), AcRx::kRetOK);
  clearFixtureLog();
  // An unhandled message code is no error: it answers OK and the empty log shows that no step ran.
  EXPECT_EQ(entry(static_cast<AcRx::AppMsgCode>(7), nullptr), AcRx::kRetOK);
  EXPECT_TRUE(fixtureLog().empty());

  // A failing kInitAppMsg skips the steps after the failing one and the load fails.
  failAt(-3);
  // Unloading calls the hook with -4, so the failure armed for -3 does not stop it. The setting
  // outlasts the unload and strikes during the next load.
  ASSERT_TRUE(acrxDynamicLinker->unloadModule("TRVFIXTURE.dbx"));
  clearFixtureLog();
  EXPECT_FALSE(acrxDynamicLinker->loadModule("TRVFIXTURE.dbx", false));
  EXPECT_FALSE(acrxDynamicLinker->isModuleLoaded("TRVFIXTURE.dbx"));
  failAt(0);
}

TEST_F(ModuleLoading, EachModuleKeepsItsOwnHookAndStringLoader) {
  ASSERT_TRUE(acrxDynamicLinker->loadModule("TRVFIXTURE.dbx", false));
  // Module-local names are not exported, so they cannot bind across modules.
  for (const char* module : {"VOZIDODA165.dbx", "TRVFIXTURE.dbx"})
    for (const char* name : {"trvModuleHook", "_Z13trvModuleHooki", "_Z13trvLoadStringj7CString",
                             "_Z15trvAssertFailedPKcS0_i"})
      EXPECT_EQ(GetProcAddress(GetModuleHandleA(module), name), nullptr) << module << " " << name;

  // Abort in the fixture's assertion box reaches the fixture's hook, which does not throw.
  host::MessageBoxes::script({IDABORT});
  // The scripted answer is set before this call because the assertion shows its box at once.
  EXPECT_NO_THROW(fixtureFunction<void (*)()>("fixtureAssert")());
  ASSERT_EQ(host::MessageBoxes::log().size(), 1u);
  EXPECT_EQ(host::MessageBoxes::log()[0].text,
            "Assertion failed!\n\ncondition\nFile: fixture.cpp\nLine 7");
  EXPECT_EQ(host::MessageBoxes::log()[0].type, 0x12u);

  auto loadString = fixtureFunction<const char* (*)(unsigned)>("fixtureLoadString");
  EXPECT_STREQ(loadString(14), "FIXTURE HINT");
  EXPECT_STREQ(loadString(15), "fallback");
  // The same id now gives another text without a reload, so the lookup follows the thread locale
  // at the time of each call.
  SetThreadLocale(0x0407);
  EXPECT_STREQ(loadString(14), "FIXTURE HINWEIS");

  // The fixture links the base library, yet each module answers from its own table only.
  SetThreadLocale(0x0409);
  std::string text;
  // Id 14 exists in both modules with different texts, so HINT rather than FIXTURE HINT proves
  // which table answered.
  ASSERT_TRUE(hostLoadStringResource(GetModuleHandleA("VOZIDODA165.dbx"), 14, text));
  EXPECT_EQ(text, "HINT");
  EXPECT_FALSE(hostLoadStringResource(GetModuleHandleA("TRVFIXTURE.dbx"), 2, text));
  // Without this check the next lookup could fail merely because the handle is null, and would
  // prove nothing about the host library's own table.
  ASSERT_NE(GetModuleHandleA("libcadhost.so"), nullptr);
  EXPECT_FALSE(hostLoadStringResource(GetModuleHandleA("libcadhost.so"), 14, text));
}

TEST_F(ModuleLoading, NamesAreMatchedIgnoringCaseAndLoadingTwiceIsHarmless) {
  // Setup has already loaded this module under its upper-case name. The second load must succeed,
  // yet the count below must stay 1, under the original spelling.
  EXPECT_TRUE(acrxDynamicLinker->loadModule("vozidoda165.dbx", true));
  const std::vector<std::string> names = acrxDynamicLinker->loadedAppNames();
  EXPECT_EQ(std::count(names.begin(), names.end(), "VOZIDODA165.dbx"), 1);
  EXPECT_FALSE(acrxDynamicLinker->loadModule("NOSUCHMODULE.dbx", false));
  EXPECT_FALSE(acrxDynamicLinker->lastError().empty());
}

}  // namespace
