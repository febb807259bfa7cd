/*
 * Turns an entity into a chain of linear and arc pieces, each mapped to a range of the curve's
 * parameter, and answers curve queries and intersections from that chain. curveChainOf picks the
 * builder by entity class. The query functions build a chain through withChain and pass the
 * question to a CurveChain method, which converts between chain and piece parameters.
 * intersectEntities builds two chains and tests their pieces pair by pair, in space or as shadows
 * on a plane. Some polyline chains are kept per thread between calls, as is the flag that limits
 * handing a question to a custom entity.
 */
#include "CurveChain.h"

#include "HostProxyGraphics.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>

#include "AcDb2dPolyline.h"
#include "AcDbArc.h"
#include "AcDbCircle.h"
#include "AcDbExtents.h"
#include "AcDbLine.h"
#include "AcDbPolyline.h"
#include "AcDbRay.h"
#include "AcDbViewport.h"
#include "AcDbXline.h"
#include "AcGePlane.h"
#include "HostProxyGraphics.h"

namespace host::entities {

using host::curve::CurvePiece;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
// Chords per sampled curve: enough for clip tests on the smooth curves of custom entities.
constexpr int kSamples = 256;
// Chords per full turn where a tilted arc is projected.
constexpr int kChordsPerTurn = 64;

// Absolute up to magnitude 1 and relative above it: parameter 5000 gets a tolerance of 5e-7.
double paramTolerance(double param) { return 1e-10 * std::max(1.0, std::fabs(param)); }

// Largest coordinate of the piece origins or arc radius. It feeds pointTolerance, so that the
// matching distance follows the size of the numbers involved.
double chainMagnitude(const std::vector<CurvePiece>& pieces) {
  double m = 0.0;
  for (const CurvePiece& p : pieces) {
    m = std::max({m, std::fabs(p.origin.x), std::fabs(p.origin.y), std::fabs(p.origin.z)});
    if (p.kind == CurvePiece::kArc) m = std::max(m, p.radius);
  }
  return m;
}

// Maps a chain parameter into the piece's own range. A piece running 0 to 10 over chain parameters
// 2 to 3 has scale 10, so 2.25 becomes 2.5. Scale 0 marks a piece with no usable range, and its
// start stands for all of it.
double pieceParamOf(const ChainPiece& cp, double param) {
  if (cp.scale == 0.0) return cp.piece.lower;
  if (!std::isfinite(cp.piece.lower)) return param * cp.scale;  // unbounded before: identity from 0
  return cp.piece.lower + (param - cp.c0) * cp.scale;
}

// Inverse of pieceParamOf, so both must change together. The scale 0 test also keeps the divisions
// below from dividing by zero.
double chainParamOf(const ChainPiece& cp, double t) {
  if (cp.scale == 0.0) return cp.c0;
  if (!std::isfinite(cp.piece.lower)) return t / cp.scale;
  return cp.c0 + (t - cp.piece.lower) / cp.scale;
}

// Distance along the piece from its start (or from parameter 0 when it has no start).
double distanceWithin(const ChainPiece& cp, double t) {
  const double from = std::isfinite(cp.piece.lower) ? cp.piece.lower : 0.0;
  return (t - from) * cp.piece.speed();
}

// Replaces a curve by kSamples chords at equal parameter steps, each keeping the curve's own
// parameter range, so answers come back in that curve's parameters. The chain stays empty when the
// range is infinite, empty or reversed, or when a point can't be evaluated; curveChainOf then
// returns false.
void buildSampledChain(const AcDbCurve* curve, CurveChain& chain) {
  double start = 0.0, end = 0.0;
  if (curve->getStartParam(start) != Acad::eOk || curve->getEndParam(end) != Acad::eOk) return;
  if (!std::isfinite(start) || !std::isfinite(end) || !(end > start)) return;
  AcGePoint3d previous;
  if (curve->getPointAtParam(start, previous) != Acad::eOk) return;
  for (int i = 1; i <= kSamples; ++i) {
    const double c1 = start + (end - start) * i / kSamples;
    const double c0 = start + (end - start) * (i - 1) / kSamples;
    AcGePoint3d next;
    if (curve->getPointAtParam(c1, next) != Acad::eOk) {
      // Drop the chords made so far, or a partly sampled curve would pass for the whole one.
      chain.pieces.clear();
      return;
    }
    chain.add(CurvePiece::segment(previous, next), c0, c1);
    previous = next;
  }
  chain.closed = curve->isClosed() != Adesk::kFalse;
}

// Each side of the frame spans one parameter unit, counterclockwise from the lower left corner:
// 0.5 is the middle of the bottom side and 1.5 the middle of the right one.
void buildViewportChain(const AcDbViewport& viewport, CurveChain& chain) {
  const AcGePoint3d c = viewport.centerPoint();
  const double w = viewport.width() / 2.0, h = viewport.height() / 2.0;
  const AcGePoint3d corners[4] = {{c.x - w, c.y - h, c.z}, {c.x + w, c.y - h, c.z},
                                  {c.x + w, c.y + h, c.z}, {c.x - w, c.y + h, c.z}};
  for (int i = 0; i < 4; ++i) chain.add(CurvePiece::segment(corners[i], corners[(i + 1) % 4]), i, i + 1);
  chain.closed = true;
}

// A piece of one operand as seen along a projection: `flat` is its shadow on the plane;
// chords of tilted arcs remember the angles they stand for.
struct Shadow {
  CurvePiece flat;
  // Points into the vector given to shadowsOf, which must stay alive and unchanged as long as the
  // shadow is used.
  const CurvePiece* source;
  bool chord;
  // Source angles at the chord's two ends; intersectEntities interpolates between them by the
  // hit's parameter on the chord.
  double fromAngle;
  double toAngle;
};

// Projects pieces along the plane's normal. Lines and arcs lying parallel to the plane keep their
// kind and parameters; a tilted arc, whose shadow is elliptical, becomes chords.
std::vector<Shadow> shadowsOf(const std::vector<CurvePiece>& pieces, const AcGePlane& plane) {
  const AcGeVector3d n = plane.normal();
  const AcGePoint3d onPlane = plane.pointOnPlane();
  // Removes the offset from the plane along n, which is correct for a unit normal.
  const auto flatPoint = [&](const AcGePoint3d& p) { return p - n * n.dotProduct(p - onPlane); };
  const auto flatVector = [&](const AcGeVector3d& v) { return v - n * n.dotProduct(v); };
  std::vector<Shadow> shadows;
  for (const CurvePiece& piece : pieces) {
    if (piece.kind == CurvePiece::kLinear) {
      CurvePiece flat = piece;
      flat.origin = flatPoint(piece.origin);
      // The projected vector is not scaled back to its old length, so a parameter on the shadow
      // also names the source point that casts it.
      flat.vector = flatVector(piece.vector);
      shadows.push_back({flat, &piece, false, 0.0, 0.0});
    } else if (piece.normal.isParallelTo(n)) {
      // Parallel to the plane, the arc casts an undistorted shadow, so moving its centre is
      // enough.
      CurvePiece flat = piece;
      flat.origin = flatPoint(piece.origin);
      shadows.push_back({flat, &piece, false, 0.0, 0.0});
    } else {
      // A half turn gets 32 chords and a full turn 64; very short arcs still get 4.
      const int chords = std::max(4, static_cast<int>(std::ceil(kChordsPerTurn * (piece.upper - piece.lower) /
                                                                host::curve::kTwoPi)));
      for (int k = 0; k < chords; ++k) {
        const double a0 = piece.lower + (piece.upper - piece.lower) * k / chords;
        const double a1 = piece.lower + (piece.upper - piece.lower) * (k + 1) / chords;
        const CurvePiece flat = CurvePiece::segment(flatPoint(piece.pointAt(a0)), flatPoint(piece.pointAt(a1)));
        shadows.push_back({flat, &piece, true, a0, a1});
      }
    }
  }
  return shadows;
}

// Two neighbouring pieces both report a crossing at their shared joint; the distance test keeps
// one of them.
void appendUnique(std::vector<AcGePoint3d>& found, const AcGePoint3d& point, double tol) {
  for (const AcGePoint3d& p : found)
    if (p.distanceTo(point) <= tol) return;
  found.push_back(point);
}

}  // namespace

// Derives the scale from the two ranges: a piece of parameter length 10 over chain range 2 to 3
// gets 10. An empty or reversed chain range gets 0, which the conversions treat as a single point,
// and an unbounded range gets 1.
void CurveChain::add(const CurvePiece& piece, double c0, double c1) {
  double scale = 1.0;
  if (std::isfinite(c0) && std::isfinite(c1) && piece.isBounded())
    scale = c1 > c0 ? (piece.upper - piece.lower) / (c1 - c0) : 0.0;
  addScaled(piece, c0, c1, scale);
}

// Takes the scale as given, for callers whose chain parameter already equals the piece parameter,
// such as rays, circles and lines measured by distance.
void CurveChain::addScaled(const CurvePiece& piece, double c0, double c1, double scale) {
  pieces.push_back({piece, c0, c1, scale});
}

double CurveChain::length() const {
  double total = 0.0;
  for (const ChainPiece& cp : pieces) total += cp.piece.length();
  return total;
}

// Finds the piece holding param and changes param in place to the value that belongs to it, so
// callers must go on with the changed value. Closed chains wrap: over 0 to 4, 5.5 becomes 1.5 and
// -1 becomes 3. Returns null for an empty chain or, on an open one, a parameter beyond the ends.
const ChainPiece* CurveChain::locate(double& param) const {
  if (pieces.empty()) return nullptr;
  const double start = startParam(), end = endParam();
  if (closed && std::isfinite(start) && std::isfinite(end) && end > start) {
    const double period = end - start;
    // Values within tolerance of the ends don't wrap; otherwise rounding at the end of a closed
    // chain would jump to its start.
    if (param < start - paramTolerance(start) || param > end + paramTolerance(end)) {
      param = start + std::fmod(param - start, period);
      // fmod keeps the sign of its first operand, so a parameter below the start needs one more
      // period.
      if (param < start) param += period;
    }
  }
  if (param < start - paramTolerance(start) || param > end + paramTolerance(end)) return nullptr;
  // Pulls a value that was accepted by tolerance back into the exact range.
  param = std::clamp(param, start, end);
  // A joint belongs to the piece that starts there, so derivatives at a corner are those of the
  // outgoing piece. The end of the chain matches no piece here and falls to the last one.
  for (const ChainPiece& cp : pieces)
    if (param < cp.c1) return &cp;
  return &pieces.back();
}

// param is a copy, so the wrapping and clamping done by locate don't reach the caller.
Acad::ErrorStatus CurveChain::pointAtParam(double param, AcGePoint3d& point) const {
  const ChainPiece* cp = locate(param);
  if (cp == nullptr) return Acad::eInvalidInput;
  point = cp->piece.pointAt(pieceParamOf(*cp, param));
  return Acad::eOk;
}

Acad::ErrorStatus CurveChain::firstDeriv(double param, AcGeVector3d& deriv) const {
  const ChainPiece* cp = locate(param);
  if (cp == nullptr) return Acad::eInvalidInput;
  // Chain rule: the piece differentiates by its own parameter, which moves scale times as fast as
  // the chain's.
  deriv = cp->piece.firstDeriv(pieceParamOf(*cp, param)) * cp->scale;
  return Acad::eOk;
}

Acad::ErrorStatus CurveChain::secondDeriv(double param, AcGeVector3d& deriv) const {
  const ChainPiece* cp = locate(param);
  if (cp == nullptr) return Acad::eInvalidInput;
  // The scale is constant within a piece, so the second derivative just takes it squared.
  deriv = cp->piece.secondDeriv(pieceParamOf(*cp, param)) * (cp->scale * cp->scale);
  return Acad::eOk;
}

Acad::ErrorStatus CurveChain::distAtParam(double param, double& dist) const {
  const ChainPiece* cp = locate(param);
  if (cp == nullptr) return Acad::eInvalidInput;
  double before = 0.0;
  for (const ChainPiece& p : pieces) {
    // locate returns a pointer into this same vector, so comparing addresses identifies the piece
    // even when two pieces are equal.
    if (&p == cp) break;
    before += p.piece.length();
  }
  // On a chain without a start this is a signed distance from parameter 0, negative before it.
  dist = before + distanceWithin(*cp, pieceParamOf(*cp, param));
  return Acad::eOk;
}

// Walks the pieces, using up their lengths, until one reaches dist. With lengths 3 and 4 over
// parameters 0 to 1 and 1 to 2, distance 5 leaves 2 within the second piece and gives 1.5.
Acad::ErrorStatus CurveChain::paramAtDist(double dist, double& param) const {
  if (pieces.empty()) return Acad::eInvalidInput;
  double before = 0.0;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const ChainPiece& cp = pieces[i];
    const double len = cp.piece.length();
    const bool last = i + 1 == pieces.size();
    const bool openStart = !std::isfinite(cp.piece.lower);
    // The last piece is taken even when dist lies past it, so that the tolerance test below
    // decides. A piece without a start accepts negative distances too.
    if (dist <= before + len || last || openStart) {
      const double speed = cp.piece.speed();
      const double within = dist - before;
      const double tolerance = paramTolerance(dist);
      // Slight overshoot at either end passes these two tests and is clamped to the piece below;
      // anything larger is refused.
      if (i == 0 && !openStart && within < -tolerance) return Acad::eInvalidInput;
      if (last && std::isfinite(len) && within > len + tolerance) return Acad::eInvalidInput;
      double t;
      // A piece of zero length has no speed to divide by, so its start is the answer.
      if (!(speed > 0.0))
        t = cp.piece.lower;
      else if (openStart)
        t = within / speed;
      else
        t = cp.piece.lower + std::clamp(within, 0.0, len) / speed;
      param = chainParamOf(cp, t);
      return Acad::eOk;
    }
    before += len;
  }
  return Acad::eInvalidInput;
}

// Asks each piece for its nearest point and keeps the best; on a tie the earlier piece wins. With
// extend set, the open ends are lengthened first as operands allows.
Acad::ErrorStatus CurveChain::closestPoint(const AcGePoint3d& point, AcGePoint3d& closest, bool extend,
                                           double* param) const {
  if (pieces.empty()) return Acad::eInvalidInput;
  const std::vector<CurvePiece> candidates = operands(extend);
  double best = kInf;
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    const double t = candidates[i].closestParam(point);
    const AcGePoint3d q = candidates[i].pointAt(t);
    const double d = q.distanceTo(point);
    if (d < best) {
      best = d;
      closest = q;
      // operands keeps the order and number of the pieces, so index i names the same piece in both
      // vectors.
      if (param != nullptr) *param = chainParamOf(pieces[i], t);
    }
  }
  return Acad::eOk;
}

// Nearest as seen along direction: distance is measured across it, ignoring any offset along it.
// The point returned lies on the curve itself, not on a projection.
Acad::ErrorStatus CurveChain::projectedClosestPoint(const AcGePoint3d& point, const AcGeVector3d& direction,
                                                    AcGePoint3d& closest, bool extend) const {
  if (pieces.empty()) return Acad::eInvalidInput;
  const double dd = direction.lengthSqrd();
  // Dividing by the squared length allows a direction of any length. From the origin along
  // (0,0,2), point (3,4,9) has gap 5. A zero direction falls back to plain distance.
  const auto gap = [&](const AcGePoint3d& q) {
    const AcGeVector3d v = q - point;
    return dd > 0.0 ? (v - direction * (v.dotProduct(direction) / dd)).length() : v.length();
  };
  double best = kInf;
  for (const CurvePiece& piece : operands(extend)) {
    const AcGePoint3d q = piece.pointAt(piece.projectedClosestParam(point, direction));
    const double d = gap(q);
    if (d < best) {
      best = d;
      closest = q;
    }
  }
  return Acad::eOk;
}

// Takes the nearest point on the unextended pieces and accepts it if it lies within tolerance.
// param may be written even when the call fails, so callers must check the status first.
Acad::ErrorStatus CurveChain::paramAtPoint(const AcGePoint3d& point, double& param) const {
  if (pieces.empty()) return Acad::eInvalidInput;
  std::vector<CurvePiece> all;
  for (const ChainPiece& cp : pieces) all.push_back(cp.piece);
  // The query point counts toward the size too, since its own coordinates carry rounding error.
  const double tol = host::curve::pointTolerance(
      std::max({chainMagnitude(all), std::fabs(point.x), std::fabs(point.y), std::fabs(point.z)}));
  double best = kInf;
  for (const ChainPiece& cp : pieces) {
    const double t = cp.piece.closestParam(point);
    const double d = cp.piece.pointAt(t).distanceTo(point);
    if (d < best) {
      best = d;
      param = chainParamOf(cp, t);
    }
  }
  return best <= tol ? Acad::eOk : Acad::eInvalidInput;
}

void CurveChain::addToExtents(AcDbExtents& extents) const {
  for (const ChainPiece& cp : pieces) cp.piece.addToExtents(extents);
}

// Copies the pieces for a geometric test. extend affects open chains alone, and extendStart and
// extendEnd can still rule out either end.
std::vector<CurvePiece> CurveChain::operands(bool extend) const {
  std::vector<CurvePiece> out;
  for (const ChainPiece& cp : pieces) out.push_back(cp.piece);
  if (extend && !closed && !out.empty()) {
    const bool single = out.size() == 1;
    // With several pieces the first one's end is a joint and must stay put; a single piece carries
    // both ends of the chain and is extended in one call.
    out.front() = out.front().extended(extendStart, single && extendEnd);
    if (!single) out.back() = out.back().extended(false, extendEnd);
  }
  return out;
}

namespace {

// What a polyline's chain is built from, as bits: the vertices with their bulges, the normal,
// the elevation and the closing.
void geometryKey(const AcDbPolyline& polyline, std::vector<double>& key) {
  const unsigned int n = polyline.numVerts();
  const AcGeVector3d normal = polyline.normal();
  // Five header values and then three per vertex, so a four-vertex outline gives 17 numbers.
  // Anything new that buildPolylineChain comes to depend on must be added here, or outdated chains
  // would be returned.
  key.assign({normal.x, normal.y, normal.z, polyline.elevation(), polyline.isClosed() ? 1.0 : 0.0});
  for (unsigned int i = 0; i < n; ++i) {
    AcGePoint2d point;
    double bulge = 0.0;
    polyline.getPointAt(i, point);
    polyline.getBulgeAt(i, bulge);
    key.insert(key.end(), {point.x, point.y, bulge});
  }
}

// The chains of the few polylines asked last, kept while their geometry stays as it was: a
// point-in-outline test asks one outline for its closest point and for a crossing ray after
// ray, and building a chain costs more than copying it.
void polylineChainOf(const AcDbPolyline& polyline, CurveChain& chain) {
  struct Kept {
    std::vector<double> key;
    CurveChain chain;
  };
  // Outlines are short; a long polyline is built each time rather than kept.
  constexpr unsigned int kMostVertices = 256;
  if (polyline.numVerts() > kMostVertices) {
    buildPolylineChain(polyline, chain);
    return;
  }
  // Each thread has its own slots, so no lock is needed.
  thread_local std::array<Kept, 4> kept;
  thread_local std::size_t next = 0;
  // Kept between calls so that its storage is reused.
  thread_local std::vector<double> key;
  geometryKey(polyline, key);
  // Comparing bits can miss equal values, such as 0.0 and -0.0, which costs just a rebuild. A slot
  // not yet filled has an empty key and can't match, as a real key holds at least five numbers.
  for (const Kept& k : kept)
    if (k.key.size() == key.size() && std::memcmp(k.key.data(), key.data(), key.size() * sizeof(double)) == 0) {
      chain = k.chain;
      return;
    }
  buildPolylineChain(polyline, chain);
  // Slots are overwritten in turn, whichever was used last: the fifth different outline replaces
  // the first.
  Kept& slot = kept[next++ % kept.size()];
  slot.key = key;
  slot.chain = chain;
}

}  // namespace

// Resets chain and fills it from the entity. Returns false for null, for a class no branch handles
// and for geometry that yields no pieces. The AcDbCurve branch has to stay last, since the curve
// classes above it would match it as well and lose their exact pieces to sampling.
bool curveChainOf(const AcDbEntity* entity, CurveChain& chain) {
  chain = CurveChain();
  if (entity == nullptr) return false;
  if (const AcDbPolyline* polyline = AcDbPolyline::cast(entity)) {
    polylineChainOf(*polyline, chain);
  } else if (const AcDb2dPolyline* polyline2d = AcDb2dPolyline::cast(entity)) {
    build2dPolylineChain(*polyline2d, chain);
  } else if (const AcDbLine* line = AcDbLine::cast(entity)) {
    const AcGeVector3d v = line->endPoint() - line->startPoint();
    const double len = v.length();
    // The unit vector makes the parameter the distance from the start point, so a line of length 5
    // runs from 0 to 5. A line of zero length keeps its zero vector instead of dividing by 0.
    chain.addScaled(CurvePiece::linear(line->startPoint(), len > 0.0 ? v / len : v, 0.0, len), 0.0, len, 1.0);
  } else if (const AcDbArc* arc = AcDbArc::cast(entity)) {
    AcGeVector3d x;
    // Gives the X axis from which the arc's angles are measured, derived from the normal alone.
    AcGeContext::gOrthoVector(arc->normal(), x);
    // Equal angles make a full turn.
    double end = arc->endAngle();
    while (end <= arc->startAngle()) end += host::curve::kTwoPi;
    // The parameters are angles in radians, and the end has been raised above the start: 270 to 90
    // degrees becomes 270 to 450, a half turn through 0.
    const CurvePiece piece = CurvePiece::arc(arc->center(), arc->normal(), x, arc->radius(), arc->startAngle(), end);
    chain.addScaled(piece, piece.lower, piece.upper, 1.0);
  } else if (const AcDbCircle* circle = AcDbCircle::cast(entity)) {
    AcGeVector3d x;
    AcGeContext::gOrthoVector(circle->normal(), x);
    chain.addScaled(CurvePiece::arc(circle->center(), circle->normal(), x, circle->radius(), 0.0, host::curve::kTwoPi),
                    0.0, host::curve::kTwoPi, 1.0);
    // Lets locate wrap angles, so 3 pi is read as pi.
    chain.closed = true;
  } else if (const AcDbRay* ray = AcDbRay::cast(entity)) {
    chain.addScaled(CurvePiece::linear(ray->basePoint(), ray->unitDir(), 0.0, kInf), 0.0, kInf, 1.0);
    // The far end is already infinite, which leaves nothing to extend.
    chain.extendEnd = false;
  } else if (const AcDbXline* xline = AcDbXline::cast(entity)) {
    chain.addScaled(CurvePiece::linear(xline->basePoint(), xline->unitDir(), -kInf, kInf), -kInf, kInf, 1.0);
  } else if (const AcDbViewport* viewport = AcDbViewport::cast(entity)) {
    buildViewportChain(*viewport, chain);
  } else if (const AcDbCurve* curve = AcDbCurve::cast(entity)) {
    buildSampledChain(curve, chain);
  }
  return !chain.empty();
}

// Appends the points where the two entities meet; with a projection, where they appear to meet
// along the plane's normal. Entities that give no chain count as having no intersections and
// return eOk, while a null other is an error.
Acad::ErrorStatus intersectEntities(const AcDbEntity* self, const AcDbEntity* other, AcDb::Intersect type,
                                    AcGePoint3dArray& points, const AcGePlane* projection) {
  if (other == nullptr) return Acad::eInvalidInput;
  // A custom entity knows its own geometry: the question goes to it with the roles swapped,
  // once (a custom entity that asks back gets the host's own answer).
  static thread_local bool handingOver = false;
  if (!handingOver && hostIsCustomEntity(other) && !hostIsCustomEntity(self)) {
    // Self becomes the argument of the swapped call, so extending "this" has to turn into
    // extending the argument, and the reverse.
    const AcDb::Intersect swapped = type == AcDb::kExtendThis  ? AcDb::kExtendArg
                                    : type == AcDb::kExtendArg ? AcDb::kExtendThis
                                                               : type;
    // Must be set before the call and cleared after it: a custom entity that calls back in
    // meanwhile skips this branch, which prevents endless recursion. Being per thread, it doesn't
    // affect other threads.
    handingOver = true;
    const Acad::ErrorStatus es = projection ? other->intersectWith(self, swapped, *projection, points)
                                            : other->intersectWith(self, swapped, points);
    handingOver = false;
    return es;
  }
  CurveChain mine, theirs;
  if (!curveChainOf(self, mine) || !curveChainOf(other, theirs)) return Acad::eOk;
  const bool extendMine = type == AcDb::kExtendThis || type == AcDb::kExtendBoth;
  const bool extendTheirs = type == AcDb::kExtendArg || type == AcDb::kExtendBoth;
  const std::vector<CurvePiece> a = mine.operands(extendMine);
  const std::vector<CurvePiece> b = theirs.operands(extendTheirs);
  // One tolerance from the larger operand serves the whole call, so duplicates are judged alike
  // for all pairs.
  const double tol = host::curve::pointTolerance(std::max(chainMagnitude(a), chainMagnitude(b)));

  std::vector<AcGePoint3d> found;
  std::vector<host::curve::Intersection> hits;
  if (projection == nullptr) {
    for (const CurvePiece& pa : a)
      for (const CurvePiece& pb : b) {
        hits.clear();
        host::curve::intersect(pa, pb, hits);
        for (const auto& hit : hits) appendUnique(found, hit.point, tol);
      }
  } else {
    // The shadows point into a and b, which therefore have to outlive them.
    const std::vector<Shadow> sa = shadowsOf(a, *projection), sb = shadowsOf(b, *projection);
    for (const Shadow& pa : sa)
      for (const Shadow& pb : sb) {
        hits.clear();
        host::curve::intersect(pa.flat, pb.flat, hits);
        for (const auto& hit : hits) {
          // Turns the position along the chord into an angle on the real arc: halfway along a
          // chord from 0.2 to 0.3 gives 0.25. Evaluating the arc there puts the point on the curve
          // rather than on the chord.
          const double t = pa.chord ? pa.fromAngle + (pa.toAngle - pa.fromAngle) * hit.paramA : hit.paramA;
          // The point is taken from self's curve in space, not from the plane and not from other,
          // so swapping the operands can give different points.
          appendUnique(found, pa.source->pointAt(t), tol);
        }
      }
  }
  // Points already in the caller's array stay, and duplicates are checked among the new ones
  // alone.
  for (const AcGePoint3d& p : found) points.append(p);
  return Acad::eOk;
}

namespace {

// Runs query on a newly filled chain. empty is the status the caller wants returned when the
// entity gives no chain, in which case query isn't run.
template <typename Query>
Acad::ErrorStatus withChain(const AcDbEntity* entity, Acad::ErrorStatus empty, Query query) {
  CurveChain chain;
  if (!curveChainOf(entity, chain)) return empty;
  return query(chain);
}

}  // namespace

// A curve without a start, such as an xline, gives eNotApplicable and leaves param alone.
Acad::ErrorStatus queryStartParam(const AcDbEntity* e, double& param, Acad::ErrorStatus empty) {
  return withChain(e, empty, [&](const CurveChain& c) {
    if (!std::isfinite(c.startParam())) return Acad::eNotApplicable;
    param = c.startParam();
    return Acad::eOk;
  });
}

// Rays as well as xlines have no finite end and give eNotApplicable.
Acad::ErrorStatus queryEndParam(const AcDbEntity* e, double& param, Acad::ErrorStatus empty) {
  return withChain(e, empty, [&](const CurveChain& c) {
    if (!std::isfinite(c.endParam())) return Acad::eNotApplicable;
    param = c.endParam();
    return Acad::eOk;
  });
}

// The finite test comes first because there is no point to evaluate at an infinite parameter.
Acad::ErrorStatus queryStartPoint(const AcDbEntity* e, AcGePoint3d& point, Acad::ErrorStatus empty) {
  return withChain(e, empty, [&](const CurveChain& c) {
    return std::isfinite(c.startParam()) ? c.pointAtParam(c.startParam(), point) : Acad::eNotApplicable;
  });
}

Acad::ErrorStatus queryEndPoint(const AcDbEntity* e, AcGePoint3d& point, Acad::ErrorStatus empty) {
  return withChain(e, empty, [&](const CurveChain& c) {
    return std::isfinite(c.endParam()) ? c.pointAtParam(c.endParam(), point) : Acad::eNotApplicable;
  });
}

Acad::ErrorStatus queryPointAtParam(const AcDbEntity* e, double param, AcGePoint3d& point, Acad::ErrorStatus empty) {
  return withChain(e, empty, [&](const CurveChain& c) { return c.pointAtParam(param, point); });
}

Acad::ErrorStatus queryParamAtPoint(const AcDbEntity* e, const AcGePoint3d& point, double& param,
                                    Acad::ErrorStatus empty) {
  return withChain(e, empty, [&](const CurveChain& c) { return c.paramAtPoint(point, param); });
}

Acad::ErrorStatus queryDistAtParam(const AcDbEntity* e, double param, double& dist, Acad::ErrorStatus empty) {
  return withChain(e, empty, [&](const CurveChain& c) { return c.distAtParam(param, dist); });
}

Acad::ErrorStatus queryParamAtDist(const AcDbEntity* e, double dist, double& param, Acad::ErrorStatus empty) {
  return withChain(e, empty, [&](const CurveChain& c) { return c.paramAtDist(dist, param); });
}

// Goes from point to parameter to distance on one chain; a point off the curve fails at the first
// step and leaves dist unchanged.
Acad::ErrorStatus queryDistAtPoint(const AcDbEntity* e, const AcGePoint3d& point, double& dist,
                                   Acad::ErrorStatus empty) {
  return withChain(e, empty, [&](const CurveChain& c) {
    double param = 0.0;
    const Acad::ErrorStatus es = c.paramAtPoint(point, param);
    return es == Acad::eOk ? c.distAtParam(param, dist) : es;
  });
}

// Passes on the failure of paramAtDist when the distance lies beyond an end of the curve.
Acad::ErrorStatus queryPointAtDist(const AcDbEntity* e, double dist, AcGePoint3d& point, Acad::ErrorStatus empty) {
  return withChain(e, empty, [&](const CurveChain& c) {
    double param = 0.0;
    const Acad::ErrorStatus es = c.paramAtDist(dist, param);
    return es == Acad::eOk ? c.pointAtParam(param, point) : es;
  });
}

Acad::ErrorStatus queryFirstDeriv(const AcDbEntity* e, double param, AcGeVector3d& deriv, Acad::ErrorStatus empty) {
  return withChain(e, empty, [&](const CurveChain& c) { return c.firstDeriv(param, deriv); });
}

// Finds the parameter first, so at a corner the derivative is that of whichever piece locate picks
// for it.
Acad::ErrorStatus queryFirstDeriv(const AcDbEntity* e, const AcGePoint3d& point, AcGeVector3d& deriv,
                                  Acad::ErrorStatus empty) {
  return withChain(e, empty, [&](const CurveChain& c) {
    double param = 0.0;
    const Acad::ErrorStatus es = c.paramAtPoint(point, param);
    return es == Acad::eOk ? c.firstDeriv(param, deriv) : es;
  });
}

Acad::ErrorStatus querySecondDeriv(const AcDbEntity* e, double param, AcGeVector3d& deriv, Acad::ErrorStatus empty) {
  return withChain(e, empty, [&](const CurveChain& c) { return c.secondDeriv(param, deriv); });
}

Acad::ErrorStatus querySecondDeriv(const AcDbEntity* e, const AcGePoint3d& point, AcGeVector3d& deriv,
                                   Acad::ErrorStatus empty) {
  return withChain(e, empty, [&](const CurveChain& c) {
    double param = 0.0;
    const Acad::ErrorStatus es = c.paramAtPoint(point, param);
    return es == Acad::eOk ? c.secondDeriv(param, deriv) : es;
  });
}

Acad::ErrorStatus queryClosestPoint(const AcDbEntity* e, const AcGePoint3d& point, AcGePoint3d& closest,
                                    bool extend, Acad::ErrorStatus empty) {
  return withChain(e, empty, [&](const CurveChain& c) { return c.closestPoint(point, closest, extend); });
}

// extend lengthens the pieces in space before they are compared along direction.
Acad::ErrorStatus queryProjectedClosestPoint(const AcDbEntity* e, const AcGePoint3d& point,
                                             const AcGeVector3d& direction, AcGePoint3d& closest, bool extend,
                                             Acad::ErrorStatus empty) {
  return withChain(e, empty,
                   [&](const CurveChain& c) { return c.projectedClosestPoint(point, direction, closest, extend); });
}

}  // namespace host::entities
