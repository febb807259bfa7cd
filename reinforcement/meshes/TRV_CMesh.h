#pragma once
// A mesh type: a catalogue mesh, a list mesh or a drawing mesh.
#include <cstdint>

#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "CString.h"
#include "TRV_CBinBlock.h"
#include "TRV_CNBEnums.h"
#include "trv_rein_api.h"

class TRV_CBarMark;
class TRV_COStream;

class TRV_REIN_API TRV_CMesh {
 public:
  // Every pointer may be null. With the companion application installed, it fills the
  // type, the material and the catalogue values from the first four arguments.
  explicit TRV_CMesh(const CString* type = nullptr, const CString* material = nullptr,
                     const double* maxLength = nullptr, const double* maxWidth = nullptr,
                     const int* onlyAsFullMesh = nullptr,
                     const TRV_CNBEnums::KindOfMesh* kind = nullptr);
  // Copies never call the companion; the reserved byte goes with assignment only.
  TRV_CMesh(const TRV_CMesh& other);
  TRV_CMesh& operator=(const TRV_CMesh& other);
  virtual ~TRV_CMesh();

  // The name: catalogue name of a standard mesh, name of a list or drawing mesh.
  const CString& getType() const { return m_Type; }
  void setType(const CString& type) { m_Type = type; }
  const CString& getMaterial() const { return m_Material; }
  void setMaterial(const CString& material) { m_Material = material; }
  TRV_CNBEnums::KindOfMesh kindOfMesh() const { return m_KindOfMesh; }
  double getMaxLength() const { return m_MaxLength; }
  double getMaxWidth() const { return m_MaxWidth; }
  int onlyAsFullMesh() const { return m_OnlyAsFullMesh; }
  // The catalogue values in bar direction 0 (longitudinal) or 1 (transverse).
  double getAs(int direction) const { return m_As[direction]; }
  double getLapLength(int direction) const { return m_LapLength[direction]; }
  double getDiameter(int direction) const { return m_Diameter[direction]; }
  // For the companion application, which fills the catalogue values.
  void setAs(int direction, double as) { m_As[direction] = as; }
  void setLapLength(int direction, double lap) { m_LapLength[direction] = lap; }
  // The type name without the stirrup ending of the mark ("-B" for a long stirrup mesh, else
  // "-BT"); unchanged for no mark or a mark that is no stirrup mesh.
  CString getTypeNaked(const TRV_CBarMark* mark) const;

  // Filed inside the record of the mesh field or the laid mesh, read with its version.
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const;
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer, int version);
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer, int version);
  // Raises the assertion box per broken invariant; the invariants describe a filled type.
  void check() const;

 private:
  struct Record;

  CString m_Type;
  double m_MaxLength;
  double m_MaxWidth;
  // The catalogue values, in the order of a steel-list mesh type; the companion fills them.
  double m_Weight;
  double m_As[2];
  double m_LapLength[2];
  int m_OnlyAsFullMesh = 0;
  TRV_CNBEnums::KindOfMesh m_KindOfMesh = TRV_CNBEnums::kStandardMesh;
  Adesk::Int16 m_CatalogueShort = 0;
  double m_Diameter[2];
  int m_CatalogueFlag = 0;
  double m_Spacing[2];
  Adesk::Int16 m_EdgeBars[2] = {0, 0};
  double m_EdgeBarDiameter;
  double m_EdgeBarSpacing[2];
  CString m_Material;
  std::int32_t m_Reserved = 0;
  TRV_CBinBlock<1> m_ReservedBlock{reinterpret_cast<char*>(&m_Reserved)};
};

// Name, sizes, cross-sections, laps, material and the whole-sheet rule, one per line; the
// caller ends the last line.
TRV_REIN_API TRV_COStream& operator<<(TRV_COStream& stream, const TRV_CMesh& mesh);
