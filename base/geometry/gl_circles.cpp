// Circles, conics and the intersections of lines, circles and conics in XY.
#include <algorithm>
#include <cmath>

#include "AcDbUcs.h"
#include "gl_geometry.h"
#include "trv_moduleglue.h"

namespace {

// The current UCS into the object coordinate system of normal n and back, through the
// host (output first). A normal without a direction leaves the points as they are.
void ucsToEcs(double out[3], const double in[3], const double n[3]) {
  double result[3];
  if (!acdbUcs2Ecs(in, result, n, Adesk::kFalse)) std::copy(in, in + 3, result);
  std::copy(result, result + 3, out);
}

void ecsToUcs(double out[3], const double in[3], const double n[3]) {
  double result[3];
  if (!acdbEcs2Ucs(in, result, n, Adesk::kFalse)) std::copy(in, in + 3, result);
  std::copy(result, result + 3, out);
}

void clearPoints(double out[2][3]) {
  for (int k = 0; k < 2; ++k) out[k][0] = out[k][1] = out[k][2] = 0.0;
}

// The line a·x + b·y + c = 0 of a line record against a conic. Circles come with
// abortOnFlatLine set: a line without direction there is a programming error.
int intersectLineConic(double out[2][3], const double line[12], const double conic[6],
                       bool abortOnFlatLine) {
  clearPoints(out);
  const double a = line[9], b = line[10], c = line[11];
  const double A = conic[0], B = conic[1], C = conic[2], D = conic[3], E = conic[4],
               F = conic[5];

  // Eliminate the coordinate with the larger coefficient; the roots are the other one.
  const bool rootsAreY = std::fabs(b) < std::fabs(a);
  double q2, q1, q0;
  if (rootsAreY) {
    q2 = C + A * b * b / (a * a) - B * b / a;
    q1 = E + 2.0 * A * b * c / (a * a) - (B * c + b * D) / a;
    q0 = A * c * c / (a * a) - D * c / a + F;
  } else {
    if (abortOnFlatLine && b * b < 1e-9) error_exitC(1);
    // a and b both 0: no line to intersect.
    if (b == 0.0) return 0;
    q2 = A + C * a * a / (b * b) - B * a / b;
    q1 = D + 2.0 * C * a * c / (b * b) - (B * c + a * E) / b;
    q0 = C * c * c / (b * b) - E * c / b + F;
  }

  double roots[2];
  int count;
  if (q2 == 0.0) {
    // The line runs parallel to an asymptote or axis of the conic: one crossing at most.
    if (q1 == 0.0) return 0;
    roots[0] = -q0 / q1;
    count = 1;
  } else {
    const double disc = q1 * q1 - 4.0 * q2 * q0;
    const double H = std::max(std::fabs(q1 * q1), std::fabs(4.0 * q2 * q0));
    if (std::fabs(disc) < H * GL_LEN_MIN) {
      roots[0] = -q1 / (2.0 * q2);
      count = 1;
    } else if (disc < 0.0) {
      return 0;
    } else {
      const double root = std::sqrt(disc);
      roots[0] = -(q1 + root) / (2.0 * q2);
      roots[1] = roots[0] + root / q2;
      count = 2;
    }
  }
  for (int k = 0; k < count; ++k) {
    if (rootsAreY) {
      out[k][1] = roots[k];
      out[k][0] = -(c + b * roots[k]) / a;
    } else {
      out[k][0] = roots[k];
      out[k][1] = -(c + a * roots[k]) / b;
    }
  }
  return count;
}

// D, E and F of the circle written as a conic with A = C = 1 and B = 0.
void circleCoefficients(const double circle[11], double& D, double& E, double& F) {
  D = -2.0 * circle[0];
  E = -2.0 * circle[1];
  F = D * D / 4.0 + E * E / 4.0 - circle[3] * circle[3];
}

}  // namespace

void gl_pt_oncirc(double out[3], const double circle[11], double angle) {
  const double r = circle[3];
  out[0] = circle[0] + r * std::cos(angle);
  out[1] = circle[1] + r * std::sin(angle);
  out[2] = 0.0;
}

int gl_bul2cir(double circle[11], const double p1[3], const double p2[3], double bulge,
               const double n[3]) {
  double centre[3];
  double radius;
  if (gl_equal(p1[0], p2[0]) && gl_equal(p1[1], p2[1]) && gl_equal(p1[2], p2[2])) {
    std::copy(p1, p1 + 3, centre);
    radius = 0.0;
  } else {
    // A straight segment has no circle.
    if (bulge == 0.0) return 0;
    double e1[3], e2[3];
    ucsToEcs(e1, p1, n);
    ucsToEcs(e2, p2, n);
    const double k = (1.0 / bulge - bulge) / 4.0;
    const double ecsCentre[3] = {(e1[0] + e2[0]) / 2.0 + (e1[1] - e2[1]) * k,
                                 (e1[1] + e2[1]) / 2.0 + (e2[0] - e1[0]) * k,
                                 (e1[2] + e2[2]) / 2.0};
    ecsToUcs(centre, ecsCentre, n);
    radius = gl_dpp(p1, centre);
    if (bulge < 0.0) radius = -radius;
  }
  std::copy(centre, centre + 3, circle);
  circle[3] = radius;
  std::copy(p1, p1 + 3, circle + 4);
  std::copy(p2, p2 + 3, circle + 7);
  circle[10] = std::fabs(4.0 * std::atan(bulge));
  return 1;
}

int gl_cir2eli(double conic[6], const double M[4][4], const double circle[11]) {
  const double m22 = M[2][2];
  // The circle's plane seen edge-on: its outline is a segment, not a conic.
  if (m22 == 0.0) return 0;
  const double R = circle[3];
  const double h = (M[0][2] * M[0][2] + M[1][2] * M[1][2]) / (m22 * m22);
  const double u = 2.0 * (M[0][0] * M[0][2] + M[1][0] * M[1][2]) / m22;
  const double v = 2.0 * (M[0][1] * M[0][2] + M[1][1] * M[1][2]) / m22;
  const double w = 2.0 * (M[0][3] * M[0][2] + M[1][3] * M[1][2]) / m22;
  conic[0] = M[0][0] * M[0][0] + M[1][0] * M[1][0] + M[2][0] * M[2][0] * h - M[2][0] * u;
  conic[1] = 2.0 * (M[0][0] * M[0][1] + M[1][0] * M[1][1]) + 2.0 * M[2][0] * M[2][1] * h -
             M[2][1] * u - M[2][0] * v;
  conic[2] = M[0][1] * M[0][1] + M[1][1] * M[1][1] + M[2][1] * M[2][1] * h - M[2][1] * v;
  conic[3] = 2.0 * (M[0][0] * M[0][3] + M[1][0] * M[1][3]) + 2.0 * M[2][0] * M[2][3] * h -
             M[2][3] * u - M[2][0] * w;
  conic[4] = 2.0 * (M[0][1] * M[0][3] + M[1][1] * M[1][3]) + 2.0 * M[2][1] * M[2][3] * h -
             M[2][3] * v - M[2][1] * w;
  conic[5] = M[0][3] * M[0][3] + M[1][3] * M[1][3] + M[2][3] * M[2][3] * h - M[2][3] * w - R * R;
  return 1;
}

int gl_intll_coef(double out[3], const double line1[12], const double line2[12]) {
  const double a1 = line1[9], b1 = line1[10], c1 = line1[11];
  const double a2 = line2[9], b2 = line2[10], c2 = line2[11];
  const double det = a1 * b2 - a2 * b1;
  if (std::fabs(det) <= GL_LEN_MIN) return 0;
  out[0] = (b1 * c2 - b2 * c1) / det;
  out[1] = (c1 * a2 - c2 * a1) / det;
  out[2] = 0.0;
  return 1;
}

int gl_intlc_pln(double out[2][3], const double line[12], const double circle[11]) {
  double conic[6] = {1.0, 0.0, 1.0, 0.0, 0.0, 0.0};
  circleCoefficients(circle, conic[3], conic[4], conic[5]);
  return intersectLineConic(out, line, conic, true);
}

int gl_int_lco(double out[2][3], const double line[12], const double conic[6]) {
  return intersectLineConic(out, line, conic, false);
}

int gl_intcc_pln(double out[2][3], const double circle1[11], const double circle2[11]) {
  double D1, E1, F1, D2, E2, F2;
  circleCoefficients(circle1, D1, E1, F1);
  circleCoefficients(circle2, D2, E2, F2);
  // The radical line: the difference of the two circle equations.
  double radical[12] = {};
  radical[9] = D1 - D2;
  radical[10] = E1 - E2;
  radical[11] = F1 - F2;
  if (std::fabs(radical[9]) <= GL_EPS && std::fabs(radical[10]) <= GL_EPS) return -1;
  return gl_intlc_pln(out, radical, circle1);
}
