// The end markers of a bar-mark view: a leader from an end of the bar along the marker
// vector stored in the view, the bar's label at its far end and, when the reinforcement
// parameters ask for it, an arrow at the bar and a line under the text.
#include <cmath>

#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbUcs.h"
#include "AcDbViewport.h"
#include "AcGiCommonDraw.h"
#include "AcGiTextStyle.h"
#include "TRV_CBarMark.h"
#include "TRV_CMeshStyle.h"
#include "TRV_CRcBMView.h"
#include "TRV_CRcParam.h"
#include "TRV_CRcStyle.h"
#include "TRV_DAVTransactionManager.h"
#include "gl_tolerances.h"
#include "trv_drawhelpers.h"
#include "trv_hookcorrection.h"
#include "trv_moduleglue.h"
#include "trv_objectopen.h"
#include "trv_polyline.h"
#include "trv_utilities.h"

namespace {

constexpr const char* kSource = "viewbmwd";

void asserted(Acad::ErrorStatus es, int line) {
  if (es != Acad::eOk) trvAssertFailed(acadErrorStatusText(es), kSource, line);
}

void drawLine(AcGiCommonDraw* draw, const AcGePoint3d& from, const AcGePoint3d& to) {
  const AcGePoint3d points[2] = {from, to};
  trv_CommonDrawPolyline(draw, 2, points, nullptr, -1);
}

// The current UCS's X direction as the texts read it, turned back by the twist of the
// viewport drawn into.
AcGeVector3d textDirection(const AcGiCommonDraw* draw, const AcGeVector3d& normal) {
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  const AcGeVector3d ucsX = db != nullptr ? db->ucsxdir() : AcGeVector3d::kXAxis;
  const ads_point from = {ucsX.x, ucsX.y, ucsX.z};
  ads_point to = {ucsX.x, ucsX.y, ucsX.z};
  acdbWcs2Ucs(from, to, Adesk::kTrue);
  AcGeVector3d x(to[0], to[1], to[2]);
  // LEAD: outside a viewport draw the companion's current viewport (getCurViewportObjectIdDBX,
  // which lives with the meshes that the views may not include) is asked; without the
  // companion it is none.
  AcDbObjectId viewportId;
  if (const AcGiViewportDraw* viewportDraw = AcGiViewportDraw::cast(draw)) viewportId = viewportDraw->viewportObjectId();
  if (!viewportId.isNull()) {
    TRV_DAVTransactionManager scope(db);
    if (const auto* viewport = trvGetObject<AcDbViewport>(scope, viewportId, AcDb::kForRead))
      x.rotateBy(-viewport->twistAngle(), normal);
  }
  return x;
}

AcGeVector3d unit(const AcGeVector3d& v) {
  const double length = v.length();
  return length > GL_EPS && std::isfinite(length) ? v / length : AcGeVector3d();
}

}  // namespace

void correctPickPt4ScaleFactor(const TRV_CRcBMView* view, AcGePoint3d& point, int toScaled) {
  if (view == nullptr) return;
  double s = view->getScaleFactor();
  // A factor of 0 or not finite cannot be inverted: the point stays (G5).
  if (gl_equal(s, 1.0, GL_EPS) || !std::isfinite(s) || std::fabs(s) <= GL_EPS) return;
  if (toScaled == 0) s = 1.0 / s;
  trv_pzzpRX(view->getPt4Scaling(), point, s, point);
}

void TRV_CRcBMView::cDrawEndMarker(AcGiCommonDraw* draw, int end, AcDbPolyline& drawn) {
  const TRV_CBarMark* mark = getBarMark();
  if (mark == nullptr) return;
  const TRV_CRcStyle* rcStyle = getInitialRcStyleObj();
  const TRV_CMeshStyle* meshStyle = rcStyle == nullptr ? getInitialMeshStyleObj() : nullptr;
  if (rcStyle == nullptr && meshStyle == nullptr) return;
  // The styles own their text style and set it up anew on every call: keep a copy.
  const AcGiTextStyle style =
      rcStyle != nullptr ? rcStyle->set_RcText(draw, TRV_CRcEnums::kTxEndMarker, m_nmCorrection)
                         : meshStyle->set_Textstyle(draw, TRV_CMSEnums::kTxEndMarker, m_nmCorrection);
  const TRV_CRcParam* params = TRV_CRcParam::instance(acdbHostApplicationServices()->workingDatabase());
  const bool atHook = params != nullptr && params->getEMatHook() != 0;
  const bool underline = params != nullptr && params->getLL4EndMarker() != 0;
  const TRV_CHookValues& hooks = mark->getHookValues();

  // The polyline the marker sits on: with its hooks as drawn, or without them.
  AcDbPolyline working;
  AcGePolyline3d bar = m_3DBar;
  bool scaled = false;
  if (atHook && isToDrawOutline(draw, 0)) {
    asserted(trv_copyPoly(drawn, working), __LINE__);
  } else if (atHook) {
    asserted(trv_copyPoly(*this, working), __LINE__);
    correct4Hooks(working, draw, &hooks);
    const int form = mark->getShape();
    const bool angleHook =
        hooks.m_HookType[0] == TRV_CNBEnums::kAngleHook || hooks.m_HookType[1] == TRV_CNBEnums::kAngleHook;
    if (form == 0 || (form == 2 && !angleHook) || form == 6) {
      const TRV_BarOutlineInput input = getOutlineInput(draw);
      AcDbPolyline rebuilt;
      getPolyHooksCorrect(rebuilt, working, input.shape, input.hookBendRadius * input.nm, hooks, input.realDiameter,
                          input.diameter, input.normal, input.nm, m_rScaleFactor, m_IsMirrored, m_ExInFwReestablish);
      AcGePolyline3d none;
      correct4ScaleFactor(rebuilt, none);
      asserted(trv_copyPoly(rebuilt, working), __LINE__);
      // Scaled once already: a second scaling would move the marker off the drawn bar.
      scaled = true;
    }
  } else {
    const TRV_HookStripView strip{isA3DBar() != 0, m_ExInFwReestablish, numVerts()};
    getPolyWithoutHooks(hooks, mark->getNumVerts(), *this, working, &strip);
  }
  if (!scaled) correct4ScaleFactor(working, bar);
  if (isASideCapped()) makeCappedPolyline(working, hooks, draw);

  AcGePoint3d p;
  if (isA3DBar()) {
    p = end == 0 ? bar.startPoint() : bar.endPoint();
  } else {
    AcGePoint3d start;
    asserted(working.getStartPoint(start), __LINE__);
    p = start;
    if (end != 0) {
      asserted(working.getEndPoint(p), __LINE__);
      // A closed bar has its second marker before the middle vertex.
      if (m_ExInFwReestablish == 0 && p == start)
        asserted(working.getPointAt(static_cast<unsigned>((static_cast<int>(working.numVerts()) - 1) / 2 - 1), p),
                 __LINE__);
    }
    correctPickPt4ScaleFactor(this, p, 0);
  }

  const AcGeVector3d x = textDirection(draw, normal());
  AcGeVector3d e;
  getEndMarker(end, 0, e);
  const AcGePoint3d l0 = p;
  const AcGePoint3d l1 = p + e;
  AcGePoint3d t = l1;
  const double a = e.isZeroLength() ? 0.0 : trv_GetArbitraryXAxis(normal()).angleTo(e, normal());
  const bool left = underline && a > GL_PI / 2 && a < 3 * GL_PI / 2;
  // A leader to the lower left would run into the text: the text moves back by its size.
  if (!underline && a > GL_PI && a < 3 * GL_PI / 2) {
    const AcGePoint2d extents = style.extents(mark->getLabel(), Adesk::kFalse, -1, Adesk::kFalse);
    t -= AcGeVector3d(extents.x, extents.y, 0.0);
  }
  const CString text = getSubLabel() + mark->getLabel();
  AcGePoint2d offset(0.0, 0.0);
  if (underline) calcLLOffset(offset, t, text, style, x);
  if (left) t -= unit(x) * offset.x;
  const AcGeVector3d textNormal = getBendingSymbolNormal();
  trv_CommonDrawText(draw, t, textNormal, x, text, -1, 0, style);

  if (rcStyle != nullptr)
    rcStyle->set_RcLine(draw, this, TRV_CRcEnums::kLnEndMarker);
  else
    meshStyle->set_MeshLine(draw, this, TRV_CMSEnums::kLnEndMarker, 1);
  drawLine(draw, l0, l1);
  if (!underline) return;
  if (style.textSize() > GL_EPS && l0.distanceTo(l1) > GL_EPS) drawArrow4EndMarker(draw, l0, l1 - l0, style.textSize());
  drawLine(draw, l1, left ? l1 - unit(x) * offset.x : l1 + unit(x) * offset.x);
}

void TRV_CRcBMView::drawArrow4EndMarker(AcGiCommonDraw* draw, const AcGePoint3d& tip, const AcGeVector3d& direction,
                                        double size) const {
  AcGeVector3d v = unit(direction) * size;
  v.rotateBy(0.196349541, normal());
  drawLine(draw, tip, tip + v);
  v.rotateBy(-0.392699082, normal());
  drawLine(draw, tip, tip + v);
}

void TRV_CRcBMView::calcLLOffset(AcGePoint2d& offset, AcGePoint3d& textPoint, const CString& text,
                                 const AcGiTextStyle& style, const AcGeVector3d& textDirection) const {
  offset = style.extents(text, Adesk::kFalse, -1, Adesk::kFalse);
  const AcGeVector3d x = unit(textDirection);
  textPoint += x * (0.1 * offset.x);
  textPoint += AcGeVector3d(x).rotateBy(GL_PI / 2, normal()) * (0.2 * offset.y);
  offset.x *= 1.2;
  offset.y *= 1.2;
}
