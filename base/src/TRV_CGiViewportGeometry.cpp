/*
 * Forwards viewport drawing calls to m_Geometry, a member object that does the actual work. The
 * constructor gives it the owner and the collect value, and from then on each method passes its
 * arguments through unchanged and hands back whatever status m_Geometry returns. No argument is
 * checked or converted on the way. Model transforms and clip boundaries are the state that calls
 * share: what is pushed stays in force for later drawing calls until the matching pop.
 */
#include "TRV_CGiViewportGeometry.h"

#include "AcRxClass.h"
#include "TRV_CGiViewportDraw.h"

HOST_RX_DEFINE_MEMBERS(TRV_CGiViewportGeometry);
HOST_RX_DEFINE_RXINIT_NAME_ONLY(TRV_CGiViewportGeometry, AcGiViewportGeometry)

TRV_CGiViewportGeometry::TRV_CGiViewportGeometry(const TRV_CGiViewportDraw* owner, int collect)
    : m_Geometry(nullptr, owner, collect) {}

// m_Geometry is held by value and is destroyed with this object. The owner given to the
// constructor is a plain pointer that this class does not delete.
TRV_CGiViewportGeometry::~TRV_CGiViewportGeometry() = default;

// The answer comes from the same m_Geometry that receives the pushes, so it has to be asked for
// again after a push or pop.
void TRV_CGiViewportGeometry::getModelToWorldTransform(AcGeMatrix3d& xform) const {
  m_Geometry.getModelToWorldTransform(xform);
}
void TRV_CGiViewportGeometry::getWorldToModelTransform(AcGeMatrix3d& xform) const {
  m_Geometry.getWorldToModelTransform(xform);
}
// Balance each push with one popModelTransform, or later geometry is drawn in the wrong place.
Adesk::Boolean TRV_CGiViewportGeometry::pushModelTransform(const AcGeMatrix3d& xform) {
  return m_Geometry.pushModelTransform(xform);
}
// The normal defines the transform here, but it is undone by the same popModelTransform as the
// matrix form.
Adesk::Boolean TRV_CGiViewportGeometry::pushModelTransform(const AcGeVector3d& normal) {
  return m_Geometry.pushModelTransform(normal);
}
Adesk::Boolean TRV_CGiViewportGeometry::popModelTransform() { return m_Geometry.popModelTransform(); }

// Three points on the circumference define the circle, so they must be distinct and not on one
// line; no test is made here.
Adesk::Boolean TRV_CGiViewportGeometry::circle(const AcGePoint3d& first, const AcGePoint3d& second,
                                               const AcGePoint3d& third) const {
  return m_Geometry.circle(first, second, third);
}

Adesk::Boolean TRV_CGiViewportGeometry::circle(const AcGePoint3d& center, double radius,
                                               const AcGeVector3d& normal) const {
  return m_Geometry.circle(center, radius, normal);
}

// Order matters: the arc runs from start through point to end.
Adesk::Boolean TRV_CGiViewportGeometry::circularArc(const AcGePoint3d& start, const AcGePoint3d& point,
                                                    const AcGePoint3d& end, AcGiArcType arcType) const {
  return m_Geometry.circularArc(start, point, end, arcType);
}

// The sweep is in radians, measured from startVector about normal; a quarter circle is about
// 1.5708.
Adesk::Boolean TRV_CGiViewportGeometry::circularArc(const AcGePoint3d& center, double radius,
                                                    const AcGeVector3d& normal, const AcGeVector3d& startVector,
                                                    double sweepAngle, AcGiArcType arcType) const {
  return m_Geometry.circularArc(center, radius, normal, startVector, sweepAngle, arcType);
}

// Just the pointer and the count are passed on, so vertexList must hold at least numVertices
// points.
Adesk::Boolean TRV_CGiViewportGeometry::polyline(Adesk::UInt32 numVertices, const AcGePoint3d* vertexList,
                                                 const AcGeVector3d* normal, Adesk::Int32 baseSubEntMarker) const {
  return m_Geometry.polyline(numVertices, vertexList, normal, baseSubEntMarker);
}

// The outline closes itself, so a rectangle takes 4 vertices, not 5.
Adesk::Boolean TRV_CGiViewportGeometry::polygon(Adesk::UInt32 numVertices, const AcGePoint3d* vertexList) const {
  return m_Geometry.polygon(numVertices, vertexList);
}

// Rows and columns count vertices, not faces: 3 by 4 needs 12 points and gives 6 faces and 17
// edges, which sizes the arrays inside the optional data.
Adesk::Boolean TRV_CGiViewportGeometry::mesh(Adesk::UInt32 rows, Adesk::UInt32 columns, const AcGePoint3d* vertexList,
                                             const AcGiEdgeData* edgeData, const AcGiFaceData* faceData,
                                             const AcGiVertexData* vertexData, bool autoGenerateNormals) const {
  return m_Geometry.mesh(rows, columns, vertexList, edgeData, faceData, vertexData, autoGenerateNormals);
}

// faceListSize is the number of integers in faceList, not of faces. Each face is a vertex count
// followed by its indices, so the single triangle 3, 0, 1, 2 has size 4.
Adesk::Boolean TRV_CGiViewportGeometry::shell(Adesk::UInt32 numVertices, const AcGePoint3d* vertexList,
                                              Adesk::UInt32 faceListSize, const Adesk::Int32* faceList,
                                              const AcGiEdgeData* edgeData, const AcGiFaceData* faceData,
                                              const AcGiVertexData* vertexData, const resbuf* resbufs,
                                              bool autoGenerateNormals) const {
  return m_Geometry.shell(numVertices, vertexList, faceListSize, faceList, edgeData, faceData, vertexData, resbufs,
                          autoGenerateNormals);
}

Adesk::Boolean TRV_CGiViewportGeometry::text(const AcGePoint3d& position, const AcGeVector3d& normal,
                                             const AcGeVector3d& direction, const char* message, Adesk::Int32 length,
                                             Adesk::Boolean raw, const AcGiTextStyle& textStyle) const {
  return m_Geometry.text(position, normal, direction, message, length, raw, textStyle);
}

// There is no length argument in this form, so message must end in a null character.
Adesk::Boolean TRV_CGiViewportGeometry::text(const AcGePoint3d& position, const AcGeVector3d& normal,
                                             const AcGeVector3d& direction, double height, double width, double oblique,
                                             const char* message) const {
  return m_Geometry.text(position, normal, direction, height, width, oblique, message);
}

Adesk::Boolean TRV_CGiViewportGeometry::xline(const AcGePoint3d& first, const AcGePoint3d& second) const {
  return m_Geometry.xline(first, second);
}

Adesk::Boolean TRV_CGiViewportGeometry::ray(const AcGePoint3d& basePoint, const AcGePoint3d& throughPoint) const {
  return m_Geometry.ray(basePoint, throughPoint);
}

Adesk::Boolean TRV_CGiViewportGeometry::pline(const AcDbPolyline& polyline, Adesk::UInt32 fromIndex,
                                              Adesk::UInt32 numSegs) const {
  return m_Geometry.pline(polyline, fromIndex, numSegs);
}

Adesk::Boolean TRV_CGiViewportGeometry::draw(AcGiDrawable* drawable) const { return m_Geometry.draw(drawable); }
Adesk::Boolean TRV_CGiViewportGeometry::pushClipBoundary(AcGiClipBoundary* boundary) {
  return m_Geometry.pushClipBoundary(boundary);
}
// Returns nothing, so unlike popModelTransform it gives the caller no sign of an unmatched pop.
void TRV_CGiViewportGeometry::popClipBoundary() { m_Geometry.popClipBoundary(); }
// The [2] is not enforced by the language; the parameter is a pointer and must lead to two points,
// given in world coordinates.
Adesk::Boolean TRV_CGiViewportGeometry::worldLine(const AcGePoint3d points[2]) { return m_Geometry.worldLine(points); }
void TRV_CGiViewportGeometry::setExtents(AcGePoint3d* newExtents) const { m_Geometry.setExtents(newExtents); }
