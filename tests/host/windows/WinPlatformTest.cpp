// Windows and MFC stand-ins: thread locale, module handles, message boxes, the command line.
#include <gtest/gtest.h>

#include <string>

#include "AfxWin.h"
#include "AcUt.h"
#include "HostCommandLine.h"
#include "HostMessageBoxes.h"
#include "WinLocale.h"
#include "WinModules.h"

namespace {

// The territory picks the sublanguage and an encoding suffix changes nothing; a language alone
// takes its main locale, and tags naming no language fall back to US English.
TEST(ThreadLocale, EnvironmentTagsMapToWindowsLocales) {
  struct Case {
    const char* tag;
    LCID lcid;
  };
  const Case cases[] = {
      {"de_DE.UTF-8", 0x0407}, {"de_AT", 0x0C07}, {"de_CH.UTF-8", 0x0807}, {"fr_FR", 0x040C},
      {"fr_CA.UTF-8", 0x0C0C}, {"en_US.UTF-8", 0x0409}, {"en_GB", 0x0809}, {"it_IT", 0x0410},
      {"C", 0x0409},           {"POSIX", 0x0409},       {"", 0x0409},      {"de", 0x0407},
  };
  for (const Case& c : cases) EXPECT_EQ(hostLocaleFromLanguageTag(c.tag), c.lcid) << c.tag;
  const LCID before = GetThreadLocale();
  SetThreadLocale(0x0C07);
  // The primary language is the low 10 bits of the language id, so Austrian 0x0C07 gives 0x07, the
  // same as German 0x0407.
  EXPECT_EQ(PRIMARYLANGID(LANGIDFROMLCID(GetThreadLocale())), LANG_GERMAN);
  SetThreadLocale(before);
}

TEST(ModuleHandles, TheHostLibraryIsFoundByNameIgnoringCaseWithItsFullPath) {
  HMODULE host = GetModuleHandleA("LIBCADHOST.SO");
  ASSERT_NE(host, nullptr);
  // The address of a function the library defines must lead to the same handle as its name.
  EXPECT_EQ(host, hostModuleFromAddress(reinterpret_cast<const void*>(&acutPrintf)));
  char path[512];
  const DWORD n = GetModuleFileNameA(host, path, sizeof(path));
  ASSERT_GT(n, 0u);
  EXPECT_EQ(path[0], '/');
  // The returned length leaves out the terminator, so n - 13 is where the 13-character file name
  // starts.
  EXPECT_EQ(std::string(path).substr(n - 13), "libcadhost.so");
  // The lookup needs the mangled name because acutPrintf has C++ linkage.
  EXPECT_EQ(GetProcAddress(host, "_Z10acutPrintfPKcz"), reinterpret_cast<FARPROC>(&acutPrintf));

  char small[8];
  // A path too long is cut to 7 characters plus the terminator, and the result counts the
  // characters kept.
  EXPECT_EQ(GetModuleFileNameA(host, small, sizeof(small)), 7u);
  EXPECT_EQ(std::string(small).size(), 7u);

  EXPECT_EQ(GetModuleHandleA("NOTLOADED.dbx"), nullptr);
  // Never loads from disk: only modules already loaded are found.
  EXPECT_EQ(LoadLibraryA("/usr/lib/x86_64-linux-gnu/libz.so.1"), GetModuleHandleA("libz.so.1"));
  EXPECT_NE(GetModuleHandleA(nullptr), nullptr);
}

TEST(MessageBoxes, AnswersComeFromTheScriptThenTheFixedAnswerThenTheDefault) {
  host::MessageBoxes::reset();
  host::MessageBoxes::script({IDABORT, IDRETRY});
  // The fixed answer waits until both scripted ones are used up, and then counts only for a box
  // that has that button.
  host::MessageBoxes::setFixedAnswer(IDNO);
  EXPECT_EQ(AfxMessageBox("one", MB_ABORTRETRYIGNORE | MB_ICONHAND), IDABORT);
  EXPECT_EQ(AfxMessageBox("two", MB_ABORTRETRYIGNORE), IDRETRY);
  EXPECT_EQ(AfxMessageBox("three", MB_ABORTRETRYIGNORE), IDIGNORE);  // offers no "No"
  EXPECT_EQ(AfxMessageBox("four", MB_YESNO), IDNO);
  host::MessageBoxes::setFixedAnswer(0);
  EXPECT_EQ(AfxMessageBox("five", MB_OK | MB_ICONEXCLAMATION, static_cast<UINT>(-1)), IDOK);

  const auto& log = host::MessageBoxes::log();
  ASSERT_EQ(log.size(), 5u);
  EXPECT_EQ(log[0].text, "one");
  // MB_ABORTRETRYIGNORE (0x02) and MB_ICONHAND (0x10) are logged together, unmasked.
  EXPECT_EQ(log[0].type, 0x12u);
  EXPECT_EQ(log[4].helpId, static_cast<UINT>(-1));
  host::MessageBoxes::reset();
}

TEST(CommandLine, PrintedTextIsCapturedUnchangedAndTheSinkRestored) {
  std::string outer;
  // The sink refers to the local `outer`, so the previous one must be back before this test
  // returns.
  auto previous = host::CommandLine::setSink([&](const std::string& t) { outer += t; });
  {
    host::CommandLineCapture capture;
    acutPrintf("%s|%d|%.0f", "100% \xF8", 7, 2.5);
    // 2.5 prints as 3, a half rounded away from zero, where glibc's own printf would give 2.
    EXPECT_EQ(capture.text(), "100% \xF8|7|3");
  }
  acutPrintf("after");
  EXPECT_EQ(outer, "after");
  host::CommandLine::setSink(previous);
}

TEST(ResourceHandle, SwitchesAndTheExtensionChainFollowsItsModules) {
  HINSTANCE program = AfxGetResourceHandle();
  EXPECT_EQ(program, GetModuleHandleA(nullptr));
  AFX_EXTENSION_MODULE record;
  HMODULE host = GetModuleHandleA("libcadhost.so");
  // Only the change in length is checked, so entries already in the chain do not matter.
  const int before = hostResourceChainLength();
  ASSERT_TRUE(AfxInitExtensionModule(record, host));
  // The constructor links the object into the chain; AfxTermExtensionModule below takes it out
  // again.
  new CDynLinkLibrary(record);
  EXPECT_EQ(hostResourceChainLength(), before + 1);
  AfxTermExtensionModule(record);
  EXPECT_EQ(hostResourceChainLength(), before);
  AfxSetResourceHandle(host);
  EXPECT_EQ(AfxGetResourceHandle(), host);
  AfxSetResourceHandle(program);
}

}  // namespace
