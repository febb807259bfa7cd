#pragma once
#include <memory>
#include <string>
#include <vector>

#include "AcArray.h"
#include "AcRxObject.h"

// Loads and unloads modules and tells them the host's application messages. A module is a
// shared library exporting acrxEntryPoint; it is opened with local symbol binding, so the
// names that every module defines stay its own. Module names are matched ignoring case, as
// the original loader does.
class HOST_API AcRxDynamicLinker : public AcRxObject {
 public:
  HOST_RX_DECLARE_MEMBERS(AcRxDynamicLinker);
  AcRxDynamicLinker();
  ~AcRxDynamicLinker() override;

  // Loads the module by path or by file name (searched in the module folders) and sends it
  // kInitAppMsg. Loading a loaded module does nothing and succeeds. With printIt, a failure
  // is reported on the command line.
  bool loadModule(const char* fileName, bool printIt, bool asCmd = false);
  // Sends kUnloadAppMsg and forgets the module; refused while the module is locked.
  bool unloadModule(const char* fileName, bool asCmd = false);

  // The application packet is the token given with kInitAppMsg.
  bool unlockApplication(void* appPacket) const;
  bool lockApplication(void* appPacket) const;
  bool isApplicationLocked(const char* moduleName) const;
  bool registerAppMDIAware(void* appPacket) const;
  bool isAppMDIAware(const char* moduleName) const;
  bool isModuleLoaded(const char* moduleName) const;

  // Sends a message to every loaded module, in load order (kLoadDwgMsg, kUnloadDwgMsg).
  void sendToAll(AcRx::AppMsgCode msg);

  // Module and application names in load order; names registered without a module (the
  // companion applications in tests) follow.
  std::vector<std::string> loadedAppNames() const;
  // Full paths of the loaded modules, in load order.
  std::vector<std::string> loadedModulePaths() const;

  // Folders searched for a module given without a folder, in order. The folder of the host
  // library is searched last in every case.
  void setSearchPath(const std::vector<std::string>& folders);
  // The module file that loadModule would open for the name, or "" when there is none.
  std::string findModule(const char* fileName) const;

  // Makes an application name count as loaded without a module (a companion application
  // in tests), and forgets it again.
  void registerAppName(const char* appName);
  void unregisterAppName(const char* appName);

  // The last load failure, for callers that report it themselves.
  const std::string& lastError() const { return m_lastError; }

  // Unloads every module in reverse load order, sending kUnloadAppMsg even to locked ones;
  // the host's end.
  void unloadAll();

  struct Module;

 private:
  Module* findLoaded(const char* name) const;
  Module* fromPacket(void* appPacket) const;

  std::vector<std::unique_ptr<Module>> m_modules;
  std::vector<std::string> m_appNames;
  std::vector<std::string> m_searchPath;
  std::string m_lastError;
};

HOST_API AcRxDynamicLinker* acrxDynamicLinkerPtr();
#define acrxDynamicLinker (acrxDynamicLinkerPtr())

HOST_API bool acrxRegisterAppMDIAware(void* appPacket);
HOST_API bool acrxUnlockApplication(void* appPacket);

// The names of the loaded applications. The caller frees each name with acad_free and
// deletes the array.
HOST_API AcArray<char*>* acrxLoadedApps();
