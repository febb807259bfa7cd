#pragma once
// A row of laid meshes of a mesh field, in their order along the row.
#include <vector>

#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "trv_rein_api.h"

class TRV_CAcMeshField;
class TRV_CMesh;
class TRV_CMeshPlaced;
class TRV_CMeshStyle;

class TRV_REIN_API TRV_CMeshRow {
 public:
  // One new default sheet, which points to this row.
  explicit TRV_CMeshRow(TRV_CAcMeshField* field = nullptr);
  TRV_CMeshRow(const TRV_CMeshRow& other);
  TRV_CMeshRow& operator=(const TRV_CMeshRow& other);
  virtual ~TRV_CMeshRow();

  int getSize() const { return static_cast<int>(m_MeshPlacedArray.size()); }
  TRV_CMeshPlaced* operator[](int index) const { return m_MeshPlacedArray[index]; }

  const TRV_CAcMeshField* getMeshField() const { return m_pAcMeshField; }
  TRV_CAcMeshField* getMeshFieldNc() { return m_pAcMeshField; }
  void setMeshField(TRV_CAcMeshField* field) { m_pAcMeshField = field; }
  // The field's mesh type and mesh style.
  const TRV_CMesh& getMesh() const;
  TRV_CMesh& getMeshNc();
  const TRV_CMeshStyle* getMS() const;

  // The row's part of its field's record, read with the field's stored version.
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer, TRV_CAcMeshField* field, long& version);
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer, TRV_CAcMeshField* field, long& version);
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const;

 private:
  void copyPlacedArray(const TRV_CMeshRow& other);
  void deletePlacedArray();

  std::vector<TRV_CMeshPlaced*> m_MeshPlacedArray;
  TRV_CAcMeshField* m_pAcMeshField;
};
