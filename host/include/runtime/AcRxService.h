#pragma once
#include "AcRxObject.h"

// A named service object in the "ServiceDictionary".
class HOST_API AcRxService : public AcRxObject {
 public:
  HOST_RX_DECLARE_MEMBERS(AcRxService);
  AcRxService() = default;
};

// Puts a new service object under the name into the "ServiceDictionary" and answers it;
// when the name is already there, answers the object that holds it.
HOST_API AcRxService* acrxRegisterService(const char* serviceName);
