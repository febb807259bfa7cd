#pragma once
#include <vector>

#include "AcGePoint2d.h"
#include "AcGeTol.h"
#include "AcGeVector2d.h"

// Intersections of plane curves, shared by the 2D curves, the curve-curve intersector and the
// circular arc in space (which works in its own plane). Every curve is taken apart into
// pieces: straight pieces origin + t u, and conic pieces origin + u cos t + w sin t (circles,
// arcs and ellipses, the parameter being the angle). Overlapping pieces give no points.
namespace host::geometry {

struct PlanarPiece {
  enum class Kind { kLine, kConic };

  static PlanarPiece line(const AcGePoint2d& origin, const AcGeVector2d& vector, double lower, double upper);
  // A circle of the given centre and radius: the parameter is the angle from the unit
  // vector refVec, counter-clockwise, or clockwise when clockwise is set.
  static PlanarPiece circle(const AcGePoint2d& center, double radius, const AcGeVector2d& refVec, bool clockwise,
                            double lower, double upper);
  static PlanarPiece conic(const AcGePoint2d& center, const AcGeVector2d& u, const AcGeVector2d& w, double lower,
                           double upper);

  AcGePoint2d eval(double t) const;
  // The parameter of the piece's representative of a point known to lie on its carrier
  // (for conics the angle is brought next to the range).
  double paramOnCarrier(const AcGePoint2d& point) const;
  bool inRange(double t, const AcGeTol& tol) const;

  Kind kind = Kind::kLine;
  AcGePoint2d origin;
  AcGeVector2d u;
  AcGeVector2d w;
  double lower = 0.0;
  double upper = 0.0;
  bool isCircle = false;
  // Added to the piece's parameter to give its curve's (pieces of a polyline).
  double paramOffset = 0.0;
};

struct PlanarHit {
  AcGePoint2d point;
  double param1 = 0.0;  // on the curve of the first piece
  double param2 = 0.0;  // on the curve of the second piece
};

// Appends the points where the two pieces meet within their ranges.
void intersectPieces(const PlanarPiece& a, const PlanarPiece& b, const AcGeTol& tol, std::vector<PlanarHit>& hits);
// Orders the hits by the first curve's parameter and drops repeated points.
void sortHits(std::vector<PlanarHit>& hits, const AcGeTol& tol);

}  // namespace host::geometry
