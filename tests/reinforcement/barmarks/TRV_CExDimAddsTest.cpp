// Dimension additions: both records with their version gates, ids kept and dropped, damaged
// counts, and drawing the entities of the id list.
#include "TRV_CExDimAdds.h"

#include <gtest/gtest.h>

#include "AcDbLine.h"
#include "BarMarkValueFixture.h"
#include "HostRecordingDraw.h"
#include "RecordItems.h"
#include "ValueRecordReads.h"

using namespace recorditems;

namespace {

class ExDimAdds : public BarMarkValueFixture {
 protected:
  // The line is closed before its id is returned, so a test can open the same entity again, as the
  // drawing test does to erase one.
  AcDbObjectId addLine() {
    AcDbObjectId id;
    auto* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
    EXPECT_EQ(m_db->addAcDbObject(id, line), Acad::eOk);
    line->close();
    return id;
  }
};

// One zero byte; together with the end marker it forms the tail that these records carry from
// version 118 on.
const Chunk kReserved{std::string(1, '\0')};

// Writes one object through both filers and reads it back at version 807. The two flags differ, so
// a read that fell back to the default of shown would fail on the second offset.
TEST_F(ExDimAdds, RecordsFollowTheTableAndReadBackEqual) {
  TRV_CExDimAdds adds;
  adds.getVecDimValuesNc() = {{AcGeVector3d(1, 2, 0), Adesk::kTrue}, {AcGeVector3d(0, -1, 0), Adesk::kFalse}};
  const AcDbObjectId line = addLine();
  adds.getEntityIdsNc().append(line);
  HostDwgItemFiler dwg;
  ASSERT_EQ(adds.dwgOutFields(&dwg), Acad::eOk);
  HostDxfItemFiler dxf;
  ASSERT_EQ(adds.dxfOutFields(&dxf), Acad::eOk);
  dxf.rewind();
  // Nine items: the offset count, two offsets, two flags, the id count, one id, the reserved chunk
  // and the end marker. Index 6 is therefore the entity id, which DWG must hold as a hard pointer.
  ASSERT_EQ(dwg.items().size(), 9u);
  EXPECT_EQ(dwg.items()[6].type, HostDwgItemType::kHardPointerId);

  TRV_CExDimAdds fromDwg;
  TRV_CExDimAdds fromDxf;
  readBoth(dwg, dxf, 807, fromDwg, fromDxf);
  for (const TRV_CExDimAdds* read : {&fromDwg, &fromDxf}) {
    ASSERT_EQ(read->getNumberDim(), 2);
    EXPECT_EQ(read->getVecDimValues()[0].m_PosLegDim, AcGeVector3d(1, 2, 0));
    EXPECT_EQ(read->getVecDimValues()[1].m_ShowDim, Adesk::kFalse);
    ASSERT_EQ(read->getEntityIds().length(), 1);
    EXPECT_EQ(read->getEntityIds()[0], line);
  }
}

// Each case adds one part to the layout: nothing at 33, ids alone at 34, offsets before them at
// 99, the tail at 118, and the show flags between offsets and ids at 119. An item read under the
// wrong gate would shift all that follow it.
TEST_F(ExDimAdds, VersionGatesDecideWhatIsRead) {
  const AcDbObjectId line = addLine();
  const std::vector<Item> offsets = {{70, I16(2)}, {210, AcGeVector3d(1, 0, 0)}, {210, AcGeVector3d(0, 1, 0)}};
  // The first flag is 0 because offsets without stored flags read as shown; only a hidden first
  // offset proves that version 119 really took its flags from the record.
  const std::vector<Item> flags = {{70, Flag{0}}, {70, Flag{1}}};
  const std::vector<Item> ids = {{70, I16(1)}, {340, Id{line}}};
  const std::vector<Item> tail = {{310, kReserved}, {90, I32(12345663)}};
  const auto join = [](std::initializer_list<std::vector<Item>> parts) {
    std::vector<Item> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
  };
  struct Case {
    long version;
    std::vector<Item> items;
    int dims;
    Adesk::Boolean firstShown;
    int idCount;
  };
  const std::vector<Case> cases = {
      {33, {}, 0, Adesk::kTrue, 0},
      {34, ids, 0, Adesk::kTrue, 1},
      {99, join({offsets, ids}), 2, Adesk::kTrue, 1},
      {118, join({offsets, ids, tail}), 2, Adesk::kTrue, 1},
      {119, join({offsets, flags, ids, tail}), 2, Adesk::kFalse, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    // DWG ids are hard pointers; the list's Id items are soft ones.
    HostDwgItemFiler dwg;
    for (const Item& item : c.items) {
      if (std::holds_alternative<Id>(item.value))
        dwg.writeHardPointerId(AcDbHardPointerId(std::get<Id>(item.value).id));
      else
        writeItems(dwg, {item});
    }
    HostDxfItemFiler dxf;
    writeItems(dxf, c.items);
    TRV_CExDimAdds fromDwg;
    TRV_CExDimAdds fromDxf;
    readBoth(dwg, dxf, c.version, fromDwg, fromDxf);
    for (const TRV_CExDimAdds* read : {&fromDwg, &fromDxf}) {
      EXPECT_EQ(read->getNumberDim(), c.dims);
      // Versions 33 and 34 read no offsets, so there is no first element to look at.
      if (c.dims > 0) {
        EXPECT_EQ(read->getVecDimValues()[0].m_ShowDim, c.firstShown);
      }
      EXPECT_EQ(read->getEntityIds().length(), c.idCount);
    }
  }
}

// A null id still uses up its place in the DWG count: two ids are announced and consumed, one is
// kept. The DXF record announces one null id and keeps it, so the list length there equals the
// count.
TEST_F(ExDimAdds, DwgDropsNullIdsWhileDxfKeepsThem) {
  HostDwgItemFiler dwg;
  writeDwg(dwg, {I16(0), I16(2)});
  dwg.writeHardPointerId(AcDbHardPointerId(AcDbObjectId()));
  dwg.writeHardPointerId(AcDbHardPointerId(addLine()));
  TRV_CExDimAdds fromDwg;
  // At version 99 the record ends with its ids, so neither show flags nor a tail have to be
  // supplied.
  ASSERT_EQ(fromDwg.dwgInFields(&dwg, 99), Acad::eOk);
  EXPECT_EQ(fromDwg.getEntityIds().length(), 1);

  HostDxfItemFiler dxf;
  writeItems(dxf, {{70, I16(0)}, {70, I16(1)}, {340, Id{AcDbObjectId()}}});
  TRV_CExDimAdds fromDxf;
  ASSERT_EQ(fromDxf.dxfInFields(&dxf, 99), Acad::eOk);
  EXPECT_EQ(fromDxf.getEntityIds().length(), 1);
}

// Counts are checked before they are used, and a count larger than the record, here 30000 offsets
// with one present, ends in an error instead of a partly accepted read. DWG and DXF report the
// damage with different status codes.
TEST_F(ExDimAdds, DamagedRecordsStopWithOneBoxEach) {
  struct Case {
    const char* what;
    std::vector<Item> items;
  };
  const std::vector<Case> cases = {
      {"negative dimension count", {{70, I16(-1)}}},
      {"negative id count", {{70, I16(0)}, {70, I16(-3)}}},
      {"more offsets than items", {{70, I16(30000)}, {210, AcGeVector3d(1, 0, 0)}}},
      {"a text for an offset", {{70, I16(1)}, {1, std::string("x")}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The log is emptied for each case, so the two boxes expected below are this case's own: one
    // from the DWG read and one from the DXF read. The fixed answer lets the boxes return without
    // a user.
    host::MessageBoxes::reset();
    host::MessageBoxes::setFixedAnswer(IDIGNORE);
    HostDwgItemFiler dwg;
    writeItems(dwg, c.items);
    HostDxfItemFiler dxf;
    writeItems(dxf, c.items);
    // Both reads go into the same object, so the DXF read starts from whatever the failed DWG read
    // left behind and must still report its own error.
    TRV_CExDimAdds adds;
    EXPECT_EQ(adds.dwgInFields(&dwg, 807), Acad::eDwgObjectImproperlyRead);
    EXPECT_EQ(adds.dxfInFields(&dxf, 807), Acad::eBadDxfSequence);
    EXPECT_EQ(boxes(), 2u);
  }
}

// Drawing also tidies the list: of three ids the erased one is removed, so the last moves from
// index 2 to index 1. Code that holds an index into the list must not keep it across a draw.
TEST_F(ExDimAdds, DrawingDropsIdsOfErasedEntitiesAndDrawsTheOthers) {
  const AcDbObjectId first = addLine();
  const AcDbObjectId erased = addLine();
  const AcDbObjectId last = addLine();
  AcDbEntity* entity = nullptr;
  ASSERT_EQ(acdbOpenObject(entity, erased, AcDb::kForWrite), Acad::eOk);
  entity->erase();
  entity->close();
  TRV_CExDimAdds adds;
  for (const AcDbObjectId& id : {first, erased, last}) adds.getEntityIdsNc().append(id);

  HostRecordingWorldDraw draw;
  adds.drawRadialDim(&draw);
  // One record for each of the two lines that are left.
  EXPECT_EQ(draw.records().size(), 2u);
  ASSERT_EQ(adds.getEntityIds().length(), 2);
  EXPECT_EQ(adds.getEntityIds()[1], last);
}

// The offsets follow the matrix, so scaling by 3 turns (0, 2, 0) into (0, 6, 0). The extract
// additions behave differently and leave theirs unscaled.
TEST_F(ExDimAdds, TransformMovesEveryTextOffset) {
  TRV_CExDimAdds adds;
  adds.getVecDimValuesNc() = {{AcGeVector3d(1, 0, 0), Adesk::kTrue}, {AcGeVector3d(0, 2, 0), Adesk::kTrue}};
  adds.transformBy(AcGeMatrix3d::scaling(3.0));
  EXPECT_EQ(adds.getVecDimValues()[0].m_PosLegDim, AcGeVector3d(3, 0, 0));
  EXPECT_EQ(adds.getVecDimValues()[1].m_PosLegDim, AcGeVector3d(0, 6, 0));
}

}  // namespace
