/*
 * Default answers for a region: the erasing flag is ignored, so a request is refused either way.
 */
#include "TRV_CVRegion_PE_Impl.h"

TRV_CVRegion_PE_Impl::TRV_CVRegion_PE_Impl() = default;
TRV_CVRegion_PE_Impl::~TRV_CVRegion_PE_Impl() = default;

Acad::ErrorStatus TRV_CVRegion_PE_Impl::subErase(TRV_CVRegion*, int) { return Acad::eCannotBeErasedByCaller; }
void TRV_CVRegion_PE_Impl::list(const TRV_CVRegion*) const {}
