// The mesh field's listing: its size with the labels lined up by characters, then one block
// per distinct laid mesh in label order.
#include "TRV_CAcMeshField.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "HostCommandLine.h"
#include "TRV_CMeshPlaced.h"
#include "WinLocale.h"
#include "WorkingDrawingTest.h"

namespace {

// Each test fills the one field, lets it list itself to the command line, and compares the
// captured text.
class AcMeshFieldList : public testsupport::WorkingDrawingTest {
 protected:
  struct Sheet {
    const char* label;
    double length;
  };
  // A field 6 by 3 whose first row lays the sheets given, each 1.5 wide.
  void layOut(const std::vector<Sheet>& sheets) {
    // The width comes first: the header tests print 3.0 as the total width and 6.0 as the total
    // length.
    m_field.setSize(3.0, 6.0);
    // Sizing the row comes first, since the loop fills the laid meshes it finds there. The field
    // is reused from case to case, so each sheet gets its size and label set anew.
    m_field[0].resize(static_cast<unsigned>(sheets.size()));
    for (std::size_t i = 0; i < sheets.size(); ++i) {
      TRV_CMeshPlaced* placed = m_field[0][static_cast<int>(i)];
      const double width = 1.5;
      placed->initGeoPL(nullptr, &sheets[i].length, &width);
      placed->setLabelSubLabel({sheets[i].label, ""});
    }
  }
  std::string listing() {
    host::CommandLineCapture commandLine;
    m_field.list();
    return commandLine.text();
  }
  // The listing from the line of used meshes on.
  std::string meshBlocks() {
    const std::string text = listing();
    const std::size_t used = text.find("Used meshes: \n");
    EXPECT_NE(used, std::string::npos) << text;
    // Without the heading the whole text is returned, because substr would throw at npos; the
    // comparison then shows what was listed.
    return used == std::string::npos ? text : text.substr(used);
  }

  TRV_CAcMeshField m_field;
};

// The count is passed as text because the listing gives it two decimals, while to_string gives the
// length six: 2.0 becomes "2.000000". The width is the 1.5 that layOut sets.
std::string block(const char* count, const char* label, double length) {
  return std::string("\nNumber of meshes: ") + count + "\nPosition        : " + label +
         "\nType            : \nReal length     : " + std::to_string(length) +
         "\nReal width      : 1.500000\n";
}

TEST_F(AcMeshFieldList, TheHeaderLinesUpTheTotalsAndAFieldWithoutMeshesEndsThere) {
  m_field.setSize(3.0, 6.0);
  // A new field already has a row, which must be emptied for the listing to find no mesh.
  m_field[0].resize(0);
  const std::string text = listing();
  EXPECT_NE(text.find("\nTotal width : 3.000000\nTotal Length: 6.000000\n\nUsed meshes: \n"), std::string::npos)
      << text;
  EXPECT_EQ(text.find("Number of meshes"), std::string::npos) << text;
}

TEST_F(AcMeshFieldList, GermanLabelsArePaddedByCharactersNotBytes) {
  SetThreadLocale(0x0407);
  m_field.setSize(3.0, 6.0);
  m_field[0].resize(0);
  const std::string text = listing();
  // "Länge" is five wide however many bytes its text takes.
  const std::size_t width = text.find("Gesamte Breite: 3.000000\n");
  const std::size_t length = text.find(": 6.000000\n\nVerwendete Matten: \n");
  // The checks below count back from this position, so a missing line has to end the test here.
  ASSERT_NE(width, std::string::npos) << text;
  ASSERT_NE(length, std::string::npos) << text;
  // "Gesamte Breite" has 14 characters and "Gesamte Länge" 13, so one space must stand before the
  // colon.
  EXPECT_EQ(text.substr(length - 1, 1), " ") << text;
  EXPECT_EQ(text.substr(length - 14, 7), "Gesamte") << text;
}

TEST_F(AcMeshFieldList, EachDistinctMeshIsListedOnceInLabelOrderWithItsCount) {
  struct Case {
    const char* name;
    std::vector<Sheet> sheets;
    std::string blocks;
  };
  // In the last case M3 and M1 are both 2.0 long, so they share one block with count 2.00 under
  // M1, the lower label, and M3 gets none.
  const Case cases[] = {
      {"labels in order", {{"M2", 3.0}, {"M1", 2.0}}, block("1.00", "M1", 2.0) + block("1.00", "M2", 3.0)},
      {"a second sheet of a label adds nothing", {{"M1", 2.0}, {"M1", 4.0}}, block("1.00", "M1", 2.0)},
      {"equal meshes under two labels count together",
       {{"M3", 2.0}, {"M1", 2.0}, {"M2", 4.0}},
       block("2.00", "M1", 2.0) + block("1.00", "M2", 4.0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    layOut(c.sheets);
    EXPECT_EQ(meshBlocks(), "Used meshes: \n" + c.blocks);
  }
}

}  // namespace
