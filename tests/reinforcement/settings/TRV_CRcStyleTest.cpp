// The reinforcement style: its class registration and defaults, its DWG and DXF records at
// the current version, every older version gate (records built from item lists), the
// diameter sign, and damaged or newer records.
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "AcDbDatabase.h"
#include "AcDbSymbolTable.h"
#include "AcDbSymbolTableRecord.h"
#include "AcRxClass.h"
#include "ClassRegistration.h"
#include "HostCommandLine.h"
#include "HostDwgItemFiler.h"
#include "HostDxfItemFiler.h"
#include "HostMessageBoxes.h"
#include "HostText.h"
#include "RcStyleItems.h"
#include "RcStyleReads.h"
#include "RecordItems.h"
#include "StyleRecordFixture.h"
#include "TRV_CRcStyle.h"
#include "WinLocale.h"

namespace {

using namespace rcstyleitems;

using RcStyleRecord = StyleRecordFixture<TRV_CRcStyle>;

// The DXF name is what a drawing file stores to find the class again on loading, so a changed name
// would cut existing drawings off from it.
TEST_F(RcStyleRecord, RegistersWithItsDxfNameAndApplication) {
  testsupport::expectClassRegistration(
      TRV_CRcStyle::desc(),
      {"TRV_CRcStyle", "AcDbObject", "TRV_B_CADSRC_RCSTYLE", "VEDEDERI_ROD", 25, 76, 0});
}

// The style is a plain local that never joins a drawing and reads no record, so the values checked
// here are those it has straight after construction. Later tests lean on some of them, such as the
// from-scale of 25.0 and the five arrangements.
TEST_F(RcStyleRecord, ANewStyleHasTheBuiltInDefaults) {
  const TRV_CRcStyle s;
  EXPECT_STREQ(s.getLayer(), "T__STST");  // without the companion application
  EXPECT_STREQ(s.getBMCopyText(), "Pos.");
  EXPECT_STREQ(s.getVEText(), "VE");
  EXPECT_STREQ(s.getVElfdmText(), "run");
  EXPECT_STREQ(s.getVELapLText(), "Overlapping length");
  EXPECT_STREQ(s.getSpiralWinding(), " Helices");
  // The literal is split after the escape because a hex escape takes in all hex digits that follow
  // it. Unsplit, the "be" of the next part would be read as more digits of the same character. The
  // byte 0xDC is the capital U with umlaut in code page 1252.
  EXPECT_STREQ(s.getE3Lap(),
               "\xDC"
               "bergreifung");
  EXPECT_EQ(s.getFrameForm(), 3);
  EXPECT_EQ(s.getMinRadius(), 6.0);
  EXPECT_EQ(s.getFromScale(), 25.0);
  EXPECT_EQ(s.getStVarPrecision(), 2u);
  EXPECT_STREQ(s.getDiamSign(), "\xF8");
  EXPECT_EQ(s.getDisplayUnit(), 1);
  EXPECT_EQ(s.getNrOfCustomArrangements(), 5);
  EXPECT_EQ(s.getLayDistRound(), 0.5);
  EXPECT_EQ(s.getBarNumberAsDiam(), 0);
  EXPECT_FALSE(s.hasOldS2Values());
  EXPECT_STREQ(s.getRcLine(0).m_Linetype, "CONTINUOUS");
  EXPECT_EQ(s.getRcText(28).m_Height, 3.5);
}

// One item list serves as input and as expected output: the style is filled from it and must write
// the same items again.
TEST_F(RcStyleRecord, RecordsOfTheCurrentVersionFollowTheTablesItemByItem) {
  TRV_CRcStyle* s = newStyleInDrawing();
  {
    HostDwgItemFiler in;
    writeObjectItems(in, storedRecord(kCurrent));
    ASSERT_EQ(s->dwgInFields(&in), Acad::eOk);
    // A reader that stops early could still return eOk, so the filer is also checked for items
    // left over.
    EXPECT_TRUE(in.atEnd());
  }
  HostDwgItemFiler dwg;
  ASSERT_EQ(s->dwgOutFields(&dwg), Acad::eOk);
  recorditems::expectSameObjectItems(dwg, storedRecord(kCurrent));

  HostDxfItemFiler dxf;
  ASSERT_EQ(s->dxfOutFields(&dxf), Acad::eOk);
  // The DXF form has the same items as the DWG form plus the subclass marker, which withSubclass
  // adds.
  recorditems::expectSameObjectItems(dxf, withSubclass(storedRecord(kCurrent)));
  s->close();
}

TEST_F(RcStyleRecord, RoundTripsThroughBothFilersKeepEveryFiledField) {
  TRV_CRcStyle* source = newStyleInDrawing();
  HostDwgItemFiler stored;
  // Seven arrangements are more than the five a new style has, so a copy that ignored the stored
  // count would show up.
  writeObjectItems(stored, storedRecord(kCurrent, /*always=*/0, /*arrangements=*/7));
  ASSERT_EQ(source->dwgInFields(&stored), Acad::eOk);

  for (bool viaDxf : {false, true}) {
    SCOPED_TRACE(viaDxf ? "DXF" : "DWG");
    TRV_CRcStyle* copy = newStyleInDrawing();
    if (viaDxf) {
      HostDxfItemFiler filer;
      ASSERT_EQ(source->dxfOutFields(&filer), Acad::eOk);
      // The DXF filer has to go back to its first item before it is read. The DWG filer below is
      // read straight after writing.
      filer.rewind();
      ASSERT_EQ(copy->dxfInFields(&filer), Acad::eOk);
    } else {
      HostDwgItemFiler filer;
      ASSERT_EQ(source->dwgOutFields(&filer), Acad::eOk);
      ASSERT_EQ(copy->dwgInFields(&filer), Acad::eOk);
      EXPECT_TRUE(filer.atEnd());
    }
    // The two styles are compared through what they write, not member by member, so a member that
    // never reaches the record plays no part here.
    HostDwgItemFiler a, b;
    source->dwgOutFields(&a);
    copy->dwgOutFields(&b);
    recorditems::expectSameItems(b, a);
    EXPECT_EQ(copy->getNrOfCustomArrangements(), 7);
    copy->close();
  }
  source->close();
}

TEST_F(RcStyleRecord, EveryOlderVersionIsReadIntoTheCurrentLayout) {
  // Each version where a gate opens or closes, and the one just below it.
  const int versions[] = {807, 800, 799, 711, 710, 704, 703, 700, 699, 600, 599, 401, 400, 399,
                          201, 200, 117, 116, 115, 114, 113, 109, 108, 104, 103, 101, 100};
  for (int v : versions) {
    for (bool viaDxf : {false, true}) {
      SCOPED_TRACE(std::string(viaDxf ? "DXF " : "DWG ") + std::to_string(v));
      // A fresh style for each read keeps values from the version before from hiding a field that
      // this version does not fill.
      TRV_CRcStyle* s = newStyleInDrawing();
      Acad::ErrorStatus es;
      if (viaDxf) {
        HostDxfItemFiler filer;
        writeObjectItems(filer, withSubclass(storedRecord(v)));
        filer.rewind();
        es = s->dxfInFields(&filer);
      } else {
        HostDwgItemFiler filer;
        writeObjectItems(filer, storedRecord(v));
        es = s->dwgInFields(&filer);
        // A gate that is off by one version makes the reader take too few or too many items. Too
        // few leaves a rest here, even when the status is eOk.
        EXPECT_TRUE(filer.atEnd());
      }
      ASSERT_EQ(es, Acad::eOk);
      // The version is passed on because the expected values depend on which items a record of
      // that version holds.
      expectReadAs(*s, v);
      s->close();
    }
  }
}

TEST_F(RcStyleRecord, TheAlwaysFlagLeavesTheFromScaleOutOfBothRecords) {
  TRV_CRcStyle* s = newStyleInDrawing();
  HostDwgItemFiler in;
  // With the flag at 1 the record has no from-scale item. A reader that still expected one would
  // take the next item in its place and be one item off from there on.
  writeObjectItems(in, storedRecord(kCurrent, /*always=*/1));
  ASSERT_EQ(s->dwgInFields(&in), Acad::eOk);
  EXPECT_TRUE(in.atEnd());
  EXPECT_EQ(s->getAlways(), 1);
  // Nothing was read for the scale, so it still has the 25.0 of a new style.
  EXPECT_EQ(s->getFromScale(), 25.0);
  HostDwgItemFiler dwg;
  s->dwgOutFields(&dwg);
  recorditems::expectSameObjectItems(dwg, storedRecord(kCurrent, 1));
  HostDxfItemFiler dxf;
  s->dxfOutFields(&dxf);
  recorditems::expectSameObjectItems(dxf, withSubclass(storedRecord(kCurrent, 1)));
  s->close();
}

TEST_F(RcStyleRecord, FewerThanFiveArrangementsAreFilledUpWithDefaults) {
  // The counts lie below, at and above the minimum: 0 and 2 are raised to 5, while 5 and 7 stay as
  // stored.
  for (int n : {0, 2, 5, 7}) {
    SCOPED_TRACE(n);
    TRV_CRcStyle* s = newStyleInDrawing();
    HostDwgItemFiler in;
    writeObjectItems(in, storedRecord(kCurrent, 0, n));
    ASSERT_EQ(s->dwgInFields(&in), Acad::eOk);
    ASSERT_EQ(s->getNrOfCustomArrangements(), n < 5 ? 5 : n);
    // With two arrangements stored, indexes 0 and 1 come from the record and 2 to 4 are filled up.
    // Index 1 therefore has its stored vector (1, 4, 1), and index 2 has the zero vector.
    if (n == 2) {
      EXPECT_EQ(s->getCAVector(1, 4), AcGeVector3d(1, 4, 1));
      EXPECT_EQ(s->getCAVector(2, 4), AcGeVector3d());
      EXPECT_EQ(s->isCustomArranged(4), 0);
    }
    s->close();
  }
}

TEST_F(RcStyleRecord, TheDiameterSignStaysOneByteUntilItLeavesAsUtf8) {
  TRV_CRcStyle* s = newStyleInDrawing();
  HostDxfItemFiler dxf;
  s->dxfOutFields(&dxf);
  bool found = false;
  // The sign is looked for by group code and exact bytes, not by position, so items added before
  // it do not matter.
  for (const HostDxfItem& item : dxf.items())
    if (item.code == 1 && item.bytes == "\xF8") found = true;
  EXPECT_TRUE(found);
  // A lone 0xF8 is not valid UTF-8, so the text must be converted before it goes anywhere that
  // expects UTF-8. The bits 11 111000 are spread over two bytes, 0xC3 and 0xB8.
  EXPECT_EQ(host::cp1252ToUtf8(static_cast<const char*>(s->getDiamSign())), "\xC3\xB8");  // U+00F8
  s->close();
}

TEST_F(RcStyleRecord, ANewerVersionStaysAProxyAndNothingMoreIsRead) {
  TRV_CRcStyle* s = newStyleInDrawing();
  HostDwgItemFiler dwg;
  writeObjectItems(dwg, storedRecord(808));
  // This status tells the host to keep the record as a proxy, so the data of a newer version is
  // not lost when the drawing is saved.
  EXPECT_EQ(s->dwgInFields(&dwg), Acad::eMakeMeProxy);
  HostDxfItemFiler dxf;
  writeObjectItems(dxf, withSubclass(storedRecord(808)));
  dxf.rewind();
  EXPECT_EQ(s->dxfInFields(&dxf), Acad::eMakeMeProxy);
  // The layer still has its default after both attempts, which shows that neither reader went on
  // to the layer item.
  EXPECT_STREQ(s->getLayer(), "T__STST");
  s->close();
}

// A record without the style's part is a bad sequence, so that the host keeps it as it came
// instead of a default style in its place.
TEST_F(RcStyleRecord, ADxfRecordWithoutTheStylesPartIsABadSequence) {
  std::vector<Item> otherMarker = storedRecord(kCurrent);
  // Group code 100 is the DXF subclass marker. The items behind it are those of a good record, so
  // the marker alone must cause the refusal.
  otherMarker.insert(otherMarker.begin(), {100, std::string("TRV_CMeshStyle")});
  const struct {
    const char* name;
    std::vector<Item> items;
  } cases[] = {
      {"no subclass marker", storedRecord(kCurrent)},
      {"another class's marker", otherMarker},
      {"the base part alone", {}},
      {"the marker alone", withSubclass({})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TRV_CRcStyle* s = newStyleInDrawing();
    // The text is set beforehand so that a refused read can be seen to leave the style's values
    // alone.
    s->setDistText("KEEP");
    HostDxfItemFiler dxf;
    writeObjectItems(dxf, c.items);
    dxf.rewind();
    EXPECT_EQ(s->dxfInFields(&dxf), Acad::eBadDxfSequence);
    EXPECT_STREQ(s->getDistText(), "KEEP");
    s->close();
  }
}

TEST_F(RcStyleRecord, R12DxfGetsTheBaseFieldsOnly) {
  TRV_CRcStyle* s = newStyleInDrawing();
  HostDxfItemFiler dxf;
  dxf.setDwgVersion(AcDb::kDHL_1012, AcDb::kMReleaseCurrent);
  EXPECT_EQ(s->dxfOutFields(&dxf), Acad::eOk);
  // A bare AcDbObject written for the same format gives the number of base items. Equal counts
  // mean that the style added none of its own, and the status is still eOk so that saving goes on.
  HostDxfItemFiler plain;
  plain.setDwgVersion(AcDb::kDHL_1012, AcDb::kMReleaseCurrent);
  AcDbObject().dxfOutFields(&plain);
  EXPECT_EQ(dxf.items().size(), plain.items().size());
  s->close();
}

TEST_F(RcStyleRecord, DamagedRecordsStopWithAnErrorAndOneBox) {
  struct Case {
    const char* name;
    std::vector<Item> items;
    bool dxf;
    Acad::ErrorStatus expected;
  };
  std::vector<Item> negative = storedRecord(kCurrent);
  std::vector<Item> wrongKind = withSubclass(storedRecord(kCurrent));
  // The count is found by its value, 6, not by a fixed index. The type is tested first because
  // std::get throws when the variant holds another type.
  for (Item& item : negative)
    if (item.code == 70 && std::holds_alternative<I16>(item.value) &&
        std::get<I16>(item.value) == 6)
      item.value = I16(-1);   // the number of custom arrangements
  // Index 3 includes the subclass marker in front, so this is index 2 in the plain list.
  wrongKind[3] = {40, 1.25};  // a real where the layer text belongs
  std::vector<Item> truncated = storedRecord(kCurrent);
  truncated.resize(40);
  const Case cases[] = {
      {"negative arrangement count (DWG)", negative, false, Acad::eDwgObjectImproperlyRead},
      {"negative arrangement count (DXF)", withSubclass(negative), true, Acad::eBadDxfSequence},
      {"item of another kind (DXF)", wrongKind, true, Acad::eBadDxfSequence},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The log is emptied for each case, so the size checked below counts the boxes of this read
    // alone.
    host::MessageBoxes::clearLog();
    TRV_CRcStyle* s = newStyleInDrawing();
    Acad::ErrorStatus es;
    if (c.dxf) {
      HostDxfItemFiler filer;
      writeObjectItems(filer, c.items);
      filer.rewind();
      es = s->dxfInFields(&filer);
    } else {
      HostDwgItemFiler filer;
      writeObjectItems(filer, c.items);
      es = s->dwgInFields(&filer);
    }
    EXPECT_EQ(es, c.expected);
    // Exactly one box means that reading stops at the first bad item and does not report each item
    // after it.
    EXPECT_EQ(host::MessageBoxes::log().size(), 1u);
    s->close();
  }
  // A record that ends early: the first missing item raises the one box.
  host::MessageBoxes::clearLog();
  TRV_CRcStyle* s = newStyleInDrawing();
  HostDwgItemFiler filer;
  writeObjectItems(filer, truncated);
  // Here any failure will do; the test does not fix which status a record that ends early returns.
  EXPECT_NE(s->dwgInFields(&filer), Acad::eOk);
  EXPECT_EQ(host::MessageBoxes::log().size(), 1u);
  s->close();
}

TEST_F(RcStyleRecord, MissingLinetypesAndTextStylesGetTheDrawingsCurrentOnes) {
  AcDbLinetypeTable* linetypes = nullptr;
  ASSERT_EQ(m_db->getLinetypeTable(linetypes, AcDb::kForWrite), Acad::eOk);
  auto* dashed = new AcDbLinetypeTableRecord();
  dashed->setName("DASHED2");
  AcDbObjectId dashedId;
  ASSERT_EQ(linetypes->add(dashedId, dashed), Acad::eOk);
  // The record and the table are closed before the style is read, because an object open for write
  // cannot be opened by anyone else, and the reader has to look up linetypes.
  dashed->close();
  linetypes->close();
  // Making the new linetype current gives the fallback a name that appears nowhere in the record,
  // so it cannot be mistaken for a stored value.
  m_db->setCeltype(dashedId);

  std::vector<Item> items = storedRecord(kCurrent);
  for (Item& item : items)
    if (item.code == 1 && std::holds_alternative<std::string>(item.value)) {
      std::string& text = std::get<std::string>(item.value);
      if (text == "Continuous") text = "NOSUCHLINE";
      if (text == "Standard") text = "NOSUCHSTYLE";
    }
  TRV_CRcStyle* s = newStyleInDrawing();
  // The capture has to exist before the read, since the hints are printed while the fields are
  // being read.
  host::CommandLineCapture capture;
  HostDwgItemFiler filer;
  writeObjectItems(filer, items);
  ASSERT_EQ(s->dwgInFields(&filer), Acad::eOk);
  EXPECT_STREQ(s->getRcLine(0).m_Linetype, "DASHED2");
  EXPECT_STREQ(s->getRcLine(28).m_Linetype, "DASHED2");
  // The record now says NOSUCHSTYLE, so "Standard" can only come from the drawing's current text
  // style.
  EXPECT_STREQ(s->getRcText(5).m_Textstyle, "Standard");
  // One hint per run of the same missing name: one for the lines, one for the texts.
  const std::string& out = capture.text();
  std::size_t hints = 0;
  for (std::size_t at = out.find("not found"); at != std::string::npos;
       at = out.find("not found", at + 1))
    ++hints;
  EXPECT_EQ(hints, 2u);
  s->close();
}

}  // namespace
