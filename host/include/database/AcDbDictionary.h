#pragma once
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "AcDbObject.h"

class AcDbDictionaryIterator;

// A dictionary of database objects by key. Keys keep the case they were given with, but
// are compared without regard to ASCII case ("Model" finds "MODEL"), and entries are
// walked in that order: sorted by their upper-case form. An entry whose object is erased
// stays in the dictionary, hidden: has() and numEntries() leave it out, the iterator skips
// it, and getAt answers eWasErased for it.
class HOST_API AcDbDictionary : public AcDbObject {
 public:
  HOST_RX_DECLARE_MEMBERS(AcDbDictionary);
  AcDbDictionary();
  ~AcDbDictionary() override;

  // Opens the entry; 22 for a missing key, 80 for an erased entry, otherwise the open
  // statuses (83 open for write, 82 ...) as they come.
  Acad::ErrorStatus getAt(const char* key, AcDbObject*& obj, AcDb::OpenMode mode) const;
  // 22 for a missing key; 80 for an erased entry, with the id set.
  Acad::ErrorStatus getAt(const char* key, AcDbObjectId& id) const;
  // An allocated copy of the entry's key, which the caller frees with acad_free; 22 (and
  // null) when the id is no entry.
  Acad::ErrorStatus nameAt(AcDbObjectId id, char*& name) const;
  bool has(const char* key) const;
  bool has(AcDbObjectId id) const;
  Adesk::UInt32 numEntries() const;

  // Adds obj under the key and answers its id. An object outside any database becomes
  // resident in the dictionary's database and stays open for write: the caller closes it.
  // The dictionary owns the object. A live entry of the same key is replaced: erased when the
  // dictionary owns it, only dropped when its object has another owner.
  Acad::ErrorStatus setAt(const char* key, AcDbObject* obj, AcDbObjectId& id);
  // Takes the entry out without erasing its object, which is left without owner.
  Acad::ErrorStatus remove(const char* key);
  Acad::ErrorStatus remove(const char* key, AcDbObjectId& removedId);
  Acad::ErrorStatus remove(AcDbObjectId id);
  // Renames an entry; false when the old key is missing or the new one is taken.
  bool setName(const char* oldKey, const char* newKey);

  // With elements treated as hard-owned, a wblock clone of the dictionary takes them along.
  bool isTreatElementsAsHard() const { return m_treatElementsAsHard; }
  void setTreatElementsAsHard(bool doIt);

  // Walks the live entries in key order; the caller deletes the iterator.
  AcDbDictionaryIterator* newIterator() const;

  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

  // ---- host bookkeeping ----
  // setName without an open, for objects whose name is their key (layouts).
  bool hostRenameEntry(const char* oldKey, const char* newKey);
  // Every entry in key order, those whose object is not there included (a file's reader judges
  // them), each given to visit(key, id) where it lies: the walk copies nothing. The visit leaves
  // the entries as they are.
  template <typename Visit>
  void hostVisitEntries(Visit visit) const {
    for (const auto& [key, id] : m_entries) visit(key, id);
  }
  // Whether the record read last held the key with an entry that names no object (null, or a
  // handle no record has): a reader keeps no such entry, so only this tells it from none.
  bool hostFiledWithoutObject(const char* key) const;
  // The keys the record read last gave more than once, in any letter case, each with every
  // entry given under it in file order (key as spelled, object); the dictionary holds the
  // first entry that names an object, as a reader judges nothing else.
  using HostRepeatedKey = std::vector<std::pair<std::string, AcDbObjectId>>;
  const std::vector<HostRepeatedKey>& hostRepeatedKeys() const { return m_repeatedKeys; }

 private:
  // Orders keys by their upper-case form.
  struct KeyLess {
    bool operator()(const std::string& a, const std::string& b) const;
  };
  // Keys as given, ordered and matched through KeyLess.
  using Entries = std::map<std::string, AcDbObjectId, KeyLess>;
  Entries::const_iterator findId(AcDbObjectId id) const;
  void removeEntry(Entries::const_iterator entry);

  Entries m_entries;
  std::set<std::string, KeyLess> m_keysWithoutObject;  // as read: entries filed null
  std::vector<HostRepeatedKey> m_repeatedKeys;           // as read
  bool m_treatElementsAsHard = false;
};

// A walk over a dictionary's entries as they were when it was made, in key order, skipping
// entries whose object is (or becomes) erased.
class HOST_API AcDbDictionaryIterator : public AcRxObject {
 public:
  ~AcDbDictionaryIterator() override;

  bool done() const { return m_position >= m_entries.size(); }
  bool next();
  // The key of the current entry, valid while the iterator lives.
  const char* name() const;
  AcDbObjectId objectId() const;
  Acad::ErrorStatus getObject(AcDbObject*& obj, AcDb::OpenMode mode);
  // Places the iterator on the entry of the id; false (position unchanged) when the id is
  // no live entry.
  bool setPosition(AcDbObjectId id);

 private:
  friend class AcDbDictionary;
  explicit AcDbDictionaryIterator(std::vector<std::pair<std::string, AcDbObjectId>> entries);
  void skipErased();

  std::vector<std::pair<std::string, AcDbObjectId>> m_entries;
  std::size_t m_position = 0;
};
