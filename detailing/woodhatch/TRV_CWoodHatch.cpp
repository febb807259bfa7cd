// The wood hatch: the ring frame from the outer loop's box, the rings clipped to the loops,
// and their display and explode. The geometry is that of the loops' own coordinates, placed
// at z = 0 with normal +Z (the hatch's elevation and normal are not applied).
#include "TRV_CWoodHatch.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "AcDbArc.h"
#include "AcGeCurveCurveInt2d.h"
#include "AcGeEllipArc2d.h"
#include "AcGeLineSeg2d.h"
#include "AcGeNurbCurve2d.h"
#include "AcGiCommonDraw.h"
#include "AcGiGeometry.h"
#include "gl_tolerances.h"

// Draws a hatch as concentric arcs, recomputed from the boundary loops on every call, so no ring
// geometry is cached. Display and explode share one routine, and a null or non-null draw context
// selects between them. That routine boxes loop 0, derives a centre and a range of radii from the
// box, collects the points where each circle meets the loops, sorts them by angle and turns
// successive pairs into arcs. Loops are read as vertices with bulges first, and as typed edges
// when that read fails.
HOST_RX_DEFINE_MEMBERS(TRV_CWoodHatch);
HOST_RX_DEFINE_RXINIT(TRV_CWoodHatch, AcDbHatch, 25, 76, 0x3FF, "TRV_WOODHATCH", "TARPLAN_DBX");

namespace {

// Ring distance in drawing units for a pattern scale of 1; a scale of 10 gives rings 1.4 apart.
constexpr double kRingSpacingPerScale = 0.14;
// The box starts inverted, min at +1e10 and max at -1e10, so the first point replaces both
// corners. A box still inverted at the end means that no point was added.
constexpr double kBoxStart = 1.0e10;
// Pi/4 in radians, the diagonal direction in which the ring centre is moved off the box corner.
constexpr double kEighthTurn = 0.78539816339744831;

void widen(AcGePoint2d& min, AcGePoint2d& max, const AcGePoint2d& point) {
  min.set(std::min(min.x, point.x), std::min(min.y, point.y));
  max.set(std::max(max.x, point.x), std::max(max.y, point.y));
}

// What one edge adds to the box.
void widenByEdge(AcGePoint2d& min, AcGePoint2d& max, const void* edge, int type) {
  switch (type) {
    case AcDbHatch::kLine: {
      const auto* line = static_cast<const AcGeLineSeg2d*>(edge);
      widen(min, max, line->startPoint());
      widen(min, max, line->endPoint());
      break;
    }
    case AcDbHatch::kCirArc: {
      // The box of the whole circle.
      const auto* arc = static_cast<const AcGeCircArc2d*>(edge);
      // Equal components reach the corners of the circle's box: centre (5, 5) with radius 2 widens
      // it to (3, 3) and (7, 7).
      const AcGeVector2d r(arc->radius(), arc->radius());
      widen(min, max, arc->center() + r);
      widen(min, max, arc->center() - r);
      break;
    }
    case AcDbHatch::kEllArc: {
      // The box of the whole ellipse, from axes of their full radii, turned as they are.
      const auto* arc = static_cast<const AcGeEllipArc2d*>(edge);
      // Normalising first makes the length depend on the radius alone, whatever length the axis
      // vector has.
      const AcGeVector2d major = arc->majorAxis().normal() * arc->majorRadius();
      const AcGeVector2d minor = arc->minorAxis().normal() * arc->minorRadius();
      // The half extent of a turned ellipse in x is the root of the summed squares of both axes' x
      // parts, and likewise in y. Radii 4 and 3 turned by 45 degrees give about 3.54 each way.
      const AcGeVector2d half(std::hypot(major.x, minor.x), std::hypot(major.y, minor.y));
      widen(min, max, arc->center() + half);
      widen(min, max, arc->center() - half);
      break;
    }
    case AcDbHatch::kSpline: {
      const auto* spline = static_cast<const AcGeNurbCurve2d*>(edge);
      AcGePoint2d point;
      if (spline->getFitPointAt(0, point)) widen(min, max, point);
      if (spline->getFitPointAt(spline->numFitPoints() - 1, point)) widen(min, max, point);
      break;
    }
    default:
      break;
  }
}

// n is the count reported by the intersection; p1 and p2 may still hold an earlier segment's
// values, so only the first n are taken.
void appendMeeting(int n, const AcGePoint2d& p1, const AcGePoint2d& p2, AcGePoint2dArray& points) {
  if (n >= 1) points.append(p1);
  if (n >= 2) points.append(p2);
}

struct RingPoint {
  AcGePoint2d point;
  double angle;
};

}  // namespace

TRV_CWoodHatch::TRV_CWoodHatch() = default;
// The base copy knows nothing of the factor, so it is copied by hand here and in the assignment; a
// new member needs both places.
TRV_CWoodHatch::TRV_CWoodHatch(const TRV_CWoodHatch& other) : AcDbHatch(other), m_dFaktor(other.m_dFaktor) {}

TRV_CWoodHatch& TRV_CWoodHatch::operator=(const TRV_CWoodHatch& other) {
  AcDbHatch::operator=(other);
  m_dFaktor = other.m_dFaktor;
  return *this;
}

TRV_CWoodHatch::~TRV_CWoodHatch() = default;

Acad::ErrorStatus TRV_CWoodHatch::m_Faktor(double& factor) const {
  assertReadEnabled();
  factor = m_dFaktor;
  return Acad::eOk;
}

Acad::ErrorStatus TRV_CWoodHatch::setm_Faktor(double factor) {
  assertWriteEnabled();
  m_dFaktor = factor;
  return Acad::eOk;
}

// ---- geometry ----

bool TRV_CWoodHatch::outerBox(AcGePoint2d& min, AcGePoint2d& max) const {
  if (numLoops() < 1) return false;
  min.set(kBoxStart, kBoxStart);
  max.set(-kBoxStart, -kBoxStart);
  Adesk::Int32 type = 0;
  AcGePoint2dArray vertices;
  AcGeDoubleArray bulges;
  if (getLoopAt(0, type, vertices, bulges) == Acad::eOk) {
    // Bulges are left out: the box only places the ring centre beyond the region.
    for (int i = 0; i < vertices.length(); ++i) widen(min, max, vertices[i]);
  } else {
    AcGeVoidPointerArray edges;
    AcGeIntArray types;
    if (getLoopAt(0, type, edges, types) != Acad::eOk) return false;
    for (int i = 0; i < edges.length() && i < types.length(); ++i) widenByEdge(min, max, edges[i], types[i]);
  }
  // Fails for a loop that was read but added no point, such as one without vertices.
  return min.x <= max.x && min.y <= max.y;
}

Acad::ErrorStatus TRV_CWoodHatch::getIntPkt(int loopIndex, AcGeCircArc2d circle, AcGePoint2dArray& points) const {
  Adesk::Int32 type = 0;
  AcGePoint2dArray vertices;
  AcGeDoubleArray bulges;
  int n = 0;
  AcGePoint2d p1, p2;
  Acad::ErrorStatus es = getLoopAt(loopIndex, type, vertices, bulges);
  if (es == Acad::eOk) {
    const int count = vertices.length();
    for (int k = 0; k < count; ++k) {
      const AcGePoint2d& start = vertices[k];
      // The modulo closes the loop: with four vertices, segment 3 runs from vertex 3 back to
      // vertex 0.
      const AcGePoint2d& end = vertices[(k + 1) % count];
      const double bulge = k < bulges.length() ? bulges[k] : 0.0;
      if (bulge != 0.0) {
        // With false the bulge is taken as the tangent of a quarter of the included angle, so a
        // bulge of 1 is a half circle.
        const AcGeCircArc2d arc(start, end, bulge, false);
        if (circle.intersectWith(arc, n, p1, p2)) appendMeeting(n, p1, p2, points);
      } else if (circle.intersectWith(AcGeLineSeg2d(start, end), n, p1, p2)) {
        appendMeeting(n, p1, p2, points);
      }
    }
    return es;
  }
  AcGeVoidPointerArray edges;
  AcGeIntArray types;
  es = getLoopAt(loopIndex, type, edges, types);
  if (es != Acad::eOk) return es;
  for (int i = 0; i < edges.length() && i < types.length(); ++i) {
    // The edges are untyped pointers, so the entry at the same index in types decides which cast
    // is valid.
    if (types[i] == kLine) {
      if (circle.intersectWith(*static_cast<const AcGeLineSeg2d*>(edges[i]), n, p1, p2))
        appendMeeting(n, p1, p2, points);
    } else if (types[i] == kCirArc || types[i] == kEllArc || types[i] == kSpline) {
      const AcGeCurveCurveInt2d meeting(circle, *static_cast<const AcGeCurve2d*>(edges[i]));
      for (int k = 0; k < meeting.numIntPoints(); ++k) points.append(meeting.intPoint(k));
    }
  }
  return es;
}

Acad::ErrorStatus TRV_CWoodHatch::ExplodeOrWorldDraw(AcDbVoidPtrArray& entitySet, AcGiWorldDraw* wd) const {
  AcGePoint2d min, max;
  if (!outerBox(min, max)) return Acad::eOk;
  // Without a spacing that grows the radius there are no rings to draw.
  const double spacing = kRingSpacingPerScale * patternScale();
  // Written as a negated comparison so that a NaN spacing is rejected too, along with zero and
  // negative ones.
  if (!(spacing > GL_EPS) || !std::isfinite(spacing)) return Acad::eOk;
  const double h = std::fabs(max.y - min.y);
  // The centre lies h/3 from the upper right corner. For a box of some height, all of it is then
  // below and left of the centre, so directions to its points stay within one quarter turn and
  // sorting by angle meets no wraparound.
  const AcGePoint2d centre = max + AcGeVector2d(std::cos(kEighthTurn), std::sin(kEighthTurn)) * (h / 3.0);
  const double outermost = std::hypot(std::fabs(centre.x - min.x), std::fabs(centre.y - min.y));
  const AcGePoint3d centre3d(centre.x, centre.y, 0.0);
  const AcGeVector3d up(0.0, 0.0, 1.0);

  // The corner is h/3 away, so the first ring passes half a spacing inside it. For a box from (0,
  // 0) to (20, 9) at scale 10, the radii run 3.7, 5.1 and so on to 24.7, below the 24.76 to the
  // lower left corner: 16 rings.
  double r = spacing / 2.0 + h / 3.0;
  for (int ring = 0; r < outermost && ring < kMaxRings; ++ring, r += spacing) {
    const AcGeCircArc2d circle(centre, r);
    AcGePoint2dArray points;
    if (getIntPkt(0, circle, points) != Acad::eOk) continue;
    // Inner loops add their points to the same array. Their status is ignored, so an unreadable
    // one leaves the ring drawn from the other loops.
    for (int loop = 1; loop < numLoops(); ++loop) getIntPkt(loop, circle, points);
    // By angle about the centre; points of equal angle keep their loop and segment order.
    std::vector<RingPoint> ordered;
    for (int i = 0; i < points.length(); ++i) ordered.push_back({points[i], (points[i] - centre).angle()});
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const RingPoint& a, const RingPoint& b) { return a.angle < b.angle; });
    // Seen from the centre the region starts after the first point: pairs run inside it.
    for (std::size_t i = 0; i + 1 < ordered.size(); i += 2) {
      const RingPoint& from = ordered[i];
      const RingPoint& to = ordered[i + 1];
      if (wd != nullptr) {
        const AcGeVector2d start = from.point - centre;
        // The sweep cannot be negative because the points are sorted, so the arc runs
        // counter-clockwise about +Z.
        wd->geometry().circularArc(centre3d, r, up, AcGeVector3d(start.x, start.y, 0.0), to.angle - from.angle,
                                   kAcGiArcSimple);
      } else {
        // This constructor takes no normal and leaves it at +Z, matching the drawn arcs. The arcs
        // are handed over through entitySet and are not deleted here, so the caller must take care
        // of them.
        auto* arc = new AcDbArc(centre3d, r, from.angle, to.angle);
        arc->setPropertiesFrom(this);
        entitySet.append(arc);
      }
    }
  }
  return Acad::eOk;
}

// ---- host ----

// The host draws and records proxy graphics of objects it has not opened: no read check.
Adesk::Boolean TRV_CWoodHatch::worldDraw(AcGiWorldDraw* wd) {
  AcDbVoidPtrArray unused;
  ExplodeOrWorldDraw(unused, wd);
  return Adesk::kTrue;
}

void TRV_CWoodHatch::viewportDraw(AcGiViewportDraw* vd) { AcDbEntity::viewportDraw(vd); }

// Also answers eOk with nothing appended when the box or spacing yields no rings, so callers
// should check the array's length.
Acad::ErrorStatus TRV_CWoodHatch::explode(AcDbVoidPtrArray& entitySet) const {
  assertReadEnabled();
  return ExplodeOrWorldDraw(entitySet, nullptr);
}

// The base class handles the change of a boundary entity; the rings need no update of their own,
// as the next draw reads the loops again.
void TRV_CWoodHatch::modifiedGraphics(const AcDbEntity* entity) {
  assertNotifyEnabled();
  AcDbHatch::modifiedGraphics(entity);
}
