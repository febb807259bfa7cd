/*
 * Drawing code calls virtual primitives on the host's geometry type, and the overrides here pass
 * those calls, arguments unchanged, to one held collector and hand back its result. Model
 * transforms pushed here are stored in that collector and act on the primitives that follow, so
 * the order of pushes, primitives and pops matters. Once the entity has drawn, the collected arcs,
 * segments and points are read back through the accessors. This layer holds no drawing state
 * besides the collector.
 */
#pragma once
// The part the world and the viewport geometry share: every common primitive of the host's
// geometry goes to one collector. The two classes derive from this template over their own
// host base, so each keeps its base, its class and its own extra primitives.
#include <vector>

#include "AcGiGeometry.h"
#include "TRV_CGiCommonGeometry.h"

// HostGeometry must be default-constructible and declare these virtuals with matching signatures
// and constness: the override keyword turns a mismatch into a compile error instead of a primitive
// that silently bypasses the collector.
template <class HostGeometry>
class TRV_CGiCollectingGeometry : public HostGeometry {
 public:
  // The collector refers back to the draw that owns it, so a copy would go on reading the traits
  // and markers of the source's draw.
  TRV_CGiCollectingGeometry(const TRV_CGiCollectingGeometry&) = delete;
  TRV_CGiCollectingGeometry& operator=(const TRV_CGiCollectingGeometry&) = delete;

  // The collector does not write to xform here, so the caller must initialise the matrix before
  // asking.
  void getModelToWorldTransform(AcGeMatrix3d& xform) const override { m_Geometry.getModelToWorldTransform(xform); }
  void getWorldToModelTransform(AcGeMatrix3d& xform) const override { m_Geometry.getWorldToModelTransform(xform); }
  // Not const, unlike most primitives, since the host declares it as a change of state. Each push
  // needs its own pop, or later primitives are collected under a leftover transform.
  Adesk::Boolean pushModelTransform(const AcGeMatrix3d& xform) override { return m_Geometry.pushModelTransform(xform); }
  Adesk::Boolean pushModelTransform(const AcGeVector3d& normal) override {
    return m_Geometry.pushModelTransform(normal);
  }
  Adesk::Boolean popModelTransform() override { return m_Geometry.popModelTransform(); }
  Adesk::Boolean circle(const AcGePoint3d& first, const AcGePoint3d& second,
                        const AcGePoint3d& third) const override {
    return m_Geometry.circle(first, second, third);
  }
  Adesk::Boolean circle(const AcGePoint3d& center, double radius, const AcGeVector3d& normal) const override {
    return m_Geometry.circle(center, radius, normal);
  }
  // The collector declares no default arguments, so the arc type is passed on explicitly. Defaults
  // follow the static type of the call: a call through the host's base uses the base's default,
  // not this one.
  Adesk::Boolean circularArc(const AcGePoint3d& start, const AcGePoint3d& point, const AcGePoint3d& end,
                             AcGiArcType arcType = kAcGiArcSimple) const override {
    return m_Geometry.circularArc(start, point, end, arcType);
  }
  Adesk::Boolean circularArc(const AcGePoint3d& center, double radius, const AcGeVector3d& normal,
                             const AcGeVector3d& startVector, double sweepAngle,
                             AcGiArcType arcType = kAcGiArcSimple) const override {
    return m_Geometry.circularArc(center, radius, normal, startVector, sweepAngle, arcType);
  }
  Adesk::Boolean polyline(Adesk::UInt32 numVertices, const AcGePoint3d* vertexList,
                          const AcGeVector3d* normal = nullptr,
                          Adesk::Int32 baseSubEntMarker = -1) const override {
    return m_Geometry.polyline(numVertices, vertexList, normal, baseSubEntMarker);
  }
  Adesk::Boolean polygon(Adesk::UInt32 numVertices, const AcGePoint3d* vertexList) const override {
    return m_Geometry.polygon(numVertices, vertexList);
  }
  Adesk::Boolean mesh(Adesk::UInt32 rows, Adesk::UInt32 columns, const AcGePoint3d* vertexList,
                      const AcGiEdgeData* edgeData = nullptr, const AcGiFaceData* faceData = nullptr,
                      const AcGiVertexData* vertexData = nullptr, bool autoGenerateNormals = true) const override {
    return m_Geometry.mesh(rows, columns, vertexList, edgeData, faceData, vertexData, autoGenerateNormals);
  }
  // faceListSize counts the entries of faceList, not the faces: one quad given as 4, 0, 1, 2, 3
  // has a size of 5.
  Adesk::Boolean shell(Adesk::UInt32 numVertices, const AcGePoint3d* vertexList, Adesk::UInt32 faceListSize,
                       const Adesk::Int32* faceList, const AcGiEdgeData* edgeData = nullptr,
                       const AcGiFaceData* faceData = nullptr, const AcGiVertexData* vertexData = nullptr,
                       const resbuf* resbufs = nullptr, bool autoGenerateNormals = true) const override {
    return m_Geometry.shell(numVertices, vertexList, faceListSize, faceList, edgeData, faceData, vertexData,
                            resbufs, autoGenerateNormals);
  }
  // This overload leaves the corners of the text's box in the capture, while the one taking
  // height, width and oblique leaves nothing, so the overload an entity picks decides whether its
  // text is captured.
  Adesk::Boolean text(const AcGePoint3d& position, const AcGeVector3d& normal, const AcGeVector3d& direction,
                      const char* message, Adesk::Int32 length, Adesk::Boolean raw,
                      const AcGiTextStyle& textStyle) const override {
    return m_Geometry.text(position, normal, direction, message, length, raw, textStyle);
  }
  Adesk::Boolean text(const AcGePoint3d& position, const AcGeVector3d& normal, const AcGeVector3d& direction,
                      double height, double width, double oblique, const char* message) const override {
    return m_Geometry.text(position, normal, direction, height, width, oblique, message);
  }
  Adesk::Boolean xline(const AcGePoint3d& first, const AcGePoint3d& second) const override {
    return m_Geometry.xline(first, second);
  }
  Adesk::Boolean ray(const AcGePoint3d& basePoint, const AcGePoint3d& throughPoint) const override {
    return m_Geometry.ray(basePoint, throughPoint);
  }
  Adesk::Boolean pline(const AcDbPolyline& polyline, Adesk::UInt32 fromIndex = 0,
                       Adesk::UInt32 numSegs = 0) const override {
    return m_Geometry.pline(polyline, fromIndex, numSegs);
  }
  Adesk::Boolean draw(AcGiDrawable* drawable) const override { return m_Geometry.draw(drawable); }
  Adesk::Boolean pushClipBoundary(AcGiClipBoundary* boundary) override {
    return m_Geometry.pushClipBoundary(boundary);
  }
  void popClipBoundary() override { m_Geometry.popClipBoundary(); }
  // The array parameter is really a pointer, so the compiler does not check that two points are
  // given.
  Adesk::Boolean worldLine(const AcGePoint3d points[2]) override { return m_Geometry.worldLine(points); }

  // These accessors return the collector's own vectors, not copies: a caller may empty or alter
  // them, and the references are valid only while this object lives. Nothing in this class clears
  // them between primitives.
  std::vector<AcGeCircArc3d>& getCircArcs() { return m_Geometry.getCircArcs(); }
  std::vector<AcGeLineSeg3d>& getLineSegs() { return m_Geometry.getLineSegs(); }
  std::vector<AcGePoint3d>& getPoints3d() { return m_Geometry.getPoints3d(); }
  // The answer can change in the middle of a draw, as it follows the entity's current marker. With
  // 5 as the marker to draw, it is true after the entity sets 5 and false after it sets 6,
  // provided the collect flag is set.
  bool collect() const { return m_Geometry.collect(); }

 protected:
  // Exactly one of the draws is given: the one that owns the geometry.
  TRV_CGiCollectingGeometry(const TRV_CGiWorldDraw* worldDraw, const TRV_CGiViewportDraw* viewportDraw, int collect)
      : m_Geometry(worldDraw, viewportDraw, collect) {}
  // Protected, so that objects are destroyed through the derived class or the host base; override
  // requires the host's destructor to be virtual.
  ~TRV_CGiCollectingGeometry() override = default;

  // The host's primitives are const; collecting changes only the collector.
  mutable TRV_CGiCommonGeometry m_Geometry;
};
