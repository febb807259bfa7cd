#include "TRV_CRcSBView.h"

#include "TRV_DAVTransactionManager.h"
#include "trv_moduleglue.h"

TRV_CDocData<std::set<TRV_CRcSBView*>> TRV_CRcSBView::ms_OldSpirals TRV_INIT_RC_GLOBAL(39);

// The set must never keep a destroyed view.
TRV_CRcSBView::~TRV_CRcSBView() {
  ms_OldSpirals.get(database()).erase(this);
}

void TRV_CRcSBView::setNr4BarBundles(Adesk::Int16 count) {
  assertWriteEnabled();
  m_Nr4BarBundles = count;
}

double TRV_CRcSBView::getRealNumberOfBars(int /*withMultiplierArea*/, int /*withMultiplier*/) const {
  return m_Nr4BarBundles;
}

void TRV_CRcSBView::correctOldSpirals() {
  std::set<TRV_CRcSBView*>& views = ms_OldSpirals.get();
  if (views.empty()) return;
  TRV_DAVTransactionManager scope;
  // The spiral geometry comes with the single-bar view's laying data; until then the queue
  // is only emptied.
  views.clear();
}
