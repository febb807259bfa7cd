#pragma once
#include "AcDbEntity.h"

// A half line from its base point along its unit direction; its curve parameter is the
// distance from the base point. Extending it continues it backwards.
class HOST_API AcDbRay : public AcDbCurve {
 public:
  HOST_RX_DECLARE_MEMBERS(AcDbRay);
  AcDbRay();
  ~AcDbRay() override;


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

  // A ray has no end: end parameter and end point answer eNotApplicable.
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

 private:
  AcGePoint3d m_basePoint;
  AcGeVector3d m_unitDir{1.0, 0.0, 0.0};
};
