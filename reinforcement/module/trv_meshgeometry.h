#pragma once
// Geometric helpers of the mesh fields that the laying views share: the point-in-polygon
// test, the UCS direction test, the anchor of a text block, the count of meshes covering a
// length with laps, the kind of a cut marker and the cut marks kept between two drawings.
// They use host and base services only and live at the bottom of the module, since the
// laying views draw with them too.
#include <cstddef>
#include <vector>

#include "AcGePoint3d.h"
#include "AcGeVector3d.h"
#include "AcGi.h"
#include "BV3CutMark.h"
#include "trv_rein_api.h"

class AcDbCurve;
class AcDbPolyline;

// 1 when the point lies inside the closed outline, 0 outside; a point on the outline answers
// onBoundary (as 0 or 1). Rays turned in steps of 0.1 rad about the outline's normal vote by
// the parity of their crossings until one side leads by two; after one full turn without a
// lead (an open or degenerate outline), or when the host cannot intersect, the answer is 0.
TRV_REIN_API int trvTestPtInside(const AcGePoint3d& point, const AcDbPolyline& outline, int onBoundary);

// 1 when the vector points against the z axis of the working drawing's UCS (for a unit
// vector: more than 120 degrees from it), else 0.
TRV_REIN_API int zAxisDown(const AcGeVector3d& v);

// The point at parameter t on the line pts[0]-pts[1], moved by dist to the right of the line
// (its direction turned by -pi/2 about the normal). A line without length has no right side:
// the point on it is answered unmoved.
TRV_REIN_API AcGePoint3d getTextBlockPt(const AcGePoint3d pts[2], double t, const AcGeVector3d& normal,
                                        double dist);

// The number of meshes of meshLength, overlapping by lap, that cover total; rest receives the
// length of the last mesh (0 when the last one would be nothing but lap). -1 when the lap is
// more than half a mesh, or the last mesh would be shorter than one and a half laps, unless
// allowShort is set. Meshes no longer than their lap cover nothing: -1, or with allowShort
// one mesh with rest total. A length, lap or mesh length that is not finite gives -1.
TRV_REIN_API int lytkX_Meshes_PassMesh_LapFix(double& rest, double meshLength, double total, double lap,
                                              int allowShort);

// The kind of cut marker where the bar crosses the outline at the cut point: 1 when the
// outline's tangent there lies within 30 degrees of the reference axis (the arbitrary x axis
// of the normal turned by pi/4) or of its opposite, else 2. barDir receives the bar's unit
// direction in the outline's plane, outlinePerp (when given) the tangent turned by pi/2
// about the normal. 2 also when a curve is missing, a derivative cannot be taken or the bar
// gives no direction in the outline's plane.
TRV_REIN_API int trvCalcCutMarker(const AcGePoint3d& point, const AcDbCurve* bar, const AcDbPolyline* outline,
                                  AcGeVector3d& barDir, AcGeVector3d* outlinePerp, const AcGeVector3d& normal);

// Whether two cut points are the same: per coordinate within GL_EPS.
TRV_REIN_API bool trvSameCutPoint(const AcGePoint3d& a, const AcGePoint3d& b);

// Appends to newMarks the cut mark of the cut point. For the host's regeneration types the
// mark of oldMarks at that point is kept (so is whether it is drawn), else a new drawn one.
// Capturing contexts pass higher codes and keep the marks by position: while newMarks is
// shorter than oldMarks the next old one, else the one at index; a new drawn mark when index
// is not a position of oldMarks.
TRV_REIN_API void trvRecalcNewCutMark(AcGiRegenType regen, int index, const AcGePoint3d& cut,
                                      const std::vector<BV3CutMark>& oldMarks, std::vector<BV3CutMark>& newMarks);
