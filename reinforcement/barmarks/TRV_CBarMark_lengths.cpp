// What the bending schedule, the text blocks and the running-metre frames ask of a bar mark:
// its lengths, the radius at its hooks, its legs and a few ready-made texts. Nothing here
// changes the mark except the first answer of an unknown bending-roll radius.
#include <algorithm>
#include <cmath>
#include <vector>

#include "AcDbPolyline.h"
#include "AcGeCircArc3d.h"
#include "TRV_CBarMark.h"
#include "TRV_CRcBMStVar.h"
#include "TRV_COStream.h"
#include "TRV_CDocData.h"
#include "TRV_CRcBMView.h"
#include "TRV_CRcBending.h"
#include "TRV_CRcParam.h"
#include "TRV_CRcStyle.h"
#include "TRV_CSpiralData.h"
#include "TRV_CViewObject2ARX.h"
#include "gl_tolerances.h"
#include "trv_barfunctions.h"
#include "trv_leglengths.h"
#include "trv_baroutline.h"
#include "trv_calcdimarray.h"
#include "trv_materialnames.h"
#include "trv_moduleglue.h"
#include "trv_polyline.h"
#include "trv_utilities.h"

namespace {

constexpr const char* kSource = "barmarkdbx";

// Stays 0 until roundVESum has shown its notice, then becomes 1 so that the notice does not come
// up for every mark.
TRV_CDocData<int> s_VENoticeShown(0);

bool isSpiralForm(int form) { return form == 12 || form == 38; }
bool hasStartHook(const TRV_CHookValues& hooks) { return hooks.m_HookType[0] != TRV_CNBEnums::kNoHook; }
bool hasEndHook(const TRV_CHookValues& hooks) { return hooks.m_HookType[1] != TRV_CNBEnums::kNoHook; }

// Reports and carries on, so the variables a call should fill need a usable start value.
void asserted(Acad::ErrorStatus status, const char* call, int line) {
  if (status != Acad::eOk) trvAssertFailed(call, kSource, line);
}

double rounded(double value, const double* step) { return step != nullptr ? trv_round1(value, *step) : value; }

// The length of a curve from its start to its end parameter.
double curveLength(const AcDbPolyline& poly) {
  // Both values start at 0 so that a failed measurement yields a length of 0 and not an undefined
  // number.
  double end = 0.0;
  double length = 0.0;
  asserted(poly.getEndParam(end), "pPoly->getEndParam(endParam)", __LINE__);
  asserted(poly.getDistAtParam(end, length), "pPoly->getDistAtParam(endParam, dist)", __LINE__);
  return length;
}

}  // namespace

int TRV_CBarMark::getVENoticeShown() { return s_VENoticeShown.get(); }
void TRV_CBarMark::setVENoticeShown(int shown) { s_VENoticeShown.set(shown); }

// A stirrup-mesh mark has no bar diameter here. The 0.0 also makes the diameter deduction in
// getLengthInM drop out.
double TRV_CBarMark::getRealDiameter() const { return isAStirrup() ? 0.0 : getRealBarDiameter(getDiameter()); }

CString TRV_CBarMark::getShapeAsStr() const { return trvGetShapeAsStr(getShape()); }

// A negative radius means unknown. The first call asks the companion and stores the answer, which
// is why this method and getLengthInM are not const. Without the companion the value stays
// negative and is asked for again next time. Forms 0, 1 and 36 answer with getDBR, though the
// stored radius is still filled.
double TRV_CBarMark::getDBRHook() {
  if (m_BendingRadius < 0.0 && TRV_CViewObject::getProtExt() != nullptr)
    m_BendingRadius = TRV_CViewObject::getProtExt()->bendingRollRadius(getDiameter(), m_Material, 0);
  const int form = getShape();
  return (form == 0 || form == 1 || form == 36) ? getDBR() : m_BendingRadius;
}

CString TRV_CBarMark::getBendingDiam() const {
  const TRV_CRcBMView* view = getBMOrig();
  const TRV_CRcBending* label = view != nullptr ? view->getAdditionBendSym() : nullptr;
  if (label == nullptr) return "-";
  CString text;
  // %g drops trailing zeros: a factor of 4.0 gives "4" and 2.5 gives "2.5". The equality of two
  // marks compares these texts, so two marks without a label both give "-" and match.
  text.Format("%g", label->getFactor());
  return text;
}

double TRV_CBarMark::getVECPRMAddition() const {
  // A negative value means that the mark has no addition of its own and the drawing's parameter
  // applies. 0 is a value of its own and is kept.
  if (m_VECPRMAddition >= 0.0) return m_VECPRMAddition;
  return TRV_CRcParam::instance(database())->getCPRMAddition();
}

// Picks one way of measuring: a variable bar first, whatever its form, then spirals, form 13, form
// 40 and finally the bar's view. The view argument matters in that last case alone; the others
// find their own source. Erased marks and marks without views give 0.
double TRV_CBarMark::getLengthInM(const AcGiCommonDraw* /*draw*/, bool round, const TRV_CRcBMView* view) {
  if (isErased() || getNrOfViews() == 0) return 0.0;
  const TRV_CRcParam* param = TRV_CRcParam::instance(database());
  const int form = getShape();
  // The parameters are in centimetres and the length is in metres: a step of 5 becomes 0.05.
  const double step =
      ((form == 0 || form == 2 || form == 6) ? param->getSumLenB1B3D1() : param->getSumLenRest()) / 100.0;
  // The helpers get the step too, so single parts may already be rounded before they are added up.
  // A null step switches that off.
  const double* special = round ? &step : nullptr;
  double length = 0.0;
  if (!m_StVarId.isNull()) {
    const TRV_CRcBMStVar* table = getStVar();
    length = table != nullptr ? table->calcMidLen(special) : 0.0;
  } else if (isSpiralForm(form)) {
    length = getTotalSpiralLength(special);
  } else if (form == 13) {
    length = getE3Length(special);
  } else if (form == 40) {
    length = get3DLength(special);
  } else {
    if (view == nullptr) view = getViewNr(0);
    if (view == nullptr) return 0.0;
    if (param->getUseAxisLength()) {
      // The axis runs half a real diameter inside both edges of the closed outline.
      TRV_BarOutlineInput input;
      input.realDiameter = getRealDiameter();
      input.diameter = getDiameter();
      input.bendRadius = getDBR();
      input.hookBendRadius = getDBRHook();
      input.isStirrup = isAStirrup() != 0;
      input.hooks = getHookValues();
      input.shape = getShape();
      input.nm = view->getNmCorrect();
      input.normal = view->normal();
      input.elevation = view->elevation();
      input.thickness = view->thickness();
      input.closed = view->isClosed();
      input.viewPolyline = view;
      input.viewType = view->getViewType();
      input.wdOutLine = true;
      AcDbPolyline contour;
      AcDbPolyline secondEdge;
      AcDbPolyline shapePolyline;
      getOutLinePoly(input, contour, secondEdge, shapePolyline);
      // Half the perimeter of a closed outline is the axis length plus one diameter, since each
      // end adds the bar's width. With a perimeter of 4.04, a real diameter of 20 and a correction
      // of 1 this gives 4.04 / 2 - 0.02 = 2.00.
      length = (curveLength(contour) / 2.0 - getRealDiameter() / 1000.0) / view->getNmCorrect();
    } else {
      // The sums measure without hook correction: no hook radius is needed.
      length = getDimData().calcSumLength(view, static_cast<TRV_CNBEnums::ShapeForm>(form), getHookValues(), 0.0,
                                          getRealDiameter(), getDiameter(), special, nullptr);
    }
  }
  // The total is rounded here as well, because the axis length above takes no step and a sum of
  // parts is not yet one rounded figure.
  return round ? trv_round1(length, step) : length;
}

double TRV_CBarMark::getLengthInUnit(const TRV_CRcStyle* style, CString& unitText, const AcGiCommonDraw* draw,
                                     bool round) {
  double length = getLengthInM(draw, round, nullptr);
  // Without a style the length stays in metres.
  trvGetLengthInUnit(style != nullptr ? style->getUnit() : TRV_CNBEnums::kMeter, length, unitText);
  if (style != nullptr && !m_StVarId.isNull()) {
    // For a variable bar the style's text either follows the unit or takes its place. With the
    // unit "m" and the text "x" the result is "mx" or "x".
    if (style->getDisplayUnit())
      unitText += style->getStVariMText();
    else
      unitText = style->getStVariMText();
  }
  return length;
}

// Measures one arc of the original view. On the early returns arcLength is not written, so the
// caller has to give it a start value, as getE3Length does.
double TRV_CBarMark::getSpiralDiameter(double* arcLength) const {
  const int form = getShape();
  if (!isSpiralForm(form) && form != 13) return 0.0;
  const TRV_CRcBMView* view = getBMOrig();
  if (view == nullptr) return 0.0;
  AcGeCircArc3d arc;
  // A start hook takes up segment 0 and moves the arc to segment 1.
  const unsigned index = hasStartHook(getHookValues()) ? 1 : 0;
  asserted(view->getArcSegAt(index, arc), "pRcBMView->getArcSegAt(index, arc)", __LINE__);
  if (arcLength != nullptr) *arcLength = arc.length(arc.startAng(), arc.paramOf(arc.endPoint()));
  // The radius is in view units and the correction brings it to the mark's scale: a radius of 0.5
  // with a correction of 2 gives a diameter of 0.5.
  return 2.0 * arc.radius() / view->getNmCorrect();
}

double TRV_CBarMark::getTotalSpiralLength(const double* roundStep) const {
  if (m_pSpiralData == nullptr) return 0.0;
  double diameter = getSpiralDiameter();
  // The axis lies half a bar inside the outer edge on both sides, so one full diameter goes off,
  // turned from millimetres into metres: 1.00 with a bar of 20 becomes 0.98.
  if (TRV_CRcParam::instance(database())->getUseAxisLength()) diameter -= getDiameter() / 1000.0;
  std::vector<AcGePoint3d> points;
  // The call also fills a list of points, which is not needed for the length.
  const double length =
      m_pSpiralData->calcTotalSpiral(AcGePoint3d::kOrigin, 0.0, AcGeVector3d::kZAxis, diameter, points, 1.0);
  return rounded(length, roundStep);
}

double TRV_CBarMark::getE3Length(const double* roundStep) const {
  const TRV_CRcBMView* view = getViewNr(0);
  if (view == nullptr) return 0.0;
  const TRV_CHookValues& hooks = getHookValues();
  const int vertices = static_cast<int>(view->numVerts());
  double length = 0.0;
  const double diameter = getSpiralDiameter(&length);
  // An unset lap counts as none.
  const double lap = gl_equal(m_VELapLength, kUnset, GL_EPS) ? 0.0 : m_VELapLength;
  // Four vertices besides the hooks mean a full ring: its length is the circumference plus the
  // lap, and it replaces the measured arc. A diameter of 1.0 and a lap of 0.5 give about 3.64. The
  // hook legs must be added after this line, or the assignment would discard them.
  if (vertices - hooks.getNrOfHooks() == 4) length = diameter * M_PI + lap;
  const double nm = view->getNmCorrect();
  auto leg = [&](int i) {
    return calcLegLength(i, *view, 0, 0, getShape(), hooks, nm, 0.0, getRealDiameter(), getDiameter(),
                         view->getMirrorFlag(), 1.0, nullptr, nullptr, nullptr);
  };
  if (hasStartHook(hooks)) length += leg(0);
  // n vertices have n - 1 segments, so the last one has the index n - 2. A ring with two hooks has
  // 6 vertices, and its hooks are the segments 0 and 4.
  if (hasEndHook(hooks)) length += leg(vertices - 2);
  return rounded(length, roundStep);
}

double TRV_CBarMark::get3DLength(const double* roundStep) const {
  const TRV_CRcBMView* view = getViewNr(0);
  if (view == nullptr) return 0.0;
  return rounded(curveLength(*view) * view->getNmCorrect(), roundStep);
}

double TRV_CBarMark::getLegLength(int leg, int withHooks, const double* roundStep) const {
  const TRV_CRcBMView* view = getBMOrig();
  if (view == nullptr) return 0.0;
  double length = 0.0;
  // A view of this type has no legs to measure. The running metres count as leg 0 and any other
  // leg is 0, so a sum over the legs still comes out right.
  if (view->getViewType() == TRV_CViewObject::kVE_BM)
    length = leg == 0 ? m_VECurrentMeter : 0.0;
  else
    length = trvGetLegLength(*view, getHookValues(), leg, withHooks);
  return rounded(length, roundStep);
}

// Standard forms measure their legs on the original view; the others take the mark's legs.
int TRV_CBarMark::calcDimArray(AcArray<double>& legs) const {
  const TRV_CRcBMView* view = getBMOrig();
  if (view == nullptr) {
    legs.setLogicalLength(0);
    return 0;
  }
  const double s = view->getNmCorrect();
  const TRV_CHookValues& hooks = getHookValues();
  switch (static_cast<int>(getShape())) {
    case 0: return calcDimArrayB1(legs, *view, s);
    case 1:
    case 36: return calcDimArrayB2(legs, *view, s);
    case 2: return calcDimArrayB3(legs, *view, s, hooks);
    case 3:
    case 27: return calcDimArrayC1(legs, *view, hooks, s);
    case 4:
    case 30: return calcDimArrayC2(legs, *view, hooks, s);
    case 5:
    case 35: return calcDimArrayC3(legs, *view, hooks, s);
    case 11: return calcDimArrayD2(legs, *view, hooks, s);
    case 14: return calcDimArrayB4(legs, *view, s);
    case 15: return calcDimArrayD3(legs, *view, hooks, s);
    case 25:
    case 26: return calcDimArray12a(legs, view);
    case 29: return calcDimArray25(legs, *view, s, hooks);
    case 32: return calcDimArray33(legs, *view, s);
    default: break;
  }
  // A correction of 0 (a damaged view) divides nothing (G5).
  const double divisor = std::isfinite(s) && std::fabs(s) > GL_EPS ? s : 1.0;
  // The legs are numbered from 0 whatever the start vertex is: start 1 and end 4 give the three
  // legs 0, 1 and 2. The clamp turns an end before the start into no legs. The lengths are taken
  // unrounded, with hooks.
  const int n = std::max(0, getEndVert() - getStartVert());
  legs.setLogicalLength(0);
  for (int i = 0; i < n; ++i) legs.append(getLegLength(i, 1, nullptr) / divisor);
  return n;
}

double TRV_CBarMark::roundVESum(double sum) const {
  const double maxLength = TRV_CRcParam::instance(database())->getMaxVeBarLength();
  // Rounds up to whole bars: with a maximum of 12, a sum of 25 becomes 36. Taking GL_EPS off first
  // keeps an exact 24 at 24 when the sum is a hair too large. A maximum of 0 leaves the sum as it
  // is.
  if (maxLength > GL_EPS) sum = std::ceil((sum - GL_EPS) / maxLength) * maxLength;
  // A drawing without any mark read from a file (version -1) has no older marks.
  const long version = getDWGVersionNumber();
  if (sum > 0.0 && version >= 0 && version < 807 && getVENoticeShown() == 0) {
    trvBeep << trvLoadString(23494,
                             "Die Berechnung der L\xE4ngen von VE Eisen in Rahmen f\xFCr laufende Meter hat sich "
                             "mit dieser Programmversion ge\xE4ndert, bitte Werte kontrollieren. N\xE4heres dazu "
                             "in der LOG Datei")
            << kTrvHintBox;
    setVENoticeShown(1);
  }
  // A sum of nothing, as when no laying line counted, falls back to the mark's own running metres.
  return sum > GL_EPS ? sum : m_VECurrentMeter;
}

CString TRV_CBarMark::getPitchText() const {
  const TRV_CRcBMView* view = getBMOrig();
  const TRV_CRcStyle* style = view != nullptr ? view->getRcStyle() : nullptr;
  if (style == nullptr || m_pSpiralData == nullptr) return CString();
  const double first = correctStyleUnit(m_pSpiralData->getPitch(0), style, 0);
  const double second = correctStyleUnit(m_pSpiralData->getPitch(1), style, 0);
  const double third = correctStyleUnit(m_pSpiralData->getPitch(2), style, 0);
  CString text = style->getSpiralPitch();
  // The middle pitch is always written, the outer two when they are above zero: 10, 20 and 10 read
  // "10/20/10", while 0, 20 and 0 read "20".
  if (first > GL_EPS) text += trv_GetStr4Block(first, style, nullptr) + "/";
  text += trv_GetStr4Block(second, style, nullptr);
  if (third > GL_EPS) text += "/" + trv_GetStr4Block(third, style, nullptr);
  return text;
}

CString TRV_CBarMark::getWindingText() const {
  const TRV_CRcBMView* view = getBMOrig();
  const TRV_CRcStyle* style = view != nullptr ? view->getRcStyle() : nullptr;
  if (style == nullptr || m_pSpiralData == nullptr) return CString();
  CString text;
  // The cast is needed because Format takes variable arguments and %s expects a plain character
  // pointer, not a string object.
  text.Format("%d%s", m_pSpiralData->getNrOfWindings(), static_cast<const char*>(style->getSpiralWinding()));
  return text;
}

CString TRV_CBarMark::getE3LapText() const {
  const TRV_CRcBMView* view = getBMOrig();
  const TRV_CRcStyle* style = view != nullptr ? view->getRcStyle() : nullptr;
  // An unset lap would print the float maximum.
  if (style == nullptr || gl_equal(m_VELapLength, kUnset, GL_EPS)) return CString();
  CString text;
  // The lap is printed with two decimals and a fixed metre sign, whatever unit the style uses:
  // 0.456 ends in "0.46m".
  text.Format("%s%.2fm", static_cast<const char*>(style->getE3Lap()), m_VELapLength);
  return text;
}

double TRV_CBarMark::getRealMulti(const CString& group) const { return getRealNumberOfBars(1, 1, group); }
