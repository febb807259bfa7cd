#pragma once
#include "AcDbEntity.h"

// A circle. Its curve parameter is the angle from the normal's arbitrary X axis
// (AcGeContext::gOrthoVector), counter-clockwise about the normal, 0 to 2 pi.
class HOST_API AcDbCircle : public AcDbCurve {
 public:
  HOST_RX_DECLARE_MEMBERS(AcDbCircle);
  AcDbCircle();
  AcDbCircle(const AcGePoint3d& center, const AcGeVector3d& normal, double radius);
  ~AcDbCircle() override;


  // Records (layouts in HostDxfCommon.h).
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

  Adesk::Boolean worldDraw(AcGiWorldDraw* wd) override;

  AcGePoint3d center() const { return m_center; }
  Acad::ErrorStatus setCenter(const AcGePoint3d& center);
  double radius() const { return m_radius; }
  // A radius that is not positive is refused.
  Acad::ErrorStatus setRadius(double radius);
  AcGeVector3d normal() const { return m_normal; }
  Acad::ErrorStatus setNormal(const AcGeVector3d& normal);
  double thickness() const { return m_thickness; }
  Acad::ErrorStatus setThickness(double thickness);

  Adesk::Boolean isClosed() const override { return Adesk::kTrue; }
  // Curve queries.
  HOST_DECLARE_CURVE_QUERIES();
  Acad::ErrorStatus getArea(double& area) const override;
  // One circle of the radius grown by the distance; eInvalidInput when nothing is left.
  Acad::ErrorStatus getOffsetCurves(double offsetDist, AcDbVoidPtrArray& offsetCurves) const override;

  Adesk::Boolean isPlanar() const override { return Adesk::kTrue; }
  Acad::ErrorStatus getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const override;
  void getEcs(AcGeMatrix3d& ecs) const override;
  Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
  // Similarity matrices only (eNotApplicable otherwise).
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  // Centre, quadrant points, nearest, perpendicular.
  using AcDbEntity::getOsnapPoints;
  Acad::ErrorStatus getOsnapPoints(AcDb::OsnapMode mode, int gsSelectionMark, const AcGePoint3d& pickPoint,
                                   const AcGePoint3d& lastPoint, const AcGeMatrix3d& viewXform,
                                   AcGePoint3dArray& snapPoints, AcDbIntArray& geomIds) const override;
  void list() const override;

 private:
  AcGePoint3d m_center;
  AcGeVector3d m_normal{0.0, 0.0, 1.0};
  double m_radius = 0.0;
  double m_thickness = 0.0;
};
