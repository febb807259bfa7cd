// The elevation mark: its records in every version and both formats, the repair of damaged
// records while reading, the height it shows and the text it makes of it.
#include "TRV_CHoehenKote.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ElevationFixture.h"
#include "HostDwgItemFiler.h"
#include "HostDxfItemFiler.h"
#include "RecordItems.h"

namespace {

using recorditems::Bool32;
using recorditems::Chunk;
using recorditems::DxfItem;
using recorditems::I16;
using recorditems::I32;

// Fixture of the record tests. Its chain gives the records an id to refer to, and writeVersion
// builds a DWG record field by field, so layouts of older versions can be read although the mark
// itself writes just its current one.
class MarkRecord : public ElevationFixture {
 protected:
  void SetUp() override {
    ElevationFixture::SetUp();
    // With the default base height of 0, a mark's computed height is simply the y of its reference
    // point.
    m_Chain = addChain();
  }

  // A DWG record of the version from its item list, as that version's writer filed it.
  // The entity part comes from `base` (its owner and layer), from a new mark without one.
  void writeVersion(HostDwgItemFiler& filer, Adesk::Int32 version, AcDbObjectId chain,
                    const TRV_CHoehenKote* base = nullptr) const {
    TRV_CHoehenKote plain;
    (base != nullptr ? base : &plain)->AcDbEntity::dwgOutFields(&filer);
    // The version comes right after the entity part, because the reader needs it to know which of
    // the later fields are there. The order of the calls below is the format: a field moved here
    // shifts everything read after it.
    filer.writeInt32(version);
    filer.writeVector3d(AcGeVector3d(0, 0, 1));
    filer.writePoint3d(AcGePoint3d(1, 2, 0));
    filer.writePoint3d(AcGePoint3d(1, 1, 0));
    filer.writePoint3d(AcGePoint3d(1, 3, 0));
    filer.writeBoolean(1);
    filer.writeInt16(1);
    // The second of the two 16-bit values is the kind; 2 is read back as kHalbhalb.
    filer.writeInt16(2);
    filer.writeString("MyBlock");
    // Model space serves as the stored block because no symbol lookup by kind would yield it. A
    // test can therefore tell a block taken from the record from one found by name.
    if (version > 3) filer.writeHardPointerId(AcDbHardPointerId(m_db->modelSpaceId()));
    filer.writeHardPointerId(AcDbHardPointerId(chain));
    filer.writeDouble(50.0);
    // Version 1 has no factor; the reader is expected to report 0.0 for it.
    if (version > 1) filer.writeDouble(2.0);
    filer.writeHardPointerId(AcDbHardPointerId(m_style));
    filer.writeString("OK ");
    filer.writeString(" m");
    filer.writeBoolean(1);
    filer.writeBoolean(0);
    // Version 5 brought this whole group. Its values differ from what older records yield: the
    // first extension segment is off, and the knee at the reference point is fixed at (4, 4, 0).
    if (version > 4) {
      filer.writeBoolean(0);
      filer.writePoint3d(AcGePoint3d(4, 4, 0));
      filer.writeBoolean(1);
      filer.writePoint3d(AcGePoint3d(5, 5, 0));
      filer.writeBoolean(1);
    }
    // The viewport scale of version 6 sits in the middle of the record, before the heights, so a
    // reader that ignores the version would take 0.5 for part of the height fields.
    if (version > 5) filer.writeDouble(0.5);
    filer.writeBoolean(1);
    filer.writeDouble(12.5);
    // The last computed height, from version 3 on. It differs from the stored 12.5 so that a
    // mix-up of the two shows.
    if (version > 2) filer.writeDouble(11.25);
    char reserved = 0;
    filer.writeBChunk({1, &reserved});
    // The check value ends the record in every version; a reader that took a field too many or too
    // few does not arrive at it.
    filer.writeInt32(TRV_CHoehenKote::ms_kTestValue);
    // Leaves the filer at its start, so callers can pass it straight to dwgInFields.
    filer.rewind();
  }

  AcDbObjectId m_Chain;
};

TEST_F(MarkRecord, RoundTripsThroughBothFormatsAndBothDxfFlagForms) {
  const AcGePoint3d symbol(2, 3, 0);
  const AcDbObjectId id = addMark(m_Chain, AcGePoint3d(0, 1, 0), &symbol);
  {
    Opened<TRV_CHoehenKote> mark(id, AcDb::kForWrite);
    mark->prefixText("OK ");
    mark->suffixText(" m");
    mark->direction(TRV_CHoehenKote::kOben);
    mark->zeichneStrich(false);
    mark->showFirstExtensionSegment(false);
    // Fixes the height at 4.5. The chain would compute 1 for this mark, so the comparison can tell
    // a height read from the record from a computed one.
    mark->hoeheAbsolut(true, 4.5);
    mark->viewportScale(2.0);
    // Setting the text point also marks the text position as user defined; expectSame checks that
    // flag although nothing here sets it separately.
    mark->textBasePoint(AcGePoint3d(7, 7, 0));
  }
  Opened<TRV_CHoehenKote> mark(id, AcDb::kForRead);
  // Compares exactly, without a tolerance: neither format may lose digits in the item filers.
  auto expectSame = [&](const TRV_CHoehenKote& read) {
    EXPECT_EQ(read.refPoint(), mark->refPoint());
    EXPECT_EQ(read.symbolBasePoint(), symbol);
    EXPECT_EQ(read.textBasePoint(), AcGePoint3d(7, 7, 0));
    EXPECT_TRUE(read.textPosUserDefined());
    EXPECT_EQ(read.prefixText(), CString("OK "));
    EXPECT_EQ(read.suffixText(), CString(" m"));
    EXPECT_EQ(read.direction(), TRV_CHoehenKote::kOben);
    EXPECT_FALSE(read.zeichneStrich());
    EXPECT_FALSE(read.showFirstExtensionSegment());
    EXPECT_TRUE(read.hoeheAbsolut());
    EXPECT_EQ(read.storedHoehe(), 4.5);
    EXPECT_EQ(read.viewportScale(), 2.0);
    EXPECT_EQ(read.dimStyle(), m_style);
    EXPECT_EQ(read.getKotenKettenId(), m_Chain);
  };
  HostDwgItemFiler dwg;
  ASSERT_EQ(mark->dwgOutFields(&dwg), Acad::eOk);
  dwg.rewind();
  TRV_CHoehenKote fromDwg;
  ASSERT_EQ(fromDwg.dwgInFields(&dwg), Acad::eOk);
  expectSame(fromDwg);
  for (const AcDb::AcDbDwgVersion version : {AcDb::kDHL_1015, AcDb::kDHL_1014}) {
    SCOPED_TRACE(version);
    HostDxfItemFiler dxf;
    dxf.setDwgVersion(version, AcDb::MaintenanceReleaseVersion{});
    ASSERT_EQ(mark->dxfOutFields(&dxf), Acad::eOk);
    // The flags go to the Boolean groups of the format's release.
    bool boolGroups = false;
    // Group 290 is the sign of Boolean groups: the 2000 format must contain it, the R14 format
    // must not, as its flags go to 16-bit groups.
    for (const auto& item : dxf.items()) boolGroups = boolGroups || item.code == 290;
    EXPECT_EQ(boolGroups, version == AcDb::kDHL_1015);
    dxf.rewind();
    TRV_CHoehenKote fromDxf;
    ASSERT_EQ(fromDxf.dxfInFields(&dxf), Acad::eOk);
    expectSame(fromDxf);
  }
}

// Records of every version, built from item lists in the layout of each.
TEST_F(MarkRecord, ReadsEveryVersionInItsOwnLayout) {
  const struct {
    Adesk::Int32 version;
    double factor;
    bool blockRead;
    double viewportScale;
    bool firstSegment;
    bool kneeAtRefFixed;
    double lastHoehe;
  } cases[] = {
      {1, 0.0, false, 1.0, true, false, -1.0},
      {2, 2.0, false, 1.0, true, false, -1.0},
      {3, 2.0, false, 1.0, true, false, 11.25},
      {4, 2.0, true, 1.0, true, false, 11.25},
      {5, 2.0, true, 1.0, false, true, 11.25},
      {6, 2.0, true, 0.5, false, true, 11.25},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.version);
    // A mark that read a current record first: what an older record lacks keeps that.
    TRV_CHoehenKote mark;
    HostDwgItemFiler current;
    writeVersion(current, 6, m_Chain);
    ASSERT_EQ(mark.dwgInFields(&current), Acad::eOk);
    HostDwgItemFiler filer;
    writeVersion(filer, c.version, m_Chain);
    ASSERT_EQ(mark.dwgInFields(&filer), Acad::eOk);
    EXPECT_EQ(mark.faktor(), c.factor);
    EXPECT_EQ(mark.viewportScale(), c.viewportScale);
    EXPECT_EQ(mark.showFirstExtensionSegment(), c.firstSegment);
    EXPECT_EQ(mark.kneeAtRefFixed(), c.kneeAtRefFixed);
    // The versions before 5 store no knee point, so (4, 4, 0) is left from the version 6 record
    // read first. Flags and scale behave differently and fall back: after the 0.5 of the first
    // record, a version 5 record gives 1.0 again.
    EXPECT_EQ(mark.kneeAtRef(), AcGePoint3d(4, 4, 0));
    EXPECT_EQ(mark.kind(), TRV_CHoehenKote::kHalbhalb);
    EXPECT_EQ(mark.storedHoehe(), 12.5);
    // The -1.0 in the table skips this check for versions 1 and 2, whose records hold no last
    // height.
    if (c.lastHoehe >= 0) {
      EXPECT_EQ(mark.lastHoehe(), c.lastHoehe);
    }
    // Without a stored block the one read before stays; a fresh mark has none.
    TRV_CHoehenKote fresh;
    HostDwgItemFiler again;
    writeVersion(again, c.version, m_Chain);
    ASSERT_EQ(fresh.dwgInFields(&again), Acad::eOk);
    // Up to version 3 the record has just the name MyBlock, which alone does not give the mark a
    // block id.
    EXPECT_EQ(fresh.symbolBlockId().isNull(), !c.blockRead);
  }
}

TEST_F(MarkRecord, ANewerVersionStaysAProxyWithoutReadingOn) {
  HostDwgItemFiler filer;
  writeVersion(filer, 7, m_Chain);
  TRV_CHoehenKote mark;
  EXPECT_EQ(mark.dwgInFields(&filer), Acad::eMakeMeProxy);
  // The record holds no point at the origin, so an untouched reference point shows that reading
  // stopped at the version.
  EXPECT_EQ(mark.refPoint(), AcGePoint3d::kOrigin);

  HostDxfItemFiler dxf;
  mark.AcDbEntity::dxfOutFields(&dxf);
  // Nothing follows the version 7 here, so the reader has to decide on the proxy from that number
  // alone.
  recorditems::writeDxf(dxf, {{100, std::string("TRV_CHoehenKote")}, {90, I32{7}}});
  dxf.rewind();
  EXPECT_EQ(mark.dxfInFields(&dxf), Acad::eMakeMeProxy);
}

TEST_F(MarkRecord, AFileFilerKeepsTheStoredKindWhileACopyFindsItsBlockAnew) {
  for (const AcDb::FilerType type : {AcDb::kFileFiler, AcDb::kCopyFiler, AcDb::kUndoFiler}) {
    SCOPED_TRACE(type);
    HostDwgItemFiler filer(type);
    writeVersion(filer, 6, m_Chain);
    TRV_CHoehenKote mark;
    ASSERT_EQ(mark.dwgInFields(&filer), Acad::eOk);
    // The stored block is model space; the half-and-half symbol block is found by a copy.
    AcDbObjectId half;
    {
      AcDbBlockTable* table = nullptr;
      ASSERT_EQ(m_db->getBlockTable(table, AcDb::kForRead), Acad::eOk);
      table->getAt("TRV_LevelMark_Half", half);
      table->close();
    }
    // The record's kind is half-and-half, so copy and undo filers end with the block of that name
    // instead of the stored id. For a file filer the stored id has to survive.
    EXPECT_EQ(mark.symbolBlockId(), type == AcDb::kFileFiler ? m_db->modelSpaceId() : half);
  }
}

TEST_F(MarkRecord, AMarkReadWithoutAnyChainGetsAnEmergencyChainInItsBlock) {
  const AcDbObjectId id = addMark(m_Chain, AcGePoint3d(0, 1, 0));
  {
    // The inner scope closes the mark after writing, before it is opened again for reading below.
    Opened<TRV_CHoehenKote> mark(id, AcDb::kForWrite);
    HostDwgItemFiler filer;
    // The mark itself supplies the entity part, so its owner stays model space; that is the block
    // in which the emergency chain is expected.
    writeVersion(filer, 6, AcDbObjectId::kNull, mark.get());
    // Clears the chain in memory too. Otherwise the mark would still know m_Chain, and the case
    // without any chain would not arise.
    mark->setKotenKette(AcDbObjectId::kNull);
    ASSERT_EQ(mark->dwgInFields(&filer), Acad::eOk);
  }
  Opened<TRV_CHoehenKote> mark(id, AcDb::kForRead);
  ASSERT_FALSE(mark->getKotenKettenId().isNull());
  EXPECT_NE(mark->getKotenKettenId(), m_Chain);
  Opened<TRV_CHoehenKotenKette> chain(mark->getKotenKettenId(), AcDb::kForRead);
  EXPECT_EQ(chain->ownerId(), m_db->modelSpaceId());
  // The link must hold in both directions: the mark names the chain, and the chain lists the mark.
  EXPECT_TRUE(chain->getMarkIds().contains(AcDbSoftPointerId(id)));
  AcDbLayerTable* layers = nullptr;
  ASSERT_EQ(m_db->getLayerTable(layers, AcDb::kForRead), Acad::eOk);
  AcDbObjectId damaged;
  EXPECT_EQ(layers->getAt(TRV_CHoehenKote::kDamagedLayer, damaged), Acad::eOk);
  layers->close();
  EXPECT_EQ(mark->layerId(), damaged);
  // The repair reports itself once, not once for each thing it mends.
  EXPECT_EQ(boxes(), 1u);
}

TEST_F(MarkRecord, DxfItemAfterTheReservedByteThatIsNoSubVersionIsLeftToTheNextReader) {
  TRV_CHoehenKote mark;
  // Both values differ from the defaults of 1.0 and true, so the checks below show that a DXF
  // record without them leaves them as they were.
  mark.viewportScale(3.0);
  mark.showFirstExtensionSegment(false);
  HostDxfItemFiler dxf;
  mark.AcDbEntity::dxfOutFields(&dxf);
  using recorditems::Flag;
  using recorditems::Id;
  // A file of a release before 2000 carries the flags in the 16-bit groups.
  recorditems::writeItems(
      dxf, {{100, std::string("TRV_CHoehenKote")}, {90, I32{4}}, {210, AcGeVector3d(0, 0, 1)},
            {10, AcGePoint3d(1, 1, 0)}, {11, AcGePoint3d(1, 0, 0)}, {12, AcGePoint3d(1, 2, 0)},
            {70, Flag{0}}, {71, I16{1}}, {72, I16{3}}, {2, std::string("")}, {330, Id{m_Chain}},
            {40, 1.0}, {3, std::string("LM")}, {300, std::string("")}, {301, std::string("")},
            {73, Flag{1}}, {74, Flag{1}}, {75, Flag{0}}, {41, 1.5}, {42, 1.5},
            {310, Chunk{std::string(1, '\0')}}, {1001, std::string("ACAD")}});
  dxf.rewind();
  ASSERT_EQ(mark.dxfInFields(&dxf), Acad::eOk);
  EXPECT_EQ(mark.direction(), TRV_CHoehenKote::kOben);
  EXPECT_EQ(mark.kind(), TRV_CHoehenKote::kDraufsicht);
  // DXF names the dimension style in group 3; the reader has to turn LM into the id of the
  // fixture's style.
  EXPECT_EQ(mark.dimStyle(), m_style);
  EXPECT_EQ(mark.viewportScale(), 3.0);
  EXPECT_FALSE(mark.showFirstExtensionSegment());
  resbuf next{};
  // The reader must look at the item after the reserved byte to see whether a sub-version follows.
  // Having met 1001, it has to give the item back, or the next reader would miss the start of the
  // extended data.
  ASSERT_EQ(dxf.readItem(&next), Acad::eOk);
  EXPECT_EQ(next.restype, 1001);
}

TEST_F(MarkRecord, AUserBlockNameMetTwiceIsListedOnce) {
  for (int i = 0; i < 2; ++i) {
    HostDwgItemFiler filer;
    writeVersion(filer, 6, m_Chain);
    TRV_CHoehenKote mark;
    ASSERT_EQ(mark.dwgInFields(&filer), Acad::eOk);
  }
  // The list is reached through the class, not through a mark, so names read by two separate marks
  // meet in it.
  EXPECT_EQ(TRV_CHoehenKote::userDefinedBlocks(), std::vector<CString>{"MyBlock"});
  EXPECT_FALSE(TRV_CHoehenKote::addUserDefinedBlock(""));
}

// ---- height and text ----

class MarkText : public ElevationFixture {};

TEST_F(MarkText, FormatsSignDecimalsUnitsAndRaisedDigits) {
  // Unit code 0 shows 1.2345 with two plain decimals and raises the rest, 45; a raised part of
  // zero is dropped, as for 1.250. Code 1 multiplies by 1000 and pads to three digits, so 0.04
  // becomes 040. Code 3 multiplies by 100 and raises all decimals, zeros included: 2.5 becomes 250
  // with 00. The sign follows the value before rounding: -0.001 keeps its minus, while
  // 0.00000000005 counts as zero and gets the plus-minus sign.
  const struct {
    double value;
    int dimdec, unitCode;
    TRV_CHoehenKote::SuppressSuperScript mode;
    const char* text;
  } cases[] = {
      {1.2345, 4, 0, TRV_CHoehenKote::kSmall, "\\A1;+1,23{\\H.7x;\\S45^;}"},
      {1.2345, 4, 0, TRV_CHoehenKote::kFullHeight, "\\A1;+1,23{\\S45^;}"},
      {1.250, 3, 0, TRV_CHoehenKote::kSmall, "\\A1;+1,25"},
      {1.25, 2, 0, TRV_CHoehenKote::kSmall, "\\A1;+1,25"},
      {0.0, 3, 0, TRV_CHoehenKote::kSmall, "\\A1;%%P0,00"},
      {0.00000000005, 2, 0, TRV_CHoehenKote::kSmall, "\\A1;%%P0,00"},
      {-0.001, 2, 0, TRV_CHoehenKote::kSmall, "\\A1;-0,00"},
      {-0.5, 0, 1, TRV_CHoehenKote::kSmall, "\\A1;-500"},
      {1.2, 0, 1, TRV_CHoehenKote::kSmall, "\\A1;+1200"},
      {0.04, 0, 1, TRV_CHoehenKote::kSmall, "\\A1;+040"},
      {1.2345, 1, 1, TRV_CHoehenKote::kSmall, "\\A1;+1234,5"},
      {0.125, 1, 3, TRV_CHoehenKote::kSmall, "\\A1;+12{\\H.7x;\\S5^;}"},
      {2.5, 2, 3, TRV_CHoehenKote::kSmall, "\\A1;+250{\\H.7x;\\S00^;}"},
      {1.5, 2, 2, TRV_CHoehenKote::kSmall, "\\A1;+1,50"},
      {1.5, 0, 2, TRV_CHoehenKote::kSmall, "\\A1;+2,"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // The unit code travels in the style's dimaltd. The row index makes each style name unique; it
    // can be taken from the address because c is a reference into the table.
    const AcDbObjectId style = addDimStyle(("S" + std::to_string(&c - cases)).c_str(), c.dimdec, c.unitCode, ',');
    EXPECT_EQ(std::string(TRV_CHoehenKote::formatForLMMark(style, c.value, "", "", true, c.mode)), c.text);
  }
}

TEST_F(MarkText, KeepsPrefixAndSuffixOmitsThePlusWhenAskedAndBoundsTheDecimals) {
  // The prefix goes before the alignment code, not after it.
  EXPECT_EQ(std::string(TRV_CHoehenKote::formatForLMMark(m_style, 2.0, "OK ", " m", false,
                                                         TRV_CHoehenKote::kSmall)),
            "OK \\A1;2,00 m");
  // Decimals from a damaged style are kept to what a number can show.
  const AcDbObjectId wide = addDimStyle("WIDE", 400, 0, '.');
  const std::string text(TRV_CHoehenKote::formatForLMMark(wide, 1.0, "", "", true, TRV_CHoehenKote::kSmall));
  EXPECT_EQ(text, "\\A1;+1.00");
}

TEST_F(MarkText, WithACompanionTheCompanionDecidesTheRaisedDigits) {
  RecordingInfoDialog companion;
  // The answer 1 overrides the kSmall passed below: the raised digits come out without the 0.7
  // height factor.
  companion.superscript = 1;
  const AcDbObjectId style = addDimStyle("C", 4, 0, ',');
  EXPECT_EQ(std::string(TRV_CHoehenKote::formatForLMMark(style, 1.2345, "", "", true, TRV_CHoehenKote::kSmall)),
            "\\A1;+1,23{\\S45^;}");
}

TEST_F(MarkText, AMarkInANamedBlockShowsItsStoredHeightAndComputesInModelSpace) {
  const AcDbObjectId block =
      testsupport::addSymbolTableRecord(m_db->blockTableId(), new AcDbBlockTableRecord(), "DETAIL");
  for (const AcDbObjectId space : {block, m_db->modelSpaceId()}) {
    const AcDbObjectId chain = addChain(0.0, space);
    const AcDbObjectId id = addMark(chain, AcGePoint3d(0, 2, 0), nullptr, space);
    Opened<TRV_CHoehenKote> mark(id, AcDb::kForWrite);
    // Stores 7.0, then turns the fixed height off. The 0.0 passed with false must not replace the
    // stored 7.0, which the mark in the named block still shows.
    mark->hoeheAbsolut(true, 7.0);
    mark->hoeheAbsolut(false, 0.0);
    double factor = 1.0;
    EXPECT_EQ(mark->getHoehe(factor), space == block ? 7.0 : 2.0);
    // In the named block nothing is computed, so the last height keeps its initial 0.0; in model
    // space it is the y of 2 above the chain's base of 0.
    EXPECT_EQ(mark->lastHoehe(), space == block ? 0.0 : 2.0);
  }
}

TEST_F(MarkText, AFixedHeightStaysWhileTheLastComputedOneFollows) {
  const AcDbObjectId id = addMark(addChain(), AcGePoint3d(0, 3, 0));
  Opened<TRV_CHoehenKote> mark(id, AcDb::kForWrite);
  mark->hoeheAbsolut(true, 1.0);
  double factor = 1.0;
  EXPECT_EQ(mark->getHoehe(factor), 1.0);
  // The chain still computes 3 from the reference point, and that is kept beside the fixed 1.0
  // that is shown.
  EXPECT_EQ(mark->lastHoehe(), 3.0);
}

}  // namespace
