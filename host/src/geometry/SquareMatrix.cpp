/*
 * Computes determinants and inverses by elimination with row exchanges. Both functions work on
 * local copies, so the input matrix is not changed.
 */
#include "SquareMatrix.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace host::geometry {

namespace {
// Sizes the local arrays. n is not checked against it, so callers must keep n within 4.
constexpr int kMaxOrder = 4;
}

double squareDeterminant(const double* m, int n) {
  double a[kMaxOrder][kMaxOrder];
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) a[i][j] = m[i * n + j];
  double det = 1.0;
  for (int col = 0; col < n; ++col) {
    int pivot = col;
    for (int row = col + 1; row < n; ++row)
      if (std::fabs(a[row][col]) > std::fabs(a[pivot][col])) pivot = row;
    // The pivot is the largest entry left in the column, so zero means the whole rest is zero and
    // the matrix is singular.
    if (a[pivot][col] == 0.0) return 0.0;
    if (pivot != col) {
      std::swap(a[pivot], a[col]);
      // Exchanging two rows flips the sign. For rows (0,2) and (3,4) one exchange and the pivots 3
      // and 2 give -6.
      det = -det;
    }
    det *= a[col][col];
    for (int row = col + 1; row < n; ++row) {
      const double f = a[row][col] / a[col][col];
      for (int j = col; j < n; ++j) a[row][j] -= f * a[col][j];
    }
  }
  return det;
}

bool squareInverse(const double* m, int n, double tol, double* result) {
  double a[kMaxOrder][kMaxOrder];
  double inv[kMaxOrder][kMaxOrder];
  double largest = 0.0;
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      a[i][j] = m[i * n + j];
      // Starts as the identity and receives the same row operations as a, which turn it into the
      // inverse.
      inv[i][j] = i == j ? 1.0 : 0.0;
      largest = std::max(largest, std::fabs(a[i][j]));
    }
  }
  // Relative to the largest entry, so that a uniform scaling by 1e-6 still inverts.
  const double limit = tol * largest;
  if (!(largest > 0.0) || !std::isfinite(largest)) return false;
  for (int col = 0; col < n; ++col) {
    int pivot = col;
    for (int row = col + 1; row < n; ++row)
      if (std::fabs(a[row][col]) > std::fabs(a[pivot][col])) pivot = row;
    if (std::fabs(a[pivot][col]) <= limit) return false;
    std::swap(a[pivot], a[col]);
    std::swap(inv[pivot], inv[col]);
    // Saved first, because the loop overwrites the pivot itself.
    const double p = a[col][col];
    for (int j = 0; j < n; ++j) {
      a[col][j] /= p;
      inv[col][j] /= p;
    }
    for (int row = 0; row < n; ++row) {
      if (row == col || a[row][col] == 0.0) continue;
      const double f = a[row][col];
      for (int j = 0; j < n; ++j) {
        a[row][j] -= f * a[col][j];
        inv[row][j] -= f * inv[col][j];
      }
    }
  }
  // Written only after success, so result may be the same storage as m.
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) result[i * n + j] = inv[i][j];
  return true;
}

}  // namespace host::geometry
