// Common draw helpers.
#include "trv_drawhelpers.h"

#include <cmath>
#include <memory>

#include "AcGeCircArc3d.h"
#include "AcGeLineSeg3d.h"
#include "AcGiCommonDraw.h"
#include "AcadStatus.h"
#include "gl_tolerances.h"
#include "trv_moduleglue.h"
#include "trv_polyline.h"

namespace {

// Source name under which the helpers report failures.
constexpr const char* kSource = "\\src\\basedbx\\trvilibdbx";

// Passes a failed status on together with the caller's line, which is why the calls hand in
// __LINE__. The caller gets nothing back to branch on.
void check(Acad::ErrorStatus es, int line) {
  if (es != Acad::eOk) trvAssertFailed(acadErrorStatusText(es), kSource, line);
}

// The geometry that receives a primitive: a viewport draw's when the context is one,
// else the world draw's. Null only for a null context.
AcGiGeometry* geometryOf(const AcGiCommonDraw* draw) {
  if (draw == nullptr) return nullptr;
  if (AcGiViewportDraw* viewportDraw = AcGiViewportDraw::cast(draw)) return &viewportDraw->geometry();
  if (AcGiWorldDraw* worldDraw = AcGiWorldDraw::cast(draw)) return &worldDraw->geometry();
  return &draw->geometry();
}

// A template because the world and viewport contexts return different geometry types from
// geometry(), while the calls made on them read the same.
template <class Draw>
Adesk::Boolean drawSegments(Draw* draw, const AcDbPolyline& polyline, int marker) {
  unsigned int count = polyline.numVerts();
  // An open polyline has one segment fewer than vertices: 4 vertices give 3 segments, or 4 when
  // closed. The test for a positive count keeps the unsigned value from wrapping round on an empty
  // polyline.
  if (!polyline.isClosed() && count > 0) --count;
  auto& geometry = draw->geometry();
  for (unsigned int i = 0; i < count; ++i) {
    // The marker advances for empty segments too, so it stays in step with the segment index: a
    // start of 5 gives the third segment 7. A start of -1 leaves the markers alone.
    if (marker != -1) draw->subEntityTraits().setSelectionMarker(marker++);
    switch (polyline.segType(i)) {
      case AcDbPolyline::kArc: {
        AcGeCircArc3d arc;
        double bulge = 0.0;
        check(polyline.getArcSegAt(i, arc), __LINE__);
        // Only the sign of the bulge is used, to tell which way the segment runs; the shape comes
        // from the arc.
        check(polyline.getBulgeAt(i, bulge), __LINE__);
        // A clockwise segment is drawn from its end, so that every arc runs
        // counter-clockwise about the polyline's normal.
        const double sweep = arc.endAng() - arc.startAng();
        const AcGeVector3d start = (bulge > 0.0 ? arc.startPoint() : arc.endPoint()) - arc.center();
        geometry.circularArc(arc.center(), arc.radius(), polyline.normal(), start, sweep, kAcGiArcSimple);
        break;
      }
      // Segments without length take the same path, as a line whose two ends coincide.
      case AcDbPolyline::kLine:
      case AcDbPolyline::kCoincident:
      case AcDbPolyline::kPoint: {
        AcGeLineSeg3d segment;
        check(polyline.getLineSegAt(i, segment), __LINE__);
        const AcGePoint3d points[2] = {segment.startPoint(), segment.endPoint()};
        // No base marker is passed, since the segment's own marker has already been set through
        // the traits.
        geometry.polyline(2, points, nullptr, -1);
        break;
      }
      case AcDbPolyline::kEmpty:
        break;
    }
  }
  return Adesk::kTrue;
}

// A plot shows a filled circle as a wide polyline: two half circles of radius r / 2 and
// width r cover the whole disk.
Adesk::Boolean drawDisk(AcGiCommonDraw* draw, const AcGePoint3d& centre, double radius,
                        const AcGeVector3d& normal) {
  // Half the radius puts the vertices on the centre line of the wide band. For radius 10 they lie
  // 5 either side of the centre, and width 10 reaches from 0 to 10.
  const AcGeVector3d x = trv_GetArbitraryXAxis(normal).normal() * (radius / 2.0);
  const AcGiSubEntityTraits& traits = draw->subEntityTraits();
  const std::unique_ptr<AcDbPolyline> disk(new AcDbPolyline());
  // The temporary polyline is an entity with properties of its own, so it takes over the colour
  // and layer current in the context.
  disk->setColorIndex(traits.color(), Adesk::kTrue);
  disk->setLayer(traits.layerId(), Adesk::kTrue);
  // A bulge is the tangent of a quarter of the arc's angle, so 1.0 makes each segment a half
  // circle. Closing the polyline supplies the second one.
  trvAddVertexAt(*disk, 0, centre + x, 1.0, radius, radius);
  trvAddVertexAt(*disk, 1, centre - x, 1.0, radius, radius);
  disk->setClosed(Adesk::kTrue);
  if (AcGiViewportDraw* viewportDraw = AcGiViewportDraw::cast(draw)) {
    disk->viewportDraw(viewportDraw);
    return Adesk::kFalse;
  }
  if (AcGiWorldDraw* worldDraw = AcGiWorldDraw::cast(draw)) return disk->worldDraw(worldDraw);
  return Adesk::kFalse;
}

}  // namespace

// A context that is neither a viewport nor a world draw draws nothing here, as no plain geometry
// is tried.
Adesk::Boolean trv_CommonDrawPline(AcGiCommonDraw* draw, const AcDbPolyline& polyline, int firstMarker) {
  if (AcGiViewportDraw* viewportDraw = AcGiViewportDraw::cast(draw))
    return trv_vpdPline(viewportDraw, polyline, firstMarker);
  if (AcGiWorldDraw* worldDraw = AcGiWorldDraw::cast(draw)) return trv_wdPline(worldDraw, polyline, firstMarker);
  return Adesk::kFalse;
}

Adesk::Boolean trv_CommonDrawPolygon(const AcGiCommonDraw* draw, Adesk::UInt32 count, const AcGePoint3d* points) {
  AcGiGeometry* geometry = geometryOf(draw);
  return geometry != nullptr ? geometry->polygon(count, points) : Adesk::kFalse;
}

Adesk::Boolean trv_CommonDrawPolyline(const AcGiCommonDraw* draw, Adesk::UInt32 count, const AcGePoint3d* points,
                                      const AcGeVector3d* normal, Adesk::Int32 baseMarker) {
  AcGiGeometry* geometry = geometryOf(draw);
  return geometry != nullptr ? geometry->polyline(count, points, normal, baseMarker) : Adesk::kFalse;
}

Adesk::Boolean trv_CommonDrawText(const AcGiCommonDraw* draw, const AcGePoint3d& position,
                                  const AcGeVector3d& normal, const AcGeVector3d& direction, const char* text,
                                  Adesk::Int32 length, int raw, const AcGiTextStyle& style) {
  AcGiGeometry* geometry = geometryOf(draw);
  return geometry != nullptr ? geometry->text(position, normal, direction, text, length,
                                              raw ? Adesk::kTrue : Adesk::kFalse, style)
                             : Adesk::kFalse;
}

Adesk::Boolean trv_CommonDrawCircle(const AcGiCommonDraw* draw, const AcGePoint3d& centre, double radius,
                                    const AcGeVector3d& normal) {
  AcGiGeometry* geometry = geometryOf(draw);
  // Must come before the traits and the context are asked for, as both go through the draw
  // pointer.
  if (geometry == nullptr) return Adesk::kFalse;
  // context() is not const in the host's interface; asking it changes nothing.
  AcGiCommonDraw* mutableDraw = const_cast<AcGiCommonDraw*>(draw);
  const AcGiContext* context = mutableDraw->context();
  // A context object may be absent; the circle then goes to the geometry as usual, even with fill
  // on.
  if (draw->subEntityTraits().fillType() == kAcGiFillAlways && context != nullptr &&
      context->isPlotGeneration())
    return drawDisk(mutableDraw, centre, radius, normal);
  return geometry->circle(centre, radius, normal);
}

Adesk::Boolean trv_CommonDrawDraw(const AcGiCommonDraw* draw, AcGiDrawable* drawable) {
  AcGiGeometry* geometry = geometryOf(draw);
  return geometry != nullptr ? geometry->draw(drawable) : Adesk::kFalse;
}

// With a null context the matrix keeps its old value, so the caller should set it beforehand.
void trv_CommonDrawGetModelToWorldTransform(const AcGiCommonDraw* draw, AcGeMatrix3d& matrix) {
  if (AcGiGeometry* geometry = geometryOf(draw)) geometry->getModelToWorldTransform(matrix);
}

Adesk::Boolean trv_wdPline(AcGiWorldDraw* draw, const AcDbPolyline& polyline, int firstMarker) {
  return drawSegments(draw, polyline, firstMarker);
}

Adesk::Boolean trv_vpdPline(AcGiViewportDraw* draw, const AcDbPolyline& polyline, int firstMarker) {
  return drawSegments(draw, polyline, firstMarker);
}

// Returns the bulge of the counter-clockwise arc from start to end, using x and y only. The centre
// must be equally far from both ends. The result is not negative, so a clockwise arc cannot be
// told by its sign.
double trv_gl_get_bulge(const double* start, const double* centre, const double* end) {
  double h;
  if (std::fabs(start[1] - end[1]) <= GL_EPS) {
    // Coinciding ends leave no chord to measure the centre against.
    if (std::fabs(end[0] - start[0]) <= GL_EPS) return 0.0;
    // h is the centre's signed distance from the chord divided by the chord's length, positive to
    // the left of the direction of travel. Either coordinate yields it, so the branch picks one
    // whose divisor is not near zero.
    h = (centre[1] - (start[1] + end[1]) / 2.0) / (end[0] - start[0]);
  } else {
    h = (centre[0] - (start[0] + end[0]) / 2.0) / (start[1] - end[1]);
  }
  // From (1,0) to (0,1) about the origin h is 0.5, giving 0.414, a quarter circle. With the ends
  // swapped h is -0.5, giving 2.414, the remaining three quarters.
  return std::sqrt(4.0 * h * h + 1.0) - 2.0 * h;
}
