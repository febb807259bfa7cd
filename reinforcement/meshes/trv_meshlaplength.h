#pragma once
// The lap-length labels: where two laid meshes of a field overlap, the overlap as a number
// beside the laid mesh, between two sheets of a row or between two rows.
#include "AcGePoint3d.h"
#include "CString.h"
#include "TRV_CNBEnums.h"
#include "trv_rein_api.h"

class AcGiCommonDraw;
class TRV_CMeshPlaced;

// Labels the lap of the laid mesh across its first (dir 0) or second (dir 1) direction, at
// one of eight places round the anchor (corner). row is the field row whose lap to the row
// before is meant. A polygonal field labels its minimum lap between rows once: minLapState
// goes from 0 to 1 with the first such label, and 1 draws none. Without a draw context the
// label is added to the field's block as a text entity.
TRV_REIN_API void drawLapLength(AcGiCommonDraw* draw, const TRV_CMeshPlaced& placed, const AcGePoint3d& anchor,
                                TRV_CNBEnums::CornerPT corner, int dir, int row, int* minLapState);

// The text of a lap (metres) in the style's unit: whole units as "%d", else one place
// where the precision asks for it (never in millimetres), else none; never a sign.
TRV_REIN_API CString trvLapLengthText(double lap, TRV_CNBEnums::Units unit, int precision);
