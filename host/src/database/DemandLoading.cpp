// Demand loading: the module of a class the host does not know is looked up in the
// demand-load entries its application wrote and loaded, before a proxy takes the record.
#include "AcDbProxyObject.h"
#include "AcRxClass.h"
#include "AcRxDictionary.h"
#include "AcRxDynamicLinker.h"
#include "AcadAppInfo.h"

AcRxClass* hostDemandLoadClass(const char* className, const char* appName) {
  if (className == nullptr || *className == '\0') return nullptr;
  if (auto* cls = AcRxClass::cast(acrxClassDictionary->at(className))) return cls;
  if (appName == nullptr || *appName == '\0') return nullptr;
  AcadAppInfo info;
  info.setAppName(appName);
  if (info.readFromRegistry() != AcadApp::eOk) return nullptr;
  const int reasons = info.loadReason();
  if (!(reasons & AcadApp::kOnProxyDetection) || (reasons & AcadApp::kLoadDisabled)) return nullptr;
  if (!acrxDynamicLinker->loadModule(info.moduleName(), false)) return nullptr;
  return AcRxClass::cast(acrxClassDictionary->at(className));
}
