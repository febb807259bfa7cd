#pragma once
#include "AcGeCurve2d.h"
#include "AdeskTypes.h"
#include "HostApi.h"

class AcGeLinearEnt2d;

// A circle or circular arc in the plane. The parameter is the angle from the reference
// vector, counter-clockwise (clockwise for a clockwise arc); the arc runs from startAng to
// endAng >= startAng, a full circle spanning 2 pi.
class HOST_API AcGeCircArc2d : public AcGeCurve2d {
 public:
  AcGeCircArc2d();  // the unit circle about the origin
  AcGeCircArc2d(const AcGePoint2d& center, double radius);  // full circle
  AcGeCircArc2d(const AcGePoint2d& center, double radius, double startAngle, double endAngle,
                const AcGeVector2d& refVec = AcGeVector2d::kXAxis, bool isClockWise = false);
  // The arc from start to end with the given bulge, counter-clockwise for a positive one and
  // clockwise for a negative one. bulgeFlag false: the bulge is the tangent of a quarter of
  // the included angle, as polylines store it. bulgeFlag true: it is the largest distance
  // between arc and chord. A zero bulge or equal end points have no arc: the result is the
  // zero-radius arc at the start point.
  AcGeCircArc2d(const AcGePoint2d& start, const AcGePoint2d& end, double bulge, bool bulgeFlag = false);

  AcGeCircArc2d& set(const AcGePoint2d& center, double radius);
  AcGeCircArc2d& set(const AcGePoint2d& center, double radius, double startAngle, double endAngle,
                     const AcGeVector2d& refVec = AcGeVector2d::kXAxis, bool isClockWise = false);
  AcGeCircArc2d& set(const AcGePoint2d& start, const AcGePoint2d& end, double bulge, bool bulgeFlag = false);

  AcGePoint2d center() const { return m_center; }
  double radius() const { return m_radius; }
  double startAng() const { return m_startAng; }
  double endAng() const { return m_endAng; }
  AcGeVector2d refVec() const { return m_refVec; }
  bool isClockWise() const { return m_clockwise; }
  AcGePoint2d startPoint() const { return evalPoint(m_startAng); }
  AcGePoint2d endPoint() const { return evalPoint(m_endAng); }

  AcGeCircArc2d& setCenter(const AcGePoint2d& center);
  AcGeCircArc2d& setRadius(double radius);
  // An end angle below the start angle is taken one turn later; more than a turn is cut to one.
  AcGeCircArc2d& setAngles(double startAngle, double endAngle);
  AcGeCircArc2d& setRefVec(const AcGeVector2d& refVec);

  // Points where the arc meets a linear entity (both with their bounds): n = 0, 1 (also a
  // tangent touch) or 2, in the order of the linear entity's parameter.
  bool intersectWith(const AcGeLinearEnt2d& line, int& n, AcGePoint2d& p1, AcGePoint2d& p2,
                     const AcGeTol& tol = AcGeContext::gTol) const;
  // Points where two arcs meet: n = 0, 1 or 2, in the order of this arc's parameter.
  // Concentric arcs (overlapping or not) give n = 0.
  bool intersectWith(const AcGeCircArc2d& arc, int& n, AcGePoint2d& p1, AcGePoint2d& p2,
                     const AcGeTol& tol = AcGeContext::gTol) const;

  void getInterval(AcGeInterval& interval) const override;
  AcGePoint2d evalPoint(double param) const override;
  double paramOf(const AcGePoint2d& point, const AcGeTol& tol = AcGeContext::gTol) const override;
  AcGePoint2d closestPointTo(const AcGePoint2d& point, const AcGeTol& tol = AcGeContext::gTol) const override;
  AcGeCircArc2d* copy() const override;
  // Same centre and radius and the same points.
  bool isEqualTo(const AcGeEntity2d& other, const AcGeTol& tol = AcGeContext::gTol) const override;
  // Under a reflection the arc turns clockwise (or back), so the points keep their parameters.
  AcGeCircArc2d& transformBy(const AcGeMatrix2d& m) override;

 private:
  AcGeVector2d perpVec() const { return m_clockwise ? -m_refVec.perpVector() : m_refVec.perpVector(); }
  bool isFullCircle() const;

  AcGePoint2d m_center;
  double m_radius = 1.0;
  AcGeVector2d m_refVec{1.0, 0.0};
  double m_startAng = 0.0;
  double m_endAng = 6.283185307179586;
  bool m_clockwise = false;
};
