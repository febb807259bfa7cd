#include "TRV_CBarMark.h"

#include "AcUt.h"
#include "TRV_CRcBMView.h"
#include "TRV_DAVTransactionManager.h"
#include "trv_moduleglue.h"
#include "trv_objectopen.h"

HOST_RX_DEFINE_MEMBERS(TRV_CBarMark);
HOST_RX_DEFINE_RXINIT(TRV_CBarMark, AcDbEntity, 25, 76, 0, "TRV_B_CADSRC_BARMARK", "VEDEDERI_ROD");

TRV_CBarMark2ARX* TRV_CBarMark::ms_pProtExt = nullptr;

TRV_CBarMark::TRV_CBarMark() : TRV_CRcBase(this) {}

TRV_CBarMark::~TRV_CBarMark() = default;

const TRV_CRcBMView* TRV_CBarMark::getBMOrig() const {
  for (int i = 0; i < m_ViewIdList.length(); ++i) {
    const TRV_CRcBMView* view = getViewNr(i);
    if (view == nullptr) continue;
    const TRV_CViewObject::ViewType type = view->getViewType();
    if (type == TRV_CViewObject::kOrig_BM || type == TRV_CViewObject::kVE_BM) return view;
  }
  return nullptr;
}

int TRV_CBarMark::addViewDBX(TRV_CRcBMView* view) {
  TRV_DAVTransactionManager scope(database());
  TRV_CRcBase* self = trvGetObject<TRV_CRcBase>(scope, objectId(), AcDb::kForWrite, true);
  if (self == nullptr)
    trvAssertFailed("trvGetObject<TRV_CRcBase>(pTrans, objectId(), AcDb::kForWrite, Adesk::kTrue )",
                    __FILE__, __LINE__);
  TRV_CRcBMView* opened =
      trvGetObject<TRV_CRcBMView>(scope, view->objectId(), AcDb::kForWrite, true);
  if (opened == nullptr)
    trvAssertFailed(
        "trvGetObject<TRV_CRcBMView>(pTrans, pRcBMView->objectId(), AcDb::kForWrite, Adesk::kTrue )",
        __FILE__, __LINE__);
  assertWriteEnabled();
  view->assertWriteEnabled();
  view->setBarMarkId(objectId());
  m_ViewIdList.append(view->objectId());
  return m_ViewIdList.length();
}
