// B-splines: evaluation and the cubic through fit points.
#include <algorithm>
#include <cstddef>

#include "HostCurveMath.h"

namespace host::curve {

namespace {

struct Homogeneous {
  double x, y, z, w;
};

// The degree + 1 basis functions that do not vanish on the knot span [knots[span], knots[span + 1]),
// at u in it: N(span - degree) ... N(span).
std::vector<double> basisFunctions(const std::vector<double>& knots, std::size_t span, double u, int degree) {
  const auto p = static_cast<std::size_t>(degree);
  std::vector<double> n(p + 1, 0.0), left(p + 1, 0.0), right(p + 1, 0.0);
  n[0] = 1.0;
  for (std::size_t j = 1; j <= p; ++j) {
    left[j] = u - knots[span + 1 - j];
    right[j] = knots[span + j] - u;
    double saved = 0.0;
    for (std::size_t r = 0; r < j; ++r) {
      const double temp = n[r] / (right[r + 1] + left[j - r]);
      n[r] = saved + right[r + 1] * temp;
      saved = left[j - r] * temp;
    }
    n[j] = saved;
  }
  return n;
}

// The slope at t of the parabola through a, b and c at the parameters ta, tb and tc.
AcGeVector3d parabolaSlope(const AcGePoint3d& a, const AcGePoint3d& b, const AcGePoint3d& c, double ta, double tb,
                           double tc, double t) {
  return a.asVector() * ((2 * t - tb - tc) / ((ta - tb) * (ta - tc))) +
         b.asVector() * ((2 * t - ta - tc) / ((tb - ta) * (tb - tc))) +
         c.asVector() * ((2 * t - ta - tb) / ((tc - ta) * (tc - tb)));
}

AcGeVector3d directionOr(const AcGeVector3d& v, const AcGeVector3d& fallback) {
  return v.isZeroLength() ? fallback.normal() : v.normal();
}

}  // namespace

AcGePoint3d BSpline::pointAt(double param) const {
  const int p = degree;
  const auto n = points.size();
  const double u = std::clamp(param, startParam(), endParam());
  // The last span that starts at or before u, within the active range.
  const auto first = knots.begin() + p + 1, last = knots.begin() + static_cast<std::ptrdiff_t>(n);
  const std::size_t k = static_cast<std::size_t>(std::upper_bound(first, last, u) - knots.begin()) - 1;
  // de Boor on homogeneous points.
  std::vector<Homogeneous> d(static_cast<std::size_t>(p) + 1);
  for (std::size_t j = 0; j <= static_cast<std::size_t>(p); ++j) {
    const std::size_t i = j + k - static_cast<std::size_t>(p);
    const double w = weights.empty() ? 1.0 : weights[i];
    d[j] = {points[i].x * w, points[i].y * w, points[i].z * w, w};
  }
  for (std::size_t r = 1; r <= static_cast<std::size_t>(p); ++r) {
    for (std::size_t j = static_cast<std::size_t>(p); j >= r; --j) {
      const double left = knots[j + k - static_cast<std::size_t>(p)], right = knots[j + 1 + k - r];
      const double alpha = right > left ? (u - left) / (right - left) : 0.0;
      Homogeneous& a = d[j];
      const Homogeneous& b = d[j - 1];
      a = {(1 - alpha) * b.x + alpha * a.x, (1 - alpha) * b.y + alpha * a.y, (1 - alpha) * b.z + alpha * a.z,
           (1 - alpha) * b.w + alpha * a.w};
    }
  }
  const Homogeneous& result = d[static_cast<std::size_t>(p)];
  return {result.x / result.w, result.y / result.w, result.z / result.w};
}

BSpline interpolateFitPoints(const std::vector<AcGePoint3d>& fitPoints, const AcGeVector3d& startTangent,
                             const AcGeVector3d& endTangent) {
  std::vector<AcGePoint3d> q;
  for (const AcGePoint3d& point : fitPoints)
    if (q.empty() || !point.isEqualTo(q.back())) q.push_back(point);
  BSpline curve;
  if (q.size() < 2) return curve;
  const std::size_t n = q.size() - 1;  // the last fit point's index
  std::vector<double> u(n + 1, 0.0);
  for (std::size_t k = 1; k <= n; ++k) u[k] = u[k - 1] + q[k].distanceTo(q[k - 1]);

  // End directions; with chord-length parameters the curve runs at about unit speed.
  AcGeVector3d startSlope = q[1] - q[0], endSlope = q[n] - q[n - 1];
  if (n >= 3 && q[0].isEqualTo(q[n])) {
    startSlope = endSlope = parabolaSlope(q[n - 1], q[0], q[1], -(u[n] - u[n - 1]), 0.0, u[1], 0.0);
  } else if (n >= 2) {
    startSlope = parabolaSlope(q[0], q[1], q[2], u[0], u[1], u[2], u[0]);
    endSlope = parabolaSlope(q[n - 2], q[n - 1], q[n], u[n - 2], u[n - 1], u[n], u[n]);
  }
  const AcGeVector3d d0 = directionOr(startTangent, directionOr(startSlope, q[1] - q[0]));
  const AcGeVector3d dn = directionOr(endTangent, directionOr(endSlope, q[n] - q[n - 1]));

  // Knots: clamped at both ends, one at each inner fit point; n + 3 control points.
  curve.knots.assign(4, 0.0);
  for (std::size_t k = 1; k < n; ++k) curve.knots.push_back(u[k]);
  curve.knots.insert(curve.knots.end(), 4, u[n]);
  std::vector<AcGePoint3d>& p = curve.points;
  p.assign(n + 3, AcGePoint3d());
  p[0] = q[0];
  p[1] = q[0] + d0 * (u[1] / 3.0);
  p[n + 1] = q[n] - dn * ((u[n] - u[n - 1]) / 3.0);
  p[n + 2] = q[n];

  // Each inner fit point k lies on the curve at u[k], where only P(k), P(k + 1) and P(k + 2)
  // count: a tridiagonal system in P(2) ... P(n), solved forwards then backwards.
  std::vector<double> sub(n + 1), diag(n + 1), super(n + 1);
  std::vector<AcGeVector3d> rhs(n + 1);
  for (std::size_t k = 1; k < n; ++k) {
    const std::vector<double> basis = basisFunctions(curve.knots, k + 3, u[k], 3);
    sub[k] = basis[0];
    diag[k] = basis[1];
    super[k] = basis[2];
    rhs[k] = q[k].asVector();
  }
  if (n >= 2) {
    rhs[1] -= p[1].asVector() * sub[1];
    rhs[n - 1] -= p[n + 1].asVector() * super[n - 1];
  }
  for (std::size_t k = 2; k < n; ++k) {
    const double factor = sub[k] / diag[k - 1];
    diag[k] -= factor * super[k - 1];
    rhs[k] -= rhs[k - 1] * factor;
  }
  for (std::size_t k = n - 1; k >= 1; --k) {
    const AcGeVector3d next = k + 1 < n ? p[k + 2].asVector() * super[k] : AcGeVector3d();
    p[k + 1] = AcGePoint3d::kOrigin + (rhs[k] - next) / diag[k];
  }
  return curve;
}

}  // namespace host::curve
