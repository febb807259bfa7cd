#include "trv_baroutline.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "AcGeCircArc3d.h"
#include "AcGeLine3d.h"
#include "AcGeLineSeg3d.h"
#include "AcGePoint2d.h"
#include "gl_tolerances.h"
#include "trv_hookcorrection.h"
#include "trv_moduleglue.h"
#include "trv_polyline.h"
#include "trv_utilities.h"

namespace {

constexpr const char* kSource = "viewbmwd";
// A corner this close to pi (EQUAL within 0.01) runs straight on.
constexpr double kStraightTol = 0.01;
// Below this |bulge| an arc segment is rounded like a line.
constexpr double kFlatBulge = 0.001;

bool failed(Acad::ErrorStatus es, int line, const char* source = kSource) {
  if (es == Acad::eOk) return false;
  trvAssertFailed(acadErrorStatusText(es), source, line);
  return true;
}

// A vertex or segment value read through the host; a failed read raises the box and answers
// the default value.
template <class T>
T readAt(const AcDbPolyline& pl, int index, Acad::ErrorStatus (AcDbPolyline::*read)(unsigned, T&) const, int line) {
  T value{};
  failed((pl.*read)(static_cast<unsigned>(index), value), line);
  return value;
}

AcGePoint3d pointAt(const AcDbPolyline& pl, int index) {
  return readAt<AcGePoint3d>(pl, index, &AcDbPolyline::getPointAt, __LINE__);
}
double bulgeAt(const AcDbPolyline& pl, int index) {
  return readAt<double>(pl, index, &AcDbPolyline::getBulgeAt, __LINE__);
}
AcGeCircArc3d arcAt(const AcDbPolyline& pl, int index) {
  return readAt<AcGeCircArc3d>(pl, index, &AcDbPolyline::getArcSegAt, __LINE__);
}
AcGeLineSeg3d lineAt(const AcDbPolyline& pl, int index) {
  return readAt<AcGeLineSeg3d>(pl, index, &AcDbPolyline::getLineSegAt, __LINE__);
}

void addVertex(AcDbPolyline& pl, int index, const AcGePoint3d& point, double bulge) {
  failed(trvAddVertexAt(pl, static_cast<unsigned>(index), point, bulge, -1.0, -1.0), __LINE__);
}

// The bend angle at vertex i as the outline needs it: pi where the bar runs straight on,
// less where it turns clockwise. getAngleAtVertex takes an arc's tangent the other way round
// (so a tangent joint of a line and an arc gives 0); one arc at the vertex is turned back here.
double bendAngle(const AcDbPolyline& pl, int i) {
  const double angle = getAngleAtVertex(pl, i);
  if (i <= 0 || i >= static_cast<int>(pl.numVerts()) - 1) return angle;
  const bool arcIn = pl.segType(static_cast<unsigned>(i - 1)) == AcDbPolyline::kArc;
  const bool arcOut = pl.segType(static_cast<unsigned>(i)) == AcDbPolyline::kArc;
  return arcIn != arcOut ? trv_wmod(angle + GL_PI) : angle;
}

bool isStraight(double alpha) { return gl_equal(alpha, GL_PI, kStraightTol); }

bool hasHook(const TRV_CHookValues& hooks, int end) { return hooks.m_HookType[end] != TRV_CNBEnums::kNoHook; }
bool has180Hook(const TRV_CHookValues& hooks, int end) { return hooks.m_HookType[end] == TRV_CNBEnums::k180Hook; }

AcGeVector3d rotated(AcGeVector3d v, double angle, const AcGeVector3d& axis) { return v.rotateBy(angle, axis); }

void startEmpty(const TRV_BarOutlineInput& input, AcDbPolyline& pl) {
  failed(pl.reset(Adesk::kFalse, 0), __LINE__);
  pl.setClosed(Adesk::kFalse);
  failed(pl.setNormal(input.normal), __LINE__);
  pl.setElevation(input.elevation);
}

// The point where an offset circle meets an offset line, nearest to the vertex Q, and the
// angle c by which the outline arc moves there. False when they do not meet.
bool meetOffsets(const AcGeCircArc3d& circle, const AcGeLine3d& line, const AcGePoint3d& Q, double alpha,
                 bool lineToArc, AcGePoint3d& X, double& c) {
  if (!(circle.radius() > 0.0)) return false;  // the bar is thicker than the bend is wide
  AcGeTol tol = AcGeContext::gTol;
  tol.setEqualPoint(tol.equalPoint() * 10.0);
  int n = 0;
  AcGePoint3d p1;
  AcGePoint3d p2;
  if (!circle.intersectWith(line, n, p1, p2, tol) || n == 0) {
    // A line that just misses the circle touches it at the tolerance of its distance.
    const double gap = std::fabs(line.distanceTo(circle.center()) - circle.radius());
    tol.setEqualPoint(10.0 * gap);
    if (!std::isfinite(gap) || !circle.intersectWith(line, n, p1, p2, tol) || n == 0) return false;
  }
  X = (n == 2 && p2.distanceTo(Q) < p1.distanceTo(Q)) ? p2 : p1;
  c = trv_wmod((Q - circle.center()).angleTo(X - circle.center(), circle.normal()));
  if (c > GL_PI) c = GL_2PI - c;
  if ((lineToArc && alpha > GL_PI) || (!lineToArc && alpha < GL_PI)) c = -c;
  return true;
}

// The offset circle of an arc segment: same centre and plane, radius less by |offset|.
AcGeCircArc3d offsetCircle(const AcGeCircArc3d& arc, double offset) {
  return AcGeCircArc3d(arc.center(), arc.normal(), arc.radius() - std::fabs(offset));
}

bool sameNormal(const AcGeVector3d& a, const AcGeVector3d& b) { return a.isEqualTo(b); }

}  // namespace

bool calcOutlinePolyFirst(const TRV_BarOutlineInput& input, const AcDbPolyline& shape, AcDbPolyline& outline,
                          int vertexCount, double offset, AcGeVector3d& firstDirection, int& firstIndex) {
  const AcGePoint3d p0 = pointAt(shape, 0);
  const AcGePoint3d p1 = pointAt(shape, 1);
  if (shape.segType(0) == AcDbPolyline::kArc) {
    firstDirection = (arcAt(shape, 0).center() - p0).normal();
  } else {
    double turn;
    if (vertexCount > 2 && shape.segType(1) == AcDbPolyline::kArc) {
      turn = bulgeAt(shape, 1) < 0.0 ? -GL_PI / 2 : GL_PI / 2;
    } else {
      const double alpha = vertexCount > 2 ? bendAngle(shape, 1) : GL_2PI;
      turn = alpha < GL_PI ? -GL_PI / 2 : GL_PI / 2;
    }
    firstDirection = rotated(p1 - p0, turn, input.normal).normal();
  }
  const bool closed = shape.isClosed() != Adesk::kFalse;
  if (closed) {
    firstIndex = 0;
  } else {
    addVertex(outline, 0, p0 + offset * firstDirection, bulgeAt(shape, 0));
  }
  return closed;
}

double calcOutlinePolyVertex(const TRV_BarOutlineInput& input, const AcDbPolyline& shape, AcDbPolyline& outline,
                             AcGeVector3d& v, int i, int n, double offset, const AcGeVector3d&) {
  const bool closed = shape.isClosed() != Adesk::kFalse;
  const int prev = i > 0 ? i - 1 : (closed ? n - 1 : n - 2);
  const int next = (closed && i == n - 1) ? 0 : i + 1;
  const AcGePoint3d P = pointAt(shape, prev);
  const AcGePoint3d Q = pointAt(shape, i);
  const AcGePoint3d N = pointAt(shape, next);
  double b = bulgeAt(shape, i);
  const AcGeVector3d u = (P - Q).normal();
  const AcGeVector3d w = (N - Q).normal();
  const double alpha = bendAngle(shape, i);
  const AcDbPolyline::SegType in = shape.segType(static_cast<unsigned>(prev));
  const AcDbPolyline::SegType out = shape.segType(static_cast<unsigned>(i));
  const AcGeVector3d polyNormal = shape.normal();
  const bool endHooked = i == n - 2 && hasHook(input.hooks, 1);

  if (in == AcDbPolyline::kLine && out == AcDbPolyline::kLine) {
    double a = u.angleTo(w);
    if (endHooked) a = GL_2PI - a;
    if (offset < 0.0) a = -a;
    // Parallel legs have no meeting point: offset perpendicularly.
    if (std::fabs(std::sin(a)) < GL_EPS)
      v = rotated(u * offset, -GL_PI / 2, input.normal);
    else
      v = (offset / std::sin(a)) * (u + w);
    if (endHooked) v = -v;
  } else if (in == AcDbPolyline::kLine && out == AcDbPolyline::kArc) {
    const AcGeCircArc3d arc = arcAt(shape, i);
    v = (arc.center() - Q).normal() * offset;
    if (!isStraight(alpha)) {
      AcGeVector3d shift = rotated(u, GL_PI / 2, polyNormal) * offset;
      if (sameNormal(arc.normal(), polyNormal)) shift = -shift;
      const AcGeLine3d line(P + shift, Q + shift);
      AcGePoint3d X;
      double c = 0.0;
      if (meetOffsets(offsetCircle(arc, offset), line, Q, alpha, true, X, c)) {
        v = X - Q;
        b = std::tan((4.0 * std::atan(b) + c) / 4.0);
      }
    }
  } else if (in == AcDbPolyline::kArc && out == AcDbPolyline::kLine) {
    const AcGeCircArc3d arc = arcAt(shape, prev);
    v = (arc.center() - Q).normal() * offset;
    if (!isStraight(alpha)) {
      AcGeVector3d shift = rotated(w, GL_PI / 2, polyNormal) * offset;
      if (!sameNormal(arc.normal(), polyNormal)) shift = -shift;
      const AcGeLine3d line(Q + shift, N + shift);
      AcGePoint3d X;
      double c = 0.0;
      if (meetOffsets(offsetCircle(arc, offset), line, Q, alpha, false, X, c)) {
        v = X - Q;
        // The outline arc that ends here was stored at vertex prev (not yet there when a
        // closed outline starts).
        if (prev < static_cast<int>(outline.numVerts())) {
          const double bPrev = bulgeAt(outline, prev);
          failed(outline.setBulgeAt(static_cast<unsigned>(prev), std::tan((4.0 * std::atan(bPrev) - c) / 4.0)),
                 __LINE__);
        }
      }
    }
  } else {
    // Two arcs or a degenerate segment: offset towards the centre of the view's own arc.
    v = AcGeVector3d(0, 0, 0);
    const AcDbPolyline* view = input.viewPolyline;
    const int j = has180Hook(input.hooks, 0) ? i - 1 : i;
    if (view && j >= 0 && j < static_cast<int>(view->numVerts()) &&
        view->segType(static_cast<unsigned>(j)) == AcDbPolyline::kArc)
      v = (arcAt(*view, j).center() - Q).normal() * offset;
  }
  addVertex(outline, i, Q + v, b);
  return alpha;
}

void calcOutlinePolyLastNC(const TRV_BarOutlineInput& input, const AcDbPolyline& shape, AcDbPolyline& outline,
                           const AcGeVector3d& lastOffsetVector, int n, double offset, AcGeVector3d& direction) {
  const AcGePoint3d L = pointAt(shape, n - 1);
  const AcGePoint3d K = pointAt(shape, n - 2);
  if (shape.segType(static_cast<unsigned>(n - 2)) == AcDbPolyline::kArc) {
    direction = (arcAt(shape, n - 2).center() - L).normal();
  } else {
    direction = rotated(K - L, GL_PI / 2, input.normal).normal();
    if (lastOffsetVector.isZeroLength() || direction.angleTo(lastOffsetVector) > GL_PI / 2) direction = -direction;
  }
  addVertex(outline, n - 1, L + offset * direction, 0.0);
}

void calcOutlinePoly(const TRV_BarOutlineInput& input, const AcDbPolyline& shape, AcDbPolyline& outline) {
  startEmpty(input, outline);
  const int n = static_cast<int>(shape.numVerts());
  if (n < 2) return;
  double offset = input.realDiameter * input.nm / 1000.0;
  if (input.shape == 17 && input.mirrored && input.hooks.getNrOfHooks() == 0) offset = -offset;

  int firstIndex = 1;
  AcGeVector3d firstDirection;
  const bool closed = calcOutlinePolyFirst(input, shape, outline, n, offset, firstDirection, firstIndex);
  const int last = closed ? n - 1 : n - 2;
  AcGeVector3d v(0, 0, 0);
  for (int i = firstIndex; i <= last; ++i)
    calcOutlinePolyVertex(input, shape, outline, v, i, n, offset, firstDirection);
  if (closed) {
    addVertex(outline, static_cast<int>(outline.numVerts()), pointAt(outline, 0), bulgeAt(shape, 0));
  } else {
    AcGeVector3d direction;
    calcOutlinePolyLastNC(input, shape, outline, v, n, offset, direction);
  }
}

namespace {

// One fillet of a line and an arc, with the two nudged retries of the arc's centre.
struct Fillet {
  AcGeCircArc3d arc;
  double lineParam = 0.0;
  double arcParam = 0.0;
};

bool filletOf(const AcGeLineSeg3d& line, const AcGeCircArc3d& arc, double r, Fillet& fillet) {
  Adesk::Boolean success = Adesk::kFalse;
  fillet.arc.set(line, arc, r, fillet.lineParam, fillet.arcParam, success);
  if (success && fillet.lineParam > GL_EPS && fillet.arcParam > GL_EPS) return true;
  AcGeInterval interval;
  arc.getInterval(interval);
  const AcGeVector3d nudge =
      (arc.evalPoint((interval.upperBound() - interval.lowerBound()) / 2.0) - arc.center()) / 50000.0;
  for (const double factor : {1.0, -1.0}) {
    AcGeCircArc3d moved = arc;
    moved.setCenter(arc.center() + factor * nudge);
    fillet.arc.set(line, moved, r, fillet.lineParam, fillet.arcParam, success);
    if (success && std::fabs(fillet.lineParam) > GL_EPS && std::fabs(fillet.arcParam) > GL_EPS) return true;
  }
  return false;
}

// The included angle of the part of `arc` after `param`, in [0, 2 pi); 0 when nothing is left.
// `normal` answers the part's normal.
double remainingAngle(const AcGeCircArc3d& arc, double param, AcGeVector3d& normal) {
  AcGeCurve3d* before = nullptr;
  AcGeCurve3d* after = nullptr;
  arc.getSplitCurves(param, before, after);
  std::unique_ptr<AcGeCurve3d> keepBefore(before);
  std::unique_ptr<AcGeCurve3d> keepAfter(after);
  normal = arc.normal();
  const auto* rest = static_cast<const AcGeCircArc3d*>(after);
  if (!rest) return 0.0;
  normal = rest->normal();
  return trv_wmod(rest->endAng() - rest->startAng());
}

// The fillet's bulge: tan of a quarter of its included angle (at most pi), turned with the
// corner.
double filletBulge(const Fillet& fillet, double alpha) {
  const double theta = std::min(fillet.arc.endAng() - fillet.arc.startAng(), GL_PI);
  const double fb = std::tan(theta / 4.0);
  return alpha < GL_PI ? -fb : fb;
}

// r plus the radius addition of this edge at a line-arc joint: the smaller or the larger of
// the two additions, by the side the fillet lies on.
double jointRadius(double r, int i, bool g, double alpha, const AcArray<double>& own, const AcArray<double>& other,
                   const AcArray<int>& flags) {
  if (i >= own.length()) return r;
  const int s = (i < flags.length() && flags[i]) ? 1 : -1;
  const bool caseA = (s < 0 && alpha < GL_PI) || (s > 0 && alpha > GL_PI);
  const double o = i < other.length() ? other[i] : own[i];
  return r + ((caseA == g) ? std::min(own[i], o) : std::max(own[i], o));
}

struct EdgeBuilder {
  const TRV_BarOutlineInput& input;
  const AcDbPolyline& edge;
  AcDbPolyline& out;
  const AcArray<double>& own;
  const AcArray<double>& other;
  const AcArray<int>& flags;
  bool firstEdge;
  int k = 0;
  double carry = 0.0;

  bool lineToArc(int i, double r, double alpha) {
    const AcGeLineSeg3d line = lineAt(edge, i - 1);
    const AcGeCircArc3d arc = arcAt(edge, i);
    const bool g = sameNormal(arc.normal(), edge.normal()) ? firstEdge : !firstEdge;
    Fillet fillet;
    if (!filletOf(line, arc, jointRadius(r, i, g, alpha, own, other, flags), fillet)) return false;
    AcGeVector3d restNormal;
    const double rho = remainingAngle(arc, fillet.arcParam, restNormal);
    double rb = std::tan((rho - 4.0 * std::atan(carry)) / 4.0);
    if (!sameNormal(restNormal, edge.normal())) rb = -rb;
    carry = std::tan((std::fabs(4.0 * std::atan(bulgeAt(edge, i))) - rho) / 4.0);
    addVertex(out, k, fillet.arc.startPoint(), filletBulge(fillet, alpha));
    addVertex(out, k + 1, fillet.arc.endPoint(), rb);
    k += 2;
    return true;
  }

  // Built from the vertex backwards: the line from its end, the arc reversed.
  bool arcToLine(int i, double r, double alpha) {
    const AcGeLineSeg3d forward = lineAt(edge, i);
    const AcGeLineSeg3d line(forward.endPoint(), forward.startPoint());
    AcGeCircArc3d arc = arcAt(edge, i - 1);
    arc.reverseParam();
    const bool g = sameNormal(arc.normal(), edge.normal()) ? !firstEdge : firstEdge;
    Fillet fillet;
    if (!filletOf(line, arc, jointRadius(r, i, g, alpha, own, other, flags), fillet)) return false;
    AcGeVector3d restNormal;
    const double rho = remainingAngle(arc, fillet.arcParam, restNormal);
    double rb = std::tan((rho - 4.0 * std::atan(carry)) / 4.0);
    if (sameNormal(restNormal, edge.normal())) rb = -rb;
    if (k > 0) failed(out.setBulgeAt(static_cast<unsigned>(k - 1), rb), __LINE__);
    addVertex(out, k, fillet.arc.endPoint(), filletBulge(fillet, alpha));
    addVertex(out, k + 1, fillet.arc.startPoint(), 0.0);
    k += 2;
    carry = 0.0;
    return true;
  }

  void corner(int i, double r) {
    const AcGePoint3d Q = pointAt(edge, i);
    const AcGeVector3d u = (pointAt(edge, i - 1) - Q).normal();
    const AcGeVector3d w = (pointAt(edge, i + 1) - Q).normal();
    if (i < own.length()) r += own[i];
    const AcGeVector3d normal = edge.normal();
    const double phi = u.angleTo(w, normal);
    const double beta = GL_PI / 2 - phi / 2;
    const double t = std::fabs(std::tan(beta) * r);
    const AcGeVector3d xAxis = trv_GetArbitraryXAxis(normal);
    const double delta = u.angleTo(xAxis, normal) - w.angleTo(xAxis, normal);
    int s = delta < 0.0 ? -1 : (delta > 0.0 ? 1 : 0);
    if (delta > -GL_2PI && delta < -GL_PI) s = 1;
    if (delta > GL_PI && delta < GL_2PI) s = -1;
    addVertex(out, k, Q + t * u, -(s * std::tan(std::fabs(beta / 2.0))));
    addVertex(out, k + 1, Q + t * w, 0.0);
    k += 2;
    carry = 0.0;
  }
};

AcDbPolyline::SegType kindAt(const AcDbPolyline& pl, int index) {
  const AcDbPolyline::SegType kind = pl.segType(static_cast<unsigned>(index));
  if (kind == AcDbPolyline::kArc && std::fabs(bulgeAt(pl, index)) < kFlatBulge) return AcDbPolyline::kLine;
  return kind;
}

}  // namespace

void calcRealPoly(const TRV_BarOutlineInput& input, const AcDbPolyline& edge, AcDbPolyline& realPoly, double R,
                  double Rh, const AcArray<double>& ownAdditions, const AcArray<double>& otherAdditions,
                  const AcArray<int>& sideFlags, int firstEdge) {
  startEmpty(input, realPoly);
  const int n = static_cast<int>(edge.numVerts());
  if (n == 0) return;
  addVertex(realPoly, 0, pointAt(edge, 0), bulgeAt(edge, 0));
  if (n == 1) return;
  EdgeBuilder b{input, edge, realPoly, ownAdditions, otherAdditions, sideFlags, firstEdge != 0};
  b.k = 1;
  const TRV_CHookValues& hooks = input.hooks;
  for (int i = 1; i <= n - 2; ++i) {
    const bool hookBend = (i == 1 && hasHook(hooks, 0)) || (i == 2 && has180Hook(hooks, 0)) ||
                          (i == n - 2 && hasHook(hooks, 1)) || (i == n - 3 && has180Hook(hooks, 1));
    const double r = hookBend ? Rh : R;
    const double alpha = bendAngle(edge, i);
    const AcDbPolyline::SegType in = kindAt(edge, i - 1);
    const AcDbPolyline::SegType out = kindAt(edge, i);
    const bool straight = isStraight(alpha);
    const bool lineIn = in == AcDbPolyline::kLine;
    const bool arcIn = in == AcDbPolyline::kArc;
    const bool lineOut = out == AcDbPolyline::kLine;
    const bool arcOut = out == AcDbPolyline::kArc;
    if (!straight && lineIn && arcOut && b.lineToArc(i, r, alpha)) continue;
    if (!straight && arcIn && lineOut && b.arcToLine(i, r, alpha)) continue;
    if (straight || (arcIn && arcOut) || (lineIn && arcOut) || (arcIn && lineOut)) {
      addVertex(realPoly, b.k++, pointAt(edge, i), bulgeAt(edge, i));
      b.carry = 0.0;
    } else if (lineIn && lineOut) {
      b.corner(i, r);
    }
    // Any other pair (a degenerate segment) at a bend: the vertex is left out.
  }
  addVertex(realPoly, b.k, pointAt(edge, n - 1), bulgeAt(edge, n - 1));
}

namespace {

// The contour: along the first edge, across at the far end, back along the second edge and
// across to the start.
void joinEdges(AcDbPolyline& contour, const AcDbPolyline& secondEdge, bool closed) {
  if (contour.numVerts() == 0) return;
  const AcGePoint3d start = pointAt(contour, 0);
  if (closed) addVertex(contour, static_cast<int>(contour.numVerts()), start, 0.0);
  const int m = static_cast<int>(secondEdge.numVerts());
  for (int p = m - 1; p >= 0; --p)
    addVertex(contour, static_cast<int>(contour.numVerts()), pointAt(secondEdge, p),
              p > 0 ? -bulgeAt(secondEdge, p - 1) : 0.0);
  addVertex(contour, static_cast<int>(contour.numVerts()), start, 0.0);
}

// Where the offset has flipped to the other side of the shape polyline, the vertices behind
// the crossing change edges and take their radius additions with them.
void exchangeCrossings(AcDbPolyline& shape, AcDbPolyline& outline, AcArray<double>& A, AcArray<double>& B,
                       AcArray<int>& F) {
  const int n = static_cast<int>(shape.numVerts());
  for (int k = 0; k <= n - 2; ++k) {
    const AcDbPolyline::SegType sk = shape.segType(static_cast<unsigned>(k));
    const AcDbPolyline::SegType ok = outline.segType(static_cast<unsigned>(k));
    bool crossing = false;
    bool withBulges = false;
    AcGePoint3d p;
    if (sk == AcDbPolyline::kLine && ok == AcDbPolyline::kLine) {
      crossing = lineAt(shape, k).intersectWith(lineAt(outline, k), p);
      withBulges = true;
    } else if (sk == AcDbPolyline::kArc && ok == AcDbPolyline::kArc) {
      int count = 0;
      AcGePoint3d q;
      crossing = arcAt(shape, k).intersectWith(arcAt(outline, k), count, p, q) && count > 0;
    }
    if (!crossing) continue;
    for (int v = k + 1; v <= n - 1; ++v) {
      const AcGePoint3d sp = pointAt(shape, v);
      const AcGePoint3d op = pointAt(outline, v);
      failed(trvSetPointAt(shape, static_cast<unsigned>(v), op), __LINE__);
      failed(trvSetPointAt(outline, static_cast<unsigned>(v), sp), __LINE__);
      if (withBulges) {
        const double sb = bulgeAt(shape, v);
        failed(shape.setBulgeAt(static_cast<unsigned>(v), bulgeAt(outline, v)), __LINE__);
        failed(outline.setBulgeAt(static_cast<unsigned>(v), sb), __LINE__);
      }
      A[v] = -A[v];
      B[v] = -B[v];
      F[v] = F[v] == 0 ? 1 : 0;
    }
  }
}

}  // namespace

void getOutLinePoly(const TRV_BarOutlineInput& input, AcDbPolyline& contour, AcDbPolyline& secondEdge,
                    AcDbPolyline& shape) {
  const double nm = input.nm;
  const double R = (input.isStirrup && !input.useBendRadius) ? 0.0 : input.bendRadius * nm;
  const double Rh = input.hookBendRadius * nm;
  const double h = input.realDiameter / 2000.0 * nm;
  if (shape.numVerts() == 0 && input.viewPolyline) trv_copyPoly(*input.viewPolyline, shape);

  correct4Hooks(input, shape, nullptr);

  AcDbPolyline outline;
  failed(outline.setThickness(input.thickness), __LINE__);
  outline.setPlinegen(input.plinegen ? Adesk::kTrue : Adesk::kFalse);
  calcOutlinePoly(input, shape, outline);

  startEmpty(input, contour);
  startEmpty(input, secondEdge);
  const int n = static_cast<int>(shape.numVerts());
  if (n < 2) return;  // nothing to draw
  AcArray<double> A;
  AcArray<double> B;
  AcArray<int> F;
  for (int i = 0; i < n; ++i) {
    const bool inner = i > 0 && i < n - 1;
    A.append(inner ? h : 0.0);
    B.append(inner ? -h : 0.0);
    F.append(0);
  }
  AcGePoint3dArray crossings;
  shape.intersectWith(&outline, AcDb::kOnBothOperands, crossings);
  if (crossings.length() > 0) exchangeCrossings(shape, outline, A, B, F);
  for (int i = 0; i < n; ++i) {
    A[i] += h;
    B[i] += h;
  }
  // The first edge is rounded as an open polyline; the shape is closed again like the view on
  // every way out (an Abort in the assertion box throws).
  struct Reclose {
    AcDbPolyline& polyline;
    bool closed;
    ~Reclose() {
      if (closed) polyline.setClosed(Adesk::kTrue);
    }
  } reclose{shape, input.closed};
  shape.setClosed(Adesk::kFalse);
  calcRealPoly(input, shape, contour, R, Rh, A, B, F, 1);
  calcRealPoly(input, outline, secondEdge, R, Rh, B, A, F, 0);
  joinEdges(contour, secondEdge, input.closed);
}

namespace {

// The assertions of the running direction name the bar-mark view's source, where it was first.
constexpr const char* kViewSource = "rc_vwbmdbx";

}  // namespace

void trvGetFirstDeriv(const AcDbPolyline* shape, const AcGePoint3d& pt, int segment, AcGeVector3d& dir) {
  if (shape == nullptr || segment < 0) return;
  const auto index = static_cast<unsigned>(segment);
  if (shape->segType(index) == AcDbPolyline::kArc) {
    AcGeCircArc3d arc;
    failed(shape->getArcSegAt(index, arc), __LINE__, kViewSource);
    AcGeLine3d line;
    if (!arc.tangent(pt, line)) {
      trvAssertFailed("arcSeg3d.tangent ( insertPoint, line )", kViewSource, __LINE__);
      return;
    }
    dir = -line.direction();
    return;
  }
  AcGeLineSeg3d seg;
  if (!failed(shape->getLineSegAt(index, seg), __LINE__, kViewSource)) dir = seg.direction();
}
