/*
 * Implements a planar polyline whose vertices are 2D points in the plane of m_normal, raised by
 * m_elevation, each with the bulge of the segment that leaves it. m_widths is either empty or as
 * long as m_vertices, and the vertex edits keep the two in step. Curve queries go to shared
 * functions, for which buildPolylineChain turns the vertices into world pieces, one parameter unit
 * per segment. Offsets, splits and explode work from PlaneSegment, which decodes a bulge into
 * centre, radius and sweep. The setters test their arguments before beginChange, so a refused call
 * changes nothing.
 */
#include "AcDbPolyline.h"

#include <algorithm>
#include <cmath>

#include "AcDbArc.h"
#include "AcDbExtents.h"
#include "AcDbLine.h"
#include "AcGeCircArc3d.h"
#include "AcGeLineSeg3d.h"
#include "AcGePlane.h"
#include "AcRxClass.h"
#include "CurveChain.h"
#include "EntitySupport.h"
#include "HostCurveMath.h"

HOST_RX_DEFINE_MEMBERS(AcDbPolyline)

using host::curve::CurvePiece;
using host::entities::kNoVertices;

namespace {

// One segment in the polyline's own plane.
struct PlaneSegment {
  AcGePoint2d start;
  AcGePoint2d end;
  double bulge = 0.0;
  // The centre, radius and angles below are filled in only when this is set. Otherwise the segment
  // is a straight line, possibly of zero length.
  bool arc = false;
  AcGePoint2d center;
  double radius = 0.0;
  double startAngle = 0.0;  // of the start point about the centre, from the X axis
  double sweep = 0.0;       // signed, counter-clockwise positive

  // Here u runs from 0 at the start to 1 at the end. On an arc it advances evenly in angle: a half
  // circle of radius 1 about the origin, from angle 0, gives (0, 1) at u = 0.5.
  AcGePoint2d pointAt(double u) const {
    if (!arc) return start + (end - start) * u;
    const double a = startAngle + sweep * u;
    return center + AcGeVector2d(std::cos(a), std::sin(a)) * radius;
  }
};

// The index must be below numVerts, because the results of the getters are not tested. The modulo
// serves the closing segment: with 4 vertices, segment 3 ends at vertex 0.
PlaneSegment planeSegment(const AcDbPolyline& polyline, unsigned int index) {
  PlaneSegment seg;
  const unsigned int n = polyline.numVerts();
  polyline.getPointAt(index, seg.start);
  polyline.getPointAt((index + 1) % n, seg.end);
  polyline.getBulgeAt(index, seg.bulge);
  // Equal end points define no circle, so a bulge between them is ignored. segType makes the same
  // choice, and the two must agree.
  seg.arc = seg.bulge != 0.0 && !seg.start.isEqualTo(seg.end);
  if (seg.arc) {
    host::curve::bulgeArc(seg.start, seg.end, seg.bulge, seg.center, seg.radius);
    seg.startAngle = std::atan2(seg.start.y - seg.center.y, seg.start.x - seg.center.x);
    // A bulge is the tangent of a quarter of the sweep, so a bulge of 1 is a half circle and a
    // negative bulge turns clockwise.
    seg.sweep = host::curve::sweepFromBulge(seg.bulge);
  }
  return seg;
}

// fmod keeps the sign of its argument, so a negative remainder gets a full turn added: -90 degrees
// becomes 270.
double wrapAngle(double a) {
  a = std::fmod(a, host::curve::kTwoPi);
  return a < 0.0 ? a + host::curve::kTwoPi : a;
}

// The segment as a piece in space. A clockwise arc turns about the reversed normal, so that
// its angles grow from the segment's start to its end; its angles still count from the
// plane's X axis.
CurvePiece worldPiece(const PlaneSegment& seg, const AcGeMatrix3d& ecs, double elevation, const AcGeVector3d& normal) {
  const auto world = [&](const AcGePoint2d& p) { return ecs * AcGePoint3d(p.x, p.y, elevation); };
  if (!seg.arc) return CurvePiece::segment(world(seg.start), world(seg.end));
  const AcGeVector3d xAxis = ecs * AcGeVector3d::kXAxis;
  const bool ccw = seg.sweep > 0.0;
  // Seen about the reversed normal with the same X axis, an angle changes its sign. A clockwise
  // arc from 90 to 0 degrees starts at -90, wrapped to 270, and ends at 360. The end is left
  // unwrapped so that it stays above the start.
  const double start = wrapAngle(ccw ? seg.startAngle : -seg.startAngle);
  return CurvePiece::arc(world(seg.center), ccw ? normal : -normal, xAxis, seg.radius, start,
                         start + std::fabs(seg.sweep));
}

// A negative width means that the vertex has none of its own. If either end is so marked, the
// result is marked too, since there is nothing to interpolate. Otherwise widths 2 and 4 at u =
// 0.25 give 2.5.
double lerpWidth(double from, double to, double u) { return (from < 0.0 || to < 0.0) ? -1.0 : from + (to - from) * u; }

}  // namespace

// Segment i covers the parameters i to i + 1, which puts vertex i at parameter i. Segments of zero
// length are added as well, so that the piece index equals the segment index; getOsnapPoints
// depends on this. Without vertices the chain is left as it came.
void host::entities::buildPolylineChain(const AcDbPolyline& polyline, CurveChain& chain) {
  const unsigned int n = polyline.numVerts();
  if (n == 0) return;
  const AcGeMatrix3d ecs = AcGeMatrix3d::planeToWorld(polyline.normal());
  const unsigned int segments = polyline.isClosed() ? n : n - 1;
  chain.pieces.reserve(std::max(segments, 1u));
  // An open polyline with one vertex has no segment. It gets a piece of zero length over the
  // parameters 0 to 0, so that point queries still have something to work on.
  if (segments == 0) {
    AcGePoint3d only;
    polyline.getPointAt(0u, only);
    chain.add(CurvePiece::segment(only, only), 0.0, 0.0);
    return;
  }
  for (unsigned int i = 0; i < segments; ++i)
    chain.add(worldPiece(planeSegment(polyline, i), ecs, polyline.elevation(), polyline.normal()), i, i + 1.0);
  chain.closed = polyline.isClosed() != Adesk::kFalse;
}

AcDbPolyline::AcDbPolyline() = default;
AcDbPolyline::AcDbPolyline(unsigned int reserve) { m_vertices.reserve(reserve); }
AcDbPolyline::~AcDbPolyline() = default;

// Copies the polyline's own data but not the general entity properties, which callers add with
// setPropertiesFrom. It does not call beginChange; here it fills newly made objects.
void AcDbPolyline::copyDataFrom(const AcDbPolyline& other) {
  m_vertices = other.m_vertices;
  m_widths = other.m_widths;
  m_normal = other.m_normal;
  m_elevation = other.m_elevation;
  m_thickness = other.m_thickness;
  m_constantWidth = other.m_constantWidth;
  m_closed = other.m_closed;
  m_plinegen = other.m_plinegen;
}

// An empty table means that no vertex has its own widths. The first own width creates entries for
// all vertices, while setting a width that is not own on an empty table creates nothing. The index
// must already be valid.
void AcDbPolyline::setWidthsOf(unsigned int index, Widths widths) {
  if (m_widths.empty()) {
    if (!widths.isOwn()) return;
    m_widths.resize(m_vertices.size());
  }
  m_widths[index] = widths;
}

void AcDbPolyline::appendVertex(const Vertex& vertex, Widths widths) {
  // The vertex goes in first: if setWidthsOf has to create the table, it sizes it by the vertex
  // count, which must include the new vertex.
  m_vertices.push_back(vertex);
  if (!m_widths.empty()) m_widths.emplace_back();
  setWidthsOf(numVerts() - 1, widths);
}

// The widths must be empty or match the vertices one for one, which is not tested here. A table
// without a single own width is dropped, which keeps the rule that such a polyline has an empty
// table.
void AcDbPolyline::adoptVertices(std::vector<Vertex> vertices, std::vector<Widths> widths) {
  m_vertices = std::move(vertices);
  if (std::none_of(widths.begin(), widths.end(), [](const Widths& w) { return w.isOwn(); })) widths = {};
  m_widths = std::move(widths);
}

// ---- vertices ----

Acad::ErrorStatus AcDbPolyline::reset(Adesk::Boolean reuse, unsigned int newSize) {
  host::entities::beginChange(this);
  // Reuse keeps the leading vertices and can shorten the list but not lengthen it: with 3
  // vertices, a size of 5 leaves 3. Without reuse the list is emptied and newSize is just reserved
  // capacity.
  if (reuse) {
    if (newSize < numVerts()) {
      m_vertices.resize(newSize);
      if (!m_widths.empty()) m_widths.resize(newSize);
    }
  } else {
    m_vertices.clear();
    m_widths.clear();
    m_vertices.reserve(newSize);
  }
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::addVertexAt(unsigned int index, const AcGePoint2d& point, double bulge,
                                            double startWidth, double endWidth) {
  // An index equal to the vertex count is allowed and appends.
  if (index > numVerts()) return Acad::eInvalidInput;
  host::entities::beginChange(this);
  m_vertices.insert(m_vertices.begin() + index, Vertex{point, bulge});
  // The width table has to shift together with the vertices before setWidthsOf writes the slot.
  // Otherwise the widths of later vertices would move to their neighbours.
  if (!m_widths.empty()) m_widths.insert(m_widths.begin() + index, Widths{});
  setWidthsOf(index, Widths{startWidth, endWidth});
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::removeVertexAt(unsigned int index) {
  if (index >= numVerts()) return Acad::eInvalidInput;
  host::entities::beginChange(this);
  // The bulge of the vertex before stays as it is and now shapes the segment to the vertex after
  // the removed one.
  m_vertices.erase(m_vertices.begin() + index);
  if (!m_widths.empty()) m_widths.erase(m_widths.begin() + index);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::setPointAt(unsigned int index, const AcGePoint2d& point) {
  if (index >= numVerts()) return Acad::eInvalidInput;
  host::entities::beginChange(this);
  m_vertices[index].point = point;
  return Acad::eOk;
}

// planeToWorld turns the plane's axes into world axes but knows nothing of the elevation, which
// therefore goes in as z.
AcGePoint3d AcDbPolyline::toWorld(const AcGePoint2d& point) const {
  return AcGeMatrix3d::planeToWorld(m_normal) * AcGePoint3d(point.x, point.y, m_elevation);
}

Acad::ErrorStatus AcDbPolyline::getPointAt(unsigned int index, AcGePoint3d& point) const {
  if (index >= numVerts()) return Acad::eInvalidInput;
  point = toWorld(m_vertices[index].point);
  return Acad::eOk;
}

// This overload returns the stored plane coordinates, without normal or elevation; the 3D overload
// returns the world point.
Acad::ErrorStatus AcDbPolyline::getPointAt(unsigned int index, AcGePoint2d& point) const {
  if (index >= numVerts()) return Acad::eInvalidInput;
  point = m_vertices[index].point;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::getBulgeAt(unsigned int index, double& bulge) const {
  if (index >= numVerts()) return Acad::eInvalidInput;
  bulge = m_vertices[index].bulge;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::setBulgeAt(unsigned int index, double bulge) {
  if (index >= numVerts()) return Acad::eInvalidInput;
  host::entities::beginChange(this);
  m_vertices[index].bulge = bulge;
  return Acad::eOk;
}

// Each end is resolved by itself: with a constant width of 0.5, own widths of -1 and 2 are
// returned as 0.5 and 2.
Acad::ErrorStatus AcDbPolyline::getWidthsAt(unsigned int index, double& startWidth, double& endWidth) const {
  if (index >= numVerts()) return Acad::eInvalidInput;
  const Widths own = widthsOf(index);
  startWidth = own.start < 0.0 ? m_constantWidth : own.start;
  endWidth = own.end < 0.0 ? m_constantWidth : own.end;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::setWidthsAt(unsigned int index, double startWidth, double endWidth) {
  if (index >= numVerts()) return Acad::eInvalidInput;
  host::entities::beginChange(this);
  setWidthsOf(index, Widths{startWidth, endWidth});
  return Acad::eOk;
}

// The empty case must be caught first, as 0 - 1 would wrap to a huge unsigned count. Four vertices
// make 4 segments when closed and 3 when open.
unsigned int AcDbPolyline::numSegments() const {
  if (m_vertices.empty()) return 0;
  return m_closed ? numVerts() : numVerts() - 1;
}

// The order of the tests matters. A single vertex is reported as a point before the segment count
// is consulted, since an open polyline has no segments then. The last vertex of an open polyline
// starts nothing and gives kEmpty. Coincidence is tested before the bulge, so a bulge between
// equal points is not called an arc.
AcDbPolyline::SegType AcDbPolyline::segType(unsigned int index) const {
  const unsigned int n = numVerts();
  if (index >= n) return kEmpty;
  if (n == 1) return kPoint;
  if (index >= numSegments()) return kEmpty;
  const Vertex& v = m_vertices[index];
  if (v.point.isEqualTo(m_vertices[(index + 1) % n].point)) return kCoincident;
  return v.bulge != 0.0 ? kArc : kLine;
}

// Accepts the degenerate kinds as well: a single vertex or two equal ones give a segment of zero
// length. Arcs are refused.
Acad::ErrorStatus AcDbPolyline::getLineSegAt(unsigned int index, AcGeLineSeg3d& segment) const {
  const SegType type = segType(index);
  if (type != kLine && type != kCoincident && type != kPoint) return Acad::eInvalidInput;
  const AcGePoint2d& start = m_vertices[index].point;
  const AcGePoint2d& end = type == kPoint ? start : m_vertices[(index + 1) % numVerts()].point;
  segment.set(toWorld(start), toWorld(end));
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::getArcSegAt(unsigned int index, AcGeCircArc3d& arc) const {
  if (segType(index) != kArc) return Acad::eInvalidInput;
  // Goes through worldPiece, so a clockwise segment is returned with the reversed normal and still
  // runs from its first vertex to its second.
  const CurvePiece piece =
      worldPiece(planeSegment(*this, index), AcGeMatrix3d::planeToWorld(m_normal), m_elevation, m_normal);
  arc.set(piece.origin, piece.normal, piece.xAxis, piece.radius, piece.lower, piece.upper);
  return Acad::eOk;
}

// Looks at segments, not vertices, so a bulge stored on the last vertex of an open polyline does
// not count.
bool AcDbPolyline::hasBulges() const {
  for (unsigned int i = 0; i < numSegments(); ++i)
    if (m_vertices[i].bulge != 0.0) return true;
  return false;
}

// The comparison with zero skips both inherited widths, which are negative, and own widths of
// zero.
bool AcDbPolyline::hasWidth() const {
  if (m_constantWidth != 0.0) return true;
  return std::any_of(m_widths.begin(), m_widths.end(), [](const Widths& w) { return w.start > 0.0 || w.end > 0.0; });
}

// ---- settings ----

void AcDbPolyline::setClosed(Adesk::Boolean closed) {
  host::entities::beginChange(this);
  m_closed = closed != Adesk::kFalse;
}

void AcDbPolyline::setPlinegen(Adesk::Boolean plinegen) {
  host::entities::beginChange(this);
  m_plinegen = plinegen != Adesk::kFalse;
}

Acad::ErrorStatus AcDbPolyline::setNormal(const AcGeVector3d& normal) {
  AcGeVector3d unit;
  // The vector is tested and brought to unit length in a local, so a refused one leaves the
  // polyline unmarked.
  if (!host::entities::unitNormal(normal, unit)) return Acad::eInvalidInput;
  host::entities::beginChange(this);
  m_normal = unit;
  return Acad::eOk;
}

void AcDbPolyline::setElevation(double elevation) {
  host::entities::beginChange(this);
  m_elevation = elevation;
}

Acad::ErrorStatus AcDbPolyline::setThickness(double thickness) {
  host::entities::beginChange(this);
  m_thickness = thickness;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::getConstantWidth(double& width) const {
  width = m_constantWidth;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::setConstantWidth(double width) {
  // Negative values are refused because a negative width stands for inheritance in the width
  // table.
  if (width < 0.0) return Acad::eInvalidInput;
  host::entities::beginChange(this);
  m_constantWidth = width;
  // Dropping the table makes the new width apply to each vertex, including those that had their
  // own.
  m_widths.clear();
  return Acad::eOk;
}

// ---- curve queries ----

Adesk::Boolean AcDbPolyline::isClosed() const { return m_closed ? Adesk::kTrue : Adesk::kFalse; }

// This query and those that follow hand over kNoVertices, the same status that getArea and
// getSplitCurves return for an empty polyline. Parameters count segments, as laid down in
// buildPolylineChain.
Acad::ErrorStatus AcDbPolyline::getStartParam(double& param) const {
  return host::entities::queryStartParam(this, param, kNoVertices);
}
Acad::ErrorStatus AcDbPolyline::getEndParam(double& param) const {
  return host::entities::queryEndParam(this, param, kNoVertices);
}
Acad::ErrorStatus AcDbPolyline::getStartPoint(AcGePoint3d& point) const {
  return host::entities::queryStartPoint(this, point, kNoVertices);
}
Acad::ErrorStatus AcDbPolyline::getEndPoint(AcGePoint3d& point) const {
  return host::entities::queryEndPoint(this, point, kNoVertices);
}
Acad::ErrorStatus AcDbPolyline::getPointAtParam(double param, AcGePoint3d& point) const {
  return host::entities::queryPointAtParam(this, param, point, kNoVertices);
}
Acad::ErrorStatus AcDbPolyline::getParamAtPoint(const AcGePoint3d& point, double& param) const {
  return host::entities::queryParamAtPoint(this, point, param, kNoVertices);
}
Acad::ErrorStatus AcDbPolyline::getDistAtParam(double param, double& dist) const {
  return host::entities::queryDistAtParam(this, param, dist, kNoVertices);
}
Acad::ErrorStatus AcDbPolyline::getParamAtDist(double dist, double& param) const {
  return host::entities::queryParamAtDist(this, dist, param, kNoVertices);
}
Acad::ErrorStatus AcDbPolyline::getDistAtPoint(const AcGePoint3d& point, double& dist) const {
  return host::entities::queryDistAtPoint(this, point, dist, kNoVertices);
}
Acad::ErrorStatus AcDbPolyline::getPointAtDist(double dist, AcGePoint3d& point) const {
  return host::entities::queryPointAtDist(this, dist, point, kNoVertices);
}
Acad::ErrorStatus AcDbPolyline::getFirstDeriv(double param, AcGeVector3d& firstDeriv) const {
  return host::entities::queryFirstDeriv(this, param, firstDeriv, kNoVertices);
}
Acad::ErrorStatus AcDbPolyline::getFirstDeriv(const AcGePoint3d& point, AcGeVector3d& firstDeriv) const {
  return host::entities::queryFirstDeriv(this, point, firstDeriv, kNoVertices);
}
Acad::ErrorStatus AcDbPolyline::getSecondDeriv(double param, AcGeVector3d& secondDeriv) const {
  return host::entities::querySecondDeriv(this, param, secondDeriv, kNoVertices);
}
Acad::ErrorStatus AcDbPolyline::getSecondDeriv(const AcGePoint3d& point, AcGeVector3d& secondDeriv) const {
  return host::entities::querySecondDeriv(this, point, secondDeriv, kNoVertices);
}
Acad::ErrorStatus AcDbPolyline::getClosestPointTo(const AcGePoint3d& givenPoint, AcGePoint3d& pointOnCurve,
                                                  Adesk::Boolean extend) const {
  return host::entities::queryClosestPoint(this, givenPoint, pointOnCurve, extend != Adesk::kFalse, kNoVertices);
}
Acad::ErrorStatus AcDbPolyline::getClosestPointTo(const AcGePoint3d& givenPoint, const AcGeVector3d& normal,
                                                  AcGePoint3d& pointOnCurve, Adesk::Boolean extend) const {
  return host::entities::queryProjectedClosestPoint(this, givenPoint, normal, pointOnCurve,
                                                    extend != Adesk::kFalse, kNoVertices);
}

Acad::ErrorStatus AcDbPolyline::getArea(double& area) const {
  if (m_vertices.empty()) return kNoVertices;
  std::vector<AcGePoint2d> points;
  std::vector<double> bulges;
  for (const Vertex& v : m_vertices) {
    points.push_back(v.point);
    bulges.push_back(v.bulge);
  }
  // An open polyline is measured as if closed by a straight line.
  if (!m_closed) bulges.back() = 0.0;
  // The sign of the loop area depends on the direction of travel. The absolute value gives a unit
  // square an area of 1 either way round.
  area = std::fabs(host::curve::loopSignedArea(points, bulges));
  return Acad::eOk;
}

// ---- offsets and splits ----

Acad::ErrorStatus AcDbPolyline::getOffsetCurves(double offsetDist, AcDbVoidPtrArray& offsetCurves) const {
  // Works in three passes: move each segment sideways, bring neighbours together at the corners,
  // then rebuild vertices and bulges. A positive distance goes to the right of travel, a negative
  // one to the left. The early returns all come before the result is allocated.
  if (m_vertices.empty()) return kNoVertices;
  // Pieces in the plane's own coordinates (z = 0), each moved to the right of travel.
  struct Moved {
    CurvePiece piece;
    // The original vertex at the end of this piece. It has to be stored because skipped segments
    // make the index in moved differ from the segment index.
    unsigned int vertexAfter;
  };
  std::vector<Moved> moved;
  for (unsigned int i = 0; i < numSegments(); ++i) {
    // A segment of zero length has no direction to move in. Its neighbours are joined to each
    // other instead.
    if (segType(i) == kCoincident) continue;
    const PlaneSegment seg = planeSegment(*this, i);
    const auto p3 = [](const AcGePoint2d& p) { return AcGePoint3d(p.x, p.y, 0.0); };
    if (!seg.arc) {
      const AcGeVector2d u = (seg.end - seg.start).normal();
      // Turns the unit direction a quarter turn clockwise: travelling along (1, 0), right is (0,
      // -1).
      const AcGeVector2d right(u.y, -u.x);
      moved.push_back({CurvePiece::segment(p3(seg.start + right * offsetDist), p3(seg.end + right * offsetDist)),
                       (i + 1) % numVerts()});
      continue;
    }
    // Right of a counter-clockwise arc is its outside.
    const bool ccw = seg.sweep > 0.0;
    // With radius 5 and distance 1, a counter-clockwise arc grows to 6 and a clockwise one shrinks
    // to 4.
    const double radius = ccw ? seg.radius + offsetDist : seg.radius - offsetDist;
    // An arc that shrinks to nothing or turns inside out makes the whole offset fail, and the
    // caller's array stays as it was.
    if (radius <= host::curve::pointTolerance(seg.radius)) return Acad::eNotApplicable;
    const double start = ccw ? seg.startAngle : -seg.startAngle;
    moved.push_back({CurvePiece::arc(p3(seg.center), ccw ? AcGeVector3d::kZAxis : -AcGeVector3d::kZAxis,
                                     AcGeVector3d::kXAxis, radius, start, start + std::fabs(seg.sweep)),
                     (i + 1) % numVerts()});
  }
  // Reached when there is no segment with a length, for instance with a single vertex.
  if (moved.empty()) return Acad::eInvalidInput;

  const std::size_t count = moved.size();
  std::vector<AcGePoint3d> starts(count), ends(count);
  std::vector<bool> gapAfter(count, false);
  for (std::size_t k = 0; k < count; ++k) {
    starts[k] = moved[k].piece.startPoint();
    ends[k] = moved[k].piece.endPoint();
  }
  // A closed polyline has one joint more, from its last piece back to its first.
  const std::size_t joints = m_closed ? count : count - 1;
  for (std::size_t k = 0; k < joints; ++k) {
    const std::size_t next = (k + 1) % count;
    const CurvePiece& a = moved[k].piece;
    const CurvePiece& b = moved[next].piece;
    const double tol = host::curve::pointTolerance(std::max(a.origin.asVector().length(), 1.0));
    // Pieces that ran smoothly into each other still meet after the move. They are joined
    // directly, since collinear lines have no single crossing point to look for.
    if (a.endPoint().distanceTo(b.startPoint()) <= tol) {
      ends[k] = starts[next] = a.endPoint();
      continue;
    }
    std::vector<host::curve::Intersection> hits;
    // Both pieces are extended at both ends because the moved pieces may have drawn apart. For
    // (0,0)-(4,0) followed by (4,0)-(4,4) and a distance of 1, the lines y = -1 and x = 5 meet at
    // (5, -1), beyond either piece.
    host::curve::intersect(a.extended(true, true), b.extended(true, true), hits);
    const AcGePoint2d corner = m_vertices[moved[k].vertexAfter].point;
    const AcGePoint3d reference(corner.x, corner.y, 0.0);
    // Without a crossing both ends stay where they were moved to, and the last pass bridges them
    // with a straight segment.
    if (hits.empty()) {
      gapAfter[k] = true;
      continue;
    }
    // A circle can cross a line or another circle twice. The crossing nearest to the original
    // corner belongs to this joint.
    const auto nearest = std::min_element(hits.begin(), hits.end(), [&](const auto& l, const auto& r) {
      return l.point.distanceTo(reference) < r.point.distanceTo(reference);
    });
    // Both pieces get the same point, so that the corner needs one vertex in the result.
    ends[k] = starts[next] = nearest->point;
  }

  auto* result = new AcDbPolyline();
  // Normal, elevation, thickness, constant width and the closed flag carry over. The own widths
  // are dropped, as the new vertices need not match the old ones.
  result->copyDataFrom(*this);
  result->m_vertices.clear();
  result->m_widths.clear();
  const auto add = [&](const AcGePoint3d& p, double bulge) {
    Vertex v;
    v.point.set(p.x, p.y);
    v.bulge = bulge;
    result->m_vertices.push_back(v);
  };
  for (std::size_t k = 0; k < count; ++k) {
    const CurvePiece& piece = moved[k].piece;
    double bulge = 0.0;
    if (piece.kind == CurvePiece::kArc) {
      // The same turning sense, between the (possibly trimmed) ends.
      double sweep = piece.carrierParamOf(ends[k]) - piece.carrierParamOf(starts[k]);
      // The ends may lie on either side of the zero angle: from 350 to 10 degrees the difference
      // is -340, which wraps to the true sweep of 20.
      sweep = wrapAngle(sweep);
      if (sweep == 0.0) sweep = host::curve::kTwoPi;
      // The pieces run counter-clockwise about their own normal. One that points down means
      // clockwise in the plane, hence the negative bulge.
      bulge = host::curve::bulgeFromSweep(piece.normal.z > 0.0 ? sweep : -sweep);
    }
    add(starts[k], bulge);
    const bool last = k + 1 == count;
    // Normally the next piece's start closes this one. A gap needs the end as an extra vertex, and
    // so does the end of an open polyline. The zero bulge makes the bridge straight.
    if (gapAfter[k] || (last && !m_closed)) add(ends[k], 0.0);
  }
  result->setPropertiesFrom(this);
  offsetCurves.append(result);
  return Acad::eOk;
}

// Returns a new open polyline that the caller must take over. There must be at least one segment.
// On a closed polyline toParam may pass the segment count: with 4 segments, 3.5 to 5.25 covers
// half of segment 3, all of segment 0 and a quarter of segment 1.
AcDbPolyline* AcDbPolyline::pieceBetween(double fromParam, double toParam) const {
  auto* piece = new AcDbPolyline();
  piece->copyDataFrom(*this);
  piece->m_vertices.clear();
  piece->m_widths.clear();
  piece->m_closed = false;
  const unsigned int n = numVerts();
  const unsigned int segments = numSegments();
  constexpr double kStep = 1e-12;
  double c = fromParam;
  while (c < toParam - kStep) {
    // The small step makes a parameter just below a whole number count as that vertex, which
    // avoids a sliver of a segment. The local start u0 could then fall slightly below zero, so it
    // is held at 0.
    const double whole = std::floor(c + kStep);
    const unsigned int seg = static_cast<unsigned int>(whole) % segments;
    const double next = std::min(whole + 1.0, toParam);
    const double u0 = std::max(c - whole, 0.0), u1 = next - whole;
    const PlaneSegment geometry = planeSegment(*this, seg);
    const Widths from = widthsOf(seg);
    Vertex v;
    v.point = geometry.pointAt(u0);
    // The part of the arc keeps its circle, so the sweep shrinks in proportion and the bulge does
    // not. Half of a half circle gets tan(pi/8), about 0.414, and not 0.5.
    v.bulge = geometry.arc ? std::tan(geometry.sweep * (u1 - u0) / 4.0) : 0.0;
    piece->appendVertex(v, Widths{lerpWidth(from.start, from.end, u0), lerpWidth(from.start, from.end, u1)});
    c = next;
  }
  Vertex last;
  const double whole = std::floor(toParam + kStep);
  // An end on a vertex takes the stored point. For an open polyline this is also necessary: at its
  // end the parameter equals the segment count, and the modulo below would lead back to segment 0.
  if (std::fabs(toParam - whole) <= kStep)
    last.point = m_vertices[static_cast<unsigned int>(whole) % n].point;
  else
    last.point = planeSegment(*this, static_cast<unsigned int>(whole) % segments).pointAt(toParam - whole);
  piece->appendVertex(last, Widths{});
  piece->setPropertiesFrom(this);
  return piece;
}

// The end line segment that an extension lengthens: the vertex that moves and its
// neighbour; false when the polyline cannot extend there.
bool AcDbPolyline::extensionSegment(bool atStart, unsigned int& moved, unsigned int& neighbour) const {
  const unsigned int n = numVerts();
  // The vertex count is tested before n - 2 is formed, which would wrap for a single vertex. A
  // closed polyline has no free end.
  if (n < 2 || isClosed()) return false;
  moved = atStart ? 0 : n - 1;
  neighbour = atStart ? 1 : n - 2;
  // An arc or a segment of zero length at the end is refused. The two indices may have been set
  // even so, and count for nothing when the result is false.
  return segType(atStart ? 0 : n - 2) == kLine;
}

Acad::ErrorStatus AcDbPolyline::extend(double newParam) {
  // Subtracting a double keeps an empty polyline from wrapping to a huge count.
  const double end = numVerts() - 1.0;
  // A parameter on the existing curve is no extension. Fewer than two vertices pass this test and
  // are refused by extensionSegment.
  if (numVerts() >= 2 && newParam >= 0.0 && newParam <= end) return Acad::eInvalidInput;
  const bool atStart = newParam < 0.0;
  unsigned int moved = 0, neighbour = 0;
  if (!extensionSegment(atStart, moved, neighbour)) return Acad::eNotApplicable;
  const AcGePoint2d b = m_vertices[moved].point;
  // Points outwards, from the neighbour to the free end. For one segment (0,0)-(2,0), parameter
  // 1.5 moves the end to (3, 0) and parameter -0.5 moves the start to (-1, 0).
  const AcGeVector2d along = b - m_vertices[neighbour].point;
  // The parameter beyond the end counts in lengths of the end segment.
  return setPointAt(moved, b + along * (atStart ? -newParam : newParam - end));
}

Acad::ErrorStatus AcDbPolyline::extend(Adesk::Boolean extendStart, const AcGePoint3d& toPoint) {
  unsigned int moved = 0, neighbour = 0;
  if (!extensionSegment(extendStart != Adesk::kFalse, moved, neighbour)) return Acad::eNotApplicable;
  const AcGePoint3d local = AcGeMatrix3d::worldToPlane(m_normal) * toPoint;
  const double tol = AcGeContext::gTol.equalPoint();
  const AcGePoint2d b = m_vertices[moved].point;
  const AcGeVector2d along = b - m_vertices[neighbour].point;
  const AcGeVector2d beyond = AcGePoint2d(local.x, local.y) - b;
  // The cross product divided by the length is the distance of the point from the segment's line.
  // The length is not zero, since extensionSegment accepted the segment as a line.
  const double across = std::fabs(along.x * beyond.y - along.y * beyond.x) / along.length();
  // The point must lie in the plane, on the line and past the free end. With along (2, 0), an
  // offset of (1, 0) passes, while (-1, 0) has a negative product and would shorten the segment.
  if (std::fabs(local.z - m_elevation) > tol || across > tol || beyond.dotProduct(along) <= 0.0 ||
      beyond.length() <= tol)
    return Acad::eInvalidInput;
  return setPointAt(moved, AcGePoint2d(local.x, local.y));
}

Acad::ErrorStatus AcDbPolyline::getSplitCurves(const AcGeDoubleArray& params, AcDbVoidPtrArray& curveSegments) const {
  if (m_vertices.empty()) return kNoVertices;
  if (params.isEmpty() || numSegments() == 0) return Acad::eInvalidInput;
  const double end = numSegments();
  constexpr double kTol = 1e-10;
  std::vector<double> cuts;
  for (double p : params) {
    if (p < -kTol || p > end + kTol) return Acad::eInvalidInput;
    // Values just outside the range, within the tolerance, are pulled onto the ends, so that
    // pieceBetween gets parameters on the curve.
    p = std::clamp(p, 0.0, end);
    // The end of a closed polyline is the same place as its start. Mapping it to 0 before the sort
    // lets the next step recognise the two as one cut.
    if (m_closed && p >= end - kTol) p = 0.0;
    cuts.push_back(p);
  }
  std::sort(cuts.begin(), cuts.end());
  // Cuts within the tolerance of each other are merged, as they would otherwise give a piece
  // without length. The predicate relies on the sorted order.
  cuts.erase(std::unique(cuts.begin(), cuts.end(), [&](double a, double b) { return b - a <= kTol; }), cuts.end());
  if (m_closed) {
    for (std::size_t k = 0; k < cuts.size(); ++k) {
      // The last piece runs through the start to the first cut. Cuts at 1 and 3 on 4 segments give
      // the pieces 1 to 3 and 3 to 5, and a single cut gives one open polyline of the full turn.
      const double to = k + 1 < cuts.size() ? cuts[k + 1] : cuts.front() + end;
      curveSegments.append(pieceBetween(cuts[k], to));
    }
    return Acad::eOk;
  }
  // An open polyline adds its own two ends as bounds, so cuts at the ends are left out. With 3
  // segments, cuts at 0 and 1.5 give 0 to 1.5 and 1.5 to 3.
  std::vector<double> bounds{0.0};
  for (double p : cuts)
    if (p > kTol && p < end - kTol) bounds.push_back(p);
  bounds.push_back(end);
  for (std::size_t k = 0; k + 1 < bounds.size(); ++k) curveSegments.append(pieceBetween(bounds[k], bounds[k + 1]));
  return Acad::eOk;
}

// Each point is turned into a parameter before the first piece is made, so a point that fails
// leaves the caller's array unchanged.
Acad::ErrorStatus AcDbPolyline::getSplitCurves(const AcGePoint3dArray& points, AcDbVoidPtrArray& curveSegments) const {
  AcGeDoubleArray params;
  for (const AcGePoint3d& point : points) {
    double param = 0.0;
    if (Acad::ErrorStatus es = getParamAtPoint(point, param); es != Acad::eOk) return es;
    params.append(param);
  }
  return getSplitCurves(params, curveSegments);
}

// ---- entity operations ----

Acad::ErrorStatus AcDbPolyline::getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const {
  // The plane passes through the polyline's elevation, not through the world origin. getEcs, in
  // contrast, leaves the elevation out.
  plane.set(toWorld(AcGePoint2d::kOrigin), m_normal);
  planarity = AcDb::kPlanar;
  return Acad::eOk;
}

void AcDbPolyline::getEcs(AcGeMatrix3d& ecs) const { ecs = AcGeMatrix3d::planeToWorld(m_normal); }

Acad::ErrorStatus AcDbPolyline::getGeomExtents(AcDbExtents& extents) const {
  host::entities::CurveChain chain;
  // Without vertices there is no box to give. The caller's extents are overwritten in the
  // successful case and otherwise left alone.
  if (!host::entities::curveChainOf(this, chain)) return Acad::eInvalidExtents;
  AcDbExtents box;
  chain.addToExtents(box);
  host::entities::addThickness(box, m_normal, m_thickness);
  extents = box;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::transformBy(const AcGeMatrix3d& xform) {
  AcGeVector3d newNormal;
  if (!host::entities::transformNormal(xform, m_normal, newNormal)) return Acad::eInvalidInput;
  const AcGeMatrix3d ecs = AcGeMatrix3d::planeToWorld(m_normal);
  const AcGeVector3d x = xform * (ecs * AcGeVector3d::kXAxis), y = xform * (ecs * AcGeVector3d::kYAxis);
  double scale = 1.0;
  // A transform that does not keep circles in this plane would turn arcs into ellipses, which a
  // bulge cannot express. Straight segments survive it, so the refusal applies only where there
  // are bulges.
  if (!host::curve::keepsCircles(xform, m_normal, scale) && hasBulges()) return Acad::eNotApplicable;

  host::entities::beginChange(this);
  const AcGeMatrix3d toPlane = AcGeMatrix3d::worldToPlane(newNormal);
  // With the normal taken as the image's, a reflection reverses the turning sense in the plane.
  const bool reflects = xform.det() < 0.0;
  // The square root of the area that the plane's unit square maps to. A uniform scale of 2 gives
  // 2, and a stretch of 4 by 1 also gives 2, a mean of the two directions.
  const double widthScale = std::sqrt(x.crossProduct(y).length());
  // toWorld uses the old normal and elevation, so this and the vertex loop must run before those
  // two members are replaced at the end.
  const double newElevation = (toPlane * (xform * toWorld(AcGePoint2d::kOrigin))).z;
  for (Vertex& v : m_vertices) {
    const AcGePoint3d p = toPlane * (xform * toWorld(v.point));
    v.point.set(p.x, p.y);
    if (reflects) v.bulge = -v.bulge;
  }
  for (Widths& w : m_widths) {
    // Negative entries are marks for inheritance and must not be scaled.
    if (w.start >= 0.0) w.start *= widthScale;
    if (w.end >= 0.0) w.end *= widthScale;
  }
  m_constantWidth *= widthScale;
  // Keeps the part of the moved extrusion that lies along the new normal. This carries any stretch
  // in that direction into the thickness.
  m_thickness *= (xform * m_normal).dotProduct(newNormal);
  m_elevation = newElevation;
  m_normal = newNormal;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::getGripPoints(AcGePoint3dArray& gripPoints, AcDbIntArray&, AcDbIntArray&) const {
  // The grips are appended in vertex order, which is the numbering that moveStretchPointsAt
  // expects for its indices.
  for (const Vertex& v : m_vertices) gripPoints.append(toWorld(v.point));
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::moveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) {
  return moveStretchPointsAt(indices, offset);
}

Acad::ErrorStatus AcDbPolyline::getStretchPoints(AcGePoint3dArray& stretchPoints) const {
  AcDbIntArray modes, ids;
  return getGripPoints(stretchPoints, modes, ids);
}

Acad::ErrorStatus AcDbPolyline::moveStretchPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) {
  // The indices are checked in a separate loop first, so that a bad one cannot leave some vertices
  // moved and others not.
  for (int index : indices)
    if (index < 0 || static_cast<unsigned int>(index) >= numVerts()) return Acad::eInvalidInput;
  host::entities::beginChange(this);
  // Only the part of the offset in the plane moves a vertex.
  const AcGeVector3d inPlane = AcGeMatrix3d::worldToPlane(m_normal) * offset;
  // The z of the offset is dropped, so grips do not change the elevation. An index listed twice
  // moves its vertex twice.
  for (int index : indices) m_vertices[index].point += AcGeVector2d(inPlane.x, inPlane.y);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::getOsnapPoints(AcDb::OsnapMode mode, int, const AcGePoint3d& pickPoint,
                                               const AcGePoint3d& lastPoint, const AcGeMatrix3d&,
                                               AcGePoint3dArray& snapPoints, AcDbIntArray&) const {
  host::entities::CurveChain chain;
  // An empty polyline has nothing to snap to, which counts as success without points.
  if (!host::entities::curveChainOf(this, chain)) return Acad::eOk;
  switch (mode) {
    case AcDb::kOsModeEnd:
      for (const Vertex& v : m_vertices) snapPoints.append(toWorld(v.point));
      break;
    case AcDb::kOsModeMid:
      for (unsigned int i = 0; i < numSegments(); ++i) {
        if (segType(i) == kCoincident) continue;
        // Uses the segment index on the chain, which works because the chain also holds the pieces
        // of zero length skipped here.
        const CurvePiece& p = chain.pieces[i].piece;
        // The middle of the parameter range is the midpoint for arcs as well, since their
        // parameter is the angle.
        snapPoints.append(p.pointAt(0.5 * (p.lower + p.upper)));
      }
      break;
    case AcDb::kOsModeCen:
      for (const auto& cp : chain.pieces)
        if (cp.piece.kind == CurvePiece::kArc) snapPoints.append(cp.piece.origin);
      break;
    case AcDb::kOsModeQuad:
      for (const auto& cp : chain.pieces) {
        if (cp.piece.kind != CurvePiece::kArc) continue;
        for (int k = 0; k < 4; ++k) {
          // The angles count from the piece's X axis, which is that of the polyline's plane. The
          // ones outside the arc are dropped.
          const double angle = k * host::curve::kPi / 2.0;
          if (cp.piece.containsParam(angle, 0.0)) snapPoints.append(cp.piece.pointAt(angle));
        }
      }
      break;
    case AcDb::kOsModeNear: {
      AcGePoint3d closest;
      if (chain.closestPoint(pickPoint, closest, false) == Acad::eOk) snapPoints.append(closest);
      break;
    }
    case AcDb::kOsModePerp:
      for (const auto& cp : chain.pieces) {
        // Finds the foot of the perpendicular from the last point on the whole line or circle,
        // then accepts it if it falls within the piece. The speed test excludes pieces of zero
        // length, which have no direction.
        const double t = cp.piece.carrierParamOf(lastPoint);
        if (cp.piece.speed() > 0.0 && cp.piece.containsParam(t, 0.0)) snapPoints.append(cp.piece.pointAt(t));
      }
      break;
    default:
      break;
  }
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::intersectWith(const AcDbEntity* other, AcDb::Intersect type, AcGePoint3dArray& points,
                                              int, int) const {
  return host::entities::intersectEntities(this, other, type, points);
}

Acad::ErrorStatus AcDbPolyline::intersectWith(const AcDbEntity* other, AcDb::Intersect type,
                                              const AcGePlane& projPlane, AcGePoint3dArray& points, int,
                                              int) const {
  // Differs from the overload above by handing over the projection plane.
  return host::entities::intersectEntities(this, other, type, points, &projPlane);
}

// Segments of zero length and a lone vertex produce nothing, so the call can succeed without
// adding an entity. Widths are not carried over to the parts. The new objects pass to the caller
// through the array.
Acad::ErrorStatus AcDbPolyline::explode(AcDbVoidPtrArray& entitySet) const {
  const AcGeMatrix3d ecs = AcGeMatrix3d::planeToWorld(m_normal);
  for (unsigned int i = 0; i < numSegments(); ++i) {
    const SegType type = segType(i);
    if (type != kLine && type != kArc) continue;
    const PlaneSegment seg = planeSegment(*this, i);
    AcDbCurve* part = nullptr;
    if (type == kLine) {
      auto* line = new AcDbLine(toWorld(seg.start), toWorld(seg.end));
      // The line is given the polyline's normal so that its thickness extrudes in the same
      // direction.
      line->setNormal(m_normal);
      line->setThickness(m_thickness);
      part = line;
    } else {
      // Arcs run counter-clockwise about the normal: a clockwise segment starts at its end.
      const double a0 = seg.startAngle, a1 = seg.startAngle + seg.sweep;
      const AcGePoint3d center = ecs * AcGePoint3d(seg.center.x, seg.center.y, m_elevation);
      // A clockwise segment from 90 to 0 degrees becomes an arc from 0 to 90. The shape is the
      // same, but its direction is reversed.
      auto* arc = new AcDbArc(center, m_normal, seg.radius, wrapAngle(seg.sweep > 0.0 ? a0 : a1),
                              wrapAngle(seg.sweep > 0.0 ? a1 : a0));
      arc->setThickness(m_thickness);
      part = arc;
    }
    part->setPropertiesFrom(this);
    entitySet.append(part);
  }
  return Acad::eOk;
}

void AcDbPolyline::list() const {
  AcDbCurve::list();
  using namespace host::entities;
  acutPrintf("%18s%s\n", "", m_closed ? "Closed" : "Open");
  listValue("Constant width", m_constantWidth);
  if (!m_vertices.empty()) {
    double area = 0.0, length = 0.0, end = 0.0;
    getArea(area);
    // The distance at the end parameter is the full length. If that parameter cannot be had, the
    // length is listed as 0.
    if (getEndParam(end) == Acad::eOk) getDistAtParam(end, length);
    listValue("area", area);
    listValue(m_closed ? "perimeter" : "length", length);
  }
  if (m_elevation != 0.0) listValue("elevation", m_elevation);
  if (m_thickness != 0.0) listValue("thickness", m_thickness);
  if (!m_normal.isEqualTo(AcGeVector3d::kZAxis)) listVector("normal", m_normal);
  for (unsigned int i = 0; i < numVerts(); ++i) {
    const Vertex& v = m_vertices[i];
    const Widths own = widthsOf(i);
    listPoint("at point", toWorld(v.point));
    if (v.bulge != 0.0) listValue("bulge", v.bulge);
    // Widths are listed when at least one end has its own value. The other end then shows the
    // constant width, by the same rule as getWidthsAt.
    if (own.start >= 0.0 || own.end >= 0.0) {
      listValue("starting width", own.start < 0.0 ? m_constantWidth : own.start);
      listValue("ending width", own.end < 0.0 ? m_constantWidth : own.end);
    }
  }
}
