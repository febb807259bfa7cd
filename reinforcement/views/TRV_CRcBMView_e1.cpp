// The changed-E1 display of a spiral bar mark: the side view of three windings instead of
// the plan circle, with its diameter and pitch dimensions; and the dimension primitives the
// laying views share for their spiral and lap dimensions.
#include <cmath>
#include <vector>

#include "AcDbUcs.h"
#include "AcGiCommonDraw.h"
#include "AcGiSubEntityTraits.h"
#include "AcGiTextStyle.h"
#include "TRV_CBarMark.h"
#include "TRV_CRcBMView.h"
#include "TRV_CRcStyle.h"
#include "TRV_CSpiralData.h"
#include "gl_tolerances.h"
#include "trv_barfunctions.h"
#include "trv_drawhelpers.h"
#include "trv_polyline.h"
#include "trv_utilities.h"

namespace {

constexpr auto kLnDimLine = static_cast<TRV_CRcEnums::LineName>(15);
constexpr auto kLnTick = static_cast<TRV_CRcEnums::LineName>(17);
constexpr auto kLnOblique = static_cast<TRV_CRcEnums::LineName>(19);
constexpr auto kTxDimension = static_cast<TRV_CRcEnums::TextName>(28);

// Entities drawn after this call carry the marker, so it has to be set before the geometry it
// should identify.
void setMarker(const AcGiCommonDraw* draw, int marker) { draw->subEntityTraits().setSelectionMarker(marker); }

// A displacement from the user coordinate system into world coordinates.
AcGeVector3d ucsToWorld(const AcGeVector3d& v) {
  // kTrue makes the host treat the value as a displacement, so the UCS origin is not added in. If
  // the conversion fails, the vector comes back unchanged.
  ads_point from = {v.x, v.y, v.z};
  ads_point to = {v.x, v.y, v.z};
  if (acdbUcs2Wcs(from, to, Adesk::kTrue) != 0) return AcGeVector3d(to[0], to[1], to[2]);
  return v;
}

AcGeVector3d turned(AcGeVector3d v, double angle, const AcGeVector3d& axis) { return v.rotateBy(angle, axis); }

// A set-of-bars view, that of a spiral laying (view type kSpiral) too.
bool isSetOfBars(const TRV_CViewObject* view) {
  // The cast is tested as well as the type: a bar-mark view never counts as a set of bars,
  // whatever its view type.
  const TRV_CViewObject::ViewType type = view->getViewType();
  return dynamic_cast<const TRV_CRcBMView*>(view) == nullptr &&
         (type == TRV_CViewObject::kOrig_SoB || type == TRV_CViewObject::kSpiral);
}

// A correction or scale from a file may be 0 (G5): no ratio then.
double ratio(double value) { return std::isfinite(value) && std::fabs(value) > GL_EPS ? value : 1.0; }

// The stored offset of dimension text a, turned into the view's direction.
AcGeVector3d getDimLineOffset(const TRV_CViewObject* view, int a) {
  const auto* bmView = dynamic_cast<const TRV_CRcBMView*>(view);
  AcGeVector3d offset;
  if (bmView == nullptr) {
    offset = view->getLapTextOffset(a);
  } else {
    // The view's own values count only when there are exactly three; otherwise the mark's are
    // read, if there is a mark. Text a sits at entry a + 1, so 0 reads entry 1 and 1 reads entry
    // 2. With no such entry the offset stays zero.
    const std::vector<TRV_CDimValues>* dims = &bmView->getVecDimValues();
    const TRV_CBarMark* mark = bmView->getBarMark();
    if (dims->size() != 3 && mark != nullptr) dims = &mark->getDimData().getVecDimValues();
    const std::size_t entry = static_cast<std::size_t>(a) + 1;
    if (entry < dims->size()) offset = (*dims)[entry].m_PosLegDim;
  }
  const double angle = bmView != nullptr && a == 1 ? view->getAngle() + GL_PI / 2 : view->getAngle();
  return turned(offset, angle, view->normal());
}

}  // namespace

// ---- the side view ----

void TRV_CRcBMView::getE1ChangedPts(std::vector<AcGePoint3d>& pts) const {
  // Appends to pts and then shifts everything in it, so the caller should pass an empty vector.
  // Each early return leaves pts as it was, which commonDrawE1Changed recognises by the count of
  // points.
  const TRV_CBarMark* mark = getBarMark();
  const TRV_CSpiralData* spiral = mark != nullptr ? mark->getSpiralData() : nullptr;
  if (spiral == nullptr) return;
  const double pitch = spiral->getPitch(1);
  TRV_CSpiralData windings(nullptr);
  // The length is derived from the pitch, so exactly three windings result whatever the real
  // laying length: a pitch of 150 gives 450.
  windings.setDist(1, 3.0 * pitch);
  windings.setPitch(1, pitch);
  std::vector<AcGePoint3d> side;
  windings.calcTotalSpiral(getSpiralPtMid(), m_Angle, normal(), mark->getSpiralDiameter(), side,
                           getScaleFactor() * m_nmCorrection);
  // The centring reads points 0 to 3 and 7: a spiral of fewer has no side view.
  if (side.size() < 8) return;
  // The first half of the shift runs from point 2 halfway to the middle of points 1 and 3. With
  // those at (0,0) and (0,100) and point 2 at (400,50), the middle is (0,50) and the term is
  // (-200,0).
  const AcGePoint3d middle = side[1] + (side[3] - side[1]) / 2.0;
  const AcGeVector3d shift = (middle - side[2]) / 2.0 + (side[7] - side[0]) / 2.0;
  pts.insert(pts.end(), side.begin(), side.end());
  for (AcGePoint3d& point : pts) point -= shift;
}

void TRV_CRcBMView::commonDrawE1Changed(AcGiCommonDraw* draw, AcDbPolyline& shape) {
  std::vector<AcGePoint3d> pts;
  getE1ChangedPts(pts);
  if (pts.size() < 8) return;
  // The caller's polyline is emptied first, since the loop below only appends. With too few points
  // it is left untouched by the return above.
  shape.reset(Adesk::kFalse, 0);
  shape.setClosed(Adesk::kFalse);
  for (std::size_t i = 0; i < pts.size(); ++i) {
    const Acad::ErrorStatus es = trvAddVertexAt(shape, static_cast<unsigned>(shape.numVerts()), pts[i], 0.0, -1.0, -1.0);
    if (es != Acad::eOk) trvAssertFailed(acadErrorStatusText(es), "bme1wd", 84);
  }
  trv_CommonDrawPline(draw, shape, -1);
  if (m_WdNoBlock != 0 && m_WdE1ToggledDim == 0) return;
  const TRV_CBarMark* mark = getBarMark();
  const std::vector<TRV_CDimValues>& dims =
      m_VecDimValues.empty() && mark != nullptr ? mark->getDimData().getVecDimValues() : m_VecDimValues;
  // Both dimensions raise the marker before using it, so the diameter gets 5 and the pitch 6. The
  // else branch below raises it too, which keeps the pitch at 6 when the diameter is hidden.
  m_SelMarker = 4;
  setMarker(draw, m_SelMarker);
  for (int a = 0; a < 2; ++a) {
    const std::size_t entry = static_cast<std::size_t>(a) + 1;
    // A missing entry is not drawn; its marker is passed over all the same.
    if (entry < dims.size() && dims[entry].m_ShowDim != 0 && mark != nullptr && mark->getSpiralData() != nullptr) {
      cDrawSpiralSummaryDim(draw, *mark->getSpiralData(), &pts, a);
    } else {
      setMarker(draw, ++m_SelMarker);
    }
  }
}

// ---- dimension primitives ----

AcGeVector3d getDimLinePts(const TRV_CViewObject* view, const std::vector<AcGePoint3d>* pts, AcGePoint3d P[2],
                           int a, const TRV_CSpiralData& sd, const AcGeVector3d& normal) {
  // For a bar-mark view, a = 0 measures the spiral diameter and other values the pitch; a set of
  // bars takes its summed length. Without a bar mark the length stays 0 and both points coincide.
  // The returned vector is the span from P[0] to P[1].
  const auto* bmView = dynamic_cast<const TRV_CRcBMView*>(view);
  double length = 0.0;
  if (isSetOfBars(view)) {
    length = sd.getSumLength();
  } else if (a != 0) {
    length = sd.getPitch(1);
  } else if (const TRV_CBarMark* mark = view->getBarMark()) {
    length = mark->getSpiralDiameter();
  }
  // Brings the length to drawn size: 500 with a correction of 0.001 and a scale factor of 2
  // becomes 1.0. calcBV2LapsPts divides the factors out again for the text, so both places must
  // change together.
  length *= view->getNmCorrect();
  if (bmView != nullptr) length *= bmView->getScaleFactor();
  AcGeVector3d v = turned(AcGeVector3d(length, 0.0, 0.0), a == 1 ? view->getAngle() + GL_PI / 2 : view->getAngle(),
                          normal);
  // A set-of-bars view's start was given by the caller.
  if (bmView != nullptr && pts != nullptr && pts->size() > 2) P[0] = a != 0 ? (*pts)[2] : pts->back();
  v = ucsToWorld(v);
  P[1] = P[0] + v;
  if (bmView != nullptr) {
    const AcGeVector3d offset = getDimLineOffset(view, a);
    // The diameter line is centred on its start point, while the pitch line begins there. A span
    // of (500,0,0) from the origin thus runs from -250 to 250 before the stored offset is added.
    const AcGeVector3d centre = a == 0 ? v / 2.0 : AcGeVector3d();
    for (int i = 0; i < 2; ++i) P[i] += offset - centre;
  }
  return v;
}

void TRV_CViewObject::cDrawSpiralSummaryDim(AcGiCommonDraw* draw, const TRV_CSpiralData& sd,
                                            const std::vector<AcGePoint3d>* pts, int a) {
  // Raised before the style check, so a view without a style still uses up its marker.
  setMarker(draw, ++m_SelMarker);
  const TRV_CRcStyle* style = getRcStyle();
  if (style == nullptr) return;
  AcGeVector3d n = normal();
  AcGePoint3d P[2];
  // This start must be set before getDimLinePts, which builds P[1] from it. A bar-mark view with
  // more than two points replaces it there.
  getSpiralDimStart(P[0], n);
  AcGeVector3d v = getDimLinePts(this, pts, P, a, sd, n);
  style->set_RcLine(draw, this, kLnDimLine);
  trv_CommonDrawPolyline(draw, 2, P, nullptr, -1);
  const double g = a == 0 ? m_Angle : m_Angle + GL_PI / 2;
  drawBV2Mark(draw, P[0], g, 1);
  // The half turn makes the stub at this end point outward as well: at g = 0 the first stub runs
  // towards -x and this one towards +x.
  drawBV2Mark(draw, P[1], trv_wmod(g + GL_PI), 1);
  AcGePoint3d textPos;
  CString text;
  // n and v are passed by reference and can come back changed, so the line and its marks are drawn
  // before this call.
  calcBV2LapsPts(draw, textPos, P[0], P[1], 0.0, isSetOfBars(this) ? 3 : a, n, v, text, 1);
  const AcGiTextStyle& textStyle = style->set_RcText(draw, kTxDimension, m_nmCorrection);
  if (a == 1) v.rotateBy(GL_PI / 2, n);
  v = ucsToWorld(v);
  if (textStyle.textSize() > 0.0001) trv_CommonDrawText(draw, textPos, n, v, text, -1, 0, textStyle);
}

double TRV_CViewObject::drawBV2Mark(AcGiCommonDraw* draw, const AcGePoint3d& pt, double angle, int withStub) const {
  const TRV_CRcStyle* style = getRcStyle();
  if (style == nullptr) return 0.0;
  const AcGeVector3d n = normal();
  // Halved because the marks extend to both sides of pt: with both corrections at 1, a line size
  // of 4 gives a half-length of 2.
  const double size = m_ViewportTBCorrection / 2.0 * (style->getAdjSize() != 0 ? m_nmCorrection : 1.0);
  const double h19 = style->set_RcLineSize(draw, this, kLnOblique) * size;
  const double h17 = style->set_RcLineSize(draw, this, kLnTick) * size;
  AcGeVector3d u = turned(AcGeVector3d(0.0, h17, 0.0), angle, n);
  AcGeVector3d w = turned(AcGeVector3d(h19, 0.0, 0.0), angle + GL_PI / 4, n);
  const bool spiral = m_ViewType == kSpiral;
  if (spiral) u = ucsToWorld(u);
  AcGePoint3d tick[2] = {pt + u, pt};
  trv_pzzpRX(pt + u, pt, 2.0, tick[1]);
  trv_CommonDrawPolyline(draw, 2, tick, nullptr, -1);
  if (withStub != 0) {
    // The stub carries the dimension line on beyond its end.
    u.rotateBy(GL_PI / 2, n);
    const AcGePoint3d stub[2] = {pt, pt + u};
    trv_CommonDrawPolyline(draw, 2, stub, nullptr, -1);
  }
  if (spiral) w = ucsToWorld(w);
  // The tick's line was requested last, so the oblique one is selected again before its stroke.
  style->set_RcLine(draw, this, kLnOblique);
  const AcGePoint3d stroke[2] = {pt + w, pt - w};
  trv_CommonDrawPolyline(draw, 2, stroke, nullptr, -1);
  return h17;
}

void TRV_CViewObject::calcBV2LapsPts(AcGiCommonDraw* draw, AcGePoint3d& textPos, const AcGePoint3d& p0,
                                     const AcGePoint3d& p1, double raise, int b, AcGeVector3d& normal,
                                     AcGeVector3d& xAxis, CString& text, int lengthText) const {
  const TRV_CRcStyle* style = getRcStyle();
  if (style == nullptr) return;
  // The style's text object is overwritten by its next use: keep a copy.
  const AcGiTextStyle textStyle = style->set_RcText(draw, kTxDimension, m_nmCorrection);
  AcGeMatrix3d system, blockSystem;
  double half = 0.0;
  AcGePoint2d labelExtent, size;
  AcGeVector3d blockXAxis;
  getValues4TextBlock(draw, textStyle, system, blockSystem, half, labelExtent, size, xAxis, blockXAxis, normal,
                      nullptr);
  // An empty text puts the style into the draw context.
  if (textStyle.textSize() > 0.0001)
    trv_CommonDrawText(draw, AcGePoint3d::kOrigin, AcGeVector3d(), AcGeVector3d(), "", -1, 0, textStyle);
  const auto* bmView = dynamic_cast<const TRV_CRcBMView*>(this);
  if (lengthText != 0) {
    // Undoes the drawing scale so that the text shows the real length: 1.0 with a correction of
    // 0.001 and a scale factor of 2 reads 500 again. ratio() keeps a zero factor from dividing.
    double len = p0.distanceTo(p1) / ratio(m_nmCorrection);
    if (bmView != nullptr) len /= ratio(bmView->getScaleFactor());
    len = correctStyleUnit(len, style, 0);
    // Only a metre style with at least 100 units takes the two-decimal form below, where 250
    // becomes "2.50". The tolerance lets a value a hair under 100 print as "1.00".
    if (len < 100.0 - GL_EPS || style->getUnit() != TRV_CNBEnums::kMeter)
      text = trv_GetStr4Block(len, style, nullptr);
    else
      text.Format("%.2f", len / 100.0);
  } else {
    text = trv_GetStr4Block(getLapSpacing() * 100.0, style, nullptr);
  }
  const AcGePoint2d extent = textStyle.extents(text, Adesk::kTrue, -1, Adesk::kFalse);
  // Centres the text along the line and lifts it clear: an extent of 20 by 4 without raise gives
  // (-10, 3) before the transformation.
  AcGeVector3d o = AcGeVector3d(-extent.x / 2.0, 0.75 * extent.y + raise, 0.0).transformBy(system);
  if (bmView != nullptr && b == 1) o.rotateBy(GL_PI / 2, this->normal());
  AcGePoint3d centre;
  trv_pzzpRX(p0, p1, 0.5, centre);
  // Only a set of bars adds its stored offset here; for a bar-mark view getDimLinePts has already
  // moved both points by it, and adding it again would shift the text twice.
  const AcGeVector3d e = isSetOfBars(this) ? getDimLineOffset(this, b) : AcGeVector3d();
  if (lengthText != 0) o = ucsToWorld(o);
  textPos = centre + o + e;
}
