// Fuzz target of the drawing readers with the modules loaded, as the shell loads them, so that
// the custom classes' own readers run on what the host hands them. Each input is read as DXF
// text and as a .cdw drawing; what was read is audited with fixes, written in both formats and
// read back, so that the modules' writers and their readers of the other format run as well.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "AcDbAuditInfo.h"
#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"
#include "AcRxDynamicLinker.h"
#include "DxfFile.h"
#include "HostCommandLine.h"
#include "HostMessageBoxes.h"
#include "NativeFile.h"
#include "WinModules.h"
#include "trv_module_list.h"

namespace {

std::string g_registry;

void removeRegistry() { std::remove(g_registry.c_str()); }

void readBack(const std::string& dxf, const std::string& native) {
  HostReadReport dxfReport, nativeReport;
  readDxfText(dxf, dxfReport);
  readNativeBuffer(reinterpret_cast<const std::uint8_t*>(native.data()), native.size(), nativeReport);
}

// What the shell does with an open drawing, short of drawing it.
void exercise(std::unique_ptr<AcDbDatabase> db) {
  if (!db) return;
  acdbHostApplicationServices()->setWorkingDatabase(db.get());
  acrxDynamicLinker->sendToAll(AcRx::kLoadDwgMsg);
  AcDbAuditInfo audit(true);
  db->auditDatabase(audit);
  std::string dxf, native, error;
  const bool wroteDxf = writeDxfText(*db, dxf, error);
  const bool wroteNative = writeNativeBuffer(*db, native, error);
  acrxDynamicLinker->sendToAll(AcRx::kUnloadDwgMsg);
  acdbHostApplicationServices()->setWorkingDatabase(nullptr);
  db.reset();
  if (wroteDxf && wroteNative) readBack(dxf, native);
}

}  // namespace

// Loads the modules beside the program once, base library first. Start-up writes the modules'
// demand-load entries, so the run keeps a registry file of its own.
extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  g_registry = "/tmp/cadhost-fuzz-registry-" + std::to_string(getpid()) + ".reg";
  setenv("CADHOST_REGISTRY", g_registry.c_str(), 1);
  std::atexit(removeRegistry);
  host::CommandLine::setSink([](const std::string&) {});

  char self[4096] = "";
  GetModuleFileNameA(nullptr, self, sizeof(self));
  acrxDynamicLinker->setSearchPath({std::filesystem::path(self).parent_path().string()});
  for (const char* name : kTrvModules) {
    const std::string module = std::string(name) + ".dbx";
    if (!acrxDynamicLinker->loadModule(module.c_str(), false)) {
      std::fprintf(stderr, "cannot load %s: %s\n", module.c_str(), acrxDynamicLinker->lastError().c_str());
      std::abort();
    }
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  HostReadReport dxfReport, nativeReport;
  exercise(readDxfText(std::string(reinterpret_cast<const char*>(data), size), dxfReport));
  exercise(readNativeBuffer(data, size, nativeReport));
  host::MessageBoxes::clearLog();
  return 0;
}
