#pragma once
// The registration data of a module's class, checked the same way in every class's tests.
#include <gtest/gtest.h>

#include "AcRxClass.h"
#include "AcRxObject.h"

namespace testsupport {

struct ClassRegistration {
  const char* name;
  const char* parent;
  const char* dxfName;
  const char* appName;
  int dwgVersion;
  int maintenanceVersion;
  int proxyFlags;
};

// The class's registration data, and that its pseudo-constructor makes an object of exactly
// that class.
inline void expectClassRegistration(AcRxClass* cls, const ClassRegistration& expected) {
  ASSERT_NE(cls, nullptr);
  EXPECT_STREQ(cls->name(), expected.name);
  EXPECT_STREQ(cls->parentName(), expected.parent);
  EXPECT_STREQ(cls->dxfName(), expected.dxfName);
  EXPECT_STREQ(cls->appName(), expected.appName);
  int maintenance = 0;
  EXPECT_EQ(cls->dwgVersion(maintenance), expected.dwgVersion);
  EXPECT_EQ(maintenance, expected.maintenanceVersion);
  EXPECT_EQ(cls->proxyFlags(), expected.proxyFlags);
  AcRxObject* made = cls->create();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->isA(), cls);
  delete made;
}

}  // namespace testsupport
