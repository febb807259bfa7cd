#include "TRV_CRcBase.h"

#include "TRV_CRcBMView.h"
#include "TRV_DAVTransactionManager.h"
#include "trv_objectopen.h"

TRV_CRcBase::TRV_CRcBase(TRV_CBarMark* barMark) : m_pBarMark(barMark) {}

TRV_CRcBase::~TRV_CRcBase() = default;

int TRV_CRcBase::getNrOfViews() const { return m_ViewIdList.length(); }

const TRV_CRcBMView* TRV_CRcBase::getViewNr(int index) const {
  if (index < 0 || index >= m_ViewIdList.length() || m_ViewIdList[index].isNull()) return nullptr;
  TRV_DAVTransactionManager scope(database());
  return trvGetObject<TRV_CRcBMView>(scope, m_ViewIdList[index], AcDb::kForRead, true, 1);
}
