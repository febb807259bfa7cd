#pragma once
#include "AcGeTol.h"
#include "HostApi.h"

// Global settings of the geometry library.
struct HOST_API AcGeContext {
  // The default tolerance of every comparison that takes no tolerance of its own.
  static AcGeTol gTol;
};
