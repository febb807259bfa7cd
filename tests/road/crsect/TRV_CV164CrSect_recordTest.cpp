// The cross section's records: every field through DWG, the DXF record and what it does not
// carry, the older DWG layouts (no normal, no angle, an angle that is not one, no level
// marks) and the newer one that becomes a proxy, DXF counts read whole, damaged records, and
// a re-read that replaces what a live section held.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "HostDwgItemFiler.h"
#include "HostDxfItemFiler.h"
#include "RecordItems.h"
#include "RoadFixture.h"
#include "TRV_CV164CrSect.h"

namespace {

// Stands behind the polylines and, from version 1 on, behind the second view. Up to version 2 it
// is the last item of the record; later the level marks follow it.
constexpr Adesk::Int32 kMarker = 123456789;

// How a hand-made DWG record is damaged.
struct Damage {
  // The defaults describe a sound record. A count that differs from its default is written as
  // given and the record ends right there, so the reader has nothing to go by but the bad count.
  Adesk::Int32 polylines = 1;
  Adesk::Int32 vertices = 2;
  Adesk::Int32 ground = 1;
  // False ends the record after the two vertices, before the second view and the marker.
  bool complete = true;
};

// Sets hand-written records beside those the section writes itself. A mistake made alike in
// writing and reading would survive a round trip, but not a comparison with the layout spelled out
// here.
class CrSectRecord : public RoadFixture {
 protected:
  void SetUp() override {
    // Has to run first, because the ids below are taken from the database it sets up.
    RoadFixture::SetUp();
    // The section only stores these ids, so two existing objects of other kinds will do. They
    // differ, so region and axis mixed up in a record would show.
    m_region = m_db->namedObjectsDictionaryId();
    m_axis = m_db->modelSpaceId();
  }

  // A section with every field away from its default.
  std::unique_ptr<TRV_CV164CrSect> filled() const {
    // The two crossfalls differ in size as well as in sign, so a swap of left and right cannot go
    // unnoticed.
    auto section = std::make_unique<TRV_CV164CrSect>(AcGePoint3d(1, 2, 3), AcGeVector3d(0, -1, 0), 2.5, -3.0,
                                                     m_region, m_axis, 0.75);
    TRV_CV164CrSect& s = *section;
    // Polylines of two, no and one vertices. The empty one has to keep its place, or the third
    // would come back as the second.
    s.polylines() = {{AcGePoint2d(-3, 0), AcGePoint2d(0, 1)}, {}, {AcGePoint2d(4, -0.5)}};
    s.setNmRelationView(2.0);
    s.setBoolCopy(1);
    s.setPointCopy(AcGePoint3d(50, 60, 0));
    // One ground mark against two side marks, so that lists exchanged or read with each other's
    // count would show.
    s.levelMarksGround() = {m_axis};
    s.levelMarksSide() = {m_region, m_axis};
    return section;
  }

  // Checks only the fields that both kinds of record carry; the DWG test adds the normal, the
  // angle and the second view itself.
  void expectFilledButWhatDxfLacks(TRV_CV164CrSect& s) const {
    EXPECT_TRUE(s.getPointInsert().isEqualTo(AcGePoint3d(1, 2, 3)));
    EXPECT_DOUBLE_EQ(s.getCrossFallLeft(), 2.5);
    EXPECT_DOUBLE_EQ(s.getCrossFallRight(), -3.0);
    EXPECT_EQ(s.getRegionId(), m_region);
    EXPECT_EQ(s.getAssAxisId(), m_axis);
    // An assertion, since the lines below ask for polylines 0 to 2 by index.
    ASSERT_EQ(s.getNumberOfPolylines(), 3);
    EXPECT_EQ(s.getCrSectVectorLength(0), 2);
    EXPECT_EQ(s.getCrSectVectorLength(1), 0);
    EXPECT_TRUE(s.getVertexByIndex(2, 0).isEqualTo(AcGePoint2d(4, -0.5)));
    EXPECT_EQ(s.levelMarksGround(), std::vector<AcDbObjectId>{m_axis});
    EXPECT_EQ(s.levelMarksSide(), (std::vector<AcDbObjectId>{m_region, m_axis}));
  }

  // A DWG record as `version` laid it out: one polyline of two vertices, one ground and one
  // side level mark where the version files them; damaged as asked.
  void writeRecord(HostDwgItemFiler& f, Adesk::Int32 version, const Damage& damage = {}) const {
    // A plain entity writes the common part that comes before the section's own items. The
    // qualified call keeps to exactly that part.
    AcDbEntity plain;
    plain.AcDbEntity::dwgOutFields(&f);
    f.writeInt32(version);
    f.writePoint3d(AcGePoint3d(1, 2, 3));
    // Version 0 has no normal and no second view, version 1 adds both, version 2 adds the angle
    // and version 3 the level marks.
    if (version > 0) f.writeVector3d(AcGeVector3d(1, 0, 0));
    f.writeDouble(2.5);
    f.writeDouble(-3.0);
    if (version > 1) f.writeDouble(0.75);
    f.writeSoftPointerId(AcDbSoftPointerId(m_region));
    f.writeSoftPointerId(AcDbSoftPointerId(m_axis));
    f.writeInt32(damage.polylines);
    if (damage.polylines != 1) return;
    f.writeInt32(damage.vertices);
    if (damage.vertices != 2) return;
    f.writePoint2d(AcGePoint2d(-3, 0));
    f.writePoint2d(AcGePoint2d(0, 1));
    if (!damage.complete) return;
    // View ratio, copy flag and copy point come and go together.
    if (version > 0) {
      f.writeDouble(2.0);
      f.writeBoolean(1);
      f.writePoint3d(AcGePoint3d(50, 60, 0));
    }
    f.writeInt32(kMarker);
    if (version <= 2) return;
    f.writeInt32(damage.ground);
    if (damage.ground != 1) return;
    f.writeSoftPointerId(AcDbSoftPointerId(m_axis));
    // The side count is always sound; only the ground count can be damaged, and then the record
    // ends before this point.
    f.writeInt32(1);
    f.writeSoftPointerId(AcDbSoftPointerId(m_region));
  }

  // The DXF record's items from the version on, with `vertices` vertices in its one polyline.
  void writeDxfRecord(HostDxfItemFiler& f, int version, Adesk::Int32 vertices = 2) const {
    // Both crossfalls use group 40, both ids group 330 and the counts group 90. Only their order
    // tells them apart, so two lines exchanged here would describe a different record with the
    // same codes.
    AcDbEntity plain;
    plain.AcDbEntity::dxfOutFields(&f);
    f.writeString(AcDb::kDxfSubclass, "TRV_CV164CrSect");
    f.writeInt32(static_cast<AcDb::DxfCode>(70), version);
    f.writePoint3d(static_cast<AcDb::DxfCode>(10), AcGePoint3d(1, 2, 3));
    f.writeDouble(static_cast<AcDb::DxfCode>(40), 2.5);
    f.writeDouble(static_cast<AcDb::DxfCode>(40), -3.0);
    f.writeObjectId(static_cast<AcDb::DxfCode>(330), m_region);
    f.writeObjectId(static_cast<AcDb::DxfCode>(330), m_axis);
    f.writeInt32(static_cast<AcDb::DxfCode>(90), 1);
    f.writeInt32(static_cast<AcDb::DxfCode>(90), vertices);
    // Vertex i is (i, -i). With two vertices this gives (0, 0) and (1, -1), the polyline that the
    // DXF test sets in its section for comparison.
    for (Adesk::Int32 i = 0; i < vertices; ++i)
      f.writePoint2d(static_cast<AcDb::DxfCode>(10), AcGePoint2d(i, -i));
    if (version <= 2) return;
    // No ground marks and one side mark. An empty list still writes its count, or the reader would
    // take the side count for the ground count.
    f.writeInt32(static_cast<AcDb::DxfCode>(90), 0);
    f.writeInt32(static_cast<AcDb::DxfCode>(90), 1);
    f.writeObjectId(static_cast<AcDb::DxfCode>(330), m_axis);
  }

  // Run at the start of each case, so that boxes of one case are not counted in the next and a
  // report already made can appear again.
  static void resetBoxes() {
    trvRearmReports();
    host::MessageBoxes::reset();
    host::MessageBoxes::setFixedAnswer(IDIGNORE);
  }

  AcDbObjectId m_region, m_axis;
};

TEST_F(CrSectRecord, EveryFieldComesBackThroughDwg) {
  std::unique_ptr<TRV_CV164CrSect> filledSection = filled();
  TRV_CV164CrSect& written = *filledSection;
  HostDwgItemFiler dwg;
  // The DWG filer is read back directly after writing; the DXF filer is rewound first.
  ASSERT_EQ(written.dwgOutFields(&dwg), Acad::eOk);
  TRV_CV164CrSect read;
  ASSERT_EQ(read.dwgInFields(&dwg), Acad::eOk);
  // Nothing may be left over: a field that is written but not read would leave an item behind even
  // if the other values happened to fit.
  EXPECT_TRUE(dwg.atEnd());
  expectFilledButWhatDxfLacks(read);
  EXPECT_TRUE(read.getCsecNormal().isEqualTo(AcGeVector3d(0, -1, 0)));
  EXPECT_DOUBLE_EQ(read.getAngle2Axis(), 0.75);
  EXPECT_DOUBLE_EQ(read.getNmRelationView(), 2.0);
  EXPECT_EQ(read.getBoolCopy(), 1);
  EXPECT_TRUE(read.getPointCopy().isEqualTo(AcGePoint3d(50, 60, 0)));
  // A record of the current version raises no notice, unlike the older ones below.
  EXPECT_EQ(boxes(), 0u);
}

// By the record's design DXF has no normal, angle, view ratio or second view: a section read
// from it keeps its defaults there.
TEST_F(CrSectRecord, DxfCarriesTheTableAndLeavesNormalAngleAndSecondViewAtTheirDefaults) {
  std::unique_ptr<TRV_CV164CrSect> filledSection = filled();
  TRV_CV164CrSect& written = *filledSection;
  // Cuts the section down to what `writeDxfRecord` lays out. Normal, angle and second view keep
  // their unusual values, so defaults after reading show that they were not in the record.
  written.polylines() = {{AcGePoint2d(0, 0), AcGePoint2d(1, -1)}};
  written.levelMarksGround().clear();
  written.levelMarksSide() = {m_axis};
  HostDxfItemFiler dxf;
  ASSERT_EQ(written.dxfOutFields(&dxf), Acad::eOk);
  HostDxfItemFiler expected;
  writeDxfRecord(expected, 105);
  // Compares the items one by one and so fixes codes and order as well as values.
  recorditems::expectSameItems(dxf, expected);

  dxf.rewind();
  TRV_CV164CrSect read;
  ASSERT_EQ(read.dxfInFields(&dxf), Acad::eOk);
  EXPECT_TRUE(read.getPointInsert().isEqualTo(AcGePoint3d(1, 2, 3)));
  EXPECT_EQ(read.getAssAxisId(), m_axis);
  ASSERT_EQ(read.getNumberOfPolylines(), 1);
  EXPECT_TRUE(read.getVertexByIndex(0, 1).isEqualTo(AcGePoint2d(1, -1)));
  EXPECT_EQ(read.getNumberOfLevelMarksGround(), 0);
  EXPECT_EQ(read.getNumberOfLevelMarksSide(), 1);
  // The default normal is the z axis, not the (0, -1, 0) of the section that was written.
  EXPECT_TRUE(read.getCsecNormal().isEqualTo(AcGeVector3d(0, 0, 1)));
  EXPECT_DOUBLE_EQ(read.getAngle2Axis(), 0.0);
  EXPECT_DOUBLE_EQ(read.getNmRelationView(), 1.0);
  EXPECT_EQ(read.getBoolCopy(), 0);
  EXPECT_TRUE(read.getPointCopy().isEqualTo(AcGePoint3d::kOrigin));
  EXPECT_EQ(boxes(), 0u);
}

TEST_F(CrSectRecord, OlderDwgLayoutsReadAsTheyWereWrittenAndANewerOneBecomesAProxy) {
  // The versions stand on both sides of each change: 0 to 3 for the items added one after another,
  // 101 and 102 for the angle, 105 for the current layout and 106 for the first one too new.
  const struct {
    Adesk::Int32 version;
    Acad::ErrorStatus status;
    bool normal;      // (1, 0, 0) read
    double angle;     // after reading
    int levelMarks;   // per list
    std::size_t boxes;  // the older-version notice
  } cases[] = {
      {0, Acad::eOk, false, 0.0, 0, 1},   {1, Acad::eOk, true, 0.0, 0, 1},
      {2, Acad::eOk, true, 0.0, 0, 1},    {3, Acad::eOk, true, 0.0, 1, 1},
      {101, Acad::eOk, true, 0.0, 1, 1},  {102, Acad::eOk, true, 0.75, 1, 1},
      {105, Acad::eOk, true, 0.75, 1, 0}, {106, Acad::eMakeMeProxy, false, 0.0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.version);
    resetBoxes();
    HostDwgItemFiler dwg;
    writeRecord(dwg, c.version);
    TRV_CV164CrSect read;
    ASSERT_EQ(read.dwgInFields(&dwg), c.status);
    // Versions up to 102 raise one notice each. Version 105 raises none, and 106 is turned away
    // without a box.
    EXPECT_EQ(boxes(), c.boxes);
    EXPECT_EQ(read.getCsecNormal().isEqualTo(AcGeVector3d(1, 0, 0)), c.normal);
    // From version 2 on the record holds 0.75 in the angle's place, but up to 101 that value has
    // to be read past and dropped, leaving 0. Reading stays in step only if the item is still
    // consumed.
    EXPECT_DOUBLE_EQ(read.getAngle2Axis(), c.angle);
    EXPECT_EQ(read.getNumberOfLevelMarksGround(), c.levelMarks);
    EXPECT_EQ(read.getNumberOfLevelMarksSide(), c.levelMarks);
    // A record turned away is not read to its end, so the checks below would not hold for it.
    if (c.status != Acad::eOk) continue;
    EXPECT_TRUE(dwg.atEnd());
    EXPECT_EQ(read.getNumberOfPolylines(), 1);
    // The copy flag starts with version 1; a section read from version 0 keeps its default of 0.
    EXPECT_EQ(read.getBoolCopy(), c.version > 0 ? 1 : 0);
  }
}

// The counts are written as 32-bit groups and read whole: a polyline above 32767 vertices
// comes back complete.
TEST_F(CrSectRecord, DxfReadsOlderLayoutsAndCountsBeyondSixteenBits) {
  // 40000 squeezed into a signed 16-bit number would come out as 40000 - 65536 = -25536, a
  // negative count instead of a long polyline.
  const struct {
    int version;
    Adesk::Int32 vertices;
    Acad::ErrorStatus status;
    int sideMarks;
  } cases[] = {{2, 2, Acad::eOk, 0}, {105, 40000, Acad::eOk, 1}, {106, 2, Acad::eMakeMeProxy, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.version);
    resetBoxes();
    HostDxfItemFiler dxf;
    writeDxfRecord(dxf, c.version, c.vertices);
    dxf.rewind();
    TRV_CV164CrSect read;
    ASSERT_EQ(read.dxfInFields(&dxf), c.status);
    // Version 2 ends before the level marks and 106 is refused, so both leave the side list empty.
    EXPECT_EQ(read.getNumberOfLevelMarksSide(), c.sideMarks);
    if (c.status != Acad::eOk) continue;
    ASSERT_EQ(read.getNumberOfPolylines(), 1);
    EXPECT_EQ(read.getCrSectVectorLength(0), c.vertices);
  }
}

TEST_F(CrSectRecord, DamagedDwgRecordsStopAtTheFirstBadItemWithOneBox) {
  const struct {
    const char* what;
    Damage damage;
  } cases[] = {
      {"negative polyline count", {-1, 2, 1, true}},
      {"polyline count beyond any drawing", {100000, 2, 1, true}},
      {"negative vertex count", {1, -7, 1, true}},
      {"negative level-mark count", {1, 2, -1, true}},
      {"record ends inside", {1, 2, 1, false}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    resetBoxes();
    HostDwgItemFiler dwg;
    // Written as the current version, so no notice about an old one can mix with the single box
    // that the damage raises.
    writeRecord(dwg, 105, c.damage);
    TRV_CV164CrSect damaged;
    // Which error is returned is left open here; the DXF test below does fix the status.
    EXPECT_NE(damaged.dwgInFields(&dwg), Acad::eOk);
    EXPECT_EQ(boxes(), 1u);
  }
}

TEST_F(CrSectRecord, DamagedDxfRecordsAreABadSequence) {
  const struct {
    const char* what;
    std::vector<recorditems::DxfItem> items;
  } cases[] = {
      {"a text where the point belongs", {{70, recorditems::I32{105}}, {1, std::string("x")}}},
      {"negative polyline count",
       {{70, recorditems::I32{105}}, {10, AcGeVector3d(0, 0, 0)}, {40, 0.0}, {40, 0.0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    resetBoxes();
    HostDxfItemFiler dxf;
    AcDbEntity plain;
    plain.AcDbEntity::dxfOutFields(&dxf);
    dxf.writeString(AcDb::kDxfSubclass, "TRV_CV164CrSect");
    recorditems::writeDxf(dxf, c.items);
    // Only the second case has more than two items. Its record goes on with two ids, which depend
    // on the database and so are not in the table, and then with the negative polyline count.
    if (c.items.size() > 2) {
      dxf.writeObjectId(static_cast<AcDb::DxfCode>(330), m_region);
      dxf.writeObjectId(static_cast<AcDb::DxfCode>(330), m_axis);
      dxf.writeInt32(static_cast<AcDb::DxfCode>(90), -1);
    }
    dxf.rewind();
    TRV_CV164CrSect damaged;
    EXPECT_EQ(damaged.dxfInFields(&dxf), Acad::eBadDxfSequence);
    EXPECT_EQ(boxes(), 1u);
  }
  // A record under another class's subclass marker has to be refused before any of its items are
  // read as a section's.
  HostDxfItemFiler other;
  AcDbEntity plain;
  plain.AcDbEntity::dxfOutFields(&other);
  other.writeString(AcDb::kDxfSubclass, "TRV_CVRegion");
  other.rewind();
  TRV_CV164CrSect refused;
  EXPECT_EQ(refused.dxfInFields(&other), Acad::eBadDxfSequence);
}

// Undo and restore read into live sections: what was there goes.
TEST_F(CrSectRecord, ReadingReplacesTheFormerPolylinesAndLevelMarks) {
  // The live section starts with three polylines, one ground and two side marks, so a reader that
  // appended would end with four polylines.
  std::unique_ptr<TRV_CV164CrSect> live = filled();
  HostDwgItemFiler dwg;
  // Version 2 files no level marks at all, so both lists have to be emptied although the record
  // says nothing about them.
  writeRecord(dwg, 2);
  ASSERT_EQ(live->dwgInFields(&dwg), Acad::eOk);
  EXPECT_EQ(live->getNumberOfPolylines(), 1);
  EXPECT_EQ(live->getNumberOfLevelMarksGround(), 0);
  EXPECT_EQ(live->getNumberOfLevelMarksSide(), 0);

  HostDxfItemFiler dxf;
  writeDxfRecord(dxf, 105);
  dxf.rewind();
  // Filled anew, because the first reading has already emptied the mark lists. This record has one
  // side mark; appended to the two old ones it would make three.
  live = filled();
  ASSERT_EQ(live->dxfInFields(&dxf), Acad::eOk);
  EXPECT_EQ(live->getNumberOfPolylines(), 1);
  EXPECT_EQ(live->getNumberOfLevelMarksSide(), 1);
  EXPECT_EQ(live->getNumberOfLevelMarksGround(), 0);
}

}  // namespace
