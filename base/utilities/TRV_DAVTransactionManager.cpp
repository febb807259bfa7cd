/*
 * Opens database objects for the length of a scope, normally through a transaction that the scope
 * starts or joins. While an undo or redo command is active, reads bypass transactions: the first
 * instance becomes the top one, opens objects directly, keeps them and closes them in its
 * destructor, and nested instances hand their reads to it. setUndoRedoActiveFlag has to run before
 * the scopes of a command are built, since the constructor picks the mode. An open refused by a
 * locked layer can unlock that layer, note its id and try once more.
 */
#include "TRV_DAVTransactionManager.h"

#include <cstring>

#include "AcDbDatabase.h"
#include "AcDbEntity.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbSymbolTableRecord.h"
#include "AcDbTransactionManager.h"
#include "trv_moduleglue.h"

TRV_CDocData<bool> TRV_DAVTransactionManager::ms_bUndoRedoActive
    TRV_INIT_ORDER(kTrvInitTransactionManager)(false);
TRV_CDocData<TRV_DAVTransactionManager*> TRV_DAVTransactionManager::ms_pTopInstanceMDI
    TRV_INIT_ORDER(kTrvInitTransactionManagerTop)(nullptr);

namespace {

void assertStatus(Acad::ErrorStatus es, int line) {
  if (es != Acad::eOk) trvAssertFailed(acadErrorStatusText(es), __FILE__, line);
}

bool undoRedoActive() { return TRV_DAVTransactionManager::getUndoRedoActive(); }

}  // namespace

// A null db means the working database. If that is null too, the instance stays without a
// transaction and its transactional opens answer eNotApplicable.
TRV_DAVTransactionManager::TRV_DAVTransactionManager(AcDbDatabase* db, int forceOwnTransaction)
    : m_pDb(db ? db : acdbHostApplicationServices()->workingDatabase()),
      m_bOwnTransaction(forceOwnTransaction) {
  if (undoRedoActive()) {
    if (ms_pTopInstanceMDI.get() == nullptr) {
      ms_pTopInstanceMDI.get() = this;
      m_pKeptObjects = new std::map<AcDbObjectId, AcDbObject*>();
    }
    // Overrides even a forced own transaction, so that the destructor has nothing to end unless
    // joinOrStartTransaction starts one later.
    m_bOwnTransaction = 0;
    return;
  }
  // Outside undo and redo no instance may act as top, so a pointer left from an earlier command is
  // dropped.
  if (acdbHostApplicationServices()->workingDatabase() != nullptr) ms_pTopInstanceMDI.get() = nullptr;
  if (m_pDb == nullptr) return;
  AcDbTransactionManager* manager = m_pDb->transactionManager();
  // A joined transaction belongs to whoever started it: m_bOwnTransaction stays 0 here and the
  // destructor leaves it running.
  if (forceOwnTransaction == 0 && manager->numActiveTransactions() != 0) {
    m_pTransaction = manager->topTransaction();
    return;
  }
  m_pTransaction = manager->startTransaction();
  m_bOwnTransaction = 1;
}

// Nothing may leave a destructor: an Abort in an assertion box raised here is swallowed
// after the box was shown.
TRV_DAVTransactionManager::~TRV_DAVTransactionManager() {
  try {
    if (m_bOwnTransaction && m_pTransaction != nullptr && m_pDb != nullptr)
      assertStatus(m_pDb->transactionManager()->endTransaction(), __LINE__);
  } catch (...) {
  }
  // Only an instance that became the top one has this map.
  if (m_pKeptObjects == nullptr) return;
  for (auto& kept : *m_pKeptObjects) {
    // Each close has its own try, so a failure on one object does not leave the remaining ones
    // open.
    try {
      assertStatus(kept.second->close(), __LINE__);
    } catch (...) {
    }
  }
  if (ms_pTopInstanceMDI.get() == this) ms_pTopInstanceMDI.get() = nullptr;
  delete m_pKeptObjects;
}

bool TRV_DAVTransactionManager::getUndoRedoActive() {
  if (acdbHostApplicationServices()->workingDatabase() == nullptr) return false;
  return ms_bUndoRedoActive.get();
}

// The comparison is exact and case-sensitive. Any other name, or null, clears the flag, so passing
// "LINE" after "UNDO" switches back to transactions.
void TRV_DAVTransactionManager::setUndoRedoActiveFlag(const char* commandName) {
  if (acdbHostApplicationServices()->workingDatabase() == nullptr) return;
  bool active = false;
  if (commandName != nullptr)
    for (const char* name : {"UNDO", "MREDO", "U", "REDO"})
      if (std::strcmp(commandName, name) == 0) active = true;
  ms_bUndoRedoActive.get() = active;
}

void TRV_DAVTransactionManager::joinOrStartTransaction() {
  if (m_pTransaction == nullptr && m_pDb != nullptr) {
    AcDbTransactionManager* manager = m_pDb->transactionManager();
    // An instance with its own transaction starts a nested one even when others are active; the
    // rest join the topmost.
    if (manager->numActiveTransactions() != 0 && !m_bOwnTransaction) {
      m_pTransaction = manager->topTransaction();
    } else {
      m_pTransaction = manager->startTransaction();
      m_bOwnTransaction = 1;
    }
  }
  // From now on getObject on this instance goes through the transaction, even during undo or redo.
  m_bStartedLate = 1;
}

Acad::ErrorStatus TRV_DAVTransactionManager::getObject(AcDbObject*& obj, AcDbObjectId id,
                                                       AcDb::OpenMode mode, bool openErased,
                                                       int unlockLockedLayer) {
  obj = nullptr;
  const bool undoRedo = undoRedoActive();
  // A write open during undo or redo raises an assertion. If that returns, the object is opened
  // through a transaction and never enters the kept objects, which are open for read.
  if (m_bStartedLate || (mode == AcDb::kForWrite && undoRedo)) {
    if (mode == AcDb::kForWrite)
      trvAssertFailed("openMode != AcDb::kForWrite", __FILE__, __LINE__);
    joinOrStartTransaction();
  }
  if (!undoRedo || m_bStartedLate)
    return openThroughTransaction(obj, id, mode, openErased, unlockLockedLayer);

  TRV_DAVTransactionManager* top = ms_pTopInstanceMDI.get();
  if (top == this) {
    if (mode != AcDb::kForRead) trvAssertFailed("openMode == AcDb::kForRead", __FILE__, __LINE__);
    return openKept(obj, id, openErased, unlockLockedLayer);
  }
  // The top instance keeps the object, so it stays open after this nested scope has ended.
  if (top != nullptr) return top->getObject(obj, id, mode, openErased, unlockLockedLayer);
  // Begun before the command started: the scope goes on with its own transaction.
  return openThroughTransaction(obj, id, mode, openErased, unlockLockedLayer);
}

Acad::ErrorStatus TRV_DAVTransactionManager::openThroughTransaction(AcDbObject*& obj,
                                                                    AcDbObjectId id,
                                                                    AcDb::OpenMode mode,
                                                                    bool openErased,
                                                                    int unlockLockedLayer) {
  if (m_pTransaction == nullptr) return Acad::eNotApplicable;
  Acad::ErrorStatus es = m_pTransaction->getObject(obj, id, mode, openErased);
  // Unlocks the object's layer and retries once; the second status is final.
  if (es == Acad::eOnLockedLayer && unlockLockedLayer) {
    m_UnlockedLayers.insert(trvUnlockObjLayer(id, openErased));
    es = m_pTransaction->getObject(obj, id, mode, openErased);
  }
  return es;
}

Acad::ErrorStatus TRV_DAVTransactionManager::openKept(AcDbObject*& obj, AcDbObjectId id,
                                                      bool openErased, int unlockLockedLayer) {
  // An object already kept is handed out again without a new open, so asking twice for one id
  // still needs just one close at the end.
  auto kept = m_pKeptObjects->find(id);
  if (kept != m_pKeptObjects->end()) {
    obj = kept->second;
    return Acad::eOk;
  }
  Acad::ErrorStatus es = acdbOpenAcDbObject(obj, id, AcDb::kForRead, openErased);
  if (es == Acad::eOnLockedLayer && unlockLockedLayer) {
    m_UnlockedLayers.insert(trvUnlockObjLayer(id, openErased));
    es = acdbOpenAcDbObject(obj, id, AcDb::kForRead, openErased);
  }
  if (es == Acad::eOk && obj != nullptr) (*m_pKeptObjects)[id] = obj;
  return es;
}

// Notes the layer with the top instance if there is one, as that outlives the nested scopes.
void TRV_DAVTransactionManager::addToLockedLayers(const AcDbObjectId& layerId) {
  TRV_DAVTransactionManager* top = ms_pTopInstanceMDI.get();
  if (top != nullptr && top != this)
    top->m_UnlockedLayers.insert(layerId);
  else
    m_UnlockedLayers.insert(layerId);
}

// The layer is the entity's own, in the entity's own database.
AcDbObjectId trvUnlockObjLayer(const AcDbObjectId& objectId, bool openErased) {
  AcDbObjectId layerId;
  {
    // The inner block ends this scope before the layer is opened for write below.
    TRV_DAVTransactionManager scope(objectId.database());
    AcDbObject* obj = nullptr;
    Acad::ErrorStatus es = scope.getObject(obj, objectId, AcDb::kForRead, openErased, 1);
    assertStatus(es, __LINE__);
    if (AcDbEntity* entity = AcDbEntity::cast(obj)) layerId = entity->layerId();
  }
  AcDbLayerTableRecord* layer = nullptr;
  Acad::ErrorStatus es = acdbOpenObject(layer, layerId, AcDb::kForWrite);
  assertStatus(es, __LINE__);
  if (layer != nullptr) {
    layer->setIsLocked(false);
    // Opened outside any transaction, the layer record must be closed here by hand.
    assertStatus(layer->close(), __LINE__);
  }
  return layerId;
}

void trvLockLayer(const AcDbObjectId& layerId) {
  TRV_DAVTransactionManager scope(layerId.database());
  AcDbObject* obj = nullptr;
  Acad::ErrorStatus es = scope.getObject(obj, layerId, AcDb::kForWrite);
  assertStatus(es, __LINE__);
  // No close is needed: the record was opened through the scope's transaction, which closes it on
  // ending.
  if (AcDbLayerTableRecord* layer = AcDbLayerTableRecord::cast(obj)) layer->setIsLocked(true);
}
