/*
 * A 4x4 homogeneous matrix for 3D points written as columns: the upper left 3x3 block is the
 * linear part, the last column the translation and the bottom row the projective part. The setTo
 * methods rebuild the whole matrix, usually from identity, so no old entry survives, and the
 * static factories call them on a fresh one. Coordinate systems are stored as columns, and the
 * changes of frame are built from such matrices and their inverses. Points are moved by the
 * translation and divided by w, vectors are not.
 */
#include "AcGeMatrix3d.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "AcGeLine3d.h"
#include "AcGePlane.h"
#include "SquareMatrix.h"

// Initialised at compile time through constinit, so it is ready before any dynamic static
// initialiser runs.
constinit const AcGeMatrix3d AcGeMatrix3d::kIdentity{};

AcGeMatrix3d& AcGeMatrix3d::setToIdentity() { return *this = AcGeMatrix3d(); }

// The combined matrix applies right first, then this one. Writing to a separate product keeps the
// operands intact while they are read, which operator*= and the other in-place forms depend on.
AcGeMatrix3d AcGeMatrix3d::operator*(const AcGeMatrix3d& right) const {
  AcGeMatrix3d product;
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      double sum = 0.0;
      for (int k = 0; k < 4; ++k) sum += entry[i][k] * right.entry[k][j];
      product.entry[i][j] = sum;
    }
  }
  return product;
}

AcGeMatrix3d& AcGeMatrix3d::operator*=(const AcGeMatrix3d& right) { return *this = *this * right; }
// left acts after the present transformation; with postMultiplyBy the argument acts before it.
AcGeMatrix3d& AcGeMatrix3d::preMultiplyBy(const AcGeMatrix3d& left) { return *this = left * *this; }
AcGeMatrix3d& AcGeMatrix3d::postMultiplyBy(const AcGeMatrix3d& right) { return *this = *this * right; }

AcGeMatrix3d& AcGeMatrix3d::setToProduct(const AcGeMatrix3d& left, const AcGeMatrix3d& right) {
  return *this = left * right;
}

// The same absolute tolerance serves for the linear part and the translation, though the latter is
// in drawing units. A NaN entry compares unequal.
bool AcGeMatrix3d::isEqualTo(const AcGeMatrix3d& m, const AcGeTol& tol) const {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      if (!(std::fabs(entry[i][j] - m.entry[i][j]) <= tol.equalVector())) return false;
  return true;
}

double AcGeMatrix3d::det() const { return host::geometry::squareDeterminant(&entry[0][0], 4); }

AcGeMatrix3d AcGeMatrix3d::transpose() const {
  AcGeMatrix3d t(*this);
  return t.transposeIt();
}

// Starting j past i swaps each off-diagonal pair once; a full loop would undo its own work.
AcGeMatrix3d& AcGeMatrix3d::transposeIt() {
  for (int i = 0; i < 4; ++i)
    for (int j = i + 1; j < 4; ++j) std::swap(entry[i][j], entry[j][i]);
  return *this;
}

// Defined through the inverse: whatever the helper refuses to invert at this tolerance counts as
// singular.
bool AcGeMatrix3d::isSingular(const AcGeTol& tol) const {
  AcGeMatrix3d unused;
  return !inverse(unused, tol.equalVector());
}

bool AcGeMatrix3d::inverse(AcGeMatrix3d& result, double tol) const {
  return host::geometry::squareInverse(&entry[0][0], 4, tol, &result.entry[0][0]);
}

// Drops the success flag, so use the form returning bool, or isSingular, where failure has to be
// noticed.
AcGeMatrix3d AcGeMatrix3d::inverse() const {
  AcGeMatrix3d result(*this);
  inverse(result, AcGeContext::gTol.equalVector());
  return result;
}

AcGeMatrix3d& AcGeMatrix3d::invert() { return *this = inverse(); }

AcGeMatrix3d& AcGeMatrix3d::setToTranslation(const AcGeVector3d& v) {
  setToIdentity();
  return setTranslation(v);
}

// Touches the last column only, so the setTo methods can fill the linear part first and add the
// offset at the end.
AcGeMatrix3d& AcGeMatrix3d::setTranslation(const AcGeVector3d& v) {
  entry[0][3] = v.x;
  entry[1][3] = v.y;
  entry[2][3] = v.z;
  return *this;
}

AcGeVector3d AcGeMatrix3d::translation() const { return {entry[0][3], entry[1][3], entry[2][3]}; }

// Scale 2 about (1,0,0) gives the offset (1,0,0) - (2,0,0) = (-1,0,0), and x = 1 maps to 2 - 1 =
// 1.
AcGeMatrix3d& AcGeMatrix3d::setToScaling(double scale, const AcGePoint3d& center) {
  setToIdentity();
  for (int i = 0; i < 3; ++i) entry[i][i] = scale;
  // The center stays where it is: t = c - s * c.
  return setTranslation(center.asVector() - center.asVector() * scale);
}

// Right-handed rotation by an angle in radians about an axis through center. For the Z axis and a
// quarter turn c = 0, s = 1 and t = 1, so the first column becomes (0,1,0): X goes to Y.
AcGeMatrix3d& AcGeMatrix3d::setToRotation(double angle, const AcGeVector3d& axis,
                                          const AcGePoint3d& center) {
  setToIdentity();
  // Without an axis there is no rotation to build, so the result stays identity.
  if (axis.isZeroLength()) return *this;
  // The entries below hold only for a unit axis; a longer one would add scaling.
  const AcGeVector3d u = axis.normal();
  const double c = std::cos(angle);
  const double s = std::sin(angle);
  const double t = 1.0 - c;
  const double r[3][3] = {
      {t * u.x * u.x + c, t * u.x * u.y - s * u.z, t * u.x * u.z + s * u.y},
      {t * u.x * u.y + s * u.z, t * u.y * u.y + c, t * u.y * u.z - s * u.x},
      {t * u.x * u.z - s * u.y, t * u.y * u.z + s * u.x, t * u.z * u.z + c},
  };
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) entry[i][j] = r[i][j];
  // The center stays where it is: t = c - R * c.
  const AcGeVector3d rc = *this * center.asVector();
  // The vector operator used for rc ignores translation, so rc is the purely rotated center.
  return setTranslation(center.asVector() - rc);
}

AcGeMatrix3d& AcGeMatrix3d::setToMirroring(const AcGePlane& plane) {
  setToIdentity();
  const AcGeVector3d n = plane.normal();
  const double nv[3] = {n.x, n.y, n.z};
  // p' = p - 2 ((p - o) . n) n
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) entry[i][j] -= 2.0 * nv[i] * nv[j];
  // The offset works because the normal has unit length. For the plane z = 3 the Z entry becomes
  // -1 and the offset 2 * 3 = 6, so z = 5 maps to 1.
  return setTranslation(n * (2.0 * plane.pointOnPlane().asVector().dotProduct(n)));
}

// Mirroring in a line is a half turn about it, so handedness is kept, unlike mirroring in a plane.
// For a vertical line through (1,0,0) the diagonal is -1, -1, 1 and the offset (2,0,0), which
// takes (3,0,5) to (-1,0,5).
AcGeMatrix3d& AcGeMatrix3d::setToMirroring(const AcGeLine3d& line) {
  setToIdentity();
  const AcGeVector3d u = line.direction();
  const double uv[3] = {u.x, u.y, u.z};
  // p' = 2 foot(p) - p = (2 u u^T - I) p + 2 (a - u u^T a)
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) entry[i][j] = 2.0 * uv[i] * uv[j] - (i == j ? 1.0 : 0.0);
  const AcGeVector3d a = line.pointOnLine().asVector();
  // Subtracting the part of a along u makes the offset the same whichever point of the line was
  // given.
  return setTranslation((a - u * a.dotProduct(u)) * 2.0);
}

// The axes become the columns, so the matrix maps coordinates in this system to world ones. They
// are taken as given: scale and skew in them go into the matrix.
AcGeMatrix3d& AcGeMatrix3d::setCoordSystem(const AcGePoint3d& origin, const AcGeVector3d& xAxis,
                                           const AcGeVector3d& yAxis, const AcGeVector3d& zAxis) {
  setToIdentity();
  const AcGeVector3d* axes[3] = {&xAxis, &yAxis, &zAxis};
  for (int j = 0; j < 3; ++j) {
    entry[0][j] = axes[j]->x;
    entry[1][j] = axes[j]->y;
    entry[2][j] = axes[j]->z;
  }
  return setTranslation(origin.asVector());
}

// Reads back the columns that setCoordSystem writes, without normalising them. The bottom row is
// not reported.
void AcGeMatrix3d::getCoordSystem(AcGePoint3d& origin, AcGeVector3d& xAxis, AcGeVector3d& yAxis,
                                  AcGeVector3d& zAxis) const {
  origin.set(entry[0][3], entry[1][3], entry[2][3]);
  xAxis.set(entry[0][0], entry[1][0], entry[2][0]);
  yAxis.set(entry[0][1], entry[1][1], entry[2][1]);
  zAxis.set(entry[0][2], entry[1][2], entry[2][2]);
}

// Goes from world to coordinates in the first system, then places those same coordinates in the
// second, so fromOrigin lands on toOrigin and each from axis on its to axis.
AcGeMatrix3d& AcGeMatrix3d::setToAlignCoordSys(const AcGePoint3d& fromOrigin, const AcGeVector3d& fromXAxis,
                                               const AcGeVector3d& fromYAxis, const AcGeVector3d& fromZAxis,
                                               const AcGePoint3d& toOrigin, const AcGeVector3d& toXAxis,
                                               const AcGeVector3d& toYAxis, const AcGeVector3d& toZAxis) {
  const AcGeMatrix3d from = AcGeMatrix3d().setCoordSystem(fromOrigin, fromXAxis, fromYAxis, fromZAxis);
  AcGeMatrix3d fromInverse;
  // Source axes that are dependent, or nearly so, cannot be inverted; the result is then identity.
  if (!from.inverse(fromInverse, AcGeContext::gTol.equalVector())) return setToIdentity();
  return *this = AcGeMatrix3d().setCoordSystem(toOrigin, toXAxis, toYAxis, toZAxis) * fromInverse;
}

// Builds a right-handed frame at the origin with Z along the normal; the normal's length does not
// matter. A normal along negative Z takes the general route.
AcGeMatrix3d& AcGeMatrix3d::setToPlaneToWorld(const AcGeVector3d& normal) {
  // The world's own plane, which nearly every entity lies in: what the axes below work out to.
  if (normal.x == 0.0 && normal.y == 0.0 && normal.z > 0.0) return setToIdentity();
  const AcGeVector3d z = normal.normal();
  const AcGeVector3d x = z.perpVector();
  // The order z cross x gives y; reversing it would make the frame left-handed.
  return setCoordSystem(AcGePoint3d::kOrigin, x, z.crossProduct(x), z);
}

// Uses the plane's own u and v unchanged, so plane parameters map to world points even when those
// axes are not of unit length. The third column is the plane's normal.
AcGeMatrix3d& AcGeMatrix3d::setToPlaneToWorld(const AcGePlane& plane) {
  AcGePoint3d origin;
  AcGeVector3d u, v;
  plane.getCoordSystem(origin, u, v);
  return setCoordSystem(origin, u, v, plane.normal());
}

// Inverts the matrix of planeToWorld, so the two directions agree on the choice of X and Y axes.
AcGeMatrix3d& AcGeMatrix3d::setToWorldToPlane(const AcGeVector3d& normal) {
  return *this = planeToWorld(normal).inverse();
}

AcGeMatrix3d& AcGeMatrix3d::setToWorldToPlane(const AcGePlane& plane) {
  return *this = planeToWorld(plane).inverse();
}

// Accepts rotations and mirrorings with one common scale, plus any translation; handedness is not
// tested. Tolerances grow with the scale: at length 10 the column lengths may differ by 10 times
// the tolerance, and the dot products by 100 times.
bool AcGeMatrix3d::isUniScaledOrtho(const AcGeTol& tol) const {
  // The bottom row has to match exactly, so even a slight perspective is refused.
  if (entry[3][0] != 0.0 || entry[3][1] != 0.0 || entry[3][2] != 0.0 || entry[3][3] != 1.0) return false;
  AcGeVector3d col[3];
  for (int j = 0; j < 3; ++j) col[j].set(entry[0][j], entry[1][j], entry[2][j]);
  const double len = col[0].length();
  // A zero first column would make the limits zero and let an all-zero linear part pass.
  if (!(len > 0.0)) return false;
  const double limit = tol.equalVector() * len;
  for (int j = 1; j < 3; ++j)
    if (!(std::fabs(col[j].length() - len) <= limit)) return false;
  // Dot products of columns of length len scale with len squared.
  for (int i = 0; i < 3; ++i)
    for (int j = i + 1; j < 3; ++j)
      if (!(std::fabs(col[i].dotProduct(col[j])) <= limit * len)) return false;
  return true;
}

// The longest column of the linear part: axis scales 1, 2 and 3 give 3. The value is never
// negative, so a mirroring does not show.
double AcGeMatrix3d::scale() const {
  double largest = 0.0;
  for (int j = 0; j < 3; ++j)
    largest = std::max(largest, AcGeVector3d(entry[0][j], entry[1][j], entry[2][j]).length());
  return largest;
}

AcGeMatrix3d AcGeMatrix3d::mirroring(const AcGePlane& plane) { return AcGeMatrix3d().setToMirroring(plane); }
AcGeMatrix3d AcGeMatrix3d::mirroring(const AcGeLine3d& line) { return AcGeMatrix3d().setToMirroring(line); }

AcGeMatrix3d AcGeMatrix3d::alignCoordSys(const AcGePoint3d& fromOrigin, const AcGeVector3d& fromXAxis,
                                         const AcGeVector3d& fromYAxis, const AcGeVector3d& fromZAxis,
                                         const AcGePoint3d& toOrigin, const AcGeVector3d& toXAxis,
                                         const AcGeVector3d& toYAxis, const AcGeVector3d& toZAxis) {
  return AcGeMatrix3d().setToAlignCoordSys(fromOrigin, fromXAxis, fromYAxis, fromZAxis, toOrigin, toXAxis,
                                           toYAxis, toZAxis);
}

AcGeMatrix3d AcGeMatrix3d::worldToPlane(const AcGeVector3d& normal) { return AcGeMatrix3d().setToWorldToPlane(normal); }
AcGeMatrix3d AcGeMatrix3d::worldToPlane(const AcGePlane& plane) { return AcGeMatrix3d().setToWorldToPlane(plane); }
AcGeMatrix3d AcGeMatrix3d::planeToWorld(const AcGeVector3d& normal) { return AcGeMatrix3d().setToPlaneToWorld(normal); }
AcGeMatrix3d AcGeMatrix3d::planeToWorld(const AcGePlane& plane) { return AcGeMatrix3d().setToPlaneToWorld(plane); }

AcGeMatrix3d AcGeMatrix3d::translation(const AcGeVector3d& v) { return AcGeMatrix3d().setToTranslation(v); }

AcGeMatrix3d AcGeMatrix3d::scaling(double scale, const AcGePoint3d& center) {
  return AcGeMatrix3d().setToScaling(scale, center);
}

AcGeMatrix3d AcGeMatrix3d::rotation(double angle, const AcGeVector3d& axis, const AcGePoint3d& center) {
  return AcGeMatrix3d().setToRotation(angle, axis, center);
}

AcGePoint3d operator*(const AcGeMatrix3d& m, const AcGePoint3d& p) {
  const auto& e = m.entry;
  AcGePoint3d r(e[0][0] * p.x + e[0][1] * p.y + e[0][2] * p.z + e[0][3],
                e[1][0] * p.x + e[1][1] * p.y + e[1][2] * p.z + e[1][3],
                e[2][0] * p.x + e[2][1] * p.y + e[2][2] * p.z + e[2][3]);
  // Projective matrices: divide by w unless it is 1 (affine) or 0 (no finite image).
  const double w = e[3][0] * p.x + e[3][1] * p.y + e[3][2] * p.z + e[3][3];
  if (w != 1.0 && w != 0.0) r = AcGePoint3d(r.x / w, r.y / w, r.z / w);
  return r;
}

// Translation and perspective are left out, because a vector has no position. To carry a direction
// through a projective matrix, map two points and subtract.
AcGeVector3d operator*(const AcGeMatrix3d& m, const AcGeVector3d& v) {
  const auto& e = m.entry;
  return {e[0][0] * v.x + e[0][1] * v.y + e[0][2] * v.z,
          e[1][0] * v.x + e[1][1] * v.y + e[1][2] * v.z,
          e[2][0] * v.x + e[2][1] * v.y + e[2][2] * v.z};
}
