#pragma once
// A draw context that bounds the work drawn through it. What is recorded it counts itself; a
// block insert tells it besides of each place it draws its block at, since placing a block that
// draws nothing records nothing and is work all the same.
#include "HostApi.h"

class HOST_API HostDrawBound {
 public:
  virtual ~HostDrawBound() = default;
  // One more place a block is drawn at: false once the bound is passed (nothing more is drawn).
  virtual bool blockPlaced() = 0;
};
