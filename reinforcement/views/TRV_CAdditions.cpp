#include "TRV_CAdditions.h"

TRV_CAddition2ARX* TRV_CAdditions::ms_pProtExt = nullptr;
