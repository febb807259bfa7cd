#pragma once
// Reinforcement styles by name: the style dictionary "TRV_RCSTYLE" of the named-objects
// dictionary maps names to TRV_CRcStyle objects. The drawing code looks its style up here
// and applies it with TRV_CRcStyle::set_RcLine and set_RcText.
#include "AcadStatus.h"
#include "CString.h"
#include "trv_rein_api.h"

class AcDbDatabase;
class AcGiCommonDraw;
class AcGiTextStyle;
class TRV_CRcStyle;

// The entry of the named-objects dictionary that holds the styles.
inline constexpr const char* kTrvRcStyleDictionary = "TRV_RCSTYLE";

// "RC_STANDARD".
TRV_REIN_API CString GetDefaultRcName();

// The style of that name in db (null: the working database), closed again, or null when the
// dictionary or the name is missing; a missing dictionary is said on the command line.
// Styles stay resident after close, so callers read them or take their ids.
TRV_REIN_API const TRV_CRcStyle* get_RcStyleObj(const CString& name, AcDbDatabase* db);
// The same for changing the style: the dictionaries and the style are opened for write, under
// the lock of db's document.
TRV_REIN_API TRV_CRcStyle* get_RcStyleObjNc(const CString& name, AcDbDatabase* db);

// The size in drawing units of a text or symbol of the given height: in a viewport of a
// current layout divided by the viewport's scale, in model space scaled by the drawing scale
// per 1000. Sizes beyond 3.4028234663852886e35 (a viewport scale of 0 among them) become
// 0.00001.
TRV_REIN_API double getScaledTextSize(const AcGiCommonDraw* draw, double factor, double height);

// Fills a drawing text style from the text-style record of that name in the working
// database, whole (the host's fromAcDbTextStyle); a name the drawing lacks loads the host's
// default and answers eKeyNotFound.
Acad::ErrorStatus trv_fromAcDbTextStyle(AcGiTextStyle& style, const char* name);
