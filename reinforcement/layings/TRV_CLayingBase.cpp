#include "TRV_CLayingBase.h"

#include "AcDbUcs.h"
#include "TRV_CBarMark.h"
#include "TRV_CDrawScaler.h"
#include "TRV_CRcSLView.h"
#include "TRV_CRcSoBView.h"
#include "TRV_DAVTransactionManager.h"
#include "trv_regionlookups.h"
#include "trv_moduleglue.h"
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

TRV_CRcEnums::LayingType TRV_CLayingBase::getLayingType() const {
  const TRV_CRcSLView* line = getRcSLView();
  return line != nullptr ? line->getLayingType() : TRV_CRcEnums::kUndefined;
}

const TRV_CRcSLView* TRV_CLayingBase::getRcSLView() const {
  const TRV_CLayingBase* parent = getParent();
  return parent != nullptr ? parent->getRcSLView() : nullptr;
}

TRV_CRcSLView* TRV_CLayingBase::getRcSLViewNc() {
  if (m_ParentId.isNull()) return nullptr;
  TRV_DAVTransactionManager scope(database());
  auto* parent = trvGetObject<TRV_CLayingBase>(scope, m_ParentId, AcDb::kForWrite);
  return parent != nullptr ? parent->getRcSLViewNc() : nullptr;
}

TRV_CViewObject* TRV_CLayingBase::getParentViewNc() {
  if (m_ParentId.isNull()) return nullptr;
  TRV_DAVTransactionManager scope(database());
  return trvGetObject<TRV_CLayingBase>(scope, m_ParentId, AcDb::kForWrite);
}

const TRV_CBarMark* TRV_CLayingBase::getBarMark() const {
  const TRV_CRcSLView* line = getRcSLView();
  if (line == nullptr || line->getParentId().isNull()) return nullptr;
  TRV_DAVTransactionManager scope(line->database());
  return trvGetObject<TRV_CBarMark>(scope, line->getParentId(), AcDb::kForRead, true);
}

double TRV_CLayingBase::getDiameter() const {
  if (const TRV_CBarMark* barMark = getBarMark()) return barMark->getDiameter();
  const TRV_CRcSLView* line = getRcSLView();
  return line != nullptr ? line->getDiameterNV() : 0.0;
}

const CString& TRV_CLayingBase::getMaterial() const {
  static const CString none;
  if (const TRV_CBarMark* barMark = getBarMark()) return barMark->getMaterial();
  const TRV_CRcSLView* line = getRcSLView();
  return line != nullptr ? line->getMaterialNV() : none;
}

long TRV_CLayingBase::getMulti() const {
  AcGePoint3d point = getPtInsert();
  if (const TRV_CRcSLView* line = getRcSLView()) {
    const TRV_CRcSoBView* first = line->getChildNrView(0);
    TRV_ASSERT(first != nullptr);
    if (first != nullptr) point = first->getPtInsert();
  }
  ads_point ucs = {point.x, point.y, point.z};
  acdbWcs2Ucs(ucs, ucs, Adesk::kFalse);
  point = AcGePoint3d(ucs[0], ucs[1], ucs[2]).transformBy(TRV_CDrawScaler::getScaleMatrix());
  const double at[3] = {point.x, point.y, point.z};
  return PvmuChkEnt(at, this);
}

double TRV_CLayingBase::getRealMulti(const CString& /*group*/) const { return static_cast<double>(getMulti()); }
