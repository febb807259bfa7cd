// The leg dimensions of a bar-mark view: the call that hands the view's shape, the drawn bar
// and the style to the bar mark's dimension additions, and the range texts ("-min...max-")
// of a bar whose legs vary in length.
#include <cmath>

#include "AcArray.h"
#include "AcGiCommonDraw.h"
#include "AcGiTextStyle.h"
#include "TRV_CBarMark.h"
#include "TRV_CMeshStyle.h"
#include "TRV_CRcBMStVar.h"
#include "TRV_CRcBMView.h"
#include "TRV_CRcParam.h"
#include "TRV_CRcStyle.h"
#include "gl_tolerances.h"
#include "trv_hookcorrection.h"
#include "trv_leglengths.h"

namespace {

// Range ends EQUAL within this are one length.
constexpr double kRangeTolerance = 2.220446049250313e-10;

// A start hook takes the first text index, so this test decides whether the leg and text indexes
// of a form move up by one.
bool hasStartHook(const TRV_CHookValues& hooks) { return hooks.m_HookType[0] != TRV_CNBEnums::kNoHook; }

// The text index a column's leg number r maps to, by shape form (after the hook shift).
int textIndexOf(int form, int r, int s) {
  // The incoming r already carries the hook shift, so s is taken off before the table is read, and
  // `plus` puts it back where the form needs it. Form 3 with a start hook and leg number 2: r is
  // 3, the entry at 2 is 3, and the result is text 4. A leg outside the table gives -1, which the
  // caller skips.
  auto lookUp = [r, s](std::initializer_list<int> table, int plus) {
    const int i = r - s;
    if (i < 0 || i >= static_cast<int>(table.size())) return -1;
    return *(table.begin() + i) + plus;
  };
  switch (form) {
    // Form 0 exchanges its two legs; its leg numbers arrive without the hook shift.
    case 0: return r == 0 ? 1 : 0;
    case 1:
    case 36: return r == 1 ? 2 : 1;
    // No shift is put back here: leg 0 maps to text 1 with or without a start hook.
    case 2: return lookUp({1, 2, 0, 3}, 0);
    case 3:
    // The tables of the closed stirrup forms leave out entry 1, and those of 5 and 35 also entry
    // 3: these are the diagonals, which cDrawStVarDimensionC fills.
    case 27: return lookUp({0, 2, 3}, s);
    case 4:
    case 30: return lookUp({0, 3, 4, 2}, s);
    case 5:
    case 35: return lookUp({0, 5, 6, 2, 4}, s);
    default: return r;
  }
}

bool isClosedStirrupForm(int form) {
  return form == 3 || form == 27 || form == 4 || form == 30 || form == 5 || form == 35;
}

// Indexes derived from a form may lie past the dimensions the bar has; such a text is dropped.
void setText(CStringArray& texts, int index, const CString& text) {
  if (index >= 0 && index < texts.GetSize()) texts.SetAt(index, text);
}

}  // namespace

// Lengths come in metres. The range 0.25 to 1.5 reads "-25...1.50-" for metres, "-250...1500-" for
// millimetres and "-9.8...59.1-" for inches.
CString TRV_CRcBMView::getStVarRangeText(double minimum, double maximum, TRV_CNBEnums::Units unit) {
  CString text;
  switch (unit) {
    // Each end picks its notation by itself, so one range can mix centimetres and metres.
    case TRV_CNBEnums::kMeter: {
      // Below one metre in centimetres; the addition carries a hair below one over it.
      auto metres = [](double v) {
        CString part;
        const double w = v + 2.220446049250313e-10;
        if (w < 0.9999999997779554)
          part.Format("%.0f", w * 100.0);
        else
          part.Format("%.2f", w);
        return part;
      };
      // The casts are needed because a variadic call cannot take a CString for %s; the temporaries
      // live until Format returns.
      text.Format("-%s...%s-", static_cast<const char*>(metres(minimum)), static_cast<const char*>(metres(maximum)));
      break;
    }
    case TRV_CNBEnums::kMillimeter: text.Format("-%.0f...%.0f-", minimum * 1000.0, maximum * 1000.0); break;
    case TRV_CNBEnums::kInch: text.Format("-%.1f...%.1f-", minimum * 39.37, maximum * 39.37); break;
    case TRV_CNBEnums::kCentimeter: text.Format("-%.0f...%.0f-", minimum * 100.0, maximum * 100.0); break;
    default: break;
  }
  return text;
}

TRV_CNBEnums::Units TRV_CRcBMView::getDimUnit() const {
  // The initial style serves a view without a stored one, and asking for the unit does not change
  // the view.
  if (const TRV_CRcStyle* style = getInitialRcStyleObj()) return style->getUnit();
  if (const TRV_CMeshStyle* meshStyle = getInitialMeshStyleObj()) return meshStyle->getUnit();
  return TRV_CNBEnums::kMeter;
}

// Expects `texts` already sized to the number of dimensions, as cDrawDimension does; a bar mark
// without a table leaves it untouched.
void TRV_CRcBMView::cDrawStVarDimension(CStringArray& texts) const {
  const TRV_CBarMark* mark = getBarMark();
  const TRV_CRcBMStVar* table = mark != nullptr ? mark->getStVar() : nullptr;
  if (table == nullptr) return;
  std::vector<StVarColumn> columns;
  for (const TRV_CStVarLeg& leg : table->getColumns()) {
    StVarColumn column;
    column.legsVar = leg.getLegsVar();
    column.minimum = leg.getMinLeg();
    column.maximum = leg.getMaxLeg();
    // A column without rows has no first and last bar: its range is never turned.
    const AcArray<double>& lengths = leg.getLeg();
    column.first = lengths.isEmpty() ? column.minimum : lengths[0];
    column.last = lengths.isEmpty() ? column.maximum : lengths[lengths.length() - 1];
    column.formworkFlag = leg.getStVarFW().getFlag() ? 1 : 0;
    column.lenStart = leg.getLenStart();
    column.lenEnd = leg.getLenEnd();
    columns.push_back(column);
  }
  fillStVarTexts(texts, columns);
}

void TRV_CRcBMView::fillStVarTexts(CStringArray& texts, const std::vector<StVarColumn>& columns) const {
  const TRV_CBarMark* mark = getBarMark();
  if (mark == nullptr) return;
  const int form = static_cast<int>(mark->getShape());
  const bool start = hasStartHook(mark->getHookValues());
  const int s = start ? 1 : 0;
  const TRV_CNBEnums::Units unit = getDimUnit();
  for (const StVarColumn& column : columns) {
    int r = column.legsVar;
    // The table numbers legs without the start hook, so they move up by one behind it.
    if (start && form != 0) ++r;
    if (form == 7 && r == 2) --r;
    r = textIndexOf(form, r, s);
    if (r < 0 || r >= texts.GetSize()) continue;
    // A column from 1.0 to 2.0 whose first bar is 2.0 and last bar 1.0 is turned below and reads
    // "-2.00...1.00-".
    double minimum = column.minimum;
    double maximum = column.maximum;
    // A leg that does not vary keeps its computed length, unless its formwork flag asks for the
    // range all the same.
    if (gl_equal(minimum, maximum, kRangeTolerance) && column.formworkFlag == 0) continue;
    // The range reads in the order of the bars.
    if (gl_equal(minimum, column.last, kRangeTolerance) && gl_equal(maximum, column.first, kRangeTolerance))
      std::swap(minimum, maximum);
    // Leg 2 of form 7 behind a start hook was shifted to 3, which the earlier step for this form
    // leaves alone; it ends at text 2.
    if (form == 7 && r == 3 && start) --r;
    setText(texts, r, getStVarRangeText(minimum, maximum, unit));
    // The ends are passed as already turned, so the derived ranges run in the same bar order.
    if (form == 29) cDrawStVarDimension25(texts, r, minimum, maximum);
  }
  if (isClosedStirrupForm(form)) cDrawStVarDimensionC(texts, columns);
}

// The diagonal is the hypotenuse over legs 1 and 2. With leg 1 running from 0.3 to 0.6 and leg 2
// fixed at 0.4, the ends are 0.5 and 0.72, which reads "-50...72-" for metres.
void TRV_CRcBMView::cDrawStVarDimensionC(CStringArray& texts, const std::vector<StVarColumn>& columns) const {
  const StVarColumn* a = nullptr;
  const StVarColumn* b = nullptr;
  for (const StVarColumn& column : columns) {
    if (column.legsVar == 1) a = &column;
    if (column.legsVar == 2) b = &column;
  }
  // With neither leg in the table the diagonal is constant and keeps its computed text.
  if (a == nullptr && b == nullptr) return;
  auto* mark = const_cast<TRV_CBarMark*>(getBarMark());
  // The first two vertices are read below without checking a status, so they must exist.
  if (mark == nullptr || numVerts() < 2) return;
  const TRV_CHookValues& hooks = mark->getHookValues();
  AcGePoint3d p0;
  AcGePoint3d p1;
  getPointAt(0, p0);
  getPointAt(1, p1);
  auto fixedLeg = [&](const AcGeVector3d& direction) {
    return calcLegLength(1, *this, 0, 0, mark->getShape(), hooks, m_nmCorrection, mark->getDBRHook(),
                         mark->getRealDiameter(), mark->getDiameter(), m_IsMirrored, 1.0, &direction, nullptr, nullptr);
  };
  const AcGeVector3d along = p1 - p0;
  const double LA = fixedLeg(along);
  // The second leg stands at a right angle to the first; rotateBy turns its vector in place, hence
  // the copy of `along`.
  const double LB = fixedLeg(AcGeVector3d(along).rotateBy(-M_PI / 2.0, normal()));
  // Despite the names, these are the start and end lengths of the column, so the first value may
  // be the larger one.
  const double aMin = a != nullptr ? a->lenStart : LA;
  const double aMax = a != nullptr ? a->lenEnd : LA;
  const double bMin = b != nullptr ? b->lenStart : LB;
  const double bMax = b != nullptr ? b->lenEnd : LB;
  const CString text = getStVarRangeText(std::sqrt(aMin * aMin + bMin * bMin), std::sqrt(aMax * aMax + bMax * bMax),
                                         getDimUnit());
  const int s = hasStartHook(hooks) ? 1 : 0;
  setText(texts, s + 1, text);
  // The second diagonal reads the same range.
  const int form = static_cast<int>(mark->getShape());
  if (form == 5 || form == 35) setText(texts, s + 3, text);
}

// Other legs of form 29 vary in proportion to the given one. With D[0] at 2.0 and D[3] at 1.0, a
// range of 1.0 to 2.0 on the first leg gives 0.5 to 1.0 on text s + 3.
void TRV_CRcBMView::cDrawStVarDimension25(CStringArray& texts, int textIndex, double minimum, double maximum) const {
  const TRV_CBarMark* mark = getBarMark();
  if (mark == nullptr) return;
  const int s = hasStartHook(mark->getHookValues()) ? 1 : 0;
  AcArray<double> D;
  mark->calcDimArray(D);
  // Missing legs or a zero divisor give no range (the values come from the drawing).
  auto derived = [&](int target, int numerator, int denominator) {
    if (D.length() <= numerator || D.length() <= denominator || D[denominator] <= GL_EPS) return;
    const double f = D[numerator] / D[denominator];
    setText(texts, target, getStVarRangeText(minimum * f, maximum * f, getDimUnit()));
  };
  // Texts count the start hook, while the indexes into D are fixed.
  if (textIndex == s) derived(s + 3, 3, 0);
  if (textIndex == s + 2) derived(s + 4, 4, 2);
}

void TRV_CRcBMView::cDrawDimension(AcGiCommonDraw* draw, AcDbPolyline& bar, AcGePolyline3d& bar3d) {
  TRV_CBarMark* mark = getBarMarkNc();
  if (mark == nullptr) return;
  // A view that drew no bar has nothing to dimension.
  if (bar.numVerts() < 2 && bar3d.numControlPoints() < 2) return;
  // Works on a copy, so the offsets that calcDimPoints adds for this view stay out of the bar
  // mark.
  TRV_CExDimAdds adds = mark->getDimDataNc();
  const AcGiTextStyle& style = calcDimPoints(draw, adds);
  const TRV_CRcParam* params = TRV_CRcParam::instance(database());
  const double subLength = (params != nullptr ? params->getSubLen() : 0.0) * 0.01;
  CStringArray texts;
  // Sized before the range texts are filled, because those drop any index beyond the end; entries
  // left empty keep the computed length.
  texts.SetSize(adds.getNumberDim());
  if (mark->getStVar() != nullptr) cDrawStVarDimension(texts);
  const int form = static_cast<int>(mark->getShape());
  AcDbPolyline scratch;
  const AcDbPolyline* shape = this;
  if (form == 13 && (m_ViewType == kOrig_BM || m_ViewType == kCopy_BM)) shape = calcE3Upbending(scratch);
  const TRV_CHookValues hooks = mark->getHookValues();
  if (form == 2 &&
      (hooks.m_HookType[0] == TRV_CNBEnums::kStdHook || hooks.m_HookType[0] == TRV_CNBEnums::kB3Parallel) &&
      shape->numVerts() < bar.numVerts())
    bar.removeVertexAt(0);
  // `bar` is the caller's polyline and is changed in place by this step and the B2 opening below,
  // so the dimensions are measured on the shortened ends.
  if (isASideCapped()) {
    makeCappedPolyline(bar, hooks, draw);
    remove180Hooks(hooks, numVerts(), bar);
  }
  if (isToDrawB2LockVisible()) makeB2LockVisible(bar, 1);
  const double nm = m_nmCorrection;
  const double zero = 0.0;
  adds.drawLinearDim(draw, mark->getShape(), *shape, bar, bar3d, style, nm, zero, zero, m_IsMirrored, hooks,
                     mark->getRealDiameter(), mark->getDiameter(), mark->getDBRHook(), m_rScaleFactor, getDimUnit(),
                     &subLength, texts.GetSize() > 0 ? &texts : nullptr, this);
}
