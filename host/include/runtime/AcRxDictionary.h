#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "AcRxObject.h"

class AcRxDictionaryIterator;

// A dictionary of runtime objects by text key, iterated in key order. The system registry
// and its entries are dictionaries of this kind.
class HOST_API AcRxDictionary : public AcRxObject {
 public:
  HOST_RX_DECLARE_MEMBERS(AcRxDictionary);

  // With deleteObjects, the dictionary deletes the objects it still holds when it goes.
  explicit AcRxDictionary(bool deleteObjects = false) : m_deleteObjects(deleteObjects) {}
  ~AcRxDictionary() override;

  // The object under the key, or null.
  AcRxObject* at(const char* key) const;
  // Stores the object under the key and answers the object it replaced (or null).
  AcRxObject* atPut(const char* key, AcRxObject* object);
  // Takes the object out and hands it back (null when absent); the caller deletes it.
  AcRxObject* remove(const char* key);
  bool has(const char* key) const { return at(key) != nullptr; }
  int numEntries() const { return static_cast<int>(m_entries.size()); }
  AcRxDictionaryIterator* newIterator() const;

 private:
  friend class AcRxDictionaryIterator;
  std::map<std::string, AcRxObject*> m_entries;
  bool m_deleteObjects;
};

// Walks a dictionary in key order. Entries added or removed during the walk are not seen.
class HOST_API AcRxDictionaryIterator {
 public:
  explicit AcRxDictionaryIterator(const AcRxDictionary& dict);
  bool done() const { return m_pos >= m_keys.size(); }
  bool next() {
    ++m_pos;
    return !done();
  }
  const char* key() const { return done() ? nullptr : m_keys[m_pos].c_str(); }
  AcRxObject* object() const;

 private:
  const AcRxDictionary& m_dict;
  std::vector<std::string> m_keys;
  std::size_t m_pos = 0;
};

// The system registry with "ClassDictionary", "ServiceDictionary", "DynamicLinker" and
// "AcRxEvent". It exists as soon as anything asks for it.
HOST_API AcRxDictionary* acrxSysRegistry();
HOST_API AcRxDictionary* acrxClassDictionaryPtr();
HOST_API AcRxDictionary* acrxServiceDictionaryPtr();
#define acrxClassDictionary (acrxClassDictionaryPtr())
#define acrxServiceDictionary (acrxServiceDictionaryPtr())
