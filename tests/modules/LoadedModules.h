#pragma once
// A test that loads the modules beside the test binary through the host, with no box left
// from before; it unloads every module it loaded at its end.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "AcDbDatabase.h"
#include "AcRxDynamicLinker.h"
#include "HostMessageBoxes.h"
#include "WinModules.h"

class LoadedModules : public testing::Test {
 protected:
  void SetUp() override {
    host::MessageBoxes::reset();
    char self[4096] = "";
    GetModuleFileNameA(nullptr, self, sizeof(self));
    acrxDynamicLinker->setSearchPath({std::filesystem::path(self).parent_path().string()});
  }
  void TearDown() override {
    acrxDynamicLinker->unloadAll();
    host::MessageBoxes::reset();
  }
  // The resident objects of the drawing, in handle order.
  static std::vector<AcDbObject*> objectsOf(AcDbDatabase& db) {
    std::vector<AcDbObject*> objects;
    for (Adesk::UInt64 handle = 1; handle < db.handseed().value(); ++handle) {
      AcDbObjectId id;
      if (db.getAcDbObjectId(id, false, AcDbHandle(handle)) == Acad::eOk && id.hostObject() != nullptr)
        objects.push_back(id.hostObject());
    }
    return objects;
  }
  static void load(const char* module) {
    if (!acrxDynamicLinker->isModuleLoaded(module)) {
      ASSERT_TRUE(acrxDynamicLinker->loadModule(module, false)) << acrxDynamicLinker->lastError();
    }
  }
};
