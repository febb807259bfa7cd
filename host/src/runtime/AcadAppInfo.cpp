/*
 * Saves and restores how an application's module is loaded, using one registry key per application
 * under the current user. The module name, load reasons and description are separate values of
 * that key. The application name must be set before either call because it forms the key, and
 * writing also needs a module name.
 */
#include "AcadAppInfo.h"

#include <string>

#include "WinRegistry.h"

namespace {

std::string entryKey(const std::string& appName) {
  return std::string(HOST_APPLICATIONS_KEY) + "\\" + appName;
}

// The size counts the closing zero, which REG_SZ data includes.
bool setText(HKEY key, const char* name, const std::string& text) {
  return RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                        static_cast<DWORD>(text.size() + 1)) == ERROR_SUCCESS;
}

bool queryText(HKEY key, const char* name, std::string& text) {
  DWORD type = 0, size = 0;
  if (RegQueryValueExA(key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
      type != REG_SZ)
    return false;
  // The first query gives only the type and size. The extra zero byte ends the text even if the
  // stored value has no terminator, and c_str() then cuts it at the first zero.
  std::string buffer(size + 1, '\0');
  if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()),
                       &size) != ERROR_SUCCESS)
    return false;
  text = buffer.c_str();
  return true;
}

}  // namespace

AcadApp::ErrorStatus AcadAppInfo::writeToRegistry(bool, bool writeAppDesc) {
  if (m_appName.empty()) return AcadApp::eInvalidKey;
  if (m_moduleName.empty()) return AcadApp::eInvalidValue;
  HKEY key = nullptr;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, entryKey(m_appName).c_str(), 0, nullptr,
                      REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key,
                      nullptr) != ERROR_SUCCESS)
    return AcadApp::eRejected;
  const DWORD reasons = static_cast<DWORD>(m_loadReason);
  bool ok = setText(key, "LOADER", m_moduleName) &&
            RegSetValueExA(key, "LOADCTRLS", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&reasons),
                           sizeof(reasons)) == ERROR_SUCCESS;
  if (ok && writeAppDesc) ok = setText(key, "DESCRIPTION", m_appDesc);
  RegCloseKey(key);
  return ok ? AcadApp::eOk : AcadApp::eRejected;
}

AcadApp::ErrorStatus AcadAppInfo::readFromRegistry() {
  if (m_appName.empty()) return AcadApp::eInvalidKey;
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, entryKey(m_appName).c_str(), 0, KEY_READ, &key) !=
      ERROR_SUCCESS)
    return AcadApp::eKeyNotFound;
  std::string loader;
  DWORD reasons = 0, type = 0, size = sizeof(reasons);
  // LOADER is the one value that must be present. A missing or wrongly typed LOADCTRLS or
  // DESCRIPTION leaves its member as it was.
  bool ok = queryText(key, "LOADER", loader);
  if (ok && RegQueryValueExA(key, "LOADCTRLS", nullptr, &type, reinterpret_cast<BYTE*>(&reasons),
                             &size) == ERROR_SUCCESS &&
      type == REG_DWORD)
    m_loadReason = static_cast<AcadApp::LoadReasons>(reasons);
  queryText(key, "DESCRIPTION", m_appDesc);
  // Closed before the result is tested, so both returns release the key.
  RegCloseKey(key);
  if (!ok) return AcadApp::eInvalidValue;
  m_moduleName = loader;
  return AcadApp::eOk;
}
