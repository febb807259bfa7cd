#include "TRV_CRcSLView.h"

#include "AcDbHostApplicationServices.h"
#include "TRV_CRcStyle.h"
#include "trv_objectopen.h"
#include "trv_moduleglue.h"

TRV_CDocData<std::set<TRV_CRcSLView*>> TRV_CRcSLView::ms_ConvertS2ToS1 TRV_INIT_RC_GLOBAL(42);

// The queue (of the view's drawing, or the working one) must never keep a destroyed view.
TRV_CRcSLView::~TRV_CRcSLView() {
  ms_ConvertS2ToS1.get(database()).erase(this);
}

const TRV_CRcStyle* TRV_CRcSLView::getRcStyle() const {
  if (m_RcStyleId.isNull()) return nullptr;
  TRV_DAVTransactionManager scope(database());
  return trvGetObject<TRV_CRcStyle>(scope, m_RcStyleId, AcDb::kForRead, true, 1);
}

void TRV_CRcSLView::setRcStyleId(const AcDbObjectId& id) {
  AcDbDatabase* working = acdbHostApplicationServices()->workingDatabase();
  if (id != m_RcStyleId && database() != nullptr && database() == working) {
    assertWriteEnabled();
    recordGraphicsModified();
  }
  m_RcStyleId = id;
}

const std::set<TRV_CRcSLView*>& TRV_CRcSLView::getConvertS2ToS1() {
  return ms_ConvertS2ToS1.get();
}

void TRV_CRcSLView::clearConvertS2ToS1() { ms_ConvertS2ToS1.get().clear(); }

void TRV_CRcSLView::addConvertS2ToS1(TRV_CRcSLView* view) {
  ms_ConvertS2ToS1.get(view->database()).insert(view);
}
