#pragma once
// The DXF names of the host's own classes and of the symbol tables, shared by the DXF
// file writer and reader.
#include <string>

class AcDbObject;
class AcRxClass;

// The DXF record name of a host class ("LINE" for AcDbLine); null for classes that are not
// the host's.
const char* dxfHostRecordName(const char* className);
// The host class of a DXF record name; null for a name that is not the host's.
const char* dxfHostClassName(const char* recordName);
// A new object of a host class that has no pseudo-constructor of its own (dictionaries,
// symbol tables and records, layouts); null for other classes.
AcDbObject* dxfMakeHostObject(const char* className);

// One symbol table of the TABLES section, in the order the section lists them.
struct DxfTableKind {
  const char* tableName;    // "LAYER"
  const char* tableClass;   // "AcDbLayerTable"
  const char* recordClass;  // "AcDbLayerTableRecord"
  bool newDrawingLacks = false;  // VIEW, UCS: a new drawing has no such table
};
const DxfTableKind* dxfTableKinds(int& count);

const DxfTableKind* dxfTableKind(const std::string& tableName);
