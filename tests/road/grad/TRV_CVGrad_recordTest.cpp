// The gradient's records: every field through DWG and DXF, the layouts of older versions, the
// normal DXF leaves out, damaged and newer records, and a re-read that replaces the points and
// stations the gradient held.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>

#include "GradFixture.h"
#include "HostDwgItemFiler.h"
#include "HostDxfItemFiler.h"

namespace {

// Ends the hand-written records of version 6 and later. The reader must consume it too, or the
// atEnd check on older layouts fails.
constexpr Adesk::UInt32 kEndMarker = 0xFAED01A3;

// Two ways to get a record: fillAll and expectAll frame a round trip through the gradient's own
// writer, while writeOld lays out items by hand, so the reader is also tested on layouts and
// damage the writer does not produce.
class GradRecord : public GradFixture {
 protected:
  // Every field away from its default: three points (the middle one rounded, the first with
  // an undefined radius), stations beyond 32.767 m among the additional ones.
  void fillAll(TRV_CVGrad& grad) {
    grad.setGradName("Achse 1");
    grad.setSuperelevation(10.0);
    grad.setShowRadius(0);
    grad.setStartPoint(AcGePoint3d(5.0, 6.0, 0.5));
    grad.setNmRelation(2.0);
    grad.setTextSize(2.5);
    grad.setBdrawAxisStations(false);
    // The last point carries a radius although no grade follows it, so the record has to keep a
    // radius that forms no curve.
    fill(grad, {{0.0, 100.0}, {0.5, 90.0, 4000.0}, {40.0, 105.0, 250.0}});
    grad.getPointMap().begin()->second->setOffset(AcGeVector3d(1.0, -2.0, 0.0));
    // 33 km becomes the key 33000000, far beyond what a 16-bit integer holds, so a record that
    // narrowed its keys would lose this station. It is entered before 0.25 km but sorts after it,
    // which is why expectAll looks for it at rbegin.
    grad.getAxisStationMap()[trvv_station_real2sword(33.0)] = {"33+0.00", AcGePoint3d(3.0, 0, 0), 101.5};
    grad.getAxisStationMap()[trvv_station_real2sword(0.25)] = {"0+250.00", AcGePoint3d(1.0, 0, 0), 95.0};
    grad.getUserStationMap()[trvv_station_real2sword(0.75)] = {"0+750.00", AcGePoint3d(2.0, 0, 0), 97.25};
  }

  static void expectAll(TRV_CVGrad& grad) {
    EXPECT_STREQ(grad.getGradName(), "Achse 1");
    EXPECT_EQ(grad.getSuperelevation(), 10.0);
    EXPECT_EQ(grad.getShowRadius(), 0);
    EXPECT_TRUE(grad.getStartPoint().isEqualTo(AcGePoint3d(5.0, 6.0, 0.5)));
    EXPECT_EQ(grad.getNmRelation(), 2.0);
    EXPECT_NEAR(grad.getTextSize(), 2.5, 1e-12);
    const TRV_CVGrad::PointMap& points = grad.getPointMap();
    ASSERT_EQ(points.size(), 3u);
    const TRV_CVGradPoint& first = *points.begin()->second;
    EXPECT_EQ(first.getRootRadius(), kTrvvUndefined);
    EXPECT_TRUE(first.getOffset().isEqualTo(AcGeVector3d(1.0, -2.0, 0.0)));
    EXPECT_EQ(first.getInclinePrev(), kTrvvUndefined);
    const TRV_CVGradPoint& middle = *points.at(trvv_station_real2sword(0.5));
    EXPECT_EQ(middle.getRootRadius(), 4000.0);
    // The point items in writeOld hold no grade, so it has to come from the neighbouring points:
    // from 100 m to 90 m over 500 m is -2 %.
    EXPECT_NEAR(middle.getInclinePrev(), -2.0, 1e-12);
    const TRV_CVGradPoint& last = *points.at(trvv_station_real2sword(40.0));
    EXPECT_EQ(last.getHeight(), 105.0);
    EXPECT_EQ(last.getInclineFollow(), kTrvvUndefined);
    TRV_OrdinateMap& axis = grad.getAxisStationMap();
    ASSERT_EQ(axis.size(), 2u);
    EXPECT_EQ(axis.rbegin()->first, 33000000);
    EXPECT_STREQ(axis.rbegin()->second.stationText, "33+0.00");
    EXPECT_EQ(axis.rbegin()->second.crossFall, 101.5);
    EXPECT_TRUE(axis.rbegin()->second.position.isEqualTo(AcGePoint3d(3.0, 0, 0)));
    ASSERT_EQ(grad.getUserStationMap().size(), 1u);
    EXPECT_EQ(grad.getUserStationMap().begin()->second.crossFall, 97.25);
  }

  // A DWG record as the stored version laid it out, two points announced as `points`.
  static void writeOld(HostDwgItemFiler& f, Adesk::Int32 version, Adesk::Int32 points = 2, bool complete = true,
                       const AcGeVector3d& normal = AcGeVector3d(0, 0, 1)) {
    // The common entity data comes first, written by a plain entity through the base class,
    // because the gradient's fields follow it in the record.
    AcDbEntity plain;
    plain.AcDbEntity::dwgOutFields(&f);
    f.writeInt32(version);
    f.writeVector3d(normal);
    f.writeInt32(points);
    f.writeString("G");
    f.writeDouble(1.0);
    f.writeBoolean(1);
    f.writeSoftPointerId(AcDbSoftPointerId());
    f.writePoint3d(AcGePoint3d(1, 2, 0));
    // NmRelation joined the layout with version 2 and the text size with version 4. The values 4.0
    // and 5.0 differ from the defaults, so a test can tell a value read from one left alone.
    if (version > 1) f.writeDouble(4.0);
    if (version > 3) f.writeDouble(5.0);
    // Any count other than two ends the record here, so a bad count has no points behind it.
    if (points != 2) return;
    // Heights of 100 m and 102 m at 0 and 0.1 km give the 2 % grade that the tests expect after
    // reading.
    for (double station : {0.0, 0.1}) {
      f.writeDouble(100.0 + station * 20.0);
      f.writeDouble(station);
      // Stored form of an undefined radius; it reads back as kTrvvUndefined.
      f.writeDouble(-DBL_MAX);
      if (version > 2) f.writeVector3d(AcGeVector3d(0, 1, 0));
    }
    // An incomplete record still has both points but lacks the stations and the end marker.
    if (!complete) return;
    // One axis station at key 50000, which is 0.05 km, then its flag; after that a count of zero
    // user stations and their flag.
    if (version > 5) {
      f.writeInt32(1);
      f.writeInt32(50000);
      f.writeString("0+50.00");
      f.writePoint3d(AcGePoint3d(50, 0, 0));
      f.writeDouble(101.0);
      f.writeBoolean(0);
      f.writeInt32(0);
      f.writeBoolean(1);
    }
    // The binary chunk, here a single byte, exists from version 103 on and stands before the end
    // marker.
    if (version > 102) f.writeBChunk({1, const_cast<char*>("\0")});
    if (version > 5) f.writeUInt32(kEndMarker);
  }
};

TEST_F(GradRecord, EveryFieldComesBackThroughDwgAndDxf) {
  TRV_CVGrad written;
  fillAll(written);
  HostDwgItemFiler dwg;
  ASSERT_EQ(written.dwgOutFields(&dwg), Acad::eOk);
  TRV_CVGrad fromDwg;
  ASSERT_EQ(fromDwg.dwgInFields(&dwg), Acad::eOk);
  // The reader must take exactly the items written; one left over would shift whatever follows in
  // a real drawing.
  EXPECT_TRUE(dwg.atEnd());
  expectAll(fromDwg);

  HostDxfItemFiler dxf;
  ASSERT_EQ(written.dxfOutFields(&dxf), Acad::eOk);
  dxf.rewind();
  TRV_CVGrad fromDxf;
  ASSERT_EQ(fromDxf.dxfInFields(&dxf), Acad::eOk);
  expectAll(fromDxf);
  EXPECT_EQ(boxes(), 0u);
}

TEST_F(GradRecord, DxfLeavesOutTheDefaultNormalUnlessDefaultsAreAsked) {
  const struct {
    const char* what;
    AcGeVector3d normal;
    bool defaults, written;
  } cases[] = {{"default normal", AcGeVector3d(0, 0, 1), false, false},
               {"default normal, defaults asked", AcGeVector3d(0, 0, 1), true, true},
               {"turned normal", AcGeVector3d(0, 1, 0), false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The normal has no setter: a DWG record gives it.
    HostDwgItemFiler source;
    writeOld(source, 105, 2, true, c.normal);
    TRV_CVGrad grad;
    ASSERT_EQ(grad.dwgInFields(&source), Acad::eOk);
    HostDxfItemFiler dxf;
    dxf.setIncludesDefaultValues(c.defaults);
    ASSERT_EQ(grad.dxfOutFields(&dxf), Acad::eOk);
    const auto& items = dxf.items();
    // When the normal is written it directly follows the version, the first item of code 70, so
    // the next item's code decides the case.
    const auto version = std::find_if(items.begin(), items.end(), [](const HostDxfItem& i) { return i.code == 70; });
    ASSERT_NE(version + 1, items.end());
    EXPECT_EQ((version + 1)->code == 210, c.written);
    dxf.rewind();
    TRV_CVGrad read;
    ASSERT_EQ(read.dxfInFields(&dxf), Acad::eOk);
    EXPECT_TRUE(read.getGradNormal().isEqualTo(c.normal));
    EXPECT_EQ(read.getPointMap().size(), 2u);
  }
}

TEST_F(GradRecord, OlderDwgLayoutsReadAsTheyWereWritten) {
  const struct {
    Adesk::Int32 version;
    double nm, textSize;  // text size -1: the constructed height, never set
    double offsetY;
    std::size_t stations;
  } cases[] = {{1, 1.0, -1, 5.0, 0}, {2, 4.0, -1, 5.0, 0}, {3, 4.0, -1, 1.0, 0},
               {4, 4.0, 5.0, 1.0, 0}, {6, 4.0, 5.0, 1.0, 1}, {102, 4.0, 5.0, 1.0, 1}, {105, 4.0, 5.0, 1.0, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.version);
    HostDwgItemFiler dwg;
    writeOld(dwg, c.version);
    TRV_CVGrad read;
    // Version 1 stores no NmRelation. Starting from 7.0 shows that reading sets it to 1.0 and does
    // not keep the former value.
    read.setNmRelation(7.0);
    ASSERT_EQ(read.dwgInFields(&dwg), Acad::eOk);
    EXPECT_TRUE(dwg.atEnd());
    EXPECT_EQ(read.getNmRelation(), c.nm);
    if (c.textSize < 0) {
      EXPECT_EQ(read.getTextStyle().textSize(), AcGiTextStyle().textSize());
    } else {
      EXPECT_NEAR(read.getTextSize(), c.textSize, 1e-12);
    }
    ASSERT_EQ(read.getPointMap().size(), 2u);
    const TRV_CVGradPoint& second = *read.getPointMap().rbegin()->second;
    // Before version 3 a point has no stored offset and keeps the constructed 5.0; later records
    // give 1.0.
    EXPECT_EQ(second.getOffset().y, c.offsetY);
    EXPECT_EQ(second.getRootRadius(), kTrvvUndefined);
    EXPECT_NEAR(second.getInclinePrev(), 2.0, 1e-9);
    EXPECT_EQ(read.getAxisStationMap().size(), c.stations);
    EXPECT_TRUE(read.getUserStationMap().empty());
  }
}

TEST_F(GradRecord, AnOlderDxfRecordHasTheTextSizeOfItsTime) {
  TRV_CVGrad written;
  fill(written, {{0.0, 100.0}, {0.1, 102.0}});
  HostDxfItemFiler current;
  written.dxfOutFields(&current);
  // The same items as version 3 laid them out: no text size after NmRelation, and after the
  // points no stations and no marker.
  const auto& items = current.items();
  // Offsets count from the subclass item: 1 is the version, 10 the text size, and 11 to 18 the two
  // points with four items each. They hold only while the default normal is left out, since a
  // written one would shift everything after the version.
  const std::size_t subclass = static_cast<std::size_t>(
      std::find_if(items.begin(), items.end(), [](const HostDxfItem& i) { return i.bytes == "TRV_CVGrad"; }) -
      items.begin());
  ASSERT_LT(subclass + 18, items.size());
  HostDxfItemFiler old;
  for (std::size_t i = 0; i <= subclass + 18; ++i) {
    if (i == subclass + 10) continue;
    HostDxfItem item = items[i];
    if (i == subclass + 1) item.integer = 3;
    ASSERT_EQ(old.appendItem(item), Acad::eOk);
  }
  old.rewind();
  TRV_CVGrad read;
  read.setNmRelation(3.0);
  ASSERT_EQ(read.dxfInFields(&old), Acad::eOk);
  // Unlike an old DWG record, which leaves the constructed height, a DXF record without a text
  // size yields 3.5.
  EXPECT_NEAR(read.getTextSize(), 3.5, 1e-12);
  EXPECT_EQ(read.getPointMap().size(), 2u);
}

// Damage is reported in one message box and refused. A version above 105 is no damage: it gives
// eMakeMeProxy without a box.
TEST_F(GradRecord, DamagedAndNewerRecordsAreRefused) {
  const struct {
    const char* what;
    Adesk::Int32 version, points;
    bool complete;
    Acad::ErrorStatus status;
    std::size_t boxes;
  } cases[] = {
      {"negative point count", 105, -1, true, Acad::eDwgObjectImproperlyRead, 1},
      {"point count beyond any drawing", 105, 100000, true, Acad::eDwgObjectImproperlyRead, 1},
      {"record ends inside", 105, 2, false, Acad::eDwgObjectImproperlyRead, 1},
      {"newer version", 106, 2, true, Acad::eMakeMeProxy, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Resetting for each case keeps the count to that case's boxes, and the fixed answer lets the
    // test run without a user.
    host::MessageBoxes::reset();
    host::MessageBoxes::setFixedAnswer(IDIGNORE);
    HostDwgItemFiler dwg;
    writeOld(dwg, c.version, c.points, c.complete);
    TRV_CVGrad damaged;
    EXPECT_EQ(damaged.dwgInFields(&dwg), c.status);
    EXPECT_EQ(boxes(), c.boxes);
  }

  TRV_CVGrad written;
  fill(written, {{0.0, 100.0}, {0.1, 102.0}});
  HostDxfItemFiler good;
  written.dxfOutFields(&good);
  const struct {
    const char* what;
    short code;        // the item changed
    int occurrence;    // which of the items of that code
    HostDxfItem::Value value;
  } dxfCases[] = {{"another subclass", 100, 2, HostDxfItem::Value::kText},
                  {"a text for a height", 40, 2, HostDxfItem::Value::kText},
                  {"a count beyond any drawing", 90, 1, HostDxfItem::Value::kInteger}};
  for (const auto& c : dxfCases) {
    SCOPED_TRACE(c.what);
    HostDxfItemFiler dxf;
    int seen = 0;
    for (HostDxfItem item : good.items()) {
      // The code is compared first, so only items of that code are counted, starting at 1. The
      // loop works on copies, which leaves the good record intact for the next case.
      if (item.code == c.code && ++seen == c.occurrence) {
        if (c.value == HostDxfItem::Value::kText) {
          item.value = HostDxfItem::Value::kText;
          item.bytes = "TRV_CVQnb";
        } else {
          item.integer = 100000;
        }
      }
      dxf.appendItem(item);
    }
    dxf.rewind();
    TRV_CVGrad damaged;
    EXPECT_EQ(damaged.dxfInFields(&dxf), Acad::eBadDxfSequence);
  }
}

// Undo and restore read into live gradients: the former points and stations go.
TEST_F(GradRecord, ReadingReplacesTheFormerContent) {
  TRV_CVGrad live;
  fillAll(live);
  HostDwgItemFiler dwg;
  writeOld(dwg, 105);
  ASSERT_EQ(live.dwgInFields(&dwg), Acad::eOk);
  ASSERT_EQ(live.getPointMap().size(), 2u);
  // Station 0 exists in both contents, with -2 % following it before and +2 % after, so a point
  // left over from the former content would show here.
  EXPECT_EQ(live.getPointMap().begin()->second->getInclinePrev(), kTrvvUndefined);
  EXPECT_NEAR(live.getPointMap().begin()->second->getInclineFollow(), 2.0, 1e-9);
  EXPECT_EQ(live.getAxisStationMap().size(), 1u);
  EXPECT_TRUE(live.getUserStationMap().empty());
  EXPECT_STREQ(live.getGradName(), "G");
}

}  // namespace
