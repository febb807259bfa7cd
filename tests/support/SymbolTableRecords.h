#pragma once
// Named records added to a drawing's symbol tables, for tests that need a block, layer,
// linetype or text style of their own.
#include <gtest/gtest.h>

#include "AcDbDatabase.h"
#include "AcDbSymbolTable.h"
#include "AcDbSymbolTableRecord.h"

namespace testsupport {

// Adds a record of the name to the drawing's table of that kind; answers its id.
template <class Table, class Record>
AcDbObjectId addSymbolTableRecord(AcDbDatabase* db, const char* name) {
  Table* table = nullptr;
  EXPECT_EQ(db->getSymbolTable(table, AcDb::kForWrite), Acad::eOk);
  auto* record = new Record();
  record->setName(name);
  AcDbObjectId id;
  EXPECT_EQ(table->add(id, record), Acad::eOk);
  record->close();
  table->close();
  return id;
}

}  // namespace testsupport
