// The label texts of a view: count and diameter, length or distance, free text and
// multiplier, as the text block shows them. Every text is built anew from the view's bar
// mark and style; nothing is changed.
//
// The laying views (set lists and sets of bars) come later than the views and cannot be
// seen from here: what their branches need (count, multiplier, number of children, spacing)
// the laying views answer through virtuals.
#include <algorithm>
#include <climits>
#include <cmath>

#include "AcDbHostApplicationServices.h"
#include "TRV_CBarMark.h"
#include "TRV_CMeshParam.h"
#include "TRV_CRcCoupling.h"
#include "TRV_CRcBMView.h"
#include "TRV_CRcStyle.h"
#include "TRV_CViewObject.h"
#include "TRV_CViewObject2ARX.h"
#include "gl_tolerances.h"
#include "trv_barfunctions.h"
#include "trv_leglengths.h"

namespace {

constexpr char kDiameterByte = '\xF8';

bool isSpiralForm(int form) { return form == 12 || form == 38; }

// The bar-mark view behind a view, or null for the laying views.
const TRV_CRcBMView* asBarMarkView(const TRV_CViewObject* view) {
  return view->isKindOf(TRV_CRcBMView::desc()) ? static_cast<const TRV_CRcBMView*>(view) : nullptr;
}

// A real bar count as the label shows it: truncated toward zero, clamped into the int range.
int barCount(double count) {
  if (!std::isfinite(count)) return 0;
  return static_cast<int>(std::clamp(std::trunc(count), static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

// The steel grade of the drawing: the companion's answer, else the mesh parameters'.
CString drawingSteelGrade() {
  CString grade;
  if (TRV_CViewObject2ARX* protExt = TRV_CViewObject::getProtExt()) {
    protExt->steelGradeText(grade, 0);
    return grade;
  }
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  if (const TRV_CMeshParam* params = TRV_CMeshParam::instance(db)) grade = params->getSteelGrade(db);
  return grade;
}

}  // namespace

CString TRV_CViewObject::getStrDiamSign() const {
  const TRV_CRcStyle* style = getRcStyle();
  return style != nullptr ? diamSignText(style->getDiamSign()) : CString();
}

CString TRV_CViewObject::diamSignText(const CString& sign) {
  const int at = sign.Find(kDiameterByte);
  if (at < 0) return sign;
  return sign.Left(at) + "%%c" + sign.Mid(at + 1, 10);
}

CString TRV_CViewObject::getStrDiam(double diameter, const TRV_CRcStyle* style) const {
  if (style != nullptr && style->getBarNumberAsDiam() != 0) return getBarNumber(diameter, style);
  return trv_GetStr4Block(diameter, nullptr, nullptr);
}

CString TRV_CViewObject::getNrDiamStrBarMark() const {
  const TRV_CRcStyle* style = getRcStyle();
  const TRV_CBarMark* mark = asBarMarkView(this) != nullptr ? getBarMark() : nullptr;
  CString added;
  // The variable-length table's additional bars count with the mark's own.
  const long addNumber = mark != nullptr ? mark->getAllAddNumber() : 0;
  if (addNumber != 0) added.Format(" (+%ld)", addNumber);
  // A laying view counts its own bars, place holders included.
  const int count = mark != nullptr                      ? barCount(mark->getRealNumberOfBars(1, 1, CString()))
                    : asBarMarkView(this) == nullptr ? barCount(getRealNumberOfBars(0, 0))
                                                     : 0;
  const CString sign = getStrDiamSign();
  const CString diameter = getStrDiam(getDiameter(), style);
  LayingLabelFacts facts;
  const bool laying = getLayingLabelFacts(facts);
  CString prefix;
  if (mark != nullptr && count > 0 && style != nullptr && style->getSumDemerge() != 0)
    mark->getSumDemerge(prefix);
  else if (style != nullptr && style->getMultiAtNum() != 0 && laying && facts.multiplier > 1)
    prefix = getStrMult();
  CString text;
  if (laying && !facts.drawNrOfBars)
    text.Format(" %s%s%s", static_cast<const char*>(added), static_cast<const char*>(sign),
                static_cast<const char*>(diameter));
  else
    text.Format(" %s%d%s%s%s", static_cast<const char*>(prefix), count, static_cast<const char*>(added),
                static_cast<const char*>(sign), static_cast<const char*>(diameter));
  return text;
}

CString TRV_CViewObject::getNrDiamStrPointer(int trailingBlank, const LayingLabelFacts& facts) const {
  const TRV_CRcStyle* style = getRcStyle();
  const CString sign = getStrDiamSign();
  const CString diameter = getStrDiam(getDiameter(), style);
  CString text;
  if (facts.nrOfChildren == 0) {
    // A pointer laying without bars shows only its diameter.
    text = trailingBlank != 0 ? sign + diameter + " " : " " + sign + diameter;
  } else {
    const CString mult =
        style != nullptr && style->getMultiAtNum() != 0 && facts.multiplier != 0 ? getStrMult() : CString();
    text.Format(" %s%d%s%s", static_cast<const char*>(mult), facts.nrOfChildren4CPRM,
                static_cast<const char*>(sign), static_cast<const char*>(diameter));
  }
  return text;
}

CString TRV_CViewObject::getNrDiamStr(int trailingBlank) const {
  const TRV_CRcStyle* style = getRcStyle();
  const TRV_CRcBMView* bmView = asBarMarkView(this);
  const TRV_CRcEnums::LayingType type = getLayingType();
  if (type == TRV_CRcEnums::kLT_S1S) return CString();
  LayingLabelFacts facts;
  getLayingLabelFacts(facts);
  const bool pointer = type == TRV_CRcEnums::kLT_BV3;
  // Sections and pointers without their base line show no bars.
  if (facts.setOfBars && (type == TRV_CRcEnums::kLT_S1 || pointer) && !facts.drawBaseLine) return CString();
  // A pointer set without bars of its own but counted by running metres reads as any set.
  if (facts.setOfBars && pointer && (facts.nrOfChildren != 0 || facts.nrOfChildren4CPRM == 0))
    return getNrDiamStrPointer(trailingBlank, facts);
  CString text;
  if (facts.setOfBars && facts.drawSetList) {
    // A set in a set list counts its own bars in brackets; the list shows the rest.
    if (facts.drawNrOfBars) text.Format("(%d)", facts.nrOfChildren);
  } else if (bmView != nullptr && m_ViewType == kCopy_BM) {
    text = (style != nullptr ? style->getBMCopyText() : CString()) + " " + getSubLabel() + getLabel();
  } else if (bmView != nullptr && m_ViewType == kVE_BM) {
    text = " " + (style != nullptr ? style->getVEText() : CString()) + getStrDiamSign() +
           getStrDiam(getDiameter(), style);
  } else {
    text = getNrDiamStrBarMark();
  }
  if (bmView != nullptr && m_ViewType == kOrig_BM && style != nullptr) text += style->getTextAfterDiam();
  return text;
}

CString TRV_CViewObject::getStrDist(AcGiCommonDraw* draw) const {
  const TRV_CRcBMView* bmView = asBarMarkView(this);
  if (bmView == nullptr) return getStrDistLaying();
  if (m_ViewType == kVE_BM) return bmView->getStrDist4VE();
  if (m_ViewType != kOrig_BM) return CString();
  const TRV_CRcStyle* style = getRcStyle();
  // The length query of the mark keeps its own caches; the mark's data stay as they are.
  auto* mark = const_cast<TRV_CBarMark*>(getBarMark());
  if (style == nullptr || mark == nullptr) return CString();
  CString unitText;
  const double length = mark->getLengthInUnit(style, unitText, draw, true);
  CString text = style->getTextBevorLen() + trvLenAsString(length, style->getUnit(), 0, 1, nullptr);
  if (style->getDisplayUnit() != 0 || mark->getStVar() != nullptr) text += unitText;
  text += style->getTextAfterLen();
  const CString& material = getMaterial();
  if (material.Compare(drawingSteelGrade()) != 0) text += " " + material;
  return text;
}

CString TRV_CViewObject::getStrDistLaying() const {
  LayingLabelFacts facts;
  const TRV_CRcStyle* style = getRcStyle();
  if (!getLayingLabelFacts(facts) || !facts.setOfBars || facts.asSingleBarLay || style == nullptr) return CString();
  return style->getDistText() + trv_GetStr4Block(facts.spacing * 100.0, style, nullptr);
}

CString TRV_CViewObject::getStrText() const {
  const TRV_CRcBMView* bmView = asBarMarkView(this);
  const TRV_CBarMark* mark = bmView != nullptr ? getBarMark() : nullptr;
  if (mark == nullptr) return CString();
  if (m_ViewType == kVE_BM) return mark->getVE_LL() > GL_EPS ? bmView->getStrText4VE() : CString();
  if (m_ViewType != kOrig_BM) return CString();
  const int form = mark->getShape();
  if (isSpiralForm(form)) return mark->getWindingText();
  if (form == 13) return mark->getE3LapText();
  return CString();
}

CString TRV_CViewObject::getStrMult() const {
  // Without a set list the multiplier is 1: only the pitch of a spiral's own view is shown.
  const TRV_CRcBMView* bmView = asBarMarkView(this);
  LayingLabelFacts facts;
  if (getLayingLabelFacts(facts)) {
    // A set within a drawn set list, and a laying without label, leave it to the list.
    if ((facts.setOfBars && facts.drawSetList) || getLabel().IsEmpty() || facts.multiplier == 1) return CString();
    CString text;
    text.Format("%d*", facts.multiplier);
    return text;
  }
  const TRV_CBarMark* mark = bmView != nullptr ? getBarMark() : nullptr;
  if (mark == nullptr || m_ViewType != kOrig_BM || !isSpiralForm(mark->getShape())) return CString();
  return bmView->isE1ViewToggled() ? CString() : mark->getPitchText();
}

const CString& TRV_CViewObject::getMaterial() const {
  static const CString none;
  const TRV_CBarMark* mark = asBarMarkView(this) != nullptr ? getBarMark() : nullptr;
  if (mark == nullptr) return none;
  // A coupler, thread or nut names the material of the bar's end.
  for (int i = 0; i < getNrOfAdds(); ++i) {
    const TRV_CAdditions* addition = getAddNr(i);
    if (addition != nullptr && (addition->isKindOf(TRV_CRcCoupling::desc()) || addition->isKindOf(TRV_CRcThread::desc()) ||
                                addition->isKindOf(TRV_CRcNut::desc())))
      return addition->getMaterial();
  }
  return mark->getMaterial();
}
