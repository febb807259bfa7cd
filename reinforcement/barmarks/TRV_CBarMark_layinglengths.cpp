// What a bar mark reads of its laying lines for the bending schedule: the running metres of
// its VE bars in running-metre frames and the sum of its bar counts. The laying lines are
// read through the services the layings install.
#include <cmath>
#include <limits>

#include "TRV_CBarMark.h"
#include "TRV_DAVTransactionManager.h"
#include "gl_tolerances.h"
#include "trv_modelservices.h"

namespace {

const TRV_LayingServices& layings() { return trvLayingServices(); }

// Each laying line among the mark's children that opens for read (erased ones do not).
template <typename Visit>
void forEachLayingLine(const TRV_CBarMark& mark, Visit&& visit) {
  const AcDbObjectIdArray& children = mark.getChildIds();
  TRV_DAVTransactionManager scope(mark.database());
  for (int i = 0; i < children.length(); ++i) {
    if (children[i].isNull()) continue;
    if (const auto* line = trvOpenLayingLine(scope, children[i], AcDb::kForRead)) visit(*line);
  }
}

// The laying types whose bars run through running-metre frames.
bool countsRunningMetres(TRV_CRcEnums::LayingType type) {
  const int t = static_cast<int>(type);
  return t == 0 || t == 1 || t == 3 || t == 4 || t == 5 || t == 7;
}

// A real bar count truncated to an int; not finite counts as none.
int truncatedCount(double count) {
  if (!std::isfinite(count)) return 0;
  return static_cast<int>(std::fmax(std::fmin(count, std::numeric_limits<int>::max()), 0.0));
}

}  // namespace

double TRV_CBarMark::getVE_CM(int* flag, std::map<double, int>* lengths) const {
  if (flag != nullptr) *flag = 0;
  if (layings().anyCPRMFrames == nullptr || !layings().anyCPRMFrames()) return m_VECurrentMeter;
  double sum = 0.0;
  forEachLayingLine(*this, [&](const TRV_CRcSLView& line) {
    if (countsRunningMetres(layings().getLayingType(line))) sum += layings().getVE_CM(line, flag, lengths);
  });
  return roundVESum(sum);
}

void TRV_CBarMark::getSumDemerge(CString& text) const {
  // Count -> how often it occurs. Kept as a number per count, not one entry per unit of the
  // multiplier, so that a large multiplier costs nothing.
  std::map<int, long long> occurrences;
  forEachLayingLine(*this, [&](const TRV_CRcSLView& line) {
    if (!layings().getDrawNrOfBars(line) || !layings().getDrawTextBlock(line)) return;
    // Counts not above 0 are never written: their multiplier is not looked up.
    const int count = truncatedCount(layings().getRealNumberOfBars(line, 0, 0));
    if (count <= 0) return;
    const long long multiplier = static_cast<long long>(layings().getMulti(line)) * layings().getMultiplier(line);
    // A number of occurrences beyond what it holds stays at its end.
    if (multiplier > 0 && __builtin_add_overflow(occurrences[count], multiplier, &occurrences[count]))
      occurrences[count] = std::numeric_limits<long long>::max();
  });
  for (const auto& [count, times] : occurrences) {
    if (!text.IsEmpty()) text += "+";
    CString group;
    if (times == 1)
      group.Format("%d", count);
    else
      group.Format("%lld*%d", times, count);
    text += group;
  }
  if (text.Find('+') < 0 && text.Find('*') < 0) text.Empty();
  if (!text.IsEmpty()) text += "=";
}
