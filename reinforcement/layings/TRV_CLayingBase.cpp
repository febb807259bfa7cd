#include "TRV_CLayingBase.h"

TRV_CLayingBase::~TRV_CLayingBase() = default;

double TRV_CLayingBase::getRealNumberOfBars(int /*a*/, int /*b*/) const { return 0.0; }

void TRV_CLayingBase::getAllBV1SB(std::set<const TRV_CViewObject*>& /*result*/) const {}

void TRV_CLayingBase::barsInExtents(std::vector<TRV_CViewObject*>& /*result*/,
                                    const AcDbExtents& /*extents*/) const {}

void TRV_CLayingBase::check() const {}
