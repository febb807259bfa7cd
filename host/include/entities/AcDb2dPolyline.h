#pragma once
#include <vector>

#include "AcDbEntity.h"
#include "AcGeArrays.h"

class AcDbPolyline;

// The old-style 2D polyline. Its vertices are kept inside the entity (a list of points in
// its own plane with bulges and widths) rather than as vertex objects of their own. Every
// type is measured through its vertices and bulges as a simple polyline would be; fitted
// and spline types are not smoothed. The curve parameter at vertex i is i.
class HOST_API AcDb2dPolyline : public AcDbCurve {
 public:
  HOST_RX_DECLARE_MEMBERS(AcDb2dPolyline);
  AcDb2dPolyline();
  // The points' x and y are taken in the polyline's plane (normal +Z) at the elevation;
  // bulges, when given, pair with the points in order (missing ones are 0).
  AcDb2dPolyline(AcDb::Poly2dType type, const AcGePoint3dArray& vertices, double elevation = 0.0,
                 Adesk::Boolean closed = Adesk::kFalse, double defStartWidth = 0.0, double defEndWidth = 0.0,
                 const AcGeDoubleArray* bulges = nullptr);
  ~AcDb2dPolyline() override;


  // Records (layouts in HostDxfCommon.h).
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

  Adesk::Boolean worldDraw(AcGiWorldDraw* wd) override;

  AcDb::Poly2dType polyType() const { return m_type; }
  Acad::ErrorStatus setPolyType(AcDb::Poly2dType type);
  void makeClosed();
  void makeOpen();
  AcGeVector3d normal() const { return m_normal; }
  Acad::ErrorStatus setNormal(const AcGeVector3d& normal);
  double elevation() const { return m_elevation; }
  Acad::ErrorStatus setElevation(double elevation);
  double thickness() const { return m_thickness; }
  Acad::ErrorStatus setThickness(double thickness);
  double defaultStartWidth() const { return m_defaultStartWidth; }
  double defaultEndWidth() const { return m_defaultEndWidth; }
  Acad::ErrorStatus setDefaultStartWidth(double width);
  Acad::ErrorStatus setDefaultEndWidth(double width);

  // The vertex list.
  unsigned int numVerts() const { return static_cast<unsigned int>(m_vertices.size()); }
  // A point in the polyline's own plane (its z is ignored); widths below zero take the
  // default widths.
  Acad::ErrorStatus appendVertex(const AcGePoint3d& point, double bulge = 0.0, double startWidth = -1.0,
                                 double endWidth = -1.0);
  // The vertex in world coordinates and the bulge of the segment it starts.
  Acad::ErrorStatus getVertexAt(unsigned int index, AcGePoint3d& point, double& bulge) const;
  // The same polyline as a lightweight polyline (not in any database; the caller deletes it).
  AcDbPolyline* hostAsLightweight() const;
  // The vertex part of a VERTEX record that follows the polyline in a DXF file, and its
  // reading, which appends the vertex (hostDxfSubEntities, hostDxfReadSubEntity).
  Acad::ErrorStatus hostDxfOutVertex(unsigned int index, AcDbDxfFiler* filer) const;
  Acad::ErrorStatus hostDxfInVertex(AcDbDxfFiler* filer);

  Adesk::Boolean isClosed() const override { return m_closed ? Adesk::kTrue : Adesk::kFalse; }
  // Curve queries.
  HOST_DECLARE_CURVE_QUERIES();
  Acad::ErrorStatus getArea(double& area) const override;

  Adesk::Boolean isPlanar() const override { return Adesk::kTrue; }
  Acad::ErrorStatus getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const override;
  void getEcs(AcGeMatrix3d& ecs) const override;
  Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
  // As the lightweight polyline transforms.
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  // Lines and arcs, as the lightweight polyline explodes.
  Acad::ErrorStatus explode(AcDbVoidPtrArray& entitySet) const override;
  void list() const override;

 private:
  struct Vertex {
    AcGePoint2d point;
    double bulge = 0.0;
    double startWidth = -1.0;
    double endWidth = -1.0;
  };
  void copyFromLightweight(const AcDbPolyline& polyline);

  std::vector<Vertex> m_vertices;
  AcDb::Poly2dType m_type = AcDb::k2dSimplePoly;
  AcGeVector3d m_normal{0.0, 0.0, 1.0};
  double m_elevation = 0.0;
  double m_thickness = 0.0;
  double m_defaultStartWidth = 0.0;
  double m_defaultEndWidth = 0.0;
  bool m_closed = false;
};
