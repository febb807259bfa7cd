#pragma once
// Named records added to a drawing's symbol tables, for tests that need a block, layer,
// linetype or text style of their own.
#include <gtest/gtest.h>

#include "AcDbDatabase.h"
#include "AcDbSymbolTable.h"
#include "AcDbSymbolTableRecord.h"

namespace testsupport {

// Names the record, adds it to the table of that id and closes both; answers its id.
inline AcDbObjectId addSymbolTableRecord(AcDbObjectId tableId, AcDbSymbolTableRecord* record, const char* name) {
  AcDbSymbolTable* table = nullptr;
  EXPECT_EQ(acdbOpenObject(table, tableId, AcDb::kForWrite), Acad::eOk);
  record->setName(name);
  AcDbObjectId id;
  EXPECT_EQ(table->add(id, record), Acad::eOk);
  record->close();
  table->close();
  return id;
}

// Adds a record of the name to the drawing's table of that kind; answers its id.
template <class Table, class Record>
AcDbObjectId addSymbolTableRecord(AcDbDatabase* db, const char* name) {
  Table* table = nullptr;
  EXPECT_EQ(db->getSymbolTable(table, AcDb::kForRead), Acad::eOk);
  const AcDbObjectId tableId = table->objectId();
  table->close();
  return addSymbolTableRecord(tableId, new Record(), name);
}

}  // namespace testsupport
