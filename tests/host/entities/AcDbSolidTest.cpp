// Solids and points: corners by index, boxes and transformation; and the class table that
// creates every host entity by its class when a drawing is read.
#include <gtest/gtest.h>

#include <memory>

#include "AcDb2dPolyline.h"
#include "AcDbArc.h"
#include "AcDbAttributeDefinition.h"
#include "AcDbBlockReference.h"
#include "AcDbCircle.h"
#include "AcDbExtents.h"
#include "AcDbHatch.h"
#include "AcDbLine.h"
#include "AcDbMText.h"
#include "AcDbPoint.h"
#include "AcDbPolyline.h"
#include "AcDbRay.h"
#include "AcDbRegion.h"
#include "AcDbSolid.h"
#include "AcDbSpline.h"
#include "AcDbViewport.h"
#include "AcDbXline.h"
#include "AcRxClass.h"

namespace {

// Exercises a solid and a point through their geometry calls, then the runtime class descriptors.
// The first test reads a three-cornered solid's corners by index, moves it and reads its box, then
// asks a point for its node snap. The second sends one entity type after another, paired with its
// expected parent, through a shared template.
constexpr double kTol = 1e-9;

TEST(AcDbSolid, CornersByIndex) {
  AcDbSolid triangle(AcGePoint3d(0, 0, 0), AcGePoint3d(2, 0, 0), AcGePoint3d(0, 3, 0));
  AcGePoint3d corner;
  ASSERT_EQ(triangle.getPointAt(3, corner), Acad::eOk);  // the third corner repeated
  EXPECT_NEAR(corner.y, 3.0, kTol);
  // Valid indices run from 0 to 3, so 4 and -1 probe just past each end.
  EXPECT_EQ(triangle.getPointAt(4, corner), Acad::eInvalidInput);
  EXPECT_EQ(triangle.getPointAt(-1, corner), Acad::eInvalidInput);
  // The move adds 1 to each coordinate: the largest x goes from 2 to 3, the smallest z from 0 to
  // 1.
  ASSERT_EQ(triangle.transformBy(AcGeMatrix3d::translation(AcGeVector3d(1, 1, 1))), Acad::eOk);
  AcDbExtents extents;
  ASSERT_EQ(triangle.getGeomExtents(extents), Acad::eOk);
  EXPECT_NEAR(extents.maxPoint().x, 3.0, kTol);
  EXPECT_NEAR(extents.minPoint().z, 1.0, kTol);

  AcDbPoint point(AcGePoint3d(4, 5, 6));
  AcGePoint3dArray snaps;
  AcDbIntArray ids;
  point.getOsnapPoints(AcDb::kOsModeNode, 0, AcGePoint3d(), AcGePoint3d(), AcGeMatrix3d::kIdentity, snaps, ids);
  ASSERT_EQ(snaps.length(), 1);
  EXPECT_NEAR(snaps[0].z, 6.0, kTol);
}

// A failed ASSERT returns from this helper only, so the caller still goes on to the remaining
// types.
template <typename T>
void expectCreatedByItsClass(const AcRxClass* parent) {
  AcRxClass* type = T::desc();
  ASSERT_NE(type, nullptr);
  // Pointers are compared, so only the direct parent passes, not a more distant ancestor.
  EXPECT_EQ(type->myParent(), parent) << type->name();
  // The unique_ptr owns the new object and deletes it even when a later check fails.
  const std::unique_ptr<AcRxObject> made(type->create());
  ASSERT_NE(made, nullptr) << type->name();
  EXPECT_EQ(made->isA(), type);
}

TEST(AcDbEntityClasses, EveryHostEntityIsCreatedByItsClass) {
  expectCreatedByItsClass<AcDbPolyline>(AcDbCurve::desc());
  expectCreatedByItsClass<AcDb2dPolyline>(AcDbCurve::desc());
  expectCreatedByItsClass<AcDbLine>(AcDbCurve::desc());
  expectCreatedByItsClass<AcDbArc>(AcDbCurve::desc());
  expectCreatedByItsClass<AcDbCircle>(AcDbCurve::desc());
  expectCreatedByItsClass<AcDbRay>(AcDbCurve::desc());
  expectCreatedByItsClass<AcDbXline>(AcDbCurve::desc());
  expectCreatedByItsClass<AcDbSpline>(AcDbCurve::desc());
  expectCreatedByItsClass<AcDbText>(AcDbEntity::desc());
  // Expects AcDbText as parent; AcDbEntity, one level further up, would fail.
  expectCreatedByItsClass<AcDbAttributeDefinition>(AcDbText::desc());
  expectCreatedByItsClass<AcDbMText>(AcDbEntity::desc());
  expectCreatedByItsClass<AcDbHatch>(AcDbEntity::desc());
  expectCreatedByItsClass<AcDbSolid>(AcDbEntity::desc());
  expectCreatedByItsClass<AcDbPoint>(AcDbEntity::desc());
  expectCreatedByItsClass<AcDbRegion>(AcDbEntity::desc());
  expectCreatedByItsClass<AcDbBlockReference>(AcDbEntity::desc());
  expectCreatedByItsClass<AcDbViewport>(AcDbEntity::desc());
}

}  // namespace
