// Result-buffer lists built from argument pairs, and wildcard matching.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "AcUt.h"
#include "AdsTypes.h"

namespace {

// Arguments come as a type followed by its value, and a 0 in type position ends the list. That is
// why group 0 has to be passed as RTDXF0. RTLB and RTLE take no value, so the next argument after
// them is again a type.
TEST(AcutBuildListTest, BuildsTheChainByTheKindOfEachType) {
  char text[] = "Standard";
  const ads_point point = {1.0, 2.0, 3.0};
  const std::int32_t name[2] = {77, 0};
  // The zero byte comes first, so a copy that stopped at a terminator would lose everything; the
  // length has to come from clen.
  char bytes[] = {'\x00', '\xF8', '\x01'};
  const ads_binary chunk{3, bytes};
  resbuf* list = acutBuildList(71, 5, 40, 2.5, 1, text, 10, point, 90, std::int32_t{0x12345}, 290, -1,
                               330, name, 310, &chunk, RTDXF0, "LINE", RTLB, RTSTR, "a", RTLE, 0);
  ASSERT_NE(list, nullptr);
  text[0] = 'X';  // texts are copied
  bytes[1] = 0;   // and so are chunks

  const resbuf* r = list;
  // Returns false on a null node so that ASSERT_TRUE at the call ends the test before r is
  // dereferenced. ASSERT macros cannot be used inside, because they return void and this lambda
  // returns bool.
  auto step = [&](int type) {
    EXPECT_NE(r, nullptr);
    if (r == nullptr) return false;
    EXPECT_EQ(r->restype, type);
    return true;
  };
  ASSERT_TRUE(step(71));
  EXPECT_EQ(r->resval.rint, 5);
  r = r->rbnext;
  ASSERT_TRUE(step(40));
  EXPECT_EQ(r->resval.rreal, 2.5);
  r = r->rbnext;
  ASSERT_TRUE(step(1));
  EXPECT_STREQ(r->resval.rstring, "Standard");
  r = r->rbnext;
  ASSERT_TRUE(step(10));
  EXPECT_EQ(r->resval.rpoint[2], 3.0);
  r = r->rbnext;
  ASSERT_TRUE(step(90));
  EXPECT_EQ(r->resval.rlong, 0x12345);
  r = r->rbnext;
  ASSERT_TRUE(step(290));
  // Group 290 is read from rint and keeps its sign; -1 is not reduced to 0 or 1.
  EXPECT_EQ(r->resval.rint, -1);
  r = r->rbnext;
  ASSERT_TRUE(step(330));
  EXPECT_EQ(r->resval.rlname[0], 77);
  r = r->rbnext;
  ASSERT_TRUE(step(310));
  ASSERT_EQ(r->resval.rbinary.clen, 3);
  EXPECT_EQ(r->resval.rbinary.buf[1], '\xF8');
  r = r->rbnext;
  ASSERT_TRUE(step(0));  // RTDXF0 stands for group 0
  EXPECT_STREQ(r->resval.rstring, "LINE");
  r = r->rbnext;
  ASSERT_TRUE(step(RTLB));
  r = r->rbnext;
  ASSERT_TRUE(step(RTSTR));
  EXPECT_STREQ(r->resval.rstring, "a");
  r = r->rbnext;
  ASSERT_TRUE(step(RTLE));
  EXPECT_EQ(r->rbnext, nullptr);
  // Frees the whole chain from its head, copied texts and chunks included, so r must not be used
  // afterwards.
  EXPECT_EQ(acutRelRb(list), RTNORM);
}

TEST(AcutBuildListTest, BadArgumentsGiveNoList) {
  // A terminator in first place means an empty list, which is null as well, so callers cannot tell
  // it from bad arguments.
  EXPECT_EQ(acutBuildList(0), nullptr);
  // The partial chain is freed (the leak checker would see it otherwise).
  EXPECT_EQ(acutBuildList(1, "a", 1, static_cast<const char*>(nullptr), 0), nullptr);
  EXPECT_EQ(acutBuildList(1, "a", 5011, 1, 0), nullptr);  // a type without a kind
  EXPECT_EQ(acutBuildList(10, static_cast<const double*>(nullptr), 0), nullptr);
}

TEST(AcutWcMatchTest, MatchesTheHostsWildcards) {
  struct Case {
    const char* string;
    const char* pattern;
    bool matches;
  };
  // A pattern has to cover the whole string: "Q188-BTX" fails because neither "*-B" nor "*-BT"
  // accounts for the X. Commas separate alternatives unless they stand in brackets or after a
  // backquote. The long row of a's ends in b, so it can never match, and a matcher that retried
  // every split between the stars would take very long to find out.
  const Case cases[] = {
      {"Q188-B", "*-B,*-BT", true},
      {"Q188-BT", "*-B,*-BT", true},
      {"Q188-BTX", "*-B,*-BT", false},
      {"q188-b", "*-B", false},  // case-sensitive
      {"", "*", true},
      {"", "", true},
      {"A", "", false},
      {"R12", "R##", true},
      {"R1A", "R##", false},
      {"Ab", "@@", true},
      {"A1", "@@", false},
      {"\xE4", "@", false},  // letters are ASCII letters
      {"a-b", "a.b", true},
      {"a_b", "a.b", true},
      {"a5b", "a.b", false},
      {"abc", "a?c", true},
      {"ac", "a?c", false},
      {"Layer1", "~Layer*", false},
      {"Other", "~Layer*", true},
      {"Layer1", "~Layer*,*1", true},  // each alternative stands alone
      {"b", "[abc]", true},
      {"d", "[abc]", false},
      {"m", "[a-z]", true},
      {"M", "[a-z]", false},
      {"d", "[~abc]", true},
      {"a", "[~abc]", false},
      {"]", "[]]", true},
      {"[x", "[x", true},  // an unclosed set is a plain '['
      {"a*b", "a`*b", true},
      {"axb", "a`*b", false},
      {"a,b", "a`,b", true},
      {"x,", "[,]", false},
      {",", "[,]", true},
      {"#", "`#", true},
      {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaab", "*a*a*a*a*a*a*a*c", false},
  };
  for (const Case& c : cases) {
    // All rows share one EXPECT line, so the trace is what tells which row failed.
    SCOPED_TRACE(std::string(c.string) + " ~ " + c.pattern);
    EXPECT_EQ(acutWcMatch(c.string, c.pattern), c.matches ? RTNORM : RTERROR);
  }
  // Null arguments give the same RTERROR as a plain mismatch.
  EXPECT_EQ(acutWcMatch(nullptr, "*"), RTERROR);
  EXPECT_EQ(acutWcMatch("a", nullptr), RTERROR);
}

}  // namespace
