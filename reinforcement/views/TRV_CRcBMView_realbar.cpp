// The bar of a bar-mark view as it is drawn: its contour with rounded bends, its corrected
// shape line (with arcs at acute corners for forms 8 and 39), a 3D bar segment by segment,
// and the capped views that leave out the middle of a long bar behind break symbols.
#include <cmath>

#include "AcGeLineSeg3d.h"
#include "AcGeMatrix3d.h"
#include "AcGiCommonDraw.h"
#include "AcGiSubEntityTraits.h"
#include "TRV_CBarMark.h"
#include "TRV_CRcBMView.h"
#include "TRV_CRcParam.h"
#include "TRV_CRcStyle.h"
#include "TRV_DAVTransactionManager.h"
#include "gl_tolerances.h"
#include "trv_drawhelpers.h"
#include "trv_hookcorrection.h"
#include "trv_polyline.h"
#include "trv_recordframe.h"

namespace {

// The source name under which failed reports.
constexpr const char* kCappedSource = "bmcapped";
// Tolerance in radians for the right-angle and zero-angle tests of cDrawArc4AcuteAngles.
constexpr double kAngleEps = 2.220446049250313e-10;

// Reports a status other than eOk and otherwise does nothing, so a call can be wrapped in it
// directly. The caller passes its own line to make the report point there.
void failed(Acad::ErrorStatus es, int line) {
  if (es != Acad::eOk) trvAssertFailed(acadErrorStatusText(es), kCappedSource, line);
}

// Hook segments at an end: none, one, or two for a 180 degree hook.
int hookSegments(const TRV_CHookValues& hooks, int end) {
  // The count matters to getSplitParams, which has to skip the hook to reach the first or last
  // leg: leg 0 is segment 2 behind a 180 degree hook.
  switch (hooks.m_HookType[end]) {
    case TRV_CNBEnums::kNoHook:
      return 0;
    case TRV_CNBEnums::k180Hook:
      return 2;
    default:
      return 1;
  }
}

bool isLine(const AcDbPolyline& polyline, int segment) {
  // An open polyline has one segment fewer than vertices, a closed one as many. With 4 vertices,
  // segments 0 to 2 are valid, and 3 only when closed. The range is tested first because segType
  // must not be asked about a segment that does not exist.
  return segment >= 0 && segment + 1 < static_cast<int>(polyline.numVerts()) + (polyline.isClosed() ? 1 : 0) &&
         polyline.segType(static_cast<unsigned>(segment)) == AcDbPolyline::kLine;
}

// Gives 0.0 for a segment that cannot be read as a line, which getSplitParams treats like a leg
// without length.
double segmentLength(const AcDbPolyline& polyline, int segment) {
  AcGeLineSeg3d line;
  return polyline.getLineSegAt(static_cast<unsigned>(segment), line) == Acad::eOk ? line.length() : 0.0;
}

AcGePoint3d startOf(const AcDbPolyline& polyline) {
  AcGePoint3d point;
  polyline.getStartPoint(point);
  return point;
}

AcGePoint3d endOf(const AcDbPolyline& polyline) {
  AcGePoint3d point;
  polyline.getEndPoint(point);
  return point;
}

void drawStroke(AcGiCommonDraw* draw, const AcGePoint3d& from, const AcGePoint3d& to, const AcGeVector3d& normal) {
  const AcGePoint3d points[2] = {from, to};
  // Marker -1 keeps the break strokes from being picked as a segment of the bar.
  trv_CommonDrawPolyline(draw, 2, points, &normal, -1);
}

// The pieces of one split; deleted on every way out.
struct SplitPieces {
  AcDbVoidPtrArray curves;
  // getSplitCurves creates new entities that are in no database, so their owner is the caller, and
  // drawing does not take them over.
  ~SplitPieces() {
    for (int i = 0; i < curves.length(); ++i) delete static_cast<AcDbEntity*>(curves[i]);
  }
  AcDbPolyline* piece(int i) const { return static_cast<AcDbPolyline*>(curves[i]); }
};

}  // namespace

// ---- the view's wrappers of the outline geometry ----

TRV_BarOutlineInput TRV_CRcBMView::getOutlineInput(const AcGiCommonDraw* draw) const {
  // Gathers what the outline functions need from view, bar mark and parameters. Without a bar mark
  // the diameters, radii, hooks and shape keep the defaults of the structure.
  TRV_BarOutlineInput input;
  // The radii are looked up once and kept by the bar mark: asking does not change the bar.
  if (auto* mark = const_cast<TRV_CBarMark*>(getBarMark())) {
    input.realDiameter = mark->getRealDiameter();
    input.diameter = mark->getDiameter();
    input.bendRadius = mark->getDBR();
    input.hookBendRadius = mark->getDBRHook();
    input.isStirrup = mark->isAStirrup() != 0;
    // The hooks are copied, so the outline functions can change them without touching the bar
    // mark.
    input.hooks = mark->getHookValues();
    input.shape = mark->getShape();
  }
  input.nm = m_nmCorrection;
  input.normal = normal();
  input.elevation = elevation();
  input.thickness = thickness();
  input.plinegen = hasPlinegen() != 0;
  input.closed = isClosed() != 0;
  input.mirrored = m_IsMirrored != 0;
  input.viewPolyline = this;
  input.viewType = m_ViewType;
  input.scaleFactor = m_rScaleFactor;
  input.exInFwReestablish = m_ExInFwReestablish;
  input.drawOutline = isToDrawOutline(draw, 0);
  input.wdOutLine = m_WdOutLine != 0;
  if (const TRV_CRcParam* params = TRV_CRcParam::instance(database())) input.hookAngle = params->getHookAngle();
  return input;
}

void TRV_CRcBMView::getOutLinePoly(AcDbPolyline& contour, const AcGiCommonDraw* draw, AcDbPolyline& secondEdge,
                                   int useBendRadius, AcDbPolyline& shapePolyline) const {
  // Fills contour, secondEdge and shapePolyline. The shape may be handed in ready made; only an
  // empty one is copied from the view.
  TRV_BarOutlineInput input = getOutlineInput(draw);
  input.useBendRadius = useBendRadius != 0;
  // The shape corrections come before the outline: the B2 lock opened, an E3 upbent, a "33"
  // moved aside (the last two only for original and copied views).
  if (shapePolyline.numVerts() == 0) trv_copyPoly(*this, shapePolyline);
  if (isToDrawB2LockVisible()) makeB2LockVisible(shapePolyline, 0);
  if (m_ViewType == kOrig_BM || m_ViewType == kCopy_BM) {
    if (input.shape == 13)
      calcE3Upbending(shapePolyline);
    else if (input.shape == 32)
      calcISO_33Correction(shapePolyline);
  }
  ::getOutLinePoly(input, contour, secondEdge, shapePolyline);
}

void TRV_CRcBMView::getOutLinePolyB3(AcDbPolyline& contour, const AcGiCommonDraw* draw, AcDbPolyline& secondEdge,
                                     int /*dragging*/, AcDbPolyline& shapePolyline) const {
  // The outline for shape 2 with a kB3Parallel hook: the hooks are first built into the shape, and
  // the result is outlined like a bar that has none.
  TRV_BarOutlineInput input = getOutlineInput(draw);
  trv_copyPoly(*this, shapePolyline);
  // Scale is passed as 1.0 because commonDrawRealPoly scales the finished contour afterwards;
  // scaling here as well would count twice.
  getPolyHooksCorrect(shapePolyline, *this, input.shape, input.hookBendRadius * input.nm, input.hooks,
                      input.realDiameter, input.diameter, input.normal, input.nm, 1.0, m_IsMirrored,
                      m_ExInFwReestablish);
  if (input.hooks.m_HookType[0] != TRV_CNBEnums::kNoHook && shapePolyline.numVerts() > 1)
    shapePolyline.removeVertexAt(1);
  // The index comes from the view's own polyline, not from the rebuilt shape, so it is checked
  // against the shape's current count. With no vertices the unsigned value wraps to the largest
  // number, and the same check turns it away.
  const unsigned last = AcDbPolyline::numVerts() - 1;
  if (input.hooks.m_HookType[1] != TRV_CNBEnums::kNoHook && last < shapePolyline.numVerts())
    shapePolyline.removeVertexAt(last);
  // The hooks are now part of the shape: outlined as a bar without hooks. Only the copy in
  // the input is changed, so the bar mark keeps its hook types whatever happens.
  input.hooks.m_HookType[0] = TRV_CNBEnums::kNoHook;
  input.hooks.m_HookType[1] = TRV_CNBEnums::kNoHook;
  ::getOutLinePoly(input, contour, secondEdge, shapePolyline);
}

void TRV_CRcBMView::correct4Hooks(AcDbPolyline& polyline, const AcGiCommonDraw* draw,
                                  const TRV_CHookValues* hooks) const {
  ::correct4Hooks(getOutlineInput(draw), polyline, hooks);
}

// ---- contour, line and 3D bar ----

void TRV_CRcBMView::commonDrawRealPoly(AcGiCommonDraw* draw, AcDbPolyline& shapePolyline) {
  // Chooses one of three ways to draw: outline, 3D bar, or single line. The outline is tested
  // first, so a 3D bar that is to be outlined does not reach commonDraw3DBar. Without a bar mark
  // nothing is drawn.
  TRV_DAVTransactionManager scope(database());
  const TRV_CBarMark* mark = getBarMark();
  if (mark == nullptr) return;
  if ((m_ExInFwReestablish != 0 && m_WdOutLine != 0) || (isToDrawOutline(draw, 0) && m_WdNoBlock == 0)) {
    // A copy goes to correct4ScaleFactor so that drawing leaves m_3DBar alone.
    AcGePolyline3d bar = m_3DBar;
    const bool dragging = draw->isDragging() != 0;
    const TRV_CHookValues& hooks = mark->getHookValues();
    AcDbPolyline contour;
    AcDbPolyline scratch;
    // One kB3Parallel hook at either end is enough to take the special outline, but only for shape
    // 2.
    if (mark->getShape() == 2 && (hooks.m_HookType[0] == TRV_CNBEnums::kB3Parallel ||
                                  hooks.m_HookType[1] == TRV_CNBEnums::kB3Parallel))
      getOutLinePolyB3(contour, draw, scratch, dragging ? 1 : 0, shapePolyline);
    else
      getOutLinePoly(contour, draw, scratch, 0, shapePolyline);
    // Scaling comes before the capping, so the cut is worked out on the contour as it will appear.
    correct4ScaleFactor(contour, bar);
    if (isASideCapped())
      commonDrawCapped(draw, contour, 0, dragging ? TRV_CHookValues() : hooks, 1);
    else
      trv_CommonDrawPline(draw, contour, 1);
    // shapePolyline goes back to the caller, who gets it without the 180 degree hooks. During a
    // drag this is left out.
    if (!dragging) remove180Hooks(hooks, AcDbPolyline::numVerts(), shapePolyline);
  } else if (isA3DBar()) {
    commonDraw3DBar(draw);
  } else {
    commonDrawRealPolyNotOutLine(draw, shapePolyline);
  }
}

void TRV_CRcBMView::commonDrawRealPolyNotOutLine(AcGiCommonDraw* draw, AcDbPolyline& shapePolyline) {
  const TRV_CBarMark* mark = getBarMark();
  if (mark == nullptr) return;
  // The single-line drawing starts from the view's polyline. Special shapes are drawn and left
  // early; the rest run through scaling, hooks and capping in that order.
  trv_copyPoly(*this, shapePolyline);
  const int form = mark->getShape();
  const TRV_CHookValues& hooks = mark->getHookValues();
  const bool angleHook =
      hooks.m_HookType[0] == TRV_CNBEnums::kAngleHook || hooks.m_HookType[1] == TRV_CNBEnums::kAngleHook;
  const bool extract = m_ViewType == kOrig_BM || m_ViewType == kCopy_BM;
  // While m_ExInFwReestablish is set, shapes 0 and 6, and shape 2 without an angle hook, have
  // their hooks rebuilt before drawing.
  if (m_ExInFwReestablish != 0 && (form == 0 || (form == 2 && !angleHook) || form == 6)) {
    const TRV_BarOutlineInput input = getOutlineInput(draw);
    AcDbPolyline rebuilt;
    getPolyHooksCorrect(rebuilt, shapePolyline, input.shape, input.hookBendRadius * input.nm, hooks,
                        input.realDiameter, input.diameter, input.normal, input.nm, m_rScaleFactor, m_IsMirrored,
                        m_ExInFwReestablish);
    // correct4ScaleFactor wants a 3D bar as well; an empty one stands in, as only the polyline is
    // drawn here.
    AcGePolyline3d none;
    correct4ScaleFactor(rebuilt, none);
    trv_CommonDrawPline(draw, rebuilt, 1);
    // For shape 2 the caller gets back the line as drawn; the other shapes in this branch keep the
    // plain copy made at the start.
    if (form == 2) trv_copyPoly(rebuilt, shapePolyline);
    return;
  }
  // Original and copied views of shape 13 get the upbending, then the scale, then the hooks.
  // Afterwards the 180 degree hooks are taken out of the line handed back, once it has been drawn.
  if (form == 13 && extract) {
    calcE3Upbending(shapePolyline);
    AcGePolyline3d none;
    correct4ScaleFactor(shapePolyline, none);
    correct4Hooks(shapePolyline, draw, &hooks);
    trv_CommonDrawPline(draw, shapePolyline, 0);
    remove180Hooks(hooks, AcDbPolyline::numVerts(), shapePolyline);
    return;
  }
  if (form == 32 && extract) {
    calcISO_33Correction(shapePolyline);
    AcGePolyline3d none;
    correct4ScaleFactor(shapePolyline, none);
    trv_CommonDrawPline(draw, shapePolyline, 0);
    return;
  }
  const bool dragging = draw->isDragging() != 0;
  AcDbPolyline working;
  // While dragging, the line is drawn without hooks, except for shape 2, which keeps its full
  // polyline.
  if (dragging && form != 2) {
    const TRV_HookStripView strip{isA3DBar() != 0, m_ExInFwReestablish, AcDbPolyline::numVerts()};
    getPolyWithoutHooks(hooks, mark->getNumVerts(), *this, working, &strip);
  } else {
    trv_copyPoly(*this, working);
  }
  AcGePolyline3d bar = m_3DBar;
  correct4ScaleFactor(working, bar);
  // While dragging no hook is turned.
  const TRV_CHookValues noHooks;
  const TRV_CHookValues& drawnHooks = dragging ? noHooks : hooks;
  correct4Hooks(working, draw, &drawnHooks);
  // The hooks passed on must be the ones that are really in the line, because getSplitParams
  // counts segments by them. That is why a drag passes empty hook values.
  if (isASideCapped())
    commonDrawCapped(draw, working, 0, drawnHooks, 0);
  else
    trv_CommonDrawPline(draw, working, 1);
  const TRV_CRcParam* params = TRV_CRcParam::instance(database());
  // Arcs need the parameter switched on, a bar that is no stirrup, and shape 8 or 39. They are
  // laid over the finished line, so they follow its scale and hooks.
  if (params != nullptr && params->getDim4AcuteAngle() != 0 && !mark->isAStirrup() && (form == 8 || form == 39))
    cDrawArc4AcuteAngles(draw, working);
  if (form == 2) trv_copyPoly(working, shapePolyline);
}

// Works on the corners between two straight legs and lays an arc touching both into each acute
// one. The polyline itself stays sharp.
void TRV_CRcBMView::cDrawArc4AcuteAngles(AcGiCommonDraw* draw, const AcDbPolyline& polyline) const {
  auto* mark = const_cast<TRV_CBarMark*>(getBarMark());
  if (mark == nullptr) return;
  // The arcs' line element of the view's style by view type; other types keep the traits.
  if (const TRV_CRcStyle* style = getRcStyle()) {
    if (m_ViewType == kOrig_BM) style->set_RcLine(draw, this, TRV_CRcEnums::kLnAcuteArcs);
    if (m_ViewType == kFormwork_BM) style->set_RcLine(draw, this, TRV_CRcEnums::kLnAcuteArcsType1);
    if (m_ViewType == kCopy_BM) style->set_RcLine(draw, this, TRV_CRcEnums::kLnAcuteArcsType2);
  }
  // The diameter is divided by 1000 to match the unit of the bend radius. A radius of 0.04 and a
  // diameter of 20 give R = 0.06 at correction 1 and scale 1.
  const double R = (mark->getDBR() * m_nmCorrection + mark->getRealDiameter() * m_nmCorrection / 1000.0) *
                   getScaleFactor();
  const TRV_CHookValues& hooks = mark->getHookValues();
  const int n = static_cast<int>(polyline.numVerts());
  // The corner next to a hook is left out. With 6 vertices the corners tested are 1 to 4 without
  // hooks, and 2 and 3 with a hook at both ends.
  const int first = hooks.m_HookType[0] != TRV_CNBEnums::kNoHook ? 2 : 1;
  const int stop = hooks.m_HookType[1] != TRV_CNBEnums::kNoHook ? n - 2 : n - 1;
  const AcGeVector3d axis = normal();
  for (int j = first; j < stop; ++j) {
    if (!isLine(polyline, j - 1) || !isLine(polyline, j)) continue;
    AcGePoint3d before, at, after;
    polyline.getPointAt(static_cast<unsigned>(j - 1), before);
    polyline.getPointAt(static_cast<unsigned>(j), at);
    polyline.getPointAt(static_cast<unsigned>(j + 1), after);
    const AcGeVector3d u0 = before - at;
    const AcGeVector3d w0 = after - at;
    // A leg of no length has no corner to round.
    if (u0.length() <= GL_EPS || w0.length() <= GL_EPS) continue;
    const AcGeVector3d u = u0.normal();
    const AcGeVector3d w = w0.normal();
    // The angle is measured one way round about the normal, from 0 to 360 degrees, so a corner of
    // 60 degrees shows as 60 or 300 depending on the side the bar bends to.
    const double a = u.angleTo(w, axis);
    if (!(a < GL_PI / 2 - kAngleEps || a > 3 * GL_PI / 2 + kAngleEps)) continue;
    // Legs folded back on each other make the sine of the half angle zero, and the next step
    // divides by it.
    if (std::fabs(a) < kAngleEps || std::fabs(a - 2 * GL_PI) < kAngleEps) continue;
    // Distance from the corner to where the arc touches a leg, R times the cotangent of half the
    // angle. At 60 degrees it is 1.73 R. At 300 degrees the cotangent is -1.73, hence the change
    // of sign.
    double t = R * std::cos(a / 2) / std::sin(a / 2);
    if (a > GL_PI) t = -t;
    AcDbPolyline arc;
    arc.setNormal(axis);
    const AcGePoint3d s = at + t * u;
    const AcGePoint3d e = at + t * w;
    // The bulge is the tangent of a quarter of the arc's angle, and the arc turns by 180 degrees
    // less the corner. For 60 degrees that is -tan(30) = -0.577, clockwise about the normal; for
    // 300 it is +0.577, the other way round.
    arc.addVertexAt(0, AcGePoint2d(s.x, s.y), -std::tan((GL_PI - a) / 4));
    arc.addVertexAt(1, AcGePoint2d(e.x, e.y));
    trv_CommonDrawPline(draw, arc, -1);
  }
}

// Draws from points in a local array, so the scale does not reach m_3DBar. A bar with fewer than
// two points draws nothing, and the result is 1 all the same.
int TRV_CRcBMView::commonDraw3DBar(AcGiCommonDraw* draw) {
  const int k = m_3DBar.numKnots();
  AcGePoint3dArray points;
  for (int i = 0; i < k; ++i) points.append(m_3DBar.controlPointAt(i));
  const double factor = getScaleFactor();
  if (std::fabs(factor - 1.0) > 2.220446049250313e-10) {
    const AcGePoint3d about = getPt4Scaling();
    // Scales away from the fixed point: with factor 2, a point 3 units from it ends up 6 units
    // away.
    for (int i = 0; i < points.length(); ++i) points[i] = about + (points[i] - about) * factor;
  }
  const AcGeVector3d axis = normal();
  for (int i = 0; i + 1 < points.length(); ++i) {
    // The counter belongs to the view and runs on from segment to segment, which gives each its
    // own marker for picking. The marker has to be set before the segment is drawn.
    const int marker = m_SelMarker++;
    draw->subEntityTraits().setSelectionMarker(marker);
    const AcGePoint3d segment[2] = {points[i], points[i + 1]};
    trv_CommonDrawPolyline(draw, 2, segment, &axis, marker);
  }
  return 1;
}

// ---- capped views ----

int TRV_CRcBMView::getSplitParams(int end, AcArray<double>& parameters, const AcDbPolyline& polyline,
                                  AcGeVector3d& shift, const TRV_CHookValues& hooks, int contour) const {
  // Works out where to cut one end and how far the end piece moves in. A result of 0 means draw
  // this end uncapped; the parameters may then be partly filled and must not be used.
  end &= 1;
  const double cap = m_Capped[end];
  // A negative cap value is as good as none: it addresses no cut.
  if (!(cap > GL_EPS)) return 0;
  parameters.setLogicalLength(0);
  const int n = static_cast<int>(polyline.numVerts());
  int h0 = hookSegments(hooks, 0);
  const int h1 = hookSegments(hooks, 1);
  if (end == 1 && m_Capped[0] > GL_EPS) h0 = 0;  // the piece passed in lost its start hook
  // The leg to cut is the first or last one that is not a hook. The second entry serves the
  // contour alone, whose two edges are both cut.
  int segments[2] = {end == 0 ? h0 : n - 2 - h1, -1};
  if (contour != 0) {
    if (end == 0) {
      // In the contour each bend is a segment of its own, so the index doubles. With 13 vertices
      // and no hooks, the start end takes segments 0 and 10 and the far end 4 and 6.
      segments[0] = 2 * h0;
      segments[1] = n - 3 - 2 * h0;
    } else {
      segments[0] = n / 2 - 2 - 2 * h1;
      segments[1] = segments[0] + 4 * h1 + 2;
    }
  }
  if (!isLine(polyline, segments[0]) || (contour != 0 && !isLine(polyline, segments[1]))) return 0;
  // Dividing by the correction puts the leg in the same unit as the end length and gap of the
  // style, so sup / L and gap / L are fractions of the leg.
  const double L = segmentLength(polyline, segments[0]) / m_nmCorrection;
  if (!(L > GL_EPS)) return 0;
  double sup = 0.0;
  double gap = 0.0;
  getStyleCapValues(sup, gap);
  // The whole part of the cap value picks the leg and the fraction the place on it. In a contour
  // the whole part counts twice: 2.6 without hooks becomes 4.6.
  double p = h0 + cap;
  if (contour != 0) p += std::floor(cap) + h0;
  if (end == 0) {
    // For a cap of 0.4 on a leg of 10 with an end length of 1, the cuts are at 0.1 and 0.4. The
    // part between them is left out.
    parameters.append(std::floor(p) + sup / L);
    parameters.append(p);
  } else {
    parameters.append(p);
    parameters.append(std::ceil(p) - sup / L);
  }
  // An end piece longer than the part left of the cut leaves nothing to cut.
  if (!(parameters[0] > GL_EPS && parameters[1] - parameters[0] > GL_EPS)) return 0;
  AcGePoint3d from;
  AcGePoint3d to;
  // The move takes the inner end of the end piece to one gap before the cut. With the cap at 0.4,
  // a leg of 10, an end length of 1 and a gap of 0.5, it runs from 0.1 to 0.35, which is 2.5 along
  // the leg.
  const double fromParam = end == 0 ? std::floor(p) + sup / L : std::ceil(p) - sup / L;
  const double toParam = end == 0 ? p - gap / L : p + gap / L;
  if (polyline.getPointAtParam(fromParam, from) != Acad::eOk || polyline.getPointAtParam(toParam, to) != Acad::eOk)
    return 0;
  shift = to - from;
  if (contour != 0) getSplitParamsOutline(end, L, segments, parameters);
  return 1;
}

int TRV_CRcBMView::getSplitParamsOutline(int, double L, const int segments[2], AcArray<double>& parameters) const {
  const TRV_CBarMark* mark = getBarMark();
  const double dr = (mark != nullptr ? mark->getRealDiameter() : 0.0) * m_nmCorrection / 1000.0;
  const double q0 = parameters[0];
  const double q1 = parameters[1];
  // The second edge runs back: the later parameter of the first edge comes first.
  parameters.append(segments[1] + std::ceil(q1) - (q1 + dr / L));
  parameters.append(segments[1] + std::ceil(q0) - (q0 + dr / L));
  return 1;
}

int TRV_CRcBMView::commonDrawCapped(AcGiCommonDraw* draw, AcDbPolyline& polyline, int end,
                                    const TRV_CHookValues& hooks, int contour) {
  // Called with end 0 it caps the start and then calls itself with end 1 for what remains, so the
  // recursion is at most two deep. At end 1 it draws the rest and stops.
  end &= 1;
  AcArray<double> parameters;
  AcGeVector3d shift;
  SplitPieces pieces;
  // Two cuts make three pieces of a line, four cuts five of a contour. The even pieces are drawn,
  // the odd ones are the parts left out.
  const int expected = contour != 0 ? 5 : 3;
  bool split = getSplitParams(end, parameters, polyline, shift, hooks, contour) != 0;
  if (split) {
    AcGeDoubleArray at;
    for (int i = 0; i < parameters.length(); ++i) {
      // Split parameters that do not rise leave the end uncapped.
      if (i > 0 && !(parameters[i] - parameters[i - 1] > GL_EPS)) split = false;
      at.append(parameters[i]);
    }
    // Any other number of pieces counts as no split, since the fixed piece numbers below would not
    // fit.
    split = split && polyline.getSplitCurves(at, pieces.curves) == Acad::eOk && pieces.curves.length() == expected;
  }
  // An end that cannot be split is drawn whole, but from the start end the call still goes on, so
  // the far end can be capped by itself.
  if (!split) {
    if (end == 1)
      trv_CommonDrawPline(draw, polyline, 1);
    else
      commonDrawCapped(draw, polyline, 1, hooks, contour);
    return 1;
  }
  const AcGeMatrix3d move = AcGeMatrix3d::translation(shift);
  // At the start, the end piece of a contour falls apart into the first and last piece, which must
  // move together. At the far end it is the single piece 2.
  if (end == 0) {
    failed(pieces.piece(0)->transformBy(move), __LINE__);
    if (contour != 0) failed(pieces.piece(4)->transformBy(move), __LINE__);
  } else {
    failed(pieces.piece(2)->transformBy(move), __LINE__);
  }
  trv_CommonDrawPline(draw, *pieces.piece(0), 1);
  if (contour != 0) trv_CommonDrawPline(draw, *pieces.piece(4), 1);
  // The break symbol between the pieces.
  const AcGeVector3d axis = normal();
  // The ends are read after the move, so the break symbol lies at the gap as it is drawn.
  const AcGePoint3d E0 = endOf(*pieces.piece(0));
  const AcGePoint3d S1 = startOf(*pieces.piece(2));
  if (contour != 0) {
    const AcGePoint3d E1 = endOf(*pieces.piece(2));
    const AcGePoint3d S2 = startOf(*pieces.piece(4));
    const AcGeVector3d across = S2 - E0;
    // The strokes run across the bar and stick out by the width of the gap on both sides. Edges
    // that coincide give a zero vector, and normal() is not asked of it.
    const AcGeVector3d v =
        across.length() > GL_EPS ? across.normal() * (S1 - E0).length() : AcGeVector3d::kIdentity;
    drawStroke(draw, E0 - v, S2 + v, axis);
    drawStroke(draw, S1 - v, E1 + v, axis);
  } else {
    // For a single line the gap vector is turned by 45 degrees. Each stroke is centred on its end,
    // so a gap of 0.5 gives strokes 1.0 long.
    const AcGeVector3d v = (S1 - E0).rotateBy(GL_PI / 4, axis);
    drawStroke(draw, E0 - v, E0 + v, axis);
    drawStroke(draw, S1 - v, S1 + v, axis);
  }
  // At the start, piece 2 is the rest of the bar and may still need its far end capped, so it is
  // passed on instead of drawn.
  if (end == 1)
    trv_CommonDrawPline(draw, *pieces.piece(2), 1);
  else
    commonDrawCapped(draw, *pieces.piece(2), 1, hooks, contour);
  return 1;
}

// Shortens the polyline itself instead of splitting it: the vertices beyond each cut move in by
// the distance that getSplitParams calls shift, and no gap is opened.
void TRV_CRcBMView::makeCappedPolyline(AcDbPolyline& polyline, const TRV_CHookValues& hooks,
                                       const AcGiCommonDraw* draw) const {
  double sup = 0.0;
  double gap = 0.0;
  getStyleCapValues(sup, gap);
  sup *= getScaleFactor();
  gap *= getScaleFactor();
  const int n = static_cast<int>(polyline.numVerts());
  for (int end = 0; end < 2; ++end) {
    if (!(m_Capped[end] > 0.0)) continue;
    // A hook of either kind counts as one segment here, unlike in getSplitParams, because the
    // hooks are corrected only at the end of this method.
    const int h = hooks.m_HookType[end] != TRV_CNBEnums::kNoHook ? 1 : 0;
    const int segment = end == 0 ? h : n - 2 - h;
    if (!isLine(polyline, segment)) continue;
    AcGePoint3d a;
    AcGePoint3d b;
    polyline.getPointAt(static_cast<unsigned>(segment), a);
    polyline.getPointAt(static_cast<unsigned>(segment + 1), b);
    // Only the fraction of the cap value is used, as the leg is already known. A value of 2.6 at
    // the far end of a leg of 10 leaves a part of 0.4 * 10 = 4 outside the cut.
    const double f = m_Capped[end] - std::floor(m_Capped[end]);
    const double outer = end == 0 ? 0.0 : 1.0;
    const double part = std::fabs(f - outer) * a.distanceTo(b) / m_nmCorrection;
    // An end no longer than the end length stays as it is, and a leg without length has no
    // direction to move in.
    if (part <= sup || a.distanceTo(b) <= GL_EPS) continue;
    // Towards the cut: from the start vertex to the end vertex at the start, back at the end.
    const AcGeVector3d towards = (end == 0 ? b - a : a - b).normal() * ((part - sup - gap) * m_nmCorrection);
    // The whole end moves, hook included, so its shape is kept and only the cut leg gets shorter.
    const int from = end == 0 ? 0 : segment + 1;
    const int to = end == 0 ? segment : n - 1;
    for (int i = from; i <= to; ++i) {
      AcGePoint2d point;
      polyline.getPointAt(static_cast<unsigned>(i), point);
      polyline.setPointAt(static_cast<unsigned>(i), point + AcGeVector2d(towards.x, towards.y));
    }
  }
  // Comes after the moves, so the hooks are turned at their final place, and only when the view is
  // drawn as an outline.
  if (m_WdOutLine != 0 || (isToDrawOutline(draw, 0) && m_WdNoBlock == 0)) correct4Hooks(polyline, draw, &hooks);
}
