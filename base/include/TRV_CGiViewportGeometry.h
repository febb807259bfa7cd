#pragma once
// The viewport geometry of a viewport capture: the common primitives go to the collector,
// the eye and device coordinate primitives collect nothing.
#include "AcGiGeometry.h"
#include "TRV_CGiCommonGeometry.h"
#include "trv_base_api.h"

class TRV_CGiViewportDraw;

class TRV_BASE_API TRV_CGiViewportGeometry : public AcGiViewportGeometry {
 public:
  HOST_RX_DECLARE_MEMBERS(TRV_CGiViewportGeometry);

  TRV_CGiViewportGeometry(const TRV_CGiViewportDraw* owner, int collect);
  ~TRV_CGiViewportGeometry() override;
  TRV_CGiViewportGeometry(const TRV_CGiViewportGeometry&) = delete;
  TRV_CGiViewportGeometry& operator=(const TRV_CGiViewportGeometry&) = delete;

  void getModelToWorldTransform(AcGeMatrix3d& xform) const override;
  void getWorldToModelTransform(AcGeMatrix3d& xform) const override;
  Adesk::Boolean pushModelTransform(const AcGeMatrix3d& xform) override;
  Adesk::Boolean pushModelTransform(const AcGeVector3d& normal) override;
  Adesk::Boolean popModelTransform() override;
  Adesk::Boolean circle(const AcGePoint3d& first, const AcGePoint3d& second, const AcGePoint3d& third) const override;
  Adesk::Boolean circle(const AcGePoint3d& center, double radius, const AcGeVector3d& normal) const override;
  Adesk::Boolean circularArc(const AcGePoint3d& start, const AcGePoint3d& point, const AcGePoint3d& end,
                             AcGiArcType arcType = kAcGiArcSimple) const override;
  Adesk::Boolean circularArc(const AcGePoint3d& center, double radius, const AcGeVector3d& normal,
                             const AcGeVector3d& startVector, double sweepAngle,
                             AcGiArcType arcType = kAcGiArcSimple) const override;
  Adesk::Boolean polyline(Adesk::UInt32 numVertices, const AcGePoint3d* vertexList,
                          const AcGeVector3d* normal = nullptr, Adesk::Int32 baseSubEntMarker = -1) const override;
  Adesk::Boolean polygon(Adesk::UInt32 numVertices, const AcGePoint3d* vertexList) const override;
  Adesk::Boolean mesh(Adesk::UInt32 rows, Adesk::UInt32 columns, const AcGePoint3d* vertexList,
                      const AcGiEdgeData* edgeData = nullptr, const AcGiFaceData* faceData = nullptr,
                      const AcGiVertexData* vertexData = nullptr, bool autoGenerateNormals = true) const override;
  Adesk::Boolean shell(Adesk::UInt32 numVertices, const AcGePoint3d* vertexList, Adesk::UInt32 faceListSize,
                       const Adesk::Int32* faceList, const AcGiEdgeData* edgeData = nullptr,
                       const AcGiFaceData* faceData = nullptr, const AcGiVertexData* vertexData = nullptr,
                       const resbuf* resbufs = nullptr, bool autoGenerateNormals = true) const override;
  Adesk::Boolean text(const AcGePoint3d& position, const AcGeVector3d& normal, const AcGeVector3d& direction,
                      const char* message, Adesk::Int32 length, Adesk::Boolean raw,
                      const AcGiTextStyle& textStyle) const override;
  Adesk::Boolean text(const AcGePoint3d& position, const AcGeVector3d& normal, const AcGeVector3d& direction,
                      double height, double width, double oblique, const char* message) const override;
  Adesk::Boolean xline(const AcGePoint3d& first, const AcGePoint3d& second) const override;
  Adesk::Boolean ray(const AcGePoint3d& basePoint, const AcGePoint3d& throughPoint) const override;
  Adesk::Boolean pline(const AcDbPolyline& polyline, Adesk::UInt32 fromIndex = 0,
                       Adesk::UInt32 numSegs = 0) const override;
  Adesk::Boolean draw(AcGiDrawable* drawable) const override;
  Adesk::Boolean pushClipBoundary(AcGiClipBoundary* boundary) override;
  void popClipBoundary() override;
  Adesk::Boolean worldLine(const AcGePoint3d points[2]) override;

  Adesk::Boolean polylineEye(Adesk::UInt32, const AcGePoint3d*) const override { return Adesk::kTrue; }
  Adesk::Boolean polygonEye(Adesk::UInt32, const AcGePoint3d*) const override { return Adesk::kTrue; }
  Adesk::Boolean polylineDc(Adesk::UInt32, const AcGePoint3d*) const override { return Adesk::kTrue; }
  Adesk::Boolean polygonDc(Adesk::UInt32, const AcGePoint3d*) const override { return Adesk::kTrue; }
  Adesk::Boolean rasterImageDc(const AcGePoint3d&, const AcGeVector3d&, const AcGeVector3d&, const AcGeMatrix2d&,
                               AcDbObjectId, Adesk::UInt32, Adesk::UInt32) const override {
    return Adesk::kTrue;
  }
  Adesk::Boolean ownerDrawDc(Adesk::Int32, Adesk::Int32, Adesk::Int32, Adesk::Int32, Adesk::Int32,
                             const AcGiOwnerDraw*) const override {
    return Adesk::kTrue;
  }
  // The viewport geometry of the host has no extents call; this one does nothing.
  virtual void setExtents(AcGePoint3d* newExtents) const;

  std::vector<AcGeCircArc3d>& getCircArcs() { return m_Geometry.getCircArcs(); }
  std::vector<AcGeLineSeg3d>& getLineSegs() { return m_Geometry.getLineSegs(); }
  std::vector<AcGePoint3d>& getPoints3d() { return m_Geometry.getPoints3d(); }
  bool collect() const { return m_Geometry.collect(); }

 private:
  mutable TRV_CGiCommonGeometry m_Geometry;
};
