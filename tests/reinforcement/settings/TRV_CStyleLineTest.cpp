// The line element of the drawing styles: defaults, both records with their version gate,
// the replacement of missing linetypes with its hints, and damaged records.
#include "TRV_CStyleLine.h"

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

// Plain values of one line record, so that a whole record can be written as a braced list and
// compared in one step. The defaulted comparison is exact for the length too.
struct LineFields {
  std::string linetype;
  int color;
  double length;
  int lineWeight;
  bool operator==(const LineFields&) const = default;
};

// GoogleTest finds this overload through the type's namespace and uses it in failure messages, so
// it has to stay beside LineFields.
void PrintTo(const LineFields& f, std::ostream* os) {
  *os << "'" << f.linetype << "' colour " << f.color << " length " << f.length
      << " lineweight " << f.lineWeight;
}

LineFields fieldsOf(const TRV_CStyleLine& line) {
  return {static_cast<const char*>(line.m_Linetype), line.m_Color, line.m_Length, line.m_LineWeight};
}

// The inverse of fieldsOf. The colour is narrowed to 16 bits, so test values have to fit that
// range to come back unchanged.
TRV_CStyleLine lineOf(const LineFields& f) {
  TRV_CStyleLine line;
  line.m_Linetype = f.linetype.c_str();
  line.m_Color = static_cast<Adesk::Int16>(f.color);
  line.m_Length = f.length;
  line.m_LineWeight = static_cast<AcDb::LineWeight>(f.lineWeight);
  return line;
}

// The search goes on one character after each hit, so overlapping hits count as well: "aa" occurs
// twice in "aaa".
std::size_t count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

class StyleLine : public testing::Test {
 protected:
  void SetUp() override {
    host::MessageBoxes::reset();
    // The module-wide default linetype comes from the first construction: let it take the
    // process's language, as other tests expect, before switching.
    const TRV_CStyleLine first;
    // The locale belongs to the thread and outlives the test, so it is kept here for TearDown to
    // put back.
    m_locale = GetThreadLocale();
    SetThreadLocale(0x0407);  // the hints below are the German ones
  }
  void TearDown() override {
    SetThreadLocale(m_locale);
    host::MessageBoxes::reset();
  }
  // Counts the boxes since the last reset or clearLog, so a test with several cases has to clear
  // the log before each one.
  static std::size_t boxes() { return host::MessageBoxes::log().size(); }

  LCID m_locale = 0;
};

// ---- defaults and records ----

// The default linetype is string 4 in the language of the first construction while the
// module is loaded; later records keep it whatever the thread's language.
TEST_F(StyleLine, DefaultsToTheModulesLinetypeColour2NoLengthAndTheDefaultLineweight) {
  const TRV_CStyleLine line;
  // Which of the two names applies depends on the language of the first construction in the
  // process, so either one is accepted.
  EXPECT_TRUE(line.m_Linetype == "CONTINUOUS" || line.m_Linetype == "AUSGEZOGEN")
      << static_cast<const char*>(line.m_Linetype);
  // Switches to the language the default did not come from: 0x0407 (German) after "CONTINUOUS",
  // 0x0409 (English) after "AUSGEZOGEN". A default looked up anew would then differ in the next
  // line.
  SetThreadLocale(line.m_Linetype == "CONTINUOUS" ? 0x0407 : 0x0409);
  EXPECT_EQ(TRV_CStyleLine().m_Linetype, line.m_Linetype);
  EXPECT_EQ(line.m_Color, 2);
  // The negative of the largest float, widened to double, marks a length that is not set. It is
  // compared exactly because trv_isUnsetDouble has to recognise this value.
  EXPECT_EQ(line.m_Length, -3.4028234663852886e38);
  EXPECT_TRUE(trv_isUnsetDouble(line.m_Length));
  EXPECT_EQ(line.m_LineWeight, AcDb::kLnWtByLwDefault);
  // Records are values: a copy keeps every field and is independent.
  TRV_CStyleLine copy = lineOf({"STRICH", 5, 2.5, 35});
  const TRV_CStyleLine source = copy;
  // Changes only the copy. If both shared their name buffer, the check of source below would see
  // "other".
  copy.m_Linetype = "other";
  EXPECT_EQ(fieldsOf(source), (LineFields{"STRICH", 5, 2.5, 35}));
}

TEST_F(StyleLine, WritersFollowTheTablesAndReadBackEveryField) {
  // Colour and lineweight are both negative, so a reader that takes the 16-bit items as unsigned
  // would not give the source back.
  const TRV_CStyleLine source = lineOf({"STRICH2", -7, 12.5, -3});
  HostDwgItemFiler dwg;
  ASSERT_EQ(source.dwgOutFields(&dwg), Acad::eOk);
  expectItems(dwg, {std::string("STRICH2"), I16(-7), 12.5, I16(-3)});
  HostDxfItemFiler dxf;
  ASSERT_EQ(source.dxfOutFields(&dxf), Acad::eOk);
  // Group code 70 appears twice, for the colour and for the lineweight. Only the position tells
  // them apart, so the order of writing is part of the format.
  expectItems(dxf, {{1, std::string("STRICH2")}, {70, I16(-7)}, {40, 12.5}, {70, I16(-3)}});

  // 200 is the lowest version that reads the lineweight. Reading starts from a default record, so
  // all four source values have to come out of the filers.
  const auto [fromDwg, fromDxf] = readFromBothFilers(TRV_CStyleLine(), dwg, dxf, 200);
  EXPECT_EQ(fieldsOf(fromDwg), fieldsOf(source));
  EXPECT_EQ(fieldsOf(fromDxf), fieldsOf(source));
  EXPECT_EQ(boxes(), 0u);
}

// Records of owners below version 200 carry no lineweight: the record keeps its own.
TEST_F(StyleLine, TheLineweightIsReadFromOwnerVersion200On) {
  // Each value differs from the one in the records below, so a field that was not read shows up as
  // its old value.
  const LineFields before{"before", 1, 1.0, 50};
  // 199 and 200 are the two sides of the gate; 1 and 709 check that it holds well away from it.
  for (long version : {1L, 199L, 200L, 709L}) {
    SCOPED_TRACE("version " + std::to_string(version));
    const bool withWeight = version >= 200;
    const LineFields expected{"STRICH", 4, 7.5, withWeight ? -2 : 50};

    std::vector<Value> dwgItems{std::string("STRICH"), I16(4), 7.5};
    std::vector<DxfItem> dxfItems{{1, std::string("STRICH")}, {70, I16(4)}, {40, 7.5}};
    // Older records end after the length. A reader that asked for the lineweight anyway would run
    // past the end and fail instead of keeping 50.
    if (withWeight) {
      dwgItems.push_back(I16(-2));
      dxfItems.push_back({70, I16(-2)});
    }
    HostDwgItemFiler dwg;
    writeDwg(dwg, dwgItems);
    HostDxfItemFiler dxf;
    writeDxf(dxf, dxfItems);
    const auto [fromDwg, fromDxf] = readFromBothFilers(lineOf(before), dwg, dxf, version);
    EXPECT_EQ(fieldsOf(fromDwg), expected);
    EXPECT_EQ(fieldsOf(fromDxf), expected);
  }
}

// ---- missing linetypes ----

class StyleLineNames : public StyleLine {
 protected:
  void SetUp() override {
    StyleLine::SetUp();
    // The table stays open for reading during the whole test, and each call of readNames that is
    // given it uses this one opening.
    ASSERT_EQ(m_db.getLinetypeTable(m_table, AcDb::kForRead), Acad::eOk);
  }
  void TearDown() override {
    // The fixture's members are destroyed only after TearDown, so the table is closed while its
    // database m_db still exists.
    m_table->close();
    StyleLine::TearDown();
  }

  // Reads one record per name with one running state; answers the names taken.
  std::vector<std::string> readNames(const std::vector<std::string>& names, AcDbLinetypeTable* table) {
    std::vector<std::string> taken;
    for (const std::string& name : names) {
      // Filer and line are new for each name; only m_lastMissing and m_repeat carry over from one
      // record to the next, as they would for an owner reading many lines.
      HostDwgItemFiler filer;
      writeDwg(filer, {name, I16(1), 0.0, I16(0)});
      TRV_CStyleLine line;
      EXPECT_EQ(line.dwgInFields(&filer, 200, table, "ByLayer", m_lastMissing, m_repeat), Acad::eOk);
      taken.emplace_back(static_cast<const char*>(line.m_Linetype));
    }
    return taken;
  }

  AcDbDatabase m_db;
  AcDbLinetypeTable* m_table = nullptr;
  // The last name reported as missing. Together with m_repeat it is the memory that holds back
  // repeated hints, so a test with several cases has to reset both.
  CString m_lastMissing;
  int m_repeat = 0;
};

TEST_F(StyleLineNames, AMissingLinetypeIsReplacedWithAHintOncePerRunOfTheSameName) {
  struct Case {
    const char* what;
    std::vector<std::string> names;
    std::vector<std::string> taken;
    std::size_t hints;
  };
  // Only the last missing name is remembered. In A, A, A, B, A the hints come at the first A, at B
  // and at the last A, which makes 3. An existing name in between does not clear the memory, so A,
  // Continuous, A gives 1. Names are found whatever their case and keep the spelling of the
  // record.
  const Case cases[] = {
      {"a run of one missing name, then another, then the first again",
       {"A", "A", "A", "B", "A"}, {"ByLayer", "ByLayer", "ByLayer", "ByLayer", "ByLayer"}, 3},
      {"an existing name between two equal missing ones",
       {"A", "Continuous", "A"}, {"ByLayer", "Continuous", "ByLayer"}, 1},
      {"existing names only", {"Continuous", "CONTINUOUS"}, {"Continuous", "CONTINUOUS"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Without this reset the second case would start with "A" still remembered from the end of the
    // first, and would give no hint instead of 1.
    m_lastMissing = "";
    m_repeat = 0;
    host::CommandLineCapture capture;
    EXPECT_EQ(readNames(c.names, m_table), c.taken);
    EXPECT_EQ(count(capture.text(), "Linientyp nicht gefunden!\n"), c.hints) << capture.text();
  }
}

TEST_F(StyleLineNames, TheHintNamesTheMissingLinetypeAndItsReplacement) {
  host::CommandLineCapture capture;
  readNames({"STRICH2"}, m_table);
  // The German wording follows from the locale set in the base SetUp; in another thread language
  // this search would not match.
  EXPECT_NE(capture.text().find("Linientyp nicht gefunden!\n"
                                "Verwende an Stelle von 'STRICH2' Linientyp 'ByLayer'"),
            std::string::npos)
      << capture.text();
  EXPECT_EQ(m_lastMissing, "STRICH2");
  EXPECT_EQ(boxes(), 0u);  // a hint on the command line, no box
}

TEST_F(StyleLineNames, WithoutATableOrFromDxfTheStoredNameStaysAndNothingIsReported) {
  host::CommandLineCapture capture;
  // A null table means that no lookup takes place: both names stay as stored, and the memory of
  // missing names stays empty.
  EXPECT_EQ(readNames({"A", "B"}, nullptr), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(m_lastMissing, "");

  HostDxfItemFiler dxf;
  writeDxf(dxf, {{1, std::string("A")}, {70, I16(1)}, {40, 0.0}, {70, I16(0)}});
  TRV_CStyleLine line;
  // The DXF reader is given neither a table nor a replacement name, so a missing linetype passes
  // through unchanged.
  ASSERT_EQ(line.dxfInFields(&dxf, 200), Acad::eOk);
  EXPECT_EQ(line.m_Linetype, "A");
  EXPECT_EQ(capture.text(), "");
}

// ---- damaged records ----

TEST_F(StyleLine, DamagedRecordsStopAtTheFirstBadItemWithOneBox) {
  const LineFields before{"before", 1, 1.0, 50};
  struct DwgCase {
    const char* what;
    std::vector<Value> items;
    LineFields expected;
  };
  // Fields before the bad item are taken over, and it and those after it keep their old values.
  // With the 32-bit integer in place of the length, "S" and 4 are in, while 1.0 and 50 stay.
  // Without the name the first item is already bad and nothing changes.
  const DwgCase dwgCases[] = {
      {"cut after the colour", {std::string("S"), I16(4)}, {"S", 4, 1.0, 50}},
      {"a length of another type", {std::string("S"), I16(4), I32(3), I16(0)}, {"S", 4, 1.0, 50}},
      {"no name", {I16(4), 2.0, I16(0)}, before},
  };
  for (const DwgCase& c : dwgCases) {
    SCOPED_TRACE(c.what);
    // Cleared for each case, so that the count of one below means one box for this record and not
    // the sum so far.
    host::MessageBoxes::clearLog();
    HostDwgItemFiler filer;
    writeDwg(filer, c.items);
    TRV_CStyleLine line = lineOf(before);
    CString lastMissing;
    int repeat = 0;
    EXPECT_EQ(line.dwgInFields(&filer, 200, nullptr, "x", lastMissing, repeat),
              Acad::eDwgObjectImproperlyRead);
    EXPECT_EQ(fieldsOf(line), c.expected);
    ASSERT_EQ(boxes(), 1u);
    EXPECT_NE(host::MessageBoxes::log()[0].text.find("msobjdbx"), std::string::npos);
  }

  struct DxfCase {
    const char* what;
    std::vector<DxfItem> items;
    LineFields expected;
  };
  // The same rule as for DWG, here with group codes. In the second case a text with code 3 stands
  // where 70 is due, so the colour stays 1 and the valid length behind it is not read either.
  const DxfCase dxfCases[] = {
      {"cut after the colour", {{1, std::string("S")}, {70, I16(4)}}, {"S", 4, 1.0, 50}},
      {"a text where the colour belongs", {{1, std::string("S")}, {3, std::string("4")}, {40, 2.0}},
       {"S", 1, 1.0, 50}},
      {"a point where the length belongs",
       {{1, std::string("S")}, {70, I16(4)}, {210, AcGeVector3d(1, 2, 3)}, {70, I16(0)}},
       {"S", 4, 1.0, 50}},
  };
  for (const DxfCase& c : dxfCases) {
    SCOPED_TRACE(c.what);
    host::MessageBoxes::clearLog();
    HostDxfItemFiler filer;
    writeDxf(filer, c.items);
    TRV_CStyleLine line = lineOf(before);
    // Damage is reported with another status than in DWG, where it is eDwgObjectImproperlyRead;
    // callers that test for one code have to know which filer they read from.
    EXPECT_EQ(line.dxfInFields(&filer, 200), Acad::eBadDxfSequence);
    EXPECT_EQ(fieldsOf(line), c.expected);
    EXPECT_EQ(boxes(), 1u);
  }
}

}  // namespace
