#include "RegistryStore.h"

#include "OutputFile.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <sstream>
#include <string_view>
#include <system_error>
#include <thread>

namespace host::registry {

namespace {

const char* const kRootNames[kRootCount] = {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER",
                                            "HKEY_LOCAL_MACHINE", "HKEY_USERS"};

char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool equalNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
  return true;
}

const char kHexDigits[] = "0123456789abcdef";

// How long a registry lock held by another process is waited for before the run gives up on it.
constexpr std::chrono::seconds kLockWait{3};

// Takes the lock on `fd` when it is free within `limit`: 0 once taken, EWOULDBLOCK when it was
// still held at the end, another errno when it cannot be taken. The wait blocks, so that the
// lock is taken the moment its holder lets it go: asking again now and then loses every race
// to a holder that lets go and takes it again at once for its next change. flock has no
// deadline, so the blocking call runs in a thread of its own on a copy of the descriptor; one
// that outlives the wait is left to end by itself, and a lock it takes then goes with the last
// of the two descriptors, which the caller and the thread each close.
int lockWithin(int fd, std::chrono::steady_clock::duration limit) {
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return 0;
  if (errno != EWOULDBLOCK && errno != EINTR) return errno;
  struct Wait {
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    int failure = 0;
  };
  const auto wait = std::make_shared<Wait>();
  const int own = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
  if (own < 0) return errno;
  std::thread waiter;
  try {
    waiter = std::thread([wait, own] {
      int locked;
      while ((locked = ::flock(own, LOCK_EX)) != 0 && errno == EINTR) {
      }
      const int failure = locked == 0 ? 0 : errno;
      ::close(own);
      const std::lock_guard<std::mutex> guard(wait->mutex);
      wait->done = true;
      wait->failure = failure;
      wait->ended.notify_one();
    });
  } catch (const std::system_error& error) {
    ::close(own);
    return error.code().value() != 0 ? error.code().value() : EAGAIN;
  }
  std::unique_lock<std::mutex> guard(wait->mutex);
  if (!wait->ended.wait_for(guard, limit, [&wait] { return wait->done; })) {
    waiter.detach();
    return EWOULDBLOCK;
  }
  guard.unlock();
  waiter.join();
  return wait->failure;
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool printable(unsigned char c) { return c >= 0x20 && c < 0x7F; }

void appendHexByte(std::string& out, unsigned char c) {
  out += kHexDigits[c >> 4];
  out += kHexDigits[c & 0xF];
}

// ---- writing ----

void appendQuoted(std::string& out, std::string_view text) {
  out += '"';
  for (char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == '\\' || c == '"') {
      out += '\\';
      out += ch;
    } else if (printable(c)) {
      out += ch;
    } else {
      out += "\\x";
      appendHexByte(out, c);
    }
  }
  out += '"';
}

void appendKeyName(std::string& out, std::string_view name) {
  for (char ch : name) {
    const auto c = static_cast<unsigned char>(ch);
    if (printable(c) && c != '%' && c != '\\') {
      out += ch;
    } else {
      out += '%';
      appendHexByte(out, c);
    }
  }
}

void appendHexList(std::string& out, const std::vector<BYTE>& data) {
  for (size_t i = 0; i < data.size(); ++i) {
    if (i) out += ',';
    appendHexByte(out, data[i]);
  }
}

// A text type keeps its text form only when the data end in exactly the one terminator that
// the form leaves out; anything else is written as bytes so that it reads back unchanged.
bool isTerminatedText(const std::vector<BYTE>& data) {
  return !data.empty() && data.back() == 0;
}

void appendValue(std::string& out, const std::string& name, const RegistryValue& value) {
  appendQuoted(out, name);
  out += '=';
  if (value.type == 4 && value.data.size() == 4) {  // REG_DWORD, little-endian
    const DWORD number = DWORD(value.data[0]) | DWORD(value.data[1]) << 8 |
                         DWORD(value.data[2]) << 16 | DWORD(value.data[3]) << 24;
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "dword:%08x", static_cast<unsigned>(number));
    out += buffer;
  } else if ((value.type == 1 || value.type == 2) && isTerminatedText(value.data)) {
    out += value.type == 1 ? "sz:" : "expand_sz:";
    appendQuoted(out, std::string_view(reinterpret_cast<const char*>(value.data.data()),
                                       value.data.size() - 1));
  } else {
    if (value.type == 3) {
      out += "hex:";
    } else {
      char buffer[24];
      std::snprintf(buffer, sizeof buffer, "hex(%x):", static_cast<unsigned>(value.type));
      out += buffer;
    }
    appendHexList(out, value.data);
  }
  out += '\n';
}

void appendValues(std::string& out, const RegistryKey& key) {
  for (const auto& [name, value] : key.values) appendValue(out, name, value);
  for (const std::string& line : key.unparsed) out += line + '\n';
}

void appendKeys(std::string& out, const std::string& parentPath, const RegistryKey& parent) {
  for (const auto& [name, key] : parent.subkeys) {
    std::string path = parentPath + '\\';
    appendKeyName(path, name);
    // A key with subkeys but no values needs no section: its subkeys' sections imply it.
    if (!key->values.empty() || !key->unparsed.empty() || key->subkeys.empty()) {
      out += "\n[" + path + "]\n";
      appendValues(out, *key);
    }
    appendKeys(out, path, *key);
  }
}

// ---- reading ----

// A quoted text at `pos`; on success `pos` is just past the closing quote.
bool parseQuoted(std::string_view line, size_t& pos, std::string& out) {
  if (pos >= line.size() || line[pos] != '"') return false;
  out.clear();
  for (size_t i = pos + 1; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '"') {
      pos = i + 1;
      return true;
    }
    if (c != '\\') {
      out += c;
      continue;
    }
    if (++i >= line.size()) return false;
    if (line[i] == '\\' || line[i] == '"') {
      out += line[i];
    } else if (line[i] == 'x' && i + 2 < line.size() && hexValue(line[i + 1]) >= 0 &&
               hexValue(line[i + 2]) >= 0) {
      out += static_cast<char>(hexValue(line[i + 1]) << 4 | hexValue(line[i + 2]));
      i += 2;
    } else {
      return false;
    }
  }
  return false;
}

bool parseHexList(std::string_view text, std::vector<BYTE>& out) {
  out.clear();
  if (text.empty()) return true;
  for (size_t i = 0;; i += 3) {
    if (i + 2 > text.size()) return false;
    const int high = hexValue(text[i]), low = hexValue(text[i + 1]);
    if (high < 0 || low < 0) return false;
    out.push_back(static_cast<BYTE>(high << 4 | low));
    if (i + 2 == text.size()) return true;
    if (text[i + 2] != ',') return false;
  }
}

bool parseHexNumber(std::string_view text, DWORD& out) {
  if (text.empty() || text.size() > 8) return false;
  out = 0;
  for (char c : text) {
    const int digit = hexValue(c);
    if (digit < 0) return false;
    out = out << 4 | static_cast<DWORD>(digit);
  }
  return true;
}

bool parseValueLine(std::string_view line, std::string& name, RegistryValue& value) {
  size_t pos = 0;
  if (!parseQuoted(line, pos, name) || pos >= line.size() || line[pos] != '=') return false;
  const std::string_view rest = line.substr(pos + 1);
  const auto textValue = [&](std::string_view prefix, DWORD type) {
    std::string text;
    size_t at = prefix.size();
    if (!parseQuoted(rest, at, text) || at != rest.size()) return false;
    value.type = type;
    value.data.assign(text.begin(), text.end());
    value.data.push_back(0);
    return true;
  };
  if (rest.starts_with("dword:")) {
    DWORD number = 0;
    if (rest.size() != 14 || !parseHexNumber(rest.substr(6), number)) return false;
    value.type = 4;
    value.data = {static_cast<BYTE>(number), static_cast<BYTE>(number >> 8),
                  static_cast<BYTE>(number >> 16), static_cast<BYTE>(number >> 24)};
    return true;
  }
  if (rest.starts_with("sz:")) return textValue("sz:", 1);
  if (rest.starts_with("expand_sz:")) return textValue("expand_sz:", 2);
  if (rest.starts_with("hex:")) {
    value.type = 3;
    return parseHexList(rest.substr(4), value.data);
  }
  if (rest.starts_with("hex(")) {
    const size_t close = rest.find("):");
    return close != std::string_view::npos && parseHexNumber(rest.substr(4, close - 4), value.type) &&
           parseHexList(rest.substr(close + 2), value.data);
  }
  return false;
}

// The key a section line names, created as needed; null when the line does not parse.
RegistryKey* parseSection(std::string_view inner, RegistryRoots& roots) {
  std::vector<std::string> parts;
  std::string part;
  for (size_t i = 0; i <= inner.size(); ++i) {
    if (i == inner.size() || inner[i] == '\\') {
      if (part.empty()) return nullptr;
      parts.push_back(std::move(part));
      part.clear();
    } else if (inner[i] == '%') {
      if (i + 2 >= inner.size() || hexValue(inner[i + 1]) < 0 || hexValue(inner[i + 2]) < 0)
        return nullptr;
      part += static_cast<char>(hexValue(inner[i + 1]) << 4 | hexValue(inner[i + 2]));
      i += 2;
    } else {
      part += inner[i];
    }
  }
  RegistryKey* key = nullptr;
  for (int root = 0; root < kRootCount; ++root)
    if (equalNoCase(parts[0], kRootNames[root])) key = &roots[root];
  if (!key) return nullptr;
  for (size_t i = 1; i < parts.size(); ++i) {
    auto& child = key->subkeys[parts[i]];
    if (!child) child = std::make_unique<RegistryKey>();
    key = child.get();
  }
  return key;
}

std::string_view trimmed(std::string_view line) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!line.empty() && blank(line.front())) line.remove_prefix(1);
  while (!line.empty() && blank(line.back())) line.remove_suffix(1);
  return line;
}

std::string defaultStorePath() {
  if (const char* path = std::getenv("CADHOST_REGISTRY"); path && *path) return path;
  if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config)
    return std::string(config) + "/cadhost/registry.reg";
  std::string home;
  if (const char* env = std::getenv("HOME"); env && *env) {
    home = env;
  } else if (const passwd* user = getpwuid(getuid())) {
    home = user->pw_dir;
  }
  return home + "/.config/cadhost/registry.reg";
}

// What a registry that is not a regular file is, for the message that refuses it.
const char* fileKind(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a file";
}

}  // namespace

bool NameLess::operator()(const std::string& a, const std::string& b) const {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const auto x = static_cast<unsigned char>(lowerAscii(a[i]));
    const auto y = static_cast<unsigned char>(lowerAscii(b[i]));
    if (x != y) return x < y;
  }
  return a.size() < b.size();
}

std::string formatRegistry(const RegistryContents& contents) {
  std::string out = "; cadhost registry: rewritten by the host after every change\n";
  for (const std::string& line : contents.loose) out += line + '\n';
  for (int root = 0; root < kRootCount; ++root) {
    const RegistryKey& key = contents.roots[root];
    if (!key.values.empty() || !key.unparsed.empty()) {
      out += std::string("\n[") + kRootNames[root] + "]\n";
      appendValues(out, key);
    }
    appendKeys(out, kRootNames[root], key);
  }
  return out;
}

void parseRegistry(const std::string& text, RegistryContents& contents, std::vector<UnparsedLine>* unparsed) {
  RegistryKey* current = nullptr;  // null: lines are loose until the next good section
  std::istringstream lines(text);
  std::string raw;
  for (std::size_t number = 1; std::getline(lines, raw); ++number) {
    const std::string_view line = trimmed(raw);
    if (line.empty() || line.front() == ';' || line.front() == '#') continue;
    if (line.front() == '[') {
      current = line.size() >= 2 && line.back() == ']'
                    ? parseSection(line.substr(1, line.size() - 2), contents.roots)
                    : nullptr;
      if (current) continue;
    } else {
      std::string name;
      RegistryValue value;
      if (current && parseValueLine(line, name, value)) {
        auto [it, added] = current->values.try_emplace(name, value);
        if (!added) it->second = std::move(value);
        continue;
      }
    }
    (current ? current->unparsed : contents.loose).emplace_back(line);
    if (unparsed) unparsed->push_back({number, std::string(line)});
  }
}

RegistryStore& RegistryStore::instance() {
  static RegistryStore store;
  return store;
}

RegistryKey& RegistryStore::root(int index) {
  ensureLoaded();
  return m_contents.roots[index];
}

void RegistryStore::setPath(const std::string& path) {
  m_path = path;
  m_refusal.clear();
  m_lockGivenUp = false;
  reload();
}

std::string RegistryStore::path() const {
  if (m_loaded) return m_activePath;
  return m_path.empty() ? defaultStorePath() : m_path;
}

void RegistryStore::reload() {
  endChange();
  m_contents = RegistryContents{};
  m_unparsed.clear();
  m_loaded = false;
  m_unreadable = false;
}

const std::vector<UnparsedLine>& RegistryStore::unparsed() {
  ensureLoaded();
  return m_unparsed;
}

bool RegistryStore::Stamp::operator==(const Stamp& other) const {
  return exists == other.exists && device == other.device && inode == other.inode && size == other.size &&
         modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec;
}

RegistryStore::Stamp RegistryStore::stampOfFile() const {
  Stamp stamp;
  struct stat info {};
  if (::stat(m_activePath.c_str(), &info) != 0) return stamp;
  stamp.exists = true;
  stamp.device = info.st_dev;
  stamp.inode = info.st_ino;
  stamp.size = info.st_size;
  stamp.modified = info.st_mtim;
  return stamp;
}

void RegistryStore::ensureLoaded() {
  if (m_loaded) return;
  m_activePath = path();
  m_loaded = true;
  load();
}

void RegistryStore::load() {
  m_contents = RegistryContents{};
  m_unparsed.clear();
  m_unreadable = false;
  m_stamp = stampOfFile();
  // Read as it is written (OutputFile.h): its path under the rule for shared folders, and
  // without waiting: a FIFO or a device in its place is refused, not waited on.
  std::string refusal;
  const int fd = openOutputPath(m_activePath, O_RDONLY | O_NONBLOCK | O_NOCTTY, 0, refusal);
  if (fd < 0 && errno == ENOENT && refusal.empty()) return;  // none yet: the registry is empty
  const auto unreadable = [this](const std::string& reason) {
    m_unreadable = true;
    if (m_refusal.empty()) m_refusal = reason + "; it is not read";
  };
  if (fd < 0) return unreadable(refusal.empty() ? std::string("it cannot be read (") + std::strerror(errno) + ")" : refusal);
  struct stat info {};
  std::string text;
  int failure = ::fstat(fd, &info) == 0 ? 0 : errno;
  if (failure == 0 && S_ISREG(info.st_mode)) {
    char buffer[65536];
    for (;;) {
      const ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) failure = errno;
      if (n <= 0) break;
      text.append(buffer, static_cast<std::size_t>(n));
    }
  }
  ::close(fd);
  if (failure != 0) return unreadable(std::string("it cannot be read (") + std::strerror(failure) + ")");
  if (!S_ISREG(info.st_mode)) return unreadable(std::string("it is ") + fileKind(info.st_mode) + ", not a regular file");
  parseRegistry(text, m_contents, &m_unparsed);
}

void RegistryStore::refresh() {
  ensureLoaded();
  if (!m_unreadable && !(stampOfFile() == m_stamp)) load();
}

bool RegistryStore::beginChange() {
  ensureLoaded();
  // A file that is not read is never written: no folder is made for it and no lock beside it.
  if (m_lockFd >= 0 || m_unreadable || m_lockGivenUp) return false;
  const std::filesystem::path target(m_activePath);
  std::error_code error;
  if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), error);
  // A lock file of its own, since the store itself is replaced by rename on every save. Never
  // through a link at its name, and its folder's path walked as the store's: a link planted
  // there would have the lock made at its target.
  m_lockReason.clear();
  m_lockFd = openOutputPath(lockPath(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0600, m_lockReason);
  // Waited for a while, never without end: whoever may write the lock's folder (a shared one)
  // could hold it for ever. Once a run: each change waiting again would hold the run for as
  // long as it makes changes.
  int locked = -1;
  if (m_lockFd >= 0) {
    const int failure = lockWithin(m_lockFd, kLockWait);
    locked = failure == 0 ? 0 : -1;
    if (failure == EWOULDBLOCK) m_lockGivenUp = true;
    if (failure != 0 && m_lockReason.empty())
      m_lockReason = m_lockGivenUp ? "another process still held it after a wait of " +
                                         std::to_string(kLockWait.count()) + " seconds"
                                   : std::strerror(failure);
    errno = failure;
  }
  if (locked != 0) {
    if (m_lockReason.empty()) m_lockReason = std::strerror(errno);
    if (m_lockFd >= 0) ::close(m_lockFd);
    m_lockFd = -1;
    // Without the lock the change is still made in memory, but save refuses to write it.
    return false;
  }
  if (stampOfFile() == m_stamp) return false;
  load();
  return true;
}

void RegistryStore::endChange() {
  if (m_lockFd < 0) return;
  ::close(m_lockFd);  // releases the lock
  m_lockFd = -1;
}

std::string RegistryStore::lockPath() const { return path() + ".lock"; }

bool RegistryStore::save() {
  ensureLoaded();
  if (m_unreadable) return false;
  // Written without the lock, the file could undo a change another process made meanwhile.
  if (m_lockFd < 0) {
    if (m_refusal.empty())
      m_refusal = "its lock " + lockPath() + " cannot be taken (" + (m_lockReason.empty() ? std::strerror(ENOLCK) : m_lockReason) + ")";
    return false;
  }
  namespace fs = std::filesystem;
  const fs::path target(m_activePath);
  std::error_code ignored;
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), ignored);
  // Written as every output is (OutputFile.h): whole or not at all, the old file kept on failure.
  std::string error;
  if (!writeOutputFile(m_activePath, formatRegistry(m_contents), error)) {
    if (m_refusal.empty()) {
      const std::string named = "cannot write " + m_activePath + ": ";
      m_refusal = "it cannot be written (" + (error.rfind(named, 0) == 0 ? error.substr(named.size()) : error) + ")";
    }
    return false;
  }
  m_stamp = stampOfFile();
  return true;
}

}  // namespace host::registry
