#pragma once
// The label data of a laid mesh or a mesh row in one viewport, filed as an entry of the
// owner's per-viewport map with the owner's version.
#include <cfloat>

#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "TRV_CNBEnums.h"
#include "trv_rein_api.h"

struct TRV_REIN_API TRV_CMeshRwPlData {
  TRV_CNBEnums::MBView getMBView() const { return m_MBView; }
  void setMBView(TRV_CNBEnums::MBView view) { m_MBView = view; }
  double getLocationMB() const { return m_LocationMB; }
  void setLocationMB(double location) { m_LocationMB = location; }
  double getLocationDist() const { return m_LocationDist; }
  void setLocationDist(double distance) { m_LocationDist = distance; }
  double getLocationAngle() const { return m_LocationAngle; }
  void setLocationAngle(double angle) { m_LocationAngle = angle; }
  double getDistLabel() const { return m_DistLabel; }
  double& getDistLabelNc() const { return m_DistLabel; }
  // Completed while drawing, on a const object.
  void setDistLabel(double distance) const { m_DistLabel = distance; }

  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const;
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer, long version);
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer, long version);

  void check() const;

  TRV_CNBEnums::MBView m_MBView = TRV_CNBEnums::kUndefined;
  double m_LocationMB = 0.5;
  double m_LocationDist = 0.0;
  double m_LocationAngle = 0.0;
  mutable double m_DistLabel = -FLT_MAX;

 private:
  struct Record;
};
