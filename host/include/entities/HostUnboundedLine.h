#pragma once
#include "AcDbEntity.h"

// What a ray and a construction line share: a base point and a unit direction, the curve
// queries over the line (the curve parameter is the signed distance from the base point;
// which part of the line exists is the class's), transformation and records. The subclass
// names its DXF subclass marker.
class HOST_API HostUnboundedLine : public AcDbCurve {
 public:
  ~HostUnboundedLine() override;

  // Records (layouts in HostDxfCommon.h).
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

  AcGePoint3d basePoint() const { return m_basePoint; }
  Acad::ErrorStatus setBasePoint(const AcGePoint3d& point);
  AcGeVector3d unitDir() const { return m_unitDir; }
  // Made unit length; a zero vector is refused.
  Acad::ErrorStatus setUnitDir(const AcGeVector3d& direction);
  // The point one unit along the direction from the base point.
  AcGePoint3d secondPoint() const { return m_basePoint + m_unitDir; }

  // Curve queries.
  HOST_DECLARE_CURVE_QUERIES();
  Adesk::Boolean isPlanar() const override { return Adesk::kTrue; }
  Acad::ErrorStatus getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const override;
  // Unbounded: eInvalidExtents.
  Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  void list() const override;

 protected:
  HostUnboundedLine();
  virtual const char* hostDxfSubclass() const = 0;

 private:
  AcGePoint3d m_basePoint;
  AcGeVector3d m_unitDir{1.0, 0.0, 0.0};
};
