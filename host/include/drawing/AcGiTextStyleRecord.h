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
