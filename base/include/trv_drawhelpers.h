#pragma once
// Drawing through either kind of host draw context. The drawing code of the modules is
// written once for an AcGiCommonDraw that is a world draw or a viewport draw (the host's
// own or a capture context); these helpers hand each primitive to the geometry of the
// right kind: a viewport draw's when the context is one, else the world draw's.
#include "AcDbPolyline.h"
#include "AcGeMatrix3d.h"
#include "AcGePoint3d.h"
#include "AcGeVector3d.h"
#include "AdeskTypes.h"
#include "trv_base_api.h"

class AcGiCommonDraw;
class AcGiDrawable;
class AcGiTextStyle;
class AcGiViewportDraw;
class AcGiWorldDraw;

// The polyline segment by segment (trv_vpdPline or trv_wdPline); true.
TRV_BASE_API Adesk::Boolean trv_CommonDrawPline(AcGiCommonDraw* draw, const AcDbPolyline& polyline,
                                                int firstMarker);
// These answer what the geometry answers (true asks the caller to stop drawing).
TRV_BASE_API Adesk::Boolean trv_CommonDrawPolygon(const AcGiCommonDraw* draw, Adesk::UInt32 count,
                                                  const AcGePoint3d* points);
TRV_BASE_API Adesk::Boolean trv_CommonDrawPolyline(const AcGiCommonDraw* draw, Adesk::UInt32 count,
                                                   const AcGePoint3d* points, const AcGeVector3d* normal,
                                                   Adesk::Int32 baseMarker);
TRV_BASE_API Adesk::Boolean trv_CommonDrawText(const AcGiCommonDraw* draw, const AcGePoint3d& position,
                                               const AcGeVector3d& normal, const AcGeVector3d& direction,
                                               const char* text, Adesk::Int32 length, int raw,
                                               const AcGiTextStyle& style);
// A circle; with the fill type kAcGiFillAlways in a plot, a filled disk instead: a closed
// polyline of two half circles of width radius on the traits' colour and layer, drawn by
// the polyline itself (its answer; false in a viewport draw). The disk lies in the XY plane.
TRV_BASE_API Adesk::Boolean trv_CommonDrawCircle(const AcGiCommonDraw* draw, const AcGePoint3d& centre,
                                                 double radius, const AcGeVector3d& normal);
TRV_BASE_API Adesk::Boolean trv_CommonDrawDraw(const AcGiCommonDraw* draw, AcGiDrawable* drawable);
TRV_BASE_API void trv_CommonDrawGetModelToWorldTransform(const AcGiCommonDraw* draw,
                                                         AcGeMatrix3d& matrix);

// The polyline's segments one by one: lines as two-point polylines, arcs as counter-
// clockwise arcs about the polyline's normal; vertex widths are not drawn. Unless
// firstMarker is -1, segment i carries the selection marker firstMarker + i. True.
TRV_BASE_API Adesk::Boolean trv_wdPline(AcGiWorldDraw* draw, const AcDbPolyline& polyline, int firstMarker);
TRV_BASE_API Adesk::Boolean trv_vpdPline(AcGiViewportDraw* draw, const AcDbPolyline& polyline,
                                         int firstMarker);

// The bulge of the counter-clockwise arc from start to end about centre, from x and y of
// each: below 1 with the centre left of the chord, 1 on it, above 1 right of it. 0.0 when
// start and end coincide.
TRV_BASE_API double trv_gl_get_bulge(const double* start, const double* centre, const double* end);
