#include "TRV_CRcBMStVar.h"

TRV_CRcBMStVar2ARX* TRV_CRcBMStVar::ms_pProtExt = nullptr;
