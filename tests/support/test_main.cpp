// Test entry: each run keeps the current user's registry in a file of its own, so tests
// never see or change the user's settings, and runs side by side do not meet.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
  const std::string registry =
      "/tmp/cadhost-test-registry-" + std::to_string(getpid()) + ".reg";
  setenv("CADHOST_REGISTRY", registry.c_str(), 1);
  testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  std::remove(registry.c_str());
  return result;
}
