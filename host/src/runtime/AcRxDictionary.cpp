/*
 * Maps text keys to object pointers and deletes the stored objects on destruction only when
 * m_deleteObjects is set. An iterator copies the keys when it is created and looks each object up
 * by key when asked.
 */
#include "AcRxDictionary.h"

#include "AcRxClass.h"

HOST_RX_DEFINE_MEMBERS(AcRxDictionary)

AcRxDictionary::~AcRxDictionary() {
  if (m_deleteObjects)
    for (auto& entry : m_entries) delete entry.second;
}

AcRxObject* AcRxDictionary::at(const char* key) const {
  if (key == nullptr) return nullptr;
  auto it = m_entries.find(key);
  return it == m_entries.end() ? nullptr : it->second;
}

// Returns the pointer the key held before, or null for a new key. Nothing is deleted here, even
// when the dictionary deletes its objects at the end.
AcRxObject* AcRxDictionary::atPut(const char* key, AcRxObject* object) {
  if (key == nullptr) return nullptr;
  AcRxObject*& slot = m_entries[key];
  AcRxObject* previous = slot;
  slot = object;
  return previous;
}

AcRxObject* AcRxDictionary::remove(const char* key) {
  if (key == nullptr) return nullptr;
  auto it = m_entries.find(key);
  if (it == m_entries.end()) return nullptr;
  AcRxObject* removed = it->second;
  m_entries.erase(it);
  return removed;
}

AcRxDictionaryIterator* AcRxDictionary::newIterator() const {
  return new AcRxDictionaryIterator(*this);
}

// Keys added to the dictionary later are not in m_keys.
AcRxDictionaryIterator::AcRxDictionaryIterator(const AcRxDictionary& dict) : m_dict(dict) {
  for (const auto& entry : dict.m_entries) m_keys.push_back(entry.first);
}

AcRxObject* AcRxDictionaryIterator::object() const { return done() ? nullptr : m_dict.at(key()); }
