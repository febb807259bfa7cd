#pragma once
// Which polyline segment carries the text of a leg dimension (the drawn polyline holds hook
// segments and, for closed stirrups, overlapping legs that the dimension numbering skips),
// and the conversion of text offsets stored by older versions.
#include <vector>

#include "TRV_CExDimAdds.h"
#include "TRV_CHookValues.h"
#include "TRV_CNBEnums.h"
#include "trv_rein_api.h"

class AcDbPolyline;

// The caller sets index and second to dim and rotate to 0; the shape forms that place a
// dimension elsewhere change them (rotate 1: the text is turned by a right angle).
TRV_REIN_API void setIndexRotate(TRV_CNBEnums::ShapeForm shape, int dim, int& index, int& second, int& rotate,
                                 const TRV_CHookValues& hooks);

// Turns text offsets stored relative to the old reference (the middle of the carrying
// segment, in the segment's direction) into the current ones; fixed forms get fixed offsets.
// Only entries that exist are set.
TRV_REIN_API void trvCorrOldDim(const AcDbPolyline* polyline, double nm, TRV_CNBEnums::ShapeForm shape,
                                std::vector<TRV_CDimValues>& values, const TRV_CHookValues& hooks);
