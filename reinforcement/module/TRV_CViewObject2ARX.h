#pragma once
// The bar-view interface of the companion application. It begins with the operations of
// TRV_CRightClickRx; the views' own operations follow, in this order. Installed with
// TRV_CViewObject::setProtExt; every caller tests TRV_CViewObject::getProtExt first.
#include "CString.h"
#include "TRV_CRightClickRx.h"
#include "trv_rein_api.h"

class TRV_REIN_API TRV_CViewObject2ARX : public TRV_CRightClickRx {
 public:
  // Before the working drawing's reinforcement parameters change.
  virtual void assertRcParamWrite() = 0;
  // Fills text with the steel grade; flag 1 asks for the grade cache of the mesh parameters.
  virtual void steelGradeText(CString& text, int flag) = 0;
  // After the parameters' string list was read from DXF.
  virtual void rcParamStringsRead() = 0;
  // Before the parameters' string list is written.
  virtual void prepareRcParamStrings() = 0;
};
