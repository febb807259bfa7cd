/*
 * Answers a request for the database with the host's current working database, looked up anew on
 * each call.
 */
#include "TRV_CGiContext.h"

#include "AcDbHostApplicationServices.h"
#include "AcRxClass.h"

HOST_RX_DEFINE_MEMBERS(TRV_CGiContext);
HOST_RX_DEFINE_RXINIT_NAME_ONLY(TRV_CGiContext, AcGiContext)

TRV_CGiContext::~TRV_CGiContext() = default;

AcDbDatabase* TRV_CGiContext::database() const { return acdbHostApplicationServices()->workingDatabase(); }
