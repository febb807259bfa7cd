// The axis module's start-up: its entry parameters, its one class, a hook that answers its
// code and does nothing (Abort in the assertion box included), and its string tables.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "AcRxClass.h"
#include "HostMessageBoxes.h"
#include "HostResources.h"
#include "TRV_CAxis.h"
#include "WinLocale.h"
#include "trv_moduleglue.h"

// The module's string tables, as the host's resource loader finds them.
extern "C" const HostModuleResources hostModuleResources_TRVIAXIS165;

namespace {

TEST(AxisModule, NamesItsApplicationFileAndOneClass) {
  EXPECT_STREQ(trvModuleParams.appName, "TRVIAXIS_DBX");
  EXPECT_STREQ(trvModuleParams.moduleFileName, "TRVIAXIS165");
  EXPECT_EQ(trvModuleParams.serviceCount, 0u);
  ASSERT_EQ(trvModuleParams.classCount, 1u);
  trvModuleParams.classTable[0].rxInit();
  acrxBuildClassHierarchy();
  EXPECT_EQ(trvModuleParams.classTable[0].desc(), TRV_CAxis::desc());
}

TEST(AxisModule, TheHookAnswersItsCodeAndAbortLetsTheOperationGoOn) {
  for (int code : {-4, -3, -2, -1, 0, 1, 7}) EXPECT_EQ(trvModuleHook(code), code);
  host::MessageBoxes::reset();
  host::MessageBoxes::setFixedAnswer(IDABORT);
  EXPECT_NO_THROW(trvAssertFailed("a failed read", "\\src\\gm\\cpp\\DBX\\TRVIAXIS", 12));
  EXPECT_EQ(host::MessageBoxes::log().size(), 1u);
  host::MessageBoxes::reset();
}

TEST(AxisModule, TheEnglishAndGermanTablesHoldTheListingsStrings) {
  std::map<LANGID, std::set<UINT>> ids;
  for (std::size_t t = 0; t < hostModuleResources_TRVIAXIS165.count; ++t) {
    const HostStringTable& table = hostModuleResources_TRVIAXIS165.tables[t];
    for (std::size_t i = 0; i < table.count; ++i) ids[table.language].insert(table.strings[i].id);
  }
  const std::set<UINT> expected = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 16, 17, 29, 30};
  EXPECT_EQ(ids[MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT)], expected);
  EXPECT_EQ(ids[MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT)], expected);
  const LCID locale = GetThreadLocale();
  SetThreadLocale(MAKELCID(MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT), 0));
  EXPECT_STREQ(trvLoadString(8, ""), "Beschriftung Anfang");
  SetThreadLocale(locale);
}

}  // namespace
