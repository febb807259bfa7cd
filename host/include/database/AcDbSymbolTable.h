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

// The tables of the database, each with its record type in getAt, add and its iterator.
#define HOST_DECLARE_SYMBOL_TABLE(TABLE, RECORD, ITERATOR)                          \
  class HOST_API ITERATOR : public AcDbSymbolTableIterator {                        \
   public:                                                                          \
    using AcDbSymbolTableIterator::getRecord;                                       \
    Acad::ErrorStatus getRecord(RECORD*& record, AcDb::OpenMode mode,               \
                                bool openErasedRecord = false) const;               \
                                                                                    \
   private:                                                                         \
    friend class TABLE;                                                             \
    ITERATOR(const AcDbSymbolTable* table, bool atBeginning, bool skipDeleted)      \
        : AcDbSymbolTableIterator(table, atBeginning, skipDeleted) {}               \
  };                                                                                \
  class HOST_API TABLE : public AcDbSymbolTable {                                   \
   public:                                                                          \
    HOST_RX_DECLARE_MEMBERS(TABLE);                                                 \
    TABLE();                                                                        \
    ~TABLE() override;                                                              \
    using AcDbSymbolTable::add;                                                     \
    using AcDbSymbolTable::getAt;                                                   \
    using AcDbSymbolTable::newIterator;                                             \
    Acad::ErrorStatus getAt(const char* name, RECORD*& record, AcDb::OpenMode mode, \
                            bool openErasedRecord = false) const;                   \
    Acad::ErrorStatus add(RECORD* record);                                          \
    Acad::ErrorStatus add(AcDbObjectId& id, RECORD* record);                        \
    Acad::ErrorStatus newIterator(ITERATOR*& iterator, bool atBeginning = true,     \
                                  bool skipDeleted = true) const;                   \
                                                                                    \
   protected:                                                                       \
    AcRxClass* hostRecordClass() const override;                                    \
  }

HOST_DECLARE_SYMBOL_TABLE(AcDbBlockTable, AcDbBlockTableRecord, AcDbBlockTableIterator);
HOST_DECLARE_SYMBOL_TABLE(AcDbLayerTable, AcDbLayerTableRecord, AcDbLayerTableIterator);
HOST_DECLARE_SYMBOL_TABLE(AcDbLinetypeTable, AcDbLinetypeTableRecord, AcDbLinetypeTableIterator);
HOST_DECLARE_SYMBOL_TABLE(AcDbTextStyleTable, AcDbTextStyleTableRecord, AcDbTextStyleTableIterator);
HOST_DECLARE_SYMBOL_TABLE(AcDbDimStyleTable, AcDbDimStyleTableRecord, AcDbDimStyleTableIterator);
HOST_DECLARE_SYMBOL_TABLE(AcDbViewportTable, AcDbViewportTableRecord, AcDbViewportTableIterator);
HOST_DECLARE_SYMBOL_TABLE(AcDbRegAppTable, AcDbRegAppTableRecord, AcDbRegAppTableIterator);

#undef HOST_DECLARE_SYMBOL_TABLE
