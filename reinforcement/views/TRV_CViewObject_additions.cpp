// The view's side of its additions: finding its bending-roll label, and shifting the vertex
// indexes of the additions when vertices are inserted or removed.
#include "TRV_CAdditions.h"
#include "TRV_CRcBending.h"
#include "TRV_CViewObject.h"
#include "TRV_DAVTransactionManager.h"
#include "trv_objectopen.h"

const TRV_CRcBending* TRV_CViewObject::getAdditionBendSym() const {
  for (int i = 0; i < m_AdditionsIdList.length(); ++i)
    if (const auto* label = dynamic_cast<const TRV_CRcBending*>(getAddNr(i))) return label;
  return nullptr;
}

TRV_CRcBending* TRV_CViewObject::getAdditionBendSymNc() {
  for (int i = 0; i < m_AdditionsIdList.length(); ++i) {
    // Only a label is opened for write: the other additions stay as they are.
    if (dynamic_cast<const TRV_CRcBending*>(getAddNr(i)) == nullptr) continue;
    if (auto* label = dynamic_cast<TRV_CRcBending*>(getAddNrNc(i))) return label;
  }
  return nullptr;
}

void TRV_CViewObject::moveAdditionPos(int n) {
  TRV_DAVTransactionManager scope(database());
  for (int i = 0; i < m_AdditionsIdList.length(); ++i) {
    if (m_AdditionsIdList[i].isNull()) continue;
    auto* addition = trvGetObject<TRV_CAdditions>(scope, m_AdditionsIdList[i], AcDb::kForWrite, false, 1);
    if (addition == nullptr || addition->getViewObjId() != objectId()) continue;
    addition->moveVertexPos(n);
    addition->recordGraphicsModified();
  }
}
