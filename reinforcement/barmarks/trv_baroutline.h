#pragma once
// The outline of a bar-mark view drawn as a real bar: the shape polyline offset by one bar
// diameter (the outline polyline), the corners of both edges rounded with the bending radius
// (the real polylines) and both edges joined into one contour. Pure geometry over the values
// the view and its bar mark give (TRV_BarOutlineInput); the view's members wrap these
// functions. Failed host calls raise the assertion box (source unit "viewbmwd") and the
// computation goes on with what it has. Here too the running direction of a segment, which
// the hook correction and the views share.
#include "AcArray.h"
#include "AcDbPolyline.h"
#include "AcGePoint3d.h"
#include "AcGeVector3d.h"
#include "TRV_CHookValues.h"
#include "TRV_CNBEnums.h"
#include "trv_rein_api.h"

// What one conversion takes from the view and its bar mark. Lengths of the bar mark are
// given as stored (diameters in millimetres, radii in metres) and are multiplied by nm here.
struct TRV_BarOutlineInput {
  // Bar mark.
  double realDiameter = 0.0;    // getRealDiameter(), mm
  double diameter = 0.0;        // getDiameter(), mm (nominal; hook lengths)
  double bendRadius = 0.0;      // getDBR(), m
  double hookBendRadius = 0.0;  // getDBRHook(), m
  bool isStirrup = false;       // isAStirrup()
  TRV_CHookValues hooks;        // the bar mark's hook values
  TRV_CNBEnums::ShapeForm shape = static_cast<TRV_CNBEnums::ShapeForm>(10);  // getShape()
  // View.
  double nm = 1.0;  // m_nmCorrection
  AcGeVector3d normal = AcGeVector3d::kZAxis;
  double elevation = 0.0;
  double thickness = 0.0;
  bool plinegen = false;
  bool closed = false;    // the view's polyline is closed
  bool mirrored = false;  // getMirrorFlag()
  // The view's own stored polyline: copied into an empty shape polyline and consulted at
  // joints of two arcs. May be null.
  const AcDbPolyline* viewPolyline = nullptr;
  int viewType = 0;          // TRV_CViewObject::ViewType
  double scaleFactor = 1.0;  // the view's scale factor
  int exInFwReestablish = 1;  // getExInFwReestablish(): 0 keeps the hooks as stored
  bool drawOutline = false;   // isToDrawOutline(draw, 0)
  bool wdOutLine = false;     // m_WdOutLine
  // Reinforcement parameters of the working drawing: getHookAngle(), radians.
  double hookAngle = 0.0;
  // Caller.
  bool useBendRadius = false;  // round stirrups with their bending radius too
};

// The whole conversion (getOutLinePoly from the hook correction on): corrects the shape
// polyline for hooks in place (an empty one is first filled from the view's polyline),
// leaves the closed contour in `contour` and the rounded second edge in `secondEdge`. The
// shape corrections of the view (B2 lock, E3 up-bending, ISO 33) run before, in the wrapper.
// A shape polyline of fewer than two vertices gives empty results.
TRV_REIN_API void getOutLinePoly(const TRV_BarOutlineInput& input, AcDbPolyline& contour, AcDbPolyline& secondEdge,
                                 AcDbPolyline& shapePolyline);

// The shape polyline offset by one bar diameter to the inside of its first bend (open; a
// closed shape gives an outline that returns to its first vertex).
TRV_REIN_API void calcOutlinePoly(const TRV_BarOutlineInput& input, const AcDbPolyline& shapePolyline,
                                  AcDbPolyline& outline);
// The first vertex of the outline; answers whether the shape polyline is closed (firstIndex
// then 0).
TRV_REIN_API bool calcOutlinePolyFirst(const TRV_BarOutlineInput& input, const AcDbPolyline& shapePolyline,
                                       AcDbPolyline& outline, int vertexCount, double offset,
                                       AcGeVector3d& firstDirection, int& firstIndex);
// Inner vertex i of the outline; answers the angle at vertex i and leaves the offset vector
// it used in `offsetVector`.
TRV_REIN_API double calcOutlinePolyVertex(const TRV_BarOutlineInput& input, const AcDbPolyline& shapePolyline,
                                          AcDbPolyline& outline, AcGeVector3d& offsetVector, int i, int vertexCount,
                                          double offset, const AcGeVector3d& firstDirection);
// The last vertex of an open outline, on the side of the vertex before.
TRV_REIN_API void calcOutlinePolyLastNC(const TRV_BarOutlineInput& input, const AcDbPolyline& shapePolyline,
                                        AcDbPolyline& outline, const AcGeVector3d& lastOffsetVector, int vertexCount,
                                        double offset, AcGeVector3d& direction);
// The rounded polyline of one open edge: corners get radius R (Rh at hook bends) plus the
// edge's own radius addition; joints of a line and an arc get a fillet.
TRV_REIN_API void calcRealPoly(const TRV_BarOutlineInput& input, const AcDbPolyline& edge, AcDbPolyline& realPoly,
                               double R, double Rh, const AcArray<double>& ownAdditions,
                               const AcArray<double>& otherAdditions, const AcArray<int>& sideFlags, int firstEdge);

// The running direction of segment i at pt; an arc gives its tangent there turned back.
TRV_REIN_API void trvGetFirstDeriv(const AcDbPolyline* shape, const AcGePoint3d& pt, int segment, AcGeVector3d& dir);
