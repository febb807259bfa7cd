#pragma once
#include "AcDbEntity.h"
#include "AcGeArrays.h"

namespace host::curve {
struct BSpline;
}

// A spline kept as data: its NURBS form (degree, control points, knots, weights, flags and
// tolerances) and, when it was made from them, its fit data. Evaluation uses the NURBS form;
// a spline with fit data only is the cubic through its fit points with its end tangents
// (host::curve::interpolateFitPoints: parameter 0 at the first fit point, the length of the
// polygon of fit points at the last), whatever degree it keeps.
class HOST_API AcDbSpline : public AcDbCurve {
 public:
  HOST_RX_DECLARE_MEMBERS(AcDbSpline);
  AcDbSpline();
  // The NURBS form; invalid data (see setNurbsData) leaves a null spline.
  AcDbSpline(int degree, Adesk::Boolean rational, Adesk::Boolean closed, Adesk::Boolean periodic,
             const AcGePoint3dArray& controlPoints, const AcGeDoubleArray& knots, const AcGeDoubleArray& weights,
             double controlPtTol = 0.0, double knotTol = 0.0);
  // The fit form: fit points, the order (degree + 1) and the fit tolerance.
  AcDbSpline(const AcGePoint3dArray& fitPoints, int order = 4, double fitTolerance = 0.0);
  ~AcDbSpline() override;


  // Records (layouts in HostDxfCommon.h).
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

  Adesk::Boolean worldDraw(AcGiWorldDraw* wd) override;

  // Neither control points nor fit points.
  Adesk::Boolean isNull() const;
  int degree() const { return m_degree; }
  Adesk::Boolean isRational() const { return m_rational ? Adesk::kTrue : Adesk::kFalse; }
  Adesk::Boolean isClosed() const override { return m_closed ? Adesk::kTrue : Adesk::kFalse; }
  Adesk::Boolean isPeriodic() const override { return m_periodic ? Adesk::kTrue : Adesk::kFalse; }

  int numControlPoints() const { return m_controlPoints.length(); }
  Acad::ErrorStatus getControlPointAt(int index, AcGePoint3d& point) const;
  Acad::ErrorStatus setControlPointAt(int index, const AcGePoint3d& point);
  // 1 for a spline that is not rational.
  double weightAt(int index) const;
  int numFitPoints() const { return m_fitPoints.length(); }
  Acad::ErrorStatus getFitPointAt(int index, AcGePoint3d& point) const;
  Adesk::Boolean hasFitData() const { return m_fitPoints.isEmpty() ? Adesk::kFalse : Adesk::kTrue; }
  double fitTolerance() const { return m_fitTolerance; }
  // A negative tolerance is refused.
  Acad::ErrorStatus setFitTol(double tolerance);

  // Arrays are replaced.
  Acad::ErrorStatus getNurbsData(int& degree, Adesk::Boolean& rational, Adesk::Boolean& closed,
                                 Adesk::Boolean& periodic, AcGePoint3dArray& controlPoints, AcGeDoubleArray& knots,
                                 AcGeDoubleArray& weights, double& controlPtTol, double& knotTol) const;
  // eInvalidInput, and nothing changed, unless degree >= 1, at least degree + 1 control
  // points, numControlPoints + degree + 1 non-decreasing knots and, for a rational spline,
  // one positive weight per control point. Fit data is dropped.
  Acad::ErrorStatus setNurbsData(int degree, Adesk::Boolean rational, Adesk::Boolean closed, Adesk::Boolean periodic,
                                 const AcGePoint3dArray& controlPoints, const AcGeDoubleArray& knots,
                                 const AcGeDoubleArray& weights, double controlPtTol = 0.0, double knotTol = 0.0);
  // eInvalidInput when the spline has no fit data.
  Acad::ErrorStatus getFitData(AcGePoint3dArray& fitPoints, int& degree, double& fitTolerance,
                               Adesk::Boolean& tangentsExist, AcGeVector3d& startTangent,
                               AcGeVector3d& endTangent) const;
  // At least two fit points and a degree from 1 up. The NURBS form is dropped.
  Acad::ErrorStatus setFitData(const AcGePoint3dArray& fitPoints, int degree, double fitTolerance,
                               const AcGeVector3d& startTangent = AcGeVector3d::kIdentity,
                               const AcGeVector3d& endTangent = AcGeVector3d::kIdentity);

  // Curve queries: parameters run over the knots' active range (knot[degree] to
  // knot[numControlPoints]; for fit data alone, those of its cubic). Derivatives are taken
  // numerically.
  Acad::ErrorStatus getStartParam(double& param) const override;
  Acad::ErrorStatus getEndParam(double& param) const override;
  Acad::ErrorStatus getStartPoint(AcGePoint3d& point) const override;
  Acad::ErrorStatus getEndPoint(AcGePoint3d& point) const override;
  Acad::ErrorStatus getPointAtParam(double param, AcGePoint3d& point) const override;
  using AcDbCurve::getFirstDeriv;
  Acad::ErrorStatus getFirstDeriv(double param, AcGeVector3d& firstDeriv) const override;
  // Against a polygon of 256 chords along the spline.
  Acad::ErrorStatus intersectWith(const AcDbEntity* other, AcDb::Intersect type, AcGePoint3dArray& points,
                                  int thisGsMarker = 0, int otherGsMarker = 0) const override;
  Acad::ErrorStatus intersectWith(const AcDbEntity* other, AcDb::Intersect type, const AcGePlane& projPlane,
                                  AcGePoint3dArray& points, int thisGsMarker = 0,
                                  int otherGsMarker = 0) const override;

  // The box of the control points (of those of the cubic through the fit points without them);
  // eInvalidExtents for a null spline.
  Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  void list() const override;

 private:
  // The curve drawn and measured: the NURBS form, or the cubic through the fit points.
  host::curve::BSpline curve() const;
  bool evaluate(double param, AcGePoint3d& point) const;

  int m_degree = 3;
  bool m_rational = false;
  bool m_closed = false;
  bool m_periodic = false;
  AcGePoint3dArray m_controlPoints;
  AcGeDoubleArray m_knots;
  AcGeDoubleArray m_weights;
  double m_controlPtTol = 0.0;
  double m_knotTol = 0.0;
  AcGePoint3dArray m_fitPoints;
  double m_fitTolerance = 0.0;
  AcGeVector3d m_startTangent;
  AcGeVector3d m_endTangent;
};
