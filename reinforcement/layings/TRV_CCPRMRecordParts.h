#pragma once
// The style records inside the running-metre records: read with the owner's
// version, the tables of the owner's drawing and, for a style name the drawing
// lacks, the name of its current style. An owner without drawing checks no
// names.
#include <type_traits>

#include "AcDbDatabase.h"
#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "AcDbSymbolTable.h"
#include "AcDbSymbolTableRecord.h"
#include "CString.h"
#include "TRV_CStyleLine.h"
#include "TRV_CStyleText.h"
#include "trv_objectopen.h"

namespace trv_cprmrecord {

// The name of a symbol-table record, or the fallback when it does not open.
inline CString symbolName(const AcDbObjectId& id, const char* fallback) {
  TRV_CClosing<AcDbSymbolTableRecord> record;
  if (id.isNull() || acdbOpenObject(record.out(), id, AcDb::kForRead) != Acad::eOk) return fallback;
  const char* name = nullptr;
  const CString result = record->getName(name) == Acad::eOk && name != nullptr ? CString(name) : CString(fallback);
  record.close();
  return result;
}

// Style is TRV_CStyleText or TRV_CStyleLine, const for writing.
template <class Style>
struct StyleItem {
  Style& style;
  AcDbDatabase* db;

  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const { return style.dwgOutFields(filer); }
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const { return style.dxfOutFields(filer); }
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer, long version) { return style.dxfInFields(filer, version); }
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer, long version) {
    CString lastMissing;
    int repeatCount = 0;
    if constexpr (std::is_same_v<std::remove_const_t<Style>, TRV_CStyleText>) {
      // The style's reader closes the table it is given.
      AcDbTextStyleTable* table = nullptr;
      if (db == nullptr || db->getTextStyleTable(table, AcDb::kForRead) != Acad::eOk) table = nullptr;
      const CString replacement = db != nullptr ? symbolName(db->textstyle(), "") : CString();
      return style.dwgInFields(filer, version, table, replacement, lastMissing, repeatCount);
    } else {
      TRV_CClosing<AcDbLinetypeTable> table;
      if (db == nullptr || db->getLinetypeTable(table.out(), AcDb::kForRead) != Acad::eOk) table.out() = nullptr;
      const CString replacement = db != nullptr ? symbolName(db->celtype(), "ByLayer") : CString("ByLayer");
      return style.dwgInFields(filer, version, table.get(), replacement, lastMissing, repeatCount);
    }
  }
};

template <class Style>
StyleItem<Style> styleItem(Style& style, AcDbDatabase* db) {
  return StyleItem<Style>{style, db};
}

}  // namespace trv_cprmrecord
