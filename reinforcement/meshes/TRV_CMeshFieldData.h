#pragma once
// The label distances of a mesh field in one viewport, filed as an entry of the field's
// per-viewport map (two doubles; no version of their own).
#include <cfloat>

#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "trv_rein_api.h"

struct TRV_REIN_API TRV_CMeshFieldData {
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const;
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer, long version);
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer, long version);

  void check() const;

  // Unset until the field is drawn.
  double m_DistLabelMem[2] = {-FLT_MAX, -FLT_MAX};

 private:
  struct Record;
};
