#pragma once
// What a record's declaration says of the item it files next: the kind its reader takes it
// as. The modules' record ports tell the filer (hostDeclareNextItem) before each item they
// write; the host's filers ignore it. A tool that damages records item by item learns from it
// which values each item must refuse, and which items count the entries that follow.
#include <cstdint>

enum class HostItemDeclaration : std::uint8_t {
  kInt16,   // a signed 16-bit value
  kUInt16,  // a 16-bit value, signed or unsigned
  kInt32,   // a signed 32-bit value (the Boolean writers' whole integer too)
  kUInt32,  // a 32-bit value, signed or unsigned
  kCount,   // a count of the entries that follow, each one item at least
  kReal,    // a real, or the coordinates of a point or vector
  kOther,   // texts, references, binary chunks
};
