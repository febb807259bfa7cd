#pragma once
#include "AcGeCurve2d.h"
#include "HostApi.h"

// An ellipse or elliptical arc in the plane: evalPoint(t) = center + majorAxis cos t +
// minorAxis sin t for t from startAng to endAng (the parametric angle).
//
// majorAxis() and minorAxis() carry the radii: their lengths are majorRadius() and
// minorRadius(), so center +- (majorAxis + minorAxis) are corners of the bounding box of the
// whole ellipse when the axes are the coordinate axes. The constructor takes the axis
// directions (any length) and the radii separately.
class HOST_API AcGeEllipArc2d : public AcGeCurve2d {
 public:
  AcGeEllipArc2d();  // the unit circle about the origin
  AcGeEllipArc2d(const AcGePoint2d& center, const AcGeVector2d& majorAxis, const AcGeVector2d& minorAxis,
                 double majorRadius, double minorRadius, double startAngle = 0.0,
                 double endAngle = 6.283185307179586);

  AcGeEllipArc2d& set(const AcGePoint2d& center, const AcGeVector2d& majorAxis, const AcGeVector2d& minorAxis,
                      double majorRadius, double minorRadius, double startAngle = 0.0,
                      double endAngle = 6.283185307179586);

  AcGePoint2d center() const { return m_center; }
  AcGeVector2d majorAxis() const { return m_major; }
  AcGeVector2d minorAxis() const { return m_minor; }
  double majorRadius() const { return m_major.length(); }
  double minorRadius() const { return m_minor.length(); }
  double startAng() const { return m_startAng; }
  double endAng() const { return m_endAng; }
  // The minor axis lies clockwise of the major one.
  bool isClockWise() const;
  AcGePoint2d startPoint() const { return evalPoint(m_startAng); }
  AcGePoint2d endPoint() const { return evalPoint(m_endAng); }
  // An end angle below the start angle is taken one turn later; more than a turn is cut to one.
  AcGeEllipArc2d& setAngles(double startAngle, double endAngle);

  void getInterval(AcGeInterval& interval) const override;
  AcGePoint2d evalPoint(double param) const override;
  double paramOf(const AcGePoint2d& point, const AcGeTol& tol = AcGeContext::gTol) const override;
  AcGePoint2d closestPointTo(const AcGePoint2d& point, const AcGeTol& tol = AcGeContext::gTol) const override;
  AcGeEllipArc2d* copy() const override;
  // Same centre, the same ellipse and the same points.
  bool isEqualTo(const AcGeEntity2d& other, const AcGeTol& tol = AcGeContext::gTol) const override;
  // Any affine matrix maps an ellipse to an ellipse; the axes are brought back to the
  // principal ones (major first) and the angles follow, so the points keep their places.
  AcGeEllipArc2d& transformBy(const AcGeMatrix2d& m) override;

 private:
  bool isFullEllipse() const;

  AcGePoint2d m_center;
  AcGeVector2d m_major{1.0, 0.0};
  AcGeVector2d m_minor{0.0, 1.0};
  double m_startAng = 0.0;
  double m_endAng = 6.283185307179586;
};
