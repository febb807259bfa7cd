#pragma once
#include "AcDbEntity.h"

// A circular arc. Its angles are measured counter-clockwise about its normal from the
// normal's arbitrary X axis (AcGeContext::gOrthoVector); the arc runs counter-clockwise from
// the start angle to the end angle. Its curve parameter is the angle, from the start angle
// up to the end angle taken above it.
class HOST_API AcDbArc : public AcDbCurve {
 public:
  HOST_RX_DECLARE_MEMBERS(AcDbArc);
  AcDbArc();
  AcDbArc(const AcGePoint3d& center, double radius, double startAngle, double endAngle);
  AcDbArc(const AcGePoint3d& center, const AcGeVector3d& normal, double radius, double startAngle,
          double endAngle);
  ~AcDbArc() override;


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
  double startAngle() const { return m_startAngle; }
  Acad::ErrorStatus setStartAngle(double angle);
  double endAngle() const { return m_endAngle; }
  Acad::ErrorStatus setEndAngle(double angle);
  AcGeVector3d normal() const { return m_normal; }
  Acad::ErrorStatus setNormal(const AcGeVector3d& normal);
  double thickness() const { return m_thickness; }
  Acad::ErrorStatus setThickness(double thickness);

  // Curve queries.
  HOST_DECLARE_CURVE_QUERIES();
  // The area between the arc and its chord.
  Acad::ErrorStatus getArea(double& area) const override;
  // One arc of the radius grown by the distance (shrunk for a negative one); eInvalidInput
  // when nothing is left.
  Acad::ErrorStatus getOffsetCurves(double offsetDist, AcDbVoidPtrArray& offsetCurves) const override;

  Adesk::Boolean isPlanar() const override { return Adesk::kTrue; }
  Acad::ErrorStatus getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const override;
  void getEcs(AcGeMatrix3d& ecs) const override;
  Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
  // Similarity matrices only (eNotApplicable otherwise); a reflection keeps the arc
  // counter-clockwise about its new normal.
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  // End, mid, centre, quadrant points on the arc, nearest, perpendicular.
  using AcDbEntity::getOsnapPoints;
  Acad::ErrorStatus getOsnapPoints(AcDb::OsnapMode mode, int gsSelectionMark, const AcGePoint3d& pickPoint,
                                   const AcGePoint3d& lastPoint, const AcGeMatrix3d& viewXform,
                                   AcGePoint3dArray& snapPoints, AcDbIntArray& geomIds) const override;
  void list() const override;

 private:
  AcGePoint3d m_center;
  AcGeVector3d m_normal{0.0, 0.0, 1.0};
  double m_radius = 0.0;
  double m_startAngle = 0.0;
  double m_endAngle = 0.0;
  double m_thickness = 0.0;
};
