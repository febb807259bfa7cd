#pragma once
#include <version>

#if defined(__cpp_lib_source_location)
#include <source_location>
using TRV_SourceSite = std::source_location;
#else
// The call site of a check, for compilers whose library lacks std::source_location (clang 14
// with libstdc++): the same three fields, taken from the builtins where the caller stands.
struct TRV_SourceSite {
  static constexpr TRV_SourceSite current(const char* file = __builtin_FILE(), unsigned line = __builtin_LINE(),
                                          unsigned column = __builtin_COLUMN()) noexcept {
    TRV_SourceSite site;
    site.m_file = file;
    site.m_line = line;
    site.m_column = column;
    return site;
  }
  constexpr const char* file_name() const noexcept { return m_file; }
  constexpr unsigned line() const noexcept { return m_line; }
  constexpr unsigned column() const noexcept { return m_column; }

 private:
  const char* m_file = "";
  unsigned m_line = 0;
  unsigned m_column = 0;
};
#endif
