#pragma once
// The variable-length table interface of the companion application. It begins with the
// operations of TRV_CRightClickRx, of which audit, decomposeForSave, subErase and transformBy
// are used; the grip-data forms of the grip operations follow. Without it a table refuses to
// be erased (105) and answers eOk, unchanged and without grips, to the rest. Installed with
// TRV_CRcBMStVar::setProtExt; every caller tests TRV_CRcBMStVar::getProtExt first.
#include "TRV_CGripDataRx.h"
#include "trv_rein_api.h"

class TRV_CRcBMStVar;

class TRV_REIN_API TRV_CRcBMStVar2ARX : public TRV_CGripDataRx<TRV_CRcBMStVar> {
};
