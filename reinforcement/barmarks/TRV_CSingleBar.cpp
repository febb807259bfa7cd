// The older single bar's record, after the model-object part; read only, never written.
//
//  #  item                          DWG           DXF   read when
//  1  bars per bundle               Int16         70    always
//  2  chunk (1 byte)                binary chunk  310   always
//  3  end marker 48664173           Int32         90    always, not compared
#include "TRV_CSingleBar.h"

#include "trv_moduleglue.h"
#include "trv_recordfields.h"

HOST_RX_DEFINE_MEMBERS(TRV_CSingleBar);
HOST_RX_DEFINE_RXINIT(TRV_CSingleBar, AcDbEntity, 25, 76, 0, "TRV_B_CADSRC_SINGLEBAR", "VEDEDERI_ROD");

struct TRV_CSingleBar::Record {
  static constexpr const char* kSubclass = "TRV_CSingleBar";
  Adesk::Int16 bundle = 0;

  template <class Io>
  void fields(Io& io, TRV_CSingleBar& bar) {
    io.int16(70, bundle);
    io.block(bar.m_ChunkBlock);
    io.marker();
  }
};

TRV_CSingleBar::~TRV_CSingleBar() = default;

Acad::ErrorStatus TRV_CSingleBar::dwgInFields(AcDbDwgFiler* filer) {
  return readRecord<Record>(*this, filer, [&](const Record& r) { connect2Format15_2(r.bundle); });
}

Acad::ErrorStatus TRV_CSingleBar::dxfInFields(AcDbDxfFiler* filer) {
  return readRecord<Record>(*this, filer, [&](const Record& r) {
    connect2Format15_2(r.bundle);
    eraseLegacy(kSource);
  });
}
