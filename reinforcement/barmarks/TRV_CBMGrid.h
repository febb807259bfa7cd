#pragma once
// The bar-mark grid: lays bar-mark views out in rows and cells. Here only its module-wide
// viewport text-size correction and the companion's interface.
#include "AcDbEntity.h"
#include "trv_rein_api.h"

class TRV_CBMGrid2ARX;

class TRV_REIN_API TRV_CBMGrid : public AcDbEntity {
 public:
  // The companion application's grid interface; null while none is installed.
  static TRV_CBMGrid2ARX* getProtExt() { return ms_pProtExt; }
  static void setProtExt(TRV_CBMGrid2ARX* protExt) { ms_pProtExt = protExt; }

  // The viewport text-size correction factor, 1.0 while the module is loaded.
  static double getVPCorrect() { return ms_VPCorrect; }
  static void setVPCorrect(double factor) { ms_VPCorrect = factor; }

 private:
  static double ms_VPCorrect;
  static TRV_CBMGrid2ARX* ms_pProtExt;
};
