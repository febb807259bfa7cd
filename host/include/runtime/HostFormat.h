#pragma once
#include <cstdarg>
#include <string>

#include "HostApi.h"

namespace host {

// The host's one printf: the original 32-bit Windows runtime's rules on top of glibc.
// - Exact decimal ties round away from zero in %f, %e and %g ("%.0f" of 2.5 is "3",
//   "%.2f" of 0.125 is "0.13"); every other value rounds to nearest as glibc does.
// - Integer sizes follow the original data model: no modifier and 'l' read 32 bits
//   (pass std::int32_t/std::uint32_t for %ld and %lx), 'h' short, 'hh' char, 'll' and
//   'I64' 64 bits, 'z' and 'I' size_t. 'L' on floating conversions means double.
// - %p prints the pointer's full width in uppercase hex without "0x"; %s of a null
//   pointer prints "(null)"; %n prints and consumes nothing; an unknown conversion is
//   copied as written. Exponents keep glibc's form (at least two digits).
HOST_API std::string formatV(const char* format, va_list args);
HOST_API std::string format(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace host
