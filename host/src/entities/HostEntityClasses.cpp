/*
 * Hands the host's drawing entity classes to the runtime class dictionary. A static table gives
 * each class its parent, a construct function and a DXF name, and one function passes the whole
 * table on. That function is itself handed over while the program's static objects are
 * initialized, so no other code has to call it by name.
 */
#include "AcDb2dPolyline.h"
#include "AcDbArc.h"
#include "AcDbAttributeDefinition.h"
#include "AcDbBlockReference.h"
#include "AcDbCircle.h"
#include "AcDbHatch.h"
#include "AcDbLine.h"
#include "AcDbMInsertBlock.h"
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
#include "HostBuiltinClasses.h"

namespace {

// The host's entity classes with their DXF names, below the database's AcDbEntity and
// AcDbCurve; parents come before their children.
void registerEntityClasses(AcRxDictionary* classes) {
  // A parent's row must stand above its child's: AcDbText precedes AcDbAttributeDefinition, and
  // AcDbBlockReference precedes AcDbMInsertBlock. Those last two share the DXF name INSERT, so
  // that name alone does not tell which class a record belongs to.
  static const HostBuiltinClass kClasses[] = {
      {"AcDbPolyline", "AcDbCurve", hostConstruct<AcDbPolyline>, "LWPOLYLINE"},
      {"AcDb2dPolyline", "AcDbCurve", hostConstruct<AcDb2dPolyline>, "POLYLINE"},
      {"AcDbLine", "AcDbCurve", hostConstruct<AcDbLine>, "LINE"},
      {"AcDbArc", "AcDbCurve", hostConstruct<AcDbArc>, "ARC"},
      {"AcDbCircle", "AcDbCurve", hostConstruct<AcDbCircle>, "CIRCLE"},
      {"AcDbRay", "AcDbCurve", hostConstruct<AcDbRay>, "RAY"},
      {"AcDbXline", "AcDbCurve", hostConstruct<AcDbXline>, "XLINE"},
      {"AcDbSpline", "AcDbCurve", hostConstruct<AcDbSpline>, "SPLINE"},
      {"AcDbText", "AcDbEntity", hostConstruct<AcDbText>, "TEXT"},
      {"AcDbAttributeDefinition", "AcDbText", hostConstruct<AcDbAttributeDefinition>, "ATTDEF"},
      {"AcDbMText", "AcDbEntity", hostConstruct<AcDbMText>, "MTEXT"},
      {"AcDbHatch", "AcDbEntity", hostConstruct<AcDbHatch>, "HATCH"},
      {"AcDbSolid", "AcDbEntity", hostConstruct<AcDbSolid>, "SOLID"},
      {"AcDbPoint", "AcDbEntity", hostConstruct<AcDbPoint>, "POINT"},
      {"AcDbRegion", "AcDbEntity", hostConstruct<AcDbRegion>, "REGION"},
      {"AcDbBlockReference", "AcDbEntity", hostConstruct<AcDbBlockReference>, "INSERT"},
      {"AcDbMInsertBlock", "AcDbBlockReference", hostConstruct<AcDbMInsertBlock>, "INSERT"},
      {"AcDbViewport", "AcDbEntity", hostConstruct<AcDbViewport>, "VIEWPORT"},
  };
  hostRegisterBuiltins(classes, kClasses);
}

// The call is what matters here; the constant gives it a place to run during static
// initialization.
const bool kRegistered = hostAddBuiltinClasses(2, registerEntityClasses);

}  // namespace
