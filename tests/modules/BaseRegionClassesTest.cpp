// The base library's region classes as the host sees them once the library is loaded.
#include <gtest/gtest.h>

#include <filesystem>

#include "AcDbPolyline.h"
#include "AcRxClass.h"
#include "AcRxDictionary.h"
#include "AcRxDynamicLinker.h"
#include "WinModules.h"

namespace {

AcRxClass* registered(const char* name) { return static_cast<AcRxClass*>(acrxClassDictionary->at(name)); }

TEST(BaseRegionClasses, LoadingTheBaseLibraryRegistersTheRegionsBelowThePolylineAndUnloadingRemovesThem) {
  char self[4096] = "";
  GetModuleFileNameA(nullptr, self, sizeof(self));
  acrxDynamicLinker->setSearchPath({std::filesystem::path(self).parent_path() / "fixtures"});
  ASSERT_TRUE(acrxDynamicLinker->loadModule("VOZIDODA165.dbx", false)) << acrxDynamicLinker->lastError();

  for (const char* name : {"TRV_CRegion", "TRV_CSecondaryScale", "TRV_CMultiplArea"}) {
    SCOPED_TRACE(name);
    AcRxClass* cls = registered(name);
    ASSERT_NE(cls, nullptr);
    EXPECT_TRUE(cls->isDerivedFrom(AcDbPolyline::desc()));
    // The host makes objects of the class from records by its pseudo-constructor.
    AcRxObject* made = cls->create();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->isA(), cls);
    EXPECT_TRUE(made->isKindOf(registered("TRV_CRegion")));
    delete made;
  }

  ASSERT_TRUE(acrxDynamicLinker->unloadModule("VOZIDODA165.dbx"));
  for (const char* name : {"TRV_CRegion", "TRV_CSecondaryScale", "TRV_CMultiplArea"})
    EXPECT_EQ(acrxClassDictionary->at(name), nullptr) << name;
}

}  // namespace
