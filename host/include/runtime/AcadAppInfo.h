#pragma once
#include <string>

#include "HostApi.h"

namespace AcadApp {
enum LoadReasons : int {
  kOnProxyDetection = 0x01,
  kOnAutoCADStartup = 0x02,
  kOnCommandInvocation = 0x04,
  kOnLoadRequest = 0x08,
  kLoadDisabled = 0x10,
  kTransparentlyLoadable = 0x20,
};
enum ErrorStatus : int {
  eOk = 0,
  eInvalidKey = 1,
  eInvalidValue = 2,
  eKeyNotFound = 3,
  eRejected = 4,
};
}  // namespace AcadApp

// A demand-load entry: the module that serves an application name, and when to load it.
// Entries live in the host's registry section under HOST_APPLICATIONS_KEY, one key per
// application, with the module path in "LOADER" and the load reasons in "LOADCTRLS".
#define HOST_APPLICATIONS_KEY "SOFTWARE\\CadHost\\R16\\Applications"

class HOST_API AcadAppInfo {
 public:
  AcadAppInfo() = default;
  void setAppName(const char* appName) { m_appName = appName ? appName : ""; }
  void setModuleName(const char* fullPath) { m_moduleName = fullPath ? fullPath : ""; }
  void setAppDesc(const char* desc) { m_appDesc = desc ? desc : ""; }
  void setLoadReason(AcadApp::LoadReasons reasons) { m_loadReason = reasons; }
  const char* appName() const { return m_appName.c_str(); }
  const char* moduleName() const { return m_moduleName.c_str(); }
  const char* appDesc() const { return m_appDesc.c_str(); }
  AcadApp::LoadReasons loadReason() const { return m_loadReason; }

  // Writes the entry, replacing an earlier one of the same application name; the
  // description is written only when asked for.
  AcadApp::ErrorStatus writeToRegistry(bool forAllUsers = true, bool writeAppDesc = false);
  // Reads the entry of the application name set before.
  AcadApp::ErrorStatus readFromRegistry();

 private:
  std::string m_appName;
  std::string m_moduleName;
  std::string m_appDesc;
  AcadApp::LoadReasons m_loadReason = AcadApp::kOnProxyDetection;
};
