// The mesh style: its class registration and defaults, its DWG and DXF records at the
// current version, every older version gate (records built from item lists), the values
// old versions get instead of reading, damaged and unreadable records, copying, and the
// liveness that mesh fields test.
#include "TRV_CMeshStyle.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <initializer_list>
#include <string>
#include <variant>
#include <vector>

#include "AcDbDatabase.h"
#include "AcDbDictionary.h"
#include "AcDbSymbolTableRecord.h"
#include "AcDbHostApplicationServices.h"
#include "AcRxClass.h"
#include "ClassRegistration.h"
#include "HostCommandLine.h"
#include "HostDwgItemFiler.h"
#include "HostDxfItemFiler.h"
#include "HostMessageBoxes.h"
#include "RecordItems.h"
#include "RecordingReinforcement.h"
#include "StyleRecordFixture.h"
#include "TRV_CAcMeshField.h"
#include "TRV_CBarMark.h"
#include "TRV_CRcBMView.h"
#include "TRV_CMeshPlaced.h"
#include "TRV_CMeshRow.h"
#include "TRV_CPM.h"
#include "WinLocale.h"
#include "trv_meshfunctions.h"
#include "trv_meshstyles.h"
#include "trv_recordframe.h"

namespace {

using recorditems::Bool32;
using recorditems::Chunk;
using recorditems::Flag;
using recorditems::I16;
using recorditems::I32;
using recorditems::Item;
using recorditems::kBoth;
using recorditems::kDxfOnly;
using recorditems::writeObjectItems;

// ---- a stored record of version v, every value away from the defaults ----

constexpr int kCurrent = 807;
constexpr I32 kMarker = 12345663;

// Line and text kinds that a record of version v carries (the others get fixed values).
bool lineFiled(int k, int v) {
  if (v < 600 && (k == 4 || k == 5)) return false;
  if (v < 700 && (k == 6 || k == 7 || k == 12 || k == 20 || k == 24)) return false;
  if (v < 711 && k == 21) return false;
  return true;
}
bool textFiled(int k, int v) {
  // Here a version 22 record lacks texts 7, 21, 28 and 29, which leaves 31 of 35.
  if (v < 30 && k == 21) return false;
  if (v < 600 && k == 7) return false;
  if (v < 700 && (k == 28 || k == 29)) return false;
  return true;
}

// Lap precision 0; bytes 4..19 the dimension text of records before 800.
std::string lapBlock() {
  std::string bytes(20, '\0');
  // Copies four characters without the terminator; the zero bytes already in the string end the
  // text.
  std::memcpy(&bytes[4], "OLD=", 4);
  return bytes;
}

std::vector<Item> storedRecord(int v, int arrangements = 3) {
  // One list serves both forms. The subclass marker is for DXF alone, and so is the angle up to
  // version 25, because DWG records that old have none.
  std::vector<Item> items{{100, std::string("TRV_CMeshStyle"), kDxfOnly},
                          {90, I32(v)},
                          {90, kMarker},
                          {1, std::string("T__MINE")},
                          {40, 0.25, v > 25 ? kBoth : kDxfOnly}};
  for (int k = 0; k < 25; ++k) {
    if (!lineFiled(k, v)) continue;
    items.push_back({1, std::string("Continuous")});
    items.push_back({70, I16(100 + k)});
    items.push_back({40, 1.5 + k});
    if (v >= 200) items.push_back({70, I16(13 + k)});
  }
  for (int k = 0; k < 35; ++k) {
    if (!textFiled(k, v)) continue;
    items.push_back({1, std::string("Standard")});
    items.push_back({40, 2.0 + k});
    items.push_back({70, I16(200 + k)});
    items.push_back({40, 0.5 + k});
    // Texts get their weight from version 401 on, lines already from 200, so a version 400 record
    // has weights on its lines alone.
    if (v >= 401) items.push_back({70, I16(50)});
  }
  items.push_back({70, I16(4)});                                // frame form
  // Has no place in the current style but must still be consumed; a reader that left it would take
  // the 9 for the next value.
  if (v < 200) items.push_back({70, I16(9)});                   // dropped
  if (v > 30) items.push_back({70, Flag{1}});                   // size adjust
  if (v >= 801) items.push_back({70, Flag{1}});                 // count at label
  // Filed from 115 to 599 and then no longer, so this gate closes as well as opens.
  if (v >= 115 && v < 600) items.push_back({70, Flag{1}});      // dropped
  items.push_back({70, Flag{1}});                               // axis
  items.push_back({70, Flag{1}});                               // actual
  if (v >= 700) items.push_back({70, I16(2)});                  // intersection mode
  if (v >= 300) {
    items.push_back({70, I16(arrangements)});
    for (int i = 0; i < arrangements; ++i) {
      items.push_back({70, Bool32{i % 2}});
      // Arrangement i has the vectors (i, j, 1), which name both indices. Below version 400 the
      // fifth is not stored.
      for (int j = 0; j < (v >= 400 ? 5 : 4); ++j) items.push_back({210, AcGeVector3d(i, j, 1.0)});
      items.push_back({40, 10.0 + i});
    }
  }
  if (v >= 700) {
    items.push_back({40, 0.3});
    items.push_back({40, 0.07});
    items.push_back({70, I16(1)});
    items.push_back({1, std::string("dbr")});
  }
  if (v >= 708)
    for (const char* text : {"Ov", "Di", "Al", "Ac"}) items.push_back({1, std::string(text)});
  if (v >= 803)
    for (const char* text : {"-S", "-ST", "bend!"}) items.push_back({1, std::string(text)});
  if (v >= 800) items.push_back({1, std::string("L x B =")});
  // The block is filed from version 100 on and still by the current version, although from 800 the
  // dimension text has an item of its own.
  if (v >= 100) items.push_back({310, Chunk{lapBlock()}});
  items.push_back({90, kMarker});
  return items;
}

// What a new style reads from storedRecord(v).
void expectReadAs(const TRV_CMeshStyle& s, int v, bool viaDxf) {
  // Used for values that an old record lacks and that simply stay as in a new style.
  const TRV_CMeshStyle fresh;
  EXPECT_STREQ(s.getLayer(), "T__MINE");
  EXPECT_EQ(s.getTiltAngle(), v > 25 || viaDxf ? 0.25 : 0.0);
  for (int k = 0; k < 25; ++k) {
    SCOPED_TRACE("line " + std::to_string(k));
    const TRV_CStyleLine& line = s.getMSLine(k);
    if (lineFiled(k, v)) {
      EXPECT_STREQ(line.m_Linetype, "Continuous");
      EXPECT_EQ(line.m_Color, k == 10 && v < 711 ? 218 : 100 + k);
      EXPECT_EQ(line.m_Length, k == 15 && v < 400 ? (1.5 + k) / 10.0 : 1.5 + k);
      // Records without weights give -3. Filed ones come back as they are, without being matched
      // to a list of permitted weights.
      EXPECT_EQ(line.m_LineWeight, v >= 200 ? 13 + k : -3);
      continue;
    }
    // Lines missing from the record get values fixed by kind and not simply the defaults of a new
    // style.
    switch (k) {
      case 4: case 5: case 20: case 24:
        EXPECT_STREQ(line.m_Linetype, "AUSGEZOGEN");
        EXPECT_EQ(line.m_Color, k == 20 || k == 24 ? 1 : 2);
        EXPECT_EQ(line.m_Length, k == 5 ? 0.1 : k == 24 ? 0.05 : fresh.getMSLine(k).m_Length);
        break;
      case 6: case 7: case 12:  // copies of line 0 or 8
        EXPECT_STREQ(line.m_Linetype, k == 7 ? "Continuous" : "DASHED");
        EXPECT_EQ(line.m_Color, k == 12 ? 108 : 100);
        break;
      case 21:
        EXPECT_STREQ(line.m_Linetype, fresh.getMSLine(21).m_Linetype);
        EXPECT_EQ(line.m_Color, 2);
        break;
      default:
        // Reached if lineFiled leaves out a line that has no expectation here, so a new gate
        // cannot go untested.
        ADD_FAILURE();
    }
  }
  for (int k = 0; k < 35; ++k) {
    SCOPED_TRACE("text " + std::to_string(k));
    const TRV_CStyleText& text = s.getMSText(k);
    if (textFiled(k, v)) {
      EXPECT_STREQ(text.m_Textstyle, "Standard");
      EXPECT_EQ(text.m_Color, 200 + k);
      EXPECT_EQ(text.m_Height, 2.0 + k);
      EXPECT_EQ(text.m_Factor, 0.5 + k);
      EXPECT_EQ(text.m_LineWeight, v >= 401 ? 50 : -3);
    } else {
      EXPECT_STREQ(text.m_Textstyle, "SIMPLEX7");
      if (k == 28 || k == 29) {
        // The numbers equal what the record files elsewhere: 227 is the colour of text 27 (200 +
        // 27) and 24.0 the height of text 22 (2.0 + 22). The heights expected are 12.0 for text 28
        // and about 8.73 for text 29.
        EXPECT_EQ(text.m_Color, 227);
        EXPECT_EQ(text.m_Height, 24.0 / (k == 28 ? 2.0 : 2.75));
      } else {
        EXPECT_EQ(text.m_Color, 1);
        EXPECT_EQ(text.m_Height, 3.5);
        EXPECT_EQ(text.m_Factor, 0.0);
      }
    }
  }
  EXPECT_EQ(s.getFrameForm(), 4);
  EXPECT_EQ(s.getAdjSize(), v > 30 ? 1 : 0);
  EXPECT_EQ(s.getMultiAtNum(), v >= 801 ? 1 : 0);
  EXPECT_EQ(s.getAxis(), 1);
  EXPECT_EQ(s.getIsActual(), 1);
  EXPECT_EQ(s.getIntersec(), v >= 700 ? 2 : 0);
  // Below version 300 the record has no arrangements and the five of a new style remain; otherwise
  // the list takes the stored length of three.
  ASSERT_EQ(s.getNrOfCustomArrangements(), v >= 300 ? 3 : 5);
  if (v >= 300) {
    EXPECT_EQ(s.isCustomArranged(1), 1);
    EXPECT_EQ(s.getCAVector(2, 3), AcGeVector3d(2, 3, 1));
    // The fifth vector is zero for versions 300 to 399, which store four.
    EXPECT_EQ(s.getCAVector(2, 4), v >= 400 ? AcGeVector3d(2, 4, 1) : AcGeVector3d());
    EXPECT_EQ(s.getCALocationDist(2), 12.0);
  }
  EXPECT_EQ(s.getCappedSupernatant(), v >= 700 ? 0.3 : 0.2);
  EXPECT_EQ(s.getCappedGap(), v >= 700 ? 0.07 : 0.05);
  EXPECT_EQ(s.getUnit(), v >= 700 ? 1 : 0);
  EXPECT_STREQ(s.getBendingDiamText(), v >= 700 ? "dbr" : "ds");
  EXPECT_STREQ(s.getOverlap(), v >= 708 ? "Ov" : "Overlapping");
  EXPECT_STREQ(s.getAcross(), v >= 708 ? "Ac" : "Transversal");
  EXPECT_STREQ(s.getStirrupB(), v >= 803 ? "-S" : "-B");
  EXPECT_STREQ(s.getStirrupBT(), v >= 803 ? "-ST" : "-BT");
  EXPECT_STREQ(s.getStirrupBend(), v >= 803 ? "bend!" : "Bend mesh in longitudinal dir");
  // Three sources: the item of its own from 800 on, bytes 4 to 19 of the block from 100 to 799,
  // and the default below 100.
  EXPECT_STREQ(s.getText4Dim(), v >= 800 ? "L x B =" : v >= 100 ? "OLD=" : "L/W=");
  EXPECT_EQ(s.getLapPrecision(), v >= 100 ? 0 : 1);
}

// The style records' fixture with reads from item lists.
class MeshStyleRecord : public StyleRecordFixture<TRV_CMeshStyle> {
 protected:
  template <typename Filer>
  Acad::ErrorStatus read(TRV_CMeshStyle* s, const std::vector<Item>& items) {
    Filer filer;
    writeObjectItems(filer, items);
    // Decided at compile time, because the two readers take different filer types and the branch
    // not chosen would not compile.
    if constexpr (std::is_same_v<Filer, HostDxfItemFiler>)
      return s->dxfInFields(&filer);
    else
      return s->dwgInFields(&filer);
  }
};

TEST_F(MeshStyleRecord, RegistersWithItsDxfNameAndApplication) {
  testsupport::expectClassRegistration(
      TRV_CMeshStyle::desc(), {"TRV_CMeshStyle", "AcDbObject", "TRV_CMeshStyle", "VEDEDERI_ROD", 25, 76, 0});
}

TEST_F(MeshStyleRecord, ANewStyleHasTheBuiltInDefaultsAndTheCompanionFillsItsType) {
  {
    const TRV_CMeshStyle s;
    EXPECT_STREQ(s.getLayer(), "T__MATT");
    EXPECT_STREQ(s.getOverlap(), "Overlapping");
    EXPECT_STREQ(s.getDistance(), "Distance");
    EXPECT_STREQ(s.getAlong(), "Longitudinal");
    EXPECT_STREQ(s.getAcross(), "Transversal");
    EXPECT_STREQ(s.getText4Dim(), "L/W=");
    EXPECT_STREQ(s.getStirrupBend(), "Bend mesh in longitudinal dir");
    EXPECT_STREQ(s.getBendingDiamText(), "ds");
    EXPECT_EQ(s.getLapPrecision(), 1);
    EXPECT_EQ(s.getNrOfCustomArrangements(), 5);
    EXPECT_EQ(s.getCappedSupernatant(), 0.2);
    EXPECT_STREQ(s.getMSLine(0).m_Linetype, "CONTINUOUS");
    EXPECT_EQ(s.getMSText(34).m_Height, 3.5);
  }
  // Installed after the block above, since the built-in defaults are those of a style made without
  // the companion.
  companion::InstalledMeshField meshField;
  int filledType = -1;
  meshField.onInitMeshStyle = [&](TRV_CMeshStyle* style, int type) {
    filledType = type;
    // A name that differs from the one expected below, which shows that the companion's layer name
    // wins over what was set while filling the style.
    style->setLayer("FROM_COMPANION");
  };
  TRV_CMeshStyle s(TRV_CMeshStyle::kTrvi35);
  EXPECT_EQ(filledType, 3);
  // With the companion loaded, it names the layer.
  EXPECT_STREQ(s.getLayer(), "COMPANION_MESH_LAYER");
}

TEST_F(MeshStyleRecord, RecordsOfTheCurrentVersionFollowTheTablesItemByItem) {
  TRV_CMeshStyle* s = newStyleInDrawing();
  // The stored values are read in first because the defaults would not reveal a member that the
  // writer mixes up with another.
  ASSERT_EQ(read<HostDwgItemFiler>(s, storedRecord(kCurrent)), Acad::eOk);
  HostDwgItemFiler dwg;
  ASSERT_EQ(s->dwgOutFields(&dwg), Acad::eOk);
  recorditems::expectSameObjectItems(dwg, storedRecord(kCurrent));
  HostDxfItemFiler dxf;
  ASSERT_EQ(s->dxfOutFields(&dxf), Acad::eOk);
  recorditems::expectSameObjectItems(dxf, storedRecord(kCurrent));
  s->close();
}

TEST_F(MeshStyleRecord, EveryOlderVersionIsReadIntoTheCurrentLayout) {
  // Each version where a gate opens or closes, and the one just below it.
  const int versions[] = {807, 803, 802, 801, 800, 799, 711, 710, 708, 707, 700, 699, 650,
                          600, 599, 401, 400, 399, 300, 299, 200, 199, 115, 114, 100, 99,
                          31, 30, 29, 26, 25, 22};
  for (int v : versions) {
    for (bool viaDxf : {false, true}) {
      SCOPED_TRACE(std::string(viaDxf ? "DXF " : "DWG ") + std::to_string(v));
      // A new style for each record, because many expectations for old versions are about values
      // the reader supplies and must not come from an earlier pass.
      TRV_CMeshStyle* s = newStyleInDrawing();
      const Acad::ErrorStatus es = viaDxf ? read<HostDxfItemFiler>(s, storedRecord(v))
                                          : read<HostDwgItemFiler>(s, storedRecord(v));
      ASSERT_EQ(es, Acad::eOk);
      expectReadAs(*s, v, viaDxf);
      s->close();
    }
  }
}

// Both forms replace a missing name alike, so that a drawing reads the same from either.
TEST_F(MeshStyleRecord, MissingLinetypesAndTextStylesGetTheDrawingsCurrentOnesWithOneHintEach) {
  std::vector<Item> items = storedRecord(kCurrent);
  for (Item& item : items) {
    // Items of other types have to be passed over, since std::get throws when the variant holds
    // something else.
    if (!std::holds_alternative<std::string>(item.value)) continue;
    std::string& text = std::get<std::string>(item.value);
    if (text == "Continuous") text = "GONE";
    if (text == "Standard") text = "GONE_TOO";
  }
  for (const bool viaDxf : {false, true}) {
    SCOPED_TRACE(viaDxf ? "DXF" : "DWG");
    // Created anew in each pass, so the hints are counted per form and not over both.
    host::CommandLineCapture output;
    TRV_CMeshStyle* s = newStyleInDrawing();
    ASSERT_EQ(viaDxf ? read<HostDxfItemFiler>(s, items) : read<HostDwgItemFiler>(s, items), Acad::eOk);
    const CString currentLinetype = "ByLayer";
    for (int k = 0; k < 25; ++k) EXPECT_STREQ(s->getMSLine(k).m_Linetype, currentLinetype) << k;
    for (int k = 0; k < 35; ++k) EXPECT_STREQ(s->getMSText(k).m_Textstyle, "Standard") << k;
    // One hint for the run of lines, one for the run of texts.
    const std::string& text = output.text();
    std::size_t hints = 0;
    for (std::size_t at = text.find("not found"); at != std::string::npos; at = text.find("not found", at + 1))
      ++hints;
    // All 25 lines and 35 texts have lost their names, 60 in all, yet each run is reported once.
    EXPECT_EQ(hints, 2u) << text;
    s->close();
  }
}

TEST_F(MeshStyleRecord, RoundTripsKeepEachArrangementWithItsOwnLocationDistance) {
  TRV_CMeshStyle* source = newStyleInDrawing();
  // Four arrangements where a new style has five, so both the arrangement list and the list of
  // distances have to shrink to the same length.
  ASSERT_EQ(read<HostDwgItemFiler>(source, storedRecord(kCurrent, 4)), Acad::eOk);
  for (bool viaDxf : {false, true}) {
    SCOPED_TRACE(viaDxf ? "DXF" : "DWG");
    TRV_CMeshStyle* copy = newStyleInDrawing();
    if (viaDxf) {
      HostDxfItemFiler filer;
      source->dxfOutFields(&filer);
      filer.rewind();
      ASSERT_EQ(copy->dxfInFields(&filer), Acad::eOk);
    } else {
      HostDwgItemFiler filer;
      source->dwgOutFields(&filer);
      ASSERT_EQ(copy->dwgInFields(&filer), Acad::eOk);
    }
    ASSERT_EQ(copy->getNrOfCustomArrangements(), 4);
    // The distances 10 to 13 are separate values per arrangement; a list shifted by one against
    // the other would be seen here.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(copy->getCALocationDist(i), 10.0 + i);
    HostDwgItemFiler a, b;
    source->dwgOutFields(&a);
    copy->dwgOutFields(&b);
    // Writing both styles again compares everything that is filed, not just the distances.
    recorditems::expectSameItems(b, a);
    copy->close();
  }
  source->close();
}

TEST_F(MeshStyleRecord, NoArrangementsEmptyBothLists) {
  TRV_CMeshStyle* s = newStyleInDrawing();
  ASSERT_EQ(read<HostDxfItemFiler>(s, storedRecord(kCurrent, 0)), Acad::eOk);
  // The five arrangements of a new style must be gone, not kept because the record has none to
  // replace them.
  EXPECT_EQ(s->getNrOfCustomArrangements(), 0);
  HostDwgItemFiler dwg;
  s->dwgOutFields(&dwg);
  recorditems::expectSameObjectItems(dwg, storedRecord(kCurrent, 0));
  s->close();
}

TEST_F(MeshStyleRecord, VersionsTooOldOrTooNewAreNotRead) {
  // A drawing whose mesh style dictionary exists.
  init_MeshStyle(m_db);
  AcDbDictionary* named = nullptr;
  ASSERT_EQ(m_db->getNamedObjectsDictionary(named, AcDb::kForRead), Acad::eOk);
  EXPECT_TRUE(named->has(kTrvMeshStyleDictionary));
  // Closed before the readers run, because an object open for read cannot be opened for write,
  // which changing the dictionary needs.
  named->close();

  TRV_CMeshStyle* s = newStyleInDrawing();
  // The DXF read comes first: the DWG read removes the dictionary, and after that it could not be
  // shown that the DXF reader leaves it alone. 21 is one below the lowest version accepted.
  EXPECT_EQ(read<HostDxfItemFiler>(s, storedRecord(21)), Acad::eInvalidDwgVersion);
  ASSERT_EQ(m_db->getNamedObjectsDictionary(named, AcDb::kForRead), Acad::eOk);
  EXPECT_TRUE(named->has(kTrvMeshStyleDictionary));
  named->close();
  // The DWG reader drops the working drawing's dictionary, so that it is made anew.
  EXPECT_EQ(read<HostDwgItemFiler>(s, storedRecord(21)), Acad::eInvalidDwgVersion);
  ASSERT_EQ(m_db->getNamedObjectsDictionary(named, AcDb::kForRead), Acad::eOk);
  EXPECT_FALSE(named->has(kTrvMeshStyleDictionary));
  named->close();

  // One above the current version: the answer asks the host to keep the record as a proxy, whereas
  // one that is too old gets an error.
  EXPECT_EQ(read<HostDwgItemFiler>(s, storedRecord(808)), Acad::eMakeMeProxy);
  EXPECT_EQ(read<HostDxfItemFiler>(s, storedRecord(808)), Acad::eMakeMeProxy);
  // Still the default after four refused reads, so the version is judged before any value is
  // stored.
  EXPECT_STREQ(s->getLayer(), "T__MATT");
  s->close();
}

TEST_F(MeshStyleRecord, DamagedRecordsStopWithAnErrorAndOneBox) {
  std::vector<Item> negative = storedRecord(kCurrent, 3);
  // The count is found by its value. With three arrangements no other 16-bit item under 70 is 3,
  // so nothing else is changed; another count could match more items.
  for (Item& item : negative)
    if (item.code == 70 && std::holds_alternative<I16>(item.value) && std::get<I16>(item.value) == 3)
      item.value = I16(-1);  // the number of custom arrangements
  std::vector<Item> wrongKind = storedRecord(kCurrent);
  // Index 3 is the layer, after the subclass marker, the version and the marker number.
  wrongKind[3] = {40, 1.25};  // a real where the layer text belongs
  std::vector<Item> truncated = storedRecord(kCurrent);
  truncated.resize(60);
  struct Case {
    const char* name;
    std::vector<Item> items;
    bool dxf;
  };
  const Case cases[] = {
      {"negative arrangement count (DWG)", negative, false},
      {"negative arrangement count (DXF)", negative, true},
      {"item of another kind (DXF)", wrongKind, true},
      {"record ends early (DWG)", truncated, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Emptied for each case, so the one box expected belongs to this read.
    host::MessageBoxes::clearLog();
    TRV_CMeshStyle* s = newStyleInDrawing();
    const Acad::ErrorStatus es =
        c.dxf ? read<HostDxfItemFiler>(s, c.items) : read<HostDwgItemFiler>(s, c.items);
    // The DWG cases are only required to fail; the exact status is checked for DXF alone.
    EXPECT_NE(es, Acad::eOk);
    if (c.dxf) {
      EXPECT_EQ(es, Acad::eBadDxfSequence);
    }
    EXPECT_EQ(host::MessageBoxes::log().size(), 1u);
    s->close();
  }
}

// Each filing operation catches every exception (here the open assertion of a closed style),
// reports the first of each operation and answers eNotApplicable, the DWG reader included.
TEST_F(MeshStyleRecord, EveryFilingOperationAnswersNotApplicableOnAnExceptionAndReportsItOnce) {
  // A report is given once per operation, so one already used up by an earlier test would leave
  // the first call here without its message.
  trvRearmReports();
  TRV_CMeshStyle* s = newStyleInDrawing();
  // Closed on purpose: each operation asserts that the style is open, and that is the exception to
  // be caught.
  s->close();
  const std::function<Acad::ErrorStatus()> operations[] = {
      [&] {
        HostDwgItemFiler filer;
        return s->dwgInFields(&filer);
      },
      [&] {
        HostDwgItemFiler filer;
        return s->dwgOutFields(&filer);
      },
      [&] {
        HostDxfItemFiler filer;
        return s->dxfInFields(&filer);
      },
      [&] {
        HostDxfItemFiler filer;
        return s->dxfOutFields(&filer);
      },
  };
  host::CommandLineCapture output;
  for (const auto& operation : operations) {
    for (int call = 0; call < 2; ++call) {
      SCOPED_TRACE(call);
      output.clear();
      EXPECT_EQ(operation(), Acad::eNotApplicable);
      // The message must be there on the first call and absent on the second, while the status is
      // the same both times.
      EXPECT_EQ(output.text().find("Kritischer Fehler") != std::string::npos, call == 0);
    }
  }
}

TEST_F(MeshStyleRecord, SetDataCopiesEverythingButTheActualFlagAndTheCountAtLabel) {
  TRV_CMeshStyle* source = newStyleInDrawing();
  ASSERT_EQ(read<HostDwgItemFiler>(source, storedRecord(kCurrent, 4)), Acad::eOk);
  TRV_CMeshStyle* target = newStyleInDrawing();
  target->setData(source);
  // The source has both flags set to 1 from its record. The target keeps the 0 it had as a new
  // style.
  EXPECT_EQ(target->getIsActual(), 0);
  EXPECT_EQ(target->getMultiAtNum(), 0);
  EXPECT_EQ(target->getNrOfCustomArrangements(), 4);
  EXPECT_EQ(target->getCALocationDist(3), 13.0);
  EXPECT_EQ(target->getMSText(33).m_Color, 233);
  EXPECT_STREQ(target->getText4Dim(), "L x B =");
  // 0 is the stored value; a new style has 1, so this one was copied as well.
  EXPECT_EQ(target->getLapPrecision(), 0);

  // Without a source: the defaults of a new style; the flags stay.
  source->setData(nullptr);
  EXPECT_EQ(source->getIsActual(), 1);
  EXPECT_EQ(source->getMultiAtNum(), 1);
  EXPECT_STREQ(source->getLayer(), "T__MATT");
  EXPECT_EQ(source->getMSLine(3).m_Color, 2);
  EXPECT_EQ(source->getNrOfCustomArrangements(), 5);
  EXPECT_STREQ(source->getText4Dim(), "L/W=");
  EXPECT_EQ(source->getLapPrecision(), 1);
  source->close();
  target->close();
}

TEST_F(MeshStyleRecord, ADestroyedStyleIsNoLongerLiveForTheFieldsThatPointToIt) {
  auto* style = new TRV_CMeshStyle();
  EXPECT_TRUE(TRV_CMeshStyle::isLive(style));
  const TRV_CMeshStyle* stale = style;
  delete style;
  // The address no longer belongs to a style, so the test for liveness must compare the pointer
  // and not look through it.
  EXPECT_FALSE(TRV_CMeshStyle::isLive(stale));
  EXPECT_FALSE(TRV_CMeshStyle::isLive(nullptr));
}

TEST_F(MeshStyleRecord, AFieldWhoseStyleWentFindsTheStyleOfItsNameAgain) {
  TRV_CMeshStyle* standard = get_MeshStyleObj("STANDARD", m_db);
  ASSERT_NE(standard, nullptr);
  // The class has to be registered before the first object of it is made, since its run-time type
  // comes from that registration.
  TRV_CAcMeshField::rxInit();
  TRV_CAcMeshField field;
  auto* temporary = new TRV_CMeshStyle();  // outside the drawing: it has the default name
  field.setMeshStyle(temporary);
  EXPECT_EQ(field.getMeshStyle(), temporary);
  delete temporary;
  // The field holds a pointer to a deleted style and must notice this before using it. It then
  // looks up the name it kept and gets the style of the drawing.
  EXPECT_EQ(field.getMeshStyle(), standard);
  field.setMeshStyle(nullptr);
  // A style set to null is a choice and not a loss, so no search by name may follow.
  EXPECT_EQ(field.getMeshStyle(), nullptr);
}

TEST_F(MeshStyleRecord, IsUsedFindsTheFieldsOfTheLaidMeshesThatUseTheStyle) {
  TRV_CMeshStyle* used = newStyleInDrawing();
  TRV_CMeshStyle* unused = newStyleInDrawing();
  // Asked while no laid mesh is registered that uses the style, so the 1 further down comes from
  // what is added here.
  EXPECT_EQ(used->isUsed(), 0);

  TRV_CAcMeshField::rxInit();
  TRV_CAcMeshField field;
  field.setMeshStyle(used);
  TRV_CMeshRow row(&field);
  TRV_CMeshPlaced placed;
  // The way from a laid mesh to a style goes through its row to the row's field, and each link has
  // to be there for the style to count as used.
  placed.setMeshRow(&row);
  placed.setLabelSubLabel({"1", ""});
  trv_getPM()->add(&placed);
  // A laid mesh not in a row yet, and the first one a row makes, are passed over safely.
  TRV_CMeshPlaced rowless;
  rowless.setLabelSubLabel({"2", ""});
  trv_getPM()->add(&rowless);
  // A row without a field: its first mesh leads to a row but no further, which is another place
  // where the search has to go on to the next mesh.
  TRV_CMeshRow fieldless(nullptr);
  fieldless[0]->setLabelSubLabel({"3", ""});
  trv_getPM()->add(fieldless[0]);

  EXPECT_EQ(used->isUsed(), 1);
  std::set<AcDbEntity*> users;
  EXPECT_EQ(used->isUsed(&users), 1);
  // The set names the field and not the laid mesh, since the field is what has the style.
  EXPECT_EQ(users, (std::set<AcDbEntity*>{&field}));
  users.clear();
  EXPECT_EQ(unused->isUsed(&users), 0);
  EXPECT_TRUE(users.empty());
  // These meshes live on the stack while trv_getPM() still refers to them, so they must be taken
  // out before the test ends.
  trv_getPM()->remove(&placed);
  trv_getPM()->remove(&rowless);
  trv_getPM()->remove(fieldless[0]);
  used->close();
  unused->close();
}

TEST_F(MeshStyleRecord, IsUsedFindsTheBarMarkViewsDrawnWithTheStyle) {
  TRV_CMeshStyle* style = newStyleInDrawing();
  // The id is kept because the views refer to the style by id, and it is used to open the style
  // again after it is closed.
  const AcDbObjectId styleId = style->objectId();
  style->close();
  TRV_CRcBMView::rxInit();
  TRV_CBarMark::rxInit();
  // Needed after registering classes, before their place in the class tree can be used for casts
  // and type tests.
  acrxBuildClassHierarchy();
  auto* mark = new TRV_CBarMark();
  mark->setLabelSubLabel({"7", ""});
  auto* view = new TRV_CRcBMView();
  auto* other = new TRV_CRcBMView();
  view->setStyleId(styleId);
  AcDbBlockTableRecord* model = nullptr;
  ASSERT_EQ(acdbOpenObject(model, m_db->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
  for (AcDbEntity* entity : std::initializer_list<AcDbEntity*>{mark, view, other}) {
    ASSERT_EQ(model->appendAcDbEntity(entity), Acad::eOk);
    // Once appended, the entities belong to the database; they are closed here and never deleted
    // by the test.
    entity->close();
  }
  model->close();
  // The view without the style is added first, so a search that stopped at a mark's first view
  // would miss the second.
  mark->addViewDBX(other);
  mark->addViewDBX(view);
  trv_getPM()->add(mark);

  ASSERT_EQ(acdbOpenObject(style, styleId, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(style->isUsed(), 1);
  std::set<AcDbEntity*> users;
  EXPECT_EQ(style->isUsed(&users), 1);
  // Just the view drawn with the style is reported, neither the mark that has it nor the other
  // view.
  EXPECT_EQ(users, (std::set<AcDbEntity*>{view}));
  style->close();
  // Taken out while the mark still exists, so trv_getPM() is not left with a reference to an
  // entity of a drawing that is gone.
  trv_getPM()->remove(mark);
}

}  // namespace
