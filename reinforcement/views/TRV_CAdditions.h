#pragma once
// The common base of the view additions (couplers, threads, anchor nuts, bending labels),
// which hang on a vertex of a bar view. Here only the companion's interface.
#include "AcDbPolyline.h"
#include "trv_rein_api.h"

class TRV_CAddition2ARX;

class TRV_REIN_API TRV_CAdditions : public AcDbPolyline {
 public:
  // The companion application's interface; null while none is installed.
  static TRV_CAddition2ARX* getProtExt() { return ms_pProtExt; }
  static void setProtExt(TRV_CAddition2ARX* protExt) { ms_pProtExt = protExt; }

  // The addition's consistency test, run by its view's; its invariants come with its record.
  void check() const {}

 private:
  static TRV_CAddition2ARX* ms_pProtExt;
};
