// The reinforcement module loaded through the host: its classes, the base library it asks
// for, its load reactor from start to unload, and its reactions to drawing messages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"
#include "AcRxClass.h"
#include "AcRxDictionary.h"
#include "AcRxDynamicLinker.h"
#include "AcRxEvent.h"
#include "AcadAppInfo.h"
#include "HostMessageBoxes.h"
#include "LoadedModules.h"

namespace {

class ReinforcementModule : public LoadedModules {
 protected:
  void SetUp() override {
    LoadedModules::SetUp();
    m_previous = acdbHostApplicationServices()->workingDatabase();
    m_db = new AcDbDatabase();
    acdbHostApplicationServices()->setWorkingDatabase(m_db);
  }
  // The drawing goes first, while the modules can still drop what they hold for it.
  void TearDown() override {
    acdbHostApplicationServices()->setWorkingDatabase(m_previous);
    delete m_db;
    LoadedModules::TearDown();
  }

  AcDbDatabase* m_previous = nullptr;
  AcDbDatabase* m_db = nullptr;
};

TEST_F(ReinforcementModule, LoadingRegistersItsClassesAndAsksForTheBaseLibrary) {
  ASSERT_FALSE(acrxDynamicLinker->isModuleLoaded("VOZIDODA165.dbx"));
  ASSERT_TRUE(acrxDynamicLinker->loadModule("RIRIZURA165.dbx", false))
      << acrxDynamicLinker->lastError();
  // Requested by its lower-case name, found whatever the case.
  EXPECT_TRUE(acrxDynamicLinker->isModuleLoaded("VOZIDODA165.dbx"));
  EXPECT_TRUE(acrxDynamicLinker->isAppMDIAware("RIRIZURA165.dbx"));
  EXPECT_FALSE(acrxDynamicLinker->isApplicationLocked("RIRIZURA165.dbx"));

  for (const char* name :
       {"TRV_CDictParam", "TRV_CDictRcParam", "TRV_CMeshStyle", "TRV_CRcStyle"}) {
    SCOPED_TRACE(name);
    auto* cls = static_cast<AcRxClass*>(acrxClassDictionary->at(name));
    ASSERT_NE(cls, nullptr);
    EXPECT_STREQ(cls->appName(), "VEDEDERI_ROD");
    EXPECT_STREQ(cls->parentName(), "AcDbObject");
    int maintenance = 0;
    EXPECT_EQ(cls->dwgVersion(maintenance), 25);
    EXPECT_EQ(maintenance, 76);
  }
  EXPECT_STREQ(static_cast<AcRxClass*>(acrxClassDictionary->at("TRV_CRcStyle"))->dxfName(),
               "TRV_B_CADSRC_RCSTYLE");
  // The bar mark, an invisible entity.
  auto* barMark = static_cast<AcRxClass*>(acrxClassDictionary->at("TRV_CBarMark"));
  ASSERT_NE(barMark, nullptr);
  EXPECT_STREQ(barMark->parentName(), "AcDbEntity");
  EXPECT_STREQ(barMark->dxfName(), "TRV_B_CADSRC_BARMARK");
  EXPECT_STREQ(barMark->appName(), "VEDEDERI_ROD");
  // Its view, a polyline; the pseudo-constructor's view has no type yet.
  auto* view = static_cast<AcRxClass*>(acrxClassDictionary->at("TRV_CRcBMView"));
  ASSERT_NE(view, nullptr);
  EXPECT_STREQ(view->parentName(), "AcDbPolyline");
  EXPECT_STREQ(view->dxfName(), "TRV_B_CADSRC_BARMARK_VIEW");
  EXPECT_STREQ(view->appName(), "VEDEDERI_ROD");
  int viewMaintenance = 0;
  EXPECT_EQ(view->dwgVersion(viewMaintenance), 25);
  EXPECT_EQ(viewMaintenance, 76);

  AcadAppInfo info;
  info.setAppName("VEDEDERI_ROD");
  ASSERT_EQ(info.readFromRegistry(), AcadApp::eOk);
  EXPECT_EQ(std::string(info.moduleName()), acrxDynamicLinker->findModule("RIRIZURA165.dbx"));
  EXPECT_EQ(info.loadReason(), 9);
}

TEST_F(ReinforcementModule, TheLoadReactorLivesFromStartToUnloadAndTheClassesStay) {
  ASSERT_TRUE(acrxDynamicLinker->loadModule("VOZIDODA165.dbx", false));  // its own reactors
  const int before = acrxEvent()->numReactors();
  ASSERT_TRUE(acrxDynamicLinker->loadModule("RIRIZURA165.dbx", false));
  EXPECT_EQ(acrxEvent()->numReactors(), before + 1);
  // A drawing read without old layings: nothing to convert, nothing to say.
  acrxEvent()->fireInitialDwgFileOpenComplete(m_db);
  EXPECT_TRUE(host::MessageBoxes::log().empty());

  ASSERT_TRUE(acrxDynamicLinker->unloadModule("RIRIZURA165.dbx"));
  EXPECT_EQ(acrxEvent()->numReactors(), before);
  acrxEvent()->fireInitialDwgFileOpenComplete(m_db);
  // Drawings may still hold the module's objects.
  EXPECT_NE(acrxClassDictionary->at("TRV_CRcStyle"), nullptr);

  // Loaded again, the module takes its registered classes back.
  ASSERT_TRUE(acrxDynamicLinker->loadModule("RIRIZURA165.dbx", false))
      << acrxDynamicLinker->lastError();
  EXPECT_EQ(acrxEvent()->numReactors(), before + 1);
  AcRxObject* made = static_cast<AcRxClass*>(acrxClassDictionary->at("TRV_CRcStyle"))->create();
  ASSERT_NE(made, nullptr);
  EXPECT_STREQ(made->isA()->name(), "TRV_CRcStyle");
  delete made;
}

TEST_F(ReinforcementModule, ALoadedDrawingWithoutFramesGetsNoHintThenOrLater) {
  ASSERT_TRUE(acrxDynamicLinker->loadModule("RIRIZURA165.dbx", false));
  auto entry = reinterpret_cast<AcRx::AppRetCode (*)(AcRx::AppMsgCode, void*)>(
      GetProcAddress(GetModuleHandleA("RIRIZURA165.dbx"), "acrxEntryPoint"));
  ASSERT_NE(entry, nullptr);
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(entry(AcRx::kLoadDwgMsg, nullptr), AcRx::kRetOK);
    EXPECT_EQ(entry(AcRx::kUnloadDwgMsg, nullptr), AcRx::kRetOK);
  }
  EXPECT_TRUE(host::MessageBoxes::log().empty());
}

}  // namespace
