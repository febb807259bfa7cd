#pragma once
// The older set list: the laying of a bar mark, read only to be converted into its set-list
// view (TRV_CRcSLView). The records are in TRV_CSetList.cpp, the conversion with the layings
// (reinforcement/layings/TRV_CLegacyBar_convert.cpp).
#include "CString.h"
#include "TRV_CBinBlock.h"
#include "TRV_CLegacyBar.h"
#include "trv_rein_api.h"

class TRV_REIN_API TRV_CSetList : public TRV_CLegacyBar {
 public:
  HOST_RX_DECLARE_MEMBERS(TRV_CSetList);
  static constexpr const char* kSource = "SETLIST";

  TRV_CSetList() = default;
  ~TRV_CSetList() override;

  // Reading a DWG record converts the object and erases it; a DXF record is erased
  // unconverted.
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;

  // Hands the description to the own view (old laying types 4, 6 and 8 mapped), links the
  // view to the bar mark and to the views of the sets of bars, and erases the object. Steps
  // whose view, parent or child does not open are left out.
  void connect2Format15_2(double diameter, int multiplier, const CString& material, const CString& label,
                          const CString& text, int layingType, int drawTextBlock);

 private:
  struct Record;

  char m_Chunk = 0;
  TRV_CBinBlock<1> m_ChunkBlock{&m_Chunk};
};
