#pragma once
#include <cstddef>
#include <unordered_map>
#include <vector>

#include "AcDb.h"
#include "AcDbObjectId.h"
#include "AcRxObject.h"

class AcDbDatabase;
class AcDbObject;
class AcDbTransactionManager;

// A transaction: the objects obtained through it stay open until it ends, and an object got
// again is handed out again, its open raised from read to write when asked.
class HOST_API AcTransaction : public AcRxObject {
 public:
  // Statuses of the open functions (AcDbObject.h); 80 for an erased object without
  // openErased also when the transaction already holds it.
  Acad::ErrorStatus getObject(AcDbObject*& obj, AcDbObjectId id, AcDb::OpenMode mode,
                              bool openErased = false);
  Acad::ErrorStatus getAllObjects(AcArray<AcDbObject*>& objects) const;
  AcDbTransactionManager* transactionManager() const { return m_manager; }

 private:
  friend class AcDbTransactionManager;
  explicit AcTransaction(AcDbTransactionManager* manager) : m_manager(manager) {}
  struct Held {
    AcDbObject* object;
    AcDb::OpenMode mode;
    bool created;
  };
  Held* find(AcDbObjectId id);
  void hold(const Held& held);
  void release(const AcDbObject* object);
  AcDbTransactionManager* m_manager;
  std::vector<Held> m_held;  // in the order obtained
  // Where each held object stands in m_held: a transaction may hold a whole drawing's objects,
  // and each get asks every transaction of the stack whether it holds the object already.
  std::unordered_map<AcDbObjectId, std::size_t> m_places;
};

// The transactions of one database. They nest: the inner one ends first. Ending one
// closes every object obtained in it, newly created ones included; aborting one closes
// them without the changes counting as modifications and erases the objects created in it.
class HOST_API AcDbTransactionManager : public AcRxObject {
 public:
  explicit AcDbTransactionManager(AcDbDatabase* db) : m_database(db) {}
  ~AcDbTransactionManager() override;

  AcTransaction* startTransaction();
  Acad::ErrorStatus endTransaction();
  Acad::ErrorStatus abortTransaction();
  int numActiveTransactions() const { return static_cast<int>(m_stack.size()); }
  AcTransaction* topTransaction() const { return m_stack.empty() ? nullptr : m_stack.back(); }

  // Gets the object through the top transaction; eNoActiveTransactions without one.
  Acad::ErrorStatus getObject(AcDbObject*& obj, AcDbObjectId id, AcDb::OpenMode mode,
                              bool openErased = false);
  // Hands a new resident object (open for write) to the top transaction, which closes it.
  Acad::ErrorStatus addNewlyCreatedDBRObject(AcDbObject* obj, bool add = true);

  AcDbDatabase* database() const { return m_database; }
  // The transaction of the stack that holds the object, or null.
  AcTransaction* hostHolder(AcDbObjectId id) const;

  static constexpr Acad::ErrorStatus eNoActiveTransactions = static_cast<Acad::ErrorStatus>(118);

 private:
  AcDbDatabase* m_database;
  std::vector<AcTransaction*> m_stack;
};

// The transaction manager of the working database; null without one.
HOST_API AcDbTransactionManager* acdbTransactionManagerPtr();
#define acdbTransactionManager (acdbTransactionManagerPtr())
#define actrTransactionManager (acdbTransactionManagerPtr())
