#pragma once
// The placement of one dimension of a drawing mesh: its distance from the mesh edge, the shift
// of its text, and which bar set it measures. Filed inside the mesh field's record.
#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "AcGeVector3d.h"
#include "trv_rein_api.h"

struct TRV_REIN_API TRV_CPosZMDim {
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const;
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer, long version);
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer, long version);

  double m_Dist = 0.2;
  AcGeVector3d m_TextShift;
  // Bar set k for a diameter dimension, k + 2 for a spacing; set each time it is drawn.
  Adesk::Int32 m_Direction = 0;
};
