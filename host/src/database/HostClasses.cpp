/*
 * Declares the database's built-in classes as pairs of name and parent, and hands the function
 * that registers them to hostAddBuiltinClasses during static initialization. The function receives
 * the class dictionary as an argument, so this file need not reach for it while other statics may
 * still be unbuilt.
 */
#include "AcDbProxyObject.h"
#include "HostBuiltinClasses.h"

namespace {

// The database's classes under the exact names modules name as parents and dispatch on;
// the entity classes join below them from their own area.
void registerDatabaseClasses(AcRxDictionary* classes) {
  // Each parent but AcRxObject has its own row above its children; keep a new class below its
  // parent. Only the two proxy rows carry a constructor and a DXF name, the others just a place in
  // the tree.
  static const HostBuiltinClass kClasses[] = {
      {"AcDbDatabase", "AcRxObject"},
      {"AcDbObject", "AcRxObject"},
      {"AcDbEntity", "AcDbObject"},
      {"AcDbCurve", "AcDbEntity"},
      {"AcDbDictionary", "AcDbObject"},
      {"AcDbSymbolTableRecord", "AcDbObject"},
      {"AcDbBlockTableRecord", "AcDbSymbolTableRecord"},
      {"AcDbLayerTableRecord", "AcDbSymbolTableRecord"},
      {"AcDbLinetypeTableRecord", "AcDbSymbolTableRecord"},
      {"AcDbTextStyleTableRecord", "AcDbSymbolTableRecord"},
      {"AcDbDimStyleTableRecord", "AcDbSymbolTableRecord"},
      {"AcDbViewportTableRecord", "AcDbSymbolTableRecord"},
      {"AcDbRegAppTableRecord", "AcDbSymbolTableRecord"},
      {"AcDbViewTableRecord", "AcDbSymbolTableRecord"},
      {"AcDbUCSTableRecord", "AcDbSymbolTableRecord"},
      {"AcDbSymbolTable", "AcDbObject"},
      {"AcDbBlockTable", "AcDbSymbolTable"},
      {"AcDbLayerTable", "AcDbSymbolTable"},
      {"AcDbLinetypeTable", "AcDbSymbolTable"},
      {"AcDbTextStyleTable", "AcDbSymbolTable"},
      {"AcDbDimStyleTable", "AcDbSymbolTable"},
      {"AcDbViewportTable", "AcDbSymbolTable"},
      {"AcDbRegAppTable", "AcDbSymbolTable"},
      {"AcDbViewTable", "AcDbSymbolTable"},
      {"AcDbUCSTable", "AcDbSymbolTable"},
      {"AcDbLayout", "AcDbObject"},
      {"AcDbProxyObject", "AcDbObject", hostConstruct<AcDbProxyObject>, "ACAD_PROXY_OBJECT"},
      {"AcDbProxyEntity", "AcDbEntity", hostConstruct<AcDbProxyEntity>, "ACAD_PROXY_ENTITY"},
  };
  hostRegisterBuiltins(classes, kClasses);
}

// The constant exists for its initializer, which makes the call.
const bool kRegistered = hostAddBuiltinClasses(1, registerDatabaseClasses);

}  // namespace
