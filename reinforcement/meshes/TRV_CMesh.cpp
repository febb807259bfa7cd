#include "TRV_CMesh.h"

#include <cfloat>

#include "TRV_CAcMeshField.h"
#include "TRV_CMeshField2ARX.h"

TRV_CMesh::TRV_CMesh(const CString* type, const CString* material, const double* maxLength,
                     const double* maxWidth, const int* onlyAsFullMesh,
                     const TRV_CNBEnums::KindOfMesh* kind)
    : m_MaxLength(maxLength != nullptr ? *maxLength : -FLT_MAX),
      m_MaxWidth(maxWidth != nullptr ? *maxWidth : -FLT_MAX) {
  if (onlyAsFullMesh != nullptr) m_OnlyAsFullMesh = *onlyAsFullMesh;
  if (kind != nullptr) m_KindOfMesh = *kind;
  if (TRV_CMeshField2ARX* protExt = TRV_CAcMeshField::getProtExt())
    protExt->initMesh(this, type, material, maxLength, maxWidth);
}

TRV_CMesh::~TRV_CMesh() = default;
