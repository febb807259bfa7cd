#include "AcDbEntity.h"
#include "AcRxClass.h"

bool acdbIsCustomObject(const AcDbObjectId& id) {
  const AcDbObject* obj = id.hostObject();
  if (obj == nullptr) return false;
  const AcRxClass* cls = obj->isA();
  return cls != nullptr && cls->appName() != nullptr;
}
