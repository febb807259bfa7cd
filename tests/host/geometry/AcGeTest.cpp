/*
 * Checks the basic geometry types: matrices, vectors, the rule that derives axes from a normal,
 * views of raw double arrays, and intervals. Expected values are mostly worked by hand or obtained
 * by a second route, such as dot products or a product with the inverse. Matrices act on column
 * vectors, so in a product the right factor applies first. Tolerances are part of what is tested,
 * with values placed just inside and just outside the limit.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "AcGeConvert.h"
#include "AcGeInterval.h"
#include "AcGeLine3d.h"
#include "AcGeMatrix2d.h"
#include "AcGeMatrix3d.h"
#include "AcGePlane.h"
#include "AdsTypes.h"
#include "TestGeometry.h"

namespace {

// Cosine of 10 degrees, passed as a vector tolerance to allow that angle in the direction tests.
constexpr double kCos10 = 0.984807753012208;

::testing::AssertionResult near(const AcGeVector3d& a, const AcGeVector3d& b, double eps = 1e-12) {
  if ((a - b).length() <= eps) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") != (" << b.x << ", "
                                       << b.y << ", " << b.z << ")";
}

::testing::AssertionResult near(const AcGePoint3d& a, const AcGePoint3d& b, double eps = 1e-9) {
  // Points use the vector comparison, but with a looser default of 1e-9 instead of 1e-12.
  return near(a.asVector(), b.asVector(), eps);
}

// Changes the vector tolerance alone; the point tolerance keeps its default.
AcGeTol vectorTol(double equalVector) {
  AcGeTol tol;
  tol.setEqualVector(equalVector);
  return tol;
}

TEST(AcGeMatrix3dTest, RotationScalingAndTranslationAboutCentersMapPointsAsExpected) {
  const AcGePoint3d center(1.0, 1.0, 0.0);
  const AcGeMatrix3d rotate = AcGeMatrix3d::rotation(kPi / 2.0, AcGeVector3d::kZAxis, center);
  EXPECT_TRUE((rotate * AcGePoint3d(2.0, 1.0, 0.0)).isEqualTo(AcGePoint3d(1.0, 2.0, 0.0)));
  EXPECT_TRUE((rotate * center).isEqualTo(center));
  // Directions ignore the translation part.
  EXPECT_TRUE((rotate * AcGeVector3d::kXAxis).isEqualTo(AcGeVector3d::kYAxis));

  const AcGeMatrix3d scale = AcGeMatrix3d::scaling(2.0, center);
  // Offsets from the centre double: x goes from 1 + 1 to 1 + 2, y stays, and z goes from 5 to 10.
  EXPECT_TRUE((scale * AcGePoint3d(2.0, 1.0, 5.0)).isEqualTo(AcGePoint3d(3.0, 1.0, 10.0)));
  // Three axes scaled by 2 multiply volume by 8.
  EXPECT_NEAR(scale.det(), 8.0, 1e-12);

  AcGePoint3d p(1.0, 2.0, 3.0);
  // Scaling comes first and gives (1, 3, 6); the translation then gives (2, 1, 6.5).
  p.transformBy(AcGeMatrix3d::translation(AcGeVector3d(1.0, -2.0, 0.5)) * scale);
  EXPECT_TRUE(p.isEqualTo(AcGePoint3d(2.0, 1.0, 6.5)));
}

TEST(AcGeMatrix3dTest, InverseUndoesAComposedTransform) {
  const AcGeMatrix3d m = AcGeMatrix3d::translation(AcGeVector3d(5.0, -3.0, 2.0)) *
                         AcGeMatrix3d::rotation(0.7, AcGeVector3d(1.0, 2.0, 3.0), AcGePoint3d(1, 0, 4)) *
                         AcGeMatrix3d::scaling(0.25, AcGePoint3d(-2.0, 1.0, 0.0));
  // Both orders are checked, since a left inverse alone would not show errors in the translation
  // part as clearly.
  EXPECT_TRUE((m * m.inverse()).isEqualTo(AcGeMatrix3d::kIdentity));
  EXPECT_TRUE((m.inverse() * m).isEqualTo(AcGeMatrix3d::kIdentity));
  const AcGePoint3d p(3.0, -7.0, 11.0);
  EXPECT_TRUE((m.inverse() * (m * p)).isEqualTo(p));

  // A pure rotation is orthogonal: its inverse is its transpose.
  const AcGeMatrix3d r = AcGeMatrix3d::rotation(1.1, AcGeVector3d(0.0, 1.0, 1.0));
  EXPECT_TRUE(r.inverse().isEqualTo(r.transpose()));
  EXPECT_NEAR(r.det(), 1.0, 1e-12);

  // A tiny uniform scale is still invertible.
  const AcGeMatrix3d tiny = AcGeMatrix3d::scaling(1e-6);
  // The determinant is about 1e-18, so singularity cannot be judged by comparing it with a fixed
  // small number.
  EXPECT_FALSE(tiny.isSingular());
  EXPECT_TRUE((tiny.inverse() * AcGePoint3d(1e-6, 0.0, 0.0)).isEqualTo(AcGePoint3d(1.0, 0.0, 0.0)));
}

TEST(AcGeMatrix3dTest, SingularMatrixIsReportedAndLeftUnchanged) {
  AcGeMatrix3d flat = AcGeMatrix3d::scaling(2.0);
  flat.entry[2][2] = 0.0;  // projects onto the XY plane
  EXPECT_TRUE(flat.isSingular());
  EXPECT_EQ(flat.det(), 0.0);

  // A recognisable value, to show that a failed inverse does not write to its output argument.
  AcGeMatrix3d result = AcGeMatrix3d::translation(AcGeVector3d(1.0, 2.0, 3.0));
  const AcGeMatrix3d before = result;
  EXPECT_FALSE(flat.inverse(result, 1e-10));
  EXPECT_TRUE(result.isEqualTo(before, AcGeTol()));
  // The forms without a status return have no other way to signal failure: they give back the
  // singular matrix itself.
  EXPECT_TRUE(flat.inverse().isEqualTo(flat));
  AcGeMatrix3d inverted = flat;
  inverted.invert();
  EXPECT_TRUE(inverted.isEqualTo(flat));
}

TEST(AcGeMatrix2dTest, RotationAboutCenterAndItsInverse) {
  const AcGePoint2d center(2.0, 0.0);
  // The point (1, 1) is scaled to (3, 3) and then turned half round (2, 0), which gives (1, -3). A
  // vector skips the centre and becomes (-3, -3).
  const AcGeMatrix2d m = AcGeMatrix2d::rotation(kPi, center) * AcGeMatrix2d::scaling(3.0);
  EXPECT_TRUE((m * AcGePoint2d(1.0, 1.0)).isEqualTo(AcGePoint2d(1.0, -3.0)));
  EXPECT_TRUE((m * AcGeVector2d(1.0, 1.0)).isEqualTo(AcGeVector2d(-3.0, -3.0)));
  EXPECT_NEAR(m.det(), 9.0, 1e-12);
  EXPECT_TRUE((m * m.inverse()).isEqualTo(AcGeMatrix2d::kIdentity));
  AcGePoint2d p(1.0, -3.0);
  p.transformBy(m.inverse());
  EXPECT_TRUE(p.isEqualTo(AcGePoint2d(1.0, 1.0)));
}

TEST(AcGeVectorTest, AnglesAndDirections) {
  EXPECT_NEAR(AcGeVector3d::kXAxis.angleTo(AcGeVector3d(-1.0, 1e-9, 0.0)), kPi, 1e-8);
  EXPECT_NEAR(AcGeVector3d::kXAxis.angleTo(AcGeVector3d::kYAxis, AcGeVector3d::kZAxis), kPi / 2, 1e-15);
  // With a reference vector the angle is counted counter-clockwise about it from 0 to 2 pi, so
  // reversing the reference turns pi/2 into 3 pi/2. Without one, the result stays between 0 and
  // pi.
  EXPECT_NEAR(AcGeVector3d::kXAxis.angleTo(AcGeVector3d::kYAxis, -AcGeVector3d::kZAxis), 1.5 * kPi,
              1e-15);
  EXPECT_NEAR(AcGeVector2d(0.0, -1.0).angle(), 1.5 * kPi, 1e-15);

  // No direction for a zero-length vector: normal leaves it as it is.
  EXPECT_TRUE(AcGeVector3d(0.0, 0.0, 1e-12).isZeroLength());
  EXPECT_TRUE(AcGeVector3d(0.0, 0.0, 1e-12).normal().isEqualTo(AcGeVector3d::kIdentity));
  EXPECT_NEAR(AcGeVector3d(3.0, 4.0, 12.0).normal().length(), 1.0, 1e-15);

  // Equality is within the default tolerance.
  EXPECT_EQ(AcGePoint3d(1.0, 2.0, 3.0), AcGePoint3d(1.0, 2.0, 3.0 + 1e-11));
  EXPECT_NE(AcGePoint3d(1.0, 2.0, 3.0), AcGePoint3d(1.0, 2.0, 3.0 + 1e-9));
}

TEST(AcGeContextTest, OrthoVectorFollowsTheArbitraryAxisRule) {
  // W = Y while both |n.x| and |n.y| of the unit normal stay below 1/64, else W = Z; x = unit(W x n).
  struct Case {
    AcGeVector3d normal;
    AcGeVector3d x;
  };
  const double s = 1.0 / std::sqrt(2.0);
  // For normal -Z, Y cross n is (-1, 0, 0); for normal Y, Z cross n is also (-1, 0, 0). The limit
  // 1/64 is 0.015625. In the row with z = 3 the raw x of 0.0468 is above it, but divided by the
  // length it is about 0.0156 and stays below.
  const Case cases[] = {
      {{0, 0, 1}, {1, 0, 0}},
      {{0, 0, -1}, {-1, 0, 0}},
      {{0, 0, 5}, {1, 0, 0}},  // the length of the normal does not matter
      {{1, 0, 0}, {0, 1, 0}},
      {{0, 1, 0}, {-1, 0, 0}},
      {{1, 1, 1}, {-s, s, 0}},
      // Near Z: 0.0156 / |n| is below 1/64, 0.0157 / |n| is not.
      {{0.0156, 0, 1}, AcGeVector3d(1, 0, -0.0156).normal()},
      {{0.0157, 0, 1}, {0, 1, 0}},
      {{0.0468, 0, 3}, AcGeVector3d(1, 0, -0.0156).normal()},  // the unit normal decides
      {{0.01, 0.01, 1}, AcGeVector3d(1, 0, -0.01).normal()},
      {{0.01, -0.0157, -1}, AcGeVector3d(0.0157, 0.01, 0).normal()},
  };
  for (const Case& c : cases) {
    // Filled beforehand so that an output left unwritten would be noticed.
    AcGeVector3d x(9, 9, 9);
    AcGeContext::gOrthoVector(c.normal, x);
    EXPECT_TRUE(near(x, c.x)) << "normal " << c.normal.x << " " << c.normal.y << " " << c.normal.z;
    EXPECT_TRUE(near(c.normal.perpVector(), c.x));
    EXPECT_NEAR(x.dotProduct(c.normal), 0.0, 1e-12);
  }
  // A zero normal has no axis, and the result is overwritten with the zero vector instead of
  // keeping its old value.
  AcGeVector3d none(1, 2, 3);
  AcGeContext::gOrthoVector(AcGeVector3d::kIdentity, none);
  EXPECT_TRUE(none.isZeroLength());
}

TEST(AcGeVectorTest, ParallelTestsReadTheToleranceAsAnAngle) {
  // Z turned about X by the angle (degrees); cos 10 degrees allows 10 degrees, the vector
  // tolerance x 1000 (1e-7) about 1e-7 radians, the default about 1e-10.
  const auto turned = [](double degrees) {
    // Works on a copy, because rotateBy changes the vector it is called on.
    return AcGeVector3d(AcGeVector3d::kZAxis).rotateBy(degrees * kPi / 180.0, AcGeVector3d::kXAxis);
  };
  struct Case {
    AcGeVector3d v;
    AcGeTol tol;
    bool parallel;
  };
  // The turn of 170.1 degrees is 9.9 away from the opposite direction, so it passes like 9.9. The
  // small-angle rows are given in radians and converted, with one angle ten times below or above
  // the limit.
  const Case cases[] = {
      {turned(9.9), vectorTol(kCos10), true},
      {turned(10.1), vectorTol(kCos10), false},
      {turned(170.1), vectorTol(kCos10), true},  // opposite directions count
      {turned(45.0), vectorTol(kCos10), false},
      {turned(1e-8 * 180.0 / kPi), vectorTol(1e-7), true},
      {turned(1e-6 * 180.0 / kPi), vectorTol(1e-7), false},
      {turned(1e-11 * 180.0 / kPi), AcGeContext::gTol, true},
      {turned(1e-9 * 180.0 / kPi), AcGeContext::gTol, false},
      {AcGeVector3d(0, 0, -3), AcGeContext::gTol, true},
      {AcGeVector3d::kIdentity, vectorTol(kCos10), false},  // no direction
  };
  for (const Case& c : cases)
    EXPECT_EQ(AcGeVector3d::kZAxis.isParallelTo(c.v, c.tol), c.parallel)
        << c.v.x << " " << c.v.y << " " << c.v.z << " tol " << c.tol.equalVector();

  // Codirectional also compares the sense: 175 degrees is within 5 of the opposite direction,
  // which would be parallel but fails here.
  EXPECT_TRUE(AcGeVector3d::kZAxis.isCodirectionalTo(turned(5.0), vectorTol(kCos10)));
  EXPECT_FALSE(AcGeVector3d::kZAxis.isCodirectionalTo(turned(175.0), vectorTol(kCos10)));
  EXPECT_TRUE(AcGeVector3d::kZAxis.isPerpendicularTo(turned(85.0), vectorTol(kCos10)));
  // One degree from square fails under the default tolerance, while 5 degrees passed above with
  // the wide one.
  EXPECT_FALSE(AcGeVector3d::kZAxis.isPerpendicularTo(turned(89.0)));
  EXPECT_TRUE(AcGeVector3d(3, 0, 0).isPerpendicularTo(AcGeVector3d(0, 0, 2)));
  // Removes the component along the given vector, whose length does not matter.
  EXPECT_TRUE(near(AcGeVector3d(1, 2, 3).orthoProject(AcGeVector3d(0, 0, 7)), AcGeVector3d(1, 2, 0)));
}

TEST(AcGeMatrix3dTest, AlignCoordSysMapsSystemOntoSystemAndBack) {
  const AcGePoint3d fromOrigin(1, 2, 3), toOrigin(-4, 0.5, 7);
  const AcGeVector3d fx = AcGeVector3d(1, 1, 0).normal(), fy = AcGeVector3d(-1, 1, 1).normal();
  const AcGeVector3d fz = fx.crossProduct(fy);
  // The target axes have length 2 and are right-handed like the source axes, so the map is a
  // rotation with a uniform scale of 2.
  const AcGeVector3d tx = AcGeVector3d(0, 0, 2), ty = AcGeVector3d(0, 2, 0), tz = AcGeVector3d(-2, 0, 0);
  const AcGeMatrix3d m = AcGeMatrix3d::alignCoordSys(fromOrigin, fx, fy, fz, toOrigin, tx, ty, tz);
  // A point keeps its coordinates (2, 3, -1) when the axes are exchanged for those of the target
  // system.
  EXPECT_TRUE(near(m * (fromOrigin + fx * 2.0 + fy * 3.0 - fz), toOrigin + tx * 2.0 + ty * 3.0 - tz));
  EXPECT_TRUE(near(m * fy, ty));
  const AcGeMatrix3d back = AcGeMatrix3d::alignCoordSys(toOrigin, tx, ty, tz, fromOrigin, fx, fy, fz);
  EXPECT_TRUE((m * back).isEqualTo(AcGeMatrix3d::kIdentity, vectorTol(1e-12)));
  EXPECT_TRUE(m.isUniScaledOrtho());
  EXPECT_NEAR(m.scale(), 2.0, 1e-12);

  AcGePoint3d o;
  AcGeVector3d x, y, z;
  // Reading the system back returns the axes with their length of 2, not as unit vectors.
  AcGeMatrix3d().setCoordSystem(toOrigin, tx, ty, tz).getCoordSystem(o, x, y, z);
  EXPECT_TRUE(near(o, toOrigin));
  EXPECT_TRUE(near(x, tx) && near(y, ty) && near(z, tz));

  // Dependent "from" axes have no alignment: the identity.
  EXPECT_TRUE(AcGeMatrix3d::alignCoordSys(fromOrigin, fx, fx, fz, toOrigin, tx, ty, tz).isEqualTo(AcGeMatrix3d::kIdentity));
  AcGeMatrix3d stretched = AcGeMatrix3d::scaling(2.0);
  stretched.entry[1][1] = 3.0;
  EXPECT_FALSE(stretched.isUniScaledOrtho());
  // With factors 2, 3 and 2 the reported scale is the largest.
  EXPECT_NEAR(stretched.scale(), 3.0, 1e-15);
}

TEST(AcGeMatrix3dTest, PlaneSystemsUseTheArbitraryAxes) {
  const AcGeVector3d n = AcGeVector3d(0.3, -0.5, 0.8).normal();
  const AcGeVector3d x = n.perpVector(), y = n.crossProduct(x);
  const AcGePoint3d p(2, -1, 4);
  // World to plane gives the object coordinates of the point.
  EXPECT_TRUE(near(AcGeMatrix3d::worldToPlane(n) * p,
                   AcGePoint3d(p.asVector().dotProduct(x), p.asVector().dotProduct(y), p.asVector().dotProduct(n))));
  EXPECT_TRUE((AcGeMatrix3d::planeToWorld(n) * AcGeMatrix3d::worldToPlane(n)).isEqualTo(AcGeMatrix3d::kIdentity));

  const AcGePlane plane(AcGePoint3d(1, 1, 1), n);
  // For a plane, unlike a bare normal, the transform also moves the origin to the plane's own
  // point, so z becomes the signed distance.
  const AcGePoint3d local = AcGeMatrix3d::worldToPlane(plane) * p;
  const AcGePoint2d inPlane = p.convert2d(plane);
  EXPECT_NEAR(local.x, inPlane.x, 1e-12);
  EXPECT_NEAR(local.y, inPlane.y, 1e-12);
  EXPECT_NEAR(local.z, plane.signedDistanceTo(p), 1e-12);
  EXPECT_TRUE(near(AcGeMatrix3d::planeToWorld(plane) * local, p));
}

TEST(AcGeMatrix3dTest, MirroringInPlanesAndLines) {
  const AcGePlane plane(AcGePoint3d(1, 0, 0), AcGeVector3d(1, 0, 0));
  // In the plane x = 1 the point at x = 4 goes to 1 - 3 = -2. A reflection reverses handedness,
  // which shows as determinant -1.
  const AcGeMatrix3d m = AcGeMatrix3d::mirroring(plane);
  EXPECT_TRUE(near(m * AcGePoint3d(4, 2, 3), AcGePoint3d(-2, 2, 3)));
  EXPECT_NEAR(m.det(), -1.0, 1e-12);
  AcGePoint3d q(4, 2, 3);
  EXPECT_TRUE(near(q.mirror(plane), AcGePoint3d(-2, 2, 3)));

  // In space the mirror image in a line is the half turn about it.
  const AcGeLine3d axis(AcGePoint3d(0, 1, 0), AcGeVector3d(0, 0, 5));
  // About the axis through (0, 1) the offsets in x and y change sign and z stays: y = 3 becomes 1
  // - 2 = -1. Being a rotation, it has determinant +1.
  const AcGeMatrix3d half = AcGeMatrix3d::mirroring(axis);
  EXPECT_TRUE(near(half * AcGePoint3d(2, 1, 7), AcGePoint3d(-2, 1, 7)));
  EXPECT_TRUE(near(half * AcGePoint3d(0, 3, -1), AcGePoint3d(0, -1, -1)));
  EXPECT_NEAR(half.det(), 1.0, 1e-12);
}

TEST(AcGeConvertTest, AdsPointViewsAlias) {
  AcGePoint3d p(1, 2, 3);
  // The pointer addresses the point's own coordinates, so a write through either is seen through
  // the other.
  double* d = asDblArray(p);
  EXPECT_EQ(d[2], 3.0);
  d[1] = 5.0;
  EXPECT_EQ(p.y, 5.0);
  ads_point pt = {7, 8, 9};
  EXPECT_TRUE(near(asPnt3d(pt), AcGePoint3d(7, 8, 9)));
  // Assigns through a reference to the array, so the new values land in pt itself.
  asVec3d(pt) = AcGeVector3d(1, 0, 0);
  EXPECT_EQ(pt[0], 1.0);
  EXPECT_EQ(pt[2], 0.0);
}

TEST(AcGeIntervalTest, BoundsAndTolerance) {
  // Bounds given in falling order are sorted.
  const AcGeInterval i(2.0, -1.0);
  EXPECT_EQ(i.lowerBound(), -1.0);
  EXPECT_EQ(i.upperBound(), 2.0);
  EXPECT_EQ(i.length(), 3.0);
  EXPECT_TRUE(i.isBounded());
  // An excess of 5e-13 is within the interval's tolerance, and one of 1e-11 is not.
  EXPECT_TRUE(i.contains(2.0 + 5e-13));
  EXPECT_FALSE(i.contains(2.0 + 1e-11));
  // A default interval has no bounds, so it contains any finite value tried and its length is
  // infinite.
  const AcGeInterval all;
  EXPECT_TRUE(all.isUnBounded());
  EXPECT_TRUE(all.contains(-1e300));
  EXPECT_TRUE(std::isinf(all.length()));
}

}  // namespace
