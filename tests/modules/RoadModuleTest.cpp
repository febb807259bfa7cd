// The road module loaded through the host after the base library, as the shell loads it: it
// registers its classes under the road application and removes them when it goes.
#include <gtest/gtest.h>

#include <filesystem>

#include "AcRxClass.h"
#include "AcRxDictionary.h"
#include "AcRxDynamicLinker.h"
#include "HostMessageBoxes.h"
#include "WinModules.h"

namespace {

constexpr const char* kBase = "VOZIDODA165.dbx";
constexpr const char* kRoad = "TARPLANV165.dbx";

TEST(RoadModuleLoading, RegistersItsClassesBesideTheBaseLibraryAndRemovesThem) {
  host::MessageBoxes::reset();
  char self[4096] = "";
  GetModuleFileNameA(nullptr, self, sizeof(self));
  acrxDynamicLinker->setSearchPath({std::filesystem::path(self).parent_path().string()});
  ASSERT_TRUE(acrxDynamicLinker->loadModule(kBase, false)) << acrxDynamicLinker->lastError();
  ASSERT_TRUE(acrxDynamicLinker->loadModule(kRoad, false)) << acrxDynamicLinker->lastError();
  EXPECT_TRUE(acrxDynamicLinker->isAppMDIAware(kRoad));
  auto* cls = static_cast<AcRxClass*>(acrxClassDictionary->at("TRV_CV164StCrSect"));
  ASSERT_NE(cls, nullptr);
  EXPECT_STREQ(cls->parentName(), "AcDbObject");
  EXPECT_STREQ(cls->dxfName(), "TRV_V_STANDARDCROSSSECTION");
  EXPECT_STREQ(cls->appName(), "TARPLANV_DBX");
  AcRxObject* made = cls->create();
  ASSERT_NE(made, nullptr);
  EXPECT_STREQ(made->isA()->name(), "TRV_CV164StCrSect");
  delete made;
  ASSERT_TRUE(acrxDynamicLinker->unloadModule(kRoad));
  EXPECT_EQ(acrxClassDictionary->at("TRV_CV164StCrSect"), nullptr);
  ASSERT_TRUE(acrxDynamicLinker->unloadModule(kBase));
  EXPECT_TRUE(host::MessageBoxes::log().empty());
}

}  // namespace
