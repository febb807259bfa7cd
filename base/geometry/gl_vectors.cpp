// Vectors, angles and coordinate systems of the geometry library.
#include <algorithm>
#include <cmath>

#include "gl_geometry.h"
#include "trv_moduleglue.h"

namespace {
// Source name under which the library reports failed checks.
constexpr const char* kSource = "GLNADS";
}  // namespace

void gl_vec_add(double out[3], const double a[3], const double b[3]) {
  for (int i = 0; i < 3; ++i) out[i] = a[i] + b[i];
}

void gl_vec_sub(double out[3], const double a[3], const double b[3]) {
  for (int i = 0; i < 3; ++i) out[i] = a[i] - b[i];
}

double* gl_vec_scal(double out[3], double s, const double v[3]) {
  for (int i = 0; i < 3; ++i) out[i] = s * v[i];
  return out;
}

double gl_vec_dot(const double a[3], const double b[3]) {
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

double gl_vec_sqabs(const double v[3]) { return gl_vec_dot(v, v); }

double gl_vec_abs(const double v[3]) {
  const double d = gl_vec_sqabs(v);
  // Only a not-a-number component gets here.
  if (!(d >= 0.0)) trvAssertFailed("d >= 0.0", kSource, __LINE__);
  return d > GL_SQLEN_ZERO ? std::sqrt(d) : 0.0;
}

int gl_vec_cross(double out[3], const double a[3], const double b[3]) {
  if (out == a || out == b) return 0;
  out[0] = a[1] * b[2] - a[2] * b[1];
  out[1] = a[2] * b[0] - a[0] * b[2];
  out[2] = a[0] * b[1] - a[1] * b[0];
  return 1;
}

int gl_vec_unit(double out[3], const double v[3]) {
  const double length = gl_vec_abs(v);
  if (length <= GL_LEN_MIN) return 0;
  for (int i = 0; i < 3; ++i) out[i] = v[i] / length;
  return 1;
}

int gl_vec_eqv(const double a[3], const double b[3]) {
  double diff[3];
  gl_vec_sub(diff, a, b);
  double d = gl_vec_sqabs(diff);
  const double m = std::max(gl_vec_sqabs(a), gl_vec_sqabs(b));
  if (m >= GL_VEC_EQV) d /= m;
  return d < GL_VEC_EQV ? 1 : 0;
}

int gl_vec_ang(double* angle, const double a[3], const double b[3], const double ref[3]) {
  const double lengths = gl_vec_abs(a) * gl_vec_abs(b);
  // A zero vector has no direction: no angle, and no 0/0 handed on as one.
  if (lengths == 0.0) {
    *angle = 0.0;
    return 0;
  }
  const double c = gl_vec_dot(a, b) / lengths;
  if (gl_equal(c, 1.0))
    *angle = 0.0;
  else if (gl_equal(c, -1.0))
    *angle = GL_PI;
  else
    *angle = std::acos(c);
  if (gl_equal(*angle, GL_PI) || gl_equal(*angle, 0.0)) return 1;

  double normal[3];
  gl_vec_cross(normal, a, b);
  const double t = gl_vec_dot(normal, ref);
  if (t == 0.0) return 0;
  if (t < 0.0) *angle = -*angle;
  return 1;
}

double gl_fixang(double a) {
  const double r = a - GL_2PI * std::floor(a / GL_2PI);
  // A tiny negative angle rounds up to a full turn, which lies outside the range.
  return r >= GL_2PI ? 0.0 : r;
}

double gl_ang_txf2d(const double M[4][4]) {
  // A cosine from a product of matrices may stray past 1 by rounding.
  const double angle = std::acos(std::clamp(M[0][0], -1.0, 1.0));
  return M[1][0] < 0.0 ? GL_2PI - angle : angle;
}

int gl_arbaxis(double out[3], const double n[3]) {
  static const double kWorldY[3] = {0.0, 1.0, 0.0};
  static const double kWorldZ[3] = {0.0, 0.0, 1.0};
  const bool nearZ = std::fabs(n[0]) < GL_ARBAXIS_LIMIT && std::fabs(n[1]) < GL_ARBAXIS_LIMIT;
  double axis[3];
  if (!gl_vec_cross(axis, nearZ ? kWorldY : kWorldZ, n)) return 0;
  return gl_vec_unit(out, axis);
}

int gl_ac2wc(double M[4][4], const double n[3]) {
  gl_mat_ident(M);
  // Normals along Z, either way round, keep the world system.
  if (n[0] == 0.0 && n[1] == 0.0) return 1;
  double x[3], cross[3], y[3];
  if (!gl_arbaxis(x, n)) return 0;
  if (!gl_vec_cross(cross, n, x) || !gl_vec_unit(y, cross)) return 0;
  for (int i = 0; i < 3; ++i) {
    M[i][0] = x[i];
    M[i][1] = y[i];
    M[i][2] = n[i];
  }
  return 1;
}

int gl_wc2ac(double M[4][4], const double n[3]) {
  double objectToWorld[4][4];
  if (!gl_ac2wc(objectToWorld, n)) {
    gl_mat_ident(M);
    return 0;
  }
  gl_mat_ident(M);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) M[i][j] = objectToWorld[j][i];
  return 1;
}
