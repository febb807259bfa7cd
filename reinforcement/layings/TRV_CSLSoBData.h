#pragma once
// The label data of a laying line or set-of-bars view in one viewport, filed as an entry of
// the owner's per-viewport map with the owner's version.
#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "trv_rein_api.h"

struct TRV_REIN_API TRV_CSLSoBData {
  double getAngle4Block() const { return m_Angle4Block; }
  void setAngle4Block(double angle) { m_Angle4Block = angle; }

  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const;
  // DWG angles are brought into [0, 2 pi); DXF angles are taken as read.
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer, long version);
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer, long version);

  void check() const;

  // The rotation of the laying's label block, added to the view's angle.
  double m_Angle4Block = 0.0;

 private:
  struct Record;
};
