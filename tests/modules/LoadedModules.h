#pragma once
// A test that loads the modules beside the test binary through the host, with no box left
// from before; it unloads every module it loaded at its end.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"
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
  // Every module beside the test binary.
  static void loadEveryModule() {
    char self[4096] = "";
    GetModuleFileNameA(nullptr, self, sizeof(self));
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(self).parent_path()))
      if (entry.path().extension() == ".dbx") load(entry.path().filename().c_str());
  }
  static void load(const char* module) {
    if (!acrxDynamicLinker->isModuleLoaded(module)) {
      ASSERT_TRUE(acrxDynamicLinker->loadModule(module, false)) << acrxDynamicLinker->lastError();
    }
  }
};

// Every module beside the test binary loaded, boxes answered Ignore, and the working drawing
// given back at the end.
class EveryModuleLoaded : public LoadedModules {
 protected:
  void SetUp() override {
    LoadedModules::SetUp();
    loadEveryModule();
    host::MessageBoxes::setFixedAnswer(IDIGNORE);
    m_Previous = acdbHostApplicationServices()->workingDatabase();
  }
  void TearDown() override {
    acdbHostApplicationServices()->setWorkingDatabase(m_Previous);
    LoadedModules::TearDown();
  }
  AcDbDatabase* previousWorkingDatabase() const { return m_Previous; }

 private:
  AcDbDatabase* m_Previous = nullptr;
};
