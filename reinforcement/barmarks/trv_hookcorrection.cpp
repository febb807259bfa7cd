/*
 * Gives the drawn hooks of a bar polyline their real measures, changing the polyline in place.
 * correct4Hooks drives the work: it widens two forms, works out shift and straight length, passes
 * standard and parallel hooks to correct4Hook and, when an end has a 180 degree hook, goes on to
 * getPolyHooksCorrect, which can also be called by itself. A drawn hook is the outermost vertex of
 * its end, so the helpers take an end as 0 or 1 and derive indices from the present vertex count.
 * Straight lengths are read before the hooks are moved or removed, because an unset one is
 * measured on the polyline.
 */
#include "trv_hookcorrection.h"

#include <cmath>

#include "AcGeCircArc3d.h"
#include "AcGeLineSeg3d.h"
#include "gl_tolerances.h"
#include "trv_barfunctions.h"
#include "trv_moduleglue.h"
#include "trv_polyline.h"
#include "trv_utilities.h"

namespace {

constexpr const char* kSource = "viewbmwd";

bool failed(Acad::ErrorStatus es, int line) {
  if (es == Acad::eOk) return false;
  trvAssertFailed(acadErrorStatusText(es), kSource, line);
  return true;
}

int vertexCount(const AcDbPolyline& pl) { return static_cast<int>(pl.numVerts()); }

AcGePoint3d pointAt(const AcDbPolyline& pl, int index) {
  AcGePoint3d point;
  failed(pl.getPointAt(static_cast<unsigned>(index), point), __LINE__);
  return point;
}

void setPoint(AcDbPolyline& pl, int index, const AcGePoint3d& point) {
  failed(trvSetPointAt(pl, static_cast<unsigned>(index), point), __LINE__);
}

void removeVertex(AcDbPolyline& pl, int index) {
  failed(pl.removeVertexAt(static_cast<unsigned>(index)), __LINE__);
}

// A new first vertex (end 0) or a new last one (end 1), bulge 0.
void addAtEnd(AcDbPolyline& pl, int end, const AcGePoint3d& point) {
  failed(trvAddVertexAt(pl, end == 0 ? 0u : pl.numVerts(), point, 0.0, -1.0, -1.0), __LINE__);
}

AcGePoint3d endPoint(const AcDbPolyline& pl, int end) { return pointAt(pl, end == 0 ? 0 : vertexCount(pl) - 1); }

// Takes the vector by value because rotateBy changes its object; the caller's vector keeps its
// direction.
AcGeVector3d rotated(AcGeVector3d v, double angle, const AcGeVector3d& axis) { return v.rotateBy(angle, axis); }

bool hasHook(const TRV_CHookValues& hooks, int end) { return hooks.m_HookType[end] != TRV_CNBEnums::kNoHook; }
bool is180(const TRV_CHookValues& hooks, int end) { return hooks.m_HookType[end] == TRV_CNBEnums::k180Hook; }

void moveVertices(AcDbPolyline& pl, const AcArray<int>& indices, const AcGeVector3d& offset) {
  failed(pl.moveStretchPointsAt(indices, offset), __LINE__);
}

// Grows the arc next to a hook by the length of v on the hook side; the hook follows the
// arc's end.
void lengthenArc(AcDbPolyline& pl, int end, const AcGeVector3d& v, const AcArray<int>& hook) {
  const int n = vertexCount(pl);
  const int k = end == 0 ? 1 : n - 3;
  AcGeCircArc3d arc;
  double b0 = 0.0;
  if (failed(pl.getArcSegAt(static_cast<unsigned>(k), arc), __LINE__) ||
      failed(pl.getBulgeAt(static_cast<unsigned>(k), b0), __LINE__) || !(arc.radius() > GL_EPS))
    return;
  // An arc length divided by the radius is the angle to add: 0.05 on a radius of 0.5 gives 0.1
  // radians. The arc grows on its own circle.
  const double delta = v.length() / arc.radius();
  const AcGePoint3d oldEnd = end == 0 ? arc.startPoint() : arc.endPoint();
  const AcGePoint3d newEnd = end == 0 ? arc.evalPoint(arc.startAng() - delta) : arc.evalPoint(arc.endAng() + delta);
  const AcGePoint3d farEnd = end == 0 ? arc.endPoint() : arc.startPoint();
  setPoint(pl, hook[0], pointAt(pl, hook[0]) + (newEnd - oldEnd));
  setPoint(pl, hook[1], newEnd);
  // angleTo answers at most pi, so phi alone cannot tell an arc from its complement. A former
  // bulge above tan(phi / 4) picks the larger arc: for phi = pi / 2 the candidates are tan(pi / 8)
  // = 0.414 and tan(3 pi / 8) = 2.414. The sign of the former bulge is kept.
  const double phi = (newEnd - arc.center()).angleTo(farEnd - arc.center());
  double bulge = std::tan(phi / 4.0);
  if (std::fabs(b0) > bulge) bulge = std::tan((GL_2PI - phi) / 4.0);
  failed(pl.setBulgeAt(static_cast<unsigned>(k), b0 < 0.0 ? -bulge : bulge), __LINE__);
}

// Forms 8 and 34 are widened by one bar diameter so the two legs of the pan lie side by side.
void widenForm(AcDbPolyline& pl, const TRV_CNBEnums::ShapeForm shape, double w, const TRV_CHookValues& hooks) {
  const int s = hasHook(hooks, 0) ? 1 : 0;
  if (shape == 8 && !isItASaucePan(pl, s + 1, hooks)) return;
  if (vertexCount(pl) < s + 5) return;
  const AcGePoint3d p0 = pointAt(pl, s);
  const AcGePoint3d p1 = pointAt(pl, s + 1);
  const AcGePoint3d p4 = pointAt(pl, s + 4);
  const AcGeVector3d v = (p1 - p0).normal() * w;
  setPoint(pl, s + 1, p1 + v);
  setPoint(pl, s + 4, p4 - v);
}

// The direction of the polyline at its start (end 0) or its end (end 1), as it runs.
AcGeVector3d tangentAt(const AcDbPolyline& pl, int end) {
  AcGeVector3d d;
  trvGetFirstDeriv(&pl, endPoint(pl, end), end == 0 ? 0 : vertexCount(pl) - 2, d);
  return d.normal();
}

// What the hook builders share. Two members are references, so an object must not outlive the hook
// values and normal it was made from.
struct HookBuild {
  const TRV_CHookValues& hooks;
  const AcGeVector3d& normal;
  double nm;
  bool mirror;
};

// A new two-leg hook at one end: the first leg square to the bar, the second turned back
// by pi/2 (a 180 degree hook) or pi/4.
void newHook(AcDbPolyline& pl, int end, double a, double b, const HookBuild& hb) {
  if (vertexCount(pl) < 2) return;
  const bool turnBack = is180(hb.hooks, end) && hb.hooks.m_HookOtherSide[end];
  AcGeVector3d leg = rotated(tangentAt(pl, end) * (a * hb.nm), hb.mirror ? -GL_PI / 2 : GL_PI / 2, hb.normal);
  if (turnBack) leg = -leg;
  const AcGePoint3d p1 = endPoint(pl, end) + leg;
  addAtEnd(pl, end, p1);
  // Each condition reverses the turn by itself, so two of them cancel. With the bar along +x,
  // normal +z and no flag set, a 180 degree hook at the start has its first leg along +y and the
  // second turned by -pi/2 to +x; at the end the turn is +pi/2, to -x. Either way the second leg
  // runs back beside the bar.
  double angle = is180(hb.hooks, end) ? GL_PI / 2 : GL_PI / 4;
  if (end == 0) angle = -angle;
  if (hb.mirror) angle = -angle;
  if (turnBack) angle = -angle;
  addAtEnd(pl, end, p1 + rotated(leg.normal() * (b * hb.nm), angle, hb.normal));
}

// Rebuilds the hooks of form 2. The old hook vertices go first, so the vertex numbers below are
// counted on the bare form, which needs at least five vertices.
void shape2Hooks(AcDbPolyline& pl, const HookBuild& hb, double a, double b) {
  if (hasHook(hb.hooks, 0)) removeVertex(pl, 0);
  if (hasHook(hb.hooks, 1)) removeVertex(pl, vertexCount(pl) - 1);
  if (vertexCount(pl) < 5) return;
  // Directions and corners are taken before either hook is added.
  AcGeVector3d along = pointAt(pl, 2) - pointAt(pl, 1);
  if (hb.mirror) along = -along;
  along = along.normal();
  const double corner[2] = {getAngleAtVertex(pl, 1), getAngleAtVertex(pl, 4)};
  for (int e = 0; e < 2; ++e) {
    if (!hasHook(hb.hooks, e)) continue;
    AcGeVector3d leg = along * (a * hb.nm);
    if (e == 1) leg = -leg;
    if (hb.hooks.m_HookOtherSide[e]) leg = -leg;
    if (corner[e] < GL_PI) leg = -leg;
    const AcGePoint3d p1 = endPoint(pl, e) + leg;
    addAtEnd(pl, e, p1);
    double angle = 0.0;
    // A parallel hook keeps the angle 0, so its second leg carries on straight in the direction of
    // the first.
    if (hb.hooks.m_HookType[e] != TRV_CNBEnums::kB3Parallel) {
      angle = e == 0 ? GL_PI / 4 : -GL_PI / 4;
      if (!hb.hooks.m_HookOtherSide[e]) angle = -angle;
      if (hb.mirror) angle = -angle;
    }
    addAtEnd(pl, e, p1 + rotated(leg.normal() * (b * hb.nm), angle, hb.normal));
  }
}

void shape6Hook(AcDbPolyline& pl, const HookBuild& hb, double a, double b) {
  removeVertex(pl, vertexCount(pl) - 1);
  const int n = vertexCount(pl);
  if (n < 2) return;
  AcGeVector3d along = pointAt(pl, n - 1) - pointAt(pl, n - 2);
  // Reversing the direction and then turning by +pi/2 equals a turn by -pi/2, so a mirrored view
  // gets the leg on the opposite side.
  if (hb.mirror) along = -along;
  const AcGeVector3d leg = rotated(along.normal() * (a * hb.nm), GL_PI / 2, hb.normal);
  const AcGePoint3d p1 = endPoint(pl, 1) + leg;
  addAtEnd(pl, 1, p1);
  addAtEnd(pl, 1, p1 + rotated(leg.normal() * (b * hb.nm), hb.mirror ? -GL_PI / 4 : GL_PI / 4, hb.normal));
}

// The straight length of the hooks in bar diameters (one value for both ends). A length that
// is unset (or no length at all) is taken from the hook as the view's polyline holds it, in
// its dimensioned form: its first segment, or its last when only the end has a hook, divided
// by nm. So the hook keeps the length it is drawn with instead of reaching out by -FLT_MAX.
double straightLength(const TRV_CHookValues& hooks, double diameter, const AcDbPolyline& held, double nm) {
  const double stored = hooks.m_LengthDS[0];
  if (stored >= 0.0 && stored < 100000.0) return stored;
  const int n = vertexCount(held);
  if (n < 2 || !(diameter > GL_EPS)) return 0.0;
  const int segment = !hasHook(hooks, 0) && hasHook(hooks, 1) ? n - 2 : 0;
  AcGePoint3d from;
  AcGePoint3d to;
  if (held.getPointAt(static_cast<unsigned>(segment), from) != Acad::eOk ||
      held.getPointAt(static_cast<unsigned>(segment + 1), to) != Acad::eOk)
    return 0.0;
  const double scale = std::fabs(nm) > GL_EPS && std::isfinite(nm) ? nm : 1.0;
  // Drawing length to metres, to millimetres, to diameters: 0.12 with nm 1 and a 12 mm bar gives
  // 10.
  return from.distanceTo(to) / scale * 1000.0 / diameter;
}

}  // namespace

int isItASaucePan(const AcDbPolyline& pl, int f, const TRV_CHookValues& hooks) {
  const int n = vertexCount(pl);
  if (n != hooks.getNrOfHooks() + 6 || f < 0 || f + 3 > n - 1) return 0;
  for (int i = 0; i < n - 1; ++i)
    if (pl.segType(static_cast<unsigned>(i)) != AcDbPolyline::kLine) return 0;
  const double q = GL_PI / 2;
  const double pan[4] = {q, 3 * q, 3 * q, q};
  const double mirrored[4] = {3 * q, q, q, 3 * q};
  const double* expected = gl_equal(getAngleAtVertex(pl, f), 3 * q) ? mirrored : pan;
  for (int i = 0; i < 4; ++i)
    if (!gl_equal(getAngleAtVertex(pl, f + i), expected[i])) return 0;
  return 1;
}

void correctOffset(const TRV_BarOutlineInput& input, const TRV_CHookValues& hooks, int e, AcGeVector3d& direction,
                   AcDbPolyline& pl, const AcArray<int>& hookVertices) {
  const int n = vertexCount(pl);
  const int m = e == 0 ? 1 : n - 2;
  // A hook on a three-vertex bar or next to an arc has no leg to lie on.
  if (n <= 3 || pl.segType(static_cast<unsigned>(m)) == AcDbPolyline::kArc) return;
  const int j = e == 0 ? m + 1 : m - 1;
  bool test;
  if (pl.segType(static_cast<unsigned>(j)) == AcDbPolyline::kLine) {
    // The limit lies a little above pi, so a vertex in a straight run does not count as a corner
    // beyond pi.
    test = getAngleAtVertex(pl, j) > 3.1415926538118377;
  } else {
    double bulge = 0.0;
    failed(pl.getBulgeAt(static_cast<unsigned>(j), bulge), __LINE__);
    test = bulge > 0.0;
  }
  const bool side = hooks.m_HookOtherSide[e] != 0;
  if (!side) test = !test;
  if (input.mirrored) test = !test;
  if (!test || input.shape == 17 || input.shape == 0 || input.shape == 6) return;
  // `direction` is replaced by a vector square to it and one real bar diameter long. Both hook
  // vertices move by it, so the hook keeps its length and its own direction.
  direction = rotated(direction.normal() * (input.realDiameter / 1000.0 * input.nm), e == 0 ? -GL_PI / 2 : GL_PI / 2,
                      input.normal);
  if (!side) direction = -direction;
  if (input.mirrored) direction = -direction;
  moveVertices(pl, hookVertices, direction);
}

void correct4Hook(const TRV_BarOutlineInput& input, AcDbPolyline& pl, int e, const TRV_CHookValues& hooks, double A,
                  double B) {
  const int n = vertexCount(pl);
  if (n < 2) return;
  const double theta = input.hookAngle;
  // Each flag takes the turn the other way round: theta = 3 pi / 4 at the end becomes 5 pi / 4
  // with one flag set and is theta again with both.
  double t = e == 0 ? -theta : theta;
  if (hooks.m_HookOtherSide[e]) t = GL_2PI - t;
  if (input.mirrored) t = GL_2PI - t;
  t = trv_wmod(t);

  AcArray<int> hook;
  hook.append(e == 0 ? 0 : n - 1);  // outer vertex
  hook.append(e == 0 ? 1 : n - 2);  // inner vertex, joining the bar
  const AcGePoint3d inner = pointAt(pl, hook[1]);
  // The turned point only supplies a direction and is not stored. The shift A is laid along the
  // line from it to the inner vertex, while the hook's own direction stays for the last step.
  const AcGePoint3d turnedOuter = inner + rotated(pointAt(pl, hook[0]) - inner, t, input.normal);
  AcGeVector3d direction = (inner - turnedOuter).normal() * (A * input.nm);

  // Next to a line the joining vertex moves with the hook, so that leg changes its length; next to
  // an arc the arc grows instead, which keeps the curve on its circle.
  if (n >= 3) {
    const int next = e == 0 ? 1 : n - 3;
    const AcDbPolyline::SegType kind = pl.segType(static_cast<unsigned>(next));
    if (kind == AcDbPolyline::kLine)
      moveVertices(pl, hook, direction);
    else if (kind == AcDbPolyline::kArc)
      lengthenArc(pl, e, direction, hook);
  }
  correctOffset(input, hooks, e, direction, pl, hook);

  // The straight part of the hook gets its real length along its former direction.
  const AcGePoint3d newInner = pointAt(pl, hook[1]);
  const AcGeVector3d along = (pointAt(pl, hook[0]) - newInner).normal();
  setPoint(pl, hook[0], newInner + along * (B * input.nm));
}

void getPolyHooksCorrect(AcDbPolyline& target, const AcDbPolyline& source, TRV_CNBEnums::ShapeForm shape, double Rh,
                         const TRV_CHookValues& hooks, double realDiameter, double diameter,
                         const AcGeVector3d& normal, double nm, double scale, int mirror, int enabled) {
  if (target.numVerts() == 0) trv_copyPoly(source, target);
  if (!enabled) return;
  const HookBuild hb{hooks, normal, nm, mirror != 0};
  // Measured before any vertex is removed, since the target may be the polyline the length is read
  // from.
  const double straight = straightLength(hooks, diameter, source.numVerts() >= 2 ? source : target, nm);
  if (is180(hooks, 0) || is180(hooks, 1)) {
    if (is180(hooks, 1) && target.numVerts() > 0) removeVertex(target, vertexCount(target) - 1);
    if (is180(hooks, 0) && target.numVerts() > 0) removeVertex(target, 0);
    // L is the length of the whole hook and W the outer width of the U, so the second leg gets L -
    // W. A real diameter of 12 and Rh = 0.024 give W = 2 * 0.036 = 0.072.
    const double L = trvRealHookLength(straight, diameter, realDiameter, TRV_CNBEnums::k180Hook, Rh);
    const double W = 2.0 * (realDiameter / 1000.0 + Rh);
    // One vertex went and two come for each such hook, so the polyline gains a vertex per hook;
    // trvHookCorrectedLeg counts on this.
    for (int e = 0; e < 2; ++e)
      if (is180(hooks, e)) newHook(target, e, W * scale, (L - W) * scale, hb);
  }
  const double a = realDiameter / 1000.0 + Rh;
  const double b = diameter * straight / 1000.0;
  switch (static_cast<int>(shape)) {
    case 0:
      if (vertexCount(target) < 4) return;
      removeVertex(target, vertexCount(target) - 1);
      removeVertex(target, 0);
      newHook(target, 0, a, b, hb);
      newHook(target, 1, a, b, hb);
      break;
    case 2:
      shape2Hooks(target, hb, a, b);
      break;
    case 6:
      if (vertexCount(target) >= 3) shape6Hook(target, hb, a, b);
      break;
    default:
      break;
  }
}

void correct4Hooks(const TRV_BarOutlineInput& input, AcDbPolyline& pl, const TRV_CHookValues* hookValues) {
  if (!input.exInFwReestablish) return;
  const double rD = input.realDiameter / 2000.0;
  const double nD = input.diameter / 2000.0;
  const double Rh = input.hookBendRadius;
  TRV_CHookValues hooks = hookValues ? *hookValues : input.hooks;
  if (input.shape == 11 || input.shape == 15) {
    // Their hooks are part of the form: nothing below rebuilds them.
    for (int e = 0; e < 2; ++e) {
      hooks.m_HookType[e] = TRV_CNBEnums::kAngleHook;
      hooks.m_HookOtherSide[e] = Adesk::kTrue;
    }
  } else if ((input.shape == 8 || input.shape == 34) && input.drawOutline) {
    widenForm(pl, input.shape, 2.0 * rD, hooks);
  }
  // For a hook angle of pi/4, a 12 mm bar, Rh = 0.024 and a straight length of 10 diameters: cot =
  // 2.414, A = 1.414 * 0.036 = 0.051 and B = 0.087 + 0.12 = 0.207. At pi/2 cot is 1 and A
  // vanishes.
  const double cot = std::tan(GL_PI / 2 - input.hookAngle / 2);
  const double A = (cot - 1.0) * (2.0 * rD + Rh);
  const AcDbPolyline& held =
      input.viewPolyline != nullptr && input.viewPolyline->numVerts() >= 2 ? *input.viewPolyline : pl;
  const double B = cot * (2.0 * rD + Rh) + 2.0 * nD * straightLength(hooks, input.diameter, held, input.nm);
  // Without a hook angle or a hook bending radius there is no standard hook to draw.
  if ((input.drawOutline || input.wdOutLine) && std::isfinite(A) && std::isfinite(B)) {
    for (int e = 0; e < 2; ++e)
      if (hooks.m_HookType[e] == TRV_CNBEnums::kStdHook || hooks.m_HookType[e] == TRV_CNBEnums::kB3Parallel)
        correct4Hook(input, pl, e, hooks, A, B);
  }
  if (is180(hooks, 0) || is180(hooks, 1)) {
    const double scale = (input.drawOutline || input.viewType == 1) ? 1.0 : input.scaleFactor;
    const AcDbPolyline noView;
    getPolyHooksCorrect(pl, input.viewPolyline ? *input.viewPolyline : noView, input.shape, Rh, hooks,
                        input.realDiameter, input.diameter, input.normal, input.nm, scale, input.mirrored ? 1 : 0,
                        input.exInFwReestablish);
  }
}

void remove180Hooks(const TRV_CHookValues& hooks, unsigned viewVertexCount, AcDbPolyline& pl) {
  // A rebuilt 180 degree hook adds one vertex: a view of 6 with two such hooks gives 8, and
  // dropping the first and the last leads back to 6. A polyline no longer than the view's has
  // nothing to drop.
  if (viewVertexCount >= pl.numVerts()) return;
  if (is180(hooks, 0)) removeVertex(pl, 0);
  if (is180(hooks, 1) && pl.numVerts() > 0) removeVertex(pl, vertexCount(pl) - 1);
}

int getPolyWithoutHooks(const TRV_CHookValues& hooks, int barMarkVertexCount, const AcDbPolyline& source,
                        AcDbPolyline& target, const TRV_HookStripView* view) {
  if (view && view->is3DBar) return 0;
  int k = barMarkVertexCount - 1;
  trv_copyPoly(source, target);
  if (view && view->exInFwReestablish == 0) return static_cast<int>(view->vertexCount) - 1;
  // Index k follows each removal. With 6 vertices and both hooks k goes from 5 to 4 with the start
  // vertex, then vertex 4 is removed and k = 3, which leaves vertices 0 to 3.
  if (hasHook(hooks, 0) && target.numVerts() > 0) {
    removeVertex(target, 0);
    --k;
  }
  if (hasHook(hooks, 1) && k >= 0 && k < vertexCount(target)) {
    removeVertex(target, k);
    --k;
  }
  return k;
}
