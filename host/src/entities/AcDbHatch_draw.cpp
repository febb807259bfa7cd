#include <algorithm>
#include <cmath>
#include <vector>

#include "AcDbHatch.h"
#include "AcGeCurve2d.h"
#include "AcGeInterval.h"
#include "AcGiCommonDraw.h"
#include "HostCurveMath.h"

namespace {

constexpr double kPi = 3.141592653589793;
constexpr int kCurvePieces = 32;  // pieces per arc, ellipse or spline edge

// The vertices of a loop in the hatch's plane: arcs (bulges and curved edges) cut into
// chords, those a polyline draws as its chord (host::curve::drawnAsChord) left straight. The
// loop closes by itself, so the last point does not repeat the first.
std::vector<AcGePoint3d> polyLoopPoints(const std::vector<AcGePoint2d>& vertices, const std::vector<double>& bulges,
                                        double elevation) {
  std::vector<AcGePoint3d> points;
  const std::size_t count = vertices.size();
  for (std::size_t i = 0; i < count; ++i) {
    const AcGePoint2d& from = vertices[i];
    points.emplace_back(from.x, from.y, elevation);
    const double bulge = i < bulges.size() ? bulges[i] : 0.0;
    const AcGePoint2d& to = vertices[(i + 1) % count];
    const AcGeVector2d chord = to - from;
    if (host::curve::drawnAsChord(bulge) || chord.length() == 0.0) continue;
    const double sweep = 4.0 * std::atan(bulge);
    const double radius = chord.length() / 2.0 / std::sin(std::fabs(sweep) / 2.0);
    const double rise = radius * std::cos(sweep / 2.0);
    const AcGeVector2d across = AcGeVector2d(-chord.y, chord.x).normal();
    const AcGePoint2d center = from + chord / 2.0 + across * (bulge > 0.0 ? rise : -rise);
    const double startAngle = std::atan2(from.y - center.y, from.x - center.x);
    const int pieces = std::max(2, static_cast<int>(std::ceil(std::fabs(sweep) / (2.0 * kPi) * kCurvePieces)));
    for (int k = 1; k < pieces; ++k) {
      const double angle = startAngle + sweep * k / pieces;
      points.emplace_back(center.x + radius * std::cos(angle), center.y + radius * std::sin(angle), elevation);
    }
  }
  return points;
}

std::vector<AcGePoint3d> edgeLoopPoints(const std::vector<AcGeCurve2d*>& edges, const std::vector<int>& types,
                                        double elevation) {
  std::vector<AcGePoint3d> points;
  for (std::size_t i = 0; i < edges.size(); ++i) {
    AcGeInterval interval;
    edges[i]->getInterval(interval);
    if (!interval.isBounded()) continue;
    const int type = i < types.size() ? types[i] : 0;
    const bool straight =
        type == AcDbHatch::kLine ||
        (type == AcDbHatch::kCirArc &&
         host::curve::drawnAsChord(host::curve::bulgeFromSweep(interval.upperBound() - interval.lowerBound())));
    const int pieces = straight ? 1 : kCurvePieces;
    for (int k = 0; k < pieces; ++k) {
      const double param = interval.lowerBound() + (interval.upperBound() - interval.lowerBound()) * k / pieces;
      const AcGePoint2d point = edges[i]->evalPoint(param);
      points.emplace_back(point.x, point.y, elevation);
    }
  }
  return points;
}

}  // namespace

// A solid fill is one shell of all its loops, each after the first a hole, so that the
// renderer fills it by the even-odd rule and islands and holes stay open whatever their loop
// flags say. Pattern lines are not computed, so a patterned hatch shows its loops.
Adesk::Boolean AcDbHatch::worldDraw(AcGiWorldDraw* wd) {
  AcGiWorldGeometry& geometry = wd->geometry();
  AcGiSubEntityTraits& traits = wd->subEntityTraits();
  const bool solid = isSolidFill();
  std::vector<AcGePoint3d> shellPoints;
  std::vector<Adesk::Int32> faces;
  geometry.pushModelTransform(m_normal);
  for (const Loop& loop : m_loops) {
    if (wd->regenAbort()) break;
    std::vector<AcGePoint3d> points = loop.isPolyline() ? polyLoopPoints(loop.vertices, loop.bulges, m_elevation)
                                                        : edgeLoopPoints(loop.edges, loop.edgeTypes, m_elevation);
    if (points.size() < 2) continue;
    if (solid) {
      const auto count = static_cast<Adesk::Int32>(points.size());
      faces.push_back(faces.empty() ? count : -count);
      for (Adesk::Int32 k = 0; k < count; ++k) faces.push_back(static_cast<Adesk::Int32>(shellPoints.size()) + k);
      shellPoints.insert(shellPoints.end(), points.begin(), points.end());
    } else {
      points.push_back(points.front());
      geometry.polyline(static_cast<Adesk::UInt32>(points.size()), points.data());
    }
  }
  if (!faces.empty()) {
    const AcGiFillType previous = traits.fillType();
    traits.setFillType(kAcGiFillAlways);
    geometry.shell(static_cast<Adesk::UInt32>(shellPoints.size()), shellPoints.data(),
                   static_cast<Adesk::UInt32>(faces.size()), faces.data());
    traits.setFillType(previous);
  }
  geometry.popModelTransform();
  return Adesk::kTrue;
}
