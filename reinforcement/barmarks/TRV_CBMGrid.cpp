#include "TRV_CBMGrid.h"

double TRV_CBMGrid::ms_VPCorrect = 1.0;
