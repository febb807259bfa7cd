/*
 * Keeps a map from names to object ids and reaches the objects through those ids, so an entry can
 * outlast its object. Entries whose object is erased or gone stay in the map, but has, numEntries
 * and the iterator pass over them, and getAt answers eWasErased. setAt files an object and makes
 * this dictionary its owner; the remove overloads meet in removeEntry, which gives that ownership
 * up without erasing the object. Iterators walk a copy of the entries made by newIterator, so
 * later changes to the map don't disturb them.
 */
#include "AcDbDictionary.h"

#include <cstring>

#include "AcDbDatabase.h"
#include "AcRxClass.h"
#include "AcUt.h"
#include "HostSymbolTables.h"

HOST_RX_DEFINE_MEMBERS(AcDbDictionary)

char* hostAllocatedCopy(const std::string& text) {
  // The block comes from acad_malloc and belongs to the caller, who must release it with the
  // matching free, not with delete. The extra byte carries the terminator: "ACAD" takes 5 bytes.
  char* copy = static_cast<char*>(acad_malloc(text.size() + 1));
  std::memcpy(copy, text.c_str(), text.size() + 1);
  return copy;
}

namespace {

bool isLive(AcDbObjectId id) {
  const AcDbObject* object = id.hostObject();
  return object != nullptr && !object->isErased();
}

}  // namespace

// Two names are the same key when neither sorts before the other, so hostCompareNames decides both
// the order of the entries and which names collide.
bool AcDbDictionary::KeyLess::operator()(const std::string& a, const std::string& b) const {
  return hostCompareNames(a.c_str(), b.c_str()) < 0;
}

AcDbDictionary::AcDbDictionary() = default;
AcDbDictionary::~AcDbDictionary() = default;

// The map is sorted by name, so finding an id takes a walk over the entries. An id filed under
// several names gives the first in name order.
AcDbDictionary::Entries::const_iterator AcDbDictionary::findId(AcDbObjectId id) const {
  for (auto it = m_entries.begin(); it != m_entries.end(); ++it)
    if (it->second == id) return it;
  return m_entries.end();
}

Acad::ErrorStatus AcDbDictionary::getAt(const char* key, AcDbObjectId& id) const {
  id = AcDbObjectId::kNull;
  if (key == nullptr) return Acad::eInvalidInput;
  auto it = m_entries.find(key);
  if (it == m_entries.end()) return Acad::eKeyNotFound;
  // The id is handed out even when the answer is eWasErased, so a caller can still tell which
  // object the key names.
  id = it->second;
  return isLive(id) ? Acad::eOk : Acad::eWasErased;
}

Acad::ErrorStatus AcDbDictionary::getAt(const char* key, AcDbObject*& obj,
                                        AcDb::OpenMode mode) const {
  obj = nullptr;
  AcDbObjectId id;
  if (Acad::ErrorStatus es = getAt(key, id); es != Acad::eOk) return es;
  return acdbOpenAcDbObject(obj, id, mode);
}

// Liveness is not checked here: an erased object's entry still gives its name. The caller owns the
// returned string.
Acad::ErrorStatus AcDbDictionary::nameAt(AcDbObjectId id, char*& name) const {
  name = nullptr;
  auto it = findId(id);
  if (it == m_entries.end()) return Acad::eKeyNotFound;
  name = hostAllocatedCopy(it->first);
  return Acad::eOk;
}

bool AcDbDictionary::has(const char* key) const {
  AcDbObjectId id;
  return getAt(key, id) == Acad::eOk;
}

bool AcDbDictionary::hostFiledWithoutObject(const char* key) const {
  if (key == nullptr) return false;
  const auto it = m_entries.find(key);
  // A present entry decides alone, and m_keysWithoutObject is asked only when there is none. An
  // erased object that still exists gives false here.
  if (it != m_entries.end()) return it->second.hostObject() == nullptr;
  return m_keysWithoutObject.count(key) != 0;
}

bool AcDbDictionary::has(AcDbObjectId id) const {
  return findId(id) != m_entries.end() && isLive(id);
}

// Can be less than the map's size: three entries with one erased object count as 2.
Adesk::UInt32 AcDbDictionary::numEntries() const {
  Adesk::UInt32 count = 0;
  for (const auto& entry : m_entries)
    if (isLive(entry.second)) ++count;
  return count;
}

Acad::ErrorStatus AcDbDictionary::setAt(const char* key, AcDbObject* obj, AcDbObjectId& id) {
  id = AcDbObjectId::kNull;
  if (key == nullptr || *key == '\0' || obj == nullptr || obj == this) return Acad::eInvalidInput;
  assertWriteEnabled();
  AcDbDatabase* db = database();
  // An object without a database needs a dictionary that has one, to be added there; an object
  // with a database needs the dictionary in the same one. Failing that, the answer is
  // eNotInDatabase when the dictionary has no database, otherwise eInvalidInput.
  if (obj->database() == nullptr ? db == nullptr : obj->database() != db) {
    return db == nullptr ? Acad::eNotInDatabase : Acad::eInvalidInput;
  }

  // The replaced object is erased only when the dictionary owns it: an entry that names
  // another owner's object (a table, a record, an entity) is dropped, never its object.
  auto existing = m_entries.find(key);
  // Filing an object again under its own key must not erase it, hence the id comparison. A failed
  // open or erase returns before the map or the new object is touched.
  if (existing != m_entries.end() && existing->second != obj->objectId() && isLive(existing->second) &&
      existing->second.hostObject()->ownerId() == objectId()) {
    AcDbObject* old = nullptr;
    if (Acad::ErrorStatus es = acdbOpenAcDbObject(old, existing->second, AcDb::kForWrite);
        es != Acad::eOk)
      return es;
    Acad::ErrorStatus es = old->erase();
    old->close();
    if (es != Acad::eOk) return es;
  }

  if (obj->database() == nullptr) {
    if (Acad::ErrorStatus es = db->addAcDbObject(id, obj); es != Acad::eOk) return es;
  } else {
    id = obj->objectId();
  }
  obj->setOwnerId(objectId());
  // emplace leaves an existing key as it is, so the old entry has to go first. The key then also
  // takes the spelling given now.
  if (existing != m_entries.end()) m_entries.erase(existing);
  m_entries.emplace(key, id);
  m_keysWithoutObject.erase(key);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbDictionary::remove(const char* key) {
  AcDbObjectId removed;
  return remove(key, removed);
}

Acad::ErrorStatus AcDbDictionary::remove(const char* key, AcDbObjectId& removedId) {
  removedId = AcDbObjectId::kNull;
  if (key == nullptr) return Acad::eInvalidInput;
  auto it = m_entries.find(key);
  if (it == m_entries.end()) return Acad::eKeyNotFound;
  removedId = it->second;
  removeEntry(it);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbDictionary::remove(AcDbObjectId id) {
  auto it = findId(id);
  if (it == m_entries.end()) return Acad::eKeyNotFound;
  removeEntry(it);
  return Acad::eOk;
}

// The id is copied before the erase invalidates the iterator. The owner is cleared only if it is
// this dictionary, so an object that belongs elsewhere keeps its owner.
void AcDbDictionary::removeEntry(Entries::const_iterator entry) {
  assertWriteEnabled();
  const AcDbObjectId id = entry->second;
  m_entries.erase(entry);
  // Ownership changes without an open, as the host does for the objects it re-parents.
  if (AcDbObject* object = id.hostObject(); object != nullptr && object->ownerId() == objectId())
    object->setOwnerId(AcDbObjectId::kNull);
}

bool AcDbDictionary::setName(const char* oldKey, const char* newKey) {
  assertWriteEnabled();
  return hostRenameEntry(oldKey, newKey);
}

// Does the rename without asserting write access; setName adds that. A new name that compares
// equal to the old one finds the same entry and is let through, changing just the spelling, while
// a name held by another entry is refused.
bool AcDbDictionary::hostRenameEntry(const char* oldKey, const char* newKey) {
  if (oldKey == nullptr || newKey == nullptr || *newKey == '\0') return false;
  auto it = m_entries.find(oldKey);
  if (it == m_entries.end()) return false;
  auto taken = m_entries.find(newKey);
  if (taken != m_entries.end() && taken != it) return false;
  const AcDbObjectId id = it->second;
  m_entries.erase(it);
  m_entries.emplace(newKey, id);
  return true;
}

void AcDbDictionary::setTreatElementsAsHard(bool doIt) {
  assertWriteEnabled();
  m_treatElementsAsHard = doIt;
}

// The caller owns the iterator. Erased entries are copied too, because the iterator tests liveness
// as it moves.
AcDbDictionaryIterator* AcDbDictionary::newIterator() const {
  std::vector<std::pair<std::string, AcDbObjectId>> entries(m_entries.begin(), m_entries.end());
  return new AcDbDictionaryIterator(std::move(entries));
}

// ---- iterator ----

AcDbDictionaryIterator::AcDbDictionaryIterator(
    std::vector<std::pair<std::string, AcDbObjectId>> entries)
    : m_entries(std::move(entries)) {
  // Moves to the first live entry, so the iterator can be read before next is called.
  skipErased();
}

AcDbDictionaryIterator::~AcDbDictionaryIterator() = default;

void AcDbDictionaryIterator::skipErased() {
  while (!done() && !isLive(m_entries[m_position].second)) ++m_position;
}

// Answers whether an entry is current after the step. With live, erased, live entries it goes from
// position 0 to 2 and answers true, then to 3 and answers false.
bool AcDbDictionaryIterator::next() {
  if (done()) return false;
  ++m_position;
  skipErased();
  return !done();
}

// The text belongs to the iterator's own copy, so it must not be freed or used after the iterator
// is deleted.
const char* AcDbDictionaryIterator::name() const {
  return done() ? nullptr : m_entries[m_position].first.c_str();
}

AcDbObjectId AcDbDictionaryIterator::objectId() const {
  return done() ? AcDbObjectId::kNull : m_entries[m_position].second;
}

Acad::ErrorStatus AcDbDictionaryIterator::getObject(AcDbObject*& obj, AcDb::OpenMode mode) {
  obj = nullptr;
  if (done()) return Acad::eKeyNotFound;
  return acdbOpenAcDbObject(obj, m_entries[m_position].second, mode);
}

// The position changes only on success; an unknown id or an erased object leaves it where it was.
bool AcDbDictionaryIterator::setPosition(AcDbObjectId id) {
  for (std::size_t i = 0; i < m_entries.size(); ++i) {
    if (m_entries[i].second != id) continue;
    if (!isLive(id)) return false;
    m_position = i;
    return true;
  }
  return false;
}
