#pragma once
// The older single bar of a legacy set of bars, read only to be converted into its single-bar
// view (TRV_CRcSBView).
#include "AdeskTypes.h"
#include "TRV_CBinBlock.h"
#include "TRV_CLegacyBar.h"
#include "trv_rein_api.h"

class TRV_REIN_API TRV_CSingleBar : public TRV_CLegacyBar {
 public:
  HOST_RX_DECLARE_MEMBERS(TRV_CSingleBar);
  static constexpr const char* kSource = "SINGLBAR";

  TRV_CSingleBar() = default;
  ~TRV_CSingleBar() override;

  // Both readers convert the object and erase it.
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;

  // Hands the bundle count to the own view and makes the set of bars' view its parent; with
  // the companion, a view under a set of bars that shows no single bars is erased. Then the
  // object is erased.
  void connect2Format15_2(Adesk::Int16 barsPerBundle);

 private:
  struct Record;

  char m_Chunk = 0;
  TRV_CBinBlock<1> m_ChunkBlock{&m_Chunk};
};
