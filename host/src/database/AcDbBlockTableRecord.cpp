/*
 * Keeps a block's entities as an ordered list of ids, finds the references that insert the block,
 * and walks the list with an iterator. An appended entity goes into the record's database first
 * and is listed only once that has succeeded. Searches for references scan the whole database and
 * need the function installed through hostSetBlockReferenceTarget; until then they find nothing.
 * An iterator holds only a position and asks the record for its list at each call, so the record
 * must outlive it.
 */
#include <algorithm>

#include "AcDbDatabase.h"
#include "AcDbEntity.h"
#include "AcDbSymbolTableRecord.h"
#include "AcRxClass.h"
#include "HostSymbolTables.h"

HOST_RX_DEFINE_MEMBERS(AcDbBlockTableRecord)

namespace {

// Shared by all databases of the process; null means that no reference can be resolved to its
// block.
HostBlockReferenceTarget g_blockReferenceTarget = nullptr;

// The live block references of the database that insert the block.
void collectReferences(const AcDbDatabase* db, AcDbObjectId block,
                       std::vector<AcDbObjectId>& found) {
  static AcRxClass* referenceClass = nullptr;
  const AcRxClass* wanted = hostLookupClassDesc("AcDbBlockReference", &referenceClass);
  if (g_blockReferenceTarget == nullptr || wanted == nullptr || db == nullptr) return;
  for (AcDbObjectId id : db->hostObjectIds()) {
    const AcDbObject* object = id.hostObject();
    // An object of an unregistered class is kind of every class; it is no block reference.
    if (object == nullptr || object->isErased() || object->isA() == nullptr ||
        !object->isKindOf(wanted))
      continue;
    // The cast is unchecked and relies on the class test above. Ids arrive in handle order, so one
    // search adds its finds in that order.
    if (g_blockReferenceTarget(static_cast<const AcDbEntity*>(object)) == block)
      found.push_back(id);
  }
}

}  // namespace

// Hands back the function replaced, so that a caller can restore it later; passing null turns the
// searches off.
HostBlockReferenceTarget hostSetBlockReferenceTarget(HostBlockReferenceTarget target) {
  HostBlockReferenceTarget previous = g_blockReferenceTarget;
  g_blockReferenceTarget = target;
  return previous;
}

AcDbBlockTableRecord::AcDbBlockTableRecord() = default;
AcDbBlockTableRecord::~AcDbBlockTableRecord() = default;

Acad::ErrorStatus AcDbBlockTableRecord::appendAcDbEntity(AcDbEntity* entity) {
  AcDbObjectId id;
  return appendAcDbEntity(id, entity);
}

Acad::ErrorStatus AcDbBlockTableRecord::appendAcDbEntity(AcDbObjectId& id, AcDbEntity* entity) {
  // Nulled before any check, so that a refused entity leaves no stale id with the caller.
  id = AcDbObjectId::kNull;
  if (entity == nullptr || entity->database() != nullptr) return Acad::eInvalidInput;
  AcDbDatabase* db = database();
  if (db == nullptr) return Acad::eNotInDatabase;
  assertWriteEnabled();
  // Only a null layer or linetype is filled from the drawing's current one; an entity that already
  // names its own keeps it.
  if (entity->layerId().isNull() && !db->clayer().isNull()) entity->setLayer(db->clayer());
  if (entity->linetypeId().isNull() && !db->celtype().isNull()) entity->setLinetype(db->celtype());
  if (Acad::ErrorStatus es = db->addAcDbObject(id, entity); es != Acad::eOk) return es;
  entity->setOwnerId(objectId());
  // Listed last, so that a failed add leaves no id here without an object. The entity stays open
  // for write, as addAcDbObject leaves it.
  m_entities.push_back(id);
  return Acad::eOk;
}

// The iterator is allocated here and becomes the caller's to delete.
Acad::ErrorStatus AcDbBlockTableRecord::newIterator(AcDbBlockTableRecordIterator*& iterator,
                                                    bool atBeginning, bool skipDeleted) const {
  iterator = new AcDbBlockTableRecordIterator(this, atBeginning, skipDeleted);
  return Acad::eOk;
}

// Adds to ids without emptying it first, and answers eOk even when nothing inserts the block.
Acad::ErrorStatus AcDbBlockTableRecord::getBlockReferenceIds(AcDbObjectIdArray& ids,
                                                             bool directOnly, bool) const {
  std::vector<AcDbObjectId> references;
  collectReferences(database(), objectId(), references);
  if (!directOnly) {
    // References inside other blocks make those blocks users too, up to the layouts.
    std::vector<AcDbObjectId> visited{objectId()};
    // The list grows while it is walked, hence an index, which survives reallocation. If A is
    // inserted in B and B in a layout, the search for A finds the reference in B, whose owner B is
    // searched next and adds the one in the layout; there it stops.
    for (std::size_t next = 0; next < references.size(); ++next) {
      const AcDbObjectId owner = references[next].hostObject()->ownerId();
      const auto* block = dynamic_cast<const AcDbBlockTableRecord*>(owner.hostObject());
      if (block == nullptr || block->isLayout() ||
          std::find(visited.begin(), visited.end(), owner) != visited.end())
        continue;
      // Each block is searched once: its references are not added twice, and blocks that lead back
      // to one another cannot loop for ever.
      visited.push_back(owner);
      collectReferences(database(), owner, references);
    }
  }
  for (AcDbObjectId id : references) ids.append(id);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockTableRecord::setOrigin(const AcGePoint3d& origin) {
  assertWriteEnabled();
  m_origin = origin;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockTableRecord::setLayoutId(AcDbObjectId layoutId) {
  assertWriteEnabled();
  m_layoutId = layoutId;
  return Acad::eOk;
}

// The pointer is into the record's own string: it holds only until the path is next set or the
// record goes.
Acad::ErrorStatus AcDbBlockTableRecord::pathName(const char*& path) const {
  path = m_pathName.c_str();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockTableRecord::setPathName(const char* path) {
  assertWriteEnabled();
  m_pathName = path ? path : "";
  return Acad::eOk;
}

// ---- iterator ----

AcDbBlockTableRecordIterator::AcDbBlockTableRecordIterator(const AcDbBlockTableRecord* record,
                                                           bool atBeginning, bool skipDeleted)
    : m_record(record) {
  start(atBeginning, skipDeleted);
}

AcDbBlockTableRecordIterator::~AcDbBlockTableRecordIterator() = default;

void AcDbBlockTableRecordIterator::start(bool atBeginning, bool skipDeleted) {
  const auto& ids = m_record->hostEntityIds();
  // The size is made signed before the subtraction: a backward walk over an empty list begins at
  // -1, which done() counts as outside, not at a huge unsigned number.
  m_position = atBeginning
                   ? hostWalkIds(ids, 0, 1, skipDeleted)
                   : hostWalkIds(ids, static_cast<std::ptrdiff_t>(ids.size()) - 1, -1, skipDeleted);
}

bool AcDbBlockTableRecordIterator::done() const {
  return m_position < 0 ||
         m_position >= static_cast<std::ptrdiff_t>(m_record->hostEntityIds().size());
}

void AcDbBlockTableRecordIterator::step(bool forward, bool skipDeleted) {
  // A finished walk stays finished whichever way it is stepped; start or a successful seek sets it
  // going again.
  if (done()) return;
  const int direction = forward ? 1 : -1;
  m_position =
      hostWalkIds(m_record->hostEntityIds(), m_position + direction, direction, skipDeleted);
}

Acad::ErrorStatus AcDbBlockTableRecordIterator::getEntityId(AcDbObjectId& id) const {
  id = done() ? AcDbObjectId::kNull : m_record->hostEntityIds()[m_position];
  return done() ? Acad::eInvalidInput : Acad::eOk;
}

Acad::ErrorStatus AcDbBlockTableRecordIterator::getEntity(AcDbEntity*& entity, AcDb::OpenMode mode,
                                                          bool openErased) const {
  entity = nullptr;
  AcDbObjectId id;
  if (Acad::ErrorStatus es = getEntityId(id); es != Acad::eOk) return es;
  return acdbOpenObject(entity, id, mode, openErased);
}

Acad::ErrorStatus AcDbBlockTableRecordIterator::seek(AcDbObjectId id) {
  const auto& ids = m_record->hostEntityIds();
  auto it = std::find(ids.begin(), ids.end(), id);
  // A failed seek leaves the position where it was. Erased entities are not skipped here, unlike
  // in a walk told to skip them.
  if (id.isNull() || it == ids.end()) return Acad::eKeyNotFound;
  m_position = it - ids.begin();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockTableRecordIterator::seek(const AcDbEntity* entity) {
  return entity == nullptr ? Acad::eInvalidInput : seek(entity->objectId());
}
