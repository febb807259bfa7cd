/*
 * Keeps a point as a position plus an orientation: the normal fixes the object coordinate system,
 * and the rotation is measured from that system's X axis. The getters return copies, so a change
 * to the entity has to go back through its setters.
 */
#pragma once
#include "AcDbEntity.h"

// A point entity.
class HOST_API AcDbPoint : public AcDbEntity {
 public:
  HOST_RX_DECLARE_MEMBERS(AcDbPoint);
  AcDbPoint();
  explicit AcDbPoint(const AcGePoint3d& position);
  ~AcDbPoint() override;


  // Records (layouts in HostDxfCommon.h).
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

  Adesk::Boolean worldDraw(AcGiWorldDraw* wd) override;

  AcGePoint3d position() const { return m_position; }
  Acad::ErrorStatus setPosition(const AcGePoint3d& position);
  AcGeVector3d normal() const { return m_normal; }
  Acad::ErrorStatus setNormal(const AcGeVector3d& normal);
  double thickness() const { return m_thickness; }
  Acad::ErrorStatus setThickness(double thickness);
  // The angle of the point's X axis in its object coordinate system.
  double ecsRotation() const { return m_ecsRotation; }
  Acad::ErrorStatus setEcsRotation(double angle);

  Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  // Node: the point itself.
  using AcDbEntity::getOsnapPoints;
  // Declaring this override hides the base class's other overloads of the same name; the
  // using-declaration above keeps them callable on a point.
  Acad::ErrorStatus getOsnapPoints(AcDb::OsnapMode mode, int gsSelectionMark, const AcGePoint3d& pickPoint,
                                   const AcGePoint3d& lastPoint, const AcGeMatrix3d& viewXform,
                                   AcGePoint3dArray& snapPoints, AcDbIntArray& geomIds) const override;
  void list() const override;

 private:
  AcGePoint3d m_position;
  // With this default the object coordinate system matches the world's, so at rotation 0 the
  // point's X axis is (1, 0, 0).
  AcGeVector3d m_normal{0.0, 0.0, 1.0};
  double m_thickness = 0.0;
  double m_ecsRotation = 0.0;
};
