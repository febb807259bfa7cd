// The bar user functions: block insert counts, style units, hook lengths, the per-drawing
// diameter caches with and without the companion's steel list, arcs of a polyline, laying
// names, the unit of the drawing scale and the companion's current command.
#include "trv_barfunctions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "AcDbBlockReference.h"
#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbPolyline.h"
#include "AcDbSymbolTable.h"
#include "AcDbSymbolTableRecord.h"
#include "DrawingEntities.h"
#include "HostMessageBoxes.h"
#include "HostRecordingDraw.h"
#include "RecordingReinforcement.h"
#include "SymbolTableRecords.h"
#include "TRV_CDictRcParam.h"
#include "TRV_CDrawScaler.h"
#include "TRV_CObjSetup.h"
#include "TRV_CRcParam.h"
#include "TRV_CRcStyle.h"
#include "TRV_CStliTab.h"
#include "WinLocale.h"
#include "trv_setupaccess.h"

namespace {

// Checks free functions that take no drawing as argument and so work on whichever database is
// current; each test therefore gets a new one. Diameters come from the drawing's own list unless a
// companion interface is installed, in which case its steel table answers and the result is noted
// in the drawing. Companion objects are locals whose lifetime is the time of installation, so a
// test can ask before, during and after it. Blocks, polylines, styles and scales are built by the
// tests themselves and compared with numbers worked out by hand.
class BarFunctions : public testing::Test {
 protected:
  // The classes are initialised and the class hierarchy built before the new database is created,
  // so that the drawing's parameter and setup objects have their classes ready.
  void SetUp() override {
    host::MessageBoxes::reset();
    TRV_CDictRcParam::rxInit();
    TRV_CObjSetup::rxInit();
    acrxBuildClassHierarchy();
    // The language test changes the thread's locale; the value saved here is what TearDown puts
    // back.
    m_locale = GetThreadLocale();
    m_previous = acdbHostApplicationServices()->workingDatabase();
    m_db = new AcDbDatabase();
    acdbHostApplicationServices()->setWorkingDatabase(m_db);
  }
  // Working database, locale and message log outlive a test, so all three are restored or emptied
  // here.
  void TearDown() override {
    delete m_db;
    acdbHostApplicationServices()->setWorkingDatabase(m_previous);
    SetThreadLocale(m_locale);
    host::MessageBoxes::reset();
  }

  // Adds an empty block definition under the name; with no inserts yet its factor is zero.
  AcDbObjectId newBlock(const char* name) {
    return testsupport::addSymbolTableRecord<AcDbBlockTable, AcDbBlockTableRecord>(m_db, name);
  }

  // `count` references of the block inside `into`.
  static void insert(AcDbObjectId block, AcDbObjectId into, int count) {
    for (int i = 0; i < count; ++i)
      testsupport::appendEntityId(into, new AcDbBlockReference(AcGePoint3d::kOrigin, block));
  }

  // Looks up the current drawing's diameter list at each call. After a switch of the working
  // database the same expression gives the other drawing's list, so the reference must not be kept
  // across one.
  TRV_CSTLIinDWG& store() { return trvGetRcParamNc()->getSTLIinDWG(); }

  AcDbDatabase* m_previous = nullptr;
  AcDbDatabase* m_db = nullptr;
  LCID m_locale = 0;
};

// A block's factor is the sum over its inserts of the factor of the place each stands in. OUTER
// has 3 + 1 = 4, and INNER has 2 directly plus 1 * 4 through OUTER, 6 in all.
TEST_F(BarFunctions, ABlockCountsEveryInsertThroughNestedBlocks) {
  const AcDbObjectId inner = newBlock("INNER");
  const AcDbObjectId outer = newBlock("OUTER");
  const AcDbObjectId unused = newBlock("UNUSED");
  insert(inner, m_db->modelSpaceId(), 2);
  insert(inner, outer, 1);
  insert(outer, m_db->modelSpaceId(), 3);
  insert(outer, m_db->paperSpaceId(), 1);
  EXPECT_EQ(insertFactorOfBlock(inner), 2 + 1 * (3 + 1));
  EXPECT_EQ(insertFactorOfBlock(outer), 4);
  EXPECT_EQ(insertFactorOfBlock(unused), 0);
  // Model space and paper space count as 1, which ends the chain: an insert that stands directly
  // in one of them counts once.
  EXPECT_EQ(insertFactorOfBlock(m_db->modelSpaceId()), 1);
  EXPECT_EQ(insertFactorOfBlock(m_db->paperSpaceId()), 1);
  // An id that is no block, and none at all.
  const AcDbObjectId reference =
      testsupport::appendEntityId(m_db->modelSpaceId(), new AcDbBlockReference(AcGePoint3d::kOrigin, unused));
  EXPECT_EQ(insertFactorOfBlock(reference), 0);
  EXPECT_EQ(insertFactorOfBlock(AcDbObjectId::kNull), 0);
  EXPECT_TRUE(host::MessageBoxes::log().empty());
}

// FIRST and SECOND contain each other and FIRST also contains itself, so following inserts blindly
// would not end. Only the two model space inserts of FIRST remain; SECOND stands once in FIRST and
// gets 1 * 2.
TEST_F(BarFunctions, ABlockInsertingItselfCountsOnlyItsOtherInserts) {
  const AcDbObjectId first = newBlock("FIRST");
  const AcDbObjectId second = newBlock("SECOND");
  insert(first, second, 1);
  insert(second, first, 1);
  insert(first, first, 1);
  insert(first, m_db->modelSpaceId(), 2);
  EXPECT_EQ(insertFactorOfBlock(first), 2);
  EXPECT_EQ(insertFactorOfBlock(second), 2);
}

// The last argument picks the direction, 0 forward and 1 back. Metre has the same factors as
// centimetre, a value outside the enumeration leaves the length alone, and the inch factors are
// rounded, so 39.37 * 0.0254 is not quite 1.
TEST_F(BarFunctions, StyleUnitsTurnMetresIntoTheDimensionUnitAndBack) {
  const struct {
    TRV_CNBEnums::Units unit;
    double forward, inverse;
  } cases[] = {
      {TRV_CNBEnums::kMeter, 100.0, 0.01},    {TRV_CNBEnums::kMillimeter, 1000.0, 0.001},
      {TRV_CNBEnums::kInch, 39.37, 0.0254},   {TRV_CNBEnums::kCentimeter, 100.0, 0.01},
      {static_cast<TRV_CNBEnums::Units>(7), 1.0, 1.0},
  };
  TRV_CRcStyle style;
  for (const auto& c : cases) {
    style.setUnit(c.unit);
    EXPECT_DOUBLE_EQ(correctStyleUnit(1.0, &style, 0), c.forward) << c.unit;
    EXPECT_DOUBLE_EQ(correctStyleUnit(1.0, &style, 1), c.inverse) << c.unit;
  }
}

TEST_F(BarFunctions, HookLengthsFollowTheHookType) {
  const struct {
    // The cases show a as a multiple of b, with b and c in millimetres, while e and the result are
    // in metres: 10 * 12 mm gives the 0.12 that each length starts from.
    double a, b, c;
    TRV_CNBEnums::HookType type;
    double e, length;
  } cases[] = {
      // 0.12 + 0.012 * sqrt(3) = 0.14078..., cut to whole centimetres.
      {10, 12, 0, TRV_CNBEnums::kStdHook, 0.0, 0.14},
      // 0.12 + 0.032 * sqrt(3) = 0.17543: cut down.
      {10, 12, 0, TRV_CNBEnums::kStdHook, 0.02, 0.17},
      // 0.12 + 0.0341 * sqrt(3) = 0.17906: the 2 mm to spare lift it to 0.18.
      {10, 12, 0, TRV_CNBEnums::kStdHook, 0.0221, 0.18},
      {10, 12, 14, TRV_CNBEnums::kAngleHook, 0.02, 0.12 + 0.012 + 0.02},
      {10, 12, 14, TRV_CNBEnums::k180Hook, 0.02, 0.12 + 0.032 + 2 * 0.034},
      {10, 12, 14, TRV_CNBEnums::kNoHook, 0.02, 0.12},
      {10, 12, 14, TRV_CNBEnums::kB3Parallel, 0.02, 0.12},
  };
  // An angle hook adds b and e once. The 180 degree hook adds b + e = 0.032 and twice c + e =
  // 0.034, 0.22 in total. Without a hook, or with kB3Parallel, e has no effect.
  for (const auto& c : cases)
    EXPECT_NEAR(trvRealHookLength(c.a, c.b, c.c, c.type, c.e), c.length, 1e-12) << c.type << " " << c.e;
}

TEST_F(BarFunctions, WithoutTheCompanionDiametersComeFromTheDrawingAndAreCached) {
  CString text = "T12";
  // Nominal 12, real 14 and the text T12, put into the drawing's own list, which is the source as
  // long as no companion is installed.
  store().addDiameter(12.0, 14.0, text);
  EXPECT_DOUBLE_EQ(getRealBarDiameter(12.0), 14.0);
  EXPECT_STREQ(getBarNumber(12.0, nullptr), "T12");
  // The caches keep the first answers until a negative diameter empties them.
  text = "X12";
  // Changes the list behind the caches: the drawing now says 15 and X12, yet the next two calls
  // must still give the first answers.
  store().addDiameter(12.0, 15.0, text);
  EXPECT_DOUBLE_EQ(getRealBarDiameter(12.0), 14.0);
  EXPECT_STREQ(getBarNumber(12.0, nullptr), "T12");
  // A negative diameter is a command to forget and not a question. It answers 0 or an empty text,
  // after which the new values of the list come through.
  EXPECT_DOUBLE_EQ(getRealBarDiameter(-1.0), 0.0);
  EXPECT_STREQ(getBarNumber(-1.0, nullptr), "");
  EXPECT_DOUBLE_EQ(getRealBarDiameter(12.0), 15.0);
  EXPECT_STREQ(getBarNumber(12.0, nullptr), "X12");
  // Diameters that are not numbers are not cached and leave the cached ones alone.
  for (double nominal : {std::nan(""), HUGE_VAL}) {
    // NaN matches no key, not even itself, so it could not be found again in a cache; infinity is
    // turned away likewise.
    EXPECT_DOUBLE_EQ(getRealBarDiameter(nominal), 0.0);
    EXPECT_STREQ(getBarNumber(nominal, nullptr), "");
  }
  EXPECT_DOUBLE_EQ(getRealBarDiameter(12.0), 15.0);

  // Each drawing has its own caches.
  AcDbDatabase other;
  // From here store() means the other drawing, so the 16.0 is added there and must not reach the
  // first one.
  acdbHostApplicationServices()->setWorkingDatabase(&other);
  text = "Y12";
  store().addDiameter(12.0, 16.0, text);
  EXPECT_DOUBLE_EQ(getRealBarDiameter(12.0), 16.0);
  acdbHostApplicationServices()->setWorkingDatabase(m_db);
  // The first drawing still answers 15. Its database is made current again beforehand, while the
  // local one still exists.
  EXPECT_DOUBLE_EQ(getRealBarDiameter(12.0), 15.0);
}

TEST_F(BarFunctions, TheCompanionsSteelListGivesDiametersAndIsRecordedInTheDrawing) {
  companion::InstalledMeshField meshField;
  TRV_CStliTab* table = TRV_CStliTab::instance();
  table->addDiam(TRV_CStliTab::TRV_DIAM(16.0, 18.5, 1.58, 2.01, 0, "#5", "B500B", 1));
  // The table is handed over through the installed interface; filling it alone would not make it
  // the source.
  meshField.stliTab = table;

  EXPECT_DOUBLE_EQ(getRealBarDiameter(16.0), 18.5);
  EXPECT_STREQ(getBarNumber(16.0, nullptr), "#5");
  // Nothing was added to the drawing's list by the test, so these values were put there by the two
  // calls above, which therefore have to come first.
  EXPECT_DOUBLE_EQ(store().getRealDiameter(16.0), 18.5);
  EXPECT_STREQ(store().getBarNumber(16.0), "#5");

  // A diameter the table lacks is its own real diameter; its text is the diameter's.
  EXPECT_DOUBLE_EQ(getRealBarDiameter(7.25), 7.25);
  EXPECT_STREQ(store().getBarNumber(7.25), "7.25");
  TRV_CNBEnums::Units mm = TRV_CNBEnums::kMillimeter;
  TRV_CRcStyle style;
  style.setUnit(mm);
  // With a style the text is formatted by that style, but the drawing records the plain "9",
  // independent of the style used for asking.
  EXPECT_STREQ(getBarNumber(9.0, &style), trv_GetStr4Block(9.0, &style, nullptr));
  EXPECT_STREQ(store().getBarNumber(9.0), "9");
}

TEST_F(BarFunctions, OnlyArcSegmentsCount) {
  AcDbPolyline polyline;
  EXPECT_EQ(getNrOfArcsInPoly(polyline), 0);
  const double bulges[] = {0.0, 0.5, 0.0, -1.0, 0.3};
  // Vertices 1, 3 and 4 have a bulge, and each bulge belongs to the segment that starts at its
  // vertex. The sign gives only the direction of the arc, so -1.0 counts too.
  for (unsigned i = 0; i < 5; ++i) polyline.addVertexAt(i, AcGePoint2d(i, i % 2), bulges[i]);
  // The last vertex starts no segment of an open polyline.
  EXPECT_EQ(getNrOfArcsInPoly(polyline), 2);
  // Closing adds the segment from vertex 4 back to vertex 0, whose bulge of 0.3 makes the third
  // arc.
  polyline.setClosed(Adesk::kTrue);
  EXPECT_EQ(getNrOfArcsInPoly(polyline), 3);
}

// The function takes its language from the thread's locale, here US English and German. The umlaut
// is given as its single byte in the Windows code page. Types without a name, such as 4, 9, 10 and
// -1, must give an empty string and not a null pointer, which EXPECT_STREQ would tell apart.
TEST_F(BarFunctions, LayingTypesHaveTheirNamesInTheThreadsLanguage) {
  const struct {
    int type;
    const char* english;
    const char* german;
  } cases[] = {
      {0, "Arrow", "Pfeil"},     {1, "Oblique", "Schr\xE4gstrich"}, {2, "Pointer", "Zeiger"},
      {3, "Harp", "Harfe"},      {5, "Section", "Schnitt"},         {7, "Section schema", "Schnitt Schema"},
      {11, "VE", "VE"},          {4, "", ""},                       {9, "", ""},
      {10, "", ""},              {-1, "", ""},
  };
  for (const auto& c : cases) {
    const auto type = static_cast<TRV_CRcEnums::LayingType>(c.type);
    SetThreadLocale(0x0409);
    EXPECT_STREQ(layingTypeAsStr(type), c.english) << c.type;
    SetThreadLocale(0x0407);
    EXPECT_STREQ(layingTypeAsStr(type), c.german) << c.type;
  }
}

// Just the factors 100 and 1000 have units of their own, and any other falls back to metres. The
// case 1000.000001 shows how narrow the comparison is.
TEST_F(BarFunctions, TheUnitTextFollowsTheDrawingScale) {
  const struct {
    double factor;
    const char* text;
  } cases[] = {{100.0, "[cm]"}, {1000.0, "[mm]"}, {1.0, "[m]"}, {1000.000001, "[m]"}, {50.0, "[m]"}};
  for (const auto& c : cases) {
    // The factor reaches getUnitStr without an argument: it is stored in the setup first, then a
    // scaler is made for a new draw object, and only then is the text asked for.
    ASSERT_EQ(trv_setScaleFacToSetup(c.factor, nullptr), Acad::eOk);
    HostRecordingViewportDraw draw;
    TRV_CDrawScaler scaler(&draw);
    EXPECT_STREQ(getUnitStr(), c.text) << c.factor;
  }
}

TEST_F(BarFunctions, TheCurrentCommandIsTheCompanionsOrEmpty) {
  // Without a companion the answer is an empty text and not null, so callers can compare it
  // directly.
  EXPECT_STREQ(getCurrentCmd(), "");
  companion::InstalledViewObject views;
  views.currentCommandName = "REGEN";
  EXPECT_STREQ(getCurrentCmd(), "REGEN");
  // The companion was asked once; the call made before it was installed does not count.
  EXPECT_EQ(views.count("currentCommand"), 1);
}

TEST_F(BarFunctions, TheCompanionsInterfacesAreInstalledAndRemovedByTheirClasses) {
  {
    // Each object installs itself when it is made and is removed at the closing brace, so the same
    // three getters must give null right after the block.
    companion::InstalledAddition additions;
    companion::InstalledStVar tables;
    companion::InstalledGrid grids;
    EXPECT_EQ(TRV_CAdditions::getProtExt(), &additions);
    EXPECT_EQ(TRV_CRcBMStVar::getProtExt(), &tables);
    EXPECT_EQ(TRV_CBMGrid::getProtExt(), &grids);
  }
  EXPECT_EQ(TRV_CAdditions::getProtExt(), nullptr);
  EXPECT_EQ(TRV_CRcBMStVar::getProtExt(), nullptr);
  EXPECT_EQ(TRV_CBMGrid::getProtExt(), nullptr);
}

}  // namespace
