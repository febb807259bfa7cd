/*
 * A 3x3 homogeneous matrix for 2D points written as columns, with the translation in the last
 * column. The setTo methods overwrite the whole matrix and return it, and the static factories run
 * them on a fresh one. Determinant and inverse are passed to the SquareMatrix helpers as a flat
 * run of entries.
 */
#include "AcGeMatrix2d.h"

#include <cmath>
#include <utility>

#include "SquareMatrix.h"

// constinit forces compile-time initialisation, so static initialisers elsewhere can use it
// whatever their order.
constinit const AcGeMatrix2d AcGeMatrix2d::kIdentity{};

AcGeMatrix2d& AcGeMatrix2d::setToIdentity() { return *this = AcGeMatrix2d(); }

// Applied to a point, the product does right first and then this matrix. The sums go into a
// separate matrix, which lets the in-place forms pass *this as an operand.
AcGeMatrix2d AcGeMatrix2d::operator*(const AcGeMatrix2d& right) const {
  AcGeMatrix2d product;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      double sum = 0.0;
      for (int k = 0; k < 3; ++k) sum += entry[i][k] * right.entry[k][j];
      product.entry[i][j] = sum;
    }
  }
  return product;
}

AcGeMatrix2d& AcGeMatrix2d::operator*=(const AcGeMatrix2d& right) { return *this = *this * right; }
// left takes effect after the transformation already held; postMultiplyBy puts its argument before
// it.
AcGeMatrix2d& AcGeMatrix2d::preMultiplyBy(const AcGeMatrix2d& left) { return *this = left * *this; }
AcGeMatrix2d& AcGeMatrix2d::postMultiplyBy(const AcGeMatrix2d& right) { return *this = *this * right; }

AcGeMatrix2d& AcGeMatrix2d::setToProduct(const AcGeMatrix2d& left, const AcGeMatrix2d& right) {
  return *this = left * right;
}

// Compares entry by entry with an absolute tolerance, translation included; a NaN entry makes the
// matrices unequal.
bool AcGeMatrix2d::isEqualTo(const AcGeMatrix2d& m, const AcGeTol& tol) const {
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      if (!(std::fabs(entry[i][j] - m.entry[i][j]) <= tol.equalVector())) return false;
  return true;
}

double AcGeMatrix2d::det() const { return host::geometry::squareDeterminant(&entry[0][0], 3); }

AcGeMatrix2d AcGeMatrix2d::transpose() const {
  AcGeMatrix2d t(*this);
  return t.transposeIt();
}

AcGeMatrix2d& AcGeMatrix2d::transposeIt() {
  // Visits the upper triangle only, as a full sweep would swap each pair back.
  for (int i = 0; i < 3; ++i)
    for (int j = i + 1; j < 3; ++j) std::swap(entry[i][j], entry[j][i]);
  return *this;
}

// Singular means that inversion fails at this tolerance; the computed inverse is thrown away.
bool AcGeMatrix2d::isSingular(const AcGeTol& tol) const {
  AcGeMatrix2d unused;
  return !inverse(unused, tol.equalVector());
}

bool AcGeMatrix2d::inverse(AcGeMatrix2d& result, double tol) const {
  return host::geometry::squareInverse(&entry[0][0], 3, tol, &result.entry[0][0]);
}

// Gives no sign of success. A caller that has to know uses the form returning bool.
AcGeMatrix2d AcGeMatrix2d::inverse() const {
  AcGeMatrix2d result(*this);
  inverse(result, AcGeContext::gTol.equalVector());
  return result;
}

AcGeMatrix2d& AcGeMatrix2d::invert() { return *this = inverse(); }

AcGeMatrix2d& AcGeMatrix2d::setToTranslation(const AcGeVector2d& v) {
  setToIdentity();
  return setTranslation(v);
}

// Replaces the translation column and keeps the linear part, unlike setToTranslation.
AcGeMatrix2d& AcGeMatrix2d::setTranslation(const AcGeVector2d& v) {
  entry[0][2] = v.x;
  entry[1][2] = v.y;
  return *this;
}

AcGeVector2d AcGeMatrix2d::translation() const { return {entry[0][2], entry[1][2]}; }

// Scaling by 2 about (3,1) gives the translation (3,1) - (6,2) = (-3,-1), so x = 3 maps to 6 - 3 =
// 3.
AcGeMatrix2d& AcGeMatrix2d::setToScaling(double scale, const AcGePoint2d& center) {
  setToIdentity();
  entry[0][0] = scale;
  entry[1][1] = scale;
  // The center stays where it is: t = c - s * c.
  return setTranslation(center.asVector() - center.asVector() * scale);
}

AcGeMatrix2d& AcGeMatrix2d::setToRotation(double angle, const AcGePoint2d& center) {
  setToIdentity();
  const double c = std::cos(angle);
  const double s = std::sin(angle);
  entry[0][0] = c;
  entry[0][1] = -s;
  entry[1][0] = s;
  entry[1][1] = c;
  // The center stays where it is: t = c - R * c.
  const AcGeVector2d rc = *this * center.asVector();
  // A quarter turn about (1,0) takes the center to (0,1), so the translation is (1,-1) and brings
  // it back. The product used the vector operator, which leaves translation out.
  return setTranslation(center.asVector() - rc);
}

AcGeMatrix2d AcGeMatrix2d::translation(const AcGeVector2d& v) { return AcGeMatrix2d().setToTranslation(v); }

AcGeMatrix2d AcGeMatrix2d::scaling(double scale, const AcGePoint2d& center) {
  return AcGeMatrix2d().setToScaling(scale, center);
}

AcGeMatrix2d AcGeMatrix2d::rotation(double angle, const AcGePoint2d& center) {
  return AcGeMatrix2d().setToRotation(angle, center);
}

AcGePoint2d operator*(const AcGeMatrix2d& m, const AcGePoint2d& p) {
  const auto& e = m.entry;
  AcGePoint2d r(e[0][0] * p.x + e[0][1] * p.y + e[0][2], e[1][0] * p.x + e[1][1] * p.y + e[1][2]);
  // Projective matrices: divide by w unless it is 1 (affine) or 0 (no finite image).
  const double w = e[2][0] * p.x + e[2][1] * p.y + e[2][2];
  if (w != 1.0 && w != 0.0) r = AcGePoint2d(r.x / w, r.y / w);
  return r;
}

// A vector is a difference of points, so the translation column and the division by w do not
// apply.
AcGeVector2d operator*(const AcGeMatrix2d& m, const AcGeVector2d& v) {
  const auto& e = m.entry;
  return {e[0][0] * v.x + e[0][1] * v.y, e[1][0] * v.x + e[1][1] * v.y};
}
