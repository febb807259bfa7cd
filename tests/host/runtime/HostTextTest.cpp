#include "HostText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(HostTextTest, EveryWindows1252ByteSurvivesTheRoundTrip) {
  std::string all;
  for (int byte = 1; byte < 256; ++byte) all += static_cast<char>(byte);
  std::string utf8 = host::cp1252ToUtf8(all);
  EXPECT_EQ(all, host::utf8ToCp1252(utf8));
}

TEST(HostTextTest, ConvertsTheCodePageBothWays) {
  struct Case {
    const char* cp1252;
    const char* utf8;
  } cases[] = {
      {"\xF8 12", "\xC3\xB8 12"},               // ø, the diameter sign
      {"\xD8", "\xC3\x98"},                     // Ø
      {"L\xE4nge H\xF6he", "L\xC3\xA4nge H\xC3\xB6he"},
      {"\x80", "\xE2\x82\xAC"},                 // €
      {"\x96\x9F", "\xE2\x80\x93\xC5\xB8"},     // en dash, Ÿ
      {"\x81", "\xC2\x81"},                     // undefined byte keeps its number
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.utf8, host::cp1252ToUtf8(c.cp1252));
    EXPECT_EQ(c.cp1252, host::utf8ToCp1252(c.utf8));
  }
}

TEST(HostTextTest, UnrepresentableAndInvalidUtf8) {
  struct Case {
    const char* utf8;
    const char* cp1252;
  } cases[] = {
      {"a\xE4\xB8\xAD" "b", "a?b"},             // CJK character
      {"\xF0\x9F\x98\x80", "?"},                // outside the basic plane
      {"\xC2\x80", "?"},                        // a C1 control Windows-1252 does not have
      {"\xF8" "12", "\xF8" "12"},               // a stray Windows-1252 byte stays
      {"x\xC3", "x\xC3"},                       // truncated sequence
      {"\xC0\xAF", "\xC0\xAF"},                 // overlong form
      {"\xED\xA0\x80", "\xED\xA0\x80"},         // encoded surrogate
      {"\xE4" "a\xC3\xA4", "\xE4" "a\xE4"},     // mixed: raw byte, then UTF-8
  };
  for (const Case& c : cases) EXPECT_EQ(c.cp1252, host::utf8ToCp1252(c.utf8)) << c.utf8;
}

// Characters Windows-1252 lacks are held as "\U+XXXX" (UTF-16 units, upper-case digits) and
// shown as themselves; the ones it has are its bytes.
TEST(HostTextTest, CharactersOutsideTheCodePageAreHeldAsEscapes) {
  struct Case {
    const char* utf8;
    const char* host;
  } cases[] = {
      {"\xC3\xA4\xC3\x9F \xC3\x98", "\xE4\xDF \xD8"},                        // in the code page
      {"\xCE\xB1\xC5\x82", "\\U+03B1\\U+0142"},                               // Greek alpha, Polish l
      {"\xE2\x8C\x80" "12", "\\U+2300" "12"},                                 // diameter sign
      {"\xF0\x9F\x98\x80", "\\U+D83D\\U+DE00"},                               // beyond the basic plane
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.host, host::utf8ToHostText(c.utf8)) << c.utf8;
    EXPECT_EQ(c.utf8, host::cp1252ToUtf8(c.host)) << c.host;
  }
  EXPECT_EQ("x\xC3", host::utf8ToHostText("x\xC3"));  // invalid UTF-8 stays as bytes
  // Lower-case digits (as some writers give them) read the same; malformed escapes stay text.
  EXPECT_EQ("\xCE\xB1", host::cp1252ToUtf8("\\U+03b1"));
  EXPECT_EQ("\\U+03G1 \\U+12 \\u+03B1", host::cp1252ToUtf8("\\U+03G1 \\U+12 \\u+03B1"));
  EXPECT_EQ("\xEF\xBF\xBD" "a", host::cp1252ToUtf8("\\U+D83Da"));  // a lone surrogate
  unsigned codePoint = 0;
  EXPECT_EQ(host::unicodeEscapeAt("a\\U+D83D\\U+DE00", 1, codePoint), 14u);
  EXPECT_EQ(codePoint, 0x1F600u);
  EXPECT_EQ(host::unicodeEscapeAt("a\\U+03B1", 0, codePoint), 0u);
}

// What a message quotes of a file: controls (C0, DEL, the code page's undefined bytes, which
// are C1 controls in UTF-8, and "\U+XXXX" of a control) escaped, quotes closed, long texts cut
// with their length, an escape never cut in two; the rest, umlauts and escapes of letters
// included, as it is.
TEST(HostTextTest, QuotedTextsShowNoControlAndEndVisibly) {
  struct Case {
    std::string text;
    std::size_t limit;
    bool bytes;
    const char* quoted;
  } cases[] = {
      {"Stra\xDF" "e \\U+03B1", 40, false, "\"Stra\xDF" "e \\U+03B1\""},
      {"\x1b[31m\x7f\x07", 40, false, "\"\\x1b[31m\\x7f\\x07\""},
      {"a\x81\x8D\x8F\x90\x9D\x9B", 40, false, "\"a\\x81\\x8d\\x8f\\x90\\x9d\x9B\""},
      {"\\U+001B[2J\\U+009b\\U+0000", 40, false, "\"\\u001b[2J\\u009b\\U+0000\""},
      {"say \"hi\"", 40, false, "\"say \\\"hi\\\"\""},
      // A backslash of the text is no escape of the quote: x\ and a\"b end where they do.
      {"x\\", 40, false, "\"x\\\\\""},
      {"a\\\"b", 40, false, "\"a\\\\\\\"b\""},
      {std::string(100, 'x'), 10, false, "\"xxxxxxxxxx\"... (100 bytes)"},
      {"abcdefgh\\U+03B1", 10, false, "\"abcdefgh\"... (15 bytes)"},
      {"12\xFF\xE9\x1b", 40, true, "\"12\\xff\\xe9\\x1b\""},
      {"", 40, false, "\"\""},
  };
  for (const Case& c : cases) EXPECT_EQ(host::quotedText(c.text, c.limit, c.bytes), c.quoted) << c.text;
  EXPECT_EQ(host::escapedText("WOB\x1b" "BLE \"x\" \\U+0085"), "WOB\\x1bBLE \"x\" \\u0085");
  // Text laid out in lines keeps its line ends and tabs; a carriage return is escaped still.
  EXPECT_EQ(host::escapedText("a\n\tb\r\x1b", true), "a\n\tb\\x0d\\x1b");
  EXPECT_EQ(host::escapedText("a\n\tb"), "a\\x0a\\x09b");
  // A path's UTF-8: C0, DEL and C1 escaped, a byte of no character escaped, letters kept.
  EXPECT_EQ(host::escapedUtf8("p\x1b\xC3\xA9\xC2\x9B\x9b\x7f\xE2\x82\xAC"), "p\\x1b\xC3\xA9\\u009b\\x9b\\x7f\xE2\x82\xAC");
}

// A text's own backslash is shown doubled wherever its controls are escaped, so that the four
// characters \x1b never pass for an escaped ESC; a message composed of shown texts keeps its
// backslashes, the escapes of those texts, and has only raw controls escaped.
TEST(HostTextTest, ABackslashIsShownDoubledWhereControlsAreEscaped) {
  const struct {
    std::string shown;
    const char* expected;
  } cases[] = {
      {host::escapedText("\\x1b\x1b"), "\\\\x1b\\x1b"},
      {host::escapedText("a\\\nb", true), "a\\\\\nb"},
      {host::escapedText("\\U+005C\\U+03B1"), "\\\\\\U+03B1"},  // an escaped backslash too; a letter's escape stays
      {host::quotedText("\\U+0022\\U+005C"), "\"\\\"\\\\\""},
      {host::escapedUtf8("C:\\dir\x1b\xC3\xA9"), "C:\\\\dir\\x1b\xC3\xA9"},
      {host::escapedMessage("name \"a\\\\b\" \x1b\\U+009B"), "name \"a\\\\b\" \\x1b\\u009b"},
      {host::escapedMessage("p\\q \xC2\x9B\n", true), "p\\q \\u009b\\x0a"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.shown, c.expected);
}

}  // namespace
