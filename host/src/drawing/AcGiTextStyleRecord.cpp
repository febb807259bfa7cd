/*
 * Copies a text style to and from the text style table of the working database. Both directions
 * look the record up by name and close what they opened before returning; saving creates a missing
 * record, while loading falls back to "Standard".
 */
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
  // An existing record of this name is opened and overwritten below, so saving twice does not add
  // a second one.
  if (table->getAt(name, record, AcDb::kForWrite) != Acad::eOk) {
    record = new AcDbTextStyleTableRecord();
    record->setName(name);
    es = table->add(id, record);
    if (es != Acad::eOk) {
      // A record that was not added still belongs to this function. After a successful add the
      // database owns it, and it must be closed, not deleted.
      delete record;
      table->close();
      return es;
    }
  }
  table->close();
  // Covers both paths: a record that was found has not set id yet.
  id = record->objectId();
  record->setTextSize(style.textSize());
  record->setXScale(style.xScale());
  record->setObliquingAngle(style.obliquingAngle());
  record->setFileName(style.fileName());
  record->close();
  return Acad::eOk;
}

namespace {

// The record's settings over the defaults.
AcGiTextStyle styleOf(const AcDbTextStyleTableRecord& record) {
  AcGiTextStyle style;
  const char* text = nullptr;
  if (record.getName(text) == Acad::eOk) style.setStyleName(text);
  if (record.fileName(text) == Acad::eOk) style.setFileName(text);
  style.setTextSize(record.textSize());
  style.setXScale(record.xScale());
  style.setObliquingAngle(record.obliquingAngle());
  return style;
}

}  // namespace

Acad::ErrorStatus fromAcDbTextStyle(AcGiTextStyle& style, const char* name) {
  // Resetting first means that an early return leaves plain defaults, not the caller's former
  // settings.
  style = AcGiTextStyle();
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  if (db == nullptr) return Acad::eNotInDatabase;
  AcDbTextStyleTable* table = nullptr;
  if (Acad::ErrorStatus es = db->getTextStyleTable(table, AcDb::kForRead); es != Acad::eOk) return es;
  AcDbTextStyleTableRecord* record = nullptr;
  const bool found = name != nullptr && *name != '\0' && table->getAt(name, record, AcDb::kForRead) == Acad::eOk;
  // The style then holds the settings of "Standard", yet the result is still eKeyNotFound, so
  // callers can tell a substitute from a match.
  if (!found) table->getAt("Standard", record, AcDb::kForRead);
  table->close();
  if (record != nullptr) {
    style = styleOf(*record);
    record->close();
  }
  return found ? Acad::eOk : Acad::eKeyNotFound;
}
