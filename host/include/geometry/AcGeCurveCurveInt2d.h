#pragma once
#include <vector>

#include "AcGeContext.h"
#include "AcGePoint2d.h"
#include "HostApi.h"

class AcGeCurve2d;

// The points where two plane curves meet, worked out when constructed (the curves need not
// outlive it). Lines, rays and segments (AcGeLinearEnt2d), circular arcs, elliptical arcs and
// fit-point splines (as their fit polylines) are understood; other curves give no points.
// Overlapping pieces contribute no points. The points come in the order of curve1's
// parameter, each once.
class HOST_API AcGeCurveCurveInt2d {
 public:
  AcGeCurveCurveInt2d() = default;
  AcGeCurveCurveInt2d(const AcGeCurve2d& curve1, const AcGeCurve2d& curve2,
                      const AcGeTol& tol = AcGeContext::gTol);

  AcGeCurveCurveInt2d& set(const AcGeCurve2d& curve1, const AcGeCurve2d& curve2,
                           const AcGeTol& tol = AcGeContext::gTol);

  int numIntPoints() const { return static_cast<int>(m_points.size()); }
  // Index outside [0, numIntPoints()): std::out_of_range.
  AcGePoint2d intPoint(int index) const;
  // The parameters of intersection point index on curve1 and curve2.
  void getIntParams(int index, double& param1, double& param2) const;

 private:
  struct Point {
    AcGePoint2d point;
    double param1;
    double param2;
  };
  std::vector<Point> m_points;
};
