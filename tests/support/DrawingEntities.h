#pragma once
// Putting entities into a drawing, as most tests do first.
#include <gtest/gtest.h>

#include <type_traits>

#include "AcDbDatabase.h"
#include "AcDbDxfFiler.h"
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

// Runs the change while the object of the drawing is open for write.
template <class Change>
void whileOpenForWrite(AcDbObject* object, Change&& change) {
  AcDbObject* opened = nullptr;
  ASSERT_EQ(acdbOpenObject(opened, object->objectId(), AcDb::kForWrite), Acad::eOk);
  change();
  opened->close();
}

// Reads a record into the object of the drawing opened for write (reading), or writes the
// record of the object opened for read; a DXF filer files its DXF record, any other its DWG one.
template <typename Filer>
Acad::ErrorStatus fileObject(const AcDbObjectId& id, Filer& filer, bool reading) {
  AcDbObject* opened = nullptr;
  EXPECT_EQ(acdbOpenObject(opened, id, reading ? AcDb::kForWrite : AcDb::kForRead), Acad::eOk);
  if (opened == nullptr) return Acad::eNullObjectId;
  Acad::ErrorStatus es;
  if constexpr (std::is_base_of_v<AcDbDxfFiler, Filer>)
    es = reading ? opened->dxfInFields(&filer) : opened->dxfOutFields(&filer);
  else
    es = reading ? opened->dwgInFields(&filer) : opened->dwgOutFields(&filer);
  opened->close();
  return es;
}

}  // namespace testsupport
