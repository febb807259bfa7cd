// Entity properties that are resolved through the database's symbol tables.
#include "AcDbEntity.h"

char* AcDbEntity::layer() const { return nullptr; }
Acad::ErrorStatus AcDbEntity::setLayer(const char*, Adesk::Boolean) { return Acad::eKeyNotFound; }
Acad::ErrorStatus AcDbEntity::setLayer(AcDbObjectId id, Adesk::Boolean) {
  assertWriteEnabled();
  m_layerId = id;
  return Acad::eOk;
}
char* AcDbEntity::linetype() const { return nullptr; }
Acad::ErrorStatus AcDbEntity::setLinetype(const char*, Adesk::Boolean) { return Acad::eKeyNotFound; }
Acad::ErrorStatus AcDbEntity::setLinetype(AcDbObjectId id, Adesk::Boolean) {
  assertWriteEnabled();
  m_linetypeId = id;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbEntity::setPropertiesFrom(const AcDbEntity*, Adesk::Boolean) { return Acad::eOk; }
void AcDbEntity::setDatabaseDefaults(AcDbDatabase*) {}
void AcDbEntity::list() const {}
Acad::ErrorStatus AcDbEntity::hostCheckWriteOpen() const { return Acad::eOk; }
