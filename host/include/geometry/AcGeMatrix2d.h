#pragma once
#include "AcGeContext.h"
#include "AcGePoint2d.h"
#include "AcGeVector2d.h"
#include "HostApi.h"

// A 3x3 matrix acting on 2D points as column vectors (x, y, 1): the last column holds the
// translation. Identity when constructed.
class HOST_API AcGeMatrix2d {
 public:
  constexpr AcGeMatrix2d() : entry{{1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, 0.0, 1.0}} {}

  static const AcGeMatrix2d kIdentity;

  AcGeMatrix2d& setToIdentity();
  AcGeMatrix2d operator*(const AcGeMatrix2d& right) const;
  AcGeMatrix2d& operator*=(const AcGeMatrix2d& right);  // this = this * right
  AcGeMatrix2d& preMultiplyBy(const AcGeMatrix2d& left);
  AcGeMatrix2d& postMultiplyBy(const AcGeMatrix2d& right);
  AcGeMatrix2d& setToProduct(const AcGeMatrix2d& left, const AcGeMatrix2d& right);

  // Entry by entry, each within the tolerance's equalVector.
  bool operator==(const AcGeMatrix2d& m) const { return isEqualTo(m); }
  bool isEqualTo(const AcGeMatrix2d& m, const AcGeTol& tol = AcGeContext::gTol) const;

  double det() const;
  AcGeMatrix2d transpose() const;
  AcGeMatrix2d& transposeIt();
  // A matrix is singular when elimination finds no pivot above tol times its largest entry.
  bool isSingular(const AcGeTol& tol = AcGeContext::gTol) const;
  // False, and the result untouched, for a singular matrix.
  bool inverse(AcGeMatrix2d& result, double tol) const;
  // The inverse; a singular matrix is answered (and by invert kept) unchanged.
  AcGeMatrix2d inverse() const;
  AcGeMatrix2d& invert();

  AcGeMatrix2d& setToTranslation(const AcGeVector2d& v);
  AcGeMatrix2d& setTranslation(const AcGeVector2d& v);  // only the translation column
  AcGeVector2d translation() const;
  AcGeMatrix2d& setToScaling(double scale, const AcGePoint2d& center = AcGePoint2d::kOrigin);
  // Counter-clockwise by angle (radians) about the center.
  AcGeMatrix2d& setToRotation(double angle, const AcGePoint2d& center = AcGePoint2d::kOrigin);

  static AcGeMatrix2d translation(const AcGeVector2d& v);
  static AcGeMatrix2d scaling(double scale, const AcGePoint2d& center = AcGePoint2d::kOrigin);
  static AcGeMatrix2d rotation(double angle, const AcGePoint2d& center = AcGePoint2d::kOrigin);

  double entry[3][3];
};

HOST_API AcGePoint2d operator*(const AcGeMatrix2d& m, const AcGePoint2d& p);
HOST_API AcGeVector2d operator*(const AcGeMatrix2d& m, const AcGeVector2d& v);
