/*
 * Prints formatted text through the host command line and wraps malloc and free.
 */
#include "AcUt.h"

#include <cstdarg>
#include <cstdlib>

#include "HostCommandLine.h"
#include "HostFormat.h"

int acutPrintf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = host::formatV(format ? format : "", args);
  va_end(args);
  host::CommandLine::write(text);
  return static_cast<int>(text.size());
}

// Asks for at least one byte, so null means failure, not size zero.
void* acad_malloc(std::size_t size) { return std::malloc(size ? size : 1); }

void acad_free(void* memory) { std::free(memory); }
