/*
 * Translates between DXF record names and class names, and creates the host's objects that are not
 * entities. Both tables are constant and searched from the top, and the first match wins, so the
 * order of rows that share a record name matters. The class name is the unique key of
 * kHostClasses: lookups by it go through hostClassNamed, while a record name may stand for several
 * classes. A null result means that the table has no answer for that name.
 */
#include "DxfClasses.h"

#include <cstring>
#include <iterator>

#include "AcDbDictionary.h"
#include "AcDbLayout.h"
#include "AcDbSymbolTable.h"

namespace {

// One row per class. A null make marks a class that this table can name but not create.
struct HostClass {
  const char* recordName;
  const char* className;
  AcDbObject* (*make)();
};

// Gives each class a plain function with the same signature, so that its address can sit in the
// constant table.
template <typename T>
AcDbObject* make() {
  return new T();
}

// Entities are made by their registered pseudo-constructors; the others here.
const HostClass kHostClasses[] = {
    {"LINE", "AcDbLine", nullptr},
    {"ARC", "AcDbArc", nullptr},
    {"CIRCLE", "AcDbCircle", nullptr},
    {"LWPOLYLINE", "AcDbPolyline", nullptr},
    {"POLYLINE", "AcDb2dPolyline", nullptr},
    {"TEXT", "AcDbText", nullptr},
    {"ATTDEF", "AcDbAttributeDefinition", nullptr},
    {"MTEXT", "AcDbMText", nullptr},
    {"HATCH", "AcDbHatch", nullptr},
    {"SPLINE", "AcDbSpline", nullptr},
    {"REGION", "AcDbRegion", nullptr},
    {"INSERT", "AcDbBlockReference", nullptr},
    {"INSERT", "AcDbMInsertBlock", nullptr},  // an INSERT record whose subclass says so (DxfReader::choose)
    {"VIEWPORT", "AcDbViewport", nullptr},
    {"RAY", "AcDbRay", nullptr},
    {"XLINE", "AcDbXline", nullptr},
    {"POINT", "AcDbPoint", nullptr},
    {"SOLID", "AcDbSolid", nullptr},
    {"DICTIONARY", "AcDbDictionary", make<AcDbDictionary>},
    {"LAYOUT", "AcDbLayout", make<AcDbLayout>},
    {"BLOCK_RECORD", "AcDbBlockTableRecord", make<AcDbBlockTableRecord>},
    {"LAYER", "AcDbLayerTableRecord", make<AcDbLayerTableRecord>},
    {"LTYPE", "AcDbLinetypeTableRecord", make<AcDbLinetypeTableRecord>},
    {"STYLE", "AcDbTextStyleTableRecord", make<AcDbTextStyleTableRecord>},
    {"DIMSTYLE", "AcDbDimStyleTableRecord", make<AcDbDimStyleTableRecord>},
    {"VPORT", "AcDbViewportTableRecord", make<AcDbViewportTableRecord>},
    {"APPID", "AcDbRegAppTableRecord", make<AcDbRegAppTableRecord>},
    {"VIEW", "AcDbViewTableRecord", make<AcDbViewTableRecord>},
    {"UCS", "AcDbUCSTableRecord", make<AcDbUCSTableRecord>},
    {"TABLE", "AcDbBlockTable", make<AcDbBlockTable>},
    {"TABLE", "AcDbLayerTable", make<AcDbLayerTable>},
    {"TABLE", "AcDbLinetypeTable", make<AcDbLinetypeTable>},
    {"TABLE", "AcDbTextStyleTable", make<AcDbTextStyleTable>},
    {"TABLE", "AcDbDimStyleTable", make<AcDbDimStyleTable>},
    {"TABLE", "AcDbViewportTable", make<AcDbViewportTable>},
    {"TABLE", "AcDbRegAppTable", make<AcDbRegAppTable>},
    {"TABLE", "AcDbViewTable", make<AcDbViewTable>},
    {"TABLE", "AcDbUCSTable", make<AcDbUCSTable>},
};

const DxfTableKind kTables[] = {
    {"VPORT", "AcDbViewportTable", "AcDbViewportTableRecord"},
    {"LTYPE", "AcDbLinetypeTable", "AcDbLinetypeTableRecord"},
    {"LAYER", "AcDbLayerTable", "AcDbLayerTableRecord"},
    {"STYLE", "AcDbTextStyleTable", "AcDbTextStyleTableRecord"},
    {"VIEW", "AcDbViewTable", "AcDbViewTableRecord", true},
    {"UCS", "AcDbUCSTable", "AcDbUCSTableRecord", true},
    {"APPID", "AcDbRegAppTable", "AcDbRegAppTableRecord"},
    {"DIMSTYLE", "AcDbDimStyleTable", "AcDbDimStyleTableRecord"},
    {"BLOCK_RECORD", "AcDbBlockTable", "AcDbBlockTableRecord"},
};

// Asked of every record read: the host's own class names share their first letters, so that
// a module's class is told at once and an entity's row comes early.
const HostClass* hostClassNamed(const char* className) {
  // The prefix only saves time; the full name must still match. A name such as "AcDbFoo" passes
  // it, runs through all the rows and gives null.
  if (className == nullptr || std::strncmp(className, "AcDb", 4) != 0) return nullptr;
  for (const HostClass& c : kHostClasses)
    if (std::strcmp(c.className, className) == 0) return &c;
  return nullptr;
}

}  // namespace

const char* dxfHostRecordName(const char* className) {
  const HostClass* c = hostClassNamed(className);
  return c != nullptr ? c->recordName : nullptr;
}

// "TABLE" is turned away because nine classes share it and the record name alone can't choose
// among them. "INSERT" has two rows and gives AcDbBlockReference, the earlier one; swapping those
// rows would change the answer.
const char* dxfHostClassName(const char* recordName) {
  if (recordName == nullptr || std::strcmp(recordName, "TABLE") == 0) return nullptr;
  for (const HostClass& c : kHostClasses)
    if (std::strcmp(c.recordName, recordName) == 0) return c.className;
  return nullptr;
}

// Null doesn't mean that the class is unknown: "AcDbLine" has a row but no make, so it gives null
// here while dxfHostRecordName still answers "LINE". Otherwise each call returns a new object, and
// deleting or handing it on is up to the caller.
AcDbObject* dxfMakeHostObject(const char* className) {
  const HostClass* c = hostClassNamed(className);
  return c != nullptr && c->make != nullptr ? c->make() : nullptr;
}

// Returns the table itself, not a copy; the pointer stays good for the whole run and count, here
// 9, bounds it.
const DxfTableKind* dxfTableKinds(int& count) {
  count = static_cast<int>(std::size(kTables));
  return kTables;
}

// Matches exact case: "LAYER" is found, "layer" gives null.
const DxfTableKind* dxfTableKind(const std::string& tableName) {
  for (const DxfTableKind& kind : kTables)
    if (tableName == kind.tableName) return &kind;
  return nullptr;
}
