#pragma once
#include "AcGeContext.h"
#include "AcGePoint3d.h"
#include "AcGeVector3d.h"
#include "HostApi.h"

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

  static AcGeMatrix3d translation(const AcGeVector3d& v);
  static AcGeMatrix3d scaling(double scale, const AcGePoint3d& center = AcGePoint3d::kOrigin);
  static AcGeMatrix3d rotation(double angle, const AcGeVector3d& axis,
                               const AcGePoint3d& center = AcGePoint3d::kOrigin);

  double entry[4][4];
};

HOST_API AcGePoint3d operator*(const AcGeMatrix3d& m, const AcGePoint3d& p);
HOST_API AcGeVector3d operator*(const AcGeMatrix3d& m, const AcGeVector3d& v);
