// The older set of bars' record, after the model-object part; read only, never written.
//
//  #  item                          DWG           DXF   read when
//  1  length                        Double        40    always
//  2  maximum distance of the bars  Double        40    always
//  3  chunk (8 bytes)               binary chunk  310   always
//  4  end marker 48664173           Int32         90    always, not compared
#include "TRV_CSetOfBars.h"

#include "trv_moduleglue.h"
#include "trv_recordfields.h"

HOST_RX_DEFINE_MEMBERS(TRV_CSetOfBars);
HOST_RX_DEFINE_RXINIT(TRV_CSetOfBars, AcDbEntity, 25, 76, 0, "TRV_B_CADSRC_SETOFBARS", "VEDEDERI_ROD");

struct TRV_CSetOfBars::Record {
  static constexpr const char* kSubclass = "TRV_CSetOfBars";
  double length = 0.0;
  double maxDist = 0.0;

  template <class Io>
  void fields(Io& io, TRV_CSetOfBars& bars) {
    io.real(40, length);
    io.real(40, maxDist);
    io.block(bars.m_ChunkBlock);
    io.marker();
  }
};

TRV_CSetOfBars::~TRV_CSetOfBars() = default;

Acad::ErrorStatus TRV_CSetOfBars::dwgInFields(AcDbDwgFiler* filer) {
  return readRecord<Record>(*this, filer, [&](const Record& r) { connect2Format15_2(r.length, r.maxDist); });
}

Acad::ErrorStatus TRV_CSetOfBars::dxfInFields(AcDbDxfFiler* filer) {
  return readRecord<Record>(*this, filer, [&](const Record& r) {
    connect2Format15_2(r.length, r.maxDist);
    eraseLegacy(kSource);
  });
}
