// The reinforcement module's entry parameters.
#include <gtest/gtest.h>

#include <cstring>

#include "trv_moduleglue.h"

// Both parameters are compared by content, and the file name is expected without its extension.
TEST(ReinforcementModule, NamesItsApplicationAndFile) {
  EXPECT_STREQ(trvModuleParams.appName, "VEDEDERI_ROD");
  EXPECT_STREQ(trvModuleParams.moduleFileName, "RIRIZURA165");
}
