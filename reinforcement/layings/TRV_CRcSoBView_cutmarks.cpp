// The cut markers of a set-of-bars view, where its laying line crosses the bars it stands
// for, the marker across the base line, and the laying line under the label that leads from
// the label to the group's middle bar.
#include "TRV_CRcSoBView.h"

#include <cmath>

#include "AcDbExtents.h"
#include "AcDbHostApplicationServices.h"
#include "AcGiCommonDraw.h"
#include "AcGiGeometry.h"
#include "AcGiTextStyle.h"
#include "TRV_CBarMark.h"
#include "TRV_CPM.h"
#include "TRV_CRcBMView.h"
#include "TRV_CRcParam.h"
#include "TRV_CRcSBView.h"
#include "TRV_CRcSLView.h"
#include "TRV_CRcStyle.h"
#include "gl_tolerances.h"
#include "trv_drawhelpers.h"
#include "trv_layingstrokes.h"
#include "trv_linkwalk.h"
#include "trv_modulefunctions.h"
#include "trv_moduleglue.h"
#include "trv_polyline.h"
#include "trv_utilities.h"

namespace {

// The free functions below stand outside the class, so the source name their failed checks report
// is given a short name here.
constexpr const char* kSource = TRV_CRcSoBView::kSource;

// Each axis is compared by itself within GL_EPS, so this is a box test and not a distance test.
bool samePoint(const AcGePoint3d& a, const AcGePoint3d& b) {
  return std::fabs(a.x - b.x) <= GL_EPS && std::fabs(a.y - b.y) <= GL_EPS && std::fabs(a.z - b.z) <= GL_EPS;
}

bool isLinear(TRV_CRcEnums::LayingType type) {
  return type == TRV_CRcEnums::kLT_BV1 || type == TRV_CRcEnums::kLT_BV2 || type == TRV_CRcEnums::kLT_Harp;
}

// Read again by each method that needs it. Without a parameter object the answer is 0, which
// leaves out the laying line under the label.
int llUnderTB(const AcDbObject& view) {
  const TRV_CRcParam* params = TRV_CRcParam::instance(view.database());
  return params != nullptr ? params->getLLUnderTB() : 0;
}

void assertStatus(Acad::ErrorStatus es, int line) {
  if (es != Acad::eOk) trvAssertFailed(acadErrorStatusText(es), kSource, line);
}

// The point of the line, extended beyond its ends, nearest to p.
AcGePoint3d projectOnto(const AcDbPolyline& line, const AcGePoint3d& p) {
  // The foot starts at p, so a call that fails without writing a result hands back p itself after
  // the failure is reported.
  AcGePoint3d foot = p;
  assertStatus(line.AcDbPolyline::getClosestPointTo(p, foot, Adesk::kTrue), __LINE__);
  return foot;
}

// Where the straight segments of the line cross the plane through origin with the normal.
AcGePoint3dArray planeCrossings(const AcDbPolyline& line, const AcGePoint3d& origin, const AcGeVector3d& normal) {
  AcGePoint3dArray points;
  const unsigned n = line.numVerts();
  for (unsigned i = 0; i + 1 < n; ++i) {
    AcGePoint3d a, b;
    line.getPointAt(i, a);
    line.getPointAt(i + 1, b);
    const double da = (a - origin).dotProduct(normal);
    const double db = (b - origin).dotProduct(normal);
    // Signed distances to the plane decide: a segment running level with the plane has no single
    // crossing, and one with both ends on the same side has none. An end exactly on the plane
    // counts, so a vertex shared by two segments can be reported twice.
    if (std::fabs(da - db) <= GL_EPS || da * db > 0.0) continue;
    // With da = 3 and db = -1 the crossing lies 3 / 4 of the way from a to b.
    points.append(a + (b - a) * (da / (da - db)));
  }
  return points;
}

// The laying line from pts[0] to pts[1] in the plane of the normal.
void setLineThrough(AcDbPolyline& line, const AcGeVector3d& normal, const AcGePoint3d* pts) {
  // A polyline keeps its vertices as 2D points in the plane of its normal, so the normal must be
  // set before the vertices are added. The line is expected to be empty and pts to hold two
  // points.
  line.setNormal(normal);
  assertStatus(trvAddVertexAt(line, 0, pts[0], 0.0, -1.0, -1.0), __LINE__);
  assertStatus(trvAddVertexAt(line, 1, pts[1], 0.0, -1.0, -1.0), __LINE__);
}

// The layings whose bars a pointer of their label may cross: every kind laid along a line.
bool laysBarsAlongALine(TRV_CRcEnums::LayingType type) {
  return isLinear(type) || type == TRV_CRcEnums::kLT_BV3 || type == TRV_CRcEnums::kLT_VE;
}

// The crossing of the lines through a and b and through p and q, both unbounded; false for
// parallel lines or lines that pass each other.
bool crossLines(const AcGePoint3d& a, const AcGePoint3d& b, const AcGePoint3d& p, const AcGePoint3d& q,
                AcGePoint3d& crossing) {
  const AcGeVector3d u = b - a, v = q - p, w = a - p;
  const double uu = u.dotProduct(u), uv = u.dotProduct(v), vv = v.dotProduct(v);
  const double denominator = uu * vv - uv * uv;
  // The denominator is zero for parallel directions and also when either pair of points coincides.
  // Returning here keeps the divisions below from running on such input.
  if (std::fabs(denominator) <= GL_EPS * GL_EPS) return false;
  const double s = (uv * v.dotProduct(w) - vv * u.dotProduct(w)) / denominator;
  const double t = (uu * v.dotProduct(w) - uv * u.dotProduct(w)) / denominator;
  crossing = a + u * s;
  // s and t give the nearest points of the two lines. They are one crossing only if those points
  // coincide; lines passing each other at different heights fail here, although crossing has been
  // written by then.
  return crossing.distanceTo(p + v * t) <= GL_EPS;
}

}  // namespace

// ---- the bar views a laying line is tested against ----

void TRV_CRcSoBView::cDrawCutMarkerBV1(AcGiCommonDraw* draw, const AcGePoint3d* pts, int& cut) {
  // Markers are worked out only for a view in the working database. A view without a database, or
  // in another one, leaves cut as it was.
  if (database() == nullptr || database() != acdbHostApplicationServices()->workingDatabase()) return;
  std::set<const TRV_CViewObject*> bars;
  if (const TRV_CBarMark* mark = getBarMark()) {
    // Bar-mark views laid by another group of bars are that group's business.
    for (int i = 0; i < mark->getNrOfViews(); ++i) {
      const TRV_CRcBMView* view = mark->getViewNr(i);
      if (view != nullptr && (view->getSetOfBarId().isNull() || view->getSetOfBarId() == objectId()))
        bars.insert(view);
    }
  }
  getAllVisibleSB(bars);
  // Slot 0 must exist before cDrawCutMarker runs, because that method is const and gives up when
  // its index has no slot. It is made even when no bars are found or the view is being dragged.
  if (m_CutMarks.empty()) m_CutMarks.emplace_back();
  if (m_VecArrowsSoBBV3.empty()) m_VecArrowsSoBBV3.emplace_back();
  if (bars.empty() || draw->isDragging()) return;
  AcDbPolyline line;
  // Given points stand for a straight course. Without them the view's own polyline is tested, so a
  // course with more vertices or arcs keeps its shape.
  if (pts != nullptr)
    setLineThrough(line, normal(), pts);
  else
    assertStatus(trv_copyPoly(*this, line), __LINE__);
  cDrawCutMarker(draw, line, bars, 0, cut);
}

// Adds to result without emptying it. As it is a set, a bar reached both through a mark and
// through a laying stands in it once and is tested for a marker once.
void TRV_CRcSoBView::getAllBV1SBOfLabel(std::set<const TRV_CViewObject*>& result) const {
  // The managers' index of each label answers as a walk over all their objects would; the
  // walks from each are one, so that a laying they share is walked once.
  const CString label = getLabel();
  const TRV_CLinkWalk walk(TRV_LinkWalk::kAllBars);
  trv_RcEnginePM()->forEachOfLabel(label, [&](TRV_CBarMark* mark) {
    mark->getAllBV1SB(result);
    return false;
  });
  trv_getNSPM()->forEachOfLabel(label, [&](TRV_CRcSLView* laying) {
    if (laysBarsAlongALine(laying->getLayingType())) laying->getAllBV1SB(result);
    return true;
  });
}

void TRV_CRcSoBView::cDrawCutMarkerBV3(AcGiCommonDraw* draw, const AcGePoint3d* pts, int i,
                                       const std::set<const TRV_CViewObject*>& bars) const {
  AcDbPolyline line;
  // Indexes below the arrow count are straight pointers given by pts. The one after them follows
  // the view's own polyline, with the insertion point put in front as its first vertex so that the
  // stretch from the label is tested too.
  if (i < getNrOfArrows()) {
    setLineThrough(line, normal(), pts);
  } else {
    assertStatus(trv_copyPoly(*this, line), __LINE__);
    assertStatus(trvAddVertexAt(line, 0, m_InsertPt, 0.0, -1.0, -1.0), __LINE__);
  }
  // A pointer leads to its label, never under it: what the marker sets is not needed.
  int cut = 0;
  cDrawCutMarker(draw, line, bars, static_cast<unsigned>(i), cut);
}

int TRV_CRcSoBView::cDrawCutMarker(AcGiCommonDraw* draw, const AcDbPolyline& line,
                                   const std::set<const TRV_CViewObject*>& bars, unsigned a, int& cut) const {
  // Returns 0 when the line has no slot for its marks, so nothing is tested or drawn. The caller
  // has to provide the slot beforehand.
  if (a >= m_CutMarks.size()) return 0;
  const TRV_CRcStyle* style = getRcStyle();
  if (style == nullptr) return 1;
  // The former marks are copied because the recalculation service compares against them while the
  // new list is being built, and the slot may be overwritten at the end.
  const std::vector<BV3CutMark> oldMarks = m_CutMarks[a];
  std::vector<BV3CutMark> newMarks;
  const TRV_CRcEnums::LayingType type = getLayingType();
  const double e = style->set_RcLineSize(draw, this, TRV_CRcEnums::kLnArrowsAndCutMarkers) * m_ViewportTBCorrection;
  const bool extendBars =
      e > GL_EPS && type != TRV_CRcEnums::kLT_BV3 && type != TRV_CRcEnums::kLT_Harp && type != 4;
  const AcGeVector3d xAxis = trv_GetArbitraryXAxis(normal());
  const int underLabel = llUnderTB(*this);
  // The middle bar is looked up only when the laying line under the label is switched on.
  // Otherwise this is null and no bar is passed on as the middle one.
  const TRV_CViewObject* middle = underLabel != 0 ? getMostMiddleBar() : nullptr;
  const bool labelled = getTextBlockVecs(draw).getVector(0).length() > GL_EPS;

  for (const TRV_CViewObject* b : bars) {
    const auto* bm = dynamic_cast<const TRV_CRcBMView*>(b);
    const auto* sb = dynamic_cast<const TRV_CRcSBView*>(b);
    AcGePoint3dArray hits;
    if (sb != nullptr || (bm != nullptr && !bm->isToDrawOutline(draw, 0) && bm->getViewType() != 3)) {
      // A bar-mark view of no group of bars is the bar as it is: it is never extended.
      const bool extend = extendBars && !(bm != nullptr && bm->getSetOfBarId().isNull());
      // The qualified call runs the polyline's own intersection even if the view class overrides
      // it. With kExtendThis the bar is lengthened, not the laying line, so a bar ending short of
      // the line can still be hit.
      b->AcDbPolyline::intersectWith(&line, extend ? AcDb::kExtendThis : AcDb::kOnBothOperands, hits);
      // A straight bar without a hit may be seen end on, its two vertices falling together. It
      // then counts as cut where its point projects onto the extended laying line. The second case
      // does the same for a bar that is merely missed, but only for a labelled linear laying with
      // the line under the label switched on.
      if (hits.isEmpty() && b->numVerts() == 2) {
        AcGePoint3d start, end;
        b->getPointAt(0, start);
        b->getPointAt(1, end);
        const bool endOn = samePoint(start, end);
        const bool cutShownFlat =
            m_DrawCutDisplay != 0 && std::fabs(m_ShownLength) <= GL_EPS && type == TRV_CRcEnums::kLT_Harp;
        if (endOn && !cutShownFlat)
          hits.append(projectOnto(line, start));
        else if (underLabel != 0 && sb != nullptr && labelled && isLinear(type))
          hits.append(projectOnto(line, start));
      }
      if (bm != nullptr && bm->getExInFwReestablish() == 0 && hits.length() > 1) hits.setLogicalLength(1);
      // Last resort for a bar of a group that lies in another plane than the laying line: the
      // points where the line pierces the bar's plane are taken instead.
      if (hits.isEmpty() && bm != nullptr && !bm->getSetOfBarId().isNull() && extendBars &&
          !line.normal().isEqualTo(bm->normal())) {
        AcGePoint3d origin;
        bm->getPointAt(0, origin);
        hits = planeCrossings(line, origin, bm->normal());
      }
      // One marker per bar is wanted here, so of several hits only the one nearest the bar's
      // insertion point stays. On equal distances the earlier hit wins, because the comparison is
      // strict.
      if (hits.length() > 1) {
        int nearest = 0;
        for (int k = 1; k < hits.length(); ++k)
          if (hits[k].distanceTo(b->getPtInsert()) < hits[nearest].distanceTo(b->getPtInsert())) nearest = k;
        const AcGePoint3d kept = hits[nearest];
        hits.setLogicalLength(0);
        hits.append(kept);
      }
    } else if (bm != nullptr) {
      AcDbPolyline outline, secondEdge, shape;
      bm->getOutLinePoly(outline, draw, secondEdge, 0, shape);
      outline.AcDbPolyline::intersectWith(&line, AcDb::kOnBothOperands, hits);
      // An outline is crossed going in and coming out: the first half are the bar's cuts.
      const int keep = type == TRV_CRcEnums::kLT_BV3 ? 1 : (hits.length() + 1) / 2;
      // Halves are rounded up: 4 crossings keep 2, 3 keep 2 and a single one is kept. A pointer
      // laying keeps just the first.
      if (hits.length() > keep) hits.setLogicalLength(keep);
    } else {
      continue;
    }
    cDrawCutMarker2(draw, line, *b, hits, oldMarks, newMarks, xAxis, cut, b == middle ? 1 : 0);
  }
  auto& queued = TRV_CViewObject::getRedrawAfterCommand();
  auto* self = const_cast<TRV_CRcSoBView*>(this);
  // The new marks are stored only while this view is queued for redraw after the command. In other
  // drawing passes they serve that pass alone and the stored ones stay, which is why the method
  // can be const.
  if (queued.find(self) != queued.end()) self->m_CutMarks[a] = newMarks;
  return 1;
}

int TRV_CRcSoBView::cDrawCutMarker2(AcGiCommonDraw* draw, const AcDbPolyline& line, const AcDbPolyline& bar,
                                    const AcGePoint3dArray& hits, const std::vector<BV3CutMark>& oldMarks,
                                    std::vector<BV3CutMark>& newMarks, const AcGeVector3d& xAxis, int& cut,
                                    int isMiddle) const {
  const TRV_CRcStyle* style = getRcStyle();
  if (style == nullptr) return 1;
  const double r0 = style->set_RcLineSize(draw, this, TRV_CRcEnums::kLnCutMarkers);
  const double e = style->set_RcLineSize(draw, this, TRV_CRcEnums::kLnArrowsAndCutMarkers);
  // With no arrow size, a nonzero m_DrawCutDisplay and no line under the label, nothing is drawn
  // for the bar, and no entries are added to newMarks either.
  if (std::fabs(e) <= GL_EPS && m_DrawCutDisplay != 0 && llUnderTB(*this) == 0) return 1;
  const double r = r0 * m_ViewportTBCorrection;
  // A stroke vector with both components q has length r: for r = 2, q is about 1.414 and the
  // vector is 2 long again. Strokes and circles thus reach equally far from the hit.
  const double q = r / std::sqrt(2.0);
  const auto recalc = TRV_CViewObject::getFrameServices().recalcNewCutMark;
  for (int k = 0; k < hits.length(); ++k) {
    double parameter = 0.0;
    // A hit found by extending the bar or by projection may lie off it, in which case the
    // parameter lookup fails and onBar is 0. That changes the marker's form and direction further
    // on.
    const int onBar = bar.AcDbPolyline::getParamAtPoint(hits[k], parameter) == Acad::eOk ? 1 : 0;
    if (recalc != nullptr)
      recalc(draw->regenType(), k, hits[k], oldMarks, newMarks);
    else
      newMarks.push_back(BV3CutMark{1, hits[k]});
    // Reads the last entry, so a recalculation service must have left the entry for this hit at
    // the back of newMarks. A mark whose m_DrawCut is 0 stays in the list but is not drawn.
    if (newMarks.back().m_DrawCut != 0)
      cDrawCutMarker3(draw, hits, k, bar, line, r, q, onBar, xAxis, isMiddle, cut);
  }
  return 1;
}

int TRV_CRcSoBView::cDrawCutMarker3(AcGiCommonDraw* draw, const AcGePoint3dArray& hits, int k,
                                    const AcDbPolyline& bar, const AcDbPolyline& line, double r, double q, int onBar,
                                    const AcGeVector3d& xAxis, int isMiddle, int& cut) const {
  const TRV_CRcStyle* style = getRcStyle();
  if (style == nullptr) return 1;
  const AcGePoint3d& hit = hits[k];
  const TRV_CRcEnums::LayingType type = getLayingType();
  const AcGeVector3d n = normal();
  // A correction of 0 from a file counts as none.
  const double correction = m_nmCorrection > GL_EPS && std::isfinite(m_nmCorrection) ? m_nmCorrection : 1.0;
  // Distances are divided by the correction before they are compared with a tolerance taken from
  // the bar diameter.
  const double dEnd = hit.distanceTo(endPoint()) / correction;
  const double dStart = hit.distanceTo(m_InsertPt) / correction;
  // Half the diameter divided by 1000, plus GL_EPS: a diameter of 20 gives a little over 0.01.
  const double tolerance = getDiameter() / 2000.0 + GL_EPS;

  int form = static_cast<int>(style->getIntersec());
  AcGeVector3d u, w;
  // These defaults hold when no service is installed: the form is a stroke and u stays zero. A
  // zero u also leaves out the base line marker and the line under the label, since both need its
  // direction.
  int f = 2;
  if (const auto calc = TRV_CViewObject::getFrameServices().calcCutMarker)
    f = calc(hit, &bar, &line, u, form == 1 ? &w : nullptr, n);
  const int underLabel = llUnderTB(*this);
  const AcGeVector3d t0 = getTextBlockVecs(draw).getVector(0);
  const TRV_CRcSLView* slView = getRcSLView();
  const bool drawsLabel = slView != nullptr && slView->getDrawTextBlock() != 0;

  int drawn = 1;
  // An arrow or an oblique stroke already marks a bar at the end of the course.
  if ((type == TRV_CRcEnums::kLT_BV1 || type == TRV_CRcEnums::kLT_BV2) && (dEnd < tolerance || dStart < tolerance)) {
    drawn = 0;
  } else {
    // Form 0 leaves the choice to the service, but only for a hit on the bar; off the bar it
    // becomes a stroke. Below, 1 draws a circle, 2 a stroke, and other values draw nothing.
    if (form == 0) form = onBar != 0 ? f : 2;
    const double e = style->set_RcLineSize(draw, this, TRV_CRcEnums::kLnArrowsAndCutMarkers);
    bool show = r > GL_EPS;
    // For layings that are neither pointer nor linear, a zero arrow size limits the marker to the
    // middle bar, and only if the label is drawn and has a direction.
    if (show && type != TRV_CRcEnums::kLT_BV3 && !isLinear(type) && std::fabs(e) <= GL_EPS)
      show = isMiddle != 0 && drawsLabel && t0.length() > GL_EPS;
    if (show) {
      style->set_RcLine(draw, this, TRV_CRcEnums::kLnCutMarkers);
      if (form == 1) {
        draw->geometry().circle(hit, r, n);
      } else if (form == 2) {
        AcGeVector3d s(q, q, 0.0);
        if (w.length() > GL_EPS) s = w.normal() * (q * 1.414213562);
        if (onBar == 0 && !u.isZeroLength()) s.rotateBy(xAxis.angleTo(u) - M_PI / 2.0, n);
        trv_drawStroke(draw, hit - s, hit + s);
      }
    }
  }
  // The base line marker and the line under the label follow only if the hit lies off the bar or
  // the line under the label is switched on.
  if (onBar != 0 && underLabel == 0) return 1;
  // Passes u by reference. When a marker is drawn, u comes back scaled to the marker's half
  // length, and cDrawLLUnderTB below uses it to reach the marker's ends, so the order of the two
  // calls matters.
  if (drawn != 0) cDrawBaseLineMarker(draw, hit, u);
  // The line under the label is drawn once per view at most from a course: for the middle bar,
  // with exactly one hit and a label that has a direction.
  if (isMiddle == 0 || hits.length() != 1 || underLabel == 0 || t0.length() <= GL_EPS) return 1;

  AcGePoint3d arrowEnd = hit;
  AcGePoint3d barPoint = hit;
  // The hit may lie beyond the bar's end, so the bar's own nearest point is taken, without
  // extension.
  assertStatus(bar.AcDbPolyline::getClosestPointTo(hit, barPoint, Adesk::kFalse), __LINE__);
  if (m_DrawCutDisplay == 0 && std::fabs(m_ShownLength) > GL_EPS) {
    double parameter = 0.0;
    assertStatus(bar.AcDbPolyline::getParamAtPoint(barPoint, parameter), __LINE__);
    // Parameters 0 and 1 are the first two vertices, the ends of a straight bar. A bar met there
    // keeps its point.
    if (std::fabs(parameter - 1.0) > GL_EPS && std::fabs(parameter) > GL_EPS) {
      // A bar shown at length is met where it comes nearest to the label.
      AcDbExtents extents;
      AcGePoint3d base;
      assertStatus(getGeomExtentsOnlyTextBlock(extents, getAngle4TextBlock(), base), __LINE__);
      AcGePoint3d nearLabel = barPoint;
      assertStatus(bar.AcDbPolyline::getClosestPointTo(extents.minPoint(), nearLabel, Adesk::kFalse), __LINE__);
      const AcGeVector3d away = nearLabel - barPoint;
      // The 0.001 step past the bar point keeps the arrow's two points apart, so that the arrow
      // has a direction.
      arrowEnd = nearLabel + (away.length() > GL_EPS ? away.normal() * 0.001 : AcGeVector3d());
      barPoint = nearLabel;
    }
  }
  if (drawsLabel) cDrawLLUnderTB(draw, arrowEnd, u, barPoint, cut);
  return 1;
}

// ---- the marker across the base line and the laying line under the label ----

void TRV_CRcSoBView::cDrawBaseLineMarker(AcGiCommonDraw* draw, const AcGePoint3d& p, AcGeVector3d& v) const {
  const TRV_CRcStyle* style = getRcStyle();
  if (style == nullptr || !isLinear(getLayingType()) || v.isZeroLength()) return;
  const double m = style->set_RcLineSize(draw, this, TRV_CRcEnums::kLnArrowsAndCutMarkers) * m_ViewportTBCorrection;
  // Returns before v is touched, so the caller's vector keeps its length when no marker is drawn.
  if (m < GL_EPS) return;
  v = v.normal() * m;
  trv_drawStroke(draw, p + v, p - v);
}

// Draws the underline, joins it to the laying line and puts the arrow at the bar. p is the arrow's
// tip, q the point on the bar and v the direction through p, which must not be zero.
void TRV_CRcSoBView::cDrawLLUnderTB(AcGiCommonDraw* draw, const AcGePoint3d& p, AcGeVector3d& v,
                                    const AcGePoint3d& q, int& cut) const {
  const TRV_CRcStyle* style = getRcStyle();
  if (style == nullptr || v.isZeroLength()) return;
  const double textSize = style->set_RcText(draw, TRV_CRcEnums::kTxLabelNoBarMark, m_nmCorrection).textSize();
  const double angle = getAngle4TextBlock();
  AcDbExtents extents;
  AcGePoint3d reference;
  assertStatus(getGeomExtentsOnlyTextBlock(extents, angle, reference), __LINE__);
  const bool turned = turnTextDir(angle, draw) != 0;
  const AcGeVector3d n = normal();
  const AcGePoint3d lo = extents.minPoint();
  const AcGePoint3d hi = extents.maxPoint();
  // The underline runs along the label's lower edge as it reads, the upper one when turned.
  AcGeVector3d d = turned ? AcGeVector3d(lo.x, hi.y, hi.z) : lo.asVector();
  AcGeVector3d e = turned ? hi.asVector() : AcGeVector3d(hi.x, lo.y, lo.z);
  d.rotateBy(angle, n);
  e.rotateBy(angle, n);
  AcGePoint3d from = reference + d;
  AcGePoint3d to = reference + e;
  // The quarter turn points from the chosen edge into the label, up from the lower edge and down
  // from the upper. Subtracting it moves the underline away from the text by a fifth of the text
  // size, 0.5 for a size of 2.5. A label without width gets no gap.
  AcGeVector3d beyond = (to - from).rotateBy(turned ? -M_PI / 2.0 : M_PI / 2.0, n);
  beyond = beyond.length() > GL_EPS ? beyond.normal() * (0.2 * textSize) : AcGeVector3d();
  from -= beyond;
  to -= beyond;
  style->set_RcLine(draw, this, TRV_CRcEnums::kLnArrowsAndCutMarkers);
  trv_drawStroke(draw, from, to);

  AcGePoint3d crossing;
  // Both lines are taken as unbounded, so the underline is carried on to the laying line even
  // where the label ends short of it.
  if (crossLines(from, to, p, p + v, crossing)) {
    to = crossing;
  } else {
    // No crossing: the underline goes on from its end nearer the laying line.
    const AcGePoint3d nearEnd = from.distanceTo(p) <= to.distanceTo(p) ? from : to;
    // Of the two points p + v and p - v, the one nearer the underline's end is joined, which gives
    // the shorter link.
    to = nearEnd.distanceTo(p + v) <= nearEnd.distanceTo(p - v) ? p + v : p - v;
    from = nearEnd;
  }
  trv_drawStroke(draw, from, to);
  trv_drawStroke(draw, q, to);
  trv_drawStroke(draw, q, p);
  const AcGePoint3d arrow[2] = {q, p};
  drawArrows(draw, 0, arrow, 1);
  // Tells the caller that the line under the label was drawn. The early returns leave cut alone,
  // so the caller must set its starting value.
  cut = 1;
}

// ---- the middle bar ----

const TRV_CViewObject* TRV_CRcSoBView::getMostMiddleBar() const {
  if (m_DrawNoBars != 0) return nullptr;
  const int n = getNrOfChildren();
  const long first = m_NrBarsDispl[0];
  const long mid = m_NrBarsDispl[1];
  const long last = m_NrBarsDispl[2];
  long index = 0;
  if (m_DrawAllBars != 0 || mid > 0)
    index = n / 2;
  else if (last != 0 || first <= 0)
    index = first == 0 && last > 0 ? n - last / 2 - 1 : (first < last ? n - last : first - 1);
  else
    index = first / 2;
  return index < 0 ? nullptr : getExistingBar(static_cast<int>(index));
}

// Starts at i shifted by the offset and looks for the next filled slot, upwards for a positive
// offset and otherwise downwards.
const TRV_CViewObject* TRV_CRcSoBView::getExistingBar(int i) const {
  const int n = getNrOfChildren();
  if (n == 0) return nullptr;
  const long offset = m_Extension.m_LL2LLOffset;
  const int step = offset > 0 ? 1 : -1;
  // Running over an end restarts at the other end and does not carry the excess: with 5 children,
  // index 3 and offset 3, the start is 0 and not 1. Index 0 with offset -1 starts at 4.
  auto wrap = [&](long j) { return offset > 0 ? (j >= n ? 0 : j) : (j < 0 ? n - 1 : j); };
  const long start = wrap(static_cast<long>(i) + offset);
  long j = start;
  for (int taken = 0; taken <= n; ++taken) {
    // The first slot with an id settles the answer. If it gives no bar view, getExInFwNrView
    // answers for it and the search does not go on.
    if (j >= 0 && j < n && !m_ChildIdList[static_cast<int>(j)].isNull()) {
      if (const TRV_CRcSBView* bar = getChildNrView(static_cast<int>(j))) return bar;
      return getExInFwNrView(static_cast<int>(j));
    }
    j = wrap(j + step);
    // Back at the start, every slot has been tried. The loop's own bound ends the search as well.
    if (j == start) break;
  }
  return nullptr;
}
