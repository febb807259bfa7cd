/*
 * Checks a string class and an array of such strings against expected bytes, return values and
 * exceptions. Results are turned into std::string by their length, and non-ASCII characters are
 * written as single-byte escapes, so the text is judged byte by byte. Several tests carry one
 * object through a chain of edits, where the order of statements matters. Others build a table
 * whose results are computed while it is initialised and then compared in a loop.
 */
#include "CString.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

// Compared as std::string so that failures print the bytes.
std::string str(const CString& s) { return std::string(static_cast<const char*>(s), s.GetLength()); }

TEST(CStringTest, ConstructionKeepsEveryByte) {
  // The variable gives the null the type const char*, so that overload resolution picks the
  // constructor from text.
  const char* nullText = nullptr;
  EXPECT_EQ("", str(CString()));
  EXPECT_EQ("", str(CString(nullText)));
  EXPECT_EQ("HHH", str(CString('H', 3)));
  EXPECT_EQ("", str(CString('H', 0)));
  EXPECT_EQ("", str(CString('H', -2)));
  EXPECT_EQ("\xF8\xD8", str(CString("\xF8\xD8xyz", 2)));
  EXPECT_EQ("", str(CString("abc", -1)));
  CString umlauts("H\xF6he L\xE4nge \xD8 12");
  EXPECT_EQ(15, umlauts.GetLength());
  CString copy(umlauts);
  EXPECT_EQ(str(umlauts), str(copy));
  EXPECT_FALSE(copy.IsEmpty());
  copy.Empty();
  EXPECT_TRUE(copy.IsEmpty());
  // Emptying the copy must leave its source alone, whether or not the two shared their text until
  // then.
  EXPECT_EQ(15, umlauts.GetLength());
}

TEST(CStringTest, ConcatenationAndAssignment) {
  CString s("\xF8");
  s += "12";
  s += CString(" mm");
  s += '\xD8';
  // The literal is split because a hex escape swallows the hex digits after it: "\xF812" would be
  // one escape too large for a char.
  EXPECT_EQ("\xF8" "12 mm\xD8", str(s));
  EXPECT_EQ("a\xE4", str(CString("a") + '\xE4'));
  EXPECT_EQ("\xE4" "a", str('\xE4' + CString("a")));
  EXPECT_EQ("xyz", str("x" + CString("y") + "z"));
  EXPECT_EQ("yy", str(CString("y") + CString("y")));
  s = "new";
  EXPECT_EQ("new", str(s));
  s = 'c';
  EXPECT_EQ("c", str(s));
  s = static_cast<const char*>(s);  // self-assignment through the pointer
  EXPECT_EQ("c", str(s));
  // The argument points into the string being extended, so its bytes have to be taken before the
  // old text is moved or released.
  s += static_cast<const char*>(s);
  EXPECT_EQ("cc", str(s));
}

// A null right side counts as empty text. Bytes compare as unsigned: in "M\xFC" against "Mu", 0xFC
// is above 0x75 and gives 1, where signed chars would give -1.
TEST(CStringTest, ComparisonsAreByteWiseWithHighBytesAfterAscii) {
  struct Case {
    const char* left;
    const char* right;
    int sign;
  } cases[] = {
      {"a", "b", -1},   {"a", "a", 0},          {"a", "A", 1},    {"ab", "abc", -1},
      {"z", "\xF8", -1}, {"\xD8", "\xF8", -1},   {"\xE4", "z", 1}, {"", nullptr, 0},
      {"a", nullptr, 1}, {"M\xFC", "Mu", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.left) + " vs " + (c.right ? c.right : "null"));
    CString left(c.left);
    // Compare has to answer exactly -1, 0 or 1; a plain byte difference of the same sign would
    // fail here.
    EXPECT_EQ(c.sign, left.Compare(c.right));
    EXPECT_EQ(c.sign == 0, left == c.right);
    EXPECT_EQ(c.sign != 0, left != c.right);
    EXPECT_EQ(c.sign < 0, left < c.right);
    EXPECT_EQ(c.sign > 0, left > c.right);
    EXPECT_EQ(c.sign <= 0, left <= c.right);
    EXPECT_EQ(c.sign >= 0, left >= c.right);
    // With the operands swapped, the pointer is on the left: "right < left" must hold exactly
    // where "left > right" does.
    EXPECT_EQ(c.sign > 0, c.right < left);
    EXPECT_EQ(c.sign == 0, c.right == left);
    CString right(c.right);
    EXPECT_EQ(c.sign < 0, left < right);
    EXPECT_EQ(c.sign == 0, left == right);
  }

  std::map<CString, int> byName{{"\xF8" "10", 1}, {"Z", 2}, {"a", 3}, {"B", 4}};
  std::vector<std::string> order;
  for (const auto& [name, value] : byName) order.push_back(str(name));
  // The extra parentheses keep the commas in the braces from splitting the macro's arguments. The
  // keys start with 0x42, 0x5A, 0x61 and 0xF8, which is the order expected.
  EXPECT_EQ((std::vector<std::string>{"B", "Z", "a", "\xF8" "10"}), order);

  // Pairs compare their strings, not the addresses of their texts.
  const CString later("b"), earlier("a");
  // The second members are ordered the other way round, so the first members must decide the
  // result.
  EXPECT_TRUE(std::make_pair(earlier, CString("x")) < std::make_pair(later, CString("a")));
  EXPECT_TRUE(std::make_pair(later, CString("a")) > std::make_pair(earlier, CString("x")));
}

TEST(CStringTest, CompareNoCaseFoldsAsciiLettersOnly) {
  CString s("Stab\xC4");
  EXPECT_EQ(0, CString("ABC").CompareNoCase("abc"));
  EXPECT_EQ(0, s.CompareNoCase("sTAB\xC4"));
  EXPECT_NE(0, s.CompareNoCase("stab\xE4"));  // Ä and ä are different bytes
  // Byte-wise 'a' (0x61) lies above 'B' (0x42) and would give 1; folded, it is 'a' against 'b',
  // hence -1.
  EXPECT_EQ(-1, CString("a").CompareNoCase("B"));
  EXPECT_EQ(1, CString("abc").CompareNoCase("AB"));
  // '[' is 0x5B, between the two cases: below 'a' (0x61) but above 'A' (0x41), so folding to upper
  // case would turn the sign round.
  EXPECT_EQ(-1, CString("[").CompareNoCase("A"));  // compares as lower case, like _stricmp
}

TEST(CStringTest, IndexedAccess) {
  CString s("a\xF8" "c");
  EXPECT_EQ('\xF8', s[1]);
  EXPECT_EQ('c', s.GetAt(2));
  EXPECT_EQ('\0', s.GetAt(3));  // the terminator may be read
  EXPECT_THROW(s.GetAt(4), std::out_of_range);
  EXPECT_THROW(s.GetAt(-1), std::out_of_range);
  s.SetAt(0, '\xD8');
  EXPECT_EQ("\xD8\xF8" "c", str(s));
  // Writing is stricter than reading: index 3, the terminator of this three-byte text, can be read
  // but not set.
  EXPECT_THROW(s.SetAt(3, 'x'), std::out_of_range);
}

TEST(CStringTest, FindSearchesFromStartAndAnswersMinusOne) {
  // Twelve bytes: '.' at 2 and 10, '-' at 4, 0xF8 at 5, "10" at 6, '|' at 8 and 'b' at 11. A
  // search for "10" from 7 therefore misses, and FindOneOf("|-") gives 4, the earliest position in
  // the text, whatever the order of the set.
  CString s("12.5-\xF8" "10|a.b");
  struct Case {
    int expected;
    int actual;
    const char* what;
  } cases[] = {
      {2, s.Find('.'), "Find('.')"},
      {10, s.Find('.', 3), "Find('.', 3)"},
      {-1, s.Find('.', 11), "Find('.', 11)"},
      {-1, s.Find('b', 12), "Find('b', 12) at the end"},
      {-1, s.Find('.', 100), "Find('.', 100)"},
      {-1, s.Find('.', -1), "Find('.', -1)"},
      {5, s.Find('\xF8'), "Find(0xF8)"},
      {5, s.Find("\xF8" "10"), "Find(\"\\xF8 10\")"},
      {-1, s.Find("10", 7), "Find(\"10\", 7)"},
      {4, s.Find("-", 4), "Find(\"-\", 4)"},
      {-1, s.Find("x"), "Find(\"x\")"},
      {-1, s.Find("a", 13), "Find(\"a\", 13) beyond"},
      {11, s.Find("b", 11), "Find(\"b\", 11)"},
      {-1, s.Find(static_cast<const char*>(nullptr)), "Find(null)"},
      {10, s.ReverseFind('.'), "ReverseFind('.')"},
      {-1, s.ReverseFind(','), "ReverseFind(',')"},
      {4, s.FindOneOf("|-"), "FindOneOf(\"|-\")"},
      {-1, s.FindOneOf(""), "FindOneOf(\"\")"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.expected, c.actual) << c.what;
}

// A negative start becomes 0 without shortening the count, so Mid(-1, 2) is "ab". The INT_MAX rows
// demand that the count be limited by what remains after the start, since start plus count would
// overflow an int.
TEST(CStringTest, LeftRightMidClampOutOfRangeCounts) {
  CString s("ab\xF8" "de");
  struct Case {
    const char* expected;
    CString actual;
    const char* what;
  } cases[] = {
      {"ab", s.Left(2), "Left(2)"},
      {"", s.Left(-1), "Left(-1)"},
      {"ab\xF8" "de", s.Left(100), "Left(100)"},
      {"de", s.Right(2), "Right(2)"},
      {"", s.Right(-2), "Right(-2)"},
      {"ab\xF8" "de", s.Right(100), "Right(100)"},
      {"\xF8" "de", s.Mid(2), "Mid(2)"},
      {"ab\xF8" "de", s.Mid(-3), "Mid(-3)"},
      {"", s.Mid(5), "Mid(5)"},
      {"", s.Mid(10), "Mid(10)"},
      {"\xF8", s.Mid(2, 1), "Mid(2, 1)"},
      {"\xF8" "de", s.Mid(2, 100), "Mid(2, 100)"},
      {"", s.Mid(2, -1), "Mid(2, -1)"},
      {"ab", s.Mid(-1, 2), "Mid(-1, 2)"},
      {"b\xF8" "de", s.Mid(1, INT_MAX), "Mid(1, INT_MAX)"},
      {"", s.Mid(INT_MAX, INT_MAX), "Mid(INT_MAX, INT_MAX)"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.expected, str(c.actual)) << c.what;
}

// A string argument is a set of characters, not a suffix: ".0" takes "12.000" down to "12". An
// empty set removes nothing.
TEST(CStringTest, TrimRemovesBlanksOrTheGivenCharacters) {
  struct Case {
    const char* expected;
    CString actual;
    const char* what;
  } cases[] = {
      {"x \xF8\t\r\n", CString(" \t\r\nx \xF8\t\r\n").TrimLeft(), "TrimLeft()"},
      {" \t\r\nx \xF8", CString(" \t\r\nx \xF8\t\r\n").TrimRight(), "TrimRight()"},
      {"x \xF8", CString(" \t\r\nx \xF8\t\r\n").Trim(), "Trim()"},
      {"", CString(" \t ").Trim(), "Trim() of blanks"},
      {"12.5", CString("12.5000").TrimRight('0'), "TrimRight('0')"},
      {"", CString("000").TrimRight('0'), "TrimRight('0') of zeros"},
      {"7.0", CString("007.0").TrimLeft('0'), "TrimLeft('0')"},
      {"12", CString("12.000").TrimRight(".0"), "TrimRight(\".0\")"},
      {"\xD8" "1", CString("--\xD8" "1").TrimLeft("-"), "TrimLeft(\"-\")"},
      {" a ", CString(" a ").TrimLeft(""), "TrimLeft(\"\")"},
      {"a", CString("xxaxx").Trim('x'), "Trim('x')"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.expected, str(c.actual)) << c.what;
}

TEST(CStringTest, ReplaceCountsReplacements) {
  CString s("\xF8" "12/\xD8" "16 \xF8" "8");
  EXPECT_EQ(2, s.Replace("\xF8", "%%c"));
  EXPECT_EQ(1, s.Replace("\xD8", "%%c"));
  // Replace inserts its text literally, so both percent signs stay; nothing is read as a format.
  EXPECT_EQ("%%c12/%%c16 %%c8", str(s));

  CString lines("a\nb\n");
  EXPECT_EQ(2, lines.Replace("\n", "\\P"));
  EXPECT_EQ("a\\Pb\\P", str(lines));

  CString growing("aXa");
  EXPECT_EQ(2, growing.Replace("a", "aa"));  // replaced text is not searched again
  EXPECT_EQ("aaXaa", str(growing));
  // A null replacement deletes the matches: "aaXaa" loses two and leaves "X".
  EXPECT_EQ(2, growing.Replace("aa", nullptr));
  EXPECT_EQ("X", str(growing));
  // An empty or null search text matches nothing, so the count is 0 and the text stays.
  EXPECT_EQ(0, growing.Replace("", "y"));
  EXPECT_EQ(0, growing.Replace(nullptr, "y"));
  EXPECT_EQ("X", str(growing));

  CString chars("a.b.c");
  EXPECT_EQ(2, chars.Replace('.', ','));
  EXPECT_EQ("a,b,c", str(chars));
  // Replacing a character by itself counts as no replacement, although the text holds two commas.
  EXPECT_EQ(0, chars.Replace(',', ','));
}

TEST(CStringTest, CaseMappingTouchesAsciiLettersOnly) {
  CString s("H\xF6he \xD8 \xF8 x1");
  // The mapping changes the string it is called on, so a temporary copy keeps s as it was for the
  // next line.
  EXPECT_EQ("H\xF6HE \xD8 \xF8 X1", str(CString(s).MakeUpper()));
  EXPECT_EQ("h\xF6he \xD8 \xF8 x1", str(CString(s).MakeLower()));
}

// Insert and Delete answer the new length. An insert position past the end appends and a negative
// one prepends; a delete stops at the end, and does nothing for a negative count or a start past
// the end.
TEST(CStringTest, InsertDeleteRemoveClampIndices) {
  CString s("ac");
  EXPECT_EQ(3, s.Insert(1, 'b'));
  EXPECT_EQ(5, s.Insert(100, "\xF8\xF8"));
  EXPECT_EQ(6, s.Insert(-4, '>'));
  EXPECT_EQ(">abc\xF8\xF8", str(s));
  EXPECT_EQ(5, s.Delete(0));
  EXPECT_EQ(3, s.Delete(3, 100));
  EXPECT_EQ(3, s.Delete(1, -1));
  EXPECT_EQ(3, s.Delete(10, 1));
  EXPECT_EQ("abc", str(s));
  CString r("\xF8" "a\xF8" "b\xF8");
  // Remove answers how many characters went, not the new length: 3 of 5 here, leaving 2.
  EXPECT_EQ(3, r.Remove('\xF8'));
  EXPECT_EQ("ab", str(r));
}

TEST(CStringTest, FormatUsesTheHostRulesAndMayReadItself) {
  CString s;
  // 0.125 and 2.5 are exact in binary, hence true ties, and must round away from zero to 0.13 and
  // 3; rounding to even would give 0.12 and 2. The l conversions must read 32-bit arguments, so -1
  // and eight hex digits come out.
  s.Format("%.2f|%.0f|%ld|%08lx", 0.125, 2.5, static_cast<std::int32_t>(-1),
           static_cast<std::int32_t>(0x92F68FF4u));
  EXPECT_EQ("0.13|3|-1|92f68ff4", str(s));

  s = "\xF8" "12";
  // Both arguments point into the text that the result replaces, so the result must be complete
  // before that text is given up.
  s.Format("%s x %s", static_cast<const char*>(s), static_cast<const char*>(s));
  EXPECT_EQ("\xF8" "12 x \xF8" "12", str(s));

  s.AppendFormat(" (+%d)", 3);
  EXPECT_EQ("\xF8" "12 x \xF8" "12 (+3)", str(s));

  std::string longText(500, 'y');
  s.Format("%s%s", longText.c_str(), longText.c_str());
  EXPECT_EQ(1000, s.GetLength());
}

TEST(CStringTest, BufferAccessForCStyleWriters) {
  CString s("ab");
  char* buffer = s.GetBuffer(10);
  std::strcpy(buffer, "L\xE4nge");
  // Without a count the length is found from the terminator that strcpy wrote, 5 here, not from
  // the 10 asked for.
  s.ReleaseBuffer();
  EXPECT_EQ("L\xE4nge", str(s));

  // Asking for 0 characters must not shorten the text: it is edited in place, then cut to two
  // bytes by the count given on release.
  buffer = s.GetBuffer(0);
  buffer[1] = 'a';
  s.ReleaseBuffer(2);
  EXPECT_EQ("La", str(s));

  buffer = s.GetBufferSetLength(4);
  // Four bytes are copied without a terminator, yet the release without a count has to give a
  // length of 4.
  std::memcpy(buffer, "\xF8" "123", 4);
  s.ReleaseBuffer();
  EXPECT_EQ("\xF8" "123", str(s));
}

TEST(CStringArrayTest, GrowsShrinksAndReportsBounds) {
  CStringArray names;
  EXPECT_TRUE(names.IsEmpty());
  EXPECT_EQ(-1, names.GetUpperBound());
  // Add answers the index of the new element, not the new size.
  EXPECT_EQ(0, names.Add("\xF8" "12"));
  EXPECT_EQ(1, names.Add(CString("b")));
  names.SetSize(4);
  EXPECT_EQ(4, names.GetSize());
  EXPECT_EQ(4, names.GetCount());
  EXPECT_EQ(3, names.GetUpperBound());
  EXPECT_TRUE(names[3].IsEmpty());
  names.SetAt(3, "d");
  names[2] = "c";
  names.ElementAt(1) += "!";
  EXPECT_EQ("\xF8" "12", str(names.GetAt(0)));
  EXPECT_EQ("b!", str(names[1]));
  EXPECT_EQ("c", str(names.GetAt(2)));
  EXPECT_EQ("d", str(names[3]));

  names.SetSize(2);
  EXPECT_EQ(2, names.GetSize());
  EXPECT_THROW(names.GetAt(2), std::out_of_range);
  EXPECT_THROW(names.SetAt(-1, "x"), std::out_of_range);
  // The range covers indices 1 and 2 of a two-element array; it is refused, not clamped as the
  // string's Delete would do.
  EXPECT_THROW(names.RemoveAt(1, 2), std::out_of_range);
  EXPECT_THROW(names.SetSize(-1), std::out_of_range);
  names.RemoveAll();
  EXPECT_TRUE(names.IsEmpty());
}

TEST(CStringArrayTest, InsertRemoveAppendCopy) {
  CStringArray a;
  a.Add("a");
  a.Add("d");
  a.InsertAt(1, "x", 2);
  a.InsertAt(5, "f");  // beyond the end: the gap fills with empty strings
  std::vector<std::string> items;
  for (int i = 0; i < a.GetSize(); ++i) items.push_back(str(a[i]));
  EXPECT_EQ((std::vector<std::string>{"a", "x", "x", "d", "", "f"}), items);

  // From a, x, x, d, "", f this leaves a, d, "", f; the next call takes out the empty string, now
  // at index 2.
  a.RemoveAt(1, 2);
  a.RemoveAt(2);
  EXPECT_EQ(3, a.GetSize());
  EXPECT_EQ("f", str(a[2]));

  CStringArray b;
  b.Add("z");
  EXPECT_EQ(1, b.Append(a));
  // Append answers the index of the first element added. Here source and target are the same
  // array, so the count of 4 must be fixed before it grows, giving 8.
  EXPECT_EQ(4, b.Append(b));
  EXPECT_EQ(8, b.GetSize());
  EXPECT_EQ("f", str(b[7]));
  // The eight strings of b go in front, so the former first element of a moves to index 8.
  a.InsertAt(0, &b);
  EXPECT_EQ(11, a.GetSize());
  EXPECT_EQ("z", str(a[0]));
  EXPECT_EQ("a", str(a[8]));

  b.Copy(a);
  EXPECT_EQ(11, b.GetSize());
  // Changing b afterwards shows that Copy took over the strings themselves and not a link to a's
  // elements.
  b.SetAt(0, "changed");
  EXPECT_EQ("z", str(a[0]));
  // The argument may refer to an element that the insertion shifts, so its value "a" must be taken
  // first.
  a.InsertAt(0, a[1], 1);  // an element of the array itself
  EXPECT_EQ("a", str(a[0]));
}

}  // namespace
