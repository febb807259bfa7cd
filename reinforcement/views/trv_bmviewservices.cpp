// What the model objects ask of their bar-mark views, installed for them when the module
// loads: the bar marks come before the views and cannot include them.
#include "TRV_CRcBMView.h"
#include "TRV_CRcBending.h"
#include "trv_modelservices.h"

namespace {

const int s_ViewServicesInstalled = [] {
  TRV_BMViewServices services;
  services.asBMView = [](AcDbObject* object) -> TRV_CRcBMView* { return dynamic_cast<TRV_CRcBMView*>(object); };
  services.isVEView = [](const TRV_CRcBMView& view) { return view.getViewType() == TRV_CViewObject::kVE_BM; };
  services.check = [](const TRV_CRcBMView& view) { view.check(); };
  services.getBarMark = [](const TRV_CRcBMView& view) { return view.getBarMark(); };
  services.getNmCorrect = [](const TRV_CRcBMView& view) { return view.getNmCorrect(); };
  services.getRcStyle = [](const TRV_CRcBMView& view) { return view.getRcStyle(); };
  services.getAdditionBendSym = [](const TRV_CRcBMView& view) { return view.getAdditionBendSym(); };
  services.getBendingFactor = [](const TRV_CRcBending& label) { return label.getFactor(); };
  trvSetBMViewServices(services);
  return 1;
}();

}  // namespace
