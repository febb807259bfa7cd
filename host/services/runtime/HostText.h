#pragma once
#include <string>
#include <string_view>

#include "HostApi.h"

namespace host {

// Texts are Windows-1252 bytes inside the system; UTF-8 only where they leave it (SVG,
// logs, UTF-8 streams).
// The five bytes Windows-1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) become the
// control characters of the same number, so the conversion back restores them.
HOST_API std::string cp1252ToUtf8(std::string_view text);
// Characters Windows-1252 cannot represent become '?'; bytes that are not valid UTF-8
// are taken as Windows-1252 bytes as they are.
HOST_API std::string utf8ToCp1252(std::string_view text);
// The Windows-1252 byte of one Unicode character; '?' for a character it cannot represent.
HOST_API char codePointToCp1252(unsigned codePoint);

}  // namespace host
