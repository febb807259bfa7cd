// The one way outputs are written (OutputFile.h).
#include "OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <streambuf>
#include <string>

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

std::string folderOf(const std::string& path) {
  const std::string folder = std::filesystem::path(path).parent_path().string();
  return folder.empty() ? "." : folder;
}

// The rename is on disk once the folder is: a crash after it then keeps the new file.
// Folders that cannot be synced (some file systems) are written through anyway.
void syncFolderOf(const std::string& path) {
  const int fd = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  (void)::fsync(fd);
  ::close(fd);
}

// The rule the kernel applies where fs.protected_symlinks is set: a link in a sticky folder that
// everyone may write (/tmp) is followed only when it is the user's own or the folder's owner's,
// so that no other user of the folder can point the user's output at a file of the user's. The
// links of an output are followed here by name, where the kernel's rule would not apply. False
// with the reason for a link it refuses.
bool mayFollowLink(const std::string& link, const struct stat& linkStat, std::string& reason) {
  if (linkStat.st_uid == ::geteuid()) return true;
  struct stat folder {};
  if (::stat(folderOf(link).c_str(), &folder) != 0) {
    reason = "the folder of the symbolic link " + link + " cannot be checked: " + std::strerror(errno);
    return false;
  }
  if ((folder.st_mode & (S_ISVTX | S_IWOTH)) != (S_ISVTX | S_IWOTH) || folder.st_uid == linkStat.st_uid) return true;
  reason = "the symbolic link " + link + " lies in a sticky folder that everyone may write and belongs to user " +
           std::to_string(linkStat.st_uid) + ", neither you nor the folder's owner; it is not followed";
  return false;
}

// The file the links of path lead to, followed link by link as mayFollowLink allows. 0, or the
// errno of the failure; a link refused gives EACCES with its reason in refusal.
int followLinks(const std::string& path, std::string& target, std::string& refusal) {
  target = path;
  struct stat hop {};
  for (int hops = 0; ::lstat(target.c_str(), &hop) == 0 && S_ISLNK(hop.st_mode); ++hops) {
    if (hops == kOutputLinkHops) return ELOOP;
    if (!mayFollowLink(target, hop, refusal)) return EACCES;
    // /proc's links give no size.
    std::string link(static_cast<std::size_t>(hop.st_size > 0 ? hop.st_size : 4096) + 1, '\0');
    const ssize_t length = ::readlink(target.c_str(), link.data(), link.size());
    if (length < 0) return errno;
    link.resize(static_cast<std::size_t>(length));
    std::filesystem::path next(link);
    if (next.is_relative()) next = std::filesystem::path(target).parent_path() / next;
    target = next.string();
  }
  return 0;
}

}  // namespace

struct OutputFile::State {
  std::string name;       // as given, for the messages
  std::string target;     // the file the output's links lead to
  std::string temporary;  // empty when written in place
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
    if (!state->temporary.empty()) ::unlink(state->temporary.c_str());
    return false;
  };
  if (path.empty()) return fail(ENOENT);

  // The file the links lead to, a FIFO's or a device's too (which the kernel then opens by
  // its links): the rule for shared folders holds for every output, and is named before the
  // kernel, where it applies the same rule, refuses without a reason.
  std::string target, refusal;
  if (const int failure = followLinks(path, target, refusal)) {
    if (refusal.empty()) return fail(failure);
    error = "cannot write " + path + ": " + refusal;
    return false;
  }
  // What the output is, through its links.
  struct stat found {};
  const bool exists = ::stat(path.c_str(), &found) == 0;
  if (!exists && errno != ENOENT) return fail(errno);
  if (exists && S_ISDIR(found.st_mode)) {
    error = "cannot write " + path + ": it is a folder";
    return false;
  }
  if (exists && !S_ISREG(found.st_mode)) {
    // A FIFO or a device takes the bytes as they come; there is nothing to replace. The kernel
    // follows the links, /dev/stdout's among them.
    state->fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (state->fd < 0) return fail(errno);
    struct stat opened {};
    if (::fstat(state->fd, &opened) != 0) return fail(errno);
    if (S_ISREG(opened.st_mode)) {
      error = "cannot write " + path + ": it was replaced by a regular file while being opened";
      ::close(state->fd);
      return false;
    }
  } else {
    // The file the links lead to is replaced; the links stay.
    struct stat hop {};
    // A link the kernel reads otherwise than its text says (/proc's) is not followed by name.
    if (exists && (::lstat(target.c_str(), &hop) != 0 || hop.st_dev != found.st_dev || hop.st_ino != found.st_ino)) {
      error = "cannot write " + path + ": its links lead to a file that cannot be replaced by name";
      return false;
    }
    state->target = target;
    std::string base = std::filesystem::path(target).filename().string();
    if (base.size() > kOutputNameKept) base.resize(kOutputNameKept);
    std::string temporary = folderOf(target) + "/." + base + ".XXXXXX";
    // Exclusive and at random: never an existing file, never through a link.
    state->fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (state->fd < 0) return fail(errno);
    state->temporary = temporary;
    state->mode = exists ? found.st_mode & 0777 : newOutputMode();
    state->keepOwner = exists;
    state->uid = found.st_uid;
    state->gid = found.st_gid;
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
  if (failure == 0 && !m->temporary.empty() && std::rename(m->temporary.c_str(), m->target.c_str()) != 0)
    failure = errno;
  if (failure != 0) {
    error = m->failure(failure);
    discard();
    return false;
  }
  if (!m->temporary.empty()) syncFolderOf(m->target);
  m.reset();
  return true;
}

void OutputFile::discard() {
  if (!m) return;
  m->dropping = true;
  m->close();
  if (!m->temporary.empty()) ::unlink(m->temporary.c_str());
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

bool writeOutputFile(const std::string& path, std::string& error, const std::function<bool(OutputFile&)>& content) {
  OutputFile output;
  return output.open(path, error) && output.write(error, content);
}

bool writeOutputFile(const std::string& path, const std::string& bytes, std::string& error) {
  return writeOutputFile(path, error, [&bytes](OutputFile& output) {
    return std::fwrite(bytes.data(), 1, bytes.size(), output.stream()) == bytes.size();
  });
}
