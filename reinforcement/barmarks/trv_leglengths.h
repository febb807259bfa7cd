#pragma once
// Leg lengths of bar shapes and their texts: the length of one leg of a view's polyline in
// metres (arc legs by their radius, straight legs optionally along a direction, acute
// corners corrected), the text of a length in a unit, and the two points between which a
// leg dimension is measured. The polylines carry the view's scale correction nm.
#include "AcGePoint3d.h"
#include "AcGeVector3d.h"
#include "CString.h"
#include "TRV_CNBEnums.h"
#include "trv_rein_api.h"

class AcDbPolyline;
class AcGePolyline3d;
class TRV_CRcBMView;
struct TRV_CHookValues;

// The length of leg `leg` (polyline segment) in metres. `correctHooks` measures on the
// polyline with its 180 degree hooks rebuilt; `view` is needed for shapes 12, 38 and 40.
TRV_REIN_API double calcLegLength(int leg, const AcDbPolyline& polyline, int correctHooks, int isLast,
                                  TRV_CNBEnums::ShapeForm shape, const TRV_CHookValues& hooks, const double& nm,
                                  double Rh, double realDiameter, double diameter, int mirror, double scaleFactor,
                                  const AcGeVector3d* direction, const double* roundStep, const AcDbPolyline* view);

// What the acute corners at both ends of leg i of the view take off the leg (metres).
TRV_REIN_API double correct4AcuteAngles(const TRV_CRcBMView* view, int leg, const TRV_CHookValues& hooks);

// The length text in the unit: "-2.50-" for 2.5 m, "-85-" for 0.85 m (below one metre in
// centimetres), "R=20" for a radius of 0.2 m; `raw` gives the bare number. A precision below
// one centimetre adds decimals for lengths of a metre and more.
TRV_REIN_API CString trvLenAsString(double length, TRV_CNBEnums::Units unit, int isRadius, int raw,
                                    const double* precision);

// The polyline with the 180 degree hooks of leg `leg` rebuilt (a copy of the source when the
// leg has none) and the index the leg has in it.
TRV_REIN_API int trvHookCorrectedLeg(AcDbPolyline& target, const AcDbPolyline& source, int leg, int isLast,
                                     TRV_CNBEnums::ShapeForm shape, const TRV_CHookValues& hooks, double nm,
                                     double Rh, double realDiameter, double diameter, double scaleFactor,
                                     int mirror);

// The two dimension points of dimension d on the bar polyline and the two reference points
// on the shape polyline, with the offset of an arc leg's text; 0 when points that are read
// as plain vertices cannot be read.
TRV_REIN_API int getPts4Dim(int d, int second, int isLast, TRV_CNBEnums::ShapeForm shape, AcGePoint3d points[2],
                            const AcDbPolyline& bar, const AcGePolyline3d& bar3d, const TRV_CHookValues& hooks,
                            AcGePoint3d references[2], const AcDbPolyline& shapePolyline, double realDiameter,
                            double diameter, double nm, int mirror, double Rh, double scaleFactor,
                            AcGeVector3d& arcOffset, const TRV_CRcBMView* view);

// The length of leg `leg` of a bar's polyline: a line's length or an arc's length along the
// arc; 0 for a leg the polyline does not have. With withHooks, a start hook moves the legs
// on by one segment and an end hook takes the last segment away.
TRV_REIN_API double trvGetLegLength(const AcDbPolyline& bar, const TRV_CHookValues& hooks, int leg, int withHooks);
