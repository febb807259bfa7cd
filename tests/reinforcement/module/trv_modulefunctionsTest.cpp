// The module-wide helpers of the reinforcement module: its own string loader.
#include <gtest/gtest.h>

#include <string>

#include "CString.h"
#include "HostCommandLine.h"
#include "WinLocale.h"
#include "trv_moduleglue.h"

namespace {

const std::string kStars(52, '*');

// Unlike the glue's loader, the module's announces a text missing from its table; the
// fallback goes out as it is, never as a format.
TEST(ModuleStringLoader, AMissingTextIsAnnouncedAndTheFallbackAnswered) {
  SetThreadLocale(0x0409);
  struct Case {
    const char* what;
    unsigned id;
    const char* fallback;
    const char* answer;
    std::string printed;
  };
  const Case cases[] = {
      {"a text of the table", 1437, "Pfeil", "Arrow", ""},
      {"a missing text", 1, "Pfeil", "Pfeil",
       kStars + "\nAchtung String \"Pfeil\" nicht gefunden\n" + kStars + "\n"},
      {"a missing text with format signs", 2, "50%s %d", "50%s %d",
       kStars + "\nAchtung String \"50%s %d\" nicht gefunden\n" + kStars + "\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    host::CommandLineCapture capture;
    EXPECT_EQ(trvLoadString(c.id, c.fallback), c.answer);
    EXPECT_EQ(capture.text(), c.printed);
  }
}

}  // namespace
