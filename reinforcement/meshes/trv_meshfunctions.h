#pragma once
// The drawing helpers that need the later subsystems: the secondary-scale correction of a
// bar-mark view and the line appearance of a view by its styles; the working drawing's mesh
// parameters and the entities of a block. The module-wide helpers, the names the settings
// decide and the leg lengths come along for old includers.
#include "AcDbObjectId.h"
#include "AcadStatus.h"
#include "CString.h"
#include "AcGePoint3d.h"
#include "AcGeVector3d.h"
#include "TRV_CNBEnums.h"
#include "TRV_CViewObject.h"
#include "trv_leglengths.h"
#include "trv_materialnames.h"
#include "trv_modulefunctions.h"
#include "trv_rein_api.h"

class AcDbEntity;
class AcGiCommonDraw;
class TRV_CMeshParam;
class TRV_CMeshPlaced;
class TRV_CMeshStyle;
class TRV_CRcStyle;

// The secondary-scale correction at the point for the entity: 1 / the scale the secondary
// regions give there; 1.0 for a bar-mark view of type 0 in a bar-mark grid and for a
// paper-space entity outside blocks; the fallback when the drawing has no scale or a lookup
// throws. The draw context is not used.
TRV_REIN_API double trv_getNM(const AcGePoint3d& point, double fallback, const AcDbEntity* entity,
                              const AcGiCommonDraw* draw);

// The line appearance of a view's polyline by its view type: from the reinforcement style
// when there is one, else from the mesh style; other types are left as they are.
TRV_REIN_API void setPolyLine(const TRV_CRcStyle* rcStyle, const TRV_CMeshStyle* meshStyle,
                              AcGiCommonDraw* draw, const AcDbEntity* entity,
                              TRV_CViewObject::ViewType viewType);

// The diagonal of a mesh rectangle (corners 0 to 3) that carries the label, and the label's
// reading direction, for the style's tilt angle; the mesh views other than 0 take the other
// diagonal. Without a style nothing is set.
TRV_REIN_API void getDiagonalPts(const AcGePoint3d pts[4], AcGeVector3d& textDir, AcGePoint3d diag[2],
                                 TRV_CNBEnums::MeshView view, const TRV_CMeshStyle* style, double angle,
                                 const AcGiCommonDraw* draw);

// The double arrow of a side view between the two points: a cross line and two strokes at
// each end, in the field style's arrow line.
TRV_REIN_API void drawSVArrows(AcGiCommonDraw* draw, const AcGePoint3d pts[2], const TRV_CMeshPlaced& placed);

// The label line of a laid mesh seen as a section: the points moved across the line by the
// label distance (the field's when askField is set; 1 when unset), and the reading
// direction. 0 when the field gives no distance, else 1.
TRV_REIN_API int getSectionViewPts(const AcGePoint3d pts[2], AcGeVector3d& textDir, AcGePoint3d out[2],
                                   TRV_CNBEnums::SideView side, const TRV_CMeshPlaced& placed, double& dist,
                                   const AcGiCommonDraw* draw, int askField);

// The working drawing's mesh parameters, read-only or for change; created on first use.
TRV_REIN_API const TRV_CMeshParam* trv_getMeshParam();
TRV_REIN_API TRV_CMeshParam* trv_getMeshParamNc();

// Appends the ids of the block's live entities, in the block's order, to ids. eOk; an id
// that does not open leaves ids as it is and answers the open's status, one that opens as
// something other than a block eNotThatKindOfClass.
TRV_REIN_API Acad::ErrorStatus addAllFromBlock(AcDbObjectIdArray& ids, const AcDbObjectId& blockId);
