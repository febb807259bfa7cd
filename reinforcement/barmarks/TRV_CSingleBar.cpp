// The older single bar's records, after the model-object part: Int16 number of bars per
// bundle (70), the 1-byte chunk (310), the end marker (90, not compared).
#include "TRV_CSingleBar.h"

#include "trv_moduleglue.h"
#include "trv_recordframe.h"

HOST_RX_DEFINE_MEMBERS(TRV_CSingleBar);
HOST_RX_DEFINE_RXINIT(TRV_CSingleBar, AcDbEntity, 25, 76, 0, "TRV_B_CADSRC_SINGLEBAR", "VEDEDERI_ROD");

TRV_CSingleBar::~TRV_CSingleBar() = default;

Acad::ErrorStatus TRV_CSingleBar::dwgInFields(AcDbDwgFiler* filer) {
  return trvGuardedRecord(this, kTrvWriteOpen, Acad::eDwgObjectImproperlyRead, [&] {
    Adesk::Int16 bundle = 0;
    return readDwgRecord(
        filer, kSource, m_ChunkBlock, [&](auto& in, long) { in.readInt16(bundle); },
        [&] { connect2Format15_2(bundle); });
  });
}

Acad::ErrorStatus TRV_CSingleBar::dxfInFields(AcDbDxfFiler* filer) {
  return trvGuardedRecord(this, kTrvWriteOpen, [&] {
    Adesk::Int16 bundle = 0;
    return readDxfRecord(
        filer, "TRV_CSingleBar", kSource, m_ChunkBlock, [&](auto& in, long) { in.readInt16(bundle); },
        [&] {
          connect2Format15_2(bundle);
          eraseLegacy(kSource);
        });
  });
}
