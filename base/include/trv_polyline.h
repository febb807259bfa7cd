#pragma once
// Helpers for the host's lightweight polyline and for the element record ELEM of line and
// arc elements. Failed host calls are reported through the assertion box and the helper
// goes on with what it has.
#include "AcArray.h"
#include "AcGeCircArc3d.h"
#include "AcGePoint3d.h"
#include "AcGeVector3d.h"
#include "AcadStatus.h"
#include "trv_base_api.h"

class AcDbPolyline;

// A line, arc or circle element. The reinforcement module's line-element record starts with
// it and adds its own fields behind it, so the layout is fixed.
struct ELEM {
  int type;  // 0 line, 1 arc, 2 circle
  int producer1;  // set by the element's producer (0 for lines)
  int producer2;
  double apt[3];  // start point
  double vec[3];  // direction vector of the producer
  double bulge;   // 0 for a line
  union {
    double line[12];  // line record of gl_line from the start and end points
    struct {
      double mpt[3];  // mid point
      double radius;
      double spare1[3];
      double ept[3];  // end point
      double winkel;  // angle
      double spare2;
    };
  };
  int flag;  // set by the element's producer (0 for lines)
};

// Element accessors. A null record is reported ("p_el"); then 0 is answered or the output
// left as it was.
TRV_BASE_API int trv_gl_gerade(const ELEM* p_el);
TRV_BASE_API int trv_gl_bogen(const ELEM* p_el);
TRV_BASE_API int trv_gl_kreis(const ELEM* p_el);
TRV_BASE_API void trv_el_apt(const ELEM* p_el, double out[3]);
// A line's end point comes from its line record.
TRV_BASE_API void trv_el_ept(const ELEM* p_el, double out[3]);
// 0 (out unchanged) for a line.
TRV_BASE_API int trv_el_mpt(const ELEM* p_el, double out[3]);
TRV_BASE_API double trv_el_bulge(const ELEM* p_el);
TRV_BASE_API double trv_el_radius(const ELEM* p_el);
TRV_BASE_API double trv_el_winkel(const ELEM* p_el);

// Vertices from world points: the point is projected into the polyline's plane along its
// normal. The host's status is answered.
TRV_BASE_API Acad::ErrorStatus trvSetPointAt(AcDbPolyline& pl, unsigned index, const AcGePoint3d& point);
// The first vertex of an empty polyline also sets the elevation, so it lies where the point is.
TRV_BASE_API Acad::ErrorStatus trvAddVertexAt(AcDbPolyline& pl, unsigned index, const AcGePoint3d& point,
                                              double bulge, double startWidth, double endWidth);

// dst rebuilt from src's segments (vertex widths are not copied); eOk.
TRV_BASE_API Acad::ErrorStatus trv_copyPoly(const AcDbPolyline& src, AcDbPolyline& dst);
// dst rebuilt as src in reverse vertex order; eOk.
TRV_BASE_API Acad::ErrorStatus trv_copyPolyInvers(const AcDbPolyline& src, AcDbPolyline& dst);
// out = src placed with its first vertex on target's first vertex and its first segment
// pointing the way target's does; eOk.
TRV_BASE_API Acad::ErrorStatus trv_moveIntoPoly(const AcDbPolyline& src, const AcDbPolyline& target,
                                                AcDbPolyline& out);
// 1 when rhs has the shape of lhs. tol sets the point and vector tolerance, tolerances one
// per segment; tryReversed and tryMirrored also try rhs reversed and mirrored. Null pointers
// switch the options off. The closing segment of a closed polyline is not compared.
TRV_BASE_API int trv_comparePoly(const AcDbPolyline& lhs, const AcDbPolyline& rhs, const double* tol,
                                 const AcArray<double>* tolerances, const bool* tryReversed,
                                 const bool* tryMirrored);
// After vertex index of pl was edited (ref is pl before the edit), moves the vertices beyond
// it (towards the start when backwards is not 0) rigidly with the edited segment.
TRV_BASE_API void trv_keepPolyAngles(const AcDbPolyline& ref, AcDbPolyline& pl, int index, int backwards);
// The point at fraction t of the arc, from its start (t = 0) to its end (t = 1).
TRV_BASE_API AcGePoint3d trv_PointOnArc(const AcGeCircArc3d& arc, double t);
// The X axis of the object coordinate system of the normal.
TRV_BASE_API AcGeVector3d trv_GetArbitraryXAxis(const AcGeVector3d& normal);
// Area (positive counter-clockwise), perimeter and centroid of a polygon with arc segments:
// pts[1..n] hold x, y and the included angle of the segment to the next vertex (0 for a
// line); the last vertex closes to the first. 5100; -5001 when n is below 2.
TRV_BASE_API int trv_gl_area2(double pts[][3], int n, double* area, double* perimeter, double centroid[3]);
