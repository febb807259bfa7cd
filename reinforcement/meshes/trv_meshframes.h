#pragma once
// The frames round label texts of mesh blocks and bar views.
#include "AcGePoint2d.h"
#include "AcGePoint3d.h"
#include "AcGeVector3d.h"
#include "TRV_CRcEnums.h"
#include "trv_rein_api.h"

class AcDbPolyline;
class AcGeMatrix3d;
class AcGiCommonDraw;

// Fills `outline` with the frame of `form` round a text of `size` (width, height) with the
// gap, turned by `system` and moved to the centre, and draws it (form 5 only fills it). The
// answer is the frame's corner reference in its own unturned coordinates; other forms leave
// the polyline and answer the origin. The normal is the caller's; the frame does not use it.
TRV_REIN_API AcGePoint3d drawFrame(AcGiCommonDraw* draw, const AcGeVector3d& normal, const AcGePoint3d& centre,
                                   const AcGePoint2d& size, double gap, const AcGeMatrix3d& system,
                                   const TRV_CMSEnums::FrameForm& form, AcDbPolyline& outline);
