#include "TRV_CLayingBase.h"

#include "TRV_DAVTransactionManager.h"
#include "trv_objectopen.h"

TRV_CLayingBase::TRV_CLayingBase(ViewType viewType) : TRV_CViewObject(viewType) {
  m_ChildIdList.setGrowLength(8);
}

TRV_CLayingBase::~TRV_CLayingBase() = default;

void TRV_CLayingBase::barsInExtents(std::vector<TRV_CViewObject*>& result, const AcDbExtents& extents) const {
  for (int i = 0; i < m_ChildIdList.length() && !m_ChildIdList[i].isNull(); ++i)
    if (const TRV_CLayingBase* child = getChildNr(i)) child->barsInExtents(result, extents);
}

void TRV_CLayingBase::getAllBV1SB(std::set<const TRV_CViewObject*>& result) const {
  TRV_DAVTransactionManager scope(database());
  for (int i = 0; i < m_ChildIdList.length(); ++i) {
    if (m_ChildIdList[i].isNull()) continue;
    if (const auto* child = trvGetObject<TRV_CLayingBase>(scope, m_ChildIdList[i], AcDb::kForRead, true))
      child->getAllBV1SB(result);
  }
}

double TRV_CLayingBase::getRealNumberOfBars(int /*withMultiplierArea*/, int /*withMultiplier*/) const {
  return 0.0;
}

const TRV_CLayingBase* TRV_CLayingBase::getChildNr(int i) const {
  if (i < 0 || i >= m_ChildIdList.length() || m_ChildIdList[i].isNull()) return nullptr;
  TRV_DAVTransactionManager scope(database());
  return trvGetObject<TRV_CLayingBase>(scope, m_ChildIdList[i], AcDb::kForRead);
}

const TRV_CLayingBase* TRV_CLayingBase::getParent() const {
  if (m_ParentId.isNull()) return nullptr;
  TRV_DAVTransactionManager scope(database());
  return trvGetObject<TRV_CLayingBase>(scope, m_ParentId, AcDb::kForRead);
}
