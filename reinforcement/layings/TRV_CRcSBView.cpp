#include "TRV_CRcSBView.h"

#include "TRV_DAVTransactionManager.h"
#include "gl_tolerances.h"
#include "trv_moduleglue.h"

TRV_CDocObjects<std::set<TRV_CRcSBView*>> TRV_CRcSBView::ms_OldSpirals TRV_INIT_RC_GLOBAL(39);

// The set must never keep a destroyed view.
TRV_CRcSBView::~TRV_CRcSBView() {
  // Without making an entry: a view destroyed with its drawing must not bring it back.
  ms_OldSpirals.forget(this);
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

void TRV_CRcSBView::getSpiralCornerPts(AcGePoint3d corners[5]) const {
  AcGePoint3d first, second, last;
  const unsigned int count = numVerts();
  if (count > 0) {
    getPointAt(0, first);
    getPointAt(count > 1 ? 1 : 0, second);
    getPointAt(count - 1, last);
  }
  // The foot of the perpendicular from the second vertex; the first vertex when the line
  // has no direction.
  AcGePoint3d foot = first;
  const AcGeVector3d along = last - first;
  if (along.length() > GL_EPS) foot = first + along * ((second - first).dotProduct(along) / along.dotProduct(along));
  const AcGeVector3d v = foot - second;
  corners[0] = first + v;
  corners[1] = first - v;
  corners[2] = last - v;
  corners[3] = last + v;
  corners[4] = first + v;
}
