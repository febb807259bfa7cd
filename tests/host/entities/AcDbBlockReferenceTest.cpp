// Block references: the block transform both ways and the box of the placed block; multiple
// inserts cell by cell.
#include <gtest/gtest.h>

#include "AcDbBlockReference.h"
#include "AcDbCircle.h"
#include "AcDbDatabase.h"
#include "AcDbExtents.h"
#include "AcDbLine.h"
#include "AcDbMInsertBlock.h"
#include "AcDbSymbolTable.h"
#include "AcDbSymbolTableRecord.h"
#include "HostRecordingDraw.h"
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

// A 3 x 2 grid turned by 90 degrees: columns run up, rows to the left; every cell draws and the
// box holds them all.
TEST_F(AcDbBlockReferenceTest, AMultipleInsertDrawsAndBoundsEveryCellAlongItsTurnedAxes) {
  AcDbMInsertBlock grid(AcGePoint3d(0, 0, 0), blockId, 3, 2, 10.0, 20.0);
  grid.setRotation(kPi / 2);
  HostRecordingViewportDraw draw;
  HostRecordingWorldDraw world(&draw.recording());
  hostDrawEntity(&grid, world, &draw);
  ASSERT_EQ(draw.records().size(), 12u);  // a line and a circle per cell
  // The block's base (1,0) lands on the position, its line then runs up from there.
  const AcGePoint3d lastLineStart = draw.records()[10].points[0];
  EXPECT_NEAR(lastLineStart.x, -20.0, kTol);
  EXPECT_NEAR(lastLineStart.y, 20.0, kTol);

  AcDbExtents extents;
  ASSERT_EQ(grid.getGeomExtents(extents), Acad::eOk);
  // One cell: x -2..0 (the circle), y 0..2; the others 10 further up twice and 20 further left.
  EXPECT_NEAR(extents.minPoint().x, -22.0, kTol);
  EXPECT_NEAR(extents.maxPoint().x, 0.0, kTol);
  EXPECT_NEAR(extents.minPoint().y, 0.0, kTol);
  EXPECT_NEAR(extents.maxPoint().y, 22.0, kTol);
  EXPECT_EQ(grid.setColumns(0), Acad::eInvalidInput);
}

}  // namespace
