#pragma once
// Checked opens of database objects: the typed open, a holder that closes on leaving its
// scope, an owning pointer, and the typed get through a transaction scope. Compiled into
// every module that opens objects; all of them must see this one definition.
#include "AcDbDatabase.h"
#include "AcDbEntity.h"
#include "AcDbObject.h"
#include "AcDbTransactionManager.h"
#include "TRV_DAVTransactionManager.h"
#include "trv_moduleglue.h"

namespace trv_objectopen_detail {

// Write access while an undo or redo command runs is a programming error of the caller.
inline void checkModeDuringUndo(AcDb::OpenMode mode) {
  if (TRV_DAVTransactionManager::getUndoRedoActive() && mode != AcDb::kForRead)
    trvAssertFailed("!( TRV_DAVTransactionManager::getUndoRedoActive ( ) && mode != AcDb::kForRead )",
                    __FILE__, __LINE__);
}

}  // namespace trv_objectopen_detail

// The host's typed open for T (46 for an object of another class), after the undo check.
template <typename T>
Acad::ErrorStatus trvOpenObject(T*& obj, AcDbObjectId id, AcDb::OpenMode mode,
                                bool openErased = false) {
  trv_objectopen_detail::checkModeDuringUndo(mode);
  return acdbOpenObject(obj, id, mode, openErased);
}

// Entities open through the host's entity open, after the same check.
inline Acad::ErrorStatus trvOpenObject(AcDbEntity*& obj, AcDbObjectId id, AcDb::OpenMode mode,
                                       bool openErased = false) {
  trv_objectopen_detail::checkModeDuringUndo(mode);
  return acdbOpenAcDbEntity(obj, id, mode, openErased);
}

// Holds one object opened directly for the time of a scope, and closes it when the scope
// ends. On request it unlocks the layer of an entity that cannot be opened for write on
// its locked layer, and locks that layer again when it ends. A failed open raises the
// assertion box unless noAssert is set; the holder is then empty and status() tells why.
template <typename T>
class TRV_COpenedObject {
 public:
  TRV_COpenedObject(AcDbObjectId id, AcDb::OpenMode mode, bool openErased = false,
                    int noAssert = 0, int unlockLockedLayer = 0) {
    m_Status = acdbOpenObject(m_pObject, id, mode, openErased);
    // An Abort in a box leaves by exception: what was opened or unlocked is given back.
    try {
      if (AcDb::kForWrite == mode && TRV_DAVTransactionManager::getUndoRedoActive())
        trvAssertFailed(
            "!( AcDb::kForWrite == mode && TRV_DAVTransactionManager::getUndoRedoActive ( ) )",
            __FILE__, __LINE__);
      if (m_Status == Acad::eOnLockedLayer && unlockLockedLayer) {
        m_UnlockedLayer = trvUnlockObjLayer(id, openErased);
        m_Status = acdbOpenObject(m_pObject, id, mode, openErased);
      }
      if (!noAssert && m_Status != Acad::eOk)
        trvAssertFailed(acadErrorStatusText(m_Status), __FILE__, __LINE__);
    } catch (...) {
      finish();
      throw;
    }
  }
  ~TRV_COpenedObject() { finish(); }
  TRV_COpenedObject(const TRV_COpenedObject&) = delete;
  TRV_COpenedObject& operator=(const TRV_COpenedObject&) = delete;

  T* get() const { return m_pObject; }
  T* operator->() const { return m_pObject; }
  T& operator*() const { return *m_pObject; }
  operator T*() const { return m_pObject; }  // NOLINT: used like the pointer it holds
  Acad::ErrorStatus status() const { return m_Status; }
  // The layer this holder unlocked and will lock again; null when none.
  AcDbObjectId unlockedLayer() const { return m_UnlockedLayer; }

 private:
  // Closes and re-locks. Nothing leaves: an Abort in a box raised here ends after the box.
  void finish() noexcept {
    if (m_bCloseOnExit && m_pObject != nullptr) {
      try {
        const Acad::ErrorStatus es = m_pObject->close();
        if (es != Acad::eOk) trvAssertFailed(acadErrorStatusText(es), __FILE__, __LINE__);
      } catch (...) {
      }
      m_pObject = nullptr;
    }
    if (!m_UnlockedLayer.isNull()) {
      try {
        trvLockLayer(m_UnlockedLayer);
      } catch (...) {
      }
      m_UnlockedLayer.setNull();
    }
  }

  T* m_pObject = nullptr;
  AcDbObjectId m_UnlockedLayer;
  Acad::ErrorStatus m_Status = Acad::eOk;
  int m_bCloseOnExit = 1;
};

// Closes, when its scope ends, an object that a host call opened into it (a dictionary
// entry, a symbol table, the named-objects dictionary). Normal paths close it with close(),
// which answers the host's status for the caller's check; an object still held when the
// scope ends (an Abort in a box, an early return) is closed then, without a box.
template <typename T>
class TRV_CClosing {
 public:
  TRV_CClosing() = default;
  ~TRV_CClosing() {
    if (m_pObject != nullptr) m_pObject->close();
  }
  TRV_CClosing(const TRV_CClosing&) = delete;
  TRV_CClosing& operator=(const TRV_CClosing&) = delete;

  // The pointer a host call opens into.
  T*& out() { return m_pObject; }
  T* get() const { return m_pObject; }
  T* operator->() const { return m_pObject; }
  Acad::ErrorStatus close() {
    T* object = m_pObject;
    m_pObject = nullptr;
    return object->close();
  }
  // Hands the open object on to a caller that closes it.
  T* release() {
    T* object = m_pObject;
    m_pObject = nullptr;
    return object;
  }

 private:
  T* m_pObject = nullptr;
};

// Owns one opened database object: exactly one pointer owns it at a time, so these are
// moved, never shared. Opening failures are thrown as the host status (Acad::ErrorStatus
// by value) for the caller's catch-all.
template <typename T>
class TRV_CAutoAcPtr {
 public:
  TRV_CAutoAcPtr() = default;
  // Takes an object over, for example one made with new and not yet in a database.
  explicit TRV_CAutoAcPtr(T* object) : m_pObject(object) {}

  // Without an active transaction of the working database: a direct open; an object open
  // for notify (86) leaves the pointer empty. Otherwise: an open through a scope on the
  // working database, which stays open in the joined transaction; another class gives 46.
  TRV_CAutoAcPtr(AcDbObjectId id, AcDb::OpenMode mode, bool openErased = false) {
    AcDbTransactionManager* manager = acdbTransactionManager;
    if (manager == nullptr || manager->numActiveTransactions() == 0) {
      T* object = nullptr;
      const Acad::ErrorStatus es = acdbOpenObject(object, id, mode, openErased);
      if (es == Acad::eOk) m_pObject = object;
      else if (es != Acad::eWasOpenForNotify) throw es;
      return;
    }
    TRV_DAVTransactionManager scope;
    AcDbObject* object = nullptr;
    const Acad::ErrorStatus es = scope.getObject(object, id, mode, openErased, 1);
    if (es != Acad::eOk) throw es;
    T* typed = T::cast(object);
    if (typed == nullptr) throw Acad::eNotThatKindOfClass;
    m_pObject = typed;
  }

  TRV_CAutoAcPtr(TRV_CAutoAcPtr&& other) noexcept : m_pObject(other.m_pObject) {
    other.m_pObject = nullptr;
  }
  // Gives back the held object and takes the other's over. When giving back throws, this
  // pointer is empty, the other keeps its object, and the exception passes on.
  TRV_CAutoAcPtr& operator=(TRV_CAutoAcPtr&& other) {
    if (other.m_pObject == m_pObject) return *this;
    release();
    m_pObject = other.m_pObject;
    other.m_pObject = nullptr;
    return *this;
  }
  TRV_CAutoAcPtr(const TRV_CAutoAcPtr&) = delete;
  TRV_CAutoAcPtr& operator=(const TRV_CAutoAcPtr&) = delete;

  ~TRV_CAutoAcPtr() {
    try {
      release();
    } catch (...) {
    }
  }

  T* get() const { return m_pObject; }
  T* operator->() const { return m_pObject; }
  T& operator*() const { return *m_pObject; }

  // Gives the object back and empties the pointer: an object never added to a database is
  // deleted; one held by a transaction is left to it; a new object is closed, or handed to
  // the top transaction while one is active (a refusal is thrown); any other is closed.
  void release() {
    T* object = m_pObject;
    m_pObject = nullptr;
    if (object == nullptr) return;
    if (object->objectId().isNull()) {
      delete object;
      return;
    }
    AcDbDatabase* db = object->database();
    AcDbTransactionManager* manager = db != nullptr ? db->transactionManager() : nullptr;
    if (manager != nullptr && manager->hostHolder(object->objectId()) != nullptr) return;
    if (object->isNewObject() && manager != nullptr && manager->numActiveTransactions() != 0) {
      const Acad::ErrorStatus es = manager->addNewlyCreatedDBRObject(object);
      if (es != Acad::eOk) throw es;
      return;
    }
    object->close();
  }

 private:
  T* m_pObject = nullptr;
};

// The object as a T through the scope, or null: missing, erased (unless openErased), a
// proxy, or of another class. The scope may unlock a locked layer and retry once; with
// unlockLockedLayer a layer still refused is unlocked here and recorded with the scope.
template <typename T>
T* trvGetObject(TRV_DAVTransactionManager& scope, const AcDbObjectId& id, AcDb::OpenMode mode,
                bool openErased = false, int unlockLockedLayer = 0) {
  AcDbObject* object = nullptr;
  Acad::ErrorStatus es = scope.getObject(object, id, mode, openErased, 1);
  if (es == Acad::eOnLockedLayer && unlockLockedLayer) {
    scope.addToLockedLayers(trvUnlockObjLayer(id, false));
    es = scope.getObject(object, id, mode, openErased, 1);
  }
  if (es != Acad::eOk || object == nullptr || object->isAProxy()) return nullptr;
  return dynamic_cast<T*>(object);
}
