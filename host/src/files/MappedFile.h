// A file mapped read-only for the time of a read: its bytes are never copied.
#pragma once

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace host::files {

class MappedFile {
 public:
  explicit MappedFile(const std::string& path) : m_fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
    struct stat status {};
    if (m_fd < 0 || ::fstat(m_fd, &status) != 0) return;
    m_size = static_cast<std::size_t>(status.st_size);
    if (m_size == 0) {
      m_ok = true;
      return;
    }
    // Every byte is read: mapped at once, not page by page as the read first touches them.
    void* data = ::mmap(nullptr, m_size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, m_fd, 0);
    if (data == MAP_FAILED) return;
    ::madvise(data, m_size, MADV_SEQUENTIAL);
    m_data = static_cast<const char*>(data);
    m_ok = true;
  }
  ~MappedFile() {
    if (m_data != nullptr) ::munmap(const_cast<char*>(m_data), m_size);
    if (m_fd >= 0) ::close(m_fd);
  }
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  bool opened() const { return m_fd >= 0; }
  bool ok() const { return m_ok; }
  std::string_view text() const { return m_data != nullptr ? std::string_view(m_data, m_size) : std::string_view(); }

  const std::uint8_t* bytes() const { return reinterpret_cast<const std::uint8_t*>(m_data); }
  std::size_t size() const { return m_data != nullptr ? m_size : 0; }

 private:
  int m_fd;
  const char* m_data = nullptr;
  std::size_t m_size = 0;
  bool m_ok = false;
};


}  // namespace host::files
