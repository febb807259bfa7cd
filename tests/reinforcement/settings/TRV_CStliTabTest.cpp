// The steel-list catalogue: one per working drawing, filled by the companion while its
// version is 0 or lower, lookups by mesh-type name and by diameter, and the record of a
// standard mesh type in both filers.
#include "TRV_CStliTab.h"

#include <gtest/gtest.h>

#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"
#include "HostDwgItemFiler.h"
#include "HostDxfItemFiler.h"
#include "RecordingReinforcement.h"

namespace {

// Each array pair holds two different values, so a record that swaps the two directions, or writes
// one of them twice, fails the comparison. The -3 checks that the sign of the short survives. Only
// the name and the length vary between tests.
TRV_STLI meshType(const char* name, double length = 5.0) {
  const double distance[2] = {0.15, 0.25};
  const short edgeBars[2] = {2, -3};
  const double edgeDistance[2] = {0.05, 0.07};
  const double overhang[2] = {0.1, 0.2};
  return TRV_STLI(name, length, 2.15, 33.6, 1.1, 1.2, 0.3, 0.4, 1, 8.0, 6.0, 7, distance,
                  edgeBars, 10.0, edgeDistance, overhang, TRV_CNBEnums::kListMesh);
}

// Doubles are compared exactly, not with a tolerance: a record has to give back the very values
// that went into it.
void expectSameMeshType(const TRV_STLI& a, const TRV_STLI& b) {
  EXPECT_STREQ(a.m_Name, b.m_Name);
  EXPECT_EQ(a.m_Length, b.m_Length);
  EXPECT_EQ(a.m_Width, b.m_Width);
  EXPECT_EQ(a.m_Weight, b.m_Weight);
  for (int d = 0; d < 2; ++d) {
    EXPECT_EQ(a.m_PresentAs[d], b.m_PresentAs[d]);
    EXPECT_EQ(a.m_LapLength[d], b.m_LapLength[d]);
    EXPECT_EQ(a.m_Diameter[d], b.m_Diameter[d]);
    EXPECT_EQ(a.m_Distance[d], b.m_Distance[d]);
    EXPECT_EQ(a.m_EdgeBar[d], b.m_EdgeBar[d]);
    EXPECT_EQ(a.m_EdgeBarDist[d], b.m_EdgeBarDist[d]);
    EXPECT_EQ(a.m_Overhang[d], b.m_Overhang[d]);
  }
  EXPECT_EQ(a.m_OnlyFullMesh, b.m_OnlyFullMesh);
  EXPECT_EQ(a.m_Flag, b.m_Flag);
  EXPECT_EQ(a.m_EdgeBarDia, b.m_EdgeBarDia);
  EXPECT_EQ(a.m_KindOfMesh, b.m_KindOfMesh);
}

class StliTab : public testing::Test {
 protected:
  // The catalogue belongs to the working drawing, so each test makes a fresh one current before
  // its first instance() call and starts with no rows.
  void SetUp() override {
    m_previous = acdbHostApplicationServices()->workingDatabase();
    m_db = new AcDbDatabase();
    acdbHostApplicationServices()->setWorkingDatabase(m_db);
  }
  void TearDown() override {
    // The earlier drawing becomes current before the delete, so the host services never point at a
    // deleted database.
    acdbHostApplicationServices()->setWorkingDatabase(m_previous);
    delete m_db;  // takes the drawing's catalogue with it
  }

  AcDbDatabase* m_previous = nullptr;
  AcDbDatabase* m_db = nullptr;
};

TEST_F(StliTab, WithoutTheCompanionTheCatalogueStaysEmptyAndOnePerDrawing) {
  TRV_CStliTab* catalogue = TRV_CStliTab::instance();
  // No companion is installed in this test, so nothing raises the version and both lookups below
  // answer -1 for "not found".
  EXPECT_EQ(catalogue->getVersion(), -1);
  EXPECT_EQ(catalogue->sizeStli(), 0u);
  EXPECT_EQ(catalogue->typeIdStli("Q188A"), -1);
  EXPECT_EQ(catalogue->typeIdDiam(8.0), -1);
  EXPECT_EQ(TRV_CStliTab::instance(), catalogue);

  AcDbDatabase other;
  acdbHostApplicationServices()->setWorkingDatabase(&other);
  // instance() follows the working database: another drawing made current gives another catalogue,
  // not the one fetched before.
  EXPECT_NE(TRV_CStliTab::instance(), catalogue);
  // m_db has to be current again before destroy(), which takes no argument, and before the local
  // drawing ends with the test.
  acdbHostApplicationServices()->setWorkingDatabase(m_db);
  TRV_CStliTab::destroy();
  EXPECT_EQ(TRV_CStliTab::instance()->sizeStli(), 0u);
}

TEST_F(StliTab, TheCompanionFillsTheCatalogueWhileItsVersionIsZeroOrLower) {
  // The companion has to be in place before the first instance() call, because that call is what
  // triggers the filling.
  companion::InstalledMeshField meshField;
  meshField.onFillStliTab = [](TRV_CStliTab* table) {
    table->addMesh(meshType("Q188A"));
    // A version above 0 marks the catalogue as filled. Had the callback left it at 0 or lower, the
    // next instance() call would ask the companion again.
    table->setVersion(5);
  };
  TRV_CStliTab* catalogue = TRV_CStliTab::instance();
  EXPECT_EQ(meshField.count("fillStliTab"), 1);
  EXPECT_EQ(catalogue->getVersion(), 5);
  TRV_CStliTab::instance();
  EXPECT_EQ(meshField.count("fillStliTab"), 1);
  // Version 0 makes the next instance() call fill again. The callback offers Q188A a second time,
  // addMesh refuses the duplicate name, and the size stays 1 although the count rises to 2.
  catalogue->setVersion(0);
  TRV_CStliTab::instance();
  EXPECT_EQ(meshField.count("fillStliTab"), 2);
  EXPECT_EQ(catalogue->sizeStli(), 1u);  // the companion's Q188A was there already
}

TEST_F(StliTab, MeshTypesAreFoundByExactNameWithStirrupSuffixesCut) {
  TRV_CStliTab* catalogue = TRV_CStliTab::instance();
  catalogue->addMesh(meshType("Q188A"));
  catalogue->addMesh(meshType("R-257"));
  // This name has 40 characters. With "-BT" behind it, the lookup still has to end at row 2, so
  // length must not get in the way of cutting the suffix.
  catalogue->addMesh(meshType("A-VERY-LONG-MESH-TYPE-NAME-OVER-31-CHARS"));
  // The index is the row in the order of adding, -1 means not found. "-BT" and "-B" are cut and
  // "-X" is not; the hyphen inside "R-257" belongs to the name, and "q188a" fails because case
  // counts.
  const struct {
    const char* name;
    int index;
  } cases[] = {
      {"Q188A", 0},     {"Q188A-BT", 0}, {"Q188A-B", 0},   {"q188a", -1},
      {"", -1},         {"R-257", 1},    {"R-257-B", 1},   {"Q188A-X", -1},
      {"A-VERY-LONG-MESH-TYPE-NAME-OVER-31-CHARS-BT", 2},
  };
  for (const auto& c : cases) EXPECT_EQ(catalogue->typeIdStli(c.name), c.index) << c.name;
}

TEST_F(StliTab, AMeshTypeOfANameAlreadyThereIsNotAdded) {
  TRV_CStliTab* catalogue = TRV_CStliTab::instance();
  catalogue->addMesh(meshType("Q188A", 5.0));
  // Same name, other length: the first entry wins, so row 0 keeps 5.0 and the 6.0 is dropped
  // rather than written over it.
  catalogue->addMesh(meshType("Q188A", 6.0));
  ASSERT_EQ(catalogue->sizeStli(), 1u);
  EXPECT_EQ(catalogue->length(0), 5.0);
  // The direction comes first and the row second: edgeBar(1, 0) is the second value of the pair
  // {2, -3} in row 0.
  EXPECT_EQ(catalogue->edgeBar(1, 0), -3);
  EXPECT_EQ(catalogue->kindOfMesh(0), TRV_CNBEnums::kListMesh);
}

TEST_F(StliTab, DiameterRowsMatchWithinTheGeometryTolerance) {
  TRV_CStliTab* catalogue = TRV_CStliTab::instance();
  catalogue->addDiam(TRV_CStliTab::TRV_DIAM(8.0, 9.6, 0.395, 50.3, 1, "8", "B500", 3));
  catalogue->addDiam(TRV_CStliTab::TRV_DIAM(10.0, 12.0, 0.617, 78.5, 1, "10", "B500", 4));
  // An offset of 1e-10 still hits row 1 while 1e-6 misses it, so the tolerance has to lie between
  // the two. An exact comparison would fail the first line, a coarse one the second.
  EXPECT_EQ(catalogue->typeIdDiam(10.0 + 1e-10), 1);
  EXPECT_EQ(catalogue->typeIdDiam(10.0 + 1e-6), -1);
  // The column accessors take the row that typeIdDiam answers, counted from 0 in the order of
  // adding.
  EXPECT_STREQ(catalogue->diamBarNumber(0), "8");
  EXPECT_EQ(catalogue->diamColor(1), 4);
}

TEST_F(StliTab, AMeshTypeRecordKeepsEveryMemberInBothFilers) {
  const TRV_STLI source = meshType("Q188A");
  {
    HostDwgItemFiler filer;
    ASSERT_EQ(source.dwgOutFields(&filer), Acad::eOk);
    // Pins the length of the DWG record. These items carry no group codes, so one more or one
    // fewer would shift everything read after it.
    ASSERT_EQ(filer.items().size(), 23u);
    TRV_STLI copy;
    ASSERT_EQ(copy.dwgInFields(&filer, 807), Acad::eOk);
    // The reader has to take exactly what the writer put out; a leftover item would be read as the
    // start of whatever follows in the owner's record.
    EXPECT_TRUE(filer.atEnd());
    expectSameMeshType(copy, source);
  }
  {
    HostDxfItemFiler filer;
    ASSERT_EQ(source.dxfOutFields(&filer), Acad::eOk);
    // The DXF filer has to be set back to its start before reading, a step the DWG block above
    // does without.
    filer.rewind();
    TRV_STLI copy;
    ASSERT_EQ(copy.dxfInFields(&filer, 807), Acad::eOk);
    expectSameMeshType(copy, source);
  }
  // The pairs given as null pointers are 0.
  const TRV_STLI bare("X", 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, nullptr, nullptr, 0, nullptr, nullptr,
                      TRV_CNBEnums::kStandardMesh);
  // One member of each of three pairs is checked, so the constructor must neither read through the
  // null pointer nor leave the array unset.
  EXPECT_EQ(bare.m_Distance[1], 0.0);
  EXPECT_EQ(bare.m_EdgeBar[0], 0);
  EXPECT_EQ(bare.m_Overhang[1], 0.0);
}

}  // namespace
