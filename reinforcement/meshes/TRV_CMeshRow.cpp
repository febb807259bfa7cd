#include "TRV_CMeshRow.h"

#include "TRV_CAcMeshField.h"
#include "TRV_CMeshPlaced.h"

TRV_CMeshRow::TRV_CMeshRow(TRV_CAcMeshField* field)
    : m_MeshPlacedArray{new TRV_CMeshPlaced()}, m_pAcMeshField(field) {
  m_MeshPlacedArray.front()->setMeshRow(this);
}

TRV_CMeshRow::TRV_CMeshRow(const TRV_CMeshRow& other) : m_pAcMeshField(other.m_pAcMeshField) {
  copyPlacedArray(other);
}

TRV_CMeshRow& TRV_CMeshRow::operator=(const TRV_CMeshRow& other) {
  if (this == &other) return *this;
  deletePlacedArray();
  m_pAcMeshField = other.m_pAcMeshField;
  copyPlacedArray(other);
  return *this;
}

TRV_CMeshRow::~TRV_CMeshRow() { deletePlacedArray(); }

const TRV_CMesh& TRV_CMeshRow::getMesh() const { return m_pAcMeshField->getMesh(); }

TRV_CMesh& TRV_CMeshRow::getMeshNc() { return m_pAcMeshField->getMeshNc(); }

const TRV_CMeshStyle* TRV_CMeshRow::getMS() const {
  return m_pAcMeshField != nullptr ? m_pAcMeshField->getMeshStyle() : nullptr;
}

// The copies belong to this row.
void TRV_CMeshRow::copyPlacedArray(const TRV_CMeshRow& other) {
  m_MeshPlacedArray.reserve(other.m_MeshPlacedArray.size());
  for (const TRV_CMeshPlaced* placed : other.m_MeshPlacedArray) {
    auto* copy = new TRV_CMeshPlaced(*placed);
    copy->setMeshRow(this);
    m_MeshPlacedArray.push_back(copy);
  }
}

void TRV_CMeshRow::deletePlacedArray() {
  for (TRV_CMeshPlaced* placed : m_MeshPlacedArray) delete placed;
  m_MeshPlacedArray.clear();
}
