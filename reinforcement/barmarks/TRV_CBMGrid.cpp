#include "TRV_CBMGrid.h"

double TRV_CBMGrid::ms_VPCorrect = 1.0;
TRV_CBMGrid2ARX* TRV_CBMGrid::ms_pProtExt = nullptr;
