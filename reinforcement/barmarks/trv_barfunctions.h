#pragma once
// Module-wide helpers of the bar marks, exported for the companion application: block
// insert counts, the drawing's reinforcement parameters and position managers, the DXF
// version guard, the companion's current command, length texts and units, hook lengths, the
// real diameter and bar number of a nominal diameter, and display names.
#include "AcDbObjectId.h"
#include "CString.h"
#include "TRV_CNBEnums.h"
#include "TRV_CRcEnums.h"
#include "trv_modulefunctions.h"
#include "trv_rein_api.h"

class AcDbDxfFiler;
class AcDbObject;
class AcDbPolyline;
class TRV_CRcParam;
class TRV_CRcStyle;

// How many times the block occurs in model or paper space, through nested inserts: 1 for
// the model and paper space blocks, 0 for an id that is not a block or is not inserted.
TRV_REIN_API int insertFactorOfBlock(const AcDbObjectId& blockId);

// The working drawing's reinforcement parameters (TRV_CRcParam::instance and instanceNc).
TRV_REIN_API const TRV_CRcParam* trvGetRcParam();
TRV_REIN_API TRV_CRcParam* trvGetRcParamNc();

// The companion application's current command; empty without it.
TRV_REIN_API CString getCurrentCmd();

// The text of a length for a label block, in the unit given, else the style's, else metres:
// whole numbers as "%d", others rounded to the unit's step as "%.8g"; empty for 0.
TRV_REIN_API CString trv_GetStr4Block(double length, const TRV_CRcStyle* style,
                                      TRV_CNBEnums::Units* unit);

// A length in metres in the style's dimension unit (cm for m and cm styles, mm, inch), or
// with `inverse` back into metres. The style must not be null.
TRV_REIN_API double correctStyleUnit(double length, const TRV_CRcStyle* style, int inverse);

// A length in metres converted into the unit, whose name goes to unitName ("m", "mm", "inch",
// "cm"); any other unit leaves both as they are.
TRV_REIN_API void trvGetLengthInUnit(TRV_CNBEnums::Units unit, double& length, CString& unitName);

// The developed length of a hook: straight part a (in diameters) of diameter b (mm), real
// diameter c (mm) and bending radius e (m), by hook type.
TRV_REIN_API double trvRealHookLength(double a, double b, double c, TRV_CNBEnums::HookType type,
                                      double e);

// The real (outer) diameter and the bar-number text of a nominal diameter, cached per
// drawing; a negative diameter empties the working drawing's cache (answering 0 or "").
TRV_REIN_API double getRealBarDiameter(double nominal);
TRV_REIN_API CString getBarNumber(double nominal, const TRV_CRcStyle* style);

// The number of arc segments of a polyline.
TRV_REIN_API int getNrOfArcsInPoly(const AcDbPolyline& polyline);

// The display name of a laying type; empty for types without one.
TRV_REIN_API CString layingTypeAsStr(TRV_CRcEnums::LayingType type);

// The unit of the drawing scale: "[cm]" for scale 100, "[mm]" for 1000, else "[m]".
TRV_REIN_API CString getUnitStr();
