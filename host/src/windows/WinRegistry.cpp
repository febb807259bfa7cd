#include "WinRegistry.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <mutex>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "RegistryStore.h"

// An open key names its key by path, not by node: a handle whose key was deleted, or that
// outlives a switch of the store's file, then fails cleanly instead of dangling.
struct HKEY__ {
  int root;
  std::vector<std::string> path;
  REGSAM access;
};

namespace {

using host::registry::RegistryKey;
using host::registry::RegistryStore;
using host::registry::RegistryValue;

std::mutex& registryMutex() {
  static std::mutex mutex;
  return mutex;
}

std::unordered_map<HKEY, std::unique_ptr<HKEY__>>& openKeys() {
  static std::unordered_map<HKEY, std::unique_ptr<HKEY__>> keys;
  return keys;
}

constexpr std::uintptr_t kFirstRoot = 0x80000000u;

std::optional<int> rootIndex(HKEY key) {
  const auto value = reinterpret_cast<std::uintptr_t>(key);
  if (value >= kFirstRoot && value < kFirstRoot + host::registry::kRootCount)
    return static_cast<int>(value - kFirstRoot);
  return std::nullopt;
}

// What a handle stands for; empty for a handle that was never opened or is closed.
std::optional<HKEY__> describe(HKEY key) {
  if (const auto root = rootIndex(key)) return HKEY__{*root, {}, KEY_ALL_ACCESS};
  const auto& keys = openKeys();
  const auto found = keys.find(key);
  if (found == keys.end()) return std::nullopt;
  return *found->second;
}

LONG findKey(const HKEY__& handle, RegistryKey*& key) {
  key = &RegistryStore::instance().root(handle.root);
  for (const auto& name : handle.path) {
    const auto child = key->subkeys.find(name);
    if (child == key->subkeys.end()) return ERROR_KEY_DELETED;
    key = child->second.get();
  }
  return ERROR_SUCCESS;
}

// The handle's key, checking the handle and the access it needs.
LONG openedKey(HKEY handle, REGSAM needed, RegistryKey*& key) {
  const auto described = describe(handle);
  if (!described) return ERROR_INVALID_HANDLE;
  if ((described->access & needed) != needed) return ERROR_ACCESS_DENIED;
  return findKey(*described, key);
}

// Splits "A\B\C"; null or empty gives no parts, and "A\B\" names "A\B" as on Windows.
LONG splitPath(LPCSTR subKey, std::vector<std::string>& parts) {
  parts.clear();
  if (!subKey || !*subKey) return ERROR_SUCCESS;
  std::string_view rest(subKey);
  if (rest.back() == '\\') rest.remove_suffix(1);
  for (size_t start = 0;;) {
    const size_t end = rest.find('\\', start);
    const std::string_view part = rest.substr(start, end - start);
    if (part.empty()) return ERROR_INVALID_PARAMETER;
    parts.emplace_back(part);
    if (end == std::string_view::npos) return ERROR_SUCCESS;
    start = end + 1;
  }
}

HKEY newHandle(int root, std::vector<std::string> path, REGSAM access) {
  auto handle = std::make_unique<HKEY__>(HKEY__{root, std::move(path), access});
  HKEY key = handle.get();
  openKeys().emplace(key, std::move(handle));
  return key;
}

// A change to the store: `change` makes it on the store's copy, answers its status and sets
// `changed` where it changed the copy. It is made on the freshest copy first without the
// file's lock, so that a change that changes nothing neither waits nor writes; one that
// changes something is saved under the lock, made again first where another process changed
// the file meanwhile.
template <class Change>
LONG changeStore(Change change) {
  RegistryStore& store = RegistryStore::instance();
  store.refresh();
  bool changed = false;
  LONG status = change(changed);
  if (!changed) return status;
  if (store.beginChange()) {
    changed = false;
    status = change(changed);
  }
  // Kept in memory where it cannot be saved: the run goes on with it.
  if (changed && !store.save() && status == ERROR_SUCCESS) status = ERROR_CANTWRITE;
  store.endChange();
  return status;
}

std::string valueNameOf(LPCSTR name) { return name ? name : ""; }

// Windows' answer for a value read into a caller's buffer (RegQueryValueEx, RegEnumValue).
LONG answerValue(const RegistryValue& value, LPDWORD type, LPBYTE data, LPDWORD size) {
  if (data && !size) return ERROR_INVALID_PARAMETER;
  if (type) *type = value.type;
  if (!size) return ERROR_SUCCESS;
  const auto needed = static_cast<DWORD>(value.data.size());
  const DWORD available = *size;
  *size = needed;
  if (!data) return ERROR_SUCCESS;
  if (available < needed) return ERROR_MORE_DATA;
  std::copy(value.data.begin(), value.data.end(), data);
  return ERROR_SUCCESS;
}

// Copies an enumerated name; `length` is the buffer size in, the name's length out.
LONG answerName(const std::string& text, LPSTR name, LPDWORD length) {
  if (!name || !length) return ERROR_INVALID_PARAMETER;
  if (*length <= text.size()) return ERROR_MORE_DATA;
  std::memcpy(name, text.c_str(), text.size() + 1);
  *length = static_cast<DWORD>(text.size());
  return ERROR_SUCCESS;
}

}  // namespace

LONG RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD, REGSAM desired, PHKEY result) {
  if (!result) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  std::lock_guard lock(registryMutex());
  auto handle = describe(key);
  if (!handle) return ERROR_INVALID_HANDLE;
  std::vector<std::string> parts;
  RegistryKey* node = nullptr;
  if (LONG status = splitPath(subKey, parts); status != ERROR_SUCCESS) return status;
  if (LONG status = findKey(*handle, node); status != ERROR_SUCCESS) return status;
  for (const auto& part : parts) {
    const auto child = node->subkeys.find(part);
    if (child == node->subkeys.end()) return ERROR_FILE_NOT_FOUND;
    handle->path.push_back(child->first);
    node = child->second.get();
  }
  *result = newHandle(handle->root, std::move(handle->path), desired);
  return ERROR_SUCCESS;
}

LONG RegCreateKeyExA(HKEY key, LPCSTR subKey, DWORD, LPSTR, DWORD, REGSAM desired, void*,
                     PHKEY result, LPDWORD disposition) {
  if (!result) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  if (!subKey) return ERROR_INVALID_PARAMETER;
  std::lock_guard lock(registryMutex());
  auto handle = describe(key);
  if (!handle) return ERROR_INVALID_HANDLE;
  std::vector<std::string> path;
  bool created = false;
  const LONG status = changeStore([&](bool& changed) {
    path = handle->path;
    std::vector<std::string> parts;
    RegistryKey* node = nullptr;
    if (LONG failed = splitPath(subKey, parts); failed != ERROR_SUCCESS) return failed;
    if (LONG failed = findKey(*handle, node); failed != ERROR_SUCCESS) return failed;
    created = false;
    for (const auto& part : parts) {
      auto child = node->subkeys.find(part);
      if (child == node->subkeys.end()) {
        if (!(handle->access & KEY_CREATE_SUB_KEY)) return ERROR_ACCESS_DENIED;
        child = node->subkeys.emplace(part, std::make_unique<RegistryKey>()).first;
        created = changed = true;
      } else {
        created = false;
      }
      path.push_back(child->first);
      node = child->second.get();
    }
    return ERROR_SUCCESS;
  });
  // Keys created on the way are kept in memory even when saving fails.
  if (status != ERROR_SUCCESS) return status;
  *result = newHandle(handle->root, std::move(path), desired);
  if (disposition) *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
  return ERROR_SUCCESS;
}

LONG RegCloseKey(HKEY key) {
  if (rootIndex(key)) return ERROR_SUCCESS;
  std::lock_guard lock(registryMutex());
  return openKeys().erase(key) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

LONG RegSetValueExA(HKEY key, LPCSTR valueName, DWORD, DWORD type, const BYTE* data,
                    DWORD size) {
  if (!data && size > 0) return ERROR_INVALID_PARAMETER;
  std::lock_guard lock(registryMutex());
  return changeStore([&](bool& changed) {
    RegistryKey* node = nullptr;
    if (LONG status = openedKey(key, KEY_SET_VALUE, node); status != ERROR_SUCCESS) return status;
    // An existing value keeps the case of its name.
    RegistryValue& value = node->values[valueNameOf(valueName)];
    if (value.type == type && value.data.size() == size && std::equal(data, data + size, value.data.begin()))
      return ERROR_SUCCESS;
    value.type = type;
    value.data.assign(data, data + size);
    changed = true;
    return ERROR_SUCCESS;
  });
}

LONG RegQueryValueExA(HKEY key, LPCSTR valueName, LPDWORD, LPDWORD type, LPBYTE data,
                      LPDWORD size) {
  std::lock_guard lock(registryMutex());
  RegistryKey* node = nullptr;
  if (LONG status = openedKey(key, KEY_QUERY_VALUE, node); status != ERROR_SUCCESS)
    return status;
  const auto value = node->values.find(valueNameOf(valueName));
  if (value == node->values.end()) return ERROR_FILE_NOT_FOUND;
  return answerValue(value->second, type, data, size);
}

LONG RegDeleteValueA(HKEY key, LPCSTR valueName) {
  std::lock_guard lock(registryMutex());
  return changeStore([&](bool& changed) {
    RegistryKey* node = nullptr;
    if (LONG status = openedKey(key, KEY_SET_VALUE, node); status != ERROR_SUCCESS) return status;
    if (!node->values.erase(valueNameOf(valueName))) return ERROR_FILE_NOT_FOUND;
    changed = true;
    return ERROR_SUCCESS;
  });
}

// Windows checks no right of `key` here but the subkey's own security, which the stand-in
// does not have: any handle may delete a subkey.
LONG RegDeleteKeyA(HKEY key, LPCSTR subKey) {
  if (!subKey) return ERROR_INVALID_PARAMETER;
  std::lock_guard lock(registryMutex());
  auto handle = describe(key);
  if (!handle) return ERROR_INVALID_HANDLE;
  return changeStore([&](bool& changed) {
    HKEY__ at = *handle;
    std::vector<std::string> parts;
    RegistryKey* parent = nullptr;
    if (LONG status = splitPath(subKey, parts); status != ERROR_SUCCESS) return status;
    if (LONG status = findKey(at, parent); status != ERROR_SUCCESS) return status;
    if (parts.empty()) {  // the handle's own key
      if (at.path.empty()) return ERROR_ACCESS_DENIED;  // a root
      parts.push_back(at.path.back());
      at.path.pop_back();
      findKey(at, parent);
    }
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
      const auto child = parent->subkeys.find(parts[i]);
      if (child == parent->subkeys.end()) return ERROR_FILE_NOT_FOUND;
      parent = child->second.get();
    }
    const auto child = parent->subkeys.find(parts.back());
    if (child == parent->subkeys.end()) return ERROR_FILE_NOT_FOUND;
    if (!child->second->subkeys.empty()) return ERROR_ACCESS_DENIED;
    parent->subkeys.erase(child);
    changed = true;
    return ERROR_SUCCESS;
  });
}

LONG RegEnumKeyExA(HKEY key, DWORD index, LPSTR name, LPDWORD nameLength, LPDWORD,
                   LPSTR keyClass, LPDWORD classLength, void*) {
  std::lock_guard lock(registryMutex());
  RegistryKey* node = nullptr;
  if (LONG status = openedKey(key, KEY_ENUMERATE_SUB_KEYS, node); status != ERROR_SUCCESS)
    return status;
  if (index >= node->subkeys.size()) return ERROR_NO_MORE_ITEMS;
  const auto& subkey = *std::next(node->subkeys.begin(), index);
  if (LONG status = answerName(subkey.first, name, nameLength); status != ERROR_SUCCESS)
    return status;
  if (keyClass && classLength && *classLength > 0) *keyClass = 0;
  if (classLength) *classLength = 0;
  return ERROR_SUCCESS;
}

LONG RegEnumValueA(HKEY key, DWORD index, LPSTR name, LPDWORD nameLength, LPDWORD,
                   LPDWORD type, LPBYTE data, LPDWORD dataLength) {
  std::lock_guard lock(registryMutex());
  RegistryKey* node = nullptr;
  if (LONG status = openedKey(key, KEY_QUERY_VALUE, node); status != ERROR_SUCCESS)
    return status;
  if (index >= node->values.size()) return ERROR_NO_MORE_ITEMS;
  const auto& value = *std::next(node->values.begin(), index);
  if (LONG status = answerName(value.first, name, nameLength); status != ERROR_SUCCESS)
    return status;
  return answerValue(value.second, type, data, dataLength);
}

namespace host::registry {

void setStorePath(const std::string& path) {
  std::lock_guard lock(registryMutex());
  RegistryStore::instance().setPath(path);
}

std::string storePath() {
  std::lock_guard lock(registryMutex());
  return RegistryStore::instance().path();
}

void reload() {
  std::lock_guard lock(registryMutex());
  RegistryStore::instance().reload();
}

std::string refusedChange() {
  std::lock_guard lock(registryMutex());
  return RegistryStore::instance().refusal();
}

std::vector<std::string> unparsedLines() {
  std::lock_guard lock(registryMutex());
  std::vector<std::string> lines;
  for (const auto& line : RegistryStore::instance().unparsed())
    lines.push_back("line " + std::to_string(line.number) + ": " + line.text);
  return lines;
}

}  // namespace host::registry
