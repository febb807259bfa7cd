#pragma once
// The common base of the bar views and laying views: a polyline with its kind of view.
#include <cstdint>

#include "AcDbPolyline.h"
#include "AcGePoint3d.h"
#include "TRV_CNBEnums.h"
#include "trv_rein_api.h"

class TRV_CViewObject2ARX;

class TRV_REIN_API TRV_CViewObject : public AcDbPolyline {
 public:
  // Filed as a 32-bit value.
  enum ViewType : std::int32_t {
    kOrig_BM = 0,
    kFormwork_BM = 1,
    kCopy_BM = 2,
    kVE_BM = 3,
    kOrig_SL = 4,
    kOrig_SoB = 6,
    kOrig_SB = 8,
    kSpiral = 10,
    kUndefined = 11,
  };

  explicit TRV_CViewObject(ViewType viewType = kUndefined);
  ~TRV_CViewObject() override;

  // The companion application's bar-view interface; null while it is not loaded. Only the
  // companion application sets it; the module never owns it.
  static TRV_CViewObject2ARX* getProtExt() { return ms_pProtExt; }
  static void setProtExt(TRV_CViewObject2ARX* protExt) { ms_pProtExt = protExt; }

  ViewType getViewType() const { return m_ViewType; }
  const AcGePoint3d& getPtInsert() const { return m_InsertPt; }
  double getAngle() const { return m_Angle; }
  TRV_CNBEnums::KindOfBlock kindOfBlock() const { return m_KindOfBlock; }
  void setKindOfBlock(TRV_CNBEnums::KindOfBlock kind) { m_KindOfBlock = kind; }

 protected:
  ViewType m_ViewType;
  AcGePoint3d m_InsertPt;
  double m_Angle = 0.0;
  TRV_CNBEnums::KindOfBlock m_KindOfBlock = TRV_CNBEnums::kNoBlock;

 private:
  static TRV_CViewObject2ARX* ms_pProtExt;
};
