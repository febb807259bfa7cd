/*
 * Default answers for a cross section: an erase request is refused whatever its arguments, and
 * listing prints nothing.
 */
#include "TRV_CV164CrSect_PE_Impl.h"

TRV_CV164CrSect_PE_Impl::TRV_CV164CrSect_PE_Impl() = default;
TRV_CV164CrSect_PE_Impl::~TRV_CV164CrSect_PE_Impl() = default;

Acad::ErrorStatus TRV_CV164CrSect_PE_Impl::subErase(TRV_CV164CrSect*, int) { return Acad::eCannotBeErasedByCaller; }
void TRV_CV164CrSect_PE_Impl::list(const TRV_CV164CrSect*) const {}
