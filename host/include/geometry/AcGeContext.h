#pragma once
#include "AcGeTol.h"
#include "HostApi.h"

class AcGeVector3d;

// Global settings of the geometry library.
struct HOST_API AcGeContext {
  // The default tolerance of every comparison that takes no tolerance of its own.
  static AcGeTol gTol;

  // The arbitrary X axis of a normal, as the DXF object coordinate systems define it: with n
  // the unit normal, W = (0, 1, 0) when |n.x| < 1/64 and |n.y| < 1/64, else (0, 0, 1), and
  // x = unit(W x n). A zero-length normal has no axis: x becomes the zero vector.
  static void gOrthoVector(const AcGeVector3d& normal, AcGeVector3d& x);
};
