#pragma once
// The collector both capture contexts forward their primitives to: it turns each primitive
// into line segments, circular arcs and points in world coordinates and hands them to the
// capture sinks (trv_createmode.h), which collect them or, in the creation mode, create
// host entities from them.
#include <deque>
#include <vector>

#include "AcGeCircArc3d.h"
#include "AcGeLineSeg3d.h"
#include "AcGeMatrix3d.h"
#include "AcGePoint3d.h"
#include "AcGeVector3d.h"
#include "AcGi.h"
#include "trv_base_api.h"

class AcDbPolyline;
class AcGiDrawable;
class AcGiTextStyle;
class TRV_CGiSubEntityTraits;
class TRV_CGiViewportDraw;
class TRV_CGiWorldDraw;
struct resbuf;

class TRV_BASE_API TRV_CGiCommonGeometry {
 public:
  // Exactly one of the draws is given: the one that owns this collector. Its traits, regen
  // type and marker to draw are read when a primitive comes, not here (the owner builds
  // its state after its geometry).
  TRV_CGiCommonGeometry(const TRV_CGiWorldDraw* worldDraw, const TRV_CGiViewportDraw* viewportDraw, int collect);
  TRV_CGiCommonGeometry(const TRV_CGiCommonGeometry&) = delete;
  TRV_CGiCommonGeometry& operator=(const TRV_CGiCommonGeometry&) = delete;

  // Both leave the caller's matrix as it is.
  void getModelToWorldTransform(AcGeMatrix3d& xform) const;
  void getWorldToModelTransform(AcGeMatrix3d& xform) const;
  Adesk::Boolean pushModelTransform(const AcGeVector3d& normal);
  Adesk::Boolean pushModelTransform(const AcGeMatrix3d& xform);
  // A pop on an empty stack leaves it empty and the transform the identity.
  Adesk::Boolean popModelTransform();

  Adesk::Boolean circle(const AcGePoint3d& center, double radius, const AcGeVector3d& normal);
  // The arc from the first through the second to the third point (not the full circle).
  Adesk::Boolean circle(const AcGePoint3d& first, const AcGePoint3d& second, const AcGePoint3d& third);
  // Sweeps of GL_EPS or less collect nothing.
  Adesk::Boolean circularArc(const AcGePoint3d& center, double radius, const AcGeVector3d& normal,
                             const AcGeVector3d& startVector, double sweepAngle, AcGiArcType arcType);
  Adesk::Boolean circularArc(const AcGePoint3d& start, const AcGePoint3d& point, const AcGePoint3d& end,
                             AcGiArcType arcType);
  Adesk::Boolean polyline(Adesk::UInt32 numVertices, const AcGePoint3d* vertexList, const AcGeVector3d* normal,
                          Adesk::Int32 baseSubEntMarker);
  // The outline with its closing segment; a solid fill in the creation mode.
  Adesk::Boolean polygon(Adesk::UInt32 numVertices, const AcGePoint3d* vertexList);
  Adesk::Boolean mesh(Adesk::UInt32 rows, Adesk::UInt32 columns, const AcGePoint3d* vertexList,
                      const AcGiEdgeData* edgeData, const AcGiFaceData* faceData, const AcGiVertexData* vertexData,
                      bool autoGenerateNormals);
  // Each face as a polyline through its vertices.
  Adesk::Boolean shell(Adesk::UInt32 numVertices, const AcGePoint3d* vertexList, Adesk::UInt32 faceListSize,
                       const Adesk::Int32* faceList, const AcGiEdgeData* edgeData, const AcGiFaceData* faceData,
                       const AcGiVertexData* vertexData, const resbuf* resbufs, bool autoGenerateNormals);
  // Collects nothing.
  Adesk::Boolean text(const AcGePoint3d& position, const AcGeVector3d& normal, const AcGeVector3d& direction,
                      double height, double width, double oblique, const char* message);
  // The four corners of the text's box.
  Adesk::Boolean text(const AcGePoint3d& position, const AcGeVector3d& normal, const AcGeVector3d& direction,
                      const char* message, Adesk::Int32 length, Adesk::Boolean raw, const AcGiTextStyle& textStyle);
  Adesk::Boolean xline(const AcGePoint3d& first, const AcGePoint3d& second);
  Adesk::Boolean ray(const AcGePoint3d& basePoint, const AcGePoint3d& throughPoint);
  Adesk::Boolean pline(const AcDbPolyline& polyline, Adesk::UInt32 fromIndex, Adesk::UInt32 numSegs);
  // The drawable goes to the drawable sink; its own geometry is not drawn into the capture.
  Adesk::Boolean draw(AcGiDrawable* drawable);
  Adesk::Boolean pushClipBoundary(AcGiClipBoundary* boundary);
  void popClipBoundary();
  Adesk::Boolean worldLine(const AcGePoint3d points[2]);
  void setExtents(AcGePoint3d* newExtents);

  // True when the collect flag is set and the entity's current selection marker is the one
  // to draw (or every marker is drawn).
  bool collect() const;
  std::vector<AcGeCircArc3d>& getCircArcs() { return m_CircArcs; }
  std::vector<AcGeLineSeg3d>& getLineSegs() { return m_LineSegs; }
  std::vector<AcGePoint3d>& getPoints3d() { return m_Points3d; }

 private:
  TRV_CGiSubEntityTraits& traits() const;
  AcGiRegenType regenType() const;
  Adesk::Int32 markerToDraw() const;
  void toLineSink(const AcGePoint3d& start, const AcGePoint3d& end);
  void toArcSink(AcGeCircArc3d arc);
  void arcEnds(const AcGeCircArc3d& arc, AcGiArcType arcType);

  std::vector<AcGeCircArc3d> m_CircArcs;
  std::vector<AcGeLineSeg3d> m_LineSegs;
  std::vector<AcGePoint3d> m_Points3d;
  const TRV_CGiWorldDraw* m_pWorldDraw;
  const TRV_CGiViewportDraw* m_pViewportDraw;
  int m_Collect;
  AcGeMatrix3d m_ModelTransform;
  std::deque<AcGeMatrix3d> m_Stack;
};
