// The base library's entry glue: hook, assertion box, language and string loading.
#include <gtest/gtest.h>

#include "HostMessageBoxes.h"
#include "WinLocale.h"
#include "trv_moduleglue.h"

namespace {

// Checks the module's entry glue against a scripted message box and the thread's locale. Both are
// state outside the fixture, so SetUp empties the box log and remembers the locale, and TearDown
// empties the log again and puts the locale back. Without that, one test's language or boxes would
// carry over into the next.
class Glue : public testing::Test {
 protected:
  void SetUp() override {
    host::MessageBoxes::reset();
    m_locale = GetThreadLocale();
  }
  void TearDown() override {
    host::MessageBoxes::reset();
    SetThreadLocale(m_locale);
  }
  LCID m_locale = 0;
};

TEST_F(Glue, TheBaseHookThrowsForEveryCodeButTheMessagesAndZero) {
  for (int code : {-4, -3, -2, -1, 0}) EXPECT_NO_THROW(trvModuleHook(code)) << code;
  // The quiet codes are bounded on both sides: −5 throws just as positive codes do.
  for (int code : {1, 7, -5}) EXPECT_ANY_THROW(trvModuleHook(code)) << code;
  EXPECT_NO_THROW(error_exit(0));
  EXPECT_ANY_THROW(error_exitC(3));
}

TEST_F(Glue, OnlyAbortInTheAssertionBoxThrows) {
  // The answers are used up in order, one for each box, so only the third call meets Abort.
  host::MessageBoxes::script({IDRETRY, IDIGNORE, IDABORT});
  EXPECT_NO_THROW(trvAssertFailed("eNotApplicable", "region.cpp", 12));
  EXPECT_NO_THROW(trvAssertFailed("eNotApplicable", "region.cpp", 13));
  EXPECT_ANY_THROW(trvAssertFailed("eNotApplicable", "region.cpp", 14));
  const auto& log = host::MessageBoxes::log();
  // The box that led to the throw is logged too.
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0].text, "Assertion failed!\n\neNotApplicable\nFile: region.cpp\nLine 12");
  EXPECT_EQ(log[0].type, static_cast<UINT>(MB_ABORTRETRYIGNORE | MB_ICONHAND));
  EXPECT_EQ(log[0].helpId, 0u);
  EXPECT_EQ(log[2].answer, IDABORT);
}

TEST_F(Glue, LanguageFollowsThePrimaryLanguageOfTheThreadLocale) {
  struct Case {
    LCID locale;
    short language;
  };
  // The low ten bits of a locale hold the primary language: 0x0807 and 0x0C07 both reduce to 0x07,
  // German. Italian, 0x10, shares the result 1 with English.
  const Case cases[] = {
      {0x0407, 0}, {0x0C07, 0}, {0x0807, 0},  // German: Germany, Austria, Switzerland
      {0x040C, 2}, {0x0C0C, 2}, {0x100C, 2},  // French
      {0x0409, 1}, {0x0809, 1}, {0x0410, 1},  // English, Italian
  };
  for (const Case& c : cases) {
    SetThreadLocale(c.locale);
    EXPECT_EQ(language(), c.language) << std::hex << c.locale;
  }
}

TEST_F(Glue, StringsComeFromTheModulesTableInTheThreadLanguage) {
  SetThreadLocale(0x0409);
  EXPECT_EQ(trvLoadString(14, "HINWEIS"), "HINT");
  EXPECT_EQ(trvLoadString(2, ""), "Secondary Scale S=1:%d");
  // Id 999 has no entry, so the caller's default comes back.
  EXPECT_EQ(trvLoadString(999, "HINWEIS"), "HINWEIS");
  SetThreadLocale(0x0807);
  EXPECT_EQ(trvLoadString(14, "HINWEIS"), "HINWEIS");
  // The escape ends before the s, which is no hex digit. A letter from a to f there would be read
  // as part of it.
  EXPECT_EQ(trvLoadString(2, ""), "Nebenma\xDFstabsbereich  M=1:%d");
  // A language without a table of its own gets the module's first table.
  SetThreadLocale(0x0410);
  EXPECT_EQ(trvLoadString(15, ""), "WARNING");
}

TEST_F(Glue, TheMessagesOfAnUnknownCodeDoNothing) {
  // The cast makes a message code without a case of its own, and the null packet shows that it is
  // not needed for these messages.
  EXPECT_EQ(acrxEntryPoint(static_cast<AcRx::AppMsgCode>(7), nullptr), AcRx::kRetOK);
  EXPECT_EQ(acrxEntryPoint(AcRx::kLoadDwgMsg, nullptr), AcRx::kRetOK);
  EXPECT_EQ(acrxGetApiVersion(), kHostApiVersion);
}

}  // namespace
