#pragma once
#include "AcDbObjectId.h"
#include "AcGeMatrix2d.h"
#include "AcGeMatrix3d.h"
#include "AcGePoint2d.h"
#include "AcGePoint3d.h"
#include "AcGeVector3d.h"
#include "AcGi.h"
#include "AcRxObject.h"

class AcDbPolyline;
class AcGiDrawable;
class AcGiTextStyle;
struct resbuf;

// The primitives every draw context offers. Coordinates are in model coordinates: each
// primitive is transformed by the product of the pushed model transforms. A true answer
// from a primitive asks the caller to stop drawing.
class HOST_API AcGiGeometry : public AcRxObject {
 public:
  HOST_RX_DECLARE_MEMBERS(AcGiGeometry);
  ~AcGiGeometry() override;

  virtual void getModelToWorldTransform(AcGeMatrix3d& xform) const = 0;
  virtual void getWorldToModelTransform(AcGeMatrix3d& xform) const = 0;
  // Matrix form: later primitives are transformed by the current transform times xform.
  virtual Adesk::Boolean pushModelTransform(const AcGeMatrix3d& xform) = 0;
  // Normal form: the object coordinate system of the normal (arbitrary-axis rule).
  virtual Adesk::Boolean pushModelTransform(const AcGeVector3d& normal) = 0;
  virtual Adesk::Boolean popModelTransform() = 0;

  virtual Adesk::Boolean circle(const AcGePoint3d& center, double radius, const AcGeVector3d& normal) const = 0;
  virtual Adesk::Boolean circle(const AcGePoint3d& first, const AcGePoint3d& second,
                                const AcGePoint3d& third) const = 0;
  // Counter-clockwise about the normal from startVector through sweepAngle.
  virtual Adesk::Boolean circularArc(const AcGePoint3d& center, double radius, const AcGeVector3d& normal,
                                     const AcGeVector3d& startVector, double sweepAngle,
                                     AcGiArcType arcType = kAcGiArcSimple) const = 0;
  virtual Adesk::Boolean circularArc(const AcGePoint3d& start, const AcGePoint3d& point, const AcGePoint3d& end,
                                     AcGiArcType arcType = kAcGiArcSimple) const = 0;
  // baseSubEntMarker -1 means no marker.
  virtual Adesk::Boolean polyline(Adesk::UInt32 numVertices, const AcGePoint3d* vertexList,
                                  const AcGeVector3d* normal = nullptr,
                                  Adesk::Int32 baseSubEntMarker = -1) const = 0;
  // Filled when the traits' fill type is kAcGiFillAlways.
  virtual Adesk::Boolean polygon(Adesk::UInt32 numVertices, const AcGePoint3d* vertexList) const = 0;
  virtual Adesk::Boolean mesh(Adesk::UInt32 rows, Adesk::UInt32 columns, const AcGePoint3d* vertexList,
                              const AcGiEdgeData* edgeData = nullptr, const AcGiFaceData* faceData = nullptr,
                              const AcGiVertexData* vertexData = nullptr,
                              bool autoGenerateNormals = true) const = 0;
  // faceList: for each face its vertex count followed by the vertex indices.
  virtual Adesk::Boolean shell(Adesk::UInt32 numVertices, const AcGePoint3d* vertexList,
                               Adesk::UInt32 faceListSize, const Adesk::Int32* faceList,
                               const AcGiEdgeData* edgeData = nullptr, const AcGiFaceData* faceData = nullptr,
                               const AcGiVertexData* vertexData = nullptr, const resbuf* resbufs = nullptr,
                               bool autoGenerateNormals = true) const = 0;
  // An empty message with zero normal and direction is accepted (it only makes a style current).
  virtual Adesk::Boolean text(const AcGePoint3d& position, const AcGeVector3d& normal,
                              const AcGeVector3d& direction, double height, double width, double oblique,
                              const char* message) const = 0;
  // length -1 means the whole string.
  virtual Adesk::Boolean text(const AcGePoint3d& position, const AcGeVector3d& normal,
                              const AcGeVector3d& direction, const char* message, Adesk::Int32 length,
                              Adesk::Boolean raw, const AcGiTextStyle& textStyle) const = 0;
  virtual Adesk::Boolean xline(const AcGePoint3d& first, const AcGePoint3d& second) const = 0;
  virtual Adesk::Boolean ray(const AcGePoint3d& basePoint, const AcGePoint3d& throughPoint) const = 0;
  // numSegs 0 means every segment from fromIndex on.
  virtual Adesk::Boolean pline(const AcDbPolyline& polyline, Adesk::UInt32 fromIndex = 0,
                               Adesk::UInt32 numSegs = 0) const = 0;
  virtual Adesk::Boolean draw(AcGiDrawable* drawable) const = 0;
  virtual Adesk::Boolean pushClipBoundary(AcGiClipBoundary* boundary) = 0;
  virtual void popClipBoundary() = 0;
  virtual Adesk::Boolean worldLine(const AcGePoint3d points[2]) = 0;
};

class HOST_API AcGiWorldGeometry : public AcGiGeometry {
 public:
  HOST_RX_DECLARE_MEMBERS(AcGiWorldGeometry);
  ~AcGiWorldGeometry() override;

  // Lets a drawable state its extents instead of having them computed from its primitives.
  virtual void setExtents(AcGePoint3d* newExtents) const = 0;
};

// The viewport-only primitives take eye coordinates (Eye) or device coordinates of the
// viewport (Dc).
class HOST_API AcGiViewportGeometry : public AcGiGeometry {
 public:
  HOST_RX_DECLARE_MEMBERS(AcGiViewportGeometry);
  ~AcGiViewportGeometry() override;

  virtual Adesk::Boolean polylineEye(Adesk::UInt32 numVertices, const AcGePoint3d* vertexList) const = 0;
  virtual Adesk::Boolean polygonEye(Adesk::UInt32 numVertices, const AcGePoint3d* vertexList) const = 0;
  virtual Adesk::Boolean polylineDc(Adesk::UInt32 numVertices, const AcGePoint3d* vertexList) const = 0;
  virtual Adesk::Boolean polygonDc(Adesk::UInt32 numVertices, const AcGePoint3d* vertexList) const = 0;
  // A raster image placed by its origin and pixel vectors; the host passes it on, it draws no pixels.
  virtual Adesk::Boolean rasterImageDc(const AcGePoint3d& origin, const AcGeVector3d& u, const AcGeVector3d& v,
                                       const AcGeMatrix2d& pixelToDc, AcDbObjectId entityId,
                                       Adesk::UInt32 imageWidth, Adesk::UInt32 imageHeight) const = 0;
  virtual Adesk::Boolean ownerDrawDc(Adesk::Int32 viewportNumber, Adesk::Int32 left, Adesk::Int32 top,
                                     Adesk::Int32 right, Adesk::Int32 bottom,
                                     const AcGiOwnerDraw* ownerDraw) const = 0;
};
