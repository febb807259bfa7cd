#pragma once
// The host's geometric questions to a custom entity (extents, intersections, object snaps,
// closest point), answered from the entity's own graphics: the entity draws itself into
// capture contexts and the collected line segments and arcs answer as temporary host lines
// and arcs. All four always answer eOk; an entity that draws nothing adds nothing.
#include "AcDb.h"
#include "AcDbObjectId.h"
#include "AcGeArrays.h"
#include "AcGeMatrix3d.h"
#include "AcGePoint3d.h"
#include "AcadStatus.h"
#include "trv_base_api.h"

class AcDbEntity;
class AcDbExtents;
class TRV_CGiViewportDraw;
class TRV_CGiWorldDraw;

// Extends the extents (never resets them) by the captured pieces and text corners.
TRV_BASE_API Acad::ErrorStatus trv_getGeomExtents(const AcDbEntity* entity, AcDbExtents& extents);
// Appends the intersection points; with a custom other entity both are captured and their
// pieces intersected pairwise.
TRV_BASE_API Acad::ErrorStatus trv_intersectWith(const AcDbEntity* entity, const AcDbEntity* other,
                                                 AcDb::Intersect type, AcGePoint3dArray& points, int thisGsMarker,
                                                 int otherGsMarker);
// Appends the host's line and arc snaps of the pieces drawn under gsSelectionMark.
TRV_BASE_API Acad::ErrorStatus trv_getOsnapPoints(const AcDbEntity* entity, AcDb::OsnapMode mode, int gsSelectionMark,
                                                  const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                                  const AcGeMatrix3d& viewXform, AcGePoint3dArray& snapPoints,
                                                  AcDbIntArray& geomIds);
// The nearest point on the captured pieces (segments first); closest keeps its value when
// nothing was captured.
TRV_BASE_API Acad::ErrorStatus trv_getClosestPointTo(const AcDbEntity* entity, const AcGePoint3d& point,
                                                     AcGePoint3d& closest, int extend);
// Appends the viewport capture's segments, arcs and points to the world capture's.
TRV_BASE_API void trv_CopyLinesAndArcs(TRV_CGiWorldDraw& world, TRV_CGiViewportDraw& viewport);
