// The WBLOCK reactor that carries the "TARPLAN" dictionary into the written drawing.
#include "TRV_NODEdReactor.h"

#include <gtest/gtest.h>

#include "AcDbDatabase.h"
#include "AcDbDictionary.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbLine.h"
#include "AcDbSymbolTableRecord.h"
#include "AcRxEvent.h"
#include "HostMessageBoxes.h"
#include "TRV_CObjSetup.h"
#include "trv_registry.h"
#include "trv_setupaccess.h"
#include "trv_utilities.h"

namespace {

// The entry of a dictionary under the named-objects dictionary, looked up without creating.
AcDbObjectId entryOf(AcDbDatabase* db, const char* dictionary, const char* key) {
  AcDbDictionary* nod = nullptr;
  if (db->getNamedObjectsDictionary(nod, AcDb::kForRead) != Acad::eOk) return AcDbObjectId();
  AcDbObjectId dictionaryId;
  // The result is kept so that the dictionary is closed on both paths before the second lookup.
  const bool found = nod->getAt(dictionary, dictionaryId) == Acad::eOk;
  nod->close();
  return found ? trv_getDictId(key, dictionaryId) : AcDbObjectId();
}

// A source drawing, made the working database, with one line in model space as the selection to
// write out. Tests register the reactor themselves, since one case needs a run without it.
class Wblock : public testing::Test {
 protected:
  void SetUp() override {
    host::MessageBoxes::reset();
    TRV_CObjSetup::rxInit();
    // A scale left in the registry would otherwise go into a setup object created here.
    trv_delKey(HKEY_CURRENT_USER, "SOFTWARE\\Tarvos\\Tarplan\\16.5\\TARPLAN\\Setup", "ModelMstb");
    m_previous = acdbHostApplicationServices()->workingDatabase();
    m_db = new AcDbDatabase();
    acdbHostApplicationServices()->setWorkingDatabase(m_db);
    AcDbBlockTableRecord* space = nullptr;
    ASSERT_EQ(acdbOpenObject(space, m_db->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
    auto* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
    AcDbObjectId lineId;
    ASSERT_EQ(space->appendAcDbEntity(lineId, line), Acad::eOk);
    // The database owns the line once it is appended, so it is closed, not deleted.
    line->close();
    space->close();
    m_ids.append(lineId);
  }
  void TearDown() override {
    // The reactor is a fixture member and must be off the event source before it is destroyed,
    // also when an assertion ended the test early.
    acrxEvent()->removeReactor(&m_reactor);
    acdbHostApplicationServices()->setWorkingDatabase(m_previous);
    delete m_db;
    host::MessageBoxes::reset();
  }
  // The written drawing; the caller deletes it.
  AcDbDatabase* wblockTheLine() {
    AcDbDatabase* out = nullptr;
    // A failure here does not stop the test, so callers check the pointer for null before using
    // it.
    EXPECT_EQ(m_db->wblock(out, m_ids, AcGePoint3d()), Acad::eOk);
    return out;
  }

  TRV_NODEdReactor m_reactor;
  AcDbDatabase* m_previous = nullptr;
  AcDbDatabase* m_db = nullptr;
  AcDbObjectIdArray m_ids;
};

TEST_F(Wblock, TheReactorCarriesTarplanWithTheSetupAndItsOtherEntries) {
  // 50.0 differs from the default of 25.0, so a setup object newly made in the written drawing
  // would not pass for the carried one.
  ASSERT_EQ(trv_setDwgScaleToSetup(50.0, m_db), Acad::eOk);
  {
    AcDbDictionary* tarplan = nullptr;
    ASSERT_EQ(acdbOpenObject(tarplan, trv_getDictId("TARPLAN", m_db), AcDb::kForWrite), Acad::eOk);
    auto* other = new AcDbDictionary();
    AcDbObjectId otherId;
    ASSERT_EQ(tarplan->setAt("OTHER", other, otherId), Acad::eOk);
    other->close();
    tarplan->close();
  }
  acrxEvent()->addReactor(&m_reactor);
  AcDbDatabase* out = wblockTheLine();
  ASSERT_NE(out, nullptr);

  const AcDbObjectId setupId = entryOf(out, "TARPLAN", "SETUP");
  ASSERT_FALSE(setupId.isNull());
  // An id still pointing into the source drawing would open as well and also give 50.0.
  EXPECT_EQ(setupId.database(), out);
  TRV_CObjSetup* setup = nullptr;
  ASSERT_EQ(acdbOpenObject(setup, setupId, AcDb::kForRead), Acad::eOk);
  double scale = 0.0;
  setup->getMasstab(scale);
  setup->close();
  EXPECT_EQ(scale, 50.0);
  EXPECT_FALSE(entryOf(out, "TARPLAN", "OTHER").isNull());
  EXPECT_EQ(host::MessageBoxes::log().size(), 0u);
  delete out;
}

TEST_F(Wblock, NothingIsCarriedWithoutTarplanOrWithoutTheReactor) {
  struct Case {
    const char* what;
    bool reactor, tarplan;
  };
  // Both passes share m_db and the second creates "TARPLAN" in it, so the case without the
  // dictionary must come first.
  for (const Case& c : {Case{"no TARPLAN in the drawing", true, false},
                        Case{"no reactor", false, true}}) {
    SCOPED_TRACE(c.what);
    if (c.tarplan) {
      // Called for its effect: it creates "TARPLAN" with a setup object.
      ASSERT_FALSE(trv_setupDictId(m_db).isNull());
    }
    if (c.reactor) acrxEvent()->addReactor(&m_reactor);
    AcDbDatabase* out = wblockTheLine();
    acrxEvent()->removeReactor(&m_reactor);
    ASSERT_NE(out, nullptr);
    AcDbDictionary* nod = nullptr;
    ASSERT_EQ(out->getNamedObjectsDictionary(nod, AcDb::kForRead), Acad::eOk);
    // Asks for the dictionary itself, because entryOf also answers null when only the entry is
    // absent.
    EXPECT_FALSE(nod->has("TARPLAN"));
    nod->close();
    delete out;
  }
}

}  // namespace
