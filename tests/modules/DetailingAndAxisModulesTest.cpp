// The detailing and axis modules loaded through the host after the base library, as the shell
// loads them: each registers its classes; the detailing module's deep-clone reactor comes with the first drawing
// and goes with the module even while drawings are open.
#include <gtest/gtest.h>

#include <string>

#include "AcRxClass.h"
#include "AcRxDictionary.h"
#include "AcRxDynamicLinker.h"
#include "AcRxEvent.h"
#include "HostMessageBoxes.h"
#include "LoadedModules.h"

namespace {

constexpr const char* kBase = "VOZIDODA165.dbx";
constexpr const char* kDetailing = "TARPLAN165.dbx";
constexpr const char* kAxis = "TRVIAXIS165.dbx";

using DetailingAndAxisModules = LoadedModules;

TEST_F(DetailingAndAxisModules, EachRegistersItsClassesBesideTheBaseLibrary) {
  struct Case {
    const char* module;
    const char* classes[2];
    const char* parent;
    const char* dxfName;
  };
  const Case cases[] = {
      {kDetailing, {"TRV_CHoehenKotenKette", "TRV_CHoehenKote"}, "AcDbEntity", "TRV_HOEHENKOTE"},
      {kAxis, {"TRV_CAxis", nullptr}, "AcDbCurve", "TRV_AXIS"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.module);
    ASSERT_TRUE(acrxDynamicLinker->loadModule(kBase, false)) << acrxDynamicLinker->lastError();
    ASSERT_TRUE(acrxDynamicLinker->loadModule(c.module, false)) << acrxDynamicLinker->lastError();
    EXPECT_TRUE(acrxDynamicLinker->isAppMDIAware(c.module));
    for (const char* name : c.classes) {
      if (name == nullptr) continue;
      auto* cls = static_cast<AcRxClass*>(acrxClassDictionary->at(name));
      ASSERT_NE(cls, nullptr) << name;
      EXPECT_STREQ(cls->parentName(), c.parent);
    }
    const char* last = c.classes[1] != nullptr ? c.classes[1] : c.classes[0];
    EXPECT_STREQ(static_cast<AcRxClass*>(acrxClassDictionary->at(last))->dxfName(), c.dxfName);
    AcRxObject* made = static_cast<AcRxClass*>(acrxClassDictionary->at(last))->create();
    ASSERT_NE(made, nullptr);
    EXPECT_STREQ(made->isA()->name(), last);
    delete made;
    ASSERT_TRUE(acrxDynamicLinker->unloadModule(c.module));
    ASSERT_TRUE(acrxDynamicLinker->unloadModule(kBase));
  }
  EXPECT_TRUE(host::MessageBoxes::log().empty());
}

TEST_F(DetailingAndAxisModules, TheDeepCloneReactorComesWithDrawingsAndGoesWithTheModule) {
  ASSERT_TRUE(acrxDynamicLinker->loadModule(kBase, false));  // its own reactors
  const int before = acrxEvent()->numReactors();
  ASSERT_TRUE(acrxDynamicLinker->loadModule(kDetailing, false)) << acrxDynamicLinker->lastError();
  EXPECT_EQ(acrxEvent()->numReactors(), before);
  // Two drawings opened: one reactor serves both.
  acrxDynamicLinker->sendToAll(AcRx::kLoadDwgMsg);
  acrxDynamicLinker->sendToAll(AcRx::kLoadDwgMsg);
  EXPECT_EQ(acrxEvent()->numReactors(), before + 1);
  // Unloaded while they are open, it leaves nothing behind; closing them finds nothing.
  ASSERT_TRUE(acrxDynamicLinker->unloadModule(kDetailing));
  EXPECT_EQ(acrxEvent()->numReactors(), before);
  acrxDynamicLinker->sendToAll(AcRx::kUnloadDwgMsg);
  acrxDynamicLinker->sendToAll(AcRx::kUnloadDwgMsg);
  EXPECT_EQ(acrxEvent()->numReactors(), before);
}

}  // namespace
