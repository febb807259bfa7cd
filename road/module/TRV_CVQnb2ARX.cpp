#include "TRV_CVQnb2ARX.h"

TRV_CVQnb2ARX::TRV_CVQnb2ARX() = default;
TRV_CVQnb2ARX::~TRV_CVQnb2ARX() = default;

void TRV_CVQnb2ARX::list(const AcDbEntity*) const {}
Acad::ErrorStatus TRV_CVQnb2ARX::notifySubErase(AcDbEntity*, int) { return Acad::eOk; }
