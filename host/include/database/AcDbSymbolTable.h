#pragma once
#include <cstddef>
#include <utility>
#include <vector>

#include "AcDbSymbolTableRecord.h"

class AcDbSymbolTableIterator;

// A table of named records in the order they were added. Records are never taken out of a
// table, only erased. Names are compared without regard to ASCII case, and lookups pass
// over erased records unless asked for them.
class HOST_API AcDbSymbolTable : public AcDbObject {
 public:
  HOST_RX_DECLARE_MEMBERS(AcDbSymbolTable);
  AcDbSymbolTable();
  ~AcDbSymbolTable() override;

  // 22 when no live record has the name; with getErasedRecord an erased record answers
  // when there is no live one.
  Acad::ErrorStatus getAt(const char* name, AcDbObjectId& id, bool getErasedRecord = false) const;
  // Opens the record with the open statuses as they come.
  Acad::ErrorStatus getAt(const char* name, AcDbSymbolTableRecord*& record, AcDb::OpenMode mode,
                          bool openErasedRecord = false) const;
  bool has(const char* name) const;
  bool has(AcDbObjectId id) const;
  // Makes the record resident in the table's database, owned by the table; it stays open
  // for write and the caller closes it. eInvalidInput for a record without name or already
  // in a database, eDuplicateKey when a live record has the name, eNotThatKindOfClass for
  // a record of another table, eNotInDatabase for a table outside any database.
  Acad::ErrorStatus add(AcDbSymbolTableRecord* record);
  Acad::ErrorStatus add(AcDbObjectId& id, AcDbSymbolTableRecord* record);
  // The caller deletes the iterator.
  Acad::ErrorStatus newIterator(AcDbSymbolTableIterator*& iterator, bool atBeginning = true,
                                bool skipDeleted = true) const;

  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

  // ---- host bookkeeping ----
  // Every record id in table order, erased ones included.
  const std::vector<AcDbObjectId>& hostRecordIds() const { return m_records; }
  // Takes the records a file reader read for the table, in table order.
  void hostSetRecordIds(std::vector<AcDbObjectId> ids) { m_records = std::move(ids); }
  // True for a record of the table's kind: a damaged file may list anything in a table.
  bool hostHoldsRecord(const AcDbObject* object) const;

 protected:
  // The record class the table holds.
  virtual AcRxClass* hostRecordClass() const;

 private:
  std::vector<AcDbObjectId> m_records;
};

// Walks a table's records in table order; the list is read live, so records added during
// the walk are reached too.
class HOST_API AcDbSymbolTableIterator : public AcRxObject {
 public:
  ~AcDbSymbolTableIterator() override;

  void start(bool atBeginning = true, bool skipDeleted = true);
  bool done() const;
  void step(bool forward = true, bool skipDeleted = true);
  Acad::ErrorStatus getRecordId(AcDbObjectId& id) const;
  Acad::ErrorStatus getRecord(AcDbSymbolTableRecord*& record, AcDb::OpenMode mode,
                              bool openErasedRecord = false) const;
  // Places the iterator on a record of the table, erased or not; eKeyNotFound for any other.
  Acad::ErrorStatus seek(AcDbObjectId id);
  Acad::ErrorStatus seek(const AcDbSymbolTableRecord* record);

 protected:
  friend class AcDbSymbolTable;
  AcDbSymbolTableIterator(const AcDbSymbolTable* table, bool atBeginning, bool skipDeleted);

 private:
  const AcDbSymbolTable* m_table;
  std::ptrdiff_t m_position = 0;
};

// The typed face shared by the iterators of the database's tables: getRecord with the
// table's record type. Only the table creates its iterator.
template <typename RECORD>
class HOST_API HostSymbolTableIteratorOf : public AcDbSymbolTableIterator {
 public:
  using AcDbSymbolTableIterator::getRecord;
  Acad::ErrorStatus getRecord(RECORD*& record, AcDb::OpenMode mode,
                              bool openErasedRecord = false) const {
    record = nullptr;
    AcDbObjectId id;
    if (Acad::ErrorStatus es = getRecordId(id); es != Acad::eOk) return es;
    return acdbOpenObject(record, id, mode, openErasedRecord);
  }

 protected:
  HostSymbolTableIteratorOf(const AcDbSymbolTable* table, bool atBeginning, bool skipDeleted)
      : AcDbSymbolTableIterator(table, atBeginning, skipDeleted) {}
};

// The typed face shared by the database's tables: getAt, add and newIterator with the
// table's record and iterator types.
template <typename RECORD, typename ITERATOR>
class HOST_API HostSymbolTableOf : public AcDbSymbolTable {
 public:
  using AcDbSymbolTable::add;
  using AcDbSymbolTable::getAt;
  using AcDbSymbolTable::newIterator;
  Acad::ErrorStatus getAt(const char* name, RECORD*& record, AcDb::OpenMode mode,
                          bool openErasedRecord = false) const {
    record = nullptr;
    AcDbObjectId id;
    if (Acad::ErrorStatus es = AcDbSymbolTable::getAt(name, id, openErasedRecord); es != Acad::eOk)
      return es;
    return acdbOpenObject(record, id, mode, openErasedRecord);
  }
  Acad::ErrorStatus add(RECORD* record) { return AcDbSymbolTable::add(record); }
  Acad::ErrorStatus add(AcDbObjectId& id, RECORD* record) { return AcDbSymbolTable::add(id, record); }
  Acad::ErrorStatus newIterator(ITERATOR*& iterator, bool atBeginning = true,
                                bool skipDeleted = true) const {
    iterator = new ITERATOR(this, atBeginning, skipDeleted);
    return Acad::eOk;
  }

 protected:
  AcRxClass* hostRecordClass() const override { return RECORD::desc(); }
};

// The tables of the database, each with its record type in getAt, add and its iterator.
class AcDbBlockTableIterator;
class HOST_API AcDbBlockTable : public HostSymbolTableOf<AcDbBlockTableRecord, AcDbBlockTableIterator> {
 public:
  HOST_RX_DECLARE_MEMBERS(AcDbBlockTable);
  AcDbBlockTable();
  ~AcDbBlockTable() override;
};
class HOST_API AcDbBlockTableIterator : public HostSymbolTableIteratorOf<AcDbBlockTableRecord> {
  friend class HostSymbolTableOf<AcDbBlockTableRecord, AcDbBlockTableIterator>;
  AcDbBlockTableIterator(const AcDbSymbolTable* table, bool atBeginning, bool skipDeleted)
      : HostSymbolTableIteratorOf(table, atBeginning, skipDeleted) {}
};

class AcDbLayerTableIterator;
class HOST_API AcDbLayerTable : public HostSymbolTableOf<AcDbLayerTableRecord, AcDbLayerTableIterator> {
 public:
  HOST_RX_DECLARE_MEMBERS(AcDbLayerTable);
  AcDbLayerTable();
  ~AcDbLayerTable() override;
};
class HOST_API AcDbLayerTableIterator : public HostSymbolTableIteratorOf<AcDbLayerTableRecord> {
  friend class HostSymbolTableOf<AcDbLayerTableRecord, AcDbLayerTableIterator>;
  AcDbLayerTableIterator(const AcDbSymbolTable* table, bool atBeginning, bool skipDeleted)
      : HostSymbolTableIteratorOf(table, atBeginning, skipDeleted) {}
};

class AcDbLinetypeTableIterator;
class HOST_API AcDbLinetypeTable : public HostSymbolTableOf<AcDbLinetypeTableRecord, AcDbLinetypeTableIterator> {
 public:
  HOST_RX_DECLARE_MEMBERS(AcDbLinetypeTable);
  AcDbLinetypeTable();
  ~AcDbLinetypeTable() override;
};
class HOST_API AcDbLinetypeTableIterator : public HostSymbolTableIteratorOf<AcDbLinetypeTableRecord> {
  friend class HostSymbolTableOf<AcDbLinetypeTableRecord, AcDbLinetypeTableIterator>;
  AcDbLinetypeTableIterator(const AcDbSymbolTable* table, bool atBeginning, bool skipDeleted)
      : HostSymbolTableIteratorOf(table, atBeginning, skipDeleted) {}
};

class AcDbTextStyleTableIterator;
class HOST_API AcDbTextStyleTable : public HostSymbolTableOf<AcDbTextStyleTableRecord, AcDbTextStyleTableIterator> {
 public:
  HOST_RX_DECLARE_MEMBERS(AcDbTextStyleTable);
  AcDbTextStyleTable();
  ~AcDbTextStyleTable() override;
};
class HOST_API AcDbTextStyleTableIterator : public HostSymbolTableIteratorOf<AcDbTextStyleTableRecord> {
  friend class HostSymbolTableOf<AcDbTextStyleTableRecord, AcDbTextStyleTableIterator>;
  AcDbTextStyleTableIterator(const AcDbSymbolTable* table, bool atBeginning, bool skipDeleted)
      : HostSymbolTableIteratorOf(table, atBeginning, skipDeleted) {}
};

class AcDbDimStyleTableIterator;
class HOST_API AcDbDimStyleTable : public HostSymbolTableOf<AcDbDimStyleTableRecord, AcDbDimStyleTableIterator> {
 public:
  HOST_RX_DECLARE_MEMBERS(AcDbDimStyleTable);
  AcDbDimStyleTable();
  ~AcDbDimStyleTable() override;
};
class HOST_API AcDbDimStyleTableIterator : public HostSymbolTableIteratorOf<AcDbDimStyleTableRecord> {
  friend class HostSymbolTableOf<AcDbDimStyleTableRecord, AcDbDimStyleTableIterator>;
  AcDbDimStyleTableIterator(const AcDbSymbolTable* table, bool atBeginning, bool skipDeleted)
      : HostSymbolTableIteratorOf(table, atBeginning, skipDeleted) {}
};

class AcDbViewportTableIterator;
class HOST_API AcDbViewportTable : public HostSymbolTableOf<AcDbViewportTableRecord, AcDbViewportTableIterator> {
 public:
  HOST_RX_DECLARE_MEMBERS(AcDbViewportTable);
  AcDbViewportTable();
  ~AcDbViewportTable() override;
};
class HOST_API AcDbViewportTableIterator : public HostSymbolTableIteratorOf<AcDbViewportTableRecord> {
  friend class HostSymbolTableOf<AcDbViewportTableRecord, AcDbViewportTableIterator>;
  AcDbViewportTableIterator(const AcDbSymbolTable* table, bool atBeginning, bool skipDeleted)
      : HostSymbolTableIteratorOf(table, atBeginning, skipDeleted) {}
};

class AcDbRegAppTableIterator;
class HOST_API AcDbRegAppTable : public HostSymbolTableOf<AcDbRegAppTableRecord, AcDbRegAppTableIterator> {
 public:
  HOST_RX_DECLARE_MEMBERS(AcDbRegAppTable);
  AcDbRegAppTable();
  ~AcDbRegAppTable() override;
};
class HOST_API AcDbRegAppTableIterator : public HostSymbolTableIteratorOf<AcDbRegAppTableRecord> {
  friend class HostSymbolTableOf<AcDbRegAppTableRecord, AcDbRegAppTableIterator>;
  AcDbRegAppTableIterator(const AcDbSymbolTable* table, bool atBeginning, bool skipDeleted)
      : HostSymbolTableIteratorOf(table, atBeginning, skipDeleted) {}
};

// The saved views and the named user coordinate systems: a new drawing has neither table,
// a drawing read from a file has those it held.
class AcDbViewTableIterator;
class HOST_API AcDbViewTable : public HostSymbolTableOf<AcDbViewTableRecord, AcDbViewTableIterator> {
 public:
  HOST_RX_DECLARE_MEMBERS(AcDbViewTable);
  AcDbViewTable();
  ~AcDbViewTable() override;
};
class HOST_API AcDbViewTableIterator : public HostSymbolTableIteratorOf<AcDbViewTableRecord> {
  friend class HostSymbolTableOf<AcDbViewTableRecord, AcDbViewTableIterator>;
  AcDbViewTableIterator(const AcDbSymbolTable* table, bool atBeginning, bool skipDeleted)
      : HostSymbolTableIteratorOf(table, atBeginning, skipDeleted) {}
};

class AcDbUCSTableIterator;
class HOST_API AcDbUCSTable : public HostSymbolTableOf<AcDbUCSTableRecord, AcDbUCSTableIterator> {
 public:
  HOST_RX_DECLARE_MEMBERS(AcDbUCSTable);
  AcDbUCSTable();
  ~AcDbUCSTable() override;
};
class HOST_API AcDbUCSTableIterator : public HostSymbolTableIteratorOf<AcDbUCSTableRecord> {
  friend class HostSymbolTableOf<AcDbUCSTableRecord, AcDbUCSTableIterator>;
  AcDbUCSTableIterator(const AcDbSymbolTable* table, bool atBeginning, bool skipDeleted)
      : HostSymbolTableIteratorOf(table, atBeginning, skipDeleted) {}
};
