#pragma once
// The leg dimensions (A, B, C ...) of the standard bending shapes, measured on the bar's
// view polyline: each function sets the array's length to its count and fills it with the
// measured distances divided by the scale (the view's secondary-scale correction; 0 counts
// as 1). Functions given the hook values start measuring behind a start hook's segment. A
// vertex the polyline lacks is reported and measured as the origin.
#include "AcArray.h"
#include "TRV_CHookValues.h"
#include "trv_rein_api.h"

class AcDbPolyline;
class TRV_CRcBMView;

// B1 (form 0), B2 (forms 1, 36): the legs V1-V2 and V2-V3.
TRV_REIN_API int calcDimArrayB1(AcArray<double>& legs, const AcDbPolyline& polyline, double scale);
TRV_REIN_API int calcDimArrayB2(AcArray<double>& legs, const AcDbPolyline& polyline, double scale);
// B3 (form 2): the two end legs split into run and offset against the middle leg.
TRV_REIN_API int calcDimArrayB3(AcArray<double>& legs, const AcDbPolyline& polyline, double scale,
                                const TRV_CHookValues& hooks);
// B4 (form 14): V1, V2 and V3 each measured from V0.
TRV_REIN_API int calcDimArrayB4(AcArray<double>& legs, const AcDbPolyline& polyline, double scale);
// C1 (forms 3, 27): the straight leg, then run and offset of the incline; C2 (4, 30) adds
// the leg after it, C3 (5, 35) the fifth leg as well.
TRV_REIN_API int calcDimArrayC1(AcArray<double>& legs, const AcDbPolyline& polyline, const TRV_CHookValues& hooks,
                                double scale);
TRV_REIN_API int calcDimArrayC2(AcArray<double>& legs, const AcDbPolyline& polyline, const TRV_CHookValues& hooks,
                                double scale);
TRV_REIN_API int calcDimArrayC3(AcArray<double>& legs, const AcDbPolyline& polyline, const TRV_CHookValues& hooks,
                                double scale);
// D2 (form 11).
TRV_REIN_API int calcDimArrayD2(AcArray<double>& legs, const AcDbPolyline& polyline, const TRV_CHookValues& hooks,
                                double scale);
// D3 (form 15) measures nothing: 0, and the array stays as it is.
TRV_REIN_API int calcDimArrayD3(AcArray<double>& legs, const AcDbPolyline& polyline, const TRV_CHookValues& hooks,
                                double scale);
// Forms 25 and 26: the bar mark's three legs, the straight ones grown by the arc's radius.
TRV_REIN_API int calcDimArray12a(AcArray<double>& legs, const TRV_CRcBMView* view);
// Form 29: the three legs, then the offsets of the two end legs from the middle one.
TRV_REIN_API int calcDimArray25(AcArray<double>& legs, const AcDbPolyline& polyline, double scale,
                                const TRV_CHookValues& hooks);
// Form 32: the legs measured to the middle of the offset leg.
TRV_REIN_API int calcDimArray33(AcArray<double>& legs, const AcDbPolyline& polyline, double scale);
// C1, C2, C3 with the incline given by its length instead of its run (not dispatched by
// the bar mark; for the companion application).
TRV_REIN_API int calcDimArray15(AcArray<double>& legs, const AcDbPolyline& polyline, const TRV_CHookValues& hooks,
                                double scale);
TRV_REIN_API int calcDimArray26(AcArray<double>& legs, const AcDbPolyline& polyline, const TRV_CHookValues& hooks,
                                double scale);
TRV_REIN_API int calcDimArray46(AcArray<double>& legs, const AcDbPolyline& polyline, const TRV_CHookValues& hooks,
                                double scale);
