#pragma once
#include <vector>

#include "AcDbEntity.h"
#include "AcGeArrays.h"
#include "AcGePoint2d.h"

class AcGeCircArc3d;
class AcGeLineSeg3d;

// The lightweight polyline: vertices in its own plane (the object coordinate system of its
// normal, at its elevation), each with the bulge of the segment it starts and that segment's
// start and end widths. The curve parameter at vertex i is i; a closed polyline has one more
// segment, from the last vertex back to the first.
class HOST_API AcDbPolyline : public AcDbCurve {
 public:
  HOST_RX_DECLARE_MEMBERS(AcDbPolyline);

  enum SegType { kLine, kArc, kCoincident, kPoint, kEmpty };

  AcDbPolyline();
  explicit AcDbPolyline(unsigned int reserve);
  ~AcDbPolyline() override;

  // Records (layouts in HostDxfCommon.h).
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

  // viewportDraw draws the outline; worldDraw answers false so that it runs, except for
  // proxy graphics (regen type 6), where worldDraw draws the outline and answers true.
  Adesk::Boolean worldDraw(AcGiWorldDraw* wd) override;
  void viewportDraw(AcGiViewportDraw* vd) override;

  // reuse true keeps the first newSize vertices; false removes all of them. Normal,
  // elevation, closed flag and the other settings stay.
  Acad::ErrorStatus reset(Adesk::Boolean reuse, unsigned int newSize);

  unsigned int numVerts() const { return static_cast<unsigned int>(m_vertices.size()); }
  // Widths below zero mean none: the segment takes the constant width. eInvalidInput for
  // an index beyond numVerts().
  Acad::ErrorStatus addVertexAt(unsigned int index, const AcGePoint2d& point, double bulge = 0.0,
                                double startWidth = -1.0, double endWidth = -1.0);
  Acad::ErrorStatus removeVertexAt(unsigned int index);
  Acad::ErrorStatus setPointAt(unsigned int index, const AcGePoint2d& point);
  // The vertex in world coordinates.
  Acad::ErrorStatus getPointAt(unsigned int index, AcGePoint3d& point) const;
  // The vertex in the polyline's own plane.
  Acad::ErrorStatus getPointAt(unsigned int index, AcGePoint2d& point) const;
  Acad::ErrorStatus getBulgeAt(unsigned int index, double& bulge) const;
  Acad::ErrorStatus setBulgeAt(unsigned int index, double bulge);
  // A width that was never set answers the constant width.
  Acad::ErrorStatus getWidthsAt(unsigned int index, double& startWidth, double& endWidth) const;
  Acad::ErrorStatus setWidthsAt(unsigned int index, double startWidth, double endWidth);

  // Segment i starts at vertex i. kPoint for the vertex of a single-vertex polyline,
  // kCoincident for a segment whose ends are equal, kEmpty where no segment starts.
  SegType segType(unsigned int index) const;
  // The segment in world coordinates; also for coincident and point segments. eInvalidInput
  // for arc segments and indexes without a segment.
  Acad::ErrorStatus getLineSegAt(unsigned int index, AcGeLineSeg3d& segment) const;
  // The arc in world coordinates, running from the segment's start to its end: normal and
  // reference vector are the polyline's normal and its X axis for a counter-clockwise
  // segment (positive bulge); a clockwise segment answers the reversed normal, its angles
  // measured about it from the same X axis. eInvalidInput for other segments.
  Acad::ErrorStatus getArcSegAt(unsigned int index, AcGeCircArc3d& arc) const;
  // Whether any segment has a bulge, and its opposite.
  bool hasBulges() const;
  Adesk::Boolean isOnlyLines() const { return hasBulges() ? Adesk::kFalse : Adesk::kTrue; }
  bool hasWidth() const;

  void setClosed(Adesk::Boolean closed);
  Adesk::Boolean hasPlinegen() const { return m_plinegen ? Adesk::kTrue : Adesk::kFalse; }
  void setPlinegen(Adesk::Boolean plinegen);
  AcGeVector3d normal() const { return m_normal; }
  // A zero vector is refused (eInvalidInput); others are made unit length.
  Acad::ErrorStatus setNormal(const AcGeVector3d& normal);
  double elevation() const { return m_elevation; }
  void setElevation(double elevation);
  double thickness() const { return m_thickness; }
  Acad::ErrorStatus setThickness(double thickness);
  // The constant width applies to every segment without widths of its own; setting it
  // clears the vertices' own widths. A negative width is refused.
  Acad::ErrorStatus getConstantWidth(double& width) const;
  Acad::ErrorStatus setConstantWidth(double width);

  // Curve queries over line and arc segments. A polyline without vertices answers 153. A
  // closed polyline takes parameters and distances round its loop.
  Adesk::Boolean isClosed() const override;
  Acad::ErrorStatus getStartParam(double& param) const override;
  Acad::ErrorStatus getEndParam(double& param) const override;
  Acad::ErrorStatus getStartPoint(AcGePoint3d& point) const override;
  Acad::ErrorStatus getEndPoint(AcGePoint3d& point) const override;
  Acad::ErrorStatus getPointAtParam(double param, AcGePoint3d& point) const override;
  Acad::ErrorStatus getParamAtPoint(const AcGePoint3d& point, double& param) const override;
  Acad::ErrorStatus getDistAtParam(double param, double& dist) const override;
  Acad::ErrorStatus getParamAtDist(double dist, double& param) const override;
  Acad::ErrorStatus getDistAtPoint(const AcGePoint3d& point, double& dist) const override;
  Acad::ErrorStatus getPointAtDist(double dist, AcGePoint3d& point) const override;
  Acad::ErrorStatus getFirstDeriv(double param, AcGeVector3d& firstDeriv) const override;
  Acad::ErrorStatus getFirstDeriv(const AcGePoint3d& point, AcGeVector3d& firstDeriv) const override;
  Acad::ErrorStatus getSecondDeriv(double param, AcGeVector3d& secondDeriv) const override;
  Acad::ErrorStatus getSecondDeriv(const AcGePoint3d& point, AcGeVector3d& secondDeriv) const override;
  // With extend, an open polyline continues its first and last segment (lines as lines,
  // arcs round their circles).
  Acad::ErrorStatus getClosestPointTo(const AcGePoint3d& givenPoint, AcGePoint3d& pointOnCurve,
                                      Adesk::Boolean extend = Adesk::kFalse) const override;
  Acad::ErrorStatus getClosestPointTo(const AcGePoint3d& givenPoint, const AcGeVector3d& normal,
                                      AcGePoint3d& pointOnCurve, Adesk::Boolean extend = Adesk::kFalse) const override;
  // The area of the loop (an open polyline closed by a straight line), bulges included.
  Acad::ErrorStatus getArea(double& area) const override;
  // Offset to the right of the direction of travel (seen along the normal) for a positive
  // distance, to the left for a negative one; joints are mitred. One polyline.
  Acad::ErrorStatus getOffsetCurves(double offsetDist, AcDbVoidPtrArray& offsetCurves) const override;
  // Polylines between consecutive parameters; a closed polyline is cut into a loop of
  // pieces that starts at the first parameter.
  Acad::ErrorStatus getSplitCurves(const AcGeDoubleArray& params, AcDbVoidPtrArray& curveSegments) const override;
  Acad::ErrorStatus getSplitCurves(const AcGePoint3dArray& points, AcDbVoidPtrArray& curveSegments) const override;
  // An open polyline lengthens its end line segment, to the parameter outside its range or
  // to a point on that line's continuation (eInvalidInput otherwise); arc end segments and
  // closed polylines do not extend (eNotApplicable).
  Acad::ErrorStatus extend(double newParam) override;
  Acad::ErrorStatus extend(Adesk::Boolean extendStart, const AcGePoint3d& toPoint) override;

  // Entity operations.
  Adesk::Boolean isPlanar() const override { return Adesk::kTrue; }
  Acad::ErrorStatus getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const override;
  void getEcs(AcGeMatrix3d& ecs) const override;
  // Line and arc segments with thickness; widths are not part of the box.
  Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
  // Vertices, normal, elevation and thickness follow the matrix; widths scale with it. A
  // matrix that does not keep circles circles (non-uniform scaling) is refused with
  // eNotApplicable when the polyline has arc segments, and nothing changes.
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  // Grips and stretch points are the vertices; moving one moves the vertex in the plane.
  using AcDbEntity::getGripPoints;
  Acad::ErrorStatus getGripPoints(AcGePoint3dArray& gripPoints, AcDbIntArray& osnapModes,
                                  AcDbIntArray& geomIds) const override;
  using AcDbEntity::moveGripPointsAt;
  Acad::ErrorStatus moveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) override;
  Acad::ErrorStatus getStretchPoints(AcGePoint3dArray& stretchPoints) const override;
  Acad::ErrorStatus moveStretchPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) override;
  // End: the vertices; mid: the segment midpoints; centre: arc centres; quadrant: the arcs'
  // quadrant points; nearest: the closest point to the pick point; perpendicular: the feet
  // from the last point on every segment. Other modes add nothing.
  using AcDbEntity::getOsnapPoints;
  Acad::ErrorStatus getOsnapPoints(AcDb::OsnapMode mode, int gsSelectionMark, const AcGePoint3d& pickPoint,
                                   const AcGePoint3d& lastPoint, const AcGeMatrix3d& viewXform,
                                   AcGePoint3dArray& snapPoints, AcDbIntArray& geomIds) const override;
  Acad::ErrorStatus intersectWith(const AcDbEntity* other, AcDb::Intersect type, AcGePoint3dArray& points,
                                  int thisGsMarker = 0, int otherGsMarker = 0) const override;
  Acad::ErrorStatus intersectWith(const AcDbEntity* other, AcDb::Intersect type, const AcGePlane& projPlane,
                                  AcGePoint3dArray& points, int thisGsMarker = 0,
                                  int otherGsMarker = 0) const override;
  // Lines and arcs in world coordinates with the polyline's properties and thickness, not
  // in any database; coincident segments are dropped.
  Acad::ErrorStatus explode(AcDbVoidPtrArray& entitySet) const override;
  void list() const override;

 private:
  struct Vertex {
    AcGePoint2d point;
    double bulge = 0.0;
  };
  // A vertex's own widths; a negative one means the constant width.
  struct Widths {
    double start = -1.0;
    double end = -1.0;
    bool isOwn() const { return start != -1.0 || end != -1.0; }
  };

  unsigned int numSegments() const;
  AcGePoint3d toWorld(const AcGePoint2d& point) const;
  bool extensionSegment(bool atStart, unsigned int& moved, unsigned int& neighbour) const;
  void copyDataFrom(const AcDbPolyline& other);
  Widths widthsOf(unsigned int index) const { return m_widths.empty() ? Widths{} : m_widths[index]; }
  void setWidthsOf(unsigned int index, Widths widths);
  void appendVertex(const Vertex& vertex, Widths widths);
  // A record's vertices; the widths, one per vertex, are dropped when none is the vertex's own.
  void adoptVertices(std::vector<Vertex> vertices, std::vector<Widths> widths);
  AcDbPolyline* pieceBetween(double fromParam, double toParam) const;

  std::vector<Vertex> m_vertices;
  // Few polylines have widths of their own: empty until a vertex gets one, then one per vertex.
  std::vector<Widths> m_widths;
  AcGeVector3d m_normal{0.0, 0.0, 1.0};
  double m_elevation = 0.0;
  double m_thickness = 0.0;
  double m_constantWidth = 0.0;
  bool m_closed = false;
  bool m_plinegen = false;
  // The bits of group 70 beside closed and plinegen, as a custom entity's record gave them:
  // its host part is written back as read, as a plain polyline's kept groups are.
  Adesk::Int16 m_otherFlags = 0;
};
