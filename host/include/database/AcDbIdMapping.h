#pragma once
#include <map>
#include <set>

#include "AcDb.h"
#include "AcDbObjectId.h"
#include "AcRxObject.h"

class AcDbDatabase;

namespace AcDb {
// What a wblock does with a symbol-table record or dictionary entry whose name is already
// taken in the destination.
enum DuplicateRecordCloning : int {
  kDrcNotApplicable = 0,
  kDrcIgnore = 1,
  kDrcReplace = 2,
  kDrcXrefMangleName = 3,
  kDrcMangleName = 4,
  kDrcUnmangleName = 5,
};
}  // namespace AcDb

// One entry of an id mapping: the source object (key) and what stands for it in the
// destination (value). isCloned says whether the value is a copy made by this clone, as
// opposed to an object that existed already (a symbol table, a record of the same name).
class HOST_API AcDbIdPair {
 public:
  AcDbIdPair() = default;
  AcDbIdPair(AcDbObjectId key, AcDbObjectId value, bool isCloned, bool isPrimary = false,
             bool isOwnerXlated = true)
      : m_key(key), m_value(value), m_isCloned(isCloned), m_isPrimary(isPrimary),
        m_isOwnerXlated(isOwnerXlated) {}

  AcDbObjectId key() const { return m_key; }
  AcDbObjectId value() const { return m_value; }
  bool isCloned() const { return m_isCloned; }
  bool isPrimary() const { return m_isPrimary; }
  bool isOwnerXlated() const { return m_isOwnerXlated; }
  void setKey(AcDbObjectId key) { m_key = key; }
  void setValue(AcDbObjectId value) { m_value = value; }
  void setIsCloned(bool isCloned) { m_isCloned = isCloned; }
  void setIsPrimary(bool isPrimary) { m_isPrimary = isPrimary; }
  void setIsOwnerXlated(bool isOwnerXlated) { m_isOwnerXlated = isOwnerXlated; }

 private:
  AcDbObjectId m_key;
  AcDbObjectId m_value;
  bool m_isCloned = false;
  bool m_isPrimary = false;
  bool m_isOwnerXlated = true;
};

class AcDbIdMappingIter;

// The pairs of one deep clone or wblock, keyed by source id. The id translation after
// cloning maps every id read from a clone's record through these pairs; ids without a
// pair stay as they are.
class HOST_API AcDbIdMapping : public AcRxObject {
 public:
  AcDbIdMapping() = default;
  ~AcDbIdMapping() override;
  AcDbIdMapping(const AcDbIdMapping&) = delete;
  AcDbIdMapping& operator=(const AcDbIdMapping&) = delete;

  // Records the pair, replacing any pair of the same key; eNullObjectId for a null key.
  virtual Acad::ErrorStatus assign(const AcDbIdPair& pair);
  // Fills the pair of pair.key(); false (pair unchanged) when there is none.
  virtual bool compute(AcDbIdPair& pair) const;
  // Removes the pair of the key; false when there is none.
  virtual bool del(AcDbObjectId key);

  Acad::ErrorStatus destDb(AcDbDatabase*& db) const;
  Acad::ErrorStatus origDb(AcDbDatabase*& db) const;
  Acad::ErrorStatus deepCloneContext(AcDb::DeepCloneType& context) const;
  Acad::ErrorStatus duplicateRecordCloning(AcDb::DuplicateRecordCloning& drc) const;
  Acad::ErrorStatus setDestDb(AcDbDatabase* db);

  // Walks the pairs in key order; the caller deletes the iterator.
  AcDbIdMappingIter* newIterator() const;

  // ---- host bookkeeping ----
  void hostSetOrigDb(AcDbDatabase* db) { m_origDb = db; }
  void hostSetContext(AcDb::DeepCloneType context) { m_context = context; }
  void hostSetDuplicateRecordCloning(AcDb::DuplicateRecordCloning drc) { m_drc = drc; }
  // Between the begin and the end of a clone operation (deferred translation keeps it open).
  bool hostInProgress() const { return m_inProgress; }
  void hostSetInProgress(bool inProgress) { m_inProgress = inProgress; }
  // Clones whose ids were translated already: a mapping reused by later operations does
  // not translate them twice.
  bool hostIsTranslated(AcDbObjectId cloneId) const { return m_translated.count(cloneId) != 0; }
  void hostMarkTranslated(AcDbObjectId cloneId) { m_translated.insert(cloneId); }
  const std::map<AcDbObjectId, AcDbIdPair>& hostPairs() const { return m_pairs; }
  // The destination's handle seed when the operation began: copies have this handle or later.
  AcDbHandle hostFirstNewHandle() const { return m_firstNewHandle; }
  void hostSetFirstNewHandle(AcDbHandle handle) { m_firstNewHandle = handle; }

 private:
  std::map<AcDbObjectId, AcDbIdPair> m_pairs;
  std::set<AcDbObjectId> m_translated;
  AcDbDatabase* m_origDb = nullptr;
  AcDbDatabase* m_destDb = nullptr;
  AcDbHandle m_firstNewHandle;
  AcDb::DeepCloneType m_context = AcDb::kDcCopy;
  AcDb::DuplicateRecordCloning m_drc = AcDb::kDrcNotApplicable;
  bool m_inProgress = false;
};

// A walk over the pairs of a mapping in key order, as they were at the last start: pairs
// assigned during the walk (reactors cloning more objects) do not disturb it.
class HOST_API AcDbIdMappingIter : public AcRxObject {
 public:
  explicit AcDbIdMappingIter(const AcDbIdMapping& mapping);
  ~AcDbIdMappingIter() override;

  // Walks another mapping, from its first pair.
  Acad::ErrorStatus iterateOn(const AcDbIdMapping& mapping);
  // Takes the mapping's pairs anew and goes to the first.
  void start();
  bool done() const;
  // False at the end.
  bool next();
  // False (pair unchanged) at the end.
  bool getMap(AcDbIdPair& pair) const;

 private:
  const AcDbIdMapping* m_mapping;
  std::map<AcDbObjectId, AcDbIdPair> m_pairs;
  std::map<AcDbObjectId, AcDbIdPair>::const_iterator m_position;
};
