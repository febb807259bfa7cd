#pragma once
#include "AcGeContext.h"
#include "AcGePoint3d.h"
#include "AcGeVector3d.h"
#include "HostApi.h"

class AcGeLine3d;
class AcGePlane;

// A 4x4 matrix acting on 3D points as column vectors (x, y, z, 1): the last column holds
// the translation. Identity when constructed.
class HOST_API AcGeMatrix3d {
 public:
  constexpr AcGeMatrix3d()
      : entry{{1.0, 0.0, 0.0, 0.0}, {0.0, 1.0, 0.0, 0.0}, {0.0, 0.0, 1.0, 0.0}, {0.0, 0.0, 0.0, 1.0}} {}

  static const AcGeMatrix3d kIdentity;

  AcGeMatrix3d& setToIdentity();
  AcGeMatrix3d operator*(const AcGeMatrix3d& right) const;
  AcGeMatrix3d& operator*=(const AcGeMatrix3d& right);  // this = this * right
  AcGeMatrix3d& preMultiplyBy(const AcGeMatrix3d& left);
  AcGeMatrix3d& postMultiplyBy(const AcGeMatrix3d& right);
  AcGeMatrix3d& setToProduct(const AcGeMatrix3d& left, const AcGeMatrix3d& right);

  // Entry by entry, each within the tolerance's equalVector.
  bool operator==(const AcGeMatrix3d& m) const { return isEqualTo(m); }
  bool isEqualTo(const AcGeMatrix3d& m, const AcGeTol& tol = AcGeContext::gTol) const;

  double det() const;
  AcGeMatrix3d transpose() const;
  AcGeMatrix3d& transposeIt();
  // A matrix is singular when elimination finds no pivot above tol times its largest entry.
  bool isSingular(const AcGeTol& tol = AcGeContext::gTol) const;
  // False, and the result untouched, for a singular matrix.
  bool inverse(AcGeMatrix3d& result, double tol) const;
  // The inverse; a singular matrix is answered (and by invert kept) unchanged.
  AcGeMatrix3d inverse() const;
  AcGeMatrix3d& invert();

  AcGeMatrix3d& setToTranslation(const AcGeVector3d& v);
  AcGeMatrix3d& setTranslation(const AcGeVector3d& v);  // only the translation column
  AcGeVector3d translation() const;
  AcGeMatrix3d& setToScaling(double scale, const AcGePoint3d& center = AcGePoint3d::kOrigin);
  // Counter-clockwise by angle (radians) about the axis through the center, looking
  // against the axis. A zero-length axis gives the identity.
  AcGeMatrix3d& setToRotation(double angle, const AcGeVector3d& axis,
                              const AcGePoint3d& center = AcGePoint3d::kOrigin);

  // Reflection in a plane; in 3D, "mirroring in a line" is the half turn about the line.
  AcGeMatrix3d& setToMirroring(const AcGePlane& plane);
  AcGeMatrix3d& setToMirroring(const AcGeLine3d& line);

  // The coordinate system (origin, x, y, z) as a matrix: the axes are its first three
  // columns and the origin its translation, so it maps local coordinates to world ones.
  AcGeMatrix3d& setCoordSystem(const AcGePoint3d& origin, const AcGeVector3d& xAxis,
                               const AcGeVector3d& yAxis, const AcGeVector3d& zAxis);
  void getCoordSystem(AcGePoint3d& origin, AcGeVector3d& xAxis, AcGeVector3d& yAxis,
                      AcGeVector3d& zAxis) const;
  // Maps the "from" system onto the "to" system: each from-axis goes to its to-axis, the
  // from-origin to the to-origin. The axes are taken as given (their lengths scale). When
  // the "from" axes are dependent there is no such matrix and the identity is set.
  AcGeMatrix3d& setToAlignCoordSys(const AcGePoint3d& fromOrigin, const AcGeVector3d& fromXAxis,
                                   const AcGeVector3d& fromYAxis, const AcGeVector3d& fromZAxis,
                                   const AcGePoint3d& toOrigin, const AcGeVector3d& toXAxis,
                                   const AcGeVector3d& toYAxis, const AcGeVector3d& toZAxis);
  // Plane systems: a normal alone means the plane through the world origin with the
  // arbitrary X axis of the normal (AcGeContext::gOrthoVector) and Y = normal x X, as
  // object coordinate systems have; a plane brings its own origin and axes (getCoordSystem).
  // planeToWorld maps plane coordinates to world ones; worldToPlane is its inverse.
  AcGeMatrix3d& setToWorldToPlane(const AcGeVector3d& normal);
  AcGeMatrix3d& setToWorldToPlane(const AcGePlane& plane);
  AcGeMatrix3d& setToPlaneToWorld(const AcGeVector3d& normal);
  AcGeMatrix3d& setToPlaneToWorld(const AcGePlane& plane);

  // True when the linear part is a rotation or reflection times one scale factor (columns
  // pairwise perpendicular and of equal, non-zero length, within tol.equalVector relative to
  // that length) and the matrix is affine.
  bool isUniScaledOrtho(const AcGeTol& tol = AcGeContext::gTol) const;
  // The largest scale factor of the linear part: the length of its longest column.
  double scale() const;

  static AcGeMatrix3d translation(const AcGeVector3d& v);
  static AcGeMatrix3d scaling(double scale, const AcGePoint3d& center = AcGePoint3d::kOrigin);
  static AcGeMatrix3d rotation(double angle, const AcGeVector3d& axis,
                               const AcGePoint3d& center = AcGePoint3d::kOrigin);
  static AcGeMatrix3d mirroring(const AcGePlane& plane);
  static AcGeMatrix3d mirroring(const AcGeLine3d& line);
  static AcGeMatrix3d alignCoordSys(const AcGePoint3d& fromOrigin, const AcGeVector3d& fromXAxis,
                                    const AcGeVector3d& fromYAxis, const AcGeVector3d& fromZAxis,
                                    const AcGePoint3d& toOrigin, const AcGeVector3d& toXAxis,
                                    const AcGeVector3d& toYAxis, const AcGeVector3d& toZAxis);
  static AcGeMatrix3d worldToPlane(const AcGeVector3d& normal);
  static AcGeMatrix3d worldToPlane(const AcGePlane& plane);
  static AcGeMatrix3d planeToWorld(const AcGeVector3d& normal);
  static AcGeMatrix3d planeToWorld(const AcGePlane& plane);

  double entry[4][4];
};

HOST_API AcGePoint3d operator*(const AcGeMatrix3d& m, const AcGePoint3d& p);
HOST_API AcGeVector3d operator*(const AcGeMatrix3d& m, const AcGeVector3d& v);
