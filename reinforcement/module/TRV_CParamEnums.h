#pragma once
// Enumerations of the reinforcement parameters. The companion application gives them their
// meaning; the module only stores, files and returns them.
#include <cstdint>

struct TRV_CParamEnums {
  // How the counting part of a position label advances: 0 numbers, 1 letters.
  enum CountMode : std::int32_t { kNumbers = 0, kLetters = 1 };

  // The standard by which bending shapes are named and captioned.
  enum Norm4Shape : std::int32_t {};
};
