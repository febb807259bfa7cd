// Label data per viewport of laid meshes, mesh rows and mesh fields: the records in both
// formats for the owner versions that change them, and the checks.
#include "TRV_CMeshRwPlData.h"

#include <gtest/gtest.h>

#include <limits>

#include "HostDwgItemFiler.h"
#include "HostDxfItemFiler.h"
#include "HostMessageBoxes.h"
#include "RecordItems.h"
#include "TRV_CMeshFieldData.h"

using namespace recorditems;

namespace {

// Runs label data through recording filers for DWG and DXF and compares the items written, the
// values read back and the message boxes raised. Current records are written by the out-methods;
// older ones are put together by hand as item lists and given to the in-methods with the owner's
// version, which decides how many items are expected. The fixture empties the box log and fixes
// the answer to IDIGNORE before a test, so boxes() counts only what that test raised.
class MeshLabelData : public testing::Test {
 protected:
  void SetUp() override {
    host::MessageBoxes::reset();
    host::MessageBoxes::setFixedAnswer(IDIGNORE);
  }
  void TearDown() override { host::MessageBoxes::reset(); }
  static std::size_t boxes() { return host::MessageBoxes::log().size(); }
};

TEST_F(MeshLabelData, LabelDataOfOlderOwnersHasNoLocationDistanceAndAngle) {
  TRV_CMeshRwPlData data;
  data.setMBView(TRV_CNBEnums::kOnlyPos);
  data.setLocationMB(0.25);
  data.setLocationDist(2.0);
  data.setLocationAngle(1.5);
  data.setDistLabel(4.0);
  HostDwgItemFiler dwg;
  HostDxfItemFiler dxf;
  ASSERT_EQ(data.dwgOutFields(&dwg), Acad::eOk);
  ASSERT_EQ(data.dxfOutFields(&dxf), Acad::eOk);
  expectSameItems(dwg, std::vector<Item>{{90, I32(2)}, {40, 0.25}, {40, 2.0}, {40, 1.5}, {40, 4.0}});
  expectSameItems(dxf, std::vector<Item>{{90, I32(2)}, {40, 0.25}, {40, 2.0}, {40, 1.5}, {40, 4.0}});

  // At 108 the record is view, location, label distance; at 109 two more numbers stand between the
  // last two. A reader that ignored the version would take 6.0 as the location distance at 108,
  // where 0.0 is expected.
  for (long version : {108L, 109L}) {
    SCOPED_TRACE(version);
    std::vector<Item> items = {{90, I32(1)}, {40, 0.75}};
    if (version > 108) items.insert(items.end(), {{40, 3.0}, {40, 0.5}});
    items.push_back({40, 6.0});
    HostDwgItemFiler in;
    writeItems(in, items);
    HostDxfItemFiler dxfIn;
    writeItems(dxfIn, items);
    TRV_CMeshRwPlData fromDwg, fromDxf;
    EXPECT_EQ(fromDwg.dwgInFields(&in, version), Acad::eOk);
    EXPECT_EQ(fromDxf.dxfInFields(&dxfIn, version), Acad::eOk);
    EXPECT_TRUE(in.atEnd());
    for (const TRV_CMeshRwPlData* read : {&fromDwg, &fromDxf}) {
      EXPECT_EQ(read->getMBView(), TRV_CNBEnums::kPosType);
      EXPECT_EQ(read->getLocationMB(), 0.75);
      EXPECT_EQ(read->getLocationDist(), version > 108 ? 3.0 : 0.0);
      EXPECT_EQ(read->getLocationAngle(), version > 108 ? 0.5 : 0.0);
      EXPECT_EQ(read->getDistLabel(), 6.0);
    }
  }
  EXPECT_EQ(boxes(), 0u);
}

TEST_F(MeshLabelData, FieldLabelDistancesReadBackAndStartUnset) {
  TRV_CMeshFieldData data;
  // -FLT_MAX marks a distance not set. It and 2.5 are exact as float and as double, so the
  // comparisons after reading need no tolerance.
  EXPECT_EQ(data.m_DistLabelMem[0], -FLT_MAX);
  // Only the second entry is set, so that swapped entries would show.
  data.m_DistLabelMem[1] = 2.5;
  HostDwgItemFiler dwg;
  HostDxfItemFiler dxf;
  ASSERT_EQ(data.dwgOutFields(&dwg), Acad::eOk);
  ASSERT_EQ(data.dxfOutFields(&dxf), Acad::eOk);
  dxf.rewind();
  TRV_CMeshFieldData fromDwg, fromDxf;
  EXPECT_EQ(fromDwg.dwgInFields(&dwg, 807), Acad::eOk);
  EXPECT_EQ(fromDxf.dxfInFields(&dxf, 807), Acad::eOk);
  for (const TRV_CMeshFieldData* read : {&fromDwg, &fromDxf}) {
    EXPECT_EQ(read->m_DistLabelMem[0], -FLT_MAX);
    EXPECT_EQ(read->m_DistLabelMem[1], 2.5);
  }
}

TEST_F(MeshLabelData, ChecksReportBrokenValues) {
  const TRV_CMeshRwPlData sound;
  sound.check();
  const TRV_CMeshFieldData unset;
  unset.check();
  EXPECT_EQ(boxes(), 0u);
  TRV_CMeshRwPlData broken;
  broken.setMBView(static_cast<TRV_CNBEnums::MBView>(7));
  broken.setLocationAngle(-0.1);
  // NaN makes any ordered comparison false, so a check that only asks for values below zero would
  // let it pass.
  broken.setDistLabel(std::numeric_limits<double>::quiet_NaN());
  broken.check();
  // One box per broken value: the check goes on after the first one it reports.
  EXPECT_EQ(boxes(), 3u);
}

}  // namespace
