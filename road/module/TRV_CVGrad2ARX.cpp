/*
 * Neutral answers for gradients: the requests and notices leave their arguments untouched, so a
 * derived class need override only what it handles.
 */
#include "TRV_CVGrad2ARX.h"

TRV_CVGrad2ARX::TRV_CVGrad2ARX() = default;
TRV_CVGrad2ARX::~TRV_CVGrad2ARX() = default;

// Success with the arrays as passed means no grips.
Acad::ErrorStatus TRV_CVGrad2ARX::getGripPoints(const TRV_CVGrad*, AcGePoint3dArray&, AcDbIntArray&,
                                               AcDbIntArray&) const {
  return Acad::eOk;
}
// The offset is dropped, yet the caller sees success.
Acad::ErrorStatus TRV_CVGrad2ARX::moveGripPointsAt(TRV_CVGrad*, const AcDbIntArray&,
                                                  const AcGeVector3d&) const {
  return Acad::eOk;
}
void TRV_CVGrad2ARX::list(const TRV_CVGrad*) const {}
void TRV_CVGrad2ARX::notifyDeepClone() {}
Acad::ErrorStatus TRV_CVGrad2ARX::notifySubErase(TRV_CVGrad*, int) { return Acad::eOk; }
void TRV_CVGrad2ARX::notifyWorldDraw(TRV_CVGrad*) {}
