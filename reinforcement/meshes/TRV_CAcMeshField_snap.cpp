// The geometric questions the host asks a mesh field: snaps, extents, intersections, its
// plane, the subentities behind a selection marker and the curve queries it answers itself.
#include <cmath>

#include "AcDbExtents.h"
#include "AcDbSubentPath.h"
#include "AcGePlane.h"
#include "TRV_CAcMeshField.h"
#include "TRV_CMeshField2ARX.h"
#include "TRV_CSimpleDocLockDBX.h"
#include "gl_tolerances.h"
#include "trv_capturequeries.h"
#include "trv_modulefunctions.h"
#include "trv_moduleglue.h"
#include "trv_recordframe.h"

namespace {

// The snap code lived in a source of its own; its assertion boxes keep naming it.
constexpr const char* kSnapSource = "\\src\\b\\DBX\\meshflvrdbx.cpp";
// Plan views are 0 and 1; a side view shows the field edge-on.
constexpr int kSideView = 2;

// Other view values answer false, and osnapNode and osnapPerp then add nothing; osnapPerp handles
// kMPOS before it asks here.
bool inPlanOrSideView(TRV_CNBEnums::MeshView view) { return view >= 0 && view <= 2; }

}  // namespace

// A protocol extension, when there is one, answers alone and its status goes back unchanged. Only
// the local path asserts read access, and it reports a failing status here instead of passing it
// on.
Acad::ErrorStatus TRV_CAcMeshField::getOsnapPoints(AcDb::OsnapMode mode, int gsSelectionMark,
                                                   const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                                   const AcGeMatrix3d& viewXform, AcGePoint3dArray& snapPoints,
                                                   AcDbIntArray& geomIds) const {
  return trvGuarded(this, kTrvNoOpenCheck, Acad::eNotApplicable, [&] {
    if (TRV_CMeshField2ARX* protExt = getProtExt())
      return protExt->getOsnapPoints(this, mode, gsSelectionMark, pickPoint, lastPoint, viewXform, snapPoints,
                                     geomIds);
    assertReadEnabled();
    const Acad::ErrorStatus es =
        trv_getOsnapPoints(this, mode, gsSelectionMark, pickPoint, lastPoint, viewXform, snapPoints, geomIds);
    if (es != Acad::eOk) trvAssertFailed(acadErrorStatusText(es), kSnapSource, 1679);
    // A snap that found nothing is no error to the host.
    return Acad::eOk;
  });
}

Acad::ErrorStatus TRV_CAcMeshField::getGeomExtents(AcDbExtents& extents) const {
  return trvGuarded(this, kTrvReadOpen, Acad::eNotApplicable, [&] {
    // The lock is released when the lambda ends, after the return value has been computed, so the
    // whole calculation runs under it.
    TRV_CSimpleDocLockDBX lock;
    return trv_getGeomExtents(this, extents);
  });
}

Acad::ErrorStatus TRV_CAcMeshField::intersectWith(const AcDbEntity* other, AcDb::Intersect type,
                                                  AcGePoint3dArray& points, int thisGsMarker,
                                                  int otherGsMarker) const {
  return trvGuarded(this, kTrvReadOpen, Acad::eNotApplicable, [&] {
    TRV_CSimpleDocLockDBX lock;
    return trv_intersectWith(this, other, type, points, thisGsMarker, otherGsMarker);
  });
}

// Unlike the overload without a plane, which uses the module's own intersection routine, this one
// leaves the projected case to the base class.
Acad::ErrorStatus TRV_CAcMeshField::intersectWith(const AcDbEntity* other, AcDb::Intersect type,
                                                  const AcGePlane& projPlane, AcGePoint3dArray& points,
                                                  int thisGsMarker, int otherGsMarker) const {
  return trvGuarded(this, kTrvReadOpen, Acad::eNotApplicable, [&] {
    TRV_CSimpleDocLockDBX lock;
    // The qualified name binds statically: the call passes over any override in AcDbPolyline and
    // cannot come back to this method.
    return AcDbEntity::intersectWith(other, type, projPlane, points, thisGsMarker, otherGsMarker);
  });
}

// A rectangular field builds its plane from the insertion point and its normal; any other field is
// described by its polyline, so the base class answers with its own planarity and status.
Acad::ErrorStatus TRV_CAcMeshField::getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const {
  return trvGuarded(this, kTrvNoOpenCheck, Acad::eNotApplicable, [&] {
    if (m_Rectangular == 0) return AcDbPolyline::getPlane(plane, planarity);
    plane.set(m_PtInsert, normal());
    planarity = AcDb::kPlanar;
    return Acad::eOk;
  });
}

Adesk::Boolean TRV_CAcMeshField::isPlanar() const { return Adesk::kTrue; }

// Markers count from 1 and subentity indices from 0. Marker 3 gives edge 2, or for vertices the
// two ends of that edge, 2 and 3. getGsMarkersAtSubentPath goes the other way and must keep the
// same offset.
Acad::ErrorStatus TRV_CAcMeshField::getSubentPathsAtGsMarker(AcDb::SubentType type, int gsMark,
                                                             const AcGePoint3d&, const AcGeMatrix3d&,
                                                             int& numPaths, AcDbFullSubentPath*& subentPaths,
                                                             int, AcDbObjectId*) const {
  return trvGuarded(this, kTrvReadOpen, Acad::eNotApplicable, [&] {
    // Both outputs are cleared before any test, so marker 0 or another subentity type leaves the
    // caller with no paths and a null pointer, not with old values.
    numPaths = 0;
    subentPaths = nullptr;
    if (gsMark == 0) return Acad::eInvalidInput;
    if (type == AcDb::kEdgeSubentType) {
      // The array passes to the caller and is not released here; it comes from new[], so one path
      // is an array too.
      subentPaths = new AcDbFullSubentPath[1];
      subentPaths[0] = AcDbFullSubentPath(objectId(), AcDb::kEdgeSubentType, gsMark - 1);
      numPaths = 1;
    } else if (type == AcDb::kVertexSubentType) {
      subentPaths = new AcDbFullSubentPath[2];
      subentPaths[0] = AcDbFullSubentPath(objectId(), AcDb::kVertexSubentType, gsMark - 1);
      subentPaths[1] = AcDbFullSubentPath(objectId(), AcDb::kVertexSubentType, gsMark);
      numPaths = 2;
    }
    // The host takes the paths whatever the status; it has always been this one.
    return Acad::eNotApplicable;
  });
}

// Markers are appended without clearing the array. Edge 2 gives marker 3; a vertex gives the edge
// that ends there, so vertex 3 also gives marker 3. Vertex 0 has no such edge and takes marker 1.
// Other types add nothing and still return eOk.
Acad::ErrorStatus TRV_CAcMeshField::getGsMarkersAtSubentPath(const AcDbFullSubentPath& path,
                                                             AcDbIntArray& gsMarkers) const {
  return trvGuarded(this, kTrvNoOpenCheck, Acad::eNotApplicable, [&] {
    const AcDbSubentId& id = path.subentId();
    if (id.type() == AcDb::kEdgeSubentType)
      gsMarkers.append(id.index() + 1);
    else if (id.type() == AcDb::kVertexSubentType)
      gsMarkers.append(id.index() != 0 ? id.index() : 1);
    return Acad::eOk;
  });
}

AcDbEntity* TRV_CAcMeshField::subentPtr(const AcDbFullSubentPath&) { return nullptr; }

Acad::ErrorStatus TRV_CAcMeshField::getStartParam(double& param) const {
  param = 0.0;
  return Acad::eOk;
}

// The pointer argument is left untouched, so a caller must go by the status.
Acad::ErrorStatus TRV_CAcMeshField::getSpline(AcDbSpline*&) const { return Acad::eNotApplicable; }

// Two points are added, the far end first and the start second: vertices 1 and 0 of a free
// outline, or two corners of a rectangular field.
Acad::ErrorStatus TRV_CAcMeshField::osnapEnd(AcGePoint3dArray& points) const {
  if (m_Rectangular == 0) {
    AcGePoint3d vertex;
    if (getPointAt(1, vertex) != Acad::eOk) trvAssertFailed("getPointAt(1)", kSnapSource, 1900);
    points.append(vertex);
    if (getPointAt(0, vertex) != Acad::eOk) trvAssertFailed("getPointAt(0)", kSnapSource, 1901);
    points.append(vertex);
    return Acad::eOk;
  }
  AcGePoint3d corners[4];
  getCornerPts(corners, 1);
  // The neighbour of corner 0 that counts as the far end depends on the side-view flag: corner 3
  // without it, corner 1 with it.
  points.append(corners[m_SideView == 0 ? 3 : 1]);
  points.append(corners[0]);
  return Acad::eOk;
}

Acad::ErrorStatus TRV_CAcMeshField::osnapNode(AcGePoint3dArray& points) const {
  if (!inPlanOrSideView(m_MeshView)) return Acad::eOk;
  for (const TRV_CMeshRow& row : m_MeshRowArray) {
    // Each row appends its own points to the shared array; a row's bad status is reported but not
    // returned.
    const Acad::ErrorStatus es = row.osnapNode(points);
    if (es != Acad::eOk) trvAssertFailed(acadErrorStatusText(es), kSnapSource, 1932);
  }
  return Acad::eOk;
}

Acad::ErrorStatus TRV_CAcMeshField::osnapPerp(const AcGePoint3d& point, AcGePoint3dArray& points) const {
  if (m_MeshView == TRV_CNBEnums::kMPOS) {
    points.append(m_PtInsert);
    return Acad::eOk;
  }
  if (!inPlanOrSideView(m_MeshView)) return Acad::eOk;
  AcGePoint3d corners[4];
  getCornerPts(corners, 1);
  AcGePoint3d foot;
  // The modulo closes the outline, giving the sides 0-1, 1-2, 2-3 and 3-0. One foot is added for
  // each side, with no choice of the nearest here.
  for (int i = 0; i < 4; ++i) {
    trv_LotRX(point, corners[i], corners[(i + 1) % 4], foot);
    points.append(foot);
  }
  // A side view with a distance between both sides gets a fifth foot, on the second line. This
  // must follow the loop, because bothSidesPts reuses the corner array; the sign of the distance
  // does not matter.
  if (m_MeshView == kSideView && std::fabs(m_DistBothSides) > GL_EPS) {
    bothSidesPts(corners);
    trv_LotRX(point, corners[0], corners[1], foot);
    points.append(foot);
  }
  return Acad::eOk;
}
