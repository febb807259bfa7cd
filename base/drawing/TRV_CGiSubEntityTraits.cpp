/*
 * Supplies the runtime class definitions and the destructor of the traits class.
 */
#include "TRV_CGiSubEntityTraits.h"

#include "AcRxClass.h"

HOST_RX_DEFINE_MEMBERS(TRV_CGiSubEntityTraits);
HOST_RX_DEFINE_RXINIT_NAME_ONLY(TRV_CGiSubEntityTraits, AcGiSubEntityTraits)

TRV_CGiSubEntityTraits::~TRV_CGiSubEntityTraits() = default;
