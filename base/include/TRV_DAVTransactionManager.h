#pragma once
#include <map>
#include <set>

#include "AcDb.h"
#include "AcDbObjectId.h"
#include "TRV_CDocData.h"
#include "trv_base_api.h"

class AcDbDatabase;
class AcDbObject;
class AcTransaction;

// The scope through which code opens objects by id. It joins the database's top
// transaction, or starts one of its own that it ends on leaving the scope, so that nobody
// has to close what it opened. While an undo or redo command runs in the drawing it opens
// for read only, directly, and the drawing's outermost scope keeps the objects open until it
// ends. On request it unlocks the layer of an entity the host will not open for write and
// tries once more.
class TRV_BASE_API TRV_DAVTransactionManager {
 public:
  // A null database is the working database.
  explicit TRV_DAVTransactionManager(AcDbDatabase* db = nullptr, int forceOwnTransaction = 0);
  ~TRV_DAVTransactionManager();
  TRV_DAVTransactionManager(const TRV_DAVTransactionManager&) = delete;
  TRV_DAVTransactionManager& operator=(const TRV_DAVTransactionManager&) = delete;

  Acad::ErrorStatus getObject(AcDbObject*& obj, AcDbObjectId id, AcDb::OpenMode mode,
                              bool openErased = false, int unlockLockedLayer = 0);
  // Records a layer that the caller unlocked for this scope.
  void addToLockedLayers(const AcDbObjectId& layerId);

  // The working drawing's undo/redo flag; false without a working database.
  static bool getUndoRedoActive();
  // Set by the companion application with the name of the command that starts or ends:
  // true for exactly "UNDO", "MREDO", "U" and "REDO", false for anything else. Nothing in
  // the system calls it.
  static void setUndoRedoActiveFlag(const char* commandName);

  // Lets templates use the scope like a pointer to it.
  TRV_DAVTransactionManager* operator->() { return this; }
  TRV_DAVTransactionManager& operator*() { return *this; }
  operator const TRV_DAVTransactionManager*() const { return this; }

  AcDbDatabase* database() const { return m_pDb; }
  const std::set<AcDbObjectId>& unlockedLayers() const { return m_UnlockedLayers; }

  static TRV_CDocData<bool> ms_bUndoRedoActive;
  static TRV_CDocData<TRV_DAVTransactionManager*> ms_pTopInstanceMDI;

 private:
  Acad::ErrorStatus openThroughTransaction(AcDbObject*& obj, AcDbObjectId id, AcDb::OpenMode mode,
                                           bool openErased, int unlockLockedLayer);
  Acad::ErrorStatus openKept(AcDbObject*& obj, AcDbObjectId id, bool openErased,
                             int unlockLockedLayer);
  void joinOrStartTransaction();

  AcDbDatabase* m_pDb;
  int m_bOwnTransaction;
  AcTransaction* m_pTransaction = nullptr;
  std::set<AcDbObjectId> m_UnlockedLayers;
  std::map<AcDbObjectId, AcDbObject*>* m_pKeptObjects = nullptr;
  int m_bStartedLate = 0;
};

// Unlocks the layer of an entity and answers the layer's id.
TRV_BASE_API AcDbObjectId trvUnlockObjLayer(const AcDbObjectId& objectId, bool openErased);
// Locks a layer.
TRV_BASE_API void trvLockLayer(const AcDbObjectId& layerId);
