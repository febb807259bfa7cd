// What the bending schedule, the text blocks and the running-metre frames ask of a bar mark:
// its lengths, the radius at its hooks, its legs and a few ready-made texts. Nothing here
// changes the mark except the first answer of an unknown bending-roll radius.
#include <cmath>
#include <vector>

#include "AcDbPolyline.h"
#include "AcGeCircArc3d.h"
#include "TRV_CBarMark.h"
#include "TRV_CRcBMStVar.h"
#include "TRV_COStream.h"
#include "TRV_CDocData.h"
#include "TRV_CRcBMView.h"
#include "TRV_CRcParam.h"
#include "TRV_CRcStyle.h"
#include "TRV_CSpiralData.h"
#include "TRV_CViewObject2ARX.h"
#include "gl_tolerances.h"
#include "trv_barfunctions.h"
#include "trv_baroutline.h"
#include "trv_meshfunctions.h"
#include "trv_moduleglue.h"
#include "trv_polyline.h"
#include "trv_utilities.h"

namespace {

constexpr const char* kSource = "barmarkdbx";
// What a straight leg measures beyond its two vertices.
constexpr double kStraightLegAddition = 2.220446049250313e-9;

TRV_CDocData<int> s_VENoticeShown(0);

bool isSpiralForm(int form) { return form == 12 || form == 38; }
bool hasStartHook(const TRV_CHookValues& hooks) { return hooks.m_HookType[0] != TRV_CNBEnums::kNoHook; }
bool hasEndHook(const TRV_CHookValues& hooks) { return hooks.m_HookType[1] != TRV_CNBEnums::kNoHook; }

void asserted(Acad::ErrorStatus status, const char* call, int line) {
  if (status != Acad::eOk) trvAssertFailed(call, kSource, line);
}

double rounded(double value, const double* step) { return step != nullptr ? trv_round1(value, *step) : value; }

double arcRadius(const AcDbPolyline& poly, int segment) {
  AcGeCircArc3d arc;
  if (segment < 0 || poly.getArcSegAt(static_cast<unsigned>(segment), arc) != Acad::eOk) return 0.0;
  return arc.radius();
}

// The leg of the developed length: a straight segment from vertex to vertex, an arc along
// the arc; the shapes with one arc leg (7, 16, 25, 26, 32) measure it by its radius, and
// their legs beside it reach to the centre of the arc. Divided by nm into metres.
double sumLeg(const AcDbPolyline& poly, int leg, int shape, const TRV_CHookValues& hooks, double nm,
              const double* step) {
  const int s = hasStartHook(hooks) ? 1 : 0;
  const int n = static_cast<int>(poly.numVerts());
  double length = 0.0;
  if ((shape == 7 && leg == s + 1) || (shape == 25 && leg == s + 1) || (shape == 26 && leg == s + 1) ||
      (shape == 32 && leg == 1) || (shape == 16 && leg == 2)) {
    length = arcRadius(poly, leg) / nm * ((shape == 26 || shape == 32) ? 2.0 : 1.0);
  } else {
    int index = leg;
    if (shape == 29) {
      if (leg == s + 3)
        index = s;
      else if (leg == s + 4)
        index = s + 2;
      else if (leg >= s + 5)
        index = leg - 1;
    }
    if (index < 0 || index >= n) return rounded(0.0, step);
    AcGePoint3d p0;
    AcGePoint3d p1;
    asserted(poly.getPointAt(static_cast<unsigned>(index), p0), "pPoly->getPointAt(iLeg, pt0)", __LINE__);
    const int next = index + 1 < n ? index + 1 : index - 1;
    if (next >= 0) asserted(poly.getPointAt(static_cast<unsigned>(next), p1), "pPoly->getPointAt(iLeg+1, pt1)", __LINE__);
    AcGeCircArc3d arc;
    if (next == index + 1 && poly.segType(static_cast<unsigned>(index)) == AcDbPolyline::kArc &&
        poly.getArcSegAt(static_cast<unsigned>(index), arc) == Acad::eOk) {
      length = arc.length(arc.startAng(), arc.endAng()) / nm;
    } else {
      length = p0.distanceTo(p1) / nm + kStraightLegAddition;
    }
  }
  if ((shape == 25 || shape == 26 || shape == 32) && (leg == s || leg == s + 2)) {
    const double r = arcRadius(poly, s + 1) / nm;
    length += (shape == 32 && leg != 0) ? 2.0 * r : r;
  }
  return rounded(length, step);
}

// The developed length of a view's polyline for the shape, leg by leg.
double sumLegs(const AcDbPolyline& poly, int shape, const TRV_CHookValues& hooks, double nm, const double* step) {
  if (shape == 32) {
    const TRV_CHookValues none;
    const double L0 = sumLeg(poly, 0, shape, none, nm, step);
    const double L1 = sumLeg(poly, 1, shape, none, nm, step);
    const double L2 = sumLeg(poly, 2, shape, none, nm, step);
    return 2.0 * L0 + 1.5 * M_PI * L1 + 2.0 * L2 - 3.0 * L1;
  }
  if (shape == 7) shape = 10;
  const int s = hasStartHook(hooks) ? 1 : 0;
  const int vertices = static_cast<int>(poly.numVerts());
  const int n = shape == 29 ? vertices + 1 : vertices - 1;
  double sum = 0.0;
  for (int i = 0; i < n; ++i) {
    double L = sumLeg(poly, i, shape, hooks, nm, step);
    if (shape == 29 && (i == s + 3 || i == s + 4)) L = 0.0;
    if (i == s + 1 && shape == 25) L = L * M_PI / 2.0 - 2.0 * L;
    if (i == s + 1 && shape == 26) L = L * M_PI / 2.0 - L;
    if (shape == 16 && i == s + 2) L = L * M_PI;
    sum += L;
  }
  return sum;
}

// The length of a curve from its start to its end parameter.
double curveLength(const AcDbPolyline& poly) {
  double end = 0.0;
  double length = 0.0;
  asserted(poly.getEndParam(end), "pPoly->getEndParam(endParam)", __LINE__);
  asserted(poly.getDistAtParam(end, length), "pPoly->getDistAtParam(endParam, dist)", __LINE__);
  return length;
}

}  // namespace

int TRV_CBarMark::getVENoticeShown() { return s_VENoticeShown.get(); }
void TRV_CBarMark::setVENoticeShown(int shown) { s_VENoticeShown.set(shown); }

double TRV_CBarMark::getRealDiameter() const { return isAStirrup() ? 0.0 : getRealBarDiameter(getDiameter()); }

CString TRV_CBarMark::getShapeAsStr() const { return trvGetShapeAsStr(getShape()); }

double TRV_CBarMark::getDBRHook() {
  if (m_BendingRadius < 0.0 && TRV_CViewObject::getProtExt() != nullptr)
    m_BendingRadius = TRV_CViewObject::getProtExt()->bendingRollRadius(getDiameter(), m_Material, 0);
  const int form = getShape();
  return (form == 0 || form == 1 || form == 36) ? getDBR() : m_BendingRadius;
}

CString TRV_CBarMark::getBendingDiam() const { return "-"; }

double TRV_CBarMark::getVECPRMAdditionInUse() const {
  if (m_VECPRMAddition >= 0.0) return m_VECPRMAddition;
  return TRV_CRcParam::instance(database())->getCPRMAddition();
}

double TRV_CBarMark::getLengthInM(const AcGiCommonDraw* /*draw*/, bool round, const TRV_CRcBMView* view) {
  if (isErased() || getNrOfViews() == 0) return 0.0;
  const TRV_CRcParam* param = TRV_CRcParam::instance(database());
  const int form = getShape();
  const double step =
      ((form == 0 || form == 2 || form == 6) ? param->getSumLenB1B3D1() : param->getSumLenRest()) / 100.0;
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
      length = (curveLength(contour) / 2.0 - getRealDiameter() / 1000.0) / view->getNmCorrect();
    } else {
      length = sumLegs(*view, form, getHookValues(), view->getNmCorrect(), special);
    }
  }
  return round ? trv_round1(length, step) : length;
}

double TRV_CBarMark::getLengthInUnit(const TRV_CRcStyle* style, CString& unitText, const AcGiCommonDraw* draw,
                                     bool round) {
  double length = getLengthInM(draw, round, nullptr);
  // Without a style the length stays in metres.
  trvGetLengthInUnit(style != nullptr ? style->getUnit() : TRV_CNBEnums::kMeter, length, unitText);
  if (style != nullptr && !m_StVarId.isNull()) {
    if (style->getDisplayUnit())
      unitText += style->getStVariMText();
    else
      unitText = style->getStVariMText();
  }
  return length;
}

double TRV_CBarMark::getSpiralDiameter(double* arcLength) const {
  const int form = getShape();
  if (!isSpiralForm(form) && form != 13) return 0.0;
  const TRV_CRcBMView* view = getBMOrig();
  if (view == nullptr) return 0.0;
  AcGeCircArc3d arc;
  const unsigned index = hasStartHook(getHookValues()) ? 1 : 0;
  asserted(view->getArcSegAt(index, arc), "pRcBMView->getArcSegAt(index, arc)", __LINE__);
  if (arcLength != nullptr) *arcLength = arc.length(arc.startAng(), arc.paramOf(arc.endPoint()));
  return 2.0 * arc.radius() / view->getNmCorrect();
}

double TRV_CBarMark::getTotalSpiralLength(const double* roundStep) const {
  if (m_pSpiralData == nullptr) return 0.0;
  double diameter = getSpiralDiameter();
  if (TRV_CRcParam::instance(database())->getUseAxisLength()) diameter -= getDiameter() / 1000.0;
  std::vector<AcGePoint3d> points;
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
  if (vertices - hooks.getNrOfHooks() == 4) length = diameter * M_PI + lap;
  const double nm = view->getNmCorrect();
  if (hasStartHook(hooks)) length += sumLeg(*view, 0, getShape(), hooks, nm, nullptr);
  if (hasEndHook(hooks)) length += sumLeg(*view, vertices - 2, getShape(), hooks, nm, nullptr);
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
  if (view->getViewType() == TRV_CViewObject::kVE_BM)
    length = leg == 0 ? m_VECurrentMeter : 0.0;
  else
    length = trvGetLegLength(*view, getHookValues(), leg, withHooks);
  return rounded(length, roundStep);
}

// The per-form leg dimensions of the schedule are not built yet: every form takes its legs.
int TRV_CBarMark::calcDimArray(AcArray<double>& legs) const {
  legs.setLogicalLength(0);
  const TRV_CRcBMView* view = getBMOrig();
  if (view == nullptr) return 0;
  const int vertices = static_cast<int>(view->numVerts());
  const TRV_CHookValues& hooks = getHookValues();
  const int n = (vertices - 1 - (hasEndHook(hooks) ? 1 : 0)) - (hasStartHook(hooks) ? 1 : 0);
  for (int i = 0; i < n; ++i) legs.append(getLegLength(i, 1, nullptr) / view->getNmCorrect());
  return n;
}

double TRV_CBarMark::roundVESum(double sum) const {
  const double maxLength = TRV_CRcParam::instance(database())->getMaxVeBarLength();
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
  text.Format("%d%s", m_pSpiralData->getNrOfWindings(), static_cast<const char*>(style->getSpiralWinding()));
  return text;
}

CString TRV_CBarMark::getE3LapText() const {
  const TRV_CRcBMView* view = getBMOrig();
  const TRV_CRcStyle* style = view != nullptr ? view->getRcStyle() : nullptr;
  // An unset lap would print the float maximum.
  if (style == nullptr || gl_equal(m_VELapLength, kUnset, GL_EPS)) return CString();
  CString text;
  text.Format("%s%.2fm", static_cast<const char*>(style->getE3Lap()), m_VELapLength);
  return text;
}

double TRV_CBarMark::getRealMulti(const CString& group) const { return getRealNumberOfBars(1, 1, group); }
