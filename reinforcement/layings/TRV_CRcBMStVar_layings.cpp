// The multiplier of a variable-length table's bar counts from the laying lines of its bar
// mark. Kept with the layings, which the bar marks do not see.
#include <climits>

#include "TRV_CBarMark.h"
#include "TRV_CRcBMStVar.h"
#include "TRV_CRcSLView.h"

int TRV_CRcBMStVar::getWdMulti(const CString& group) const {
  const TRV_CBarMark* mark = getBarMark();
  if (mark == nullptr) return 0;
  int sum = 0;
  for (int i = 0; i < mark->getNrOfChildren(); ++i) {
    const TRV_CRcSLView* laying = mark->getChildNr(i);
    if (laying == nullptr || laying->getDrawTextBlock() == 0 || laying->getDrawNrOfBars() == 0) continue;
    double bars = 0.0;
    if (group.IsEmpty() || group == laying->getGroup()) bars = laying->getRealNumberOfBars(0, 0);
    // Counts are whole bars; a value beyond an int is no count.
    if (!(bars >= 1.0 && bars < INT_MAX)) continue;
    const double multi = laying->getRealMulti("");
    if (multi > -INT_MAX && multi < INT_MAX) sum += static_cast<int>(multi) * laying->getMultiplier();
  }
  return sum;
}
