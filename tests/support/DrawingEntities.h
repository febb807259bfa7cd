#pragma once
// Putting entities into a drawing, as most tests do first.
#include <gtest/gtest.h>

#include "AcDbDatabase.h"
#include "AcDbEntity.h"
#include "AcDbSymbolTableRecord.h"

namespace testsupport {

// Appends the entity to the block (e.g. db.modelSpaceId()) and closes both. The pointer
// stays valid as long as the database.
template <class T>
T* appendEntity(AcDbObjectId blockId, T* entity) {
  AcDbBlockTableRecord* block = nullptr;
  EXPECT_EQ(acdbOpenObject(block, blockId, AcDb::kForWrite), Acad::eOk);
  if (block == nullptr) return entity;
  EXPECT_EQ(block->appendAcDbEntity(entity), Acad::eOk);
  block->close();
  EXPECT_EQ(entity->close(), Acad::eOk);  // appended open for write
  return entity;
}

// The same, answering the new entity's id.
inline AcDbObjectId appendEntityId(AcDbObjectId blockId, AcDbEntity* entity) {
  return appendEntity(blockId, entity)->objectId();
}

}  // namespace testsupport
