#pragma once
// The readable text directions of label blocks, shared by the text block of the views and
// the variable-length bar table.
#include "AcGeMatrix3d.h"
#include "AcGeVector3d.h"
#include "trv_rein_api.h"

class AcGiCommonDraw;

// The angle turned by pi (reduced into one turn) when a text at that angle must be turned to
// read upright in the draw context; else the angle.
TRV_REIN_API double trvReadableAngle(double angle, AcGiCommonDraw* draw);
// The system of a text at the angle about the normal: x is the normal's arbitrary x axis
// turned by the readable angle, negated when it would still read upside down; y = normal x x.
TRV_REIN_API void trvTextCoordSystem(AcGeVector3d& xAxis, AcGeMatrix3d& system, double angle,
                                     const AcGeVector3d& normal, AcGiCommonDraw* draw);
