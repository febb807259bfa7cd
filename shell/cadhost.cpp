// cadhost: the host shell. It loads every module that stands beside it, as the host loads
// its object enablers, and answers the verb given on its command line.
#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "AcRxClass.h"
#include "AcRxDictionary.h"
#include "AcRxDynamicLinker.h"
#include "HostCommandLine.h"
#include "HostMessageBoxes.h"
#include "HostText.h"
#include "WinModules.h"

namespace fs = std::filesystem;

namespace {

const char kUsage[] =
    "usage: cadhost [options] <verb>\n"
    "\n"
    "verbs:\n"
    "  modules          list the loaded modules and the classes each registered\n"
    "\n"
    "options:\n"
    "  --answer BUTTON  answer message boxes with BUTTON where the box offers it\n"
    "                   (ok, cancel, abort, retry, ignore, yes, no); by default\n"
    "                   boxes are answered OK or Ignore\n"
    "  --help           show this text\n";

const std::map<std::string, int> kButtons = {
    {"ok", IDOK},       {"cancel", IDCANCEL}, {"abort", IDABORT}, {"retry", IDRETRY},
    {"ignore", IDIGNORE}, {"yes", IDYES},     {"no", IDNO},
};

const char* buttonName(int answer) {
  for (const auto& [name, id] : kButtons)
    if (id == answer) return name.c_str();
  return "?";
}

int fail(const std::string& message) {
  std::fprintf(stderr, "cadhost: %s\n", message.c_str());
  return 1;
}

std::set<std::string> registeredClassNames() {
  std::set<std::string> names;
  AcRxDictionaryIterator it(*acrxClassDictionary);
  for (; !it.done(); it.next()) names.insert(it.key());
  return names;
}

struct LoadedModule {
  std::string file;
  std::vector<std::string> classes;  // registered while the module started
};

// Loads the modules beside the shell, the base library first since the others rely on it.
// A module that fails to load is reported and the rest still load.
std::vector<LoadedModule> loadModules(const fs::path& folder, bool& allLoaded) {
  std::vector<std::string> files;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (it->path().extension() == ".dbx") files.push_back(it->path().filename().string());
  std::sort(files.begin(), files.end(), [](const std::string& a, const std::string& b) {
    const bool aBase = strcasecmp(a.c_str(), "VOZIDODA165.dbx") == 0;
    const bool bBase = strcasecmp(b.c_str(), "VOZIDODA165.dbx") == 0;
    return aBase != bBase ? aBase : a < b;
  });

  std::vector<LoadedModule> loaded;
  allLoaded = true;
  for (const std::string& file : files) {
    if (acrxDynamicLinker->isModuleLoaded(file.c_str())) continue;
    const std::set<std::string> before = registeredClassNames();
    if (!acrxDynamicLinker->loadModule((folder / file).c_str(), false)) {
      std::fprintf(stderr, "cadhost: cannot load %s: %s\n", file.c_str(),
                   acrxDynamicLinker->lastError().c_str());
      allLoaded = false;
      continue;
    }
    LoadedModule module{file, {}};
    for (const std::string& name : registeredClassNames())
      if (!before.count(name)) module.classes.push_back(name);
    loaded.push_back(module);
  }
  return loaded;
}

void printModules(const std::vector<LoadedModule>& modules) {
  for (const LoadedModule& module : modules) {
    std::printf("%s\n", module.file.c_str());
    if (module.classes.empty()) std::printf("  (no classes)\n");
    for (const std::string& name : module.classes) {
      auto* cls = static_cast<AcRxClass*>(acrxClassDictionary->at(name.c_str()));
      if (cls == nullptr) continue;
      int maint = 0;
      const int dwg = cls->dwgVersion(maint);
      std::printf("  %-28s parent %-20s dxf %-28s app %-14s version %d.%d\n", cls->name(),
                  cls->parentName(), cls->dxfName() ? cls->dxfName() : "-",
                  cls->appName() ? cls->appName() : "-", dwg, maint);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> verbs;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (arg == "--answer") {
      if (i + 1 >= argc) return fail("--answer needs a button name");
      auto button = kButtons.find(argv[++i]);
      if (button == kButtons.end()) return fail(std::string("unknown button: ") + argv[i]);
      host::MessageBoxes::setFixedAnswer(button->second);
      continue;
    }
    if (arg.rfind("--", 0) == 0) return fail("unknown option: " + arg + " (see --help)");
    verbs.push_back(arg);
  }
  if (verbs.empty()) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  if (verbs.size() > 1 || verbs[0] != "modules")
    return fail("unknown verb: " + verbs[0] + " (see --help)");

  host::MessageBoxes::setObserver([](const host::MessageBoxRecord& box) {
    std::fprintf(stderr, "[message box] %s\n[answer] %s\n", host::cp1252ToUtf8(box.text).c_str(),
                 buttonName(box.answer));
  });

  char self[4096] = "";
  GetModuleFileNameA(nullptr, self, sizeof(self));
  const fs::path folder = fs::path(self).parent_path();
  acrxDynamicLinker->setSearchPath({folder.string()});

  bool allLoaded = true;
  int status = 0;
  try {
    const std::vector<LoadedModule> modules = loadModules(folder, allLoaded);
    printModules(modules);
  } catch (const std::exception& e) {
    status = fail(e.what());
  }
  acrxDynamicLinker->unloadAll();
  return status != 0 ? status : (allLoaded ? 0 : 1);
}
