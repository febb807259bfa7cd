// The road region's records: every field through DWG and DXF, the older DWG layouts (no
// directions, no text size, no type or axes, no cross-section id, no solids) and the DXF
// reader's own rules (axes in every version, the normal found by its group, the item a
// version-2 record loses), a newer record as a proxy, damaged records, duplicate axis names,
// and a re-read that replaces what a live region held.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "HostDwgItemFiler.h"
#include "HostDxfItemFiler.h"
#include "HostRecordingDraw.h"
#include "RecordItems.h"
#include "RoadFixture.h"
#include "TRV_CVRegion.h"

namespace {

using Code = AcDb::DxfCode;

// How a hand-made record is laid out or damaged.
struct Layout {
  Adesk::Int32 solids = 1;
  Adesk::Int32 horAxes = 2;
  bool complete = true;
  bool normal = true;  // DXF: group 210 present
};

class RegionRecord : public RoadFixture {
 protected:
  void SetUp() override {
    RoadFixture::SetUp();
    m_a = m_db->namedObjectsDictionaryId();
    m_b = m_db->modelSpaceId();
  }

  std::unique_ptr<TRV_CVRegion> filled() const {
    auto r = std::make_unique<TRV_CVRegion>(AcDbSoftPointerId(m_a), m_b);
    r->setRegionName("Rampe Nord");
    r->setRegionTyp(7);
    r->setNamePoint(AcGePoint3d(1, 1, 1));
    r->setStartPoint(AcGePoint3d(0, 0, 2));
    r->setPtRiwiTangenteStart(AcGePoint3d(1, 0, 0));
    r->setEndPoint(AcGePoint3d(100, 0, 2));
    r->setPtRiwiTangenteEnd(AcGePoint3d(0, 1, 0));
    r->setStCrSectName("0001");
    r->set3dSolidIdVec({m_a, m_b});
    r->setTextSize(2.5);
    r->assHorAxesMap()["H1"] = AcDbSoftPointerId(m_a);
    r->assVertAxesMap()["V1"] = AcDbSoftPointerId(m_b);
    return r;
  }

  void expectFilled(TRV_CVRegion& r) const {
    EXPECT_STREQ(r.getRegionName(), "Rampe Nord");
    EXPECT_EQ(r.getRegionTyp(), 7);
    EXPECT_TRUE(r.namePoint().isEqualTo(AcGePoint3d(1, 1, 1)));
    EXPECT_TRUE(r.getStartPoint().isEqualTo(AcGePoint3d(0, 0, 2)));
    EXPECT_TRUE(r.getPtRiwiTangenteStart().isEqualTo(AcGePoint3d(1, 0, 0)));
    EXPECT_TRUE(r.getEndPoint().isEqualTo(AcGePoint3d(100, 0, 2)));
    EXPECT_TRUE(r.getPtRiwiTangenteEnd().isEqualTo(AcGePoint3d(0, 1, 0)));
    EXPECT_EQ(r.getAssAxisId(), m_a);
    EXPECT_STREQ(r.getStCrSectName(), "0001");
    EXPECT_EQ(AcDbObjectId(r.getStcsId()), m_b);
    EXPECT_EQ(r.get3dSolidIdVec(), (std::vector<AcDbObjectId>{m_a, m_b}));
    EXPECT_DOUBLE_EQ(r.getTextSize(), 2.5);
    ASSERT_EQ(r.getAssHorAxesMap().size(), 1u);
    EXPECT_EQ(AcDbObjectId(r.getAssHorAxesMap().at("H1")), m_a);
    ASSERT_EQ(r.getAssVertAxesMap().size(), 1u);
    EXPECT_EQ(AcDbObjectId(r.getAssVertAxesMap().at("V1")), m_b);
  }

  // A DWG record as `version` laid it out: one solid, two horizontal axes of the same name
  // (m_a, then m_b) and one vertical axis where the version files them.
  void writeDwg(HostDwgItemFiler& f, Adesk::Int32 version, const Layout& layout = {}) const {
    AcDbEntity plain;
    plain.AcDbEntity::dwgOutFields(&f);
    f.writeInt32(version);
    f.writeString("R");
    if (version > 4) f.writeInt32(3);
    f.writePoint3d(AcGePoint3d(9, 9, 9));
    f.writeDouble(1.0);
    f.writeVector3d(AcGeVector3d(0, 0, 1));
    f.writePoint3d(AcGePoint3d(0, 0, 0));
    if (version > 1) f.writePoint3d(AcGePoint3d(1, 0, 0));
    f.writePoint3d(AcGePoint3d(50, 0, 0));
    if (version > 1) f.writePoint3d(AcGePoint3d(1, 0, 0));
    f.writeSoftPointerId(AcDbSoftPointerId(m_a));
    f.writeString("0001");
    if (version > 5) f.writeSoftPointerId(AcDbSoftPointerId(m_b));
    if (version > 100) {
      f.writeInt32(layout.solids);
      if (layout.solids != 1) return;
      f.writeSoftPointerId(AcDbSoftPointerId(m_b));
    }
    if (!layout.complete) return;
    if (version > 2) f.writeDouble(2.0);
    if (version <= 4) return;
    f.writeInt32(layout.horAxes);
    if (layout.horAxes != 2) return;
    f.writeString("H");
    f.writeSoftPointerId(AcDbSoftPointerId(m_a));
    f.writeString("H");
    f.writeSoftPointerId(AcDbSoftPointerId(m_b));
    f.writeInt32(1);
    f.writeString("V");
    f.writeSoftPointerId(AcDbSoftPointerId(m_b));
  }

  // A DXF record as `version` laid it out; the axes are filed in every version.
  void writeDxf(HostDxfItemFiler& f, int version, const Layout& layout = {}) const {
    AcDbEntity plain;
    plain.AcDbEntity::dxfOutFields(&f);
    f.writeString(AcDb::kDxfSubclass, "TRV_CVRegion");
    f.writeInt32(static_cast<Code>(70), version);
    f.writeString(static_cast<Code>(1), "R");
    if (version > 4) f.writeInt32(static_cast<Code>(90), 3);
    f.writePoint3d(static_cast<Code>(10), AcGePoint3d(9, 9, 9));
    f.writePoint3d(static_cast<Code>(10), AcGePoint3d(0, 0, 0));
    if (version > 1) f.writePoint3d(static_cast<Code>(10), AcGePoint3d(1, 0, 0));
    f.writePoint3d(static_cast<Code>(10), AcGePoint3d(50, 0, 0));
    if (version > 1) f.writePoint3d(static_cast<Code>(10), AcGePoint3d(1, 0, 0));
    f.writeDouble(static_cast<Code>(40), 1.0);
    f.writeObjectId(static_cast<Code>(330), m_a);
    f.writeString(static_cast<Code>(1), "0001");
    if (version > 5) f.writeObjectId(static_cast<Code>(330), m_b);
    if (version > 100) {
      f.writeInt32(static_cast<Code>(90), layout.solids);
      if (layout.solids != 1) return;
      f.writeObjectId(static_cast<Code>(330), m_b);
    }
    if (layout.normal) f.writeVector3d(static_cast<Code>(210), AcGeVector3d(0, 0, -1));
    if (version > 2) f.writeDouble(static_cast<Code>(40), 2.0);
    f.writeInt32(static_cast<Code>(90), layout.horAxes);
    if (layout.horAxes != 2) return;
    for (AcDbObjectId id : {m_a, m_b}) {
      f.writeString(static_cast<Code>(1), "H");
      f.writeObjectId(static_cast<Code>(330), id);
    }
    f.writeInt32(static_cast<Code>(90), 1);
    f.writeString(static_cast<Code>(1), "V");
    f.writeObjectId(static_cast<Code>(330), m_b);
  }

  static void resetBoxes() {
    trvRearmReports();
    host::MessageBoxes::reset();
    host::MessageBoxes::setFixedAnswer(IDIGNORE);
  }

  AcDbObjectId m_a, m_b;
};

TEST_F(RegionRecord, EveryFieldComesBackThroughBothFormats) {
  std::unique_ptr<TRV_CVRegion> written = filled();
  {
    HostDwgItemFiler dwg;
    ASSERT_EQ(written->dwgOutFields(&dwg), Acad::eOk);
    TRV_CVRegion read;
    ASSERT_EQ(read.dwgInFields(&dwg), Acad::eOk);
    EXPECT_TRUE(dwg.atEnd());
    expectFilled(read);
  }
  for (const bool defaults : {true, false}) {
    SCOPED_TRACE(defaults);
    HostDxfItemFiler dxf;
    dxf.setIncludesDefaultValues(defaults);
    ASSERT_EQ(written->dxfOutFields(&dxf), Acad::eOk);
    bool normalFiled = false;
    for (const HostDxfItem& item : dxf.items()) normalFiled = normalFiled || item.code == 210;
    EXPECT_EQ(normalFiled, defaults);
    dxf.rewind();
    TRV_CVRegion read;
    ASSERT_EQ(read.dxfInFields(&dxf), Acad::eOk);
    expectFilled(read);
  }
  EXPECT_EQ(boxes(), 0u);
}

// The normal has no accessor: it shows as the normal of the drawn names.
TEST_F(RegionRecord, AnotherNormalIsFiledInDxfAndComesBack) {
  auto drawnNormal = [](TRV_CVRegion& r) {
    HostRecordingWorldDraw wd;
    r.worldDraw(&wd);
    return wd.records().size() > 1 ? wd.records()[1].normal : AcGeVector3d();
  };
  HostDxfItemFiler source;
  writeDxf(source, 105);
  source.rewind();
  TRV_CVRegion turned;
  ASSERT_EQ(turned.dxfInFields(&source), Acad::eOk);
  EXPECT_TRUE(drawnNormal(turned).isEqualTo(AcGeVector3d(0, 0, -1)));
  HostDxfItemFiler dxf;
  dxf.setIncludesDefaultValues(false);
  ASSERT_EQ(turned.dxfOutFields(&dxf), Acad::eOk);
  dxf.rewind();
  TRV_CVRegion read;
  ASSERT_EQ(read.dxfInFields(&dxf), Acad::eOk);
  EXPECT_TRUE(drawnNormal(read).isEqualTo(AcGeVector3d(0, 0, -1)));
}

TEST_F(RegionRecord, OlderDwgLayoutsReadAsTheyWereWritten) {
  const struct {
    Adesk::Int32 version;
    Acad::ErrorStatus status;
    int typ;
    bool directions, stcsId;
    std::size_t solids;
    double textSize;
    std::size_t axes;  // horizontal and vertical entries together
  } cases[] = {
      {1, Acad::eOk, 0, false, false, 0, 3.5, 0},   {2, Acad::eOk, 0, true, false, 0, 3.5, 0},
      {3, Acad::eOk, 0, true, false, 0, 2.0, 0},    {4, Acad::eOk, 0, true, false, 0, 2.0, 0},
      {5, Acad::eOk, 3, true, false, 0, 2.0, 2},    {6, Acad::eOk, 3, true, true, 0, 2.0, 2},
      {100, Acad::eOk, 3, true, true, 0, 2.0, 2},   {101, Acad::eOk, 3, true, true, 1, 2.0, 2},
      {105, Acad::eOk, 3, true, true, 1, 2.0, 2},   {106, Acad::eMakeMeProxy, 0, false, false, 0, 0.0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.version);
    resetBoxes();
    HostDwgItemFiler dwg;
    writeDwg(dwg, c.version);
    TRV_CVRegion read;
    ASSERT_EQ(read.dwgInFields(&dwg), c.status);
    if (c.status != Acad::eOk) continue;
    EXPECT_TRUE(dwg.atEnd());
    EXPECT_EQ(boxes(), c.version < 105 ? 1u : 0u);  // the older-version notice
    EXPECT_EQ(read.getRegionTyp(), c.typ);
    EXPECT_EQ(read.getPtRiwiTangenteEnd().isEqualTo(AcGePoint3d(1, 0, 0)), c.directions);
    EXPECT_EQ(AcDbObjectId(read.getStcsId()) == m_b, c.stcsId);
    EXPECT_EQ(read.get3dSolidIdVec().size(), c.solids);
    EXPECT_DOUBLE_EQ(read.getTextSize(), c.textSize);
    EXPECT_EQ(read.getAssHorAxesMap().size() + read.getAssVertAxesMap().size(), c.axes);
    // Two horizontal axes of one name: the first id stays.
    if (c.axes != 0) {
      EXPECT_EQ(AcDbObjectId(read.getAssHorAxesMap().at("H")), m_a);
    }
  }
}

// DXF files the axes in every version; the item after the solids is the normal when its
// group is 210, else the text size, which a version-2 record does not hold: that item is lost.
TEST_F(RegionRecord, DxfReadsTheAxesInEveryVersionAndFindsTheNormalByItsGroup) {
  const struct {
    const char* what;
    int version;
    bool normal;
    Acad::ErrorStatus status;
    double textSize;
    std::size_t horAxes;
  } cases[] = {
      {"version 2 with the normal", 2, true, Acad::eOk, 3.5, 1},
      {"version 3 with the normal", 3, true, Acad::eOk, 2.0, 1},
      {"version 3 without the normal", 3, false, Acad::eOk, 2.0, 1},
      {"version 106", 106, true, Acad::eMakeMeProxy, 1.0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    resetBoxes();
    HostDxfItemFiler dxf;
    writeDxf(dxf, c.version, Layout{1, 2, true, c.normal});
    dxf.rewind();
    TRV_CVRegion read;
    ASSERT_EQ(read.dxfInFields(&dxf), c.status);
    EXPECT_DOUBLE_EQ(read.getTextSize(), c.textSize);
    EXPECT_EQ(read.getAssHorAxesMap().size(), c.horAxes);
  }
  // Version 2 without the normal: the axis count is taken for the lost item, and what
  // follows no longer fits.
  resetBoxes();
  HostDxfItemFiler lost;
  writeDxf(lost, 2, Layout{1, 2, true, false});
  lost.rewind();
  TRV_CVRegion read;
  EXPECT_EQ(read.dxfInFields(&lost), Acad::eBadDxfSequence);
  EXPECT_DOUBLE_EQ(read.getTextSize(), 3.5);
}

TEST_F(RegionRecord, DamagedRecordsStopAtTheFirstBadItemWithOneBox) {
  const struct {
    const char* what;
    Layout layout;
  } cases[] = {
      {"negative solid count", {-1, 2, true, true}},
      {"solid count beyond any drawing", {100000, 2, true, true}},
      {"negative axis count", {1, -3, true, true}},
      {"record ends inside", {1, 2, false, true}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    resetBoxes();
    HostDwgItemFiler dwg;
    writeDwg(dwg, 105, c.layout);
    TRV_CVRegion fromDwg;
    EXPECT_NE(fromDwg.dwgInFields(&dwg), Acad::eOk);
    EXPECT_EQ(boxes(), 1u);
    if (!c.layout.complete) continue;
    resetBoxes();
    HostDxfItemFiler dxf;
    writeDxf(dxf, 105, c.layout);
    dxf.rewind();
    TRV_CVRegion fromDxf;
    EXPECT_EQ(fromDxf.dxfInFields(&dxf), Acad::eBadDxfSequence);
    EXPECT_EQ(boxes(), 1u);
  }
  HostDxfItemFiler other;
  AcDbEntity plain;
  plain.AcDbEntity::dxfOutFields(&other);
  other.writeString(AcDb::kDxfSubclass, "TRV_CV164CrSect");
  other.rewind();
  TRV_CVRegion refused;
  EXPECT_EQ(refused.dxfInFields(&other), Acad::eBadDxfSequence);
}

// Undo and restore read into live regions: the solids and axes held before go.
TEST_F(RegionRecord, ReadingReplacesTheFormerSolidsAndAxes) {
  std::unique_ptr<TRV_CVRegion> live = filled();
  HostDwgItemFiler dwg;
  writeDwg(dwg, 105);
  ASSERT_EQ(live->dwgInFields(&dwg), Acad::eOk);
  EXPECT_EQ(live->get3dSolidIdVec(), std::vector<AcDbObjectId>{m_b});
  EXPECT_EQ(live->getAssHorAxesMap().count("H1"), 0u);
  EXPECT_EQ(AcDbObjectId(live->getAssHorAxesMap().at("H")), m_a);

  live = filled();
  HostDxfItemFiler dxf;
  writeDxf(dxf, 105);
  dxf.rewind();
  ASSERT_EQ(live->dxfInFields(&dxf), Acad::eOk);
  EXPECT_EQ(live->get3dSolidIdVec(), std::vector<AcDbObjectId>{m_b});
  EXPECT_EQ(live->getAssVertAxesMap().count("V1"), 0u);
}

}  // namespace
