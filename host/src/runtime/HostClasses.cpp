/*
 * Registers the host's built-in classes in a class dictionary from one static table of class name,
 * parent name and optional creation function. The rows are passed to hostRegisterClass from top to
 * bottom, so their order is the order of registration. The creation functions are instances of one
 * template that makes a default object of the given type.
 */
#include "AcDb2dPolyline.h"
#include "AcDbArc.h"
#include "AcDbAttributeDefinition.h"
#include "AcDbBlockReference.h"
#include "AcDbCircle.h"
#include "AcDbHatch.h"
#include "AcDbLine.h"
#include "AcDbMText.h"
#include "AcDbPoint.h"
#include "AcDbPolyline.h"
#include "AcDbRay.h"
#include "AcDbRegion.h"
#include "AcDbSolid.h"
#include "AcDbSpline.h"
#include "AcDbText.h"
#include "AcDbViewport.h"
#include "AcDbXline.h"
#include "SystemRegistry.h"

namespace {

// Reading a drawing creates each object through its class's pseudo-constructor.
template <typename T>
AcRxObject* construct() {
  // The type needs a default constructor and must derive from AcRxObject. Each instance is an
  // ordinary function whose address fits the pseudoCtor column, and the new object belongs to
  // whoever calls it.
  return new T();
}

}  // namespace

// The host's class tree, under the exact names modules name as parents and dispatch on.
// Parents come before their children so that every class is bound to its parent as it is
// registered. The classes' pseudo-constructors join them as their areas are built.
void hostRegisterBuiltinClasses(AcRxDictionary* classes) {
  struct Builtin {
    const char* name;
    const char* parent;
    // Stays null when a row gives only two values: the AcDbCurve row has no creation function,
    // while the AcDbLine row names construct<AcDbLine>.
    AcRxObject* (*pseudoCtor)() = nullptr;
  };
  // A new row belongs somewhere below its parent's row. AcDbLine, for example, leads up through
  // AcDbCurve, AcDbEntity and AcDbObject to AcRxObject, and all of these stand above it. The
  // compiler does not compare the names with the types, so the name and the template argument must
  // be kept in step by hand: "AcDbLine" beside construct<AcDbArc> would create arcs where lines
  // are wanted. A row with a creation function also needs the header of its class.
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
      {"AcDbPolyline", "AcDbCurve", construct<AcDbPolyline>},
      {"AcDb2dPolyline", "AcDbCurve", construct<AcDb2dPolyline>},
      {"AcDbLine", "AcDbCurve", construct<AcDbLine>},
      {"AcDbArc", "AcDbCurve", construct<AcDbArc>},
      {"AcDbCircle", "AcDbCurve", construct<AcDbCircle>},
      {"AcDbRay", "AcDbCurve", construct<AcDbRay>},
      {"AcDbXline", "AcDbCurve", construct<AcDbXline>},
      {"AcDbSpline", "AcDbCurve", construct<AcDbSpline>},
      {"AcDbText", "AcDbEntity", construct<AcDbText>},
      {"AcDbAttributeDefinition", "AcDbText", construct<AcDbAttributeDefinition>},
      {"AcDbMText", "AcDbEntity", construct<AcDbMText>},
      {"AcDbHatch", "AcDbEntity", construct<AcDbHatch>},
      {"AcDbSolid", "AcDbEntity", construct<AcDbSolid>},
      {"AcDbPoint", "AcDbEntity", construct<AcDbPoint>},
      {"AcDbRegion", "AcDbEntity", construct<AcDbRegion>},
      {"AcDbBlockReference", "AcDbEntity", construct<AcDbBlockReference>},
      {"AcDbViewport", "AcDbEntity", construct<AcDbViewport>},
      {"AcDbDictionary", "AcDbObject"},
      {"AcDbSymbolTableRecord", "AcDbObject"},
      {"AcDbBlockTableRecord", "AcDbSymbolTableRecord"},
      {"AcDbLayerTableRecord", "AcDbSymbolTableRecord"},
      {"AcDbLinetypeTableRecord", "AcDbSymbolTableRecord"},
      {"AcDbTextStyleTableRecord", "AcDbSymbolTableRecord"},
      {"AcDbDimStyleTableRecord", "AcDbSymbolTableRecord"},
      {"AcDbViewportTableRecord", "AcDbSymbolTableRecord"},
      {"AcDbRegAppTableRecord", "AcDbSymbolTableRecord"},
      {"AcDbSymbolTable", "AcDbObject"},
      {"AcDbBlockTable", "AcDbSymbolTable"},
      {"AcDbLayerTable", "AcDbSymbolTable"},
      {"AcDbLinetypeTable", "AcDbSymbolTable"},
      {"AcDbTextStyleTable", "AcDbSymbolTable"},
      {"AcDbDimStyleTable", "AcDbSymbolTable"},
      {"AcDbViewportTable", "AcDbSymbolTable"},
      {"AcDbRegAppTable", "AcDbSymbolTable"},
      {"AcDbLayout", "AcDbObject"},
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
  // The rows differ only in name, parent and creation function; the zeros and the closing nulls
  // are the same for them all.
  for (const Builtin& b : kBuiltins)
    hostRegisterClass(classes, b.name, b.parent, 0, 0, 0, b.pseudoCtor, nullptr, nullptr, nullptr);
}
