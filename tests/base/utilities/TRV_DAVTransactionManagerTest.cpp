// The transaction scope against the host's own transactions, undo/redo flag and layers.
#include <gtest/gtest.h>

#include "AcDbDatabase.h"
#include "AcDbEntity.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbSymbolTable.h"
#include "AcDbSymbolTableRecord.h"
#include "AcDbTransactionManager.h"
#include "HostMessageBoxes.h"
#include "TRV_DAVTransactionManager.h"

namespace {

// Runs the transaction scope against a fresh AcDbDatabase in each test and checks how scopes share
// or start transactions, which open statuses come back, how opens behave while the undo/redo flag
// is set, and what unlocking a layer leaves behind. The fixture makes its database the working one
// and adds one entity on layer zero, which the tests then open by its id. Results are read from
// the host's transaction count and the object's open state, so the inner braces that end a scope
// are part of what is tested.
struct Marker : AcDbEntity {};

class Scope : public testing::Test {
 protected:
  void SetUp() override {
    host::MessageBoxes::reset();
    // The previous working database is kept so that TearDown can put it back once the test's own
    // is gone.
    m_previous = acdbHostApplicationServices()->workingDatabase();
    m_db = new AcDbDatabase();
    acdbHostApplicationServices()->setWorkingDatabase(m_db);
    m_entityId = addEntity();
  }
  void TearDown() override {
    // The flag belongs to the working drawing, so it is cleared while m_db is still alive and
    // still the working database.
    TRV_DAVTransactionManager::setUndoRedoActiveFlag(nullptr);
    delete m_db;
    acdbHostApplicationServices()->setWorkingDatabase(m_previous);
    host::MessageBoxes::reset();
  }
  AcDbObjectId addEntity() {
    AcDbObjectId id;
    // Once added, the entity belongs to the database, which frees it. Adding leaves it open, so it
    // must be closed here or the opens in the tests would find it still open for write.
    auto* entity = new Marker();
    EXPECT_EQ(m_db->addAcDbObject(id, entity), Acad::eOk);
    entity->setLayer(m_db->layerZero());
    entity->close();
    return id;
  }
  // Adds a layer that is locked from the start and hands back only its id. Record and table are
  // both closed again, so the tests can open the record themselves.
  AcDbObjectId lockedLayer() {
    AcDbLayerTable* table = nullptr;
    EXPECT_EQ(m_db->getLayerTable(table, AcDb::kForWrite), Acad::eOk);
    auto* record = new AcDbLayerTableRecord();
    record->setName("LOCKED");
    record->setIsLocked(true);
    AcDbObjectId id;
    EXPECT_EQ(table->add(id, record), Acad::eOk);
    record->close();
    table->close();
    return id;
  }
  AcDbTransactionManager* manager() { return m_db->transactionManager(); }

  AcDbDatabase* m_previous = nullptr;
  AcDbDatabase* m_db = nullptr;
  AcDbObjectId m_entityId;
};

TEST_F(Scope, NestedScopesShareTheOuterTransactionWhichClosesTheObjects) {
  AcDbObject* obj = nullptr;
  {
    TRV_DAVTransactionManager outer(m_db);
    EXPECT_EQ(manager()->numActiveTransactions(), 1);
    {
      TRV_DAVTransactionManager inner(m_db);
      EXPECT_EQ(manager()->numActiveTransactions(), 1);
      ASSERT_EQ(inner.getObject(obj, m_entityId, AcDb::kForWrite), Acad::eOk);
    }
    // The inner scope opened the object but shares the outer transaction, so its end leaves the
    // object open for write; only the end of the outer scope closes it.
    EXPECT_TRUE(obj->isWriteEnabled());
  }
  EXPECT_EQ(manager()->numActiveTransactions(), 0);
  EXPECT_FALSE(obj->isWriteEnabled());
  EXPECT_FALSE(obj->isReadEnabled());
}

TEST_F(Scope, AForcedScopeStartsItsOwnNestedTransaction) {
  TRV_DAVTransactionManager outer(m_db);
  {
    // The second argument forces a transaction of its own: the count goes from 1 to 2 and falls
    // back to 1 when this scope ends.
    TRV_DAVTransactionManager own(m_db, 1);
    EXPECT_EQ(manager()->numActiveTransactions(), 2);
  }
  EXPECT_EQ(manager()->numActiveTransactions(), 1);
}

TEST_F(Scope, StatusesOfTheHostArePassedThrough) {
  TRV_DAVTransactionManager scope(m_db);
  AcDbObject* obj = nullptr;
  ASSERT_EQ(scope.getObject(obj, m_entityId, AcDb::kForWrite), Acad::eOk);
  ASSERT_EQ(obj->erase(), Acad::eOk);
  AcDbObject* again = nullptr;
  // By default an erased object is refused with eWasErased; passing true as the fourth argument
  // opens it all the same.
  EXPECT_EQ(scope.getObject(again, m_entityId, AcDb::kForRead), Acad::eWasErased);
  EXPECT_EQ(scope.getObject(again, m_entityId, AcDb::kForRead, true), Acad::eOk);
}

TEST_F(Scope, DuringUndoTheTopInstanceKeepsObjectsOpenForRead) {
  TRV_DAVTransactionManager::setUndoRedoActiveFlag("UNDO");
  ASSERT_TRUE(TRV_DAVTransactionManager::getUndoRedoActive());
  AcDbObject* first = nullptr;
  {
    TRV_DAVTransactionManager top(m_db);
    EXPECT_EQ(TRV_DAVTransactionManager::ms_pTopInstanceMDI.get(), &top);
    // While the flag is set, a scope starts no transaction but registers itself as the top
    // instance, which then keeps the objects that nested scopes open.
    EXPECT_EQ(manager()->numActiveTransactions(), 0);
    {
      TRV_DAVTransactionManager nested(m_db);
      AcDbObject* second = nullptr;
      ASSERT_EQ(nested.getObject(first, m_entityId, AcDb::kForRead), Acad::eOk);
      ASSERT_EQ(nested.getObject(second, m_entityId, AcDb::kForRead), Acad::eOk);
      EXPECT_EQ(first, second);
    }
    // Two requests for the same object leave one read open, and it outlasts the nested scope. The
    // top instance closes it, which brings the count to 0.
    EXPECT_EQ(first->hostReadCount(), 1);
  }
  EXPECT_EQ(first->hostReadCount(), 0);
  EXPECT_EQ(TRV_DAVTransactionManager::ms_pTopInstanceMDI.get(), nullptr);
}

TEST_F(Scope, AWriteDuringUndoAssertsAndThenGoesThroughATransaction) {
  TRV_DAVTransactionManager::setUndoRedoActiveFlag("REDO");
  TRV_DAVTransactionManager scope(m_db);
  AcDbObject* obj = nullptr;
  // The answer is scripted before the call that raises the box. Ignoring the assertion lets the
  // write open go on, and it then needs a real transaction, hence the count of 1.
  host::MessageBoxes::script({IDIGNORE});
  EXPECT_EQ(scope.getObject(obj, m_entityId, AcDb::kForWrite), Acad::eOk);
  ASSERT_EQ(host::MessageBoxes::log().size(), 1u);
  EXPECT_NE(host::MessageBoxes::log()[0].text.find("openMode != AcDb::kForWrite"), std::string::npos);
  EXPECT_EQ(manager()->numActiveTransactions(), 1);
  // Abort ends the operation with the base library's abort exception.
  host::MessageBoxes::script({IDABORT});
  EXPECT_ANY_THROW(scope.getObject(obj, m_entityId, AcDb::kForWrite));
}

TEST_F(Scope, TheUndoRedoFlagTakesOnlyTheExactCommandNames) {
  struct Case {
    const char* name;
    bool active;
  };
  // The order matters: "undo" follows four names that set the flag, so its false also shows that
  // an unknown name clears a flag already set.
  const Case cases[] = {{"UNDO", true},  {"U", true},      {"REDO", true}, {"MREDO", true},
                        {"undo", false}, {"OOPS", false},  {"", false},    {nullptr, false}};
  for (const Case& c : cases) {
    TRV_DAVTransactionManager::setUndoRedoActiveFlag(c.name);
    EXPECT_EQ(TRV_DAVTransactionManager::getUndoRedoActive(), c.active) << (c.name ? c.name : "null");
  }
  // The flag belongs to the working drawing.
  TRV_DAVTransactionManager::setUndoRedoActiveFlag("UNDO");
  AcDbDatabase other;
  acdbHostApplicationServices()->setWorkingDatabase(&other);
  EXPECT_FALSE(TRV_DAVTransactionManager::getUndoRedoActive());
  acdbHostApplicationServices()->setWorkingDatabase(m_db);
  EXPECT_TRUE(TRV_DAVTransactionManager::getUndoRedoActive());
}

TEST_F(Scope, ALockedLayerIsUnlockedOnRequestAndStaysUnlocked) {
  const AcDbObjectId layerId = lockedLayer();
  {
    AcDbEntity* entity = nullptr;
    ASSERT_EQ(acdbOpenObject(entity, m_entityId, AcDb::kForWrite), Acad::eOk);
    // Moving an entity onto a locked layer is allowed; the next write open is not.
    ASSERT_EQ(entity->setLayer(layerId), Acad::eOk);
    entity->close();
  }
  {
    TRV_DAVTransactionManager scope(m_db);
    AcDbObject* obj = nullptr;
    // Without the unlock argument the locked layer blocks the write open. With 1 as the fifth
    // argument the layer is unlocked and its id is noted in unlockedLayers().
    EXPECT_EQ(scope.getObject(obj, m_entityId, AcDb::kForWrite), Acad::eOnLockedLayer);
    EXPECT_EQ(scope.getObject(obj, m_entityId, AcDb::kForWrite, false, 1), Acad::eOk);
    EXPECT_EQ(scope.unlockedLayers().count(layerId), 1u);
  }
  // Read after the scope has ended, to show that its end does not lock the layer again; that takes
  // the separate call to trvLockLayer.
  AcDbLayerTableRecord* layer = nullptr;
  ASSERT_EQ(acdbOpenObject(layer, layerId, AcDb::kForRead), Acad::eOk);
  EXPECT_FALSE(layer->isLocked());
  layer->close();

  trvLockLayer(layerId);
  ASSERT_EQ(acdbOpenObject(layer, layerId, AcDb::kForRead), Acad::eOk);
  EXPECT_TRUE(layer->isLocked());
  layer->close();
}

}  // namespace
