/*
 * Keeps a stack of nested transactions and closes or cancels the objects they opened when they
 * end. A request goes to the top transaction, which first asks the manager whether a transaction
 * on the stack holds the object already, and opens it only if none does. Each transaction keeps
 * its objects in a list in opening order, with an index from id to list position that must match
 * the list. Ending takes the top transaction off the stack before it touches its objects.
 */
#include "AcDbTransactionManager.h"

#include <algorithm>

#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbObject.h"

// The pointer leads into m_held, so a later hold or release can leave it dangling; use it at once.
AcTransaction::Held* AcTransaction::find(AcDbObjectId id) {
  const auto place = m_places.find(id);
  return place != m_places.end() ? &m_held[place->second] : nullptr;
}

// The index entry is made first, while the list's size is still the position the new element will
// get: with two held, the third is filed under 2.
void AcTransaction::hold(const Held& held) {
  m_places.emplace(held.object->objectId(), m_held.size());
  m_held.push_back(held);
}

void AcTransaction::release(const AcDbObject* object) {
  m_held.erase(std::remove_if(m_held.begin(), m_held.end(), [&](const Held& h) { return h.object == object; }),
               m_held.end());
  // Erasing moves the later elements down, so their positions are filed afresh: with the second of
  // three gone, the third is now at 1, not 2. The object itself is not closed here.
  m_places.clear();
  for (std::size_t i = 0; i < m_held.size(); ++i) m_places.emplace(m_held[i].object->objectId(), i);
}

Acad::ErrorStatus AcTransaction::getObject(AcDbObject*& obj, AcDbObjectId id, AcDb::OpenMode mode,
                                           bool openErased) {
  obj = nullptr;
  // An object held by an outer transaction stays there: the caller gets the same pointer, and the
  // holder's end closes it.
  if (AcTransaction* holder = m_manager->hostHolder(id)) {
    Held* held = holder->find(id);
    if (held->object->isErased() && !openErased) return Acad::eWasErased;
    if (mode == AcDb::kForWrite && held->mode != AcDb::kForWrite) {
      if (Acad::ErrorStatus es = held->object->upgradeOpen(); es != Acad::eOk) return es;
      // Noted only once the upgrade has succeeded, so after a refusal the next request for writing
      // tries again.
      held->mode = AcDb::kForWrite;
    }
    obj = held->object;
    return Acad::eOk;
  }
  AcDbObject* opened = nullptr;
  if (Acad::ErrorStatus es = acdbOpenAcDbObject(opened, id, mode, openErased); es != Acad::eOk)
    return es;
  hold(Held{opened, mode, false});
  obj = opened;
  return Acad::eOk;
}

Acad::ErrorStatus AcTransaction::getAllObjects(AcArray<AcDbObject*>& objects) const {
  for (const Held& held : m_held) objects.append(held.object);
  return Acad::eOk;
}

AcDbTransactionManager::~AcDbTransactionManager() {
  for (AcTransaction* t : m_stack) delete t;
}

AcTransaction* AcDbTransactionManager::startTransaction() {
  m_stack.push_back(new AcTransaction(this));
  return m_stack.back();
}

Acad::ErrorStatus AcDbTransactionManager::endTransaction() {
  if (m_stack.empty()) return eNoActiveTransactions;
  AcTransaction* ending = m_stack.back();
  m_stack.pop_back();
  // Closing tells reactors, which may start transactions of their own.
  for (auto it = ending->m_held.rbegin(); it != ending->m_held.rend(); ++it) it->object->close();
  delete ending;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbTransactionManager::abortTransaction() {
  if (m_stack.empty()) return eNoActiveTransactions;
  AcTransaction* ending = m_stack.back();
  m_stack.pop_back();
  for (auto it = ending->m_held.rbegin(); it != ending->m_held.rend(); ++it) {
    // A created object has no earlier state to go back to, so it is marked erased before its open
    // is cancelled.
    if (it->created) it->object->hostSetErased(true);
    it->object->cancel();
  }
  delete ending;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbTransactionManager::getObject(AcDbObject*& obj, AcDbObjectId id,
                                                    AcDb::OpenMode mode, bool openErased) {
  obj = nullptr;
  if (m_stack.empty()) return eNoActiveTransactions;
  return m_stack.back()->getObject(obj, id, mode, openErased);
}

Acad::ErrorStatus AcDbTransactionManager::addNewlyCreatedDBRObject(AcDbObject* obj, bool add) {
  if (m_stack.empty()) return eNoActiveTransactions;
  if (obj == nullptr || obj->database() == nullptr) return Acad::eNotInDatabase;
  AcTransaction* top = m_stack.back();
  if (!add) {
    top->release(obj);
    return Acad::eOk;
  }
  // An object that is held already gets no second entry, which would close it twice.
  if (hostHolder(obj->objectId()) == nullptr) top->hold(AcTransaction::Held{obj, AcDb::kForWrite, true});
  return Acad::eOk;
}

AcTransaction* AcDbTransactionManager::hostHolder(AcDbObjectId id) const {
  for (AcTransaction* t : m_stack)
    if (t->find(id) != nullptr) return t;
  return nullptr;
}

AcDbTransactionManager* acdbTransactionManagerPtr() {
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  return db ? db->transactionManager() : nullptr;
}
