#pragma once
// The companion application's interface of the positioning symbols: the 33 slots of the
// right-click base (of which the symbols call only explode), then the operations the module
// calls for style defaults, grips and the current viewport. The companion installs it with
// TRV_CPosSymbol::setProtExt; without it the symbols answer their fixed defaults.
#include "AcDbGripData.h"
#include "TRV_CRightClickRx.h"
#include "trv_det_api.h"

class TRVCPositioningStyle;

class TRV_DET_API TRV_CPosSymbol2ARX : public TRV_CRightClickRx {
 public:
  // At the end of the style's constructor; may overwrite any of the new style's values.
  virtual void initStyleDefaults(TRVCPositioningStyle* style, int styleType) = 0;
  // Mode 0: grip points, mode 1: stretch points of the symbol itself.
  virtual Acad::ErrorStatus getGripStretchPoints(const AcDbEntity* entity, AcGePoint3dArray& points,
                                                 int mode) = 0;
  virtual Acad::ErrorStatus addGripPoints(const AcDbEntity* entity, AcDbGripDataPtrArray& grips,
                                          double curViewUnitSize, int gripSize,
                                          const AcGeVector3d& curViewDir, int bitflags) = 0;
  virtual AcDbObjectId getCurViewportId() = 0;
};
