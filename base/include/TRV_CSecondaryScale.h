#pragma once
// A region whose contents are drawn at a scale of their own. Regions read from DWG into
// the working drawing enter its secondary-scale list, which the scale lookups search
// (trv_regionlookups.h).
#include "AcArray.h"
#include "AcDbObjectId.h"
#include "TRV_CRegion.h"
#include "trv_base_api.h"

class TRV_BASE_API TRV_CSecondaryScale : public TRV_CRegion {
 public:
  HOST_RX_DECLARE_MEMBERS(TRV_CSecondaryScale);

  // The class's pseudo-constructor: a region's defaults, scale factor 0.
  TRV_CSecondaryScale();
  // Each labels itself with the scale in "%6.2f".
  TRV_CSecondaryScale(AcGePoint2d p1, AcGePoint2d p2, double scale, int inUcs);
  TRV_CSecondaryScale(const AcGePoint2dArray& points, double scale, int inUcs);
  // Takes the outline over from a lightweight polyline and erases it.
  TRV_CSecondaryScale(AcDbObjectId polylineId, double scale);
  TRV_CSecondaryScale(const TRV_CSecondaryScale& other);
  TRV_CSecondaryScale& operator=(const TRV_CSecondaryScale& other);
  ~TRV_CSecondaryScale() override;

  // In the unit of the setup object's drawing scale.
  double getScaleFactor() const;

  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
  void list() const override;
  // The outline when the document keeps proxy graphics and the save type is 2.
  void saveAs(AcGiWorldDraw* wd, AcDb::SaveType saveType) override;

  static constexpr Adesk::UInt16 kCurrentVersion = 1;

 private:
  void setDefault();
  void setScale(double scale);

  double m_ScaleFactor = 0.0;
};

// The working drawing's list of scale carriers: secondary scales read from DWG, and
// whatever else a caller adds (viewports, block references tagged "TRVI_NM").
TRV_BASE_API AcArray<AcDbObjectId>& get_SecScaleList();
