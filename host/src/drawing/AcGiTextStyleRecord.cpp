#include "AcGiTextStyleRecord.h"

#include <cstring>

#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbSymbolTable.h"
#include "AcDbSymbolTableRecord.h"
#include "AcGiTextStyle.h"

Acad::ErrorStatus toAcDbTextStyle(AcGiTextStyle& style, AcDbObjectId& id) {
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  if (db == nullptr) return Acad::eNotInDatabase;
  const char* name = style.styleName();
  if (name == nullptr || std::strlen(name) == 0) return Acad::eInvalidInput;
  AcDbTextStyleTable* table = nullptr;
  Acad::ErrorStatus es = db->getTextStyleTable(table, AcDb::kForWrite);
  if (es != Acad::eOk) return es;
  AcDbTextStyleTableRecord* record = nullptr;
  if (table->getAt(name, record, AcDb::kForWrite) != Acad::eOk) {
    record = new AcDbTextStyleTableRecord();
    record->setName(name);
    es = table->add(id, record);
    if (es != Acad::eOk) {
      delete record;
      table->close();
      return es;
    }
  }
  table->close();
  id = record->objectId();
  record->setTextSize(style.textSize());
  record->setXScale(style.xScale());
  record->setObliquingAngle(style.obliquingAngle());
  record->setFileName(style.fileName());
  record->close();
  return Acad::eOk;
}
