// Polyline and element helpers.
#include "trv_polyline.h"

#include <cmath>

#include "AcDbPolyline.h"
#include "AcGeConvert.h"
#include "AcGeLine3d.h"
#include "AcGeLineSeg3d.h"
#include "AcGeMatrix3d.h"
#include "AcGePlane.h"
#include "AcGeTol.h"
#include "AcGeVector2d.h"
#include "AcadStatus.h"
#include "gl_geometry.h"
#include "trv_moduleglue.h"

namespace {

// Source name under which the helpers report failures.
constexpr const char* kSource = "TRVGLRXDbx";

// A report can return normally, or throw when the user aborts the box, so the code after a call
// still has to cope with the failed case.
void report(const char* text, int line) { trvAssertFailed(text, kSource, line); }

// Reports a failed status and then carries on. A caller that must stop on an error has to test the
// status itself, as trv_copyPoly does for its arcs.
void check(Acad::ErrorStatus es, int line) {
  if (es != Acad::eOk) report(acadErrorStatusText(es), line);
}

// A macro, because __LINE__ has to expand where the host call stands; inside check it would give
// the same line for all failures.
#define TRV_CHECK(call) check((call), __LINE__)

// Host status of a polyline without vertices.
constexpr Acad::ErrorStatus kNoVertices = static_cast<Acad::ErrorStatus>(153);

// Turns a null record into a report plus false, so the accessors below can fall back to 0, 0.0 or
// an untouched output array.
bool elemGiven(const ELEM* p_el, int line) {
  if (p_el == nullptr) report("p_el", line);
  return p_el != nullptr;
}

void copy3(double out[3], const double in[3]) {
  for (int i = 0; i < 3; ++i) out[i] = in[i];
}

// The polyline's 2D coordinates of a world point: projected into the plane through origin
// along the normal, measured from the projection of the world origin.
AcGePoint2d toPlane(const AcDbPolyline& pl, const AcGePoint3d& origin, const AcGePoint3d& point) {
  // Subtracting the projected world origin cancels the plane's own origin. With world X and Y as
  // plane axes, origin (5,5,3) and point (7,8,3), the projections are (2,3) and (-5,-5), and their
  // difference is (7,8).
  const AcGePlane plane(origin, pl.normal());
  return AcGePoint2d::kOrigin + (point.convert2d(plane) - AcGePoint3d::kOrigin.convert2d(plane));
}

// Four vertices give four segments when closed and three when open. Zero is handled first because
// n - 1 would wrap around in unsigned arithmetic.
unsigned segmentCount(const AcDbPolyline& pl) {
  const unsigned n = pl.numVerts();
  if (n == 0) return 0;
  return pl.isClosed() ? n : n - 1;
}

// Normal, elevation, thickness, linetype generation, closed flag and constant width of
// src; no vertices.
void copyHeader(const AcDbPolyline& src, AcDbPolyline& dst) {
  // Emptying dst comes first, so src and dst must be different objects: a polyline copied onto
  // itself would lose its vertices here.
  TRV_CHECK(dst.reset(Adesk::kFalse, 0));
  TRV_CHECK(dst.setNormal(src.normal()));
  dst.setElevation(src.elevation());
  TRV_CHECK(dst.setThickness(src.thickness()));
  dst.setPlinegen(src.hasPlinegen());
  dst.setClosed(src.isClosed());
  double width = 0.0;
  // The query fails for a polyline whose widths vary. That is a legitimate state, so the status is
  // tested without a report and no constant width is set.
  if (src.getConstantWidth(width) == Acad::eOk) TRV_CHECK(dst.setConstantWidth(width));
}

AcGePoint3d vertex3d(const AcDbPolyline& pl, unsigned index) {
  AcGePoint3d p;
  TRV_CHECK(pl.getPointAt(index, p));
  return p;
}

AcGePoint2d vertex2d(const AcDbPolyline& pl, unsigned index) {
  AcGePoint2d p;
  TRV_CHECK(pl.getPointAt(index, p));
  return p;
}

// Positive angles turn counterclockwise: (1,0) about (0,0) by π/2 becomes (0,1).
AcGePoint2d rotated(const AcGePoint2d& p, double angle, const AcGePoint2d& centre) {
  const AcGeVector2d d = p - centre;
  const double c = std::cos(angle);
  const double s = std::sin(angle);
  return centre + AcGeVector2d(c * d.x - s * d.y, s * d.x + c * d.y);
}

// Coincident and single-point segments count as lines here, so the callers read them with
// getLineSegAt instead of skipping them.
bool isLineLike(AcDbPolyline::SegType type) {
  return type == AcDbPolyline::kLine || type == AcDbPolyline::kCoincident || type == AcDbPolyline::kPoint;
}

}  // namespace

// ---- element record ----

int trv_gl_gerade(const ELEM* p_el) { return elemGiven(p_el, __LINE__) && p_el->type == 0 ? 1 : 0; }

int trv_gl_bogen(const ELEM* p_el) { return elemGiven(p_el, __LINE__) && p_el->type == 1 ? 1 : 0; }

int trv_gl_kreis(const ELEM* p_el) { return elemGiven(p_el, __LINE__) && p_el->type == 2 ? 1 : 0; }

void trv_el_apt(const ELEM* p_el, double out[3]) {
  if (elemGiven(p_el, __LINE__)) copy3(out, p_el->apt);
}

void trv_el_ept(const ELEM* p_el, double out[3]) {
  if (!elemGiven(p_el, __LINE__)) return;
  // A record of type 0 keeps its end point in the second triple of line, the other types in ept,
  // so the type must be tested before either is read.
  copy3(out, p_el->type == 0 ? &p_el->line[3] : p_el->ept);
}

// Returns 1 only when out was filled. For type 0 or a null record it returns 0 and leaves out as
// it was.
int trv_el_mpt(const ELEM* p_el, double out[3]) {
  if (!elemGiven(p_el, __LINE__) || p_el->type == 0) return 0;
  copy3(out, p_el->mpt);
  return 1;
}

double trv_el_bulge(const ELEM* p_el) {
  return elemGiven(p_el, __LINE__) && p_el->type != 0 ? p_el->bulge : 0.0;
}

double trv_el_radius(const ELEM* p_el) {
  return elemGiven(p_el, __LINE__) && p_el->type != 0 ? p_el->radius : 0.0;
}

double trv_el_winkel(const ELEM* p_el) {
  return elemGiven(p_el, __LINE__) && p_el->type != 0 ? p_el->winkel : 0.0;
}

// ---- vertices from world points ----

Acad::ErrorStatus trvSetPointAt(AcDbPolyline& pl, unsigned index, const AcGePoint3d& point) {
  // The start point supplies the plane, so the polyline needs at least one vertex. A point off
  // that plane is projected along the normal, and the elevation stays as it is.
  AcGePoint3d origin;
  TRV_CHECK(pl.getStartPoint(origin));
  return pl.setPointAt(index, toPlane(pl, origin, point));
}

Acad::ErrorStatus trvAddVertexAt(AcDbPolyline& pl, unsigned index, const AcGePoint3d& point, double bulge,
                                 double startWidth, double endWidth) {
  AcGePoint3d start;
  const Acad::ErrorStatus startStatus = pl.getStartPoint(start);
  // An empty polyline has no start point, so that one status is expected here and passes without a
  // report.
  if (startStatus != kNoVertices) TRV_CHECK(startStatus);
  // Without vertices there is no plane to project into yet, so the new point serves as its own
  // plane origin.
  const AcGePoint3d origin = pl.numVerts() == 0 ? point : start;
  const Acad::ErrorStatus es = pl.addVertexAt(index, toPlane(pl, origin, point), bulge, startWidth, endWidth);
  if (pl.numVerts() == 1) {
    // The first vertex fixes the plane: raise the elevation to the point.
    AcGePlane plane;
    AcDb::Planarity planarity;
    TRV_CHECK(pl.getPlane(plane, planarity));
    // The 2D coordinates carry no height, so the distance along the normal is added here. At
    // elevation 0 with an upward normal, a first point at z = 5 gives elevation 5; later points
    // are projected and leave it alone.
    pl.setElevation(pl.elevation() + plane.signedDistanceTo(point));
  }
  return es;
}

// ---- copies ----

Acad::ErrorStatus trv_copyPoly(const AcDbPolyline& src, AcDbPolyline& dst) {
  // The copy is rebuilt from world points: each segment supplies its start vertex. Failed host
  // calls are reported, not returned, so the result is eOk even after a report.
  copyHeader(src, dst);
  const unsigned n = src.numVerts();
  if (n == 0) return Acad::eOk;
  const unsigned segments = segmentCount(src);
  for (unsigned i = 0; i < segments; ++i) {
    const AcDbPolyline::SegType type = src.segType(i);
    if (type == AcDbPolyline::kArc) {
      AcGeCircArc3d arc;
      AcGePoint3d start;
      if (src.getArcSegAt(i, arc) == Acad::eOk) {
        start = arc.startPoint();
      } else if (src.getArcSegAt(i + 1, arc) == Acad::eOk) {
        start = arc.startPoint();
      } else {
        report("pPoly.getArcSegAt ( i, arc )", __LINE__);
        continue;
      }
      double bulge = 0.0;
      // The bulge stored at vertex i belongs to the segment leaving it, so it goes into dst
      // together with that segment's start point.
      TRV_CHECK(src.getBulgeAt(i, bulge));
      TRV_CHECK(trvAddVertexAt(dst, i, start, bulge, -1.0, -1.0));
    } else if (isLineLike(type)) {
      AcGeLineSeg3d seg;
      TRV_CHECK(src.getLineSegAt(i, seg));
      TRV_CHECK(trvAddVertexAt(dst, i, seg.startPoint(), 0.0, -1.0, -1.0));
    }
  }
  // Segments supply only their start points, so an open polyline still lacks its last vertex. With
  // three vertices the loop adds 0 and 1, and this adds 2; a lone vertex is also copied here.
  if (!src.isClosed()) TRV_CHECK(trvAddVertexAt(dst, n - 1, vertex3d(src, n - 1), 0.0, -1.0, -1.0));
  return Acad::eOk;
}

Acad::ErrorStatus trv_copyPolyInvers(const AcDbPolyline& src, AcDbPolyline& dst) {
  copyHeader(src, dst);
  if (src.numVerts() == 0) return Acad::eOk;
  const unsigned m = segmentCount(src);
  for (unsigned q = 0; q < m; ++q) {
    // Walks the segments from last to first and takes their end points. Open A, B, C gives C, B
    // and then A after the loop; closed A, B, C gives A, C, B, which starts at the same vertex as
    // before.
    const unsigned k = m - 1 - q;
    if (src.segType(k) == AcDbPolyline::kArc) {
      AcGeCircArc3d arc;
      TRV_CHECK(src.getArcSegAt(k, arc));
      double bulge = 0.0;
      TRV_CHECK(src.getBulgeAt(k, bulge));
      // An arc travelled the other way curves to the opposite side of its direction, so its bulge
      // changes sign.
      TRV_CHECK(trvAddVertexAt(dst, q, arc.endPoint(), -bulge, -1.0, -1.0));
    } else {
      AcGeLineSeg3d seg;
      TRV_CHECK(src.getLineSegAt(k, seg));
      TRV_CHECK(trvAddVertexAt(dst, q, seg.endPoint(), 0.0, -1.0, -1.0));
    }
  }
  if (!src.isClosed()) TRV_CHECK(trvAddVertexAt(dst, m, vertex3d(src, 0), 0.0, -1.0, -1.0));
  return Acad::eOk;
}

Acad::ErrorStatus trv_moveIntoPoly(const AcDbPolyline& src, const AcDbPolyline& target, AcDbPolyline& out) {
  trv_copyPoly(src, out);
  // A single vertex has no direction, so the plane and the rotation are taken over only from a
  // target with a segment; otherwise out is merely shifted.
  const bool targetHasSegment = target.numVerts() > 1;
  const AcGeVector3d normal = target.normal();
  if (targetHasSegment && normal != out.normal()) {
    // A flipped plane keeps the vertices where they are in the world; any other keeps their
    // 2D coordinates in the new plane.
    const bool negated = normal == -out.normal();
    // The world points have to be read before setNormal, which reinterprets the stored 2D
    // coordinates in the new plane.
    AcGePoint3dArray kept;
    if (negated)
      for (unsigned i = 0; i < out.numVerts(); ++i) kept.append(vertex3d(out, i));
    TRV_CHECK(out.setNormal(normal));
    if (negated)
      for (unsigned i = 0; i < out.numVerts(); ++i) TRV_CHECK(trvSetPointAt(out, i, kept[static_cast<int>(i)]));
  }
  if (out.numVerts() == 0 || target.numVerts() == 0) return Acad::eOk;  // nothing to place

  const AcGePoint3d t0 = vertex3d(target, 0);
  const AcGeVector3d shift = t0 - vertex3d(out, 0);
  double angle = 0.0;
  if (targetHasSegment && out.numVerts() > 1) {
    // Both vectors run from the second vertex back to the first, and the angle is measured from a
    // to b about the normal. If the target runs along +X and out along +Y, it is 90 degrees, and
    // turning by -90 lays out along +X.
    const AcGeVector3d a = t0 - vertex3d(target, 1);
    const AcGeVector3d b = vertex3d(out, 0) - vertex3d(out, 1);
    if (a != b) angle = a.angleTo(b, normal);
  }
  // The shift must come first: it puts the first vertex on t0, the centre of the rotation, so that
  // vertex then stays in place.
  TRV_CHECK(out.transformBy(AcGeMatrix3d::translation(shift)));
  TRV_CHECK(out.transformBy(AcGeMatrix3d::rotation(-angle, normal, t0)));
  return Acad::eOk;
}

// ---- comparison ----

int trv_comparePoly(const AcDbPolyline& lhs, const AcDbPolyline& rhs, const double* tol,
                    const AcArray<double>* tolerances, const bool* tryReversed, const bool* tryMirrored) {
  const unsigned n = lhs.numVerts();
  int result = 1;
  if (n != rhs.numVerts() || lhs.isClosed() != rhs.isClosed()) result = 0;
  // The closing segment of a closed polyline is left out; drawings are numbered that way.
  for (unsigned j = 0; result == 1 && j + 1 < n; ++j)
    if (lhs.segType(j) != rhs.segType(j)) result = 0;

  if (result == 1) {
    AcDbPolyline moved;
    // Laying rhs over the first vertex and first direction of lhs makes the result independent of
    // where the two polylines lie. Neither argument is changed.
    trv_moveIntoPoly(rhs, lhs, moved);
    AcGeTol geTol;
    if (tol != nullptr) {
      geTol.setEqualPoint(*tol);
      geTol.setEqualVector(*tol);
    }
    // Written as j + 1 < n so that zero vertices do not wrap around. With fewer than two vertices
    // nothing is compared, and matching counts and closed flags are enough for equality.
    for (unsigned j = 0; result == 1 && j + 1 < n; ++j) {
      if (tolerances != nullptr) {
        // A short list keeps the tolerance of the last segment it covers.
        if (static_cast<int>(j) < tolerances->length()) {
          const double segTol = (*tolerances)[static_cast<int>(j)];
          geTol.setEqualPoint(segTol);
          geTol.setEqualVector(segTol);
        } else {
          report("j < tolerances->length()", __LINE__);
        }
        // With a tolerance list, segments are judged singly: moved is shifted again so that both
        // start at the same vertex. A first segment 0.1 too long thus does not also push the
        // second one out of its tolerance.
        TRV_CHECK(moved.transformBy(AcGeMatrix3d::translation(vertex3d(lhs, j) - vertex3d(moved, j))));
      }
      const AcDbPolyline::SegType type = lhs.segType(j);
      if (type == AcDbPolyline::kArc) {
        AcGeCircArc3d a, b;
        TRV_CHECK(lhs.getArcSegAt(j, a));
        TRV_CHECK(moved.getArcSegAt(j, b));
        if (!a.isEqualTo(b, geTol)) result = 0;
      } else if (isLineLike(type)) {
        AcGeLineSeg3d a, b;
        TRV_CHECK(lhs.getLineSegAt(j, a));
        TRV_CHECK(moved.getLineSegAt(j, b));
        if (!a.isEqualTo(b, geTol)) result = 0;
      }
    }
  }

  if (result == 0 && tryReversed != nullptr && *tryReversed) {
    AcDbPolyline reversed;
    trv_copyPolyInvers(rhs, reversed);
    // Null flags end the recursion: the reversed copy gets one plain comparison.
    result = trv_comparePoly(lhs, reversed, tol, tolerances, nullptr, nullptr);
  }
  if (result == 0 && tryMirrored != nullptr && *tryMirrored && rhs.numVerts() > 0) {
    AcGePoint3d s, e;
    TRV_CHECK(rhs.getStartPoint(s));
    TRV_CHECK(rhs.getEndPoint(e));
    // A polyline that ends where it starts gives no axis from its end points, so its first
    // segment's vertices are used.
    if (s == e && rhs.numVerts() > 1) e = vertex3d(rhs, 1);
    if (s != e) {  // a single point gives no mirror line
      AcDbPolyline mirrored;
      trv_copyPoly(rhs, mirrored);
      TRV_CHECK(mirrored.transformBy(AcGeMatrix3d::mirroring(AcGeLine3d(s, e))));
      // tryReversed is passed on but mirroring is not, so a mirrored copy is tried in both
      // directions and the recursion still ends.
      result = trv_comparePoly(lhs, mirrored, tol, tolerances, tryReversed, nullptr);
    }
  }
  return result;
}

// ---- edited vertices ----

void trv_keepPolyAngles(const AcDbPolyline& ref, AcDbPolyline& pl, int index, int backwards) {
  // ref holds the vertices that the edited pl is measured against. The side behind index in step
  // direction s stays fixed, while the side ahead is carried along with the moved vertex.
  const int s = backwards != 0 ? -1 : 1;
  const int next = index + s;
  const int prev = index - s;
  const auto in = [](const AcDbPolyline& p, int i) { return i >= 0 && i < static_cast<int>(p.numVerts()); };
  // Reads outside the polyline are reported by the host calls and leave the origin.
  const auto at = [&in](const AcDbPolyline& p, int i) {
    if (!in(p, i)) {
      report("getPointAt ( index, point )", __LINE__);
      return AcGePoint2d();
    }
    return vertex2d(p, static_cast<unsigned>(i));
  };
  AcGePoint2d p = at(pl, next);
  const AcGePoint2d c = at(pl, index);
  const AcGePoint2d q = at(pl, prev);
  const AcGePoint2d r0 = at(ref, index);
  const AcGePoint2d r2 = at(ref, prev);

  const double alpha = (q - c).angleTo(p - c);
  const AcGeVector2d v = c - r0;
  double theta = 0.0;
  // At a right angle the rest is only translated.
  if (!gl_equal(alpha, GL_PI / 2.0)) {
    // angleTo gives an angle without a sign, so the direction is found by trial: the old edge is
    // turned by +beta and, if it is not parallel to the edited edge, -beta is taken. An edge
    // turned from 0 to -30 degrees gives beta 30, fails the trial and yields -30.
    const double beta = (r0 - r2).angleTo(c - q);
    theta = beta;
    const AcGeVector2d turned = rotated(r0, beta, r2) - r2;
    const AcGeVector2d edited = c - q;
    if (!AcGeVector3d(turned.x, turned.y, 0.0).isParallelTo(AcGeVector3d(edited.x, edited.y, 0.0))) theta = -beta;
  }

  // Shifting before turning keeps the distance to the vertex: the offset from r0 becomes the same
  // offset from c, which is then rotated about c.
  p = rotated(p + v, theta, c);
  if (in(pl, next)) TRV_CHECK(pl.setPointAt(static_cast<unsigned>(next), p));
  const int count = static_cast<int>(pl.numVerts());
  // Starts two steps away because next is already placed. For index 2 it runs from 4 upwards, or
  // backwards from 0 alone.
  for (int k = index + 2 * s; k >= 0 && k < count; k += s)
    TRV_CHECK(pl.setPointAt(static_cast<unsigned>(k), rotated(vertex2d(pl, static_cast<unsigned>(k)) + v, theta, c)));
}

// ---- arcs and axes ----

AcGePoint3d trv_PointOnArc(const AcGeCircArc3d& arc, double t) {
  // The included angle of the arc, (0, 2π]: the walk stays on the arc also past a half turn.
  const double included = arc.endAng() - arc.startAng();
  // t = 0 gives the start point, 1 the end point and 0.5 the middle; a quarter arc at 0.5 is
  // turned by π/4. Values outside 0 to 1 are not clamped.
  return AcGeMatrix3d::rotation(t * included, arc.normal(), arc.center()) * arc.startPoint();
}

AcGeVector3d trv_GetArbitraryXAxis(const AcGeVector3d& normal) {
  AcGeVector3d xAxis;
  const AcGeVector3d vecNormal = normal;
  if (!gl_arbaxis(asDblArray(xAxis), asDblArray(vecNormal)))
    report("gl_arbaxis ( asDblArray(xAxis), asDblArray(vecNormal))", __LINE__);
  return xAxis;
}

// ---- polygon with arc segments ----

int trv_gl_area2(double pts[][3], int n, double* area, double* perimeter, double centroid[3]) {
  *area = 0.0;
  *perimeter = 0.0;
  // Points are counted from 1, so pts needs n + 1 rows and row 0 is not read. On this early return
  // area and perimeter are 0 and centroid is untouched.
  if (n < 2) return -5001;
  double a2 = 0.0, sx = 0.0, sy = 0.0;
  for (int i = 1; i <= n; ++i) {
    // Wraps the last point to the first: with n = 4, i = 4 gives j = 1.
    const int j = i % n + 1;
    const double xi = pts[i][0], yi = pts[i][1], xj = pts[j][0], yj = pts[j][1];
    const double dx = xi - xj;
    const double dy = yj - yi;
    const double len = std::sqrt(dx * dx + dy * dy);
    // Coinciding neighbours add nothing, and skipping them keeps the division by len below away
    // from zero.
    if (len < GL_EPS) continue;
    if (std::fabs(dx) > GL_EPS) {
      // Sums twice the signed area, positive for counterclockwise order. In the unit square from
      // (0,0) only the top edge counts, 2 * 1, so a2 is 2 and the area 1.
      a2 += (yi + yj) * dx;
      sx += dx * ((2.0 * xi + xj) * yi + (2.0 * xj + xi) * yj);
      sy += dx * (yi * yi + yj * yj + yi * yj);
    }
    // The third value of a point is the signed included angle of the edge leaving it; 0 means a
    // straight edge.
    const double theta = pts[i][2];
    const double halfSin = std::fabs(std::sin(theta / 2.0));
    // A full turn between distinct points has no circle; it counts as the chord.
    if (std::fabs(theta) <= GL_EPS || halfSin <= GL_EPS) {
      *perimeter += len;
      continue;
    }
    const double r = (len / 2.0) / halfSin;
    const double seg = r * r * (theta - std::sin(theta));  // twice the segment's signed area
    // Distance of the segment's centroid from the circle centre. For chord 2 and theta π, r is 1,
    // seg is π and d is 8 / (6π), about 0.424.
    const double d = len * len * len / (6.0 * seg);
    // Distance from the centre to the chord; fmax catches a slightly negative difference from
    // rounding near a half circle.
    double k = std::sqrt(std::fmax(r * r - len * len / 4.0, 0.0));
    // Past a half turn, centre and centroid lie on the same side of the chord, so the distances
    // must add. For negative theta d is negative too, and the same sign rule still gives the right
    // magnitude.
    if (std::sin(theta) < 0.0) k = -k;
    double e = std::fabs(d - k);
    if (theta < 0.0) e = -e;
    const double u = e / len;
    // (dy, dx) is the edge direction turned to the right. A positive angle therefore bulges to the
    // right of travel, which is outwards on a counterclockwise outline.
    const double cx = (xi + xj) / 2.0 + dy * u;
    const double cy = (yi + yj) / 2.0 + dx * u;
    a2 += seg;
    sx += 3.0 * seg * cx;
    sy += 3.0 * seg * cy;
    *perimeter += std::fabs(theta) * r;
  }
  // The sums hold six times area times centroid and a2 twice the area, hence the factor 3. For
  // clockwise order both signs are negative and cancel; the test avoids dividing by zero.
  if (a2 != 0.0) {
    sx /= 3.0 * a2;
    sy /= 3.0 * a2;
  }
  *area = a2 / 2.0;
  centroid[0] = sx;
  centroid[1] = sy;
  centroid[2] = 0.0;
  return 5100;
}
