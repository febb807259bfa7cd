#pragma once
// The older set of bars: one stretch of a legacy set list, read only to be converted into its
// set-of-bars view (TRV_CRcSoBView).
#include "TRV_CBinBlock.h"
#include "TRV_CLegacyBar.h"
#include "trv_rein_api.h"

class TRV_REIN_API TRV_CSetOfBars : public TRV_CLegacyBar {
 public:
  HOST_RX_DECLARE_MEMBERS(TRV_CSetOfBars);
  static constexpr const char* kSource = "SETOFBAR";

  TRV_CSetOfBars() = default;
  ~TRV_CSetOfBars() override;

  // Both readers convert the object and erase it.
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;

  // Hands the length and spacing to the own view, makes the set list's view its parent and
  // the single bars' views (or null ids, for a view that shows no single bars) its children,
  // and erases the object.
  void connect2Format15_2(double length, double maxDistOfBars);

 private:
  struct Record;

  char m_Chunk[8] = {};
  TRV_CBinBlock<8> m_ChunkBlock{m_Chunk};
};
