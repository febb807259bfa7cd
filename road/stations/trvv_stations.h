#pragma once
// Station, angle and scale helpers that the road objects and the companion share: the text of
// a station (kilometres) in kilometre or hectometre form, the integer key of a station in
// station-ordered maps, angles between the drawing's angular units and radians, the
// secondary-scale ratio at a point, and the drawing's hectometre option.
#include "AcGePoint3d.h"
#include "CString.h"
#include "trv_road_api.h"

// Stands for the drawing's own setting, as precision (LUPREC) and as hectometre option.
inline constexpr int kTrvvFromDrawing = -32768;

// "12+345.60" (kilometre form) or "12.3+45.60" (hectometre form, hecto 1 only), the metre
// part with `precision` decimals.
TRV_ROAD_API void trvv_station_real2cstr(double station, CString& text, int precision, int hecto);
// The station in millimetres, halves rounded up.
TRV_ROAD_API int trvv_station_real2sword(double station);
// Whether the station has a key (its millimetres fit an int): a record holding one that has
// none is damaged.
TRV_ROAD_API bool trvv_station_hasKey(double station);
TRV_ROAD_API void trvv_angleInAunitsToRad(double angle, double& radians);
TRV_ROAD_API void trvv_angleInRadToAunits(double radians, double& angle);
// The secondary-scale ratio at a world point; 1.0 where no carrier gives one.
TRV_ROAD_API double trvv_GetNmForPoint(const AcGePoint3d& point);
// 1 when the definition "0001" of the working drawing asks for the hectometre form, else 0.
TRV_ROAD_API int trv_getStationInHektoFrom0001STCS();
