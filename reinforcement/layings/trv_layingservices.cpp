// What the model objects ask of their laying children, installed for them when the module
// loads: the bar marks come before the layings and cannot include them.
#include "TRV_CCPRMFrame.h"
#include "TRV_CLayingBase.h"
#include "TRV_CRcSLView.h"
#include "trv_layinglinks.h"
#include "trv_modelservices.h"

namespace {

// The table is filled by the initializer of this constant, so loading the module is enough and no
// start-up call is needed; the 1 only gives the constant a value. No lambda here captures
// anything, so the entries depend on nothing but their arguments and module-wide state.
const int s_LayingServicesInstalled = [] {
  TRV_LayingServices services;
  // Null for an object of another class, and for null, so a caller can use the cast as its test
  // for a laying line.
  services.asLayingLine = [](AcDbObject* object) -> TRV_CRcSLView* { return dynamic_cast<TRV_CRcSLView*>(object); };
  services.asLaying = [](AcDbObject* object) -> TRV_CLayingBase* { return dynamic_cast<TRV_CLayingBase*>(object); };
  services.objectOf = [](TRV_CRcSLView& line) -> AcDbObject* { return &line; };
  services.objectIdOf = [](const TRV_CRcSLView& line) { return line.objectId(); };
  services.setParentIdDBX = [](TRV_CRcSLView& line, const AcDbObjectId& parent) { line.setParentIdDBX(parent); };
  services.getLayingType = [](const TRV_CRcSLView& line) { return line.getLayingType(); };
  services.getNrOfChildren = [](const TRV_CRcSLView& line) { return line.getNrOfChildren(); };
  services.isSpiralView = [](const TRV_CRcSLView& line) { return line.getViewType() == TRV_CViewObject::kSpiral; };
  services.kindOfBlock = [](const TRV_CRcSLView& line) { return line.kindOfBlock(); };
  // The return type is written out because the lambda would otherwise deduce CString and hand out
  // a temporary copy instead of a reference.
  services.getGroup = [](const TRV_CRcSLView& line) -> const CString& { return line.getGroup(); };
  services.getDrawTextBlock = [](const TRV_CRcSLView& line) { return line.getDrawTextBlock(); };
  services.getDrawNrOfBars = [](const TRV_CRcSLView& line) { return line.getDrawNrOfBars(); };
  services.getRealNumberOfBars = [](const TRV_CRcSLView& line, int withMultiplierArea, int withMultiplier) {
    return line.getRealNumberOfBars(withMultiplierArea, withMultiplier);
  };
  services.getMulti = [](const TRV_CRcSLView& line) { return line.getMulti(); };
  services.getRealMulti = [](const TRV_CRcSLView& line, const CString& group) { return line.getRealMulti(group); };
  services.getMultiplier = [](const TRV_CRcSLView& line) { return line.getMultiplier(); };
  services.getVE_CM = [](const TRV_CRcSLView& line, int* found, std::map<double, int>* counts) {
    return line.getVE_CM(found, counts);
  };
  services.getAllBV1SB = [](const TRV_CRcSLView& line, std::set<const TRV_CViewObject*>& result) {
    line.getAllBV1SB(result);
  };
  // Takes the laying base, so set-of-bars and single-bar views can be asked as well as laying
  // lines.
  services.barsInExtents = [](const TRV_CLayingBase& laying, std::vector<TRV_CViewObject*>& result,
                              const AcDbExtents& extents) { laying.barsInExtents(result, extents); };
  services.check = [](const TRV_CLayingBase& laying) { laying.check(); };
  services.auditLinks = &trvAuditLinks;
  // Looked up at the time of the call, since frames may come and go after the module has loaded.
  services.anyCPRMFrames = [] { return !TRV_CCPRMFrame::getAllCPRMFrames().empty(); };
  trvSetLayingServices(services);
  return 1;
}();

}  // namespace
