// The macro module loaded through the host: its class and service come and go with it, beside
// the base library in either order, and it writes no demand-load entry.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "AcDbObject.h"
#include "AcRxClass.h"
#include "AcRxDictionary.h"
#include "AcRxDynamicLinker.h"
#include "AcadAppInfo.h"
#include "LoadedModules.h"

namespace {

// Each test snapshots the key sets of the class and service dictionaries before loading and
// compares them after unloading, so a leftover key fails as surely as a lost one. The first test
// runs the macro module alone and examines its class, service and registry state while it is
// loaded. The second runs the four load and unload orders with the base library. The inherited
// teardown unloads whatever a failed assertion leaves loaded, so one test cannot disturb the next.
constexpr const char* kMacro = "TRV_ZuvarEvuz165.dbx";
constexpr const char* kBase = "VOZIDODA165.dbx";

// Copies the keys into owned strings, so a snapshot stays valid while modules add and remove
// entries, and iteration order does not affect the comparison.
std::set<std::string> keysOf(const AcRxDictionary* dictionary) {
  std::set<std::string> keys;
  for (AcRxDictionaryIterator it(*dictionary); !it.done(); it.next()) keys.insert(it.key());
  return keys;
}

using MacroModule = LoadedModules;

TEST_F(MacroModule, LoadingRegistersTheClassAndServiceAndUnloadingLeavesNothingBehind) {
  const std::set<std::string> classes = keysOf(acrxClassDictionary);
  const std::set<std::string> services = keysOf(acrxServiceDictionary);
  ASSERT_TRUE(acrxDynamicLinker->loadModule(kMacro, false)) << acrxDynamicLinker->lastError();
  // It needs nothing of the base library.
  EXPECT_FALSE(acrxDynamicLinker->isModuleLoaded(kBase));
  EXPECT_TRUE(acrxDynamicLinker->isAppMDIAware(kMacro));
  EXPECT_FALSE(acrxDynamicLinker->isApplicationLocked(kMacro));

  auto* cls = static_cast<AcRxClass*>(acrxClassDictionary->at("TRV_CMacroDictObj"));
  ASSERT_NE(cls, nullptr);
  EXPECT_TRUE(cls->isDerivedFrom(AcDbObject::desc()));
  AcRxObject* made = cls->create();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->isA(), cls);
  delete made;
  EXPECT_NE(acrxServiceDictionary->at("TRV_MACRODICT_DBXSERVICE"), nullptr);
  AcadAppInfo info;
  info.setAppName("TRV_MacroDict");
  // Read while the module is still loaded, so a missing entry cannot be put down to unloading.
  EXPECT_NE(info.readFromRegistry(), AcadApp::eOk);

  ASSERT_TRUE(acrxDynamicLinker->unloadModule(kMacro));
  EXPECT_EQ(keysOf(acrxClassDictionary), classes);
  EXPECT_EQ(keysOf(acrxServiceDictionary), services);
}

TEST_F(MacroModule, BesideTheBaseLibraryEachUnloadsInEitherOrder) {
  struct Case {
    const char* first;
    const char* second;
    const char* unloadFirst;
  };
  const Case cases[] = {{kMacro, kBase, kMacro}, {kMacro, kBase, kBase}, {kBase, kMacro, kMacro}, {kBase, kMacro, kBase}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.first) + " then " + c.second + ", unloading " + c.unloadFirst + " first");
    const std::set<std::string> classes = keysOf(acrxClassDictionary);
    const std::set<std::string> services = keysOf(acrxServiceDictionary);
    ASSERT_TRUE(acrxDynamicLinker->loadModule(c.first, false)) << acrxDynamicLinker->lastError();
    ASSERT_TRUE(acrxDynamicLinker->loadModule(c.second, false)) << acrxDynamicLinker->lastError();
    ASSERT_TRUE(acrxDynamicLinker->unloadModule(c.unloadFirst));
    // Compares pointers, not text, so the table must use the constants themselves. For {kMacro,
    // kBase, kBase} it is true: the macro class and service must remain while TRV_CRegion is gone.
    const bool macroLoaded = c.unloadFirst != kMacro;
    EXPECT_EQ(acrxClassDictionary->at("TRV_CMacroDictObj") != nullptr, macroLoaded);
    EXPECT_EQ(acrxServiceDictionary->at("TRV_MACRODICT_DBXSERVICE") != nullptr, macroLoaded);
    EXPECT_EQ(acrxClassDictionary->at("TRV_CRegion") != nullptr, !macroLoaded);
    ASSERT_TRUE(acrxDynamicLinker->unloadModule(macroLoaded ? kMacro : kBase));
    EXPECT_EQ(keysOf(acrxClassDictionary), classes);
    EXPECT_EQ(keysOf(acrxServiceDictionary), services);
  }
}

}  // namespace
