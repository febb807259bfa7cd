/*
 * Opens entities by id and tells whether an id's object is of a class registered with an
 * application name.
 */
#include "AcDbEntity.h"
#include "AcRxClass.h"

Acad::ErrorStatus acdbOpenAcDbEntity(AcDbEntity*& entity, AcDbObjectId id, AcDb::OpenMode mode, bool openErased) {
  return acdbOpenObject(entity, id, mode, openErased);
}

bool acdbIsCustomObject(const AcDbObjectId& id) {
  const AcDbObject* obj = id.hostObject();
  if (obj == nullptr) return false;
  const AcRxClass* cls = obj->isA();
  return cls != nullptr && cls->appName() != nullptr;
}
