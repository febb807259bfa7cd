#pragma once
#include "AcGeCurve3d.h"
#include "AdeskTypes.h"
#include "HostApi.h"

class AcGeLine3d;
class AcGeLinearEnt3d;

// A circle or circular arc in space. The parameter is the angle in radians, measured from
// the reference vector counter-clockwise about the normal: evalPoint(t) = center +
// radius (cos t refVec + sin t (normal x refVec)). The arc runs from startAng to endAng,
// with endAng >= startAng; a full circle spans 2 pi.
class HOST_API AcGeCircArc3d : public AcGeCurve3d {
 public:
  AcGeCircArc3d();  // the unit circle about the origin in the XY plane
  // A full circle; its reference vector is the arbitrary X axis of the normal.
  AcGeCircArc3d(const AcGePoint3d& center, const AcGeVector3d& normal, double radius);
  AcGeCircArc3d(const AcGePoint3d& center, const AcGeVector3d& normal, const AcGeVector3d& refVec, double radius,
                double startAngle = 0.0, double endAngle = 6.283185307179586);
  // The arc from p1 through p2 to p3 (reference vector towards p1, start angle 0). Points on
  // one line have no such arc: the result is the zero-radius arc at p1.
  AcGeCircArc3d(const AcGePoint3d& p1, const AcGePoint3d& p2, const AcGePoint3d& p3);

  AcGeCircArc3d& set(const AcGePoint3d& center, const AcGeVector3d& normal, double radius);
  AcGeCircArc3d& set(const AcGePoint3d& center, const AcGeVector3d& normal, const AcGeVector3d& refVec,
                     double radius, double startAngle, double endAngle);
  AcGeCircArc3d& set(const AcGePoint3d& p1, const AcGePoint3d& p2, const AcGePoint3d& p3);
  // The fillet of the given radius between two curves (lines, rays, line segments or
  // circular arcs, all in one plane): the arc that leaves curve1 tangentially, turns and
  // joins curve2 tangentially, so that curve1 (in its parameter direction), the fillet and
  // curve2 (in its parameter direction) form a smooth path. Of the possible fillets the one
  // touching both curves within their bounds with the smallest turn is taken. The fillet
  // starts on curve1 and ends on curve2; param1 and param2 are the parameters of the touch
  // points on them. Without such a fillet success is false, both parameters are 0 and the
  // arc is left as it was.
  AcGeCircArc3d& set(const AcGeCurve3d& curve1, const AcGeCurve3d& curve2, double radius, double& param1,
                     double& param2, Adesk::Boolean& success);

  AcGePoint3d center() const { return m_center; }
  double radius() const { return m_radius; }
  AcGeVector3d normal() const { return m_normal; }
  AcGeVector3d refVec() const { return m_refVec; }
  double startAng() const { return m_startAng; }
  double endAng() const { return m_endAng; }
  AcGePoint3d startPoint() const { return evalPoint(m_startAng); }
  AcGePoint3d endPoint() const { return evalPoint(m_endAng); }

  AcGeCircArc3d& setCenter(const AcGePoint3d& center);
  AcGeCircArc3d& setRadius(double radius);
  // The reference vector is made perpendicular to the normal (its component in the plane);
  // one along the normal is replaced by the normal's arbitrary X axis.
  AcGeCircArc3d& setAxes(const AcGeVector3d& normal, const AcGeVector3d& refVec);
  // An end angle below the start angle is taken one turn later; more than a turn is cut to one.
  AcGeCircArc3d& setAngles(double startAngle, double endAngle);
  // The same points run the other way: the normal turns over, start and end swap places.
  AcGeCircArc3d& reverseParam();

  // The tangent line at a point of the circle, pointing in the direction of growing
  // parameters; false when the point is not on the circle.
  bool tangent(const AcGePoint3d& point, AcGeLine3d& line, const AcGeTol& tol = AcGeContext::gTol) const;

  // Points where the arc meets a linear entity (both with their bounds): n = 0, 1 (also a
  // tangent touch) or 2, given in the order of the linear entity's parameter.
  bool intersectWith(const AcGeLinearEnt3d& line, int& n, AcGePoint3d& p1, AcGePoint3d& p2,
                     const AcGeTol& tol = AcGeContext::gTol) const;
  // Points where two arcs meet: n = 0, 1 or 2, in the order of this arc's parameter. Arcs on
  // one circle (overlapping) give n = 0.
  bool intersectWith(const AcGeCircArc3d& arc, int& n, AcGePoint3d& p1, AcGePoint3d& p2,
                     const AcGeTol& tol = AcGeContext::gTol) const;

  void getInterval(AcGeInterval& interval) const override;
  AcGePoint3d evalPoint(double param) const override;
  AcGePoint3d evalPoint(double param, int numDeriv, AcGeVector3dArray& derivatives) const override;
  // The angle of the point's projection into the plane, taken on the arc when it lies there
  // and otherwise next to the closer end.
  double paramOf(const AcGePoint3d& point, const AcGeTol& tol = AcGeContext::gTol) const override;
  AcGePoint3d closestPointTo(const AcGePoint3d& point, const AcGeTol& tol = AcGeContext::gTol) const override;
  double length(double fromParam, double toParam, double tol = AcGeContext::gTol.equalPoint()) const override;
  double paramAtLength(double datumParam, double length, bool posParamDir = true,
                       double tol = AcGeContext::gTol.equalPoint()) const override;
  void getSplitCurves(double param, AcGeCurve3d*& piece1, AcGeCurve3d*& piece2) const override;
  AcGeCircArc3d* copy() const override;
  // Same centre, radius and plane, and the same points: full circles, or arcs whose end
  // points and mid points agree (in either direction).
  bool isEqualTo(const AcGeEntity3d& other, const AcGeTol& tol = AcGeContext::gTol) const override;
  // Rotations, reflections, translations and uniform scalings keep an arc an arc; under
  // other matrices the radius follows the image of the reference vector.
  AcGeCircArc3d& transformBy(const AcGeMatrix3d& m) override;

 private:
  AcGeVector3d perpVec() const { return m_normal.crossProduct(m_refVec); }
  bool isFullCircle() const;

  AcGePoint3d m_center;
  AcGeVector3d m_normal{0.0, 0.0, 1.0};
  AcGeVector3d m_refVec{1.0, 0.0, 0.0};
  double m_radius = 1.0;
  double m_startAng = 0.0;
  double m_endAng = 6.283185307179586;
};
