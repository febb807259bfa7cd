#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "AcGeMatrix2d.h"
#include "AcGeMatrix3d.h"

namespace {

constexpr double kPi = std::numbers::pi;

TEST(AcGeMatrix3dTest, RotationScalingAndTranslationAboutCentersMapPointsAsExpected) {
  const AcGePoint3d center(1.0, 1.0, 0.0);
  const AcGeMatrix3d rotate = AcGeMatrix3d::rotation(kPi / 2.0, AcGeVector3d::kZAxis, center);
  EXPECT_TRUE((rotate * AcGePoint3d(2.0, 1.0, 0.0)).isEqualTo(AcGePoint3d(1.0, 2.0, 0.0)));
  EXPECT_TRUE((rotate * center).isEqualTo(center));
  // Directions ignore the translation part.
  EXPECT_TRUE((rotate * AcGeVector3d::kXAxis).isEqualTo(AcGeVector3d::kYAxis));

  const AcGeMatrix3d scale = AcGeMatrix3d::scaling(2.0, center);
  EXPECT_TRUE((scale * AcGePoint3d(2.0, 1.0, 5.0)).isEqualTo(AcGePoint3d(3.0, 1.0, 10.0)));
  EXPECT_NEAR(scale.det(), 8.0, 1e-12);

  AcGePoint3d p(1.0, 2.0, 3.0);
  p.transformBy(AcGeMatrix3d::translation(AcGeVector3d(1.0, -2.0, 0.5)) * scale);
  EXPECT_TRUE(p.isEqualTo(AcGePoint3d(2.0, 1.0, 6.5)));
}

TEST(AcGeMatrix3dTest, InverseUndoesAComposedTransform) {
  const AcGeMatrix3d m = AcGeMatrix3d::translation(AcGeVector3d(5.0, -3.0, 2.0)) *
                         AcGeMatrix3d::rotation(0.7, AcGeVector3d(1.0, 2.0, 3.0), AcGePoint3d(1, 0, 4)) *
                         AcGeMatrix3d::scaling(0.25, AcGePoint3d(-2.0, 1.0, 0.0));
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
  EXPECT_FALSE(tiny.isSingular());
  EXPECT_TRUE((tiny.inverse() * AcGePoint3d(1e-6, 0.0, 0.0)).isEqualTo(AcGePoint3d(1.0, 0.0, 0.0)));
}

TEST(AcGeMatrix3dTest, SingularMatrixIsReportedAndLeftUnchanged) {
  AcGeMatrix3d flat = AcGeMatrix3d::scaling(2.0);
  flat.entry[2][2] = 0.0;  // projects onto the XY plane
  EXPECT_TRUE(flat.isSingular());
  EXPECT_EQ(flat.det(), 0.0);

  AcGeMatrix3d result = AcGeMatrix3d::translation(AcGeVector3d(1.0, 2.0, 3.0));
  const AcGeMatrix3d before = result;
  EXPECT_FALSE(flat.inverse(result, 1e-10));
  EXPECT_TRUE(result.isEqualTo(before, AcGeTol()));
  EXPECT_TRUE(flat.inverse().isEqualTo(flat));
  AcGeMatrix3d inverted = flat;
  inverted.invert();
  EXPECT_TRUE(inverted.isEqualTo(flat));
}

TEST(AcGeMatrix2dTest, RotationAboutCenterAndItsInverse) {
  const AcGePoint2d center(2.0, 0.0);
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

}  // namespace
