#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "AcDb2dPolyline.h"
#include "AcDbPolyline.h"
#include "AcGiCommonDraw.h"
#include "HostCurveMath.h"

namespace {

constexpr double kPi = 3.141592653589793;

// The band of a segment with widths, in the polyline's plane: points along the segment
// offset by half the width on both sides, one side forward and the other back. Arcs are
// cut into pieces of at most 1/32 of a turn.
std::vector<AcGePoint3d> widthBand(const AcGePoint2d& from, const AcGePoint2d& to, double bulge, double startWidth,
                                   double endWidth, double elevation) {
  const AcGeVector2d chord = to - from;
  const double sweep = 4.0 * std::atan(bulge);
  const int pieces = bulge == 0.0 ? 1 : std::max(2, static_cast<int>(std::ceil(std::fabs(sweep) / (kPi / 16.0))));
  std::vector<AcGePoint3d> left, right;
  for (int k = 0; k <= pieces; ++k) {
    const double t = static_cast<double>(k) / pieces;
    AcGePoint2d point;
    AcGeVector2d side;  // unit, across the segment
    if (bulge == 0.0) {
      point = from + chord * t;
      side = AcGeVector2d(-chord.y, chord.x).normal();
    } else {
      // Centre on the left of the chord for a positive bulge (counter-clockwise arc).
      const double halfChord = chord.length() / 2.0;
      const double radius = halfChord / std::sin(std::fabs(sweep) / 2.0);
      const double rise = radius * std::cos(sweep / 2.0);
      const AcGeVector2d across = AcGeVector2d(-chord.y, chord.x).normal();
      const AcGePoint2d center = from + chord / 2.0 + across * (bulge > 0.0 ? rise : -rise);
      const AcGeVector2d start = from - center;
      const double angle = std::atan2(start.y, start.x) + sweep * t;
      side = AcGeVector2d(std::cos(angle), std::sin(angle));
      point = center + side * radius;
    }
    const double half = (startWidth + (endWidth - startWidth) * t) / 2.0;
    left.emplace_back(point.x + side.x * half, point.y + side.y * half, elevation);
    right.emplace_back(point.x - side.x * half, point.y - side.y * half, elevation);
  }
  left.insert(left.end(), right.rbegin(), right.rend());
  return left;
}

// Segments without width go through pline (lines as polylines, arcs as arcs); segments
// with width as filled bands in the polyline's plane.
void drawOutline(const AcDbPolyline& polyline, AcGiCommonDraw& draw) {
  AcGiGeometry& geometry = draw.geometry();
  if (!polyline.hasWidth()) {
    geometry.pline(polyline);
    return;
  }
  const unsigned int count = polyline.numVerts();
  const unsigned int segments = count < 2 ? 0 : (polyline.isClosed() ? count : count - 1);
  AcGiSubEntityTraits& traits = draw.subEntityTraits();
  const AcGiFillType previous = traits.fillType();
  for (unsigned int i = 0; i < segments && !draw.regenAbort(); ++i) {
    double startWidth = 0.0, endWidth = 0.0, bulge = 0.0;
    polyline.getWidthsAt(i, startWidth, endWidth);
    if (startWidth <= 0.0 && endWidth <= 0.0) {
      geometry.pline(polyline, i, 1);
      continue;
    }
    const AcDbPolyline::SegType type = polyline.segType(i);
    if (type != AcDbPolyline::kLine && type != AcDbPolyline::kArc) continue;
    AcGePoint2d from, to;
    polyline.getPointAt(i, from);
    polyline.getPointAt((i + 1) % count, to);
    polyline.getBulgeAt(i, bulge);
    const bool arc = type == AcDbPolyline::kArc && !host::curve::drawnAsChord(bulge);
    const std::vector<AcGePoint3d> band =
        widthBand(from, to, arc ? bulge : 0.0, startWidth, endWidth, polyline.elevation());
    geometry.pushModelTransform(polyline.normal());
    traits.setFillType(kAcGiFillAlways);
    geometry.polygon(static_cast<Adesk::UInt32>(band.size()), band.data());
    traits.setFillType(previous);
    geometry.popModelTransform();
  }
}

}  // namespace

// The outline belongs to viewportDraw, which subclasses call and which those that override
// only viewportDraw reach through this false answer. Proxy graphics (regen type 6) get no
// viewportDraw, so there the world draw carries the outline itself.
Adesk::Boolean AcDbPolyline::worldDraw(AcGiWorldDraw* wd) {
  if (wd->regenType() != kAcGiSaveWorldDrawForProxy) return Adesk::kFalse;
  drawOutline(*this, *wd);
  return Adesk::kTrue;
}

void AcDbPolyline::viewportDraw(AcGiViewportDraw* vd) { drawOutline(*this, *vd); }

Adesk::Boolean AcDb2dPolyline::worldDraw(AcGiWorldDraw* wd) {
  // Drawn as the lightweight polyline it equals (same segments, same widths), in every
  // regen type: no module class derives from it.
  const std::unique_ptr<AcDbPolyline> outline(hostAsLightweight());
  if (outline != nullptr) drawOutline(*outline, *wd);
  return Adesk::kTrue;
}
