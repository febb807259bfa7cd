// Copies of objects. clone() files the object through the copy filer into a new object of
// its class; deepClone and wblockClone do the same through the deep-clone and wblock-clone
// filers, place the copy under an owner in a database and record the pair in the mapping.
//
// Placement by the kind of owner: a block table record appends an entity; a dictionary
// takes the copy under the key the original has in its own dictionary (a primary object
// that is no entry gets an anonymous "*A<n>" key; anything else is owned by the dictionary
// outside its entries, as an extension dictionary is); a symbol table adds a record; any
// other owner gets the copy as an object it owns. A database as owner (wblock following a
// hard pointer) places the copy under what the mapping gives for the original's owner,
// cloning that owner first when it has no pair yet; an original without owner stays
// without one.
//
// A name taken in the destination (a record of the same name, a dictionary key in use by
// another object) maps the original to that object, not cloned, unless the mapping says
// kDrcReplace: then a dictionary entry is replaced, and a record takes the original's
// contents in place so that references to it stay valid. A name taken by the original
// itself (a copy into its own table or dictionary) answers eDuplicateKey.
//
// What goes along: a deep clone copies the objects its record owns (soft and hard
// ownership); a wblock clone copies those it owns hard and those it points at hard.
// Containers are rebuilt entry by entry as their entries are cloned into them: a block's
// copy starts without entities; a dictionary's copy files only its object part, and its
// entries follow it, all of them for a deep clone, for a wblock clone only when the
// elements are treated as hard.
#include <cstdio>
#include <string>
#include <typeinfo>
#include <vector>

#include "AcDbDatabase.h"
#include "AcDbDictionary.h"
#include "AcDbEntity.h"
#include "AcDbIdMapping.h"
#include "AcDbObject.h"
#include "AcDbSymbolTable.h"
#include "AcDbSymbolTableRecord.h"
#include "AcRxClass.h"
#include "AcUt.h"
#include "HostDwgItemFiler.h"
#include "HostObjectAccess.h"

namespace {

enum class CloneKind { kDeep, kWblock };

// The host's symbol-table records, for classes registered without a pseudo-constructor.
AcDbObject* newHostRecordLike(const AcRxClass* cls) {
  if (cls == AcDbBlockTableRecord::desc()) return new AcDbBlockTableRecord();
  if (cls == AcDbLayerTableRecord::desc()) return new AcDbLayerTableRecord();
  if (cls == AcDbLinetypeTableRecord::desc()) return new AcDbLinetypeTableRecord();
  if (cls == AcDbTextStyleTableRecord::desc()) return new AcDbTextStyleTableRecord();
  if (cls == AcDbDimStyleTableRecord::desc()) return new AcDbDimStyleTableRecord();
  if (cls == AcDbViewportTableRecord::desc()) return new AcDbViewportTableRecord();
  if (cls == AcDbRegAppTableRecord::desc()) return new AcDbRegAppTableRecord();
  if (cls == AcDbViewTableRecord::desc()) return new AcDbViewTableRecord();
  if (cls == AcDbUCSTableRecord::desc()) return new AcDbUCSTableRecord();
  return nullptr;
}

// A new object of the original's own type, or null when its class has no pseudo-constructor
// or makes objects of another type: a subclass that was never registered would lose its
// own part.
AcDbObject* newObjectLike(const AcDbObject& original) {
  const AcRxClass* cls = original.isA();
  if (cls == nullptr) return nullptr;
  AcRxObject* made = cls->create();
  if (made == nullptr) made = newHostRecordLike(cls);
  if (made == nullptr) return nullptr;
  if (typeid(*made) != typeid(original)) {
    delete made;
    return nullptr;
  }
  return static_cast<AcDbObject*>(made);
}

AcDb::FilerType filerTypeOf(CloneKind kind) {
  return kind == CloneKind::kDeep ? AcDb::kDeepCloneFiler : AcDb::kWblockCloneFiler;
}

// A block is rebuilt entity by entity as its entities are cloned into it: the list its
// record brought names the source's entities.
void emptyBlock(AcDbObject& target) {
  if (auto* block = dynamic_cast<AcDbBlockTableRecord*>(&target)) block->hostSetEntityIds({});
}

bool isPlainDictionary(const AcDbObject& obj) {
  return dynamic_cast<const AcDbDictionary*>(&obj) != nullptr && obj.isA() == AcDbDictionary::desc();
}

// The referenced objects that go along with a copy, in record order.
struct Carried {
  std::vector<AcDbObjectId> owned;
  std::vector<AcDbObjectId> pointedAt;
};

Carried carriedIds(const HostDwgItemFiler& filer, CloneKind kind, const AcDbDatabase* db) {
  Carried carried;
  for (const HostDwgItem& item : filer.items()) {
    if (item.id.isNull() || item.id.database() != db) continue;
    switch (item.type) {
      case HostDwgItemType::kHardOwnershipId:
        carried.owned.push_back(item.id);
        break;
      case HostDwgItemType::kSoftOwnershipId:
        if (kind == CloneKind::kDeep) carried.owned.push_back(item.id);
        break;
      case HostDwgItemType::kHardPointerId:
        if (kind == CloneKind::kWblock) carried.pointedAt.push_back(item.id);
        break;
      default:
        break;
    }
  }
  return carried;
}

// Clones the object of the id unless the mapping has it already; a clone handed back is
// closed here.
Acad::ErrorStatus cloneAlong(AcDbObjectId id, AcRxObject* owner, AcDbIdMapping& idMap,
                             CloneKind kind) {
  AcDbIdPair pair(id, AcDbObjectId::kNull, false);
  if (idMap.compute(pair)) return Acad::eOk;
  AcDbObject* obj = id.hostObject();
  if (obj == nullptr || obj->isErased()) return Acad::eOk;
  HostReadAccess access(obj);
  if (access.status() != Acad::eOk) return access.status();
  AcDbObject* clone = nullptr;
  Acad::ErrorStatus es;
  if (kind == CloneKind::kDeep)
    es = obj->deepClone(dynamic_cast<AcDbObject*>(owner), clone, idMap, Adesk::kFalse);
  else
    es = obj->wblockClone(owner, clone, idMap, Adesk::kFalse);
  if (clone != nullptr) clone->close();
  return es;
}

// The key of the object in the dictionary that owns it; empty when it has none.
std::string keyInOwner(const AcDbObject& obj) {
  const auto* dict = dynamic_cast<const AcDbDictionary*>(obj.ownerId().hostObject());
  char* name = nullptr;
  if (dict == nullptr || dict->nameAt(obj.objectId(), name) != Acad::eOk) return {};
  std::string key = name;
  acad_free(name);
  return key;
}

std::string anonymousKey(const AcDbDictionary& dict) {
  for (unsigned int n = 1;; ++n) {
    char key[24];
    std::snprintf(key, sizeof key, "*A%u", n);
    AcDbObjectId taken;
    if (dict.getAt(key, taken) == Acad::eKeyNotFound) return key;
  }
}

// The object standing for the original's owner in the destination; the owner is cloned
// first when the mapping has nothing for it. Null id: the copy stays without owner.
Acad::ErrorStatus resolveOwner(const AcDbObject& original, AcDbDatabase& destDb,
                               AcDbIdMapping& idMap, AcDbObjectId& ownerId) {
  ownerId = AcDbObjectId::kNull;
  const AcDbObjectId sourceOwner = original.ownerId();
  if (sourceOwner.isNull()) return Acad::eOk;
  AcDbIdPair pair(sourceOwner, AcDbObjectId::kNull, false);
  if (!idMap.compute(pair)) {
    if (Acad::ErrorStatus es = cloneAlong(sourceOwner, &destDb, idMap, CloneKind::kWblock);
        es != Acad::eOk)
      return es;
    if (!idMap.compute(pair)) return Acad::eOk;
  }
  if (pair.value().database() == &destDb) ownerId = pair.value();
  return Acad::eOk;
}

// Files the original into the target through a filer of the clone's type.
Acad::ErrorStatus fileInto(const AcDbObject& original, AcDbObject& target, HostDwgItemFiler& filer,
                           bool basePartOnly) {
  Acad::ErrorStatus es = basePartOnly ? original.AcDbObject::dwgOutFields(&filer)
                                      : original.dwgOutFields(&filer);
  if (es != Acad::eOk) return es;
  return basePartOnly ? target.AcDbObject::dwgInFields(&filer) : target.dwgInFields(&filer);
}

Acad::ErrorStatus placeUnder(AcDbObject* owner, AcDbDatabase& destDb, AcDbObject* clone,
                             const std::string& key) {
  AcDbObjectId id;
  if (owner == nullptr) {
    // The record brought the source's owner.
    if (Acad::ErrorStatus es = destDb.addAcDbObject(id, clone); es != Acad::eOk) return es;
    return clone->setOwnerId(AcDbObjectId::kNull);
  }
  auto* entity = dynamic_cast<AcDbEntity*>(clone);
  auto* record = dynamic_cast<AcDbSymbolTableRecord*>(clone);
  if (auto* block = dynamic_cast<AcDbBlockTableRecord*>(owner); block != nullptr && entity != nullptr)
    return block->appendAcDbEntity(id, entity);
  if (auto* dict = dynamic_cast<AcDbDictionary*>(owner); dict != nullptr && !key.empty())
    return dict->setAt(key.c_str(), clone, id);
  if (auto* table = dynamic_cast<AcDbSymbolTable*>(owner); table != nullptr && record != nullptr)
    return table->add(id, record);
  if (Acad::ErrorStatus es = destDb.addAcDbObject(id, clone); es != Acad::eOk) return es;
  return clone->setOwnerId(owner->objectId());
}

Acad::ErrorStatus carryAlong(const Carried& carried, AcDbObject* target, AcDbDatabase& destDb,
                             AcDbIdMapping& idMap, CloneKind kind) {
  for (const AcDbObjectId& id : carried.owned)
    if (Acad::ErrorStatus es = cloneAlong(id, target, idMap, kind); es != Acad::eOk) return es;
  for (const AcDbObjectId& id : carried.pointedAt)
    if (Acad::ErrorStatus es = cloneAlong(id, &destDb, idMap, kind); es != Acad::eOk) return es;
  return Acad::eOk;
}

// A dictionary's entries, cloned into the target dictionary.
Carried dictionaryEntries(const AcDbDictionary& dict, CloneKind kind) {
  Carried carried;
  if (kind == CloneKind::kWblock && !dict.isTreatElementsAsHard()) return carried;
  AcDbDictionaryIterator* it = dict.newIterator();
  for (; !it->done(); it->next()) carried.owned.push_back(it->objectId());
  delete it;
  return carried;
}

Acad::ErrorStatus cloneThroughFiler(const AcDbObject& original, AcRxObject* ownerArg,
                                    AcDbObject*& clone, AcDbIdMapping& idMap,
                                    Adesk::Boolean isPrimary, CloneKind kind) {
  clone = nullptr;
  original.assertReadEnabled();
  const AcDbObjectId originalId = original.objectId();
  AcDbDatabase* sourceDb = original.database();
  if (originalId.isNull() || sourceDb == nullptr) return Acad::eNotInDatabase;
  AcDbIdPair known(originalId, AcDbObjectId::kNull, false);
  if (idMap.compute(known)) return Acad::eOk;

  // Where the copy goes.
  AcDbDatabase* destDb = nullptr;
  AcDbObject* owner = nullptr;
  if (auto* db = dynamic_cast<AcDbDatabase*>(ownerArg)) {
    destDb = db;
    AcDbObjectId ownerId;
    if (Acad::ErrorStatus es = resolveOwner(original, *db, idMap, ownerId); es != Acad::eOk) return es;
    // Cloning the owner may have carried this object along.
    if (idMap.compute(known)) return Acad::eOk;
    owner = ownerId.hostObject();
  } else if ((owner = dynamic_cast<AcDbObject*>(ownerArg)) != nullptr) {
    destDb = owner->database();
    if (destDb == nullptr) return Acad::eNotInDatabase;
  } else {
    return Acad::eInvalidInput;
  }
  HostWriteAccess ownerAccess(owner);
  if (owner != nullptr && ownerAccess.status() != Acad::eOk) return ownerAccess.status();

  // A named entry: its name in the destination decides.
  auto* table = dynamic_cast<AcDbSymbolTable*>(owner);
  auto* dict = dynamic_cast<AcDbDictionary*>(owner);
  const auto* record = dynamic_cast<const AcDbSymbolTableRecord*>(&original);
  std::string key;
  AcDbObjectId taken;
  if (table != nullptr && record != nullptr) {
    key = record->hostName();
    if (table->getAt(key.c_str(), taken) != Acad::eOk) taken.setNull();
  } else if (dict != nullptr) {
    // Not an entry (an extension dictionary, say): owned by the dictionary's copy outside
    // its entries, unless it was asked for with the dictionary as owner.
    key = keyInOwner(original);
    if (key.empty() && isPrimary) key = anonymousKey(*dict);
    // An erased entry's key is free.
    if (!key.empty() && dict->getAt(key.c_str(), taken) != Acad::eOk) taken.setNull();
  }
  if (taken == originalId) return Acad::eDuplicateKey;  // into its own table or dictionary
  AcDb::DuplicateRecordCloning drc = AcDb::kDrcNotApplicable;
  idMap.duplicateRecordCloning(drc);
  const bool replace = drc == AcDb::kDrcReplace;
  const auto* originalDict =
      isPlainDictionary(original) ? static_cast<const AcDbDictionary*>(&original) : nullptr;

  if (!taken.isNull() && (!replace || table != nullptr)) {
    AcDbObject* existing = taken.hostObject();
    if (!replace) {
      idMap.assign(AcDbIdPair(originalId, taken, false, isPrimary != Adesk::kFalse));
      // Merged into the existing dictionary: its entries still follow.
      auto* existingDict = dynamic_cast<AcDbDictionary*>(existing);
      if (originalDict == nullptr || existingDict == nullptr) return Acad::eOk;
      HostWriteAccess access(existing);
      if (access.status() != Acad::eOk) return access.status();
      return carryAlong(dictionaryEntries(*originalDict, kind), existing, *destDb, idMap, kind);
    }
    // A replaced record keeps its id and takes the original's contents.
    HostWriteAccess access(existing);
    if (access.status() != Acad::eOk) return access.status();
    // A replaced block's own entities go.
    std::vector<AcDbObjectId> former;
    if (auto* block = dynamic_cast<AcDbBlockTableRecord*>(existing)) former = block->hostEntityIds();
    HostDwgItemFiler filer(filerTypeOf(kind));
    if (Acad::ErrorStatus es = fileInto(original, *existing, filer, false); es != Acad::eOk) return es;
    for (const AcDbObjectId& id : former)
      if (AcDbObject* entity = id.hostObject()) entity->hostSetErased(true);
    emptyBlock(*existing);
    idMap.assign(AcDbIdPair(originalId, taken, true, isPrimary != Adesk::kFalse));
    return carryAlong(carriedIds(filer, kind, sourceDb), existing, *destDb, idMap, kind);
  }

  // The copy. Dictionaries are built entry by entry; only their base part is filed.
  AcDbObject* made = nullptr;
  if (originalDict != nullptr) {
    auto* copy = new AcDbDictionary();
    copy->setTreatElementsAsHard(originalDict->isTreatElementsAsHard());
    made = copy;
  } else {
    made = newObjectLike(original);
    if (made == nullptr) return Acad::eNotApplicable;
  }
  HostDwgItemFiler filer(filerTypeOf(kind));
  Acad::ErrorStatus es = fileInto(original, *made, filer, originalDict != nullptr);
  emptyBlock(*made);
  if (es == Acad::eOk) es = placeUnder(owner, *destDb, made, key);
  if (es != Acad::eOk) {
    if (made->database() == nullptr) delete made;
    return es;
  }
  idMap.assign(AcDbIdPair(originalId, made->objectId(), true, isPrimary != Adesk::kFalse));
  // Handed back open for write, also when what it carries fails: the caller closes it.
  clone = made;
  Carried carried = carriedIds(filer, kind, sourceDb);
  if (originalDict != nullptr) {
    Carried entries = dictionaryEntries(*originalDict, kind);
    carried.owned.insert(carried.owned.end(), entries.owned.begin(), entries.owned.end());
  }
  return carryAlong(carried, made, *destDb, idMap, kind);
}

}  // namespace

AcRxObject* AcDbObject::clone() const {
  AcDbObject* copy = newObjectLike(*this);
  if (copy == nullptr) return nullptr;
  HostReadAccess access(const_cast<AcDbObject*>(this));
  HostDwgItemFiler filer(AcDb::kCopyFiler);
  if (access.status() != Acad::eOk || fileInto(*this, *copy, filer, false) != Acad::eOk) {
    delete copy;
    return nullptr;
  }
  return copy;
}

Acad::ErrorStatus AcDbObject::deepClone(AcDbObject* owner, AcDbObject*& clone, AcDbIdMapping& idMap,
                                        Adesk::Boolean isPrimary) const {
  return cloneThroughFiler(*this, owner, clone, idMap, isPrimary, CloneKind::kDeep);
}

Acad::ErrorStatus AcDbObject::wblockClone(AcRxObject* owner, AcDbObject*& clone, AcDbIdMapping& idMap,
                                          Adesk::Boolean isPrimary) const {
  return cloneThroughFiler(*this, owner, clone, idMap, isPrimary, CloneKind::kWblock);
}
