#pragma once
// A custom arrangement of a drawing style: a flag and five vectors. The styles keep lists
// of them and file them inside their records with their own record version.
#include "AcGeVector3d.h"
#include "AcadStatus.h"
#include "AdeskTypes.h"

class AcDbDwgFiler;
class AcDbDxfFiler;

struct TRV_CCustomArrangement {
  static constexpr int kVectorCount = 5;

  TRV_CCustomArrangement() = default;
  TRV_CCustomArrangement(const TRV_CCustomArrangement&) = default;
  TRV_CCustomArrangement& operator=(const TRV_CCustomArrangement&) = default;
  ~TRV_CCustomArrangement() = default;

  // Records below version 400 carry vectors 0 to 3 only; vector 4 then keeps its value.
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer, long version);
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer, long version);
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const;

  Adesk::Int32 m_CustomArranged = 0;  // used as a Boolean
  AcGeVector3d m_Vectors[kVectorCount];

 private:
  struct Record;
};
