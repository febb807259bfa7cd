#include "TRV_CMeshRow.h"

Acad::ErrorStatus TRV_CMeshRow::dwgInFields(AcDbDwgFiler* filer, TRV_CAcMeshField* field,
                                            long& /*version*/) {
  m_pAcMeshField = field;
  return filer->filerStatus();
}

Acad::ErrorStatus TRV_CMeshRow::dwgOutFields(AcDbDwgFiler* filer) const {
  return filer->filerStatus();
}

Acad::ErrorStatus TRV_CMeshRow::dxfInFields(AcDbDxfFiler* filer, TRV_CAcMeshField* field,
                                            long& /*version*/) {
  m_pAcMeshField = field;
  return filer->filerStatus();
}

Acad::ErrorStatus TRV_CMeshRow::dxfOutFields(AcDbDxfFiler* filer) const {
  return filer->filerStatus();
}
