// The detailing module's start-up through the entry glue: its classes in table order, and the
// one deep-clone reactor it keeps registered while drawings are open, gone with the last
// drawing and with the module.
#include <gtest/gtest.h>

#include "AcRxClass.h"
#include "AcRxDictionary.h"
#include "AcRxEvent.h"
#include "HostMessageBoxes.h"
#include "TRV_CHoehenKote.h"
#include "TRV_CHoehenKotenKette.h"
#include "trv_moduleglue.h"

namespace {

class DetailingModule : public testing::Test {
 protected:
  void SetUp() override {
    host::MessageBoxes::reset();
    ASSERT_EQ(acrxEntryPoint(AcRx::kInitAppMsg, nullptr), AcRx::kRetOK);
    m_Reactors = acrxEvent()->numReactors();
  }
  void TearDown() override {
    acrxEntryPoint(AcRx::kUnloadAppMsg, nullptr);
    host::MessageBoxes::reset();
  }
  static void send(AcRx::AppMsgCode message, int times = 1) {
    for (int i = 0; i < times; ++i) ASSERT_EQ(acrxEntryPoint(message, nullptr), AcRx::kRetOK);
  }
  int added() const { return acrxEvent()->numReactors() - m_Reactors; }

  int m_Reactors = 0;
};

TEST_F(DetailingModule, RegistersItsClassesAndDeletesThemOnUnload) {
  // In the order of the module's class table.
  const char* const names[] = {"TRV_CHoehenKotenKette", "TRV_CHoehenKote", "TRV_CRectangle",
                               "TRV_CWoodHatch",        "TRVIhatchCurveReactor", "TRVCPositioningStyle",
                               "TRV_CPosSymbol",        "TRV_CPosSingle",  "TRV_CPosLine",
                               "TRV_CPosArea"};
  ASSERT_EQ(trvModuleParams.classCount, std::size(names));
  for (std::size_t i = 0; i < std::size(names); ++i) {
    EXPECT_NE(acrxClassDictionary->at(names[i]), nullptr) << names[i];
    AcRxClass* registered = trvModuleParams.classTable[i].desc();
    ASSERT_NE(registered, nullptr) << names[i];
    EXPECT_STREQ(registered->name(), names[i]);
  }
  send(AcRx::kUnloadAppMsg);
  for (const char* name : names) EXPECT_EQ(acrxClassDictionary->at(name), nullptr) << name;
  send(AcRx::kInitAppMsg);
}

TEST_F(DetailingModule, OneReactorServesAllOpenDrawingsAndGoesWithTheLast) {
  send(AcRx::kUnloadDwgMsg);  // none loaded: nothing happens
  EXPECT_EQ(added(), 0);
  send(AcRx::kLoadDwgMsg, 2);
  EXPECT_EQ(added(), 1);
  send(AcRx::kUnloadDwgMsg);
  EXPECT_EQ(added(), 1);
  send(AcRx::kUnloadDwgMsg);
  EXPECT_EQ(added(), 0);
  send(AcRx::kLoadDwgMsg);
  EXPECT_EQ(added(), 1);
  send(AcRx::kUnloadDwgMsg);
  EXPECT_EQ(added(), 0);
}

TEST_F(DetailingModule, UnloadingWithDrawingsOpenLeavesNoReactorBehind) {
  send(AcRx::kLoadDwgMsg, 2);
  ASSERT_EQ(added(), 1);
  send(AcRx::kUnloadAppMsg);
  EXPECT_EQ(added(), 0);
  // The drawings closing afterwards find nothing to remove.
  send(AcRx::kUnloadDwgMsg, 2);
  EXPECT_EQ(added(), 0);
  send(AcRx::kInitAppMsg);
}

TEST_F(DetailingModule, AbortInItsAssertionBoxLetsTheOperationGoOn) {
  host::MessageBoxes::setFixedAnswer(IDABORT);
  EXPECT_NO_THROW(trvAssertFailed("condition", "file", 1));
  EXPECT_EQ(host::MessageBoxes::log().size(), 1u);
}

}  // namespace
