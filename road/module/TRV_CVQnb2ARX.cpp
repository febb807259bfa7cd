/*
 * Neutral answers for cross-slope bands: listing prints nothing, the erase notice succeeds.
 */
#include "TRV_CVQnb2ARX.h"

TRV_CVQnb2ARX::TRV_CVQnb2ARX() = default;
TRV_CVQnb2ARX::~TRV_CVQnb2ARX() = default;

void TRV_CVQnb2ARX::list(const TRV_CVQnb*) const {}
Acad::ErrorStatus TRV_CVQnb2ARX::notifySubErase(TRV_CVQnb*, int) { return Acad::eOk; }
