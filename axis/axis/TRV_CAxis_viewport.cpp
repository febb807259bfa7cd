// Where a grid axis leaves the viewport it is shown in: its crossings with the four edges of
// the viewport's rectangle (eye coordinates) and with a paper-space viewport's
// non-rectangular clip boundary, and the inside tests they rest on.
//
// The clip boundary is a curve of the paper space: the axis is taken there by the viewport's
// model-to-paper transform (the one labels turned to the sheet use, view centre included) and
// the crossings back by its inverse.
#include <memory>

#include "AcDb2dPolyline.h"
#include "AcDbExtents.h"
#include "AcDbLine.h"
#include "AcDbRay.h"
#include "AcDbViewport.h"
#include "AcGeLineSeg3d.h"
#include "AcGePlane.h"
#include "AcGiCommonDraw.h"
#include "TRV_CAxis.h"
#include "TRV_DAVTransactionManager.h"
#include "trv_moduleglue.h"
#include "trv_textdirection.h"

namespace {

// A step along the boundary to either side of a crossing.
constexpr double kSideStep = 2e-6;

// Which side of the ray the boundary runs at parameter t: 1 or 0, 2 when its direction there
// cannot tell (along the ray, straight or not).
int side(const AcDbCurve& curve, double t, const AcGeVector3d& rayDirection, const AcGeVector3d& normal) {
  AcGeVector3d d;
  curve.getFirstDeriv(t, d);
  if (!d.isParallelTo(rayDirection)) return d.crossProduct(rayDirection).dotProduct(normal) >= 0.0 ? 1 : 0;
  AcGeVector3d d2;
  curve.getSecondDeriv(t, d2);
  if (d2.isZeroLength() || d2.isParallelTo(rayDirection)) return 2;
  return d2.crossProduct(rayDirection).dotProduct(normal) < 0.0 ? 1 : 0;
}

// 1 when the point lies inside the closed planar curve or on it, else 0. A ray from the point
// counts the crossings; a contact where the boundary only touches the ray counts twice.
int pointInClosedCurve(const AcDbCurve& curve, const AcGePoint3d& point) {
  if (!curve.isClosed()) return 0;
  if (const AcDb2dPolyline* old = AcDb2dPolyline::cast(&curve); old != nullptr && old->polyType() != AcDb::k2dSimplePoly)
    return 0;
  AcGePoint3d closest;
  if (curve.getClosestPointTo(point, closest) == Acad::eOk && closest.isEqualTo(point)) return 1;
  AcGePlane plane;
  AcDb::Planarity planarity = AcDb::kNonPlanar;
  if (curve.getPlane(plane, planarity) != Acad::eOk || planarity != AcDb::kPlanar) return 0;
  const AcGeVector3d normal = plane.normal();
  const AcGeVector3d rayDirection = normal.perpVector();
  AcDbRay ray;
  ray.setBasePoint(point);
  ray.setUnitDir(rayDirection);
  AcGePoint3dArray crossings;
  if (curve.intersectWith(&ray, AcDb::kOnBothOperands, crossings) != Acad::eOk || crossings.isEmpty()) return 0;
  int extras = 0;
  for (int i = 0; i < crossings.length(); ++i) {
    double t = 0.0;
    if (curve.getParamAtPoint(crossings[i], t) != Acad::eOk) return 0;
    const int before = side(curve, t - kSideStep, rayDirection, normal);
    const int after = side(curve, t + kSideStep, rayDirection, normal);
    if ((before == 1 && after == 0) || (before == 0 && after == 1)) ++extras;
  }
  return (crossings.length() + extras) % 2 == 1 ? 1 : 0;
}

// 1 inside the viewport, 0 outside its clip boundary, -1 when that cannot be told (and
// outside its rectangle): the caller counts -1 as outside.
int insideViewport(const AcGePoint3d& paperPoint, const AcDbViewport& viewport) {
  if (viewport.isNonRectClipOn()) {
    const AcDbObjectId clipId = viewport.nonRectClipEntityId();
    if (clipId.isNull() || !clipId.isValid()) return -1;
    TRV_DAVTransactionManager scope(clipId.database());
    AcDbObject* object = nullptr;
    if (scope.getObject(object, clipId, AcDb::kForRead, false, 0) != Acad::eOk) return -1;
    const AcDbCurve* curve = AcDbCurve::cast(object);
    if (curve == nullptr) return -1;
    return pointInClosedCurve(*curve, paperPoint);
  }
  AcDbExtents extents;
  if (viewport.getGeomExtents(extents) != Acad::eOk) return -1;
  const AcGePoint3d low = extents.minPoint(), high = extents.maxPoint();
  const bool in = low.x <= paperPoint.x && paperPoint.x <= high.x && low.y <= paperPoint.y && paperPoint.y <= high.y;
  return in ? 1 : -1;
}

// The crossings of the clip boundary with the line through ps and pe (paper space), the
// boundary taken as it is and the line extended.
void clipCrossings(const AcDbViewport& viewport, const AcGePoint3d& ps, const AcGePoint3d& pe,
                   AcGePoint3dArray& crossings) {
  const AcDbObjectId clipId = viewport.nonRectClipEntityId();
  if (clipId.isNull() || !clipId.isValid()) return;
  TRV_DAVTransactionManager scope(clipId.database());
  AcDbObject* object = nullptr;
  if (scope.getObject(object, clipId, AcDb::kForRead, false, 0) != Acad::eOk) return;
  const AcDbEntity* boundary = AcDbEntity::cast(object);
  if (boundary == nullptr) return;
  AcDbLine line(ps, pe);
  boundary->intersectWith(&line, AcDb::kExtendArg, crossings);
}

}  // namespace

int TRV_CAxis::trv_interceptPoints(const AcGePoint2d& corner, const AcGePoint3d& edgeStart, AcGePoint3d& edgeEnd,
                                   const AcGePoint3d& axisStart, const AcGePoint3d& axisEnd, AcGePoint3d& result,
                                   const AcGeMatrix3d& eyeToModel, AcGePoint3dArray& points) const {
  edgeEnd.x = corner.x;
  edgeEnd.y = corner.y;
  const AcGeLineSeg3d edge(edgeStart, edgeEnd), axis(axisStart, axisEnd);
  AcGePoint3d crossing;
  if (!edge.intersectWith(axis, crossing)) return 0;
  const AcGePlane plane(crossing, m_Normal);
  result = plane.closestPointTo(eyeToModel * crossing);
  // A crossing at a corner is found by both of its edges; it counts once.
  for (int i = 0; i < points.length(); ++i)
    if (points[i].isEqualTo(result)) return 0;
  points.append(result);
  return 1;
}

void TRV_CAxis::trv_newStartPoint(const AcGePoint3dArray& points, AcGePoint3d& point, int& flag) const {
  if (flag != 0 && flag != 1) trvAssertFailed("(boControl == TRUE) || (boControl == FALSE)", kSource, __LINE__);
  if (points.isEmpty()) return;
  point = points[0];
  flag = 1;
}

void TRV_CAxis::calcVportIntPoints(AcGiViewportDraw* draw, bool& clipped, AcGePoint3dArray& points) const {
  const AcDbObjectId viewportId = draw->viewportObjectId();
  AcDbViewport* viewport = nullptr;
  if (viewportId.isNull() || acdbOpenObject(viewport, viewportId, AcDb::kForRead) != Acad::eOk) return;
  AcGeMatrix3d toPaper;
  modelspace2paperspace(viewport, toPaper);
  const AcGePoint3d ps = toPaper * m_StartCentre, pe = toPaper * m_EndCentre;
  if (insideViewport(ps, *viewport) != 1 && viewport->isNonRectClipOn()) {
    AcGePoint3dArray crossings;
    clipCrossings(*viewport, ps, pe, crossings);
    clipped = true;
    const AcGeMatrix3d toModel = toPaper.inverse();
    for (int i = 0; i < crossings.length(); ++i) points.append(toModel * crossings[i]);
  }
  viewport->close();
}
