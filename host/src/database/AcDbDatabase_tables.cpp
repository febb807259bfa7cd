// The database's getters of its symbol tables and named-objects dictionary.
#include "AcDbDatabase.h"
#include "AcDbDictionary.h"
#include "AcDbSymbolTable.h"

// eNullObjectId for a database built without its tables; otherwise the open statuses.
template <typename T>
Acad::ErrorStatus AcDbDatabase::openTable(AcDbObjectId id, T*& table, AcDb::OpenMode mode) {
  // Clears the caller's pointer so that no value from an earlier call goes into the open. The
  // template is defined in this source file, so it can be instantiated for the getters below but
  // not from code that sees only its declaration.
  table = nullptr;
  return acdbOpenObject(table, id, mode);
}

// T is deduced from the pointer, and nothing ties it to the id, so each getter has to pass the
// member that belongs to its own table type. On eOk the table is open in the given mode and the
// caller closes it.
Acad::ErrorStatus AcDbDatabase::getBlockTable(AcDbBlockTable*& table, AcDb::OpenMode mode) {
  return openTable(m_blockTableId, table, mode);
}

Acad::ErrorStatus AcDbDatabase::getLayerTable(AcDbLayerTable*& table, AcDb::OpenMode mode) {
  return openTable(m_layerTableId, table, mode);
}

Acad::ErrorStatus AcDbDatabase::getLinetypeTable(AcDbLinetypeTable*& table, AcDb::OpenMode mode) {
  return openTable(m_linetypeTableId, table, mode);
}

Acad::ErrorStatus AcDbDatabase::getTextStyleTable(AcDbTextStyleTable*& table, AcDb::OpenMode mode) {
  return openTable(m_textStyleTableId, table, mode);
}

Acad::ErrorStatus AcDbDatabase::getDimStyleTable(AcDbDimStyleTable*& table, AcDb::OpenMode mode) {
  return openTable(m_dimStyleTableId, table, mode);
}

Acad::ErrorStatus AcDbDatabase::getViewportTable(AcDbViewportTable*& table, AcDb::OpenMode mode) {
  return openTable(m_viewportTableId, table, mode);
}

Acad::ErrorStatus AcDbDatabase::getRegAppTable(AcDbRegAppTable*& table, AcDb::OpenMode mode) {
  return openTable(m_regAppTableId, table, mode);
}

// A plain dictionary rather than a symbol table, yet it opens the same way. The layout dictionary
// is filed in it under "ACAD_LAYOUT".
Acad::ErrorStatus AcDbDatabase::getNamedObjectsDictionary(AcDbDictionary*& dict,
                                                          AcDb::OpenMode mode) {
  return openTable(m_namedObjectsDictionaryId, dict, mode);
}
