#include "HostText.h"

#include <cstdint>

namespace host {
namespace {

// Code points of the bytes 0x80-0x9F; the five bytes Windows-1252 leaves undefined keep
// their own number.
constexpr std::uint16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  //
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  //
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  //
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

std::uint32_t codePointOf(unsigned char byte) {
  return byte >= 0x80 && byte < 0xA0 ? kHighControls[byte - 0x80] : byte;
}

// False when Windows-1252 has no byte for the character.
bool byteOf(std::uint32_t codePoint, char& byte) {
  if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF)) {
    byte = static_cast<char>(codePoint);
    return true;
  }
  for (int i = 0; i < 32; ++i) {
    if (kHighControls[i] != codePoint) continue;
    byte = static_cast<char>(0x80 + i);
    return true;
  }
  return false;
}

char byteOf(std::uint32_t codePoint) {
  char byte = '?';
  return byteOf(codePoint, byte) ? byte : '?';
}

// The UTF-16 unit of a "\U+XXXX" at text[i]; false when none starts there.
bool escapedUnit(std::string_view text, std::size_t i, std::uint32_t& unit) {
  if (i + 7 > text.size() || text.compare(i, 3, "\\U+") != 0) return false;
  unit = 0;
  for (std::size_t k = i + 3; k < i + 7; ++k) {
    const char c = text[k];
    int digit = -1;
    if (c >= '0' && c <= '9') digit = c - '0';
    else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    if (digit < 0) return false;
    unit = unit * 16 + static_cast<std::uint32_t>(digit);
  }
  return true;
}

// The character of the escape (or escaped surrogate pair) at text[i], and the bytes it
// takes; a lone surrogate or a null character is the replacement character.
std::size_t readEscape(std::string_view text, std::size_t i, std::uint32_t& codePoint) {
  if (!escapedUnit(text, i, codePoint)) return 0;
  std::uint32_t low = 0;
  if (codePoint >= 0xD800 && codePoint <= 0xDBFF && escapedUnit(text, i + 7, low) && low >= 0xDC00 && low <= 0xDFFF) {
    codePoint = 0x10000 + ((codePoint - 0xD800) << 10) + (low - 0xDC00);
    return 14;
  }
  if (codePoint == 0 || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) codePoint = 0xFFFD;
  return 7;
}

void appendEscape(std::string& out, std::uint32_t codePoint) {
  static const char kDigits[] = "0123456789ABCDEF";
  const auto unit = [&](std::uint32_t value) {
    out += "\\U+";
    for (int shift = 12; shift >= 0; shift -= 4) out += kDigits[(value >> shift) & 0xF];
  };
  if (codePoint < 0x10000) {
    unit(codePoint);
    return;
  }
  unit(0xD800 + ((codePoint - 0x10000) >> 10));
  unit(0xDC00 + ((codePoint - 0x10000) & 0x3FF));
}

}  // namespace

std::size_t decodeUtf8(std::string_view text, std::size_t i, std::uint32_t& codePoint) {
  auto byte = static_cast<unsigned char>(text[i]);
  std::size_t length = 0;
  std::uint32_t minimum = 0;
  if (byte >= 0xC2 && byte <= 0xDF) {
    length = 2, minimum = 0x80, codePoint = byte & 0x1F;
  } else if (byte >= 0xE0 && byte <= 0xEF) {
    length = 3, minimum = 0x800, codePoint = byte & 0x0F;
  } else if (byte >= 0xF0 && byte <= 0xF4) {
    length = 4, minimum = 0x10000, codePoint = byte & 0x07;
  } else {
    return 0;
  }
  if (i + length > text.size()) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    auto next = static_cast<unsigned char>(text[i + k]);
    if ((next & 0xC0) != 0x80) return 0;
    codePoint = (codePoint << 6) | (next & 0x3F);
  }
  if (codePoint < minimum || codePoint > 0x10FFFF) return 0;
  if (codePoint >= 0xD800 && codePoint <= 0xDFFF) return 0;
  return length;
}

namespace {

// What a terminal takes for a control: C0, DEL and C1.
bool isControl(std::uint32_t codePoint) { return codePoint < 0x20 || (codePoint >= 0x7F && codePoint <= 0x9F); }

// The bytes of the character at text[i]: a "\U+XXXX" escape (or pair) whole, else one byte.
std::size_t characterLength(std::string_view text, std::size_t i) {
  std::uint32_t codePoint = 0;
  const std::size_t escape = text[i] == '\\' ? readEscape(text, i, codePoint) : 0;
  return escape == 0 ? 1 : escape;
}

// Appends lead and the value's two low hexadecimal digits (\x1b, \u009b).
void appendHex(std::string& out, const char* lead, std::uint32_t value) {
  static const char kDigits[] = "0123456789abcdef";
  out += lead;
  out += kDigits[(value >> 4) & 0xF];
  out += kDigits[value & 0xF];
}

// How the terminal is shown a text. A text's own backslash is shown as \\, so that no text can
// pass for an escape (the four characters \x1b for an escaped ESC); a message composed of texts
// shown already keeps its backslashes, which are the escapes of those texts, and has only the
// controls that reached it raw escaped.
struct Shown {
  bool quoted = false;    // in quotes: a quote inside escaped, so that the quote ends where the text does
  bool bytes = false;     // every byte outside printable ASCII escaped
  bool lines = false;     // line ends and tabs left as they are (text laid out in lines by its writer)
  bool utf8 = false;      // UTF-8 rather than the host's form
  bool composed = false;  // a message whose texts are shown already
};

// Appends the character at text[i] as the terminal is shown it; answers the bytes it took.
// The one escaping of text for the terminal: every function below goes through it.
std::size_t appendShown(std::string& out, std::string_view text, std::size_t i, Shown how) {
  const auto byte = static_cast<unsigned char>(text[i]);
  std::uint32_t codePoint = byte;
  std::size_t length = 1;
  if (how.utf8 && byte >= 0x80) {
    length = decodeUtf8(text, i, codePoint);
    if (length == 0) {  // no character: the byte
      appendHex(out, "\\x", byte);
      return 1;
    }
  } else if (!how.utf8) {
    std::uint32_t escaped = 0;
    if (const std::size_t escape = byte == '\\' ? readEscape(text, i, escaped) : 0) {
      // Shown as it is, it would become the control itself where the text leaves as UTF-8.
      if (isControl(escaped)) appendHex(out, "\\u00", escaped);
      else if (escaped == '\\' && !how.composed) out += "\\\\";
      else if (escaped == '"' && how.quoted) out += "\\\"";
      else out.append(text.substr(i, escape));
      return escape;
    }
    codePoint = codePointOf(byte);
  }
  if (how.lines && (byte == '\n' || byte == '\t')) out += static_cast<char>(byte);
  else if (isControl(codePoint) || (how.bytes && byte >= 0x80)) appendHex(out, length == 1 ? "\\x" : "\\u00", length == 1 ? byte : codePoint);
  else if ((byte == '\\' && !how.composed) || (byte == '"' && how.quoted)) (out += '\\') += static_cast<char>(byte);
  else out.append(text.substr(i, length));
  return length;
}

std::string shownWhole(std::string_view text, Shown how) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) i += appendShown(out, text, i, how);
  return out;
}

}  // namespace

std::string quotedText(std::string_view text, std::size_t limit, bool bytes) {
  std::string out = "\"";
  std::size_t i = 0;
  while (i < text.size() && i + characterLength(text, i) <= limit) i += appendShown(out, text, i, {true, bytes});
  out += '"';
  if (i < text.size()) out += "... (" + std::to_string(text.size()) + " bytes)";
  return out;
}

std::string escapedText(std::string_view text, bool keepLines) {
  return shownWhole(text, {.lines = keepLines});
}

std::string escapedUtf8(std::string_view text) { return shownWhole(text, {.utf8 = true}); }

std::string escapedMessage(std::string_view text, bool utf8, bool keepLines) {
  return shownWhole(text, {.lines = keepLines, .utf8 = utf8, .composed = true});
}

std::string cp1252ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    std::uint32_t c = 0;
    const std::size_t escape = text[i] == '\\' ? readEscape(text, i, c) : 0;
    if (escape == 0) c = codePointOf(static_cast<unsigned char>(text[i]));
    appendUtf8(out, c);
    i += escape == 0 ? 1 : escape;
  }
  return out;
}

std::string utf8ToHostText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    auto byte = static_cast<unsigned char>(text[i]);
    std::uint32_t codePoint = 0;
    const std::size_t length = byte < 0x80 ? 0 : decodeUtf8(text, i, codePoint);
    char shown = 0;
    if (length == 0) out += static_cast<char>(byte);  // ASCII, or a stray Windows-1252 byte
    else if (byteOf(codePoint, shown)) out += shown;
    else appendEscape(out, codePoint);
    i += length == 0 ? 1 : length;
  }
  return out;
}

char codePointToCp1252(unsigned codePoint) { return byteOf(codePoint); }

void appendUtf8(std::string& out, unsigned c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c >= 0xD800 && c <= 0xDFFF) {
    out += '?';
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x110000) {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += '?';
  }
}

std::size_t unicodeEscapeAt(std::string_view text, std::size_t i, unsigned& codePoint) {
  std::uint32_t c = 0;
  const std::size_t length = i < text.size() && text[i] == '\\' ? readEscape(text, i, c) : 0;
  codePoint = c;
  return length;
}

std::string utf8ToCp1252(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    auto byte = static_cast<unsigned char>(text[i]);
    std::uint32_t codePoint = 0;
    std::size_t length = byte < 0x80 ? 0 : decodeUtf8(text, i, codePoint);
    if (length == 0) {
      out += static_cast<char>(byte);  // ASCII, or a stray Windows-1252 byte
      ++i;
    } else {
      out += byteOf(codePoint);
      i += length;
    }
  }
  return out;
}

}  // namespace host
