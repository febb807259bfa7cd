#include "TRV_CRcBMView.h"

#include "TRV_CMeshStyle.h"
#include "TRV_DAVTransactionManager.h"
#include "trv_objectopen.h"

HOST_RX_DEFINE_MEMBERS(TRV_CRcBMView);
HOST_RX_DEFINE_RXINIT(TRV_CRcBMView, AcDbPolyline, 25, 76, 0, "TRV_B_CADSRC_BARMARK_VIEW",
                      "VEDEDERI_ROD");

TRV_CRcBMView::TRV_CRcBMView(ViewType viewType) : TRV_CViewObject(viewType) {}

TRV_CRcBMView::~TRV_CRcBMView() = default;

const TRV_CMeshStyle* TRV_CRcBMView::getMeshStyle() const {
  if (m_StyleId.isNull()) return nullptr;
  TRV_DAVTransactionManager scope(database());
  return trvGetObject<TRV_CMeshStyle>(scope, m_StyleId, AcDb::kForRead, false, 1);
}
