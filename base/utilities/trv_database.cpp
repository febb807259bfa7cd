// Database helpers: the block of an entity, appending to a block, named dictionaries.
#include <memory>
#include <set>
#include <string>

#include "AcDbDatabase.h"
#include "AcDbDictionary.h"
#include "AcDbEntity.h"
#include "AcDbSymbolTableRecord.h"
#include "AcadStatus.h"
#include "TRV_DAVTransactionManager.h"
#include "trv_moduleglue.h"
#include "trv_objectopen.h"
#include "trv_utilities.h"

namespace {

void assertStatus(Acad::ErrorStatus es, int line) {
  if (es != Acad::eOk) trvAssertFailed(acadErrorStatusText(es), __FILE__, line);
}

// The block names answered so far. The record's own text goes when the scope that opened
// it ends, so callers get a copy that lives as long as the library.
const char* keptName(const char* name) {
  static std::set<std::string> names;
  return names.insert(name).first->c_str();
}

// A new object whose append failed is deleted by its owning pointer, unless the database
// took it all the same: then it is the database's.
void keepIfAdded(std::unique_ptr<AcDbDictionary>& made) {
  if (made->database() != nullptr) made.release();
}

}  // namespace

const char* trv_BlockTable(const AcDbEntity* entity) {
  if (entity == nullptr || entity->objectId().isNull()) return nullptr;
  // An entity made resident without an owner lies in no block.
  if (entity->ownerId().isNull()) return nullptr;
  TRV_DAVTransactionManager scope(entity->database());
  AcDbObject* owner = nullptr;
  const Acad::ErrorStatus es = scope.getObject(owner, entity->ownerId(), AcDb::kForRead);
  assertStatus(es, __LINE__);
  auto* block = es == Acad::eOk ? AcDbBlockTableRecord::cast(owner) : nullptr;
  if (block == nullptr) return nullptr;
  const char* name = nullptr;
  const Acad::ErrorStatus nameStatus = block->getName(name);
  assertStatus(nameStatus, __LINE__);
  return nameStatus == Acad::eOk && name != nullptr ? keptName(name) : nullptr;
}

int trv_AddToDatabaseDbx(AcDbEntity* entity, AcDbObjectId& newId,
                         const AcDbObjectId& blockRecordId) {
  TRV_DAVTransactionManager scope(blockRecordId.database());
  AcDbObject* obj = nullptr;
  AcDbBlockTableRecord* block = nullptr;
  if (scope.getObject(obj, blockRecordId, AcDb::kForWrite) == Acad::eOk)
    block = AcDbBlockTableRecord::cast(obj);
  if (block == nullptr) {
    trvAssertMessageBox("Failed to get block table record!", MB_OK, 0);
    return 0;
  }
  if (entity == nullptr || block->appendAcDbEntity(newId, entity) != Acad::eOk) {
    trvAssertMessageBox("Failed to append entity!", MB_OK, 0);
    // An entity that already lives in a database belongs to it and must not be deleted.
    if (entity != nullptr && entity->database() == nullptr) delete entity;
    return 0;
  }
  assertStatus(entity->close(), __LINE__);
  return 1;
}

AcDbObjectId trv_getDictId(const char* name, AcDbDatabase* db) {
  AcDbObjectId id;
  if (name == nullptr || db == nullptr) return id;
  TRV_CClosing<AcDbDictionary> nod;
  const Acad::ErrorStatus es = db->getNamedObjectsDictionary(nod.out(), AcDb::kForRead);
  if (es == Acad::eWasOpenForWrite || es == Acad::eNullObjectId) return id;
  if (es != Acad::eOk) {
    assertStatus(es, __LINE__);
    return id;
  }
  const Acad::ErrorStatus lookup = nod->getAt(name, id);
  if (lookup != Acad::eOk) id = AcDbObjectId();
  // An erased entry counts as missing: it is replaced by a new dictionary.
  if ((lookup == Acad::eKeyNotFound || lookup == Acad::eWasErased) &&
      nod->upgradeOpen() == Acad::eOk) {
    std::unique_ptr<AcDbDictionary> dict(new AcDbDictionary());
    if (nod->setAt(name, dict.get(), id) == Acad::eOk) {
      dict.release()->close();
    } else {
      keepIfAdded(dict);
      id = AcDbObjectId();
    }
  }
  assertStatus(nod.close(), __LINE__);
  return id;
}

AcDbObjectId trv_getDictId(const char* name, AcDbObjectId parentId) {
  AcDbObjectId id;
  if (name == nullptr) return id;
  TRV_CClosing<AcDbDictionary> parent;
  const Acad::ErrorStatus es = acdbOpenObject(parent.out(), parentId, AcDb::kForRead);
  assertStatus(es, __LINE__);
  if (es != Acad::eOk) return id;
  if (parent->getAt(name, id) != Acad::eOk) id = AcDbObjectId();
  assertStatus(parent.close(), __LINE__);
  return id;
}

AcDbObjectId trv_getDictId(const CString& name, AcDbDatabase* db) {
  AcDbObjectId id;
  if (db == nullptr) return id;
  TRV_CClosing<AcDbDictionary> nod;
  const Acad::ErrorStatus es = db->getNamedObjectsDictionary(nod.out(), AcDb::kForRead);
  assertStatus(es, __LINE__);
  if (es != Acad::eOk) return id;
  const bool present = nod->has(name) && nod->getAt(name, id) == Acad::eOk;
  // Closed before the write open below, which the host refuses while a reader holds it.
  assertStatus(nod.close(), __LINE__);
  if (present) return id;
  id = AcDbObjectId();

  TRV_DAVTransactionManager scope(db);
  std::unique_ptr<AcDbDictionary> dict(new AcDbDictionary());
  AcDbObject* obj = nullptr;
  Acad::ErrorStatus write = scope.getObject(obj, db->namedObjectsDictionaryId(), AcDb::kForWrite);
  AcDbDictionary* writable = write == Acad::eOk ? AcDbDictionary::cast(obj) : nullptr;
  if (writable == nullptr) {
    assertStatus(write == Acad::eOk ? Acad::eNotThatKindOfClass : write, __LINE__);
    return id;
  }
  write = writable->setAt(name, dict.get(), id);
  if (write != Acad::eOk) {
    keepIfAdded(dict);
    assertStatus(write, __LINE__);
    return AcDbObjectId();
  }
  assertStatus(dict.release()->close(), __LINE__);
  return id;
}
