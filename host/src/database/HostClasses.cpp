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
#include "AcDbProxyObject.h"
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
    AcRxObject* (*pseudoCtor)() = nullptr;
    const char* dxfName = nullptr;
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
      {"AcDbPolyline", "AcDbCurve", construct<AcDbPolyline>, "LWPOLYLINE"},
      {"AcDb2dPolyline", "AcDbCurve", construct<AcDb2dPolyline>, "POLYLINE"},
      {"AcDbLine", "AcDbCurve", construct<AcDbLine>, "LINE"},
      {"AcDbArc", "AcDbCurve", construct<AcDbArc>, "ARC"},
      {"AcDbCircle", "AcDbCurve", construct<AcDbCircle>, "CIRCLE"},
      {"AcDbRay", "AcDbCurve", construct<AcDbRay>, "RAY"},
      {"AcDbXline", "AcDbCurve", construct<AcDbXline>, "XLINE"},
      {"AcDbSpline", "AcDbCurve", construct<AcDbSpline>, "SPLINE"},
      {"AcDbText", "AcDbEntity", construct<AcDbText>, "TEXT"},
      {"AcDbAttributeDefinition", "AcDbText", construct<AcDbAttributeDefinition>, "ATTDEF"},
      {"AcDbMText", "AcDbEntity", construct<AcDbMText>, "MTEXT"},
      {"AcDbHatch", "AcDbEntity", construct<AcDbHatch>, "HATCH"},
      {"AcDbSolid", "AcDbEntity", construct<AcDbSolid>, "SOLID"},
      {"AcDbPoint", "AcDbEntity", construct<AcDbPoint>, "POINT"},
      {"AcDbRegion", "AcDbEntity", construct<AcDbRegion>, "REGION"},
      {"AcDbBlockReference", "AcDbEntity", construct<AcDbBlockReference>, "INSERT"},
      {"AcDbViewport", "AcDbEntity", construct<AcDbViewport>, "VIEWPORT"},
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
      {"AcDbProxyObject", "AcDbObject", construct<AcDbProxyObject>, "ACAD_PROXY_OBJECT"},
      {"AcDbProxyEntity", "AcDbEntity", construct<AcDbProxyEntity>, "ACAD_PROXY_ENTITY"},
  };
  for (const Builtin& b : kBuiltins)
    hostRegisterClass(classes, b.name, b.parent, 0, 0, 0, b.pseudoCtor, b.dxfName, nullptr, nullptr);
}
