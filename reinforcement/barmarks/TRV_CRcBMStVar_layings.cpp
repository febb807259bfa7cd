// The multiplier of a variable-length table's bar counts from the laying lines of its bar
// mark, read through the services the layings install.
#include <algorithm>
#include <climits>

#include "TRV_CBarMark.h"
#include "TRV_CRcBMStVar.h"
#include "trv_modelservices.h"

int TRV_CRcBMStVar::getWdMulti(const CString& group) const {
  const TRV_CBarMark* mark = getBarMark();
  if (mark == nullptr) return 0;
  const TRV_LayingServices& layings = trvLayingServices();
  // Held inside the int range as it grows: a product or sum beyond it stays at its end.
  long long sum = 0;
  for (int i = 0; i < mark->getNrOfChildren(); ++i) {
    const TRV_CRcSLView* laying = mark->getChildNr(i);
    if (laying == nullptr || layings.getDrawTextBlock(*laying) == 0 || layings.getDrawNrOfBars(*laying) == 0)
      continue;
    double bars = 0.0;
    if (group.IsEmpty() || group == layings.getGroup(*laying)) bars = layings.getRealNumberOfBars(*laying, 0, 0);
    // Counts are whole bars; a value beyond an int is no count.
    if (!(bars >= 1.0 && bars < INT_MAX)) continue;
    const double multi = layings.getRealMulti(*laying, "");
    if (multi > -INT_MAX && multi < INT_MAX)
      sum = std::clamp(sum + static_cast<long long>(multi) * layings.getMultiplier(*laying),
                       static_cast<long long>(INT_MIN), static_cast<long long>(INT_MAX));
  }
  return static_cast<int>(sum);
}
