// Access to the setup object: creation in a new drawing, the replacement of a proxy, the
// per-database caches, UNDO, the fallbacks without a setup object, unit conversion, the
// per-document save-proxy flag and the companion's document lock.
#include "trv_setupaccess.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "AcDbDatabase.h"
#include "AcDbDictionary.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbProxyObject.h"
#include "AcDbTransactionManager.h"
#include "AcUt.h"
#include "HostMessageBoxes.h"
#include "HostReadNotices.h"
#include "RecordingDocLock.h"
#include "TRV_CObjSetup.h"
#include "TRV_CSaveProxyDbx.h"
#include "TRV_CSimpleDocLock2ARX.h"
#include "TRV_CSimpleDocLockDBXBase.h"
#include "TRV_DAVTransactionManager.h"
#include "trv_moduleglue.h"
#include "trv_registry.h"
#include "trv_utilities.h"

namespace {

constexpr const char* kSetupKey = "SOFTWARE\\Tarvos\\Tarplan\\16.5\\TARPLAN\\Setup";

bool hasTarplan(AcDbDatabase* db) {
  AcDbDictionary* nod = nullptr;
  if (db->getNamedObjectsDictionary(nod, AcDb::kForRead) != Acad::eOk) return false;
  const bool has = nod->has("TARPLAN");
  nod->close();
  return has;
}

// The id under "TARPLAN" / "SETUP", looked up without creating anything.
AcDbObjectId storedSetupId(AcDbDatabase* db) {
  if (!hasTarplan(db)) return AcDbObjectId();
  const AcDbObjectId tarplan = trv_getDictId("TARPLAN", db->namedObjectsDictionaryId());
  return trv_getDictId("SETUP", tarplan);
}

// Changes the stored object behind the accessors' back.
void changeSetup(AcDbDatabase* db, const std::function<void(TRV_CObjSetup&)>& change) {
  TRV_CObjSetup* setup = nullptr;
  ASSERT_EQ(acdbOpenObject(setup, storedSetupId(db), AcDb::kForWrite), Acad::eOk);
  change(*setup);
  setup->close();
}

// Puts an object of our choice under "SETUP".
AcDbObjectId placeUnderSetup(AcDbDatabase* db, AcDbObject* obj) {
  AcDbDictionary* tarplan = nullptr;
  EXPECT_EQ(acdbOpenObject(tarplan, trv_getDictId("TARPLAN", db), AcDb::kForWrite), Acad::eOk);
  AcDbObjectId id;
  EXPECT_EQ(tarplan->setAt("SETUP", obj, id), Acad::eOk);
  obj->close();
  tarplan->close();
  return id;
}

class SetupAccess : public testing::Test {
 protected:
  void SetUp() override {
    host::MessageBoxes::reset();
    TRV_CObjSetup::rxInit();
    trv_delKey(HKEY_CURRENT_USER, kSetupKey, "ModelMstb");
    trv_delKey(HKEY_CURRENT_USER, kSetupKey, "ScaleFacToMeter");
    m_previous = acdbHostApplicationServices()->workingDatabase();
    m_db = new AcDbDatabase();
    acdbHostApplicationServices()->setWorkingDatabase(m_db);
  }
  void TearDown() override {
    TRV_DAVTransactionManager::setUndoRedoActiveFlag(nullptr);
    acdbHostApplicationServices()->setWorkingDatabase(m_previous);
    delete m_db;
    trv_delKey(HKEY_CURRENT_USER, kSetupKey, "ModelMstb");
    trv_delKey(HKEY_CURRENT_USER, kSetupKey, "ScaleFacToMeter");
    host::MessageBoxes::reset();
  }
  static std::size_t boxes() { return host::MessageBoxes::log().size(); }
  // The drawing scale of the setup object; 0 where it does not open.
  static double scaleOf(const AcDbObjectId& id) {
    TRV_CObjSetup* setup = nullptr;
    double scale = 0.0;
    if (acdbOpenObject(setup, id, AcDb::kForRead) != Acad::eOk) return scale;
    setup->getMasstab(scale);
    setup->close();
    return scale;
  }
  static void setWorking(AcDbDatabase* db) { acdbHostApplicationServices()->setWorkingDatabase(db); }

  AcDbDatabase* m_previous = nullptr;
  AcDbDatabase* m_db = nullptr;
};

// ---- a new drawing ----

TEST_F(SetupAccess, ANewDrawingTakesItsScalesFromTheRegistryOrTheDefaults) {
  struct Case {
    const char* modelMstb;        // registry text; null: no value
    const char* scaleFacToMeter;
    double scale, factor;
  };
  const Case cases[] = {
      {nullptr, nullptr, 25.0, 1.0},
      {"40.000000", "1000.000000", 40.0, 1000.0},
      {"0", "-2.5", 25.0, 1.0},
      {"scale", "1e-12", 25.0, 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.modelMstb ? c.modelMstb : "(none)");
    for (auto [name, text] : {std::pair{"ModelMstb", c.modelMstb},
                              std::pair{"ScaleFacToMeter", c.scaleFacToMeter}}) {
      if (text != nullptr)
        trv_writeKey(CString(text), name, kSetupKey, HKEY_CURRENT_USER);
      else
        trv_delKey(HKEY_CURRENT_USER, kSetupKey, name);
    }
    AcDbDatabase db;
    EXPECT_EQ(trv_getDwgScaleFromSetup(&db), c.scale);
    EXPECT_EQ(trv_getScaleFacFromSetup(&db), c.factor);
    EXPECT_FALSE(storedSetupId(&db).isNull());
  }
  trv_setDefaultModelScale(30.0);
  EXPECT_EQ(trv_getDefaultModelScale(), 30.0);
  EXPECT_EQ(boxes(), 0u);
}

// A drawing draws inside a transaction of its own: the setup object made on the first access
// there leaves "TARPLAN" closed, so the next accesses find it and make no second one.
TEST_F(SetupAccess, ASetupObjectMadeInsideTheDrawingsTransactionIsFoundByTheNextAccess) {
  AcDbTransactionManager* manager = m_db->transactionManager();
  manager->startTransaction();
  EXPECT_EQ(trv_getDwgScaleFromSetup(m_db), 25.0);
  const AcDbObjectId id = trv_setupDictId(m_db);
  EXPECT_FALSE(id.isNull());
  EXPECT_EQ(trv_setupDictId(m_db), id);
  EXPECT_EQ(manager->endTransaction(), Acad::eOk);
  EXPECT_EQ(storedSetupId(m_db), id);
  EXPECT_EQ(boxes(), 0u);
}

// A setup record kept as a proxy under SETUP is replaced by a default object; the hint that the
// drawing was made with a newer version is shown once, and only where the record is newer, not
// where it was kept for damage. Another class's record (another application's, kept as a proxy)
// is no setup object: it stays as it came, the accessors giving their fallbacks.
TEST_F(SetupAccess, AProxyUnderSetupIsReplacedByADefaultObjectWithAHintOnlyWhereItIsNewer) {
  struct Case {
    const char* name;
    const char* className;
    bool newer;
    std::size_t hints;
    bool replaced;
  };
  for (const Case& c : {Case{"a newer setup record", "TRV_CObjSetup", true, 1, true},
                        Case{"a setup record kept for damage", "TRV_CObjSetup", false, 0, true},
                        Case{"a newer record of another class", "TRV_CObjOther", true, 0, false}}) {
    SCOPED_TRACE(c.name);
    AcDbDatabase db;
    const std::size_t before = boxes();
    HostProxyRecord record;
    record.className = c.className;
    record.dxfName = c.className;
    record.appName = "TRViBASE_DBX";
    AcDbObject* proxy = AcDbProxyObject::make(record);
    if (c.newer) hostNoteNewerRecord(proxy);
    const AcDbObjectId proxyId = placeUnderSetup(&db, proxy);

    const AcDbObjectId id = trv_setupDictId(&db);
    ASSERT_EQ(boxes() - before, c.hints);
    if (c.hints != 0)
      EXPECT_NE(host::MessageBoxes::log().back().text.find(static_cast<const char*>(trvLoadString(49, "?"))),
                std::string::npos);
    if (!c.replaced) {
      EXPECT_EQ(id, proxyId);
      EXPECT_EQ(trv_getDwgScaleFromSetup(&db), 1.0);
      continue;
    }
    EXPECT_NE(id, proxyId);
    EXPECT_EQ(storedSetupId(&db), id);
    EXPECT_EQ(scaleOf(id), 25.0);

    EXPECT_EQ(trv_setupDictId(&db), id);
    EXPECT_EQ(boxes() - before, c.hints);
  }
}

// A "TARPLAN" without its SETUP entry: the setup object it still owns is named under "SETUP"
// again (and its settings used), told as damage once; without one a default one is made, as for
// a new drawing, told as a notice. A drawing without "TARPLAN" tells nothing; a proxy replaced
// after its hint is a notice.
TEST_F(SetupAccess, ALostSetupEntryNamesTheDrawingsOwnObjectAgainAndTellsIt) {
  std::vector<std::string> told;
  const auto previous = HostReadNotices::setListener(
      [&told](const AcDbObject&, const std::string& message, HostReadNotices::Kind kind) {
        told.push_back((kind == HostReadNotices::Kind::kDamage ? "damage: " : "") + message);
      });
  struct Case {
    const char* name;
    bool keepObject;  // the lost entry's object stays in the drawing, owned by "TARPLAN"
    double scale;
    const char* told;
  };
  for (const Case& c : {Case{"object kept", true, 50.0, "damage: the TARPLAN dictionary ("},
                        Case{"object gone", false, 25.0, "the TARPLAN dictionary holds no SETUP entry"}}) {
    SCOPED_TRACE(c.name);
    told.clear();
    AcDbDatabase db;
    const AcDbObjectId own = trv_setupDictId(&db);
    changeSetup(&db, [](TRV_CObjSetup& setup) { setup.setMasstab(50.0); });
    AcDbDictionary* tarplan = nullptr;
    ASSERT_EQ(acdbOpenObject(tarplan, trv_getDictId("TARPLAN", &db), AcDb::kForWrite), Acad::eOk);
    const AcDbObjectId tarplanId = tarplan->objectId();
    ASSERT_EQ(tarplan->remove("SETUP"), Acad::eOk);
    tarplan->close();
    // As a file holds it: still owned by "TARPLAN", which does not name it.
    AcDbObject* lost = nullptr;
    ASSERT_EQ(acdbOpenObject(lost, own, AcDb::kForWrite), Acad::eOk);
    lost->setOwnerId(tarplanId);
    if (!c.keepObject) ASSERT_EQ(lost->erase(), Acad::eOk);
    lost->close();
    trvCheckSetupEntry(&db);
    const AcDbObjectId id = storedSetupId(&db);
    EXPECT_EQ(id == own, c.keepObject);
    EXPECT_EQ(trv_setupDictId(&db), id);
    EXPECT_EQ(scaleOf(id), c.scale);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].rfind(c.told, 0), 0u) << told[0];
  }
  told.clear();
  AcDbDatabase plain;
  trvCheckSetupEntry(&plain);
  EXPECT_FALSE(hasTarplan(&plain));
  HostProxyRecord record;
  record.className = "TRV_CObjSetup";
  placeUnderSetup(m_db, AcDbProxyObject::make(record));
  trv_setupDictId(m_db);
  // A proxy replaced after its hint is no damage, but the changed entry is said.
  ASSERT_EQ(told.size(), 1u);
  EXPECT_NE(told[0].find("under SETUP in place of the setup object ("), std::string::npos) << told[0];
  EXPECT_EQ(told[0].rfind("damage: ", 0), std::string::npos) << told[0];
  HostReadNotices::setListener(previous);
}

// While a drawing is read its setup object may come after the record that asks: a drawing
// without "TARPLAN" gets none, a proxy under "SETUP" is not replaced, and the getters answer
// without making anything and without caching the answer; once read, the setup object answers.
// One the reader has built already answers at once.
TEST_F(SetupAccess, WhileTheDrawingIsReadNothingIsMadeOrReplacedAndTheValueIsTakenOnceRead) {
  {
    const HostDrawingRead reading(m_db);
    EXPECT_EQ(trv_getDwgScaleFromSetup(m_db), 0.0);
    EXPECT_EQ(trv_getScaleFacFromSetup(m_db), 1.0);
    EXPECT_TRUE(trv_setupDictId(m_db).isNull());
    EXPECT_FALSE(hasTarplan(m_db));
  }
  EXPECT_EQ(trv_getDwgScaleFromSetup(m_db), 25.0);
  ASSERT_EQ(trv_setDwgScaleToSetup(50.0, m_db), Acad::eOk);
  {
    const HostDrawingRead reading(m_db);
    EXPECT_EQ(trv_getDwgScaleFromSetup(m_db), 50.0);
  }
  HostProxyRecord record;
  record.className = "TRV_CObjSetup";
  AcDbObject* newer = AcDbProxyObject::make(record);
  hostNoteNewerRecord(newer);
  const AcDbObjectId proxyId = placeUnderSetup(m_db, newer);
  {
    const HostDrawingRead reading(m_db);
    EXPECT_TRUE(trv_setupDictId(m_db).isNull());
    EXPECT_EQ(storedSetupId(m_db), proxyId);
  }
  EXPECT_EQ(boxes(), 0u);
  trvCheckSetupEntry(m_db);
  EXPECT_NE(storedSetupId(m_db), proxyId);
  EXPECT_EQ(boxes(), 1u);
}

// ---- caches ----
// ---- caches ----

// Each cached value: how the accessors read and set it, how to change the stored object
// directly, and the LISP list element that sets it.
struct CachedValue {
  const char* name;
  double initial;
  std::function<double(AcDbDatabase*)> get;
  std::function<Acad::ErrorStatus(double, AcDbDatabase*)> set;
  std::function<void(TRV_CObjSetup&, double)> setDirectly;
  std::function<resbuf*(double)> lispList;
};

std::vector<CachedValue> cachedValues() {
  return {
      {"drawing scale", 25.0, [](AcDbDatabase* db) { return trv_getDwgScaleFromSetup(db); },
       [](double v, AcDbDatabase* db) { return trv_setDwgScaleToSetup(v, db); },
       [](TRV_CObjSetup& s, double v) { s.setMasstab(v); },
       [](double v) { return acutBuildList(41, v, 0); }},
      {"angle", 0.0, [](AcDbDatabase* db) { return trv_getSetupAngFromSetup(db); },
       [](double v, AcDbDatabase* db) { return trv_setSetupAngToSetup(v, db); },
       [](TRV_CObjSetup& s, double v) { s.setSetupAng(v); },
       [](double v) { return acutBuildList(43, v, 0); }},
      {"Z direction", 0.0, [](AcDbDatabase* db) { return trv_getSetupZDirFromSetup(db).x; },
       [](double v, AcDbDatabase* db) { return trv_setSetupZDirToSetup(AcGeVector3d(v, 0, 1), db); },
       [](TRV_CObjSetup& s, double v) { s.setSetupZDir(AcGeVector3d(v, 0, 1)); },
       [](double v) {
         const double p[3] = {v, 0.0, 1.0};
         return acutBuildList(210, p, 0);
       }},
  };
}

TEST_F(SetupAccess, CachedValuesStayUntilTheirSetterOrTheLispListMakesThemStale) {
  for (const CachedValue& value : cachedValues()) {
    SCOPED_TRACE(value.name);
    AcDbDatabase db;
    setWorking(&db);
    EXPECT_EQ(value.get(nullptr), value.initial);
    changeSetup(&db, [&](TRV_CObjSetup& s) { value.setDirectly(s, 7.0); });
    EXPECT_EQ(value.get(nullptr), value.initial);  // the cache, without the object

    EXPECT_EQ(value.set(0.5, nullptr), Acad::eOk);
    EXPECT_EQ(value.get(nullptr), 0.5);

    resbuf* list = value.lispList(0.75);
    changeSetup(&db, [&](TRV_CObjSetup& s) { s.processLispList(list); });
    acutRelRb(list);
    EXPECT_EQ(value.get(nullptr), 0.75);
    setWorking(m_db);
  }
  EXPECT_EQ(boxes(), 0u);
}

TEST_F(SetupAccess, CachesAndStaleFlagsAreKeptPerDatabase) {
  for (const CachedValue& value : cachedValues()) {
    SCOPED_TRACE(value.name);
    AcDbDatabase working;
    AcDbDatabase side;
    setWorking(&working);
    ASSERT_EQ(value.set(0.5, &side), Acad::eOk);
    EXPECT_EQ(value.get(&side), 0.5);
    EXPECT_EQ(value.get(nullptr), value.initial);
    EXPECT_EQ(value.get(&working), value.initial);

    // A setter of one drawing leaves the other's cache alone.
    changeSetup(&side, [&](TRV_CObjSetup& s) { value.setDirectly(s, 7.0); });
    ASSERT_EQ(value.set(0.25, nullptr), Acad::eOk);
    EXPECT_EQ(value.get(&side), 0.5);
    EXPECT_EQ(value.get(nullptr), 0.25);

    // The LISP list makes only its own drawing's values stale.
    resbuf* list = value.lispList(0.75);
    changeSetup(&side, [&](TRV_CObjSetup& s) { s.processLispList(list); });
    acutRelRb(list);
    changeSetup(&working, [&](TRV_CObjSetup& s) { value.setDirectly(s, 9.0); });
    EXPECT_EQ(value.get(&side), 0.75);
    EXPECT_EQ(value.get(nullptr), 0.25);
    setWorking(m_db);
  }
}

// ---- UNDO ----

TEST_F(SetupAccess, UndoCreatesNothingAndLeavesTheSetupAsItIs) {
  TRV_DAVTransactionManager::setUndoRedoActiveFlag("UNDO");
  EXPECT_EQ(trv_getDwgScaleFromSetup(nullptr), 0.0);
  EXPECT_EQ(trv_getSetupAngFromSetup(nullptr), -1.0);
  EXPECT_EQ(trv_getSetupZDirFromSetup(nullptr).z, 1.0);
  EXPECT_EQ(trv_getScaleFacFromSetup(nullptr), 1.0);
  EXPECT_FALSE(hasTarplan(m_db));

  TRV_DAVTransactionManager::setUndoRedoActiveFlag(nullptr);
  EXPECT_EQ(trv_getDwgScaleFromSetup(nullptr), 25.0);  // still stale: read once undo ended
  TRV_DAVTransactionManager::setUndoRedoActiveFlag("REDO");
  EXPECT_EQ(trv_setSetupAngToSetup(1.0, nullptr), Acad::eOk);
  EXPECT_EQ(trv_setSetupZDirToSetup(AcGeVector3d(1, 0, 0), nullptr), Acad::eOk);
  CString layDefFile = "kept";
  trv_getLayDefFile(layDefFile, nullptr);
  EXPECT_EQ(layDefFile, "kept");
  EXPECT_EQ(trv_getDwgScaleFromSetup(nullptr), 25.0);
  TRV_DAVTransactionManager::setUndoRedoActiveFlag(nullptr);

  EXPECT_EQ(trv_getSetupAngFromSetup(nullptr), 0.0);
  EXPECT_EQ(trv_getSetupZDirFromSetup(nullptr).z, 1.0);
  trv_getLayDefFile(layDefFile, nullptr);
  EXPECT_EQ(layDefFile, "Layers.ldf");
  EXPECT_EQ(boxes(), 0u);
}

TEST_F(SetupAccess, UndoReReadsTheLiveSetupObjectAndTheCachedValuesFollow) {
  ASSERT_EQ(trv_getDwgScaleFromSetup(nullptr), 25.0);
  ASSERT_EQ(trv_getSaveProxy(), 1);
  ASSERT_EQ(trv_setSaveProxyToSetup(false, nullptr), Acad::eOk);  // the document's flag stays 1
  const AcDbObjectId id = storedSetupId(m_db);
  TRV_CObjSetup* live = nullptr;
  ASSERT_EQ(acdbOpenObject(live, id, AcDb::kForRead), Acad::eOk);
  live->close();

  m_db->startUndoGroup();
  ASSERT_EQ(trv_setDwgScaleToSetup(50.0, nullptr), Acad::eOk);
  ASSERT_EQ(trv_setLastPosition("POS9", nullptr), Acad::eOk);
  ASSERT_EQ(m_db->endUndoGroup(), Acad::eOk);
  EXPECT_EQ(trv_getDwgScaleFromSetup(nullptr), 50.0);

  ASSERT_EQ(m_db->undo(), Acad::eOk);
  TRV_CObjSetup* after = nullptr;
  ASSERT_EQ(acdbOpenObject(after, id, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(after, live);
  Adesk::Int32 saveProxy = -1;
  after->getSaveProxy(saveProxy);
  after->close();
  EXPECT_EQ(saveProxy, 0);
  EXPECT_TRUE(trv_getLastPosition(nullptr) == "POS0");
  EXPECT_EQ(trv_getDwgScaleFromSetup(nullptr), 25.0);
  EXPECT_EQ(boxes(), 0u);
}

// ---- no setup object ----

TEST_F(SetupAccess, AnObjectOfAnotherClassUnderSetupGivesTheFallbacks) {
  placeUnderSetup(m_db, new AcDbDictionary());
  EXPECT_EQ(trv_getDwgScaleFromSetup(m_db), 1.0);
  EXPECT_EQ(trv_getDwgScaleFromSetup(m_db), 1.0);
  EXPECT_EQ(trv_getSetupAngFromSetup(m_db), 0.0);
  EXPECT_EQ(trv_getSetupZDirFromSetup(m_db).z, 1.0);
  EXPECT_EQ(trv_getScaleFacFromSetup(m_db), 1.0);
  EXPECT_FALSE(trv_getSmallMmFromSetup(m_db));
  EXPECT_TRUE(trv_getLastPosition(m_db) == "POS0");
  CString layDefFile = "kept";
  trv_getLayDefFile(layDefFile, m_db);
  EXPECT_EQ(layDefFile, "kept");
  EXPECT_EQ(trv_setDwgScaleToSetup(50.0, m_db), Acad::eNotApplicable);
  EXPECT_EQ(trv_setLastPosition("POS3", m_db), Acad::eNotApplicable);
  EXPECT_EQ(boxes(), 0u);
}

TEST_F(SetupAccess, WithoutAnyDrawingTheGettersAnswerTheirDefaultsAndSettersRefuse) {
  setWorking(nullptr);
  EXPECT_EQ(trv_getScaleFacFromSetup(nullptr), 1.0);
  EXPECT_EQ(trv_scaleFacFromMeter(2.5, nullptr), 2.5);
  EXPECT_EQ(trv_getDwgScaleFromSetup(nullptr), 0.0);
  EXPECT_EQ(trv_getSetupAngFromSetup(nullptr), -1.0);
  EXPECT_FALSE(trv_getSaveProxyFromSetup(nullptr));
  EXPECT_TRUE(trv_getLastPosition(nullptr) == "");
  EXPECT_EQ(trv_setScaleFacToSetup(3.0, nullptr), Acad::eNotApplicable);
  EXPECT_EQ(trv_setSetupAngToSetup(3.0, nullptr), Acad::eNotApplicable);
  EXPECT_EQ(boxes(), 0u);
}

TEST_F(SetupAccess, UnitConversionUsesTheAbsoluteFactorAndAZeroFactorCountsAsOne) {
  struct Case {
    double factor, fromTwoAndAHalfMetres, toMetresOfFiveUnits;
    std::size_t boxes;
  };
  for (const Case& c : {Case{1000.0, 2500.0, 0.005, 0}, Case{-100.0, 250.0, 0.05, 0},
                        Case{0.0, 0.0, 5.0, 1}}) {
    SCOPED_TRACE(c.factor);
    host::MessageBoxes::reset();
    ASSERT_EQ(trv_setScaleFacToSetup(c.factor, m_db), Acad::eOk);
    EXPECT_DOUBLE_EQ(trv_scaleFacFromMeter(2.5, m_db), c.fromTwoAndAHalfMetres);
    EXPECT_DOUBLE_EQ(trv_scaleFacToMeter(5.0, m_db), c.toMetresOfFiveUnits);
    EXPECT_EQ(boxes(), c.boxes);
  }
}

// ---- the other values ----

TEST_F(SetupAccess, FlagsAndTextsGoThroughTheirAccessors) {
  EXPECT_EQ(trv_setSmallMmToSetup(false, m_db), Acad::eOk);
  EXPECT_EQ(trv_setByLayerOnlyToSetup(true, m_db), Acad::eOk);
  EXPECT_EQ(trv_setDispCoorZvalToSetup(true, m_db), Acad::eOk);
  EXPECT_EQ(trv_setLastPosition("POS42", m_db), Acad::eOk);
  EXPECT_FALSE(trv_getSmallMmFromSetup(m_db));
  EXPECT_TRUE(trv_getByLayerOnlyFromSetup(m_db));
  EXPECT_TRUE(trv_getDispCoorZvalFromSetup(m_db));
  EXPECT_TRUE(trv_getLastPosition(m_db) == "POS42");
  // A side database keeps its own values.
  AcDbDatabase side;
  EXPECT_TRUE(trv_getSmallMmFromSetup(&side));
  EXPECT_FALSE(trv_getByLayerOnlyFromSetup(&side));
  EXPECT_TRUE(trv_getLastPosition(&side) == "POS0");
}

// ---- save-proxy flag ----

TEST_F(SetupAccess, TheSaveProxyFlagIsPerDocumentAndSeededFromItsSetupObjectOnce) {
  AcDbDatabase second;
  AcDbDatabase third;
  EXPECT_EQ(trv_getSaveProxy(), 1);
  setWorking(&second);
  EXPECT_EQ(trv_getSaveProxy(), 1);

  trv_setSaveProxy(0);  // every open document
  EXPECT_EQ(trv_getSaveProxy(), 0);
  setWorking(m_db);
  EXPECT_EQ(trv_getSaveProxy(), 0);
  TRV_CSaveProxyDbx::instance()->setSaveProxy(1, 0);  // this document only
  EXPECT_EQ(trv_getSaveProxy(), 1);
  setWorking(&second);
  EXPECT_EQ(trv_getSaveProxy(), 0);

  setWorking(&third);  // opened afterwards: from its own setup object
  EXPECT_EQ(trv_getSaveProxy(), 1);
  // The stored flag reaches the document only when its object is made anew.
  ASSERT_EQ(trv_setSaveProxyToSetup(false, nullptr), Acad::eOk);
  EXPECT_EQ(trv_getSaveProxy(), 1);
  TRV_CSaveProxyDbx::destroy();
  EXPECT_EQ(trv_getSaveProxy(), 0);
  setWorking(m_db);
}

// ---- the companion's document lock ----

TEST_F(SetupAccess, TheCompanionsLockBracketsTheCreationAndEveryWriteOpenOfTheSetup) {
  companion::InstalledDocLock lock;
  AcDbDatabase side;
  const AcDbObjectId id = trv_setupDictId(&side);
  ASSERT_FALSE(id.isNull());
  ASSERT_EQ(lock.calls().size(), 2u);
  EXPECT_TRUE(lock.calls()[0].lock);
  EXPECT_EQ(lock.calls()[0].db, nullptr);  // the lock is always asked without a database
  EXPECT_FALSE(lock.calls()[1].lock);

  std::vector<bool> setupPresent;
  lock.setObserver([&](const companion::RecordingDocLock::Call&) {
    setupPresent.push_back(!storedSetupId(m_db).isNull());
  });
  trv_setupDictId(m_db);  // created under the lock
  EXPECT_EQ(setupPresent, (std::vector<bool>{false, true}));
  trv_setupDictId(m_db);  // found and opened for write under the lock
  EXPECT_EQ(lock.calls().size(), 6u);
  EXPECT_EQ(lock.depth(), 0);
}

TEST_F(SetupAccess, TheLockScopeDoesNothingWithoutACompanion) {
  ASSERT_EQ(TRV_CProtExtBase::getProtExt(), nullptr);
  { TRV_CSimpleDocLockDBXBase scope(m_db); }
  {
    companion::InstalledDocLock lock;
    { TRV_CSimpleDocLockDBXBase scope(m_db); }
    ASSERT_EQ(lock.calls().size(), 2u);
    EXPECT_EQ(lock.calls()[0].db, m_db);
  }
  EXPECT_EQ(TRV_CProtExtBase::getProtExt(), nullptr);
}

}  // namespace
