/*
 * Checks a printf-style formatter against tables of expected texts. Each CASE entry calls fmt,
 * which passes its variable arguments to host::formatV, and keeps the result next to the expected
 * text and the source of the call; expectAll then compares the pairs. The tables cover rounding,
 * integer widths, texts and pointers, and conversions the formatter does not support. The last
 * test calls host::format directly, for long output and embedded zero bytes.
 */
#include "HostFormat.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <string>

namespace {

// Unchecked entry: host::format's printf attribute assumes glibc's 64-bit long, while
// the original data model passes 32-bit values to %ld and %lx.
std::string fmt(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = host::formatV(format, args);
  va_end(args);
  return text;
}

// actual is filled in when the entry is built, so every call of a table has run before expectAll
// compares the first pair.
struct FormatCase {
  const char* format;
  std::string expected;
  std::string actual;
};

// The # operator keeps the arguments as written, so a failure of CASE("3", "%.0f", 2.5) reports
// both "%.0f" and 2.5.
#define CASE(expected, ...) \
  FormatCase { #__VA_ARGS__, expected, fmt(__VA_ARGS__) }

// EXPECT rather than ASSERT, so one wrong entry does not hide the ones after it.
void expectAll(std::initializer_list<FormatCase> cases) {
  for (const FormatCase& c : cases) EXPECT_EQ(c.expected, c.actual) << "format(" << c.format << ")";
}

// These values lie exactly halfway in binary too: 2.5 gives 3 and 0.125 gives 0.13, where rounding
// half to even would give 2 and 0.12. For %g and %e the rounding can add a digit: 9.5 at one digit
// becomes 10, whose exponent 1 is not below the precision 1, so %g switches to 1e+01.
TEST(HostFormatTest, ExactDecimalTiesRoundAwayFromZero) {
  expectAll({
      CASE("3", "%.0f", 2.5),
      CASE("1", "%.0f", 0.5),
      CASE("-3", "%.0f", -2.5),
      CASE("0.13", "%.2f", 0.125),
      CASE("-0.13", "%.2f", -0.125),
      CASE("0.3", "%.1f", 0.25),
      CASE("0.63", "%.2f", 0.625),
      CASE("4503599627370495", "%.0f", 4503599627370494.5),
      CASE("6372381070845.6563", "%.4f", 6372381070845.65625),  // ulp larger than 10^-4
      CASE("1292198800036475.3", "%.1f", 1292198800036475.25),
      CASE("+3", "%+.0f", 2.5),
      CASE("     0.3", "%8.1f", 0.25),
      CASE("0.3     |", "%-8.1f|", 0.25),
      CASE("00003", "%05.0f", 2.5),
      CASE("3.", "%#.0f", 2.5),
      CASE("2.500000", "%f", 2.5),
      CASE("1.13e+00", "%.2e", 1.125),
      CASE("-1.13E+00", "%.2E", -1.125),
      CASE("2.3e+03", "%.1e", 2250.0),
      CASE("3e+02", "%.0e", 250.0),
      CASE("0.13", "%.2g", 0.125),
      CASE("3", "%.1g", 2.5),
      CASE("3", "%.0g", 2.5),
      CASE("2.3E+03", "%.2G", 2250.0),
      CASE("1.063", "%.4g", 1.0625),
      CASE("3.", "%#.1g", 2.5),
      CASE("-00003", "%06.0f", -2.5),
      CASE(" 3", "% .0f", 2.5),
      CASE("0.125", "%g", 0.125),
      CASE("1.3", "%.*f", 1, 1.25),
      CASE("9", "%.1g", 8.5),  // ties below and at a power of ten
      CASE("9e+00", "%.0e", 8.5),
      CASE("1e+01", "%.1g", 9.5),
      CASE("1e+02", "%.0e", 95.0),
      CASE("0.0001", "%.1g", 0.00009765625),  // 2^-10: a tie only at its own last place
  });
}

// The stored double decides, not the decimal in the source: 2.675 is held slightly below the tie
// and gives 2.67. 0.49999999999999994 rules out adding 0.5 and cutting off, since that sum rounds
// to 1.0. A negative value that rounds to zero keeps its sign, as in "-0".
TEST(HostFormatTest, OtherValuesRoundToNearest) {
  expectAll({
      CASE("1.00", "%.2f", 1.005),  // 1.00499999999999989...
      CASE("2.67", "%.2f", 2.675),
      CASE("0.1", "%.1f", 0.15),
      CASE("0.5", "%.1f", 0.45),  // 0.45000000000000001...
      CASE("2", "%.0f", std::nextafter(2.5, 0.0)),
      CASE("3", "%.0f", std::nextafter(2.5, 3.0)),
      CASE("0", "%.0f", 0.49999999999999994),
      CASE("0.13", "%.2f", 0.1251),
      CASE("0.12", "%.2f", 0.1249),
      CASE("1.2e+03", "%.1e", 1249.0),
      CASE("0.000", "%.3f", 0.0),
      CASE("-0", "%.0f", -0.25),
      CASE("inf", "%.0f", HUGE_VAL),
  });
}

// A star takes an int from the argument list just before the value it applies to: in "%.0f+%.*f"
// the 2 stands between 12.0 and 3.456. %g leaves fixed notation below an exponent of -4, so
// 0.00001 prints as 1e-05.
TEST(HostFormatTest, FloatingFormatsOfTheDrawingTexts) {
  expectAll({
      CASE("  0.00", "%6.2f", 0.0),
      CASE(" 20.00", "%6.2f", 20.0),
      CASE("85", "%g", 0.85 * 100),
      CASE("1e-05", "%g", 0.00001),
      CASE("1.23e+06", "%.3g", 1234567.0),
      CASE("0.33333333", "%.8g", 1.0 / 3.0),
      CASE("12345.679", "%.8g", 12345.6789),
      CASE("3.14", "%0.2f", 3.14159),
      CASE("0.333333333333", "%.12f", 1.0 / 3.0),
      CASE("1.500000", "%3f", 1.5),
      CASE("2.500000", "%Lf", 2.5),  // long double is double on the original platform
      CASE("X: 1.000000 Y: -2.500000 Z: 0.000000", "X: %f Y: %f Z: %f", 1.0, -2.5, 0.0),
      CASE("12+3.46", "%.0f+%.*f", 12.0, 2, 3.456),
      CASE("  3.142", "%*.*f", 7, 3, 3.14159),
      CASE("2.500000", "%.*f", -1, 2.5),  // a negative precision counts as none
      CASE("100000000000000000000", "%.0f", 1e20),
  });
}

// %ld and %lx read 32 bits, which is why their arguments are cast to int32_t; %lld, %I64u and %zu
// read 64. Short forms cut the value down first: 70000 - 65536 = 4464 for %hd, and 200 - 256 = -56
// for %hhd. A negative star width means left alignment, so -4 pads 7 on the right.
TEST(HostFormatTest, IntegersFollowTheThirtyTwoBitDataModel) {
  expectAll({
      CASE("-2147483648", "%d", INT32_MIN),
      CASE("4294967295", "%u", 0xFFFFFFFFu),
      CASE("92f68ff4", "%08lx", static_cast<std::int32_t>(0x92F68FF4u)),
      CASE("0000001f", "%08lx", static_cast<std::int32_t>(0x1F)),
      CASE("      1f", "%8lx", static_cast<std::int32_t>(0x1F)),
      CASE("-5", "%ld", static_cast<std::int32_t>(-5)),
      CASE("ffffffff", "%lx", static_cast<std::int32_t>(-1)),
      CASE("ffffffff", "%x", -1),
      CASE("-5 x", "%ld %s", static_cast<std::int32_t>(-5), "x"),
      CASE("4464", "%hd", 70000),
      CASE("65535", "%hu", -1),
      CASE("-56", "%hhd", 200),
      CASE("-9223372036854775808", "%lld", LLONG_MIN),
      CASE("18446744073709551615", "%I64u", ULLONG_MAX),
      CASE("-7", "%I32d", -7),
      CASE("1099511627776", "%zu", static_cast<std::size_t>(1) << 40),
      CASE("ABC 0xabc 17", "%X %#x %o", 0xABCu, 0xABCu, 15u),
      CASE("    7|7    |00007|+7| 7", "%5d|%-5d|%05d|%+d|% d", 7, 7, 7, 7, 7),
      CASE("007", "%.3d", 7),
      CASE("7   |", "%*d|", -4, 7),
      CASE("<Entity name: 0x7ffe1234> ", "<Entity name: 0x%08lx> ", static_cast<std::int32_t>(0x7FFE1234)),
  });
}

// A null text prints as (null), and a precision cuts that too. %p writes 16 upper-case digits
// without a prefix; the 0x in the result comes from the format. Wide characters come out as single
// bytes, with U+20AC becoming 0x80 as in Windows-1252, while narrow bytes such as 0xF8 pass
// through unchanged.
TEST(HostFormatTest, TextsCharactersAndPointers) {
  const char* nullText = nullptr;
  expectAll({
      CASE("(null)", "%s", nullText),
      CASE("(nu", "%.3s", nullText),
      CASE("ab      |", "%-8s|", "ab"),
      CASE("      ab", "%8s", "ab"),
      CASE("ab   |", "%-*s|", 5, "ab"),
      CASE("ab", "%.2s", "abcdef"),
      CASE("\xF8 12 L\xE4nge", "%s %d %s", "\xF8", 12, "L\xE4nge"),
      CASE("A", "%c", 'A'),
      CASE("\xF8", "%c", static_cast<char>(0xF8)),
      CASE("  A", "%3c", 'A'),
      CASE("%", "%%"),
      CASE("100%", "%d%%", 100),
      CASE("%%c12", "%%%%c%.3g", 12.0),
      CASE("0x000000000012FF7C", "0x%p", reinterpret_cast<void*>(0x12FF7C)),
      CASE("Ma\xDF \x80 \xF8", "%ls %S %lc", L"Ma\u00DF", L"\u20AC", L'\u00F8'),
  });
}

// An unknown conversion is copied as it stands and leaves its argument for the next one, so in "%y
// %d" the 5 goes to %d. %n prints nothing and takes nothing. A format that ends inside a
// conversion keeps the unfinished part.
TEST(HostFormatTest, UnsupportedConversionsConsumeNoArgument) {
  expectAll({
      CASE("%y 5", "%y %d", 5),
      CASE("%-5y 5", "%-5y %d", 5),
      CASE("ab5", "a%nb%d", 5),
      CASE("abc%", "abc%"),
      CASE("abc%5", "abc%5"),
  });
}

TEST(HostFormatTest, OutputGrowsAndKeepsEmbeddedZeros) {
  std::string longText(1000, 'x');
  EXPECT_EQ("[" + longText + "]", host::format("[%s]", longText.c_str()));
  // One digit, the point and 300 decimals make 302 characters.
  EXPECT_EQ(302u, host::format("%.300f", 1.0).size());
  // The length 3 is needed because a std::string built from the literal alone would stop at the
  // zero byte.
  EXPECT_EQ(std::string("a\0b", 3), host::format("a%cb", 0));
  EXPECT_EQ("", host::format("%s", ""));
}

}  // namespace
