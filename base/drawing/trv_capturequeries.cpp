/*
 * Answers geometric queries about an entity by letting it draw itself into a capture and putting
 * the question to the lines and arcs it drew. Each query sets up a world draw with its own regen
 * type, runs capture() and loops over the pieces, mostly as temporary host entities that live no
 * longer than the query. Results are gathered across all pieces in the caller's arguments, and a
 * null entity gives eOk with those arguments untouched.
 */
#include "trv_capturequeries.h"

#include <limits>
#include <memory>
#include <vector>

#include "AcDbArc.h"
#include "AcDbExtents.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbLine.h"
#include "TRV_CGiViewportDraw.h"
#include "TRV_CGiWorldDraw.h"
#include "gl_tolerances.h"
#include "trv_moduleglue.h"
#include "trv_polyline.h"

namespace {
constexpr const char* kSource = "trvilibdbx";

// Reports and returns, so after a box that does not throw the query goes on with the next piece.
void reportFailure(Acad::ErrorStatus es, int line) {
  if (es != Acad::eOk) trvAssertFailed(acadErrorStatusText(es), kSource, line);
}

// The entity's graphics for the query k, drawn under the marker: its world draw, and its
// viewport draw in the current viewport when the world draw defers to it.
void capture(const AcDbEntity* entity, int regenType, int marker, TRV_CGiWorldDraw& world) {
  // Drawing does not change the entity; worldDraw is not const only by its signature.
  auto* drawn = const_cast<AcDbEntity*>(entity);
  // True from worldDraw means the entity is finished; false asks for a viewport draw as well.
  if (drawn->worldDraw(&world)) return;
  const AcDbObjectId viewportId =
      TRV_CGiViewportDraw::getCurrentViewportId(acdbHostApplicationServices()->workingDatabase());
  // Uses the same regen type and marker as the world draw, so both passes select the same parts of
  // the entity.
  TRV_CGiViewportDraw viewport(viewportId, static_cast<AcGiRegenType>(regenType), 1, marker);
  drawn->viewportDraw(&viewport);
  // The viewport draw ends with this function, so its pieces are copied out; callers then find
  // everything in world.
  trv_CopyLinesAndArcs(world, viewport);
}

// The pieces take part as host entities. An arc is the host arc of its centre, radius and
// stored angles in the plane parallel to XY: the angles are read as the pieces' code stored them.
std::unique_ptr<AcDbLine> hostLine(const AcGeLineSeg3d& segment) {
  return std::make_unique<AcDbLine>(segment.startPoint(), segment.endPoint());
}

std::unique_ptr<AcDbArc> hostArc(const AcGeCircArc3d& arc) {
  return std::make_unique<AcDbArc>(arc.center(), arc.radius(), arc.startAng(), arc.endAng());
}

// Owns the host entities made for one query. They are in no database, so the pointers here are
// what frees them.
struct HostPieces {
  std::vector<std::unique_ptr<AcDbLine>> lines;
  std::vector<std::unique_ptr<AcDbArc>> arcs;
};

HostPieces hostPieces(TRV_CGiWorldDraw& world) {
  HostPieces pieces;
  for (const AcGeLineSeg3d& segment : world.myGeometry().getLineSegs()) pieces.lines.push_back(hostLine(segment));
  for (const AcGeCircArc3d& arc : world.myGeometry().getCircArcs()) pieces.arcs.push_back(hostArc(arc));
  return pieces;
}
}  // namespace

void trv_CopyLinesAndArcs(TRV_CGiWorldDraw& world, TRV_CGiViewportDraw& viewport) {
  TRV_CGiWorldGeometry& to = world.myGeometry();
  TRV_CGiViewportGeometry& from = viewport.myGeometry();
  // Appends, so pieces the world draw already captured stay in front and are not replaced.
  to.getLineSegs().insert(to.getLineSegs().end(), from.getLineSegs().begin(), from.getLineSegs().end());
  to.getCircArcs().insert(to.getCircArcs().end(), from.getCircArcs().begin(), from.getCircArcs().end());
  to.getPoints3d().insert(to.getPoints3d().end(), from.getPoints3d().begin(), from.getPoints3d().end());
}

Acad::ErrorStatus trv_getGeomExtents(const AcDbEntity* entity, AcDbExtents& extents) {
  if (entity == nullptr) return Acad::eOk;
  // With all markers the extents cover the whole entity, whichever subentity each primitive
  // belongs to.
  TRV_CGiWorldDraw world(kTrvRegenForExtents, 1, kTrvAllMarkers);
  capture(entity, kTrvRegenForExtents, kTrvAllMarkers, world);
  for (const AcGeLineSeg3d& segment : world.myGeometry().getLineSegs()) {
    AcDbExtents pieceExtents;
    reportFailure(hostLine(segment)->getGeomExtents(pieceExtents), __LINE__);
    extents.addExt(pieceExtents);
  }
  // Here the arc keeps its plane: its angles are rebased on the normal's arbitrary X axis,
  // from which a host arc measures them.
  for (const AcGeCircArc3d& arc : world.myGeometry().getCircArcs()) {
    AcGeCircArc3d copy = arc;
    const AcGeVector3d normal = copy.normal();
    const AcGeVector3d xAxis = trv_GetArbitraryXAxis(normal);
    // Must be read before setAxes replaces the reference vector. If that vector lies 90 degrees
    // from the arbitrary X axis, angles 0 to pi/2 become pi/2 to pi: the zero direction turns back
    // by as much as the angles grow, and the arc stays where it was.
    const double offset = xAxis.angleTo(copy.refVec(), normal);
    const double start = copy.startAng() + offset;
    const double end = copy.endAng() + offset;
    copy.setAxes(normal, xAxis);
    copy.setAngles(start, end);
    AcDbArc piece(copy.center(), normal, copy.radius(), copy.startAng(), copy.endAng());
    AcDbExtents pieceExtents;
    reportFailure(piece.getGeomExtents(pieceExtents), __LINE__);
    extents.addExt(pieceExtents);
  }
  // The points come from captured text, which has no lines or arcs; without them its box would be
  // left out.
  for (const AcGePoint3d& point : world.myGeometry().getPoints3d()) extents.addPoint(point);
  return Acad::eOk;
}

Acad::ErrorStatus trv_intersectWith(const AcDbEntity* entity, const AcDbEntity* other, AcDb::Intersect type,
                                    AcGePoint3dArray& points, int thisGsMarker, int otherGsMarker) {
  if (entity == nullptr || other == nullptr) return Acad::eOk;
  // If the other entity is custom too, both are reduced to pieces, each under its own marker, so
  // that the host intersects only its own lines and arcs. Otherwise the pieces are intersected
  // with the other entity itself.
  if (acdbIsCustomObject(other->objectId())) {
    TRV_CGiWorldDraw worldA(kTrvRegenForIntersect, 1, thisGsMarker);
    capture(entity, kTrvRegenForIntersect, thisGsMarker, worldA);
    TRV_CGiWorldDraw worldB(kTrvRegenForIntersect, 1, otherGsMarker);
    capture(other, kTrvRegenForIntersect, otherGsMarker, worldB);
    const HostPieces a = hostPieces(worldA);
    const HostPieces b = hostPieces(worldB);
    // The four loops cover every pairing once. Two lines and an arc against one line and one arc
    // make 2 line-line, 1 arc-arc and 2 + 1 mixed calls. The markers are 0 because the capture has
    // already chosen the parts.
    for (const auto& lineA : a.lines)
      for (const auto& lineB : b.lines) reportFailure(lineA->intersectWith(lineB.get(), type, points, 0, 0), __LINE__);
    for (const auto& arcA : a.arcs)
      for (const auto& arcB : b.arcs) arcA->intersectWith(arcB.get(), type, points, 0, 0);
    for (const auto& lineA : a.lines)
      for (const auto& arcB : b.arcs) arcB->intersectWith(lineA.get(), type, points, 0, 0);
    for (const auto& lineB : b.lines)
      for (const auto& arcA : a.arcs) arcA->intersectWith(lineB.get(), type, points, 0, 0);
    return Acad::eOk;
  }
  TRV_CGiWorldDraw world(kTrvRegenForIntersect, 1, thisGsMarker);
  capture(entity, kTrvRegenForIntersect, thisGsMarker, world);
  const HostPieces pieces = hostPieces(world);
  for (const auto& line : pieces.lines) line->intersectWith(other, type, points, thisGsMarker, otherGsMarker);
  for (const auto& arc : pieces.arcs) arc->intersectWith(other, type, points, thisGsMarker, otherGsMarker);
  return Acad::eOk;
}

Acad::ErrorStatus trv_getOsnapPoints(const AcDbEntity* entity, AcDb::OsnapMode mode, int gsSelectionMark,
                                     const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                     const AcGeMatrix3d& viewXform, AcGePoint3dArray& snapPoints,
                                     AcDbIntArray& geomIds) {
  if (entity == nullptr) return Acad::eOk;
  // The capture keeps only what was drawn under the picked marker, so other parts of the entity
  // offer no snap points.
  TRV_CGiWorldDraw world(kTrvRegenForOsnap, 1, gsSelectionMark);
  capture(entity, kTrvRegenForOsnap, gsSelectionMark, world);
  const HostPieces pieces = hostPieces(world);
  for (const auto& line : pieces.lines)
    line->getOsnapPoints(mode, gsSelectionMark, pickPoint, lastPoint, viewXform, snapPoints, geomIds);
  for (const auto& arc : pieces.arcs)
    arc->getOsnapPoints(mode, gsSelectionMark, pickPoint, lastPoint, viewXform, snapPoints, geomIds);
  return Acad::eOk;
}

Acad::ErrorStatus trv_getClosestPointTo(const AcDbEntity* entity, const AcGePoint3d& point, AcGePoint3d& closest,
                                        int extend) {
  if (entity == nullptr) return Acad::eOk;
  TRV_CGiWorldDraw world(kTrvRegenForClosestPoint, 1, kTrvAllMarkers);
  capture(entity, kTrvRegenForClosestPoint, kTrvAllMarkers, world);
  // Starts at the largest double so that the first real candidate wins. If the entity drew no
  // lines or arcs, closest keeps the caller's value and the answer is still eOk.
  double best = std::numeric_limits<double>::max();
  const auto consider = [&](const AcGePoint3d& candidate) {
    const double distance = point.distanceTo(candidate);
    // The strict comparison keeps the earlier piece on a tie, and lines come before arcs.
    if (distance < best) {
      best = distance;
      closest = candidate;
    }
  };
  for (const AcGeLineSeg3d& segment : world.myGeometry().getLineSegs()) {
    // Once a piece lies within GL_EPS of the point no other can be noticeably closer, so the
    // remaining ones are skipped; the arc loop starts with the same test.
    if (!(best > GL_EPS)) break;
    AcGePoint3d candidate;
    reportFailure(hostLine(segment)->getClosestPointTo(point, candidate, extend), __LINE__);
    consider(candidate);
  }
  for (const AcGeCircArc3d& arc : world.myGeometry().getCircArcs()) {
    if (!(best > GL_EPS)) break;
    AcGePoint3d candidate;
    // The captured arc answers within its own ends and in its own plane. A closest point on the
    // extended curve needs the host arc, which takes the extend flag.
    if (extend != 0)
      reportFailure(hostArc(arc)->getClosestPointTo(point, candidate, extend), __LINE__);
    else
      candidate = arc.closestPointTo(point);
    consider(candidate);
  }
  return Acad::eOk;
}
