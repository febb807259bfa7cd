#pragma once
// The registry's keys and values in memory, and the text file that holds them.
#include <sys/stat.h>

#include <cstddef>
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
  std::vector<std::string> unparsed;  // lines of the key's section that did not parse, as they were
};

// HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, HKEY_USERS, in handle order.
constexpr int kRootCount = 4;
using RegistryRoots = RegistryKey[kRootCount];

// A line of the file that did not parse; it is kept and written back as it was.
struct UnparsedLine {
  std::size_t number;  // 1-based, in the file as read
  std::string text;
};

// The file's contents: the keys, and the lines outside any good section (before the first
// section, or under a section line that does not parse), kept in their order.
struct RegistryContents {
  RegistryRoots roots;
  std::vector<std::string> loose;
};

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
// "" is the key's default value. Lines that do not parse are written back unchanged: a key's
// after its values, loose lines before the first section, where they stay loose when read again.
std::string formatRegistry(const RegistryContents& contents);
// Reads the format above into empty contents; the lines that did not parse are kept (see
// above) and listed in `unparsed` when given.
void parseRegistry(const std::string& text, RegistryContents& contents,
                   std::vector<UnparsedLine>* unparsed = nullptr);

// The one store behind all handles, read from its file on first use. Not synchronised
// within the process: the caller serialises access. Between processes, changes go through
// beginChange/save under a lock on a file beside the store.
class RegistryStore {
 public:
  static RegistryStore& instance();

  RegistryKey& root(int index);
  // Reads the file again when another process changed it since this copy was read or written:
  // a change is first made on the freshest copy without the lock, so that one that changes
  // nothing neither waits for the lock nor writes.
  void refresh();
  // Takes the lock for a change that changes the store, and answers true when another process
  // changed the file since it was last read: the copy is read again and the change must be made
  // on it again. A lock another process holds is waited for once a run (about 3 seconds);
  // after that wait the run saves nothing more and does not wait again. The lock is released
  // by endChange.
  bool beginChange();
  void endChange();
  // Writes the whole store to its file as every output is written (OutputFile.h), under the
  // lock beginChange took; false when it could not, with the reason in refusal() (without the
  // lock it does not try).
  bool save();
  std::string lockPath() const;
  // Why the file was not read ("it is a FIFO, not a regular file; it is not read") or a change
  // not saved ("its lock X cannot be taken (reason)", "it cannot be written (reason)"), the
  // first time it happened; empty when it never did. A file that is not read is never written.
  const std::string& refusal() const { return m_refusal; }

  void setPath(const std::string& path);  // empty: the default from the environment
  // The file in use: resolved when the store is loaded, so a later change of the
  // environment does not move a loaded store.
  std::string path() const;
  void reload();
  // The lines of the file that did not parse when it was last read.
  const std::vector<UnparsedLine>& unparsed();

 private:
  void ensureLoaded();
  void load();
  struct Stamp {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    bool operator==(const Stamp& other) const;
  };
  Stamp stampOfFile() const;

  std::string m_path;        // as set; empty: the default
  std::string m_activePath;  // the file the loaded copy came from and goes to
  bool m_loaded = false;
  // The file exists but could not be read: saving would destroy it, so saves fail.
  bool m_unreadable = false;
  Stamp m_stamp;      // the file as last read or written
  int m_lockFd = -1;  // held between beginChange and endChange
  std::string m_lockReason;  // why beginChange could not take the lock
  bool m_lockGivenUp = false;  // waited for in vain: the run saves nothing more
  std::string m_refusal;
  RegistryContents m_contents;
  std::vector<UnparsedLine> m_unparsed;
};

}  // namespace host::registry
