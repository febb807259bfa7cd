/*
 * Default grip answers of the interface to which TRV_CRegion passes its grip calls: both methods
 * return eNotApplicable, leave their arguments alone, and the region hands that status on to its
 * caller.
 */
#include "TRV_CRegion2ARX.h"

TRV_CRegion2ARX::TRV_CRegion2ARX() = default;
TRV_CRegion2ARX::~TRV_CRegion2ARX() = default;
Acad::ErrorStatus TRV_CRegion2ARX::getGripPoints(const AcDbEntity*, AcDbGripDataPtrArray&, double,
                                                 int, const AcGeVector3d&, int) {
  return Acad::eNotApplicable;
}
Acad::ErrorStatus TRV_CRegion2ARX::moveGripPointsAt(AcDbEntity*, const AcDbIntArray&,
                                                    const AcGeVector3d&, int,
                                                    const AcDbVoidPtrArray&) {
  return Acad::eNotApplicable;
}
