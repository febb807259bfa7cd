#include "TRV_CV164CrSect_PE_Impl.h"

TRV_CV164CrSect_PE_Impl::TRV_CV164CrSect_PE_Impl() = default;
TRV_CV164CrSect_PE_Impl::~TRV_CV164CrSect_PE_Impl() = default;

Acad::ErrorStatus TRV_CV164CrSect_PE_Impl::subErase(AcDbEntity*, int) { return Acad::eCannotBeErasedByCaller; }
void TRV_CV164CrSect_PE_Impl::list(const AcDbEntity*) const {}
