#pragma once
// The questions the modules ask about a point: which secondary scale and which multiplier
// apply there. Both search the working drawing's lists (TRV_CSecondaryScale.h,
// TRV_CMultiplArea.h) through snapshots (TRV_CSScale.h). Points are in the current UCS.
#include "AcGePoint3d.h"
#include "trv_base_api.h"

class AcDbEntity;
class AcDbViewport;

// 1 inside, 0 outside the clip boundary of a viewport with non-rectangular clipping, -1
// outside a rectangular viewport or when there is no answer.
TRV_BASE_API int trv_isPointInsideViewPort(const AcGePoint3d& point, const AcDbViewport* viewport);
// The ratio of the first listed carrier containing the point to the drawing scale; 1.0
// when none does or the ratio is 1. The int is not used; only the entity's space counts
// (a null entity: the active layout).
TRV_BASE_API double trv_nm_checkEnt(const double point[3], int, const AcDbEntity* entity);
// The multiplier of the last listed area containing the point; 1 when none does.
TRV_BASE_API int PvmuChkEnt(const double point[3], const AcDbEntity* entity);
TRV_BASE_API int PvmuChk(const double point[3]);
