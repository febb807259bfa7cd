/*
 * Keeps named int, double and text values in maps stored inside a drawing, with the current user's
 * Windows registry as a second store. A map is reached from a dictionary id the caller supplies:
 * that dictionary, its REGISTRY entry, then the map under its own name. Writing creates whichever
 * of the last two is absent; reading creates nothing and falls back to the registry. Dictionaries
 * are opened through a transaction manager local to each lookup, whereas the map is handed out
 * open for write and has to be closed by whoever asked for it.
 */
#include "TRV_CRegistry.h"

#include <memory>

#include "AcDbDictionary.h"
#include "TRV_DAVTransactionManager.h"
#include "trv_moduleglue.h"
#include "trv_objectopen.h"
#include "trv_registry.h"

HOST_RX_DEFINE_MEMBERS(TRV_CRegistry)
HOST_RX_DEFINE_RXINIT(TRV_CRegistry, AcDbObject, 25, 76, 0, "TRV_CREGISTRY", "TRViBASE_DBX")

TRV_CRegistry::TRV_CRegistry() = default;
TRV_CRegistry::~TRV_CRegistry() = default;

void TRV_CRegistry::setValue(const CString& name, int value) {
  // Has to precede the change: the host records the old state for undo here and marks the object
  // modified.
  assertWriteEnabled();
  Entry entry;
  entry.kind = kInt;
  entry.intValue = value;
  // Replaces the whole entry, kind included, so a name that held text before becomes an integer
  // and its text is gone.
  m_Entries[name] = entry;
}

void TRV_CRegistry::setValue(const CString& name, double value) {
  assertWriteEnabled();
  Entry entry;
  entry.kind = kDouble;
  entry.doubleValue = value;
  m_Entries[name] = entry;
}

void TRV_CRegistry::setValue(const CString& name, const CString& value) {
  assertWriteEnabled();
  Entry entry;
  entry.kind = kText;
  entry.textValue = value;
  m_Entries[name] = entry;
}

// The pointer leads into m_Entries itself, so it must not be kept across a re-read of the record,
// which swaps the map's contents.
const TRV_CRegistry::Entry* TRV_CRegistry::find(const CString& name) const {
  assertReadEnabled();
  auto found = m_Entries.find(name);
  return found == m_Entries.end() ? nullptr : &found->second;
}

// An unknown name gives false and leaves value alone, which readRegistry needs to keep its
// default. The entry's kind is not consulted, so ask for a name with the type it was stored with.
bool TRV_CRegistry::getValue(const CString& name, int& value) const {
  const Entry* entry = find(name);
  if (entry == nullptr) return false;
  value = entry->intValue;
  return true;
}

bool TRV_CRegistry::getValue(const CString& name, double& value) const {
  const Entry* entry = find(name);
  if (entry == nullptr) return false;
  value = entry->doubleValue;
  return true;
}

bool TRV_CRegistry::getValue(const CString& name, CString& value) const {
  const Entry* entry = find(name);
  if (entry == nullptr) return false;
  value = entry->textValue;
  return true;
}

// ---- the maps in the drawing ----

namespace {

const char* const kRegistryKey = "REGISTRY";
// Every registry value of the maps lives under this one subkey, whatever the map's name.
const char* const kRegistrySubKey = "\\dialogBoxName";

// Callers pass their own __LINE__, so the report points at the failing call and not at this
// helper.
bool succeeded(Acad::ErrorStatus es, int line) {
  if (es == Acad::eOk) return true;
  trvAssertFailed(acadErrorStatusText(es), __FILE__, line);
  return false;
}

// Null has two causes: a failed open, which is reported, and an object that is no dictionary,
// which is not.
AcDbDictionary* openDictionary(TRV_DAVTransactionManager& scope, AcDbObjectId id,
                               AcDb::OpenMode mode) {
  AcDbObject* object = nullptr;
  if (!succeeded(scope.getObject(object, id, mode), __LINE__)) return nullptr;
  return AcDbDictionary::cast(object);
}

AcDbDictionary* openRegistryDictionary(TRV_DAVTransactionManager& scope,
                                       const AcDbDictionary* parent, AcDb::OpenMode mode) {
  AcDbObjectId id;
  if (!succeeded(parent->getAt(kRegistryKey, id), __LINE__)) return nullptr;
  return openDictionary(scope, id, mode);
}

// Opened directly for write, for the caller to close; an entry that is no map is closed
// again and gives null.
TRV_CRegistry* openMap(const AcDbDictionary* registry, const CString& name) {
  AcDbObject* object = nullptr;
  // This open does not go through the callers' transaction scope, so the map stays usable after
  // that scope has ended.
  if (!succeeded(registry->getAt(name, object, AcDb::kForWrite), __LINE__)) return nullptr;
  auto* map = dynamic_cast<TRV_CRegistry*>(object);
  if (map == nullptr && object != nullptr) object->close();
  return map;
}

// The subkey brings its own leading backslash, so keyPath must come without a trailing one.
CString registryKey(const CString& keyPath) { return keyPath + kRegistrySubKey; }

template <typename Value>
void writeRegistry(const Value& value, const CString& name, const CString& valueName,
                   const AcDbObjectId& dictionaryId, const CString& keyPath, bool alsoRegistry) {
  // Done before the map is looked up, so the registry gets the value even when the map can't be
  // opened or created.
  if (alsoRegistry) trv_writeKey(value, valueName, registryKey(keyPath), HKEY_CURRENT_USER);
  TRV_CClosing<TRV_CRegistry> map;
  map.out() = trvGetOrCreateRegistry(name, dictionaryId);
  if (map.get() != nullptr) {
    map->setValue(valueName, value);
    succeeded(map.close(), __LINE__);
  }
}

template <typename Value>
void readRegistry(Value& value, const CString& name, const CString& valueName,
                  const AcDbObjectId& dictionaryId, const CString& keyPath,
                  const Value& defaultValue, bool registryOnly) {
  // Set first, so that a miss in the map reaches trv_readKey with the default in place. With
  // default 5 and 8 in the map the result is 8 and the registry is not asked; with no entry,
  // trv_readKey is called on 5.
  value = defaultValue;
  if (!registryOnly) {
    TRV_CClosing<TRV_CRegistry> map;
    map.out() = trvFindRegistry(name, dictionaryId);
    if (map.get() != nullptr) {
      const bool found = map->getValue(valueName, value);
      // Closed before the result is looked at, so neither way out leaves the map open.
      succeeded(map.close(), __LINE__);
      if (found) return;
    }
  }
  trv_readKey(value, valueName, registryKey(keyPath), HKEY_CURRENT_USER);
}

}  // namespace

TRV_CRegistry* trvFindRegistry(const CString& name, AcDbObjectId dictionaryId) {
  TRV_DAVTransactionManager scope;
  AcDbDictionary* dictionary = openDictionary(scope, dictionaryId, AcDb::kForRead);
  // Asking has() first makes an absent entry a quiet null; openRegistryDictionary would report it
  // as a failure.
  if (dictionary == nullptr || !dictionary->has(kRegistryKey)) return nullptr;
  AcDbDictionary* registry = openRegistryDictionary(scope, dictionary, AcDb::kForRead);
  if (registry == nullptr || !registry->has(name)) return nullptr;
  return openMap(registry, name);
}

TRV_CRegistry* trvGetOrCreateRegistry(const CString& name, AcDbObjectId dictionaryId) {
  TRV_DAVTransactionManager scope;
  AcDbDictionary* dictionary = openDictionary(scope, dictionaryId, AcDb::kForRead);
  if (dictionary == nullptr) return nullptr;
  if (!dictionary->has(kRegistryKey)) {
    // Owned here until the dictionary takes it.
    auto created = std::make_unique<AcDbDictionary>();
    AcDbObjectId createdId;
    // Write access is requested only once an entry has to be added; when both levels exist, the
    // dictionaries are opened for read alone.
    AcDbDictionary* writable = openDictionary(scope, dictionaryId, AcDb::kForWrite);
    if (writable == nullptr ||
        !succeeded(writable->setAt(kRegistryKey, created.get(), createdId), __LINE__))
      return nullptr;
    // After setAt the database owns the new dictionary, so the pointer is released, not deleted.
    // It must also be closed before the open for read below, which an object still open for write
    // would refuse.
    succeeded(created.release()->close(), __LINE__);
  }
  AcDbDictionary* registry = openRegistryDictionary(scope, dictionary, AcDb::kForRead);
  if (registry == nullptr) return nullptr;
  if (registry->has(name)) return openMap(registry, name);

  auto* map = new TRV_CRegistry();
  AcDbObjectId mapId;
  AcDbDictionary* writable = openDictionary(scope, registry->objectId(), AcDb::kForWrite);
  if (writable == nullptr || !succeeded(writable->setAt(name, map, mapId), __LINE__)) {
    // Deleting is allowed only because the map never entered the database; after a successful
    // setAt it would have to be closed instead.
    delete map;
    return nullptr;
  }
  return map;  // new and still open for write
}

// The type of the first argument picks the stored kind: 2 is filed as kInt, 2.0 as kDouble.
void trv_writeRegistry(int value, const CString& name, const CString& valueName,
                       const AcDbObjectId& dictionaryId, const CString& keyPath,
                       bool alsoRegistry) {
  writeRegistry(value, name, valueName, dictionaryId, keyPath, alsoRegistry);
}

void trv_writeRegistry(double value, const CString& name, const CString& valueName,
                       const AcDbObjectId& dictionaryId, const CString& keyPath,
                       bool alsoRegistry) {
  writeRegistry(value, name, valueName, dictionaryId, keyPath, alsoRegistry);
}

void trv_writeRegistry(const CString& value, const CString& name, const CString& valueName,
                       const AcDbObjectId& dictionaryId, const CString& keyPath,
                       bool alsoRegistry) {
  writeRegistry(value, name, valueName, dictionaryId, keyPath, alsoRegistry);
}

// With registryOnly the drawing is not touched, and name and dictionaryId go unused.
void trv_readRegistry(int& value, const CString& name, const CString& valueName,
                      const AcDbObjectId& dictionaryId, const CString& keyPath, int defaultValue,
                      bool registryOnly) {
  readRegistry(value, name, valueName, dictionaryId, keyPath, defaultValue, registryOnly);
}

void trv_readRegistry(double& value, const CString& name, const CString& valueName,
                      const AcDbObjectId& dictionaryId, const CString& keyPath,
                      double defaultValue, bool registryOnly) {
  readRegistry(value, name, valueName, dictionaryId, keyPath, defaultValue, registryOnly);
}

// No status comes back, so a caller can't tell the default from a stored value equal to it.
void trv_readRegistry(CString& value, const CString& name, const CString& valueName,
                      const AcDbObjectId& dictionaryId, const CString& keyPath,
                      const CString& defaultValue, bool registryOnly) {
  readRegistry(value, name, valueName, dictionaryId, keyPath, defaultValue, registryOnly);
}
