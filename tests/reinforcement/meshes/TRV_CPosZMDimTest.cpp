// The placement of a drawing-mesh dimension: what each filer carries, and damaged records.
#include "TRV_CPosZMDim.h"

#include <gtest/gtest.h>

#include "HostDwgItemFiler.h"
#include "HostDxfItemFiler.h"
#include "HostMessageBoxes.h"
#include "RecordItems.h"

using namespace recorditems;

namespace {

// Checks which values of a dimension placement reach which filer, and what a reader leaves behind
// when the record is damaged. A placed sample is written, its items are compared with a list made
// by hand, and the same filer is then read into a new object. The fixture empties the box log and
// fixes the answer to IDIGNORE, so boxes() counts the reports of the running test.
class PosZMDim : public testing::Test {
 protected:
  void SetUp() override {
    host::MessageBoxes::reset();
    host::MessageBoxes::setFixedAnswer(IDIGNORE);
  }
  void TearDown() override { host::MessageBoxes::reset(); }
  static std::size_t boxes() { return host::MessageBoxes::log().size(); }

  // None of these values is the default of a new object (0.2, no shift, direction 0), so a value
  // that was not read shows.
  static TRV_CPosZMDim placed() {
    TRV_CPosZMDim dim;
    dim.m_Dist = 0.45;
    dim.m_TextShift = AcGeVector3d(1, -2, 0);
    dim.m_Direction = 3;
    return dim;
  }
};

// The direction is worked out at each drawing: only a copy takes it along.
TEST_F(PosZMDim, OnlyACopyCarriesTheDirection) {
  for (const AcDb::FilerType type : {AcDb::kFileFiler, AcDb::kUndoFiler, AcDb::kCopyFiler}) {
    SCOPED_TRACE(type);
    HostDwgItemFiler filer(type);
    ASSERT_EQ(placed().dwgOutFields(&filer), Acad::eOk);
    std::vector<Item> items = {{40, 0.45}, {210, AcGeVector3d(1, -2, 0)}};
    // The direction comes last, so the first two items are the same for all filer types.
    if (type == AcDb::kCopyFiler) items.push_back({90, I32(3)});
    expectSameItems(filer, items);
    TRV_CPosZMDim read;
    EXPECT_EQ(read.dwgInFields(&filer, 807), Acad::eOk);
    EXPECT_TRUE(filer.atEnd());
    EXPECT_EQ(read.m_Dist, 0.45);
    EXPECT_EQ(read.m_TextShift, AcGeVector3d(1, -2, 0));
    EXPECT_EQ(read.m_Direction, type == AcDb::kCopyFiler ? 3 : 0);
  }
  HostDxfItemFiler dxf;
  ASSERT_EQ(placed().dxfOutFields(&dxf), Acad::eOk);
  expectSameItems(dxf, {{40, 0.45}, {210, AcGeVector3d(1, -2, 0)}});
  dxf.rewind();
  TRV_CPosZMDim read;
  EXPECT_EQ(read.dxfInFields(&dxf, 807), Acad::eOk);
  EXPECT_EQ(read.m_Dist, 0.45);
  EXPECT_EQ(read.m_TextShift, AcGeVector3d(1, -2, 0));
  EXPECT_EQ(read.m_Direction, 0);
  EXPECT_EQ(boxes(), 0u);
}

TEST_F(PosZMDim, ADamagedRecordFailsWithOneBox) {
  for (const bool dxf : {false, true}) {
    SCOPED_TRACE(dxf);
    host::MessageBoxes::reset();
    host::MessageBoxes::setFixedAnswer(IDIGNORE);
    // A point where the distance belongs, then nothing more.
    const std::vector<Item> items = {{210, AcGeVector3d(1, 1, 0)}};
    TRV_CPosZMDim read;
    // Declared outside the branches so that both formats share the expectations below.
    Acad::ErrorStatus es;
    if (dxf) {
      HostDxfItemFiler filer;
      writeItems(filer, items);
      es = read.dxfInFields(&filer, 807);
    } else {
      HostDwgItemFiler filer;
      writeItems(filer, items);
      es = read.dwgInFields(&filer, 807);
    }
    EXPECT_NE(es, Acad::eOk);
    // The record has a wrong first item and lacks the second, yet one box is expected: reading
    // stops at the first error.
    EXPECT_EQ(boxes(), 1u);
    // The refused item leaves the distance at its default.
    EXPECT_EQ(read.m_Dist, 0.2);
    EXPECT_EQ(read.m_TextShift, AcGeVector3d());
  }
}

}  // namespace
