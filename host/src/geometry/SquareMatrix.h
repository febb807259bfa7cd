#pragma once
// Elimination on the small square matrices of the geometry classes (row-major, n <= 4).
namespace host::geometry {

double squareDeterminant(const double* m, int n);
// Gauss-Jordan with partial pivoting. The matrix counts as singular when no pivot is
// larger than tol times its largest entry; then false and the result is untouched.
bool squareInverse(const double* m, int n, double tol, double* result);

}  // namespace host::geometry
