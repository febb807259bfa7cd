#pragma once
// The readable text directions of label blocks, shared by the text block of the views and
// the variable-length bar table.
#include "AcGeMatrix3d.h"
#include "AcGePoint2d.h"
#include "AcGeVector3d.h"
#include "trv_rein_api.h"

class AcGiCommonDraw;
class TRV_CViewObject;

// The angle turned by pi (reduced into one turn) when a text at that angle must be turned to
// read upright in the draw context; else the angle.
TRV_REIN_API double trvReadableAngle(double angle, AcGiCommonDraw* draw);
// The system of a text at the angle about the normal: x is the normal's arbitrary x axis
// turned by the readable angle, negated when it would still read upside down; y = normal x x.
TRV_REIN_API void trvTextCoordSystem(AcGeVector3d& xAxis, AcGeMatrix3d& system, double angle,
                                     const AcGeVector3d& normal, AcGiCommonDraw* draw);

// The values a view's text block is laid out and drawn with (getValues4TextBlock).
struct TRV_TextBlockValues {
  AcGeMatrix3d objectSystem, textBlockSystem;
  AcGeVector3d objectXAxis, textBlockXAxis, normal;
  double half = 0.0;
  AcGePoint2d labelExtent, size, extent888;
};
// Applies the view's frame text element and computes its values; false for a view without
// reinforcement style.
bool trvTextBlockValues(const TRV_CViewObject& view, AcGiCommonDraw* draw, TRV_TextBlockValues& values);
