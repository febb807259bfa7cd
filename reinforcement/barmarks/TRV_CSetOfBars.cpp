// The older set of bars' records, after the model-object part: Double length (40), Double
// maximum distance of the bars (40), the 8-byte chunk (310), the end marker (90, not
// compared).
#include "TRV_CSetOfBars.h"

#include "trv_moduleglue.h"
#include "trv_recordframe.h"

HOST_RX_DEFINE_MEMBERS(TRV_CSetOfBars);
HOST_RX_DEFINE_RXINIT(TRV_CSetOfBars, AcDbEntity, 25, 76, 0, "TRV_B_CADSRC_SETOFBARS", "VEDEDERI_ROD");

TRV_CSetOfBars::~TRV_CSetOfBars() = default;

Acad::ErrorStatus TRV_CSetOfBars::dwgInFields(AcDbDwgFiler* filer) {
  return trvGuardedRecord(this, kTrvWriteOpen, Acad::eDwgObjectImproperlyRead, [&] {
    double length = 0.0, maxDist = 0.0;
    return readDwgRecord(
        filer, kSource, m_ChunkBlock,
        [&](auto& in, long) {
          in.readDouble(length);
          in.readDouble(maxDist);
        },
        [&] { connect2Format15_2(length, maxDist); });
  });
}

Acad::ErrorStatus TRV_CSetOfBars::dxfInFields(AcDbDxfFiler* filer) {
  return trvGuardedRecord(this, kTrvWriteOpen, [&] {
    double length = 0.0, maxDist = 0.0;
    return readDxfRecord(
        filer, "TRV_CSetOfBars", kSource, m_ChunkBlock,
        [&](auto& in, long) {
          in.readDouble(length);
          in.readDouble(maxDist);
        },
        [&] {
          connect2Format15_2(length, maxDist);
          eraseLegacy(kSource);
        });
  });
}
