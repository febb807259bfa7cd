// The base library's small helpers: version warning, numbers, linetype names, database
// helpers and the companion function lookup.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <string>

#include "AcDbDatabase.h"
#include "AcDbDictionary.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbLine.h"
#include "AcDbSymbolTable.h"
#include "AcDbSymbolTableRecord.h"
#include "AcDbTransactionManager.h"
#include "AcGeMatrix3d.h"
#include "AcGePoint2d.h"
#include "AcGeVector3d.h"
#include "AcRxDynamicLinker.h"
#include "AcUt.h"
#include "AdsTypes.h"
#include "HostMessageBoxes.h"
#include "SymbolTableRecords.h"
#include "TestGeometry.h"
#include "WinLocale.h"
#include "gl_tolerances.h"
#include "trv_utilities.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// A working database of its own, message boxes and locale reset around each test.
class trvUtilitiesDrawing : public testing::Test {
 protected:
  // The working database and the thread's locale are global to the process or thread, so the
  // previous ones are kept here and put back in TearDown.
  void SetUp() override {
    host::MessageBoxes::reset();
    m_locale = GetThreadLocale();
    m_previous = acdbHostApplicationServices()->workingDatabase();
    m_db = new AcDbDatabase();
    acdbHostApplicationServices()->setWorkingDatabase(m_db);
  }
  void TearDown() override {
    delete m_db;
    acdbHostApplicationServices()->setWorkingDatabase(m_previous);
    SetThreadLocale(m_locale);
    host::MessageBoxes::reset();
  }
  const std::vector<host::MessageBoxRecord>& boxes() { return host::MessageBoxes::log(); }

  LCID m_locale = 0;
  AcDbDatabase* m_previous = nullptr;
  AcDbDatabase* m_db = nullptr;
};

// ---- numbers ----

TEST(trvNumbers, WmodReducesIntoOneTurnStartingAtZero) {
  // The result must lie in the half-open range from 0 to 2pi: 7pi loses three turns and gives pi.
  // Adding 2pi to -1e-20 gives exactly 2pi in a double, because the tiny part is lost, so that
  // case must be brought to 0.
  const struct {
    double angle, expected;
  } cases[] = {
      {-kPi / 2, 3 * kPi / 2}, {2 * kPi, 0.0}, {-2 * kPi, 0.0}, {7 * kPi, kPi},
      {0.0, 0.0},              {-1e-20, 0.0},  // would round to 2pi itself
  };
  for (const auto& c : cases) {
    const double reduced = trv_wmod(c.angle);
    EXPECT_NEAR(reduced, c.expected, 1e-12) << c.angle;
    // The bounds are checked without a tolerance, since a result of 2pi itself would be outside
    // the range.
    EXPECT_LT(reduced, 2 * kPi) << c.angle;
    EXPECT_GE(reduced, 0.0) << c.angle;
  }
}

TEST(trvNumbers, RoundTakesHalvesAwayFromZero) {
  // A negative number of decimals rounds to the left of the point: 1250 with -2 is 12.5 hundreds,
  // which goes to 13 and gives 1300. Negative ties move away from zero too, so -2.5 gives -3.
  const struct {
    double x;
    int decimals;
    double expected;
  } cases[] = {
      {2.345, 2, 2.35}, {-2.0, 0, -2.0}, {-2.4, 0, -2.0}, {-2.5, 0, -3.0}, {-2.6, 0, -3.0},
      {2.5, 0, 3.0},    {0.125, 2, 0.13}, {1250.0, -2, 1300.0},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(trv_round(c.x, c.decimals), c.expected) << c.x;
}

TEST(trvNumbers, Round1GoesToTheNearestMultipleOfTheStep) {
  // The value is taken as a count of steps: 7.4 / 2.5 is 2.96, which rounds to 3 and gives 7.5. A
  // step that is zero, negative or no larger than GL_EPS leaves the value as it is. The tie 1.25 /
  // 0.5 = 2.5 goes to 3 steps, 1.5.
  const struct {
    double x, step, expected;
  } cases[] = {
      {7.4, 2.5, 7.5},  {7.4, 0.0, 7.4}, {7.4, GL_EPS, 7.4}, {7.4, -1.0, 7.4},
      {-7.4, 2.5, -7.5}, {1.25, 0.5, 1.5},  // the tie is moved up by GL_EPS
      {0.74, 0.25, 0.75},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(trv_round1(c.x, c.step), c.expected) << c.x;
}

TEST(trvNumbers, Rtos1FormatsWithTheOriginalRoundingOfTies) {
  // 2.5 and 0.125 are exact in binary, so they are true ties. The usual printf rounding would take
  // them to the even digit, 2 and 0.12; here they must go away from zero, to 3 and 0.13.
  const struct {
    double x;
    int decimals;
    const char* expected;
  } cases[] = {
      {2.5, 0, "3"},    {-2.5, 0, "-3"},         {0.125, 2, "0.13"},  {1.0, 3, "1.000"},
      {3.14159, 2, "3.14"}, {0.1, 99, "0.1000000000000000"},  // precision at most 16
  };
  for (const auto& c : cases) {
    char text[64] = "";
    EXPECT_EQ(trv_rtos1(c.x, c.decimals, text), RTNORM);
    EXPECT_STREQ(text, c.expected) << c.x;
  }
  // Without a buffer the function reports an error and writes nothing.
  EXPECT_EQ(trv_rtos1(1.0, 2, nullptr), RTERROR);
}

TEST_F(trvUtilitiesDrawing, Rtos1TakesANegativePrecisionFromTheDrawingClamped) {
  char text[64] = "";
  // A precision of -1 means the working database's own setting, which is why this test needs the
  // drawing fixture.
  m_db->setLuprec(2);
  trv_rtos1(kPi, -1, text);
  EXPECT_STREQ(text, "3.14");
  // The drawing's value is limited like an argument: 300 becomes 16 decimals, and -3 below becomes
  // 0, so 2.5 prints as 3.
  m_db->setLuprec(300);
  trv_rtos1(0.5, -1, text);
  EXPECT_STREQ(text, "0.5000000000000000");
  m_db->setLuprec(-3);
  trv_rtos1(2.5, -1, text);
  EXPECT_STREQ(text, "3");
}

TEST(trvNumbers, FtosDropsSuperfluousZeros) {
  // The value is rounded to the full number of decimals first, then trailing zeros are dropped
  // down to the minimum: 2.0 with a minimum of 1 keeps 2.0. Only zeros after the point may go, so
  // 100 stays 100. Negative counts act as 0, so 1.5 with -2 decimals gives 2.
  const struct {
    double x;
    short minDecimals, decimals;
    const char* expected;
  } cases[] = {
      {2.5, 0, 3, "2.5"}, {2.0, 0, 2, "2"},     {2.0, 1, 2, "2.0"}, {3.0, 0, 0, "3"},
      {0.125, 0, 2, "0.13"}, {100.0, 0, 3, "100"}, {1.5, 0, -2, "2"},  // no negative precision
      {2.0, -1, 2, "2"},
  };
  for (const auto& c : cases) {
    char text[64] = "";
    // The function returns the caller's buffer, so the call can be used directly as a text.
    EXPECT_EQ(trv_ftos(c.x, c.minDecimals, c.decimals, text), text);
    EXPECT_STREQ(text, c.expected) << c.x;
  }
}

TEST_F(trvUtilitiesDrawing, NormalIsThatOfTheWorkingDrawingsUcs) {
  double normal[3] = {};
  // The normal is the cross product of the two axes. (0,2,0) x (0,0,1) is (2,0,0), so the expected
  // (1,0,0) also shows that the result is brought to unit length.
  m_db->setUcs(AcGePoint3d(), AcGeVector3d(0, 2, 0), AcGeVector3d(0, 0, 1));
  trv_get_nvec(normal);
  EXPECT_NEAR(normal[0], 1.0, 1e-12);
  EXPECT_NEAR(normal[1], 0.0, 1e-12);
  EXPECT_NEAR(normal[2], 0.0, 1e-12);
  // Without a working database the normal falls back to the world's Z axis. The array still held 0
  // in its last place, so the 1 comes from this call.
  acdbHostApplicationServices()->setWorkingDatabase(nullptr);
  trv_get_nvec(normal);
  EXPECT_EQ(normal[2], 1.0);
}

// The largest finite values are still good; only infinities and NaN fail. Points, vectors and
// matrices fail as soon as one component does.
TEST(trvNumbers, DbgChkPassesOnlyFiniteValuesOfTheTypesRange) {
  EXPECT_EQ(trvDBGChk(DBL_MAX), 1);
  EXPECT_EQ(trvDBGChk(-DBL_MAX), 1);
  EXPECT_EQ(trvDBGChk(kNaN), 0);
  EXPECT_EQ(trvDBGChk(-kInf), 0);
  // FLT_MAX is a float, so these three calls check the float form and not the double one.
  EXPECT_EQ(trvDBGChk(FLT_MAX), 1);
  EXPECT_EQ(trvDBGChk(std::numeric_limits<float>::infinity()), 0);
  EXPECT_EQ(trvDBGChk(std::numeric_limits<float>::quiet_NaN()), 0);
  EXPECT_EQ(trvDBGChk(AcGePoint3d(1, 2, kInf)), 0);
  EXPECT_EQ(trvDBGChk(AcGePoint2d(kNaN, 0)), 0);
  EXPECT_EQ(trvDBGChk(AcGeVector3d(1, 2, 3)), 1);
  AcGeMatrix3d matrix;
  EXPECT_EQ(trvDBGChk(matrix), 1);
  // This is the last of the sixteen entries, so a check that covered only the rotation and
  // translation would miss it.
  matrix.entry[3][3] = kNaN;
  EXPECT_EQ(trvDBGChk(matrix), 0);
}

// ---- texts and linetype names ----

TEST(trvTexts, StrimRemovesTrailingBlanksInPlace) {
  // Only trailing blanks go; the leading one in the last case stays. A text that is all blanks, or
  // empty, must stop at its first character and not run off the front.
  const struct {
    const char* text;
    const char* expected;
  } cases[] = {{"abc  ", "abc"}, {"   ", ""}, {"", ""}, {" a b", " a b"}};
  for (const auto& c : cases) {
    // The function writes into its argument, so each literal is copied to a buffer of its own
    // first.
    std::string buffer = c.text;
    EXPECT_STREQ(trv_strim(buffer.data()), c.expected) << '"' << c.text << '"';
  }
}

TEST(trvTexts, CheckByVonNormalisesTheGermanAndUnderscoreNames) {
  // The result is 2 for a by-layer name, 1 for a by-block name and 0 for others. The German and
  // underscore spellings are replaced in the caller's string by the lower-case English name, while
  // a name already in English is recognised but keeps its case.
  const struct {
    const char* name;
    const char* after;
    int result;
  } cases[] = {
      {"VonLayer", "bylayer", 2}, {"_BYLAYER", "bylayer", 2}, {"ByLayer", "ByLayer", 2},
      {"VONBLOCK", "byblock", 1}, {"_byblock", "byblock", 1}, {"ByBlock", "ByBlock", 1},
      {"Continuous", "Continuous", 0}, {"", "", 0},
  };
  for (const auto& c : cases) {
    CString name = c.name;
    EXPECT_EQ(trv_check_By_Von(name, 0), c.result) << c.name;
    EXPECT_EQ(name, c.after) << c.name;
  }
}

TEST_F(trvUtilitiesDrawing, LocalizedLinetypeGivesTheEnglishAndTheLanguagesName) {
  // Locale 0x0407 is German and 0x0409 US English. The German name is recognised in any case; the
  // first output is the English name, the second the upper-case name in the thread's language. An
  // empty name counts as CONTINUOUS, and VonLayer gives bylayer in both outputs.
  const struct {
    LCID locale;
    const char* name;
    const char* english;
    const char* local;
  } cases[] = {
      {0x0409, "verdeckt", "HIDDEN", "HIDDEN"},
      {0x0407, "verdeckt", "HIDDEN", "VERDECKT"},
      {0x0407, "Strichpunkt", "DASHDOT", "STRICHPUNKT"},
      {0x0409, "AUSGEZOGEN", "CONTINUOUS", "CONTINUOUS"},
      {0x0409, "", "CONTINUOUS", "CONTINUOUS"},
      {0x0407, "VonLayer", "bylayer", "bylayer"},
      {0x0409, "Dashed", "unchanged", "unchanged"},  // no German name
  };
  for (const auto& c : cases) {
    SetThreadLocale(c.locale);
    // The marker text shows when an output is not written at all, as for a name the function does
    // not know.
    CString english = "unchanged";
    CString local = "unchanged";
    trv_getLocalizedLinetype(c.name, english, local);
    EXPECT_EQ(english, c.english) << c.name;
    EXPECT_EQ(local, c.local) << c.name;
  }
}

// ---- version warning ----

class trvNewVersionWarning : public trvUtilitiesDrawing {
 protected:
  // The warning is shown once per process and loaded companions are remembered, so both must be
  // cleared or the result would depend on the tests run before.
  void SetUp() override {
    trvUtilitiesDrawing::SetUp();
    trvResetNewVersionWarning();
  }
  void TearDown() override {
    // Repeated here because a test that stops at a failed assertion would leave the companion
    // registered for the next one.
    acrxDynamicLinker->unregisterAppName("vuzudire.vad");
    trvResetNewVersionWarning();
    trvUtilitiesDrawing::TearDown();
  }
};

TEST_F(trvNewVersionWarning, ShowsOnceWhenTheCompanionIsAbsent) {
  SetThreadLocale(0x0409);
  // Equal versions, or a first number above the second, raise nothing; only the pair 3 and 5 below
  // does.
  trv_warnOnNewVersion(5, 5, "Tarplan.ARX");
  trv_warnOnNewVersion(6, 5, "Tarplan.ARX");
  EXPECT_TRUE(boxes().empty());
  trv_warnOnNewVersion(3, 5, "Tarplan.ARX");
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_EQ(boxes()[0].text.rfind("The drawing contains objects stored by an older", 0), 0u);
  EXPECT_EQ(boxes()[0].type, MB_OK | MB_ICONEXCLAMATION);
  EXPECT_EQ(boxes()[0].helpId, static_cast<UINT>(-1));
  trv_warnOnNewVersion(3, 5, "Tarplan.ARX");
  // The one warning covers all companions: another application's name raises no second box.
  trv_warnOnNewVersion(1, 2, "TRViAXIS.ARX");
  EXPECT_EQ(boxes().size(), 1u);
}

TEST_F(trvNewVersionWarning, ALoadedCompanionSilencesItAndIsRemembered) {
  acrxDynamicLinker->registerAppName("vuzudire.vad");  // found ignoring case
  trv_warnOnNewVersion(3, 5, "VuzudirE.VAD");
  EXPECT_TRUE(boxes().empty());
  // The cache answers from now on, even once the companion is gone.
  acrxDynamicLinker->unregisterAppName("vuzudire.vad");
  trv_warnOnNewVersion(3, 5, "VuzudirE.VAD");
  EXPECT_TRUE(boxes().empty());
  // Another class whose companion is absent still warns.
  trv_warnOnNewVersion(3, 5, "TarplanV.ARX");
  // The remembered answer belongs to one companion's name, and the silenced calls above did not
  // use up the single warning.
  EXPECT_EQ(boxes().size(), 1u);
}

// ---- database ----

class trvDatabaseHelpers : public trvUtilitiesDrawing {
 protected:
  AcDbObjectId addBlock(const char* name) {
    return testsupport::addSymbolTableRecord<AcDbBlockTable, AcDbBlockTableRecord>(m_db, name);
  }
  // Returns the named-objects dictionary open in the given mode. The caller must close it, since
  // an open dictionary makes later opens in a conflicting mode fail.
  AcDbDictionary* openNod(AcDb::OpenMode mode) {
    AcDbDictionary* nod = nullptr;
    EXPECT_EQ(m_db->getNamedObjectsDictionary(nod, mode), Acad::eOk);
    return nod;
  }
  bool nodHas(const char* name) {
    AcDbDictionary* nod = openNod(AcDb::kForRead);
    const bool has = nod->has(name);
    nod->close();
    return has;
  }
};

TEST_F(trvDatabaseHelpers, AppendedEntityIsClosedAndNamesItsBlockForGood) {
  const AcDbObjectId blockId = addBlock("DETAIL");
  auto* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
  AcDbObjectId lineId;
  // On success the database owns the entity and the function has closed it. The pointer stays
  // usable below because the database keeps the object alive.
  ASSERT_EQ(trv_AddToDatabaseDbx(line, lineId, blockId), 1);
  EXPECT_FALSE(lineId.isNull());
  EXPECT_FALSE(line->isWriteEnabled());
  EXPECT_EQ(line->ownerId(), blockId);
  EXPECT_EQ(m_db->transactionManager()->numActiveTransactions(), 0);

  const char* name = trv_BlockTable(line);
  ASSERT_NE(name, nullptr);
  EXPECT_STREQ(name, "DETAIL");
  // The caller's text survives the record being closed and renamed.
  AcDbBlockTableRecord* block = nullptr;
  ASSERT_EQ(acdbOpenObject(block, blockId, AcDb::kForWrite), Acad::eOk);
  ASSERT_EQ(block->setName("RENAMED"), Acad::eOk);
  block->close();
  EXPECT_STREQ(name, "DETAIL");
  // A second call looks the name up afresh, so it sees the new one while the first text keeps the
  // old.
  EXPECT_STREQ(trv_BlockTable(line), "RENAMED");
  EXPECT_TRUE(boxes().empty());
}

TEST_F(trvDatabaseHelpers, BlockTableIsNullOutsideABlock) {
  // Never appended, so it has no owner to look up.
  AcDbLine loose;
  EXPECT_EQ(trv_BlockTable(&loose), nullptr);
  EXPECT_EQ(trv_BlockTable(nullptr), nullptr);
  // An entity that a dictionary owns.
  auto* owned = new AcDbLine();
  AcDbObjectId id;
  ASSERT_EQ(m_db->addAcDbObject(id, owned), Acad::eOk);
  // The owner is now an object that exists but is no block record, so the owner's kind has to be
  // checked before its name is read.
  owned->setOwnerId(m_db->namedObjectsDictionaryId());
  owned->close();
  EXPECT_EQ(trv_BlockTable(owned), nullptr);
  EXPECT_TRUE(boxes().empty());
}

TEST_F(trvDatabaseHelpers, AppendFailuresSayWhyAndLeaveNoEntityBehind) {
  // Not a block: the entity is left to the caller.
  AcDbLine notAppended;
  AcDbObjectId id;
  // The line lives on the stack, so a function that deleted the entity on failure would break
  // here.
  EXPECT_EQ(trv_AddToDatabaseDbx(&notAppended, id, m_db->namedObjectsDictionaryId()), 0);
  EXPECT_EQ(trv_AddToDatabaseDbx(&notAppended, id, AcDbObjectId()), 0);
  // An entity of another drawing cannot be appended; it stays with that drawing.
  AcDbDatabase other;
  auto* foreign = new AcDbLine();
  AcDbObjectId foreignId;
  // This first append succeeds and gives the line to the other drawing, whose destructor then
  // releases it.
  ASSERT_EQ(trv_AddToDatabaseDbx(foreign, foreignId, other.modelSpaceId()), 1);
  EXPECT_EQ(trv_AddToDatabaseDbx(foreign, id, m_db->modelSpaceId()), 0);
  EXPECT_EQ(foreign->database(), &other);
  // Each of the three failures raised one box; the successful append raised none.
  ASSERT_EQ(boxes().size(), 3u);
  EXPECT_EQ(boxes()[0].text, "Failed to get block table record!");
  EXPECT_EQ(boxes()[0].type, static_cast<UINT>(MB_OK));
  EXPECT_EQ(boxes()[1].text, "Failed to get block table record!");
  EXPECT_EQ(boxes()[2].text, "Failed to append entity!");
}

TEST_F(trvDatabaseHelpers, NamedDictionaryIsCreatedOnceByEitherForm) {
  // The first call creates the dictionary. The later ones, with a plain text or a CString, must
  // return the same id and not a second entry.
  const AcDbObjectId tarplan = trv_getDictId("TARPLAN", m_db);
  ASSERT_FALSE(tarplan.isNull());
  EXPECT_EQ(trv_getDictId("TARPLAN", m_db), tarplan);
  EXPECT_EQ(trv_getDictId(CString("TARPLAN"), m_db), tarplan);

  const AcDbObjectId rc = trv_getDictId(CString("TRV_RCSTYLE"), m_db);
  ASSERT_FALSE(rc.isNull());
  EXPECT_EQ(trv_getDictId("TRV_RCSTYLE", m_db), rc);
  EXPECT_EQ(m_db->transactionManager()->numActiveTransactions(), 0);

  // Both new dictionaries are closed and belong to the named-objects dictionary.
  for (AcDbObjectId id : {tarplan, rc}) {
    AcDbDictionary* dict = nullptr;
    // Opening for write would fail if the function had left the dictionary open.
    ASSERT_EQ(acdbOpenObject(dict, id, AcDb::kForWrite), Acad::eOk);
    EXPECT_EQ(dict->ownerId(), m_db->namedObjectsDictionaryId());
    dict->close();
  }
  EXPECT_TRUE(boxes().empty());
}

TEST_F(trvDatabaseHelpers, TheCStringFormJoinsTheCallersTransaction) {
  AcDbTransactionManager* manager = m_db->transactionManager();
  manager->startTransaction();
  const AcDbObjectId id = trv_getDictId(CString("REGISTRY"), m_db);
  EXPECT_FALSE(id.isNull());
  // Still one transaction: the function neither ended the caller's nor left one of its own
  // running.
  EXPECT_EQ(manager->numActiveTransactions(), 1);
  EXPECT_EQ(manager->endTransaction(), Acad::eOk);
  EXPECT_TRUE(nodHas("REGISTRY"));
  EXPECT_TRUE(boxes().empty());
}

TEST_F(trvDatabaseHelpers, NamedDictionaryThatCannotBeReachedGivesTheNullId) {
  // Open for write elsewhere (83).
  AcDbDictionary* writer = openNod(AcDb::kForWrite);
  EXPECT_TRUE(trv_getDictId("BUSY", m_db).isNull());
  writer->close();
  // Open for read elsewhere: the lookup works, the upgrade to write does not.
  AcDbDictionary* reader = openNod(AcDb::kForRead);
  EXPECT_TRUE(trv_getDictId("BUSY", m_db).isNull());
  reader->close();
  EXPECT_FALSE(nodHas("BUSY"));
  // A database without a named-objects dictionary (16).
  AcDbDatabase empty(false);
  // Built with false, the database gets no default contents, so there is no dictionary to search
  // or extend.
  EXPECT_TRUE(trv_getDictId("BUSY", &empty).isNull());
  // The cast selects the form that takes a database.
  EXPECT_TRUE(trv_getDictId("BUSY", static_cast<AcDbDatabase*>(nullptr)).isNull());
  EXPECT_TRUE(boxes().empty());
}

TEST_F(trvDatabaseHelpers, AnErasedSubDictionaryIsReplaced) {
  const AcDbObjectId first = trv_getDictId("TARPLAN", m_db);
  AcDbDictionary* dict = nullptr;
  ASSERT_EQ(acdbOpenObject(dict, first, AcDb::kForWrite), Acad::eOk);
  ASSERT_EQ(dict->erase(), Acad::eOk);
  dict->close();
  const AcDbObjectId second = trv_getDictId("TARPLAN", m_db);
  EXPECT_FALSE(second.isNull());
  // A different id shows that a new dictionary was made and the erased one was not handed back.
  EXPECT_NE(second, first);
}

TEST_F(trvDatabaseHelpers, EntryOfAGivenDictionaryIsLookedUpButNotCreated) {
  const AcDbObjectId parent = trv_getDictId("TARPLAN", m_db);
  // TARPLAN has no SETUP entry, and this form only looks, so the answer is the null id.
  EXPECT_TRUE(trv_getDictId("SETUP", parent).isNull());
  const AcDbObjectId setup = trv_getDictId("SETUP", m_db);  // an entry of the NOD
  EXPECT_TRUE(trv_getDictId("SETUP", m_db->namedObjectsDictionaryId()) == setup);
  EXPECT_TRUE(boxes().empty());
  // A parent that does not open raises the box.
  host::MessageBoxes::script({IDIGNORE});
  // The scripted Ignore lets the call go on after the box and return the null id.
  EXPECT_TRUE(trv_getDictId("SETUP", AcDbObjectId()).isNull());
  EXPECT_EQ(boxes().size(), 1u);
}

// ---- companions ----

TEST(trvCompanions, FunctionOfALoadedModuleIsFoundAndNothingIsLoaded) {
  // The first case finds the host library although its name is given in capitals; the function is
  // looked up by its mangled C++ name, here that of acad_free(void*). An unknown function, a
  // module that is not loaded and a null module name each give null.
  const struct {
    const char* module;
    const char* function;
    void* expected;
  } cases[] = {
      {"LIBCADHOST.SO", "_Z9acad_freePv", reinterpret_cast<void*>(&acad_free)},
      {"libcadhost.so", "noSuchFunction", nullptr},
      {"Tarplan.ARX", "QuendrixLevelMark", nullptr},
      {nullptr, "_Z9acad_freePv", nullptr},
  };
  for (const auto& c : cases)
    EXPECT_EQ(trvGetARXFunctPtr(c.module, c.function), c.expected)
        << (c.module ? c.module : "null") << " " << c.function;
}

}  // namespace
