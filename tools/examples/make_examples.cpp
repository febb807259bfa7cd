// Writes the sample drawings of examples/ into the folder given. Everything is built as a
// companion application builds it: host entities, and the modules' objects through the
// classes and functions they export, with the modules loaded by the host. Each module's
// samples come from its own file (<module folder>_samples.cpp), written in the order of the
// module list.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"
#include "AcRxDynamicLinker.h"
#include "DxfFile.h"
#include "OutputFile.h"
#include "module_linking.h"
#include "sample_building.h"
#include "trv_module_list.h"

namespace fs = std::filesystem;

namespace {

bool writeSample(const fs::path& folder, const samples::Sample& sample) {
  auto db = std::make_unique<AcDbDatabase>();
  AcDbDatabase* previous = acdbHostApplicationServices()->workingDatabase();
  acdbHostApplicationServices()->setWorkingDatabase(db.get());
  sample.build(*db);
  std::string text, error;
  bool written = writeDxfText(*db, text, error);
  if (written && sample.edit && !sample.edit(text)) {
    written = false;
    error = "the record to change is missing";
  }
  if (!written) std::fprintf(stderr, "make_examples: %s: %s\n", sample.file, error.c_str());
  else if (!writeOutputFile((folder / sample.file).string(), text, error)) {
    std::fprintf(stderr, "make_examples: %s\n", error.c_str());
    written = false;
  }
  acdbHostApplicationServices()->setWorkingDatabase(previous);
  return written;
}

bool isListedModule(const std::string& name) {
  for (const char* module : kTrvModules)
    if (name == module) return true;
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_examples FOLDER\n");
    return 2;
  }
  const fs::path folder = argv[1];
  // A registry of its own, so that the user's defaults never reach the samples.
  char registry[] = "/tmp/make_examples_registry_XXXXXX";
  const int fd = mkstemp(registry);
  if (fd < 0) return 1;
  close(fd);
  setenv("CADHOST_REGISTRY", registry, 1);

  // Samples of a module the build does not know would silently be left out.
  bool ok = true;
  for (const std::string& module : samples::modulesWithSamples()) {
    if (!isListedModule(module)) {
      std::fprintf(stderr, "make_examples: samples registered for %s, which is not in the module list\n",
                   module.c_str());
      ok = false;
    }
  }
  // Every module is loaded before the first sample is built: a sample may hold objects of several.
  const fs::path bin = fs::canonical("/proc/self/exe").parent_path();
  for (const char* module : kTrvModules) {
    const fs::path file = bin / (std::string(module) + ".dbx");
    if (ok && !acrxDynamicLinker->loadModule(file.c_str(), false)) {
      std::fprintf(stderr, "make_examples: cannot load %s: %s\n", file.filename().c_str(),
                   acrxDynamicLinker->lastError().c_str());
      ok = false;
    }
  }
  for (const char* module : kTrvModules)
    for (const samples::Sample& sample : samples::samplesOf(module)) ok = ok && writeSample(folder, sample);
  std::remove(registry);
  return ok && !samples::anyCheckFailed() ? 0 : 1;
}
