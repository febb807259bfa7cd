// 4 × 4 matrices of the geometry library: building, products, LU decomposition, inverse.
#include <cmath>
#include <cstring>
#include <utility>

#include "gl_geometry.h"

namespace {

void copyMatrix(double out[4][4], const double M[4][4]) {
  std::memcpy(out, M, sizeof(double) * 16);
}

}  // namespace

void gl_mat_ident(double M[4][4]) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) M[i][j] = i == j ? 1.0 : 0.0;
}

// The fourth column holds the shift, so these matrices act on column vectors, as gl_mat_multi
// applies them.
void gl_mat_trans(double M[4][4], double tx, double ty, double tz) {
  gl_mat_ident(M);
  M[0][3] = tx;
  M[1][3] = ty;
  M[2][3] = tz;
}

void gl_mat_rotx(double M[4][4], double a) {
  gl_mat_ident(M);
  const double c = std::cos(a), s = std::sin(a);
  M[1][1] = c;
  M[1][2] = -s;
  M[2][1] = s;
  M[2][2] = c;
}

// The signs lie the other way round than in gl_mat_rotx and gl_mat_rotz, because a positive turn
// about Y carries Z towards X.
void gl_mat_roty(double M[4][4], double a) {
  gl_mat_ident(M);
  const double c = std::cos(a), s = std::sin(a);
  M[0][0] = c;
  M[0][2] = s;
  M[2][0] = -s;
  M[2][2] = c;
}

void gl_mat_rotz(double M[4][4], double a) {
  gl_mat_ident(M);
  const double c = std::cos(a), s = std::sin(a);
  M[0][0] = c;
  M[0][1] = -s;
  M[1][0] = s;
  M[1][1] = c;
}

// All sixteen elements are scaled, the bottom row too: with s = 2 an identity ends with M[3][3] =
// 2, which gl_mat_multi never reads.
void gl_mat_scal(double out[4][4], double s, const double M[4][4]) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) out[i][j] = s * M[i][j];
}

int gl_matXmat(double out[4][4], const double A[4][4], const double B[4][4]) {
  // Through a temporary, so that a caller passing out as a factor still gets the product.
  double product[4][4];
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      double sum = 0.0;
      for (int k = 0; k < 4; ++k) sum += A[i][k] * B[k][j];
      product[i][j] = sum;
    }
  copyMatrix(out, product);
  return 4;
}

// Direction 0 treats v as a point and adds the shift; any other value treats it as a vector and
// only turns it. The result is built aside, so out may be v.
void gl_mat_multi(double out[3], const double v[3], const double M[4][4], int direction) {
  double result[3];
  for (int i = 0; i < 3; ++i) {
    result[i] = M[i][0] * v[0] + M[i][1] * v[1] + M[i][2] * v[2];
    if (direction == 0) result[i] += M[i][3];
  }
  for (int i = 0; i < 3; ++i) out[i] = result[i];
}

// Decomposes M in place by columns: the factors share M, the lower one's unit diagonal being
// implied. indx records the row swaps and d their sign. An all-zero row returns 0 before M is
// changed.
int gl_ludcmp(double M[4][4], int indx[4], double* d) {
  double scale[4];
  *d = 1.0;
  for (int i = 0; i < 4; ++i) {
    double big = 0.0;
    for (int j = 0; j < 4; ++j) big = std::fmax(big, std::fabs(M[i][j]));
    if (big == 0.0) return 0;
    // Pivots are compared relative to their row's largest element, so a row multiplied by 1000
    // gains no advantage.
    scale[i] = 1.0 / big;
  }
  for (int j = 0; j < 4; ++j) {
    for (int i = 0; i < j; ++i) {
      double sum = M[i][j];
      for (int k = 0; k < i; ++k) sum -= M[i][k] * M[k][j];
      M[i][j] = sum;
    }
    double big = 0.0;
    int imax = j;
    for (int i = j; i < 4; ++i) {
      double sum = M[i][j];
      for (int k = 0; k < j; ++k) sum -= M[i][k] * M[k][j];
      M[i][j] = sum;
      const double candidate = scale[i] * std::fabs(sum);
      if (candidate >= big) {
        big = candidate;
        imax = i;
      }
    }
    if (imax != j) {
      for (int k = 0; k < 4; ++k) std::swap(M[imax][k], M[j][k]);
      *d = -*d;
      // Only the row moved down needs its scale; row j is not a pivot candidate again.
      scale[imax] = scale[j];
    }
    indx[j] = imax;
    // Keeps the divisions here and in gl_lubksb off zero. A singular matrix without a zero row
    // therefore still returns 1.
    if (M[j][j] == 0.0) M[j][j] = GL_LU_TINY;
    if (j < 3) {
      for (int i = j + 1; i < 4; ++i) M[i][j] /= M[j][j];
    }
  }
  return 1;
}

// Needs M and indx as gl_ludcmp left them, and replaces b with the solution.
void gl_lubksb(const double M[4][4], const int indx[4], double b[4]) {
  int first = -1;
  for (int i = 0; i < 4; ++i) {
    const int row = indx[i];
    double sum = b[row];
    b[row] = b[i];
    // Leading zeros add nothing to the sums, so substitution starts at the first non-zero element.
    if (first >= 0) {
      for (int j = first; j < i; ++j) sum -= M[i][j] * b[j];
    } else if (sum != 0.0) {
      first = i;
    }
    b[i] = sum;
  }
  for (int i = 3; i >= 0; --i) {
    double sum = b[i];
    for (int j = i + 1; j < 4; ++j) sum -= M[i][j] * b[j];
    b[i] = sum / M[i][i];
  }
}

// Destroys M, which holds the factors afterwards; pass a copy if it is still needed.
double gl_mat_det(double M[4][4]) {
  int indx[4];
  double d;
  if (!gl_ludcmp(M, indx, &d)) return 0.0;
  for (int j = 0; j < 4; ++j) d *= M[j][j];
  return d;
}

int gl_mat_inv(double out[4][4], const double M[4][4]) {
  // The decomposition works on a copy, so M stays as it was whatever happens.
  double lu[4][4];
  copyMatrix(lu, M);
  int indx[4];
  double d;
  if (!gl_ludcmp(lu, indx, &d)) return 0;
  for (int j = 0; j < 4; ++j) {
    double column[4] = {0.0, 0.0, 0.0, 0.0};
    column[j] = 1.0;
    // Solving for unit column j gives column j of the inverse.
    gl_lubksb(lu, indx, column);
    for (int i = 0; i < 4; ++i) out[i][j] = column[i];
  }
  return 1;
}

int gl_txf_rotpt(double out[4][4], const double p[3], double a) {
  double toOrigin[4][4], rotation[4][4], back[4][4], rotated[4][4];
  gl_mat_trans(toOrigin, -p[0], -p[1], -p[2]);
  gl_mat_rotz(rotation, a);
  gl_mat_trans(back, p[0], p[1], p[2]);
  // The rightmost factor acts first. With p = (1,0,0) and a quarter turn, (2,0,0) goes to (1,0,0),
  // then (0,1,0), then back to (1,1,0).
  gl_matXmat(rotated, rotation, toOrigin);
  return gl_matXmat(out, back, rotated);
}
