// The viewport key of the per-viewport display data. It lives with the mesh services, since
// the companion's current viewport is asked through the mesh field's interface.
#include "AcGiCommonDraw.h"
#include "TRV_CMeshParam.h"
#include "TRV_CVpDepData.h"
#include "trv_meshfunctions.h"

AcDbObjectId trvVpDepDataKey(const AcGiCommonDraw* draw) {
  const TRV_CMeshParam* param = TRV_CMeshParam::instance();
  if (param == nullptr || param->getTbPerVp() == 0) return AcDbObjectId::kNull;
  if (const auto* viewportDraw = dynamic_cast<const AcGiViewportDraw*>(draw))
    return viewportDraw->viewportObjectId();
  return getCurViewportObjectIdDBX();
}
