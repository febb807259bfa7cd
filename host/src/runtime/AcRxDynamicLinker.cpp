/*
 * Finds module files, opens them with dlopen and drives them by sending messages to one exported
 * entry point. The Module record of a loaded library is also the packet passed to that entry
 * point, and a module is recognised by the same pointer when it unlocks itself or declares itself
 * MDI-aware. Loading resolves the name, checks the API version, adds the record to m_modules and
 * then sends kInitAppMsg. Unloading by name needs an unlocked module and sends kUnloadAppMsg
 * before dlclose. Separately registered application names live in m_appNames and are listed after
 * the module names.
 */
#include "AcRxDynamicLinker.h"

#include <dlfcn.h>
#include <strings.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "AcRxClass.h"
#include "AcUt.h"
#include "HostResources.h"

HOST_RX_DEFINE_MEMBERS(AcRxDynamicLinker)

namespace fs = std::filesystem;

using EntryPoint = AcRx::AppRetCode (*)(AcRx::AppMsgCode, void*);
using ApiVersionQuery = int (*)();

// Held through unique_ptr, so its address stays the same while m_modules grows or shrinks; a
// module may keep that address as its packet.
struct AcRxDynamicLinker::Module {
  std::string name;  // file name as it stands on disk
  std::string path;  // full path
  void* handle = nullptr;
  EntryPoint entry = nullptr;
  bool locked = true;  // a module stays until it unlocks itself
  bool mdiAware = false;

  AcRx::AppRetCode send(AcRx::AppMsgCode msg) { return entry(msg, this); }
};

namespace {

bool sameNameIgnoringCase(const std::string& a, const std::string& b) {
  return strcasecmp(a.c_str(), b.c_str()) == 0;
}

// Resolves links and dots even when the end of the path does not exist, so two spellings of one
// file compare equal. On an error the path is used as given.
std::string canonicalPath(const fs::path& p) {
  std::error_code ec;
  fs::path c = fs::weakly_canonical(p, ec);
  return ec ? p.string() : c.string();
}

// The entry of the folder whose name equals the file name ignoring case, or "".
std::string findInFolder(const fs::path& folder, const std::string& fileName) {
  std::error_code ec;
  fs::path exact = folder / fileName;
  // The exact spelling is tried first, so it wins when a folder holds two names that differ only
  // in case.
  if (fs::is_regular_file(exact, ec)) return canonicalPath(exact);
  // The error_code forms keep a missing or unreadable folder from throwing; the loop does not run
  // and the result is empty.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (sameNameIgnoringCase(it->path().filename().string(), fileName) &&
        it->is_regular_file(ec))
      return canonicalPath(it->path());
  return "";
}

std::string hostLibraryFolder() {
  Dl_info info{};
  // dladdr names the file that contains the given address, so the folder is learned from the
  // running process and needs no setting.
  if (dladdr(reinterpret_cast<void*>(&acrxDynamicLinkerPtr), &info) && info.dli_fname)
    return fs::path(canonicalPath(info.dli_fname)).parent_path().string();
  return "";
}

}  // namespace

AcRxDynamicLinker::AcRxDynamicLinker() = default;

// The registry that owns the linker lives until the process ends; modules still loaded
// then stay mapped and end with the process.
AcRxDynamicLinker::~AcRxDynamicLinker() = default;

// A name with a slash is compared by canonical path, with case; a bare name is compared with the
// file name ignoring case, so "GEO.so" finds a loaded "geo.so". If two folders supplied the same
// file name, the module loaded first is returned.
AcRxDynamicLinker::Module* AcRxDynamicLinker::findLoaded(const char* name) const {
  if (name == nullptr) return nullptr;
  const std::string wanted = name;
  const bool isPath = wanted.find('/') != std::string::npos;
  const std::string wantedPath = isPath ? canonicalPath(wanted) : "";
  for (const auto& m : m_modules)
    if (isPath ? m->path == wantedPath : sameNameIgnoringCase(m->name, wanted)) return m.get();
  return nullptr;
}

// Compares addresses without reading through the packet, so a pointer that matches no loaded
// module simply gives null.
AcRxDynamicLinker::Module* AcRxDynamicLinker::fromPacket(void* appPacket) const {
  for (const auto& m : m_modules)
    if (m.get() == appPacket) return m.get();
  return nullptr;
}

std::string AcRxDynamicLinker::findModule(const char* fileName) const {
  if (fileName == nullptr || *fileName == '\0') return "";
  fs::path requested(fileName);
  // A name that includes a folder is looked up in that folder alone, without the search path.
  if (requested.has_parent_path())
    return findInFolder(requested.parent_path(), requested.filename().string());
  std::vector<std::string> folders = m_searchPath;
  // The host's own folder comes last, so a file of the same name on the search path takes
  // precedence.
  folders.push_back(hostLibraryFolder());
  for (const std::string& folder : folders) {
    std::string found = findInFolder(folder, fileName);
    if (!found.empty()) return found;
  }
  return "";
}

bool AcRxDynamicLinker::loadModule(const char* fileName, bool printIt, bool) {
  m_lastError.clear();
  auto fail = [&](const std::string& why) {
    m_lastError = why;
    if (printIt) acutPrintf("\nUnable to load %s: %s\n", fileName ? fileName : "", why.c_str());
    return false;
  };
  // Loading a module twice succeeds without sending it a second kInitAppMsg. A null name passes
  // this test and then fails as "module not found".
  if (findLoaded(fileName)) return true;
  const std::string path = findModule(fileName);
  if (path.empty()) return fail("module not found");
  // The first test can miss a link: if "a.so" links to "b.so", the module is stored as "b.so", and
  // only the resolved path shows that it is already loaded.
  for (const auto& m : m_modules)
    if (m->path == path) return true;

  // RTLD_NOW reports unresolved functions here instead of at a later call, and RTLD_LOCAL keeps
  // one module's symbols from being used by the next. RTLD_NODELETE leaves the library mapped
  // after dlclose, so pointers into its code stay valid, and its static variables keep their
  // values if it is loaded again.
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  if (handle == nullptr) {
    const char* why = dlerror();
    return fail(why ? why : "cannot open the module");
  }
  auto entry = reinterpret_cast<EntryPoint>(dlsym(handle, "acrxEntryPoint"));
  if (entry == nullptr) {
    dlclose(handle);
    return fail("the module has no acrxEntryPoint");
  }
  // The version export is optional: a module without it is accepted, and one that has it must
  // return exactly kHostApiVersion.
  if (auto version = reinterpret_cast<ApiVersionQuery>(dlsym(handle, "acrxGetApiVersion"));
      version && version() != kHostApiVersion) {
    dlclose(handle);
    return fail("the module was built for another host version");
  }

  auto module = std::make_unique<Module>();
  module->name = fs::path(path).filename().string();
  module->path = path;
  module->handle = handle;
  module->entry = entry;
  // Taken before the move, which empties the unique_ptr.
  Module* loaded = module.get();
  m_modules.push_back(std::move(module));

  // The record is already in m_modules, so the module can unlock itself while it handles this
  // message. It may also load others, which are then stored behind it, so after a failure it is
  // searched for and not assumed to be last.
  if (loaded->send(AcRx::kInitAppMsg) != AcRx::kRetOK) {
    // A module that fails to start is dropped without further messages.
    m_modules.erase(std::find_if(m_modules.begin(), m_modules.end(),
                                 [&](const auto& m) { return m.get() == loaded; }));
    dlclose(handle);
    return fail("the module failed to initialise");
  }
  return true;
}

bool AcRxDynamicLinker::unloadModule(const char* fileName, bool) {
  m_lastError.clear();
  Module* module = findLoaded(fileName);
  if (module == nullptr) {
    m_lastError = "module not loaded";
    return false;
  }
  if (module->locked) {
    m_lastError = "module is locked";
    return false;
  }
  module->send(AcRx::kUnloadAppMsg);
  // Copied out because erasing the record destroys it, while dlclose must come after the erase.
  void* handle = module->handle;
  m_modules.erase(std::find_if(m_modules.begin(), m_modules.end(),
                               [&](const auto& m) { return m.get() == module; }));
  dlclose(handle);
  hostForgetModuleResources();
  return true;
}

// Unloads the newest module first and ignores locks. Each record leaves m_modules before its
// message is sent, so lookups made by the handler no longer find that module. The loop also picks
// up modules loaded in the meantime.
void AcRxDynamicLinker::unloadAll() {
  while (!m_modules.empty()) {
    std::unique_ptr<Module> module = std::move(m_modules.back());
    m_modules.pop_back();
    module->send(AcRx::kUnloadAppMsg);
    dlclose(module->handle);
  }
  hostForgetModuleResources();
}

// Can be const because the flag is in the Module, not in the linker. An unknown packet changes
// nothing and gives false.
bool AcRxDynamicLinker::unlockApplication(void* appPacket) const {
  Module* module = fromPacket(appPacket);
  if (module) module->locked = false;
  return module != nullptr;
}

bool AcRxDynamicLinker::lockApplication(void* appPacket) const {
  Module* module = fromPacket(appPacket);
  if (module) module->locked = true;
  return module != nullptr;
}

// False also when the module is not loaded.
bool AcRxDynamicLinker::isApplicationLocked(const char* moduleName) const {
  Module* module = findLoaded(moduleName);
  return module != nullptr && module->locked;
}

bool AcRxDynamicLinker::registerAppMDIAware(void* appPacket) const {
  Module* module = fromPacket(appPacket);
  if (module) module->mdiAware = true;
  return module != nullptr;
}

bool AcRxDynamicLinker::isAppMDIAware(const char* moduleName) const {
  Module* module = findLoaded(moduleName);
  return module != nullptr && module->mdiAware;
}

bool AcRxDynamicLinker::isModuleLoaded(const char* moduleName) const {
  return findLoaded(moduleName) != nullptr;
}

// The size is read again at each step, so a module added during the round gets the message too.
void AcRxDynamicLinker::sendToAll(AcRx::AppMsgCode msg) {
  // By index: a module may load another while it handles the message.
  for (std::size_t i = 0; i < m_modules.size(); ++i) m_modules[i]->send(msg);
}

// The two lists are joined without comparing them, so a name present in both appears twice.
std::vector<std::string> AcRxDynamicLinker::loadedAppNames() const {
  std::vector<std::string> names;
  for (const auto& m : m_modules) names.push_back(m->name);
  names.insert(names.end(), m_appNames.begin(), m_appNames.end());
  return names;
}

std::vector<std::string> AcRxDynamicLinker::loadedModulePaths() const {
  std::vector<std::string> paths;
  for (const auto& m : m_modules) paths.push_back(m->path);
  return paths;
}

void AcRxDynamicLinker::setSearchPath(const std::vector<std::string>& folders) {
  m_searchPath = folders;
}

// The first spelling is kept: after "Geo", registering "GEO" adds nothing.
void AcRxDynamicLinker::registerAppName(const char* appName) {
  if (appName == nullptr) return;
  for (const std::string& n : m_appNames)
    if (sameNameIgnoringCase(n, appName)) return;
  m_appNames.push_back(appName);
}

void AcRxDynamicLinker::unregisterAppName(const char* appName) {
  if (appName == nullptr) return;
  m_appNames.erase(std::remove_if(m_appNames.begin(), m_appNames.end(),
                                  [&](const std::string& n) {
                                    return sameNameIgnoringCase(n, appName);
                                  }),
                   m_appNames.end());
}

bool acrxRegisterAppMDIAware(void* appPacket) {
  return acrxDynamicLinker->registerAppMDIAware(appPacket);
}

bool acrxUnlockApplication(void* appPacket) {
  return acrxDynamicLinker->unlockApplication(appPacket);
}

// The caller owns the array, made with new, and each string in it, which comes from acad_malloc
// and is released with acad_free.
AcArray<char*>* acrxLoadedApps() {
  auto* list = new AcArray<char*>();
  for (const std::string& name : acrxDynamicLinker->loadedAppNames()) {
    auto* copy = static_cast<char*>(acad_malloc(name.size() + 1));
    std::memcpy(copy, name.c_str(), name.size() + 1);
    list->append(copy);
  }
  return list;
}
