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
  Acad::ErrorStatus getClosestPointTo(const AcGePoint3d& givenPoint, AcGePoint3d& pointOnCurve,
                                      Adesk::Boolean extend = Adesk::kFalse) const override;
  Acad::ErrorStatus getClosestPointTo(const AcGePoint3d& givenPoint, const AcGeVector3d& normal,
                                      AcGePoint3d& pointOnCurve, Adesk::Boolean extend = Adesk::kFalse) const override;
  Acad::ErrorStatus intersectWith(const AcDbEntity* other, AcDb::Intersect type, AcGePoint3dArray& points,
                                  int thisGsMarker = 0, int otherGsMarker = 0) const override;
  Acad::ErrorStatus intersectWith(const AcDbEntity* other, AcDb::Intersect type, const AcGePlane& projPlane,
                                  AcGePoint3dArray& points, int thisGsMarker = 0,
                                  int otherGsMarker = 0) const override;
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
