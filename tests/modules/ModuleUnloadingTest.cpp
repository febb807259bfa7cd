// A module unloaded while a drawing holds objects of its classes: the objects stay, as proxies
// of their records, and list, save and read back with their data.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "AcDbEntity.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbProxyObject.h"
#include "AcRxClass.h"
#include "AcRxDictionary.h"
#include "DxfFile.h"
#include "HostCommandLine.h"
#include "HostDwgItemFiler.h"
#include "LoadedModules.h"
#include "NativeFile.h"

// Named: the unity build puts this file beside others of the same helper names.
namespace module_unloading {
namespace {

constexpr const char* kBase = "VOZIDODA165.dbx";

std::set<std::string> classNames() {
  std::set<std::string> names;
  for (AcRxDictionaryIterator it(*acrxClassDictionary); !it.done(); it.next()) names.insert(it.key());
  return names;
}

// The record as the object's own writer files it, references by handle.
std::vector<std::uint8_t> recordOf(AcDbObject* obj) {
  EXPECT_EQ(obj->hostOpen(AcDb::kForRead, true), Acad::eOk);
  HostDwgItemFiler items;
  EXPECT_EQ(obj->dwgOutFields(&items), Acad::eOk);
  obj->close();
  return items.toBytes();
}

struct Kept {
  std::string className;
  std::vector<std::uint8_t> record;
};

AcDbObject* objectOf(AcDbDatabase& db, std::uint64_t handle) {
  AcDbObjectId id;
  if (db.getAcDbObjectId(id, false, AcDbHandle(handle)) != Acad::eOk) return nullptr;
  return id.hostObject();
}

using ModuleUnloading = LoadedModules;

TEST_F(ModuleUnloading, ObjectsOfTheUnloadedClassesBecomeProxiesThatListSaveAndReadBackWithTheirRecords) {
  struct Case {
    const char* module;
    const char* sample;
    bool keepsClasses;  // its code stays loaded with its classes: its objects stay as they are
  };
  const Case cases[] = {
      {"TRVIAXIS165.dbx", "axes.dxf", false},
      {"TRV_ZuvarEvuz165.dbx", "macro-parameters.dxf", false},  // in the named-objects dictionary
      {"TARPLAN165.dbx", "detailing-rectangles.dxf", false},
      {"TARPLANV165.dbx", "road-cross-slope-band.dxf", false},
      {"RIRIZURA165.dbx", "reinforcement-barmarks.dxf", true},
      {kBase, "regions.dxf", false},  // the setup object and the regions, with no module on top
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.module);
    load(kBase);
    load(c.module);
    HostReadReport report;
    std::unique_ptr<AcDbDatabase> db = readDxfFile(std::string(TRV_SOURCE_DIR) + "/examples/" + c.sample, report);
    ASSERT_NE(db, nullptr) << report.text();
    // The open drawing, as the host's documents are: per-drawing data goes with it.
    acdbHostApplicationServices()->setWorkingDatabase(db.get());
    std::map<std::uint64_t, Kept> before;
    for (AcDbObject* obj : objectsOf(*db)) {
      if (!obj->isErased())
        before[obj->objectId().handle().value()] = {obj->isA()->name(), recordOf(obj)};
    }
    const std::set<std::string> registered = classNames();
    ASSERT_TRUE(acrxDynamicLinker->unloadModule(c.module));
    const std::set<std::string> left = classNames();

    std::size_t proxies = 0;
    for (const auto& [handle, kept] : before) {
      SCOPED_TRACE(kept.className);
      AcDbObject* obj = objectOf(*db, handle);
      ASSERT_NE(obj, nullptr);
      ASSERT_NE(obj->isA(), nullptr);
      const bool gone = registered.count(kept.className) != 0 && left.count(kept.className) == 0;
      EXPECT_EQ(obj->isAProxy(), gone);
      if (!gone) continue;
      ++proxies;
      EXPECT_EQ(recordOf(obj), kept.record);
      if (auto* entity = AcDbProxyEntity::cast(obj)) {
        EXPECT_EQ(entity->originalClassName(), kept.className);
        host::CommandLineCapture listed;
        ASSERT_EQ(entity->hostOpen(AcDb::kForRead, true), Acad::eOk);
        entity->list();
        entity->close();
        EXPECT_NE(listed.text().find("Proxy of class " + kept.className), std::string::npos) << listed.text();
      } else {
        ASSERT_NE(AcDbProxyObject::cast(obj), nullptr);
        EXPECT_EQ(AcDbProxyObject::cast(obj)->originalClassName(), kept.className);
      }
    }
    EXPECT_EQ(proxies > 0, !c.keepsClasses);
    // A change the proxy flags allow goes into both files (the axis allows every change).
    std::uint64_t recoloured = 0;
    for (const auto& [handle, kept] : before) {
      auto* entity = AcDbProxyEntity::cast(objectOf(*db, handle));
      if (entity == nullptr || !(entity->proxyFlags() & HostProxyFlags::kColorChangeAllowed)) continue;
      ASSERT_EQ(entity->hostOpen(AcDb::kForWrite, true), Acad::eOk);
      EXPECT_EQ(entity->setColorIndex(3), Acad::eOk);
      entity->close();
      recoloured = handle;
      break;
    }

    std::string dxf, native, error;
    ASSERT_TRUE(writeDxfText(*db, dxf, error)) << error;
    ASSERT_TRUE(writeNativeBuffer(*db, native, error)) << error;
    // Read back with the module there again: every object of its class, with its record as it
    // was.
    load(c.module);
    HostReadReport dxfReport, nativeReport;
    std::unique_ptr<AcDbDatabase> fromDxf = readDxfText(dxf, dxfReport);
    std::unique_ptr<AcDbDatabase> fromNative =
        readNativeBuffer(reinterpret_cast<const std::uint8_t*>(native.data()), native.size(), nativeReport);
    ASSERT_NE(fromDxf, nullptr);
    ASSERT_NE(fromNative, nullptr);
    EXPECT_TRUE(dxfReport.ok()) << dxfReport.text();
    EXPECT_TRUE(nativeReport.ok()) << nativeReport.text();
    for (std::unique_ptr<AcDbDatabase>* read : {&fromNative, &fromDxf}) {
      if (recoloured != 0) {
        EXPECT_EQ(AcDbEntity::cast(objectOf(**read, recoloured))->colorIndex(), 3);
      }
    }
    for (const auto& [handle, kept] : before) {
      if (handle == recoloured) continue;
      SCOPED_TRACE(kept.className);
      AcDbObject* again = objectOf(*fromNative, handle);
      ASSERT_NE(again, nullptr);
      EXPECT_STREQ(again->isA()->name(), kept.className.c_str());
      EXPECT_EQ(recordOf(again), kept.record);
      again = objectOf(*fromDxf, handle);
      ASSERT_NE(again, nullptr);
      EXPECT_STREQ(again->isA()->name(), kept.className.c_str());
      EXPECT_EQ(recordOf(again), kept.record);
    }
    // Closed before the base library goes, whose per-drawing data goes with the drawings.
    db.reset();
    fromDxf.reset();
    fromNative.reset();
    ASSERT_TRUE(acrxDynamicLinker->unloadModule(c.module));
    if (c.module != kBase) {
      ASSERT_TRUE(acrxDynamicLinker->unloadModule(kBase));
    }
  }
  EXPECT_TRUE(host::MessageBoxes::log().empty());
}

}  // namespace
}  // namespace module_unloading
