// The bar diameters used in a drawing: lookups with the built-in tables, registration, and
// the DWG and DXF records with damaged input.
#include "TRV_CSTLIinDWG.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "HostMessageBoxes.h"
#include "RecordItems.h"

using namespace recorditems;

namespace {

using Entries = std::vector<std::tuple<double, double, std::string>>;

// Flattens the map into a list in key order, with the texts as std::string, so that one comparison
// covers keys, values, texts and order.
Entries entriesOf(const TRV_CSTLIinDWG& stli) {
  Entries entries;
  for (const auto& [nominal, value] : stli.m_Diameters)
    entries.emplace_back(nominal, value.first, static_cast<const char*>(value.second));
  return entries;
}

// Both built-in tables: German bars with their outer diameters, US bars by number.
const Entries kBuiltIn = {
    {4.0, 4.0, "4"},       {4.5, 4.5, "4.5"},     {5.0, 5.0, "5"},       {5.5, 5.5, "5.5"},
    {6.0, 7.0, "6"},       {6.5, 6.5, "6.5"},     {7.0, 7.0, "7"},       {7.5, 7.5, "7.5"},
    {8.0, 10.0, "8"},      {8.5, 8.5, "8.5"},     {9.0, 9.0, "9"},       {9.5, 9.5, "9.5"},
    {9.52, 9.52, "3A"},    {10.0, 12.0, "10"},    {10.5, 10.5, "10.5"},  {11.0, 11.0, "11"},
    {11.5, 11.5, "11.5"},  {12.0, 14.0, "12"},    {12.7, 12.7, "4A"},    {14.0, 17.0, "14"},
    {15.88, 15.88, "5A"},  {16.0, 19.0, "16"},    {19.05, 19.05, "6A"},  {20.0, 24.0, "20"},
    {22.22, 22.22, "7A"},  {24.0, 29.0, "24"},    {25.0, 30.0, "25"},    {25.4, 25.4, "8A"},
    {26.0, 31.0, "26"},    {28.0, 34.0, "28"},    {28.65, 28.65, "9A"},  {30.0, 36.0, "30"},
    {32.0, 38.0, "32"},    {32.26, 32.26, "10A"}, {35.81, 35.81, "11A"}, {36.0, 43.0, "36"},
    {40.0, 48.0, "40"},    {43.0, 43.0, "14A"},   {50.0, 60.0, "50"},    {57.33, 57.33, "18A"},
};

TEST(SteelListInDrawing, EveryBuiltInDiameterMapsToItsRealDiameterAndBarNumber) {
  // The two objects get the same diameters with the calls in opposite order, because the first
  // call for a diameter decides what is registered. For 16.0, byReal answers 19.0 and then "16",
  // while byNumber answers "so nicht!!" and then 16.0.
  TRV_CSTLIinDWG byReal, byNumber;
  for (const auto& [nominal, real, number] : kBuiltIn) {
    SCOPED_TRACE("diameter " + std::to_string(nominal));
    EXPECT_EQ(byReal.getRealDiameter(nominal), real);
    EXPECT_EQ(byReal.getBarNumber(nominal), number.c_str());
    // Asked first for its number, a diameter is registered as itself, whatever the table.
    EXPECT_EQ(byNumber.getBarNumber(nominal), "so nicht!!");
    EXPECT_EQ(byNumber.getRealDiameter(nominal), nominal);
  }
  // The whole map is compared as well, so the lookups must not have left extra entries behind.
  EXPECT_EQ(entriesOf(byReal), kBuiltIn);
}

TEST(SteelListInDrawing, LookupsRegisterUnknownDiametersFromTheTablesOrAsThemselves) {
  TRV_CSTLIinDWG stli;
  EXPECT_EQ(stli.getRealDiameter(16.0), 19.0);
  EXPECT_EQ(stli.getRealDiameter(13.0), 13.0);
  EXPECT_EQ(stli.getRealDiameter(12.5), 12.5);
  // 21.0 is asked for its number first, so it is stored with the placeholder text and with itself
  // as real diameter, which the next call returns.
  EXPECT_EQ(stli.getBarNumber(21.0), "so nicht!!");
  EXPECT_EQ(stli.getRealDiameter(21.0), 21.0);
  // The key is compared exactly: a diameter beside a table entry is not that entry.
  EXPECT_EQ(stli.getRealDiameter(16.000001), 16.000001);
  // 16.0 and 16.000001 are separate entries that share the text "16", so a text does not identify
  // an entry.
  EXPECT_EQ(entriesOf(stli), (Entries{{12.5, 12.5, "12.5"}, {13.0, 13.0, "13"}, {16.0, 19.0, "16"},
                                      {16.000001, 16.000001, "16"}, {21.0, 21.0, "so nicht!!"}}));
  // A registered diameter answers what it holds.
  EXPECT_EQ(stli.getBarNumber(16.0), "16");
}

// A real diameter of 0.0 and an empty text both mean "not given". The gap is filled from the
// stored entry, or from the tables when there is none: with nothing stored, 8.0 and the text "B8"
// give a real diameter of 10.0.
TEST(SteelListInDrawing, AddDiameterTakesWhatIsGivenAndKeepsWhatIsStoredForTheRest) {
  struct Case {
    const char* what;
    Entries before;
    double real;
    std::string text;
    Entries after;
    std::string textAfter;
  };
  const Case cases[] = {
      {"nothing given, an entry stored", {{8.0, 9.5, "T"}}, 0.0, "", {{8.0, 9.5, "T"}}, "T"},
      {"a real diameter given, nothing stored", {}, 10.5, "", {{8.0, 10.5, "8"}}, "8"},
      {"a text given, nothing stored", {}, 0.0, "B8", {{8.0, 10.0, "B8"}}, "B8"},
      {"both given replace both", {{8.0, 9.5, "T"}}, 8.2, "U", {{8.0, 8.2, "U"}}, "U"},
      {"a real diameter below the tolerance is none", {{8.0, 9.5, "T"}}, 1e-11, "", {{8.0, 9.5, "T"}}, "T"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TRV_CSTLIinDWG stli;
    // The entries are put straight into the map, so the starting state does not depend on the
    // method under test.
    for (const auto& [nominal, real, text] : c.before) stli.m_Diameters[nominal] = {real, text.c_str()};
    // The text goes in and out: addDiameter writes the text finally stored back into it, so it has
    // to be a variable.
    CString text = c.text.c_str();
    stli.addDiameter(8.0, c.real, text);
    EXPECT_EQ(entriesOf(stli), c.after);
    EXPECT_EQ(text, c.textAfter.c_str());
  }
}

TEST(SteelListInDrawing, DiametersThatAreNotFiniteAreNeitherRegisteredNorLookedUp) {
  TRV_CSTLIinDWG stli;
  // One good entry is needed for the NaN case. NaN compares false with everything, so an ordered
  // map would take it as equal to the key 8.0 and return that entry.
  stli.getRealDiameter(8.0);
  for (double bad : {std::nan(""), HUGE_VAL, -HUGE_VAL}) {
    SCOPED_TRACE(bad);
    // The text must come back unchanged, which shows that addDiameter gave up before writing its
    // result.
    CString text = "kept";
    stli.addDiameter(bad, 9.0, text);
    EXPECT_EQ(text, CString("kept"));
    EXPECT_EQ(stli.getRealDiameter(bad), 0.0);
    EXPECT_STREQ(stli.getBarNumber(bad), "");
  }
  std::set<double> diameters;
  stli.getAllDiameters(diameters);
  EXPECT_EQ(diameters, (std::set<double>{8.0}));
}

TEST(SteelListInDrawing, GetAllDiametersAddsToTheCallersSet) {
  TRV_CSTLIinDWG stli;
  stli.getRealDiameter(12.0);
  stli.getRealDiameter(8.0);
  // 3.0 is known only to the caller and 8.0 to both sides, so the result shows that the set is not
  // cleared and that a shared value appears once.
  std::set<double> diameters{3.0, 8.0};
  stli.getAllDiameters(diameters);
  EXPECT_EQ(diameters, (std::set<double>{3.0, 8.0, 12.0}));
}

// ---- records ----

TEST(SteelListInDrawing, RecordsHoldTheEntriesInAscendingOrderAndReadBackIntoTheMap) {
  // The diameters are registered in descending order, while the records below must list them from
  // 7.3 up to 20.0.
  TRV_CSTLIinDWG source;
  source.getRealDiameter(20.0);
  source.getRealDiameter(12.7);
  source.getBarNumber(7.3);
  HostDwgItemFiler dwg;
  ASSERT_EQ(source.dwgOutFields(&dwg), Acad::eOk);
  // A 16-bit count comes first, then nominal diameter, real diameter and text for each entry,
  // which makes ten items for three entries.
  expectItems(dwg, {I16(3), 7.3, 7.3, std::string("so nicht!!"), 12.7, 12.7, std::string("4A"), 20.0,
                    24.0, std::string("20")});
  HostDxfItemFiler dxf;
  ASSERT_EQ(source.dxfOutFields(&dxf), Acad::eOk);
  // Both diameters have group code 40, so only their order tells the nominal one from the real
  // one.
  expectItems(dxf, {{70, I16(3)}, {40, 7.3}, {40, 7.3}, {1, std::string("so nicht!!")},
                    {40, 12.7}, {40, 12.7}, {1, std::string("4A")}, {40, 20.0}, {40, 24.0},
                    {1, std::string("20")}});

  // Readers add or replace what they read; other entries stay.
  for (bool fromDxf : {false, true}) {
    SCOPED_TRACE(fromDxf ? "DXF" : "DWG");
    TRV_CSTLIinDWG copy;
    // 20.0 is also in the record and must change from 99.0 to 24.0, while 30.0 is not and must
    // survive the read.
    copy.m_Diameters[20.0] = {99.0, "old"};
    copy.m_Diameters[30.0] = {36.0, "30"};
    if (fromDxf) {
      dxf.rewind();
      ASSERT_EQ(copy.dxfInFields(&dxf), Acad::eOk);
    } else {
      dwg.rewind();
      ASSERT_EQ(copy.dwgInFields(&dwg), Acad::eOk);
    }
    Entries expected = entriesOf(source);
    // 30.0 is larger than the source's diameters, so adding it at the end keeps the list in key
    // order.
    expected.emplace_back(30.0, 36.0, "30");
    EXPECT_EQ(entriesOf(copy), expected);
  }
}

// An entry enters the map only after all three of its parts have been read. With a count of 2 and
// the second text missing, 8.0 is kept and 12.0 is dropped.
TEST(SteelListInDrawing, DamagedRecordsStopWithTheirStatusAndOneBoxKeepingWholeEntriesOnly) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* what;
    std::vector<Value> dwg;
    std::vector<DxfItem> dxf;
    Entries after;
  };
  const Case cases[] = {
      {"a negative count", {I16(-1), 8.0, 10.0, std::string("8")},
       {{70, I16(-1)}, {40, 8.0}, {40, 10.0}, {1, std::string("8")}}, {}},
      {"more entries counted than stored", {I16(2), 8.0, 10.0, std::string("8"), 12.0, 14.0},
       {{70, I16(2)}, {40, 8.0}, {40, 10.0}, {1, std::string("8")}, {40, 12.0}, {40, 14.0}},
       {{8.0, 10.0, "8"}}},
      {"a text where a diameter belongs", {I16(1), std::string("8"), 10.0, std::string("8")},
       {{70, I16(1)}, {1, std::string("8")}, {40, 10.0}, {1, std::string("8")}}, {}},
      {"a nominal diameter that is no number", {I16(1), nan, 10.0, std::string("8")},
       {{70, I16(1)}, {40, nan}, {40, 10.0}, {1, std::string("8")}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    host::MessageBoxes::reset();
    HostDwgItemFiler dwg;
    writeDwg(dwg, c.dwg);
    TRV_CSTLIinDWG fromDwg;
    // Each filer kind has its own failure status, although both records hold the same damage.
    EXPECT_EQ(fromDwg.dwgInFields(&dwg), Acad::eDwgObjectImproperlyRead);
    EXPECT_EQ(entriesOf(fromDwg), c.after);
    EXPECT_EQ(host::MessageBoxes::log().size(), 1u);

    // The log is emptied again between the two reads, so that each must raise its own single box.
    host::MessageBoxes::reset();
    HostDxfItemFiler dxf;
    writeDxf(dxf, c.dxf);
    TRV_CSTLIinDWG fromDxf;
    EXPECT_EQ(fromDxf.dxfInFields(&dxf), Acad::eBadDxfSequence);
    EXPECT_EQ(entriesOf(fromDxf), c.after);
    EXPECT_EQ(host::MessageBoxes::log().size(), 1u);
  }
  // Leaves an empty log for tests that run later in the same process.
  host::MessageBoxes::reset();
}

}  // namespace
