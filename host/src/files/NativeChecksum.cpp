// The checksum of the native format's records (NativeFileFormat.h): CRC-32 with the IEEE
// polynomial, as zip and PNG use it, taken of every record on each read and write.
#include <cstddef>
#include <cstdint>

#include "NativeFileFormat.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define HOST_CRC32_FOLDING 1
#include <immintrin.h>
#endif

namespace host::native {

namespace {

// Eight bytes a step (slice by 8).
struct Crc32Tables {
  std::uint32_t t[8][256];
  constexpr Crc32Tables() : t() {
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[0][n] = c;
    }
    for (std::uint32_t n = 0; n < 256; ++n)
      for (int s = 1; s < 8; ++s) t[s][n] = t[0][t[s - 1][n] & 0xFF] ^ (t[s - 1][n] >> 8);
  }
};
constexpr Crc32Tables kCrc32Tables{};

// The running register (not inverted at either end) over the bytes.
std::uint32_t crc32Tables(std::uint32_t c, const std::uint8_t* data, std::size_t size) {
  const auto& t = kCrc32Tables.t;
  for (; size >= 8; data += 8, size -= 8) {
    const std::uint32_t lo = c ^ (static_cast<std::uint32_t>(data[0]) | static_cast<std::uint32_t>(data[1]) << 8 |
                                  static_cast<std::uint32_t>(data[2]) << 16 | static_cast<std::uint32_t>(data[3]) << 24);
    c = t[7][lo & 0xFF] ^ t[6][(lo >> 8) & 0xFF] ^ t[5][(lo >> 16) & 0xFF] ^ t[4][lo >> 24] ^ t[3][data[4]] ^
        t[2][data[5]] ^ t[1][data[6]] ^ t[0][data[7]];
  }
  for (; size > 0; ++data, --size) c = t[0][(c ^ *data) & 0xFF] ^ (c >> 8);
  return c;
}

#ifdef HOST_CRC32_FOLDING
// Carry-less multiplication folds the bytes 64 at a time into four 128-bit lanes, the lanes
// into one, and a Barrett reduction takes that to the 32-bit register. The constants are
// powers of x modulo the polynomial P, bit-reflected as the register is: x^544 and x^480
// fold by 64 bytes, x^160 and x^96 by 16, x^64 folds 64 bits to 32; then P itself and
// floor(x^64 / P), both reflected.
#define HOST_FOLDING_TARGET __attribute__((target("pclmul,sse4.1")))

HOST_FOLDING_TARGET inline __m128i load(const std::uint8_t* at) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}

// A lane times x^k of its high half and x^j of its low half, plus the bytes k bits on.
HOST_FOLDING_TARGET inline __m128i fold(__m128i lane, __m128i by, __m128i next) {
  return _mm_xor_si128(_mm_xor_si128(_mm_clmulepi64_si128(lane, by, 0x00), _mm_clmulepi64_si128(lane, by, 0x11)),
                       next);
}

// size: a multiple of 16, at least 64.
HOST_FOLDING_TARGET std::uint32_t crc32Folding(std::uint32_t c, const std::uint8_t* data, std::size_t size) {
  const __m128i fold64 = _mm_set_epi64x(0x1c6e41596, 0x154442bd4);
  const __m128i fold16 = _mm_set_epi64x(0x0ccaa009e, 0x1751997d0);
  const __m128i fold8 = _mm_set_epi64x(0, 0x163cd6124);
  const __m128i barrett = _mm_set_epi64x(0x1f7011641, 0x1db710641);
  const __m128i low32 = _mm_set_epi32(0, ~0, 0, ~0);
  __m128i a = _mm_xor_si128(load(data), _mm_cvtsi32_si128(static_cast<int>(c)));
  __m128i b = load(data + 16), d = load(data + 32), e = load(data + 48);
  data += 64;
  size -= 64;
  for (; size >= 64; data += 64, size -= 64) {
    a = fold(a, fold64, load(data));
    b = fold(b, fold64, load(data + 16));
    d = fold(d, fold64, load(data + 32));
    e = fold(e, fold64, load(data + 48));
  }
  a = fold(a, fold16, b);
  a = fold(a, fold16, d);
  a = fold(a, fold16, e);
  for (; size >= 16; data += 16, size -= 16) a = fold(a, fold16, load(data));

  // 128 bits to 96, then to 64.
  a = _mm_xor_si128(_mm_clmulepi64_si128(a, fold16, 0x10), _mm_srli_si128(a, 8));
  a = _mm_xor_si128(_mm_clmulepi64_si128(_mm_and_si128(a, low32), fold8, 0x00), _mm_srli_si128(a, 4));
  // Barrett: the quotient from mu, then the remainder.
  __m128i q = _mm_clmulepi64_si128(_mm_and_si128(a, low32), barrett, 0x10);
  q = _mm_clmulepi64_si128(_mm_and_si128(q, low32), barrett, 0x00);
  return static_cast<std::uint32_t>(_mm_extract_epi32(_mm_xor_si128(a, q), 1));
}

const bool kCanFold = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
#endif

}  // namespace

std::uint32_t crc32(const std::uint8_t* data, std::size_t size) {
  std::uint32_t c = 0xFFFFFFFFu;
#ifdef HOST_CRC32_FOLDING
  if (size >= 64 && kCanFold) {
    const std::size_t folded = size & ~std::size_t{15};
    c = crc32Folding(c, data, folded);
    data += folded;
    size -= folded;
  }
#endif
  return crc32Tables(c, data, size) ^ 0xFFFFFFFFu;
}

}  // namespace host::native
