// The drawing of the linear layings of a set-of-bars view: the base line of an arrow,
// oblique-stroke or harp laying with the marks of its kind at its ends or bars, its lap texts
// and the leader from the base line to the label.
#include "TRV_CRcSoBView.h"

#include <cfloat>
#include <cmath>
#include <utility>

#include "AcDbDatabase.h"
#include "AcDbExtents.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbLine.h"
#include "AcGeCircArc3d.h"
#include "AcGiCommonDraw.h"
#include "AcGiTextStyle.h"
#include "TRV_CRcSBView.h"
#include "TRV_CRcSLView.h"
#include "TRV_CGiCommonDraw.h"
#include "TRV_CRcStyle.h"
#include "gl_tolerances.h"
#include "trv_capturequeries.h"
#include "trv_drawhelpers.h"
#include "trv_layingstrokes.h"
#include "trv_modulefunctions.h"
#include "trv_moduleglue.h"
#include "trv_polyline.h"
#include "trv_utilities.h"

namespace {

// The wings of an arrow open by 22.5 degrees to each side.
const double kWingCos = std::cos(M_PI / 8.0);
const double kWingSin = std::sin(M_PI / 8.0);

// 1 when the normal points against the Z axis of the current user coordinate system.
int pointsAgainstUcsZ(const AcGeVector3d& normal) {
  AcGeVector3d z = AcGeVector3d::kZAxis;
  if (const AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase())
    z = db->ucsxdir().crossProduct(db->ucsydir()).normal();
  return (z + normal).length() < 1.0 ? 1 : 0;
}

// The turn from the start of an arc segment to its end, counter-clockwise about its own normal.
double arcSweep(const AcGeCircArc3d& arc) { return arc.endAng() - arc.startAng(); }

}  // namespace

// ---- helpers ----

void TRV_CRcSoBView::nextMarker(const AcGiCommonDraw* draw) const {
  // The markers count on through one drawing pass of an open-for-read view.
  int& marker = const_cast<TRV_CRcSoBView*>(this)->m_SelMarker;
  trvSetSelectionMarker(draw, ++marker);
}

int TRV_CRcSoBView::drawsLeader(const AcGiCommonDraw* draw) const {
  if (draw->isDragging() || m_TBConnection == TRV_CRcEnums::kMid) return 0;
  const TRV_CRcSLView* line = getRcSLView();
  return line != nullptr && line->getNrOfChildren() == 1 ? 1 : 0;
}

void TRV_CRcSoBView::drawLinearMarks(AcGiCommonDraw* draw, const AcGePoint3d* pts, int cut) const {
  switch (getLayingType()) {
    case TRV_CRcEnums::kLT_BV1:
      drawArrows(draw, cut, pts, 0);
      break;
    case TRV_CRcEnums::kLT_BV2:
      drawBV2Marks(draw, pts, cut);
      break;
    case TRV_CRcEnums::kLT_Harp:
      drawHarpMarks(draw, pts, cut);
      break;
    default:
      break;
  }
}

AcGePoint3dArray TRV_CRcSoBView::labelCrossings(const AcGePoint3d& from, const AcGePoint3d& to, bool extendOutline,
                                                const TRV_CRcStyle& style) const {
  // The captures below draw the view afresh, which restarts its markers and corrections;
  // this drawing goes on with its own.
  const Held<int> marker(m_SelMarker);
  const Held<double> correction(m_ViewportTBCorrection);
  AcGePoint3dArray points;
  AcDbLine segment(from, to);
  if (style.getFrameForm() != TRV_CMSEnums::kFrameForm5) {
    // Every piece of the label counts, whatever its marker.
    trv_intersectWith(this, &segment, extendOutline ? AcDb::kExtendThis : AcDb::kOnBothOperands, points,
                      kTrvAllMarkers, 0);
    return points;
  }
  AcDbExtents extents;
  AcGePoint3d base;
  getGeomExtentsOnlyTextBlock(extents, 0.0, base);
  if (extents.isEmpty()) return points;
  const AcGePoint3d lo = extents.minPoint();
  const AcGePoint3d hi = extents.maxPoint();
  AcDbPolyline box;
  const AcGePoint3d corners[4] = {lo, AcGePoint3d(hi.x, lo.y, lo.z), AcGePoint3d(hi.x, hi.y, lo.z),
                                  AcGePoint3d(lo.x, hi.y, lo.z)};
  for (unsigned i = 0; i < 4; ++i) trvAddVertexAt(box, i, corners[i], 0.0, -1.0, -1.0);
  box.setClosed(Adesk::kTrue);
  segment.intersectWith(&box, extendOutline ? AcDb::kExtendArg : AcDb::kOnBothOperands, points);
  return points;
}

// ---- the base line ----

int TRV_CRcSoBView::commonDrawBV1(AcGiCommonDraw* draw) {
  const TRV_CRcStyle* style = getRcStyle();
  if (style == nullptr) return 1;
  // Without its base line the group shows its label alone; the marks sit on the base line.
  if (draw->isDragging() || m_DrawBaseLine != 0) {
    const AcGePoint3d pts[2] = {m_InsertPt, draw->isDragging() ? endPointSoB() : endPoint()};
    style->set_RcLine(draw, this, TRV_CRcEnums::kLnSpiralDimAndSoBLines);
    trv_CommonDrawPolyline(draw, 2, pts, nullptr, -1);
    // Once the laying line under the label is drawn, it stands for the leader.
    int cut = 0;
    if (!draw->isDragging()) cDrawCutMarkerBV1(draw, pts, cut);
    drawLinearMarks(draw, pts, cut);
  }
  AcDbPolyline frame;
  drawBlock(draw, frame);
  return 1;
}

int TRV_CRcSoBView::commonDrawArc(AcGiCommonDraw* draw) {
  const TRV_CRcStyle* style = getRcStyle();
  if (style == nullptr) return 1;
  if (draw->isDragging() || m_DrawBaseLine != 0) {
    style->set_RcLine(draw, this, TRV_CRcEnums::kLnSpiralDimAndSoBLines);
    trv_CommonDrawPline(draw, *this, 1);
    AcGePoint3d pts[2];
    Acad::ErrorStatus es = getStartPoint(pts[0]);
    if (es == Acad::eOk) es = getEndPoint(pts[1]);
    if (es != Acad::eOk) trvAssertFailed(acadErrorStatusText(es), kSource, __LINE__);
    // The cut test follows the arc itself.
    int cut = 0;
    if (!draw->isDragging()) cDrawCutMarkerBV1(draw, nullptr, cut);
    drawLinearMarks(draw, pts, cut);
  }
  AcDbPolyline frame;
  drawBlock(draw, frame);
  return 1;
}

// ---- arrow layings ----

void TRV_CRcSoBView::drawArrows(AcGiCommonDraw* draw, int cut, const AcGePoint3d* pts, int arrowOnly) const {
  const TRV_CRcStyle* style = getRcStyle();
  if (style == nullptr) return;
  const double adjust = style->getAdjSize() != 0 ? m_nmCorrection : 1.0;
  const double wing = style->set_RcLineSize(draw, this, TRV_CRcEnums::kLnSoBArrows) * m_ViewportTBCorrection * adjust;
  const double half =
      style->set_RcLineSize(draw, this, TRV_CRcEnums::kLnBV2MarkAndArrows) * m_ViewportTBCorrection / 2.0 * adjust;
  const AcGeVector3d n = normal();
  const AcGeVector3d x = trv_GetArbitraryXAxis(n);
  const AcGeVector3d y = n.crossProduct(x).normal();
  const bool arc = getPartLengthType() == TRV_CRcEnums::kPLArc;

  double angle = 0.0;
  if (arc && arrowOnly == 0) {
    AcGeVector3d derivative;
    if (getFirstDeriv(pts[0], derivative) == Acad::eOk) {
      angle = x.angleTo(derivative);
      if (derivative.y < 0.0) angle = 2.0 * M_PI - angle;
    }
  } else if ((pts[1] - pts[0]).length() > GL_EPS) {
    angle = x.angleTo(pts[1] - pts[0], n);
  }
  AcGeVector3d stroke = y * half;
  stroke.rotateBy(angle, n);
  drawOneArrow(draw, 0, pts, stroke, x * (kWingCos * wing) + y * (kWingSin * wing),
               x * (kWingCos * wing) - y * (kWingSin * wing), angle, arrowOnly);
  if (arrowOnly != 0) return;

  if (arc) {
    // Along the arc the course turns by the arc's sweep, against it on a clockwise arc.
    AcGeCircArc3d first;
    double bulge = 0.0;
    Acad::ErrorStatus es = getArcSegAt(0, first);
    if (es == Acad::eOk) es = getBulgeAt(0, bulge);
    if (es != Acad::eOk)
      trvAssertFailed(acadErrorStatusText(es), kSource, __LINE__);
    else
      angle += bulge >= 0.0 ? arcSweep(first) : -arcSweep(first);
  }
  stroke = y * half;
  stroke.rotateBy(angle, n);
  drawOneArrow(draw, 1, pts, stroke, -x * (kWingCos * wing) + y * (kWingSin * wing),
               -x * (kWingCos * wing) - y * (kWingSin * wing), angle, 0);
  if (drawsLeader(draw) != 0) drawHarpLine2Pos(draw, pts, getRcSLView()->getDistTo1stBar(), stroke, cut);
}

void TRV_CRcSoBView::drawOneArrow(AcGiCommonDraw* draw, int index, const AcGePoint3d* pts, AcGeVector3d& stroke,
                                  const AcGeVector3d& wing1, const AcGeVector3d& wing2, double angle,
                                  int arrowOnly) const {
  const TRV_CRcStyle* style = getRcStyle();
  if (style == nullptr) return;
  const AcGePoint3d& tip = pts[index];
  const AcGeVector3d n = normal();
  if (arrowOnly == 0) {
    style->set_RcLine(draw, this, TRV_CRcEnums::kLnBV2MarkAndArrows);
    nextMarker(draw);
    trv_drawStroke(draw, tip + stroke, tip - stroke);
  }
  style->set_RcLine(draw, this, arrowOnly != 0 ? TRV_CRcEnums::kLnArrowsAndCutMarkers : TRV_CRcEnums::kLnSoBArrows);
  for (AcGeVector3d side : {wing1, wing2}) {
    side.rotateBy(angle, n);
    nextMarker(draw);
    trv_drawStroke(draw, tip + side, tip);
  }
}

// ---- oblique-stroke layings ----

void TRV_CRcSoBView::drawBV2Marks(AcGiCommonDraw* draw, const AcGePoint3d* pts, int cut) const {
  const TRV_CRcStyle* style = getRcStyle();
  if (style == nullptr) return;
  double startAt = startAngle();
  double endAt = endAngle();
  // Seen from below the strokes lean the other way.
  if (pointsAgainstUcsZ(normal()) != 0) {
    startAt = -startAt;
    endAt = -endAt;
  }
  drawBV2Mark(draw, pts[0], startAt, 1);
  drawBV2Mark(draw, pts[1], endAt + M_PI, 1);
  const double size =
      style->set_RcLineSize(draw, this, TRV_CRcEnums::kLnOffsets) * (style->getAdjSize() != 0 ? m_nmCorrection : 1.0);
  AcGeVector3d tick(0.0, size, 0.0);
  tick.rotateBy(m_Angle, normal());
  if (drawsLeader(draw) != 0) drawHarpLine2Pos(draw, pts, m_DistTo1stBar, tick, cut);
}

void TRV_CRcSoBView::drawBV2Laps(AcGiCommonDraw* draw, const AcGePoint3d& a, const AcGePoint3d& b, double raise,
                                 int index) const {
  const TRV_CRcStyle* style = getRcStyle();
  if (style == nullptr) return;
  // A copy: the lap-mark computation sets up the style's text object anew.
  const AcGiTextStyle textStyle = style->set_RcText(draw, TRV_CRcEnums::kTxLapLength, m_nmCorrection);
  AcGePoint3d position;
  AcGeVector3d textNormal, direction;
  CString text;
  calcBV2LapsPts(draw, position, a, b, raise, index, textNormal, direction, text, 0);
  if (textStyle.textSize() > 0.0001) trv_CommonDrawText(draw, position, textNormal, direction, text, -1, 0, textStyle);
}

// ---- harp layings ----

void TRV_CRcSoBView::drawHarpMarks(AcGiCommonDraw* draw, const AcGePoint3d* pts, int cut) const {
  const TRV_CRcStyle* style = getRcStyle();
  if (style == nullptr) return;
  // The strokes stay short of the first bar; the distance's sign tells their side.
  double size = style->set_RcLineSize(draw, this, TRV_CRcEnums::kLnOffsets);
  if (std::fabs(m_DistTo1stBar) < size) size = std::fabs(m_DistTo1stBar);
  size *= m_ViewportTBCorrection * (style->getAdjSize() != 0 ? m_nmCorrection : 1.0);
  const double tickSize = size;
  if (m_DistTo1stBar < 0.0) size = -size;

  const AcGeVector3d n = normal();
  const AcGeVector3d y = n.crossProduct(trv_GetArbitraryXAxis(n)).normal();
  AcGeVector3d stroke = y * size;
  stroke.rotateBy(startAngle(), n);
  AcGeVector3d tick = y * tickSize;
  tick.rotateBy(m_TBConnection != TRV_CRcEnums::kFront ? endAngle() : startAngle(), n);

  double sweep = 0.0;
  if (getPartLengthType() == TRV_CRcEnums::kPLArc) {
    AcGeCircArc3d first;
    const Acad::ErrorStatus es = getArcSegAt(0, first);
    if (es != Acad::eOk) {
      trvAssertFailed(acadErrorStatusText(es), kSource, __LINE__);
    } else {
      // The strokes turn with the course and point away from the arc's centre.
      sweep = trv_wmod(arcSweep(first));
      if (first.normal().isEqualTo(-n))
        sweep = -sweep;
      else
        stroke = -stroke;
    }
  }
  int bars = 0;
  const AcGeVector3d step = getVecBV2(bars);
  // A single bar has no share of the course to turn by: its stroke stands at the start.
  const double angleStep = bars > 1 ? sweep / (bars - 1) : 0.0;
  for (int i = 0; i < bars; ++i)
    if (i == 0 || i == bars - 1 || drawBarNr(i) == 1) drawHarpMark(draw, i, bars, angleStep, step, stroke, pts);
  if (drawsLeader(draw) != 0) drawHarpLine2Pos(draw, pts, m_DistTo1stBar, tick, cut);
}

void TRV_CRcSoBView::drawHarpMark(AcGiCommonDraw* draw, int i, int n, double angleStep, const AcGeVector3d& step,
                                  AcGeVector3d stroke, const AcGePoint3d* pts) const {
  const TRV_CRcSLView* line = getRcSLView();
  const bool arc = getPartLengthType() == TRV_CRcEnums::kPLArc;
  AcGePoint3d foot;
  double parameter = 0.0;
  if (line != nullptr && line->getAsSingleBarLay() != 0) {
    const TRV_CRcSBView* bar = getChildNrView(i);
    if (bar == nullptr) return;
    if (arc) {
      // The foot on the course nearest to the nearer end of the bar; the stroke points there.
      AcGePoint3d barStart, barEnd, nearStart, nearEnd;
      bar->getStartPoint(barStart);
      bar->getEndPoint(barEnd);
      AcDbPolyline::getClosestPointTo(barStart, nearStart, Adesk::kTrue);
      AcDbPolyline::getClosestPointTo(barEnd, nearEnd, Adesk::kTrue);
      const bool atEnd = nearEnd.distanceTo(barEnd) <= nearStart.distanceTo(barStart);
      foot = atEnd ? nearEnd : nearStart;
      const AcGeVector3d toBar = (atEnd ? barEnd : barStart) - foot;
      stroke = toBar.length() > GL_EPS ? toBar.normal() * stroke.length() : AcGeVector3d::kIdentity;
      if (AcDbPolyline::getParamAtPoint(foot, parameter) != Acad::eOk) return;
    } else {
      // The foot on the straight course; a bar beside the course's extension gets no stroke.
      const AcGePoint3d end = endPointSoB();
      const AcGeVector3d along = end - m_InsertPt;
      const double length2 = along.dotProduct(along);
      parameter = length2 > GL_EPS * GL_EPS ? (bar->getPtInsert() - m_InsertPt).dotProduct(along) / length2 : 0.0;
      if (parameter < -GL_EPS || parameter > 1.0 + GL_EPS) return;
      foot = m_InsertPt + along * parameter;
    }
  } else if (arc) {
    parameter = n > 1 ? static_cast<double>(i) / (n - 1) : 0.0;
    const Acad::ErrorStatus es = getPointAtParam(parameter, foot);
    if (es != Acad::eOk) trvAssertFailed(acadErrorStatusText(es), kSource, __LINE__);
    stroke.rotateBy(i * angleStep, normal());
  } else {
    foot = pts[0] + step * i;
  }
  if (line != nullptr && line->getHarpLong() != 0) {
    // A long harp stroke reaches over to its bar.
    if (const TRV_CRcSBView* bar = getChildNrView(i)) {
      AcGePoint3d nearest = foot;
      bar->AcDbPolyline::getClosestPointTo(foot, nearest, Adesk::kFalse);
      stroke = (nearest - foot) - stroke;
    }
  }
  nextMarker(draw);
  trv_drawStroke(draw, foot, foot + stroke);
}

// ---- the leader to the label ----

void TRV_CRcSoBView::drawHarpLine2Pos(AcGiCommonDraw* draw, const AcGePoint3d* pts, double dist, AcGeVector3d& tick,
                                      int cut) const {
  const TRV_CRcStyle* style = getRcStyle();
  if (style == nullptr) return;
  const double size = style->set_RcLineSize(draw, this, TRV_CRcEnums::kLnOffsets) * m_ViewportTBCorrection;
  tick = tick.length() > GL_EPS ? tick.normal() * size : AcGeVector3d::kIdentity;
  // An unset distance to the first bar would go to the companion application to compute;
  // its interface offers no such request, so it stays unset: the leader does without it.

  const AcGeVector3d n = normal();
  const bool atFront = m_TBConnection == TRV_CRcEnums::kFront;
  AcGeVector3d toLabel = getTextBlockVecs(draw).getVector(0);
  toLabel.rotateBy(atFront ? startAngle() : endAngle(), n);
  tick.rotateBy(-M_PI / 2.0, n);
  AcGePoint3d label[kNrOfTextBlockParts];
  getTextBlockPts(draw, label, 1);
  style->set_RcLine(draw, this, TRV_CRcEnums::kLnSpiralDimAndSoBLines);

  AcGePoint3d end = pts[1];
  AcGePoint3d start = pts[0];
  if (atFront) {
    tick = -tick;
    std::swap(end, start);
  }
  if (getPartLengthType() == TRV_CRcEnums::kPLArc) toLabel = label[0] - end;
  const bool nearStart = start.distanceTo(label[0]) < end.distanceTo(label[0]);
  toLabel *= m_ViewportTBCorrection;
  const AcGePoint3d place = end + toLabel;

  // The captured outline must be the label alone.
  const Held<int> baseLine(m_DrawBaseLine, 0);
  bool found = !labelCrossings(end, place, false, *style).isEmpty();
  if (!found) found = !labelCrossings(place + tick, place, true, *style).isEmpty();
  if (nearStart) end = pts[0];

  AcGePoint3d reach = place;
  int reached = 0;
  if (found) {
    const AcGePoint3dArray crossings = labelCrossings(end, label[0], false, *style);
    reach = end;
    double nearest = DBL_MAX;
    for (int k = 0; k < crossings.length(); ++k) {
      const double distance = end.distanceTo(crossings[k]);
      if (distance < nearest) {
        nearest = distance;
        reach = crossings[k];
      }
    }
    reached = crossings.isEmpty() ? 0 : 1;
  }
  nextMarker(draw);
  const TRV_CRcSLView* line = getRcSLView();
  if (cut == 0 && line != nullptr && line->getDrawGroupLine() != 0) trv_drawStroke(draw, end, reach);
  if (reached == 0 && cut == 0) {
    nextMarker(draw);
    trv_drawStroke(draw, reach + tick, reach);
  }
}
