// Entity properties that are resolved through the database's symbol tables.
#include <cctype>

#include "AcDbDatabase.h"
#include "AcDbEntity.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbSymbolTable.h"
#include "AcRxClass.h"
#include "AcUt.h"
#include "HostCommandLine.h"
#include "HostSymbolTables.h"
#include "HostText.h"

namespace {

// Names resolve in the entity's database, or in the working one for an entity outside any.
AcDbDatabase* namesDatabase(const AcDbEntity* entity) {
  // The result can still be null, when the entity has no database and no working one is set, so
  // callers test it.
  return entity->database() ? entity->database() : acdbHostApplicationServices()->workingDatabase();
}

Acad::ErrorStatus findRecord(AcDbObjectId tableId, const char* name, AcDbObjectId& id) {
  const auto* table = dynamic_cast<const AcDbSymbolTable*>(tableId.hostObject());
  // An id that leads to no symbol table and a null name both answer as if the name were not found.
  if (table == nullptr || name == nullptr) return Acad::eKeyNotFound;
  return table->getAt(name, id);
}

// The id must be a live record of the class, in the entity's database when it has one.
template <typename Record>
Acad::ErrorStatus checkRecord(const AcDbEntity* entity, AcDbObjectId id) {
  // Each way an id can be unfit has its own status, and the order decides which one is given: an
  // erased record of the wrong class is reported as the wrong class, not as erased.
  if (id.isNull()) return Acad::eNullObjectId;
  const AcDbObject* object = id.hostObject();
  if (object == nullptr) return Acad::ePermanentlyErased;
  if (dynamic_cast<const Record*>(object) == nullptr) return Acad::eNotThatKindOfClass;
  if (object->isErased()) return Acad::eWasErased;
  // An entity outside any database skips this test, so it may take a record from whichever drawing
  // its names resolved in.
  if (entity->database() != nullptr && id.database() != entity->database())
    return Acad::eInvalidInput;
  return Acad::eOk;
}

// The caller owns the returned string and frees it with acad_free; null means that the id leads to
// no symbol table record.
char* recordName(AcDbObjectId id) {
  const auto* record = dynamic_cast<const AcDbSymbolTableRecord*>(id.hostObject());
  return record ? hostAllocatedCopy(record->hostName()) : nullptr;
}

// The record of the same name in another table; the id itself when there is none.
AcDbObjectId sameNamedIn(AcDbObjectId tableId, AcDbObjectId id) {
  const auto* record = dynamic_cast<const AcDbSymbolTableRecord*>(id.hostObject());
  AcDbObjectId found;
  if (record == nullptr || findRecord(tableId, record->hostName().c_str(), found) != Acad::eOk)
    return id;
  return found;
}

}  // namespace

char* AcDbEntity::layer() const { return recordName(m_layerId); }

// Turns the name into an id and leaves the checks and the change to the id form. A name the table
// lacks is an error here; no layer is made, unlike when a DXF entity is read.
Acad::ErrorStatus AcDbEntity::setLayer(const char* layerName, Adesk::Boolean doSubents) {
  const AcDbDatabase* db = namesDatabase(this);
  AcDbObjectId id;
  if (db == nullptr) return Acad::eKeyNotFound;
  if (Acad::ErrorStatus es = findRecord(db->layerTableId(), layerName, id); es != Acad::eOk)
    return es;
  return setLayer(id, doSubents);
}

Acad::ErrorStatus AcDbEntity::setLayer(AcDbObjectId id, Adesk::Boolean) {
  // The id is checked before write access is asserted, so a refused id leaves the entity
  // untouched.
  if (Acad::ErrorStatus es = checkRecord<AcDbLayerTableRecord>(this, id); es != Acad::eOk)
    return es;
  assertWriteEnabled();
  m_layerId = id;
  recordGraphicsModified();
  return Acad::eOk;
}

char* AcDbEntity::linetype() const { return recordName(m_linetypeId); }

// Works as setLayer does, with the linetype table in place of the layer table.
Acad::ErrorStatus AcDbEntity::setLinetype(const char* name, Adesk::Boolean doSubents) {
  const AcDbDatabase* db = namesDatabase(this);
  AcDbObjectId id;
  if (db == nullptr) return Acad::eKeyNotFound;
  if (Acad::ErrorStatus es = findRecord(db->linetypeTableId(), name, id); es != Acad::eOk)
    return es;
  return setLinetype(id, doSubents);
}

Acad::ErrorStatus AcDbEntity::setLinetype(AcDbObjectId id, Adesk::Boolean) {
  if (Acad::ErrorStatus es = checkRecord<AcDbLinetypeTableRecord>(this, id); es != Acad::eOk)
    return es;
  assertWriteEnabled();
  m_linetypeId = id;
  recordGraphicsModified();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbEntity::setPropertiesFrom(const AcDbEntity* other, Adesk::Boolean) {
  if (other == nullptr) return Acad::eInvalidInput;
  assertWriteEnabled();
  AcDbObjectId layerId = other->m_layerId;
  AcDbObjectId linetypeId = other->m_linetypeId;
  // Records of another drawing are matched by name; a name missing here keeps the other id.
  if (database() != nullptr && other->database() != nullptr && other->database() != database()) {
    // An id belongs to one drawing. When the other entity is on its drawing's layer WALLS, this
    // finds the record called WALLS in this entity's drawing, so that the entity does not point
    // across databases. If either entity has no database, the ids are taken as they are.
    layerId = sameNamedIn(database()->layerTableId(), layerId);
    linetypeId = sameNamedIn(database()->linetypeTableId(), linetypeId);
  }
  m_color = other->m_color;
  m_layerId = layerId;
  m_linetypeId = linetypeId;
  m_linetypeScale = other->m_linetypeScale;
  m_lineWeight = other->m_lineWeight;
  m_visibility = other->m_visibility;
  recordGraphicsModified();
  return Acad::eOk;
}

// Takes the layer, linetype and colour current in the database; linetype scale, lineweight and
// visibility are not touched. With no database given, the one that names resolve in is used, and
// with none at all nothing changes.
void AcDbEntity::setDatabaseDefaults(AcDbDatabase* db) {
  if (db == nullptr) db = namesDatabase(this);
  if (db == nullptr) return;
  assertWriteEnabled();
  // A current layer or linetype that is null leaves the entity's own in place.
  if (!db->clayer().isNull()) m_layerId = db->clayer();
  if (!db->celtype().isNull()) m_linetypeId = db->celtype();
  m_color = db->cecolor();
  recordGraphicsModified();
}

void AcDbEntity::list() const {
  const AcRxClass* type = isA();
  // The DXF name is preferred, the class name stands in when there is none, and an entity without
  // a class description is listed with an empty type.
  listAs(type == nullptr ? "" : (type->dxfName() ? type->dxfName() : type->name()));
}

void AcDbEntity::listAs(const char* typeName) const {
  assertReadEnabled();
  // This is an allocated copy that may be null, hence the test where it is printed and the free
  // after it.
  char* layerName = layer();
  // Names from the drawing, shown as messages show them: the listing's lines stay its own.
  host::printShown("%22s      Layer: %s\n", host::escapedText(typeName).c_str(),
             host::quotedText(layerName ? layerName : "", std::string::npos).c_str());
  acad_free(layerName);
  const AcDbDatabase* db = database();
  // For an entity outside any database the listing ends with the layer line: no space and no
  // handle.
  if (db == nullptr) return;
  // Model space is asked about first because its block is a layout as well and would otherwise be
  // listed as paper space. An entity inside an ordinary block gets no space line at all.
  const auto* block = dynamic_cast<const AcDbBlockTableRecord*>(blockId().hostObject());
  if (block != nullptr && blockId() == db->modelSpaceId())
    acutPrintf("%28sSpace: %s\n", "", "Model space");
  else if (block != nullptr && block->isLayout())
    acutPrintf("%28sSpace: %s\n", "", "Paper space");
  // Room for the 16 hexadecimal digits of a 64-bit handle and the terminating zero.
  char handle[17];
  objectId().handle().getIntoAsciiBuffer(handle);
  // The cast to unsigned char is required, since tolower is undefined for negative char values.
  for (char* c = handle; *c; ++c)
    *c = static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
  acutPrintf("%19sHandle = %s\n", "", handle);
}

// Lets an entity on a locked layer be refused for writing. A layer that cannot be found counts as
// unlocked.
Acad::ErrorStatus AcDbEntity::hostCheckWriteOpen() const {
  const auto* layer = dynamic_cast<const AcDbLayerTableRecord*>(m_layerId.hostObject());
  return (layer != nullptr && layer->isLocked()) ? Acad::eOnLockedLayer : Acad::eOk;
}
