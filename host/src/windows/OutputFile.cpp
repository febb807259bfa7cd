// The one way outputs are written (OutputFile.h).
#include "OutputFile.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>
#include <streambuf>
#include <string>
#include <utility>
#include <vector>

namespace {

// As many links as the kernel follows in a path.
constexpr int kOutputLinkHops = 40;
// A temporary's name is the output's with a dot in front and six random characters behind;
// the part of a long name that is kept leaves it within a folder entry's 255 bytes.
constexpr std::size_t kOutputNameKept = 200;

// The std::ostream face of the output's stream: every character goes straight to the stream,
// so that writing through either keeps their order.
class OutputStreamBuffer : public std::streambuf {
 public:
  explicit OutputStreamBuffer(std::FILE* file) : m_file(file) {}

 protected:
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    return ::fputc_unlocked(traits_type::to_char_type(c), m_file) == EOF ? traits_type::eof() : c;
  }
  std::streamsize xsputn(const char* data, std::streamsize size) override {
    return static_cast<std::streamsize>(::fwrite_unlocked(data, 1, static_cast<std::size_t>(size), m_file));
  }
  int sync() override { return std::fflush(m_file) == 0 ? 0 : -1; }

 private:
  std::FILE* m_file;
};

// The umask is read by setting it back at once: outputs are opened from one thread.
mode_t newOutputMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// The replaced file's owner and group, as far as the process may give them: another user's
// file keeps at least its group when the user belongs to it. Otherwise the new file is the
// user's, as when any program of the user's replaces it.
void keepOwnerAndGroup(int fd, uid_t uid, gid_t gid) {
  struct stat own {};
  if (::fstat(fd, &own) != 0 || (own.st_uid == uid && own.st_gid == gid)) return;
  if (::fchown(fd, uid, gid) == 0 || own.st_gid == gid) return;
  (void)::fchown(fd, static_cast<uid_t>(-1), gid);
}

// A descriptor closed when it goes.
class Descriptor {
 public:
  Descriptor() = default;
  explicit Descriptor(int fd) : m_fd(fd) {}
  Descriptor(Descriptor&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
  Descriptor& operator=(Descriptor&& other) noexcept {
    if (this != &other) reset(std::exchange(other.m_fd, -1));
    return *this;
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() { reset(); }
  int get() const { return m_fd; }
  void reset(int fd = -1) {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = fd;
  }

 private:
  int m_fd = -1;
};

// path's text with name behind it, as the messages show a link met on the way.
std::string joined(const std::string& path, const std::string& name) {
  if (path.empty()) return name;
  return path.back() == '/' ? path + name : path + "/" + name;
}

// The names of a path, in front of the names still to walk; a path that ends in '/' names a
// folder, which "." behind it asks for as the kernel does.
void pushNames(const std::string& path, std::deque<std::string>& names) {
  std::vector<std::string> found;
  for (std::size_t at = 0; at < path.size();) {
    const std::size_t end = std::min(path.find('/', at), path.size());
    if (end > at) found.push_back(path.substr(at, end - at));
    at = end + 1;
  }
  if (!path.empty() && path.back() == '/') found.emplace_back(".");
  names.insert(names.begin(), found.begin(), found.end());
}

// The rule the kernel applies where fs.protected_symlinks is set: a link in a sticky folder that
// everyone may write (/tmp) is followed only when it is the user's own or the folder's owner's,
// so that no other user of the folder can point the user's output at a file or a folder of the
// user's. The links of an output's path are followed here, where the kernel's rule would not
// apply. False with the reason for a link it refuses.
bool mayFollowLink(int folderFd, const std::string& link, const struct stat& linkStat, std::string& reason) {
  if (linkStat.st_uid == ::geteuid()) return true;
  struct stat folder {};
  if (::fstat(folderFd, &folder) != 0) {
    reason = "the folder of the symbolic link " + link + " cannot be checked: " + std::strerror(errno);
    return false;
  }
  if ((folder.st_mode & (S_ISVTX | S_IWOTH)) != (S_ISVTX | S_IWOTH) || folder.st_uid == linkStat.st_uid) return true;
  reason = "the symbolic link " + link + " lies in a sticky folder that everyone may write and belongs to user " +
           std::to_string(linkStat.st_uid) + ", neither you nor the folder's owner; it is not followed";
  return false;
}

// Where an output's path leads: the folder that holds the file its links end at, opened once
// (every later step is taken relative to it, so that no link swapped in on the way moves the
// write), and that file's name there.
struct Destination {
  Descriptor folder;  // opened with O_PATH
  std::string name;
  bool exists = false;
  struct stat found {};  // the file at name, when it exists
  // The last link at the end of the path, for the links the kernel reads otherwise than their
  // text says (/proc's): its folder and its name there.
  Descriptor linkFolder;
  std::string linkName;
};

// Walks path name by name, each link as mayFollowLink allows, folders as well as the output's
// own name (a link there gives ELOOP unless followLast): the kernel would follow a folder's link
// without the rule. 0, or the errno of the failure; a link refused gives EACCES with its reason
// in refusal.
int walkOutputPath(const std::string& path, Destination& to, std::string& refusal, bool followLast = true) {
  if (path.empty()) return ENOENT;
  std::deque<std::string> names;
  pushNames(path, names);
  Descriptor folder(::open(path.front() == '/' ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (folder.get() < 0) return errno;
  std::string shown = path.front() == '/' ? "/" : "";
  int hops = 0;
  while (!names.empty()) {
    const std::string name = std::move(names.front());
    names.pop_front();
    const bool last = names.empty();
    Descriptor next(::openat(folder.get(), name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    if (next.get() < 0 && !(last && errno == ENOENT)) return errno;
    struct stat found {};
    if (next.get() >= 0 && ::fstat(next.get(), &found) != 0) return errno;
    if (next.get() >= 0 && S_ISLNK(found.st_mode)) {
      if (++hops > kOutputLinkHops || (last && !followLast)) return ELOOP;
      if (!mayFollowLink(folder.get(), joined(shown, name), found, refusal)) return EACCES;
      // Read from the link that was checked; /proc's links give no size.
      std::string text(static_cast<std::size_t>(found.st_size > 0 ? found.st_size : 4096) + 1, '\0');
      const ssize_t length = ::readlinkat(next.get(), "", text.data(), text.size());
      if (length < 0) return errno;
      if (length == 0) return ENOENT;
      text.resize(static_cast<std::size_t>(length));
      if (last) {
        to.linkFolder.reset(::fcntl(folder.get(), F_DUPFD_CLOEXEC, 0));
        if (to.linkFolder.get() < 0) return errno;
        to.linkName = name;
      }
      if (text.front() == '/') {
        folder.reset(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
        if (folder.get() < 0) return errno;
        shown = "/";
      }
      pushNames(text, names);
      continue;
    }
    if (last) {
      to.folder = std::move(folder);
      to.name = name;
      to.exists = next.get() >= 0;
      to.found = found;
      return 0;
    }
    if (!S_ISDIR(found.st_mode)) return ENOTDIR;
    folder = std::move(next);
    shown = joined(shown, name);
  }
  return ENOENT;  // not reached: the last name returns
}

// A new file ".<name>.XXXXXX" in folder, at random and exclusive: never an existing file,
// never through a link. Its descriptor, or -1 with errno.
int makeTemporary(int folder, const std::string& name, std::string& temporary) {
  static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::string base = name;
  if (base.size() > kOutputNameKept) base.resize(kOutputNameKept);
  for (int attempt = 0; attempt < 100; ++attempt) {
    unsigned char random[6];
    if (::getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) {
      if (errno == EINTR) continue;
      return -1;
    }
    temporary = "." + base + ".";
    for (const unsigned char r : random) temporary += kLetters[r % (sizeof kLetters - 1)];
    const int fd = ::openat(folder, temporary.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

}  // namespace

struct OutputFile::State {
  std::string name;       // as given, for the messages
  Descriptor folder;      // the folder of the file the output's links lead to (temporaries only)
  std::string target;     // that file's name in folder
  std::string temporary;  // its name in folder; empty when written in place
  int fd = -1;
  bool ownsFd = true;
  bool standardOutput = false;
  std::FILE* file = nullptr;
  int writeError = 0;      // the errno of the first failed write
  bool dropping = false;   // discarding: what is still buffered goes nowhere
  mode_t mode = 0;
  bool keepOwner = false;
  uid_t uid = 0;
  gid_t gid = 0;
  std::unique_ptr<OutputStreamBuffer> buffer;
  std::unique_ptr<std::ostream> text;

  std::string failure(int errnum) const {
    const std::string reason = errnum != 0 ? std::strerror(errnum) : "write error";
    return standardOutput ? "cannot write to standard output: " + reason : "cannot write " + name + ": " + reason;
  }

  static ssize_t writeCookie(void* cookie, const char* data, std::size_t size) {
    auto* state = static_cast<State*>(cookie);
    if (state->dropping) return static_cast<ssize_t>(size);
    std::size_t done = 0;
    while (done < size) {
      const ssize_t n = ::write(state->fd, data + done, size - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        if (state->writeError == 0) state->writeError = n < 0 ? errno : EIO;
        break;
      }
      done += static_cast<std::size_t>(n);
    }
    return static_cast<ssize_t>(done);
  }
  static int seekCookie(void* cookie, off64_t* offset, int whence) {
    const off_t at = ::lseek(static_cast<State*>(cookie)->fd, static_cast<off_t>(*offset), whence);
    if (at < 0) return -1;
    *offset = at;
    return 0;
  }

  // The stream over fd; false with errno.
  bool makeStream() {
    cookie_io_functions_t io{};
    io.write = &State::writeCookie;
    io.seek = &State::seekCookie;
    file = ::fopencookie(this, "w", io);
    if (file == nullptr) return false;
    std::setvbuf(file, nullptr, _IOFBF, std::size_t{1} << 16);
    return true;
  }

  // Closes the stream and the descriptor; 0 or the errno of the first failure. Nothing
  // buffered is written when dropping.
  int close() {
    int failure = 0;
    if (file != nullptr) {
      if (!dropping && (std::fflush(file) != 0 || std::ferror(file) != 0)) failure = writeError != 0 ? writeError : EIO;
      dropping = true;
      std::fclose(file);
      file = nullptr;
    }
    if (fd >= 0 && ownsFd && ::close(fd) != 0 && failure == 0) failure = errno;
    fd = -1;
    return failure;
  }
};

OutputFile::OutputFile() = default;

OutputFile::~OutputFile() { discard(); }

bool OutputFile::open(const std::string& path, std::string& error) {
  discard();
  auto state = std::make_unique<State>();
  state->name = path;
  const auto fail = [&](int errnum) {
    error = state->failure(errnum);
    if (state->fd >= 0) ::close(state->fd);
    if (!state->temporary.empty()) ::unlinkat(state->folder.get(), state->temporary.c_str(), 0);
    return false;
  };
  if (path.empty()) return fail(ENOENT);

  // The file the links lead to, a FIFO's or a device's too: the rule for shared folders holds
  // for every link of every output, and is named before the kernel, where it applies the same
  // rule, refuses without a reason.
  Destination to;
  std::string refusal;
  if (const int failure = walkOutputPath(path, to, refusal)) {
    if (refusal.empty()) return fail(failure);
    error = "cannot write " + path + ": " + refusal;
    return false;
  }
  // The last link as the kernel reads it: /proc's lead where their text does not (a pipe, a
  // deleted file).
  struct stat kernels {};
  if (to.linkFolder.get() >= 0 && ::fstatat(to.linkFolder.get(), to.linkName.c_str(), &kernels, 0) == 0 &&
      (!to.exists || kernels.st_dev != to.found.st_dev || kernels.st_ino != to.found.st_ino)) {
    if (S_ISREG(kernels.st_mode)) {
      error = "cannot write " + path + ": its links lead to a file that cannot be replaced by name";
      return false;
    }
    to.exists = true;
    to.found = kernels;
  } else {
    to.linkFolder.reset();
  }
  if (to.exists && S_ISDIR(to.found.st_mode)) {
    error = "cannot write " + path + ": it is a folder";
    return false;
  }
  if (to.exists && !S_ISREG(to.found.st_mode)) {
    // A FIFO or a device takes the bytes as they come; there is nothing to replace.
    state->fd = to.linkFolder.get() >= 0
                    ? ::openat(to.linkFolder.get(), to.linkName.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC)
                    : ::openat(to.folder.get(), to.name.c_str(), O_WRONLY | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC);
    if (state->fd < 0) return fail(errno);
    struct stat opened {};
    if (::fstat(state->fd, &opened) != 0) return fail(errno);
    if (S_ISREG(opened.st_mode)) {
      error = "cannot write " + path + ": it was replaced by a regular file while being opened";
      ::close(state->fd);
      return false;
    }
  } else {
    // The file the links lead to is replaced, in the folder opened on the way; the links stay.
    state->fd = makeTemporary(to.folder.get(), to.name, state->temporary);
    if (state->fd < 0) return fail(errno);
    state->folder = std::move(to.folder);
    state->target = to.name;
    state->mode = to.exists ? to.found.st_mode & 0777 : newOutputMode();
    state->keepOwner = to.exists;
    state->uid = to.found.st_uid;
    state->gid = to.found.st_gid;
  }
  if (!state->makeStream()) return fail(errno);
  m = std::move(state);
  error.clear();
  return true;
}

bool OutputFile::openStandardOutput(std::string& error) {
  discard();
  auto state = std::make_unique<State>();
  state->standardOutput = true;
  state->fd = STDOUT_FILENO;
  state->ownsFd = false;
  // What was printed before goes first.
  std::fflush(stdout);
  if (!state->makeStream()) {
    error = state->failure(errno);
    return false;
  }
  m = std::move(state);
  error.clear();
  return true;
}

std::FILE* OutputFile::stream() const { return m ? m->file : nullptr; }

std::ostream& OutputFile::text() {
  if (!m->text) {
    m->buffer = std::make_unique<OutputStreamBuffer>(m->file);
    m->text = std::make_unique<std::ostream>(m->buffer.get());
  }
  return *m->text;
}

bool OutputFile::restartable() const { return m && !m->temporary.empty(); }

bool OutputFile::restart() {
  if (!restartable() || std::fflush(m->file) != 0) return false;
  if (::ftruncate(m->fd, 0) != 0 || ::fseeko(m->file, 0, SEEK_SET) != 0) {
    if (m->writeError == 0) m->writeError = errno;
    return false;
  }
  return true;
}

bool OutputFile::commit(std::string& error) {
  if (!m || m->file == nullptr) {
    error = "cannot write: no output is open";
    return false;
  }
  if (m->text) m->text->flush();
  int failure = 0;
  if (std::fflush(m->file) != 0 || std::ferror(m->file) != 0) failure = m->writeError != 0 ? m->writeError : EIO;
  if (failure == 0 && !m->temporary.empty()) {
    // Owner first: a change of owner clears bits that fchmod then sets.
    if (m->keepOwner) keepOwnerAndGroup(m->fd, m->uid, m->gid);
    if (::fchmod(m->fd, m->mode) != 0 || ::fsync(m->fd) != 0) failure = errno;
  }
  const int closed = m->close();
  if (failure == 0) failure = closed;
  if (failure == 0 && !m->temporary.empty() &&
      ::renameat(m->folder.get(), m->temporary.c_str(), m->folder.get(), m->target.c_str()) != 0)
    failure = errno;
  if (failure != 0) {
    error = m->failure(failure);
    discard();
    return false;
  }
  if (!m->temporary.empty()) {
    // The rename is on disk once the folder is: a crash after it then keeps the new file.
    // Folders that cannot be synced (some file systems, one the user may not read) are
    // written through anyway.
    const Descriptor folder(::openat(m->folder.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() >= 0) (void)::fsync(folder.get());
  }
  m.reset();
  return true;
}

void OutputFile::discard() {
  if (!m) return;
  m->dropping = true;
  m->close();
  if (!m->temporary.empty()) ::unlinkat(m->folder.get(), m->temporary.c_str(), 0);
  m.reset();
}

bool OutputFile::write(std::string& error, const std::function<bool(OutputFile&)>& content) {
  if (!m || m->file == nullptr) {
    error = "cannot write: no output is open";
    return false;
  }
  error.clear();
  if (!content(*this)) {
    if (error.empty()) error = m->failure(m->writeError != 0 ? m->writeError : EIO);
    discard();
    return false;
  }
  return commit(error);
}

int openOutputPath(const std::string& path, int flags, mode_t mode, std::string& refusal) {
  refusal.clear();
  Destination to;
  if (const int failure = walkOutputPath(path, to, refusal, (flags & O_NOFOLLOW) == 0)) {
    errno = failure;
    return -1;
  }
  // Never through a link swapped in at the name since the walk.
  return ::openat(to.folder.get(), to.name.c_str(), flags | O_NOFOLLOW | O_CLOEXEC, mode);
}

bool writeOutputFile(const std::string& path, std::string& error, const std::function<bool(OutputFile&)>& content) {
  OutputFile output;
  return output.open(path, error) && output.write(error, content);
}

bool writeOutputFile(const std::string& path, const std::string& bytes, std::string& error) {
  return writeOutputFile(path, error, [&bytes](OutputFile& output) {
    return std::fwrite(bytes.data(), 1, bytes.size(), output.stream()) == bytes.size();
  });
}
