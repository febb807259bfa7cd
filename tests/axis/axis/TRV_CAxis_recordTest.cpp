// The grid axis's DWG and DXF records: every field through both formats, the version-1 layout,
// newer records, another subclass and damaged records.
#include <gtest/gtest.h>

#include <string>

#include "AcDbSymbolTable.h"
#include "AxisFixture.h"
#include "HostDwgItemFiler.h"
#include "HostDxfItemFiler.h"
#include "RecordItems.h"
#include "TRV_CAxis.h"
#include "trv_recorditems.h"

using namespace recorditems;

namespace {

using U16 = Adesk::UInt16;

// The contents of one record. The defaults equal those of a newly made axis, so a test sets only
// what it wants to differ. The flags stand in filing order: caption start, caption end, angle
// zero, size.
struct AxisValues {
  AcGePoint3d start{0, 0, 0}, end{1, 0, 0};
  AcGeVector3d normal{0, 0, 1};
  double height = 5.0;
  std::string label;
  U16 color = 256, symbol = 1;
  int flags[4] = {1, 0, 0, 0};
};

class AxisRecord : public AxisFixture {
 protected:
  // A record as the table lays it out, for the version given; the flags and the DWG marker
  // only where the version files them. `omitGroup` leaves one DXF group out.
  static void writeDwg(HostDwgItemFiler& filer, U16 version, const AxisValues& v, AcDbObjectId style) {
    // A bare entity writes the common part that precedes the axis's own items. The qualified call
    // keeps it to the items of AcDbEntity.
    AcDbEntity plain;
    plain.AcDbEntity::dwgOutFields(&filer);
    // DWG items carry no group codes and are recognised by position alone, so the order of these
    // writes is the format itself.
    filer.writeUInt16(version);
    filer.writePoint3d(v.start);
    filer.writePoint3d(v.end);
    filer.writeVector3d(v.normal);
    filer.writeDouble(v.height);
    filer.writeString(v.label.c_str());
    filer.writeHardPointerId(AcDbHardPointerId(style));
    filer.writeUInt16(v.color);
    filer.writeUInt16(v.symbol);
    if (version > 1)
      for (int flag : v.flags) filer.writeBoolean(static_cast<Adesk::Boolean>(flag));
    filer.writeBChunk({1, const_cast<char*>("\0")});
    if (version > 1) filer.writeUInt32(0x123ABC12);
  }
  static void writeDxf(HostDxfItemFiler& filer, U16 version, const AxisValues& v, AcDbObjectId style,
                       int omitGroup = 0, const char* subclass = "TRV_AXIS") {
    AcDbEntity plain;
    plain.AcDbEntity::dxfOutFields(&filer);
    filer.writeString(AcDb::kDxfSubclass, subclass);
    auto code = [](int c) { return static_cast<AcDb::DxfCode>(c); };
    // Only groups 70, 10 and 40 can be left out. Another value, such as the default 0, gives the
    // full record.
    if (omitGroup != 70) filer.writeUInt16(code(70), version);
    if (omitGroup != 10) filer.writePoint3d(code(10), v.start);
    filer.writePoint3d(code(11), v.end);
    filer.writeVector3d(code(210), v.normal);
    if (omitGroup != 40) filer.writeDouble(code(40), v.height);
    filer.writeString(code(1), v.label.c_str());
    filer.writeObjectId(code(340), style);
    filer.writeUInt16(code(71), v.color);
    filer.writeUInt16(code(72), v.symbol);
    // The flags take groups 290 to 293, whatever the version says. This differs from the DWG
    // layout, where version 1 has none.
    for (int i = 0; i < 4; ++i) filer.writeBool(code(290 + i), v.flags[i]);
    filer.writeBinaryChunk(code(310), {1, const_cast<char*>("\0")});
    // Leaves the filer at its first item, ready to be read.
    filer.rewind();
  }

  // Compares through the getters, so it checks what the axis holds and not how it was filed. The
  // text style is not part of it; tests that care check it themselves.
  static void expectValues(const TRV_CAxis& axis, const AxisValues& v) {
    EXPECT_TRUE(axis.startPoint().isEqualTo(v.start));
    EXPECT_TRUE(axis.endPoint().isEqualTo(v.end));
    EXPECT_TRUE(axis.normal().isEqualTo(v.normal));
    EXPECT_DOUBLE_EQ(axis.dTHmm(), v.height);
    EXPECT_STREQ(axis.posNumber(), v.label.c_str());
    EXPECT_EQ(axis.textColorIndex(), v.color);
    EXPECT_EQ(axis.symbolType(), v.symbol);
    EXPECT_EQ(axis.captionStart(), v.flags[0]);
    EXPECT_EQ(axis.captionEnd(), v.flags[1]);
    EXPECT_EQ(axis.angleZero(), v.flags[2]);
    EXPECT_EQ(axis.size(), v.flags[3]);
  }

  AcDbObjectId style() const { return m_db->textstyle(); }
};

TEST_F(AxisRecord, ADefaultAxisWritesTheTableAndReadsBackItsDefaults) {
  TRV_CAxis axis;
  EXPECT_EQ(axis.textStyleId(), style());
  HostDwgItemFiler dwg;
  ASSERT_EQ(axis.dwgOutFields(&dwg), Acad::eOk);
  HostDxfItemFiler dxf;
  ASSERT_EQ(axis.dxfOutFields(&dxf), Acad::eOk);
  const AxisValues defaults;
  HostDwgItemFiler expectedDwg;
  // The expected records are laid out by hand instead of by a second axis. A change in the order
  // or type of the items an axis writes therefore fails here, even if its own reader still
  // understands them.
  writeDwg(expectedDwg, 2, defaults, style());
  expectSameItems(dwg, expectedDwg);
  HostDxfItemFiler expectedDxf;
  writeDxf(expectedDxf, 2, defaults, style());
  expectSameItems(dxf, expectedDxf);

  // The axis wrote this filer itself, so it still stands at its end and must go back before it is
  // read.
  dxf.rewind();
  TRV_CAxis fromDwg, fromDxf;
  // Each reader is moved off one default first. Otherwise a read that skipped the field would look
  // the same as one that restored it.
  fromDwg.setCaptionStart(0);
  fromDxf.setSymbolType(0);
  ASSERT_EQ(fromDwg.dwgInFields(&dwg), Acad::eOk);
  ASSERT_EQ(fromDxf.dxfInFields(&dxf), Acad::eOk);
  // Nothing may be left over: the reader has to take the closing chunk and marker too, not just
  // the values it keeps.
  EXPECT_TRUE(dwg.atEnd());
  EXPECT_TRUE(dxf.atEOF());
  expectValues(fromDwg, defaults);
  expectValues(fromDxf, defaults);
  EXPECT_EQ(boxes(), 0u);
}

TEST_F(AxisRecord, EveryFieldComesBackThroughBothFormatsWithFlagsKeptWhole) {
  // Nearly every value differs from its default, so a field that is dropped or swapped on the way
  // shows up in the comparison.
  AxisValues v;
  v.start = AcGePoint3d(1.5, -2, 0.25);
  v.end = AcGePoint3d(7, 8, 0.25);
  // Already of unit length, as 0.36 + 0.64 = 1, so normalising it would not change the values
  // compared.
  v.normal = AcGeVector3d(0, 0.6, 0.8);
  v.height = 3.5;
  // The literal is in two parts because a hexadecimal escape takes in all hexadecimal digits that
  // follow: written together, the 1 and 2 would become part of the escape. The byte above 127
  // checks that the label is not limited to ASCII.
  v.label = "B\xF8" "12";
  v.color = 6;
  v.symbol = 0;
  // The Boolean writers keep a whole integer.
  v.flags[0] = 0;
  v.flags[1] = 1;
  v.flags[2] = 1;
  // A value of 2 tells a whole integer from a truth value: reduced to true or false, it would come
  // back as 1.
  v.flags[3] = 2;
  TRV_CAxis axis(v.start, v.end);
  axis.setNormal(v.normal);
  axis.setDTHmm(v.height);
  axis.setPosNumber(v.label.c_str());
  axis.setTextColorIndex(v.color);
  axis.setSymbolType(v.symbol);
  axis.setCaptionStart(v.flags[0]);
  axis.setCaptionEnd(v.flags[1]);
  axis.setAngleZero(v.flags[2]);
  axis.setSize(v.flags[3]);
  HostDwgItemFiler dwg;
  HostDxfItemFiler dxf;
  ASSERT_EQ(axis.dwgOutFields(&dwg), Acad::eOk);
  ASSERT_EQ(axis.dxfOutFields(&dxf), Acad::eOk);
  dxf.rewind();
  TRV_CAxis fromDwg, fromDxf;
  ASSERT_EQ(fromDwg.dwgInFields(&dwg), Acad::eOk);
  ASSERT_EQ(fromDxf.dxfInFields(&dxf), Acad::eOk);
  expectValues(fromDwg, v);
  expectValues(fromDxf, v);
  EXPECT_EQ(fromDxf.textStyleId(), style());
}

TEST_F(AxisRecord, AVersionOneRecordReadsItsFlagsAsDefaultsAndWarnsOnce) {
  AxisValues v;
  v.label = "C";
  // These two flags are the reverse of the defaults. The version 1 DWG record leaves them out, so
  // they reach only the DXF record further down.
  v.flags[0] = 0;
  v.flags[1] = 1;
  HostDwgItemFiler dwg;
  writeDwg(dwg, 1, v, style());
  TRV_CAxis fromDwg;
  // Set away from its default beforehand, so the expected 0 shows that reading resets the flag
  // instead of leaving it as it was.
  fromDwg.setCaptionEnd(1);
  ASSERT_EQ(fromDwg.dwgInFields(&dwg), Acad::eOk);
  EXPECT_TRUE(dwg.atEnd());
  // The other two flags are already 0 in v, so only the captions have to be put back to their
  // defaults.
  AxisValues expected = v;
  expected.flags[0] = 1;
  expected.flags[1] = 0;
  expectValues(fromDwg, expected);
  EXPECT_EQ(boxes(), 1u);  // the older-version notice

  // DXF records of version 1 carry the flags as version 2 does; they are read as stored.
  HostDxfItemFiler dxf;
  writeDxf(dxf, 1, v, style());
  TRV_CAxis fromDxf;
  ASSERT_EQ(fromDxf.dxfInFields(&dxf), Acad::eOk);
  expectValues(fromDxf, v);
  EXPECT_EQ(boxes(), 1u);  // once per run
}

TEST_F(AxisRecord, NewerAndForeignRecordsAreRefusedBeforeAnyFieldChanges) {
  AxisValues v;
  v.label = "newer";
  struct Case {
    const char* what;
    U16 version;
    const char* subclass;
    Acad::ErrorStatus dwg, dxf;
  };
  // A DWG record holds no subclass name, so the second case's DWG is an ordinary version 2 record
  // and is read with eOk. Only its DXF form can be refused for the name.
  for (const Case& c : {Case{"newer", 3, "TRV_AXIS", Acad::eMakeMeProxy, Acad::eMakeMeProxy},
                        Case{"another subclass", 2, "TRV_AXES", Acad::eOk, Acad::eBadDxfSequence}}) {
    SCOPED_TRACE(c.what);
    HostDwgItemFiler dwg;
    writeDwg(dwg, c.version, v, style());
    HostDxfItemFiler dxf;
    writeDxf(dxf, c.version, v, style(), 0, c.subclass);
    TRV_CAxis fromDwg, fromDxf;
    // Flags away from the version-1 defaults, so that a reset would show.
    for (TRV_CAxis* axis : {&fromDwg, &fromDxf}) {
      axis->setCaptionStart(0);
      axis->setCaptionEnd(1);
      axis->setAngleZero(1);
      axis->setSize(1);
    }
    EXPECT_EQ(fromDwg.dwgInFields(&dwg), c.dwg);
    EXPECT_EQ(fromDxf.dxfInFields(&dxf), c.dxf);
    EXPECT_STREQ(fromDxf.posNumber(), "");
    // The axes as they were before reading: an empty label and the flags 0, 1, 1, 1. The records
    // hold the label and the flags 1, 0, 0, 0, so a field taken over before the refusal would
    // differ.
    AxisValues unchanged;
    for (int i = 0; i < 4; ++i) unchanged.flags[i] = i == 0 ? 0 : 1;
    // In the case that reads with eOk, the DWG axis has taken over the record and is no longer
    // unchanged.
    if (c.dwg != Acad::eOk) expectValues(fromDwg, unchanged);
    expectValues(fromDxf, unchanged);
  }
}

TEST_F(AxisRecord, AMissingDxfGroupStopsReadingWithTheGroupItExpected) {
  struct Case {
    int omitted;
    const char* message;
  };
  // Reading goes by sequence, so the group that comes instead of the omitted one ends it. The
  // message names the group that was expected, not the one found.
  for (const Case& c : {Case{70, "nError: expected object version group code 70"},
                        Case{10, "nError: expected group code 10"}, Case{40, "nError: expected group code 40"}}) {
    SCOPED_TRACE(c.omitted);
    AxisValues v;
    // With group 70 or 10 left out, the 9.0 is still in the record further on. A height that stays
    // 5.0 shows that reading stopped and did not skip ahead.
    v.height = 9.0;
    HostDxfItemFiler dxf;
    writeDxf(dxf, 2, v, style(), c.omitted);
    TRV_CAxis read;
    EXPECT_EQ(read.dxfInFields(&dxf), Acad::eInvalidDxfCode);
    EXPECT_STREQ(dxf.errorMessage(), c.message);
    EXPECT_DOUBLE_EQ(read.dTHmm(), 5.0);
  }
}

TEST_F(AxisRecord, DamagedRecordsStopAtTheFirstBadItemWithOneBox) {
  AcDbEntity plain;
  // DWG: a text where the colour belongs.
  {
    HostDwgItemFiler dwg;
    plain.AcDbEntity::dwgOutFields(&dwg);
    dwg.writeUInt16(2);
    dwg.writePoint3d(AcGePoint3d(0, 0, 0));
    dwg.writePoint3d(AcGePoint3d(1, 0, 0));
    dwg.writeVector3d(AcGeVector3d(0, 0, 1));
    dwg.writeDouble(5.0);
    dwg.writeString("D");
    dwg.writeHardPointerId(AcDbHardPointerId(style()));
    // Everything up to the text style is in order, so this string is the first item whose type
    // does not fit: a 16-bit colour is due here.
    dwg.writeString("red");
    TRV_CAxis damaged;
    EXPECT_EQ(damaged.dwgInFields(&dwg), Acad::eDwgObjectImproperlyRead);
    EXPECT_EQ(boxes(), 1u);
    EXPECT_EQ(damaged.textColorIndex(), 256);
  }
  // DWG: the record ends after the label.
  {
    HostDwgItemFiler dwg;
    plain.AcDbEntity::dwgOutFields(&dwg);
    dwg.writeUInt16(2);
    // The last item of this record. The reader runs out of items at the end point and reports the
    // same status as for a wrong type.
    dwg.writePoint3d(AcGePoint3d(0, 0, 0));
    TRV_CAxis damaged;
    EXPECT_EQ(damaged.dwgInFields(&dwg), Acad::eDwgObjectImproperlyRead);
    // The count runs on through the test: one box from the block above and one from this read.
    EXPECT_EQ(boxes(), 2u);
  }
  // DXF: a text where a flag belongs.
  {
    HostDxfItemFiler dxf;
    plain.AcDbEntity::dxfOutFields(&dxf);
    dxf.writeString(AcDb::kDxfSubclass, "TRV_AXIS");
    dxf.writeUInt16(trvDxfCode(70), 2);
    dxf.writePoint3d(trvDxfCode(10), AcGePoint3d(0, 0, 0));
    dxf.writePoint3d(trvDxfCode(11), AcGePoint3d(1, 0, 0));
    dxf.writeVector3d(trvDxfCode(210), AcGeVector3d(0, 0, 1));
    dxf.writeDouble(trvDxfCode(40), 5.0);
    dxf.writeString(trvDxfCode(1), "E");
    dxf.writeObjectId(trvDxfCode(340), style());
    dxf.writeUInt16(trvDxfCode(71), 1);
    dxf.writeUInt16(trvDxfCode(72), 1);
    // Group 290, the first flag, is due here. The item differs in both code and type.
    dxf.writeString(trvDxfCode(1), "yes");
    dxf.rewind();
    TRV_CAxis damaged;
    EXPECT_EQ(damaged.dxfInFields(&dxf), Acad::eBadDxfSequence);
  }
}

// A 16-bit group (the flags are 16-bit values too) holding a wider value was not written by
// the axis: the record is refused as damaged with one box, not read as the value's low half.
TEST_F(AxisRecord, DxfGroupsBeyondSixteenBitsAreRefusedWithOneBox) {
  AxisValues v;
  v.label = "F";
  // One sound record serves as the pattern. Each case copies it with a single value replaced, so
  // nothing else can be the reason for the refusal.
  HostDxfItemFiler written;
  writeDxf(written, 2, v, style());
  // Cut to their low 16 bits, some of these would look plausible: 65538 becomes 2, a version that
  // is accepted, and 65536 becomes colour 0. The negative -40000 would turn into 25536, and 70000
  // into 4464.
  const struct {
    short code;
    Adesk::Int32 value;
  } cases[] = {{71, 65536}, {71, 1000000}, {72, -40000}, {70, 65538}, {291, 70000}};
  std::size_t before = boxes();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    HostDxfItemFiler damaged;
    // The item is taken by value, so the change stays in the copy and the pattern is intact for
    // the next case.
    for (HostDxfItem item : written.items()) {
      if (item.code == c.code) item.integer = c.value;
      damaged.appendItem(item);
    }
    damaged.rewind();
    TRV_CAxis read;
    EXPECT_EQ(read.dxfInFields(&damaged), Acad::eBadDxfSequence);
    // Compared with the count before this read, so that each case has to add exactly one box.
    EXPECT_EQ(boxes(), before + 1);
    before = boxes();
    // A low half of 65536 or 1000000 would show here as 0 or 16960 instead of the default 256.
    EXPECT_EQ(read.textColorIndex(), 256);
    EXPECT_EQ(read.symbolType(), 1);
  }
}

}  // namespace
