#include "WinRegistry.h"

#include <fcntl.h>
#include <poll.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const char* const kSetupKey = "SOFTWARE\\Tarvos\\Tarplan\\16.5\\TARPLAN\\Setup";

// Each test gets a registry file of its own in a fresh folder.
class WinRegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string folder = (fs::temp_directory_path() / "cadhost-registry-XXXXXX").string();
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
    m_folder = folder;
    m_file = m_folder / "registry.reg";
    host::registry::setStorePath(m_file.string());
  }
  void TearDown() override {
    for (HKEY key : m_open) RegCloseKey(key);
    // Back to the run's own store: a test that follows must not find this one's, which may have
    // given up on its lock for the rest of the run.
    host::registry::setStorePath("");
    // A change that gave up on the lock leaves its waiting thread to end once the lock is let go.
    // A later test forks, and a child forked beside a running thread can find the allocator
    // locked for good: the test ends with the process's one thread.
    int waits = 0;
    for (; threads() > 1 && waits < 6000; ++waits) usleep(10 * 1000);
    EXPECT_EQ(threads(), 1u) << "a thread was still running " << waits / 100 << " s after the test";
    std::error_code ignored;
    fs::remove_all(m_folder, ignored);
  }
  static size_t threads() {
    std::error_code ignored;
    return static_cast<size_t>(std::distance(fs::directory_iterator("/proc/self/task", ignored), fs::directory_iterator()));
  }

  HKEY open(const char* path, REGSAM access) {
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, path, 0, access, &key), ERROR_SUCCESS) << path;
    m_open.push_back(key);
    return key;
  }
  HKEY create(const char* path) {
    HKEY key = nullptr;
    EXPECT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, path, 0, nullptr, REG_OPTION_NON_VOLATILE,
                              KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS)
        << path;
    m_open.push_back(key);
    return key;
  }
  static LONG setText(HKEY key, const char* name, const std::string& text, DWORD type = REG_SZ) {
    return RegSetValueExA(key, name, 0, type, reinterpret_cast<const BYTE*>(text.c_str()),
                          static_cast<DWORD>(text.size() + 1));
  }
  static LONG setDword(HKEY key, const char* name, DWORD value) {
    return RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), 4);
  }
  // Reads a value the way callers do: type and size first, then the data.
  static LONG read(HKEY key, const char* name, DWORD& type, std::vector<BYTE>& data) {
    DWORD size = 0;
    LONG status = RegQueryValueExA(key, name, nullptr, &type, nullptr, &size);
    if (status != ERROR_SUCCESS) return status;
    data.assign(size, 0xCC);
    status = RegQueryValueExA(key, name, nullptr, &type, data.data(), &size);
    data.resize(size);
    return status;
  }
  std::string fileText() const {
    std::ifstream in(m_file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  void writeFile(const std::string& text) const {
    std::ofstream(m_file, std::ios::binary) << text;
    host::registry::reload();
  }

  fs::path m_folder;
  fs::path m_file;
  std::vector<HKEY> m_open;
};

std::vector<BYTE> bytes(const std::string& text, bool terminator = true) {
  std::vector<BYTE> out(text.begin(), text.end());
  if (terminator) out.push_back(0);
  return out;
}

TEST_F(WinRegistryTest, WriteToMissingKeyFailsUntilTheKeyIsCreated) {
  HKEY key = nullptr;
  EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, kSetupKey, 0, KEY_WRITE, &key),
            ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(key, nullptr);

  DWORD disposition = 0;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kSetupKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                            KEY_ALL_ACCESS, nullptr, &key, &disposition),
            ERROR_SUCCESS);
  EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);

  // The caller repeats the write through a fresh write handle.
  HKEY setup = open(kSetupKey, KEY_WRITE);
  EXPECT_EQ(setText(setup, "ScaleFacToMeter", "1.000000"), ERROR_SUCCESS);

  // Intermediate keys were created; a second create opens; a trailing backslash is allowed.
  open("SOFTWARE\\Tarvos\\Tarplan", KEY_READ);
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "SOFTWARE\\Tarvos\\Tarplan\\16.5\\", 0, nullptr,
                            REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key,
                            &disposition),
            ERROR_SUCCESS);
  EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);

  for (const char* bad : {"\\SOFTWARE", "SOFTWARE\\\\Tarvos", "\\"}) {
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, bad, 0, KEY_READ, &key), ERROR_INVALID_PARAMETER)
        << bad;
  }
}

TEST_F(WinRegistryTest, QueryAnswersTypeAndSizeThenData) {
  HKEY key = create(kSetupKey);
  ASSERT_EQ(setText(key, "ScaleFacToMeter", "1.000000"), ERROR_SUCCESS);
  ASSERT_EQ(setDword(key, "ModelMstb", 25), ERROR_SUCCESS);

  struct Case {
    const char* name;
    DWORD type;
    std::vector<BYTE> data;
  };
  const Case cases[] = {
      {"ScaleFacToMeter", REG_SZ, bytes("1.000000")},  // 9 bytes: the terminator counts
      {"ModelMstb", REG_DWORD, {25, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DWORD type = 0, size = 0;
    ASSERT_EQ(RegQueryValueExA(key, c.name, nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, c.type);
    EXPECT_EQ(size, c.data.size());

    // One byte short: ERROR_MORE_DATA with the size needed.
    std::vector<BYTE> buffer(c.data.size());
    size = static_cast<DWORD>(buffer.size() - 1);
    EXPECT_EQ(RegQueryValueExA(key, c.name, nullptr, &type, buffer.data(), &size),
              ERROR_MORE_DATA);
    EXPECT_EQ(size, c.data.size());

    ASSERT_EQ(RegQueryValueExA(key, c.name, nullptr, &type, buffer.data(), &size), ERROR_SUCCESS);
    EXPECT_EQ(buffer, c.data);
  }

  // A typed reader expecting a number sees the text's type and can leave its value alone.
  DWORD type = 0;
  std::vector<BYTE> data;
  ASSERT_EQ(read(key, "ScaleFacToMeter", type, data), ERROR_SUCCESS);
  EXPECT_NE(type, REG_DWORD);

  EXPECT_EQ(read(key, "Missing", type, data), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegQueryValueExA(key, "ModelMstb", nullptr, &type, data.data(), nullptr),
            ERROR_INVALID_PARAMETER);
}

TEST_F(WinRegistryTest, EnumeratesKeysAndValuesInNameOrderIgnoringCase) {
  for (const char* name : {"Software\\beta", "Software\\Alpha", "Software\\gamma\\inner"})
    create(name);
  HKEY software = create("Software");
  ASSERT_EQ(setDword(software, "zeta", 1), ERROR_SUCCESS);
  ASSERT_EQ(setText(software, "Eta", "text"), ERROR_SUCCESS);
  ASSERT_EQ(setDword(software, "alpha", 3), ERROR_SUCCESS);

  const auto enumerate = [&](bool keys) {
    std::vector<std::string> names;
    for (DWORD index = 0;; ++index) {
      char name[132];
      DWORD length = sizeof name;
      const LONG status =
          keys ? RegEnumKeyExA(software, index, name, &length, nullptr, nullptr, nullptr, nullptr)
               : RegEnumValueA(software, index, name, &length, nullptr, nullptr, nullptr, nullptr);
      if (status == ERROR_NO_MORE_ITEMS) return names;
      EXPECT_EQ(status, ERROR_SUCCESS);
      if (status != ERROR_SUCCESS) return names;
      EXPECT_EQ(length, std::strlen(name));
      names.push_back(name);
    }
  };
  EXPECT_EQ(enumerate(true), (std::vector<std::string>{"Alpha", "beta", "gamma"}));
  EXPECT_EQ(enumerate(false), (std::vector<std::string>{"alpha", "Eta", "zeta"}));

  // The value's type and data come with its name.
  char name[132];
  DWORD length = sizeof name, type = 0, value = 0, size = sizeof value;
  ASSERT_EQ(RegEnumValueA(software, 2, name, &length, nullptr, &type,
                          reinterpret_cast<BYTE*>(&value), &size),
            ERROR_SUCCESS);
  EXPECT_EQ(std::string(name), "zeta");
  EXPECT_EQ(type, REG_DWORD);
  EXPECT_EQ(value, 1u);

  // A name of 132 characters does not fit a buffer of 132; 131 does.
  ASSERT_EQ(setDword(software, std::string(132, 'z').c_str(), 0), ERROR_SUCCESS);
  length = sizeof name;
  EXPECT_EQ(RegEnumValueA(software, 3, name, &length, nullptr, nullptr, nullptr, nullptr),
            ERROR_MORE_DATA);
  create((std::string("Software\\") + std::string(131, 'k')).c_str());
  length = sizeof name;
  EXPECT_EQ(RegEnumKeyExA(software, 3, name, &length, nullptr, nullptr, nullptr, nullptr),
            ERROR_SUCCESS);
  EXPECT_EQ(length, 131u);
}

TEST_F(WinRegistryTest, NamesIgnoreCaseAndKeepTheirFirstSpelling) {
  HKEY key = create("Software\\Tarvos");
  ASSERT_EQ(setDword(key, "FastLoad", 1), ERROR_SUCCESS);
  HKEY upper = open("SOFTWARE\\TARVOS", KEY_ALL_ACCESS);
  ASSERT_EQ(setDword(upper, "FASTLOAD", 2), ERROR_SUCCESS);

  DWORD type = 0;
  std::vector<BYTE> data;
  ASSERT_EQ(read(key, "fastload", type, data), ERROR_SUCCESS);
  EXPECT_EQ(data, (std::vector<BYTE>{2, 0, 0, 0}));

  char name[132];
  DWORD length = sizeof name;
  ASSERT_EQ(RegEnumValueA(key, 0, name, &length, nullptr, nullptr, nullptr, nullptr),
            ERROR_SUCCESS);
  EXPECT_STREQ(name, "FastLoad");
  EXPECT_EQ(RegEnumValueA(key, 1, name, &length, nullptr, nullptr, nullptr, nullptr),
            ERROR_NO_MORE_ITEMS);
  length = sizeof name;
  ASSERT_EQ(RegEnumKeyExA(HKEY_CURRENT_USER, 0, name, &length, nullptr, nullptr, nullptr,
                          nullptr),
            ERROR_SUCCESS);
  EXPECT_STREQ(name, "Software");
}

TEST_F(WinRegistryTest, ValuesSurviveReloadByteForByte) {
  // A folder that does not exist yet is created on the first save.
  m_file = m_folder / "nested" / "deeper" / "registry.reg";
  host::registry::setStorePath(m_file.string());

  struct Case {
    const char* name;
    DWORD type;
    std::vector<BYTE> data;
  };
  const Case cases[] = {
      {"Diameter", REG_SZ, bytes("\xF8 12 \"quoted\" C:\\path\\ 100%")},
      {"", REG_SZ, bytes("default value")},
      {"Empty", REG_SZ, bytes("")},
      {"Expand", REG_EXPAND_SZ, bytes("%HOME%\\x")},
      {"Unterminated", REG_SZ, bytes("abc", false)},
      {"Count", REG_DWORD, {0x19, 0, 0, 0}},
      {"Short dword", REG_DWORD, {1, 2}},
      {"Binary", REG_BINARY, {0x00, 0xFF, 0x0A, '"', '\\'}},
      {"No data", REG_BINARY, {}},
      {"Qword", 11, {1, 2, 3, 4, 5, 6, 7, 8}},
      {"Line\nbreak \xE4\\\"", REG_NONE, {7}},
  };
  HKEY key = create("Software\\Gr\xF8n 100%\\[x]");
  for (const auto& c : cases)
    ASSERT_EQ(RegSetValueExA(key, c.name, 0, c.type, c.data.data(),
                             static_cast<DWORD>(c.data.size())),
              ERROR_SUCCESS);
  create("Software\\Empty key");
  HKEY root = HKEY_LOCAL_MACHINE;
  ASSERT_EQ(setDword(root, "At root", 7), ERROR_SUCCESS);

  const std::string text = fileText();
  EXPECT_NE(text.find("\"Count\"=dword:00000019\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\"Diameter\"=sz:\"\\xf8 12 \\\"quoted\\\" C:\\\\path\\\\ 100%\"\n"),
            std::string::npos)
      << text;

  host::registry::reload();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DWORD type = 0;
    std::vector<BYTE> data;
    ASSERT_EQ(read(key, c.name, type, data), ERROR_SUCCESS);
    EXPECT_EQ(type, c.type);
    EXPECT_EQ(data, c.data);
  }
  open("software\\EMPTY KEY", KEY_READ);
  DWORD type = 0;
  std::vector<BYTE> data;
  EXPECT_EQ(read(root, "At root", type, data), ERROR_SUCCESS);

  // Another file is read afresh, and switching back finds everything again.
  host::registry::setStorePath((m_folder / "other.reg").string());
  EXPECT_EQ(read(key, "Count", type, data), ERROR_KEY_DELETED);
  host::registry::setStorePath(m_file.string());
  EXPECT_EQ(read(key, "Count", type, data), ERROR_SUCCESS);
}

TEST_F(WinRegistryTest, DamagedLinesAreKeptAndReportedButMeanNothing) {
  writeFile(
      "\"Before any section\"=dword:00000001\n"
      "[HKEY_CURRENT_USER\\Software\\Good]\r\n"
      "\"Number\"=dword:0000002a\r\n"
      "\"Text\"=sz:\"ok\"\n"
      "\"Bad escape\"=sz:\"\\q\"\n"
      "\"Open quote=sz:\"x\"\n"
      "\"Short dword\"=dword:12\n"
      "\"Bad hex\"=hex:1,zz\n"
      "\"Trailing\"=sz:\"x\" junk\n"
      "garbage without structure\n"
      "[HKEY_NOWHERE\\Software\\Lost]\n"
      "\"Lost\"=dword:00000001\n"
      "[HKEY_CURRENT_USER\\Software\\Bad%zzName]\n"
      "\"Lost too\"=dword:00000001\n"
      "[HKEY_CURRENT_USER\\Software\\Unclosed\n"
      "\"Lost three\"=dword:00000001\n"
      "[HKEY_CURRENT_USER\\Software\\Good]\n"
      "\"Later\"=hex:01,02\n");
  const std::vector<std::string> damaged = {
      "\"Before any section\"=dword:00000001", "\"Bad escape\"=sz:\"\\q\"", "\"Open quote=sz:\"x\"",
      "\"Short dword\"=dword:12",              "\"Bad hex\"=hex:1,zz",       "\"Trailing\"=sz:\"x\" junk",
      "garbage without structure",              "[HKEY_NOWHERE\\Software\\Lost]", "\"Lost\"=dword:00000001",
      "[HKEY_CURRENT_USER\\Software\\Bad%zzName]", "\"Lost too\"=dword:00000001",
      "[HKEY_CURRENT_USER\\Software\\Unclosed", "\"Lost three\"=dword:00000001"};

  const auto valueNames = [&] {
    HKEY good = open("Software\\Good", KEY_READ);
    std::vector<std::string> names;
    char name[132];
    DWORD length = sizeof name;
    for (DWORD i = 0; RegEnumValueA(good, i, name, &length, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
         ++i, length = sizeof name)
      names.push_back(name);
    return names;
  };
  const auto checkStore = [&] {
    EXPECT_EQ(valueNames(), (std::vector<std::string>{"Later", "Number", "Text"}));
    HKEY software = open("Software", KEY_READ);
    char name[132];
    DWORD length = sizeof name;
    EXPECT_EQ(RegEnumKeyExA(software, 0, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
    EXPECT_STREQ(name, "Good");
    EXPECT_EQ(RegEnumKeyExA(software, 1, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);
    // Each damaged line is reported once, by its number ("line 7: text"); a save may move it.
    const std::vector<std::string> reported = host::registry::unparsedLines();
    EXPECT_EQ(reported.size(), damaged.size());
    for (const std::string& line : damaged)
      EXPECT_EQ(std::count_if(reported.begin(), reported.end(),
                              [&](const std::string& r) { return r.starts_with("line ") && r.ends_with(": " + line); }),
                1)
          << line;
  };
  checkStore();

  // A save keeps every damaged line, and they read back as damaged as before, with the value
  // added and nothing gained or lost.
  HKEY write = open("Software\\Good", KEY_WRITE);
  ASSERT_EQ(setDword(write, "Added", 1), ERROR_SUCCESS);
  for (const std::string& line : damaged) EXPECT_NE(fileText().find(line + "\n"), std::string::npos) << line;
  host::registry::reload();
  ASSERT_EQ(RegDeleteValueA(write, "Added"), ERROR_SUCCESS);
  host::registry::reload();
  checkStore();
}

// One write of the file per change, and none for a change that changes nothing: the
// modules register themselves on every start.
TEST_F(WinRegistryTest, WritesTheFileOncePerChangeAndNeverForTheSameValue) {
  HKEY key = create("Software\\Tarvos");
  ASSERT_EQ(setText(key, "Path", "/opt/modules"), ERROR_SUCCESS);
  // The file is dated long ago: a write would date it now.
  const fs::file_time_type before = fs::last_write_time(m_file) - std::chrono::hours(24 * 365);
  fs::last_write_time(m_file, before);
  const auto written = [&] { return fs::last_write_time(m_file) != before; };
  EXPECT_EQ(setText(key, "Path", "/opt/modules"), ERROR_SUCCESS);
  HKEY again = nullptr;
  DWORD disposition = 0;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Tarvos", 0, nullptr, REG_OPTION_NON_VOLATILE,
                            KEY_ALL_ACCESS, nullptr, &again, &disposition),
            ERROR_SUCCESS);
  m_open.push_back(again);
  EXPECT_EQ(disposition, static_cast<DWORD>(REG_OPENED_EXISTING_KEY));
  EXPECT_FALSE(written()) << "an unchanged registry was written again";
  EXPECT_EQ(setText(key, "Path", "/opt/other"), ERROR_SUCCESS);
  EXPECT_TRUE(written());
}

// Another process's change made after this one read the file is not overwritten: a change
// starts from the file as it is, under its lock.
TEST_F(WinRegistryTest, AChangeStartsFromTheFileAsAnotherProcessLeftIt) {
  HKEY key = create("Software\\Tarvos");
  ASSERT_EQ(setDword(key, "Mine", 1), ERROR_SUCCESS);
  const std::string lockFile = m_file.string() + ".lock";
  int locked[2];
  ASSERT_EQ(pipe(locked), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The other process: holds the lock a moment, then adds its value the way the store does.
    const int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT, 0600);
    flock(fd, LOCK_EX);
    (void)!::write(locked[1], "x", 1);
    std::ofstream(m_file.string() + ".new", std::ios::binary)
        << fileText() << "\"Theirs\"=dword:00000002\n";
    usleep(200 * 1000);
    std::rename((m_file.string() + ".new").c_str(), m_file.c_str());
    _exit(0);
  }
  char byte = 0;
  ASSERT_EQ(::read(locked[0], &byte, 1), 1);  // the child takes the lock first
  close(locked[0]);
  close(locked[1]);
  ASSERT_EQ(setDword(key, "Later", 3), ERROR_SUCCESS);
  int status = 0;
  waitpid(child, &status, 0);
  host::registry::reload();
  DWORD type = 0;
  std::vector<BYTE> data;
  HKEY read = open("Software\\Tarvos", KEY_READ);
  for (const char* name : {"Mine", "Theirs", "Later"}) EXPECT_EQ(this->read(read, name, type, data), ERROR_SUCCESS) << name;
}

// A lock another process holds and never lets go of (anyone may write a shared folder's lock)
// is waited for once a run, and only by a change that changes something: the change fails,
// unsaved, the store says why, and later changes fail at once.
TEST_F(WinRegistryTest, ALockHeldByAnotherProcessIsWaitedForOnceARun) {
  HKEY key = create("Software\\Tarvos");
  ASSERT_EQ(setDword(key, "Same", 1), ERROR_SUCCESS);
  const std::string before = fileText();
  const std::string lock = m_file.string() + ".lock";
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const int fd = ::open(lock.c_str(), O_RDWR | O_CREAT, 0666);
    flock(fd, LOCK_EX);
    (void)!::write(ready[1], "x", 1);
    pause();
    _exit(0);
  }
  char byte = 0;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  // The changes that change nothing take no lock: had one waited, the run would have given up
  // on the lock, and the first change would fail at once instead of waiting.
  EXPECT_EQ(setDword(key, "Same", 1), ERROR_SUCCESS);
  create("Software\\Tarvos");  // opened: it is there
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  EXPECT_EQ(setDword(key, "Mine", 1), ERROR_CANTWRITE);
  const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
  // The whole wait, and no end of it: a bound a loaded machine keeps.
  EXPECT_GE(waited, std::chrono::milliseconds(2900));
  EXPECT_LT(waited, std::chrono::seconds(60));
  EXPECT_EQ(host::registry::refusedChange(),
            "its lock " + lock + " cannot be taken (another process still held it after a wait of 3 seconds)");
  // Later changes fail without waiting: once the lock is free they still do not take it, and
  // the run saves nothing more; its changes stay in memory.
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  close(ready[0]);
  close(ready[1]);
  EXPECT_EQ(setDword(key, "Later", 2), ERROR_CANTWRITE);
  EXPECT_EQ(RegDeleteValueA(key, "Same"), ERROR_CANTWRITE);
  EXPECT_EQ(fileText(), before);
}

// How a process stands on the flock of the file with inode `inode`, as /proc/locks lists it.
enum class LockStand { none, holds, waits };
LockStand lockStandOf(pid_t pid, ino_t inode) {
  std::ifstream locks("/proc/locks");
  const std::string file = ":" + std::to_string(inode);
  LockStand stand = LockStand::none;
  // "1: FLOCK  ADVISORY  WRITE 4242 fd:01:1234 0 EOF"; a waiter's line has "->" before FLOCK.
  for (std::string line; std::getline(locks, line);) {
    std::istringstream fields(line);
    std::string number, kind, advisory, mode, owner, device;
    fields >> number >> kind;
    const bool waiting = kind == "->";
    if (waiting) fields >> kind;
    fields >> advisory >> mode >> owner >> device;
    if (kind != "FLOCK" || owner != std::to_string(pid) || device.size() < file.size() ||
        device.compare(device.size() - file.size(), file.size(), file) != 0)
      continue;
    if (waiting) return LockStand::waits;
    stand = LockStand::holds;
  }
  return stand;
}

// Two processes making hundreds of changes at once both have them saved: a process that needs
// the lock waits on the lock itself, and takes it when its holder lets go, even a holder that
// asks for it again at once. The other process here changes the file as the store does, under
// the lock, and lets go only once this one waits on the lock (as /proc/locks lists it), so
// that a waiter that asks again now and then never finds it free and gives up.
TEST_F(WinRegistryTest, TwoProcessesChangingAtOnceHaveEveryChangeSaved) {
  create("Software\\Tarvos");  // the file's last key: the other process adds its values below it
  const std::string lock = m_file.string() + ".lock";
  const int lockFd = ::open(lock.c_str(), O_RDWR | O_CREAT, 0600);
  ASSERT_GE(lockFd, 0);
  struct stat lockFile {};
  ASSERT_EQ(fstat(lockFd, &lockFile), 0);
  constexpr int kChanges = 200;
  // The store's refusal comes back through `told`; the other process sees the store's end when
  // `running` closes.
  int told[2], running[2];
  ASSERT_EQ(pipe(told), 0);
  ASSERT_EQ(pipe(running), 0);
  const pid_t store = fork();
  ASSERT_GE(store, 0);
  if (store == 0) {
    close(told[0]);
    close(running[0]);
    close(lockFd);
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Tarvos", 0, KEY_WRITE, &key) != ERROR_SUCCESS) _exit(3);
    for (int i = 0; i < kChanges; ++i) {
      if (setDword(key, ("Store" + std::to_string(i)).c_str(), static_cast<DWORD>(i)) != ERROR_SUCCESS) {
        const std::string why = "change " + std::to_string(i) + ": " + host::registry::refusedChange();
        (void)!::write(told[1], why.data(), why.size());
        _exit(1);
      }
    }
    _exit(0);
  }
  const pid_t other = fork();
  ASSERT_GE(other, 0);
  if (other == 0) {
    close(told[0]);
    close(told[1]);
    close(running[1]);
    pollfd storeRuns{running[0], POLLIN, 0};
    const auto ended = [&] { return poll(&storeRuns, 1, 0) != 0; };
    const auto await = [&](LockStand stand) {
      while (lockStandOf(store, lockFile.st_ino) != stand && !ended()) usleep(1000);
    };
    for (int i = 0; i < kChanges; ++i) {
      if (flock(lockFd, LOCK_EX) != 0) _exit(3);
      std::ofstream(m_file.string() + ".new", std::ios::binary)
          << fileText() << "\"Other" << i << "\"=dword:00000001\n";
      if (std::rename((m_file.string() + ".new").c_str(), m_file.c_str()) != 0) _exit(3);
      await(LockStand::waits);
      flock(lockFd, LOCK_UN);
      await(LockStand::holds);  // then asks for the lock again at once
    }
    _exit(0);
  }
  close(lockFd);
  close(told[1]);
  close(running[0]);
  close(running[1]);
  std::string refused;
  char buffer[512];
  for (ssize_t n; (n = ::read(told[0], buffer, sizeof buffer)) > 0;) refused.append(buffer, static_cast<size_t>(n));
  close(told[0]);
  int storeStatus = 0, otherStatus = 0;
  ASSERT_EQ(waitpid(store, &storeStatus, 0), store);
  ASSERT_EQ(waitpid(other, &otherStatus, 0), other);
  EXPECT_TRUE(WIFEXITED(storeStatus) && WEXITSTATUS(storeStatus) == 0) << refused;
  EXPECT_TRUE(WIFEXITED(otherStatus) && WEXITSTATUS(otherStatus) == 0);
  host::registry::reload();
  HKEY read = open("Software\\Tarvos", KEY_READ);
  DWORD type = 0;
  std::vector<BYTE> data;
  std::vector<std::string> missing;
  for (const char* prefix : {"Store", "Other"})
    for (int i = 0; i < kChanges; ++i)
      if (this->read(read, (prefix + std::to_string(i)).c_str(), type, data) != ERROR_SUCCESS)
        missing.push_back(prefix + std::to_string(i));
  EXPECT_EQ(missing.size(), 0u) << "missing " << missing.size() << ", the first " << (missing.empty() ? "" : missing[0]);
}

// A link planted where the lock goes does not make a file at its target, and a change that
// cannot take the lock is not saved: it fails, the file stays as it was, and the store says why.
TEST_F(WinRegistryTest, TheLockIsNeverTakenThroughALinkAndNoChangeIsSavedWithoutIt) {
  HKEY key = create("Software\\Tarvos");
  const std::string before = fileText();
  const fs::path planted = m_folder / "victim.txt";
  const std::string lock = m_file.string() + ".lock";
  fs::remove(lock);
  fs::create_symlink(planted, lock);
  EXPECT_EQ(setDword(key, "Mine", 1), ERROR_CANTWRITE);
  EXPECT_FALSE(fs::exists(fs::symlink_status(planted)));
  EXPECT_EQ(fileText(), before);
  EXPECT_EQ(host::registry::refusedChange(), "its lock " + lock + " cannot be taken (" + std::strerror(ELOOP) + ")");
  fs::remove(lock);
  EXPECT_EQ(setDword(key, "Later", 2), ERROR_SUCCESS);
  EXPECT_NE(fileText().find("\"Later\"=dword:00000002"), std::string::npos) << fileText();
}

// A save that fails (here a file size limit, as a full disk would) fails the change and names
// why; the file stays as it was and no temporary is left beside it.
TEST_F(WinRegistryTest, ASaveThatFailsIsNamedAndTheFileKept) {
  HKEY key = create("Software\\Tarvos");
  ASSERT_EQ(setDword(key, "Mine", 1), ERROR_SUCCESS);
  const std::string before = fileText();
  const auto previous = std::signal(SIGXFSZ, SIG_IGN);
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit small = saved;
  small.rlim_cur = 16;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const LONG status = setText(key, "Long", std::string(100, 'x'));
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous);
  EXPECT_EQ(status, ERROR_CANTWRITE);
  EXPECT_EQ(fileText(), before);
  EXPECT_EQ(host::registry::refusedChange(), std::string("it cannot be written (") + std::strerror(EFBIG) + ")");
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(m_folder)) left.push_back(entry.path().filename().string());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"registry.reg", "registry.reg.lock"}));
}

TEST_F(WinRegistryTest, HandleRightsAreEnforced) {
  HKEY all = create("Software\\Tarvos");
  ASSERT_EQ(setDword(all, "FastLoad", 1), ERROR_SUCCESS);

  HKEY read = open("Software\\Tarvos", KEY_READ);
  HKEY created = nullptr;
  EXPECT_EQ(setDword(read, "FastLoad", 2), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegDeleteValueA(read, "FastLoad"), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegCreateKeyExA(read, "Sub", 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                            nullptr, &created, nullptr),
            ERROR_ACCESS_DENIED);
  EXPECT_EQ(created, nullptr);
  DWORD value = 0, size = sizeof value;
  EXPECT_EQ(RegQueryValueExA(read, "FastLoad", nullptr, nullptr,
                             reinterpret_cast<BYTE*>(&value), &size),
            ERROR_SUCCESS);
  EXPECT_EQ(value, 1u);

  HKEY write = open("Software\\Tarvos", KEY_WRITE);
  EXPECT_EQ(RegQueryValueExA(write, "FastLoad", nullptr, nullptr, nullptr, &size),
            ERROR_ACCESS_DENIED);
  char name[132];
  DWORD length = sizeof name;
  EXPECT_EQ(RegEnumValueA(write, 0, name, &length, nullptr, nullptr, nullptr, nullptr),
            ERROR_ACCESS_DENIED);

  // Closed and made-up handles are refused, not followed.
  HKEY closed = nullptr;
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software", 0, KEY_READ, &closed), ERROR_SUCCESS);
  ASSERT_EQ(RegCloseKey(closed), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(closed), ERROR_INVALID_HANDLE);
  EXPECT_EQ(RegQueryValueExA(closed, "x", nullptr, nullptr, nullptr, &size), ERROR_INVALID_HANDLE);
  EXPECT_EQ(setDword(reinterpret_cast<HKEY>(&value), "x", 1), ERROR_INVALID_HANDLE);
}

TEST_F(WinRegistryTest, DeletesValuesAndLeafKeys) {
  HKEY key = create("Software\\Tarvos\\Leaf");
  ASSERT_EQ(setDword(key, "FastLoad", 1), ERROR_SUCCESS);
  ASSERT_EQ(RegDeleteValueA(key, "fastload"), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteValueA(key, "FastLoad"), ERROR_FILE_NOT_FOUND);

  EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\Tarvos"), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\Missing"), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, ""), ERROR_ACCESS_DENIED);
  ASSERT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, "SOFTWARE\\TARVOS\\LEAF"), ERROR_SUCCESS);

  // The open handle outlives its key without following it anywhere.
  DWORD size = 0;
  EXPECT_EQ(RegQueryValueExA(key, "x", nullptr, nullptr, nullptr, &size), ERROR_KEY_DELETED);

  host::registry::reload();
  HKEY missing = nullptr;
  EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Tarvos\\Leaf", 0, KEY_READ, &missing),
            ERROR_FILE_NOT_FOUND);
  ASSERT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\Tarvos"), ERROR_SUCCESS);
}

TEST_F(WinRegistryTest, UnsavableChangeFailsButStaysInMemory) {
  // A regular file where the folder should be: not even root can create the store there.
  std::ofstream(m_folder / "blocker") << "x";
  host::registry::setStorePath((m_folder / "blocker" / "registry.reg").string());

  HKEY key = nullptr;
  EXPECT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software", 0, nullptr, REG_OPTION_NON_VOLATILE,
                            KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_CANTWRITE);
  EXPECT_EQ(setDword(HKEY_CURRENT_USER, "Value", 5), ERROR_CANTWRITE);
  DWORD value = 0, size = sizeof value;
  EXPECT_EQ(RegQueryValueExA(HKEY_CURRENT_USER, "Value", nullptr, nullptr,
                             reinterpret_cast<BYTE*>(&value), &size),
            ERROR_SUCCESS);
  EXPECT_EQ(value, 5u);
  open("Software", KEY_READ);
}

TEST_F(WinRegistryTest, StorePathComesFromTheEnvironment) {
  struct Saved {
    const char* name;
    std::string value;
    bool set;
  };
  std::vector<Saved> saved;
  for (const char* name : {"CADHOST_REGISTRY", "XDG_CONFIG_HOME", "HOME"}) {
    const char* value = getenv(name);
    saved.push_back({name, value ? value : "", value != nullptr});
  }

  setenv("CADHOST_REGISTRY", "/tmp/explicit.reg", 1);
  setenv("XDG_CONFIG_HOME", "/tmp/config", 1);
  setenv("HOME", "/tmp/home", 1);
  host::registry::setStorePath("");
  EXPECT_EQ(host::registry::storePath(), "/tmp/explicit.reg");
  unsetenv("CADHOST_REGISTRY");
  EXPECT_EQ(host::registry::storePath(), "/tmp/config/cadhost/registry.reg");
  unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(host::registry::storePath(), "/tmp/home/.config/cadhost/registry.reg");
  host::registry::setStorePath(m_file.string());
  EXPECT_EQ(host::registry::storePath(), m_file.string());

  for (const auto& s : saved) {
    if (s.set)
      setenv(s.name, s.value.c_str(), 1);
    else
      unsetenv(s.name);
  }
}

}  // namespace
