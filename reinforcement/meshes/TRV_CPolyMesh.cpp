#include "TRV_CPolyMesh.h"

#include "AcDbPolyline.h"

TRV_CPolyMesh::TRV_CPolyMesh() = default;

TRV_CPolyMesh::~TRV_CPolyMesh() { deleteHoles(); }

void TRV_CPolyMesh::deleteHoles() {
  for (AcDbPolyline* hole : m_vecOfHoles) delete hole;
  m_vecOfHoles.clear();
}

void TRV_CPolyMesh::check() const {}

Acad::ErrorStatus TRV_CPolyMesh::dwgInFields(AcDbDwgFiler* filer, int /*version*/) {
  return filer->filerStatus();
}

Acad::ErrorStatus TRV_CPolyMesh::dwgOutFields(AcDbDwgFiler* filer) const {
  return filer->filerStatus();
}

Acad::ErrorStatus TRV_CPolyMesh::dxfInFields(AcDbDxfFiler* filer, int /*version*/) {
  return filer->filerStatus();
}

Acad::ErrorStatus TRV_CPolyMesh::dxfOutFields(AcDbDxfFiler* filer) const {
  return filer->filerStatus();
}
