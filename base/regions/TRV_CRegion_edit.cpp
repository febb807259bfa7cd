// The region's edit operations: its own snaps and stretch, the operations it leaves to
// the companion's interface, and the closed-curve containment test.
#include <cmath>

#include "AcDb2dPolyline.h"
#include "AcDbRay.h"
#include "AcDbUcs.h"
#include "AcGeLine2d.h"
#include "AcGePlane.h"
#include "TRV_CGripAppData.h"
#include "TRV_CRegion.h"
#include "TRV_CRegion2ARX.h"
#include "trv_recordframe.h"
#include "trv_region_internal.h"

namespace {

AcGePoint2d toObject(const AcGePoint3d& world, const AcGeVector3d& normal) {
  const ads_point normalPt = {normal.x, normal.y, normal.z};
  ads_point point = {world.x, world.y, world.z};
  acdbWcs2Ecs(point, point, normalPt, Adesk::kFalse);
  return {point[0], point[1]};
}

AcGeVector2d toObject(const AcGeVector3d& world, const AcGeVector3d& normal) {
  const ads_point normalPt = {normal.x, normal.y, normal.z};
  ads_point vector = {world.x, world.y, world.z};
  acdbWcs2Ecs(vector, vector, normalPt, Adesk::kTrue);
  return {vector[0], vector[1]};
}

}  // namespace

// ---- left to the companion ----

Acad::ErrorStatus TRV_CRegion::subErase(Adesk::Boolean erasing) {
  return trvGuarded(this, kTrvNoOpenCheck, Acad::eNotApplicable, [&] {
    if (TRV_CRegion2ARX* ext = getProtExt()) return ext->subErase(this, erasing);
    return Acad::eCannotBeErasedByCaller;
  });
}

Acad::ErrorStatus TRV_CRegion::explode(AcDbVoidPtrArray& entitySet) const {
  return trvGuarded(this, kTrvNoOpenCheck, Acad::eNotApplicable, [&] {
    if (TRV_CRegion2ARX* ext = getProtExt()) return ext->explode(this, entitySet);
    return kCannotExplode;
  });
}

Acad::ErrorStatus TRV_CRegion::transformBy(const AcGeMatrix3d& xform) {
  return trvGuarded(this, kTrvNoOpenCheck, Acad::eNotApplicable, [&] {
    if (TRV_CRegion2ARX* ext = getProtExt()) return ext->transformBy(this, xform);
    return Acad::eOk;
  });
}

Acad::ErrorStatus TRV_CRegion::transformby(const AcGeMatrix3d& xform) { return transformBy(xform); }

Acad::ErrorStatus TRV_CRegion::getGripPoints(AcDbGripDataPtrArray& grips,
                                             const double curViewUnitSize, const int gripSize,
                                             const AcGeVector3d& curViewDir,
                                             const int bitflags) const {
  return trvGuarded(this, kTrvReadOpen, Acad::eNotApplicable, [&] {
    if (TRV_CRegion2ARX* ext = getProtExt())
      return ext->getGripPoints(this, grips, curViewUnitSize, gripSize, curViewDir, bitflags);
    return Acad::eNotApplicable;
  });
}

Acad::ErrorStatus TRV_CRegion::moveGripPointsAt(const AcDbVoidPtrArray& appData,
                                                const AcGeVector3d& offset, const int bitflags) {
  return trvGuarded(this, kTrvWriteOpen, Acad::eNotApplicable, [&] {
    TRV_CRegion2ARX* ext = getProtExt();
    if (ext == nullptr) return Acad::eNotApplicable;
    AcDbIntArray indices;
    trvCopyAppData2IntArray(appData, indices);
    return ext->moveGripPointsAt(this, indices, offset, bitflags, appData);
  });
}

// ---- snaps, intersections, listing ----

Acad::ErrorStatus TRV_CRegion::getOsnapPoints(AcDb::OsnapMode mode, int gsSelectionMark,
                                              const AcGePoint3d& pickPoint,
                                              const AcGePoint3d& lastPoint,
                                              const AcGeMatrix3d& viewXform,
                                              AcGePoint3dArray& snapPoints,
                                              AcDbIntArray& geomIds) const {
  return trvGuarded(this, kTrvNoOpenCheck, Acad::eNotApplicable, [&] {
    if (gsSelectionMark == 0) return Acad::eOk;
    return AcDbPolyline::getOsnapPoints(mode, gsSelectionMark, pickPoint, lastPoint, viewXform,
                                        snapPoints, geomIds);
  });
}

Acad::ErrorStatus TRV_CRegion::intersectWith(const AcDbEntity* other, AcDb::Intersect type,
                                             AcGePoint3dArray& points, int thisGsMarker,
                                             int otherGsMarker) const {
  return trvGuarded(this, kTrvNoOpenCheck, Acad::eNotApplicable, [&] {
    return AcDbPolyline::intersectWith(other, type, points, thisGsMarker, otherGsMarker);
  });
}

// The common entity lines only: the vertices are no business of the reader.
void TRV_CRegion::list() const {
  trvGuarded(this, kTrvNoOpenCheck, [&] {
    AcDbEntity::list();
  });
}

// ---- stretch ----

// A rectangle offers its edge midpoints, a polygon its vertices; the label point comes last.
Acad::ErrorStatus TRV_CRegion::getStretchPoints(AcGePoint3dArray& stretchPoints) const {
  return trvGuarded(this, kTrvReadOpen, Acad::eNotApplicable, [&] {
    Acad::ErrorStatus es = Acad::eOk;
    if (m_RectFlag != 0) {
      AcGePoint3dArray edges;
      getEdgePoints3d(edges);
      for (int i = 0; i < edges.length(); ++i) stretchPoints.append(edges[i]);
    } else {
      es = AcDbPolyline::getStretchPoints(stretchPoints);
    }
    stretchPoints.append(m_TextPt);
    return es;
  });
}

Acad::ErrorStatus TRV_CRegion::moveStretchPointsAt(const AcDbIntArray& indices,
                                                   const AcGeVector3d& offset) {
  return trvGuarded(this, kTrvWriteOpen, Acad::eNotApplicable, [&] {
    if (m_RectFlag == 0) {
      AcDbExtents before;
      bool hadExtents = false;
      if (numVerts() > 0) {
        const Acad::ErrorStatus es = AcDbPolyline::getGeomExtents(before);
        trv_region::assertStatus(es, 752);
        hadExtents = es == Acad::eOk;
      }
      // The label point comes behind the vertices; the polyline knows only those.
      AcDbIntArray vertexIndices;
      for (int i = 0; i < indices.length(); ++i)
        if (indices[i] >= 0 && static_cast<unsigned int>(indices[i]) < numVerts())
          vertexIndices.append(indices[i]);
      const Acad::ErrorStatus es = AcDbPolyline::moveStretchPointsAt(vertexIndices, offset);
      if (hadExtents) setPtOffset(before);
      return es;
    }
    bool marked[4] = {false, false, false, false};
    for (int i = 0; i < indices.length(); ++i)
      if (indices[i] >= 0 && indices[i] < 4) marked[indices[i]] = true;
    const AcGeVector3d n = normal();
    // Each rebuild makes the kept side's far vertex vertex 0; the marked edges are the
    // ones the caller saw, so their numbers turn with the vertices.
    int turned = 0;
    for (int edge = 0; edge < 4; ++edge) {
      if (!marked[edge] || numVerts() < 4) continue;
      const int j = (edge - turned + 4) % 4;
      turned = (turned + j + 2) % 4;
      const AcGeVector2d o = toObject(offset, n);
      AcGePoint3dArray edges;
      getEdgePoints3d(edges);
      const AcGePoint2d m = toObject(edges[j], n) + o;
      AcGePoint2d p[4];
      for (unsigned int k = 0; k < 4; ++k) getPointAt(k, p[k]);
      // The edge's own side (A-B), the side kept (C-B) and its direction.
      const AcGePoint2d a = p[j], b = p[(j + 3) % 4], c = p[(j + 2) % 4];
      AcGePoint2d moved = m;
      AcGeLine2d(b, a).intersectWith(AcGeLine2d(m, b - c), moved);
      set3pDir(c, b, moved, 0);
    }
    return Acad::eOk;
  });
}

// ---- containment ----

namespace {

// Which side of the ray the curve runs at parameter t: 1 or 0, 2 when it runs along it.
int sideAt(const AcDbCurve* curve, double t, const AcGeVector3d& ray, const AcGeVector3d& normal) {
  AcGeVector3d d;
  if (curve->getFirstDeriv(t, d) != Acad::eOk) return 2;
  if (d.isParallelTo(ray) || d.isZeroLength()) {
    AcGeVector3d d2;
    if (curve->getSecondDeriv(t, d2) != Acad::eOk) return 2;
    if (d2.isZeroLength() || d2.isParallelTo(ray)) return 2;
    return d2.crossProduct(ray).dotProduct(normal) < 0.0 ? 1 : 0;
  }
  return d.crossProduct(ray).dotProduct(normal) >= 0.0 ? 1 : 0;
}

// t moved by delta, taken round the loop of a closed curve.
double wrapped(double t, double delta, double start, double end) {
  double moved = t + delta;
  const double period = end - start;
  if (period <= 0.0) return moved;
  if (moved < start) moved += period;
  if (moved > end) moved -= period;
  return moved;
}

}  // namespace

namespace {

// 1 or 0 by the parity of the ray's hits, each touching hit counted twice; -1 when the ray
// runs along the curve at a hit, where the count says nothing.
int crossingParity(const AcDbCurve* curve, const AcGePoint3d& point, const AcGeVector3d& direction,
                   const AcGeVector3d& normal) {
  AcDbRay ray;
  ray.setBasePoint(point);
  ray.setUnitDir(direction);
  AcGePoint3dArray found;
  if (curve->intersectWith(&ray, AcDb::kOnBothOperands, found) != Acad::eOk) return 0;
  // A hit at a vertex may come once from each segment meeting there.
  AcGePoint3dArray hits;
  for (int i = 0; i < found.length(); ++i) {
    bool seen = false;
    for (int k = 0; k < hits.length() && !seen; ++k) seen = hits[k].isEqualTo(found[i]);
    if (!seen) hits.append(found[i]);
  }
  if (hits.length() == 0) return 0;

  double start = 0.0, end = 0.0;
  curve->getStartParam(start);
  curve->getEndParam(end);
  // A touching ray shows a side flip at its point, which cancels its count; a crossing
  // keeps its side.
  int flips = 0;
  for (int i = 0; i < hits.length(); ++i) {
    double t = 0.0;
    if (curve->getParamAtPoint(hits[i], t) != Acad::eOk) t = 0.0;
    const int s1 = sideAt(curve, wrapped(t, -2e-6, start, end), direction, normal);
    const int s2 = sideAt(curve, wrapped(t, 2e-6, start, end), direction, normal);
    if (s1 == 2 || s2 == 2) return -1;
    if (s1 != s2) ++flips;
  }
  return (hits.length() + flips) % 2 == 1 ? 1 : 0;
}

}  // namespace

int trv_isPointInsideCurve(const AcDbCurve* curve, AcGePoint3d point) {
  if (curve == nullptr || !curve->isClosed()) return 0;
  if (const AcDb2dPolyline* old = AcDb2dPolyline::cast(curve))
    if (old->polyType() != AcDb::k2dSimplePoly) return 0;

  AcGePoint3d closest;
  if (curve->getClosestPointTo(point, closest, Adesk::kFalse) == Acad::eOk &&
      closest.isEqualTo(point))
    return 1;

  AcGePlane plane;
  AcDb::Planarity planarity = AcDb::kNonPlanar;
  if (curve->getPlane(plane, planarity) != Acad::eOk || planarity != AcDb::kPlanar) return 0;
  const AcGeVector3d normal = plane.normal();
  // A ray along an edge of the outline (a point level with an edge of a polygon) cannot be
  // counted: the next direction, turned by an angle no outline favours, is taken instead.
  AcGeVector3d direction = normal.perpVector();
  for (int attempt = 0; attempt < 4; ++attempt) {
    const int parity = crossingParity(curve, point, direction, normal);
    if (parity >= 0) return parity;
    direction.rotateBy(0.7071, normal);
  }
  return 0;
}
