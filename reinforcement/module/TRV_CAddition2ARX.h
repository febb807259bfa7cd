#pragma once
// The view-addition interface of the companion application. It begins with the operations of
// TRV_CRightClickRx, of which audit, decomposeForSave, subErase, stretch points, move stretch
// points and transformBy are used; the grip-data forms of the grip operations follow.
// Without it an addition refuses to be erased (105) and answers eOk, unchanged and without
// grips, to the rest. Installed with TRV_CAdditions::setProtExt; every caller tests
// TRV_CAdditions::getProtExt first.
#include "TRV_CGripDataRx.h"
#include "trv_rein_api.h"

class TRV_CAdditions;

class TRV_REIN_API TRV_CAddition2ARX : public TRV_CGripDataRx<TRV_CAdditions> {
};
