#pragma once
// A mesh type: a catalogue mesh, a list mesh or a drawing mesh.
#include "CString.h"
#include "TRV_CNBEnums.h"
#include "trv_rein_api.h"

class TRV_REIN_API TRV_CMesh {
 public:
  // Every pointer may be null. With the companion application installed, it fills the
  // type, the material and the catalogue values from the first four arguments.
  explicit TRV_CMesh(const CString* type = nullptr, const CString* material = nullptr,
                     const double* maxLength = nullptr, const double* maxWidth = nullptr,
                     const int* onlyAsFullMesh = nullptr,
                     const TRV_CNBEnums::KindOfMesh* kind = nullptr);
  virtual ~TRV_CMesh();

  // The name: catalogue name of a standard mesh, name of a list or drawing mesh.
  const CString& getType() const { return m_Type; }
  void setType(const CString& type) { m_Type = type; }
  const CString& getMaterial() const { return m_Material; }
  void setMaterial(const CString& material) { m_Material = material; }
  TRV_CNBEnums::KindOfMesh kindOfMesh() const { return m_KindOfMesh; }

 private:
  CString m_Type;
  CString m_Material;
  double m_MaxLength;
  double m_MaxWidth;
  int m_OnlyAsFullMesh = 0;
  TRV_CNBEnums::KindOfMesh m_KindOfMesh = TRV_CNBEnums::kStandardMesh;
};
