#pragma once
#include <vector>

#include "AcGePoint2d.h"
#include "AcGePoint3d.h"
#include "AcGeVector2d.h"
#include "AcGeVector3d.h"
#include "HostApi.h"

class AcDbExtents;
class AcGeMatrix3d;

// Curve computations shared by the host's entities and the code that draws them: pieces of
// curves in space (straight pieces and circular arcs) with their points, derivatives,
// closest points, intersections and boxes, the bulge arithmetic of polyline segments and
// the area properties of polygons. Plain values: entities turn their own data into these.
namespace host::curve {

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;

// Tolerance of "lies on" tests at coordinates of the given size: the default equal-point
// tolerance, grown with the magnitude so that round-off in large drawings loses no points.
HOST_API double pointTolerance(double magnitude);

// A straight piece or a circular arc in space.
//   kLinear: origin + vector * t, for t in [lower, upper] (either bound may be infinite).
//   kArc:    origin + radius * (cos t * xAxis + sin t * yAxis()), yAxis = normal x xAxis,
//            the angle t growing counter-clockwise about the normal; lower <= t <= upper,
//            upper - lower at most one turn.
struct HOST_API CurvePiece {
  enum Kind { kLinear, kArc };

  Kind kind = kLinear;
  AcGePoint3d origin;  // the point at parameter 0 of a line, the centre of an arc
  AcGeVector3d vector;
  AcGeVector3d normal{0.0, 0.0, 1.0};
  AcGeVector3d xAxis{1.0, 0.0, 0.0};
  double radius = 0.0;
  double lower = 0.0;
  double upper = 1.0;

  // From start (t = 0) to end (t = 1).
  static CurvePiece segment(const AcGePoint3d& start, const AcGePoint3d& end);
  // origin + direction * t for t in [lower, upper]; bounds may be infinite.
  static CurvePiece linear(const AcGePoint3d& origin, const AcGeVector3d& direction, double lower,
                           double upper);
  // An end angle below the start angle is taken one turn later. Normal and xAxis are made
  // unit and perpendicular.
  static CurvePiece arc(const AcGePoint3d& center, const AcGeVector3d& normal, const AcGeVector3d& xAxis,
                        double radius, double startAngle, double endAngle);

  AcGeVector3d yAxis() const { return normal.crossProduct(xAxis); }
  bool isFullCircle() const { return kind == kArc && upper - lower >= kTwoPi - 1e-12; }
  bool isBounded() const;
  AcGePoint3d pointAt(double t) const;
  AcGeVector3d firstDeriv(double t) const;
  AcGeVector3d secondDeriv(double t) const;
  AcGePoint3d startPoint() const { return pointAt(lower); }
  AcGePoint3d endPoint() const { return pointAt(upper); }
  // Arc length per unit of parameter.
  double speed() const { return kind == kLinear ? vector.length() : radius; }
  double length() const { return speed() * (upper - lower); }

  // The parameter of the carrier (whole line or whole circle) nearest to the point. For an
  // arc it is the angle taken in [lower, lower + 2 pi).
  double carrierParamOf(const AcGePoint3d& point) const;
  // The parameter lies within the bounds, allowing a distance tol along the piece. An arc
  // also accepts a parameter one turn below its lower bound within the tolerance.
  bool containsParam(double t, double tol) const;
  // The parameter of the closest point within the bounds.
  double closestParam(const AcGePoint3d& point) const;
  // The parameter of the point whose projection along the direction comes closest to the
  // projection of the given point.
  double projectedClosestParam(const AcGePoint3d& point, const AcGeVector3d& direction) const;
  // The piece continued beyond its start and/or end: a line without that bound, an arc as
  // its whole circle.
  CurvePiece extended(bool atStart, bool atEnd) const;
  // Adds the piece's box; unbounded pieces add nothing.
  void addToExtents(AcDbExtents& extents) const;
};

// Adds the box of the curve center + a cos t + b sin t for t in [from, to] (circular and
// elliptical arcs in any plane): its ends and the extremes along each axis.
HOST_API void addTrigArcToExtents(const AcGePoint3d& center, const AcGeVector3d& a, const AcGeVector3d& b,
                                  double from, double to, AcDbExtents& extents);

// Whether the matrix maps circles in the plane of the normal to circles (its images of the
// plane's axes are perpendicular and equally long); scale is that length.
HOST_API bool keepsCircles(const AcGeMatrix3d& m, const AcGeVector3d& normal, double& scale);

// A common point of two pieces, with its parameter on each.
struct Intersection {
  AcGePoint3d point;
  double paramA;
  double paramB;
};

// Appends the points common to both pieces within their bounds: crossings and touches.
// Overlapping pieces (collinear lines, arcs of one circle) give no points.
HOST_API void intersect(const CurvePiece& a, const CurvePiece& b, std::vector<Intersection>& out);

// Bulges: the tangent of a quarter of the included angle, positive counter-clockwise.
HOST_API double sweepFromBulge(double bulge);
HOST_API double bulgeFromSweep(double sweep);
// Whether an arc of the bulge is drawn as its chord: its rise, bulge / 2 of the chord, stays
// below the last of the seven digits a picture carries of the chord, so no scale the picture
// shows tells the two apart; and bulges of numeric noise (1e-16) put the centre so far off
// that no point computed from it would be where the vertices are.
HOST_API bool drawnAsChord(double bulge);
// Centre and radius of the arc from start to end with a non-zero bulge (distinct points).
HOST_API void bulgeArc(const AcGePoint2d& start, const AcGePoint2d& end, double bulge, AcGePoint2d& center,
                       double& radius);
// The signed area between the chord and the arc, positive for a positive bulge: added to the
// shoelace area of the vertices it gives the area of a bulged loop.
HOST_API double bulgeSegmentArea(const AcGePoint2d& start, const AcGePoint2d& end, double bulge);
// The signed area of the closed loop through the vertices, each with the bulge of the
// segment it starts (counter-clockwise positive). A missing bulge counts as 0.
HOST_API double loopSignedArea(const std::vector<AcGePoint2d>& vertices, const std::vector<double>& bulges);

// Area properties of a simple polygon given in 2D coordinates. Moments about the axes of
// those coordinates: momentXX = integral of y^2, momentYY = integral of x^2, product =
// integral of x y; the principal moments and axes are those about the centroid (axes as
// unit vectors, the first of the larger moment). Orientation does not matter.
struct PolygonProperties {
  double perimeter = 0.0;
  double area = 0.0;
  AcGePoint2d centroid;
  double momentXX = 0.0;
  double momentYY = 0.0;
  double product = 0.0;
  double principalMoments[2] = {0.0, 0.0};
  AcGeVector2d principalAxes[2];
  double radiiOfGyration[2] = {0.0, 0.0};  // sqrt(momentXX / area), sqrt(momentYY / area)
  AcGePoint2d low;
  AcGePoint2d high;
};
HOST_API PolygonProperties polygonProperties(const std::vector<AcGePoint2d>& vertices);

// The unit normal of a planar polygon by Newell's method (zero for a degenerate one).
HOST_API AcGeVector3d polygonNormal(const std::vector<AcGePoint3d>& vertices);

// A B-spline curve, rational when it has weights: numControlPoints + degree + 1 non-decreasing
// knots, the parameter running over knots[degree] to knots[numControlPoints].
struct HOST_API BSpline {
  int degree = 3;
  std::vector<AcGePoint3d> points;
  std::vector<double> knots;
  std::vector<double> weights;  // empty, or one positive weight per control point

  bool isEmpty() const { return points.empty(); }
  double startParam() const { return knots[static_cast<std::size_t>(degree)]; }
  double endParam() const { return knots[points.size()]; }
  // The parameter is clamped into the curve's range.
  AcGePoint3d pointAt(double param) const;
};

// The cubic through the fit points as CAD programs make it: parameters at the chord lengths
// along the fit points (parameter 0 at the first, the polygon's length at the last), an
// interior knot at each inner fit point and the ends leaving along the tangents' directions.
// A zero tangent is estimated: from the parabola through the three fit points at that end, or
// at the joint of a closed curve (first and last fit point equal) from the points either side
// of it. Repeated neighbouring fit points count once; a single distinct point gives an empty curve.
HOST_API BSpline interpolateFitPoints(const std::vector<AcGePoint3d>& fitPoints, const AcGeVector3d& startTangent,
                                      const AcGeVector3d& endTangent);

}  // namespace host::curve
