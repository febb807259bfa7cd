#include "HostFormat.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "HostText.h"

namespace host {
namespace {

// Argument sizes as the original 32-bit runtime reads them.
enum class Size {
  Default,  // none, 'L', 'I32': int, or double for floating conversions
  Char,     // hh
  Short,    // h
  Long,     // l: 32 bits for integers, a wide character or string for c and s
  Int64,    // ll, I64, j
  Pointer,  // z, t, I: pointer width
  Wide,     // w
};

struct ConversionSpec {
  std::string flags;
  bool widthFromArgs = false;
  int width = -1;  // -1: none
  bool precisionFromArgs = false;
  int precision = -1;  // -1: none
  Size size = Size::Default;
  char conversion = 0;  // 0: the format ended inside a conversion
};

constexpr std::string_view kConversions = "diouxXcCsSpeEfFgGaAn%";

// Beyond this many decimals no double has an exact tie (the smallest subnormal has 1074),
// so longer precisions skip the search.
constexpr int kMaxTiePrecision = 1100;

int readNumber(const char*& p) {
  long long value = 0;
  while (*p >= '0' && *p <= '9') {
    value = std::min<long long>(value * 10 + (*p - '0'), INT_MAX);
    ++p;
  }
  return static_cast<int>(value);
}

// Parses what follows a '%'; answers the position after the conversion character.
const char* parseConversionSpec(const char* p, ConversionSpec& spec) {
  while (*p && std::strchr("-+ #0", *p)) spec.flags += *p++;
  if (*p == '*') {
    spec.widthFromArgs = true;
    ++p;
  } else if (*p >= '0' && *p <= '9') {
    spec.width = readNumber(p);
  }
  if (*p == '.') {
    ++p;
    if (*p == '*') {
      spec.precisionFromArgs = true;
      ++p;
    } else {
      spec.precision = readNumber(p);
    }
  }
  switch (*p) {
    case 'h':
      ++p;
      spec.size = Size::Short;
      if (*p == 'h') {
        ++p;
        spec.size = Size::Char;
      }
      break;
    case 'l':
      ++p;
      spec.size = Size::Long;
      if (*p == 'l') {
        ++p;
        spec.size = Size::Int64;
      }
      break;
    case 'I':
      ++p;
      if (p[0] == '6' && p[1] == '4') {
        p += 2;
        spec.size = Size::Int64;
      } else if (p[0] == '3' && p[1] == '2') {
        p += 2;
      } else {
        spec.size = Size::Pointer;
      }
      break;
    case 'j':
      ++p;
      spec.size = Size::Int64;
      break;
    case 'z':
    case 't':
      ++p;
      spec.size = Size::Pointer;
      break;
    case 'w':
      ++p;
      spec.size = Size::Wide;
      break;
    case 'L':
      ++p;
      break;
    default:
      break;
  }
  if (*p == '\0') return p;
  spec.conversion = *p;
  return p + 1;
}

bool hasFlag(const ConversionSpec& spec, char flag) { return spec.flags.find(flag) != std::string::npos; }
bool leftAligned(const ConversionSpec& spec) { return hasFlag(spec, '-'); }

std::string glibcConversionSpec(const ConversionSpec& spec, const char* lengthModifier) {
  std::string text = "%";
  text += spec.flags;
  if (spec.width >= 0) text += std::to_string(spec.width);
  if (spec.precision >= 0) {
    text += '.';
    text += std::to_string(spec.precision);
  }
  text += lengthModifier;
  text += spec.conversion;
  return text;
}

// Appends what glibc prints for one conversion, growing the result as needed.
template <typename T>
void appendFormatted(std::string& out, const std::string& glibc, T value) {
  char local[128];
  int length = std::snprintf(local, sizeof local, glibc.c_str(), value);
  if (length < 0) return;
  if (static_cast<std::size_t>(length) < sizeof local) {
    out.append(local, static_cast<std::size_t>(length));
    return;
  }
  std::size_t start = out.size();
  out.resize(start + static_cast<std::size_t>(length) + 1);
  std::snprintf(out.data() + start, static_cast<std::size_t>(length) + 1, glibc.c_str(), value);
  out.resize(start + static_cast<std::size_t>(length));
}

// Text conversions (s, c, p) pad with blanks themselves: glibc leaves flags other than
// '-' undefined there.
void appendPadded(std::string& out, std::string_view text, const ConversionSpec& spec) {
  std::size_t width = spec.width > 0 ? static_cast<std::size_t>(spec.width) : 0;
  std::size_t pad = width > text.size() ? width - text.size() : 0;
  if (!leftAligned(spec)) out.append(pad, ' ');
  out.append(text);
  if (leftAligned(spec)) out.append(pad, ' ');
}

// True when |value| lies exactly halfway between two neighbouring multiples of 10^-k
// (k may be negative: a tie left of the decimal point). With value = m * 2^e, m odd,
// 2 * value * 10^k = m * 5^k * 2^(e + 1 + k) is an odd integer exactly when
// e == -(k + 1) and, for negative k, 5^-k divides m.
// value = mantissa * 2^exponent with an odd mantissa; value finite and not zero.
std::uint64_t oddMantissa(double value, int& exponent) {
  int binaryExponent = 0;
  double fraction = std::frexp(std::fabs(value), &binaryExponent);
  auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
  int zeros = std::countr_zero(mantissa);
  exponent = binaryExponent - 53 + zeros;
  return mantissa >> zeros;
}

bool isDecimalTie(double value, int k) {
  if (!std::isfinite(value) || value == 0.0) return false;
  int e = 0;
  const std::uint64_t mantissa = oddMantissa(value, e);
  if (e != -(k + 1)) return false;
  if (k >= 0) return true;
  if (-k > 22) return false;  // 5^23 exceeds every 53-bit mantissa
  std::uint64_t power = 1;
  for (int i = 0; i < -k; ++i) power *= 5;
  return mantissa % power == 0;
}

// The decimal exponent of value's leading digit. Printed with at least as many digits as
// the precision that is checked, a tie cannot round up into the next power of ten here.
int decimalExponent(double value, int digits) {
  std::string text;
  appendFormatted(text, "%." + std::to_string(digits) + "e", value);
  std::size_t e = text.rfind('e');
  return e == std::string::npos ? 0 : std::atoi(text.c_str() + e + 1);
}

// digits * 10^-scale in fixed notation.
std::string fixedText(const std::string& digits, int scale, bool alternate) {
  std::size_t decimals = static_cast<std::size_t>(scale);
  std::string padded = digits;
  if (padded.size() <= decimals) padded.insert(0, decimals + 1 - padded.size(), '0');
  std::size_t units = padded.size() - decimals;
  std::string text = padded.substr(0, units);
  if (decimals > 0 || alternate) text += '.';
  return text + padded.substr(units);
}

// d.ddd * 10^exponent with glibc's exponent of at least two digits.
std::string exponentText(const std::string& digits, int exponent, bool alternate, bool upper) {
  std::string text(1, digits[0]);
  if (digits.size() > 1 || alternate) text += '.';
  text += digits.substr(1);
  char tail[16];
  std::snprintf(tail, sizeof tail, "%c%+03d", upper ? 'E' : 'e', exponent);
  return text + tail;
}

// %g drops trailing zeros of the fraction, and the point with them.
std::string withoutTrailingZeros(const std::string& text) {
  std::size_t point = text.find('.');
  if (point == std::string::npos) return text;
  std::size_t end = std::min(text.find_first_of("eE"), text.size());
  std::size_t keep = end;
  while (keep > point + 1 && text[keep - 1] == '0') --keep;
  if (keep == point + 1) keep = point;
  return text.substr(0, keep) + text.substr(end);
}

// The original runtime rounds exact decimal ties away from zero where glibc rounds them
// to even. For a tie, answers the unsigned text of the value rounded away: glibc's exact
// digits up to the tie's final 5, that 5 dropped and the rest rounded up.
bool roundTieAway(double value, const ConversionSpec& spec, std::string& text) {
  int precision = spec.precision < 0 ? 6 : spec.precision;
  if (!std::isfinite(value) || value == 0.0 || precision > kMaxTiePrecision) return false;
  char conversion = static_cast<char>(spec.conversion | 0x20);
  if (conversion == 'g' && precision == 0) precision = 1;
  double magnitude = std::fabs(value);
  // A tie can stand only at the decimal place k with k + 1 binary places (isDecimalTie):
  // nearly every value is ruled out here, before its decimal exponent is printed to 40 digits.
  int binaryPlaces = 0;
  oddMantissa(magnitude, binaryPlaces);
  const int tiePlace = -binaryPlaces - 1;
  if (conversion == 'f' && tiePlace != precision) return false;
  if (conversion != 'f') {
    const int needed = conversion == 'e' ? precision - tiePlace : precision - 1 - tiePlace;
    if (std::abs(needed - static_cast<int>(std::floor(std::log10(magnitude)))) > 1) return false;
  }
  int exponent = decimalExponent(magnitude, std::max(40, precision + 1));
  int decimals = precision;  // position of the last printed digit, in decimals
  if (conversion == 'e') decimals = precision - exponent;
  if (conversion == 'g') decimals = precision - 1 - exponent;
  if (!isDecimalTie(magnitude, decimals)) return false;

  std::string exact;
  appendFormatted(exact, "%." + std::to_string(exponent + decimals + 1) + "e", magnitude);
  std::size_t e = exact.find('e');
  if (e == std::string::npos || e == 0 || exact[e - 1] != '5' || std::atoi(exact.c_str() + e + 1) != exponent)
    return false;
  std::string digits;
  for (std::size_t i = 0; i + 1 < e; ++i)
    if (exact[i] != '.') digits += exact[i];
  std::size_t i = digits.size();
  while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
  bool carry = i == 0;
  if (carry) {
    digits.insert(digits.begin(), '1');
  } else {
    ++digits[i - 1];
  }

  bool alternate = hasFlag(spec, '#');
  bool upper = spec.conversion >= 'A' && spec.conversion <= 'Z';
  if (conversion == 'f') {
    text = fixedText(digits, decimals, alternate);
    return true;
  }
  if (carry) {  // 9.95 -> 10.0: one more power of ten, same number of digits
    ++exponent;
    digits.pop_back();
  }
  if (conversion == 'e') {
    text = exponentText(digits, exponent, alternate, upper);
  } else {
    bool fixed = exponent >= -4 && exponent < precision;
    text = fixed ? fixedText(digits, precision - 1 - exponent, alternate)
                 : exponentText(digits, exponent, alternate, upper);
    if (!alternate) text = withoutTrailingZeros(text);
  }
  return true;
}

// Sign, then padding to the width as printf pads numbers.
void appendNumber(std::string& out, bool negative, const std::string& digits, const ConversionSpec& spec) {
  std::string sign = negative ? "-" : hasFlag(spec, '+') ? "+" : hasFlag(spec, ' ') ? " " : "";
  std::size_t length = sign.size() + digits.size();
  std::size_t pad = spec.width > 0 && static_cast<std::size_t>(spec.width) > length
                        ? static_cast<std::size_t>(spec.width) - length
                        : 0;
  if (leftAligned(spec)) {
    out += sign + digits;
    out.append(pad, ' ');
  } else if (hasFlag(spec, '0')) {
    out += sign;
    out.append(pad, '0');
    out += digits;
  } else {
    out.append(pad, ' ');
    out += sign + digits;
  }
}

// Wide characters print in the single-byte code page, as the original runtime converts
// them.
std::string wideToCp1252(const wchar_t* text, std::size_t count) {
  std::string utf8;
  for (std::size_t i = 0; i < count; ++i) appendUtf8(utf8, static_cast<unsigned>(text[i]));
  return utf8ToCp1252(utf8);
}

bool wide(const ConversionSpec& spec) {
  return spec.conversion == 'S' || spec.conversion == 'C' || spec.size == Size::Long ||
         spec.size == Size::Wide;
}

void appendSigned(std::string& out, const ConversionSpec& spec, va_list* args) {
  long long value = 0;
  switch (spec.size) {
    case Size::Char: value = static_cast<signed char>(va_arg(*args, int)); break;
    case Size::Short: value = static_cast<short>(va_arg(*args, int)); break;
    case Size::Int64: value = va_arg(*args, long long); break;
    case Size::Pointer: value = va_arg(*args, std::ptrdiff_t); break;
    default: value = va_arg(*args, std::int32_t); break;
  }
  appendFormatted(out, glibcConversionSpec(spec, "ll"), value);
}

void appendUnsigned(std::string& out, const ConversionSpec& spec, va_list* args) {
  unsigned long long value = 0;
  switch (spec.size) {
    case Size::Char: value = static_cast<unsigned char>(va_arg(*args, unsigned)); break;
    case Size::Short: value = static_cast<unsigned short>(va_arg(*args, unsigned)); break;
    case Size::Int64: value = va_arg(*args, unsigned long long); break;
    case Size::Pointer: value = va_arg(*args, std::size_t); break;
    default: value = va_arg(*args, std::uint32_t); break;
  }
  appendFormatted(out, glibcConversionSpec(spec, "ll"), value);
}

void appendCharacter(std::string& out, const ConversionSpec& spec, va_list* args) {
  int value = va_arg(*args, int);
  if (wide(spec)) {
    wchar_t ch = static_cast<wchar_t>(value);
    appendPadded(out, wideToCp1252(&ch, 1), spec);
  } else {
    char ch = static_cast<char>(value);
    appendPadded(out, std::string_view(&ch, 1), spec);
  }
}

void appendString(std::string& out, const ConversionSpec& spec, va_list* args) {
  std::size_t limit = spec.precision >= 0 ? static_cast<std::size_t>(spec.precision) : SIZE_MAX;
  if (wide(spec)) {
    const wchar_t* text = va_arg(*args, const wchar_t*);
    if (text == nullptr) text = L"(null)";
    std::size_t count = 0;
    while (count < limit && text[count] != L'\0') ++count;
    appendPadded(out, wideToCp1252(text, count), spec);
  } else {
    const char* text = va_arg(*args, const char*);
    if (text == nullptr) text = "(null)";
    appendPadded(out, std::string_view(text, strnlen(text, limit)), spec);
  }
}

void appendPointer(std::string& out, const ConversionSpec& spec, va_list* args) {
  const void* pointer = va_arg(*args, const void*);
  char digits[2 * sizeof(void*) + 1];
  std::snprintf(digits, sizeof digits, "%0*llX", static_cast<int>(2 * sizeof(void*)),
                static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(pointer)));
  appendPadded(out, digits, spec);
}

void appendFloating(std::string& out, const ConversionSpec& spec, va_list* args) {
  double value = va_arg(*args, double);
  std::string tieText;
  if (spec.conversion != 'a' && spec.conversion != 'A' && roundTieAway(value, spec, tieText)) {
    appendNumber(out, std::signbit(value), tieText, spec);
  } else {
    appendFormatted(out, glibcConversionSpec(spec, ""), value);
  }
}

}  // namespace

std::string formatV(const char* format, va_list args) {
  std::string out;
  if (format == nullptr) return out;
  va_list copy;
  va_copy(copy, args);
  const char* p = format;
  while (*p) {
    if (*p != '%') {
      const char* next = std::strchr(p, '%');
      std::size_t count = next ? static_cast<std::size_t>(next - p) : std::strlen(p);
      out.append(p, count);
      p += count;
      continue;
    }
    const char* start = p;
    ConversionSpec spec;
    p = parseConversionSpec(p + 1, spec);
    if (spec.conversion == 0 || kConversions.find(spec.conversion) == std::string_view::npos) {
      out.append(start, static_cast<std::size_t>(p - start));
      continue;
    }
    if (spec.conversion == '%') {
      out += '%';
      continue;
    }
    if (spec.conversion == 'n') continue;
    if (spec.widthFromArgs) {
      int width = va_arg(copy, int);
      if (width < 0) {
        spec.flags += '-';
        width = width == INT_MIN ? INT_MAX : -width;
      }
      spec.width = width;
    }
    if (spec.precisionFromArgs) spec.precision = std::max(va_arg(copy, int), -1);
    switch (spec.conversion) {
      case 'd':
      case 'i':
        appendSigned(out, spec, &copy);
        break;
      case 'o':
      case 'u':
      case 'x':
      case 'X':
        appendUnsigned(out, spec, &copy);
        break;
      case 'c':
      case 'C':
        appendCharacter(out, spec, &copy);
        break;
      case 's':
      case 'S':
        appendString(out, spec, &copy);
        break;
      case 'p':
        appendPointer(out, spec, &copy);
        break;
      default:
        appendFloating(out, spec, &copy);
        break;
    }
  }
  va_end(copy);
  return out;
}

std::string format(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = formatV(format, args);
  va_end(args);
  return text;
}

}  // namespace host
