#pragma once
// Helpers shared by dictionaries, symbol tables and block table records.
#include <cstddef>
#include <string>
#include <vector>

#include "AcDbObjectId.h"

// Record names and dictionary keys are compared without regard to ASCII case; other bytes
// (letters of the single-byte code page) compare as they are.
inline char hostFoldName(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// -1, 0 or 1 as a's upper-case form sorts before, with or after b's.
inline int hostCompareNames(const char* a, const char* b) {
  for (;; ++a, ++b) {
    const unsigned char ca = static_cast<unsigned char>(hostFoldName(*a));
    const unsigned char cb = static_cast<unsigned char>(hostFoldName(*b));
    if (ca != cb) return ca < cb ? -1 : 1;
    if (ca == 0) return 0;
  }
}

inline bool hostSameName(const char* a, const char* b) { return hostCompareNames(a, b) == 0; }

// An allocated copy that the caller frees with acad_free.
char* hostAllocatedCopy(const std::string& text);

// Walks a list of ids from an index in a direction (+1 or -1) to the first id whose object
// is live, or to the first id at all when erased ones are not skipped. Answers an index
// outside the list when there is none.
std::ptrdiff_t hostWalkIds(const std::vector<AcDbObjectId>& ids, std::ptrdiff_t from, int direction,
                           bool skipErased);
