#pragma once
// The registry's keys and values in memory, and the text file that holds them.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "WinTypes.h"

namespace host::registry {

// Registry names order and match ignoring ASCII case; other bytes compare as they are.
struct NameLess {
  bool operator()(const std::string& a, const std::string& b) const;
};

struct RegistryValue {
  DWORD type = 0;
  std::vector<BYTE> data;
};

// Map keys keep the names as created; lookups by any case find them.
struct RegistryKey {
  std::map<std::string, std::unique_ptr<RegistryKey>, NameLess> subkeys;
  std::map<std::string, RegistryValue, NameLess> values;
};

// HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, HKEY_USERS, in handle order.
constexpr int kRootCount = 4;
using RegistryRoots = RegistryKey[kRootCount];

// The file format: a comment line, then one section per key below a root that has values
// or no subkeys (other keys are implied by their subkeys' sections), in name order,
//   [HKEY_CURRENT_USER\SOFTWARE\Tarvos]
// followed by its values, one a line:
//   "name"=dword:00000019        REG_DWORD of 4 bytes, as a hexadecimal number
//   "name"=sz:"text"             REG_SZ ending in one terminator (left out of the text)
//   "name"=expand_sz:"text"      the same for REG_EXPAND_SZ
//   "name"=hex:01,ff             REG_BINARY
//   "name"=hex(b):01,ff          any other type or size, the type number in hexadecimal
// Quoted texts escape backslash and quote as \\ and \", other bytes outside printable ASCII
// as \xHH; key names in sections, where the backslash separates, escape them and % as %HH.
// "" is the key's default value.
std::string formatRegistry(const RegistryRoots& roots);
// Reads the format above into empty roots. A line that does not parse is skipped, and so
// are the values of a section that does not.
void parseRegistry(const std::string& text, RegistryRoots& roots);

// The one store behind all handles, read from its file on first use. Not synchronised:
// the caller serialises access.
class RegistryStore {
 public:
  static RegistryStore& instance();

  RegistryKey& root(int index);
  // Writes the whole store to its file, atomically; false when it could not.
  bool save();

  void setPath(const std::string& path);  // empty: the default from the environment
  // The file in use: resolved when the store is loaded, so a later change of the
  // environment does not move a loaded store.
  std::string path() const;
  void reload();

 private:
  void ensureLoaded();

  std::string m_path;        // as set; empty: the default
  std::string m_activePath;  // the file the loaded copy came from and goes to
  bool m_loaded = false;
  // The file exists but could not be read: saving would destroy it, so saves fail.
  bool m_unreadable = false;
  RegistryRoots m_roots;
};

}  // namespace host::registry
