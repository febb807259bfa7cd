#pragma once
// Readable texts: labels must read from left to right, or from bottom to top, in the view
// they are seen in. In model space that view is the drawing's setup orientation; in a
// layout it is the paper-space viewport through which the model is shown. Angles are in
// radians.
#include "AcGeMatrix3d.h"
#include "AcGeVector3d.h"
#include "trv_base_api.h"

class AcDbViewport;
class AcGiCommonDraw;

// The angle, turned by a half turn when a text at that angle would read from right to
// left in the view. useUcs 0 ignores the current UCS's rotation. In a layout only the
// host's own viewport draw (not a capture context) brings its viewport's view direction
// and twist; otherwise the view is unturned.
TRV_BASE_API double trv_ang2(double angle, int useUcs, const AcGiCommonDraw* draw);
// trv_ang2 with the UCS.
TRV_BASE_API double trv_ang3(double angle, const AcGiCommonDraw* draw);
// trv_ang2 with the UCS and no draw context.
TRV_BASE_API double trv_ang1(double angle);

// Whether a text in the plane of normal, running along textXDirection, appears mirrored
// (seen from behind) or upside down (running to the left) in the view of the draw: a
// viewport draw with a viewport entity looks through that viewport, anything else along
// the drawing's setup orientation.
TRV_BASE_API void trv_arrangeTextDir(const AcGeVector3d& normal, const AcGeVector3d& textXDirection,
                                     const AcGiCommonDraw* draw, bool& mirrored, bool& upsideDown);

// The transformation from the model coordinates shown in the paper-space viewport to the
// paper-space coordinates of its layout, perspective included.
TRV_BASE_API void modelspace2paperspace(AcDbViewport* viewport, AcGeMatrix3d& result);
