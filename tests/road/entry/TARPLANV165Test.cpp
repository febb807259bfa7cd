// The road module's start-up through the entry glue: its classes registered under the road
// application and removed again, a second registration that changes nothing, an Abort that
// lets the operation go on, and the notice of a text missing from its string table.
#include <gtest/gtest.h>

#include <string>

#include "AcRxClass.h"
#include "AcRxDictionary.h"
#include "HostCommandLine.h"
#include "HostMessageBoxes.h"
#include "TRV_CV164CrSect.h"
#include "TRV_CV164StCrSect.h"
#include "TRV_CVGrad.h"
#include "TRV_CVQnb.h"
#include "TRV_CVRegion.h"
#include "WinLocale.h"
#include "trv_moduleglue.h"
#include "trv_road.h"

namespace {

// Loads the module before each test and unloads it afterwards, so each test starts with the
// classes freshly registered.
class RoadModule : public testing::Test {
 protected:
  void SetUp() override {
    host::MessageBoxes::reset();
    // A failed assertion in `SetUp` makes the test framework skip the test body, which would
    // otherwise work with classes that are not there.
    ASSERT_EQ(acrxEntryPoint(AcRx::kInitAppMsg, nullptr), AcRx::kRetOK);
  }
  void TearDown() override {
    acrxEntryPoint(AcRx::kUnloadAppMsg, nullptr);
    host::MessageBoxes::reset();
  }
};

TEST_F(RoadModule, RegistersItsClassesUnderTheRoadApplicationAndDeletesThemOnUnload) {
  const struct {
    const char* name;
    AcRxClass* (*desc)();
    void (*rxInit)();
    const char* parent;
    const char* dxfName;
  } classes[] = {
      {"TRV_CVGrad", TRV_CVGrad::desc, [] { TRV_CVGrad::rxInit(); }, "AcDbEntity", "TRV_V_GRADIENT"},
      {"TRV_CVQnb", TRV_CVQnb::desc, TRV_CVQnb::rxInit, "AcDbEntity", "TRV_V_QNB"},
      {"TRV_CVRegion", TRV_CVRegion::desc, TRV_CVRegion::rxInit, "AcDbEntity", "TRV_V_REGION"},
      {"TRV_CV164StCrSect", TRV_CV164StCrSect::desc, TRV_CV164StCrSect::rxInit, "AcDbObject",
       "TRV_V_STANDARDCROSSSECTION"},
      {"TRV_CV164CrSect", TRV_CV164CrSect::desc, TRV_CV164CrSect::rxInit, "AcDbEntity", "TRV_V_164CROSSSECTION"},
  };
  for (const auto& c : classes) {
    SCOPED_TRACE(c.name);
    // Valid only while the module is loaded. After the unload below, the classes are looked up by
    // name and this pointer is not used again.
    AcRxClass* definition = c.desc();
    ASSERT_NE(definition, nullptr);
    EXPECT_EQ(acrxClassDictionary->at(c.name), definition);
    EXPECT_STREQ(definition->myParent()->name(), c.parent);
    EXPECT_STREQ(definition->dxfName(), c.dxfName);
    EXPECT_STREQ(definition->appName(), "TARPLANV_DBX");
    EXPECT_EQ(definition->proxyFlags(), 0);
    int maintenance = 0;
    // The call fills `maintenance` through its reference, so the check of that value has to come
    // after it.
    EXPECT_EQ(definition->dwgVersion(maintenance), 25);
    EXPECT_EQ(maintenance, 76);
    // A second registration finds its own class and changes nothing.
    c.rxInit();
    EXPECT_EQ(acrxClassDictionary->at(c.name), definition);
  }
  // Covers the second registrations in the loop too: none of them may raise a box.
  EXPECT_EQ(host::MessageBoxes::log().size(), 0u);

  ASSERT_EQ(acrxEntryPoint(AcRx::kUnloadAppMsg, nullptr), AcRx::kRetOK);
  for (const auto& c : classes) EXPECT_EQ(acrxClassDictionary->at(c.name), nullptr) << c.name;
  // Loaded again so that the unload in `TearDown` meets a loaded module.
  ASSERT_EQ(acrxEntryPoint(AcRx::kInitAppMsg, nullptr), AcRx::kRetOK);
}

TEST_F(RoadModule, ItsClassTableRegistersInTheModulesOrder) {
  const char* const order[] = {"TRV_CVGrad", "TRV_CVQnb", "TRV_CVRegion", "TRV_CV164StCrSect", "TRV_CV164CrSect"};
  // Protects the loop, which indexes the table by the positions in `order`.
  ASSERT_EQ(trvModuleParams.classCount, std::size(order));
  for (std::size_t i = 0; i < std::size(order); ++i) {
    AcRxClass* registered = trvModuleParams.classTable[i].desc();
    ASSERT_NE(registered, nullptr) << order[i];
    EXPECT_STREQ(registered->name(), order[i]);
  }
}

TEST_F(RoadModule, AbortInItsAssertionBoxLetsTheOperationGoOn) {
  // Answers the assertion box in place of a user, so the test does not wait.
  host::MessageBoxes::setFixedAnswer(IDABORT);
  EXPECT_NO_THROW(trvAssertFailed("condition", "file", 1));
  EXPECT_EQ(host::MessageBoxes::log().size(), 1u);
  EXPECT_EQ(trvModuleHook(1), 0);
}

// The fallback goes out as it is, never as a format; a text of the table is quiet whatever
// the thread locale.
TEST_F(RoadModule, AMissingTextIsAnnouncedInThreeLinesAndTheFallbackAnswered) {
  // The frame line above and below the notice is 52 stars long.
  const std::string stars(52, '*');
  // The first two ids have a text in the table, so their fallback "x" is ignored and nothing is
  // printed. Ids 3 and 11 have none. The percent signs in the last row would come out changed if
  // the fallback were used as a format.
  const struct {
    unsigned id;
    const char* fallback;
    const char* answer;
    std::string printed;
  } cases[] = {
      {kStrDashDot, "x", "STRICHPUNKT", ""},
      {kStrGradient, "x", "Gradiente", ""},
      {3, "STRICHPUNKT", "STRICHPUNKT",
       stars + "\nAchtung String \"STRICHPUNKT\" nicht gefunden\n" + stars + "\n"},
      {11, "50%s %d", "50%s %d", stars + "\nAchtung String \"50%s %d\" nicht gefunden\n" + stars + "\n"},
  };
  const LCID locale = GetThreadLocale();
  // Sets US English, while the table's texts are not English, so a lookup that followed the thread
  // locale could miss them.
  SetThreadLocale(0x0409);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    // A new capture for each row, so the expected text is that row's output alone.
    host::CommandLineCapture commandLine;
    EXPECT_STREQ(trvLoadString(c.id, c.fallback), c.answer);
    EXPECT_EQ(commandLine.text(), c.printed);
  }
  // The locale belongs to the whole thread and would carry over into later tests. The checks in
  // the loop do not return early, so this line is reached after a failed one too.
  SetThreadLocale(locale);
}

}  // namespace
