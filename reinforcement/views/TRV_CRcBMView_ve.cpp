// The two texts of a VE view (lap length and running metres, in the style's unit) and the
// per-drawing registries of the bar-mark views: the views to change, the views whose leg
// dimensions of an old record are still to be corrected, and the hot grip.
#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include "AcDbHostApplicationServices.h"
#include "AcDbUcs.h"
#include "TRV_CBarMark.h"
#include "TRV_CDocData.h"
#include "TRV_CRcBMView.h"
#include "TRV_CRcParam.h"
#include "TRV_CRcStyle.h"
#include "TRV_DAVTransactionManager.h"
#include "gl_tolerances.h"
#include "trv_objectopen.h"
#include "trv_regionlookups.h"
#include "trv_stirrupdims.h"

namespace {

constexpr double kInch = 0.0254;

// A count from a double, clamped into int before the conversion.
int clampedCount(double value) {
  if (!(value > INT_MIN)) return INT_MIN;
  if (!(value < INT_MAX)) return INT_MAX;
  return static_cast<int>(value);
}

// How a length in metres is shown in a style's unit: metres (centimetres below 1 m),
// millimetres, inches or centimetres; a unit outside the enumeration shows bare metres.
struct DisplayUnit {
  const char* text;
  double factor;
  int decimals;
};

DisplayUnit displayUnit(TRV_CNBEnums::Units unit, double metres) {
  switch (unit) {
    case TRV_CNBEnums::kMeter:
      return metres < 1.0 ? DisplayUnit{"cm", 100.0, 0} : DisplayUnit{"m", 1.0, 2};
    case TRV_CNBEnums::kMillimeter:
      return {"mm", 1000.0, 0};
    case TRV_CNBEnums::kInch:
      return {"Inch", 1.0 / kInch, 1};
    case TRV_CNBEnums::kCentimeter:
      return {"cm", 100.0, 0};
    default:
      return {"", 1.0, 2};
  }
}

TRV_CDocData<std::map<CString, TRV_CRcBMView*>>& viewsToChange() {
  static TRV_CDocData<std::map<CString, TRV_CRcBMView*>> maps;
  return maps;
}

}  // namespace

// ---- VE texts ----
// The label texts of the view-object base ask for these two when a VE view's text block is
// drawn.

CString TRV_CRcBMView::getStrText4VE() const {
  const TRV_CBarMark* mark = getBarMark();
  const TRV_CRcStyle* style = getRcStyle();
  if (mark == nullptr || style == nullptr) return CString();
  return trvVELapText(mark->getVE_LL(), style->getUnit(), style->getVELapLText());
}

CString trvVELapText(double lapLength, TRV_CNBEnums::Units unit, const CString& lapText) {
  static const char* const kFormats[] = {"%s %.0f%s", "%s %.1f%s", "%s %.2f%s"};
  const DisplayUnit shown = displayUnit(unit, lapLength);
  CString text;
  text.Format(kFormats[shown.decimals], static_cast<const char*>(lapText), lapLength * shown.factor, shown.text);
  return text;
}

CString TRV_CRcBMView::getStrDist4VE() const {
  const TRV_CBarMark* mark = getBarMark();
  const TRV_CRcStyle* style = getRcStyle();
  if (mark == nullptr || style == nullptr) return CString();
  TRV_VEDistInput input;
  if (const TRV_CRcParam* params = TRV_CRcParam::instance(database())) {
    input.useNr = params->getCPRM_VE_UseNr();
    input.maxBarLength = params->getMaxVeBarLength();
  }
  input.runningMetres = mark->getVE_CM(&input.found, style->getSumDemerge() != 0 ? &input.parts : nullptr);
  // A mark whose running metres were never set has none, not -FLT_MAX of them.
  if (gl_equal(input.runningMetres, TRV_CBarMark::kUnset) || !std::isfinite(input.runningMetres))
    input.runningMetres = 0.0;
  input.unit = style->getUnit();
  input.runningMetreText = style->getVElfdmText();
  if (input.found == 0) {
    ads_point point = {m_InsertPt.x, m_InsertPt.y, m_InsertPt.z};
    acdbWcs2Ucs(point, point, Adesk::kFalse);
    input.multiplier = PvmuChkEnt(point, this);
  }
  return trvVEDistText(input);
}

CString trvVEDistText(const TRV_VEDistInput& input) {
  static const char* const kCountFormats[] = {"%dx%.0f%s", "%dx%.1f%s", "%dx%.2f%s"};
  static const char* const kMetreFormats[] = {"%.0f %s%s", "%.1f %s%s", "%.2f %s%s"};
  const int useNr = input.useNr;
  const DisplayUnit shown = displayUnit(input.unit, input.runningMetres);
  const double factor = shown.factor;
  const char* unit = shown.text;
  const double length = input.runningMetres * factor;
  const double maxLength = input.maxBarLength * factor;
  // Running metres below 1 m keep two decimals in centimetres.
  const char* const format = useNr != 0 ? kCountFormats[shown.decimals]
                                     : kMetreFormats[input.unit == TRV_CNBEnums::kMeter ? 2 : shown.decimals];
  CString text;
  if (useNr != 0) {
    // Without a maximum bar length the whole length is one bar.
    if (input.maxBarLength <= GL_EPS || !std::isfinite(input.maxBarLength))
      text.Format(format, 1, length, unit);
    else
      text.Format(format, clampedCount(std::ceil(input.runningMetres / input.maxBarLength - GL_EPS)), maxLength,
                  unit);
  } else {
    text.Format(format, length, static_cast<const char*>(input.runningMetreText), unit);
    CString prefix;
    bool sum = input.parts.size() > 1;
    for (const auto& [partLength, count] : input.parts) {
      if (!prefix.IsEmpty()) prefix += "+";
      CString part;
      if (count <= 1)
        part.Format("%.2f", partLength * factor);
      else
        part.Format("%d*%.2f", count, partLength * factor);
      prefix += part;
      sum = sum || count > 1;
    }
    if (sum) text = prefix + "=" + text;
  }
  if (input.found == 0 && input.multiplier != 1) {
    CString multiplied;
    multiplied.Format("%dx%s", input.multiplier, static_cast<const char*>(text));
    text = multiplied;
  }
  return text;
}

// ---- registries ----

void TRV_CRcBMView::bmToChangeAdd(TRV_CRcBMView* view) {
  // Kept only in the map of the view's own drawing, which ends with the drawing's objects.
  if (view == nullptr || view->database() == nullptr) return;
  viewsToChange().get(view->database())[view->getLabel()] = view;
}

void TRV_CRcBMView::bmToChangeClear() { viewsToChange().get().clear(); }

const std::map<CString, TRV_CRcBMView*>& TRV_CRcBMView::bmToChangeGet() { return viewsToChange().get(); }

unsigned TRV_CRcBMView::bmCorrDimLength(AcDbDatabase* db) {
  return static_cast<unsigned>(getCorrDimList(db).length());
}

unsigned TRV_CRcBMView::bmCorrDim(AcDbDatabase* db) {
  AcDbObjectIdArray& queue = getCorrDimList(db);
  if (queue.isEmpty()) return 0;
  TRV_DAVTransactionManager scope(db != nullptr ? db : acdbHostApplicationServices()->workingDatabase());
  std::vector<TRV_CBarMark*> marks;
  unsigned corrected = 0;
  for (int i = 0; i < queue.length(); ++i) {
    TRV_CRcBMView* view = trvGetObject<TRV_CRcBMView>(scope, queue[i], AcDb::kForWrite, false, 1);
    TRV_CBarMark* mark =
        view != nullptr ? trvGetObject<TRV_CBarMark>(scope, view->getBarMarkId(), AcDb::kForWrite, false, 1) : nullptr;
    if (mark == nullptr) continue;
    std::vector<TRV_CDimValues>& own = view->m_VecDimValues;
    const std::vector<TRV_CDimValues>& stored = mark->getDimDataNc().getVecDimValuesNc();
    if (own.empty()) {
      own = stored;
    } else {
      for (std::size_t k = 0; k < own.size() && k < stored.size(); ++k) own[k].m_PosLegDim += stored[k].m_PosLegDim;
    }
    trvCorrOldDim(view, view->m_nmCorrection, mark->getShape(), own, mark->getHookValues());
    view->recordGraphicsModified();
    if (std::find(marks.begin(), marks.end(), mark) == marks.end()) marks.push_back(mark);
    ++corrected;
  }
  // The offsets now live in the views: the marks keep none.
  for (TRV_CBarMark* mark : marks)
    for (TRV_CDimValues& value : mark->getDimDataNc().getVecDimValuesNc()) value.m_PosLegDim = AcGeVector3d();
  queue.setLogicalLength(0);
  return corrected;
}
