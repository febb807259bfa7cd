#pragma once
#include <cstddef>

#include "HostApi.h"

// Prints on the host's command line (see HostCommandLine.h), formatted by the host's
// printf routine (HostFormat.h). Answers the number of characters written.
HOST_API int acutPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Memory that the host hands to a caller, and the caller gives back.
HOST_API void* acad_malloc(std::size_t size);
HOST_API void acad_free(void* memory);

struct resbuf;
// A new node of the type with a cleared value; freed with acutRelRb.
HOST_API resbuf* acutNewRb(int restype);
// Frees a whole chain with its texts and chunks; answers RTNORM.
HOST_API int acutRelRb(resbuf* chain);
