// Bar lengths, labels and number formats of a variable-length table, computed from the table
// with its bar mark (shape form, dimension list, legs of the original view, hooks). Lengths
// are metres unless the style's unit is named. A table without bar mark or original view
// measures 0; a row that a damaged record left without a length in some column counts that
// leg as 0.
#include <cmath>

#include "TRV_CBarMark.h"
#include "TRV_CHookValues.h"
#include "TRV_CRcBMStVar.h"
#include "TRV_CRcParam.h"
#include "TRV_CRcStyle.h"
#include "gl_tolerances.h"
#include "trv_barfunctions.h"
#include "trv_modelservices.h"
#include "trv_utilities.h"

namespace {

constexpr double kPi = 3.141592653589793;

bool isOneOf(int form, std::initializer_list<int> forms) {
  for (const int f : forms)
    if (f == form) return true;
  return false;
}

// The factor with which leg i counts in the bar length.
int legWeight(int form, int leg) {
  // A doubled leg carries the share of a leg that counts 0, so the sum stays complete: legs 0 to 4
  // weigh 1, 2, 2, 0, 0, which is 5 legs in all.
  if (isOneOf(form, {0, 1, 36, 11, 15})) {
    if (leg == 1 || leg == 2) return 2;
    if (leg == 3 || leg == 4) return 0;
    return 1;
  }
  // Here leg 1 stands in for leg 3 alone: legs 0 to 3 weigh 1, 2, 1, 0.
  if (form == 14) {
    if (leg == 1) return 2;
    if (leg == 3) return 0;
  }
  return 1;
}

// Forms 11 and 15 draw their first and third legs the other way round.
int exchangedLeg(int form, int leg) {
  // Only the measured leg is exchanged; getSumLength still takes the weight from the unexchanged
  // number. For form 11, step 2 therefore measures leg 0 and counts it twice.
  if (form != 11 && form != 15) return leg;
  if (leg == 0) return 2;
  if (leg == 2) return 0;
  return leg;
}

bool hasStartHook(const TRV_CHookValues& hooks) { return hooks.m_HookType[0] != TRV_CNBEnums::kNoHook; }
bool hasEndHook(const TRV_CHookValues& hooks) { return hooks.m_HookType[1] != TRV_CNBEnums::kNoHook; }

// Reading past the list gives 0, so the length formulas can ask for a dimension that the mark's
// form does not have, or read the empty list left when there is no mark.
double entry(const AcArray<double>& values, int i) { return i >= 0 && i < values.length() ? values[i] : 0.0; }

// A ratio whose divisor is not a usable length gives no length.
double scaled(double value, double numerator, double divisor) {
  // The comparison also turns away a NaN, zero or negative divisor; isfinite turns away infinity.
  return divisor > GL_EPS && std::isfinite(divisor) ? value * numerator / divisor : 0.0;
}

}  // namespace

double TRV_CRcBMStVar::rowLength(const TRV_CStVarLeg& column, int row) const {
  return column.hasLegLength(row) ? column.getLegLength(row) : 0.0;
}

// Fills dims with the mark's own dimensions, then overwrites those that vary with the row's
// lengths. A column without a length for the row writes 0 and does not fall back to the mark's
// dimension.
int TRV_CRcBMStVar::dimsWithRow(int row, const std::vector<TRV_CStVarLeg>& columns, AcArray<double>& dims) const {
  const TRV_CBarMark* mark = getBarMark();
  if (mark == nullptr) {
    dims.setLogicalLength(0);
    return 0;
  }
  const int n = mark->calcDimArray(dims);
  std::size_t c = 0;
  // Both lists are walked once, side by side, so the columns must be in ascending order of their
  // leg. With columns for legs 1 and 3, entries 1 and 3 are replaced; in the order 3, 1 the walk
  // would end before leg 1 could match.
  for (int i = 0; i < n && c < columns.size(); ++i) {
    if (i != columns[c].getLegsVar()) continue;
    dims[i] = rowLength(columns[c], row);
    ++c;
  }
  return n;
}

// Adds up the legs of one row: a leg with a column takes the row's length, the others are measured
// on the mark. A null columns argument means the table's own columns.
double TRV_CRcBMStVar::getSumLength(int row, const std::vector<TRV_CStVarLeg>* columns) const {
  const std::vector<TRV_CStVarLeg>& cols = columns != nullptr ? *columns : m_Columns;
  const TRV_CBarMark* mark = getBarMark();
  const TRV_CRcBMView* view = mark != nullptr ? mark->getBMOrig() : nullptr;
  if (view == nullptr) return 0.0;
  const int form = mark->getShape();
  // These forms contain diagonals, whose lengths follow from the dimension list by Pythagoras, so
  // they are not summed leg by leg.
  if (form == 2) return getSumLengthB3(row, cols);
  if (isOneOf(form, {3, 27, 4, 30, 5, 35})) return getSumLengthC(row, cols);
  const int legs = mark->getNumVerts() - 1;
  const int start = mark->getStartVert();
  // Lengths measured on the mark are divided by k before they join the table's lengths, which are
  // added as they stand.
  const double k = trvBMViewServices().getNmCorrect(*view);
  std::size_t c = 0;
  double sum = 0.0;
  for (int i = 0; i < legs; ++i) {
    const int w = legWeight(form, i);
    const int leg = exchangedLeg(form, i);
    // Columns number their legs from the start vertex: with start 1, step 1 matches a column for
    // leg 0. As in dimsWithRow, c moves on only after a match, so the columns must be in ascending
    // order.
    if (c < cols.size() && i - start == cols[c].getLegsVar()) {
      sum += rowLength(cols[c], row) * w;
      if (i != start + 1) {
        const double l1 = mark->getLegLength(1, 0, nullptr);
        if (form == 25) sum -= 2.0 * l1 / kPi;
        if (form == 26) sum -= l1 * w / (k * kPi);
      }
      ++c;
    } else {
      sum += mark->getLegLength(leg, 0, nullptr) * w / k;
    }
  }
  return sum;
}

// Dimension 1 is shared by both diagonals. Without hooks, dimensions 3, 4, 5, 3 give 5 + 5 + 5 =
// 15.
double TRV_CRcBMStVar::getSumLengthB3(int row, const std::vector<TRV_CStVarLeg>& columns) const {
  const TRV_CBarMark* mark = getBarMark();
  const TRV_CRcBMView* view = mark != nullptr ? mark->getBMOrig() : nullptr;
  if (view == nullptr) return 0.0;
  const double k = trvBMViewServices().getNmCorrect(*view);
  double sum = 0.0;
  if (hasStartHook(mark->getHookValues())) sum += mark->getLegLength(0, 0, nullptr) / k;
  // A mark with n vertices has legs 0 to n - 2, so this is its last leg.
  if (hasEndHook(mark->getHookValues())) sum += mark->getLegLength(mark->getNumVerts() - 2, 0, nullptr) / k;
  AcArray<double> d;
  dimsWithRow(row, columns, d);
  const double d0 = entry(d, 0), d1 = entry(d, 1), d2 = entry(d, 2), d3 = entry(d, 3);
  return sum + std::sqrt(d0 * d0 + d1 * d1) + d2 + std::sqrt(d3 * d3 + d1 * d1);
}

double TRV_CRcBMStVar::getSumLengthC(int row, const std::vector<TRV_CStVarLeg>& columns) const {
  const TRV_CBarMark* mark = getBarMark();
  const TRV_CRcBMView* view = mark != nullptr ? mark->getBMOrig() : nullptr;
  if (view == nullptr) return 0.0;
  const int form = mark->getShape();
  const double k = trvBMViewServices().getNmCorrect(*view);
  // Also serves as an offset: a start hook takes leg 0 and moves the legs after it up by one.
  const int h = hasStartHook(mark->getHookValues()) ? 1 : 0;
  double sum = 0.0;
  if (h == 1) sum += mark->getLegLength(0, 0, nullptr) / k;
  if (hasEndHook(mark->getHookValues()))
    sum += mark->getLegLength(h + ((form == 4 || form == 30) ? 3 : 2), 0, nullptr) / k;
  AcArray<double> d;
  dimsWithRow(row, columns, d);
  const double diagonal = std::sqrt(entry(d, 1) * entry(d, 1) + entry(d, 2) * entry(d, 2));
  if (form == 3 || form == 27) return sum + entry(d, 0) + diagonal;
  if (form == 4 || form == 30) return sum + entry(d, 0) + diagonal + entry(d, 3);
  // The diagonal occurs twice here: dimensions 1, 3, 4, 2, 1 give 2 * 5 + 1 + 2 + 1 = 14.
  return sum + 2.0 * diagonal + entry(d, 0) + entry(d, 3) + entry(d, 4);
}

// Without a mark, view or style the length stays in metres.
double TRV_CRcBMStVar::toStyleUnit(double length) const {
  const TRV_CBarMark* mark = getBarMark();
  const TRV_CRcBMView* view = mark != nullptr ? mark->getBMOrig() : nullptr;
  const TRV_CRcStyle* style = view != nullptr ? trvBMViewServices().getRcStyle(*view) : nullptr;
  if (style == nullptr || style->getUnit() == TRV_CNBEnums::kMeter) return length;
  return correctStyleUnit(length, style, 0);
}

// Looks each column up by its leg, so unlike dimsWithRow it does not depend on the column order. A
// side without a column keeps the mark's dimension.
double TRV_CRcBMStVar::diagonalLength(int row) const {
  AcArray<double> d;
  if (const TRV_CBarMark* mark = getBarMark()) mark->calcDimArray(d);
  const int first = getColumn4Sel(1);
  const int second = getColumn4Sel(2);
  const double a = first >= 0 ? rowLength(m_Columns[first], row) : entry(d, 1);
  const double b = second >= 0 ? rowLength(m_Columns[second], row) : entry(d, 2);
  return toStyleUnit(std::sqrt(a * a + b * b));
}

// Scales the row's length by the ratio of two of the mark's dimensions, so the slope stays that of
// the mark. With dimension 3 = 1 and dimension 0 = 2, a row length of 3 gives 3 * 1 / 2 = 1.5.
double TRV_CRcBMStVar::uprightLength25(int first, int row) const {
  AcArray<double> d;
  if (const TRV_CBarMark* mark = getBarMark()) mark->calcDimArray(d);
  if (first == 1)
    return toStyleUnit(m_Columns.empty() ? 0.0 : scaled(rowLength(m_Columns[0], row), entry(d, 3), entry(d, 0)));
  const int column = getColumn4Sel(2);
  return toStyleUnit(column < 0 ? 0.0 : scaled(rowLength(m_Columns[column], row), entry(d, 4), entry(d, 2)));
}

// Returns the index of the first column for the leg, or -1, which callers must test before
// indexing m_Columns.
int TRV_CRcBMStVar::getColumn4Sel(int legsVar) const {
  for (std::size_t i = 0; i < m_Columns.size(); ++i)
    if (m_Columns[i].getLegsVar() == legsVar) return static_cast<int>(i);
  return -1;
}

// The counts are summed in 64 bits: a row's bars and additional bars may pass 32767 together.
double TRV_CRcBMStVar::calcMidLen(const double* precision) const {
  // The mean is weighted by bars, additional ones included: 3 bars of 3 m and 3 bars of 5 m give
  // 24 / 6 = 4 m.
  double total = 0.0;
  long long count = 0;
  for (std::size_t i = 0; i < m_Rows.size(); ++i) {
    const long long bars = static_cast<long long>(m_Rows[i].m_Number) + m_Rows[i].m_NumAdds;
    total += getSumLength(static_cast<int>(i)) * static_cast<double>(bars);
    count += bars;
  }
  // Covers an empty table as well as rows without bars, and keeps the division below from dividing
  // by zero.
  if (count == 0) return 0.0;
  const double mean = total / static_cast<double>(count);
  return precision != nullptr ? trv_round1(mean, *precision) : mean;
}

// Leaves out the additional bars, which getAllAddNumber sums; calcMidLen weighs with both.
int TRV_CRcBMStVar::getNumBars() const {
  int sum = 0;
  for (const TRV_CStVarNum& row : m_Rows) sum += row.m_Number;
  return sum;
}

long TRV_CRcBMStVar::getAllAddNumber() const {
  long sum = 0;
  for (const TRV_CStVarNum& row : m_Rows) sum += row.m_NumAdds;
  return sum;
}

// The sub-number is not stored with the row but stepped from the start value once per row before
// it, so row 0 shows the start value and inserting a row renumbers those after it.
CString TRV_CRcBMStVar::getLabel(int row) const {
  const TRV_CBarMark* mark = getBarMark();
  if (mark == nullptr) return CString();
  // The getters of the sub-numbering only read.
  auto* param = const_cast<TRV_CRcParam*>(TRV_CRcParam::instance(database()));
  const CString& prefix = param->getPrefixSub();
  const CString& suffix = param->getSuffixSub();
  const TRV_CParamEnums::CountMode mode = param->getCountModeSub();
  TRV_LabelPair pair(prefix + param->getCountVarSub() + suffix, mark->getSubLabel());
  for (int i = 0; i < row; ++i) pair = trvGetNextPos(pair, prefix, suffix, mode, param->getCountVarSub());
  CString label;
  // Format takes variable arguments, so the strings must be passed as plain character pointers.
  // The concatenated temporary lives until the call has returned.
  label.Format("%s%s", static_cast<const char*>(mark->getSubLabel() + mark->getLabel()),
               static_cast<const char*>(pair.first));
  return label;
}

CString TRV_CRcBMStVar::getStrPartTable() const {
  const TRV_CBarMark* mark = getBarMark();
  const TRV_CRcBMView* view = mark != nullptr ? mark->getBMOrig() : nullptr;
  const TRV_CRcStyle* style = view != nullptr ? trvBMViewServices().getRcStyle(*view) : nullptr;
  // A precision from the drawing is kept to what a number can show.
  unsigned precision = style != nullptr ? static_cast<unsigned>(style->getStVarPrecision()) : 2U;
  // A negative setting became a huge unsigned value in the cast and ends at 16 here too.
  if (precision > 16) precision = 16;
  CString format;
  // The doubled percent sign leaves one in the result, so precision 2 yields "%5.2f". The width of
  // precision + 3 holds two digits before the point.
  format.Format("%%%u.%uf", precision + 3, precision);
  return format;
}

CString TRV_CRcBMStVar::getStrSumTable() const { return getStrPartTable(); }

CString getLegAsStr(int leg, TRV_CNBEnums::ShapeForm shape) {
  CString text;
  if (shape == 8 || shape == 39) {
    text.Format("%d", leg + 1);
    return text;
  }
  // Moves the first two legs on by two letters: leg 0 becomes C and leg 1 becomes D.
  if (shape == 7 && leg < 2) leg += 2;
  const char* special = nullptr;
  // In these three shapes D comes before C: the legs of shape 30 read A, B, D, C. A leg without a
  // special letter stays null and takes its place in the alphabet below.
  if (shape == 27) special = leg == 0 ? "B" : leg == 1 ? "D" : leg == 2 ? "C" : nullptr;
  if (shape == 30) special = leg == 2 ? "D" : leg == 3 ? "C" : nullptr;
  if (shape == 35) special = leg == 2 ? "D" : leg == 3 ? "C" : leg == 4 ? "E" : nullptr;
  if (special != nullptr) return special;
  text.Format("%c", 'A' + leg);
  return text;
}

void getSidesBesideDiagonal(TRV_CNBEnums::ShapeForm shape, CString& left, CString& right) {
  if (!isOneOf(shape, {3, 4, 5, 27, 30, 35})) {
    left = "";
    right = "";
    return;
  }
  // A setting of 0 gives all six shapes the same pair. With another setting only 27, 30 and 35
  // assign letters; for 3, 4 and 5 the caller's strings stay as they were passed in.
  if (TRV_CRcParam::instance(nullptr)->getNorm4Shape() == 0) {
    left = "B";
    right = "C";
  } else if (shape == 27) {
    left = "C";
    right = "D";
  } else if (shape == 30) {
    left = "B";
    right = "D";
  } else if (shape == 35) {
    left = "D";
    right = "F";
  }
}
