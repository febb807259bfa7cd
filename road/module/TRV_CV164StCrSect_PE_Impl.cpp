/*
 * Defines construction and destruction alone; the operations are inherited from TRV_CRightClickRx.
 */
#include "TRV_CV164StCrSect_PE_Impl.h"

TRV_CV164StCrSect_PE_Impl::TRV_CV164StCrSect_PE_Impl() = default;
TRV_CV164StCrSect_PE_Impl::~TRV_CV164StCrSect_PE_Impl() = default;

