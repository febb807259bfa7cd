// Positioning styles and the positioning symbol base: their records in every version and both
// formats, the style dictionary and the styles' travel with copies, the binding of a symbol
// to its style, audit, listing, the defaults without the companion, the paper-millimetre
// helpers, and the drawing of outlines, label and text lines.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "AcDbAuditInfo.h"
#include "AcDbIdMapping.h"
#include "AcGiTextStyle.h"
#include "AcGiTextStyleRecord.h"
#include "AcDbPolyline.h"
#include "AcDbViewport.h"
#include "DxfFile.h"
#include "HostCommandLine.h"
#include "HostDwgItemFiler.h"
#include "HostDxfItemFiler.h"
#include "HostRecordingDraw.h"
#include "PositioningFixture.h"
#include "RecordItems.h"
#include "SheetViewports.h"
#include "trv_viewportscale.h"

namespace {

using recorditems::Bool32;
using recorditems::Chunk;
using recorditems::Flag;
using recorditems::I16;
using recorditems::I32;
using recorditems::Id;
using recorditems::Item;
using recorditems::U32;
using Shape = TRVCPositioningStyle::Shape;

// Suite for the style object itself. The drawing m_db and its style m_Standard come from the base
// fixture.
class PosStyle : public PositioningFixture {};

// The text styles and the linetype are compared with the drawing's current settings, because a new
// style takes them from there and has no fixed ids of its own.
TEST_F(PosStyle, ANewStyleHasTheBuiltInValuesAndTheCompanionMayChangeThem) {
  TRVCPositioningStyle plain;
  EXPECT_EQ(plain.get_ThLabel(), 2.5);
  EXPECT_EQ(plain.get_ThSubLabel(), 2.5);
  EXPECT_EQ(plain.get_ThTextLine(), 2.5);
  EXPECT_EQ(plain.get_ColIndexLabel(), 1);
  EXPECT_EQ(plain.get_ColSymbol(), 1);
  EXPECT_EQ(plain.get_Shape(), TRVCPositioningStyle::kCircle);
  EXPECT_EQ(plain.get_SymbolLineweight(), AcDb::kLnWtByLayer);
  EXPECT_EQ(plain.get_LabelTextStyleId(), m_db->textstyle());
  EXPECT_EQ(plain.get_TextLineTextStyleId(), m_db->textstyle());
  EXPECT_EQ(plain.get_SymbolLinetype(), m_db->celtype());
  // The companion acts on styles constructed while it exists, so a second style is made after it;
  // it starts with a label height of 3.5 in place of 2.5.
  PosCompanion companion;
  TRVCPositioningStyle changed;
  EXPECT_EQ(changed.get_ThLabel(), 3.5);
}

// Shape, lineweight and flag go through the Boolean writer in DXF: whole integers survive.
TEST_F(PosStyle, RoundTripsThroughBothFormatsWithNegativeShapeAndLineweight) {
  // Neighbouring fields get different values, so two fields swapped in the order of writing or
  // reading would be noticed. The hidden rectangle is shape -1 and the text line colour is -3, so
  // a reader that loses the sign fails as well.
  TRVCPositioningStyle style;
  style.put_ThLabel(3.0);
  style.put_ColIndexLabel(5);
  style.put_ThSubLabel(1.8);
  style.put_ColIndexSubLabel(6);
  style.put_Shape(TRVCPositioningStyle::kHiddenRectangle);
  style.put_ThTextLine(2.0);
  style.put_ColTextLine(-3);
  style.put_ColSymbol(7);
  style.put_SymbolLineweight(AcDb::kLnWt050);
  style.put_isActual(1);
  // One check serves both formats. The text style id is compared with that of the source, since
  // its value depends on the drawing.
  auto expectSame = [&](const TRVCPositioningStyle& read) {
    EXPECT_EQ(read.get_ThLabel(), 3.0);
    EXPECT_EQ(read.get_ColIndexLabel(), 5);
    EXPECT_EQ(read.get_ThSubLabel(), 1.8);
    EXPECT_EQ(read.get_ColIndexSubLabel(), 6);
    EXPECT_EQ(read.get_Shape(), TRVCPositioningStyle::kHiddenRectangle);
    EXPECT_EQ(read.get_ThTextLine(), 2.0);
    EXPECT_EQ(read.get_ColTextLine(), -3);
    EXPECT_EQ(read.get_ColSymbol(), 7);
    EXPECT_EQ(read.get_SymbolLineweight(), AcDb::kLnWt050);
    EXPECT_EQ(read.get_isActual(), 1);
    EXPECT_EQ(read.get_LabelTextStyleId(), style.get_LabelTextStyleId());
  };
  HostDwgItemFiler dwg;
  ASSERT_EQ(style.dwgOutFields(&dwg), Acad::eOk);
  dwg.rewind();
  TRVCPositioningStyle fromDwg;
  ASSERT_EQ(fromDwg.dwgInFields(&dwg), Acad::eOk);
  expectSame(fromDwg);
  HostDxfItemFiler dxf;
  ASSERT_EQ(style.dxfOutFields(&dxf), Acad::eOk);
  dxf.rewind();
  TRVCPositioningStyle fromDxf;
  ASSERT_EQ(fromDxf.dxfInFields(&dxf), Acad::eOk);
  expectSame(fromDxf);
}

// Records of each version from item lists: version 1 has the shape as a 32-bit Boolean and
// no end marker, version 2 one signed byte; 0 reads nothing; 3 stays a proxy.
TEST_F(PosStyle, ReadsEachVersionInItsOwnLayout) {
  // Label height and shape show how far the reader got. Version 0 ends with the constructor's 2.5
  // and 0, versions 1 and 2 take 4.0 from the record, and version 3 has a full body that must be
  // left unread, so the values stay at 2.5 and 0.
  const struct {
    Adesk::UInt32 version;
    Acad::ErrorStatus status;
    double label;
    int shape;
  } cases[] = {
      {0, Acad::eOk, 2.5, 0},
      {1, Acad::eOk, 4.0, 7},
      {2, Acad::eOk, 4.0, -1},
      {3, Acad::eMakeMeProxy, 2.5, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.version);
    HostDwgItemFiler filer;
    // A plain AcDbObject writes the part that the style's reader hands to its base class first.
    // Without it the version would be read from the wrong place.
    AcDbObject().dwgOutFields(&filer);
    filer.writeUInt32(c.version);
    // A version 0 record ends after its version number; reading further would run past the end of
    // the filer.
    if (c.version > 0) {
      filer.writeDouble(4.0);
      filer.writeUInt16(2);
      filer.writeDouble(2.0);
      filer.writeUInt16(3);
      // The same field has a different width in the two versions. The 7 shows that version 1 keeps
      // the whole integer and does not reduce it to true or false, and the -1 that version 2 reads
      // its byte as signed.
      if (c.version == 1) filer.writeBoolean(7);
      else filer.writeInt8(-1);
      filer.writeDouble(2.0);
      filer.writeInt16(4);
      // Three text style ids stand in a row, all hard pointers, before the symbol's colour and
      // linetype.
      for (int i = 0; i < 3; ++i) filer.writeHardPointerId(AcDbHardPointerId(m_db->textstyle()));
      filer.writeInt16(5);
      filer.writeHardPointerId(AcDbHardPointerId(m_db->celtype()));
      filer.writeInt32(30);
      filer.writeBoolean(0);
      char reserved = 0;
      filer.writeBChunk({1, &reserved});
      // The marker closes a version 2 record. A version 1 record stops after the chunk, so a
      // reader asking for the marker there would fail.
      if (c.version >= 2) filer.writeInt32(TRVCPositioningStyle::ms_kTestValue);
    }
    filer.rewind();
    TRVCPositioningStyle style;
    EXPECT_EQ(style.dwgInFields(&filer), c.status);
    EXPECT_EQ(style.get_ThLabel(), c.label);
    EXPECT_EQ(style.get_Shape(), c.shape);
  }
  HostDxfItemFiler dxf;
  AcDbObject().dxfOutFields(&dxf);
  // In DXF the version alone is enough for the refusal, so no fields follow it.
  recorditems::writeDxf(dxf, {{100, std::string("TRVCPositioningStyle")}, {90, I32{3}}});
  dxf.rewind();
  TRVCPositioningStyle style;
  EXPECT_EQ(style.dxfInFields(&dxf), Acad::eMakeMeProxy);
}

// The DXF reader goes by position: other group codes read the same; an item of another kind
// is a bad sequence, never a number read as an id.
TEST_F(PosStyle, DxfItemsReadByPositionAndAWrongKindIsRefused) {
  // The codes 91, 41 and 71 take the place of the usual ones, while the kinds are right up to the
  // last item. After shape -1 come the text line's height 2.0 and colour 4, and then a real 1.0
  // stands where the first id belongs.
  const std::vector<recorditems::DxfItem> good = {
      {100, std::string("TRVCPositioningStyle")}, {91, I32{2}}, {41, 3.0}, {71, I16{2}}, {41, 2.0},
      {71, I16{3}}, {71, I16{-1}}, {41, 2.0}, {71, I16{4}}, {41, 1.0}};
  HostDxfItemFiler dxf;
  AcDbObject().dxfOutFields(&dxf);
  recorditems::writeDxf(dxf, good);
  dxf.rewind();
  TRVCPositioningStyle style;
  // The fourth item after the shape should be an id: a real is refused.
  EXPECT_EQ(style.dxfInFields(&dxf), Acad::eBadDxfSequence);
  // Fields are stored as they are read, so a failed read leaves those before the bad item changed:
  // height 3.0 and shape -1 have already arrived.
  EXPECT_EQ(style.get_ThLabel(), 3.0);
  EXPECT_EQ(style.get_Shape(), TRVCPositioningStyle::kHiddenRectangle);
}

// A record without the style's subclass marker (another class's under the style's DXF name)
// is refused, so that the drawing keeps it as a proxy instead of a default style.
TEST_F(PosStyle, ADxfRecordWithoutItsSubclassMarkerIsRefused) {
  HostDxfItemFiler dxf;
  AcDbObject().dxfOutFields(&dxf);
  // The 9.0 stands where a label height could be taken from. The height still being 2.5 afterwards
  // proves that nothing behind the foreign marker was read.
  recorditems::writeDxf(dxf, {{100, std::string("TRV_CPosSymbol")}, {90, I32{1}}, {40, 9.0}});
  dxf.rewind();
  TRVCPositioningStyle style;
  EXPECT_EQ(style.dxfInFields(&dxf), Acad::eBadDxfSequence);
  EXPECT_EQ(style.get_ThLabel(), 2.5);

  // In a drawing the record is named and kept whole as a proxy, and written back as it came.
  {
    // 7.25 is an unusual height that can be found again in the text at the end. The block closes
    // the style before the drawing is written.
    Opened<TRVCPositioningStyle> standard(m_Standard, AcDb::kForWrite);
    standard->put_ThLabel(7.25);
  }
  std::string text, error;
  ASSERT_TRUE(writeDxfText(*m_db, text, error)) << error;
  std::istringstream lines(text);
  std::string renamed, line, previous;
  while (std::getline(lines, line)) {
    // The subclass marker's value follows the group code 100.
    const std::size_t first = previous.find_first_not_of(' ');
    // True if the previous line is the group code 100, with leading blanks and a trailing carriage
    // return allowed. The second condition rules out longer codes: 1000 also begins with 100, but
    // a 0 is left after the third character.
    const bool marker = first != std::string::npos && previous.compare(first, 3, "100") == 0 &&
                        previous.find_first_not_of(" \r", first + 3) == std::string::npos;
    // The class name can also stand under other group codes, and there it must stay, or the record
    // would no longer be taken for a style. Replacing just the name keeps a carriage return at the
    // end of the line.
    if (marker && line.find("TRVCPositioningStyle") == 0)
      line.replace(0, std::string("TRVCPositioningStyle").size(), "TRV_CPosSymbol");
    // getline drops the line feed, so it is put back.
    renamed += line + "\n";
    previous = line;
  }
  // If no marker was replaced, the checks below would look at an ordinary style.
  ASSERT_NE(renamed, text);
  HostReadReport report;
  std::unique_ptr<AcDbDatabase> read = readDxfText(renamed, report);
  ASSERT_NE(read, nullptr);
  // The report must name the record that was refused, so that the loss is not silent.
  EXPECT_NE(report.text().find("TRVCPositioningStyle"), std::string::npos) << report.text();
  AcDbObjectId dictId;
  ASSERT_EQ(getPositioningDictionary(read.get(), dictId), Acad::eOk);
  AcDbObjectId kept;
  {
    Opened<AcDbDictionary> dict(dictId, AcDb::kForRead);
    // The dictionary entry has to survive: symbols refer to the style by id, and "Standard" must
    // still lead to an object.
    ASSERT_EQ(dict->getAt("Standard", kept), Acad::eOk);
  }
  // The object is reached through its id without being opened, because all that is asked is
  // whether it is a proxy.
  EXPECT_TRUE(kept.hostObject()->isAProxy());
  std::string again;
  // Writing the second drawing shows that the proxy holds the whole record: both the foreign
  // marker and the height 7.25 come out again.
  ASSERT_TRUE(writeDxfText(*read, again, error)) << error;
  EXPECT_NE(again.find("TRV_CPosSymbol"), std::string::npos);
  EXPECT_NE(again.find("7.25"), std::string::npos);
}

// A style does not store its name; it is found by looking up the style's entry in the positioning
// dictionary.
TEST_F(PosStyle, ItsNameIsItsKeyAndEmptyWithoutTheDictionary) {
  const AcDbObjectId other = addStyle(m_db, "Decke");
  EXPECT_EQ(Opened<TRVCPositioningStyle>(other, AcDb::kForRead)->getStyleName(), CString("Decke"));
  EXPECT_EQ(Opened<TRVCPositioningStyle>(m_Standard, AcDb::kForRead)->getStyleName(), CString("Standard"));
  EXPECT_EQ(GetDefaultPOSIName(), CString("Standard"));
  AcDbDatabase bare;
  auto* loose = new TRVCPositioningStyle();
  {
    // The style is filed under "X" in the named objects dictionary of a drawing that has no
    // positioning dictionary. Its name must be empty and not "X", so the search does not take just
    // any dictionary that holds the style.
    Opened<AcDbDictionary> named(bare.namedObjectsDictionaryId(), AcDb::kForWrite);
    AcDbObjectId id;
    ASSERT_EQ(named->setAt("X", loose, id), Acad::eOk);
  }
  EXPECT_EQ(loose->getStyleName(), CString());
  // setAt hands the style to the drawing but leaves it open, so it has to be closed before the
  // drawing goes away.
  loose->close();
}

// Copies into another drawing use its style of the same name; a style it lacks goes along.
TEST_F(PosStyle, CopiesIntoAnotherDrawingTakeItsStyleOfTheSameNameOrBringTheirOwn) {
  // The source has both styles, and the target has a "Standard" of its own with another shape and
  // no "Decke". One copy thus meets an existing name and the other a missing one.
  const AcDbObjectId decke = addStyle(m_db, "Decke", TRVCPositioningStyle::kSquare);
  const AcDbObjectId withStandard = addSymbol(new TRV_CPosSymbol(), "1");
  const AcDbObjectId withDecke = addSymbol(new TRV_CPosSymbol(), "2", decke);
  AcDbDatabase other;
  const AcDbObjectId otherStandard = addStyle(&other, "Standard", TRVCPositioningStyle::kHexagon);
  AcDbIdMapping map;
  AcDbObjectIdArray ids;
  ids.append(withStandard);
  ids.append(withDecke);
  // Both symbols go in one call, so one map answers for both. kDrcIgnore keeps the target's entry
  // where a name exists twice.
  ASSERT_EQ(m_db->wblockCloneObjects(ids, other.modelSpaceId(), map, AcDb::kDrcIgnore), Acad::eOk);
  (void)otherStandard;
  // The pair is filled with its key, and compute() looks up the clone's id and puts it into the
  // value.
  AcDbIdPair pair(withStandard, AcDbObjectId::kNull, false);
  ASSERT_TRUE(map.compute(pair));
  EXPECT_EQ(Opened<TRV_CPosSymbol>(pair.value(), AcDb::kForRead)->get_PosDictId(), otherStandard);
  AcDbIdPair second(withDecke, AcDbObjectId::kNull, false);
  ASSERT_TRUE(map.compute(second));
  // The id must belong to the target drawing. One still pointing into the source would dangle as
  // soon as that drawing is closed.
  const AcDbObjectId copied = Opened<TRV_CPosSymbol>(second.value(), AcDb::kForRead)->get_PosDictId();
  EXPECT_EQ(copied.database(), &other);
  EXPECT_EQ(Opened<TRVCPositioningStyle>(copied, AcDb::kForRead)->getStyleName(), CString("Decke"));
}

// Suite for the symbol base class: its records, audit, listing and the scale helpers. What it
// draws is tested in PosSymbolDrawing.
class PosSymbol : public PositioningFixture {};

// The label height is 0 at first because it is a copy of the style's value, and no style is bound
// yet.
TEST_F(PosSymbol, ANewSymbolWithoutTheCompanionHasNoGripsAndExplodesToNothing) {
  TRV_CPosSymbol symbol;
  EXPECT_EQ(symbol.get_mmScale(), 1.0);
  EXPECT_EQ(symbol.getbCorrectText(), 1);
  EXPECT_EQ(symbol.get_ThLabel(), 0.0);
  AcDbGripDataPtrArray grips;
  EXPECT_EQ(symbol.getGripPoints(grips, 1.0, 1, AcGeVector3d::kZAxis, 0), Acad::eOk);
  EXPECT_EQ(grips.length(), 0);
  AcGePoint3dArray stretch;
  EXPECT_EQ(symbol.getStretchPoints(stretch), Acad::eOk);
  EXPECT_EQ(stretch.length(), 0);
  AcDbVoidPtrArray exploded;
  EXPECT_EQ(symbol.explode(exploded), Acad::eNotImplementedYet);
  EXPECT_EQ(exploded.length(), 0);

  // The symbol is the one from above, not a new one, so the companion takes effect on existing
  // objects too.
  PosCompanion companion;
  EXPECT_EQ(symbol.getStretchPoints(stretch), Acad::eOk);
  EXPECT_EQ(stretch.length(), 1);
  EXPECT_EQ(symbol.getGripPoints(grips, 1.0, 1, AcGeVector3d::kZAxis, 0), Acad::eOk);
  EXPECT_EQ(grips.length(), 1);
  // The grip data were allocated for the caller, who has to delete them.
  for (AcDbGripData* grip : grips) delete grip;
}

// The direction is given with length 2 and must come back as the unit vector (0, 1, 0). In the
// second text line, backslash and n are two ordinary characters; the record keeps them as they
// are, and the split happens when drawing.
TEST_F(PosSymbol, RoundTripsThroughBothFormatsAndCopiesItsStyleOnReading) {
  auto* made = new TRV_CPosSymbol();
  made->put_Normal(AcGeVector3d(0, 0, 1));
  made->put_Position(AcGePoint3d(10, 20, 0));
  made->put_Xdir(AcGeVector3d(0, 2, 0));
  made->put_strSubLabel("a");
  made->put_strTxtTop("top");
  made->put_strTxtDown("A\\nB");
  made->put_vecLabel(AcGeVector3d(1, 0, 0));
  made->put_vecTxtDown(AcGeVector3d(0, -1, 0));
  made->setbCorrectText(0);
  const AcDbObjectId id = addSymbol(made, "P7");
  Opened<TRV_CPosSymbol> symbol(id, AcDb::kForRead);
  auto expectSame = [&](const TRV_CPosSymbol& read) {
    EXPECT_EQ(read.get_Position(), AcGePoint3d(10, 20, 0));
    EXPECT_EQ(read.get_Xdir(), AcGeVector3d(0, 1, 0));
    EXPECT_EQ(read.get_strLabel(), CString("P7"));
    EXPECT_EQ(read.get_strSubLabel(), CString("a"));
    EXPECT_EQ(read.get_strTxtTop(), CString("top"));
    EXPECT_EQ(read.get_strTxtDown(), CString("A\\nB"));
    EXPECT_EQ(read.get_vecLabel(), AcGeVector3d(1, 0, 0));
    EXPECT_EQ(read.get_vecTxtDown(), AcGeVector3d(0, -1, 0));
    EXPECT_EQ(read.getbCorrectText(), 0);
    EXPECT_EQ(read.get_PosDictId(), m_Standard);
    EXPECT_EQ(read.get_ThLabel(), 2.5);  // copied from the style while reading
  };
  HostDwgItemFiler dwg;
  ASSERT_EQ(symbol->dwgOutFields(&dwg), Acad::eOk);
  dwg.rewind();
  TRV_CPosSymbol fromDwg;
  ASSERT_EQ(fromDwg.dwgInFields(&dwg), Acad::eOk);
  expectSame(fromDwg);
  HostDxfItemFiler dxf;
  ASSERT_EQ(symbol->dxfOutFields(&dxf), Acad::eOk);
  dxf.rewind();
  TRV_CPosSymbol fromDxf;
  ASSERT_EQ(fromDxf.dxfInFields(&dxf), Acad::eOk);
  expectSame(fromDxf);
}

// Version 0 keeps the constructor's values, 2 stays a proxy, a DXF record without its version
// group fails with the reader's message, a one-byte flag chunk leaves the flag 0.
TEST_F(PosSymbol, OlderNewerAndDamagedRecords) {
  {
    // After the version nothing follows, so the flag can keep its 1 only if the reader stops
    // there.
    HostDwgItemFiler filer;
    // The qualified call on a temporary symbol writes the entity part alone; the symbol's own part
    // is added by hand.
    TRV_CPosSymbol().AcDbEntity::dwgOutFields(&filer);
    filer.writeUInt32(0);
    filer.rewind();
    TRV_CPosSymbol symbol;
    EXPECT_EQ(symbol.dwgInFields(&filer), Acad::eOk);
    EXPECT_EQ(symbol.getbCorrectText(), 1);
  }
  {
    HostDwgItemFiler filer;
    TRV_CPosSymbol().AcDbEntity::dwgOutFields(&filer);
    filer.writeUInt32(2);
    filer.rewind();
    TRV_CPosSymbol symbol;
    EXPECT_EQ(symbol.dwgInFields(&filer), Acad::eMakeMeProxy);
  }
  {
    HostDwgItemFiler filer;
    TRV_CPosSymbol().AcDbEntity::dwgOutFields(&filer);
    // The order is that of a version 1 record: style, normal, position, direction, four texts,
    // four vectors and the flag chunk. An item in another place would shift all the following
    // ones.
    filer.writeUInt32(1);
    filer.writeHardPointerId(AcDbHardPointerId(m_Standard));
    filer.writeVector3d(AcGeVector3d::kZAxis);
    filer.writePoint3d(AcGePoint3d(1, 1, 0));
    filer.writeVector3d(AcGeVector3d::kXAxis);
    for (int i = 0; i < 4; ++i) filer.writeString("");
    for (int i = 0; i < 4; ++i) filer.writeVector3d(AcGeVector3d::kIdentity);
    char one = 1;
    // The single byte is 1 and the flag is still 0, so a chunk that is too short is not used in
    // part. The constructor's 1 does not survive either.
    filer.writeBChunk({1, &one});
    filer.rewind();
    TRV_CPosSymbol symbol;
    EXPECT_EQ(symbol.dwgInFields(&filer), Acad::eOk);
    EXPECT_EQ(symbol.getbCorrectText(), 0);
  }
  // Unlike the style's reader, which accepts 91 in place of 90, this one checks the group code of
  // the version.
  for (const int firstCode : {91, 70}) {
    SCOPED_TRACE(firstCode);
    HostDxfItemFiler dxf;
    TRV_CPosSymbol().AcDbEntity::dxfOutFields(&dxf);
    recorditems::writeDxf(dxf, {{100, std::string("TRV_CPosSymbol")}, {firstCode, I32{1}}});
    dxf.rewind();
    TRV_CPosSymbol symbol;
    EXPECT_EQ(symbol.dxfInFields(&dxf), Acad::eInvalidDxfCode);
    // The text is compared as a whole, including the line feed at its start.
    EXPECT_EQ(std::string(dxf.errorMessage()), "\nError: expected group code 90 (version #)");
  }
  HostDxfItemFiler dxf;
  TRV_CPosSymbol().AcDbEntity::dxfOutFields(&dxf);
  recorditems::writeDxf(dxf, {{100, std::string("TRV_CPosSymbol")}, {90, I32{2}}});
  dxf.rewind();
  TRV_CPosSymbol symbol;
  EXPECT_EQ(symbol.dxfInFields(&dxf), Acad::eMakeMeProxy);
}

TEST_F(PosSymbol, AuditBindsStandardAlwaysAndResetsABadShapeOnlyWhenFixing) {
  // An audit that does not fix opens its objects for read: the binding is made all the same,
  // and the object is left open as it came.
  const struct {
    // A symbol opened for read must be bound as well as one opened for write, and the mode after
    // the audit must equal the mode before.
    bool fix;
    AcDb::OpenMode mode;
  } opens[] = {{false, AcDb::kForRead}, {false, AcDb::kForWrite}, {true, AcDb::kForWrite}};
  for (const auto& open : opens) {
    SCOPED_TRACE(std::to_string(open.fix) + " " + std::to_string(open.mode));
    auto* made = new TRV_CPosSymbol();
    made->put_strLabel("1");
    // appendEntityId is used here in place of addSymbol because the symbol must enter the drawing
    // without a style.
    const AcDbObjectId id = testsupport::appendEntityId(m_db->modelSpaceId(), made);
    Opened<TRV_CPosSymbol> symbol(id, open.mode);
    AcDbAuditInfo info(open.fix);
    EXPECT_EQ(symbol->audit(&info), Acad::eOk);
    EXPECT_EQ(symbol->get_PosDictId(), m_Standard);
    EXPECT_EQ(symbol->get_ThLabel(), 2.5);
    EXPECT_EQ(info.numErrors(), 1);
    // The binding counts as fixed even if the audit was not asked to fix, because it is carried
    // out in either case.
    EXPECT_EQ(info.numFixes(), 1);
    EXPECT_EQ(symbol->isWriteEnabled(), open.mode == AcDb::kForWrite);
  }
  // The shapes run from -1 to 10, so 11 is the first value above the range. The cast gets it past
  // the enumeration's type.
  const AcDbObjectId bad = addStyle(m_db, "Bad", static_cast<Shape>(11));
  for (const bool fix : {false, true}) {
    SCOPED_TRACE(fix);
    const AcDbObjectId id = addSymbol(new TRV_CPosSymbol(), "1", bad);
    Opened<TRV_CPosSymbol> symbol(id, AcDb::kForWrite);
    AcDbAuditInfo info(fix);
    symbol->audit(&info);
    EXPECT_EQ(info.numErrors(), 1);
    // What is checked is the symbol's copy of the shape. With fixing on, it becomes a circle;
    // without, the 11 is reported and left.
    EXPECT_EQ(symbol->get_Shape(), fix ? TRVCPositioningStyle::kCircle : 11);
  }
}

TEST_F(PosSymbol, ListShowsStyleLabelTextLinesAndTheLinePoints) {
  auto* made = new TRV_CPosSymbol();
  made->put_strTxtTop("oben");
  const AcDbObjectId id = addSymbol(made, "P3");
  host::CommandLineCapture printed;
  // The capture above must already exist, as list() writes to the command line. A plain symbol has
  // no line, so its start point is printed as zeros.
  Opened<TRV_CPosSymbol>(id, AcDb::kForRead)->list();
  const std::string& text = printed.text();
  EXPECT_NE(text.find("\nPositionstil    : Standard\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Position        : P3\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Text Zeile 1    : oben\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Startpunkt      : X = 0.000000, Y = 0.000000, Z = 0.000000\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Endpunkt    "), std::string::npos) << text;
}

// ---- paper millimetres ----

TEST_F(PosSymbol, PaperMillimetresFollowDrawingScaleAndViewportScale) {
  // A null viewport id leaves the drawing scale as the only factor, so scale 50 gives 50 units for
  // a paper millimetre.
  EXPECT_DOUBLE_EQ(getmmScale(m_db, AcDbObjectId::kNull), 1.0);
  trv_setDwgScaleToSetup(50.0, m_db);
  EXPECT_DOUBLE_EQ(getmmScale(m_db, AcDbObjectId::kNull), 50.0);
  // The drawing scale goes back to 1, so that the next result comes from the viewport alone: 1 /
  // 0.02 = 50.
  trv_setDwgScaleToSetup(1.0, m_db);
  AcDbViewport* floating = testsupport::addScaledSheetViewport(m_db, 0.02);
  EXPECT_DOUBLE_EQ(getmmScale(m_db, floating->objectId()), 50.0);
  EXPECT_EQ(getCurViewportObjectIdDBX(), AcDbObjectId::kNull);
  // In the model tab no floating viewport applies, so the correction is 1 although the drawing has
  // one.
  m_db->setTilemode(Adesk::kTrue);
  HostRecordingViewportDraw draw;
  EXPECT_EQ(trv_GetViewPortTBCorrection(&draw), 1.0);
}

// A drawing scale of 0 or a viewport id that names no viewport gives the neutral correction.
TEST_F(PosSymbol, TextBlockCorrectionIsNeutralForAZeroScaleOrANonViewport) {
  AcDbViewport* floating = testsupport::addScaledSheetViewport(m_db, 0.5);
  PosCompanion companion;
  // The companion names the current viewport here, which is why the helper can be called with a
  // null draw context.
  companion.viewport = floating->objectId();
  trv_setDwgScaleToSetup(2.0, m_db);
  // 1000 / (0.5 * 2.0) = 1000. This shows that the viewport is really used, so the 1.0 in the
  // cases below cannot come from it being ignored.
  EXPECT_DOUBLE_EQ(trv_GetViewPortTBCorrection(nullptr), 1000.0 / (0.5 * 2.0));
  struct {
    double drawingScale;
    bool viewport;
  } cases[] = {{0.0, true}, {2.0, false}};
  for (const auto& c : cases) {
    trv_setDwgScaleToSetup(c.drawingScale, m_db);
    companion.viewport = c.viewport ? floating->objectId() : m_Standard;
    EXPECT_EQ(trv_GetViewPortTBCorrection(nullptr), 1.0);
  }
}

// ---- drawing ----

class PosSymbolDrawing : public PositioningFixture {
 protected:
  // The symbol is opened for read, as drawing must not need write access. Each call has its own
  // recorder, so records of earlier symbols do not mix in.
  std::vector<HostDrawRecord> drawn(AcDbObjectId id) {
    Opened<TRV_CPosSymbol> symbol(id, AcDb::kForRead);
    HostRecordingViewportDraw draw;
    symbol->viewportDraw(&draw);
    return draw.records();
  }
  // The order of drawing is kept; the tests rely on it when they expect the label before the text
  // lines.
  static std::vector<HostDrawRecord> ofKind(const std::vector<HostDrawRecord>& records, HostDrawPrimitive kind) {
    std::vector<HostDrawRecord> found;
    for (const HostDrawRecord& r : records)
      if (r.kind == kind) found.push_back(r);
    return found;
  }
};

// Each shape's outline: a circle, or a closed polyline of its corner count; -1 is built but
// not drawn. The label is drawn for every shape.
TEST_F(PosSymbolDrawing, EachShapeBuildsAndDrawsItsOutline) {
  const struct {
    int shape;
    int vertices;  // 0: a circle
    bool drawn;
  } cases[] = {{-1, 4, false}, {0, 0, true}, {1, 4, true}, {2, 4, true}, {3, 4, true}, {4, 3, true},
               {5, 3, true},   {6, 4, true}, {7, 5, true}, {8, 6, true}, {9, 8, true}, {10, 10, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shape);
    // Adding 1 to the shape gives names from "S0" to "S11", so that every case has a dictionary
    // entry of its own and no name contains a minus sign.
    const AcDbObjectId style = addStyle(m_db, ("S" + std::to_string(c.shape + 1)).c_str(), static_cast<Shape>(c.shape));
    const AcDbObjectId id = addSymbol(new TRV_CPosSymbol(), "7", style);
    const std::vector<HostDrawRecord> records = drawn(id);
    ASSERT_EQ(ofKind(records, HostDrawPrimitive::kText).size(), 1u);
    EXPECT_EQ(ofKind(records, HostDrawPrimitive::kText)[0].text, "7");
    EXPECT_EQ(ofKind(records, HostDrawPrimitive::kCircle).size(), c.vertices == 0 ? 1u : 0u);
    // An outline may reach the recorder as polylines or as arcs, so either kind counts as drawn.
    const bool polylines = !ofKind(records, HostDrawPrimitive::kPolyline).empty() ||
                           !ofKind(records, HostDrawPrimitive::kCircularArc).empty();
    EXPECT_EQ(polylines, c.drawn && c.vertices > 0);
    Opened<TRV_CPosSymbol> symbol(id, AcDb::kForRead);
    double rad = 0, width = 0, height = 0, angle = 0;
    symbol->getRadWidthHeight(rad, width, height, angle);
    AcDbEntity* outline = nullptr;
    symbol->getSymbEnt(AcGePoint3d::kOrigin, angle, rad, width, height, outline);
    // getSymbEnt creates the outline for the caller. It is taken over at once, so that a failing
    // assertion, which leaves the test early, does not leak it.
    std::unique_ptr<AcDbEntity> owned(outline);
    if (c.vertices > 0) {
      auto* polyline = AcDbPolyline::cast(outline);
      ASSERT_NE(polyline, nullptr);
      EXPECT_EQ(static_cast<int>(polyline->numVerts()), c.vertices);
      // The polyline is closed by its flag and not by repeating the first point, so the vertex
      // count equals the number of corners.
      EXPECT_TRUE(polyline->isClosed());
    }
  }
}

// The outline never shrinks below three capitals; rad is half the larger extent plus 1 mm;
// triangles and polygons give rad their own measure.
TEST_F(PosSymbolDrawing, LabelMeasureAndRadii) {
  // "1" is narrower than three capitals and "ABC" is no wider, so both get the same width; "ABCDE"
  // exceeds it and widens the outline.
  const AcDbObjectId one = addSymbol(new TRV_CPosSymbol(), "1");
  const AcDbObjectId three = addSymbol(new TRV_CPosSymbol(), "ABC");
  const AcDbObjectId five = addSymbol(new TRV_CPosSymbol(), "ABCDE");
  double r1 = 0, w1 = 0, h1 = 0, a = 0, r3 = 0, w3 = 0, h3 = 0, r5 = 0, w5 = 0, h5 = 0;
  Opened<TRV_CPosSymbol>(one, AcDb::kForRead)->getRadWidthHeight(r1, w1, h1, a);
  Opened<TRV_CPosSymbol>(three, AcDb::kForRead)->getRadWidthHeight(r3, w3, h3, a);
  Opened<TRV_CPosSymbol>(five, AcDb::kForRead)->getRadWidthHeight(r5, w5, h5, a);
  EXPECT_EQ(w1, w3);
  EXPECT_GT(w5, w3);
  AcGiTextStyle style;
  fromAcDbTextStyle(style, "");
  style.setTextSize(2.5);
  const AcGePoint2d hhh = style.extents("HHH", Adesk::kFalse, -1, Adesk::kFalse);
  // The measure is taken from "HHH" at the label height 2.5. The 1.0 is one paper millimetre at
  // scale 1.
  EXPECT_DOUBLE_EQ(r1, std::max(hhh.x, hhh.y) / 2 + 1.0);
  Opened<TRV_CPosSymbol> symbol(one, AcDb::kForRead);
  // For a width of 10 the expected radii are about 9.53 for the triangle, 6 for the hexagon and
  // 7.27 for the pentagon.
  for (const auto& [shape, expected] :
       {std::pair{Shape::kTriangleUp, std::sqrt(3.0) * 1.1 * w1 / 2}, std::pair{Shape::kHexagon, 0.6 * w1},
        std::pair{Shape::kPentagon, std::sqrt(5 - 2 * std::sqrt(5.0)) * w1}}) {
    SCOPED_TRACE(shape);
    const AcDbObjectId shapeStyle = addStyle(m_db, ("R" + std::to_string(shape)).c_str(), shape);
    const AcDbObjectId id = addSymbol(new TRV_CPosSymbol(), "1", shapeStyle);
    Opened<TRV_CPosSymbol> shaped(id, AcDb::kForRead);
    // The radius goes in and comes back changed. It starts at the circle's value, so a shape that
    // leaves it alone would be noticed, and each pass begins with fresh copies.
    double rad = r1, width = w1;
    AcDbEntity* outline = nullptr;
    shaped->getSymbEnt(AcGePoint3d::kOrigin, 0.0, rad, width, h1, outline);
    delete outline;
    EXPECT_DOUBLE_EQ(rad, expected);
  }
}

// A label pointing left reads from left to right when turning is on, as given when it is off.
TEST_F(PosSymbolDrawing, UpsideDownLabelsTurnOnlyWithTheCorrection) {
  for (const int correct : {1, 0}) {
    SCOPED_TRACE(correct);
    auto* made = new TRV_CPosSymbol();
    made->put_Xdir(AcGeVector3d(-1, 0, 0));
    made->setbCorrectText(correct);
    const AcDbObjectId id = addSymbol(made, "12");
    const std::vector<HostDrawRecord> texts = ofKind(drawn(id), HostDrawPrimitive::kText);
    ASSERT_EQ(texts.size(), 1u);
    // The label is given as pointing along -X. With the correction on it must be drawn along +X,
    // with it off along -X.
    EXPECT_TRUE(texts[0].direction.isEqualTo(AcGeVector3d(correct ? 1 : -1, 0, 0))) << texts[0].direction.x;
  }
}

// Text line 2 splits at backslash-n, but not at its first character.
TEST_F(PosSymbolDrawing, TextLinesAndTheSplitOfTheSecond) {
  // The label "7" comes first in each row. In the last row the second text line is set but the
  // first is empty, and then neither is drawn.
  const struct {
    const char* top;
    const char* down;
    std::vector<std::string> lines;
  } cases[] = {
      {"T", "A\\nB", {"7", "T", "A", "B"}},
      {"T", "\\nB", {"7", "T", "\\nB"}},
      {"T", "", {"7", "T"}},
      {"", "A", {"7"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.down);
    auto* made = new TRV_CPosSymbol();
    made->put_strTxtTop(c.top);
    made->put_strTxtDown(c.down);
    const AcDbObjectId id = addSymbol(made, "7");
    std::vector<std::string> texts;
    for (const HostDrawRecord& r : ofKind(drawn(id), HostDrawPrimitive::kText)) texts.push_back(r.text);
    // Comparing the whole list checks the order of drawing along with the texts.
    EXPECT_EQ(texts, c.lines);
  }
}

}  // namespace
