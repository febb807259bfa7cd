/*
 * Registers services by name, so that a repeated call with one name returns the service already in
 * the dictionary instead of making another.
 */
#include "AcRxService.h"

#include "AcRxClass.h"
#include "AcRxDictionary.h"

HOST_RX_DEFINE_MEMBERS(AcRxService)

AcRxService* acrxRegisterService(const char* serviceName) {
  if (serviceName == nullptr) return nullptr;
  AcRxDictionary* services = acrxServiceDictionary;
  if (auto* existing = AcRxService::cast(services->at(serviceName))) return existing;
  auto* service = new AcRxService();
  services->atPut(serviceName, service);
  return service;
}
