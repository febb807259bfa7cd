#pragma once
// Paper millimetres and viewports: the drawing units per millimetre on the plotted sheet, the
// working coordinate system, and the viewport a drawing operation is meant for. Exported for
// the companion applications; the positioning symbols size everything with getmmScale.
#include "AcDbObjectId.h"
#include "AcGeMatrix3d.h"
#include "AcGeVector3d.h"
#include "trv_det_api.h"

class AcDbDatabase;
class AcGiCommonDraw;

// Drawing units per paper millimetre: in model space and in a viewport of scale 1 the setup's
// units per metre / 1000 times the drawing scale; in another viewport 1 / its scale; 1.0 in a
// layout's paper-space viewport.
TRV_DET_API double getmmScale(AcDbDatabase* db, const AcDbObjectId& viewportId);
// The viewport's UCS, or (in model space) the setup's orientation when normal is the setup's
// Z direction, else the current UCS.
TRV_DET_API void getMatSetup(const AcDbObjectId& viewportId, const AcGeVector3d& normal, AcGeMatrix3d& matrix);
// The scale of the viewport the draw is meant for, times the draw scaler's factor; -1.0
// times that factor for an id that names no viewport.
TRV_DET_API double getViewportScale(const AcGiCommonDraw* draw);
// The text-block correction of the viewport the draw is meant for: 1.0 in model space.
TRV_DET_API double trv_GetViewPortTBCorrection(const AcGiCommonDraw* draw);
// The companion's current viewport; null without the companion.
TRV_DET_API AcDbObjectId getCurViewportObjectIdDBX();
