// Block references: the block transform both ways and the box of the placed block.
#include <gtest/gtest.h>

#include "AcDbBlockReference.h"
#include "AcDbCircle.h"
#include "AcDbDatabase.h"
#include "AcDbExtents.h"
#include "AcDbLine.h"
#include "AcDbSymbolTable.h"
#include "AcDbSymbolTableRecord.h"
#include "TestGeometry.h"

namespace {

constexpr double kTol = 1e-9;

struct AcDbBlockReferenceTest : ::testing::Test {
  AcDbDatabase db;
  AcDbObjectId blockId;

  // A block with base point (1,0): a line (1,0)-(3,0) and a circle of radius 1 about (2,1).
  void SetUp() override {
    AcDbBlockTable* blocks = nullptr;
    ASSERT_EQ(db.getBlockTable(blocks, AcDb::kForWrite), Acad::eOk);
    auto* block = new AcDbBlockTableRecord();
    block->setName("MARK");
    block->setOrigin(AcGePoint3d(1, 0, 0));
    ASSERT_EQ(blocks->add(blockId, block), Acad::eOk);
    blocks->close();
    auto* line = new AcDbLine(AcGePoint3d(1, 0, 0), AcGePoint3d(3, 0, 0));
    ASSERT_EQ(block->appendAcDbEntity(line), Acad::eOk);
    line->close();
    auto* circle = new AcDbCircle(AcGePoint3d(2, 1, 0), AcGeVector3d::kZAxis, 1.0);
    ASSERT_EQ(block->appendAcDbEntity(circle), Acad::eOk);
    circle->close();
    block->close();
  }
};

TEST_F(AcDbBlockReferenceTest, TransformMapsTheBasePointToThePosition) {
  AcDbBlockReference reference(AcGePoint3d(10, 10, 0), blockId);
  reference.setScaleFactors(AcGeVector3d(2, 2, 2));
  reference.setRotation(kPi / 2);
  const AcGeMatrix3d placement = reference.blockTransform();
  EXPECT_POINT(placement * AcGePoint3d(1, 0, 0), 10.0, 10.0, 0.0);
  EXPECT_POINT(placement * AcGePoint3d(3, 0, 0), 10.0, 14.0, 0.0);

  // The circle about (2,1) lands about (8,12) with radius 2; the line runs up from (10,10).
  AcDbExtents extents;
  ASSERT_EQ(reference.getGeomExtents(extents), Acad::eOk);
  EXPECT_POINT(extents.minPoint(), 6.0, 10.0, 0.0);
  EXPECT_POINT(extents.maxPoint(), 10.0, 14.0, 0.0);

  // Moving the reference moves its box.
  ASSERT_EQ(reference.transformBy(AcGeMatrix3d::translation(AcGeVector3d(0, 0, 5))), Acad::eOk);
  EXPECT_POINT(reference.position(), 10.0, 10.0, 5.0);
  EXPECT_NEAR(reference.rotation(), kPi / 2, kTol);
}

TEST_F(AcDbBlockReferenceTest, SetBlockTransformTakesItApart) {
  AcDbBlockReference reference(AcGePoint3d(0, 0, 0), blockId);
  AcGeMatrix3d mirror;
  mirror.entry[0][0] = -1.0;
  const AcGeMatrix3d wanted = AcGeMatrix3d::translation(AcGeVector3d(5, 6, 7)) *
                              AcGeMatrix3d::rotation(kPi / 6, AcGeVector3d(1, 1, 1)) * AcGeMatrix3d::scaling(3.0) *
                              mirror;
  ASSERT_EQ(reference.setBlockTransform(wanted), Acad::eOk);
  EXPECT_TRUE(reference.blockTransform().isEqualTo(wanted));
  EXPECT_NEAR(reference.scaleFactors().x, -3.0, kTol);  // a reflection is a negative x scale
  EXPECT_NEAR(reference.scaleFactors().y, 3.0, kTol);

  AcGeMatrix3d shear;
  shear.entry[0][1] = 1.0;
  EXPECT_EQ(reference.setBlockTransform(shear), Acad::eInvalidInput);
  EXPECT_TRUE(reference.blockTransform().isEqualTo(wanted));

  // Without a block there is nothing to measure.
  AcDbExtents extents;
  EXPECT_EQ(AcDbBlockReference(AcGePoint3d(0, 0, 0), AcDbObjectId::kNull).getGeomExtents(extents),
            Acad::eInvalidExtents);
}

}  // namespace
