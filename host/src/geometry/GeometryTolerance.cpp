#include "GeometryTolerance.h"

#include <cmath>

namespace host::geometry {

double parallelSineLimit(const AcGeTol& tol) {
  const double t = tol.equalVector();
  if (!(t > 0.0)) return 0.0;
  if (t <= std::sqrt(0.5)) return t;
  if (t >= 1.0) return 0.0;
  return std::sqrt(1.0 - t * t);
}

double wrapAngle(double angle) {
  double a = std::fmod(angle, kTwoPi);
  if (a < 0.0) a += kTwoPi;
  return a < kTwoPi ? a : 0.0;
}

double angleParamNear(double angle, double lower, double upper) {
  const double t = lower + wrapAngle(angle - lower);
  if (t <= upper) return t;
  // Past the end: keep it there when it is closer to the end than, one turn back, to the start.
  return (t - upper) <= (lower + kTwoPi - t) ? t : t - kTwoPi;
}

double paramTolerance(const AcGeTol& tol, double speed) {
  return speed > 0.0 ? tol.equalPoint() / speed : tol.equalPoint();
}

}  // namespace host::geometry
