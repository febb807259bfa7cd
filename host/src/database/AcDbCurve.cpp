/*
 * Supplies the answers a curve gives when its class has none of its own: neither closed nor
 * periodic, and eNotApplicable for the geometric queries and for extending. Callers have to look
 * at the status before using a result.
 */
#include "AcDbEntity.h"
#include "AcRxClass.h"

HOST_RX_DEFINE_MEMBERS(AcDbCurve)

AcDbCurve::AcDbCurve() = default;
AcDbCurve::~AcDbCurve() = default;

Adesk::Boolean AcDbCurve::isClosed() const { return Adesk::kFalse; }
Adesk::Boolean AcDbCurve::isPeriodic() const { return Adesk::kFalse; }

// The commas of a signature lie inside its parentheses, so the whole of it passes as one macro
// argument. The const is added here, which is why the non-const extend overloads are written out
// below.
#define HOST_CURVE_QUERY(SIGNATURE) \
  Acad::ErrorStatus AcDbCurve::SIGNATURE const { return Acad::eNotApplicable; }
HOST_CURVE_QUERY(getStartParam(double&))
HOST_CURVE_QUERY(getEndParam(double&))
HOST_CURVE_QUERY(getStartPoint(AcGePoint3d&))
HOST_CURVE_QUERY(getEndPoint(AcGePoint3d&))
HOST_CURVE_QUERY(getPointAtParam(double, AcGePoint3d&))
HOST_CURVE_QUERY(getParamAtPoint(const AcGePoint3d&, double&))
HOST_CURVE_QUERY(getDistAtParam(double, double&))
HOST_CURVE_QUERY(getParamAtDist(double, double&))
HOST_CURVE_QUERY(getDistAtPoint(const AcGePoint3d&, double&))
HOST_CURVE_QUERY(getPointAtDist(double, AcGePoint3d&))
HOST_CURVE_QUERY(getFirstDeriv(double, AcGeVector3d&))
HOST_CURVE_QUERY(getFirstDeriv(const AcGePoint3d&, AcGeVector3d&))
HOST_CURVE_QUERY(getSecondDeriv(double, AcGeVector3d&))
HOST_CURVE_QUERY(getSecondDeriv(const AcGePoint3d&, AcGeVector3d&))
HOST_CURVE_QUERY(getClosestPointTo(const AcGePoint3d&, AcGePoint3d&, Adesk::Boolean))
HOST_CURVE_QUERY(getClosestPointTo(const AcGePoint3d&, const AcGeVector3d&, AcGePoint3d&, Adesk::Boolean))
HOST_CURVE_QUERY(getArea(double&))
HOST_CURVE_QUERY(getOffsetCurves(double, AcDbVoidPtrArray&))
HOST_CURVE_QUERY(getSpline(AcDbSpline*&))
HOST_CURVE_QUERY(getSplitCurves(const AcGeDoubleArray&, AcDbVoidPtrArray&))
HOST_CURVE_QUERY(getSplitCurves(const AcGePoint3dArray&, AcDbVoidPtrArray&))
#undef HOST_CURVE_QUERY

Acad::ErrorStatus AcDbCurve::extend(double) { return Acad::eNotApplicable; }
Acad::ErrorStatus AcDbCurve::extend(Adesk::Boolean, const AcGePoint3d&) { return Acad::eNotApplicable; }
