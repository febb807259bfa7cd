#pragma once
// Module-wide helpers of the bar marks: length texts, the DXF version guard and the
// drawing's reinforcement parameters.
#include "CString.h"
#include "TRV_CNBEnums.h"
#include "trv_rein_api.h"

class AcDbDxfFiler;
class AcDbObject;
class TRV_CRcParam;
class TRV_CRcStyle;

// For a DXF of drawing version 19 (R12) or lower: writes only the object's AcDbObject part
// and answers 1, so that the caller writes nothing of its own and returns eOk. Otherwise
// writes nothing and answers 0.
TRV_REIN_API int avoidR12DXFOUT(const AcDbObject* object, AcDbDxfFiler* filer);

// The text of a length for a label block, in the unit given, else the style's, else metres:
// whole numbers as "%d", others rounded to the unit's step as "%.8g"; empty for 0.
TRV_REIN_API CString trv_GetStr4Block(double length, const TRV_CRcStyle* style,
                                      TRV_CNBEnums::Units* unit);

// The working drawing's reinforcement parameters (TRV_CRcParam::instance and instanceNc).
TRV_REIN_API const TRV_CRcParam* trvGetRcParam();
TRV_REIN_API TRV_CRcParam* trvGetRcParamNc();
