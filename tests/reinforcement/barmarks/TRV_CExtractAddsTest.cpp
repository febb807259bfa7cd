// Extract additions of stirrup meshes: the record at the current version, the older layouts of
// the mesh-field versions, the cross casts and mirroring.
#include "TRV_CExtractAdds.h"

#include <gtest/gtest.h>

#include "AcGeMatrix3d.h"
#include "BarMarkValueFixture.h"
#include "RecordItems.h"
#include "ValueRecordReads.h"

using namespace recorditems;

namespace {

class ExtractAdds : public BarMarkValueFixture {};

const Chunk kReserved{std::string(1, '\0')};
// End marker, written after the reserved chunk wherever a part of the record has a tail.
const Item kEnd{90, I32(12345663)};

// The geometry additions of a B1 bar of diameter 10 without hooks, as of `version`.
std::vector<Item> geoItems(long version) {
  // The item after the diameter depends on the version: a real below 33, a vector below 111, and
  // from there the hook data. The gates must match those of the geometry additions, since this
  // block sits in the middle of the larger records below.
  std::vector<Item> items = {{40, 10.0}};
  if (version < 33)
    items.push_back({40, 0.0});
  else if (version < 111)
    items.push_back({10, AcGeVector3d()});
  else
    items.insert(items.end(), {{70, I16(0)}, {70, Bool32{0}}, {70, I16(0)}, {70, Bool32{0}}, {40, 0.0}});  // one length before 700
  items.push_back({70, I32(0), kDwgOnly});
  items.push_back({70, I16(0), kDxfOnly});
  // From version 100 the geometry part closes with its own tail, in addition to any tail of the
  // record around it.
  if (version >= 100) {
    items.push_back({310, kReserved});
    items.push_back(kEnd);
  }
  return items;
}

// Both references name base parts of one object, so each part must reach its sibling by address. A
// copy or a null would break code that holds only one of the two parts.
TEST_F(ExtractAdds, DefaultsAndCrossCastsBetweenTheParts) {
  TRV_CExtractAdds adds;
  EXPECT_EQ(adds.getTransVector(), AcGeVector3d());
  EXPECT_EQ(adds.getIsLong(), 1);
  EXPECT_EQ(adds.getShowExtrFW(), 0);
  EXPECT_EQ(adds.getMirrorFlag(), 0);
  TRV_CExGeoAdds& geo = adds;
  TRV_CExDimAdds& dim = adds;
  EXPECT_EQ(geo.getExDimAddsNc(), &dim);
  EXPECT_EQ(dim.getExGeoAddsNc(), &geo);
}

TEST_F(ExtractAdds, RecordsReadBackEqual) {
  TRV_CExtractAdds adds;
  adds.setStDiam(8.0);
  adds.setShape(static_cast<TRV_CNBEnums::ShapeForm>(1));
  adds.getVecDimValuesNc() = {{AcGeVector3d(0.5, 0, 0), Adesk::kFalse}};
  // Mirroring negates x, so the offset (0.5, 0, 0) is expected back as (-0.5, 0, 0). Had the
  // translation been applied too, y and z would no longer be 0.
  adds.transformBy(AcGeMatrix3d::translation(AcGeVector3d(1, 1, 1)), 1);  // vectors ignore it; mirror on
  HostDwgItemFiler dwg;
  ASSERT_EQ(adds.dwgOutFields(&dwg), Acad::eOk);
  HostDxfItemFiler dxf;
  ASSERT_EQ(adds.dxfOutFields(&dxf), Acad::eOk);
  dxf.rewind();
  TRV_CExtractAdds fromDwg;
  TRV_CExtractAdds fromDxf;
  // The extract additions take a mesh field as a further read argument; here they are read without
  // one.
  readBoth(dwg, dxf, 807, fromDwg, fromDxf, static_cast<TRV_CAcMeshField*>(nullptr));
  for (const TRV_CExtractAdds* read : {&fromDwg, &fromDxf}) {
    EXPECT_EQ(read->getMirrorFlag(), 1);
    EXPECT_EQ(read->getIsLong(), 1);
    // The cast limits the comparison to the geometry part; the offsets and flags are compared one
    // by one.
    EXPECT_TRUE(static_cast<const TRV_CExGeoAdds&>(*read) == adds);
    ASSERT_EQ(read->getNumberDim(), 1);
    EXPECT_EQ(read->getVecDimValues()[0].m_PosLegDim, AcGeVector3d(-0.5, 0, 0));
    EXPECT_EQ(read->getVecDimValues()[0].m_ShowDim, Adesk::kFalse);
  }
}

// The same content is laid out as five versions stored it, and each must read back to the same
// vector, diameter and single offset. Up to 34 the offsets come before the geometry; at 118 they
// come after it, inside the dimension part. Only the formwork flag differs, being read from 33 on.
TEST_F(ExtractAdds, OlderMeshFieldVersionsKeepTheirOwnLayouts) {
  const auto join = [](std::initializer_list<std::vector<Item>> parts) {
    std::vector<Item> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
  };
  const std::vector<Item> trans = {{210, AcGeVector3d(2, 0, 0)}};
  const std::vector<Item> ownOffsets = {{70, I16(1)}, {210, AcGeVector3d(0, 3, 0)}};
  // A count of one is followed by two vectors. They have to be consumed but must not join the
  // offsets, which is why one dimension is still expected.
  const std::vector<Item> oldPairs = {{70, I16(1)}, {210, AcGeVector3d()}, {210, AcGeVector3d()}};
  const std::vector<Item> noIds = {{70, I16(0)}};
  // One offset and an id count of zero, without show flags, since those start at 119; the offset
  // therefore reads as shown.
  const std::vector<Item> dims = {{70, I16(1)}, {210, AcGeVector3d(0, 3, 0)}, {70, I16(0)}};
  // The laid mesh of version 25, in DWG only: offset, size, label, count, text, label data,
  // stirrup display, marker.
  std::vector<Item> laidMesh = {{40, 0.5}, {40, 5.0}, {40, 2.0}, {1, std::string("M1")}, {90, I32(1)},
                                {1, std::string()}, {90, I32(3)}, {90, Flag{0}}, {40, 0.5}, {40, 1.0},
                                {40, -1.0}, {70, I16(1)}, {70, I16(0)}, {40, -1.0}, {90, I32(67886778)}};
  // Marking the mesh items for DWG lets one case serve both formats: the DXF record of version 25
  // simply ends before them.
  for (Item& item : laidMesh) item.form = kDwgOnly;
  struct Case {
    long version;
    std::vector<Item> items;
    int formwork;
  };
  const std::vector<Case> cases = {
      {25, join({trans, ownOffsets, oldPairs, {{90, Flag{1}}}, geoItems(25), {{90, Flag{0}}, {40, 0.0}}, laidMesh}), 0},
      {31, join({trans, ownOffsets, oldPairs, {{90, Flag{1}}}, geoItems(31), {{90, Flag{0}}, {40, 0.0}}}), 0},
      {33, join({trans, ownOffsets, oldPairs, {{90, Flag{1}}, {90, Flag{1}}}, geoItems(33)}), 1},
      {34, join({trans, ownOffsets, {{90, Flag{1}}, {90, Flag{1}}}, geoItems(34), noIds}), 1},
      {118, join({trans, {{90, Flag{1}}, {90, Flag{1}}, {90, Flag{0}}}, geoItems(118), dims, {{310, kReserved}, kEnd},
                  {{310, kReserved}, kEnd}}),
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    TRV_CExtractAdds fromDwg;
    TRV_CExtractAdds fromDxf;
    readBothFromItems(c.items, c.version, fromDwg, fromDxf, static_cast<TRV_CAcMeshField*>(nullptr));
    for (const TRV_CExtractAdds* read : {&fromDwg, &fromDxf}) {
      EXPECT_EQ(read->getTransVector(), AcGeVector3d(2, 0, 0));
      EXPECT_EQ(read->getShowExtrFW(), c.formwork);
      EXPECT_EQ(read->getStDiam(), 10.0);
      ASSERT_EQ(read->getNumberDim(), 1);
      EXPECT_EQ(read->getVecDimValues()[0].m_PosLegDim, AcGeVector3d(0, 3, 0));
      EXPECT_EQ(read->getVecDimValues()[0].m_ShowDim, Adesk::kTrue);
    }
  }
  EXPECT_EQ(boxes(), 0u);
}

// At version 30 the offset count comes directly after the translation vector, so the -2 is met as
// the second item, before any geometry is read.
TEST_F(ExtractAdds, DamagedRecordsStopWithABox) {
  const std::vector<Item> negative = {{210, AcGeVector3d()}, {70, I16(-2)}};
  HostDwgItemFiler dwg;
  writeItems(dwg, negative);
  HostDxfItemFiler dxf;
  writeItems(dxf, negative);
  TRV_CExtractAdds adds;
  EXPECT_EQ(adds.dwgInFields(&dwg, nullptr, 30), Acad::eDwgObjectImproperlyRead);
  EXPECT_EQ(adds.dxfInFields(&dxf, nullptr, 30), Acad::eBadDxfSequence);
  EXPECT_EQ(boxes(), 2u);
}

// One mirroring turns (1, 2, 0) into (-1, 2, 0) and the second turns it back, while the flag goes
// from 0 to 1 to 0.
TEST_F(ExtractAdds, MirroringTwiceRestoresOffsetsAndFlag) {
  TRV_CExtractAdds adds;
  adds.getVecDimValuesNc() = {{AcGeVector3d(1, 2, 0), Adesk::kTrue}};
  adds.transformBy(AcGeMatrix3d::kIdentity, 1);
  EXPECT_EQ(adds.getMirrorFlag(), 1);
  adds.transformBy(AcGeMatrix3d::kIdentity, 1);
  EXPECT_EQ(adds.getMirrorFlag(), 0);
  EXPECT_EQ(adds.getVecDimValues()[0].m_PosLegDim, AcGeVector3d(1, 2, 0));
  // With the mirror argument 0 the matrix alone leaves the offsets as they are, even when it
  // scales.
  adds.transformBy(AcGeMatrix3d::scaling(2.0), 0);
  EXPECT_EQ(adds.getVecDimValues()[0].m_PosLegDim, AcGeVector3d(1, 2, 0));
}

}  // namespace
