#include "SystemRegistry.h"

// The host's class tree, under the exact names modules name as parents and dispatch on.
// Parents come before their children so that every class is bound to its parent as it is
// registered. The classes' pseudo-constructors join them as their areas are built.
void hostRegisterBuiltinClasses(AcRxDictionary* classes) {
  struct Builtin {
    const char* name;
    const char* parent;
  };
  static const Builtin kBuiltins[] = {
      {"AcRxObject", ""},
      {"AcRxClass", "AcRxObject"},
      {"AcRxDictionary", "AcRxObject"},
      {"AcRxService", "AcRxObject"},
      {"AcRxDynamicLinker", "AcRxObject"},
      {"AcRxEvent", "AcRxObject"},
      {"AcRxEventReactor", "AcRxObject"},
      {"AcDbDatabase", "AcRxObject"},
      {"AcDbObject", "AcRxObject"},
      {"AcDbEntity", "AcDbObject"},
      {"AcDbCurve", "AcDbEntity"},
      {"AcDbPolyline", "AcDbCurve"},
      {"AcDb2dPolyline", "AcDbCurve"},
      {"AcDbLine", "AcDbCurve"},
      {"AcDbArc", "AcDbCurve"},
      {"AcDbCircle", "AcDbCurve"},
      {"AcDbRay", "AcDbCurve"},
      {"AcDbSpline", "AcDbCurve"},
      {"AcDbText", "AcDbEntity"},
      {"AcDbAttributeDefinition", "AcDbText"},
      {"AcDbMText", "AcDbEntity"},
      {"AcDbHatch", "AcDbEntity"},
      {"AcDbSolid", "AcDbEntity"},
      {"AcDbRegion", "AcDbEntity"},
      {"AcDbBlockReference", "AcDbEntity"},
      {"AcDbViewport", "AcDbEntity"},
      {"AcDbDictionary", "AcDbObject"},
      {"AcDbSymbolTableRecord", "AcDbObject"},
      {"AcDbBlockTableRecord", "AcDbSymbolTableRecord"},
      {"AcGiContext", "AcRxObject"},
      {"AcGiCommonDraw", "AcRxObject"},
      {"AcGiWorldDraw", "AcGiCommonDraw"},
      {"AcGiViewportDraw", "AcGiCommonDraw"},
      {"AcGiGeometry", "AcRxObject"},
      {"AcGiWorldGeometry", "AcGiGeometry"},
      {"AcGiViewportGeometry", "AcGiGeometry"},
      {"AcGiViewport", "AcRxObject"},
      {"AcGiSubEntityTraits", "AcRxObject"},
  };
  for (const Builtin& b : kBuiltins)
    hostRegisterClass(classes, b.name, b.parent, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
}
