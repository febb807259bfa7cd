/*
 * Receives the primitives an entity draws, brings them to world coordinates with the current model
 * transform and reduces them to line segments, circular arcs and text points. A primitive first
 * passes collect(), then goes through toLineSink, toArcSink or pushBackText, which append to the
 * vectors kept here or, in create mode, make database entities instead. Traits, regen type and
 * marker are read from the owning draw object at the moment of each primitive, so an entity must
 * set its traits and push its transform before the primitive they apply to.
 */
#include "TRV_CGiCommonGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "AcDbPolyline.h"
#include "AcGeContext.h"
#include "AcGiTextStyle.h"
#include "TRV_CGiSubEntityTraits.h"
#include "TRV_CGiViewportDraw.h"
#include "TRV_CGiWorldDraw.h"
#include "gl_tolerances.h"
#include "trv_createmode.h"
#include "trv_polyline.h"

TRV_CGiCommonGeometry::TRV_CGiCommonGeometry(const TRV_CGiWorldDraw* worldDraw, const TRV_CGiViewportDraw* viewportDraw,
                                             int collect)
    : m_pWorldDraw(worldDraw), m_pViewportDraw(viewportDraw), m_Collect(collect) {}

// The viewport draw wins if both owners are set. At least one must be non-null, because the world
// draw is dereferenced without a test; regenType() and markerToDraw() follow the same rule.
TRV_CGiSubEntityTraits& TRV_CGiCommonGeometry::traits() const {
  return m_pViewportDraw != nullptr ? m_pViewportDraw->commonDraw().subEntityTraits()
                                    : m_pWorldDraw->commonDraw().subEntityTraits();
}

AcGiRegenType TRV_CGiCommonGeometry::regenType() const {
  return m_pViewportDraw != nullptr ? m_pViewportDraw->regenType() : m_pWorldDraw->regenType();
}

Adesk::Int32 TRV_CGiCommonGeometry::markerToDraw() const {
  return m_pViewportDraw != nullptr ? m_pViewportDraw->markerToDraw() : m_pWorldDraw->markerToDraw();
}

// Tested for each primitive, since the entity can change its selection marker between two of them.
// With marker 3 to draw, a line drawn under marker 2 is dropped and one under marker 3 is kept;
// kTrvAllMarkers keeps both.
bool TRV_CGiCommonGeometry::collect() const {
  if (m_Collect == 0) return false;
  const Adesk::Int32 marker = markerToDraw();
  return marker == kTrvAllMarkers || traits().selectionMarker() == marker;
}

// ---- model transforms ----

// The caller's matrix stays as it is: callers of the capture rely on that answer.
void TRV_CGiCommonGeometry::getModelToWorldTransform(AcGeMatrix3d&) const {}
void TRV_CGiCommonGeometry::getWorldToModelTransform(AcGeMatrix3d&) const {}

// The single matrices are kept beside their product because popModelTransform rebuilds the product
// from them. The latest push acts on a point first: after pushing A and then B, a vertex p ends up
// at A * (B * p).
Adesk::Boolean TRV_CGiCommonGeometry::pushModelTransform(const AcGeMatrix3d& xform) {
  m_Stack.push_back(xform);
  m_ModelTransform *= xform;
  return Adesk::kTrue;
}

Adesk::Boolean TRV_CGiCommonGeometry::pushModelTransform(const AcGeVector3d& normal) {
  AcGeVector3d n = normal;
  // The plane is known only by its normal, so its X axis comes from the arbitrary axis rule and
  // its Y axis from the cross product, which keeps the system right-handed.
  AcGeVector3d x = trv_GetArbitraryXAxis(n);
  AcGeVector3d y = n.crossProduct(x);
  n.normalize();
  x.normalize();
  y.normalize();
  AcGeMatrix3d rotation;
  // Takes the X, Y and Z axes to x, y and n about the origin: a pure rotation, so it needs the
  // three vectors at unit length.
  rotation.setToAlignCoordSys(AcGePoint3d::kOrigin, AcGeVector3d::kXAxis, AcGeVector3d::kYAxis, AcGeVector3d::kZAxis,
                              AcGePoint3d::kOrigin, x, y, n);
  return pushModelTransform(rotation);
}

// Multiplies the remaining matrices again instead of applying an inverse, so rounding does not
// build up and a matrix without an inverse can be popped too. A pop on an empty stack leaves the
// identity.
Adesk::Boolean TRV_CGiCommonGeometry::popModelTransform() {
  if (!m_Stack.empty()) m_Stack.pop_back();
  m_ModelTransform.setToIdentity();
  for (const AcGeMatrix3d& matrix : m_Stack) m_ModelTransform *= matrix;
  return Adesk::kTrue;
}

// ---- sinks ----

void TRV_CGiCommonGeometry::toLineSink(const AcGePoint3d& start, const AcGePoint3d& end) {
  AcGeLineSeg3d segment(start, end);
  pushBackLine(segment, traits(), m_LineSegs, regenType());
}

// The arc is taken by value because pushBackArc wants a modifiable reference, while the callers
// still read their own arc in arcEnds afterwards.
void TRV_CGiCommonGeometry::toArcSink(AcGeCircArc3d arc) { pushBackArc(arc, traits(), m_CircArcs, regenType()); }

// The radial or chord segments of a sector or chord arc, already in world coordinates.
void TRV_CGiCommonGeometry::arcEnds(const AcGeCircArc3d& arc, AcGiArcType arcType) {
  const AcGePoint3d center = arc.center();
  const AcGePoint3d start = arc.startPoint();
  const AcGePoint3d end = arc.endPoint();
  // A sector gets its two radii and a chord its one closing line; the simple arc type gets no
  // segments.
  if (arcType == kAcGiArcSector) {
    toLineSink(center, start);
    toLineSink(center, end);
  } else if (arcType == kAcGiArcChord) {
    toLineSink(start, end);
  }
}

// ---- primitives ----

Adesk::Boolean TRV_CGiCommonGeometry::polyline(Adesk::UInt32 numVertices, const AcGePoint3d* vertexList,
                                               const AcGeVector3d*, Adesk::Int32) {
  if (!collect() || vertexList == nullptr) return Adesk::kFalse;
  // Written as i + 1 < numVertices because the count is unsigned: numVertices - 1 would wrap round
  // for an empty list. Four vertices give three segments, one or none give no segment.
  for (Adesk::UInt32 i = 0; i + 1 < numVertices; ++i)
    toLineSink(m_ModelTransform * vertexList[i], m_ModelTransform * vertexList[i + 1]);
  return Adesk::kFalse;
}

Adesk::Boolean TRV_CGiCommonGeometry::polygon(Adesk::UInt32 numVertices, const AcGePoint3d* vertexList) {
  // The open path comes first and does its own collect() test; the tests below guard just the
  // closing edge and the fill. A square thus gives three segments here and the fourth from the
  // last vertex back to the first.
  polyline(numVertices, vertexList, nullptr, -1);
  // No points, no closing segment; one point closes onto itself.
  if (!collect() || vertexList == nullptr || numVertices == 0) return Adesk::kFalse;
  toLineSink(m_ModelTransform * vertexList[numVertices - 1], m_ModelTransform * vertexList[0]);
  // A fill exists only as a created hatch, so plain capture keeps the outline alone. The vertices
  // go in untransformed because trvCreatePolygonFill applies the model transform itself.
  if (traits().fillType() == kAcGiFillAlways && numVertices > 2 && trvGetCreateAndDrawEntites(regenType()))
    trvCreatePolygonFill(numVertices, vertexList, m_ModelTransform, traits());
  return Adesk::kFalse;
}

Adesk::Boolean TRV_CGiCommonGeometry::mesh(Adesk::UInt32, Adesk::UInt32, const AcGePoint3d*, const AcGiEdgeData*,
                                           const AcGiFaceData*, const AcGiVertexData*, bool) {
  return Adesk::kTrue;
}

// A negative count (a hole in the face list) is drawn like a face; indices outside the
// vertex list are passed over.
Adesk::Boolean TRV_CGiCommonGeometry::shell(Adesk::UInt32 numVertices, const AcGePoint3d* vertexList,
                                            Adesk::UInt32 faceListSize, const Adesk::Int32* faceList,
                                            const AcGiEdgeData*, const AcGiFaceData*, const AcGiVertexData*,
                                            const resbuf*, bool) {
  // There is no collect() test here because every face goes through polyline, which makes it.
  if (vertexList == nullptr || faceList == nullptr) return Adesk::kFalse;
  std::vector<AcGePoint3d> face;
  Adesk::UInt32 pos = 0;
  // Each face is a count followed by that many vertex indices. For the list 3, 0, 1, 2, 4, 0, 2,
  // 3, 4 the first pass reads indices 0, 1, 2 and moves pos from 0 to 4, where the count of the
  // second face stands.
  while (pos < faceListSize) {
    const Adesk::Int32 count = faceList[pos];
    // A zero count ends the walk, and whatever follows it in the list is not read.
    if (count == 0) break;
    // The sign is removed in unsigned arithmetic, where even the most negative count has a defined
    // result; -4 becomes 4.
    const Adesk::UInt32 n = count < 0 ? 0u - static_cast<Adesk::UInt32>(count) : static_cast<Adesk::UInt32>(count);
    face.clear();
    Adesk::UInt32 i = 1;
    // The second condition stops at the end of the list when the count promises more indices than
    // are left; the face then keeps those already read.
    for (; i <= n && pos + i < faceListSize; ++i) {
      const Adesk::Int32 index = faceList[pos + i];
      if (index >= 0 && static_cast<Adesk::UInt32>(index) < numVertices) face.push_back(vertexList[index]);
    }
    polyline(static_cast<Adesk::UInt32>(face.size()), face.data(), nullptr, -1);
    // The loop leaves i one past the last index read, so the sum lands on the next count.
    pos += i;
  }
  return Adesk::kFalse;
}

Adesk::Boolean TRV_CGiCommonGeometry::circle(const AcGePoint3d& center, double radius, const AcGeVector3d& normal) {
  if (!collect()) return Adesk::kFalse;
  // Built without angles, the arc spans a full turn; pushBackArc recognises that in create mode
  // and makes a circle entity of it.
  AcGeCircArc3d arc(center, normal, radius);
  arc.transformBy(m_ModelTransform);
  toArcSink(arc);
  return Adesk::kFalse;
}

Adesk::Boolean TRV_CGiCommonGeometry::circle(const AcGePoint3d& first, const AcGePoint3d& second,
                                             const AcGePoint3d& third) {
  if (!collect()) return Adesk::kFalse;
  AcGeCircArc3d arc(first, second, third);
  arc.transformBy(m_ModelTransform);
  toArcSink(arc);
  return Adesk::kFalse;
}

Adesk::Boolean TRV_CGiCommonGeometry::circularArc(const AcGePoint3d& center, double radius, const AcGeVector3d& normal,
                                                  const AcGeVector3d& startVector, double sweepAngle,
                                                  AcGiArcType arcType) {
  // Written as a negated comparison so that a NaN sweep is turned away along with zero, tiny and
  // negative ones.
  if (!collect() || !(sweepAngle > GL_EPS)) return Adesk::kFalse;
  // Any vector in the arc's plane can serve as zero direction, as long as the start angle is
  // measured from the same one. If startVector lies 90 degrees from it and the sweep is 90
  // degrees, the arc runs from pi/2 to pi.
  const AcGeVector3d reference = normal.perpVector();
  const double start = reference.angleTo(startVector, normal);
  AcGeCircArc3d arc(center, normal, reference, radius, start, start + sweepAngle);
  arc.transformBy(m_ModelTransform);
  toArcSink(arc);
  arcEnds(arc, arcType);
  return Adesk::kFalse;
}

Adesk::Boolean TRV_CGiCommonGeometry::circularArc(const AcGePoint3d& start, const AcGePoint3d& point,
                                                  const AcGePoint3d& end, AcGiArcType arcType) {
  if (!collect()) return Adesk::kFalse;
  AcGeCircArc3d arc(start, point, end);
  arc.transformBy(m_ModelTransform);
  toArcSink(arc);
  arcEnds(arc, arcType);
  return Adesk::kFalse;
}

Adesk::Boolean TRV_CGiCommonGeometry::pline(const AcDbPolyline& polyline, Adesk::UInt32 fromIndex,
                                            Adesk::UInt32 numSegs) {
  if (!collect()) return Adesk::kFalse;
  // A count of zero means up to the last vertex. From index 2, a count of 3 takes segments 2, 3
  // and 4, while a count of 0 on a polyline of six vertices takes 2 to 5.
  const Adesk::UInt32 last = numSegs != 0 ? fromIndex + numSegs : polyline.numVerts();
  for (Adesk::UInt32 i = fromIndex; i < last; ++i) {
    switch (polyline.segType(i)) {
      case AcDbPolyline::kLine: {
        AcGeLineSeg3d segment;
        polyline.getLineSegAt(i, segment);
        toLineSink(m_ModelTransform * segment.startPoint(), m_ModelTransform * segment.endPoint());
        break;
      }
      case AcDbPolyline::kArc: {
        AcGeCircArc3d arc;
        polyline.getArcSegAt(i, arc);
        // Reversing keeps the shape and swaps start and end; it is done when the arc turns about
        // another normal than the polyline's.
        if (arc.normal() != polyline.normal()) arc.reverseParam();
        arc.transformBy(m_ModelTransform);
        toArcSink(arc);
        break;
      }
      // Segment types without a line or arc, such as coincident points, add nothing.
      default:
        break;
    }
  }
  return Adesk::kFalse;
}

Adesk::Boolean TRV_CGiCommonGeometry::text(const AcGePoint3d&, const AcGeVector3d&, const AcGeVector3d&, double, double,
                                           double, const char*) {
  collect();
  return Adesk::kFalse;
}

Adesk::Boolean TRV_CGiCommonGeometry::text(const AcGePoint3d& position, const AcGeVector3d& normal,
                                           const AcGeVector3d& direction, const char* message, Adesk::Int32 length,
                                           Adesk::Boolean raw, const AcGiTextStyle& textStyle) {
  if (!collect() || message == nullptr || *message == '\0') return Adesk::kFalse;
  AcGeVector3d xAxis;
  AcGeContext::gOrthoVector(normal, xAxis);
  const double angle = xAxis.angleTo(direction, normal);
  // The position gets the whole transform. The size vectors below are transformed as vectors,
  // without its translation, so adding them to p does not count the translation twice.
  const AcGePoint3d p = m_ModelTransform * position;
  m_Points3d.push_back(p);
  const AcGePoint2d e = textStyle.extents(message, Adesk::kTrue, length, raw, nullptr);
  const double c = std::cos(angle);
  const double s = std::sin(angle);
  // Turns the text size by the text angle: a size of 10 by 2 at 90 degrees gives ex = -2 and ey =
  // 10.
  const double ex = e.x * c - e.y * s;
  const double ey = e.x * s + e.y * c;
  AcGeVector3d alongX(ex, 0.0, 0.0);
  AcGeVector3d diagonal(ex, ey, 0.0);
  AcGeVector3d alongY(0.0, ey, 0.0);
  alongX.transformBy(m_ModelTransform);
  diagonal.transformBy(m_ModelTransform);
  alongY.transformBy(m_ModelTransform);
  // With p these make three corners of the rectangle that has p and p + diagonal as opposite
  // corners. pushBackText adds the fourth, p + alongY, when it captures; in create mode it makes a
  // text entity instead.
  m_Points3d.push_back(p + alongX);
  m_Points3d.push_back(p + diagonal);
  const std::size_t available = std::strlen(message);
  // A negative length means the whole string, and a longer one is cut to what is there: "ABCDE"
  // with length 3 gives "ABC". The copy also supplies the terminating zero that c_str() needs
  // after a cut.
  const std::string shown(message, length < 0 ? available : std::min(available, static_cast<std::size_t>(length)));
  pushBackText(p, alongY, traits(), m_Points3d, regenType(), normal, direction, shown.c_str(), textStyle);
  return Adesk::kFalse;
}

Adesk::Boolean TRV_CGiCommonGeometry::xline(const AcGePoint3d&, const AcGePoint3d&) { return Adesk::kTrue; }
Adesk::Boolean TRV_CGiCommonGeometry::ray(const AcGePoint3d&, const AcGePoint3d&) { return Adesk::kTrue; }

// A nested drawable is not broken down into lines and arcs: pushBackDrawable clones it in create
// mode and otherwise does nothing with it.
Adesk::Boolean TRV_CGiCommonGeometry::draw(AcGiDrawable* drawable) {
  if (collect()) pushBackDrawable(drawable, regenType(), m_ModelTransform);
  return Adesk::kTrue;
}

Adesk::Boolean TRV_CGiCommonGeometry::pushClipBoundary(AcGiClipBoundary*) { return Adesk::kTrue; }
void TRV_CGiCommonGeometry::popClipBoundary() {}

Adesk::Boolean TRV_CGiCommonGeometry::worldLine(const AcGePoint3d points[2]) {
  return polyline(2, points, nullptr, -1);
}

void TRV_CGiCommonGeometry::setExtents(AcGePoint3d*) {}
