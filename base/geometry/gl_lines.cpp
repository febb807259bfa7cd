// Lines, planes and projections of the geometry library.
#include <cmath>

#include "gl_geometry.h"
#include "trv_moduleglue.h"

namespace {

constexpr const char* kSource = "GLNADS";

// Start and end of a line record or segment.
const double* startOf(const double* line) { return line; }
const double* endOf(const double* line) { return line + 3; }

// The object-to-world matrix of the plane of normal n through origin, and its inverse.
bool planeMatrices(double M[4][4], double inverse[4][4], const double n[3],
                   const double origin[3]) {
  if (!gl_ac2wc(M, n)) return false;
  for (int i = 0; i < 3; ++i) M[i][3] = origin[i];
  return gl_mat_inv(inverse, M) != 0;
}

}  // namespace

int gl_line(double line[12], const double p1[3], const double p2[3]) {
  double direction[3];
  gl_vec_sub(direction, p2, p1);
  for (int i = 0; i < 3; ++i) {
    line[i] = p1[i];
    line[3 + i] = p2[i];
  }
  if (!gl_vec_unit(line + 6, direction)) line[6] = line[7] = line[8] = 0.0;
  return 1;
}

int gl_line_coef(double line[12], const double p1[3], const double p2[3]) {
  double a = p2[1] - p1[1];
  double b = p1[0] - p2[0];
  if (std::fabs(a) <= GL_EPS) a = 0.0;
  if (std::fabs(b) <= GL_EPS) b = 0.0;
  line[9] = a;
  line[10] = b;
  if (a == 0.0 && b == 0.0) return 0;
  line[11] = -(a * p1[0] + b * p1[1]);
  return 1;
}

double gl_dpp(const double p[3], const double q[3]) {
  double d[3];
  gl_vec_sub(d, p, q);
  return gl_vec_abs(d);
}

double gl_dpl(const double p[3], const double line[12]) {
  double d[3];
  gl_vec_sub(d, p, startOf(line));
  const double t = gl_vec_dot(d, line + 6);
  // t2 = |d|² − t², taken as the square of the part of d across the line: for a point on
  // a long line the difference form cancels to rounding noise of either sign.
  double across[3], along[3];
  gl_vec_sub(across, d, gl_vec_scal(along, t, line + 6));
  const double t2 = gl_vec_sqabs(across);
  if (!(t2 >= 0.0)) trvAssertFailed("t2 >= 0.0", kSource, __LINE__);
  return t2 > GL_SQLEN_ZERO ? std::sqrt(t2) : t2;
}

int gl_pln_vec(double n[3], const double u[3], const double v[3]) {
  double cross[3];
  gl_vec_cross(cross, u, v);
  return gl_vec_unit(n, cross);
}

int gl_pln_pts(double n[3], const double a[3], const double b[3], const double c[3]) {
  double u[3], v[3];
  gl_vec_sub(u, b, a);
  gl_vec_sub(v, c, a);
  return gl_pln_vec(n, u, v);
}

int gl_pts_cross(double n[3], const double a[3], const double b[3], const double c[3]) {
  double u[3], v[3];
  gl_vec_sub(u, b, a);
  gl_vec_sub(v, c, a);
  return gl_vec_cross(n, u, v);
}

int gl_pt_pq2pln(double out[3], const double p[3], const double a[3], const double b[3],
                 const double c[3]) {
  double n[3], M[4][4], inverse[4][4];
  if (!gl_pln_pts(n, a, b, c) || !planeMatrices(M, inverse, n, a)) return 0;
  double q[3];
  gl_mat_multi(q, p, inverse, 0);
  q[2] = 0.0;
  gl_mat_multi(out, q, M, 0);
  return 1;
}

int gl_dist_ptpln(double* dist, const double p[3], const double a[3], const double b[3],
                  const double c[3]) {
  double projection[3];
  if (!gl_pt_pq2pln(projection, p, a, b, c)) return 0;
  *dist = gl_dpp(p, projection);
  return 1;
}

int gl_pt_pq2l2d(double out[3], const double p[3], const double line[12]) {
  const double* s = startOf(line);
  const double dx = endOf(line)[0] - s[0];
  const double dy = endOf(line)[1] - s[1];
  const double length2 = dx * dx + dy * dy;
  if (!(length2 > 0.0)) return 0;
  const double x = (dy * dy * s[0] + dx * dx * p[0] + dx * dy * (p[1] - s[1])) / length2;
  const double y = (dx * dx * s[1] + dy * dy * p[1] + dx * dy * (p[0] - s[0])) / length2;
  out[0] = x;
  out[1] = y;
  out[2] = 0.0;
  return 1;
}

int gl_pt_pq2l3d(double out[3], const double p[3], const double line[12]) {
  const double* s = startOf(line);
  const double* e = endOf(line);
  double n[3];
  if (gl_pln_pts(n, s, e, p)) {
    double M[4][4], inverse[4][4];
    if (!planeMatrices(M, inverse, n, s)) return 0;
    // Solve in the plane through the line and p, where the foot is a 2D problem.
    double local[12], q[3], foot[3];
    gl_mat_multi(local, s, inverse, 0);
    gl_mat_multi(local + 3, e, inverse, 0);
    gl_mat_multi(q, p, inverse, 0);
    if (gl_pt_pq2l2d(foot, q, local)) {
      gl_mat_multi(out, foot, M, 0);
      return 1;
    }
  }
  // p lies on the line, or the line is a single point: the point itself is the answer.
  const double* from = gl_vec_eqv(s, e) ? s : p;
  for (int i = 0; i < 3; ++i) out[i] = from[i];
  return 1;
}

int gl_ptseg(const double seg[6], const double p[3]) {
  constexpr double tol = 5.0 * GL_EPS;
  const double* s = startOf(seg);
  const double* e = endOf(seg);

  // The point of the infinite line nearest to p; the start itself for a single point.
  double d[3], q[3] = {s[0], s[1], s[2]};
  gl_vec_sub(d, e, s);
  const double dd = gl_vec_sqabs(d);
  if (dd > 0.0) {
    double sp[3];
    gl_vec_sub(sp, p, s);
    const double t = gl_vec_dot(sp, d) / dd;
    for (int i = 0; i < 3; ++i) q[i] = s[i] + t * d[i];
  }
  const bool onLine = gl_equal(p[0], q[0], tol) && gl_equal(p[1], q[1], tol) &&
                      gl_equal(p[2], q[2], tol);

  const double d1 = gl_dpp(p, s);
  const double d2 = gl_dpp(p, e);
  const double length = gl_dpp(e, s);
  if (length == 0.0) return onLine ? 1 : 0;
  if (!gl_equal(1.0, (d1 + d2) / length, tol)) return 0;
  return onLine ? 1 : 0;
}

int gl_pt_nstpl(double out[3], const double p[3], const double seg[6]) {
  gl_pt_pq2l3d(out, p, seg);
  if (gl_ptseg(seg, out)) return 1;
  // The foot lies outside: take the end on its side. The sign of the projection serves
  // for segments of any direction, also those whose ends share x.
  double along[3], foot[3];
  gl_vec_sub(along, endOf(seg), startOf(seg));
  gl_vec_sub(foot, out, startOf(seg));
  const double* end = gl_vec_dot(foot, along) < 0.0 ? startOf(seg) : endOf(seg);
  for (int i = 0; i < 3; ++i) out[i] = end[i];
  return 1;
}
