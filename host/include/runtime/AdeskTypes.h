#pragma once
#include <cstdint>

// The host's fixed-width types. Boolean is a 32-bit integer, not bool: code compares it
// with TRUE and FALSE and files it as an integer. The original platform's long is 32 bits.
namespace Adesk {
using Int8 = std::int8_t;
using Int16 = std::int16_t;
using Int32 = std::int32_t;
using Int64 = std::int64_t;
using UInt8 = std::uint8_t;
using UInt16 = std::uint16_t;
using UInt32 = std::uint32_t;
using UInt64 = std::uint64_t;
using Boolean = std::int32_t;
constexpr Boolean kFalse = 0;
constexpr Boolean kTrue = 1;
using IntPtr = std::intptr_t;
using UIntPtr = std::uintptr_t;
}  // namespace Adesk
