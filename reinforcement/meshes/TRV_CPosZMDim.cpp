#include "TRV_CPosZMDim.h"

Acad::ErrorStatus TRV_CPosZMDim::dwgOutFields(AcDbDwgFiler* filer) const {
  return filer->filerStatus();
}

Acad::ErrorStatus TRV_CPosZMDim::dwgInFields(AcDbDwgFiler* filer, long /*version*/) {
  return filer->filerStatus();
}

Acad::ErrorStatus TRV_CPosZMDim::dxfOutFields(AcDbDxfFiler* filer) const {
  return filer->filerStatus();
}

Acad::ErrorStatus TRV_CPosZMDim::dxfInFields(AcDbDxfFiler* filer, long /*version*/) {
  return filer->filerStatus();
}
