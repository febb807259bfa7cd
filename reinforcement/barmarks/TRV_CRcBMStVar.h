#pragma once
// The variable-length bar table of a bar mark. Here only the companion's interface.
#include "AcDbEntity.h"
#include "trv_rein_api.h"

class TRV_CRcBMStVar2ARX;

class TRV_REIN_API TRV_CRcBMStVar : public AcDbEntity {
 public:
  // The companion application's interface; null while none is installed.
  static TRV_CRcBMStVar2ARX* getProtExt() { return ms_pProtExt; }
  static void setProtExt(TRV_CRcBMStVar2ARX* protExt) { ms_pProtExt = protExt; }

 private:
  static TRV_CRcBMStVar2ARX* ms_pProtExt;
};
