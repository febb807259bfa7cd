/*
 * Checks planes as projection targets, as 2D coordinate systems and as partners in intersections
 * with linear entities. A plane given by point and normal derives its axes from the normal, while
 * one given by two vectors keeps those as axes, and both kinds are tested through convert2d. The
 * remaining checks cover bounds, transforms and equality of planes.
 */
#include <gtest/gtest.h>

#include <numbers>

#include "AcGeLineSeg3d.h"
#include "AcGeLine3d.h"
#include "AcGeMatrix3d.h"
#include "AcGePlane.h"
#include "AcGeRay3d.h"

namespace {

::testing::AssertionResult near(const AcGePoint3d& a, const AcGePoint3d& b, double eps = 1e-9) {
  if (a.distanceTo(b) <= eps) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") != (" << b.x << ", "
                                       << b.y << ", " << b.z << ")";
}

::testing::AssertionResult near(const AcGeVector3d& a, const AcGeVector3d& b) {
  // Vectors are compared as points reached from the origin, so the same tolerance and message
  // apply.
  return near(AcGePoint3d::kOrigin + a, AcGePoint3d::kOrigin + b);
}

TEST(AcGePlaneTest, ProjectionAndPlaneCoordinates) {
  // Normal X: the plane's axes are Y (the arbitrary axis of X) and Z.
  const AcGePlane plane(AcGePoint3d(1, 0, 0), AcGeVector3d(5, 0, 0));
  EXPECT_TRUE(near(plane.normal(), AcGeVector3d(1, 0, 0)));
  const AcGePoint3d p(4, 2, 3);
  // The sign follows the normal: x = 4 is 3 in front of the plane at x = 1, and x = -1 is 2 behind
  // it.
  EXPECT_DOUBLE_EQ(plane.signedDistanceTo(p), 3.0);
  EXPECT_DOUBLE_EQ(plane.signedDistanceTo(AcGePoint3d(-1, 0, 0)), -2.0);
  EXPECT_TRUE(near(p.orthoProject(plane), AcGePoint3d(1, 2, 3)));
  EXPECT_TRUE(plane.isOn(p.orthoProject(plane)));
  // An offset of 1e-9 is already off the plane under the default tolerance.
  EXPECT_FALSE(plane.isOn(AcGePoint3d(1 + 1e-9, 0, 0)));
  const AcGePoint2d q = p.convert2d(plane);
  EXPECT_DOUBLE_EQ(q.x, 2.0);
  EXPECT_DOUBLE_EQ(q.y, 3.0);

  // Through a tilted normal: coordinates relative to the projected world origin are the
  // object coordinates (dot products with the arbitrary axes).
  const AcGeVector3d n = AcGeVector3d(1, -2, 2).normal();
  const AcGePlane tilted(AcGePoint3d(3, 1, -2), n);
  // The second axis is normal cross first axis, which makes the system right-handed.
  const AcGeVector3d x = n.perpVector(), y = n.crossProduct(x);
  const AcGePoint3d r(7, -3, 5);
  // Plane coordinates count from the plane's own origin; subtracting the image of the world origin
  // cancels that offset.
  const AcGePoint2d a = r.convert2d(tilted), o = AcGePoint3d::kOrigin.convert2d(tilted);
  EXPECT_NEAR(a.x - o.x, r.asVector().dotProduct(x), 1e-12);
  EXPECT_NEAR(a.y - o.y, r.asVector().dotProduct(y), 1e-12);

  // Axes given explicitly need not be orthogonal.
  const AcGePlane skewed(AcGePoint3d(0, 0, 1), AcGeVector3d(2, 0, 0), AcGeVector3d(1, 1, 0));
  // Relative to the plane's origin the point is (4, 3, 8). The height 8 drops out, y gives 3 steps
  // of (1, 1, 0), and the remaining 4 - 3 = 1 is half a step of (2, 0, 0).
  const AcGePoint2d s = AcGePoint3d(4, 3, 9).convert2d(skewed);
  EXPECT_NEAR(s.x, 0.5, 1e-12);
  EXPECT_NEAR(s.y, 3.0, 1e-12);
}

TEST(AcGePlaneTest, IntersectionWithLinearEntities) {
  const AcGePlane plane(AcGePoint3d(1, 0, 0), AcGeVector3d::kXAxis);
  AcGePoint3d hit;
  EXPECT_TRUE(plane.intersectWith(AcGeLine3d(AcGePoint3d(5, 1, 1), AcGeVector3d(-1, 0, 0)), hit));
  EXPECT_TRUE(near(hit, AcGePoint3d(1, 1, 1)));
  // The direction is (-2, 1, 0), so x falls from 5 to 1 after two steps and y rises to 3; the line
  // goes on past its second defining point.
  EXPECT_TRUE(plane.intersectWith(AcGeLine3d(AcGePoint3d(5, 1, 1), AcGePoint3d(3, 2, 1)), hit));
  EXPECT_TRUE(near(hit, AcGePoint3d(1, 3, 1)));
  // Bounded entities must reach the plane.
  EXPECT_FALSE(plane.intersectWith(AcGeLineSeg3d(AcGePoint3d(5, 1, 1), AcGePoint3d(3, 1, 1)), hit));
  EXPECT_FALSE(plane.intersectWith(AcGeRay3d(AcGePoint3d(5, 1, 1), AcGeVector3d(1, 0, 0)), hit));
  // A segment that ends exactly on the plane counts as reaching it.
  EXPECT_TRUE(plane.intersectWith(AcGeLineSeg3d(AcGePoint3d(5, 1, 1), AcGePoint3d(1, 1, 1)), hit));
  // Parallel: none, even inside the plane.
  EXPECT_FALSE(plane.intersectWith(AcGeLine3d(AcGePoint3d(1, 0, 0), AcGeVector3d(0, 1, 1)), hit));

  AcGePlane moved(plane);
  // The quarter turn is about the world origin, so it carries the plane's point as well as its
  // normal.
  moved.transformBy(AcGeMatrix3d::rotation(std::numbers::pi / 2, AcGeVector3d::kZAxis));
  EXPECT_TRUE(near(moved.pointOnPlane(), AcGePoint3d(0, 1, 0)));
  EXPECT_TRUE(near(moved.normal(), AcGeVector3d(0, 1, 0)));
  // Equality compares the planes as sets of points: another point with y = 1 and a reversed,
  // unnormalised normal give the same plane.
  EXPECT_TRUE(moved.isEqualTo(AcGePlane(AcGePoint3d(5, 1, 7), AcGeVector3d(0, -2, 0))));
  EXPECT_FALSE(moved.isEqualTo(plane));
}

}  // namespace
