// The cross-slope band's DWG and DXF records: every field through both formats, the items of
// the table, older and newer layouts, damaged records, duplicate station keys, and a re-read
// that replaces the points a live band held.
#include <gtest/gtest.h>

#include <string>

#include "BandFixture.h"
#include "HostDwgItemFiler.h"
#include "HostDxfItemFiler.h"
#include "RecordItems.h"
#include "TRV_CVQnb.h"

using namespace recorditems;

namespace {

constexpr U32 kMarker = 0xFAED01A4;

class BandRecord : public BandFixture {
 protected:
  // Name, superelevation, axis, start point, NmRelation and text size away from their
  // defaults; three left points and two right points.
  void fill(TRV_CVQnb& band) {
    band.setQnbName("QNB 1");
    band.setSuperelevation(2.0);
    band.setStartPoint(AcGePoint3d(10, 20, 0.5));
    band.setNmRelation(2.5);
    band.setTextSize(3.5);
    addPoints(band.getPointMapLeft(), {{0.0, 2.5}, {0.1, -2.5}, {0.25, 1.0}});
    addPoints(band.getPointMapRight(), {{0.0, -2.0}, {0.2, -3.0}});
  }

  static void expectFilled(TRV_CVQnb& band) {
    EXPECT_STREQ(band.getQnbName(), "QNB 1");
    EXPECT_DOUBLE_EQ(band.getSuperelevation(), 2.0);
    EXPECT_TRUE(band.getStartPoint().isEqualTo(AcGePoint3d(10, 20, 0.5)));
    EXPECT_NEAR(band.getTextSize(), 3.5, 1e-12);
    ASSERT_EQ(band.getPointMapLeft().size(), 3u);
    ASSERT_EQ(band.getPointMapRight().size(), 2u);
    EXPECT_DOUBLE_EQ(band.getPointMapLeft().at(100000)->getCrossFall(), -2.5);
    EXPECT_DOUBLE_EQ(band.getPointMapRight().at(200000)->getStation(), 0.2);
    EXPECT_DOUBLE_EQ(band.getEndStation(), 0.25);
  }

  // A record of the stored version as that version laid it out, with one left point and the
  // counts given (the points follow only for counts of 0 or 1).
  static std::vector<Item> record(Adesk::Int32 version, Adesk::Int32 left = 1, Adesk::Int32 right = 0) {
    std::vector<Item> items = {{70, I32(version)}, {210, AcGeVector3d(0, 0, 1)},
                               {90, I32(left)},    {90, I32(right)},
                               {1, std::string("old")}, {40, 1.5},
                               {330, Id{}},        {10, AcGePoint3d(1, 2, 0)}};
    if (version > 1) items.push_back({40, 4.0});
    if (version > 2) items.push_back({40, 5.0});
    if (left == 1) items.insert(items.end(), {{40, 3.0}, {40, 0.5}});
    if (version >= 100) items.push_back({90, U32(kMarker)});
    return items;
  }

  template <typename Filer>
  static void writeEntityItems(Filer& filer, const std::vector<Item>& items) {
    AcDbEntity plain;
    if constexpr (std::is_same_v<Filer, HostDxfItemFiler>) {
      plain.AcDbEntity::dxfOutFields(&filer);
      filer.writeString(AcDb::kDxfSubclass, "TRV_CVQnb");
    } else {
      plain.AcDbEntity::dwgOutFields(&filer);
    }
    writeItems(filer, items);
  }
};

TEST_F(BandRecord, EveryFieldComesBackThroughDwgAndDxf) {
  TRV_CVQnb written;
  fill(written);
  written.setBoolDIN(1);
  HostDwgItemFiler dwg;
  ASSERT_EQ(written.dwgOutFields(&dwg), Acad::eOk);
  TRV_CVQnb fromDwg;
  ASSERT_EQ(fromDwg.dwgInFields(&dwg), Acad::eOk);
  EXPECT_TRUE(dwg.atEnd());
  expectFilled(fromDwg);

  HostDxfItemFiler dxf;
  ASSERT_EQ(written.dxfOutFields(&dxf), Acad::eOk);
  dxf.rewind();
  TRV_CVQnb fromDxf;
  ASSERT_EQ(fromDxf.dxfInFields(&dxf), Acad::eOk);
  expectFilled(fromDxf);
  EXPECT_EQ(boxes(), 0u);
}

// The DXF items as the table gives them: no normal while it is the default, the counts in
// group 90, the pairs in 40, the marker last.
TEST_F(BandRecord, DxfItemsFollowTheTable) {
  TRV_CVQnb band;
  band.setQnbName("Q");
  addPoints(band.getPointMapLeft(), {{0.1, -1.0}, {0.0, 1.0}});
  addPoints(band.getPointMapRight(), {{0.0, 2.0}});
  HostDxfItemFiler dxf;
  // As a DXF file is written: defaults left out.
  dxf.setIncludesDefaultValues(false);
  ASSERT_EQ(band.dxfOutFields(&dxf), Acad::eOk);
  const std::vector<Item> items = {
      {70, I32(105)}, {90, I32(2)}, {90, I32(1)}, {1, std::string("Q")}, {40, 1.0}, {330, Id{}},
      {10, AcGePoint3d(0, 0, 0)}, {40, 1.0}, {40, band.getTextSize()},
      {40, 1.0},      {40, 0.0},   {40, -1.0},  {40, 0.1},  {40, 2.0}, {40, 0.0}, {90, U32(kMarker)}};
  HostDxfItemFiler expected;
  expected.setIncludesDefaultValues(false);
  writeEntityItems(expected, items);
  expectSameItems(dxf, expected);

  // Without group 210 the normal stays as it was; with it, it is read.
  dxf.rewind();
  TRV_CVQnb read;
  ASSERT_EQ(read.dxfInFields(&dxf), Acad::eOk);
  EXPECT_TRUE(read.normal().isEqualTo(AcGeVector3d(0, 0, 1)));
  HostDxfItemFiler turned;
  std::vector<Item> withNormal = items;
  withNormal.insert(withNormal.begin() + 1, {210, AcGeVector3d(0, 0, -1)});
  writeEntityItems(turned, withNormal);
  ASSERT_EQ(read.dxfInFields(&turned), Acad::eOk);
  EXPECT_TRUE(read.normal().isEqualTo(AcGeVector3d(0, 0, -1)));
  EXPECT_EQ(read.getPointMapLeft().size(), 2u);
}

TEST_F(BandRecord, OlderLayoutsReadAsTheyWereWritten) {
  const struct {
    Adesk::Int32 version;
    double textSizeMm;  // DWG; -1: none filed, the style keeps its height for the next display
    double dxfTextSizeMm;
  } cases[] = {{1, -1, 3.5}, {2, -1, 3.5}, {3, 5.0, 5.0}, {99, 5.0, 5.0}, {100, 5.0, 5.0}, {105, 5.0, 5.0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.version);
    for (bool dxf : {false, true}) {
      SCOPED_TRACE(dxf ? "DXF" : "DWG");
      TRV_CVQnb band;
      Acad::ErrorStatus es;
      if (dxf) {
        HostDxfItemFiler filer;
        writeEntityItems(filer, record(c.version));
        es = band.dxfInFields(&filer);
      } else {
        HostDwgItemFiler filer;
        writeEntityItems(filer, record(c.version));
        es = band.dwgInFields(&filer);
        EXPECT_TRUE(filer.atEnd());
      }
      ASSERT_EQ(es, Acad::eOk);
      EXPECT_STREQ(band.getQnbName(), "old");
      ASSERT_EQ(band.getPointMapLeft().size(), 1u);
      EXPECT_DOUBLE_EQ(band.getStartStation(), 0.5);
      // Without a size filed, the style's default height 1.0 counts as millimetres.
      const double mm = dxf ? c.dxfTextSizeMm : c.textSizeMm;
      EXPECT_NEAR(band.getTextSize(), mm < 0 ? 1.0 : mm, 1e-12);
    }
  }
}

TEST_F(BandRecord, ANewerRecordBecomesAProxy) {
  HostDwgItemFiler dwg;
  writeEntityItems(dwg, record(106));
  TRV_CVQnb band;
  EXPECT_EQ(band.dwgInFields(&dwg), Acad::eMakeMeProxy);
  EXPECT_STREQ(band.getQnbName(), "");
  HostDxfItemFiler dxf;
  writeEntityItems(dxf, record(106));
  EXPECT_EQ(band.dxfInFields(&dxf), Acad::eMakeMeProxy);
  EXPECT_STREQ(band.getQnbName(), "");
}

TEST_F(BandRecord, DamagedRecordsStopWithOneBox) {
  auto withItem = [](std::size_t index, ItemValue value) {
    std::vector<Item> items = record(105);
    items[index].value = value;
    return items;
  };
  const struct {
    const char* what;
    std::vector<Item> items;
    bool dxfOnly;
  } cases[] = {
      {"negative left count", record(105, -1), false},
      {"left count beyond any band", record(105, 100000), false},
      {"record ends inside the points", record(105, 2), false},
      {"a text where the superelevation belongs", withItem(5, std::string("x")), true},
      {"a count beyond 16 bits", withItem(2, I32(40000)), true},
      // A station whose millimetres no int holds has no key to be kept under.
      {"a station of 3.4e38", withItem(11, 3.4e38), false},
      {"a station of -1e20", withItem(11, -1e20), false},
      {"a station of 1e308", withItem(11, 1e308), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (bool dxf : {false, true}) {
      if (c.dxfOnly && !dxf) continue;
      SCOPED_TRACE(dxf ? "DXF" : "DWG");
      host::MessageBoxes::reset();
      host::MessageBoxes::setFixedAnswer(IDIGNORE);
      TRV_CVQnb band;
      if (dxf) {
        HostDxfItemFiler filer;
        writeEntityItems(filer, c.items);
        EXPECT_EQ(band.dxfInFields(&filer), Acad::eBadDxfSequence);
      } else {
        HostDwgItemFiler filer;
        writeEntityItems(filer, c.items);
        EXPECT_EQ(band.dwgInFields(&filer), Acad::eDwgObjectImproperlyRead);
      }
      EXPECT_EQ(boxes(), 1u);
    }
  }
  // A record of another subclass is refused without reading on.
  HostDxfItemFiler other;
  AcDbEntity plain;
  plain.AcDbEntity::dxfOutFields(&other);
  other.writeString(AcDb::kDxfSubclass, "TRV_CVGrad");
  writeItems(other, record(105));
  TRV_CVQnb band;
  EXPECT_EQ(band.dxfInFields(&other), Acad::eBadDxfSequence);
}

// Points whose stations give one key: the one read first stays.
TEST_F(BandRecord, TheFirstPointOfAStationKeyStays) {
  std::vector<Item> items = record(105, 2);
  items.insert(items.end() - 1, {{40, 3.0}, {40, 0.5}, {40, 7.0}, {40, 0.5000001}});
  for (bool dxf : {false, true}) {
    TRV_CVQnb band;
    if (dxf) {
      HostDxfItemFiler filer;
      writeEntityItems(filer, items);
      ASSERT_EQ(band.dxfInFields(&filer), Acad::eOk);
    } else {
      HostDwgItemFiler filer;
      writeEntityItems(filer, items);
      ASSERT_EQ(band.dwgInFields(&filer), Acad::eOk);
    }
    ASSERT_EQ(band.getPointMapLeft().size(), 1u);
    EXPECT_DOUBLE_EQ(band.getPointMapLeft().begin()->second->getCrossFall(), 3.0);
  }
}

// Undo and restore read into live bands: the points read replace those held.
TEST_F(BandRecord, ReadingReplacesThePointsHeld) {
  TRV_CVQnb band;
  fill(band);
  for (bool dxf : {false, true}) {
    if (dxf) {
      HostDxfItemFiler filer;
      writeEntityItems(filer, record(105));
      ASSERT_EQ(band.dxfInFields(&filer), Acad::eOk);
    } else {
      HostDwgItemFiler filer;
      writeEntityItems(filer, record(105));
      ASSERT_EQ(band.dwgInFields(&filer), Acad::eOk);
    }
    EXPECT_EQ(band.getPointMapLeft().size(), 1u);
    EXPECT_TRUE(band.getPointMapRight().empty());
  }
}

TEST_F(BandRecord, TextSizeIsPaperMillimetresAtTheDrawingScale) {
  TRV_CVQnb band;
  band.setTextSize(3.5);
  EXPECT_NEAR(band.getTextStyle().textSize(), 0.35, 1e-12);
  EXPECT_NEAR(band.getTextSize(), 3.5, 1e-12);
}

// A drawing is read before it becomes the working drawing: the size read waits in millimetres
// for the display, which converts it at the scale of the drawing then shown.
TEST_F(BandRecord, ATextSizeReadIsConvertedByTheNextDisplay) {
  TRV_CVQnb written;
  written.setTextSize(3.5);
  HostDwgItemFiler dwg;
  ASSERT_EQ(written.dwgOutFields(&dwg), Acad::eOk);
  AcDbDatabase other;
  acdbHostApplicationServices()->setWorkingDatabase(&other);
  TRV_CVQnb read;
  const Acad::ErrorStatus es = read.dwgInFields(&dwg);
  acdbHostApplicationServices()->setWorkingDatabase(m_db);
  ASSERT_EQ(es, Acad::eOk);
  EXPECT_NEAR(read.getTextSize(), 3.5, 1e-12);
  read.scaleAffairs();
  EXPECT_NEAR(read.getTextStyle().textSize(), 0.35, 1e-12);
  EXPECT_NEAR(read.getTextSize(), 3.5, 1e-12);
}

}  // namespace
