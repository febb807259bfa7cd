#include "TRV_CMeshPlaced.h"

#include "TRV_CAcMeshField.h"
#include "TRV_CMesh.h"
#include "TRV_CMeshRow.h"

TRV_CMeshPlaced::TRV_CMeshPlaced() = default;

TRV_CMeshPlaced::TRV_CMeshPlaced(const TRV_CMeshPlaced& other)
    : TRV_CMeshBarBase(other),
      m_LabelSubLabel(other.m_LabelSubLabel),
      m_pMesh(other.m_pMesh != nullptr ? new TRV_CMesh(*other.m_pMesh) : nullptr),
      m_pMeshRow(other.m_pMeshRow) {}

TRV_CMeshPlaced& TRV_CMeshPlaced::operator=(const TRV_CMeshPlaced& other) {
  if (this == &other) return *this;
  m_LabelSubLabel = other.m_LabelSubLabel;
  setOwnMesh(other.m_pMesh != nullptr ? new TRV_CMesh(*other.m_pMesh) : nullptr);
  m_pMeshRow = other.m_pMeshRow;
  return *this;
}

TRV_CMeshPlaced::~TRV_CMeshPlaced() { delete m_pMesh; }

const TRV_CAcMeshField* TRV_CMeshPlaced::getMeshField() const {
  return m_pMeshRow != nullptr ? m_pMeshRow->getMeshField() : nullptr;
}

TRV_CAcMeshField* TRV_CMeshPlaced::getMeshFieldNc() {
  return m_pMeshRow != nullptr ? m_pMeshRow->getMeshFieldNc() : nullptr;
}

const TRV_CMesh* TRV_CMeshPlaced::getMesh() const {
  if (m_pMesh != nullptr) return m_pMesh;
  const TRV_CAcMeshField* field = getMeshField();
  return field != nullptr ? &field->getMesh() : nullptr;
}

TRV_CMesh* TRV_CMeshPlaced::getMeshNc() {
  if (m_pMesh != nullptr) return m_pMesh;
  TRV_CAcMeshField* field = getMeshFieldNc();
  return field != nullptr ? &field->getMeshNc() : nullptr;
}

void TRV_CMeshPlaced::setOwnMesh(TRV_CMesh* mesh) {
  if (mesh == m_pMesh) return;
  delete m_pMesh;
  m_pMesh = mesh;
}

const TRV_CMeshStyle* TRV_CMeshPlaced::getMS() const {
  return m_pMeshRow != nullptr ? m_pMeshRow->getMS() : nullptr;
}
