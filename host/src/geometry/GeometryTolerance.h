#pragma once
#include "AcGeTol.h"

// Helpers shared by the geometry classes: the reading of a tolerance in parallel tests and
// the handling of angle parameters.
namespace host::geometry {

constexpr double kTwoPi = 6.283185307179586;

// The largest sine of the angle between two directions that still counts as parallel. The
// equal-vector tolerance t is read as that sine while t <= sqrt(1/2) and as the cosine of the
// angle above it: callers pass either a small length-like value (1e-10, 1e-7) or a cosine
// such as cos 10 degrees. Both readings give 45 degrees at sqrt(1/2); t >= 1 allows no angle.
double parallelSineLimit(const AcGeTol& tol);

// The angle in [0, 2*pi).
double wrapAngle(double angle);

// The representative of an angle on the parameter range [lower, upper] of an angular curve:
// inside the range when it lies on it, else the one nearest to the range's closer end.
double angleParamNear(double angle, double lower, double upper);

// The tolerance on a parameter whose unit moves the point by `speed` (a length per unit).
double paramTolerance(const AcGeTol& tol, double speed);

}  // namespace host::geometry
