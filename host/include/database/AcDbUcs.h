#pragma once
#include "AdeskTypes.h"
#include "AdsTypes.h"
#include "HostApi.h"

class AcDbDatabase;
class AcGeMatrix3d;

// Conversions between the world, the current user coordinate system of the working
// database (its model-space UCS; world when there is no working database) and the entity
// coordinate system of a normal, built by the arbitrary-axis rule. With vector set, a
// displacement is converted (no translation). The result may be the input array. Answers
// 1, or 0 for a zero normal or axes that span no system.
HOST_API int acdbUcs2Wcs(const ads_point from, ads_point to, Adesk::Boolean vector);
HOST_API int acdbWcs2Ucs(const ads_point from, ads_point to, Adesk::Boolean vector);
HOST_API int acdbUcs2Ecs(const ads_point from, ads_point to, const ads_point normal,
                         Adesk::Boolean vector);
HOST_API int acdbEcs2Ucs(const ads_point from, ads_point to, const ads_point normal,
                         Adesk::Boolean vector);
HOST_API int acdbWcs2Ecs(const ads_point from, ads_point to, const ads_point normal,
                         Adesk::Boolean vector);
HOST_API int acdbEcs2Wcs(const ads_point from, ads_point to, const ads_point normal,
                         Adesk::Boolean vector);
// The UCS-to-world matrix of the database (the working one when null).
HOST_API Adesk::Boolean acdbUcsMatrix(AcGeMatrix3d& matrix, AcDbDatabase* db = nullptr);
