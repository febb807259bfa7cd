/*
 * Stores a hatch as loops of two-dimensional geometry in the plane given by its normal and
 * elevation, together with its pattern settings. A loop is either a polyline, with vertices and
 * bulges, or a list of edges with a type beside each; the kPolyline bit of its type tells which,
 * and the readers branch on it. The appendLoop overloads turn entities, points or edges into such
 * loops, and extents lift them back into the world. The hatch owns its edges through bare
 * pointers, so copying, removing and destroying loops go through copyLoop and freeLoop.
 */
#include "AcDbHatch.h"

#include <cmath>
#include <memory>
#include <strings.h>

#include "AcDb2dPolyline.h"
#include "AcDbArc.h"
#include "AcDbCircle.h"
#include "AcDbExtents.h"
#include "AcDbLine.h"
#include "AcDbPolyline.h"
#include "AcGeCircArc2d.h"
#include "AcGeEllipArc2d.h"
#include "AcGeLineSeg2d.h"
#include "AcGeMatrix2d.h"
#include "AcGeNurbCurve2d.h"
#include "AcGePlane.h"
#include "AcRxClass.h"
#include "EntitySupport.h"
#include "HostCurveMath.h"

HOST_RX_DEFINE_MEMBERS(AcDbHatch)

namespace {

// The edge behind a pointer of the given edge type; null when the type is unknown.
AcGeCurve2d* edgeOfType(void* edge, int type) {
  // A void pointer must first be cast to the class it was made from and only then widen to
  // AcGeCurve2d; a direct cast to the base would rest on both having the same address.
  switch (type) {
    case AcDbHatch::kLine:
      return static_cast<AcGeLineSeg2d*>(edge);
    case AcDbHatch::kCirArc:
      return static_cast<AcGeCircArc2d*>(edge);
    case AcDbHatch::kEllArc:
      return static_cast<AcGeEllipArc2d*>(edge);
    case AcDbHatch::kSpline:
      return static_cast<AcGeNurbCurve2d*>(edge);
    default:
      return nullptr;
  }
}

// The pointer handed out for an edge: the address of its own type.
void* edgePointer(AcGeCurve2d* edge, int type) {
  switch (type) {
    case AcDbHatch::kLine:
      return static_cast<AcGeLineSeg2d*>(edge);
    case AcDbHatch::kCirArc:
      return static_cast<AcGeCircArc2d*>(edge);
    case AcDbHatch::kEllArc:
      return static_cast<AcGeEllipArc2d*>(edge);
    default:
      // The types stored by appendLoop are limited to the four edge kinds, so what remains here is
      // a spline.
      return static_cast<AcGeNurbCurve2d*>(edge);
  }
}

bool matchesType(const AcGeCurve2d* edge, int type) {
  // Compares the run-time class with the type named by the caller. Later code, such as
  // addEdgeToExtents, casts by the stored type alone and relies on the two agreeing.
  switch (type) {
    case AcDbHatch::kLine:
      return dynamic_cast<const AcGeLineSeg2d*>(edge) != nullptr;
    case AcDbHatch::kCirArc:
      return dynamic_cast<const AcGeCircArc2d*>(edge) != nullptr;
    case AcDbHatch::kEllArc:
      return dynamic_cast<const AcGeEllipArc2d*>(edge) != nullptr;
    case AcDbHatch::kSpline:
      return dynamic_cast<const AcGeNurbCurve2d*>(edge) != nullptr;
    default:
      return false;
  }
}

// Boundary entities taken into the hatch's plane.
class PlaneMapper {
 public:
  explicit PlaneMapper(const AcGeVector3d& normal) : m_normal(normal), m_toPlane(AcGeMatrix3d::worldToPlane(normal)) {}

  AcGePoint2d point(const AcGePoint3d& world) const {
    const AcGePoint3d p = m_toPlane * world;
    // The height over the plane is dropped, so outlines at z 0 and z 5 give the same loop, and the
    // hatch's elevation is not taken from them.
    return {p.x, p.y};
  }
  // +1 when the entity's normal is the hatch's, -1 when opposite, 0 when it stands across.
  int sense(const AcGeVector3d& normal) const {
    // isParallelTo accepts opposite directions as well, so the dot product has to tell them apart.
    if (!normal.isParallelTo(m_normal)) return 0;
    return normal.dotProduct(m_normal) > 0.0 ? 1 : -1;
  }

 private:
  AcGeVector3d m_normal;
  AcGeMatrix3d m_toPlane;
};

void appendPolylineEdges(const AcDbPolyline& polyline, const PlaneMapper& map, int sense,
                         std::vector<AcGeCurve2d*>& edges, std::vector<int>& types) {
  const unsigned int n = polyline.numVerts();
  // A closed polyline of 4 vertices has 4 segments and an open one 3. Zero vertices are tested
  // first, because n is unsigned and n - 1 would wrap round to a huge count.
  const unsigned int segments = n == 0 ? 0 : (polyline.isClosed() ? n : n - 1);
  for (unsigned int i = 0; i < segments; ++i) {
    AcGePoint3d start, end;
    double bulge = 0.0;
    polyline.getPointAt(i, start);
    // The remainder leads the last segment of a closed polyline back to vertex 0.
    polyline.getPointAt((i + 1) % n, end);
    polyline.getBulgeAt(i, bulge);
    const AcGePoint2d s = map.point(start), e = map.point(end);
    // A segment the polyline draws as its chord is a line here too: an arc of a noise bulge
    // would put its centre so far off that not even its ends are kept.
    if (host::curve::drawnAsChord(bulge) || s.isEqualTo(e)) {
      // Coincident ends come here too, since they fix no centre for an arc.
      edges.push_back(new AcGeLineSeg2d(s, e));
      types.push_back(AcDbHatch::kLine);
    } else {
      // An arc that runs counter-clockwise about its own normal runs clockwise seen from the other
      // side, so an opposite normal turns a bulge of 0.5 into -0.5.
      edges.push_back(new AcGeCircArc2d(s, e, bulge * sense));
      types.push_back(AcDbHatch::kCirArc);
    }
  }
}

void addEdgeToExtents(const AcGeCurve2d* edge, int type, const AcGeMatrix3d& ecs, double elevation,
                      AcDbExtents& box) {
  // Points are lifted to the elevation, while the vectors below are directions and must not take
  // it.
  const auto world = [&](const AcGePoint2d& p) { return ecs * AcGePoint3d(p.x, p.y, elevation); };
  const auto vector = [&](const AcGeVector2d& v) { return ecs * AcGeVector3d(v.x, v.y, 0.0); };
  if (type == AcDbHatch::kLine) {
    const auto* line = static_cast<const AcGeLineSeg2d*>(edge);
    box.addPoint(world(line->startPoint()));
    box.addPoint(world(line->endPoint()));
  } else if (type == AcDbHatch::kCirArc) {
    const auto* arc = static_cast<const AcGeCircArc2d*>(edge);
    const AcGeVector2d a = arc->refVec().normal() * arc->radius();
    // a points to angle 0 and b a quarter turn further the way the arc runs, so growing angles
    // suit both directions. A clockwise arc of radius 2 with its reference along X has a = (2,0)
    // and b = (0,-2), and at 90 degrees it is below its centre.
    const AcGeVector2d b = arc->isClockWise() ? -a.perpVector() : a.perpVector();
    host::curve::addTrigArcToExtents(world(arc->center()), vector(a), vector(b), arc->startAng(), arc->endAng(), box);
  } else if (type == AcDbHatch::kEllArc) {
    const auto* ellipse = static_cast<const AcGeEllipArc2d*>(edge);
    host::curve::addTrigArcToExtents(world(ellipse->center()), vector(ellipse->majorAxis()),
                                     vector(ellipse->minorAxis()), ellipse->startAng(), ellipse->endAng(), box);
  } else if (type == AcDbHatch::kSpline) {
    const auto* spline = static_cast<const AcGeNurbCurve2d*>(edge);
    for (int i = 0; i < spline->numFitPoints(); ++i) {
      AcGePoint2d p;
      if (spline->getFitPointAt(i, p)) box.addPoint(world(p));
    }
  }
}

}  // namespace

AcDbHatch::AcDbHatch() = default;

// The entity part is built afresh instead of copied, so it takes over only what setPropertiesFrom
// brings across.
AcDbHatch::AcDbHatch(const AcDbHatch& other) : AcDbEntity() {
  copyHatchFrom(other);
  setPropertiesFrom(&other);
}

AcDbHatch& AcDbHatch::operator=(const AcDbHatch& other) {
  // Self-assignment leaves before beginChange and so does not count as a change.
  if (this == &other) return *this;
  host::entities::beginChange(this);
  copyHatchFrom(other);
  setPropertiesFrom(&other);
  return *this;
}

AcDbHatch::~AcDbHatch() {
  // A Loop does not delete its edges when it goes, so the hatch has to do it here.
  for (Loop& loop : m_loops) freeLoop(loop);
}

void AcDbHatch::freeLoop(Loop& loop) {
  // Must run before a loop that owns edges is erased or overwritten. Emptying the list afterwards
  // keeps a second call from deleting them twice; the edge types stay, so the loop is not fit for
  // use until it is refilled.
  for (AcGeCurve2d* edge : loop.edges) delete edge;
  loop.edges.clear();
}

AcDbHatch::Loop AcDbHatch::copyLoop(const Loop& loop) {
  // This copy still shares the edge pointers. The next step replaces each with a copy of its own;
  // without it two loops would delete the same edges.
  Loop copy = loop;
  for (AcGeCurve2d*& edge : copy.edges) edge = edge->copy();
  return copy;
}

void AcDbHatch::copyHatchFrom(const AcDbHatch& other) {
  // The new loops are complete before the old ones are freed, so a copy that throws leaves the
  // hatch with the loops it had.
  std::vector<Loop> loops;
  for (const Loop& loop : other.m_loops) loops.push_back(copyLoop(loop));
  for (Loop& loop : m_loops) freeLoop(loop);
  m_loops = std::move(loops);
  m_normal = other.m_normal;
  m_elevation = other.m_elevation;
  m_associative = other.m_associative;
  m_patternType = other.m_patternType;
  m_patternName = other.m_patternName;
  m_patternScale = other.m_patternScale;
  m_patternAngle = other.m_patternAngle;
  m_hatchStyle = other.m_hatchStyle;
  m_patternDouble = other.m_patternDouble;
}

const AcDbHatch::Loop* AcDbHatch::loopAt(int index) const {
  // Negative and too large indices give null, which the callers turn into eInvalidInput.
  return index >= 0 && index < numLoops() ? &m_loops[static_cast<std::size_t>(index)] : nullptr;
}

// ---- settings ----

Acad::ErrorStatus AcDbHatch::setNormal(const AcGeVector3d& normal) {
  AcGeVector3d unit;
  if (!host::entities::unitNormal(normal, unit)) return Acad::eInvalidInput;
  host::entities::beginChange(this);
  m_normal = unit;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::setElevation(double elevation) {
  host::entities::beginChange(this);
  m_elevation = elevation;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::setAssociative(bool associative) {
  assertWriteEnabled();
  m_associative = associative;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::setPattern(HatchPatternType type, const char* name) {
  // The range test relies on kUserDefined and kCustomDefined being the lowest and highest of the
  // enumeration.
  if (name == nullptr || *name == '\0' || type < kUserDefined || type > kCustomDefined) return Acad::eInvalidInput;
  host::entities::beginChange(this);
  m_patternType = type;
  m_patternName = name;
  return Acad::eOk;
}

bool AcDbHatch::isSolidFill() const {
  // Both parts count: the name is compared without regard to case, but a custom pattern named
  // SOLID is not a solid fill.
  return m_patternType == kPreDefined && strcasecmp(m_patternName.c_str(), "SOLID") == 0;
}

Acad::ErrorStatus AcDbHatch::setPatternScale(double scale) {
  if (!(scale > 0.0)) return Acad::eInvalidInput;
  host::entities::beginChange(this);
  m_patternScale = scale;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::setPatternAngle(double angle) {
  host::entities::beginChange(this);
  m_patternAngle = angle;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::setHatchStyle(HatchStyle style) {
  if (style < kNormal || style > kIgnore) return Acad::eInvalidInput;
  host::entities::beginChange(this);
  m_hatchStyle = style;
  return Acad::eOk;
}

// ---- loops ----

Acad::ErrorStatus AcDbHatch::appendLoop(Adesk::Int32 loopType, const AcDbObjectIdArray& dbObjIds) {
  if (dbObjIds.isEmpty()) return Acad::eInvalidInput;
  host::entities::beginChange(this);
  std::vector<const AcDbEntity*> entities;
  for (const AcDbObjectId& id : dbObjIds) {
    // The boundary is read from the resident objects, whatever their open state.
    const AcDbEntity* entity = AcDbEntity::cast(id.hostObject());
    if (entity == nullptr) return Acad::eInvalidInput;
    if (entity->isErased()) return Acad::eWasErased;
    entities.push_back(entity);
  }
  const PlaneMapper map(m_normal);
  Loop loop;
  loop.type = loopType;
  // The source ids stay with the loop for getAssocObjIdsAt; loops made from points or edges have
  // none.
  loop.ids = dbObjIds;

  // One closed outline makes a polyline loop.
  if (entities.size() == 1) {
    if (const AcDbCircle* circle = AcDbCircle::cast(entities[0])) {
      // Only a circle standing across the plane is refused. An opposite normal gives the same
      // outline, so the sign is not used.
      if (map.sense(circle->normal()) == 0) return Acad::eInvalidInput;
      const AcGePoint2d c = map.point(circle->center());
      loop.type |= kPolyline;
      // The circle becomes two half turns. A bulge is the tangent of a quarter of the sweep, and
      // 180 / 4 = 45 degrees gives 1. Centre (5,5) with radius 2 yields vertices (3,5) and (7,5),
      // each with bulge 1.
      loop.vertices = {AcGePoint2d(c.x - circle->radius(), c.y), AcGePoint2d(c.x + circle->radius(), c.y)};
      loop.bulges = {1.0, 1.0};
    } else {
      // Owns the temporary polyline and has to outlive the pointer below, which may refer to it.
      std::unique_ptr<AcDbPolyline> converted;
      const AcDbPolyline* polyline = AcDbPolyline::cast(entities[0]);
      if (const AcDb2dPolyline* polyline2d = AcDb2dPolyline::cast(entities[0])) {
        converted.reset(polyline2d->hostAsLightweight());
        polyline = converted.get();
      }
      if (polyline != nullptr) {
        const int sense = map.sense(polyline->normal());
        if (sense == 0 || polyline->numVerts() == 0) return Acad::eInvalidInput;
        loop.type |= kPolyline;
        for (unsigned int i = 0; i < polyline->numVerts(); ++i) {
          AcGePoint3d p;
          double bulge = 0.0;
          polyline->getPointAt(i, p);
          polyline->getBulgeAt(i, bulge);
          loop.vertices.push_back(map.point(p));
          // The polyline's closed flag is not asked for: a polyline loop runs from its last vertex
          // back to its first, as getGeomExtents walks it.
          loop.bulges.push_back(bulge * sense);
        }
      }
    }
    // A single entity of another kind, such as an arc, was not turned into a polyline and goes on
    // to the edge loop.
    if (loop.isPolyline()) {
      m_loops.push_back(loop);
      return Acad::eOk;
    }
  }

  // Otherwise an edge loop of the entities' pieces.
  const auto fail = [&]() {
    // Until the loop is appended, the edges made so far belong to this local one alone and would
    // leak if a refusal did not free them.
    freeLoop(loop);
    return Acad::eInvalidInput;
  };
  for (const AcDbEntity* entity : entities) {
    if (const AcDbLine* line = AcDbLine::cast(entity)) {
      loop.edges.push_back(new AcGeLineSeg2d(map.point(line->startPoint()), map.point(line->endPoint())));
      loop.edgeTypes.push_back(kLine);
    } else if (const AcDbArc* arc = AcDbArc::cast(entity)) {
      const int sense = map.sense(arc->normal());
      if (sense == 0) return fail();
      AcGePoint3d start, end;
      arc->getStartPoint(start);
      arc->getEndPoint(end);
      const AcGePoint2d c = map.point(arc->center()), s = map.point(start), e = map.point(end);
      // Angles counted the way the arc runs as seen in the hatch's plane.
      const double a0 = std::atan2(s.y - c.y, s.x - c.x) * sense, a1 = std::atan2(e.y - c.y, e.x - c.x) * sense;
      // With centre (0,0), start (1,0), end (0,-1) and an opposite normal, the angles -0 and -90
      // degrees change sign to 0 and 90, and the clockwise flag makes them a quarter turn from X
      // down to -Y.
      loop.edges.push_back(new AcGeCircArc2d(c, arc->radius(), a0, a1, AcGeVector2d::kXAxis, sense < 0));
      loop.edgeTypes.push_back(kCirArc);
    } else if (const AcDbCircle* circle = AcDbCircle::cast(entity)) {
      if (map.sense(circle->normal()) == 0) return fail();
      // A full circle has the same outline whichever way it runs, so the sense is tested but not
      // used.
      loop.edges.push_back(new AcGeCircArc2d(map.point(circle->center()), circle->radius()));
      loop.edgeTypes.push_back(kCirArc);
    } else if (const AcDbPolyline* polyline = AcDbPolyline::cast(entity)) {
      const int sense = map.sense(polyline->normal());
      if (sense == 0) return fail();
      appendPolylineEdges(*polyline, map, sense, loop.edges, loop.edgeTypes);
    } else if (const AcDb2dPolyline* polyline2d = AcDb2dPolyline::cast(entity)) {
      // The converted polyline is needed only while its edges are made; they hold their own
      // coordinates.
      const std::unique_ptr<AcDbPolyline> converted(polyline2d->hostAsLightweight());
      const int sense = map.sense(converted->normal());
      if (sense == 0) return fail();
      appendPolylineEdges(*converted, map, sense, loop.edges, loop.edgeTypes);
    } else {
      return fail();
    }
  }
  // The stored copy takes over the edge pointers. The local loop must not be freed after this, or
  // the hatch would keep dangling edges.
  m_loops.push_back(loop);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::appendLoop(Adesk::Int32 loopType, const AcGePoint2dArray& vertices,
                                        const AcGeDoubleArray& bulges) {
  if (vertices.isEmpty()) return Acad::eInvalidInput;
  host::entities::beginChange(this);
  Loop loop;
  // The flag is set whatever the caller passed, because it decides how the loop is read later.
  loop.type = loopType | kPolyline;
  for (int i = 0; i < vertices.length(); ++i) {
    loop.vertices.push_back(vertices[i]);
    // Missing bulges count as straight segments and surplus ones are ignored: 4 vertices with 2
    // bulges give a loop whose last two sides are straight.
    loop.bulges.push_back(i < bulges.length() ? bulges[i] : 0.0);
  }
  m_loops.push_back(loop);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::appendLoop(Adesk::Int32 loopType, const AcGeVoidPointerArray& edgePtrs,
                                        const AcGeIntArray& edgeTypes) {
  if (edgePtrs.isEmpty() || edgePtrs.length() != edgeTypes.length()) return Acad::eInvalidInput;
  // The whole list is checked before anything is copied, so one bad edge in the middle leaves
  // neither a change nor a half-built loop.
  for (int i = 0; i < edgePtrs.length(); ++i) {
    const AcGeCurve2d* edge = edgeOfType(edgePtrs[i], edgeTypes[i]);
    if (edge == nullptr || !matchesType(edge, edgeTypes[i])) return Acad::eInvalidInput;
  }
  host::entities::beginChange(this);
  Loop loop;
  // With the flag left on, this loop would be read as vertices it does not have, and its edges
  // would be passed over.
  loop.type = loopType & ~kPolyline;
  for (int i = 0; i < edgePtrs.length(); ++i) {
    // The hatch keeps copies, and the caller's edges remain the caller's.
    loop.edges.push_back(edgeOfType(edgePtrs[i], edgeTypes[i])->copy());
    loop.edgeTypes.push_back(edgeTypes[i]);
  }
  m_loops.push_back(loop);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::getLoopAt(int loopIndex, Adesk::Int32& loopType, AcGePoint2dArray& vertices,
                                       AcGeDoubleArray& bulges) const {
  const Loop* loop = loopAt(loopIndex);
  // Each overload reads one kind of loop; asking for the other kind is refused before the result
  // arrays are emptied.
  if (loop == nullptr || !loop->isPolyline()) return Acad::eInvalidInput;
  loopType = loop->type;
  vertices.setLogicalLength(0);
  bulges.setLogicalLength(0);
  for (std::size_t i = 0; i < loop->vertices.size(); ++i) {
    vertices.append(loop->vertices[i]);
    bulges.append(loop->bulges[i]);
  }
  return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::getLoopAt(int loopIndex, Adesk::Int32& loopType, AcGeVoidPointerArray& edgePtrs,
                                       AcGeIntArray& edgeTypes) const {
  const Loop* loop = loopAt(loopIndex);
  if (loop == nullptr || loop->isPolyline()) return Acad::eInvalidInput;
  loopType = loop->type;
  edgePtrs.setLogicalLength(0);
  edgeTypes.setLogicalLength(0);
  for (std::size_t i = 0; i < loop->edges.size(); ++i) {
    // These are the hatch's own edges, not copies. The caller must not delete them, and they last
    // only until the loop is removed, the hatch is assigned to or it is destroyed.
    edgePtrs.append(edgePointer(loop->edges[i], loop->edgeTypes[i]));
    edgeTypes.append(loop->edgeTypes[i]);
  }
  return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::removeLoopAt(int loopIndex) {
  if (loopAt(loopIndex) == nullptr) return Acad::eInvalidInput;
  host::entities::beginChange(this);
  // Freed before the erase, which would otherwise lose the last pointers to the edges.
  freeLoop(m_loops[static_cast<std::size_t>(loopIndex)]);
  m_loops.erase(m_loops.begin() + loopIndex);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::getAssocObjIdsAt(int loopIndex, AcDbObjectIdArray& dbObjIds) const {
  const Loop* loop = loopAt(loopIndex);
  if (loop == nullptr) return Acad::eInvalidInput;
  dbObjIds = loop->ids;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::evaluateHatch(bool) { return Acad::eOk; }

// ---- entity operations ----

Acad::ErrorStatus AcDbHatch::getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const {
  // The elevation is measured along the normal from the world origin, so normal Z with elevation 3
  // puts the plane through (0,0,3).
  plane.set(AcGeMatrix3d::planeToWorld(m_normal) * AcGePoint3d(0.0, 0.0, m_elevation), m_normal);
  planarity = AcDb::kPlanar;
  return Acad::eOk;
}

void AcDbHatch::getEcs(AcGeMatrix3d& ecs) const { ecs = AcGeMatrix3d::planeToWorld(m_normal); }

Acad::ErrorStatus AcDbHatch::getGeomExtents(AcDbExtents& extents) const {
  const AcGeMatrix3d ecs = AcGeMatrix3d::planeToWorld(m_normal);
  AcDbExtents box;
  for (const Loop& loop : m_loops) {
    if (!loop.isPolyline()) {
      for (std::size_t i = 0; i < loop.edges.size(); ++i)
        addEdgeToExtents(loop.edges[i], loop.edgeTypes[i], ecs, m_elevation, box);
      continue;
    }
    const std::size_t n = loop.vertices.size();
    for (std::size_t i = 0; i < n; ++i) {
      const AcGePoint2d& s = loop.vertices[i];
      // The remainder closes the outline from the last vertex to the first.
      const AcGePoint2d& e = loop.vertices[(i + 1) % n];
      box.addPoint(ecs * AcGePoint3d(s.x, s.y, m_elevation));
      // A straight side lies within the box of its two ends, and each end is added as the start of
      // its own side.
      if (loop.bulges[i] == 0.0 || s.isEqualTo(e)) continue;
      AcGePoint2d c;
      double r = 0.0;
      host::curve::bulgeArc(s, e, loop.bulges[i], c, r);
      // From (0,0) to (2,0) with bulge 1 the centre is (1,0), the radius 1, the start angle 180
      // degrees and the sweep 180. The arc passes 270 degrees at (1,-1), which the vertices alone
      // would miss. A negative bulge sweeps backwards, so the two angles are put in rising order
      // for the call.
      const double a0 = std::atan2(s.y - c.y, s.x - c.x), sweep = host::curve::sweepFromBulge(loop.bulges[i]);
      host::curve::addTrigArcToExtents(ecs * AcGePoint3d(c.x, c.y, m_elevation), ecs * AcGeVector3d(r, 0.0, 0.0),
                                       ecs * AcGeVector3d(0.0, r, 0.0), std::min(a0, a0 + sweep),
                                       std::max(a0, a0 + sweep), box);
    }
  }
  // A hatch without loops ends here, and the caller's extents stay untouched.
  if (box.isEmpty()) return Acad::eInvalidExtents;
  extents = box;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::transformBy(const AcGeMatrix3d& xform) {
  double scale = 1.0;
  // Bulges and circular arcs can only describe circles, so a map that would make ellipses of them
  // is refused.
  if (!host::curve::keepsCircles(xform, m_normal, scale)) return Acad::eNotApplicable;
  AcGeVector3d normal;
  if (!host::entities::transformNormal(xform, m_normal, normal)) return Acad::eInvalidInput;
  // The map from the old plane's coordinates to the new plane's.
  const AcGeMatrix3d full = AcGeMatrix3d::worldToPlane(normal) * xform * AcGeMatrix3d::planeToWorld(m_normal);
  // Carries the old elevation through the map, which gives the shift in the plane and the new
  // elevation together. With normal Z, elevation 3 and a move by (10,0,5) it is (10,0,8): shift
  // (10,0), elevation 8.
  const AcGePoint3d origin = full * AcGePoint3d(0.0, 0.0, m_elevation);
  const AcGeVector3d x = full * AcGeVector3d::kXAxis, y = full * AcGeVector3d::kYAxis;
  AcGeMatrix2d map;
  // The columns are the images of the plane's X and Y axes, followed by the shift.
  map.entry[0][0] = x.x;
  map.entry[1][0] = x.y;
  map.entry[0][1] = y.x;
  map.entry[1][1] = y.y;
  map.entry[0][2] = origin.x;
  map.entry[1][2] = origin.y;
  // Mirroring reverses the way an arc runs. Moving the vertices does not show that, so the bulges
  // change sign, while the edges are handed the map itself.
  const bool reflects = xform.det() < 0.0;

  // The refusals lie above this point, so the loops, normal and elevation change together or not
  // at all.
  host::entities::beginChange(this);
  for (Loop& loop : m_loops) {
    for (AcGePoint2d& p : loop.vertices) p = map * p;
    if (reflects)
      for (double& bulge : loop.bulges) bulge = -bulge;
    for (AcGeCurve2d* edge : loop.edges) edge->transformBy(map);
  }
  // The pattern grows with the outline: a pattern scale of 1.5 under a map that doubles sizes
  // becomes 3.
  m_patternScale *= scale;
  m_elevation = origin.z;
  m_normal = normal;
  return Acad::eOk;
}

void AcDbHatch::list() const {
  AcDbEntity::list();
  using namespace host::entities;
  listText("Pattern", m_patternName.c_str());
  listValue("Pattern scale", m_patternScale);
  // The angle is held in radians and shown in degrees.
  listValue("Pattern angle", m_patternAngle * 180.0 / host::curve::kPi);
  listText("Associative", m_associative ? "yes" : "no");
  acutPrintf("%18s %d\n", "Loops", numLoops());
  // Elevation and normal are listed only where they differ from 0 and from world Z.
  if (m_elevation != 0.0) listValue("Elevation", m_elevation);
  if (!m_normal.isEqualTo(AcGeVector3d::kZAxis)) listVector("Normal", m_normal);
}
