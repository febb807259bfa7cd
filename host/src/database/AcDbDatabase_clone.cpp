// Deep clone and wblock of a set of objects: the objects' own deepClone / wblockClone make
// the copies, then every copy is filed out and in again through the id-translation filer,
// which maps the ids of its record through the mapping.
#include <vector>

#include "AcDbDatabase.h"
#include "AcDbEntity.h"
#include "AcDbIdMapping.h"
#include "AcDbObject.h"
#include "AcRxEvent.h"
#include "HostDwgItemFiler.h"
#include "HostObjectAccess.h"

namespace {

enum class CloneKind { kDeep, kWblock };

// Ids read from a copy's record become the ids their pairs give; ids without a pair stay.
class IdTranslationFiler : public HostDwgItemFiler {
 public:
  explicit IdTranslationFiler(const AcDbIdMapping& idMap)
      : HostDwgItemFiler(AcDb::kIdXlateFiler), m_idMap(idMap) {}
  AcDbObjectId translateId(const AcDbObjectId& id) override {
    AcDbIdPair pair(id, AcDbObjectId::kNull, false);
    if (m_idMap.compute(pair) && !pair.value().isNull()) return pair.value();
    return id;
  }

 private:
  const AcDbIdMapping& m_idMap;
};

// Every id must reach a live object of the database.
Acad::ErrorStatus checkIds(const AcDbObjectIdArray& ids, const AcDbDatabase* db) {
  for (const AcDbObjectId& id : ids) {
    if (id.isNull()) return Acad::eNullObjectId;
    if (id.database() != db) return Acad::eInvalidInput;
    const AcDbObject* obj = id.hostObject();
    if (obj == nullptr) return Acad::ePermanentlyErased;
    if (obj->isErased()) return Acad::eWasErased;
  }
  return Acad::eOk;
}

void setUp(AcDbIdMapping& idMap, AcDbDatabase* origDb, AcDbDatabase* destDb,
           AcDb::DeepCloneType context, AcDb::DuplicateRecordCloning drc) {
  idMap.hostSetOrigDb(origDb);
  idMap.setDestDb(destDb);
  idMap.hostSetContext(context);
  idMap.hostSetDuplicateRecordCloning(drc);
  idMap.hostSetFirstNewHandle(destDb->handseed());
  idMap.hostSetInProgress(true);
}

// Copies are made from the destination's handle seed at the begin on; an abort erases
// them again (a record replaced in place keeps its older handle and stays).
void abortClone(AcDbIdMapping& idMap) {
  const AcDbHandle first = idMap.hostFirstNewHandle();
  for (const auto& entry : idMap.hostPairs()) {
    const AcDbIdPair& pair = entry.second;
    if (!pair.isCloned() || pair.value().handle() < first) continue;
    if (AcDbObject* obj = pair.value().hostObject()) obj->hostSetErased(true);
  }
  idMap.hostSetInProgress(false);
  acrxEvent()->fireAbortDeepClone(idMap);
}

Acad::ErrorStatus clonePrimaries(const AcDbObjectIdArray& ids, AcDbObjectId ownerId,
                                 AcDbIdMapping& idMap, CloneKind kind) {
  AcDbObject* owner = ownerId.hostObject();
  HostWriteAccess ownerAccess(owner);
  if (ownerAccess.status() != Acad::eOk) return ownerAccess.status();
  for (const AcDbObjectId& id : ids) {
    AcDbObject* obj = id.hostObject();
    HostReadAccess access(obj);
    if (access.status() != Acad::eOk) return access.status();
    AcDbObject* clone = nullptr;
    const Acad::ErrorStatus es = kind == CloneKind::kDeep
                                     ? obj->deepClone(owner, clone, idMap, Adesk::kTrue)
                                     : obj->wblockClone(owner, clone, idMap, Adesk::kTrue);
    // A class may answer eOk without a copy: nothing of it is cloned.
    if (clone != nullptr) clone->close();
    if (es != Acad::eOk) return es;
  }
  return Acad::eOk;
}

Acad::ErrorStatus translateIds(AcDbIdMapping& idMap) {
  std::vector<AcDbObjectId> copies;
  for (const auto& entry : idMap.hostPairs())
    if (entry.second.isCloned() && !idMap.hostIsTranslated(entry.second.value()))
      copies.push_back(entry.second.value());
  for (const AcDbObjectId& id : copies) {
    idMap.hostMarkTranslated(id);
    AcDbObject* obj = id.hostObject();
    if (obj == nullptr || obj->isErased()) continue;
    HostWriteAccess access(obj);
    if (access.status() != Acad::eOk) return access.status();
    IdTranslationFiler filer(idMap);
    Acad::ErrorStatus es = obj->dwgOutFields(&filer);
    if (es == Acad::eOk) es = obj->dwgInFields(&filer);
    if (es != Acad::eOk) return es;
  }
  return Acad::eOk;
}

// Reactors may clone more objects when told of the translation; those are translated too.
Acad::ErrorStatus finishClone(AcDbIdMapping& idMap) {
  Acad::ErrorStatus status = Acad::eOk;
  acrxEvent()->fireBeginDeepCloneXlation(idMap, &status);
  if (status == Acad::eOk) status = translateIds(idMap);
  if (status != Acad::eOk) {
    abortClone(idMap);
    return status;
  }
  idMap.hostSetInProgress(false);
  acrxEvent()->fireEndDeepClone(idMap);
  return Acad::eOk;
}

// The tables, the named-objects dictionary and the layout blocks of the source stand for
// those of the destination; the owners of the primary objects for the owner given.
void premapWblock(AcDbIdMapping& idMap, const AcDbDatabase& source, const AcDbDatabase& dest,
                  const AcDbObjectIdArray& ids, AcDbObjectId owner) {
  const std::pair<AcDbObjectId, AcDbObjectId> roots[] = {
      {source.blockTableId(), dest.blockTableId()},
      {source.layerTableId(), dest.layerTableId()},
      {source.linetypeTableId(), dest.linetypeTableId()},
      {source.textStyleTableId(), dest.textStyleTableId()},
      {source.dimStyleTableId(), dest.dimStyleTableId()},
      {source.viewportTableId(), dest.viewportTableId()},
      {source.regAppTableId(), dest.regAppTableId()},
      {source.namedObjectsDictionaryId(), dest.namedObjectsDictionaryId()},
      {source.layoutDictionaryId(), dest.layoutDictionaryId()},
      {source.modelSpaceId(), dest.modelSpaceId()},
      {source.paperSpaceId(), dest.paperSpaceId()},
  };
  for (const auto& [from, to] : roots)
    if (!from.isNull() && !to.isNull()) idMap.assign(AcDbIdPair(from, to, false));
  for (const AcDbObjectId& id : ids) {
    const AcDbObjectId sourceOwner = id.hostObject()->ownerId();
    if (!sourceOwner.isNull()) idMap.assign(AcDbIdPair(sourceOwner, owner, false));
  }
}

Acad::ErrorStatus runWblock(AcDbDatabase& source, const AcDbObjectIdArray& ids, AcDbObjectId owner,
                            AcDbIdMapping& idMap, AcDb::DuplicateRecordCloning drc,
                            AcDb::DeepCloneType context) {
  AcDbDatabase* dest = owner.database();
  if (owner.isNull()) return Acad::eNullObjectId;
  if (dest == nullptr || owner.hostObject() == nullptr) return Acad::ePermanentlyErased;
  if (dest == &source || idMap.hostInProgress()) return Acad::eInvalidInput;
  if (Acad::ErrorStatus es = checkIds(ids, &source); es != Acad::eOk) return es;
  setUp(idMap, &source, dest, context, drc);
  premapWblock(idMap, source, *dest, ids, owner);
  acrxEvent()->fireBeginDeepClone(dest, idMap);
  if (Acad::ErrorStatus es = clonePrimaries(ids, owner, idMap, CloneKind::kWblock); es != Acad::eOk) {
    abortClone(idMap);
    return es;
  }
  return finishClone(idMap);
}

}  // namespace

Acad::ErrorStatus AcDbDatabase::deepCloneObjects(const AcDbObjectIdArray& ids, AcDbObjectId owner,
                                                 AcDbIdMapping& idMap, bool deferXlation) {
  if (owner.isNull()) return Acad::eNullObjectId;
  if (owner.database() != this) return Acad::eInvalidInput;
  if (owner.hostObject() == nullptr) return Acad::ePermanentlyErased;
  if (Acad::ErrorStatus es = checkIds(ids, this); es != Acad::eOk) return es;
  AcDbDatabase* dest = nullptr;
  idMap.destDb(dest);
  // A deferred translation gathers calls on one database.
  if (idMap.hostInProgress() && dest != this) return Acad::eInvalidInput;
  if (!idMap.hostInProgress()) {
    setUp(idMap, this, this, AcDb::kDcObjects, AcDb::kDrcNotApplicable);
    acrxEvent()->fireBeginDeepClone(this, idMap);
  }
  if (Acad::ErrorStatus es = clonePrimaries(ids, owner, idMap, CloneKind::kDeep); es != Acad::eOk) {
    abortClone(idMap);
    return es;
  }
  if (deferXlation) return Acad::eOk;
  return finishClone(idMap);
}

Acad::ErrorStatus AcDbDatabase::wblockCloneObjects(const AcDbObjectIdArray& ids, AcDbObjectId owner,
                                                   AcDbIdMapping& idMap,
                                                   AcDb::DuplicateRecordCloning drc) {
  return runWblock(*this, ids, owner, idMap, drc, AcDb::kDcWblkObjects);
}

Acad::ErrorStatus AcDbDatabase::wblock(AcDbDatabase*& out, const AcDbObjectIdArray& ids,
                                       const AcGePoint3d& base) {
  out = nullptr;
  if (Acad::ErrorStatus es = checkIds(ids, this); es != Acad::eOk) return es;
  for (const AcDbObjectId& id : ids)
    if (AcDbEntity::cast(id.hostObject()) == nullptr) return Acad::eNotThatKindOfClass;
  auto* dest = new AcDbDatabase(true);
  dest->setInsbase(base);
  AcDbIdMapping idMap;
  if (Acad::ErrorStatus es = runWblock(*this, ids, dest->modelSpaceId(), idMap, AcDb::kDrcIgnore,
                                       AcDb::kDcWblock);
      es != Acad::eOk) {
    delete dest;
    return es;
  }
  out = dest;
  return Acad::eOk;
}
