// The standard cross-section definition's records: every field through DWG, the empty
// definition's items, the DXF record that carries no content, older and newer layouts, damaged
// records, and a re-read that replaces what the definition held.
#include <gtest/gtest.h>

#include <string>

#include "HostDwgItemFiler.h"
#include "HostDxfItemFiler.h"
#include "RecordItems.h"
#include "RoadFixture.h"
#include "TRV_CV164StCrSect.h"

namespace {

// Writes definitions into item filers held in memory, reads them back and compares either the
// fields or the items one by one. The fixture's fill and expectFilled belong together: a value
// changed in one has to change in the other. Its writeRecord lays a record out by hand, item after
// item, so that layouts the current writer does not produce, and broken ones, can be read too. The
// marker closes parts of a record, and a reader that takes one item too many or too few no longer
// meets it where it belongs.
constexpr Adesk::Int32 kMarker = 123456789;

class StcsRecord : public RoadFixture {
 protected:
  // A definition with two polylines (one of two points) and two stress points, every field
  // away from its default.
  static void fill(TRV_CV164StCrSect& d) {
    d.setStcsName("0001");
    d.setQuerDefLinks(-2.5);
    d.setQuerDefRechts(3.0);
    d.setPointInsert(AcGePoint3d(1, 2, 3));
    d.setPointMaxForAnim(AcGePoint3d(4, 5, 6));
    d.setPointMinForAnim(AcGePoint3d(-4, -5, -6));
    d.setPointMaxWithStrPointForAnim(AcGePoint3d(7, 8, 9));
    d.setPointMinWithStrPointForAnim(AcGePoint3d(-7, -8, -9));
    auto& polylines = d.getStcsElemVector();
    polylines.resize(2);
    polylines[0].push_back(new TRV_CV164StCrSectElem(0, 0, 0.0, 0.0));
    auto* edge = new TRV_CV164StCrSectElem(1, 1, 3.25, -0.125);
    edge->setReferenceRightPointTyp(kTRVV_endPoint);
    edge->setReferenceHeightPointTyp(kTRVV_startPoint);
    // Only the right value gets this kind. The height value keeps the undefined one, so a reader
    // that mixed up the two would be noticed.
    STCSPointValueTyp global;
    global.setTyp(kTRVV_global);
    global.setBoolQNB(1);
    edge->setReferenceRightValueTyp(global);
    edge->setBoolSpurHor(1);
    edge->setSpurNameHor("Rand");
    edge->setBoolSpurVert(1);
    edge->setSpurNameVert("Höhe");
    edge->saveLevelMark("OK 3.25");
    // The getter's result is copied here, so the changed number has to be set on the element
    // again.
    STCSPointNumber number = edge->getPointNumberObject();
    number.setExternalElemName("B@1");
    edge->setPointNumber(number);
    // Goes in before the edge, so that the edge stands at index 1, where expectFilled looks for
    // it, and follows the point 1/000 it refers to.
    polylines[1].push_back(new TRV_CV164StCrSectElem(1, 0, 1.0, 0.0));
    polylines[1].push_back(edge);
    d.getStressPointMap()["a"] = AcGePoint2d(1, 1);
    d.getStressPointMap()["B"] = AcGePoint2d(-1, 2);
    d.setBoolHektoOption(1);
  }

  static void expectFilled(TRV_CV164StCrSect& d) {
    EXPECT_STREQ(d.getStcsName(), "0001");
    EXPECT_DOUBLE_EQ(d.getQuerDefLinks(), -2.5);
    EXPECT_DOUBLE_EQ(d.getQuerDefRechts(), 3.0);
    EXPECT_TRUE(d.getBoolHektoOption());
    EXPECT_TRUE(d.getPointInsert().isEqualTo(AcGePoint3d(1, 2, 3)));
    EXPECT_TRUE(d.getPointMinWithStrPointForAnim().isEqualTo(AcGePoint3d(-7, -8, -9)));
    // The sizes are asserted before anything is indexed. A failed ASSERT leaves only this helper,
    // and the calling test goes on after it.
    ASSERT_EQ(d.getNumberOfPolylines(), 2);
    ASSERT_EQ(d.getStCrSectVectorLength(0), 1);
    ASSERT_EQ(d.getStCrSectVectorLength(1), 2);
    const TRV_CV164StCrSectElem* edge = d.getStCrSectElemPointerByIndexC(1, 1);
    EXPECT_STREQ(edge->getPointNumberObject().getCompleteElemNameAsCString(), "1/001");
    EXPECT_STREQ(edge->getPointNumberObject().getExternalElemNameAsCString(), "B@1");
    EXPECT_STREQ(edge->getRefRightPtNrObj().getCompleteElemNameAsCString(), "1/000");
    EXPECT_EQ(edge->getReferenceRightPointTyp(), kTRVV_endPoint);
    EXPECT_EQ(edge->getReferenceHeightPointTyp(), kTRVV_startPoint);
    EXPECT_EQ(edge->getReferenceRightValueTyp().getTyp(), kTRVV_global);
    EXPECT_EQ(edge->getReferenceRightValueTyp().getBoolQNB(), 1);
    EXPECT_EQ(edge->getReferenceHeightValueTyp().getTyp(), kTRVV_undefRelation);
    EXPECT_DOUBLE_EQ(edge->getReferenceRightValue(), 3.25);
    EXPECT_DOUBLE_EQ(edge->getReferenceHeightValue(), -0.125);
    EXPECT_STREQ(edge->getSpurNameVert(), "Höhe");
    EXPECT_EQ(edge->getBoolSpurVert(), 1);
    EXPECT_STREQ(edge->getNotName(), "OK 3.25");
    EXPECT_TRUE(edge->getPoint().isEqualTo(AcGePoint2d(3.25, -0.125)));
    const auto& stress = d.getStressPointMap();
    ASSERT_EQ(stress.size(), 2u);
    EXPECT_EQ(stress.begin()->first, "B");  // byte order: capitals first
    EXPECT_TRUE(stress.at("a").isEqualTo(AcGePoint2d(1, 1)));
    EXPECT_STREQ(d.getStCrSectElemPointerByIndexC(0, 0)->getRefHeightPtNrObj().getCompleteElemNameAsCString(),
                 "Gradiente");
  }

  // A record of the stored version as that version laid it out: one polyline with one point
  // "0/001", one stress point, and `polylines` polylines announced.
  static void writeRecord(HostDwgItemFiler& f, Adesk::Int32 version, Adesk::Int32 polylines = 1,
                          Adesk::Int32 points = 1, Adesk::Int32 stress = 1, bool complete = true) {
    // The base class's items come first in the record. A plain object writes them, so the layout
    // below starts where the definition's own fields do.
    AcDbObject plain;
    plain.AcDbObject::dwgOutFields(&f);
    f.writeInt32(version);
    f.writeString("0007");
    f.writeDouble(1.5);
    f.writeDouble(-1.5);
    for (int i = 0; i < 5; ++i) f.writePoint3d(AcGePoint3d(i, i, i));
    f.writeInt32(polylines);
    // Any count but 1 ends the record right here, so a reader that believed -1 or 100000 would
    // find no items for its polylines. The point count and the stress-point count below work the
    // same way.
    if (polylines != 1) return;
    f.writeInt32(points);
    if (points != 1) return;
    f.writeInt32(kMarker);
    auto pointNumber = [&](int number, const char* name) {
      // Up to version 103 the polyline number is a boolean item, from 104 on a 32-bit integer. The
      // points below use the number 1, which both kinds of item can hold.
      if (version <= 103) f.writeBoolean(number);
      else f.writeInt32(number);
      f.writeString(name);
      f.writeString("");
      for (int i = 0; i < 3; ++i) f.writeBoolean(0);
      // From version 105 on each nested part ends with a marker of its own; older layouts have
      // only the one before the point and the one at the very end.
      if (version > 104) f.writeInt32(kMarker);
    };
    auto valueTyp = [&](const char* text) {
      f.writeString(text);
      f.writeBoolean(1);
      if (version > 104) f.writeInt32(kMarker);
    };
    // Three point numbers follow one another: the point itself, 1/001, then the reference of its
    // right value and that of its height, both 1/000 and each followed by the text of its point
    // kind.
    pointNumber(1, "001");
    pointNumber(1, "000");
    f.writeString("kTRVV_endPoint");
    pointNumber(1, "000");
    f.writeString("");  // no enumerator name: the kind stays a single point
    // Each reference value stands directly before its kind: 2.0 absolute for the right, -0.5
    // relative for the height. The point written further down repeats both as its coordinates.
    f.writeDouble(2.0);
    valueTyp("kTRVV_absolut");
    f.writeDouble(-0.5);
    valueTyp("kTRVV_relativ");
    f.writeBoolean(0);
    f.writeString("");
    f.writeBoolean(0);
    f.writeString("");
    f.writePoint2d(AcGePoint2d(2.0, -0.5));
    f.writeString("");
    if (version > 104) f.writeInt32(kMarker);
    // Cuts the record after the complete point, so the reader runs out of items where the
    // stress-point count should be.
    if (!complete) return;
    f.writeInt32(stress);
    if (stress != 1) return;
    f.writeString("S");
    f.writePoint2d(AcGePoint2d(9, 9));
    // Version 102 has neither the one-byte chunk nor the hekto option, so a reader of that version
    // has to supply the option itself.
    if (version > 102) {
      f.writeBChunk({1, const_cast<char*>("\0")});
      f.writeBoolean(1);
    }
    f.writeInt32(kMarker);
  }
};

TEST_F(StcsRecord, EveryFieldComesBackThroughDwg) {
  TRV_CV164StCrSect written;
  fill(written);
  HostDwgItemFiler dwg;
  ASSERT_EQ(written.dwgOutFields(&dwg), Acad::eOk);
  TRV_CV164StCrSect read;
  ASSERT_EQ(read.dwgInFields(&dwg), Acad::eOk);
  // Reading has to use up every item written; one left over would mean that writer and reader
  // disagree about the layout even if the fields compared equal.
  EXPECT_TRUE(dwg.atEnd());
  expectFilled(read);
  EXPECT_EQ(boxes(), 0u);
}

TEST_F(StcsRecord, AnEmptyDefinitionWritesTheTable) {
  TRV_CV164StCrSect empty;
  HostDwgItemFiler dwg;
  ASSERT_EQ(empty.dwgOutFields(&dwg), Acad::eOk);
  HostDwgItemFiler expected;
  AcDbObject plain;
  plain.AcDbObject::dwgOutFields(&expected);
  // The current layout's version. A change of the layout needs a new number here and a matching
  // branch in writeRecord.
  expected.writeInt32(105);
  expected.writeString("");
  expected.writeDouble(0.0);
  expected.writeDouble(0.0);
  for (int i = 0; i < 5; ++i) expected.writePoint3d(AcGePoint3d::kOrigin);
  // The polyline count and the stress-point count, both zero, so nothing stands between them.
  expected.writeInt32(0);
  expected.writeInt32(0);
  expected.writeBChunk({1, const_cast<char*>("\0")});
  expected.writeBoolean(0);
  expected.writeInt32(kMarker);
  recorditems::expectSameItems(dwg, expected);
}

// The DXF record holds no content: a definition passed through it keeps its defaults.
TEST_F(StcsRecord, DxfCarriesTheMarkerOnlyAndNeedsItsSubclass) {
  TRV_CV164StCrSect written;
  // The definition is filled on purpose: the expected items below hold only the base part, the
  // subclass name and the marker, whatever the definition contains.
  fill(written);
  HostDxfItemFiler dxf;
  ASSERT_EQ(written.dxfOutFields(&dxf), Acad::eOk);
  HostDxfItemFiler expected;
  AcDbObject plain;
  plain.AcDbObject::dxfOutFields(&expected);
  expected.writeString(AcDb::kDxfSubclass, "TRV_CV164StCrSect");
  expected.writeInt32(static_cast<AcDb::DxfCode>(90), kMarker);
  recorditems::expectSameItems(dxf, expected);
  // The DXF filer has to be set back to its first item before reading, which the DWG filer in
  // these tests is not.
  dxf.rewind();
  TRV_CV164StCrSect read;
  ASSERT_EQ(read.dxfInFields(&dxf), Acad::eOk);
  EXPECT_STREQ(read.getStcsName(), "");
  EXPECT_EQ(read.getNumberOfPolylines(), 0);

  const struct {
    const char* what;
    const char* subclass;
    bool withMarker;
  } bad[] = {{"another subclass", "TRV_CV164CrSect", true}, {"no marker", "TRV_CV164StCrSect", false}};
  for (const auto& c : bad) {
    SCOPED_TRACE(c.what);
    HostDxfItemFiler damaged;
    plain.AcDbObject::dxfOutFields(&damaged);
    damaged.writeString(AcDb::kDxfSubclass, c.subclass);
    // The row without a marker gets a text group in its place, so the reader meets an item of
    // another group code and not the end of the record.
    if (c.withMarker) damaged.writeInt32(static_cast<AcDb::DxfCode>(90), kMarker);
    else damaged.writeString(static_cast<AcDb::DxfCode>(1), "text");
    damaged.rewind();
    TRV_CV164StCrSect refused;
    EXPECT_EQ(refused.dxfInFields(&damaged), Acad::eBadDxfSequence);
  }
}

TEST_F(StcsRecord, OlderAndNewerLayoutsReadAsTheyWereWritten) {
  const struct {
    Adesk::Int32 version;
    int hekto;
    std::size_t boxes;  // the older-version notice
  } cases[] = {{102, 0, 1}, {103, 1, 1}, {104, 1, 1}, {105, 1, 0}, {106, 1, 0}};
  // Version 106 gets the same items as 105 from writeRecord and is read without a notice; only
  // versions below 105 raise one. The hekto option is off for 102 alone, whose record does not
  // hold it.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.version);
    // Rearming and resetting for every row lets each older version raise and count its own notice,
    // independent of the rows before it.
    trvRearmReports();
    host::MessageBoxes::reset();
    host::MessageBoxes::setFixedAnswer(IDIGNORE);
    HostDwgItemFiler dwg;
    writeRecord(dwg, c.version);
    TRV_CV164StCrSect read;
    ASSERT_EQ(read.dwgInFields(&dwg), Acad::eOk);
    // Holds for all five layouts, so the reader has to skip the items a version lacks and not just
    // tolerate wrong values.
    EXPECT_TRUE(dwg.atEnd());
    EXPECT_EQ(boxes(), c.boxes);
    EXPECT_STREQ(read.getStcsName(), "0007");
    EXPECT_EQ(read.getBoolHektoOption(), c.hekto != 0);
    ASSERT_EQ(read.getNumberOfPolylines(), 1);
    ASSERT_EQ(read.getStCrSectVectorLength(0), 1);
    const TRV_CV164StCrSectElem* point = read.getStCrSectElemPointerByIndexC(0, 0);
    EXPECT_STREQ(point->getPointNumberObject().getCompleteElemNameAsCString(), "1/001");
    EXPECT_EQ(point->getReferenceRightPointTyp(), kTRVV_endPoint);
    EXPECT_EQ(point->getReferenceHeightPointTyp(), kTRVV_singlePoint);
    EXPECT_EQ(point->getReferenceRightValueTyp().getTyp(), kTRVV_absolut);
    EXPECT_EQ(point->getReferenceHeightValueTyp().getTyp(), kTRVV_relativ);
    EXPECT_TRUE(point->getPoint().isEqualTo(AcGePoint2d(2.0, -0.5)));
    EXPECT_TRUE(read.getStressPointMap().at("S").isEqualTo(AcGePoint2d(9, 9)));
  }
}

TEST_F(StcsRecord, DamagedRecordsStopAtTheFirstBadItemWithOneBox) {
  const struct {
    const char* what;
    Adesk::Int32 polylines, points, stress;
    bool complete;
  } cases[] = {
      {"negative polyline count", -1, 1, 1, true},
      {"polyline count beyond any drawing", 100000, 1, 1, true},
      {"negative point count", 1, -5, 1, true},
      {"negative stress-point count", 1, 1, -1, true},
      {"record ends inside", 1, 1, 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    host::MessageBoxes::reset();
    host::MessageBoxes::setFixedAnswer(IDIGNORE);
    HostDwgItemFiler dwg;
    // The version is the current one, so no older-version notice can add to the single box
    // expected for the damage.
    writeRecord(dwg, 105, c.polylines, c.points, c.stress, c.complete);
    TRV_CV164StCrSect damaged;
    // Only failure is required, not a particular status, since the rows break the record in
    // different ways.
    EXPECT_NE(damaged.dwgInFields(&dwg), Acad::eOk);
    EXPECT_EQ(boxes(), 1u);
  }
}

// Undo and restore read into live definitions: what was there goes.
TEST_F(StcsRecord, ReadingReplacesTheFormerContent) {
  TRV_CV164StCrSect live;
  // Starts with two polylines, two stress points and the hekto option on, so that each of the
  // three checks at the end differs from what was there before.
  fill(live);
  HostDwgItemFiler dwg;
  writeRecord(dwg, 102);
  trvRearmReports();
  ASSERT_EQ(live.dwgInFields(&dwg), Acad::eOk);
  EXPECT_EQ(live.getNumberOfPolylines(), 1);
  EXPECT_EQ(live.getStressPointMap().size(), 1u);
  // The version 102 record says nothing about this option, so the reader has to put it back to
  // off; left alone, it would still be on from fill.
  EXPECT_FALSE(live.getBoolHektoOption());
}

}  // namespace
