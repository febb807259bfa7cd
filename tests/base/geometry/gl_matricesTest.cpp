// The geometry library's 4 × 4 matrices: building, products, LU decomposition and inverse.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "TestGeometry.h"
#include "gl_geometry.h"

namespace {

// Checks 4 × 4 matrices that act on column vectors, with the translation in the last column.
// Builders and products are judged by where they send known points. The LU part works in sequence:
// gl_ludcmp replaces the matrix by its factors and records the row order in indx, and gl_lubksb
// needs both to solve for a right-hand side. Tests that need the original matrix again therefore
// refill it from a constant table.
constexpr double kTol = 1e-12;

void expectIdentity(const double M[4][4], double tol) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) EXPECT_NEAR(M[i][j], i == j ? 1.0 : 0.0, tol) << i << "," << j;
}

// Taking rows as a reference to an array keeps sizeof at the full sixteen doubles; a plain array
// parameter would decay to a pointer and copy too little.
void fill(double M[4][4], const double (&rows)[4][4]) { std::memcpy(M, rows, sizeof rows); }

TEST(glMatrices, RotationsTurnCounterClockwiseAboutTheirAxis) {
  struct Case {
    void (*build)(double[4][4], double);
    double from[3], to[3];
  };
  const Case cases[] = {
      {gl_mat_rotx, {0, 1, 0}, {0, 0, 1}},
      {gl_mat_roty, {0, 0, 1}, {1, 0, 0}},
      {gl_mat_rotz, {1, 0, 0}, {0, 1, 0}},
  };
  for (const Case& c : cases) {
    double M[4][4], out[3];
    c.build(M, GL_PI / 2);
    // The last argument is 0 for a point, which is translated, and 1 for a vector, which is not.
    gl_mat_multi(out, c.from, M, 0);
    EXPECT_POINT_NEAR(out, c.to[0], c.to[1], c.to[2], kTol);
    EXPECT_EQ(M[3][3], 1.0);
  }
}

TEST(glMatrices, VectorsIgnoreTheTranslationAndMayBeTransformedInPlace) {
  double M[4][4];
  gl_mat_trans(M, 10, 20, 30);
  double v[3] = {1, 2, 3};
  gl_mat_multi(v, v, M, 0);
  EXPECT_POINT_NEAR(v, 11, 22, 33, kTol) << "point";
  gl_mat_multi(v, v, M, 1);
  EXPECT_POINT_NEAR(v, 11, 22, 33, kTol) << "vector";

  double S[4][4];
  gl_mat_scal(S, 2.0, M);
  EXPECT_EQ(S[0][3], 20.0);
  EXPECT_EQ(S[3][3], 2.0);  // all sixteen elements
}

TEST(glMatrices, ProductsComposeRightToLeft) {
  double T[4][4], R[4][4], P[4][4];
  gl_mat_trans(T, 5, 0, 0);
  gl_mat_rotz(R, GL_PI / 2);
  // The right factor acts first: (1, 0, 0) turns to (0, 1, 0) and moves to (5, 1, 0). The other
  // order would give (0, 6, 0).
  EXPECT_EQ(gl_matXmat(P, T, R), 4);  // rotate, then move
  const double x[3] = {1, 0, 0};
  double out[3];
  gl_mat_multi(out, x, P, 0);
  EXPECT_POINT_NEAR(out, 5, 1, 0, kTol);

  gl_matXmat(T, T, R);  // out as a factor still gives the product
  gl_mat_multi(out, x, T, 0);
  EXPECT_POINT_NEAR(out, 5, 1, 0, kTol) << "aliased";

  const double centre[3] = {1, 1, 7};
  EXPECT_EQ(gl_txf_rotpt(P, centre, GL_PI / 2), 4);
  const double p[3] = {2, 1, 3};
  // Relative to the centre the point is (1, 0), which turns to (0, 1) and lands on (1, 2). The
  // height 3 stays, as the axis is parallel to Z.
  gl_mat_multi(out, p, P, 0);
  EXPECT_POINT_NEAR(out, 1, 2, 3, kTol) << "about the centre";
  gl_mat_multi(out, centre, P, 0);
  EXPECT_POINT_NEAR(out, 1, 1, 7, kTol) << "centre fixed";
}

TEST(glMatrices, InverseUndoesTheMatrixAndNeedsPivoting) {
  // The first column's largest entry is in the last row, and M[0][0] is 0.
  const double rows[4][4] = {{0, 2, 0, 1}, {1, 0, 3, 2}, {0, 1, 1, 0}, {4, 0, 0, 1}};
  double M[4][4], inv[4][4], P[4][4];
  fill(M, rows);
  ASSERT_EQ(gl_mat_inv(inv, M), 1);
  EXPECT_EQ(std::memcmp(M, rows, sizeof rows), 0) << "M restored";
  gl_matXmat(P, M, inv);
  expectIdentity(P, kTol);

  // out may be M itself.
  ASSERT_EQ(gl_mat_inv(M, M), 1);
  // M now holds the inverse, so the product is taken with the table. The inverse stands on the
  // left here and stood on the right above.
  gl_matXmat(P, M, rows);
  expectIdentity(P, kTol);
}

TEST(glMatrices, AZeroRowFailsAndChangesNothing) {
  const double rows[4][4] = {{1, 2, 3, 4}, {0, 0, 0, 0}, {5, 6, 7, 8}, {0, 0, 0, 1}};
  double M[4][4], out[4][4];
  fill(M, rows);
  for (auto& row : out)
    for (double& v : row) v = 42.0;
  EXPECT_EQ(gl_mat_inv(out, M), 0);
  EXPECT_EQ(std::memcmp(M, rows, sizeof rows), 0);
  for (auto& row : out)
    for (double v : row) EXPECT_EQ(v, 42.0);

  int indx[4];
  double d = 0.0;
  // The refusal has to come before any element is changed, as the comparison below is byte for
  // byte.
  EXPECT_EQ(gl_ludcmp(M, indx, &d), 0);
  EXPECT_EQ(std::memcmp(M, rows, sizeof rows), 0);
  EXPECT_EQ(gl_mat_det(M), 0.0);
}

TEST(glMatrices, DeterminantFollowsTheRowPermutation) {
  struct Case {
    double rows[4][4];
    double det;
  };
  // Each row swap flips the sign: in the third case the pivots multiply to 2 · 3 · 4 = 24, and one
  // swap makes it −24.
  const Case cases[] = {
      {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}, 1.0},
      {{{2, 0, 0, 0}, {0, 3, 0, 0}, {0, 0, 4, 0}, {0, 0, 0, 1}}, 24.0},
      {{{0, 3, 0, 0}, {2, 0, 0, 0}, {0, 0, 4, 0}, {0, 0, 0, 1}}, -24.0},  // one swap
      {{{0, 2, 0, 1}, {1, 0, 3, 2}, {0, 1, 1, 0}, {4, 0, 0, 1}}, 26.0},
  };
  for (const Case& c : cases) {
    double M[4][4];
    fill(M, c.rows);
    EXPECT_NEAR(gl_mat_det(M), c.det, 1e-12) << c.det;
  }
}

TEST(glMatrices, AZeroPivotBecomesTinyInsteadOfDividingByZero) {
  // Singular without a zero row: the second pivot vanishes.
  const double rows[4][4] = {{1, 2, 0, 0}, {2, 4, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  double M[4][4];
  fill(M, rows);
  int indx[4];
  double d;
  ASSERT_EQ(gl_ludcmp(M, indx, &d), 1);
  EXPECT_EQ(indx[0], 1);  // the larger first-column entry is the pivot
  // With row 1 as pivot the factor is 1/2, which leaves 2 − 0.5 · 4 = 0 in the second column. The
  // tiny value takes its place.
  EXPECT_EQ(M[1][1], GL_LU_TINY);

  fill(M, rows);
  EXPECT_NEAR(gl_mat_det(M), 0.0, 1e-15);

  double inv[4][4];
  fill(M, rows);
  // A result of 1 does not prove that the matrix can be inverted. Only a zero row is refused here;
  // this singular matrix yields finite numbers that are no true inverse.
  ASSERT_EQ(gl_mat_inv(inv, M), 1);
  for (auto& row : inv)
    for (double v : row) EXPECT_TRUE(std::isfinite(v));
}

TEST(glMatrices, BackSubstitutionSolvesWithTheDecomposition) {
  const double rows[4][4] = {{0, 2, 0, 1}, {1, 0, 3, 2}, {0, 1, 1, 0}, {4, 0, 0, 1}};
  const double x[4] = {1, -2, 3, 0.5};
  double b[4];
  // Builds the right-hand side from a known solution, here b = (−3.5, 11, 1, 4.5), in the original
  // row order. gl_lubksb then overwrites b with the solution.
  for (int i = 0; i < 4; ++i) {
    b[i] = 0.0;
    for (int j = 0; j < 4; ++j) b[i] += rows[i][j] * x[j];
  }
  double M[4][4];
  fill(M, rows);
  int indx[4];
  double d;
  ASSERT_EQ(gl_ludcmp(M, indx, &d), 1);
  gl_lubksb(M, indx, b);
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(b[i], x[i], kTol) << i;
}

}  // namespace
