#pragma once
// A region whose contents count several times. Areas read from DWG into the working
// drawing enter its multiplier list, which PvmuChkEnt searches (trv_regionlookups.h).
#include "AcArray.h"
#include "AcDbObjectId.h"
#include "TRV_CRegion.h"
#include "trv_base_api.h"

class TRV_BASE_API TRV_CMultiplArea : public TRV_CRegion {
 public:
  HOST_RX_DECLARE_MEMBERS(TRV_CMultiplArea);

  // The class's pseudo-constructor: a region's defaults, multiplier 0.
  TRV_CMultiplArea();
  // Each labels itself with the multiplier in "%d X".
  TRV_CMultiplArea(AcGePoint2d p1, AcGePoint2d p2, int multiplier, int inUcs);
  TRV_CMultiplArea(const AcGePoint2dArray& points, int multiplier, int inUcs);
  // Takes the outline over from a lightweight polyline and erases it.
  TRV_CMultiplArea(AcDbObjectId polylineId, int multiplier);
  TRV_CMultiplArea(const TRV_CMultiplArea& other);
  TRV_CMultiplArea& operator=(const TRV_CMultiplArea& other);
  ~TRV_CMultiplArea() override;

  Adesk::UInt16 getMultiplier() const;
  // Keeps the low 16 bits; the label stays as it is.
  void setMultiplier(int multiplier);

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
  void setLabel();

  Adesk::UInt16 m_Multiplier = 0;
};

// The working drawing's list of multiplier areas.
TRV_BASE_API AcArray<AcDbObjectId>& get_MultiplList();
