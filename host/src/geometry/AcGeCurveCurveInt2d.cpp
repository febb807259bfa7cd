/*
 * Finds where two 2D curves meet by cutting each into simple planar pieces, intersecting every
 * pair and sorting the hits. The sorted hits stay in the object, each with its point and its
 * parameter on either curve, for the index getters.
 */
#include "AcGeCurveCurveInt2d.h"

#include <vector>

#include "AcGeCircArc2d.h"
#include "AcGeEllipArc2d.h"
#include "AcGeLinearEnt2d.h"
#include "AcGeNurbCurve2d.h"
#include "PlanarIntersections.h"

using host::geometry::PlanarHit;
using host::geometry::PlanarPiece;

namespace {

// A curve of a type not tested here gives no pieces, and so no intersections.
std::vector<PlanarPiece> piecesOf(const AcGeCurve2d& curve) {
  std::vector<PlanarPiece> pieces;
  if (const auto* line = dynamic_cast<const AcGeLinearEnt2d*>(&curve)) {
    AcGeInterval range;
    line->getInterval(range);
    const AcGePoint2d p0 = line->evalPoint(0.0);
    pieces.push_back(PlanarPiece::line(p0, line->evalPoint(1.0) - p0, range.lowerBound(), range.upperBound()));
  } else if (const auto* arc = dynamic_cast<const AcGeCircArc2d*>(&curve)) {
    pieces.push_back(PlanarPiece::circle(arc->center(), arc->radius(), arc->refVec(), arc->isClockWise(),
                                         arc->startAng(), arc->endAng()));
  } else if (const auto* ellipse = dynamic_cast<const AcGeEllipArc2d*>(&curve)) {
    pieces.push_back(PlanarPiece::conic(ellipse->center(), ellipse->majorAxis(), ellipse->minorAxis(),
                                        ellipse->startAng(), ellipse->endAng()));
  } else if (const auto* spline = dynamic_cast<const AcGeNurbCurve2d*>(&curve)) {
    AcGePoint2d a, b;
    // Neighbouring fit points are joined by chords, so n points give n - 1 pieces and fewer than
    // two give none.
    for (int i = 0; spline->getFitPointAt(i, a) && spline->getFitPointAt(i + 1, b); ++i) {
      PlanarPiece piece = PlanarPiece::line(a, b - a, 0.0, 1.0);
      // Each chord runs from 0 to 1 by itself; with the index as offset, halfway along the third
      // chord stands for 2.5.
      piece.paramOffset = i;
      pieces.push_back(piece);
    }
  }
  return pieces;
}

}  // namespace

AcGeCurveCurveInt2d::AcGeCurveCurveInt2d(const AcGeCurve2d& curve1, const AcGeCurve2d& curve2,
                                         const AcGeTol& tol) {
  set(curve1, curve2, tol);
}

AcGeCurveCurveInt2d& AcGeCurveCurveInt2d::set(const AcGeCurve2d& curve1, const AcGeCurve2d& curve2,
                                              const AcGeTol& tol) {
  std::vector<PlanarHit> hits;
  for (const PlanarPiece& a : piecesOf(curve1))
    for (const PlanarPiece& b : piecesOf(curve2)) host::geometry::intersectPieces(a, b, tol, hits);
  host::geometry::sortHits(hits, tol);
  // Old results go first, so one object can be set again.
  m_points.clear();
  for (const PlanarHit& h : hits) m_points.push_back({h.point, h.param1, h.param2});
  return *this;
}

AcGePoint2d AcGeCurveCurveInt2d::intPoint(int index) const {
  // at() throws on a bad index; a negative one becomes a huge unsigned value and is rejected too.
  return m_points.at(static_cast<std::size_t>(index)).point;
}

void AcGeCurveCurveInt2d::getIntParams(int index, double& param1, double& param2) const {
  const Point& p = m_points.at(static_cast<std::size_t>(index));
  param1 = p.param1;
  param2 = p.param2;
}
