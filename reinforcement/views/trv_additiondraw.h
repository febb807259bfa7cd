#pragma once
// Helpers the kinds of view addition share while they draw.
#include "AcGeVector3d.h"
#include "CString.h"

class AcGiCommonDraw;
class TRV_CViewObject;

// The host's current command as the companion's view interface reports it; empty without it.
CString trvAdditionCurrentCmd();
// 1 when a text at that angle reads upside down in the view of the draw and is to be turned.
int trvAdditionTurnTextDir(double angle, const AcGiCommonDraw* draw);
// The working drawing's UCS x direction turned by the angle about the normal, as a UCS
// displacement.
AcGeVector3d trvAdditionTextDirection(double angle, const AcGeVector3d& normal);
// The scale factor of a bar-mark view; 1.0 for any other view.
double trvAdditionViewScale(const TRV_CViewObject* view);
