#pragma once
// The label block of a laid mesh or of a bar view that shows a stirrup mesh: the position in
// its frame, the type line beside it and the lines of multiplier, text, size and stirrup
// bend, each at its computed place plus the displacement the user gave it.
#include "AcGeMatrix3d.h"
#include "AcGePoint2d.h"
#include "AcGePoint3d.h"
#include "AcGeVector3d.h"
#include "CString.h"
#include "TRV_CNBEnums.h"
#include "trv_rein_api.h"

class AcGiCommonDraw;
class TRV_CMeshPlaced;
class TRV_CRcBMView;
struct TRV_CTextBlockVecs;

// Draws the block of exactly one of laid mesh and view at the insertion point, the direction
// turned by the angle about the vectors' normal (mirror: the reading angle mirrored). A count
// above 1 or below 0 prefixes the type line with |count|. Sets the vectors' needed flags of
// the lines it places; with line points (six), the places of lines 0 to 5 go there instead
// of their texts (position and frame are drawn still).
TRV_REIN_API void drawMeshBlock(AcGiCommonDraw* draw, AcGeVector3d direction, const AcGePoint3d& insert,
                                const TRV_CMeshPlaced* placed, const TRV_CRcBMView* view, double count,
                                TRV_CNBEnums::MBView content, double angle, TRV_CTextBlockVecs& vectors,
                                AcGePoint3d* linePoints, int mirror);

// The block's middle point, with its label box S, gap unit G, label extents (Tw, Th) (kept
// as given when the position is hidden), frame and reading direction.
TRV_REIN_API AcGePoint3d getPtMiddle(const TRV_CMeshPlaced* placed, const TRV_CRcBMView* view, AcGePoint2d& box,
                                     double& gap, AcGePoint2d& extents, AcGeMatrix3d& frame,
                                     const AcGePoint3d& insert, int positionHidden, AcGeVector3d& reading,
                                     const AcGeVector3d& direction, const CString& label, AcGiCommonDraw* draw,
                                     const AcGeVector3d& normal);

// The two lengths of the size line, in metres.
TRV_REIN_API void getSize(const AcGiCommonDraw* draw, const TRV_CMeshPlaced* placed, const TRV_CRcBMView* view,
                          double& first, double& second);
