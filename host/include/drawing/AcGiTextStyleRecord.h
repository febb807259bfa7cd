#pragma once
// Drawing text styles as records of a drawing's text style table.
#include "AcDbObjectId.h"
#include "AcadStatus.h"
#include "HostApi.h"

class AcGiTextStyle;

// The record named as the style (styleName) in the working drawing's text style table,
// created when missing, takes the style's size, width factor, obliquing angle and font
// file; its id goes to id. Callable from inside a draw. eNotInDatabase without a working
// drawing, eInvalidInput for a style without a name.
HOST_API Acad::ErrorStatus toAcDbTextStyle(AcGiTextStyle& style, AcDbObjectId& id);

// The record of the name in the working drawing's text style table, loaded into the style as
// a whole: name, font file, size, width factor and obliquing angle; every other setting back
// to the default's. A name the drawing lacks (or none) loads the host's default instead (the
// drawing's "Standard" record, else AcGiTextStyle's defaults) and answers eKeyNotFound: a
// text is drawn with its own style or the default, never with one loaded before.
// eNotInDatabase (the style set to the defaults) without a working drawing.
HOST_API Acad::ErrorStatus fromAcDbTextStyle(AcGiTextStyle& style, const char* name);
