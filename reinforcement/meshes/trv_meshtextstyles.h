#pragma once
// The line and text records of a mesh style that one drawing element of a mesh uses, by the
// mesh view it is drawn in, applied to the draw context.
#include "AcGiTextStyle.h"
#include "TRV_CNBEnums.h"
#include "trv_rein_api.h"

class AcDbEntity;
class AcGiCommonDraw;
class TRV_CMeshPlaced;
class TRV_CMeshStyle;
class TRV_CRcBMView;

// Line records of the mesh drawing by element and mesh view; a view without a record leaves
// the draw context's line properties as they are.
// The bars: records 0, 8 and 13 for the views 0 to 2.
TRV_REIN_API void setLCLine(const TRV_CMeshStyle& style, AcGiCommonDraw* draw, const AcDbEntity* entity,
                            TRV_CNBEnums::MeshView view);
// The parts that stick out of the outline: records 6 and 12 for the views 0 and 1.
TRV_REIN_API void setLCExcess(const TRV_CMeshStyle& style, AcGiCommonDraw* draw, const AcDbEntity* entity,
                              TRV_CNBEnums::MeshView view);
// The lap lines: records 2 and 10 for the views 0 and 1, unconverted. Answers the record's
// length, or 10.0 when no record applies or the length is unset.
TRV_REIN_API double setLCLapL(const TRV_CMeshStyle& style, AcGiCommonDraw* draw, const AcDbEntity* entity,
                              TRV_CNBEnums::MeshView view);
// The diagonals: records 1, 9 and 14 for the views 0 to 2.
TRV_REIN_API void setLCDiag(const TRV_CMeshStyle& style, AcGiCommonDraw* draw, const AcDbEntity* entity,
                            TRV_CNBEnums::MeshView view);
// The frame round a label: records 3, 11, 16, 22 and 19 for the views 0 to 4.
TRV_REIN_API void setLCFrame(const TRV_CMeshStyle& style, AcGiCommonDraw* draw, const AcDbEntity* entity,
                             TRV_CNBEnums::MeshView view);
// The arrows, in every view: record 15; answers its length.
TRV_REIN_API double setLCArrow(const TRV_CMeshStyle& style, AcGiCommonDraw* draw, const AcDbEntity* entity);

// Text records of a label block. Exactly one of laid mesh and view is given: a laid mesh
// chooses by its field's mesh view with its style and scale correction, a view by view 4
// with its own. The answer is the style's text object, which its next use overwrites: copy it
// to keep it. Without a style, or for a view outside 0 to 4, a default text style.
TRV_REIN_API const AcGiTextStyle& getTSPos(const TRV_CMeshPlaced* placed, const TRV_CRcBMView* view,
                                           AcGiCommonDraw* draw);
TRV_REIN_API const AcGiTextStyle& getTSType(const TRV_CMeshPlaced* placed, const TRV_CRcBMView* view,
                                            AcGiCommonDraw* draw);
TRV_REIN_API const AcGiTextStyle& getTSSize(const TRV_CMeshPlaced* placed, const TRV_CRcBMView* view,
                                            AcGiCommonDraw* draw);
TRV_REIN_API const AcGiTextStyle& getTSText(const TRV_CMeshPlaced* placed, const TRV_CRcBMView* view,
                                            AcGiCommonDraw* draw);
// The multiplier: records 1, 9, 16 and 31 for the views 0 to 3.
TRV_REIN_API const AcGiTextStyle& getTSMult(const TRV_CMeshPlaced& placed, AcGiCommonDraw* draw);
// The laying-direction word: record 21 in every view.
TRV_REIN_API const AcGiTextStyle& getTSLayDir(const TRV_CMeshPlaced& placed, AcGiCommonDraw* draw);
// The lap or distance text: records 5, 13 and 20 for the views 0 to 2, with flag set 6, 14
// and 20.
TRV_REIN_API const AcGiTextStyle& getTSLapL(const TRV_CMeshPlaced& placed, AcGiCommonDraw* draw, int flag);

// The mesh view a laid mesh is drawn in: that of its field, 0 without one.
TRV_REIN_API TRV_CNBEnums::MeshView getMeshView(const TRV_CMeshPlaced& placed);
// The scale correction of a laid mesh's field; 1.0 without one.
TRV_REIN_API double getNmCorrect(const TRV_CMeshPlaced& placed);
