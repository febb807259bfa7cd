// Coordinate conversions through the working database's UCS and the arbitrary axis.
#include <gtest/gtest.h>

#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbUcs.h"
#include "AcGeMatrix3d.h"

namespace {

void expectNear(const ads_point a, double x, double y, double z) {
  EXPECT_NEAR(a[0], x, 1e-12);
  EXPECT_NEAR(a[1], y, 1e-12);
  EXPECT_NEAR(a[2], z, 1e-12);
}

TEST(Ucs, ConversionsFollowTheWorkingDatabasesUcs) {
  AcDbHostApplicationServices* services = acdbHostApplicationServices();
  AcDbDatabase* previous = services->workingDatabase();
  AcDbDatabase db(false);
  // The Z axis follows as X cross Y, here (0, 1, 0) x (-1, 0, 0) = (0, 0, 1), so this system is
  // the world turned 90 degrees about Z and moved by 10 along X.
  db.setUcs(AcGePoint3d(10, 0, 0), AcGeVector3d(0, 1, 0), AcGeVector3d(-1, 0, 0));
  services->setWorkingDatabase(&db);
  const ads_point p = {1, 2, 3};
  ads_point w, back;
  ASSERT_EQ(acdbUcs2Wcs(p, w, 0), 1);
  // Origin + 1 * X axis + 2 * Y axis + 3 * Z axis: (10 - 2, 1, 3).
  expectNear(w, 8, 1, 3);
  ASSERT_EQ(acdbWcs2Ucs(w, back, 0), 1);
  expectNear(back, 1, 2, 3);
  ASSERT_EQ(acdbUcs2Wcs(p, w, 1), 1);  // a displacement is only turned
  expectNear(w, -2, 1, 3);
  AcGeMatrix3d m;
  ASSERT_TRUE(acdbUcsMatrix(m));
  // The last column holds the translation, so this is the X of the UCS origin.
  EXPECT_DOUBLE_EQ(m.entry[0][3], 10.0);
  services->setWorkingDatabase(previous);
}

TEST(Ucs, EntitySystemsFollowTheArbitraryAxisRule) {
  struct Case {
    ads_point normal;
    ads_point xAxisInWorld;
  };
  // A normal near world Z takes world Y x normal as its X axis, any other world Z x normal: (0, 0,
  // -1) gives (-1, 0, 0), (1, 0, 0) gives (0, 1, 0).
  const Case cases[] = {
      {{0, 0, 1}, {1, 0, 0}},
      {{0, 0, -1}, {-1, 0, 0}},
      {{1, 0, 0}, {0, 1, 0}},
      {{0, 1, 0}, {-1, 0, 0}},
  };
  for (const Case& c : cases) {
    const ads_point x = {1, 0, 0};
    ads_point w, back;
    ASSERT_EQ(acdbEcs2Wcs(x, w, c.normal, 1), 1);
    expectNear(w, c.xAxisInWorld[0], c.xAxisInWorld[1], c.xAxisInWorld[2]);
    ASSERT_EQ(acdbWcs2Ecs(w, back, c.normal, 1), 1);
    expectNear(back, 1, 0, 0);
  }
  // A zero normal defines no plane, so the conversion must return 0 instead of 1.
  const ads_point zero = {0, 0, 0};
  ads_point out;
  EXPECT_EQ(acdbWcs2Ecs(zero, out, zero, 0), 0);
}

}  // namespace
