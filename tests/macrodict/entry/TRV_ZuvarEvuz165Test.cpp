// The macro module's entry point, called as the host calls it: the class and the service come
// with kInitAppMsg and go with kUnloadAppMsg, every answer is 0.
#include "TRV_ZuvarEvuz165.h"

#include <gtest/gtest.h>

#include "AcRxClass.h"
#include "AcRxDictionary.h"
#include "TRV_CMacroDictObj.h"

namespace {

bool classRegistered() { return acrxClassDictionary->at("TRV_CMacroDictObj") != nullptr; }
bool serviceRegistered() { return acrxServiceDictionary->at(kTrvMacroDictService) != nullptr; }

class MacroModuleEntry : public testing::Test {
 protected:
  void SetUp() override { acrxEntryPoint(AcRx::kUnloadAppMsg, nullptr); }
  void TearDown() override { acrxEntryPoint(AcRx::kUnloadAppMsg, nullptr); }
};

TEST_F(MacroModuleEntry, InitRegistersTheClassAndTheServiceAndUnloadRemovesBoth) {
  ASSERT_FALSE(classRegistered());
  EXPECT_EQ(acrxEntryPoint(AcRx::kInitAppMsg, nullptr), AcRx::kRetOK);
  EXPECT_TRUE(classRegistered());
  EXPECT_TRUE(serviceRegistered());
  EXPECT_EQ(TRV_CMacroDictObj::desc()->myParent(), AcDbObject::desc());

  // The drawing messages (3, 4) and unknown ones change nothing.
  for (int msg : {3, 4, 0, 7})
    EXPECT_EQ(acrxEntryPoint(static_cast<AcRx::AppMsgCode>(msg), nullptr), AcRx::kRetOK);
  EXPECT_TRUE(classRegistered() && serviceRegistered());

  EXPECT_EQ(acrxEntryPoint(AcRx::kUnloadAppMsg, nullptr), AcRx::kRetOK);
  EXPECT_FALSE(classRegistered());
  EXPECT_FALSE(serviceRegistered());
  EXPECT_EQ(TRV_CMacroDictObj::desc(), nullptr);
}

TEST_F(MacroModuleEntry, UnloadingWithoutTheServiceStillRemovesTheClass) {
  ASSERT_EQ(acrxEntryPoint(AcRx::kInitAppMsg, nullptr), AcRx::kRetOK);
  delete acrxServiceDictionary->remove(kTrvMacroDictService);
  EXPECT_EQ(acrxEntryPoint(AcRx::kUnloadAppMsg, nullptr), AcRx::kRetOK);
  EXPECT_FALSE(classRegistered());
  // And loading again works as the first time.
  EXPECT_EQ(acrxEntryPoint(AcRx::kInitAppMsg, nullptr), AcRx::kRetOK);
  EXPECT_TRUE(classRegistered() && serviceRegistered());
}

TEST_F(MacroModuleEntry, AnotherClassUnderTheNameEndsTheHostWithClassMismatch) {
  AcRxClass* other = newAcRxClass("TRV_CMacroDictObj", "AcDbObject");
  try {
    acrxEntryPoint(AcRx::kInitAppMsg, nullptr);
    ADD_FAILURE() << "no abort";
  } catch (const HostAbort& abort) {
    EXPECT_STREQ(abort.what(), "Class mismatch");
  }
  deleteAcRxClass(other);
}

}  // namespace
