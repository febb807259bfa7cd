/*
 * Keeps the records of a symbol table as an ordered list of object ids and finds them by name or
 * by id. A new record enters through add, which hands it to the database and only then lists its
 * id. Lookup by name scans the list in order and prefers a live record to an erased one of the
 * same name. An iterator copies nothing: it holds the table and a position in the table's own id
 * list, so the table must outlive it.
 */
#include "AcDbSymbolTable.h"

#include <algorithm>

#include "AcDbDatabase.h"
#include "AcRxClass.h"
#include "HostSymbolTables.h"

HOST_RX_DEFINE_MEMBERS(AcDbSymbolTable)

std::ptrdiff_t hostWalkIds(const std::vector<AcDbObjectId>& ids, std::ptrdiff_t from, int direction,
                           bool skipErased) {
  const auto size = static_cast<std::ptrdiff_t>(ids.size());
  // Without skipErased the loop never runs and from comes back as given, even out of range. With
  // it, the ids live, erased, live walked from 1 give 2 forward and 0 backward. When no live id is
  // left the result is the size or -1, and done() takes both as the end.
  std::ptrdiff_t i = from;
  while (i >= 0 && i < size && skipErased && ids[i].isErased()) i += direction;
  return i;
}

AcDbSymbolTable::AcDbSymbolTable() = default;
AcDbSymbolTable::~AcDbSymbolTable() = default;

AcRxClass* AcDbSymbolTable::hostRecordClass() const { return AcDbSymbolTableRecord::desc(); }

// Guards the static_cast in getAt and the kind check in add. Null is refused because an id may
// have no object behind it.
bool AcDbSymbolTable::hostHoldsRecord(const AcDbObject* object) const {
  return object != nullptr && object->isKindOf(hostRecordClass());
}

Acad::ErrorStatus AcDbSymbolTable::getAt(const char* name, AcDbObjectId& id,
                                         bool getErasedRecord) const {
  id = AcDbObjectId::kNull;
  if (name == nullptr) return Acad::eInvalidInput;
  AcDbObjectId erased;
  for (AcDbObjectId recordId : m_records) {
    const AcDbObject* object = recordId.hostObject();
    if (!hostHoldsRecord(object)) continue;
    const auto* record = static_cast<const AcDbSymbolTableRecord*>(object);
    if (!hostSameName(record->hostName().c_str(), name)) continue;
    if (!record->isErased()) {
      id = recordId;
      return Acad::eOk;
    }
    // The scan goes on after an erased match, since a live record of the same name may follow and
    // has to win. Only the first erased match is remembered.
    if (erased.isNull()) erased = recordId;
  }
  if (!getErasedRecord || erased.isNull()) return Acad::eKeyNotFound;
  id = erased;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSymbolTable::getAt(const char* name, AcDbSymbolTableRecord*& record,
                                         AcDb::OpenMode mode, bool openErasedRecord) const {
  record = nullptr;
  AcDbObjectId id;
  // The flag is used twice: here it lets the lookup return an erased record, and below it lets
  // that record be opened.
  if (Acad::ErrorStatus es = getAt(name, id, openErasedRecord); es != Acad::eOk) return es;
  return acdbOpenObject(record, id, mode, openErasedRecord);
}

bool AcDbSymbolTable::has(const char* name) const {
  AcDbObjectId id;
  return getAt(name, id) == Acad::eOk;
}

// An erased record counts as absent here even while its id is still in the list.
bool AcDbSymbolTable::has(AcDbObjectId id) const {
  return !id.isNull() && !id.isErased() &&
         std::find(m_records.begin(), m_records.end(), id) != m_records.end();
}

Acad::ErrorStatus AcDbSymbolTable::add(AcDbSymbolTableRecord* record) {
  AcDbObjectId id;
  return add(id, record);
}

Acad::ErrorStatus AcDbSymbolTable::add(AcDbObjectId& id, AcDbSymbolTableRecord* record) {
  id = AcDbObjectId::kNull;
  // A record that already belongs to a database is refused, so it cannot be listed in two tables.
  if (record == nullptr || record->database() != nullptr || record->hostName().empty())
    return Acad::eInvalidInput;
  if (!hostHoldsRecord(record)) return Acad::eNotThatKindOfClass;
  AcDbDatabase* db = database();
  if (db == nullptr) return Acad::eNotInDatabase;
  // has() passes over erased records, so the name of an erased record can be used again.
  if (has(record->hostName().c_str())) return Acad::eDuplicateKey;
  assertWriteEnabled();
  // A layer added without a linetype gets the database's continuous one before it is handed over.
  if (auto* layer = dynamic_cast<AcDbLayerTableRecord*>(record);
      layer && layer->linetypeObjectId().isNull())
    layer->setLinetypeObjectId(db->continuousLinetype());
  // On failure the id is not listed, so the table never refers to a record the database refused.
  if (Acad::ErrorStatus es = db->addAcDbObject(id, record); es != Acad::eOk) return es;
  // The owner id is how setName later finds this table to check for duplicate names.
  record->setOwnerId(objectId());
  m_records.push_back(id);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSymbolTable::newIterator(AcDbSymbolTableIterator*& iterator, bool atBeginning,
                                               bool skipDeleted) const {
  // The iterator comes from new and nothing here keeps it, so the caller must delete it.
  iterator = new AcDbSymbolTableIterator(this, atBeginning, skipDeleted);
  return Acad::eOk;
}

// ---- iterator ----

AcDbSymbolTableIterator::AcDbSymbolTableIterator(const AcDbSymbolTable* table, bool atBeginning,
                                                 bool skipDeleted)
    : m_table(table) {
  start(atBeginning, skipDeleted);
}

AcDbSymbolTableIterator::~AcDbSymbolTableIterator() = default;

// In an empty table the forward start is 0, equal to the size, and the backward start is -1, so
// done() is true at once either way.
void AcDbSymbolTableIterator::start(bool atBeginning, bool skipDeleted) {
  const auto& ids = m_table->hostRecordIds();
  m_position = atBeginning
                   ? hostWalkIds(ids, 0, 1, skipDeleted)
                   : hostWalkIds(ids, static_cast<std::ptrdiff_t>(ids.size()) - 1, -1, skipDeleted);
}

bool AcDbSymbolTableIterator::done() const {
  return m_position < 0 ||
         m_position >= static_cast<std::ptrdiff_t>(m_table->hostRecordIds().size());
}

void AcDbSymbolTableIterator::step(bool forward, bool skipDeleted) {
  // Once past either end the iterator stays there; only start or seek brings it back.
  if (done()) return;
  const int direction = forward ? 1 : -1;
  m_position =
      hostWalkIds(m_table->hostRecordIds(), m_position + direction, direction, skipDeleted);
}

Acad::ErrorStatus AcDbSymbolTableIterator::getRecordId(AcDbObjectId& id) const {
  id = done() ? AcDbObjectId::kNull : m_table->hostRecordIds()[m_position];
  return done() ? Acad::eInvalidInput : Acad::eOk;
}

Acad::ErrorStatus AcDbSymbolTableIterator::getRecord(AcDbSymbolTableRecord*& record,
                                                     AcDb::OpenMode mode,
                                                     bool openErasedRecord) const {
  record = nullptr;
  AcDbObjectId id;
  if (Acad::ErrorStatus es = getRecordId(id); es != Acad::eOk) return es;
  return acdbOpenObject(record, id, mode, openErasedRecord);
}

Acad::ErrorStatus AcDbSymbolTableIterator::seek(AcDbObjectId id) {
  const auto& ids = m_table->hostRecordIds();
  auto it = std::find(ids.begin(), ids.end(), id);
  // A failed seek leaves the position as it was. An erased id that is still listed can be sought.
  if (id.isNull() || it == ids.end()) return Acad::eKeyNotFound;
  m_position = it - ids.begin();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSymbolTableIterator::seek(const AcDbSymbolTableRecord* record) {
  return record == nullptr ? Acad::eInvalidInput : seek(record->objectId());
}

// ---- the typed tables ----

HOST_RX_DEFINE_MEMBERS(AcDbBlockTable)
AcDbBlockTable::AcDbBlockTable() = default;
AcDbBlockTable::~AcDbBlockTable() = default;

HOST_RX_DEFINE_MEMBERS(AcDbLayerTable)
AcDbLayerTable::AcDbLayerTable() = default;
AcDbLayerTable::~AcDbLayerTable() = default;

HOST_RX_DEFINE_MEMBERS(AcDbLinetypeTable)
AcDbLinetypeTable::AcDbLinetypeTable() = default;
AcDbLinetypeTable::~AcDbLinetypeTable() = default;

HOST_RX_DEFINE_MEMBERS(AcDbTextStyleTable)
AcDbTextStyleTable::AcDbTextStyleTable() = default;
AcDbTextStyleTable::~AcDbTextStyleTable() = default;

HOST_RX_DEFINE_MEMBERS(AcDbDimStyleTable)
AcDbDimStyleTable::AcDbDimStyleTable() = default;
AcDbDimStyleTable::~AcDbDimStyleTable() = default;

HOST_RX_DEFINE_MEMBERS(AcDbViewportTable)
AcDbViewportTable::AcDbViewportTable() = default;
AcDbViewportTable::~AcDbViewportTable() = default;

HOST_RX_DEFINE_MEMBERS(AcDbRegAppTable)
AcDbRegAppTable::AcDbRegAppTable() = default;
AcDbRegAppTable::~AcDbRegAppTable() = default;

HOST_RX_DEFINE_MEMBERS(AcDbViewTable)
AcDbViewTable::AcDbViewTable() = default;
AcDbViewTable::~AcDbViewTable() = default;

HOST_RX_DEFINE_MEMBERS(AcDbUCSTable)
AcDbUCSTable::AcDbUCSTable() = default;
AcDbUCSTable::~AcDbUCSTable() = default;
