// The text element of the drawing styles: defaults, both records with their version gate,
// the replacement of missing text styles and the hand-over of the table.
#include "TRV_CStyleText.h"

#include <gtest/gtest.h>

#include <string>

#include "AcDbDatabase.h"
#include "AcDbSymbolTable.h"
#include "HostCommandLine.h"
#include "HostMessageBoxes.h"
#include "RecordItems.h"
#include "StyleElementReads.h"
#include "WinLocale.h"

using namespace recorditems;

namespace {

// The text counterpart of the line fields, with factor and height as two separate doubles, so that
// a reader which mixes them up is caught by the comparison.
struct TextFields {
  std::string textstyle;
  int color;
  double factor;
  double height;
  int lineWeight;
  bool operator==(const TextFields&) const = default;
};

void PrintTo(const TextFields& f, std::ostream* os) {
  *os << "'" << f.textstyle << "' colour " << f.color << " factor " << f.factor << " height "
      << f.height << " lineweight " << f.lineWeight;
}

TextFields fieldsOf(const TRV_CStyleText& text) {
  return {static_cast<const char*>(text.m_Textstyle), text.m_Color, text.m_Factor, text.m_Height,
          text.m_LineWeight};
}

// Starts from a default record and sets all five fields, so nothing of the defaults is left in the
// result.
TRV_CStyleText textOf(const TextFields& f) {
  TRV_CStyleText text;
  text.m_Textstyle = f.textstyle.c_str();
  text.m_Color = static_cast<Adesk::Int16>(f.color);
  text.m_Factor = f.factor;
  text.m_Height = f.height;
  text.m_LineWeight = static_cast<AcDb::LineWeight>(f.lineWeight);
  return text;
}

class StyleText : public testing::Test {
 protected:
  void SetUp() override {
    host::MessageBoxes::reset();
    m_locale = GetThreadLocale();
    // The hints expected below are the German ones. The default style name is empty, so unlike the
    // line element no record has to be constructed before the switch.
    SetThreadLocale(0x0407);
  }
  void TearDown() override {
    SetThreadLocale(m_locale);
    host::MessageBoxes::reset();
  }
  LCID m_locale = 0;
};

TEST_F(StyleText, DefaultsToNoStyleColour2NoFactorHeight3Point5AndTheDefaultLineweight) {
  // The factor starts as the same "not set" value as the length of a line, while the height has a
  // real default of 3.5.
  EXPECT_EQ(fieldsOf(TRV_CStyleText()),
            (TextFields{"", 2, -3.4028234663852886e38, 3.5, AcDb::kLnWtByLwDefault}));
}

TEST_F(StyleText, WritersFollowTheTablesAndReadBackEveryField) {
  const TRV_CStyleText source = textOf({"ISO", 3, 0.75, 2.5, -3});
  HostDwgItemFiler dwg;
  ASSERT_EQ(source.dwgOutFields(&dwg), Acad::eOk);
  // Height comes before colour and factor after it. Both are doubles, so a swap in the writer
  // alone would still read without an error and only give wrong sizes.
  expectItems(dwg, {std::string("ISO"), 2.5, I16(3), 0.75, I16(-3)});
  HostDxfItemFiler dxf;
  ASSERT_EQ(source.dxfOutFields(&dxf), Acad::eOk);
  // Codes 40 and 70 each occur twice, so only the position tells height from factor and colour
  // from lineweight.
  expectItems(dxf, {{1, std::string("ISO")}, {40, 2.5}, {70, I16(3)}, {40, 0.75}, {70, I16(-3)}});

  // 401 is the lowest version that reads the lineweight, so the round trip covers all five fields.
  const auto [fromDwg, fromDxf] = readFromBothFilers(TRV_CStyleText(), dwg, dxf, 401);
  EXPECT_EQ(fieldsOf(fromDwg), fieldsOf(source));
  EXPECT_EQ(fieldsOf(fromDxf), fieldsOf(source));
}

TEST_F(StyleText, TheLineweightIsReadFromOwnerVersion401On) {
  const TextFields before{"before", 1, 1.0, 1.0, 50};
  // 400 and 401 are the two sides of the gate. Text records got theirs at another version than
  // line records, which switch at 200, so the two limits must not be merged.
  for (long version : {1L, 400L, 401L, 709L}) {
    SCOPED_TRACE("version " + std::to_string(version));
    const bool withWeight = version >= 401;
    const TextFields expected{"ISO", 6, 0.5, 5.0, withWeight ? 25 : 50};

    std::vector<Value> dwgItems{std::string("ISO"), 5.0, I16(6), 0.5};
    std::vector<DxfItem> dxfItems{{1, std::string("ISO")}, {40, 5.0}, {70, I16(6)}, {40, 0.5}};
    // Below 401 the record ends after the factor, and the lineweight has to stay at the 50 it had
    // before.
    if (withWeight) {
      dwgItems.push_back(I16(25));
      dxfItems.push_back({70, I16(25)});
    }
    HostDwgItemFiler dwg;
    writeDwg(dwg, dwgItems);
    HostDxfItemFiler dxf;
    writeDxf(dxf, dxfItems);
    const auto [fromDwg, fromDxf] = readFromBothFilers(textOf(before), dwg, dxf, version);
    EXPECT_EQ(fieldsOf(fromDwg), expected);
    EXPECT_EQ(fieldsOf(fromDxf), expected);
  }
}

// Each record is handed an open table and closes it, found or not, read or damaged.
TEST_F(StyleText, AMissingTextStyleIsReplacedAndTheTableIsClosedAfterEveryRecord) {
  AcDbDatabase db;
  struct Case {
    const char* what;
    std::vector<Value> items;
    std::string taken;
    std::size_t hints;
    Acad::ErrorStatus status;
  };
  const Case cases[] = {
      {"an existing style", {std::string("Standard"), 2.5, I16(1), 1.0, I16(0)}, "Standard", 0, Acad::eOk},
      {"a missing style", {std::string("ISO"), 2.5, I16(1), 1.0, I16(0)}, "Standard", 1, Acad::eOk},
      {"the same missing style again", {std::string("ISO"), 2.5, I16(1), 1.0, I16(0)}, "Standard", 0,
       Acad::eOk},
      {"a record without its name", {2.5, I16(1)}, "kept", 0, Acad::eDwgObjectImproperlyRead},
  };
  // Declared outside the loop on purpose: the third case expects no hint because "ISO" is still
  // remembered from the second. The order of the cases therefore matters.
  CString lastMissing;
  int repeat = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AcDbTextStyleTable* table = nullptr;
    // Opened again for each case, because reading a record closes the table it was given. A caller
    // that reads several texts has to do the same.
    ASSERT_EQ(db.getTextStyleTable(table, AcDb::kForRead), Acad::eOk);
    HostDwgItemFiler filer;
    writeDwg(filer, c.items);
    TRV_CStyleText text;
    // A name that is in neither the records nor the table, so the last case can show that a record
    // without a name leaves the old one alone.
    text.m_Textstyle = "kept";
    host::CommandLineCapture capture;
    EXPECT_EQ(text.dwgInFields(&filer, 401, table, "Standard", lastMissing, repeat), c.status);
    EXPECT_EQ(text.m_Textstyle, c.taken.c_str());
    const std::string hint = "Textstil nicht gefunden!\nVerwende an Stelle von 'ISO' Textstil 'Standard'";
    // The hint is expected exactly where the case counts 1; the next line also rules out a "not
    // found" message with any other wording.
    EXPECT_EQ(capture.text().find(hint) != std::string::npos, c.hints == 1) << capture.text();
    EXPECT_EQ(capture.text().find("nicht gefunden!") == std::string::npos, c.hints == 0);
    // Closed: it opens for write again.
    EXPECT_FALSE(table->isReadEnabled());
    ASSERT_EQ(db.getTextStyleTable(table, AcDb::kForWrite), Acad::eOk);
    // Closes the test's own write opening, so that the next case can open the table for reading.
    table->close();
  }
}

TEST_F(StyleText, DamagedDxfRecordsAnswerABadSequenceWithOneBox) {
  // In the second record a 16-bit item with code 70 stands where the height with code 40 is due;
  // the reader must not convert it.
  const std::vector<std::vector<DxfItem>> records = {
      {{1, std::string("ISO")}, {40, 2.5}},                    // cut short
      {{1, std::string("ISO")}, {70, I16(2)}, {70, I16(1)}},  // an integer for the height
  };
  for (const auto& items : records) {
    host::MessageBoxes::clearLog();
    HostDxfItemFiler filer;
    writeDxf(filer, items);
    TRV_CStyleText text;
    EXPECT_EQ(text.dxfInFields(&filer, 401), Acad::eBadDxfSequence);
    EXPECT_EQ(host::MessageBoxes::log().size(), 1u);
  }
}

}  // namespace
